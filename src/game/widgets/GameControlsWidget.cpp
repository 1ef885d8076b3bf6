/*
 * Builds a set of game widgets from the children of one XML element and drives them together as a
 * single GUI widget. Input, drawing and updates are passed on kind by kind, with the points of
 * presses, releases and moves first filtered through Seen. State changes are found by comparing a
 * control with the value last noted for it, then logged, and QueryState answers similar values on
 * request. An item taken from an insertable list by a press waits in _dragged until the release
 * puts it back. Sliders bound to a volume are matched with the game's options in both directions
 * during Update.
 */
#include "game/widgets/GameControlsWidget.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "audio/AudioManager.h"
#include "effects/VisualObject.h"
#include "game/widgets/Button.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/HandButton.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/MoneyIncreasing.h"
#include "game/widgets/Panel.h"
#include "game/widgets/ProgressBarEx.h"
#include "game/widgets/SmoothInsertableList.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/TankInterfaceButton.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/UsualSlider.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "render/Texture.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// A panel that shows one texture at its position under its appearance animation.
class TexturePanel : public Panel
{
  public:
    TexturePanel() : Panel(0) {}

    void Load(const TiXmlElement* element) override
    {
        Panel::Load(element);
        _name = Xml::ElemStringAttr(element, "name");
        _texture = GameWidgets::GetTexture(Xml::ElemStringAttr(element, "textureId"));
        SetSounds(Xml::ElemStringAttrOr(element, "appearanceSound", ""),
                  Xml::ElemStringAttrOr(element, "disappearanceSound", ""));
    }

    // Both arguments go unused: the texture is drawn at the panel's own _position, and an offset
    // passed in is not added here.
    void Draw(IPoint&, float) override
    {
        if (_texture)
            _texture->DrawIPoint(_position);
    }

  private:
    // Null until Load has run; Draw then shows nothing.
    Render::Texture* _texture = nullptr;
};

// An item of an insertable list: one texture, hit by its opaque pixels.
class TextureItem : public VisualObject
{
  public:
    explicit TextureItem(Render::Texture* texture) : _texture(texture) {}

    // The list knows slots, not corners, so the widget's Draw sets the corner each time before
    // drawing the item. IsMouseOver therefore tests against the place where the item was last
    // drawn.
    void SetCorner(const IPoint& corner) { _corner = corner; }
    void Draw() override
    {
        if (_texture)
            _texture->DrawIPoint(_corner);
    }
    void Update(float) override {}
    void AcceptMessage(const Message&) override {}
    // Presses are refused here because the widget asks the list instead, and the list hands the
    // item out through its own MouseDown.
    bool MouseDown(const IPoint&) override { return false; }
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    bool IsMouseOver(const IPoint& point) override
    {
        // The point is made relative to the texture's top left corner: with the corner at (100,
        // 50), the point (110, 55) tests the pixel (10, 5).
        return GameWidgets::IsOpaqueAt(_texture, IPoint(point.x - _corner.x, point.y - _corner.y));
    }
    int GetHoverState(const IPoint& point) override { return IsMouseOver(point) ? 1 : 0; }
    void KeyPress(int) override {}
    bool IsFinished() override { return false; }

  private:
    // Shared by all items of one list and not deleted by them.
    Render::Texture* _texture;
    IPoint _corner;
};

// Turns a key name from the XML into the code that is later compared as the button's hot key. No
// name gives -1, and a name not handled here gives 0, so "f2" and "space" both yield 0.
int HotKeyOf(const std::string& key)
{
    if (key == "enter")
        return 13;
    if (key == "escape")
        return 27;
    // Function keys arrive negated, as the help screen reads them.
    if (key == "f1")
        return -112;
    return key.empty() ? -1 : 0;
}

// Two decimals, so 0.456 becomes "0.46". The log and QueryState share it and so print a value
// alike. snprintf cuts longer text to the 31 characters that fit before the terminator.
std::string Format(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", value);
    return text;
}

// Top left corner that centres the texture on a point. The fraction of the centre is dropped
// before the integer half size is subtracted: a centre x of 100.7 and a width of 51 give 100 - 25
// = 75.
IPoint Corner(const FPoint& centre, Render::Texture* texture)
{
    return IPoint(static_cast<int>(centre.x) - GameWidgets::TextureWidth(texture) / 2,
                  static_cast<int>(centre.y) - GameWidgets::TextureHeight(texture) / 2);
}
} // namespace

// Children are created in document order, which within a kind is also the order in which they get
// input and are drawn. An element of an unknown kind is skipped without a message, and a null
// element leaves the widget empty.
GameControlsWidget::GameControlsWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    if (element)
        _pointerFrom = Xml::ElemStringAttrOr(element, "pointerFrom", "");
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
    {
        const std::string kind = child->Value();
        if (kind == "panel")
        {
            PanelEntry entry;
            entry.panel.reset(new TexturePanel());
            entry.panel->Load(child);
            _panels.push_back(entry);
        }
        else if (kind == "button")
        {
            boost::shared_ptr<UsualButton> button(new UsualButton(
                Xml::ElemStringAttr(child, "name"), IPoint(Xml::ElemIntAttr(child, "x"), Xml::ElemIntAttr(child, "y")),
                3.0f, Xml::ElemStringAttr(child, "textureBase"), Xml::ElemBoolAttrOr(child, "use_incv", false),
                HotKeyOf(Xml::ElemStringAttrOr(child, "key", ""))));
            // A button starts in STATE_NORMAL, so one marked inactive has to be deactivated after
            // it is built.
            if (Xml::ElemBoolAttrOr(child, "inactive", false))
                button->Deactivate();
            _buttons.push_back(button);
        }
        else if (kind == "tankButton")
        {
            const IPoint at(Xml::ElemIntAttr(child, "x"), Xml::ElemIntAttr(child, "y"));
            const std::string buttonName = Xml::ElemStringAttr(child, "name");
            // The mere presence of lightTextureId selects the store variant; both variants share
            // one list and are treated alike from here on.
            if (Xml::ElemHasAttr(child, "lightTextureId"))
                _tankButtons.emplace_back(new StoreTankInterfaceButton(
                    buttonName, at, Xml::ElemStringAttr(child, "backgroundTextureId"),
                    Xml::ElemStringAttr(child, "mainTextureId"), Xml::ElemStringAttr(child, "shadowTextureId"),
                    Xml::ElemStringAttr(child, "lightTextureId"), getName()));
            else
                _tankButtons.emplace_back(
                    new TankInterfaceButton(buttonName, at, Xml::ElemStringAttr(child, "backgroundTextureId"),
                                            Xml::ElemStringAttr(child, "mainTextureId"),
                                            Xml::ElemStringAttr(child, "shadowTextureId"), getName()));
        }
        else if (kind == "label")
        {
            boost::shared_ptr<TextPrinter> label(new TextPrinter());
            label->Load(child);
            _labels.push_back(label);
        }
        else if (kind == "progressBar")
        {
            _bars.emplace_back(new ProgressBarEx(child, Xml::ElemFloatAttrOr(child, "value", 0.0f), true, 0.2f, 0.8f,
                                                 Xml::ElemFloatAttrOr(child, "duration", 0.3f)));
        }
        else if (kind == "EditBox")
        {
            boost::shared_ptr<HandEditBox> box(new HandEditBox(child));
            // Only the first box starts with the focus. The test relies on the list still being
            // empty at that moment, so it must stay before the push.
            box->SetFocus(_editBoxes.empty());
            _editBoxes.push_back(box);
            // _lastTexts runs parallel to _editBoxes, index for index, and AcceptMessage depends
            // on that. Starting from the loaded text keeps it from being logged as a change.
            _lastTexts.push_back(box->GetText());
        }
        else if (kind == "handSlider")
        {
            _handSliders.emplace_back(new HandSlider(child, Xml::ElemFloatAttrOr(child, "value", 0.5f)));
        }
        else if (kind == "Slider")
        {
            _sliders.emplace_back(new UsualSlider(child));
            const std::string volume = Xml::ElemStringAttrOr(child, "volume", "");
            // The -1 means that no value has been matched yet. It makes UpdateVolumes first bring
            // the stored option to the slider, instead of writing the slider's loaded value into
            // the game. The slider is in _sliders either way, so it gets input and is drawn even
            // when its volume name is unknown.
            if (volume == "sound" || volume == "music")
                _volumes.push_back({_sliders.back(), volume == "music", -1});
            else if (!volume.empty())
                WriteError("GameControls: the slider " + _sliders.back()->GetName() + " names no volume \"" + volume +
                           "\"; it is a plain slider");
        }
        else if (kind == "list")
        {
            ListEntry entry;
            entry.list.reset(new SmoothScrollableList(Xml::ElemIntAttr(child, "itemCount"), 0, FPoint(), child));
            entry.itemTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(child, "itemTextureId"));
            _lists.push_back(entry);
        }
        else if (kind == "insertableList")
        {
            std::vector<VisualObjectPtr> items;
            Render::Texture* texture = GameWidgets::GetTexture(Xml::ElemStringAttr(child, "itemTextureId"));
            // One object per item, though they share the texture, because a press takes a single
            // item out of the list and a release puts that same object back.
            for (int i = 0; i < Xml::ElemIntAttr(child, "itemCount"); ++i)
                items.emplace_back(new TextureItem(texture));
            InsertableEntry entry;
            entry.list.reset(new SmoothInsertableList(FPoint(), child, items));
            _insertables.push_back(entry);
        }
        else if (kind == "handButton")
        {
            _handButtons.emplace_back(new HandButtonSimple(Xml::ElemStringAttr(child, "name"), this,
                                                           Xml::ElemIntAttr(child, "x"), Xml::ElemIntAttr(child, "y"),
                                                           Xml::ElemStringAttr(child, "textureBase")));
        }
    }
}

GameControlsWidget::~GameControlsWidget() = default;

// Asks the widget named by pointerFrom whether this widget may see the point. The question carries
// the point as text, such as "120 45"; the answer 1 lets it through, and another answer replaces
// it with (-1, -1), so the controls still get the call but with a point away from them. Without a
// gate name, a layer or a widget of that name, the point passes unchanged.
IPoint GameControlsWidget::Seen(const IPoint& point) const
{
    if (_pointerFrom.empty())
        return point;
    // Looked up anew at each call, so no pointer is kept to a gate that may leave the layer in the
    // meantime.
    Layer* layer = Core::GetGUIManager().getLayer(GetLayerName());
    GUI::Widget* gate = layer ? layer->getWidget(_pointerFrom) : nullptr;
    if (!gate)
        return point;
    const Message answer =
        gate->QueryState(Message("PanelsSeePoint", std::to_string(point.x) + " " + std::to_string(point.y)));
    return answer.getIntegerParam() == 1 ? point : IPoint(-1, -1);
}

// Offers the press to all controls, even after one has taken it, and returns whether any did. A
// press that merely moves the focus between edit boxes does not count as taken.
bool GameControlsWidget::MouseDown(const IPoint& at)
{
    const IPoint point = Seen(at);
    bool taken = false;
    for (auto& entry : _panels)
    {
        // Each panel gets its own copy, so whatever it does to the point cannot reach the next
        // control.
        IPoint p = point;
        // The call stands to the left of the || on purpose: the other way round, short-circuiting
        // would skip it once something had taken the press, and the remaining controls would not
        // hear of it.
        taken = entry.panel->MouseDown(p) || taken;
    }
    for (auto& button : _buttons)
        taken = button->MouseDown(point) || taken;
    for (auto& button : _tankButtons)
        taken = button->MouseDown(point) || taken;
    for (auto& slider : _sliders)
        taken = slider->MouseDown(point) || taken;
    for (auto& slider : _handSliders)
        taken = slider->MouseDown(point) || taken;
    for (auto& entry : _lists)
        taken = entry.list->MouseDown(point) || taken;
    for (auto& entry : _insertables)
    {
        // Filled in by the list. The press may count as taken while this stays empty, and then no
        // drag begins.
        VisualObjectPtr item;
        if (entry.list->MouseDown(point, item))
        {
            taken = true;
            if (item)
            {
                // Dropped back where the pointer is released.
                _dragged.push_back(std::make_pair(entry.list, item));
                WriteMessage("insertable list " + entry.list->GetName() + " took an item");
            }
        }
    }
    for (auto& button : _handButtons)
        taken = button->MouseDown(point) || taken;
    for (auto& box : _editBoxes)
    {
        // The hit box gains the focus and all others lose it in the same pass. A press outside the
        // boxes leaves the focus where it was, and where two boxes overlap the later one wins,
        // since the outer loop goes on.
        if (box->HitTest(point))
        {
            for (auto& other : _editBoxes)
                other->SetFocus(other == box);
        }
    }
    return taken;
}

// Lists the arrows of the scrollable lists, the hand buttons, the plain buttons and the tank
// buttons. Whether an arrow or a hand button takes a press is worked out now and stored, so the
// list describes this moment and has to be asked for again after a change. The hit tests hold
// plain pointers to the controls.
void GameControlsWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    // A popup of the layer takes every press while it stands (one outside it closes it).
    const bool free = !context.popupShown;
    auto add = [&](GUI::ListedControl control)
    {
        // Its middle sought at every point: the developer overlay prints where the pointer is.
        control.step = 1;
        control.rightOfHalf = true;
        controls.push_back(std::move(control));
    };
    // Arrows take a press only when there is something to scroll to: with 4 places visible, 5
    // items enable them and 4 items do not. An inactive arrow, as at the end of a list, takes none
    // either.
    for (const boost::shared_ptr<SmoothScrollableList>& list : GetLists())
        if (list)
            for (UsualButton* arrow : {&list->GetLeftButton(), &list->GetRightButton()})
                add(GameWidgets::Listed(
                    {arrow->GetName()}, [arrow](const IPoint& point) { return arrow->HitTest(point); },
                    GameWidgets::RoundPoint(arrow->GetPosition()), context.origin,
                    free && list->GetVisibleCount() < list->GetItemCount() && !arrow->IsInactive()));
    // The rectangle and the visibility are read through HandButtonSimple, so a hand button of
    // another type would be left out.
    for (const boost::shared_ptr<HandButton>& hand : _handButtons)
        if (auto* button = dynamic_cast<HandButtonSimple*>(hand.get()))
        {
            // The rectangle merely supplies the middle to search around; IsOverAt decides the hit.
            const IRect& rect = button->GetHitRect();
            add(GameWidgets::Listed(
                {button->GetName()}, [button](const IPoint& point) { return button->IsOverAt(point); },
                IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), context.origin,
                free && button->IsVisible()));
        }
    // Pushed directly and not through `add`, because HeldButton sets the step itself: 1 for these
    // and 2 for the tank buttons below.
    for (const auto& button : _buttons)
        if (button)
            controls.push_back(GameWidgets::HeldButton(*button, true));
    for (const auto& button : _tankButtons)
        if (button)
            controls.push_back(GameWidgets::HeldButton(*button, false));
}

// Passes the release to all controls, pressed or not, and ends any drag from an insertable list.
void GameControlsWidget::MouseUp(const IPoint& at)
{
    const IPoint point = Seen(at);
    for (auto& entry : _panels)
        entry.panel->MouseUp(point);
    for (auto& button : _buttons)
        button->MouseUp(point);
    for (auto& button : _tankButtons)
        button->MouseUp(point);
    for (auto& slider : _sliders)
    {
        // Read before the release is passed on, since the slider may let go of its thumb there. A
        // slider that was not held logs nothing.
        const bool wasPressed = slider->IsThumbPressed();
        slider->MouseUp(point);
        if (wasPressed)
            WriteMessage("slider " + slider->GetName() + " value " + Format(slider->GetValue()));
    }
    for (auto& slider : _handSliders)
    {
        // Unlike the sliders above, a hand slider logs its value at each release, whether or not
        // it was dragged.
        slider->MouseUp(point);
        WriteMessage("hand slider " + slider->GetName() + " value " + Format(slider->GetValue()));
    }
    for (auto& entry : _lists)
        entry.list->MouseUp(point);
    // The item returns to the list it came from, wherever the pointer is. Even when Seen has
    // turned the point into (-1, -1) the insertion is made, so an item is not dropped from the
    // widget by a hidden pointer.
    for (auto& drag : _dragged)
    {
        drag.first->InsertItem(point, drag.second);
        drag.first->SetInsertMode(false, -5);
        WriteMessage("insertable list " + drag.first->GetName() + " dropped an item; slots " +
                     std::to_string(drag.first->GetSlots().size()));
    }
    // Without this the next release would insert the same items a second time.
    _dragged.clear();
    for (auto& button : _handButtons)
        button->MouseUp(point);
}

void GameControlsWidget::MouseMove(const IPoint& at)
{
    const IPoint point = Seen(at);
    for (auto& entry : _panels)
        entry.panel->MouseMove(point);
    for (auto& button : _buttons)
        button->MouseMove(point);
    for (auto& button : _tankButtons)
        button->MouseMove(point);
    for (auto& slider : _sliders)
        slider->MouseMove(point);
    for (auto& slider : _handSliders)
        slider->MouseMove(point);
    for (auto& entry : _lists)
        entry.list->MouseMove(point);
    // Called at each move, whether or not an item is being dragged.
    for (auto& entry : _insertables)
        entry.list->UpdateInsertion(point);
    for (auto& button : _handButtons)
        button->MouseMove(point);
}

void GameControlsWidget::MouseWheel(int step)
{
    for (auto& entry : _panels)
        entry.panel->MouseWheel(step);
    for (auto& entry : _lists)
        entry.list->MouseWheel(step);
    // The wheel comes without a point, so the pointer is asked for here. Panels and scrollable
    // lists get each step and are left to judge it themselves, while an insertable list is
    // scrolled only if the pointer lies within its clipping rectangle.
    const IPoint pointer = Core::GetInputSystem().GetMousePos();
    for (auto& entry : _insertables)
    {
        if (entry.list->GetClippingRect().Contains(pointer))
            entry.list->Scroll(step);
    }
}

// The order of the loops is the order of depth: where controls overlap, a later kind covers an
// earlier one, from the panels at the bottom to the money counters on top.
void GameControlsWidget::Draw()
{
    for (auto& entry : _panels)
    {
        // A fresh zero offset for each panel, so nothing carries over from one to the next.
        IPoint offset(0, 0);
        entry.panel->BeginDraw(offset, 1.0f);
    }
    for (auto& bar : _bars)
    {
        float glow = 0.0f;
        bar->Draw(FPoint(), Color(255, 255, 255, 255), glow);
    }
    for (auto& slider : _handSliders)
        slider->Draw(0.0f, 0.0f);
    for (auto& slider : _sliders)
        slider->Draw();
    for (auto& entry : _lists)
    {
        entry.list->Draw();
        if (!entry.itemTexture)
            continue;
        // The visible window of items, slid by the fractional scroll position.
        const float scrolled = entry.list->GetPosition();
        // Draws the slots inside the window, widened by half a slot at both ends. With 3 places
        // visible and a scroll position of 1.25, slots 1, 2 and 3 lie at -0.25, 0.75 and 1.75 and
        // are drawn; slot 0 at -1.25 and slot 4 at 2.75 fall outside -0.5 to 2.5.
        for (int slot = 0; slot < entry.list->GetItemCount(); ++slot)
        {
            const float local = static_cast<float>(slot) - scrolled;
            if (local < -0.5f || local > entry.list->GetVisibleCount() - 0.5f)
                continue;
            // The place is counted in steps from the first item's position, so a local value of
            // -0.25 lies a quarter of a step before it. Corner then centres the texture there.
            const FPoint first = entry.list->GetItemPosition(0);
            const FPoint step = entry.list->GetShift();
            entry.itemTexture->DrawIPoint(Corner(first + step * local, entry.itemTexture));
        }
    }
    for (auto& entry : _insertables)
    {
        entry.list->DrawControls();
        const auto& slots = entry.list->GetSlots();
        for (size_t i = 0; i < slots.size(); ++i)
        {
            for (const auto& item : slots[i].items)
            {
                // Slots hold general visual objects, and only a TextureItem can be given a corner;
                // others are passed over. Here the slot position becomes the item's top left
                // corner, not its centre as in the scrollable lists.
                if (auto* textured = dynamic_cast<TextureItem*>(item.get()))
                {
                    textured->SetCorner(GameWidgets::RoundPoint(entry.list->GetSlotPosition(static_cast<int>(i))));
                    textured->Draw();
                }
            }
        }
    }
    for (auto& button : _buttons)
        button->Draw();
    for (auto& button : _tankButtons)
        button->Draw();
    for (auto& label : _labels)
        label->Draw();
    for (auto& box : _editBoxes)
        box->Draw();
    for (auto& button : _handButtons)
        button->Draw(IPoint(0, 0), 1.0f);
    for (auto& entry : _money)
        entry.effect->Draw();
}

// Advances all controls, then logs what changed. Each watched value is kept beside its control, so
// a change is written once and not again in each frame.
void GameControlsWidget::Update(float dt)
{
    for (auto& entry : _panels)
    {
        entry.panel->Update(dt);
        entry.panel->UpdateContent(dt);
        const int state = entry.panel->GetAppearanceState();
        // A new state re-arms the note about a finished disappearance, so a panel that comes back
        // and leaves again is logged again. As the state is checked first, a change and a finish
        // in the same frame are both written, in that order.
        if (state != entry.lastState)
        {
            WriteMessage("panel " + entry.panel->GetName() + " state " + std::to_string(state));
            entry.lastState = state;
            entry.finishedLogged = false;
        }
        if (!entry.finishedLogged && entry.panel->IsDisappearanceFinished())
        {
            WriteMessage("panel " + entry.panel->GetName() + " disappearance finished");
            entry.finishedLogged = true;
        }
    }
    for (auto& button : _buttons)
        button->Update(dt);
    for (auto& button : _tankButtons)
        button->Update(dt);
    for (auto& bar : _bars)
        bar->Update(dt, true);
    for (auto& slider : _handSliders)
        slider->Update(dt);
    for (auto& slider : _sliders)
        slider->Update(dt);
    // Runs after the sliders' own update, so it compares the values they have in this frame.
    UpdateVolumes();
    for (auto& entry : _lists)
    {
        entry.list->Update(dt, FPoint());
        const int index = entry.list->GetCurrentIndex();
        // While the list is held the old index is kept, so the passing ones are not logged. After
        // the release the index it settled on is written once, or nothing if it came back to where
        // it was.
        if (index != entry.lastIndex && !entry.list->IsPressed())
        {
            WriteMessage("list " + entry.list->GetName() + " index " + std::to_string(index));
            entry.lastIndex = index;
        }
    }
    for (auto& entry : _insertables)
    {
        entry.list->Update(dt, FPoint());
        entry.list->UpdateItems(dt);
        if (entry.list->GetGap() != entry.lastGap)
        {
            WriteMessage("insertable list " + entry.list->GetName() + " gap " + std::to_string(entry.list->GetGap()));
            entry.lastGap = entry.list->GetGap();
        }
    }
    for (auto& box : _editBoxes)
        box->Update(dt);
    for (auto& button : _handButtons)
        button->Update(dt);
    for (auto& entry : _money)
    {
        entry.effect->Update(dt);
        // Time since the counter was added, summed from the frame times and used only for the log
        // line below.
        entry.age += dt;
        // A finished counter is not removed here. QueryState needs it to tell "all finished" from
        // "none was ever added".
        if (!entry.finishedLogged && entry.effect->IsFinished())
        {
            WriteMessage("money counter finished after " + Format(entry.age) + " s");
            entry.finishedLogged = true;
        }
    }
}

// Passes the message to the controls and then handles the few kinds meant for the widget itself.
// Hand buttons, hand sliders, labels, bars and money counters are not sent messages from here.
void GameControlsWidget::AcceptMessage(const Message& message)
{
    // A layer coming back onto the screen: the buttons show what the pointer does now, not the
    // hover or press they had when the layer left (the button clicked to leave it stayed lit).
    if (message.is("Layer", "LayerInit"))
    {
        // The reset comes before the message is passed on, so the buttons handle LayerInit from
        // their fresh state.
        for (auto& button : _buttons)
            button->ResetState();
        for (auto& button : _tankButtons)
            button->ResetState();
    }
    for (auto& entry : _panels)
        entry.panel->AcceptMessage(message);
    for (auto& button : _buttons)
        button->AcceptMessage(message);
    for (auto& button : _tankButtons)
        button->AcceptMessage(message);
    for (auto& slider : _sliders)
        slider->AcceptMessage(message);
    for (auto& entry : _lists)
        entry.list->AcceptMessage(message);
    for (auto& entry : _insertables)
        entry.list->AcceptMessage(message);
    for (size_t i = 0; i < _editBoxes.size(); ++i)
    {
        _editBoxes[i]->AcceptMessage(message);
        // Compared after each message of whatever kind, so the box alone decides which ones edit
        // its text. The index serves both vectors.
        if (_editBoxes[i]->GetText() != _lastTexts[i])
        {
            _lastTexts[i] = _editBoxes[i]->GetText();
            WriteMessage("edit box " + _editBoxes[i]->GetName() + " text [" + _lastTexts[i] + "]");
        }
    }
    if (message.is("KeyPress"))
    {
        // The data is the key code as decimal text, such as "13" for enter. It goes to the plain
        // buttons, the ones built with a code from HotKeyOf.
        const int key = std::atoi(message.getData().c_str());
        for (auto& button : _buttons)
            button->KeyPress(key);
    }
    // Beyond the log line, Close changes nothing in this widget.
    if (message.is("Close"))
    {
        WriteMessage("controls received Close " + message.getData() + " result " +
                     message.getVariables().getString("result"));
    }
    if (message.is("AddMoneyText"))
    {
        // Each such message adds another counter beside those already there. An integer parameter
        // of 400 places it at (400, 300), and the data is handed over as its text.
        MoneyEntry entry;
        entry.effect.reset(new MoneyIncreasing(FPoint(static_cast<float>(message.getIntegerParam()), 300.0f),
                                               message.getData(), 20.0f, 0.0f, 1.0f, false, 1.0f));
        WriteMessage("money counter letters " + std::to_string(entry.effect->GetLetters().size()));
        _money.push_back(entry);
    }
}

// Keeps each bound slider and its game option at the same whole percent. binding.shown is the
// value on which they last agreed: if the slider differs from it, the slider was moved; if the
// option differs, it was set elsewhere. Should both differ in one frame, the slider wins. Without
// a game there is nothing to match.
void GameControlsWidget::UpdateVolumes()
{
    IGameInfo* game = IGameInfo::Instance();
    if (!game)
        return;
    for (VolumeBinding& binding : _volumes)
    {
        const char* option = binding.music ? "OptionsMusic" : "OptionsSound";
        // Clamped so that the slider is given 0 to 1: a stored 130 is treated as 100. The option
        // itself keeps its 130 until the slider is moved.
        const int stored = math::ClampInt(0, 100, static_cast<int>(game->getGlobalInt(option, 100)));
        // A slider at 0.456 gives 46. Rounding instead of truncating keeps a tiny float error from
        // lowering a value just set by one, which would look like a move.
        const int shown = math::Round(binding.slider->GetValue() * 100.0f);
        // A negative shown value marks a slider not yet matched, whose loaded position must not
        // overwrite the stored option.
        if (binding.shown >= 0 && shown != binding.shown)
        {
            // Moved here: the game's volume follows.
            game->setGlobalInt(option, shown);
            // The audio manager is given the percent, 0 to 100, not the slider's 0 to 1.
            MM::AudioManager& audio = MM::AudioManager::Instance();
            if (binding.music)
                audio.SetMusicVolume(static_cast<float>(shown));
            else
                audio.SetSoundVolume(static_cast<float>(shown));
            binding.shown = shown;
        }
        else if (stored != binding.shown && !binding.slider->IsThumbPressed())
        {
            // Set elsewhere (the options, the start): the slider shows it.
            binding.slider->SetValue(static_cast<float>(stored) / 100.0f);
            // Noted at once, so the next frame does not take the new position for a move and write
            // it back. A held thumb delays this branch: the old value stays noted, and the
            // difference is still found after the release.
            binding.shown = stored;
        }
    }
}

// Answers a question whose kind stands in the publisher field and whose data names the control.
// The reply carries this widget's name and the value as text. The first control of that name
// answers, and an unknown kind or name gets a default Message.
Message GameControlsWidget::QueryState(const Message& query)
{
    const std::string& kind = query.getPublisher();
    const std::string& widgetName = query.getData();
    if (kind == "MoneyFinished")
    {
        // Starting from "not empty" makes the answer "false" when no counter was ever added;
        // otherwise one that is still running is enough for "false".
        bool finished = !_money.empty();
        for (auto& entry : _money)
            finished = finished && entry.effect->IsFinished();
        return Message(getName(), finished ? "true" : "false");
    }
    // The reply is the state number, followed by " gone" once the disappearance has finished:
    // state 3 reads "3" or "3 gone".
    for (auto& entry : _panels)
        if (kind == "PanelState" && entry.panel->GetName() == widgetName)
            return Message(getName(), std::to_string(entry.panel->GetAppearanceState()) +
                                          (entry.panel->IsDisappearanceFinished() ? " gone" : ""));
    for (auto& entry : _lists)
        if (kind == "ListIndex" && entry.list->GetName() == widgetName)
            return Message(getName(), std::to_string(entry.list->GetCurrentIndex()));
    // The name is checked first because two kinds of question share this loop. A list of the right
    // name does not end the search when the kind is another one, so a slider or edit box of the
    // same name can still answer.
    for (auto& entry : _insertables)
    {
        if (entry.list->GetName() != widgetName)
            continue;
        if (kind == "InsertGap")
            return Message(getName(), std::to_string(entry.list->GetGap()));
        if (kind == "InsertSlots")
            return Message(getName(), std::to_string(entry.list->GetSlots().size()));
    }
    // Sent with two decimals, so a slider in the middle answers "0.50".
    for (auto& slider : _sliders)
        if (kind == "SliderValue" && slider->GetName() == widgetName)
            return Message(getName(), Format(slider->GetValue()));
    for (auto& box : _editBoxes)
        if (kind == "EditText" && box->GetName() == widgetName)
            return Message(getName(), box->GetText());
    return Message();
}
