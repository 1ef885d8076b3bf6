/*
 * Runs the question whether to sell a fish. "Init" loads the page and the price text, DrawPopups
 * shows the fish under the popup and the price beside a coin, and the Ok or Cancel button message
 * settles the matter. Fish::fishForSell is the shared state: it is drawn while set, and both
 * answers clear it.
 */
#include "game/popups/SellFishPopupWidget.h"

#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/fish/Fish.h"
#include "game/popups/PopupsFile.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "render/Texture.h"
#include "resources/TextPrinting.h"

SellFishPopupWidget::SellFishPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element), _coin(GameWidgets::GetTexture("TrophiesCoin"))
{
}

SellFishPopupWidget::~SellFishPopupWidget() = default;

void SellFishPopupWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    _priceText = std::to_string(init.getVariables().getInt("price"));
    // The page and price elements are looked up through this local object, so all that is needed
    // from them is copied into members before Load returns.
    PopupsFile file;
    const TiXmlElement* page = file.FindPage(_popupName);
    const TiXmlElement* price = page ? page->FirstChildElement("price") : nullptr;
    _pricePosition = IPoint(Xml::ElemIntAttrOr(price, "x", 0), Xml::ElemIntAttrOr(price, "y", 0));
    _priceFont = Render::FontId(Xml::ElemStringAttrOr(price, "font", ""));
}

bool SellFishPopupWidget::MouseDown(const IPoint& point)
{
    PopupGroupWidget::MouseDown(point);
    return false;
}

void SellFishPopupWidget::AcceptMessage(const Message& message)
{
    // Taken before the base class handles the message, so the tests below judge the state in which
    // it arrived. An "Init" that comes while the popup is shown therefore does not load the price
    // again.
    const bool wasShown = _shown;
    const std::string popup = _popupName;
    PopupGroupWidget::AcceptMessage(message);
    if (message.is("SellFishPopupLayer", "Init") && !wasShown)
    {
        Load(message);
        _opening = true;
        return;
    }
    if (!wasShown)
        return;
    if (message.is(popup + "Cancel", "up"))
    {
        Fish::fishForSell = nullptr;
    }
    else if (message.is(popup + "Ok", "up"))
    {
        if (GameInfo* game = GameInfo::Current())
            game->setLocalInt("LandingNetFirstCount", game->getLocalInt("LandingNetFirstCount", 0) + 1);
        Fish* fish = Fish::fishForSell;
        // Forgotten first: the fish's own removal may ask for it again.
        Fish::fishForSell = nullptr;
        if (fish)
        {
            Message remove("Remove");
            remove.getVariables().setInt("uid_fish", fish->GetUniqueId());
            fish->AcceptMessage(remove);
        }
        GameWidgets::PlaySample("fish_sell");
        // Sent after the removal, so that the save comes when the fish has already been told to
        // go.
        SendToTankWidget(Message("SaveTankInfo", "no_turn"));
    }
}

void SellFishPopupWidget::DrawPopups()
{
    // Drawn before the base class draws, which puts the popup on top of the fish.
    if (Fish* fish = Fish::fishForSell)
    {
        if (GameInfo* game = GameInfo::Current())
        {
            game->threeD.BeginProjection();
            fish->Draw();
            fish->DrawExtras();
            game->threeD.EndProjection();
        }
    }
    PopupGroupWidget::DrawPopups();
    const FPoint bottom = _popups.empty() ? FPoint() : _popups.front()->GetPosition();
    const float w = static_cast<float>(GameWidgets::TextureWidth(_coin));
    const float h = static_cast<float>(GameWidgets::TextureHeight(_coin));
    Render::BindFont(_priceFont);
    const float t = static_cast<float>(Render::GetStringWidth(_priceText, _priceFont));
    const FPoint anchor = FPoint(_pricePosition) + bottom;
    // Centres coin, 10 pixel gap and text as one group on the anchor. With a coin 30 wide and text
    // 50 wide the text's point is at -5 and the coin's at -45; the text running right from its
    // point ends at 45, so the group spans -45 to 45.
    const FPoint at = anchor + FPoint((w - t + 10.0f) / 2.0f, 0.0f);
    Render::PrintString(at.x, at.y, _priceText, 1.0f, 0, 2);
    if (_coin)
        _coin->DrawFPoint(at + FPoint(-(w + 10.0f), -h / 2.0f));
}
