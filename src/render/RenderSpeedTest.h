#pragma once

namespace Render
{
class Target;
class Texture;

// Times a burst of textured quads drawn into an off-screen target: the game's first-start check
// of the graphics speed. Lives only for that check; main thread, with the render device set.
class RenderSpeedTest
{
  public:
    static constexpr int TARGET_SIZE = 512;
    static constexpr int TEXTURE_SIZE = 256;

    RenderSpeedTest();
    ~RenderSpeedTest();
    RenderSpeedTest(const RenderSpeedTest&) = delete;
    RenderSpeedTest& operator=(const RenderSpeedTest&) = delete;

    // Seconds on the monotonic clock to queue that many random quads into the target.
    float MeasureOnce(int quads);
    // The mean of runs measurements; 0 when runs is not positive.
    float MeasureAverage(int quads, int runs);

    Target* GetTarget() const { return _target; }

  private:
    Target* _target = nullptr; // made and deleted through the device
    Texture* _texture = nullptr;
};
} // namespace Render
