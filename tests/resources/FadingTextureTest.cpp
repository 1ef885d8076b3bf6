/*
 * A FadingTexture shows one face and fades to others that wait in a queue; the tests drive it with
 * fixed time steps. FadeTo queues a face, Update lowers the fade factor and swaps the faces when
 * it runs out, and Draw puts one or both on a recording device. The fixture resets the global text
 * state around each test because the caption test registers a font.
 */
#include "resources/FadingTexture.h"

#include "render/Texture.h"
#include "resources/FontFixtures.h"
#include "resources/RecordingDeviceTest.h"

#include <gtest/gtest.h>

using namespace Render;

namespace
{
class FadingTextureTest : public RecordingDeviceTest
{
  protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        FontFixtures::ResetText();
    }
    void TearDown() override
    {
        FontFixtures::ResetText();
        RecordingDeviceTest::TearDown();
    }
    // Reduces the pending faces to their textures, so the queue order can be compared as a plain
    // list.
    std::vector<Texture*> Queue(const FadingTexture& face) const
    {
        std::vector<Texture*> textures;
        for (const auto& f : face.GetPending())
            textures.push_back(f.texture);
        return textures;
    }
    // Texture and alpha of every draw.
    std::vector<std::pair<Texture*, int>> Drawn() const
    {
        std::vector<std::pair<Texture*, int>> drawn;
        for (const auto& draw : _device.Draws())
            drawn.emplace_back(draw.texture, int(draw.vertices[0].color >> 24));
        return drawn;
    }

    // Identical in size and content; the tests tell them apart by address alone.
    Texture _a{4, 4, 255}, _b{4, 4, 255}, _c{4, 4, 255};
};
} // namespace

TEST_F(FadingTextureTest, AFadeTakesTwoTenthSecondUpdates)
{
    FadingTexture face(&_a);
    face.FadeTo(&_b);
    face.Update(0.1f);
    // The factor falls by 7 per second: 1 - 0.7 = 0.3. The second step would take it below 0,
    // which ends the fade, makes the next face current and sets the factor back to 1.
    EXPECT_NEAR(0.3f, face.GetFadeFactor(), 1e-5f);
    EXPECT_EQ(&_a, face.GetCurrent().texture);
    face.Update(0.1f);
    EXPECT_EQ(&_b, face.GetCurrent().texture);
    EXPECT_FLOAT_EQ(1.0f, face.GetFadeFactor());
    EXPECT_TRUE(face.GetPending().empty());
    // With nothing pending, time must not move the factor.
    face.Update(0.1f);
    EXPECT_FLOAT_EQ(1.0f, face.GetFadeFactor());
}

TEST_F(FadingTextureTest, QueueRules)
{
    FadingTexture face(&_a);
    // Fading to the face already shown is ignored while the queue is empty.
    face.FadeTo(&_a);
    EXPECT_TRUE(face.GetPending().empty());
    face.FadeTo(&_b);
    face.FadeTo(&_c);
    // The texture is already waiting, so the queue goes back to that entry and _c, queued after
    // it, is dropped.
    face.FadeTo(&_b);
    EXPECT_EQ(std::vector<Texture*>{&_b}, Queue(face));
    // The current face can be queued again here, because by then _b will have replaced it.
    face.FadeTo(&_a);
    EXPECT_EQ((std::vector<Texture*>{&_b, &_a}), Queue(face));

    face.FadeTo(nullptr, nullptr, IPoint(1, 2));
    // Requests with an overlay are not merged, even when they are identical, so both stay in the
    // queue.
    face.FadeTo(nullptr, nullptr, IPoint(1, 2));
    EXPECT_EQ((std::vector<Texture*>{&_b, &_a, nullptr, nullptr}), Queue(face));
    EXPECT_TRUE(face.GetPending().back().hasOverlay);

    // Setting a texture directly cancels the waiting fades and removes the overlay.
    face.SetTexture(&_c);
    EXPECT_TRUE(face.GetPending().empty());
    EXPECT_EQ(&_c, face.GetCurrent().texture);
    EXPECT_FALSE(face.GetCurrent().hasOverlay);
}

TEST_F(FadingTextureTest, CrossFadeDrawsTheLowerFaceAtFullAlpha)
{
    FadingTexture face(&_a);
    face.SetAlpha(0.8f);
    face.FadeTo(&_b);
    // 1 - 0.25 after a quarter: current below at A, next above at 0.25 A.
    face.Update(0.25f / 7.0f);
    face.Draw(IPoint(0, 0));
    // The full alpha is 0.8 * 255 = 204, and a quarter of it is 51.
    EXPECT_EQ((std::vector<std::pair<Texture*, int>>{{&_a, 204}, {&_b, 51}}), Drawn());

    _device.ClearRecord();
    // The factor is now 0.25, and the faces have changed places: the next one, having the larger
    // share, lies below at full alpha and the old one fades out above it.
    face.Update(0.5f / 7.0f);
    face.Draw(IPoint(0, 0));
    EXPECT_EQ((std::vector<std::pair<Texture*, int>>{{&_b, 204}, {&_a, 51}}), Drawn());
    EXPECT_EQ(Color(255, 255, 255, 255), _device.GetCurrentColor());
}

TEST_F(FadingTextureTest, CaptionPrintsCentredWithTheFaceAlpha)
{
    FontFixtures::AddMemoryFont("caption", {{'O', 0, 10, 0}, {'K', 0, 10, 0}}, 4, 0);
    FadingTexture face(&_a);
    // The position is relative to the face, so drawing at (100, 100) puts the centre at (150,
    // 120).
    face.SetText("OK", "caption", IPoint(50, 20), 1.0f, Color(255, 0, 0, 200));
    face.SetAlpha(0.5f);
    face.Draw(IPoint(100, 100));
    ASSERT_EQ(1u, _device.Count("DrawTriangles"));
    const auto& text = LastDraw();
    // The caption's own alpha is multiplied by the face's: 200 * 0.5 = 100.
    EXPECT_EQ(100u, text.vertices[0].color >> 24);
    EXPECT_EQ(0x00FF0000u, text.vertices[0].color & 0xFFFFFF);
    // Centred on (150, 120): the 20 wide, 20 high line spans 140..160 and 110..130.
    const math::Vector3 corner = math::Vector3(0, 0, 0).Transform(text.world);
    EXPECT_FLOAT_EQ(140, corner.x);
    EXPECT_FLOAT_EQ(110, corner.y);
}
