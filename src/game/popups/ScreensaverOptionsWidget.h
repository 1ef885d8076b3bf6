#pragma once

#include "Core/IPoint.h"
#include "game/widgets/PopupGroupWidget.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class SmoothScrollableList;

namespace Render
{
class Texture;
}

// Brings the system's screensaver in line with the option "OptionsEnableScreensaver": installs
// or removes the screensaver program. A failed installation switches the option off and logs
// "Install screensaver failed!"; it is never reported as done.
void ApplyScreensaverOption();

// The screensaver options popup (layer "ScreensaverOptionsLayer", page "SSOptionsPopup"): the
// option's check box, a strip of the player's bought tanks to choose the one the screensaver
// shows, a preview button, and on Ok the choice stored and the option applied. Main thread.
class ScreensaverOptionsWidget : public PopupGroupWidget
{
  public:
    struct Entry
    {
        Render::Texture* preview = nullptr;
        bool selected = false;
        int tankIndex = 0;
        std::string name;
    };

    ScreensaverOptionsWidget(const std::string& name, const TiXmlElement* element);
    ~ScreensaverOptionsWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    int GetHoverState(const IPoint& point) override;
    void DrawPopups() override;
    void UpdatePopup(float dt) override;

    const std::vector<Entry>& GetEntries() const { return _entries; }
    int GetSelectedIndex() const { return _selectedIndex; }
    SmoothScrollableList* GetStrip() const { return _strip.get(); }
    // Where entry i is drawn, with the strip's scroll taken off.
    IPoint EntryPoint(int i) const;
    // The point, relative to an entry's draw point, lies on the entry's frame.
    static bool IsOnFrame(const IPoint& local);

  private:
    boost::shared_ptr<SmoothScrollableList> _strip;
    std::vector<Entry> _entries;
    int _entryCount = 0;
    int _selectedIndex = 0;
};
