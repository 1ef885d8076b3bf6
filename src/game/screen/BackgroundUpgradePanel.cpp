/*
 * Shows one purchasable upgrade as icon, price and button, and carries it from hover through the
 * buy popup to the purchase. The constructor reads price, icon and bought state from the game
 * data; Load then builds the button and price from XML, using what the constructor found. Button
 * messages arrive in AcceptMessage, which has the tank preview the upgrade, calls Click to open
 * the popup, or calls Buy when the popup closes with Ok. While popupOpen is set, messages drive
 * zoom and popupShift, and Draw leaves out the icon and price.
 */
#include "game/screen/BackgroundUpgradePanel.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/Animation.h"
#include "resources/ResourceRegistry.h"

namespace
{
// The upgrade button, with the sounds of the upgrade row.
class UpgradeButton : public UsualButton
{
  public:
    UpgradeButton(const std::string& name, const IPoint& position, const std::string& textureBase)
        : UsualButton(name, position, 3.0f, textureBase, true, 0)
    {
        _downSound = "UpgradeDown";
        _moveSound = "UpgradeMove";
    }
};

FPoint ChildFPoint(const TiXmlElement* element, const char* child)
{
    const TiXmlElement* e = element ? element->FirstChildElement(child) : nullptr;
    return FPoint(Xml::ElemFloatAttrOr(e, "x", 0.0f), Xml::ElemFloatAttrOr(e, "y", 0.0f));
}

std::string PointText(const FPoint& p)
{
    return "(" + std::to_string(math::Round(p.x)) + ", " + std::to_string(math::Round(p.y)) + ")";
}

PlayerInfo* Player()
{
    GameInfo* info = GameInfo::Current();
    return info ? info->CurrentPlayerInfo() : nullptr;
}
} // namespace

BackgroundUpgradePanel::BackgroundUpgradePanel(const std::string& backgroundName_, const std::string& upgradeName_,
                                               const FPoint& offset_)
    : Panel(0), backgroundName(backgroundName_), upgradeName(upgradeName_), offset(offset_)
{
    GameInfo* info = GameInfo::Current();
    const BackgroundUpgrade* upgrade = info ? info->FindBackgroundUpgrade(backgroundName, upgradeName) : nullptr;
    // With no matching upgrade the header's defaults stay: price 0, popup position (512, 384) and
    // a null icon, which Draw skips.
    if (upgrade)
    {
        buyPopupPos = upgrade->buyPopupPos;
        upgradePrice = upgrade->price;
        icon = GameWidgets::GetTexture(upgrade->iconTextureId);
    }
    boughtText = Core::ResourceRegistry::Instance().GetTextPtr("TankBackgroundUpgradePanel_Bought");
    PlayerInfo* player = Player();
    bought = player && player->IsBackgroundUpgradeBought(backgroundName, upgradeName);
    priceBackground =
        GameWidgets::GetTexture(std::string("TankUpgradePanelPriceBackground") + (bought ? "Bought" : "NotBought"));
}

BackgroundUpgradePanel::~BackgroundUpgradePanel() = default;

void BackgroundUpgradePanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    const TiXmlElement* priceElement = element ? element->FirstChildElement("price") : nullptr;
    startPricePos = ChildFPoint(priceElement, "startPrice");
    price.reset(new Price(priceElement, upgradePrice));
    // Kept with _position included, because HitTest compares it with a point that still contains
    // the panel position. Draw subtracts _position again, as its matrix is already moved there.
    priceBackgroundPos = FPoint(float(_position.x), float(_position.y)) + ChildFPoint(element, "priceBackground");
    const TiXmlElement* b = element ? element->FirstChildElement("button") : nullptr;
    button.reset(new UpgradeButton("BackgroundPanelUpgradeButton" + backgroundName + upgradeName,
                                   IPoint(Xml::ElemIntAttrOr(b, "x", 0), Xml::ElemIntAttrOr(b, "y", 0)),
                                   Xml::ElemStringAttrOr(b, "textureIdBase", "")));
    button->SetShift(FPoint(float(_position.x), float(_position.y)));
    if (bought)
        button->Deactivate();
}

// Takes the row offset off a mouse point, since the button knows only the panel position. The
// offset is cut towards zero: for -157.5 a point at x 300 becomes 457.
IPoint BackgroundUpgradePanel::Relative(const IPoint& point) const
{
    return IPoint(point.x - int(offset.x), point.y - int(offset.y));
}

void BackgroundUpgradePanel::Update(float dt)
{
    Panel::Update(dt);
    if (button)
        button->UpdateAt(dt, FPoint(float(_position.x), float(_position.y)));
    // The coin stands still here while the popup is open; its frame then comes in through
    // SetPriceWithCoinFrame.
    if (!popupOpen && price)
        price->Update(dt);
}

bool BackgroundUpgradePanel::MouseDown(IPoint& point)
{
    return button && _state == STATE_SHOWN && button->MouseDown(Relative(point));
}

void BackgroundUpgradePanel::MouseUp(const IPoint& point)
{
    if (button && _state == STATE_SHOWN)
        button->MouseUp(Relative(point));
}

// Not tied to STATE_SHOWN, unlike presses: BackgroundsPanel::Update sends the mouse position here
// while the panel is still appearing or leaving.
void BackgroundUpgradePanel::MouseMove(const IPoint& point)
{
    if (button)
        button->MouseMove(Relative(point));
}

bool BackgroundUpgradePanel::HitTest(const IPoint& point)
{
    // A bought panel never counts as hit, so it neither blocks the mouse nor makes
    // BackgroundsPanel hide its hint.
    if (_state != STATE_SHOWN || bought)
        return false;
    const IPoint local = Relative(point);
    if (button && button->HitTest(local))
        return true;
    const IPoint inPicture(local.x - int(priceBackgroundPos.x), local.y - int(priceBackgroundPos.y));
    return GameWidgets::IsOpaqueAt(priceBackground, inPicture);
}

int BackgroundUpgradePanel::GetHoverState(const IPoint& point)
{
    if (popupOpen || !button)
        return 0;
    return std::max(0, button->GetHoverState(Relative(point)));
}

math::Vector3 BackgroundUpgradePanel::ZoomScale() const
{
    // Clamping keeps the scale between 1 and 4.8 in x and between 1 and 1.9 in y. A zoom of 0.5
    // gives (2.9, 1.45, 1.45).
    const float z = math::Clamp(0.0f, 1.0f, zoom);
    return math::Vector3(1.0f + 3.8f * z, 1.0f + 0.9f * z, 1.0f + 0.9f * z);
}

void BackgroundUpgradePanel::Draw(IPoint& /*offset*/, float /*factor*/)
{
    if (!Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const math::Vector3 s = ZoomScale();
    const math::Vector3 panelPosition(float(_position.x), float(_position.y), 0.0f);
    device.PushMatrix();
    // Offset and popup shift apply to everything below. The button is drawn directly under this
    // matrix because its own shift already holds the panel position; icon and price need the extra
    // translation.
    device.Translate(math::Vector3(offset.x + popupShift.x, offset.y + popupShift.y, 0.0f));
    if (button)
    {
        button->SetScale(s);
        button->Draw();
    }
    device.PushMatrix();
    device.Translate(panelPosition);
    device.Scale(iconScale * s.x, iconScale * s.y, iconScale * s.z);
    if (!popupOpen && icon)
    {
        const IRect r = icon->GetBitmapRect();
        // Centres the icon on iconShift, so that scaling grows it around that point. A 64 by 64
        // icon with the default shift (0, 7) is drawn from (-32, -25).
        icon->DrawFPoint(iconShift - FPoint(float(r.width) * 0.5f, float(r.height) * 0.5f));
    }
    device.PopMatrix();
    device.PushMatrix();
    device.Translate(panelPosition);
    device.Scale(s.x, s.y, s.z);
    if (priceBackground)
        priceBackground->DrawFPoint(priceBackgroundPos - FPoint(float(_position.x), float(_position.y)));
    if (bought)
    {
        if (boughtText)
            boughtText->Draw(startPricePos.x, startPricePos.y);
    }
    else if (!popupOpen && price)
        price->Draw();
    device.PopMatrix();
    device.PopMatrix();
}

void BackgroundUpgradePanel::TellTank(const std::string& data) const
{
    // The background's name serves as the message name and the event as its data; the upgrade
    // travels as a variable.
    Message message(backgroundName, data);
    message.getVariables().setString("UpgradeName", upgradeName);
    SendToTankWidget(message);
}

// BackgroundsPanel passes its messages to every upgrade panel, so each branch must make sure that
// this one is meant: by its button, by both names, or by popupOpen for the popup's answers.
void BackgroundUpgradePanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    const VariableSet& v = message.getVariables();
    if (button && button->IsUpMessage(message))
        Click();
    else if (message.is("SetPriceWithCoinFrame") && v.getString("backgroundName") == backgroundName &&
             v.getString("upgradeName") == upgradeName)
    {
        if (price)
        {
            price->StartCoinAnimationAt(v.getInt("frame"));
            // Said once per popup: the board sends the frame on every update until it is gone.
            if (popupOpen && price->GetStartCoin())
                WriteMessage("Upgrade panel: the coin of " + upgradeName + " goes on at frame " +
                             std::to_string(price->GetStartCoin()->GetCurrentFrame()));
        }
    }
    else if (button && button->IsOverMessage(message) && _state != STATE_DISAPPEARANCE && _state != STATE_BACKWARDS)
    {
        if (price)
            price->StartCoinAnimation();
        TellTank("UpgradeAppear");
    }
    else if ((button && button->IsNotOverMessage(message)) || message.is("RemoveBackgroundUpgrade"))
    {
        // Leaving the button and removing the whole row end the preview in the same way.
        if (price)
            price->StopCoinAnimation();
        TellTank("UpgradeDisappear");
    }
    else if (message.is("Close", "BackgroundUpgradeBuyPopup"))
    {
        // The mouse may have moved while the popup was up, so the button gets the current position
        // before the panel returns to normal.
        if (button)
            button->MouseMove(Relative(Core::GetInputSystem().GetMousePos()));
        popupOpen = false;
    }
    else if (message.is("BackgroundUpgradeBuyPopupClosing", "Ok") && popupOpen)
        Buy();
    else if (message.is("BackgroundUpgradePanelSetTimer") && popupOpen)
    {
        zoom = v.getFloat("timer");
        // The message carries a screen position, while Draw adds offset and panel position itself,
        // so both come off here. With shift 512, position 400 and offset 122 the result is -10,
        // and 122 - 10 + 400 is 512 again.
        popupShift = v.getFPoint("shift") - FPoint(float(_position.x), float(_position.y)) - offset;
    }
}

void BackgroundUpgradePanel::Click()
{
    SendToTankWidget(Message(button->GetName(), "not_over"));
    GameInfo* info = GameInfo::Current();
    const int money = info ? info->getLocalInt("Money", 0) : 0;
    // Having exactly the price is enough. Nothing is charged here; Buy does that after the popup
    // is confirmed.
    if (money >= upgradePrice)
    {
        Message init("BackgroundUpgradeBuyPopup", "Init");
        VariableSet& v = init.getVariables();
        v.setString("backgroundName", backgroundName);
        v.setString("upgradeName", upgradeName);
        v.setFloat("iconSizeMultiplier", iconScale);
        v.setFPoint("startPos", button->GetPosition() + offset);
        v.setFPoint("ICON_SHIFT", iconShift);
        v.setFPoint("endPos", buyPopupPos);
        if (price)
            price->SaveAnimationState(init);
        // SaveAnimationState must have filled the message first: its price position is read back
        // and moved from panel to screen coordinates.
        v.setFPoint("startPricePos", v.getFPoint("startPricePos") + offset + popupShift +
                                         FPoint(float(_position.x), float(_position.y)));
        WriteMessage("Upgrade panel: " + upgradeName + " hands its coin on at frame " +
                     std::to_string(v.getInt("frame")) + ", its price at " + PointText(v.getFPoint("startPricePos")));
        Core::GetMessageManager().putMessage(init);
        // From here on Draw hides icon and price, and the popup's Ok and timer messages are
        // accepted.
        popupOpen = true;
        return;
    }
    Message notEnough("PopupGroupLayer", "Init");
    notEnough.getVariables().setString("name", "NotEnoughMoneyPopup");
    notEnough.getVariables().setString("callingLayerName", "TankLayer");
    notEnough.getVariables().setString("callingWidgetName", "TankWidget");
    Core::GetMessageManager().putMessage(notEnough);
}

void BackgroundUpgradePanel::Buy()
{
    GameInfo* info = GameInfo::Current();
    PlayerInfo* player = Player();
    // Leaves before any money is taken, so a purchase is never paid for without a player to record
    // it on.
    if (!info || !player)
        return;
    const int money = info->getLocalInt("Money", 0);
    // The money was compared at the click; a purchase meanwhile must not take it below zero.
    if (money < upgradePrice)
    {
        Message notEnough("PopupGroupLayer", "Init");
        notEnough.getVariables().setString("name", "NotEnoughMoneyPopup");
        notEnough.getVariables().setString("callingLayerName", "TankLayer");
        notEnough.getVariables().setString("callingWidgetName", "TankWidget");
        Core::GetMessageManager().putMessage(notEnough);
        return;
    }
    GameWidgets::PlaySample("UpgradeBuy");
    // Money and ownership change together: 500 coins and a price of 300 leave 200, and the upgrade
    // is marked as bought right after.
    info->setLocalInt("Money", money - upgradePrice);
    player->SetBackgroundUpgradeBought(backgroundName, upgradeName);
    info->setLocalBool("buyUpgrade", true);
    if (button)
        button->Deactivate();
    // Brings the open panel to the state the constructor and Load would give it for a bought
    // upgrade: inactive button, other price background, bought text in place of the price.
    priceBackground = GameWidgets::GetTexture("TankUpgradePanelPriceBackgroundBought");
    bought = true;
    TellTank("UpgradeBought");
    info->GiveExperienceForPrice(upgradePrice, FPoint(512.0f, 386.0f), false);
}
