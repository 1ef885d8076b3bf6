#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/KeyTrack.h"
#include "game/store/StoreField.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class HandEditBox;
class Message;
class TextPrinter;
class TiXmlElement;
class UsualButton;

namespace Render
{
class Texture;
}

// The buy popup of one bookmark: the plate that grows out of a clicked content button over
// 0.4 s, carrying the item's preview and price with it, and shows the name, description, price and
// the experience of the purchase with a buy and a no button (fish: also sex buttons, a name box
// and a rename button). States 0 opening, 1 open, 2 closing, 3 closed. Built from the store file's
// "popup" + kind element; held by its bookmark; main thread.
class StoreBuyPopup final : public Bookmark::BuyPopup
{
  public:
    StoreBuyPopup(const TiXmlElement* element, const std::string& kind, const IPoint& iconShift);
    ~StoreBuyPopup() override;

    int GetState() const override { return state; }
    void SetState(int newState) override;
    void Open(const Bookmark::ContentButtonPtr& content, int contentIndex) override;
    void Update(float dt) override;
    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    bool MouseUp(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;

    // A name for the current sex that no fish of the current tank bears; each at most once until
    // the pool runs empty; empty when none is left.
    std::string GetRandomFishName();
    // Unless already closing: from where it is when between 0 and 1, else from 1.
    void StartClosing();
    // The popup's buttons, in mouse order: rename, female, male (fish only), buy, no.
    std::vector<boost::shared_ptr<UsualButton>> Children() const;
    bool IsFish() const;

    // Purchases (the buy button or "AddSomeBeauty").
    void Buy();
    void BuyFish();
    void BuyDecoration();
    void BuyTank();
    void BuyBackground();
    void InstallNewBackground(const Message& answer);
    void ChooseSex(const std::string& sex);
    void Rename();

    // The fields, in the record's order.
    float easedProgress = 0.0f;
    Render::Texture* backgroundPreviewTexture = nullptr;
    FPoint backgroundIconPos;
    FPoint pricePos;
    IPoint iconShift;
    std::string kind;
    FPoint backgroundCentre;
    FPoint contentBackgroundCentre;
    float progress = 1.0f;
    std::string popupName;
    std::string newTankPopupName;
    boost::shared_ptr<UsualButton> maleButton;
    boost::shared_ptr<UsualButton> femaleButton;
    boost::shared_ptr<UsualButton> renameButton;
    boost::shared_ptr<UsualButton> buyButton;
    boost::shared_ptr<UsualButton> noButton;
    Render::Texture* xpStarTexture = nullptr;
    Render::Texture* smileTexture = nullptr;
    FPoint smilePos;
    Render::Texture* backgroundTexture = nullptr;
    FPoint backgroundPos;
    Render::Texture* contentBackgroundTexture = nullptr;
    FPoint contentBackgroundPos;
    Render::Texture* editBoxBackgroundTexture = nullptr;
    FPoint editBoxBackgroundPos;
    boost::shared_ptr<TextPrinter> tankLabel;
    TText nameText;
    FPoint namePos;
    TText descriptionText;
    FPoint descriptionPos;
    boost::shared_ptr<TextPrinter> experienceLabel;
    std::string sex = "Male";
    std::string fishName;
    boost::shared_ptr<HandEditBox> nameEditBox;
    int contentIndex = -1;
    int state = Bookmark::POPUP_CLOSED;
    bool backgroundPreview = true;
    bool tankPreview = true;
    Render::Texture* tankPicture = nullptr;
    float warningFade = 1.0f;
    float noMoneyTimer = 0.0f;
    float noShellsTimer = 0.0f;
    float warningValue = 0.0f;
    TText noMoneyText;
    TText noShellsText;
    KeyTrack warningTrack;
    Bookmark::ContentButtonPtr content;
    std::vector<std::string> namePool;
    // A fish purchase passed its checks and waits for its posted answer to be paid.
    bool fishAwaitingPayment = false;
    // The question opened beside the popup whose answer is still to come (an answer can arrive
    // twice: straight to the calling widget and through the queue); empty when none.
    std::string awaitedAnswer;
    // How many times the popup opened for a card (each "Store: the buy popup opens for" line).
    int openings = 0;
};

// Every bookmark's buy popup is a StoreBuyPopup; null for none.
StoreBuyPopup* AsStoreBuyPopup(const Bookmark::BuyPopupPtr& popup);
// Makes the bookmarks build StoreBuyPopups; called once at start-up (and by tests).
void InstallStoreBuyPopups();
