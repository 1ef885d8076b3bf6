/*
 * Runs the strip where the player picks a tank background: a scrolling list of preview buttons, a
 * row of upgrade panels for the shown background, a hint and a close button. Load builds all of it
 * and must come first, as the other methods use list and closeButton untested. Clicking a bought
 * background tells the tank and sets switching; Update then waits until the old upgrade panels are
 * gone and builds the new row. Clicking one that is not bought opens the store. hintHidden runs
 * from 0, hint fully visible, to 1, hidden.
 */
#include "game/screen/BackgroundsPanel.h"

#include "Core/InputSystemImpl.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/CommonDescriptions.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/ScreenImpl.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <cmath>

namespace
{
// Null without a game or a current player, so callers test the result.
PlayerInfo* Player()
{
    GameInfo* info = GameInfo::Current();
    return info ? info->CurrentPlayerInfo() : nullptr;
}

FPoint ChildFPoint(const TiXmlElement* element, const char* child)
{
    const TiXmlElement* e = element ? element->FirstChildElement(child) : nullptr;
    return FPoint(Xml::ElemFloatAttrOr(e, "x", 0.0f), Xml::ElemFloatAttrOr(e, "y", 0.0f));
}

// (0, 1, 0, 1) of the used part of a texture's image.
void DrawTextureAt(Render::Texture* texture, const FPoint& at)
{
    if (texture)
        texture->DrawFPoint(at);
}

// Moves left by half the width and adds half the height to y: a text of 80 by 20 centred on (100,
// 50) is drawn at (60, 60).
void DrawCentredText(const TTextPtr& text, const FPoint& centre)
{
    if (!text)
        return;
    const IPoint size = text->GetSize();
    text->Draw(centre.x - float(size.x) * 0.5f, centre.y + float(size.y) * 0.5f);
}

// BuildList puts this before the background name to form the button name, and AcceptMessage cuts
// it off again, so both must use the same prefix.
const char* const LIST_PREFIX = "ListButton";
} // namespace

// BackgroundsListButton

BackgroundsListButton::BackgroundsListButton(const std::string& name, const IPoint& position,
                                             const std::string& backgroundName_)
    : Button(name, position.x, position.y, true, 0), backgroundName(backgroundName_)
{
    previewShadow = GameWidgets::GetTexture("BackgroundsListButtonPreviewShadow");
    previewFrame = GameWidgets::GetTexture("BackgroundsListButtonPreviewFrame");
    GameInfo* info = GameInfo::Current();
    if (info)
        preview = GameWidgets::GetTexture(info->FindBackground(backgroundName).previewTextureId);
    lockUp = GameWidgets::GetTexture("BackgroundsLockUp");
    lockDown = GameWidgets::GetTexture("BackgroundsLockDown");
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // Each button makes its own copy of the two texts instead of drawing the registry's object.
    if (TTextPtr unlock = registry.GetTextPtr("Backgrounds_UnlockText"))
        unlockText.reset(new TText(*unlock));
    if (TTextPtr buy = registry.GetTextPtr("Backgrounds_BuyText"))
        buyText.reset(new TText(*buy));
    nameTextId = "NameBackground_" + backgroundName;
    previewUV = GameWidgets::ImageUV(preview);
    shadowUV = GameWidgets::ImageUV(previewShadow);
    // SetState and UpdateEx use these four values untested, so they have to exist before
    // RefreshState activates or deactivates the button.
    scale.reset(new SmoothChangable<float>(1.0f, 0.15f, 0.5f, 0.5f, false));
    tint.reset(new SmoothChangable<Color>(baseTint, 0.15f, 0.5f, 0.5f, false));
    overlay.reset(new SmoothChangable<Color>(Color(255, 255, 255, 0), 0.15f, 0.5f, 0.5f, false));
    shadowDistance.reset(new SmoothChangable<float>(baseShadowDistance, 0.15f, 0.5f, 0.5f, false));
    RefreshState();
    if (!bought && locked)
        Deactivate();
    if (info)
        info->SetVariableText("temp:UnlockLevel", "");
}

// One asker serves all the buttons. It is empty until SetTooltipAsker is called, which is why
// UpdateEx tests it before use.
BackgroundsListButton::TooltipAsker& BackgroundsListButton::Asker()
{
    static TooltipAsker asker;
    return asker;
}

void BackgroundsListButton::SetTooltipAsker(TooltipAsker asker)
{
    Asker() = std::move(asker);
}

// Works out bought and locked again from the player and the rank. Both are set before the button
// is activated or deactivated, because SetState reads bought to choose the inactive look.
void BackgroundsListButton::RefreshState()
{
    PlayerInfo* player = Player();
    GameInfo* info = GameInfo::Current();
    bought = player && player->IsBackgroundBought(backgroundName);
    const int rank = info ? info->getLocalInt("Rank", 0) : 0;
    // The minimum rank itself is enough: with minRank 5, rank 4 is locked and rank 5 is not. The
    // flag ignores ownership, so a bought background can be locked too, and the code below
    // therefore tests bought first.
    locked = info && rank < info->FindBackground(backgroundName).minRank;
    if (bought || !locked)
        Activate(IPoint(-1, -1));
    else
        Deactivate();
    if (locked)
        lockAlpha = 1.0f;
}

bool BackgroundsListButton::SetState(int state)
{
    // An unchanged state returns early, so the running transitions are not given their targets
    // again.
    if (state == _state)
        return false;
    struct Look
    {
        float shadow;
        Color overlay;
        Color tint;
        float scale;
    };
    Look look;
    switch (state)
    {
    case STATE_OVER:
        look = {6.0f, Color(255, 255, 255, 50), Color(255, 255, 255, 255), 0.98f};
        break;
    case STATE_DOWN:
        look = {2.0f, Color(0, 0, 0, 30), Color(170, 170, 170, 255), 0.92f};
        break;
    case STATE_INACTIVE:
        // Inactive has two meanings. A bought background is the selected one and grows to 1.1 at
        // full brightness; one that is not bought is locked and gets a dim, bluish tint at 0.95.
        look = bought ? Look{7.0f, Color(255, 255, 255, 50), Color(255, 255, 255, 255), 1.1f}
                      : Look{4.0f, Color(255, 255, 255, 0), Color(155, 170, 210, 255), 0.95f};
        break;
    default:
        look = {baseShadowDistance, Color(255, 255, 255, 0), baseTint, 0.95f};
        break;
    }
    // Only the targets change here; UpdateEx moves the drawn values towards them.
    shadowDistance->ChangeTo(look.shadow);
    overlay->ChangeTo(look.overlay);
    tint->ChangeTo(look.tint);
    scale->ChangeTo(look.scale);
    return Button::SetState(state);
}

// Advances the transitions and the lock fade. The caller passes in mayShowTooltip whether the
// mouse is inside the list's window, since a button scrolled out of view could still pass HitTest.
void BackgroundsListButton::UpdateEx(float dt, bool mayShowTooltip)
{
    Button::Update(dt);
    scale->Update(dt);
    tint->Update(dt);
    overlay->Update(dt);
    shadowDistance->Update(dt);
    // A selected button (scale above 1) rises a little.
    const float s = scale->GetValue();
    // The selected scale of 1.1 gives a shift of 3, and any scale up to 1 gives 0.
    // BackgroundsPanel::Update replaces only the x part of the shift and keeps this y.
    _shift.y = s > 1.0f ? (s - 1.0f) * 30.0f : 0.0f;
    TooltipAsker& asker = Asker();
    if (mayShowTooltip && asker && HitTest(Core::GetInputSystem().GetMousePos()))
    {
        asker(nameTextId, GameWidgets::RoundPoint(GetPosition() + FPoint(0.0f, 48.0f)), 3, 0.05f, "Store",
              IPoint(-28, -24), 0.75f);
    }
    // Once unlocked, the lock fades out in about a third of a second, as 3 times dt is taken off
    // per update. A locked button stays at 1.
    if (!locked)
        lockAlpha = std::max(0.0f, lockAlpha - 3.0f * dt);
    else
        lockAlpha = 1.0f;
}

bool BackgroundsListButton::HitTest(const IPoint& point)
{
    const FPoint at = GetPosition();
    // The position is the button's centre, so half the shadow's size turns the point into a pixel
    // of that texture. With a shadow of 200 by 100 centred on (300, 400), the point (210, 360)
    // becomes (10, 10). The current scale is not considered.
    const IPoint local(point.x - int(std::lround(at.x)) + GameWidgets::TextureWidth(previewShadow) / 2,
                       point.y - int(std::lround(at.y)) + GameWidgets::TextureHeight(previewShadow) / 2);
    return GameWidgets::IsOpaqueAt(previewShadow, local);
}

bool BackgroundsListButton::MouseDown(const IPoint& point)
{
    // Only adds the sound; the press goes on to Button in either case.
    if (locked && HitTest(point))
        GameWidgets::PlaySample("LockClick");
    return Button::MouseDown(point);
}

// Draws the preview at the shadow's size in the given colour. Draw calls it twice, for the tint
// and for the overlay, after it has tested Render::device, which is used untested here.
void BackgroundsListButton::DrawMaskedPreview(const Color& color)
{
    const float w = float(GameWidgets::TextureWidth(previewShadow));
    const float h = float(GameWidgets::TextureHeight(previewShadow));
    Render::BeginColor(color);
    GameInfo* info = GameInfo::Current();
    if (info && info->getGlobalBool("UseMultitexturing", false) && previewShadow && preview)
    {
        // Two textures share one rectangle, the shadow in the first unit and the preview in the
        // second, each with its own coordinates. Without multitexturing the preview is drawn alone
        // as a full rectangle.
        previewShadow->Bind(0, 0);
        preview->Bind(1, 512);
        Render::DrawRectTexCoords(0.0f, 0.0f, w, h, shadowUV.xStart, shadowUV.xEnd, shadowUV.yStart, shadowUV.yEnd,
                                  previewUV.xStart, previewUV.xEnd, previewUV.yStart, previewUV.yEnd);
        // Keeps the second texture from staying bound for whatever is drawn next.
        Render::device->UnbindTextures(false);
    }
    else if (preview)
    {
        preview->Bind(0, 0);
        Render::DrawRect(0.0f, 0.0f, w, h, previewUV.xStart, previewUV.xEnd, previewUV.yStart, previewUV.yEnd);
    }
    Render::EndColor();
}

void BackgroundsListButton::Draw()
{
    if (!Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const FPoint at = GetPosition();
    const float s = scale->GetValue();
    // Turns the light's direction round by half a circle, so the shadow falls away from it. A
    // lightAngle of 180 moves the shadow along positive x, and 270 along positive y.
    const float a = (lightAngle - 180.0f) * math::PI / 180.0f;
    if (previewShadow)
    {
        device.PushMatrix();
        device.Translate(math::Vector3(at.x + std::cos(a) * shadowDistance->GetValue(),
                                       at.y + std::sin(a) * shadowDistance->GetValue(), 0.0f));
        // Scaling comes after the move to the shadow's place and before the step back by half the
        // size. The button thus grows around its centre, and the shadow distance is not scaled.
        device.ScaleUniform(s);
        device.Translate(math::Vector3(-float(GameWidgets::TextureWidth(previewFrame)) * 0.5f,
                                       -float(GameWidgets::TextureHeight(previewFrame)) * 0.5f, 0.0f));
        Render::BeginColor(Color(0, 0, 0, 150));
        previewShadow->DrawIPoint(IPoint(0, 0));
        Render::EndColor();
        device.PopMatrix();
    }
    device.PushMatrix();
    device.Translate(math::Vector3(at.x, at.y, 0.0f));
    device.ScaleUniform(s);
    device.Translate(math::Vector3(-float(GameWidgets::TextureWidth(previewShadow)) * 0.5f,
                                   -float(GameWidgets::TextureHeight(previewShadow)) * 0.5f, 0.0f));
    // The lock is drawn in two parts with the picture between them: this one before the preview,
    // which can cover it, and lockUp after the frame, on top.
    if (!bought && lockAlpha > 0.0f && lockDown)
    {
        Render::BeginAlpha(lockAlpha);
        lockDown->DrawIPoint(IPoint(100, -6));
        Render::EndAlpha();
    }
    DrawMaskedPreview(tint->GetValue());
    // The overlay is the same preview added over itself, which brightens the button under the
    // mouse. Alpha blending must be set again before the frame and the texts are drawn.
    device.SetBlendMode(Render::BLEND_ADD);
    DrawMaskedPreview(overlay->GetValue());
    device.SetBlendMode(Render::BLEND_ALPHA);
    DrawTextureAt(previewFrame, FPoint(0.0f, 0.0f));
    if (!bought)
    {
        const FPoint c(float(GameWidgets::TextureWidth(previewFrame) / 2),
                       float(GameWidgets::TextureHeight(previewFrame) / 2));
        if (lockAlpha > 0.0f)
        {
            Render::BeginAlpha(lockAlpha);
            DrawTextureAt(lockUp, FPoint(100.0f, -17.0f));
            // The variable is shared by the whole list, so each button writes its own rank just
            // before drawing the text.
            if (GameInfo* info = GameInfo::Current())
                info->SetVariableText("temp:UnlockLevel", std::to_string(info->FindBackground(backgroundName).minRank));
            DrawCentredText(unlockText, c);
            Render::EndAlpha();
        }
        // The two texts cross-fade: at a lockAlpha of 0.25 the unlock text has alpha 0.25 and the
        // buy text 0.75.
        if (lockAlpha < 1.0f)
        {
            Render::BeginAlpha(1.0f - lockAlpha);
            DrawCentredText(buyText, c);
            Render::EndAlpha();
        }
    }
    device.PopMatrix();
}

// BackgroundsPanel

BackgroundsPanel::BackgroundsPanel() : Panel(0) {}

BackgroundsPanel::~BackgroundsPanel() = default;

// Asks the current tank, not this panel's selection, and gives an empty string without a player or
// tank.
std::string BackgroundsPanel::ShownBackground()
{
    PlayerInfo* player = Player();
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    return tank ? tank->GetShownBackground() : std::string();
}

void BackgroundsPanel::Load(const TiXmlElement* element)
{
    // The message below goes to Panel::AcceptMessage by its full name, because this class's own
    // version uses list and closeButton, which are created further down.
    Panel::Load(element);
    // Starts hidden.
    Panel::AcceptMessage(Message("Set_DISAPPEARED"));
    _name = "BackgroundsPanel";
    auto child = [element](const char* n) { return element ? element->FirstChildElement(n) : nullptr; };
    bottomTexture = GameWidgets::GetTexture(Xml::ElemStringAttrOr(child("bottom"), "textureId", ""));
    bottomPos = ChildFPoint(element, "bottom");
    topTexture = GameWidgets::GetTexture(Xml::ElemStringAttrOr(child("top"), "textureId", ""));
    topPos = ChildFPoint(element, "top");
    const TiXmlElement* close = child("closeButton");
    closeButton.reset(new UsualButton("closeDesignBackgroundMode",
                                      IPoint(Xml::ElemIntAttrOr(close, "x", 0), Xml::ElemIntAttrOr(close, "y", 0)),
                                      3.0f, Xml::ElemStringAttrOr(close, "textureIdBase", ""), false, 0));
    list.reset(new SmoothScrollableList(0, 0, PanelPosition(), child("list")));
    BuildList();
    BuildUpgradePanels();
    hintText = Core::ResourceRegistry::Instance().GetTextPtr("PreviewUpgradeText");
    upgradeHovered = false;
    hintHidden = 1.0f;
}

void BackgroundsPanel::BuildList()
{
    PlayerInfo* player = Player();
    GameInfo* info = GameInfo::Current();
    const int n = player ? int(player->backgroundsBought.size()) : 0;
    list->SetItemCount(n);
    // Centres a short list: with 5 visible places and 3 items it moves by one item step, with 2
    // items by one and a half. A list that fills the window is not moved.
    centring = list->GetShift() * (float(std::max(0, list->GetVisibleCount() - n)) * 0.5f);
    listButtons.clear();
    if (!info)
        return;
    const std::string shown = ShownBackground();
    const std::vector<std::string>& names = info->GetPurchasableBackgrounds();
    for (size_t i = 0; i < names.size(); ++i)
    {
        const FPoint at = list->GetItemPosition(int(i)) + centring + PanelPosition();
        BackgroundsListButtonPtr button(
            new BackgroundsListButton(LIST_PREFIX + names[i], IPoint(int(at.x), int(at.y)), names[i]));
        // The shown background starts as the selected one. Its index is kept so that AcceptMessage
        // can make the button clickable again when another is chosen.
        if (names[i] == shown)
        {
            button->Deactivate();
            selectedIndex = int(i);
        }
        listButtons.push_back(button);
    }
}

// Replaces the upgrade row with one for the background the tank shows now. It runs at load, when
// the strip appears again, and when Update finds the old row gone after a switch.
void BackgroundsPanel::BuildUpgradePanels()
{
    // Cleared before the early return, so Update does not keep waiting for a switch when there is
    // no game.
    switching = false;
    upgradePanels.clear();
    appearedCount = 0;
    appearTimer.reset(new PeriodicEvent(0.05f));
    GameInfo* info = GameInfo::Current();
    if (!info)
        return;
    const std::string shown = ShownBackground();
    const BackgroundDescription& description = info->FindBackground(shown);
    const TiXmlElement* element = CommonDescriptionElement("tankBackgroundUpgradePanel");
    hintPos = ChildFPoint(element, "TextPos");
    const int count = int(description.upgrades.size());
    // Rows of more than three use a narrower step. Three upgrades without a "Default" entry stand
    // at -122, 0 and 122, and four at -157.5, -52.5, 52.5 and 157.5.
    const FPoint step = count > 3 ? FPoint(105.0f, 0.0f) : FPoint(122.0f, 0.0f);
    const FPoint start = step * (-float(count - 1) * 0.5f);
    int k = 0;
    for (const BackgroundUpgrade& upgrade : description.upgrades)
    {
        if (upgrade.name == "Default")
            continue;
        BackgroundUpgradePanelPtr panel(new BackgroundUpgradePanel(shown, upgrade.name, start + step * float(k)));
        panel->Load(element);
        // New panels start out hidden; Update brings them in one at a time.
        panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
        upgradePanels.push_back(panel);
        ++k;
    }
}

// Called after anything that can change ownership or rank. It reads the stored hint counter again
// and lets each button work out its state.
void BackgroundsPanel::Refresh()
{
    hintCounted = false;
    GameInfo* info = GameInfo::Current();
    hintDisabled = info && info->getLocalInt("BackUpgrHintCounter", 0) > 2;
    for (const BackgroundsListButtonPtr& button : listButtons)
    {
        button->UpdateEx(0.001f, false);
        button->RefreshState();
    }
}

IRect BackgroundsPanel::ClipRect() const
{
    // Without a list the rectangle is empty, and InClip then rejects every point.
    IRect clip = list ? list->GetClippingRect() : IRect(0, 0, 0, 0);
    clip.x += _position.x;
    clip.y += _position.y;
    return clip;
}

bool BackgroundsPanel::InClip(const IPoint& point) const
{
    const IRect clip = ClipRect();
    // Left and top edges belong to the window, right and bottom do not: with x 100 and width 50,
    // 149 is inside and 150 outside.
    return point.x >= clip.x && point.x < clip.x + clip.width && point.y >= clip.y && point.y < clip.y + clip.height;
}

void BackgroundsPanel::Update(float dt)
{
    if (!switching)
    {
        const int fired = appearTimer ? appearTimer->Update(dt) : 0;
        // Brings in at most one panel per update, even if the timer fired several times in a long
        // frame, so the row always appears one after another.
        if (fired > 0 && appearedCount < int(upgradePanels.size()))
        {
            upgradePanels[size_t(appearedCount)]->AcceptMessage(Message("Set_STATE_APPEARANCE"));
            ++appearedCount;
        }
    }
    else
    {
        // Starts as true, so an empty row counts as gone and the new one is built at once.
        bool allGone = true;
        for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
            allGone = allGone && panel->IsDisappearanceFinished();
        if (allGone)
            BuildUpgradePanels();
    }
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    upgradeHovered = false;
    // An empty row also counts as all bought, which keeps the hint hidden when there is nothing to
    // preview.
    bool allBought = true;
    for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
    {
        panel->Update(dt);
        // A panel that is sliding can pass under a resting mouse, so its button needs the position
        // without any mouse event.
        if (panel->GetAppearanceState() != STATE_SHOWN)
            panel->MouseMove(mouse);
        if (panel->HitTest(mouse))
            upgradeHovered = true;
        if (!panel->IsBought())
            allBought = false;
    }
    Panel::Update(dt);
    list->Update(dt, PanelPosition());
    const bool inside = InClip(mouse);
    for (const BackgroundsListButtonPtr& button : listButtons)
    {
        // Scrolling moves the buttons against the list position: a step of 120 at position 1.5
        // gives -180. The y part belongs to the button's own rise.
        button->SetShift(FPoint(list->GetShift().x * -list->GetPosition(), button->GetShift().y));
        button->UpdateEx(dt, inside);
        // As with the panels, a moving list changes which button lies under a still mouse.
        if (list->IsMoving() && inside)
            button->MouseMove(mouse);
    }
    closeButton->UpdateAt(dt, PanelPosition());
    // Comes after the loop over the panels, which sets upgradeHovered and allBought for this
    // frame.
    UpdateHint(dt, allBought);
}

void BackgroundsPanel::UpdateHint(float dt, bool allBought)
{
    if (hintDisabled)
    {
        hintHidden = 1.0f;
        return;
    }
    GameInfo* info = GameInfo::Current();
    // The hint shows only while no unbought upgrade is hovered, something is left to buy, the tank
    // layer is the main one and the tutorial step has been shown.
    const bool toHide = upgradeHovered || allBought || Core::GetScreenImpl().getMainLayerName() != "TankLayer" ||
                        !info || !info->TutorialWasShow("BackgroundsUpgade");
    if (toHide)
    {
        if (hintHidden < 1.0f)
        {
            hintHidden = std::min(1.0f, hintHidden + 3.0f * dt);
            // Counts one showing when the hint is more than half hidden. hintCounted stops later
            // frames of the same fade from counting again.
            if (hintHidden > 0.5f && !hintCounted && info)
            {
                hintCounted = true;
                const int c = info->getLocalInt("BackUpgrHintCounter", 0);
                if (c >= 2)
                    hintDisabled = true;
                else
                    info->setLocalInt("BackUpgrHintCounter", c + 1);
            }
        }
    }
    else if (hintHidden > 0.0f)
    {
        // Appears slowly, in 2.5 seconds, while hiding takes a third of a second. Only a hint that
        // became more than 80 percent visible can be counted again.
        hintHidden = std::max(0.0f, hintHidden - 0.4f * dt);
        if (hintHidden < 0.2f)
            hintCounted = false;
    }
}

void BackgroundsPanel::BeginDraw(IPoint& /*offset*/, float /*factor*/)
{
    BackgroundUpgradePanel* open = nullptr;
    for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
    {
        if (panel->IsPopupOpen())
        {
            // The panel with the open popup is held back and drawn after the other panels and the
            // hint, so that it lies over them while it grows.
            open = panel.get();
            continue;
        }
        IPoint origin(0, 0);
        panel->BeginDraw(origin, 1.0f);
    }
    if (hintHidden < 1.0f && !upgradePanels.empty() && Render::device && hintText)
    {
        Render::device->PushMatrix();
        // The hint takes the first panel's appearance shift, so it slides in and out together with
        // the row.
        const FPoint shift = upgradePanels.front()->GetAppearanceShift();
        Render::device->Translate(math::Vector3(shift.x, shift.y, 0.0f));
        Render::BeginAlpha(1.0f - hintHidden);
        hintText->Draw(hintPos.x, hintPos.y);
        Render::EndAlpha();
        Render::device->PopMatrix();
    }
    if (open)
    {
        IPoint origin(0, 0);
        open->BeginDraw(origin, 1.0f);
    }
    IPoint origin(0, 0);
    Panel::BeginDraw(origin, 1.0f);
}

void BackgroundsPanel::Draw(IPoint& /*offset*/, float /*factor*/)
{
    if (!Render::device)
        return;
    DrawTextureAt(bottomTexture, PanelPosition() + bottomPos);
    if (!listButtons.empty())
    {
        const IRect clip = ClipRect();
        // Keeps partly scrolled buttons inside the list's window. The top texture is drawn after
        // the clip is removed and lies over their edges.
        Render::device->PushClipRect(clip, true, true, true, true);
        for (const BackgroundsListButtonPtr& button : listButtons)
        {
            const float x = button->GetPosition().x;
            // Skips buttons well outside the window. With clip x 100 and width 400, centres from
            // 40 up to but not including 560 are drawn, so a button showing only its edge is kept.
            if (x >= float(clip.x - 60) && x < float(clip.x + clip.width + 60))
                button->Draw();
        }
        Render::device->PopClipRect();
    }
    DrawTextureAt(topTexture, PanelPosition() + topPos);
    list->Draw();
    closeButton->Draw();
}

// The first control to take the press ends the search: upgrade panels, then the list, then its
// buttons inside the window, then the close button. A strip that is leaving takes none.
bool BackgroundsPanel::MouseDown(IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
        if (panel->MouseDown(point))
            return true;
    if (list->MouseDown(point))
        return true;
    if (InClip(point))
        for (const BackgroundsListButtonPtr& button : listButtons)
            if (button->MouseDown(point))
                return true;
    return closeButton->MouseDown(point);
}

// Adds the close button, the upgrade buttons and the background buttons, each with its names, hit
// test, position and whether it takes a press now. The hit tests hold plain pointers to the
// buttons, so the entries must not be used after the row or the list is rebuilt.
void BackgroundsPanel::ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls)
{
    if (closeButton)
        controls.push_back(GameWidgets::ListedButton(*closeButton, FPoint(), takesPress && !closeButton->IsInactive()));
    for (size_t index = 0; index < upgradePanels.size(); ++index)
    {
        BackgroundUpgradePanel* upgrade = upgradePanels[index].get();
        UsualButton* button = upgrade ? upgrade->GetButton().get() : nullptr;
        if (!button)
            continue;
        // The button's hit test works without the row offset, which is why the offset is given
        // separately, matching what BackgroundUpgradePanel::Relative takes off.
        controls.push_back(GameWidgets::Listed(
            {upgrade->GetUpgradeName(), "upgrade" + std::to_string(index), button->GetName()},
            [button](const IPoint& point) { return button->HitTest(point); },
            GameWidgets::RoundPoint(button->GetPosition()), upgrade->GetOffset(),
            takesPress && upgrade->GetAppearanceState() == Panel::STATE_SHOWN && !upgrade->IsBought() &&
                !upgrade->IsPopupOpen() && !button->IsInactive()));
    }
    for (size_t index = 0; index < listButtons.size(); ++index)
        if (BackgroundsListButton* button = listButtons[index].get())
            controls.push_back(GameWidgets::Listed(
                {button->GetName(), "background" + std::to_string(index)},
                [this, button](const IPoint& point) { return IsInListWindow(point) && button->HitTest(point); },
                GameWidgets::RoundPoint(button->GetPosition()), FPoint(), takesPress && !button->IsInactive()));
}

void BackgroundsPanel::MouseMove(const IPoint& point)
{
    for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
        panel->MouseMove(point);
    list->MouseMove(point);
    closeButton->MouseMove(point);
    const bool inside = InClip(point);
    // A button in the over state also hears of moves outside the window; otherwise it would stay
    // highlighted once the mouse has left.
    for (const BackgroundsListButtonPtr& button : listButtons)
        if (inside || button->GetState() == Button::STATE_OVER)
            button->MouseMove(point);
}

void BackgroundsPanel::MouseUp(const IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return;
    for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
        panel->MouseUp(point);
    // Tested before the list itself gets the release below. While the list is pressed, as when it
    // is dragged, letting go over a button must not click it.
    if (!list->IsPressed() && InClip(point))
        for (const BackgroundsListButtonPtr& button : listButtons)
            button->MouseUp(point);
    list->MouseUp(point);
    closeButton->MouseUp(point);
}

void BackgroundsPanel::MouseWheel(int steps)
{
    // The wheel scrolls only over the strip's opaque parts, the close button or an unbought
    // upgrade.
    if (HitTest(Core::GetInputSystem().GetMousePos()))
        list->MouseWheel(steps);
}

bool BackgroundsPanel::HitTest(const IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
        if (panel->HitTest(point))
            return true;
    auto opaque = [&](Render::Texture* texture, const FPoint& at)
    {
        const FPoint origin = PanelPosition() + at;
        // Transparent pixels of the two textures let the mouse through to what lies behind.
        return GameWidgets::IsOpaqueAt(texture, IPoint(point.x - int(origin.x), point.y - int(origin.y)));
    };
    return opaque(bottomTexture, bottomPos) || opaque(topTexture, topPos) || closeButton->HitTest(point);
}

// The strongest state of all the controls wins, and 0 is the least it returns.
int BackgroundsPanel::GetHoverState(const IPoint& point)
{
    int state = std::max(0, list->GetHoverState(point));
    state = std::max(state, closeButton->GetHoverState(point));
    for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
        state = std::max(state, panel->GetHoverState(point));
    for (const BackgroundsListButtonPtr& button : listButtons)
        state = std::max(state, button->GetHoverState(point));
    return state;
}

// The list and the upgrade panels hear each message before the strip acts on it, and Panel comes
// last. The appearance branch needs that order: it asks whether the strip was fully gone before
// Panel handles the message.
void BackgroundsPanel::AcceptMessage(const Message& message)
{
    list->AcceptMessage(message);
    for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
        panel->AcceptMessage(message);
    if (closeButton->IsUpMessage(message) || message.is("StoreClosing", "Ok"))
        SendToTankWidget(Message("SetWidgetState", "Tank"));
    else if (message.is("Set_STATE_APPEARANCE") && IsDisappearanceFinished())
    {
        // The background may have changed while the strip was hidden, so the row is built anew.
        BuildUpgradePanels();
        Refresh();
        // One long step lets list movement catch up before the strip is seen.
        list->Update(1.0f, PanelPosition());
    }
    else if (message.is("UpdateBackgroundsPanel"))
        Refresh();
    else if (message.is("OnIncreaseRank"))
    {
        GameInfo* info = GameInfo::Current();
        // The test is "at least", so with the default of 25 a rise to 26 or higher passes as well
        // as the rise to 25.
        if (info && (info->collectorsEdition || info->getGlobalString("publisher", "") == "quillomark") &&
            info->getLocalInt("Rank", 0) >= info->getGlobalInt("LevelForBonusUnlock", 25))
            info->ResetISpyLevels();
        Refresh();
    }
    else
    {
        for (size_t i = 0; i < listButtons.size(); ++i)
        {
            if (!listButtons[i]->IsUpMessage(message))
                continue;
            // Takes the background name back out of the button name: "ListButtonForest" gives
            // "Forest".
            const std::string name = listButtons[i]->GetName().substr(std::string(LIST_PREFIX).size());
            PlayerInfo* player = Player();
            if (player && player->IsBackgroundBought(name))
            {
                // Frees the button chosen before so that it can be clicked again, passing the
                // mouse position. The range test covers the case where none was selected.
                if (selectedIndex >= 0 && selectedIndex < int(listButtons.size()))
                    listButtons[size_t(selectedIndex)]->Activate(Core::GetInputSystem().GetMousePos());
                selectedIndex = int(i);
                listButtons[i]->Deactivate();
                // The tank is told before the switch begins, because BuildUpgradePanels later asks
                // the tank which background it shows.
                SendToTankWidget(Message("SetTankBackground", name));
                switching = true;
                for (const BackgroundUpgradePanelPtr& panel : upgradePanels)
                {
                    // Disappearance comes first, so a panel no longer answers its button's over
                    // message; the second message then stops its coin and ends its preview in the
                    // tank.
                    panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
                    panel->AcceptMessage(Message("RemoveBackgroundUpgrade"));
                }
            }
            else
            {
                SendToTankWidget(Message("ActivateCursorMode"));
                Message open("StoreLayer", "Open");
                open.getVariables().setString("bookmark", "Background");
                open.getVariables().setString("popup", "StoreBuyBackgroundPopup");
                // The index is the place in the list of purchasable backgrounds, the order in
                // which BuildList made the buttons.
                open.getVariables().setInt("index", int(i));
                Core::GetMessageManager().putMessage(open);
            }
            GameWidgets::PlaySample("PanelMove");
            break;
        }
    }
    Panel::AcceptMessage(message);
}
