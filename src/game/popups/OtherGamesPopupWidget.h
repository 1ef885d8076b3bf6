#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "game/widgets/PopupGroupWidget.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

class BeautyMover;

namespace Render
{
class Texture;
}

// The cross-promotion popup: a carousel of banners of other games from the more-games settings
// file, whose "Try" button opens the banner's link. It serves the free-coin offer (widget
// "OtherGamesPopupWidget": a countdown of the offer, coins paid after a link was tried) and the
// free decoration (widget "FreeItemPopupWidget": the decoration with its name, experience and
// beauty, given after a link was tried). Each widget opens on the message named like itself.
// Links go only to the desktop's web opener: http and https addresses, never a shell. Main thread.
class OtherGamesPopupWidget : public PopupGroupWidget
{
  public:
    struct Banner
    {
        Render::Texture* texture = nullptr;
        std::string id;
        std::string textureId;
        FPoint position;
    };
    typedef boost::shared_ptr<Banner> BannerPtr;
    // Opens an address; true when it was handed to the opener.
    typedef std::function<bool(const std::string&)> LinkOpener;
    // The seconds the free-coin offer still runs, negative when unknown.
    typedef std::function<int()> TimeLeftSource;

    OtherGamesPopupWidget(const std::string& name, const TiXmlElement* element);
    ~OtherGamesPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    void DrawPopups() override;
    void UpdatePopup(float dt) override;
    // "Banner": the banner showing ("<id>"), or the one sliding in ("<id> from the right", "... left");
    // "Banners": how many there are; "Tried": "true" once Try has opened the banner's game.
    Message QueryState(const Message& query) override;

    // The countdown text of s seconds in the offer's words; unchanged for negative s.
    void BuildCountdown(int seconds);

    // The settings file of the banners (the more-games screen's, MoreGamesSettingsFile); empty for it.
    static void SetSettingsPath(const std::string& path);
    // Platform::OpenUrl unless replaced (tests).
    static void SetLinkOpener(const LinkOpener& opener);
    static void SetTimeLeftSource(const TimeLeftSource& source);

    const std::vector<BannerPtr>& GetBanners() const { return _banners; }
    const Banner& GetCurrentBanner() const { return _current; }
    const std::string& GetNextLink() const { return _nextLink; }
    float GetSlideProgress() const { return _slideProgress; }
    float GetCloseTimer() const { return _closeTimer; }
    float GetItemScale() const { return _itemScale; }
    bool IsTried() const { return _tried; }
    bool HasFreeItem() const { return static_cast<bool>(_freeItem); }
    const boost::shared_ptr<BeautyMover>& GetFreeItem() const { return _freeItem; }
    const FPoint& GetItemPoint() const { return _itemPoint; }
    const std::string& GetCountdownText() const { return _countdown; }

  private:
    void ReadBanners(const TiXmlElement* bannerElement);
    Banner Resolved(const Banner& banner) const;
    void Settle();
    void ToTank(const Message& message);
    void Slide(bool right);
    void CloseSelf();

    std::string _itemNameText;
    std::string _experienceText;
    std::string _beautyText;
    IPoint _itemNamePoint;
    IPoint _starPoint;
    IPoint _smilePoint;
    IPoint _experiencePoint;
    IPoint _beautyPoint;
    Render::Texture* _star = nullptr;
    Render::Texture* _smile = nullptr;
    std::string _countdown;
    std::string _prefix, _hoursWord, _minutesWord, _secondsWord;
    IPoint _countdownPoint;
    FPoint _itemPoint;
    float _closeTimer = -1.0f;
    float _itemScale = 1.0f;
    Banner _current;
    Banner _next;
    boost::shared_ptr<BeautyMover> _freeItem;
    std::string _freeItemName;
    std::string _freeItemType;
    bool _tried = false;
    std::string _currentLink;
    std::string _nextLink;
    std::vector<BannerPtr> _banners;
    float _slideProgress = 1.0f;
    bool _slideRight = true;
};
