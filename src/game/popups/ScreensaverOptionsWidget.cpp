/*
 * Lets the player choose which bought tank the screensaver shows and switch the screensaver on or
 * off. Load builds one entry for each bought tank and sets the option from the system's state; a
 * press marks an entry and sends the choice back as a message. Nothing is stored or installed
 * until Ok, which saves the player and tank and then brings the system in line with the option.
 * Drawing and hit tests share EntryPoint, so both follow the strip's scrolling.
 */
#include "game/popups/ScreensaverOptionsWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Screensaver.h"
#include "Core/ScriptCalls.h"
#include "game/data/ActionTrouble.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/popups/PopupsFile.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
const char PAGE[] = "SSOptionsPopup";
const char OPTION[] = "OptionsEnableScreensaver";

// Shared by every entry, fetched with the first entry of an opening (the registry may have
// replaced them since the last one).
Render::Texture* frameTexture = nullptr;
Render::Texture* selectedTexture = nullptr;

// Runs at most once in a Load, at the first bought tank. With no bought tank the old pointers
// stay, but then there are no entries, and the textures are used only while going through the
// entries.
void FetchSharedTextures()
{
    frameTexture = GameWidgets::GetTexture("SSOptionsPreviewFrame");
    selectedTexture = GameWidgets::GetTexture("SSOptionsSelectedPreview");
}

FPoint TopPosition(const PopupGroupWidget& group)
{
    Popup* top = group.GetTopPopup();
    return top ? top->GetPosition() : FPoint();
}
} // namespace

// Compares the wanted option with the installed state and acts only when they differ, so calling
// it again with nothing changed does nothing.
void ApplyScreensaverOption()
{
    const bool option = GameWidgets::GetGlobalBool(OPTION, false);
    const bool installed = Screensaver::IsInstalled();
    if (!option && installed)
    {
        Screensaver::Uninstall();
    }
    else if (option && !installed)
    {
        const bool done = Screensaver::Install();
        // Stores what was achieved rather than what was asked: after a failed install the option
        // is off again and matches the system.
        GameWidgets::SetGlobalBool(OPTION, done);
        if (!done)
        {
            WriteError("Install screensaver failed!");
            // The player switched it on: the game says that it stays off.
            ActionTrouble::Tell("ScreensaverNotInstalled");
        }
    }
}

ScreensaverOptionsWidget::ScreensaverOptionsWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
    Screensaver::SetName("Brinemoor Screensaver");
}

ScreensaverOptionsWidget::~ScreensaverOptionsWidget() = default;

void ScreensaverOptionsWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    _entries.clear();
    PopupsFile file;
    const TiXmlElement* page = file.FindPage(PAGE);
    // Comes after the group's Load, because the strip is placed from the top popup's position. If
    // the page is missing, the strip is built from a null element.
    _strip.reset(new SmoothScrollableList(0, 0, TopPosition(*this), page ? page->FirstChildElement("list") : nullptr));
    // The popup always starts from the system's real state.
    GameWidgets::SetGlobalBool(OPTION, Screensaver::IsInstalled());
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    // The first tank is the default; the stored choice counts only if it was made under the
    // current player's name.
    _selectedIndex = 0;
    if (game && player && game->getName() == game->GetScreensaverPlayer())
        _selectedIndex = game->GetScreensaverTankId() - 1;
    if (player)
    {
        bool first = true;
        for (int i = 0; i < static_cast<int>(player->tanks.size()); ++i)
        {
            const TankInfo& tank = player->tanks[i];
            if (!tank.bought)
                continue;
            if (first)
                FetchSharedTextures();
            first = false;
            Entry entry;
            entry.name = tank.name;
            // Tanks that are not bought get no entry, so an entry's place in the strip can differ
            // from its tank index: with tanks 0 and 2 bought, entry 1 stands for tank 2. The
            // selection is kept as a tank index.
            entry.tankIndex = i;
            entry.selected = i == _selectedIndex;
            entry.preview = GameWidgets::GetTexture(game->FindBackground(tank.GetShownBackground()).previewTextureId);
            _entries.push_back(entry);
        }
    }
    _entryCount = static_cast<int>(_entries.size());
    _strip->SetItemCount(_entryCount);
    // Brings the switch on the page in line with the option just read; sent straight to the group,
    // not through this class's own AcceptMessage.
    PopupGroupWidget::AcceptMessage(
        Message("EnableScreensaverSetState", GameWidgets::GetGlobalBool(OPTION, false) ? "1" : "0"));
}

void ScreensaverOptionsWidget::AcceptMessage(const Message& message)
{
    PopupGroupWidget::AcceptMessage(message);
    if (message.is("ScreensaverOptionsLayer", "Init"))
    {
        if (!_shown)
        {
            Load(message);
            _opening = true;
        }
    }
    else if (message.is(std::string(PAGE) + "Ok", "up"))
    {
        GameInfo* game = GameInfo::Current();
        // A negative index, which a stored id of 0 would give, leaves the saved player and tank as
        // they are; the on/off option is applied all the same.
        if (game && _selectedIndex >= 0)
        {
            game->SetScreensaverPlayer(game->getName());
            game->SetScreensaverTankId(_selectedIndex + 1);
        }
        ApplyScreensaverOption();
    }
    else if (message.is("SelectScreensaver"))
    {
        // Takes over the new tank index and unmarks the other entries. It does not mark the new
        // one, since MouseDown has done that before sending the message.
        _selectedIndex = message.getIntegerParam();
        for (Entry& entry : _entries)
            if (entry.tankIndex != _selectedIndex)
                entry.selected = false;
    }
    else if (message.is(std::string(PAGE) + "Preview", "up"))
    {
        // Previews the current selection, saved or not, and passes the index counted from 0, not
        // the id that Ok stores.
        const Message preview("ScreensaverLayer", "Init", _selectedIndex);
        CallLuaFunctionMessage("ScreensaverLayerFunc", preview);
    }
}

// Screen position of an entry: its slot, moved left by the scrolled distance, plus the popup's
// position. A slot at x 440 with a scroll position of 0.5, a shift of 220 and the popup at 100
// gives 440 - 110 + 100 = 430. Only x scrolls. Needs the strip that Load makes.
IPoint ScreensaverOptionsWidget::EntryPoint(int i) const
{
    const FPoint slot = _strip->GetItemPosition(i);
    const FPoint top = TopPosition(*this);
    return GameWidgets::RoundPoint(
        FPoint(slot.x - _strip->GetPosition() * _strip->GetShift().x + top.x, slot.y + top.y));
}

// Tests the frame picture's opaque pixels, with the point relative to the entry's corner, so its
// transparent parts do not count.
bool ScreensaverOptionsWidget::IsOnFrame(const IPoint& local)
{
    return GameWidgets::IsOpaqueAt(frameTexture, local);
}

bool ScreensaverOptionsWidget::MouseDown(const IPoint& point)
{
    bool taken = PopupGroupWidget::MouseDown(point);
    if (!_shown || !_strip)
        return false;
    // The strip's call stands first in the expression; the other way round, a press already taken
    // by the group would never reach it.
    taken = _strip->MouseDown(point) || taken;
    IRect clip = _strip->GetClippingRect();
    const IPoint top = GameWidgets::RoundPoint(TopPosition(*this));
    clip.x += top.x;
    clip.y += top.y;
    // Entries scrolled out of the list still have a position, so a press outside the visible part
    // must stop here or it could select a hidden tank.
    if (!clip.Contains(point))
        return taken;
    for (int i = 0; i < static_cast<int>(_entries.size()); ++i)
    {
        const IPoint at = EntryPoint(i);
        if (!IsOnFrame(IPoint(point.x - at.x, point.y - at.y)))
            continue;
        _entries[i].selected = true;
        const Message select("SelectScreensaver", _entries[i].tankIndex);
        // The choice goes through the layer's widget of this name as a message, so it is handled
        // in AcceptMessage like one sent from elsewhere.
        Layer* layer = Core::GetGUIManager().getLayer("ScreensaverOptionsLayer");
        if (GUI::Widget* widget = layer ? layer->getWidget("ScreensaverOptionsWidget") : nullptr)
            widget->AcceptMessage(select);
    }
    return taken;
}

void ScreensaverOptionsWidget::MouseUp(const IPoint& point)
{
    PopupGroupWidget::MouseUp(point);
    if (_shown && _strip)
        _strip->MouseUp(point);
}

void ScreensaverOptionsWidget::MouseMove(const IPoint& point)
{
    PopupGroupWidget::MouseMove(point);
    if (_shown && _strip)
        _strip->MouseMove(point);
}

void ScreensaverOptionsWidget::MouseWheel(int steps)
{
    // The strip does not exist before the first Load.
    if (!_strip)
        return;
    _strip->MouseWheel(steps);
    WriteMessage("Screensaver options: the wheel (" + std::to_string(steps) + "), the tanks from " +
                 std::to_string(_strip->GetCurrentIndex()) + " of " + std::to_string(_strip->GetItemCount()) + " (" +
                 std::to_string(_strip->GetVisibleCount()) + " shown)");
}

int ScreensaverOptionsWidget::GetHoverState(const IPoint& point)
{
    int state = PopupGroupWidget::GetHoverState(point);
    if (!_strip)
        return state;
    // The highest state wins, so an entry raises the result to at least 1 but never lowers what
    // the group or the strip reported.
    state = std::max(state, _strip->GetHoverState(point));
    for (int i = 0; i < static_cast<int>(_entries.size()); ++i)
    {
        const IPoint at = EntryPoint(i);
        if (IsOnFrame(IPoint(point.x - at.x, point.y - at.y)))
            state = std::max(state, 1);
    }
    return state;
}

// The strip is given the popup's position on each update, so it can follow a popup that moves.
void ScreensaverOptionsWidget::UpdatePopup(float dt)
{
    PopupGroupWidget::UpdatePopup(dt);
    if (_strip)
        _strip->Update(dt, TopPosition(*this));
}

void ScreensaverOptionsWidget::DrawPopups()
{
    PopupGroupWidget::DrawPopups();
    if (!_strip || !Render::device)
        return;
    IRect clip = _strip->GetClippingRect();
    const IPoint top = GameWidgets::RoundPoint(TopPosition(*this));
    clip.x += top.x;
    clip.y += top.y;
    Render::device->PushClipRect(clip, true, true, true, true);
    // The smaller of the two counts keeps the index valid for both the strip and the entries.
    const int count = std::min(_strip->GetItemCount(), static_cast<int>(_entries.size()));
    for (int i = 0; i < count; ++i)
    {
        const Entry& entry = _entries[i];
        const IPoint p = EntryPoint(i);
        // Drawn first, 5 in from the frame's corner, so that the frame covers its edges. The last
        // two texture coordinates leave out the first fifth of the picture's height.
        if (entry.preview)
            entry.preview->DrawRectFloat(float(p.x + 5), float(p.y + 5), 198.0f, 148.0f, FRect(0.0f, 1.0f, 0.2f, 1.0f));
        if (frameTexture)
            frameTexture->DrawIPoint(p);
        // The mark starts 6 to the left of the frame and 7 above it, and is drawn over it.
        if (entry.selected && selectedTexture)
            selectedTexture->DrawIPoint(IPoint(p.x - 6, p.y - 7));
        Render::BindFont("Floraless15_white");
        Render::PrintString(IPoint(p.x + GameWidgets::TextureWidth(frameTexture) / 2, p.y + 180), entry.name, 1.0f, 2,
                            4);
    }
    // Undoes the clip before the strip draws its own parts, which would otherwise be cut to the
    // list's area.
    Render::device->PopClipRect();
    _strip->Draw();
}
