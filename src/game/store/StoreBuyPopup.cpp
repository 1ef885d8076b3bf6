/*
 * Drives the popup in which the player confirms buying a store item, with extra controls for
 * naming a fish and choosing its sex. Open ties the popup to a content button, fills in the texts
 * and starts the opening; Update then moves progress and derives from it the item's preview
 * offset, scale and price transition. StartClosing runs the same path backwards until SetState
 * puts the item back in its resting state. The popup shares the content button with the list and
 * writes its preview fields directly. Fish names come from a pool that is refilled when empty and
 * cleared whenever the sex may have changed.
 */
#include "game/store/StoreBuyPopup.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/widgets/Price.h"
#include "game/store/StoreFishPreview.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Random.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

namespace
{
// The popup's opening or closing takes this long.
const float OPENING_TIME = 0.4f;

// Passes a null element through as null, so a lookup below an absent element gives null and does
// not crash.
const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

FPoint PointOf(const TiXmlElement* element)
{
    return FPoint(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f));
}

boost::shared_ptr<UsualButton> MakeButton(const TiXmlElement* element, bool mayBeInactive)
{
    return boost::shared_ptr<UsualButton>(
        new UsualButton(Xml::ElemStringAttrOr(element, "name", ""),
                        IPoint(Xml::ElemIntAttrOr(element, "x", 0), Xml::ElemIntAttrOr(element, "y", 0)), 3.0f,
                        Xml::ElemStringAttrOr(element, "textureIdBase", ""), mayBeInactive, -1));
}

Render::Texture* TextureOf(const TiXmlElement* element)
{
    const std::string id = Xml::ElemStringAttrOr(element, "textureId", "");
    return id.empty() ? nullptr : GameWidgets::GetTexture(id);
}

// Middle of a texture placed by its top left corner: a 200 by 100 texture at (10, 20) has its
// centre at (110, 70).
FPoint Centre(const FPoint& position, const Render::Texture* texture)
{
    return position +
           FPoint(float(GameWidgets::TextureWidth(texture)) * 0.5f, float(GameWidgets::TextureHeight(texture)) * 0.5f);
}

// Asks whether the text exists before fetching it; an unknown id gives an empty text.
TText TextOf(const std::string& id)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    return registry.IsTextExists(id) ? registry.GetText(id) : TText();
}

std::string PlainText(const std::string& id)
{
    TText text = TextOf(id);
    return text.ToString();
}

// How many texts "FishName" + sex + 1, 2, ... follow each other without a gap.
int CountNames(const std::string& sex)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    int n = 0;
    // The first gap ends the count: with numbers 1, 2, 3 and 5 present the result is 3, and text 5
    // is never picked as a name.
    while (registry.IsTextExists("FishName" + sex + std::to_string(n + 1)))
        ++n;
    return n;
}

// Scales the platform's random number by 32768, so 16384 becomes 0.5. Callers multiply the result
// by the size of the range they need.
float Unit()
{
    return float(Platform::Random()) / 32768.0f;
}

IPoint Mouse()
{
    return Core::GetInputSystem().GetMousePos();
}
} // namespace

// Gives null for an empty pointer or a popup of another class, so the result has to be checked.
// The popup stays owned by the shared pointer passed in.
StoreBuyPopup* AsStoreBuyPopup(const Bookmark::BuyPopupPtr& popup)
{
    return dynamic_cast<StoreBuyPopup*>(popup.get());
}

// Registers the factory through which popups are created as StoreBuyPopup but handed out as the
// base type; AsStoreBuyPopup gets back to the concrete class.
void InstallStoreBuyPopups()
{
    SetBuyPopupMaker([](const TiXmlElement* element, const std::string& bookmarkName, const IPoint& shift)
                     { return Bookmark::BuyPopupPtr(new StoreBuyPopup(element, bookmarkName, shift)); });
}

StoreBuyPopup::StoreBuyPopup(const TiXmlElement* element, const std::string& kind_, const IPoint& iconShift_)
    : iconShift(iconShift_), kind(kind_)
{
    if (kind == StoreKind::TANK)
        tankPicture = GameWidgets::GetTexture("TankBuyPopupTank");
    if (kind == StoreKind::BACKGROUND)
    {
        backgroundPreviewTexture = GameWidgets::GetTexture("BackgroundPreviewBackground");
        backgroundIconPos = PointOf(Child(element, "backgroundIconPos"));
    }
    popupName = Xml::ElemStringAttrOr(element, "name", "");
    if (popupName.empty())
        WriteError("Store: the buy popup of the bookmark " + kind + " has no name");
    // These three buttons, and the name box further down, are created for fish alone. For other
    // kinds the pointers stay empty, which is why the other methods test IsFish before touching
    // them.
    if (IsFish())
    {
        maleButton = MakeButton(Child(element, "maleButton"), true);
        femaleButton = MakeButton(Child(element, "femaleButton"), true);
        renameButton = MakeButton(Child(element, "renameButton"), false);
        newTankPopupName = Xml::ElemStringAttrOr(Child(element, "buyNewTankPopup"), "name", "");
    }
    buyButton = MakeButton(Child(element, "buyButton"), false);
    noButton = MakeButton(Child(element, "noButton"), false);
    xpStarTexture = TextureOf(Child(element, "xpStar"));
    if (const TiXmlElement* smile = Child(element, "smile"))
    {
        smileTexture = TextureOf(smile);
        smilePos = PointOf(smile);
    }
    backgroundTexture = TextureOf(Child(element, "background"));
    backgroundPos = PointOf(Child(element, "background"));
    contentBackgroundTexture = TextureOf(Child(element, "contentBackground"));
    contentBackgroundPos = PointOf(Child(element, "contentBackground"));
    // The centres need both position and texture, so they come after those are read. Update uses
    // the content centre as the target of the preview's flight.
    backgroundCentre = Centre(backgroundPos, backgroundTexture);
    contentBackgroundCentre = Centre(contentBackgroundPos, contentBackgroundTexture);
    if (IsFish())
    {
        nameEditBox.reset(new HandEditBox(Child(element, "nameEditBox")));
        editBoxBackgroundTexture = TextureOf(Child(element, "editBoxBackground"));
        editBoxBackgroundPos = PointOf(Child(element, "editBoxBackground"));
    }
    namePos = PointOf(Child(element, "nameText"));
    descriptionPos = PointOf(Child(element, "descriptionText"));
    pricePos = PointOf(Child(element, "price"));
    const TiXmlElement* experience = Child(element, "experience");
    experienceLabel.reset(new TextPrinter(Xml::ElemStringAttrOr(experience, "textId", ""), "", PointOf(experience)));
    GameInfo* game = GameInfo::Current();
    // Developer mode counts the names anew; otherwise they are counted once when the game data
    // brings no count.
    const bool developer = game && game->getGlobalBool("devMode", false);
    if (IsFish() && game)
        for (const char* sexName : {"Male", "Female"})
        {
            const std::string key = std::string("NumberOf") + sexName + "FishNames";
            // A missing key reads as -1 and so triggers the count. The result is stored under
            // "NumberOfMaleFishNames" or "NumberOfFemaleFishNames", where GetRandomFishName looks
            // it up.
            if (developer || game->getGlobalInt(key, -1) < 0)
                game->setGlobalInt(key, CountNames(sexName));
        }
    // Strength of a warning: it rises from 0 to 1 over the first 0.4 of the track and then holds.
    // The gradient is calculated once all keys are in. Update runs along the track forwards and
    // then backwards, so one curve serves both fading in and fading out.
    warningTrack.AddKey(0.0f, 0.0f);
    warningTrack.AddKey(0.4f, 1.0f);
    warningTrack.AddKey(1.0f, 1.0f);
    warningTrack.CalculateGradient(false);
    noMoneyText = TextOf("Store_NoMoney");
    noShellsText = TextOf("Store_NoShells");
}

StoreBuyPopup::~StoreBuyPopup() = default;

bool StoreBuyPopup::IsFish() const
{
    return kind == StoreKind::FISH;
}

// Gathers the buttons that exist for this kind, so the mouse methods can call each entry without a
// null check.
std::vector<boost::shared_ptr<UsualButton>> StoreBuyPopup::Children() const
{
    std::vector<boost::shared_ptr<UsualButton>> children;
    if (IsFish())
        children = {renameButton, femaleButton, maleButton};
    children.push_back(buyButton);
    children.push_back(noButton);
    return children;
}

void StoreBuyPopup::SetState(int newState)
{
    if (newState == state)
        return;
    // Progress is set to a starting value only if no animation is under way. Turning round at 0.3
    // goes on from 0.3, so the preview does not jump.
    const bool atEnd = progress <= 0.0f || progress >= 1.0f;
    if (newState == Bookmark::POPUP_OPENING && atEnd)
        progress = 0.0f;
    else if (newState == Bookmark::POPUP_CLOSING && atEnd)
        progress = 1.0f;
    else if (newState == Bookmark::POPUP_CLOSED)
    {
        contentIndex = -1;
        progress = 0.0f;
        // The content button outlives the popup's use of it, so its preview, its fish and its
        // price must be returned to their resting values here. The content pointer itself is kept.
        if (content)
        {
            content->previewOffset = math::Vector3(0.0f, 0.0f, 0.0f);
            content->previewScaleMultiplier = 1.0f;
            if (content->fishPreview)
            {
                content->fishPreview->previewOffset = content->previewOffset;
                content->fishPreview->previewScaleMultiplier = 1.0f;
            }
            if (content->button)
                content->button->ResetState();
            if (content->price)
            {
                content->price->SetTransition(0.0f);
                content->price->StopCoinAnimation();
            }
        }
    }
    state = newState;
}

void StoreBuyPopup::StartClosing()
{
    if (state == Bookmark::POPUP_CLOSING)
        return;
    // Progress keeps growing while the popup stands open: after 4 seconds it is about 10. Without
    // this reset to 1, closing would first have to count all of that down before anything moved.
    if (!(progress > 0.0f && progress < 1.0f))
        progress = 1.0f;
    state = Bookmark::POPUP_CLOSING;
}

void StoreBuyPopup::Update(float dt)
{
    // Progress is the share of OPENING_TIME that has passed: a dt of 0.1 adds 0.25, or takes it
    // away while closing.
    progress += (state == Bookmark::POPUP_CLOSING ? -dt : dt) / OPENING_TIME;
    if (state == Bookmark::POPUP_OPENING && progress > 1.0f)
        state = Bookmark::POPUP_OPEN;
    else if (state == Bookmark::POPUP_CLOSING && progress < 0.0f)
        SetState(Bookmark::POPUP_CLOSED);
    if (IsFish())
    {
        nameEditBox->Update(dt);
        renameButton->Update(dt);
        femaleButton->Update(dt);
        maleButton->Update(dt);
    }
    buyButton->Update(dt);
    noButton->Update(dt);
    // With no content there is nothing to move, and the warning timers stand still too.
    if (!content)
        return;
    // The clamp is needed because progress runs past 1 in an open popup and can dip below 0 on the
    // last closing step.
    const float e = ease(math::Clamp(0.0f, 1.0f, progress), 0.5f, 0.5f);
    easedProgress = e;
    if (content->price)
        content->price->SetTransition(e);
    // The preview travels from the button to the plate's content place, in front of the list.
    const FPoint buttonPos = content->button ? content->button->GetPosition() : FPoint();
    // The plate's centre is the target, with y reduced by 20 for every fish kind but the seahorse;
    // non-fish items get the 20 as well unless their fishKind says "seahorse".
    const float h = content->fishKind == "seahorse" ? 0.0f : 20.0f;
    const math::Vector3 d =
        math::Vector3(contentBackgroundCentre.x - buttonPos.x, contentBackgroundCentre.y - buttonPos.y, 0.0f) -
        math::Vector3(0.0f, h, 400.0f);
    // The offset is relative to the button: with the button at x 100 and the plate's centre at x
    // 400, an eased progress of 0.5 gives an x offset of 150. At 0 the preview sits on its card.
    content->previewOffset = d * e;
    // The preview's own travel d is subtracted, so that popupShift and the x and y of
    // previewOffset add up at full progress to the way from the button to backgroundIconPos, less
    // the scaled icon shift.
    const FPoint frameTarget =
        backgroundIconPos - buttonPos - Bookmark::backgroundIconShift * content->hoverScale - FPoint(d.x, d.y);
    content->popupShift = frameTarget * e;
    // Growth from 1 to 1.3, for example 1.15 at half way. The two ends are assigned outright, so
    // rounding cannot leave a slightly wrong size.
    if (e <= 0.0f)
        content->previewScaleMultiplier = 1.0f;
    else if (e >= 1.0f)
        content->previewScaleMultiplier = 1.3f;
    else
        content->previewScaleMultiplier = 1.0f + (1.3f - 1.0f) * e;
    // The live fish has its own copy of both values and must receive them on each update, or it
    // would stay behind the card's preview.
    if (content->fishPreview)
    {
        content->fishPreview->previewOffset = content->previewOffset;
        content->fishPreview->previewScaleMultiplier = content->previewScaleMultiplier;
    }
    // Warnings: the missing coins first, then the missing shells.
    float* timer = noMoneyTimer > 0.0f ? &noMoneyTimer : (noShellsTimer > 0.0f ? &noShellsTimer : nullptr);
    // A timer of 0 or less is off. The shells timer is not counted down while the coins warning
    // runs, so its warning follows in full.
    if (!timer)
    {
        warningFade = 1.0f;
        return;
    }
    *timer -= 0.75f * dt;
    // Folds the timer around 0.5, so the track is walked from 0 to 1 and back as the timer falls
    // from 1 to 0. A timer of 0.8 gives x 0.3 and track position 0.4, where the warning reaches
    // full strength; it begins to fade again at 0.2. At 0.75 per second the whole run takes about
    // 1.33 seconds.
    const float x = std::fabs(*timer - 0.5f);
    warningValue = warningTrack.GetValue(1.0f - 2.0f * x);
    warningFade = math::Clamp(0.0f, 1.0f, 1.0f - warningValue);
}

// Binds the popup to a card and starts the opening. A null content clears the binding and returns
// before the state is touched. Sex must be chosen before Rename is called further down, since the
// name depends on it.
void StoreBuyPopup::Open(const Bookmark::ContentButtonPtr& newContent, int index)
{
    noMoneyTimer = -1.0f;
    noShellsTimer = -1.0f;
    warningFade = 1.0f;
    contentIndex = index;
    backgroundPreview = true;
    tankPreview = true;
    content = newContent;
    if (!content)
        return;
    const FPoint buttonPos = content->button ? content->button->GetPosition() : FPoint();
    // The price's end point is given relative to the button, so the button's position is taken off
    // the popup's price position.
    if (content->price)
        content->price->SetEndPosition(GameWidgets::RoundPoint(pricePos - buttonPos));
    if (IsFish())
    {
        nameEditBox->SetFocus(true);
        // An even draw from 0 to 99: 50 and above gives a female, below that a male. The button of
        // the chosen sex is deactivated, leaving only the other one to be clicked.
        const int v = int(Unit() * 100.0f);
        const IPoint mouse = Mouse();
        if (v >= 50)
        {
            sex = "Female";
            femaleButton->Deactivate();
            maleButton->Activate(mouse);
        }
        else
        {
            sex = "Male";
            maleButton->Deactivate();
            femaleButton->Activate(mouse);
        }
    }
    if (content->price)
    {
        // Stopping first makes the coin animation start over even if hovering over the card had
        // already set it going.
        content->price->StopCoinAnimation();
        content->price->StartCoinAnimation();
    }
    if (state != Bookmark::POPUP_OPENING)
    {
        // Opening again during a closing continues from the current progress; from either end it
        // starts at 0.
        if (!(progress > 0.0f && progress < 1.0f))
            progress = 0.0f;
        state = Bookmark::POPUP_OPENING;
    }
    ++openings;
    WriteMessage("Store: the buy popup opens for " + kind + " " + content->content.id);
    // Names left from an earlier opening may belong to the other sex or have been given to a fish
    // since, so the pool is emptied before Rename draws from it.
    namePool.clear();
    GameInfo* game = GameInfo::Current();
    const StoreContent& item = content->content;
    if (IsFish())
    {
        Rename();
        // Experience follows from the price: a rate of 0.5 and a price of 30 show " 15". Without a
        // game the rate is 0.
        const float rate = game ? game->getGlobalFloat("FishPriceToExp", 0.0f) : 0.0f;
        experienceLabel->text = " " + std::to_string(math::Round(rate * float(item.price)));
        experienceLabel->UpdateAlignment();
        nameText = TextOf("SpeciesFish_" + std::to_string(content->fishSpeciesId));
        descriptionText = TextOf("DescriptionFish_" + std::to_string(content->fishSpeciesId));
    }
    else if (kind == StoreKind::PLANT || kind == StoreKind::BEAUTY)
    {
        const std::string id = item.id;
        const int experience = game ? game->GetDecorationDescription(id).buyExp : 0;
        experienceLabel->text = " " + std::to_string(experience);
        experienceLabel->UpdateAlignment();
        nameText = TextOf("DecorationName_" + id);
        descriptionText = TextOf("DecorationDescription_" + id);
    }
    else if (kind == StoreKind::TANK)
    {
        // Ids count from 1 and the tank list from 0, so "3" looks at index 2. Text that is not a
        // number gives -1 and counts as not bought.
        const int tankIndex = std::atoi(item.id.c_str()) - 1;
        PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
        const bool bought = player && tankIndex >= 0 && tankIndex < int(player->tanks.size()) &&
                            player->tanks[size_t(tankIndex)].bought;
        if (!bought)
        {
            nameText = TextOf("StoreBuyPopup_BuyTank");
            tankLabel.reset(
                new TextPrinter("StoreBuyPopup_BuyTank", PlainText("StoreBuyPopup_BuyTank") + " " + item.id, namePos));
            descriptionText = TextOf("StoreBuyPopup_BuyingDescription");
        }
    }
    else if (kind == StoreKind::BACKGROUND)
    {
        const int experience = game ? game->FindBackground(item.id).buyingExperience : 0;
        experienceLabel->text = " " + std::to_string(experience);
        experienceLabel->UpdateAlignment();
        nameText = TextOf("NameBackground_" + item.id);
        descriptionText = TextOf("DescriptionBackground_" + item.id);
    }
    // A step of zero time places the preview and the price for the starting progress at once,
    // without advancing the animation.
    Update(0.0f);
}

// Draws a name without repeating one until the pool runs out, then refills it. Names already used
// in the current tank are left out. If no name remains, or none was counted, the result is an
// empty string.
std::string StoreBuyPopup::GetRandomFishName()
{
    if (namePool.empty())
    {
        GameInfo* game = GameInfo::Current();
        const int count = game ? game->getGlobalInt("NumberOf" + sex + "FishNames", 0) : 0;
        std::set<std::string> taken;
        if (PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr)
            if (TankInfo* tank = player->GetCurrentTankInfo())
                taken = tank->GetFishNames();
        for (int n = 1; n <= count; ++n)
        {
            const std::string name = PlainText("FishName" + sex + std::to_string(n));
            if (!taken.count(name))
                namePool.push_back(name);
        }
    }
    if (namePool.empty())
        return std::string();
    // With 4 names and a draw of 0.6 the product 2.4 picks index 2. The upper bound keeps the
    // index inside the pool if the product reaches its size.
    const size_t k = std::min(namePool.size() - 1, size_t(Unit() * float(namePool.size())));
    const std::string name = namePool[k];
    // Removing the drawn name is what keeps repeated renaming from offering it again straight
    // away.
    namePool.erase(namePool.begin() + std::ptrdiff_t(k));
    return name;
}

// Keeps the name in fishName and sends the same text to the edit box as a message, so both start
// out equal.
void StoreBuyPopup::Rename()
{
    fishName = GetRandomFishName();
    Message text(nameEditBox->GetName(), "SetText");
    text.getVariables().setString("text", fishName);
    nameEditBox->AcceptMessage(text);
}

void StoreBuyPopup::ChooseSex(const std::string& newSex)
{
    // The pool holds names of the old sex, so it is cleared and the new sex set before Rename
    // refills it.
    namePool.clear();
    sex = newSex;
    Rename();
    WriteMessage("Store: the fish to buy is " + sex);
    const IPoint mouse = Mouse();
    if (sex == "Male")
    {
        femaleButton->Activate(mouse);
        maleButton->Deactivate();
    }
    else
    {
        maleButton->Activate(mouse);
        femaleButton->Deactivate();
    }
}

bool StoreBuyPopup::MouseDown(const IPoint& point)
{
    bool taken = false;
    // The call stands left of the "or", so every button receives the press even after one has
    // taken it. Swapping the operands would cut the later ones off.
    for (const boost::shared_ptr<UsualButton>& child : Children())
        taken = child->MouseDown(point) || taken;
    return taken;
}

void StoreBuyPopup::MouseMove(const IPoint& point)
{
    for (const boost::shared_ptr<UsualButton>& child : Children())
        child->MouseMove(point);
}

// All buttons get the release, but only the no button's answer is returned; releases taken by the
// others do not show in the result.
bool StoreBuyPopup::MouseUp(const IPoint& point)
{
    bool result = false;
    for (const boost::shared_ptr<UsualButton>& child : Children())
    {
        const bool up = child->MouseUp(point);
        if (child == noButton)
            result = up;
    }
    return result;
}

// The highest state among the buttons wins, with 0 as the floor.
int StoreBuyPopup::GetHoverState(const IPoint& point)
{
    int hover = 0;
    for (const boost::shared_ptr<UsualButton>& child : Children())
        hover = std::max(hover, child->GetHoverState(point));
    return hover;
}
