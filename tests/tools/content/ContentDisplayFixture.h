/*
 * Gives each test a real OpenGL device on a hidden window and publishes it as the global device
 * until the test ends.
 */
#pragma once

#include "render/RenderDeviceImpl.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ContentTest
{
// The render device on a hidden window of the given size; skips without a display.
class DisplayTest : public ::testing::Test
{
  protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 96;

    void SetUp() override
    {
        // The last 0 keeps a value that is already set in the environment.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("content", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        // Skipping returns from SetUp, but TearDown still runs, hence its check for a window.
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(WIDTH, HEIGHT);
        ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
        Render::device = _device.get();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the global goes first so it never dangles, then the device,
        // while its window still exists.
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SDL_Window* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
};
} // namespace ContentTest
