/*
 * Logs screen input, updates and draws in order of arrival, for tests that check what was passed
 * on to the current screen.
 */
#include "RecordingScreen.h"

#include "Core/IPoint.h"

namespace TestSupport
{
namespace
{
// Joins name and position with single spaces: "move" at (0, 767) gives "move 0 767".
std::string At(const char* what, const IPoint& position)
{
    return std::string(what) + " " + std::to_string(position.x) + " " + std::to_string(position.y);
}
} // namespace

RecordingScreen::RecordingScreen()
{
    Core::SetScreen(this);
}

RecordingScreen::~RecordingScreen()
{
    // Leaves no screen installed, not the one from before, so keep only one of these alive at a
    // time.
    Core::SetScreen(nullptr);
}

void RecordingScreen::Update(float dt)
{
    // The event text has no time step; the nth "update" belongs to the nth entry here.
    _updates.push_back(dt);
    _events.push_back("update");
}

void RecordingScreen::Draw()
{
    _events.push_back("draw");
}

void RecordingScreen::MouseMove(const IPoint& position)
{
    _events.push_back(At("move", position));
}

void RecordingScreen::MouseDown(const IPoint& position)
{
    _events.push_back(At("down", position));
}

void RecordingScreen::MouseUp(const IPoint& position)
{
    _events.push_back(At("up", position));
}

void RecordingScreen::MouseDoubleClick(const IPoint& position)
{
    _events.push_back(At("double", position));
}

void RecordingScreen::MouseWheel(int step)
{
    _events.push_back("wheel " + std::to_string(step));
}

void RecordingScreen::KeyPress(int code)
{
    _events.push_back("key " + std::to_string(code));
}

void RecordingScreen::Clear()
{
    _events.clear();
    _updates.clear();
}
} // namespace TestSupport
