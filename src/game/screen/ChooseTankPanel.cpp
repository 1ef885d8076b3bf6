/*
 * Shows the player's tanks as a scrolling list of buttons, two to a list item, and lets the player
 * switch tanks or go to the store for one not yet bought. The slots mirror the player's tank
 * vector by index, and RebuildTankButtons restores that match whenever the counts differ. Button
 * clicks come back as messages through AcceptMessage, which also serves as the panel's own way to
 * refresh, open and close. Update moves the buttons with the list and runs the effects and the
 * locked-tank tooltip; Draw then picks each slot's look from rank, purchase and cup level. Tank
 * indices start at 0, but SwitchToTank takes numbers starting at 1.
 */
#include "game/screen/ChooseTankPanel.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Null without a game or a current player. The pointer is borrowed from the game's own handle, so
// it is fetched anew where needed and not stored.
PlayerInfo* Player()
{
    GameInfo* game = GameInfo::Current();
    return game && game->GetCurrentPlayer() ? game->GetCurrentPlayer().get() : nullptr;
}

// Without a player the rank is 0, so a tank with a minimum rank above 0 counts as locked.
int PlayerRank()
{
    GameInfo* game = GameInfo::Current();
    return game && game->GetCurrentPlayer() ? game->getLocalInt("Rank", 0) : 0;
}

int MinRank(int index)
{
    GameInfo* game = GameInfo::Current();
    return game ? game->GetTankMinRank(index) : 0;
}

// An index outside the player's tanks, or no player at all, counts as not bought.
bool IsBought(int index)
{
    PlayerInfo* player = Player();
    return player && index >= 0 && index < static_cast<int>(player->tanks.size()) &&
           player->tanks[static_cast<size_t>(index)].bought;
}

// A missing element gives (0, 0), which leaves an optional offset without effect.
FPoint PointOf(const TiXmlElement* element)
{
    return element ? FPoint(Xml::ElemFloatAttr(element, "x"), Xml::ElemFloatAttr(element, "y")) : FPoint(0.0f, 0.0f);
}

// Rounds to the closest pixel, with halves going away from zero: 10.5 becomes 11 and -10.5 becomes
// -11. A plain cast would cut both to 10 and -10.
IPoint Nearest(const FPoint& point)
{
    return IPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
}

// A button named "tankButton" + index gives its index.
const char* const TANK_BUTTON = "tankButton";
} // namespace

ChooseTankPanel::ChooseTankPanel(int drawPriority) : Panel(drawPriority) {}

ChooseTankPanel::~ChooseTankPanel() = default;

void ChooseTankPanel::Load(const TiXmlElement* element)
{
    // Set before the null check, so the offset holds even when there is no element to read.
    _rankTextOffset = IPoint(0, -13);
    Panel::Load(element);
    _name = "ChooseTankPanel";
    // From here on the list, hide button and textures may be left null, which is why the other
    // methods test them before use.
    if (!element)
        return;
    const FPoint at(static_cast<float>(_position.x), static_cast<float>(_position.y));
    _tankList.reset(new SmoothScrollableList(0, 0, at, element->FirstChildElement("list")));
    _tankButtonsShift = PointOf(element->FirstChildElement("tankButtonsShiftY"));
    const FPoint myTanks = PointOf(element->FirstChildElement("myTanksButtonPos"));
    _myTanksButtonPos = FPoint(at.x + myTanks.x, at.y + myTanks.y);
    if (const TiXmlElement* hide = element->FirstChildElement("hideButton"))
        _hideButton.reset(new UsualButton(
            "hideButton", IPoint(_position.x + Xml::ElemIntAttr(hide, "x"), _position.y + Xml::ElemIntAttr(hide, "y")),
            3.0f, Xml::ElemStringAttr(hide, "textureIdBase"), false, -1));
    if (const TiXmlElement* bottom = element->FirstChildElement("bottom"))
    {
        _bottomTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(bottom, "textureId"));
        _bottomPos = PointOf(bottom);
    }
    if (const TiXmlElement* buy = element->FirstChildElement("buy"))
    {
        const std::string base = Xml::ElemStringAttr(buy, "textureIdBase");
        // The order matters: Draw uses the button's state 0, 1 or 2 as the index into this array.
        _buyTextures[0] = GameWidgets::GetTexture(base + "Up");
        _buyTextures[1] = GameWidgets::GetTexture(base + "Over");
        _buyTextures[2] = GameWidgets::GetTexture(base + "Down");
        _buyPos = IPoint(Xml::ElemIntAttr(buy, "x"), Xml::ElemIntAttr(buy, "y"));
    }
    if (const TiXmlElement* animation = element->FirstChildElement("buyAnimation"))
    {
        _buyEffectId = Xml::ElemStringAttr(animation, "effectId");
        _buyAnimationPos = IPoint(Xml::ElemIntAttr(animation, "x"), Xml::ElemIntAttr(animation, "y"));
    }
    if (const TiXmlElement* button = element->FirstChildElement("tankButton"))
    {
        _tankButtonTextureBase = Xml::ElemStringAttr(button, "textureIdBase");
        // Same order as the label index that Draw derives from the button state: up, over, down.
        const char* const ids[3] = {"textIdUp", "textIdOver", "textIdDown"};
        for (int i = 0; i < 3; ++i)
            _labels[i].reset(new TextPrinter(Xml::ElemStringAttrOr(button, ids[i], ""), "", FPoint(0.0f, 0.0f)));
    }
    // Comes after the list, the shift and the texture base have been read, because AddTankButton
    // uses all three.
    if (PlayerInfo* player = Player())
        for (size_t i = 0; i < player->tanks.size(); ++i)
            AddTankButton(static_cast<int>(i));
    if (const TiXmlElement* locked = element->FirstChildElement("unavaliableTank"))
        _unavailableTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(locked, "textureId"));
    if (const TiXmlElement* thumbs = element->FirstChildElement("Thumbs"))
    {
        int n = 0;
        for (const TiXmlElement* thumb = thumbs->FirstChildElement("thumb"); thumb;
             thumb = thumb->NextSiblingElement("thumb"))
        {
            // Three cup levels, three badges: further ones have no level to show.
            if (n == 3)
            {
                WriteError("ChooseTankPanel: more than three \"thumb\" elements; the rest are skipped");
                break;
            }
            _thumbTextures[n] = GameWidgets::GetTexture(Xml::ElemStringAttr(thumb, "id"));
            _thumbPositions[n] = PointOf(thumb);
            ++n;
        }
    }
    // Marks the current tank and fills the cup levels for the buttons just made.
    AcceptMessage(Message("InitChooseButtons"));
}

// Places two tanks on each list item: an even index sits at the item's position and an odd one is
// moved by _tankButtonsShift. Index 5 therefore goes to item 5 / 2 = 2, shifted. The index has to
// equal the slot count at the time of the call, since the slot is appended and its button name
// carries the index.
void ChooseTankPanel::AddTankButton(int index)
{
    if (!_tankList)
        return;
    FPoint p = _tankList->GetItemPosition(index / 2);
    if (index % 2 != 0)
        p = FPoint(p.x + _tankButtonsShift.x, p.y + _tankButtonsShift.y);
    TankButtonSlot slot;
    slot.button.reset(new UsualButton(TANK_BUTTON + std::to_string(index),
                                      IPoint(static_cast<int>(p.x), static_cast<int>(p.y)), 3.0f,
                                      _tankButtonTextureBase, true, -1));
    slot.buyEffectTimer.reset(new PeriodicEvent(8.0f, 15.0f, static_cast<float>(Platform::Random()) / 32768.0f * 4.0f));
    _slots.push_back(slot);
    // Rounded up so that a lone last tank still gets an item: 5 slots make (5 + 1) / 2 = 3 items.
    _tankList->SetItemCount((static_cast<int>(_slots.size()) + 1) / 2);
    // Scrolls to the end so the newest tank is in view. With 3 items and 2 visible this is item 1;
    // with fewer items than fit, the maximum keeps it at 0.
    _tankList->ScrollTo(std::max(0, _tankList->GetItemCount() - _tankList->GetVisibleCount()));
}

// Compares counts only, so calling it every frame costs little while nothing has changed. On a
// difference every slot is made anew, which also drops running buy effects and restarts their
// timers. Without a player the list becomes empty.
void ChooseTankPanel::RebuildTankButtons()
{
    PlayerInfo* player = Player();
    const size_t count = player ? player->tanks.size() : 0;
    if (count == _slots.size())
        return;
    _slots.clear();
    if (_tankList)
        _tankList->ScrollTo(0);
    for (size_t i = 0; i < count; ++i)
        AddTankButton(static_cast<int>(i));
}

// Takes the tank number starting at 1, so the tank at index 2 is number 3. The order is essential:
// saving and releasing are requested while the old tank is still the current one, and loading only
// after the player's current tank has changed.
void ChooseTankPanel::SwitchToTank(int number)
{
    SendToTankScreen(Message("SaveTankInfo"));
    SendToTankScreen(Message("BlockDirtUpdate"));
    SendToTankScreen(Message("ReleaseResource"));
    if (PlayerInfo* player = Player())
        player->SetCurrentTankNumber(number);
    AcceptMessage(Message("InitChooseButtons"));
    SendToTankScreen(Message("LoadTank"));
}

// Sends the state message through the panel's own AcceptMessage, so the base class changes state
// and the tank screen is told to activate its button, just as when the message comes from
// elsewhere.
void ChooseTankPanel::Close()
{
    GameWidgets::PlaySample("PanelMove");
    AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    if (_hideButton)
        _hideButton->ResetState();
}

// Decides what a click on a tank does. Too low a rank ends it, a tank not yet bought opens the
// store with this panel left open, and a bought one becomes current and closes the panel. Clicking
// the tank that is already current merely closes.
void ChooseTankPanel::ClickTank(int index)
{
    // The index is parsed from a button name, so it is checked before it is used on the slots.
    if (index < 0 || index >= static_cast<int>(_slots.size()))
        return;
    // Done ahead of the rank check, so the button is reset even when the click is then refused.
    _slots[static_cast<size_t>(index)].button->ResetState();
    if (PlayerRank() < MinRank(index))
        return;
    PlayerInfo* player = Player();
    if (!IsBought(index))
    {
        if (GameInfo* game = GameInfo::Current())
            game->TutorialSetShow("MyTanks", true);
        SendToTankScreen(Message("ActivateCursorMode"));
        Message open("StoreLayer", "Open");
        open.getVariables().setString("bookmark", "Tank");
        open.getVariables().setString("popup", "StoreBuyTankPopup");
        open.getVariables().setInt("tankIndex", index);
        Core::GetMessageManager().putMessage(open);
        return;
    }
    if (player && index != player->GetCurrentTankId())
        SwitchToTank(index + 1);
    Close();
}

// Brings slots, button states and cup levels in line with the player. The rebuild has to run
// first, because the loops below rely on the current set of slots.
void ChooseTankPanel::Refresh()
{
    PlayerInfo* player = Player();
    // Without a player -1 matches no slot, so no button is made inactive.
    const int current = player ? player->GetCurrentTankId() : -1;
    RebuildTankButtons();
    for (size_t j = 0; j < _slots.size(); ++j)
    {
        UsualButton& button = *_slots[j].button;
        if (static_cast<int>(j) == current)
        {
            button.SetState(Button::STATE_INACTIVE);
        }
        else
        {
            button.Update(0.0f);
            button.SetState(Button::STATE_NORMAL);
        }
    }
    // Sized to the slots and zeroed first, so a slot without a matching tank has level 0 and shows
    // no badge.
    _cupLevels.assign(_slots.size(), 0);
    if (player)
        for (size_t j = 0; j < _slots.size() && j < player->tanks.size(); ++j)
        {
            // Called before cupLevel is read, so the level copied is the one that stands after
            // this update.
            player->UpdateTankPulchritude(static_cast<int>(j));
            _cupLevels[j] = player->tanks[j].cupLevel;
        }
}

// The base panel and the list get every message before the panel's own reaction. Several branches
// send the panel a further message; this nesting ends because Refresh sends none.
void ChooseTankPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if (_tankList)
        _tankList->AcceptMessage(message);
    const std::string& name = message.getPublisher();
    // The prefix "tankButton" is 10 characters long, so "tankButton12" with "up" passes 12 to
    // ClickTank. Changing the prefix means changing both tens.
    if (name.compare(0, 10, TANK_BUTTON) == 0 && message.getData() == "up")
    {
        ClickTank(std::atoi(name.c_str() + 10));
    }
    else if (_hideButton && _hideButton->IsUpMessage(message))
    {
        Close();
    }
    else if (message.is("InitChooseButtons") || message.is("ResetPulchritude"))
    {
        Refresh();
    }
    else if (message.is("ChooseTankPanel") && message.getData() == "SetCurrentTank")
    {
        // The sender's "tankNumber" starts at 1 like SwitchToTank's argument; it is not a slot
        // index.
        SwitchToTank(message.getVariables().getInt("tankNumber"));
    }
    else if (message.is("Set_STATE_DISAPPEARANCE"))
    {
        // The panel can be told to disappear when the tank screen is not loaded, and then there is
        // no button to activate.
        if (Core::GetGUIManager().isLayerLoaded("TankLayer"))
            SendToTankScreen(Message("ActivateMyTanksButton"));
    }
    else if (message.is("Set_STATE_APPEARANCE"))
    {
        // Refreshes before scrolling, since a rebuild may change the item count that the scroll
        // target is computed from.
        AcceptMessage(Message("InitChooseButtons"));
        if (_tankList)
            _tankList->ScrollTo(std::max(0, _tankList->GetItemCount() - _tankList->GetVisibleCount()));
    }
}

void ChooseTankPanel::Update(float dt)
{
    Panel::Update(dt);
    const FPoint at(static_cast<float>(_position.x), static_cast<float>(_position.y));
    if (_tankList)
        _tankList->Update(dt, at);
    if (_hideButton)
        _hideButton->Update(dt);
    const int rank = PlayerRank();
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    for (size_t i = 0; i < _slots.size(); ++i)
    {
        TankButtonSlot& slot = _slots[i];
        slot.button->Update(dt);
        if (_tankList)
        {
            const float scroll = _tankList->GetPosition();
            // Carries the button along with panel and list. With the panel at (100, 50), a list
            // shift of (0, 80) and a scroll position of 1.5, the button's shift is (100, 50 - 120)
            // = (100, -70).
            slot.button->SetShift(
                FPoint(at.x - _tankList->GetShift().x * scroll, at.y - _tankList->GetShift().y * scroll));
        }
        const int index = static_cast<int>(i);
        // The timer stands first in the condition so that it advances for every slot on every
        // update. Behind the other tests it would stand still for bought and locked tanks.
        if (slot.buyEffectTimer->Update(dt) > 0 && !IsBought(index) && rank >= MinRank(index) && !_buyEffectId.empty())
        {
            if (ParticleEffect* prototype = EffectLibrary::Instance().GetEffect(_buyEffectId))
            {
                // Each slot owns its own effect built from the library's prototype, and a new one
                // replaces the last. It stays at the origin because Draw moves the matrix to the
                // button.
                slot.buyEffect.reset(new ParticleEffect(prototype));
                slot.buyEffect->SetPosition(FPoint(0.0f, 0.0f));
                slot.buyEffect->Reset();
            }
        }
        if (rank < MinRank(index) && slot.button->HitTest(mouse))
            LockedTankTooltip(*slot.button, MinRank(index), dt);
        if (slot.buyEffect)
            slot.buyEffect->Update(dt);
    }
    // While the list scrolls, buttons slide under a pointer that may be at rest, so the mouse
    // position is handed to them again to keep their hover state right.
    if (_tankList && _tankList->IsMoving())
        for (TankButtonSlot& slot : _slots)
            slot.button->MouseMove(mouse);
    PlayerInfo* player = Player();
    // An empty vector has to be excluded, because the loop below would leave allBought true for
    // it.
    if (player && !player->tanks.empty())
    {
        bool allBought = true;
        for (const TankInfo& tank : player->tanks)
            allBought = allBought && tank.bought;
        if (allBought)
        {
            player->AddNewTank();
            // The slot count is the index of the tank just added, as long as slots and tanks
            // matched before.
            AddTankButton(static_cast<int>(_slots.size()));
        }
    }
    // Does nothing when the counts agree, and otherwise picks up tanks added or removed elsewhere.
    RebuildTankButtons();
}

// Runs only in frames where the pointer is over a locked tank, so the wait stands still when the
// pointer leaves. With updates of 0.1 seconds the delay goes 0.25, 0.15, 0.05, 0, and the tooltip
// comes on the fourth call. From then on the stored rank matches, the delay stays 0 and the
// tooltip is requested on each call, until a tank with another minimum rank starts a new wait.
void ChooseTankPanel::LockedTankTooltip(const UsualButton& button, int minRank, float dt)
{
    // The rank the tooltip names is shown once the pointer rested on a tank that needs another
    // rank; while it names the right one the tooltip is asked for at once.
    const std::string text = std::to_string(minRank);
    IGameInfo* game = IGameInfo::Instance();
    if (game->GetVariable("temp:ChooseMove", "") != text && !_tooltipPending)
    {
        _tooltipPending = true;
        _tooltipDelay = 0.35f;
    }
    _tooltipDelay = std::max(0.0f, _tooltipDelay - dt);
    if (_tooltipDelay > 0.0f)
        return;
    _tooltipPending = false;
    game->SetVariable("temp:ChooseMove", text);
    // Has to follow the variable change, so that texts are laid out again with the new rank.
    Core::ResourceRegistry::Instance().InvalidateTextLayouts();
    if (ScreenTooltips* tooltips = ScreenTooltips::Get())
    {
        const FPoint at = button.GetPosition();
        tooltips->ShowAt("TooltipChooseMoveTank", IPoint(math::Round(at.x), math::Round(at.y) - 40), 1, 0.2f,
                         "TankChoose", IPoint(0, 0), 1.0f);
    }
}

void ChooseTankPanel::Draw(IPoint&, float)
{
    Render::RenderDeviceInterface* device = Render::device;
    const FPoint at(static_cast<float>(_position.x), static_cast<float>(_position.y));
    if (_bottomTexture)
        _bottomTexture->DrawFPoint(FPoint(at.x + _bottomPos.x, at.y + _bottomPos.y));
    // Leaves before the clip rectangle is pushed, which keeps push and pop in balance.
    if (!_tankList || !device)
        return;
    // The list's rectangle is relative to the panel, so the panel's position is added, here and in
    // the mouse methods.
    IRect clip = _tankList->GetClippingRect();
    clip.x += _position.x;
    clip.y += _position.y;
    device->PushClipRect(clip, true, true, true, true);
    // Limits drawing to the slots that may be in view. At position 3.5 with 2 visible items and 20
    // slots, p is 4 and slots 3 to 13 are drawn. The lower bound is generous, as item 3 begins at
    // slot 6; the clip rectangle cuts off what lies outside the list.
    const int p = static_cast<int>(_tankList->GetPosition() + 1.0f);
    const int first = std::max(0, p - 1);
    const int last = std::min(static_cast<int>(_slots.size()), 2 * (p + _tankList->GetVisibleCount()) + 2);
    PlayerInfo* player = Player();
    const int current = player ? player->GetCurrentTankId() : -1;
    const int rank = PlayerRank();
    for (int i = first; i < last; ++i)
    {
        TankButtonSlot& slot = _slots[static_cast<size_t>(i)];
        UsualButton& button = *slot.button;
        const FPoint position = button.GetPosition();
        const int minRank = MinRank(i);
        if (rank >= minRank)
        {
            const float scale = i == current ? 1.06f : 1.0f;
            button.SetScale(math::Vector3(scale, scale, 1.0f));
            button.Draw();
            // Set on each draw, since a rank change can unlock the tank; the locked branch sets
            // another sound.
            button.SetDownSound("ButtonDown");
            const int state = button.GetState();
            // States 0 and 2 have labels of their own, while 1 and 3 share the middle one.
            const int label = state == 0 ? 0 : (state == 2 ? 2 : 1);
            if (state >= 0 && state <= 3 && _labels[label])
            {
                TextPrinter& number = *_labels[label];
                number.position = position;
                number.text = std::to_string(i + 1);
                number.UpdateAlignment();
                number.Draw();
            }
            if (!IsBought(i) && i != current)
            {
                device->PushMatrix();
                // A running effect takes the place of the buy picture, but only in state 0; in
                // states 1 and 2 the picture for that state is shown instead.
                if (slot.buyEffect && !slot.buyEffect->IsFinished() && state == 0)
                {
                    const IPoint n = Nearest(position);
                    device->Translate(math::Vector3(static_cast<float>(n.x + _buyAnimationPos.x),
                                                    static_cast<float>(n.y + _buyAnimationPos.y), 0.0f));
                    slot.buyEffect->Draw(nullptr);
                }
                else if (state >= 0 && state <= 2 && _buyTextures[state])
                {
                    // The size of the first picture centres all three, so the sign does not jump
                    // between states if their sizes differ.
                    const int w = _buyTextures[0] ? _buyTextures[0]->GetNominalWidth() : 0;
                    const int h = _buyTextures[0] ? _buyTextures[0]->GetNominalHeight() : 0;
                    device->Translate(math::Vector3(static_cast<float>(-(w / 2)), static_cast<float>(-(h / 2)), 0.0f));
                    _buyTextures[state]->DrawFPoint(FPoint(_buyPos.x + position.x, _buyPos.y + position.y));
                }
                device->PopMatrix();
            }
            const int c = i < static_cast<int>(_cupLevels.size()) ? _cupLevels[static_cast<size_t>(i)] : 0;
            if (IsBought(i) && c >= 1 && c <= 3 && _thumbTextures[c - 1])
            {
                // The offset grows with the button, so the badge keeps its place on the enlarged
                // current tank: (10, -20) becomes (10.6, -21.2) at scale 1.06.
                const FPoint badge(_thumbPositions[c - 1].x * scale + position.x,
                                   _thumbPositions[c - 1].y * scale + position.y);
                _thumbTextures[c - 1]->DrawFPoint(badge);
                if (i == current)
                {
                    device->SetBlendMode(2);
                    Render::BeginAlpha(0.15f);
                    _thumbTextures[c - 1]->DrawFPoint(badge);
                    Render::EndAlpha();
                    device->SetBlendMode(0);
                }
            }
        }
        else
        {
            // A locked tank's button is not drawn but still takes the mouse, so it gets its own
            // sound; ClickTank refuses the click itself.
            button.SetDownSound("LockClick");
            const IPoint n = Nearest(position);
            if (_unavailableTexture)
                _unavailableTexture->DrawIPoint(IPoint(n.x - _unavailableTexture->GetNominalWidth() / 2,
                                                       n.y - _unavailableTexture->GetNominalHeight() / 2));
            Render::BindFont("Floraless13_blue");
            // Centred both ways on its point.
            Render::PrintString(IPoint(n.x + _rankTextOffset.x, n.y + _rankTextOffset.y), std::to_string(minRank), 1.0f,
                                2, 2);
        }
    }
    // Ends the clipping before the list's own drawing and the hide button, which may lie outside
    // the rectangle.
    device->PopClipRect();
    _tankList->Draw();
    if (_hideButton)
        _hideButton->Draw();
}

// Tests the bottom picture at the point, taken relative to the picture's own place: panel position
// plus _bottomPos.
bool ChooseTankPanel::IsTransparentAt(const IPoint& point) const
{
    const IPoint local = Nearest(FPoint(point.x - _position.x - _bottomPos.x, point.y - _position.y - _bottomPos.y));
    return !GameWidgets::IsOpaqueAt(_bottomTexture, local);
}

bool ChooseTankPanel::MouseDown(IPoint& point)
{
    if (!Shown())
        return false;
    if (_hideButton)
        _hideButton->MouseDown(point);
    if (_tankList)
    {
        IRect clip = _tankList->GetClippingRect();
        clip.x += _position.x;
        clip.y += _position.y;
        if (clip.Contains(point))
        {
            bool taken = false;
            for (TankButtonSlot& slot : _slots)
                taken = slot.button->MouseDown(point) || taken;
            // The call stands left of the "or" here and in the loop, so the press reaches the list
            // and all buttons even after one of them has taken it.
            taken = _tankList->MouseDown(point) || taken;
            if (taken)
                return true;
        }
    }
    // A press on a transparent spot that neither a tank button nor the list took dismisses the
    // panel, without the sound that Close plays.
    if (IsTransparentAt(point) && _state == STATE_SHOWN)
        AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    return false;
}

void ChooseTankPanel::MouseMove(const IPoint& point)
{
    if (!Shown())
        return;
    if (_hideButton)
        _hideButton->MouseMove(point);
    for (TankButtonSlot& slot : _slots)
        slot.button->MouseMove(point);
    if (_tankList)
        _tankList->MouseMove(point);
}

void ChooseTankPanel::MouseUp(const IPoint& point)
{
    if (!Shown())
        return;
    if (_hideButton)
        _hideButton->MouseUp(point);
    if (_tankList)
    {
        IRect clip = _tankList->GetClippingRect();
        clip.x += _position.x;
        clip.y += _position.y;
        // A release while the list is pressed belongs to the list and must not click a tank. The
        // question is asked before the list itself receives the release below.
        if (clip.Contains(point) && !_tankList->IsPressed())
            for (size_t i = 0; i < _slots.size(); ++i)
                _slots[i].button->MouseUp(point);
        // Passed on even outside the rectangle, so a drag that ends elsewhere still reaches the
        // list.
        _tankList->MouseUp(point);
    }
}

void ChooseTankPanel::MouseWheel(int steps)
{
    if (Shown() && _tankList)
        _tankList->MouseWheel(steps);
}

bool ChooseTankPanel::HitTest(const IPoint& point)
{
    if (!Shown())
        return false;
    // Where the bottom picture is transparent, the panel claims the mouse only for the hide button
    // or the list.
    if (IsTransparentAt(point))
        return (_hideButton && _hideButton->HitTest(point)) || (_tankList && _tankList->IsMouseOver());
    return true;
}

int ChooseTankPanel::GetHoverState(const IPoint& point)
{
    if (!Shown())
        return 0;
    int hover = 0;
    if (_tankList)
    {
        IRect clip = _tankList->GetClippingRect();
        clip.x += _position.x;
        clip.y += _position.y;
        // Keeps buttons scrolled out of view from reporting a hover. The rectangle is tested
        // against the input system's mouse position, the buttons against the given point.
        if (clip.Contains(Core::GetInputSystem().GetMousePos()))
            for (TankButtonSlot& slot : _slots)
                hover = std::max(hover, slot.button->GetHoverState(point));
        hover = std::max(hover, _tankList->GetHoverState(point));
    }
    if (_hideButton)
        hover = std::max(hover, _hideButton->GetHoverState(point));
    return hover;
}
