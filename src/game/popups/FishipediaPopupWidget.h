#pragma once

#include "game/popups/FishipediaContentPage.h"
#include "game/popups/FishipediaRowButton.h"
#include "game/widgets/PopupGroupWidget.h"
#include "gui/ListedControls.h"

#include <string>
#include <vector>

namespace Render
{
class Texture;
}

// The fish encyclopedia of the tank screen (layer "FishipediaPopupLayer"): a grid of row buttons
// with live fish, one per species, locked by the player's rank, and a fish page for a clicked
// species with its texts, photo and a larger model turned by sliders or by dragging; left and
// right browse the species, back returns to the grid. The row buttons call
// "FishipediaPopupLayerFunc", whose script hands the "Up" message back here. Main thread.
class FishipediaPopupWidget : public PopupGroupWidget, public GUI::ControlsLister
{
  public:
    struct Image
    {
        Render::Texture* texture = nullptr;
        float x = 0.0f;
        float y = 0.0f;
    };

    FishipediaPopupWidget(const std::string& name, const TiXmlElement* element);
    ~FishipediaPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    // Its grid cells (by the species' id, or "cell" + their place from 0; a locked one too, whose
    // padlock shakes) while the grid stands open, and its fish page's buttons ("BackToContent",
    // "ClearRotate", "Right", "Left", with the popup's name before them or not) while the page stands
    // still; the page's fish area takes a press before them.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    int GetHoverState(const IPoint& point) override;
    void DrawPopups() override;
    void UpdatePopup(float dt) override;
    // "Page": "grid" while the grid shows, "fish <id>" while a fish page stands, "sliding" while
    // the pages slide; "Yaw": the page's model turn, in radians with two decimals.
    Message QueryState(const Message& query) override;

    void UpdateLocks();
    // The row index the left (or right) button moves to from index i; -1 when it stays.
    int PreviousIndex(int i) const;
    int NextIndex(int i) const;
    // The row index of the current species, -1 when none.
    int CurrentIndex() const;
    FishipediaRowButton* FindButton(unsigned int id) const;
    // The popup's appearance scale now.
    float AppearanceScale() const;

    const std::vector<FishipediaRowButtonPtr>& GetRowButtons() const { return _rowButtons; }
    const std::vector<Image>& GetImages() const { return _images; }
    FishipediaContentPage& GetPage() { return _page; }

  private:
    void LoadLayout();
    void OpenPage(int id);
    void StartSwitch(int direction);

    std::vector<Image> _images;
    std::vector<FishipediaRowButtonPtr> _rowButtons;
    FishipediaContentPage _page;
    IPoint _previousMouse;
    bool _hasPreviousMouse = false;
};
