/*
 * Runs a popup that shows one banner at a time and gives a decoration or coins once its Try button
 * has been used. An Init message with the widget's name, arriving while the popup is hidden, leads
 * to Load, which chooses the mode: an item_name variable together with a current game builds
 * _freeItem, otherwise the countdown is prepared. From then on the presence of _freeItem tells the
 * two modes apart in drawing, updating and settling. Slide only starts a change of banner;
 * UpdatePopup moves it along and makes it current, while DrawPopups paints both banners. Try sets
 * _tried and starts _closeTimer, but the reward waits for OnHideFreeItemWidget, which calls
 * Settle.
 */
#include "game/popups/OtherGamesPopupWidget.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "game/data/ActionTrouble.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/popups/ExtrasWidget.h"
#include "game/popups/PopupsFile.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/SystemInfo.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <cmath>

namespace
{
// Empty: the more-games screen's file, looked up at each use.
std::string& SettingsOverride()
{
    // One path shared by all widgets of this class. The reference lets SetSettingsPath assign it,
    // and the next ReadBanners uses the new value; banners already read stay.
    static std::string path;
    return path;
}

std::string SettingsPath()
{
    return SettingsOverride().empty() ? MoreGamesSettingsFile() : SettingsOverride();
}

// A local static is built on first use, so the opener can be replaced or called at any time
// without depending on the start-up order of other globals.
OtherGamesPopupWidget::LinkOpener& Opener()
{
    static OtherGamesPopupWidget::LinkOpener opener = [](const std::string& url) { return Platform::OpenUrl(url); };
    return opener;
}

OtherGamesPopupWidget::TimeLeftSource& TimeLeft()
{
    // The default reports an unknown time: BuildCountdown ignores negative values, so the
    // countdown text stays as it was until a real source is set.
    static OtherGamesPopupWidget::TimeLeftSource source = [] { return -1; };
    return source;
}

std::string PlainText(const std::string& id)
{
    TText text = Core::ResourceRegistry::Instance().GetText(id);
    return text.ToString();
}

IPoint ElementIPoint(const TiXmlElement* element)
{
    return IPoint(Xml::ElemIntAttrOr(element, "x", 0), Xml::ElemIntAttrOr(element, "y", 0));
}

// Pads only when a larger unit stands before the value: 7 gives "07" when padded and "7" when it
// leads the text; 12 is the same either way.
std::string TwoDigits(int value, bool padded)
{
    return (padded && value < 10 ? "0" : "") + std::to_string(value);
}
} // namespace

void OtherGamesPopupWidget::SetSettingsPath(const std::string& path)
{
    SettingsOverride() = path;
}

void OtherGamesPopupWidget::SetLinkOpener(const LinkOpener& opener)
{
    // An empty function brings the default opener back, so the stored one can be called without a
    // check.
    Opener() = opener ? opener : [](const std::string& url) { return Platform::OpenUrl(url); };
}

void OtherGamesPopupWidget::SetTimeLeftSource(const TimeLeftSource& source)
{
    TimeLeft() = source ? source : [] { return -1; };
}

OtherGamesPopupWidget::OtherGamesPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
}

OtherGamesPopupWidget::~OtherGamesPopupWidget() = default;

// The base class still handles the press, but its result is dropped: the caller gets false in
// every case.
bool OtherGamesPopupWidget::MouseDown(const IPoint& point)
{
    PopupGroupWidget::MouseDown(point);
    return false;
}

void OtherGamesPopupWidget::MouseUp(const IPoint& point)
{
    PopupGroupWidget::MouseUp(point);
}

void OtherGamesPopupWidget::MouseMove(const IPoint& point)
{
    PopupGroupWidget::MouseMove(point);
}

// Works on a copy, so the entries in _banners keep a null texture and only the banner about to be
// shown has its picture looked up. An empty textureId gives a null texture, which DrawPopups
// skips.
OtherGamesPopupWidget::Banner OtherGamesPopupWidget::Resolved(const Banner& banner) const
{
    Banner copy = banner;
    copy.texture = copy.textureId.empty() ? nullptr : GameWidgets::GetTexture(copy.textureId);
    return copy;
}

// The list is emptied first, so every early return leaves no banners rather than those of the last
// opening. An absent file is only logged as a message, while one that can't be parsed or has no
// root element is an error.
void OtherGamesPopupWidget::ReadBanners(const TiXmlElement* bannerElement)
{
    _banners.clear();
    GameInfo* game = GameInfo::Current();
    if (!FileExists(SettingsPath()))
    {
        // A build without the maker's branding folder has no other games to show: no banner, no
        // fault (the link table beside it is optional too).
        WriteMessage("Other games: no settings file \"" + SettingsPath() + "\"; no banners");
        return;
    }
    Xml::TiXmlDocument settings;
    if (!settings.LoadFromFileSystem(SettingsPath().c_str()) || !settings.RootElement())
    {
        WriteError("Other games: the settings file \"" + SettingsPath() + "\" is missing or damaged; no banners");
        return;
    }
    // All banners share this one position from the popup's page; the settings file supplies only
    // ids and textures.
    const FPoint at(Xml::ElemFloatAttrOr(bannerElement, "x", 0.0f), Xml::ElemFloatAttrOr(bannerElement, "y", 0.0f));
    for (const TiXmlElement* link = settings.RootElement()->FirstChildElement("outer_link"); link;
         link = link->NextSiblingElement("outer_link"))
    {
        const std::string id = Xml::ElemStringAttrOr(link, "id", "");
        // The address comes from the game's link table, not from the settings file. Without a game
        // it is empty, so every entry is skipped and the list stays empty.
        const std::string target = game ? game->GetLink(id) : std::string();
        if (target.empty() || target == "image")
            continue;
        BannerPtr banner(new Banner);
        banner->id = id;
        banner->textureId = Xml::ElemStringAttrOr(link, "textureId", "");
        banner->position = at;
        _banners.push_back(banner);
    }
}

// Leading units that are zero are left out, and the units after the first one shown get two
// digits. With h, m and s for the offer's words, 3725 gives the prefix and "1 h 02 m 05 s", 3605
// gives "1 h 00 m 05 s", 65 gives "1 m 05 s" and 9 gives "9 s".
void OtherGamesPopupWidget::BuildCountdown(int s)
{
    if (s < 0)
        return;
    const int h = s / 3600;
    const int m = (s % 3600) / 60;
    const int r = s % 60;
    std::string countdown = _prefix;
    if (h > 0)
        countdown += std::to_string(h) + " " + _hoursWord + " ";
    if (m > 0)
        countdown += TwoDigits(m, h > 0) + " ";
    else if (h > 0)
        countdown += "00 ";
    if (m > 0 || h > 0)
        countdown += _minutesWord + " ";
    countdown += TwoDigits(r, m > 0 || h > 0) + " " + _secondsWord;
    _countdown = countdown;
}

void OtherGamesPopupWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    PopupsFile file;
    const TiXmlElement* page = file.FindPage(_popupName);
    // State left from an earlier opening is cleared here. _slideProgress has to be 1 and _nextLink
    // empty, since Slide refuses to start below 1 and UpdatePopup and DrawPopups take a filled
    // _nextLink for a running slide.
    _closeTimer = -1.0f;
    _itemScale = 1.0f;
    _nextLink.clear();
    _slideProgress = 1.0f;
    _slideRight = true;
    const VariableSet& v = init.getVariables();
    GameInfo* game = GameInfo::Current();
    // Dropped before the mode is chosen, so a decoration from an earlier opening can't turn a coin
    // offer into a decoration offer.
    _freeItem.reset();
    if (v.findName("item_name") && game)
    {
        _freeItemName = v.getString("item_name");
        _freeItemType = v.getString("item_type");
        const TiXmlElement* item = page ? page->FirstChildElement("itemPos") : nullptr;
        _itemPoint = FPoint(Xml::ElemFloatAttrOr(item, "x", 0.0f), Xml::ElemFloatAttrOr(item, "y", 0.0f));
        const DecorationDescription& description = game->GetDecorationDescription(_freeItemName);
        _itemNameText = PlainText("DecorationName_" + description.name);
        _itemNamePoint = ElementIPoint(page ? page->FirstChildElement("item_text_pos") : nullptr);
        static const bool noPanel = false;
        _freeItem.reset(new BeautyMover(description, game->getGlobalString("DefaultBackground", ""),
                                        math::Vector3(0.0f, 0.0f, 0.0f), false, _freeItemType, _freeItemName, 1.0f,
                                        false, noPanel));
        _freeItem->AcceptMessage(Message("ChangeMode", "2D"));
        // Only the height is limited, and smaller items are not enlarged. An item 270 high and 200
        // wide gets the scale 0.5, and its point then moves by (-50, -67.5), half its scaled size,
        // so the page's itemPos marks the middle.
        const float h = _freeItem->GetHeight();
        const float w = _freeItem->GetWidth();
        if (h > 135.0f)
            _itemScale = 135.0f / h;
        _itemPoint = _itemPoint + FPoint(-w * _itemScale / 2.0f, -h * _itemScale / 2.0f);
        _star = GameWidgets::GetTexture("#StarXP");
        const IPoint xp = ElementIPoint(page ? page->FirstChildElement("xp_pos") : nullptr);
        // The page gives the middle of the icon, so half the texture size is taken off to get its
        // corner. The experience text is placed from the same middle, 31 to the right; the smile
        // and its text follow the same scheme.
        _starPoint = xp - IPoint(GameWidgets::TextureWidth(_star) / 2, GameWidgets::TextureHeight(_star) / 2);
        _experienceText = "+" + std::to_string(description.buyExp);
        _experiencePoint = xp + IPoint(31, 0);
        _smile = GameWidgets::GetTexture("#PulchritudeSmile");
        const IPoint smile = ElementIPoint(page ? page->FirstChildElement("smile_pos") : nullptr);
        _smilePoint = smile - IPoint(GameWidgets::TextureWidth(_smile) / 2, GameWidgets::TextureHeight(_smile) / 2);
        _beautyText = "+" + std::to_string(game->PriceToPulch(description.price));
        _beautyPoint = smile + IPoint(31, 0);
    }
    else
    {
        _prefix = PlainText("BannerOfferExpires");
        _hoursWord = PlainText("mini_hours");
        _minutesWord = PlainText("mini_minutes");
        _secondsWord = PlainText("mini_seconds");
        BuildCountdown(TimeLeft()());
        // The text is centred once, with the width it has at opening. UpdatePopup later changes
        // the text but not this point, so its start stays put while the digits change. The font
        // measured here must be the one DrawPopups binds.
        _countdownPoint = ElementIPoint(page ? page->FirstChildElement("offer_expires") : nullptr) -
                          IPoint(Render::GetStringWidth(_countdown, "Floraless15_white") / 2, 0);
    }
    ReadBanners(page ? page->FirstChildElement("banner") : nullptr);
    _currentLink = v.getString("link");
    // Without a banner there is nothing to show or try: the popup stays empty.
    _current = _banners.empty() ? Banner() : Resolved(*_banners.front());
    if (!_current.id.empty())
        WriteMessage("Other games: banner " + _current.id + " shows (" + std::to_string(_banners.size()) + " in all)");
    _tried = false;
    // Try switches its own button off, so each opening has to switch it on again.
    if (Popup* top = GetTopPopup())
    {
        Message activate("SetActivateButton", _popupName + "Try");
        activate.getVariables().setBool("activate", true);
        top->AcceptMessage(activate);
    }
}

void OtherGamesPopupWidget::ToTank(const Message& message)
{
    SendToTankWidget(message);
}

// Ends the offer in one of three ways: decoration given, coins paid, or, if Try was not used, the
// store opened again for a decoration offer. A coin offer that was not tried does nothing.
// _freeItem and _tried are cleared on the way out, so a second OnHideFreeItemWidget gives nothing
// twice.
void OtherGamesPopupWidget::Settle()
{
    GameInfo* game = GameInfo::Current();
    PlayerInfoPtr player = game ? game->GetCurrentPlayer() : PlayerInfoPtr();
    // The mark is kept in the player under the banner's id, as a flag for a decoration and as a
    // moment of play time for coins: at a totalPlayerTime of 500 the stored value is 1701.
    if (_tried && player)
    {
        if (_freeItem)
            player->setBool(_current.id, true);
        else
            // The free-coin button counts the offer's 20 minutes in this player's own play time.
            player->setFloat(_current.id, player->totalPlayerTime + 1200.0f + 1.0f);
    }
    if (_tried && _freeItem)
    {
        ToTank(Message("ActivateCursorMode"));
        if (game)
            game->RegisterThemedPurchase(_freeItemName);
        Message add("AddFreeItem");
        add.getVariables().setString("item_name", _freeItemName);
        add.getVariables().setString("item_type", _freeItemType);
        // The decoration shown is the one given: its own id, not a fresh one from the counter
        // that also names new profiles.
        add.getVariables().setInt("item_unique", _freeItem->GetUniqueId());
        ToTank(add);
        ToTank(Message("designMode", "up"));
        if (player)
            player->setBool("FreeItemIsGet" + _freeItemName, true);
        _freeItem.reset();
    }
    else if (_tried)
    {
        ToTank(Message("HideFreeCoinButton"));
        // The player's BannerTimeInitiator chooses between the two configured amounts; without a
        // player the second is used, and without a game it is 2000 coins.
        const bool first = player && player->getInt("BannerTimeInitiator", 0) == 1;
        const int coins = game ? game->getGlobalInt(first ? "CountFreeMoney1" : "CountFreeMoney2", 2000) : 2000;
        ToTank(Message("AddTankCoins", "", coins));
    }
    else if (_freeItem)
    {
        Message store("StoreLayer", "Open");
        store.getVariables().setString("bookmark", "Previous");
        ToTank(store);
        _freeItem.reset();
    }
    _tried = false;
}

// Picks the neighbour of _currentLink and wraps at both ends: with three banners, right from index
// 2 gives 0 and left from 0 gives 2. If the link is not in the list, right takes the first and
// left the last. A call during a running slide is ignored, so _next can't change halfway.
void OtherGamesPopupWidget::Slide(bool right)
{
    if (_slideProgress < 1.0f || _banners.empty())
        return;
    int found = -1;
    for (size_t i = 0; i < _banners.size(); ++i)
        if (_banners[i]->id == _currentLink)
            found = static_cast<int>(i);
    const int n = static_cast<int>(_banners.size());
    int chosen;
    if (right)
        chosen = found < 0 || found == n - 1 ? 0 : found + 1;
    else
        chosen = found <= 0 ? n - 1 : found - 1;
    _slideRight = right;
    _slideProgress = 0.0f;
    _nextLink = _banners[static_cast<size_t>(chosen)]->id;
    _next = Resolved(*_banners[static_cast<size_t>(chosen)]);
    WriteMessage("Other games: banner " + _nextLink + " slides in from the " + (right ? "right" : "left"));
}

void OtherGamesPopupWidget::AcceptMessage(const Message& message)
{
    // Read before the base class handles the message, because that call may change _shown. Only an
    // Init that finds the popup hidden loads it; a repeated one leaves the slide and the Try state
    // alone.
    const bool wasShown = _shown;
    PopupGroupWidget::AcceptMessage(message);
    if (message.is(name, "Init") && !wasShown)
    {
        Load(message);
        _opening = true;
    }
    const std::string page = _popupName;
    if (message.is("OnHideFreeItemWidget"))
    {
        Settle();
    }
    else if (message.is(page + "Try", "up"))
    {
        ToTank(Message("DeactivateFreeCoinButton"));
        GameInfo* game = GameInfo::Current();
        const std::string link = game && !_current.id.empty() ? game->GetLink(_current.id) : std::string();
        if (!link.empty())
        {
            // Only web addresses leave the game, through the desktop's opener without a shell.
            if (link != "image" && !Opener()(link))
            {
                WriteError("Other games: the link \"" + _current.id + "\" was not opened");
                ActionTrouble::Tell("LinkNotOpened");
            }
            else
                WriteMessage("Other games: the link " + _current.id + " is tried");
            // The popup stays up for another 0.5 of update time, counted down in UpdatePopup. The
            // reward is not sent here but in Settle.
            _closeTimer = 0.5f;
            _tried = true;
            if (Popup* top = GetTopPopup())
            {
                Message activate("SetActivateButton", page + "Try");
                activate.getVariables().setBool("activate", false);
                top->AcceptMessage(activate);
            }
        }
    }
    else if (message.is(page + "Cancel", "up"))
    {
        // The coin button belongs to the coin offer, so cancelling a decoration offer doesn't
        // bring it up.
        if (!_freeItem)
            ToTank(Message("ShowFreeCoinButton"));
    }
    else if (message.is(page + "FreeLeft", "up"))
    {
        Slide(false);
    }
    else if (message.is(page + "FreeRight", "up"))
    {
        Slide(true);
    }
}

// With a single popup left the whole widget is hidden and answers with a Close message; with more
// on the stack only the top one starts to close and the widget stays shown.
void OtherGamesPopupWidget::CloseSelf()
{
    GameWidgets::PlaySample("PanelMoveOut");
    if (_popups.size() == 1)
    {
        _shown = false;
        _opening = false;
        Message close("Close", _popupName);
        close.getVariables().setString("result", "Cancle");
        Reply(close);
    }
    else if (Popup* top = GetTopPopup())
    {
        top->SetOpening(false);
    }
}

void OtherGamesPopupWidget::UpdatePopup(float dt)
{
    PopupGroupWidget::UpdatePopup(dt);
    if (!_shown)
        return;
    if (!_nextLink.empty())
    {
        // A slide takes 0.5 of update time, for example five updates of 0.1. At the end the
        // progress is set to exactly 1, which lets Slide start again, and clearing _nextLink
        // returns DrawPopups to a single banner.
        _slideProgress += 2.0f * dt;
        if (_slideProgress >= 1.0f)
        {
            _slideProgress = 1.0f;
            _current = _next;
            _currentLink = _nextLink;
            _nextLink.clear();
            WriteMessage("Other games: banner " + _currentLink + " shows");
        }
    }
    // The timer closes the popup once, when it runs out; -1 is off.
    if (_closeTimer > 0.0f)
    {
        _closeTimer -= dt;
        if (_closeTimer <= 0.0f)
            CloseSelf();
    }
    // Rebuilt on every update while shown, so the text follows the time source. A decoration offer
    // has no countdown.
    if (!_freeItem)
        BuildCountdown(TimeLeft()());
}

void OtherGamesPopupWidget::DrawPopups()
{
    PopupGroupWidget::DrawPopups();
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    // Everything below is drawn relative to the top popup, so the positions read from the page
    // need no further offset. Each push needs its pop before the function ends.
    const FPoint at = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
    device->PushMatrix();
    device->Translate(math::Vector3(at.x, at.y, 0.0f));
    if (!_nextLink.empty())
    {
        // The clip rectangle goes through the current matrix, already moved to the page.
        const int left = static_cast<int>(std::lround(_current.position.x - 3.0f));
        device->PushClipRect(IRect(left, 0, 400, 200), true, true, true, true);
        // Both banners move together, 420 apart. For a slide from the right with e at 0.5 the old
        // one stands at -210 and the new one at +210; at e = 1 the new one has reached its own
        // position. From the left the signs are reversed.
        const float d = _slideRight ? 420.0f : -420.0f;
        const float e = ease(_slideProgress, 0.3f, 0.3f);
        device->PushMatrix();
        device->Translate(math::Vector3(-e * d, 0.0f, 0.0f));
        if (_current.texture)
            _current.texture->DrawFPoint(_current.position);
        // Adds to the translation above instead of replacing it, so the incoming banner ends up at
        // d - e * d.
        device->Translate(math::Vector3(d, 0.0f, 0.0f));
        if (_next.texture)
            _next.texture->DrawFPoint(_next.position);
        device->PopMatrix();
        device->PopClipRect();
    }
    else if (_current.texture)
    {
        _current.texture->DrawFPoint(_current.position);
    }
    if (_freeItem)
    {
        // The scale applies to the decoration alone: its matrix is popped before the icons and
        // texts, whose points are in page units. Moving before scaling keeps _itemPoint itself
        // unscaled.
        device->PushMatrix();
        device->Translate(math::Vector3(_itemPoint.x, _itemPoint.y, 0.0f));
        device->ScaleUniform(_itemScale);
        _freeItem->Draw();
        device->PopMatrix();
        if (_star)
            _star->DrawIPoint(_starPoint);
        if (_smile)
            _smile->DrawIPoint(_smilePoint);
        Render::BindFont("Floraless18");
        Render::PrintString(FPoint(_itemNamePoint), _itemNameText, 1.0f, 2, 2);
        Render::PrintString(FPoint(_experiencePoint), _experienceText, 1.0f, 0, 2);
        Render::PrintString(FPoint(_beautyPoint), _beautyText, 1.0f, 0, 2);
    }
    else
    {
        Render::BindFont("Floraless15_white");
        Render::PrintString(FPoint(_countdownPoint), _countdown, 1.0f, 0, 2);
    }
    device->PopMatrix();
}

Message OtherGamesPopupWidget::QueryState(const Message& query)
{
    // The publisher field of the query carries the question. During a slide the answer names the
    // incoming banner, such as "abc from the left"; otherwise it is the current id, which is empty
    // when there are no banners. Other questions go to the base class.
    if (query.getPublisher() == "Banner")
    {
        if (!_nextLink.empty())
            return Message(getName(), _nextLink + " from the " + (_slideRight ? "right" : "left"));
        return Message(getName(), _current.id);
    }
    if (query.getPublisher() == "Banners")
        return Message(getName(), std::to_string(_banners.size()));
    if (query.getPublisher() == "Tried")
        return Message(getName(), _tried ? "true" : "false");
    return PopupGroupWidget::QueryState(query);
}
