/*
 * Runs the dialog for choosing, renaming, adding and deleting players. The popups form a stack
 * with the chooser at the bottom; PushPopup lays a question or name dialog over it, and rows and
 * scroll buttons take input only while the chooser is alone. Load reads the layout and BuildRows
 * makes one row per player; button messages then come back through AcceptMessage, which changes
 * GameInfo and the rows. Row buttons all stand at (0, 0): drawing moves them to the k-th visible
 * stripe and the mouse methods move the pointer the opposite way, so each must count visible rows
 * alike.
 */
#include "game/popups/ChangePlayerPopupWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/popups/PopupsFile.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/HandButton.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <cmath>

namespace
{
// A null parent gives null, so lookups can be nested without a test at each level.
const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

FPoint ChildFPoint(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = Child(element, name);
    return FPoint(Xml::ElemFloatAttrOr(child, "x", 0.0f), Xml::ElemFloatAttrOr(child, "y", 0.0f));
}

Render::Texture* ChildTexture(const TiXmlElement* element, const char* name, const std::string& suffix = "")
{
    return GameWidgets::GetTexture(Xml::ElemStringAttrOr(Child(element, name), "textureId", "") + suffix);
}
} // namespace

ChangePlayerPopupWidget::ChangePlayerPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
}

ChangePlayerPopupWidget::~ChangePlayerPopupWidget() = default;

bool ChangePlayerPopupWidget::CanScrollUp() const
{
    return static_cast<int>(_rows.size()) > _maxActiveNames && _firstRowShown > 0;
}

bool ChangePlayerPopupWidget::CanScrollDown() const
{
    // With 8 rows and 5 shown, this holds for a first row of 0, 1 or 2; at 3 the test is 5 < 5 and
    // the end is reached. Together with the test for scrolling up it keeps the first row within
    // the list.
    return static_cast<int>(_rows.size()) > _maxActiveNames &&
           _maxActiveNames < static_cast<int>(_rows.size()) - _firstRowShown;
}

bool ChangePlayerPopupWidget::ChooserOnTop() const
{
    // Just one popup on the stack means that no dialog lies over the chooser.
    return _popups.size() == 1;
}

std::string ChangePlayerPopupWidget::SelectedName() const
{
    // Gives an empty name when there are no rows, as _selectedRow is 0 even then.
    return _selectedRow >= 0 && _selectedRow < static_cast<int>(_rows.size()) ? _rows[_selectedRow].name : "";
}

void ChangePlayerPopupWidget::Load(const Message& init)
{
    // The base goes first because the popup's position is needed below for the scroll buttons.
    PopupGroupWidget::Load(init);
    _rows.clear();
    PopupsFile file;
    const TiXmlElement* page = file.FindPage(_popupName);
    _maxActiveNames = Xml::ElemIntAttrOr(page, "maxActiveNames", 5);
    _firstRowShown = Xml::ElemIntAttrOr(page, "firstRowShown", 0);
    _backgroundTop = ChildTexture(page, "backgroundTop");
    _backgroundTopPosition = ChildFPoint(page, "backgroundTop");
    _backgroundBottom = ChildTexture(page, "backgroundBottom");
    _backgroundBottomPosition = ChildFPoint(page, "backgroundBottom");
    _stripe = ChildTexture(page, "stripe");
    _stripePosition = ChildFPoint(page, "stripe");
    _topNamePosition = ChildFPoint(page, "topNamePos");
    _nameFont = Xml::ElemStringAttrOr(Child(page, "playerName"), "font", "");
    _nameScale = Xml::ElemFloatAttrOr(Child(page, "playerName"), "scale", 1.0f);
    _selectedNameFont = Xml::ElemStringAttrOr(Child(page, "selectedPlayerName"), "font", "");
    _selectedNameScale = Xml::ElemFloatAttrOr(Child(page, "selectedPlayerName"), "scale", 1.0f);
    // Each later row lies one stripe height lower in y. It needs the stripe texture, and BuildRows
    // needs it in turn, so the order here matters.
    _rowStep = FPoint(0.0f, -static_cast<float>(GameWidgets::TextureHeight(_stripe)));
    const FPoint popupPosition = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint();
    const std::string upBase = Xml::ElemStringAttrOr(Child(page, "scrollUpButton"), "textureId", "");
    const std::string downBase = Xml::ElemStringAttrOr(Child(page, "scrollDownButton"), "textureId", "");
    _scrollUpInactive = GameWidgets::GetTexture(upBase + "Inactive");
    _scrollDownInactive = GameWidgets::GetTexture(downBase + "Inactive");
    // Scroll positions include the popup's position from the start, unlike names and stripes,
    // which stay relative and have the chooser's position added whenever they are used.
    _scrollUpPosition = ChildFPoint(page, "scrollUpButton") + popupPosition;
    _scrollDownPosition = ChildFPoint(page, "scrollDownButton") + popupPosition;
    const IPoint up = GameWidgets::RoundPoint(_scrollUpPosition);
    const IPoint down = GameWidgets::RoundPoint(_scrollDownPosition);
    _scrollUp.reset(new HandButtonSimple("scrollUp" + _popupName, this, up.x, up.y, upBase));
    _scrollDown.reset(new HandButtonSimple("scrollDown" + _popupName, this, down.x, down.y, downBase));
    // Reads the row count limit, the stripe, the top name position and the row step, so it must
    // follow all of them.
    BuildRows();
    _renamePopup = Xml::ElemStringAttrOr(Child(page, "renamePopup"), "name", "");
    _deletePopup = Xml::ElemStringAttrOr(Child(page, "deletePopup"), "name", "");
    _newPopup = Xml::ElemStringAttrOr(Child(page, "newPopup"), "name", "");
    _cannotDeletePopup = Xml::ElemStringAttrOr(Child(page, "cannotDeletePopup"), "name", "");
    _nameExistsShown = false;
    _warningAlpha = 0.0f;
    _warningClock = 0.0f;
    const TiXmlElement* exists = Child(page, "textExist");
    _nameExistsText = Core::ResourceRegistry::Instance().GetText(Xml::ElemStringAttrOr(exists, "textId", ""));
    _nameExistsPosition = IPoint(Xml::ElemIntAttrOr(exists, "x", 0), Xml::ElemIntAttrOr(exists, "y", 0));
}

void ChangePlayerPopupWidget::BuildRows()
{
    _rows.clear();
    // The active player's row becomes the selected one; row 0 stays selected if no name matches.
    _selectedRow = 0;
    GameInfo* game = GameInfo::Current();
    const int count = game ? game->getNumberOfPlayers() : 0;
    for (int i = 0; i < count; ++i)
    {
        Row row;
        row.name = game->getPlayerName(i);
        if (row.name == game->getName())
            _selectedRow = i;
        // With a stripe 40 high, row 2 gets its name 80 below the top one. Names and visibility
        // are laid out for a list scrolled to its top, which is why deleting a player sets
        // _firstRowShown to 0 as well.
        row.namePosition = _topNamePosition + _rowStep * static_cast<float>(i);
        row.visible = i < _maxActiveNames;
        // The button carries the player's name, and a click on a row is recognised by that name in
        // AcceptMessage, so the two must stay equal.
        row.button.reset(new HandButtonSimple(row.name, this, 0, 0, _stripe, _stripe, _stripe));
        WriteMessage("Chooser: row " + std::to_string(i) + " " + row.name);
        _rows.push_back(row);
    }
}

void ChangePlayerPopupWidget::UpdateVisibility()
{
    for (size_t i = 0; i < _rows.size(); ++i)
    {
        const int index = static_cast<int>(i);
        // The window is half open: first row 2 with 5 names shows rows 2 to 6.
        _rows[i].visible = _firstRowShown <= index && index < _firstRowShown + _maxActiveNames;
    }
}

void ChangePlayerPopupWidget::PushPopup(const std::string& page, const std::string& newName, bool withName)
{
    PopupPtr popup(new Popup(page, true));
    // Once on the stack the new popup is the top one, and the chooser's rows and scroll buttons
    // stop reacting.
    _popups.push_back(popup);
    Message init(page, "Init");
    // An empty name is still sent if withName is set, as for a new player; the delete dialogs get
    // no "NewName" at all.
    if (withName)
        init.getVariables().setString("NewName", newName);
    popup->AcceptMessage(init);
}

void ChangePlayerPopupWidget::StartClosingTop()
{
    // Only starts the closing. The popup stays on the stack until "ClosePopup" arrives and
    // AcceptMessage takes it off.
    if (Popup* top = GetTopPopup())
        top->SetOpening(false);
}

std::string ChangePlayerPopupWidget::TypedName() const
{
    Popup* top = GetTopPopup();
    if (!top)
        return std::string();
    // A name pre-filled from the saved game may hold what typing refuses: clean it here too.
    return GameInfo::CollapseDoubleSpaces(SanitizeTypedName(top->GetEditText("NewName")));
}

void ChangePlayerPopupWidget::Update(float dt)
{
    _warningClock += dt;
    // The warning fades in or out within a quarter of a second, even while the popup is not shown.
    if (_nameExistsShown)
        _warningAlpha = std::min(1.0f, _warningAlpha + 4.0f * dt);
    else
        _warningAlpha = std::max(0.0f, _warningAlpha - 4.0f * dt);
    PopupGroupWidget::Update(dt);
    if (!_shown || !ChooserOnTop())
        return;
    for (Row& row : _rows)
        if (row.visible)
            row.button->Update(dt);
    // The scroll buttons are updated with three times the elapsed time, and only in a direction
    // that is still open.
    if (CanScrollUp())
        _scrollUp->Update(3.0f * dt);
    if (CanScrollDown())
        _scrollDown->Update(3.0f * dt);
}

void ChangePlayerPopupWidget::AcceptMessage(const Message& message)
{
    GameInfo* game = GameInfo::Current();
    if (message.is("KeyPress"))
        _nameExistsShown = false;
    // Both names are copied before any branch changes the rows or the players, so later steps,
    // such as the log line after a rename, still have the old name.
    const std::string selected = SelectedName();
    const std::string active = game ? game->getName() : "";
    if (message.is(_popupName + "Delete", "up") && _shown)
    {
        GameWidgets::PlaySample("PanelMoveIn");
        // The active player cannot be deleted: if that row is selected, the refusing popup opens
        // instead of the question.
        PushPopup(selected != active ? _deletePopup : _cannotDeletePopup, "", false);
    }
    else if (!_deletePopup.empty() && message.is(_deletePopup + "DeletePlayer", "up"))
    {
        // The selection is tested again at the confirmation, so the active player is never deleted
        // from here.
        if (game && selected != active && !selected.empty())
        {
            game->DeletePlayer(selected);
            WriteMessage("Chooser: " + selected + " deleted");
        }
        StartClosingTop();
        // The rows are laid out again from the top.
        _firstRowShown = 0;
        BuildRows();
        UpdateVisibility();
    }
    else if (message.is(_popupName + "Rename", "up") && _shown)
    {
        GameWidgets::PlaySample("PanelMoveIn");
        PushPopup(_renamePopup, selected, true);
    }
    else if (!_renamePopup.empty() && message.is(_renamePopup + "AcceptName", "up"))
    {
        const std::string typed = TypedName();
        if (!typed.empty() && game)
        {
            // Accepting the unchanged name simply closes the dialog. A name that another player
            // has leaves it open and shows the warning.
            if (game->isPlayerExist(typed))
            {
                if (typed == selected)
                    StartClosingTop();
                else
                    _nameExistsShown = true;
            }
            else if (game->RenamePlayer(selected, typed))
            {
                Row& row = _rows[_selectedRow];
                row.name = typed;
                // The button is made anew because its name is what clicks on the row are matched
                // by; with the old one the renamed row could not be selected.
                row.button.reset(new HandButtonSimple(typed, this, 0, 0, _stripe, _stripe, _stripe));
                WriteMessage("Chooser: " + selected + " renamed " + typed);
                game->SaveProgress("a new player name");
                StartClosingTop();
            }
        }
    }
    else if (message.is(_popupName + "New", "up") && _shown)
    {
        GameWidgets::PlaySample("PanelMoveIn");
        PushPopup(_newPopup, "", true);
    }
    else
    {
        // A new player ends the whole dialog, not just the name popup: the script is called with
        // the name and the chooser is marked as no longer shown. A name already taken only raises
        // the warning and leaves everything open.
        if (!_newPopup.empty() && message.is(_newPopup + "AcceptName", "up"))
        {
            const std::string typed = TypedName();
            if (!typed.empty() && game)
            {
                if (game->isPlayerExist(typed))
                {
                    _nameExistsShown = true;
                }
                else if (game->AddNewPlayer(typed))
                {
                    game->SaveProgress("a new player");
                    GameWidgets::CallLuaFunctionStdString("CreateNewPlayersCrossFade", typed);
                    _shown = false;
                    _opening = false;
                    StartClosingTop();
                    // The scripts' cross-fade has put its own layer on top by now: the answer
                    // goes to the chooser's layer by name.
                    Message close("Close", _popupName);
                    close.getVariables().setString("result", "Ok");
                    close.setTargetLayer("ChangePlayerPopupLayer");
                    GameWidgets::Post(close);
                    _nameExistsShown = false;
                }
            }
        }
        // The scripts switch the players; the base closes the chooser and answers the caller.
        if (message.is(_popupName + "Ok", "up") && _shown && ChooserOnTop() && selected != active)
            GameWidgets::CallLuaFunctionStdString("SwitchPlayersCrossFade", selected);
        if (message.is("ClosePopup"))
        {
            // The chooser itself is never popped here, only a dialog above it.
            if (_popups.size() > 1)
                _popups.pop_back();
            _nameExistsShown = false;
        }
    }
    // "ClosePopup" was dealt with above and is kept from the base; all other messages reach it,
    // including those already handled by a branch here.
    if (!message.is("ClosePopup"))
        PopupGroupWidget::AcceptMessage(message);
    // Loading happens only while the dialog is not shown, so a second "Init" does not reset an
    // open chooser. The return keeps the fresh rows from being compared with this message.
    if (message.is("ChangePlayerPopupLayer", "Init") && !_shown)
    {
        Load(message);
        _opening = true;
        return;
    }
    for (size_t i = 0; i < _rows.size(); ++i)
        if (message.is(_rows[i].name, "up"))
            _selectedRow = static_cast<int>(i);
    if (message.is("scrollUp" + _popupName, "up") && CanScrollUp())
    {
        // The stripes stay in place while the names move by one step. With a stripe 40 high,
        // scrolling down once takes row 3 from 120 to 80 below the top, onto the third stripe, and
        // scrolling up undoes this. The test before the change keeps the first row from going
        // below 0.
        --_firstRowShown;
        UpdateVisibility();
        for (Row& row : _rows)
            row.namePosition = row.namePosition + _rowStep;
    }
    else if (message.is("scrollDown" + _popupName, "up") && CanScrollDown())
    {
        ++_firstRowShown;
        UpdateVisibility();
        for (Row& row : _rows)
            row.namePosition = row.namePosition - _rowStep;
    }
}

bool ChangePlayerPopupWidget::MouseDown(const IPoint& point)
{
    if (!_shown)
        return false;
    if (ChooserOnTop())
    {
        // k is the stripe number and grows only for visible rows, as the && skips the call for
        // hidden ones. The first button to take the press ends the search, and the popups below do
        // not get it.
        int k = 0;
        for (Row& row : _rows)
            if (row.visible && row.button->MouseDown(OnStripe(point, k++)))
                return false;
        if (CanScrollUp() && _scrollUp->MouseDown(point))
            return false;
        if (CanScrollDown() && _scrollDown->MouseDown(point))
            return false;
    }
    PopupGroupWidget::MouseDown(point);
    // The result is false on every path, even when a button has taken the press, so callers cannot
    // learn from it whether anything was hit.
    return false;
}

void ChangePlayerPopupWidget::ListControls(const GUI::ControlsContext& context,
                                           std::vector<GUI::ListedControl>& controls)
{
    // While a dialog lies over the chooser the rows are still listed, but not as taking presses.
    const bool onTop = IsShown() && GetPopups().size() == 1;
    int k = 0;
    for (size_t row = 0; row < _rows.size(); ++row)
    {
        const Row& entry = _rows[row];
        // A row answers to its index in the whole list as well as to the player's name, so "row3"
        // means the same player however far the list is scrolled.
        std::vector<std::string> names = {"row" + std::to_string(row), entry.name};
        auto* button = dynamic_cast<HandButtonSimple*>(entry.button.get());
        if (!entry.visible || !button)
        {
            controls.push_back(GameWidgets::Absent(names));
            continue;
        }
        // Copied for the test below, which runs later, when k has moved on. That test also keeps a
        // plain pointer to the button, so it holds only until the row's button is replaced.
        const int stripe = k++;
        const IRect& rect = button->GetHitRect();
        // Mapping the zero point gives the stripe's position negated, so subtracting it moves the
        // button's centre onto its stripe. For a stripe at (300, 400) and a button of 200 by 40 at
        // the origin, the centre becomes (400, 420).
        const IPoint place = OnStripe(IPoint(), stripe);
        controls.push_back(GameWidgets::Listed(
            names, [this, button, stripe](const IPoint& point) { return button->IsOverAt(OnStripe(point, stripe)); },
            IPoint(rect.x + rect.width / 2 - place.x, rect.y + rect.height / 2 - place.y), context.origin,
            onTop && button->IsVisible()));
    }
}

void ChangePlayerPopupWidget::MouseUp(const IPoint& point)
{
    PopupGroupWidget::MouseUp(point);
    if (!_shown || !ChooserOnTop())
        return;
    // The release goes to every visible row, not only the one under the pointer, with the stripes
    // counted as for the press.
    int k = 0;
    for (Row& row : _rows)
        if (row.visible)
            row.button->MouseUp(OnStripe(point, k++));
    if (CanScrollUp())
        _scrollUp->MouseUp(point);
    if (CanScrollDown())
        _scrollDown->MouseUp(point);
}

void ChangePlayerPopupWidget::MouseMove(const IPoint& point)
{
    PopupGroupWidget::MouseMove(point);
    if (!_shown || !ChooserOnTop())
        return;
    int k = 0;
    for (Row& row : _rows)
        if (row.visible)
            row.button->MouseMove(OnStripe(point, k++));
    // Pointer moves reach both scroll buttons even when the list cannot scroll that way; only
    // presses and releases depend on it.
    _scrollUp->MouseMove(point);
    _scrollDown->MouseMove(point);
}

FPoint ChangePlayerPopupWidget::StripePosition(int k) const
{
    // The front popup is the chooser, so the stripes stay with it while a dialog is on top. With a
    // stripe 40 high, stripe 2 lies 80 below the first in y.
    const FPoint chooser = _popups.empty() ? FPoint() : _popups.front()->GetPosition();
    return _stripePosition + chooser - FPoint(0.0f, static_cast<float>(k * GameWidgets::TextureHeight(_stripe)));
}

IPoint ChangePlayerPopupWidget::OnStripe(const IPoint& point, int k) const
{
    // The rows' buttons stand at (0, 0) and are drawn moved to their stripe: the pointer is taken
    // to the same place.
    return point - GameWidgets::RoundPoint(StripePosition(k));
}

bool ChangePlayerPopupWidget::HitTestPopup(const IPoint& point)
{
    const FPoint chooser = _popups.empty() ? FPoint() : _popups.front()->GetPosition();
    const FPoint bottom = _backgroundBottomPosition + chooser;
    const FPoint top = _backgroundTopPosition + chooser;
    // The two background pictures are drawn apart from the popups, so their opaque pixels are
    // tested here before the base tests the rest.
    if (GameWidgets::IsOpaqueAt(_backgroundBottom,
                                IPoint(point.x - static_cast<int>(bottom.x), point.y - static_cast<int>(bottom.y))) ||
        GameWidgets::IsOpaqueAt(_backgroundTop,
                                IPoint(point.x - static_cast<int>(top.x), point.y - static_cast<int>(top.y))))
        return true;
    return PopupGroupWidget::HitTestPopup(point);
}

void ChangePlayerPopupWidget::DrawPopups()
{
    const FPoint chooser = _popups.empty() ? FPoint() : _popups.front()->GetPosition();
    // The order of drawing is the layering: lower background, rows, upper background, scroll
    // buttons, then the popups from the chooser up, and the warning over everything.
    if (_backgroundBottom)
        _backgroundBottom->DrawFPoint(_backgroundBottomPosition + chooser);
    int k = 0;
    for (size_t i = 0; i < _rows.size(); ++i)
    {
        Row& row = _rows[i];
        if (!row.visible)
            continue;
        const bool isSelected = static_cast<int>(i) == _selectedRow;
        Render::BindFont(isSelected ? _selectedNameFont : _nameFont);
        const FPoint at = row.namePosition + chooser;
        Render::PrintString(at.x, at.y, row.name, isSelected ? _selectedNameScale : _nameScale, 2, 4);
        // The button is drawn at the origin through a matrix moved to its stripe, the same place
        // OnStripe takes the pointer to. It comes after the name and so lies over it.
        const FPoint stripe = StripePosition(k);
        if (Render::device)
        {
            Render::device->PushMatrix();
            Render::device->Translate(math::Vector3(stripe.x, stripe.y, 0.0f));
            row.button->SetAlpha(1.0f);
            row.button->Draw(IPoint(0, 0), 1.0f);
            Render::device->PopMatrix();
        }
        ++k;
    }
    if (_backgroundTop)
        _backgroundTop->DrawFPoint(_backgroundTopPosition + chooser);
    // Neither scroll picture is drawn when all names fit. Otherwise both are, and the direction
    // that is closed shows its inactive texture centred on the button's position.
    if (CanScrollUp() || CanScrollDown())
    {
        const auto drawScroll = [](bool active, HandButtonSimple& button, Render::Texture* inactive, const FPoint& at)
        {
            if (active)
                button.Draw(IPoint(0, 0), 1.0f);
            else if (inactive)
                inactive->DrawIPoint(GameWidgets::RoundPoint(at - FPoint(GameWidgets::TextureWidth(inactive) / 2.0f,
                                                                         GameWidgets::TextureHeight(inactive) / 2.0f)));
        };
        drawScroll(CanScrollUp(), *_scrollUp, _scrollUpInactive, _scrollUpPosition);
        drawScroll(CanScrollDown(), *_scrollDown, _scrollDownInactive, _scrollDownPosition);
    }
    for (size_t i = 0; i < _popups.size(); ++i)
        _popups[i]->Draw(i > 0);
    if (_warningAlpha > 0.0f)
    {
        // The warning pulses between 0.25 and 0.75 of full opacity about every 0.8 seconds,
        // multiplied by the fade from Update.
        Render::BeginAlpha(
            std::min(1.0f, std::max(0.0f, (0.5f + 0.25f * std::sin(8.0f * _warningClock)) * _warningAlpha)));
        _nameExistsText.Draw(static_cast<float>(_nameExistsPosition.x), static_cast<float>(_nameExistsPosition.y));
        Render::EndAlpha();
    }
}
