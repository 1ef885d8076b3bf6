/*
 * Checks a sprite built from plain textures: its rectangle, the quad made from it and the calls it
 * issues when drawn. Layers are added first, the rectangle then places the quad, and Draw binds a
 * texture for each layer before one buffer draw. The results are read from the quad's vertices or
 * from the calls of the recording device.
 */
#include "resources/Sprite.h"

#include "render/Texture.h"
#include "resources/RecordingDeviceTest.h"

#include <gtest/gtest.h>

using namespace Render;

namespace
{
class SpriteTest : public RecordingDeviceTest
{
  protected:
    Texture _video{16, 16, 0};
    Texture _mask{16, 16, 0};
};
} // namespace

TEST_F(SpriteTest, WithoutLayersNothingIsDrawn)
{
    Sprite sprite;
    sprite.Draw();
    EXPECT_EQ(0u, _device.Count("DrawVertexBuffer"));
    EXPECT_EQ(0u, _device.Count("BindTexture"));
}

TEST_F(SpriteTest, MovingKeepsTheSize)
{
    Sprite sprite;
    sprite.AddTexture(&_video, FRect(0, 1, 0, 1));
    sprite.SetRect(FRect(10, 110, 20, 70));
    // Move sets the top-left corner and carries the far edges along: 110 - 10 = 100 wide and 70 -
    // 20 = 50 high. The vertices have to follow as well as the rectangle.
    sprite.Move(FPoint(0, 0));
    EXPECT_FLOAT_EQ(0, sprite.GetRect().xStart);
    EXPECT_FLOAT_EQ(100, sprite.GetRect().xEnd);
    EXPECT_FLOAT_EQ(0, sprite.GetRect().yStart);
    EXPECT_FLOAT_EQ(50, sprite.GetRect().yEnd);
    const auto& v = sprite.GetQuad().vertices;
    ASSERT_EQ(6u, v.size());
    float maxX = 0, maxY = 0;
    for (const Vertex& vertex : v)
    {
        maxX = std::max(maxX, vertex.x);
        maxY = std::max(maxY, vertex.y);
    }
    EXPECT_FLOAT_EQ(100, maxX);
    EXPECT_FLOAT_EQ(50, maxY);
}

TEST_F(SpriteTest, LayersBindToConsecutiveStagesWithTheFirstLayersCoordinates)
{
    Sprite sprite;
    sprite.AddTexture(&_video, FRect(0, 0.5f, 0, 0.25f));
    sprite.AddTexture(&_mask, FRect(0, 1, 0, 1));
    sprite.SetRect(FRect(0, 10, 0, 10));
    _device.ClearRecord();
    sprite.Draw();
    EXPECT_EQ((std::vector<std::string>{"BindTexture", "BindTexture", "DrawVertexBuffer"}), _device.CallNames());
    // Argument 1 of the bind is the stage, so the mask goes to stage 1.
    EXPECT_EQ("1", _device.Calls()[1].args[1]);
    float maxU = 0, maxV = 0;
    for (const Vertex& vertex : sprite.GetQuad().vertices)
    {
        maxU = std::max(maxU, vertex.u);
        maxV = std::max(maxV, vertex.v);
    }
    // The mask's rectangle reaches 1 in both directions, so maxima of 0.5 and 0.25 can only come
    // from the first layer.
    EXPECT_FLOAT_EQ(0.5f, maxU);
    EXPECT_FLOAT_EQ(0.25f, maxV);

    sprite.Clear();
    _device.ClearRecord();
    // After Clear the sprite has no layers, and Draw issues no call at all, not even a bind.
    sprite.Draw();
    EXPECT_TRUE(_device.CallNames().empty());
}

TEST_F(SpriteTest, ScaledTexturesScaleTheirCoordinatesToTheUsedPart)
{
    Image image;
    image.width = 300;
    image.height = 200;
    image.pixels.assign(300 * 200 * 4, 0);
    // Content of 150 x 50 inside a 300 x 200 picture, as a padded texture holds its picture.
    Texture content;
    content.SetDescribedSize(150, 50);
    content.SetImage(image);
    ASSERT_TRUE(content.HasScale());
    Sprite sprite;
    sprite.AddTexture(&content, FRect(0, 1, 0, 1));
    float maxU = 0, maxV = 0;
    for (const Vertex& vertex : sprite.GetQuad().vertices)
    {
        maxU = std::max(maxU, vertex.u);
        maxV = std::max(maxV, vertex.v);
    }
    // The requested 0..1 covers the described content, not the whole picture: 150 / 300 = 0.5 and
    // 50 / 200 = 0.25.
    EXPECT_FLOAT_EQ(0.5f, maxU);
    EXPECT_FLOAT_EQ(0.25f, maxV);
}
