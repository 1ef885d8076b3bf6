/*
 * Measures how long the render device takes to accept a burst of random, slightly see-through
 * textured quads. The constructor makes one target and one plain texture, which each measurement
 * reuses, so their setup stays outside the timed span. MeasureAverage repeats MeasureOnce and
 * divides the sum of the seconds.
 */
#include "render/RenderSpeedTest.h"

#include "Core/Color.h"
#include "Core/FRect.h"
#include "Core/RandomColorBetween.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

namespace Render
{
namespace
{
// 15-bit on purpose: every draw divides by 32768.
float RandomUnit()
{
    return static_cast<float>(Platform::Random()) / 32768.0f;
}

double Seconds(int64_t ticks)
{
    // Both sides become double before the division, so a part of a second survives: 500 ticks at
    // 1000 a second give 0.5.
    return static_cast<double>(ticks) / static_cast<double>(Platform::QueryPerformanceFrequency());
}
} // namespace

RenderSpeedTest::RenderSpeedTest()
{
    _target = device->CreateRenderTarget(TARGET_SIZE, TARGET_SIZE, false, false, false, 0);
    _texture = new Texture(TEXTURE_SIZE, TEXTURE_SIZE, 255);
    _texture->Upload();
}

RenderSpeedTest::~RenderSpeedTest()
{
    device->DeleteRenderTarget(_target);
    _texture->Release();
    delete _texture;
}

float RenderSpeedTest::MeasureOnce(int quads)
{
    // A monotonic clock in wall time: clock() would count processor time on this system.
    const int64_t start = Platform::QueryPerformanceCounter();
    device->BeginRenderTo(_target, Color(255, 0, 0, 255));
    device->SetBlendMode(BLEND_ALPHA);
    const Color black(0, 0, 0, 255);
    const Color white(255, 255, 255, 255);
    for (int i = 0; i < quads; ++i)
    {
        const int x = static_cast<int>(RandomUnit() * TARGET_SIZE);
        const int y = static_cast<int>(RandomUnit() * TARGET_SIZE);
        // With a draw below 1 the side is 100 to 255 pixels: 0.999 * 156 is cut to 155. A quad
        // that starts near the far edge reaches past the target, such as 500 + 255 = 755 of 512.
        const int width = static_cast<int>(RandomUnit() * 156) + 100;
        const int height = static_cast<int>(RandomUnit() * 156) + 100;
        FRect uv;
        uv.xStart = RandomUnit();
        uv.xEnd = RandomUnit();
        uv.yStart = RandomUnit();
        uv.yEnd = RandomUnit();
        Color color;
        RandomColorBetween(color, black, white);
        const float alpha = RandomUnit() * 0.3f + 0.7f;
        BeginColor(color);
        BeginAlpha(alpha);
        _texture->BindAndDraw(FRect(float(x), float(x + width), float(y), float(y + height)), uv);
        EndAlpha();
        EndColor();
    }
    // Inside the timed span, so the cost of ending the target counts too.
    device->EndRenderTo();
    return static_cast<float>(Seconds(Platform::QueryPerformanceCounter() - start));
}

float RenderSpeedTest::MeasureAverage(int quads, int runs)
{
    if (runs <= 0)
        return 0.0f;
    float total = 0.0f;
    for (int i = 0; i < runs; ++i)
        total += MeasureOnce(quads);
    return total / static_cast<float>(runs);
}
} // namespace Render
