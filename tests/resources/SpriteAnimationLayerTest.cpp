/*
 * Checks how a sprite treats animation layers next to plain texture layers: binding order, texture
 * coordinates and ownership. The fixture registers a texture by name, Make parses a small XML
 * element into an animation that refers to that name, and the sprite takes the animation as a
 * layer. Draw calls land in a recording device, which a test clears before the draw it inspects,
 * while coordinates are read straight from the sprite's quad. Textures therefore have to be
 * registered before Make is called with their name.
 */
#include "resources/Sprite.h"

#include "RegistryFixtures.h"
#include "render/Texture.h"
#include "resources/Animation.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <algorithm>
#include <string>
#include <vector>

using Render::Animation;
using Render::Sprite;
using TestSupport::RecordingRenderDevice;

namespace
{
class SpriteAnimationLayerTest : public RegistryTest
{
  protected:
    void SetUp() override
    {
        // The base fixture is set up first because the registration below goes through the
        // registry it provides.
        RegistryTest::SetUp();
        // Four 64 x 64 frames side by side.
        _strip = boost::make_shared<Render::Texture>(256, 64, 255);
        Registry().RegisterTexture("strip", _strip, "strip.png", "Test");
    }

    // An animation over a grid texture of the registry.
    boost::shared_ptr<Animation> Make(const std::string& texture, int frameSize, int count)
    {
        // The last frame is written as count - 1 because frames count from 0: four frames give
        // last="3".
        std::string xml = "<animation id=\"a\" texture=\"" + texture + "\"><frames width=\"" +
                          std::to_string(frameSize) + "\" height=\"" + std::to_string(frameSize) + "\" count=\"" +
                          std::to_string(count) + "\" last=\"" + std::to_string(count - 1) +
                          "\"/><playback fps=\"10\" loop=\"true\"/></animation>";
        std::vector<char> buffer(xml.begin(), xml.end());
        // rapidxml parses in place and needs a writable, zero-terminated buffer, so the string is
        // copied into a vector and terminated by hand.
        buffer.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(buffer.data());
        // The node points into the local document and buffer, which both end with this call, so
        // the animation has to read what it needs while it is constructed.
        return boost::make_shared<Animation>(document.first_node());
    }

    static FRect UvBounds(const Sprite& sprite)
    {
        // FRect takes xStart, xEnd, yStart, yEnd. The bounds start inside out, so the first vertex
        // replaces all four and the result is the smallest rectangle around the quad's
        // coordinates.
        FRect bounds(1e9f, -1e9f, 1e9f, -1e9f);
        for (const Render::Vertex& vertex : sprite.GetQuad().vertices)
        {
            bounds.xStart = std::min(bounds.xStart, vertex.u);
            bounds.xEnd = std::max(bounds.xEnd, vertex.u);
            bounds.yStart = std::min(bounds.yStart, vertex.v);
            bounds.yEnd = std::max(bounds.yEnd, vertex.v);
        }
        return bounds;
    }

    TexturePtr _strip;
    Render::Texture _video{16, 16, 0};
};
} // namespace

TEST_F(SpriteAnimationLayerTest, AnimationAndTextureLayersBindToTheirStages)
{
    // Both orders are run because the order of adding decides the stage, whichever kind of layer
    // comes first.
    struct Case
    {
        const char* name;
        bool animationFirst;
    };
    const Case cases[] = {{"texture then animation", false}, {"animation then texture", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        // The two rectangles differ on every side, so coordinates taken from the wrong layer
        // cannot pass unnoticed.
        const FRect videoUv(0, 0.5f, 0, 0.25f), animationUv(0.25f, 0.75f, 0.5f, 1.0f);
        if (c.animationFirst)
            sprite.AddAnimation(Make("strip", 64, 4), animationUv);
        sprite.AddTexture(&_video, videoUv);
        if (!c.animationFirst)
            sprite.AddAnimation(Make("strip", 64, 4), animationUv);
        ASSERT_EQ(2u, sprite.GetLayerCount());
        sprite.SetRect(FRect(0, 10, 0, 10));
        // Drops what the setup may have recorded, so the call list below holds the draw alone.
        _device.ClearRecord();
        sprite.Draw();

        ASSERT_EQ((std::vector<std::string>{"BindTexture", "BindTexture", "DrawVertexBuffer"}), _device.CallNames());
        Render::Texture* first = c.animationFirst ? _strip.get() : &_video;
        Render::Texture* second = c.animationFirst ? &_video : _strip.get();
        // The second argument is the stage: the layer added first goes to 0, the next to 1.
        EXPECT_EQ((std::vector<std::string>{RecordingRenderDevice::Arg(first), "0", "0"}), _device.Calls()[0].args);
        EXPECT_EQ((std::vector<std::string>{RecordingRenderDevice::Arg(second), "1", "0"}), _device.Calls()[1].args);
        // The quad takes the first layer's uv rectangle.
        const FRect& expected = c.animationFirst ? animationUv : videoUv;
        const FRect uv = UvBounds(sprite);
        EXPECT_FLOAT_EQ(expected.xStart, uv.xStart);
        EXPECT_FLOAT_EQ(expected.xEnd, uv.xEnd);
        EXPECT_FLOAT_EQ(expected.yStart, uv.yStart);
        EXPECT_FLOAT_EQ(expected.yEnd, uv.yEnd);
    }
}

TEST_F(SpriteAnimationLayerTest, ClearingOrDestroyingLetsTheAnimationsGo)
{
    // Weak pointers watch the animations without keeping them alive.
    boost::weak_ptr<Animation> cleared, destroyed;
    {
        Sprite sprite;
        boost::shared_ptr<Animation> animation = Make("strip", 64, 4);
        cleared = animation;
        sprite.AddAnimation(animation, FRect(0, 1, 0, 1));
        // With the local pointer gone, the sprite's reference is what keeps the animation alive,
        // so the two checks around Clear show the layer first holding it and then letting go.
        animation.reset();
        EXPECT_FALSE(cleared.expired());
        sprite.Clear();
        EXPECT_TRUE(cleared.expired());
        EXPECT_EQ(0u, sprite.GetLayerCount());

        // The cleared sprite is filled again, to show that it still draws and that its destructor,
        // at the end of this block, releases the layer too.
        animation = Make("strip", 64, 4);
        destroyed = animation;
        sprite.AddAnimation(animation, FRect(0, 1, 0, 1));
        animation.reset();
        _device.ClearRecord();
        sprite.Draw();
        EXPECT_EQ(1u, _device.Count("DrawVertexBuffer"));
    }
    EXPECT_TRUE(destroyed.expired());
}

TEST_F(SpriteAnimationLayerTest, PaddedAnimationTextureScalesTheCoordinatesToTheUsedPart)
{
    Render::Image image;
    image.width = 300;
    image.height = 200;
    image.pixels.assign(300 * 200 * 4, 0);
    // Frames of 50 x 50 in a 150 x 50 strip held padded in a 300 x 200 picture.
    TexturePtr padded = boost::make_shared<Render::Texture>();
    padded->SetDescribedSize(150, 50);
    padded->SetImage(image);
    ASSERT_TRUE(padded->HasScale());
    Registry().RegisterTexture("padded", padded, "padded.png", "Test");

    Sprite sprite;
    sprite.AddAnimation(Make("padded", 50, 3), FRect(0, 1, 0, 1));
    // The full 0..1 rectangle shrinks to the used part: 150 / 300 = 0.5 across and 50 / 200 = 0.25
    // down. The 50-pixel frame size does not narrow it further.
    const FRect uv = UvBounds(sprite);
    EXPECT_FLOAT_EQ(0.0f, uv.xStart);
    EXPECT_FLOAT_EQ(0.5f, uv.xEnd);
    EXPECT_FLOAT_EQ(0.0f, uv.yStart);
    EXPECT_FLOAT_EQ(0.25f, uv.yEnd);
}
