#include "render/RenderSpeedTest.h"

#include "RenderDeviceTestFixture.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/Target.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Hands out the given times, in seconds, one per reading; the last one repeats.
class ScriptedClock final : public Platform::Clock
{
  public:
    explicit ScriptedClock(std::vector<double> seconds) : _seconds(std::move(seconds)) { Platform::SetClock(this); }
    ~ScriptedClock() override { Platform::SetClock(nullptr); }
    int64_t Now() const override
    {
        const double s = _seconds[std::min(_next, _seconds.size() - 1)];
        ++_next;
        return int64_t(std::llround(s * 1e9));
    }
    int64_t Frequency() const override { return 1000000000; }
    void Sleep(int) override {}
    size_t Readings() const { return _next; }

  private:
    std::vector<double> _seconds;
    mutable size_t _next = 0;
};

class RenderSpeedTestTest : public TestSupport::RenderDeviceTest
{
  protected:
    // The target's pixel at (x, y), y from the bottom, as 0xAARRGGBB.
    uint32_t TargetPixel(Render::RenderSpeedTest& test, int x, int y)
    {
        if (_picture.image.pixels.empty())
        {
            EXPECT_TRUE(_device->ReadRenderTarget(test.GetTarget(), &_picture));
        }
        const Render::Image& image = _picture.image;
        const uint8_t* p = image.pixels.data() + (size_t(y) * image.width + size_t(x)) * 4;
        return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    Render::Texture _picture;
};

// The draws of one quad, in the order the test makes them.
struct Quad
{
    int x, y, width, height;
    float u0, u1, v0, v1;
    uint8_t red, green, blue;
    float alpha;
};

float Unit()
{
    return float(Platform::Random()) / 32768.0f;
}

uint8_t Channel()
{
    return uint8_t(Unit() * 255.0f);
}

Quad NextQuad()
{
    Quad q;
    q.x = int(Unit() * 512);
    q.y = int(Unit() * 512);
    q.width = int(Unit() * 156) + 100;
    q.height = int(Unit() * 156) + 100;
    q.u0 = Unit();
    q.u1 = Unit();
    q.v0 = Unit();
    q.v1 = Unit();
    q.red = Channel();
    q.green = Channel();
    q.blue = Channel();
    Channel(); // alpha of the colour: opaque between opaque ends
    q.alpha = Unit() * 0.3f + 0.7f;
    return q;
}
} // namespace

TEST_F(RenderSpeedTestTest, DrawsRandomQuadsOverRedIntoItsTarget)
{
    Render::RenderSpeedTest test;
    ASSERT_NE(nullptr, test.GetTarget());
    EXPECT_EQ(512, test.GetTarget()->width);

    Platform::SeedRandom(7);
    const Quad quad = NextQuad();
    const int after = Platform::Random();
    Platform::SeedRandom(7);
    const float seconds = test.MeasureOnce(1);
    EXPECT_EQ(after, Platform::Random()) << "13 draws per quad";
    EXPECT_TRUE(std::isfinite(seconds));
    EXPECT_GE(seconds, 0.0f);
    EXPECT_EQ(0u, Render::GetColorStackDepth());

    // White texture in the quad's colour and alpha, blended over the red clear.
    auto mix = [&](uint8_t channel, uint8_t under)
    { return int(std::lround(channel * quad.alpha + under * (1.0f - quad.alpha))); };
    const uint32_t inside = 0xFF000000u | uint32_t(mix(quad.red, 255)) << 16 | uint32_t(mix(quad.green, 0)) << 8 |
                            uint32_t(mix(quad.blue, 0));
    const int cx = std::min(511, quad.x + quad.width / 2);
    const int cy = std::min(511, quad.y + quad.height / 2);
    SCOPED_TRACE("quad at " + std::to_string(quad.x) + ", " + std::to_string(quad.y));
    EXPECT_TRUE(TestSupport::NearRgb(inside, TargetPixel(test, cx, cy), 3)) << std::hex << TargetPixel(test, cx, cy);
    // A corner the quad cannot reach (it starts at x, y and is at most 255 wide and high).
    const int ox = quad.x >= 256 ? 0 : 511;
    const int oy = quad.y >= 256 ? 0 : 511;
    EXPECT_TRUE(TestSupport::NearRgb(0xFFFF0000u, TargetPixel(test, ox, oy), 0)) << std::hex << TargetPixel(test, ox, oy);
    // Drawing ends back on the screen.
    BeginFrame2D();
    FillRect(0, 0, 8, 8, 0xFF00FF00u);
    EndFrame2D();
    EXPECT_TRUE(TestSupport::NearRgb(0xFF00FF00u, PixelUp(2, 2), 0));
}

TEST_F(RenderSpeedTestTest, TimesEachRunOnTheMonotonicClockAndAveragesThem)
{
    Render::RenderSpeedTest test;
    // Start and end of four runs: 10, 30, 20 and 40 ms.
    ScriptedClock clock({1.0, 1.010, 2.0, 2.030, 3.0, 3.020, 4.0, 4.040});
    Platform::SeedRandom(3);
    for (int i = 0; i < 4 * 20; ++i)
        NextQuad();
    const int after = Platform::Random();
    Platform::SeedRandom(3);

    EXPECT_NEAR(0.025f, test.MeasureAverage(20, 4), 1e-6f);
    EXPECT_EQ(8u, clock.Readings());
    EXPECT_EQ(after, Platform::Random()) << "four runs of 20 quads";
    EXPECT_EQ(0.0f, test.MeasureAverage(20, 0));
}
