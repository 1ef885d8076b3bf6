#pragma once

#include "gui/ListedControls.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Button;
class HandButton;
class HandEditBox;
class HandSlider;
class MoneyIncreasing;
class Panel;
class ProgressBarEx;
class SmoothInsertableList;
class SmoothScrollableList;
class TextPrinter;
class UsualButton;
class UsualSlider;

namespace Render
{
class Texture;
}

// A widget that holds the game's own controls declared in its layer-file element (layer class
// name "GameControls"): "panel", "button", "tankButton", "label", "progressBar", "EditBox", "handSlider",
// "Slider", "list", "insertableList", "handButton". It forwards the frame, the pointer, the wheel
// and its messages to them and logs what they report, so screens made of layer files can use
// the toolkit without code of their own. "AddMoneyText" (data: the text) starts a money counter.
// A "Slider" with volume="sound" or volume="music" is that volume of the game, the one the options
// show ("OptionsSound", "OptionsMusic", 0..100): it shows the value wherever it was set, and
// moving it sets the value and the audio manager's volume.
// With pointerFrom="<widget>" its controls see the pointer only where that widget of its layer
// answers the query "PanelsSeePoint" (data "x y") with 1; elsewhere they get (-1, -1), drop
// hover and press, and a press goes on to the widgets under it.
class GameControlsWidget : public GUI::Widget, public GUI::ControlsLister
{
  public:
    GameControlsWidget(const std::string& widgetName, const TiXmlElement* element);
    ~GameControlsWidget() override;

    bool MouseDown(const IPoint& point) override;
    // Its lists' arrows by their names ("shelfScrollRightButton", taking presses while the list
    // scrolls and the arrow is active) and its hand buttons by their names ("openPopup", while
    // visible), none while a popup of the layer stands; then its buttons, by their names.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int step) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // What a control shows, asked by its kind and name (the data): "PanelState" (the appearance
    // state, then " gone" once its disappearance has finished), "ListIndex", "InsertGap",
    // "InsertSlots", "SliderValue" (two decimals), "EditText"; "MoneyFinished" ("true" once every
    // money counter has counted up). An empty answer for a control it does not hold.
    Message QueryState(const Message& query) override;
    // The buttons it holds ("button", in the order of the data) and the tank buttons.
    const std::vector<boost::shared_ptr<UsualButton>>& GetButtons() const { return _buttons; }
    const std::vector<boost::shared_ptr<Button>>& GetTankButtons() const { return _tankButtons; }
    // The lists it holds ("list", in the order of the data) and its hand buttons ("handButton").
    std::vector<boost::shared_ptr<SmoothScrollableList>> GetLists() const
    {
        std::vector<boost::shared_ptr<SmoothScrollableList>> lists;
        for (const ListEntry& entry : _lists)
            lists.push_back(entry.list);
        return lists;
    }
    const std::vector<boost::shared_ptr<HandButton>>& GetHandButtons() const { return _handButtons; }

  private:
    IPoint Seen(const IPoint& point) const;
    std::string _pointerFrom;

    struct ListEntry
    {
        boost::shared_ptr<SmoothScrollableList> list;
        Render::Texture* itemTexture = nullptr;
        int lastIndex = 0;
    };
    struct InsertableEntry
    {
        boost::shared_ptr<SmoothInsertableList> list;
        int lastGap = -5;
    };
    struct PanelEntry
    {
        boost::shared_ptr<Panel> panel;
        int lastState = 0;
        bool finishedLogged = false;
    };
    struct MoneyEntry
    {
        boost::shared_ptr<MoneyIncreasing> effect;
        float age = 0.0f;
        bool finishedLogged = false;
    };

    std::vector<PanelEntry> _panels;
    std::vector<boost::shared_ptr<UsualButton>> _buttons;
    std::vector<boost::shared_ptr<Button>> _tankButtons;
    std::vector<boost::shared_ptr<TextPrinter>> _labels;
    std::vector<boost::shared_ptr<ProgressBarEx>> _bars;
    std::vector<boost::shared_ptr<HandEditBox>> _editBoxes;
    std::vector<boost::shared_ptr<HandSlider>> _handSliders;
    std::vector<boost::shared_ptr<UsualSlider>> _sliders;
    struct VolumeBinding
    {
        boost::shared_ptr<UsualSlider> slider;
        bool music = false;
        int shown = -1; // the value the slider was last set to or set; -1 before the first frame
    };
    std::vector<VolumeBinding> _volumes;
    void UpdateVolumes();
    std::vector<ListEntry> _lists;
    std::vector<InsertableEntry> _insertables;
    std::vector<boost::shared_ptr<HandButton>> _handButtons;
    std::vector<MoneyEntry> _money;
    std::vector<std::string> _lastTexts;
    std::vector<std::pair<boost::shared_ptr<SmoothInsertableList>, boost::shared_ptr<class VisualObject>>> _dragged;
};
