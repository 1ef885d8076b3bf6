#include "frame/Application.h"

#include <chrono>
#include <cstdio>

namespace
{
constexpr int FRAMES = 200000;
// The game caps itself at 1000 frames per second; the empty loop must stay far above it.
constexpr double REFERENCE_FPS = 1000.0;

// An application with no window and no device: only the loop, its timing and the updates.
class EmptyApplication final : public Core::Application
{
  public:
    EmptyApplication() : Core::Application(nullptr, 1, false, nullptr) {}
    void Update(float) override
    {
        if (++frames == FRAMES)
        {
            Quit();
        }
    }
    int frames = 0;
};
} // namespace

int main()
{
    EmptyApplication application;
    application.SetCustomCursor(false);
    application.Start();
    application.SetMaxFps(0);
    const auto start = std::chrono::steady_clock::now();
    application.Run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fps = application.frames / seconds;
    std::printf("empty main loop, cap off: %.0f frames/s (reference: the game's cap of %.0f frames/s; ratio %.1f)\n",
                fps, REFERENCE_FPS, fps / REFERENCE_FPS);
    return 0;
}
