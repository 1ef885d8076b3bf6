#pragma once

#include "render/RenderDeviceImpl.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport
{

// The render device on a hidden SDL window (Mesa's software renderer), windowed, its design size
// equal to the back buffer so that screen units are pixels. Skips without a display.
class RenderDeviceTest : public ::testing::Test
{
protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override;
    void TearDown() override;
    // Pixel at x from the left and y from the BOTTOM (the 2D space), as 0xAARRGGBB.
    uint32_t PixelUp(int x, int y) const;
    void BeginFrame2D();
    void EndFrame2D();
    // A flat quad in 2D units from (x0, y0) to (x1, y1), y up.
    void FillRect(float x0, float y0, float x1, float y1, uint32_t argb);

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
};

bool NearRgb(uint32_t a, uint32_t b, int tolerance);

} // namespace TestSupport
