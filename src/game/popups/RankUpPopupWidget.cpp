/*
 * Shows the player's new rank with its award and the strip of unlocked things, and pays the award
 * when Ok is released. Load picks the page by whether the strip has items, then reads the
 * positions and fonts that DrawPopups uses. Input goes to the popup group first and then to the
 * strip. The rank is read anew from the current player for loading, drawing and paying, so all
 * three follow the player's data at that moment.
 */
#include "game/popups/RankUpPopupWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/popups/PopupsFile.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/WidgetSupport.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>

namespace
{
// Gives 0 when there is no game, no current player or no stored rank.
int PlayerRank()
{
    GameInfo* game = GameInfo::Current();
    PlayerInfoPtr player = game ? game->GetCurrentPlayer() : PlayerInfoPtr();
    return player ? player->getInt("Rank", 0) : 0;
}

int MoneyForRank(int rank)
{
    GameInfo* game = GameInfo::Current();
    return game ? game->GetMoneyForRank(rank) : 0;
}
} // namespace

RankUpPopupWidget::RankUpPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
    _strip.ReadStore();
}

RankUpPopupWidget::~RankUpPopupWidget() = default;

void RankUpPopupWidget::Load(const Message& init)
{
    GameWidgets::PlaySample("RankUp");
    const int rank = PlayerRank();
    // Must come before the page is chosen, since hasItems decides between the two pages below.
    _strip.BuildIcons(rank);
    PopupsFile file;
    if (_strip.hasItems)
    {
        PopupGroupWidget::Load(init);
        const TiXmlElement* page = file.FindPage(_popupName);
        const FPoint at = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
        // The list is placed from the top popup's position, so the group has to be loaded before
        // this. A missing page hands it a null element.
        _strip.BuildList(page ? page->FirstChildElement("listTop") : nullptr, at);
    }
    else
    {
        // With nothing to show in the strip, the group gets a message built here in place of the
        // caller's; only the scale centre is carried over from it.
        Message second("RankUpPopupLayer", "Init");
        second.getVariables().setString("name", "RankUpPopup2");
        second.getVariables().setString("callingLayerName", "TankLayer");
        second.getVariables().setString("callingWidgetName", "TankWidget");
        second.getVariables().setPoint("scaleCenter", init.getVariables().getPoint("scaleCenter"));
        PopupGroupWidget::Load(second);
    }
    // Looked up after the group's Load, by the page name that the group holds by then.
    const TiXmlElement* page = file.FindPage(_popupName);
    _award = Core::ResourceRegistry::Instance().GetText("TextRankUpAwardCoin");
    const TiXmlElement* rankElement = page ? page->FirstChildElement("rank") : nullptr;
    const TiXmlElement* money = page ? page->FirstChildElement("money") : nullptr;
    if (!rankElement || !money)
        WriteError("Rank-up popup: the page \"" + _popupName + "\" lacks its \"rank\" or \"money\"");
    _rankPoint = FPoint(Xml::ElemFloatAttrOr(rankElement, "x", 0.0f), Xml::ElemFloatAttrOr(rankElement, "y", 0.0f));
    _rankFont = Xml::ElemStringAttrOr(rankElement, "font", "");
    _moneyPoint = FPoint(Xml::ElemFloatAttrOr(money, "x", 0.0f), Xml::ElemFloatAttrOr(money, "y", 0.0f));
    _coin = GameWidgets::GetTexture("SpongePanelSmallTankCoin");
    _shell = GameWidgets::GetTexture("SpongePanelSmallTankShell");
    // The award belongs to the rank just left: at rank 4 the amount is the one for rank 3.
    // PayAward uses the same rank - 1, which keeps the text and the payment equal.
    _moneyText = " " + std::to_string(MoneyForRank(rank - 1)) + " ";
}

// Passes the click on to the tank first, then sends the coins as a message of their own, and saves
// last.
void RankUpPopupWidget::PayAward(const Message& click)
{
    const int rank = PlayerRank();
    SendToTankWidget(click);
    Message coins("AddTankCoins", "", MoneyForRank(rank - 1));
    // True from rank 3 on (3 - 1 = 2), the same limit at which DrawPopups shows the shell. A
    // change to one needs the same change in the other.
    if (rank - 1 > 1)
        coins.getVariables().setInt("AddShells", 1);
    SendToTankWidget(coins);
    // The award lies in the tank now; the save counts it.
    if (GameInfo* game = GameInfo::Current())
        game->SaveProgress("a rank-up award");
}

void RankUpPopupWidget::AcceptMessage(const Message& message)
{
    // Keeps the state from before the group's handling, so that an Ok which closes the popup in
    // that call is still paid, while an Ok for a closed popup is not.
    const bool wasShown = _shown;
    PopupGroupWidget::AcceptMessage(message);
    if (_shown && _strip.hasItems && _strip.list)
        _strip.list->AcceptMessage(message);
    if (message.is("RankUpPopupLayer", "Init"))
    {
        if (!wasShown)
        {
            Load(message);
            _opening = true;
        }
        return;
    }
    // Paid once per click, and only by an open popup's Ok.
    if (wasShown && (message.is("RankUpPopupOk", "up") || message.is("RankUpPopup2Ok", "up")))
        PayAward(message);
}

// The strip gets the press only while the popup is still shown after the group's turn; the caller
// gets false in each case.
bool RankUpPopupWidget::MouseDown(const IPoint& point)
{
    PopupGroupWidget::MouseDown(point);
    if (_shown)
        _strip.MouseDown(point);
    return false;
}

void RankUpPopupWidget::MouseUp(const IPoint& point)
{
    PopupGroupWidget::MouseUp(point);
    if (_shown)
        _strip.MouseUp(point);
}

void RankUpPopupWidget::MouseMove(const IPoint& point)
{
    PopupGroupWidget::MouseMove(point);
    if (_shown)
        _strip.MouseMove(point);
}

void RankUpPopupWidget::MouseWheel(int steps)
{
    if (!_shown)
        return;
    _strip.MouseWheel(steps);
    WriteMessage(_popupName + ": the wheel (" + std::to_string(steps) + "), " + _strip.Where());
}

int RankUpPopupWidget::GetHoverState(const IPoint& point)
{
    return _strip.GetHoverState(point, PopupGroupWidget::GetHoverState(point));
}

void RankUpPopupWidget::Update(float dt)
{
    PopupGroupWidget::Update(dt);
    _strip.Update(dt, GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f));
}

void RankUpPopupWidget::DrawPopups()
{
    PopupGroupWidget::DrawPopups();
    if (!Render::device)
        return;
    const FPoint at = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
    if (_strip.hasItems && _strip.list)
    {
        // The list's clipping rectangle is relative to the popup, so it is moved by the popup's
        // rounded position before use.
        IRect clip = _strip.list->GetClippingRect();
        const IPoint shift = GameWidgets::RoundPoint(at);
        clip.x += shift.x;
        clip.y += shift.y;
        Render::device->PushClipRect(clip, true, true, true, true);
        // All icons are drawn, wherever the strip has scrolled to; the clip rectangle cuts off
        // those outside the list.
        for (size_t i = 0; i < _strip.icons.size(); ++i)
            _strip.DrawIcon(i, at, FPoint(75.0f, 20.0f));
        Render::device->PopClipRect();
        // Drawn after the clip is removed, so that the list's own parts are not cut by it.
        _strip.list->Draw();
    }
    Render::BindFont(_rankFont);
    Render::PrintString(at + _rankPoint, std::to_string(PlayerRank()), 1.0f, 2, 2);
    const int d = _award.GetSize().x;
    const int c = GameWidgets::TextureWidth(_coin);
    const int m = Render::GetStringWidth(_moneyText, _rankFont);
    // Centres the award text, coin and amount on the money point by starting half their total
    // width to its left: widths of 100, 20 and 60 start the pen 90 to the left.
    FPoint pen = at + _moneyPoint + FPoint(static_cast<float>(-(m + c + d) / 2), 0.0f);
    _award.Draw(pen.x, pen.y);
    pen.x += static_cast<float>(d);
    // The offset only nudges the picture; the pen itself moves on by the coin's plain width.
    if (_coin)
        _coin->DrawFPoint(pen + FPoint(4.0f, 1.0f));
    pen.x += static_cast<float>(c);
    Render::BindFont("a_FuturaRound17_white");
    Render::PrintString(pen, _moneyText, 1.0f, 0, 4);
    if (PlayerRank() >= 3)
    {
        // The shell and its "1" are not part of the centred width above; they follow at a fixed 50
        // from the start of the amount.
        pen.x += 50.0f;
        if (_shell)
            _shell->DrawFPoint(pen + FPoint(0.0f, 1.0f));
        pen.x += static_cast<float>(GameWidgets::TextureWidth(_shell) + 5);
        Render::BindFont("a_FuturaRound17_white");
        Render::PrintString(pen, "1", 1.0f, 0, 4);
    }
}
