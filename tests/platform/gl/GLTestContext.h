#pragma once

#include "platform/gl/Device9.h"

#include <gtest/gtest.h>

#include <memory>

namespace TestSupport
{

// A hidden SDL window with the D3D9-shaped device on it (Mesa's software renderer). Skips the test
// when there is no display.
class GLDeviceTest : public ::testing::Test
{
protected:
    static constexpr uint32_t WIDTH = 64;
    static constexpr uint32_t HEIGHT = 48;

    void SetUp() override;
    void TearDown() override;
    // Pixel (x, y) of the back buffer, y from the top, as 0xAARRGGBB.
    uint32_t Pixel(int x, int y) const;
    // A flat-coloured triangle strip quad in pixels from the top-left, z 0 (pre-transformed by an
    // orthographic projection of the back buffer).
    void DrawScreenQuad(float x0, float y0, float x1, float y1, uint32_t color);
    void SetPixelProjection();

    // The SDL video driver SetUp opens ("offscreen": EGL without a display); null for SDL's choice.
    const char* _videoDriver = nullptr;
    void* _window = nullptr;
    std::unique_ptr<Platform::Device9> _device;
    mutable std::vector<uint32_t> _pixels;
};

bool NearColor(uint32_t a, uint32_t b, int tolerance);

} // namespace TestSupport
