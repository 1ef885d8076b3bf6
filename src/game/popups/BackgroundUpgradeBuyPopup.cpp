/*
 * Runs the board on which the player buys an upgrade for a background. An Init message fills it in
 * and starts the opening; a button's message starts the closing and tells the tank widget "Ok" or
 * "No". Update turns progress into one eased value from 0 to 1, and position, scale, opacity and
 * price all follow it. The board grows out of the place it was opened from and shrinks back there,
 * taking over the spinning coin's frame at the start and giving it back at the end. Mouse points
 * are converted to board coordinates before they reach the buttons.
 */
#include "game/popups/BackgroundUpgradeBuyPopup.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "Core/math/PointMath.h"
#include "game/data/GameInfo.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/CommonDescriptions.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/Animation.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace
{
FPoint Point(const TiXmlElement* e)
{
    return FPoint(Xml::ElemFloatAttrOr(e, "x", 0.0f), Xml::ElemFloatAttrOr(e, "y", 0.0f));
}

UsualButtonPtr MakeButton(const TiXmlElement* e)
{
    return UsualButtonPtr(new UsualButton(Xml::ElemStringAttrOr(e, "name", ""),
                                          IPoint(Xml::ElemIntAttrOr(e, "x", 0), Xml::ElemIntAttrOr(e, "y", 0)), 3.0f,
                                          Xml::ElemStringAttrOr(e, "textureIdBase", ""), false, 0));
}

// Keeps the half pixel: a texture 101 wide gives 50.5. The content plate's half size in the
// constructor uses whole division instead and gives 50.
FPoint HalfSize(const Render::Texture* texture)
{
    return FPoint(float(GameWidgets::TextureWidth(texture)) * 0.5f, float(GameWidgets::TextureHeight(texture)) * 0.5f);
}
} // namespace

std::string DefaultFloatText(float value)
{
    std::ostringstream out;
    // The classic locale keeps a decimal point and no digit grouping, whatever the system's
    // language. With the stream's default six digits, 12.5 gives "12.5" and 3.0 gives "3".
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

BackgroundUpgradeBuyPopupWidget::BackgroundUpgradeBuyPopupWidget(const std::string& widgetName,
                                                                 const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    const TiXmlElement* d = CommonDescriptionElement("upgradeBuyPopup");
    // A missing description yields null children, for which the defaults apply. The buttons and
    // the price are therefore created in any case, and later code uses them without a check.
    auto child = [d](const char* n) { return d ? d->FirstChildElement(n) : nullptr; };
    buyButton = MakeButton(child("buyButton"));
    noButton = MakeButton(child("noButton"));
    errorPopupName = Xml::ElemStringAttrOr(child("errorPopup"), "name", "");
    background = GameWidgets::GetTexture(Xml::ElemStringAttrOr(child("background"), "textureId", ""));
    backgroundPos = Point(child("background"));
    // The pivot of the board: Draw scales around this point, and BoardPoint uses it to go back
    // from the screen.
    backgroundCentre = backgroundPos + HalfSize(background);
    contentBackground = GameWidgets::GetTexture(Xml::ElemStringAttrOr(child("contentBackground"), "textureId", ""));
    contentPos = Point(child("contentBackground"));
    contentHalf = FPoint(float(GameWidgets::TextureWidth(contentBackground) / 2),
                         float(GameWidgets::TextureHeight(contentBackground) / 2));
    nameText = Core::ResourceRegistry::Instance().GetTextPtr("BuyBackgroundUpgradePopup_Name");
    nameTextPos = Point(child("nameText"));
    descriptionText = Core::ResourceRegistry::Instance().GetTextPtr("BuyBackgroundUpgradePopup_Description");
    descriptionTextPos = Point(child("descriptionText"));
    price.reset(new Price(child("price"), 0));
    pricePos = Point(child("price"));
    experiencePos = Point(child("experiencePos"));
    star = GameWidgets::GetTexture("#StarXP");
    starHalfSize = HalfSize(star);
}

BackgroundUpgradeBuyPopupWidget::~BackgroundUpgradeBuyPopupWidget() = default;

void BackgroundUpgradeBuyPopupWidget::AcceptMessage(const Message& message)
{
    if (message.is("BackgroundUpgradeBuyPopup", "Init"))
        Init(message);
    else if (buyButton->IsUpMessage(message))
    {
        GameInfo* info = GameInfo::Current();
        const int money = info ? info->getLocalInt("Money", 0) : 0;
        // Having exactly the price is enough. With too little, the error popup is requested and
        // the return leaves this board open, with nothing sent to the tank widget.
        if (money < priceValue)
        {
            Message error("PopupGroupLayer", "Init");
            error.getVariables().setString("name", errorPopupName);
            error.getVariables().setString("callingLayerName", "TankLayer");
            error.getVariables().setString("callingWidgetName", "TankWidget");
            Core::GetMessageManager().putMessage(error);
            return;
        }
        StartClosing();
        // No money is taken here; this message carries the decision to the tank widget.
        SendToTankWidget(Message("BackgroundUpgradeBuyPopupClosing", "Ok"));
        // Makes the price fade with the board while closing; without a purchase it stays opaque
        // all the way back.
        bought = true;
    }
    else if (noButton->IsUpMessage(message))
    {
        StartClosing();
        SendToTankWidget(Message("BackgroundUpgradeBuyPopupClosing", "No"));
    }
}

void BackgroundUpgradeBuyPopupWidget::Init(const Message& message)
{
    const VariableSet& v = message.getVariables();
    bought = false;
    iconSizeMultiplier = v.getFloat("iconSizeMultiplier");
    iconShift = v.getFPoint("ICON_SHIFT");
    startPos = v.getFPoint("startPos");
    endPos = v.getFPoint("endPos");
    backgroundName = v.getString("backgroundName");
    upgradeName = v.getString("upgradeName");
    GameInfo* info = GameInfo::Current();
    // An upgrade that is not found leaves the board without an icon and with a price of 0.
    const BackgroundUpgrade* upgrade = info ? info->FindBackgroundUpgrade(backgroundName, upgradeName) : nullptr;
    icon = upgrade ? GameWidgets::GetTexture(upgrade->iconTextureId) : nullptr;
    // A board closing at 0.6 opens again from 0.6, while an open or closed one starts from 0. One
    // that is already opening keeps its progress.
    if (mode != MODE_OPENING)
    {
        // A board caught half-way turns round where it is.
        if (!(progress > 0.0f && progress < 1.0f))
            progress = 0.0f;
        mode = MODE_OPENING;
    }
    priceValue = upgrade ? upgrade->price : 0;
    // The price is drawn outside the board's matrix, so its target is converted to screen
    // coordinates: endPos (512, 384) with pricePos (260, 80) and centre (200, 150) gives (572,
    // 314).
    price->ContinueCoinAnimation(v.getInt("frame"), priceValue, v.getFPoint("startPricePos"),
                                 endPos + pricePos - backgroundCentre);
    if (price->GetStartCoin())
        WriteMessage("Upgrade popup: " + upgradeName + " goes on with the coin at frame " +
                     std::to_string(price->GetStartCoin()->GetCurrentFrame()) + ", its price from (" +
                     std::to_string(price->GetStartPosition().x) + ", " + std::to_string(price->GetStartPosition().y) +
                     ")");
    // A rate of 0.1 and a price of 250 show "25"; without a current game the text is "0".
    experienceText = DefaultFloatText((info ? info->getGlobalFloat("PriceToExp", 0.0f) : 0.0f) * float(priceValue));
    // A step of zero time brings the eased value, position and price in line with the new data
    // before the first Draw.
    Update(0.0f);
}

void BackgroundUpgradeBuyPopupWidget::StartClosing()
{
    if (mode != MODE_CLOSING)
    {
        // Progress goes on growing past 1 while the board is open, so the way back has to start
        // from 1, or the board would stand still at first. One caught half-way keeps its place.
        if (!(progress > 0.0f && progress < 1.0f))
            progress = 1.0f;
        mode = MODE_CLOSING;
    }
}

void BackgroundUpgradeBuyPopupWidget::Update(float dt)
{
    const bool wasClosing = mode == MODE_CLOSING;
    // Two units a second: opening or closing in full takes half a second.
    progress += mode == MODE_CLOSING ? -2.0f * dt : 2.0f * dt;
    if (mode == MODE_OPENING && progress > 1.0f)
        mode = MODE_OPEN;
    else if (mode == MODE_CLOSING && progress < 0.0f)
    {
        progress = 0.0f;
        mode = MODE_CLOSED;
    }
    buyButton->Update(dt);
    noButton->Update(dt);
    eased = ease(math::Clamp(0.0f, 1.0f, progress), 0.5f, 0.5f);
    price->SetTransition(eased);
    price->Update(dt);
    // Must come before the hover test below, since BoardPoint depends on the position.
    position = math::LerpPoint(startPos, endPos, eased);
    if (mode == MODE_CLOSED)
    {
        GameWidgets::Post("Close", "BackgroundUpgradeBuyPopup");
        // Hands the coin's frame back along with the names of the background and the upgrade, so
        // that the animation can go on where this board stops, just as Init took it over.
        Message frame("SetPriceWithCoinFrame");
        price->SaveAnimationState(frame);
        if (wasClosing)
            WriteMessage("Upgrade popup: closed with the coin at frame " +
                         std::to_string(frame.getVariables().getInt("frame")));
        frame.getVariables().setString("backgroundName", backgroundName);
        frame.getVariables().setString("upgradeName", upgradeName);
        SendToTankWidget(frame);
    }
    const IPoint mouse = BoardPoint(Core::GetInputSystem().GetMousePos());
    // The higher state wins, so a pressed button decides the cursor over one merely hovered; with
    // 0 the cursor is left alone.
    const int hover = std::max(0, std::max(buyButton->GetHoverState(mouse), noButton->GetHoverState(mouse)));
    if (hover == 1)
        GameWidgets::SetCursorActive();
    else if (hover == 2)
        GameWidgets::SetCursorPressed();
    // Sent on each Update, also the one from Init, so the receiver can move in step with the
    // board.
    Message timer("BackgroundUpgradePanelSetTimer");
    timer.getVariables().setFloat("timer", eased);
    timer.getVariables().setFPoint("shift", position);
    SendToTankWidget(timer);
}

math::Vector3 BackgroundUpgradeBuyPopupWidget::BoardScale(float t) const
{
    const float boardWidth = float(GameWidgets::TextureWidth(background));
    const float boardHeight = float(GameWidgets::TextureHeight(background));
    // Makes the smallest board a square: a 400 by 300 background starts at 0.22 by 0.293, which is
    // 88 by 88 pixels, and both factors reach 1 together. The test avoids a division by zero
    // without a background.
    const float k = boardHeight > 0.0f ? 0.22f * boardWidth / boardHeight : 0.22f;
    const float c = math::Clamp(0.0f, 1.0f, t);
    return math::Vector3(0.22f + 0.78f * c, k + (1.0f - k) * c, 0.22f + 0.78f * c);
}

void BackgroundUpgradeBuyPopupWidget::Draw()
{
    if (!Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const float t = eased;
    Render::BeginAlpha(math::Clamp(0.0f, 1.0f, t));
    device.PushMatrix();
    device.Translate(math::Vector3(position.x, position.y, 0.0f));
    const math::Vector3 s = BoardScale(t);
    device.Scale(s.x, s.y, s.z);
    device.Translate(math::Vector3(-backgroundCentre.x, -backgroundCentre.y, 0.0f));
    if (background)
        background->DrawFPoint(backgroundPos);
    if (nameText)
        nameText->Draw(nameTextPos.x, nameTextPos.y);
    if (descriptionText)
        descriptionText->Draw(descriptionTextPos.x, descriptionTextPos.y);
    // experiencePos is the middle of the star's left edge, hence the half height taken off here
    // and the full star width added for the text.
    if (star)
        star->DrawFPoint(experiencePos - FPoint(0.0f, starHalfSize.y));
    if (Render::HasFont("Floraless22_yellow"))
    {
        Render::BindFont("Floraless22_yellow");
        Render::PrintString(experiencePos + FPoint(starHalfSize.x * 2.0f, 0.0f), experienceText, 1.0f, 0, 2);
    }
    buyButton->Draw();
    noButton->Draw();
    device.PopMatrix();
    device.PushMatrix();
    // The plate and icon travel on their own path, outside the board's scale, to the plate's place
    // on the full-size board.
    device.Translate(math::Vector3(math::LerpPoint(startPos, endPos + contentPos - backgroundCentre, t).ToVector3()));
    // With a multiplier of 0.4 the plate and icon stand at 0.7 when t is 0.5, and at full size
    // when it is 1.
    device.ScaleUniform(iconSizeMultiplier + (1.0f - iconSizeMultiplier) * math::Clamp(0.0f, 1.0f, t));
    if (contentBackground)
        contentBackground->DrawFPoint(FPoint(-contentHalf.x, -contentHalf.y));
    // Ends the fade before the icon, so the icon stays opaque while the board and plate come and
    // go.
    Render::EndAlpha();
    if (icon)
    {
        // The shift fades out on the way: all of it at the start, none once the icon sits on the
        // plate.
        const FPoint centre = iconShift * (1.0f - t);
        const IPoint at = GameWidgets::RoundPoint(centre);
        icon->DrawIPoint(
            IPoint(at.x - GameWidgets::TextureWidth(icon) / 2, at.y - GameWidgets::TextureHeight(icon) / 2));
    }
    device.PopMatrix();
    if (bought && mode == MODE_CLOSING)
    {
        Render::BeginAlpha(math::Clamp(0.0f, 1.0f, t));
        price->Draw();
        Render::EndAlpha();
    }
    else
        price->Draw();
}

IPoint BackgroundUpgradeBuyPopupWidget::BoardPoint(const IPoint& point) const
{
    // Undoes the two translations of Draw but not its scale, so it matches the drawn board at full
    // size. With centre (200, 150) and position (512, 384), the screen point (412, 294) becomes
    // (100, 60).
    return GameWidgets::RoundPoint(FPoint(float(point.x), float(point.y)) + backgroundCentre - position);
}

bool BackgroundUpgradeBuyPopupWidget::MouseDown(const IPoint& point)
{
    const IPoint p = BoardPoint(point);
    // Both calls are made before the results are joined; written directly into the ||, a press
    // taken by the first button would never reach the second.
    const bool buy = buyButton->MouseDown(p);
    const bool no = noButton->MouseDown(p);
    return buy || no;
}

void BackgroundUpgradeBuyPopupWidget::ListControls(const GUI::ControlsContext& context,
                                                   std::vector<GUI::ListedControl>& controls)
{
    // The screen origin in board coordinates; subtracting it turns a button's place back into a
    // screen position, the reverse of BoardPoint.
    const IPoint toBoard = BoardPoint(IPoint());
    for (UsualButton* button : {buyButton.get(), noButton.get()})
        if (button)
        {
            const IPoint at = GameWidgets::RoundPoint(button->GetPosition());
            // The hit test keeps this and the button as plain pointers, so the list must not
            // outlive the widget. It converts the point anew on each call and thus follows a
            // moving board.
            controls.push_back(GameWidgets::Listed(
                {button->GetName()}, [this, button](const IPoint& point) { return button->HitTest(BoardPoint(point)); },
                IPoint(at.x - toBoard.x, at.y - toBoard.y), context.origin,
                mode == MODE_OPEN && !button->IsInactive()));
        }
}

void BackgroundUpgradeBuyPopupWidget::MouseUp(const IPoint& point)
{
    // Both buttons get the release, wherever it happens, so one pressed earlier also learns of it.
    const IPoint p = BoardPoint(point);
    buyButton->MouseUp(p);
    noButton->MouseUp(p);
}

void BackgroundUpgradeBuyPopupWidget::MouseMove(const IPoint& point)
{
    const IPoint p = BoardPoint(point);
    buyButton->MouseMove(p);
    noButton->MouseMove(p);
}

void BackgroundUpgradeBuyPopupWidget::MouseWheel(int steps)
{
    // The wheel changes the game's time speed, not the board; without a current game it does
    // nothing.
    if (GameInfo* info = GameInfo::Current())
        info->StepTimeSpeed(steps);
}
