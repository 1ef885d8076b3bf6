/*
 * Lets tests run the window and input code without a real application or display. Each fake hands
 * itself to Core when built and hands over null when destroyed, so it must outlive the code that
 * reaches it through Core. Commands are appended to a list as short strings, in call order, while
 * the getters answer from public fields that a test may set beforehand.
 */
#pragma once

#include "Core/ApplicationInterface.h"
#include "Core/DisplayInterface.h"
#include "Core/FRect.h"

#include <string>
#include <vector>

// An application and a display that record what the window and the input system ask of them.
class FakeApplication final : public Core::ApplicationInterface
{
  public:
    FakeApplication() { Core::SetApplication(this); }
    ~FakeApplication() override { Core::SetApplication(nullptr); }

    void Quit() override { calls.push_back("quit"); }
    // Writing isPaused directly sets the state without adding an entry to the list.
    void SetPaused(bool paused) override
    {
        isPaused = paused;
        calls.push_back(paused ? "pause" : "resume");
    }
    bool IsPaused() const override { return isPaused; }
    void Draw() override { calls.push_back("draw"); }
    void RunKeyScript(int virtualKey) override { calls.push_back("script " + std::to_string(virtualKey)); }
    void SetWindowedFlag(bool windowed) override { calls.push_back(windowed ? "windowed" : "fullscreen"); }
    void SetDrawCustomCursor(bool draw) override { calls.push_back(draw ? "custom cursor" : "system cursor"); }
    void AfterWindowModeChange() override { calls.push_back("after mode change"); }

    bool isPaused = false;
    std::vector<std::string> calls;
};

class FakeDisplay final : public Core::DisplayInterface
{
  public:
    FakeDisplay() { Core::SetDisplay(this); }
    ~FakeDisplay() override { Core::SetDisplay(nullptr); }

    void Init(Core::Window*, int width, int height) override
    {
        calls.push_back("init " + std::to_string(width) + "x" + std::to_string(height));
    }
    void Reset(bool windowed, int width, int height) override
    {
        // Reset(true, 800, 600) records "reset window 800x600".
        calls.push_back(std::string("reset ") + (windowed ? "window " : "full ") + std::to_string(width) + "x" +
                        std::to_string(height));
    }
    void ReleaseDevice() override { calls.push_back("release"); }
    void ShowPresented() override { calls.push_back("show"); }
    int GetScreenWidth() const override { return screenWidth; }
    int GetScreenHeight() const override { return screenHeight; }
    FRect GetScreenViewport() const override { return viewport; }

    int screenWidth = 1024;
    int screenHeight = 768;
    // Not derived from the two fields above: a test that changes the screen size has to set this
    // too if they should agree.
    FRect viewport{0.0f, 1024.0f, 0.0f, 768.0f};
    std::vector<std::string> calls;
};
