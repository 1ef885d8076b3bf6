/*
 * Checks that an LoAnimation finds its animation in the registry by name, advances a copy of its
 * own and draws the current frame around its placement. The fixture registers a texture strip and
 * an animation that takes its frames from it; a test then builds the object from an XML element,
 * drives Update and Draw by hand and reads the outcome from the recording device. Update moves the
 * frame and Draw turns it into one textured draw, so the record is cleared between the two and the
 * draw count covers a single call.
 */
#include "effects/LayeredAnimationObjects.h"

#include "render/Texture.h"
#include "resources/Animation.h"
#include "resources/RegistryFixtures.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <rapidxml.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

using TestSupport::RecordingRenderDevice;

namespace
{
// A registry with the animation "Wave": four 64 x 32 frames side by side in a 256 x 32 strip,
// looping at 10 frames a second.
class LayeredAnimationFramesTest : public RegistryTest
{
  protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        _strip = boost::make_shared<Render::Texture>(256, 32, 255);
        _strip->SetName("WaveStrip");
        Registry().RegisterTexture("WaveStrip", _strip, "wave.png", "Harbour");
        std::string xml = R"(<animation id="Wave" texture="WaveStrip"><frames width="64" height="32" count="4" )"
                          R"(last="3"/><playback fps="10" loop="true"/></animation>)";
        // rapidxml parses in place: it writes into the text and its nodes point into it, so it
        // needs a mutable, zero-terminated buffer that outlives the use of the document.
        std::vector<char> buffer(xml.begin(), xml.end());
        buffer.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(buffer.data());
        boost::shared_ptr<Render::Animation> wave = boost::make_shared<Render::Animation>(document.first_node());
        boost::recursive_mutex::scoped_lock lock(Registry().Lock());
        Registry().Animations().Add("Wave", wave, "None", "Harbour");
    }

    static TiXmlElement Element(const std::string& animation)
    {
        TiXmlElement element("Animation");
        element.SetAttribute("name", "w");
        element.SetAttribute("animation", animation);
        return element;
    }

    struct Bounds
    {
        // Starts inside out, so the first vertex replaces both ends of a range; with no vertices
        // the minimum stays above the maximum.
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
    };
    // Bounds of the last draw's vertices, positions in the world matrix's space.
    Bounds LastDrawBounds() const
    {
        Bounds b;
        for (const Render::Vertex& v : LastDraw().vertices)
        {
            b.x0 = std::min(b.x0, v.x);
            b.x1 = std::max(b.x1, v.x);
            b.y0 = std::min(b.y0, v.y);
            b.y1 = std::max(b.y1, v.y);
            b.u0 = std::min(b.u0, v.u);
            b.u1 = std::max(b.u1, v.u);
            b.v0 = std::min(b.v0, v.v);
            b.v1 = std::max(b.v1, v.v);
        }
        return b;
    }

    // Kept so that a test can compare the bound texture with this very pointer.
    TexturePtr _strip;
};
} // namespace

TEST_F(LayeredAnimationFramesTest, DrawsItsCurrentFrameAtTheFrameSize)
{
    LoAnimation wave(Element("Wave"));
    ASSERT_NE(nullptr, wave.GetAnimation());
    // Its own copy: advancing it leaves the registry's animation alone.
    EXPECT_NE(Registry().Animations().Get("Wave"), wave.GetAnimation());
    wave.x = 100;
    wave.y = 50;
    // The uneven factors turn the 64 x 32 frame into a 64 x 64 square, so half of either side is
    // 32.
    wave.scale = 2;
    wave.scaleX = 0.5f;

    struct Case
    {
        float dt;
        int frame;
    };
    // The first update only starts the clock; then a frame every 0.1 s, wrapping after the fourth.
    const Case cases[] = {{0.0f, 0}, {0.1f, 1}, {0.1f, 2}, {0.1f, 3}, {0.1f, 0}};
    // The cases build on one another: dt is a step from the case before, not a time since the
    // start, so their order matters.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        wave.Update(c.dt);
        EXPECT_EQ(c.frame, wave.GetAnimation()->GetCurrentFrame());
        _device.ClearRecord();
        wave.Draw();
        ASSERT_EQ(1u, _device.Draws().size());
        const RecordingRenderDevice::Call* bind = _device.Last("BindTexture");
        ASSERT_NE(nullptr, bind);
        EXPECT_EQ((std::vector<std::string>{RecordingRenderDevice::Arg(_strip.get()), "0", "0"}), bind->args);
        EXPECT_EQ(_strip.get(), LastDraw().texture);

        // 64 x 32 scaled by (2 x 0.5, 2), centred on the placement.
        const Bounds b = LastDrawBounds();
        EXPECT_FLOAT_EQ(-32.0f, b.x0);
        EXPECT_FLOAT_EQ(32.0f, b.x1);
        EXPECT_FLOAT_EQ(-32.0f, b.y0);
        EXPECT_FLOAT_EQ(32.0f, b.y1);
        // Elements 12 and 13 of the matrix hold the translation, so the placement shows here while
        // the vertices stay centred on the origin.
        EXPECT_FLOAT_EQ(100.0f, LastDraw().world.m[12]);
        EXPECT_FLOAT_EQ(50.0f, LastDraw().world.m[13]);
        // Only the current frame's quarter of the strip.
        EXPECT_FLOAT_EQ(0.25f * c.frame, b.u0);
        // A frame is 64 of 256 texels wide, a quarter of u; frame 3 covers 0.75 to 1.
        EXPECT_FLOAT_EQ(0.25f * (c.frame + 1), b.u1);
        EXPECT_FLOAT_EQ(0.0f, b.v0);
        EXPECT_FLOAT_EQ(1.0f, b.v1);
    }
    EXPECT_EQ(0, Registry().Animations().Get("Wave")->GetCurrentFrame());
    EXPECT_EQ(0, _device.UnbalancedPops());
}

TEST_F(LayeredAnimationFramesTest, HiddenOrUnknownAnimationsDrawNothing)
{
    {
        SCOPED_TRACE("unknown name");
        // An unknown name still gives a usable object with a null animation, which Update and Draw
        // have to accept.
        LoAnimation missing(Element("Nowhere"));
        EXPECT_EQ(nullptr, missing.GetAnimation());
        missing.Update(0.1f);
        _device.ClearRecord();
        missing.Draw();
        EXPECT_TRUE(_device.Draws().empty());
    }
    {
        SCOPED_TRACE("no current frame texture");
        // A frame-file animation whose frames were never found has nothing to bind.
        std::string xml = R"(<animation id="Empty"><frames width="8" height="8" count="2" last="1"/></animation>)";
        std::vector<char> buffer(xml.begin(), xml.end());
        buffer.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(buffer.data());
        boost::shared_ptr<Render::Animation> empty = boost::make_shared<Render::Animation>(document.first_node());
        {
            // The inner block releases the lock before the object below is built from the
            // registered animation.
            boost::recursive_mutex::scoped_lock lock(Registry().Lock());
            Registry().Animations().Add("Empty", empty, "None", "Harbour");
        }
        LoAnimation blank(Element("Empty"));
        ASSERT_NE(nullptr, blank.GetAnimation());
        // Shows that the draw below stops at the missing texture, not at a missing animation as in
        // the first block.
        ASSERT_EQ(nullptr, blank.GetAnimation()->GetCurrentTexture());
        _device.ClearRecord();
        blank.Draw();
        EXPECT_TRUE(_device.Draws().empty());
        EXPECT_EQ(0, _device.UnbalancedPops());
    }
}
