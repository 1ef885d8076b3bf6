#pragma once

#include "Core/ScreenInterface.h"

#include <string>
#include <vector>

namespace TestSupport
{
// A screen that records what reaches it, one line per call: "move 0 767", "down 3 4", "key -27",
// "wheel 1", "update 0.1", "draw". Installs itself as the screen while it lives.
class RecordingScreen final : public Core::ScreenInterface
{
  public:
    RecordingScreen();
    ~RecordingScreen() override;
    RecordingScreen(const RecordingScreen&) = delete;
    RecordingScreen& operator=(const RecordingScreen&) = delete;

    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& position) override;
    void MouseDown(const IPoint& position) override;
    void MouseUp(const IPoint& position) override;
    void MouseDoubleClick(const IPoint& position) override;
    void MouseWheel(int step) override;
    void KeyPress(int code) override;

    const std::vector<std::string>& Events() const { return _events; }
    std::vector<float> Updates() const { return _updates; }
    void Clear();

  private:
    std::vector<std::string> _events;
    std::vector<float> _updates;
};
} // namespace TestSupport
