#include "app/ScenarioGame.h"

#include "Core/DisplayInterface.h"
#include "Core/FRect.h"
#include "game/data/GameInfo.h"
#include "game/popups/AchievementPopups.h"
#include "game/popups/BackgroundUpgradeBuyPopup.h"
#include "game/popups/ChangePlayerPopupWidget.h"
#include "game/popups/ConceptArtWidget.h"
#include "game/popups/DesignPanel.h"
#include "game/popups/ExtrasWidget.h"
#include "game/popups/FishipediaPopupWidget.h"
#include "game/popups/TrophiesPopupWidget.h"
#include "game/screen/BackgroundsPanel.h"
#include "game/screen/ButtonPanels.h"
#include "game/screen/ChangePlayerPanel.h"
#include "game/screen/ChooseTankPanel.h"
#include "game/screen/CursorModePanels.h"
#include "game/screen/FoodPanel.h"
#include "game/screen/PrequelPanel.h"
#include "game/screen/TankNamePanel.h"
#include "game/screen/TankWidget.h"
#include "game/store/StoreBuyPopup.h"
#include "game/store/StoreField.h"
#include "game/tank/DecorationPanel.h"
#include "game/tankscene/Tank.h"
#include "game/widgets/Button.h"
#include "game/widgets/GameControlsWidget.h"
#include "game/widgets/HandButton.h"
#include "game/widgets/PopupGroupWidget.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/SwitchGroupWidget.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/SmoothButton.h"
#include "gui/Widget.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyPanels.h"
#include "ispy/ISpyWidget.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/EditItemList.h"
#include "ispy/editor/GroupEditorWidget.h"
#include "ispy/editor/ISpyEditWindow.h"
#include "ispy/editor/LocalEditorWidget.h"

#include <algorithm>
#include <cmath>

namespace ScenarioGame
{
namespace
{
// Every widget of the layer, children after their parents.
void EachWidget(GUI::Widget* widget, const std::function<void(GUI::Widget*)>& visit)
{
    visit(widget);
    for (GUI::Widget* child : widget->GetChildren())
        EachWidget(child, visit);
}

// The top popup of a shown popup group of the layer, or null.
Popup* ShownPopup(Layer* layer)
{
    for (GUI::Widget* widget : layer->GetWidgets())
    {
        auto* group = dynamic_cast<PopupGroupWidget*>(widget);
        if (group && group->IsShown() && group->GetTopPopup())
            return group->GetTopPopup();
    }
    return nullptr;
}

// The middle of a popup's button in the design space: its textures are drawn from the position
// less their offset.
FPoint ButtonCentre(const UsualButton& button)
{
    const FPoint at = button.GetPosition();
    const IPoint offset = button.GetTextureOffset();
    return FPoint(at.x - float(offset.x) + float(GameWidgets::TextureWidth(button.GetUpTexture())) / 2.0f,
                  at.y - float(offset.y) + float(GameWidgets::TextureHeight(button.GetUpTexture())) / 2.0f);
}

// The widget's hit rectangle in the design space: it lies in the parent's space, the layer's
// origin is its position.
FRect DesignRect(const Layer& layer, const GUI::Widget& widget)
{
    const IRect& r = widget.getClientRect();
    const IPoint parent = widget.getParentPosition();
    const float x = layer.position.x + float(parent.x) + float(r.x);
    const float y = layer.position.y + float(parent.y) + float(r.y);
    return FRect(x, x + float(r.width), y, y + float(r.height));
}

// The game's own buttons (not engine widgets) that the layer's shown widgets hold: the tank
// screen's panels, the toolkit's controls, the extras screen's page.
// `exact`: a toolkit control's button, whose middle is sought at every design point.
void EachButton(Layer& layer, const std::function<void(Button&, bool exact)>& visit)
{
    auto each = [&](const auto& buttons, bool exact = false)
    {
        for (const auto& button : buttons)
            if (button)
                visit(*button, exact);
    };
    for (GUI::Widget* top : layer.GetWidgets())
        EachWidget(top,
                   [&](GUI::Widget* widget)
                   {
                       if (!widget->isVisible())
                           return;
                       if (auto* controls = dynamic_cast<GameControlsWidget*>(widget))
                       {
                           each(controls->GetButtons(), true);
                           each(controls->GetTankButtons());
                       }
                       else if (auto* tank = dynamic_cast<TankWidget*>(widget))
                       {
                           for (const PanelPtr& panel : tank->GetPanels())
                           {
                               // Only the panels of the regime showing take presses.
                               if (!panel || !panel->GetModes().count(tank->GetWidgetState()))
                                   continue;
                               Panel* held = panel.get();
                               Button* button = nullptr;
                               if (auto* buttonPanel = dynamic_cast<ButtonPanel*>(held))
                                   button = buttonPanel->GetButton().get();
                               else if (auto* tool = dynamic_cast<IconToolPanel*>(held))
                                   button = tool->GetButton().get();
                               else if (auto* cursor = dynamic_cast<CursorPanel*>(held))
                                   button = cursor->GetButton().get();
                               else if (auto* prequel = dynamic_cast<PrequelPanel*>(held))
                                   button = prequel->GetButtonCount() ? prequel->GetShown().get() : nullptr;
                               if (button)
                                   visit(*button, false);
                           }
                       }
                       else if (auto* extras = dynamic_cast<ExtrasWidget*>(widget))
                       {
                           const auto& pages = extras->GetPages();
                           const size_t page = size_t(extras->GetCurrentPage());
                           if (page < pages.size() && pages[page] && pages[page]->settled)
                               each(pages[page]->buttons);
                       }
                   });
}

// The middle of the points that take a press (their box's, or the taking point nearest to it when
// the shape leaves the box's middle out), searched `reach` about `at` in steps of `step`; false
// when none does.
bool HitCentre(const std::function<bool(const IPoint&)>& hit, const IPoint& at, int reach, int step,
               FPoint& centre, bool rightOfHalf = false)
{
    int left = 0, right = -1, bottom = 0, top = -1;
    for (int y = at.y - reach; y <= at.y + reach; y += step)
        for (int x = at.x - reach; x <= at.x + reach; x += step)
            if (hit(IPoint(x, y)))
            {
                if (right < left)
                {
                    left = right = x;
                    bottom = top = y;
                }
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    if (right < left)
        return false;
    // rightOfHalf: a middle between two pixels is taken right (and, design rows counting up, down
    // in the window).
    IPoint middle((left + right + (rightOfHalf ? 1 : 0)) / 2, (bottom + top) / 2);
    if (!hit(middle))
    {
        long best = -1;
        IPoint nearest = middle;
        for (int y = bottom; y <= top; y += step)
            for (int x = left; x <= right; x += step)
            {
                const long d = long(x - middle.x) * (x - middle.x) + long(y - middle.y) * (y - middle.y);
                if ((best < 0 || d < best) && hit(IPoint(x, y)))
                {
                    best = d;
                    nearest = IPoint(x, y);
                }
            }
        middle = nearest;
    }
    centre = FPoint(float(middle.x), float(middle.y));
    return true;
}

// A button's: about its position; a toolkit control's at every design point, for its exact middle
// (the developer overlay prints where the pointer is).
bool HitCentre(Button& button, FPoint& centre, bool exact = false)
{
    return HitCentre([&](const IPoint& point) { return button.HitTest(point); },
                     GameWidgets::RoundPoint(button.GetPosition()), 256, exact ? 1 : 2, centre, exact);
}

// Whether the panel's hit test asks the point at all: one that asks where the pointer is now (the
// money panel) holds far off the screen too, or nowhere.
bool TestsThePoint(Panel& panel)
{
    return !panel.HitTest(IPoint(-100000, -100000));
}

// A panel of the tank screen that takes presses itself (the food jar): anywhere on the screen.
bool HitCentre(Panel& panel, FPoint& centre, bool = false)
{
    if (!TestsThePoint(panel))
        return false;
    return HitCentre([&](const IPoint& point) { return panel.HitTest(point); }, IPoint(512, 384), 512, 4, centre);
}

// The tank screen's panels of the regime showing, of the layer's shown widgets.
void EachPanel(Layer& layer, const std::function<void(Panel&)>& visit)
{
    for (GUI::Widget* top : layer.GetWidgets())
        EachWidget(top,
                   [&](GUI::Widget* widget)
                   {
                       if (auto* tank = widget->isVisible() ? dynamic_cast<TankWidget*>(widget) : nullptr)
                           for (const PanelPtr& panel : tank->GetPanels())
                               if (panel && panel->GetModes().count(tank->GetWidgetState()))
                                   visit(*panel);
                   });
}

bool Shown(const GUI::Widget* widget)
{
    for (const GUI::Widget* w = widget; w; w = w->GetParent())
        if (!w->isVisible())
            return false;
    return true;
}

// A control that a screen draws and hit-tests itself (the store's tabs, cells and buttons), as a
// press finds it: its names, the design points that take a press, where to look for them and
// whether it takes a press now.
struct DrawnControl
{
    std::vector<std::string> names;
    std::function<bool(const IPoint&)> hit;
    IPoint around;
    bool shown = true;
    // Its middle sought at every design point, a middle between two taken to the right and down
    // (the developer overlay prints where the pointer is).
    bool exact = false;

    bool Named(const std::string& name) const
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

IPoint Moved(const IPoint& point, const FPoint& by)
{
    return GameWidgets::RoundPoint(FPoint(float(point.x) - by.x, float(point.y) - by.y));
}

// A control whose hit test takes its owner's points, the design point less `origin`; `around`
// lies among them. widget_at answers the first name.
DrawnControl Drawn(std::vector<std::string> names, std::function<bool(const IPoint&)> hit, const IPoint& around,
                   const FPoint& origin, bool shown)
{
    DrawnControl control;
    control.names = std::move(names);
    control.hit = [hit = std::move(hit), origin](const IPoint& point) { return hit(Moved(point, origin)); };
    control.around = GameWidgets::RoundPoint(FPoint(float(around.x) + origin.x, float(around.y) + origin.y));
    control.shown = shown;
    return control;
}

// A button of the store drawn shifted by `shift` (its points lie in a bookmark's frame), by the
// names given, then its own.
DrawnControl ShiftedButton(UsualButton& button, const FPoint& shift, bool shown,
                           std::vector<std::string> names = {})
{
    names.push_back(button.GetName());
    return Drawn(std::move(names), [&button](const IPoint& point) { return button.HitTest(point); },
                 GameWidgets::RoundPoint(button.GetPosition()), shift, shown);
}

// Where a widget's own mouse handlers take a design point from: the layer's origin and its
// parents' positions.
FPoint WidgetOrigin(const Layer& layer, const GUI::Widget& widget)
{
    const IPoint parent = widget.getParentPosition();
    return FPoint(layer.position.x + float(parent.x), layer.position.y + float(parent.y));
}

// The shown widgets of the layer of one kind.
template <class Kind>
std::vector<Kind*> ShownWidgets(Layer& layer)
{
    std::vector<Kind*> found;
    for (GUI::Widget* top : layer.GetWidgets())
        if (!top->GetParent())
            EachWidget(top,
                       [&](GUI::Widget* widget)
                       {
                           if (auto* kind = dynamic_cast<Kind*>(widget))
                               if (Shown(widget))
                                   found.push_back(kind);
                       });
    return found;
}

// The open store's controls of a tank screen the layer shows: every bookmark's tab
// ("bookmark" + its name), the close button and the current bookmark's list arrows, categories
// (by their tooltip, or "CatButton" + their place), content cells (by the item's id, or "item" + its
// place in the bookmark from 0: shown while in the list's window) and its buy popup's buttons
// (shown while the popup stands open and the button is active); all hidden while the store is not
// open.
void StoreControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    StoreWidget* store = nullptr;
    for (TankWidget* tank : ShownWidgets<TankWidget>(layer))
        if (auto* screen = store ? nullptr : dynamic_cast<StoreScreen*>(tank->GetStore()))
            store = &screen->GetWidget();
    if (!store)
        return;
    const bool open = store->IsOpened() && store->GetState() == StoreWidget::STATE_OPEN;
    if (UsualButton* close = store->GetCloseButton())
        controls.push_back(ShiftedButton(*close, FPoint(), open));
    for (auto& entry : store->GetBookmarks())
        controls.push_back(ShiftedButton(*entry.second.tabButton, FPoint(), open));
    Bookmark* current = store->GetCurrent();
    if (!current || !current->list)
        return;
    Bookmark& bookmark = *current;
    const bool popupClosed = bookmark.GetBuyPopupState() == Bookmark::POPUP_CLOSED;
    SmoothScrollableList& list = *bookmark.list;
    const bool scrolls = open && popupClosed && list.GetVisibleCount() < list.GetItemCount();
    for (UsualButton* arrow : {&list.GetLeftButton(), &list.GetRightButton()})
        controls.push_back(ShiftedButton(*arrow, FPoint(), scrolls && !arrow->IsInactive()));
    const bool categoriesShown = store->GetCategoriesShown() >= 1.0f;
    for (const Bookmark::Category& category : bookmark.categories)
        if (category.button)
            controls.push_back(ShiftedButton(*category.button, bookmark.shift,
                                             open && popupClosed && categoriesShown, {category.tooltip}));
    std::vector<bool> inWindow(bookmark.contents.size(), false);
    for (int p = bookmark.GetFirstVisibleIndex(); p <= bookmark.GetLastVisibleIndex(); ++p)
    {
        const int index = bookmark.GetContentIndex(p);
        if (index < 0)
            break;
        if (size_t(index) < inWindow.size())
            inWindow[size_t(index)] = true;
    }
    for (size_t index = 0; index < bookmark.contents.size(); ++index)
    {
        const Bookmark::ContentButtonPtr& content = bookmark.contents[index];
        if (!content || !content->button)
            continue;
        DrawnControl cell = ShiftedButton(*content->button, bookmark.shift, open && popupClosed && inWindow[index],
                                          {content->content.id, "item" + std::to_string(index)});
        // The cell takes a press only inside the list's window.
        cell.hit = [&list, button = content->button.get(), shift = bookmark.shift](const IPoint& point)
        { return list.HitTest(point) && button->HitTest(Moved(point, shift)); };
        controls.push_back(cell);
    }
    if (StoreBuyPopup* popup = AsStoreBuyPopup(bookmark.buyPopup))
        for (const boost::shared_ptr<UsualButton>& button : popup->Children())
            if (button)
                controls.push_back(ShiftedButton(*button, bookmark.shift,
                                                 open && popup->GetState() == Bookmark::POPUP_OPEN &&
                                                     !button->IsInactive()));
}

// The concept art screen's buttons: its close button ("ButtonClose"), and as its file names them
// the navigator's arrows ("ButtonPrev", "ButtonNext") and page dots ("page" + the page from 1) and
// the thumbnails of the page showing ("sketch" + the sketch from 0) while the pages stand still; the
// viewer's "ButtonContents", "ButtonPrev" and "ButtonNext" while it is open. The arrows of the part
// showing come first.
void ConceptArtControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (ConceptArtWidget* art : ShownWidgets<ConceptArtWidget>(layer))
    {
        FPoint origin = WidgetOrigin(layer, *art);
        origin = FPoint(origin.x + float(art->GetRect().x), origin.y + float(art->GetRect().y));
        const bool pages = art->GetScreenState() == 0 && !art->IsMoving();
        const bool viewer = art->GetScreenState() == 2;
        auto add = [&](const std::string& name, const ConceptArtWidget::Button& button, const FPoint& from, bool shown)
        {
            controls.push_back(Drawn({name}, [&button](const IPoint& point) { return button.HitTest(point); },
                                     button.position, from, shown && button.state != 3));
        };
        auto navigator = [&]()
        {
            add("ButtonPrev", art->GetPrevButton(), origin, pages);
            add("ButtonNext", art->GetNextButton(), origin, pages);
        };
        auto viewerArrows = [&]()
        {
            add("ButtonPrev", art->GetViewerPrevButton(), origin, viewer);
            add("ButtonNext", art->GetViewerNextButton(), origin, viewer);
        };
        add("ButtonClose", art->GetCloseButton(), origin, pages || viewer);
        if (viewer)
        {
            viewerArrows();
            navigator();
        }
        else
        {
            navigator();
            viewerArrows();
        }
        add("ButtonContents", art->GetViewerContentsButton(), origin, viewer);
        for (const ConceptArtWidget::Button& dot : art->GetPageButtons())
            add("page" + std::to_string(dot.id + 1), dot, origin, pages);
        const FPoint gallery(origin.x + float(art->GetGalleryRect().x), origin.y + float(art->GetGalleryRect().y));
        for (int sketch = 0; sketch < art->GetSketchCount(); ++sketch)
        {
            const std::string name = "sketch" + std::to_string(sketch);
            if (const ConceptArtWidget::Button* thumbnail = art->GetSketchButton(sketch))
                add(name, *thumbnail, gallery, pages);
            else
                controls.push_back(Drawn({name}, [](const IPoint&) { return false; }, IPoint(), gallery, false));
        }
    }
}

// The more-games screen's page dots ("page" + the page from 1): shown while the page showing stands
// still, but for its own dot.
void PageDotControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (ExtrasWidget* extras : ShownWidgets<ExtrasWidget>(layer))
    {
        const auto& pages = extras->GetPages();
        const size_t current = size_t(extras->GetCurrentPage());
        const bool settled = current < pages.size() && pages[current] && pages[current]->settled;
        for (const std::shared_ptr<PageButton>& dot : extras->GetPageButtons())
            if (dot)
                controls.push_back(Drawn({"page" + std::to_string(dot->index + 1)},
                                         [dot](const IPoint& point)
                                         {
                                             // The dot's own hover test, on a copy.
                                             PageButton probe = *dot;
                                             probe.UpdateHover(point);
                                             return probe.hover;
                                         },
                                         GameWidgets::RoundPoint(dot->position), WidgetOrigin(layer, *extras),
                                         settled && !dot->active));
    }
}

// The player chooser's rows ("row" + the row from 0, or the player's name): shown while in the
// list's window with no question over the chooser.
void PlayerRowControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (ChangePlayerPopupWidget* chooser : ShownWidgets<ChangePlayerPopupWidget>(layer))
    {
        const bool onTop = chooser->IsShown() && chooser->GetPopups().size() == 1;
        int k = 0;
        for (size_t row = 0; row < chooser->GetRows().size(); ++row)
        {
            const ChangePlayerPopupWidget::Row& entry = chooser->GetRows()[row];
            std::vector<std::string> names = {"row" + std::to_string(row), entry.name};
            auto* button = dynamic_cast<HandButtonSimple*>(entry.button.get());
            if (!entry.visible || !button)
            {
                controls.push_back(Drawn(names, [](const IPoint&) { return false; }, IPoint(), FPoint(), false));
                continue;
            }
            const int stripe = k++;
            const IRect& rect = button->GetHitRect();
            const IPoint place = chooser->OnStripe(IPoint(), stripe);
            controls.push_back(Drawn(
                names, [chooser, button, stripe](const IPoint& point)
                { return button->IsOverAt(chooser->OnStripe(point, stripe)); },
                IPoint(rect.x + rect.width / 2 - place.x, rect.y + rect.height / 2 - place.y),
                WidgetOrigin(layer, *chooser), onTop && button->IsVisible()));
        }
    }
}

// The tank chooser's tanks ("row" + the tank from 0) of the tank screen's panels showing (the tank
// name's chooser): where the list's window holds them; its "hideButton" that closes it, and the tank
// name's button that opens it ("myTanksButton").
void TankRowControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    EachPanel(layer,
              [&](Panel& panel)
              {
                  auto* chooser = dynamic_cast<ChooseTankPanel*>(&panel);
                  if (auto* name = dynamic_cast<TankNamePanel*>(&panel))
                  {
                      chooser = name->GetChooser();
                      if (UsualButton* myTanks = name->GetMyTanksButton().get())
                          controls.push_back(ShiftedButton(*myTanks, FPoint(), !myTanks->IsInactive()));
                  }
                  if (!chooser || !chooser->GetList())
                      return;
                  if (UsualButton* hide = chooser->GetHideButton().get())
                      controls.push_back(Drawn({hide->GetName()},
                                               [chooser, hide](const IPoint& point)
                                               { return chooser->HitTest(point) && hide->HitTest(point); },
                                               GameWidgets::RoundPoint(hide->GetPosition()), FPoint(), true));
                  IRect clip = chooser->GetList()->GetClippingRect();
                  clip.x += chooser->GetPosition().x;
                  clip.y += chooser->GetPosition().y;
                  for (size_t row = 0; row < chooser->GetSlots().size(); ++row)
                  {
                      UsualButton* button = chooser->GetSlots()[row].button.get();
                      if (!button)
                          continue;
                      controls.push_back(Drawn({"row" + std::to_string(row), button->GetName()},
                                               [chooser, button, clip](const IPoint& point)
                                               {
                                                   return chooser->HitTest(point) && clip.Contains(point) &&
                                                          button->HitTest(point);
                                               },
                                               GameWidgets::RoundPoint(button->GetPosition()), FPoint(), true));
                  }
              });
}

// The background upgrade's buy board's buy and no buttons, by their names in the common
// descriptions: shown while the board stands open.
void UpgradeBoardControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (BackgroundUpgradeBuyPopupWidget* board : ShownWidgets<BackgroundUpgradeBuyPopupWidget>(layer))
    {
        const FPoint origin = WidgetOrigin(layer, *board);
        const IPoint toBoard = board->BoardPoint(IPoint());
        for (UsualButton* button : {board->GetBuyButton().get(), board->GetNoButton().get()})
            if (button)
            {
                const IPoint at = GameWidgets::RoundPoint(button->GetPosition());
                controls.push_back(Drawn({button->GetName()},
                                         [board, button](const IPoint& point)
                                         { return button->HitTest(board->BoardPoint(point)); },
                                         IPoint(at.x - toBoard.x, at.y - toBoard.y), origin,
                                         board->GetMode() == BackgroundUpgradeBuyPopupWidget::MODE_OPEN &&
                                             !button->IsInactive()));
            }
    }
}

// The main menu's welcome line ("ChangePlayerPanel", or "changePlayer" as the panels file names
// it): its click-here text and the line take the release that opens the player chooser, while the
// panel is not leaving.
void WelcomeLineControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    EachPanel(layer,
              [&](Panel& panel)
              {
                  auto* line = dynamic_cast<ChangePlayerPanel*>(&panel);
                  if (!line)
                      return;
                  const IRect& rect = line->GetClickRect();
                  const int state = line->GetAppearanceState();
                  controls.push_back(Drawn(
                      {line->GetName(), "changePlayer"}, [line](const IPoint& point) { return line->OnTexts(point); },
                      IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), FPoint(),
                      state != Panel::STATE_DISAPPEARANCE && state != Panel::STATE_BACKWARDS));
              });
}

// The hidden-object screen's own controls while a level is played: its menu panel's button
// ("ISpyMenuPanel", the panel's name in the panels file) and the field's timed hint button
// ("TimedHintButton"), which takes a press while it is ready.
void HiddenObjectControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (ISpyWidget* screen : ShownWidgets<ISpyWidget>(layer))
    {
        const ISpyFieldPtr& field = screen->GetField();
        const bool playing = field && !field->IsEditorMode();
        const FPoint origin = WidgetOrigin(layer, *screen);
        for (const PanelPtr& panel : screen->GetPanels())
            if (auto* menu = dynamic_cast<ISpyMenuPanel*>(panel.get()))
                if (menu->button)
                    controls.push_back(Drawn(
                        {menu->GetName()}, [menu](const IPoint& point) { return menu->HitTest(point); },
                        GameWidgets::RoundPoint(menu->button->GetPosition()), origin, playing));
        if (ISpyHintButton* hint = field ? field->hintButton.get() : nullptr)
            if (UsualButton* button = hint->button.get())
                controls.push_back(Drawn(
                    {button->GetName()}, [button](const IPoint& point) { return button->HitTest(point); }, hint->centre,
                    origin, playing && hint->ready));
    }
}

// Whether the layer gets the pointer's presses: no layer above it that keeps them from the ones
// under it.
bool TakesInput(Layer& layer)
{
    return Core::GetScreenImpl().isLayerAccessible(&layer);
}

// A rectangle of the level editor that takes presses (in its owner's points less `origin`), pressed
// at its exact middle.
DrawnControl RectControl(std::vector<std::string> names, const IRect& rect, const FPoint& origin, bool shown)
{
    DrawnControl control = Drawn(
        std::move(names), [rect](const IPoint& point) { return rect.Contains(point); },
        IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), origin, shown);
    control.exact = true;
    return control;
}

// A level editor's cell by its command, then its caption.
DrawnControl CellControl(const EditCell& cell, const FPoint& origin, bool shown)
{
    std::vector<std::string> names = {cell.command};
    if (!cell.caption.empty() && cell.caption != cell.command)
        names.push_back(cell.caption);
    return RectControl(std::move(names), cell.rect, origin, shown);
}

// The hidden-object level editor's controls, shown while it is on and its screen has the pointer: its
// cells by their command or caption ("SaveLevel" or "Save", "show_general_window" or "Window",
// "cell_insert" or "Insert"...), the level chooser's header ("Select level") and, while it is open,
// its levels by their ids ("Level_Wreck"); while a question stands only its "Yes" and "Cancel";
// while the property window shows (not in move-object mode) its "Apply" and its rows by their
// names ("name", "group"...).
void LevelEditorControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (ISpyWidget* screen : ShownWidgets<ISpyWidget>(layer))
    {
        ISpyField* field = screen->GetField().get();
        if (!field)
            continue;
        const bool on = field->IsEditorMode() && TakesInput(layer);
        const FPoint origin = WidgetOrigin(layer, *screen);
        const bool asking = field->questionBox && field->questionBox->shown;
        for (const auto* cells : {&field->topCells, &field->otherCells})
            for (const boost::shared_ptr<EditCell>& cell : *cells)
                if (cell)
                    controls.push_back(CellControl(*cell, origin, on && !asking));
        if (EditCellList* chooser = field->levelChooser.get())
        {
            controls.push_back(RectControl({chooser->caption}, chooser->header, origin, on && !asking));
            for (const EditCell& level : chooser->cells)
                controls.push_back(CellControl(level, origin, on && !asking && chooser->open));
        }
        if (const EditQuestionDialog* question = field->questionBox.get())
        {
            const FPoint box(origin.x + float(question->box.x), origin.y + float(question->box.y));
            for (const EditCell& cell : question->cells)
                controls.push_back(CellControl(cell, box, on && asking));
        }
        const int selected = field->selectedIndex;
        if (selected < 0 || selected >= int(field->editWindows.size()) || !field->editWindows[size_t(selected)])
            continue;
        const ISpyEditWindow& window = *field->editWindows[size_t(selected)];
        const bool open = on && !asking && ISpyScene::showGeneralWindow && !ISpyScene::moveObjectMode;
        const FPoint from(origin.x + ISpyEditWindow::origin.x, origin.y + ISpyEditWindow::origin.y);
        controls.push_back(RectControl({"Apply"}, window.ApplyRect(), from, open));
        for (const EditRow& row : window.rows)
            controls.push_back(RectControl({row.attribute.name}, row.HitRect(), from, open));
    }
}

// The level editor's list rows ("row" + the row from 0) of a list whose own hit test takes them.
void ListRowControls(const EditItemList& list, const FPoint& origin, bool shown, std::vector<DrawnControl>& controls)
{
    for (int row = 0; row < list.Count(); ++row)
    {
        const IPoint at(list.Position().x + 100, list.Position().y - 10 - 20 * (row - list.FirstVisible()));
        controls.push_back(Drawn(
            {"row" + std::to_string(row)}, [&list, row](const IPoint& point) { return list.HitRow(point, row); }, at,
            origin, shown));
    }
}

// The level editor's layers over its screen: the pick list's rows ("row" + the row from 0); the
// edit list's rows, its own "Save" ("combo_save") and "Cancel" ("combo_cancel") and its list's
// "+" ("cell_insert") and "-" ("cell_delete"); the group editor's and the names editor's cells by
// their command or caption ("cell_save_exit" or "Save and exit"...). Shown while no layer above
// keeps the presses from them.
void EditorLayerControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    const bool on = TakesInput(layer);
    for (Combobox* pick : ShownWidgets<Combobox>(layer))
        ListRowControls(pick->List(), WidgetOrigin(layer, *pick), on, controls);
    for (ComboboxEditable* edit : ShownWidgets<ComboboxEditable>(layer))
    {
        const FPoint origin = WidgetOrigin(layer, *edit);
        for (const EditCellPtr& cell : edit->OwnCells())
            if (cell)
                controls.push_back(CellControl(*cell, origin, on));
        EditItemList& list = edit->List();
        const FPoint cells(origin.x + float(list.Position().x), origin.y + float(list.Position().y));
        for (const EditCellPtr& cell : list.Cells())
            if (cell)
                controls.push_back(CellControl(*cell, cells, on));
        ListRowControls(list, origin, on, controls);
    }
    for (GroupEditorWidget* groups : ShownWidgets<GroupEditorWidget>(layer))
        for (const EditCell& cell : groups->Cells())
            controls.push_back(CellControl(cell, WidgetOrigin(layer, *groups), on));
    for (LocalEditorWidget* names : ShownWidgets<LocalEditorWidget>(layer))
        for (const EditCell& cell : names->Cells())
            controls.push_back(CellControl(cell, WidgetOrigin(layer, *names), on));
}

// The toolkit's controls that a layer of them ("GameControls") draws itself: its lists' arrows by
// their names ("shelfScrollRightButton", shown while the list scrolls and the arrow is active),
// its hand buttons by their names ("openPopup", while visible), and a switch group's buttons by
// theirs ("mode2", but for the one selected, which takes no press).
void ToolkitControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    // A popup of the layer takes every press while it stands (one outside it closes it).
    const bool free = !ShownPopup(&layer);
    auto add = [&](DrawnControl control)
    {
        control.exact = true;
        controls.push_back(std::move(control));
    };
    for (GameControlsWidget* toolkit : ShownWidgets<GameControlsWidget>(layer))
    {
        const FPoint origin = WidgetOrigin(layer, *toolkit);
        for (const boost::shared_ptr<SmoothScrollableList>& list : toolkit->GetLists())
            if (list)
                for (UsualButton* arrow : {&list->GetLeftButton(), &list->GetRightButton()})
                    add(Drawn(
                        {arrow->GetName()}, [arrow](const IPoint& point) { return arrow->HitTest(point); },
                        GameWidgets::RoundPoint(arrow->GetPosition()), origin,
                        free && list->GetVisibleCount() < list->GetItemCount() && !arrow->IsInactive()));
        for (const boost::shared_ptr<HandButton>& hand : toolkit->GetHandButtons())
            if (auto* button = dynamic_cast<HandButtonSimple*>(hand.get()))
            {
                const IRect& rect = button->GetHitRect();
                add(Drawn(
                    {button->GetName()}, [button](const IPoint& point) { return button->IsOverAt(point); },
                    IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), origin, free && button->IsVisible()));
            }
    }
    for (SwitchGroupWidget* group : ShownWidgets<SwitchGroupWidget>(layer))
    {
        const FPoint origin = WidgetOrigin(layer, *group);
        const IPoint at = group->getPosition();
        for (const SwitchGroupWidget::SwitchButton& button : group->GetButtons())
        {
            const IPoint corner(at.x + button.position.x, at.y + button.position.y);
            const Render::Texture* face = button.normal;
            add(Drawn(
                {button.name},
                [face, corner](const IPoint& point)
                { return GameWidgets::IsOpaqueAt(face, IPoint(point.x - corner.x, point.y - corner.y)); },
                IPoint(corner.x + GameWidgets::TextureWidth(face) / 2, corner.y + GameWidgets::TextureHeight(face) / 2),
                origin, free && !button.selected));
        }
    }
}

// Whether a press on the tank screen reaches the tank now (Tank::MouseDown): the tank regime
// showing with the store closed, no tutorial taking the presses, the plain cursor, the landing net
// or the decoration mover in hand.
bool PressesReachTank(TankWidget& screen)
{
    const std::string& cursor = screen.GetCursorMode();
    return screen.GetWidgetState() == "Tank" && !screen.IsStoreOpened() && !screen.GetTank().IsTutorialActive() &&
           screen.GetTank().TutorialAllowsInput() &&
           (cursor == "CursorPanel" || cursor == "LandingNetPanel" || cursor == "MoveDecorationPanel");
}

// Whether a panel of the tank regime lies over the tank's point, which keeps the press from the
// tank (a tool's own panel does not cover the water it works on). One whose hit test asks where the
// pointer is now (the money panel) is asked at the press, where the pointer then stands: not here.
bool CoveredOnTank(TankWidget& screen, const IPoint& point)
{
    const std::string& cursor = screen.GetCursorMode();
    for (const PanelPtr& panel : screen.GetPanels())
        if (panel && panel->GetModes().count("Tank") && (panel->GetName() != cursor || cursor == "CursorPanel") &&
            TestsThePoint(*panel) && panel->HitTest(point))
            return true;
    return false;
}

// The controls the tank draws over its water: the open decoration panel's buttons by their names
// in the common descriptions ("plusButton", "minusButton", "rotateButton" that mirrors the
// decoration, "sellButton"), then their own ("RotateButton" + the decoration's id), while the
// panel stands open and the button is active; in developer mode with the developer editor on (the
// key G), its texts "SaveSelectedDecoration" (while the selected decoration has changed) and
// "ResetDecoration".
void TankSceneControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (TankWidget* screen : ShownWidgets<TankWidget>(layer))
    {
        const FPoint origin = WidgetOrigin(layer, *screen);
        const bool reaches = PressesReachTank(*screen);
        auto onTank = [screen](std::function<bool(const IPoint&)> hit)
        {
            return [screen, hit = std::move(hit)](const IPoint& point)
            { return hit(point) && !CoveredOnTank(*screen, point); };
        };
        // Hidden while no panel is open.
        DecorationPanel* panel = DecorationPanel::GetOpenPanel();
        const std::pair<const char*, UsualButton*> buttons[] = {
            {"plusButton", panel ? panel->GetPlusButton() : nullptr},
            {"minusButton", panel ? panel->GetMinusButton() : nullptr},
            {"rotateButton", panel ? panel->GetRotateButton() : nullptr},
            {"sellButton", panel ? panel->GetSellButton() : nullptr}};
        const bool open = panel && reaches && screen->GetCursorMode() != "LandingNetPanel" &&
                          panel->GetAppearanceState() == Panel::STATE_SHOWN;
        for (const auto& [name, button] : buttons)
        {
            if (!button)
            {
                controls.push_back(Drawn({name}, [](const IPoint&) { return false; }, IPoint(), origin, false));
                continue;
            }
            const IPoint toPanel = panel->Local(IPoint());
            const IPoint at = GameWidgets::RoundPoint(button->GetPosition());
            controls.push_back(Drawn({name, button->GetName()},
                                     onTank([panel, button = button](const IPoint& point)
                                            { return !panel->Hidden() && button->HitTest(panel->Local(point)); }),
                                     IPoint(at.x - toPanel.x, at.y - toPanel.y), origin, open && !button->IsInactive()));
        }
        GameInfo* game = GameInfo::Current();
        const bool editing = reaches && Tank::IsDeveloperEditOn() && game && game->getGlobalBool("devMode", false);
        const Tank* tank = Tank::GetCurrentTank();
        controls.push_back(Drawn({"SaveSelectedDecoration"}, onTank(&Tank::OnDeveloperSaveButton), IPoint(10, 300),
                                 origin, editing && tank && tank->IsSelectedDecorationChanged()));
        controls.push_back(Drawn({"ResetDecoration"}, onTank(&Tank::OnDeveloperResetButton), IPoint(10, 500), origin,
                                 editing));
    }
}

// The tank screen's own controls that its panels draw: the tank's name ("tankName", the panels
// file's name), where a press opens the rename box; the design mode's close button
// ("closeDesignMode"); the food panel ("food", the panels file's name: its button, and with the jar
// in hand its box, where a press puts the jar back); the backgrounds list's close button ("closeDesignBackgroundMode"), the
// upgrades of the shown background above it (by the upgrade's name, "WildWest_Dunes", or "upgrade" +
// the upgrade from 0: shown while its card stands and is not bought) and the list's backgrounds (by
// their button's name, "ListButtonDeepReef", or "background" + the place in the list from 0: shown
// while active and in the list's window). They take presses while their regime shows, the tank's
// layer takes the input with no popup of its own over it and the store is closed, and not while
// their panel is leaving.
void TankScreenControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    const bool input = Core::GetScreenImpl().getMainLayerName() == layer.getName() && !ShownPopup(&layer);
    for (TankWidget* tank : ShownWidgets<TankWidget>(layer))
    {
        // The tank's tutorial step lets a press through to the panels where it allows a click.
        ScreenTank* screen = &tank->GetTank();
        const size_t first = controls.size();
        for (const PanelPtr& held : tank->GetPanels())
        {
            Panel* panel = held.get();
            if (!panel)
                continue;
            const int state = panel->GetAppearanceState();
            const bool on = input && !tank->IsStoreOpened() && panel->GetModes().count(tank->GetWidgetState()) &&
                            state != Panel::STATE_DISAPPEARANCE && state != Panel::STATE_BACKWARDS;
            if (auto* name = dynamic_cast<TankNamePanel*>(panel))
                controls.push_back(Drawn({"tankName"}, [name](const IPoint& point) { return name->IsInNameArea(point); },
                                         name->GetNamePos(), FPoint(), on));
            else if (auto* food = dynamic_cast<FoodPanel*>(panel))
            {
                const IRect& box = food->GetRect();
                const bool jar = food->IsFoodMode();
                UsualButton* button = food->GetButton().get();
                if (jar || button)
                    controls.push_back(Drawn(
                        {"food"},
                        [food](const IPoint& point)
                        {
                            if (food->IsFoodMode())
                                return food->GetAppearanceState() == Panel::STATE_SHOWN &&
                                       food->GetRect().Contains(point);
                            return food->HitTest(point);
                        },
                        jar ? IPoint(box.x + box.width / 2, box.y + box.height / 2)
                            : GameWidgets::RoundPoint(button->GetPosition()),
                        FPoint(), on));
            }
            else if (auto* design = dynamic_cast<DesignPanel*>(panel))
            {
                if (UsualButton* close = design->GetCloseButton().get())
                    controls.push_back(ShiftedButton(*close, FPoint(), on && !close->IsInactive()));
            }
            else if (auto* backgrounds = dynamic_cast<BackgroundsPanel*>(panel))
            {
                if (UsualButton* close = backgrounds->GetCloseButton().get())
                    controls.push_back(ShiftedButton(*close, FPoint(), on && !close->IsInactive()));
                const auto& upgrades = backgrounds->GetUpgradePanels();
                for (size_t index = 0; index < upgrades.size(); ++index)
                {
                    BackgroundUpgradePanel* upgrade = upgrades[index].get();
                    UsualButton* button = upgrade ? upgrade->GetButton().get() : nullptr;
                    if (!button)
                        continue;
                    controls.push_back(Drawn({upgrade->GetUpgradeName(), "upgrade" + std::to_string(index),
                                              button->GetName()},
                                             [button](const IPoint& point) { return button->HitTest(point); },
                                             GameWidgets::RoundPoint(button->GetPosition()), upgrade->GetOffset(),
                                             on && upgrade->GetAppearanceState() == Panel::STATE_SHOWN &&
                                                 !upgrade->IsBought() && !upgrade->IsPopupOpen() &&
                                                 !button->IsInactive()));
                }
                const auto& list = backgrounds->GetListButtons();
                for (size_t index = 0; index < list.size(); ++index)
                    if (BackgroundsListButton* button = list[index].get())
                        controls.push_back(Drawn({button->GetName(), "background" + std::to_string(index)},
                                                 [backgrounds, button](const IPoint& point)
                                                 { return backgrounds->IsInListWindow(point) && button->HitTest(point); },
                                                 GameWidgets::RoundPoint(button->GetPosition()), FPoint(),
                                                 on && !button->IsInactive()));
            }
        }
        const bool tutorialAllows = screen->TutorialAllowsInput();
        for (size_t index = first; index < controls.size(); ++index)
        {
            DrawnControl& control = controls[index];
            control.shown = control.shown && tutorialAllows;
            control.hit = [screen, hit = std::move(control.hit)](const IPoint& point)
            { return screen->TutorialAllowsClick(point) && hit(point); };
        }
    }
}

// Whether the popup group stands open at its full size.
bool Placed(const PopupGroupWidget& group)
{
    return group.IsShown() && group.IsOpening() && !(group.GetProgress() < 1.0f);
}

// The encyclopedia's grid cells (by the species' id, or "cell" + their place from 0; a locked one
// too, whose padlock shakes) while the grid stands open, and its fish page's buttons
// ("BackToContent", "ClearRotate", "Right", "Left", with the popup's name before them or not)
// while the page stands still; the page's fish area takes a press before them.
void EncyclopediaControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (FishipediaPopupWidget* book : ShownWidgets<FishipediaPopupWidget>(layer))
    {
        const FPoint origin = WidgetOrigin(layer, *book);
        FishipediaContentPage& page = book->GetPage();
        const bool placed = Placed(*book);
        const auto& rows = book->GetRowButtons();
        for (size_t place = 0; place < rows.size(); ++place)
        {
            FishipediaRowButton* row = rows[place].get();
            if (!row)
                continue;
            const FPoint corner = row->popupOrigin + row->gridPosition;
            controls.push_back(Drawn(
                {std::to_string(row->speciesId), "cell" + std::to_string(place)},
                [row](const IPoint& point)
                {
                    const FPoint at = row->popupOrigin + row->gridPosition;
                    return GameWidgets::IsOpaqueAt(row->up, GameWidgets::RoundPoint(FPoint(point) - at));
                },
                GameWidgets::RoundPoint(corner + FPoint(64.0f, 64.0f)), origin,
                placed && !page.shown && page.rowsEnabled));
        }
        const IPoint area = GameWidgets::RoundPoint(page.pagePosition) + GameWidgets::RoundPoint(page.popupOrigin);
        const bool still = placed && page.shown && !(page.progress < 1.0f) && !page.switching;
        const std::pair<UsualButton*, const char*> buttons[] = {{page.back.get(), "BackToContent"},
                                                                {page.clearRotate.get(), "ClearRotate"},
                                                                {page.right.get(), "Right"},
                                                                {page.left.get(), "Left"}};
        for (const auto& entry : buttons)
            if (UsualButton* button = entry.first)
                controls.push_back(Drawn(
                    {button->GetName(), entry.second},
                    [&page, button, area](const IPoint& point)
                    {
                        const IPoint fish = point - GameWidgets::RoundPoint(page.fishPosition) -
                                            GameWidgets::RoundPoint(page.popupOrigin);
                        if (page.shown && GameWidgets::IsOpaqueAt(page.fishBackground, fish))
                            return false;
                        return button->HitTest(point - area);
                    },
                    GameWidgets::RoundPoint(button->GetPosition()) + area, origin, still && !button->IsInactive()));
    }
}

// The trophies' tabs ("Achievements", "Statistics"): the tab of the page not showing, while the
// trophies stand open.
void TrophiesControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (TrophiesPopupWidget* trophies : ShownWidgets<TrophiesPopupWidget>(layer))
        for (UsualButton* tab : {trophies->GetAchievementsButton(), trophies->GetStatisticsButton()})
            if (tab)
                controls.push_back(
                    ShiftedButton(*tab, WidgetOrigin(layer, *trophies), Placed(*trophies) && !tab->IsInactive()));
}

// The "New Achievement!" board in front ("AchievementBoard") over the tank screen or the
// hidden-object screen of the layer: a press sends it away while it stands still between its
// entrance and its exit, and while the layers over the screen's let presses through.
void AchievementBoardControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    const auto& queue = GetAchievementPopups().GetQueue();
    if (queue.empty() || !queue.front())
        return;
    AchievementPopups::AchievementPopup* board = queue.front().get();
    // A press goes down the layers from the top while they let it through.
    const bool reached = TakesInput(layer);
    // The tank screen offers no press to the board while its tutorial holds the input.
    std::vector<std::pair<GUI::Widget*, bool>> screens;
    for (TankWidget* tank : ShownWidgets<TankWidget>(layer))
        screens.emplace_back(tank, tank->GetTank().TutorialAllowsInput());
    for (ISpyWidget* screen : ShownWidgets<ISpyWidget>(layer))
        screens.emplace_back(screen, true);
    for (const auto& screen : screens)
        controls.push_back(Drawn(
            {"AchievementBoard"}, [board](const IPoint& point) { return board->IsHit(point); },
            GameWidgets::RoundPoint(FPoint(board->position) + FPoint(0.0f, board->yShift)),
            WidgetOrigin(layer, *screen.first), screen.second && reached && board->IsSteady()));
}

// The more-games screen's site button ("TryVorsk", its name in the settings file): while the page
// showing stands still and the button is active.
void SiteButtonControls(Layer& layer, std::vector<DrawnControl>& controls)
{
    for (ExtrasWidget* extras : ShownWidgets<ExtrasWidget>(layer))
        if (GUI::SmoothButton* site = extras->GetSiteButton())
        {
            const auto& pages = extras->GetPages();
            const size_t current = size_t(extras->GetCurrentPage());
            const bool settled = current < pages.size() && pages[current] && pages[current]->settled;
            const IRect& r = site->getClientRect();
            controls.push_back(Drawn(
                {site->getName()}, [site](const IPoint& point) { return site->HitTest(point); },
                IPoint(r.x + r.width / 2, r.y + r.height / 2), WidgetOrigin(layer, *extras),
                settled && site->IsActive()));
        }
}

// Every control the layer's screens draw themselves.
std::vector<DrawnControl> DrawnControls(Layer& layer)
{
    std::vector<DrawnControl> controls;
    StoreControls(layer, controls);
    ConceptArtControls(layer, controls);
    PageDotControls(layer, controls);
    PlayerRowControls(layer, controls);
    TankRowControls(layer, controls);
    UpgradeBoardControls(layer, controls);
    WelcomeLineControls(layer, controls);
    HiddenObjectControls(layer, controls);
    LevelEditorControls(layer, controls);
    EditorLayerControls(layer, controls);
    ToolkitControls(layer, controls);
    TankSceneControls(layer, controls);
    TankScreenControls(layer, controls);
    EncyclopediaControls(layer, controls);
    TrophiesControls(layer, controls);
    AchievementBoardControls(layer, controls);
    SiteButtonControls(layer, controls);
    return controls;
}

} // namespace

Layer* OnScreenLayer(const std::string& name)
{
    for (Layer* layer : Core::GetScreenImpl().GetLayers())
        if (layer && layer->getName() == name)
            return layer;
    return nullptr;
}

void EachWidgetOnScreen(const std::function<void(GUI::Widget*)>& visit)
{
    const std::vector<Layer*>& layers = Core::GetScreenImpl().GetLayers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        if (*layer)
            for (GUI::Widget* widget : (*layer)->GetWidgets())
                if (!widget->GetParent())
                    EachWidget(widget, visit);
}

Point DesignToWindow(float x, float y)
{
    const Core::DisplayInterface* display = Core::GetDisplay();
    Point point;
    if (!display || display->GetScreenWidth() <= 0 || display->GetScreenHeight() <= 0)
    {
        point.x = int(std::lround(x));
        point.y = int(std::lround(767.0f - y));
        return point;
    }
    // The input system's mapping turned round: the pointer at this pixel reads the design point.
    const FRect viewport = display->GetScreenViewport();
    const float width = viewport.xEnd - viewport.xStart;
    const float height = viewport.yEnd - viewport.yStart;
    const float windowX = viewport.xStart + x * width / float(display->GetScreenWidth());
    const float fromBottom = y * height / float(display->GetScreenHeight());
    point.x = int(std::floor(windowX + 0.5f));
    point.y = int(std::floor(viewport.yEnd - 1.0f - fromBottom + 0.5f));
    return point;
}

FPoint WindowToDesign(int x, int y)
{
    const Core::DisplayInterface* display = Core::GetDisplay();
    if (!display || display->GetScreenWidth() <= 0 || display->GetScreenHeight() <= 0)
        return FPoint(float(x), 767.0f - float(y));
    const FRect viewport = display->GetScreenViewport();
    const float width = viewport.xEnd - viewport.xStart;
    const float height = viewport.yEnd - viewport.yStart;
    if (!(width > 0.0f) || !(height > 0.0f))
        return FPoint(float(x), 767.0f - float(y));
    return FPoint((float(x) - viewport.xStart) * float(display->GetScreenWidth()) / width,
                  (viewport.yEnd - 1.0f - float(y)) * float(display->GetScreenHeight()) / height);
}

bool WidgetCentre(const std::string& layerName, const std::string& widgetName, Point& centre, bool& visible)
{
    Layer* layer = OnScreenLayer(layerName);
    if (!layer)
        return false;
    GUI::Widget* widget = layer->getWidget(widgetName);
    // A child a widget made itself (a screen's icons) is not in the layer's table of names.
    for (GUI::Widget* top : layer->GetWidgets())
        if (!widget && !top->GetParent())
            EachWidget(top,
                       [&](GUI::Widget* w)
                       {
                           if (!widget && w->getName() == widgetName)
                               widget = w;
                       });
    if (widget)
    {
        visible = Shown(widget);
        const FRect r = DesignRect(*layer, *widget);
        centre = DesignToWindow((r.xStart + r.xEnd) / 2.0f, (r.yStart + r.yEnd) / 2.0f);
        return true;
    }
    // A control a screen of the layer draws itself.
    for (const DrawnControl& control : DrawnControls(*layer))
        if (control.Named(widgetName))
        {
            FPoint at;
            visible =
                control.shown && HitCentre(control.hit, control.around, 256, control.exact ? 1 : 2, at, control.exact);
            if (visible)
                centre = DesignToWindow(at.x, at.y);
            return true;
        }
    // A button or check box of the popup the layer shows, named as in the popup file.
    Popup* popup = ShownPopup(layer);
    if (!popup)
    {
        // A game button a widget of the layer holds, named as in its layer or panels file; else a
        // panel of the tank screen by its name.
        bool found = false;
        auto take = [&](auto& thing, bool exact)
        {
            FPoint at;
            if (found || thing.GetName() != widgetName)
                return;
            found = true;
            visible = HitCentre(thing, at, exact);
            if (visible)
                centre = DesignToWindow(at.x, at.y);
        };
        EachButton(*layer, [&](Button& button, bool exact) { take(button, exact); });
        EachPanel(*layer, [&](Panel& panel) { take(panel, false); });
        return found;
    }
    // A popup's button is named after the popup ("OptionsPopup" + "Credits"); the popup file's own
    // name for it finds it too.
    for (const auto& button : popup->GetButtons())
        if (button && (button->GetName() == widgetName || button->GetName() == popup->GetName() + widgetName))
        {
            visible = !button->IsInactive();
            FPoint at = ButtonCentre(*button);
            // A button whose texture's box is not where it takes presses (one placed by its
            // position alone): the middle of the points its own hit test takes.
            if (!button->HitTest(GameWidgets::RoundPoint(at)))
                HitCentre(*button, at);
            centre = DesignToWindow(at.x, at.y);
            return true;
        }
    for (const PopupCheckBox& box : popup->GetCheckBoxes())
        if (box.GetName() == widgetName)
        {
            visible = true;
            const FPoint at = box.GetCentre();
            centre = DesignToWindow(at.x, at.y);
            return true;
        }
    return false;
}

bool WidgetAt(int x, int y, std::string& layerName, std::string& widgetName)
{
    const FPoint point = WindowToDesign(x, y);
    const IPoint rounded = GameWidgets::RoundPoint(point);
    const std::vector<Layer*>& layers = Core::GetScreenImpl().GetLayers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    {
        if (!*layer)
            continue;
        layerName = (*layer)->getName();
        if (Popup* popup = ShownPopup(*layer))
        {
            for (const auto& button : popup->GetButtons())
                if (button && button->HitTest(rounded))
                {
                    widgetName = button->GetName();
                    return true;
                }
            for (const PopupCheckBox& box : popup->GetCheckBoxes())
                if (box.IsInside(rounded))
                {
                    widgetName = box.GetName();
                    return true;
                }
        }
        widgetName.clear();
        for (const DrawnControl& control : DrawnControls(**layer))
            if (control.shown && control.hit(rounded))
            {
                widgetName = control.names.front();
                return true;
            }
        EachButton(**layer,
                   [&](Button& button, bool)
                   {
                       if (widgetName.empty() && button.HitTest(rounded))
                           widgetName = button.GetName();
                   });
        EachPanel(**layer,
                  [&](Panel& panel)
                  {
                      if (widgetName.empty() && panel.HitTest(rounded) && TestsThePoint(panel))
                          widgetName = panel.GetName();
                  });
        if (!widgetName.empty())
            return true;
        // The deepest shown widget holding the point: children come after their parents.
        for (GUI::Widget* top : (*layer)->GetWidgets())
            if (!top->GetParent())
                EachWidget(top,
                           [&](GUI::Widget* widget)
                           {
                               const FRect r = DesignRect(**layer, *widget);
                               if (Shown(widget) && r.xEnd > r.xStart && point.x >= r.xStart && point.x < r.xEnd &&
                                   point.y >= r.yStart && point.y < r.yEnd)
                                   widgetName = widget->getName();
                           });
        if (!widgetName.empty())
            return true;
        // The screen hands a press down only through layers that let it pass.
        if (!(*layer)->IsInputTransparent())
            return false;
    }
    return false;
}
} // namespace ScenarioGame
