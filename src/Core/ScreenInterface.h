#pragma once

struct IPoint;

namespace Core
{
// What the frame and the input system ask of the screen (the layer stack). The screen library
// installs its screen; until then a null screen takes everything and does nothing. Positions are
// virtual screen coordinates, y up from the bottom. Main thread.
class ScreenInterface
{
  public:
    virtual ~ScreenInterface() = default;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    virtual void MouseMove(const IPoint& position) = 0;
    virtual void MouseDown(const IPoint& position) = 0;
    virtual void MouseUp(const IPoint& position) = 0;
    virtual void MouseDoubleClick(const IPoint& position) = 0;
    // One wheel step, +1 or -1.
    virtual void MouseWheel(int step) = 0;
    // A character code, or minus a virtual-key code.
    virtual void KeyPress(int code) = 0;
};

class NullScreen final : public ScreenInterface
{
  public:
    void Update(float) override {}
    void Draw() override {}
    void MouseMove(const IPoint&) override {}
    void MouseDown(const IPoint&) override {}
    void MouseUp(const IPoint&) override {}
    void MouseDoubleClick(const IPoint&) override {}
    void MouseWheel(int) override {}
    void KeyPress(int) override {}
};

ScreenInterface& GetScreen();
// Null puts the null screen back. The caller keeps ownership.
void SetScreen(ScreenInterface* screen);
} // namespace Core
