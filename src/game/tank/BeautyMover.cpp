/*
 * Carries a decoration through buying, dragging, returning and selling, on top of what Beauty
 * draws and plays. Mouse input and messages lead to SetState, which posts the drag messages,
 * charges for a new decoration and prepares the way back; Update then advances the timed states,
 * and Draw builds the transform from position and sizeCoefficient. In the tank, screen points pass
 * through ScreenToLocal before Beauty tests them. Where a panel exists it holds the size and
 * mirroring, and the mover copies them back. While in3DMode is false, the decoration is a flat
 * picture and most of this logic is skipped.
 */
#include "game/tank/BeautyMover.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/Matrix4.h"
#include "game/data/Achievement.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/data/TankInfo.h"
#include "game/tank/Bubble.h"
#include "game/tank/CommonDescriptions.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <algorithm>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Unique id of the decoration being dragged, or -1. It is shared by the movers, so a press over
// overlapping pictures picks up only one of them. SetState and the destructor keep it up to date.
int draggedDecorationId = -1;

// The result is null without a current GameInfo, without a decorations root or for an unknown
// name, and the constructor hands it to Beauty as it is.
const Xml::Node* FindDecorationElement(const std::string& name)
{
    GameInfo* info = GameInfo::Current();
    const Xml::Node* root = info ? info->decorationsRoot : nullptr;
    return root ? root->first_node(name.c_str(), name.size()) : nullptr;
}

GameInfo* Info()
{
    return GameInfo::Current();
}

// The "decorationPanel" element of the common descriptions file, read once with the editable
// parser that panels load from; null when the file or the element is missing.
const TiXmlElement* PanelDescription()
{
    return CommonDescriptionElement("decorationPanel");
}

// The right edge the open panel keeps within: the "right" of the description's "bounds" (1020,
// the screen's edge less its margin, when absent), left of the tank screen's column of buttons.
float PanelRightBound()
{
    const TiXmlElement* description = PanelDescription();
    const TiXmlElement* bounds = description ? description->FirstChildElement("bounds") : nullptr;
    return bounds ? Xml::ElemFloatAttrOr(bounds, "right", 1020.0f) : 1020.0f;
}

// The movers whose panel was due this frame: drawn over every item of the tank.
std::vector<BeautyMover*>& PanelsToDraw()
{
    // DrawAfter fills this list and DrawPanelsOverItems empties it. The pointers are not owned, so
    // the emptying has to come after the items' DrawAfter and before any listed mover is
    // destroyed.
    static std::vector<BeautyMover*> movers;
    return movers;
}

float GlobalFloat(const std::string& name, float fallback)
{
    return Info() ? Info()->getGlobalFloat(name, fallback) : fallback;
}

std::string GlobalString(const std::string& name)
{
    return Info() ? Info()->getGlobalString(name, "") : std::string();
}

bool InDesignRegime()
{
    return Info() && Info()->tankRegimes.count("Design") != 0;
}

// In move mode a press starts the drag at once and Beauty gets no click; otherwise the drag waits
// until the pointer has travelled OFFSET_FOR_MOVE.
bool InMoveMode()
{
    return InDesignRegime() || GlobalString("CursorMode") == "MoveDecorationPanel";
}

int RoundHalfAway(float value)
{
    // The cast cuts toward zero, so the half is added in the direction of the sign: 2.5 gives 3
    // and -2.5 gives -3.
    return static_cast<int>(value < 0.0f ? value - 0.5f : value + 0.5f);
}
} // namespace

void SendToTankWidget(const Message& message)
{
    Core::GUIManager& manager = Core::GetGUIManager();
    // The layer is asked for only when it is loaded. With no layer or widget the message is
    // dropped without a report.
    if (!manager.isLayerLoaded("TankLayer"))
        return;
    Layer* layer = manager.getLayer("TankLayer");
    if (GUI::Widget* widget = layer ? layer->getWidget("TankWidget") : nullptr)
        widget->AcceptMessage(message);
}

std::string GetTankWidgetState()
{
    Core::GUIManager& manager = Core::GetGUIManager();
    // An absent widget gives an empty state, so a caller's comparison with "Design" is simply
    // false.
    if (!manager.isLayerLoaded("TankLayer"))
        return "";
    Layer* layer = manager.getLayer("TankLayer");
    GUI::Widget* widget = layer ? layer->getWidget("TankWidget") : nullptr;
    return widget ? widget->QueryState(Message("GetWidgetState")).getData() : std::string();
}

int BeautyMover::GetDraggedDecorationId()
{
    return draggedDecorationId;
}

BeautyMover::BeautyMover(const DecorationDescription& description_, const std::string& themeName,
                         const math::Vector3& position_, bool isNew_, const std::string& type, const std::string& name,
                         float sizeMultiplier_, bool mirrored_, const bool& withPanel)
    : Beauty(FindDecorationElement(name), type, name, ""), description(description_), isNew(isNew_),
      sizeMultiplier(sizeMultiplier_), mirrored(mirrored_)
{
    SetBackground(themeName);
    // A save edited by hand may hold anything: what is not a usable size takes the default.
    if (!std::isfinite(sizeMultiplier) || sizeMultiplier < 0.0f || isNew)
        sizeMultiplier = defaultSizeMultiplier;
    if (withPanel)
    {
        // The panel is made after sizeMultiplier has been settled, because Init takes it as the
        // starting size and UpdateSizeCoefficient soon reads it back from the panel.
        panel.reset(new DecorationPanel(0, minSizeMultiplier, maxSizeMultiplier));
        panel->Init(PanelDescription(), GetUniqueId(), sizeMultiplier, mirrored);
        panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
        // The registry would make an empty texture for an unknown id, so it is asked first; Draw
        // takes a null pointer to mean that there is no marker.
        if (Core::ResourceRegistry::Instance().HasTexture("placement_disallowed"))
            placementDisallowedTexture = GameWidgets::GetTexture("placement_disallowed");
    }
    // Must come before FollowMouse, which scales the grab point by sizeCoefficient.
    UpdateSizeCoefficient();
    if (isNew)
    {
        // The grab point is kept in unscaled picture pixels. A new decoration hangs by its middle:
        // a 200 by 100 picture is held at (100, 50).
        grabOffset = FPoint(GetWidth() / 2.0f, GetHeight() / 2.0f);
        FollowMouse(Core::GetInputSystem().GetMousePos());
        SetState(STATE_DRAGGING);
        // The counter limits the tip to three showings: counts 0, 1 and 2 let it through and 3
        // stops it.
        if (Core::ResourceRegistry::Instance().IsTextExists("CancelToBuy") && Info() &&
            Info()->getLocalInt("cancelTipShown", 0) < 3)
        {
            cancelTipActive = true;
            cancelTipAlpha = 0.0f;
            Info()->setLocalInt("cancelTipShown", Info()->getLocalInt("cancelTipShown", 0) + 1);
        }
    }
    else
    {
        grabOffset = FPoint(-1.0f, -1.0f);
        position = position_;
        SetState(STATE_NORMAL);
    }
    // A decoration placed outside the view is known as such before its first update.
    if (panel)
        outsideView = Info() && Info()->threeD.IsOutsideScreenRect(position);
    sellProgress = 0.0f;
    // The tracks run over sellProgress from 0 to 1: the picture swells to 1.05 at 0.1 and then
    // shrinks to nothing, while its opacity has already fallen to 0.1 at 0.3.
    sellScaleTrack.AddKey(0.0f, 1.0f);
    sellScaleTrack.AddKey(0.1f, 1.05f);
    sellScaleTrack.AddKey(1.0f, 0.0f);
    sellScaleTrack.CalculateGradient(false);
    sellAlphaTrack.AddKey(0.0f, 1.0f);
    sellAlphaTrack.AddKey(0.3f, 0.1f);
    sellAlphaTrack.AddKey(1.0f, 0.0f);
    sellAlphaTrack.CalculateGradient(false);
}

BeautyMover::~BeautyMover()
{
    // A mover destroyed in mid-drag would otherwise leave its id behind, and MouseDown picks up a
    // decoration only while the id is -1.
    if (draggedDecorationId == GetUniqueId())
        draggedDecorationId = -1;
}

int BeautyMover::GetSellPrice() const
{
    // With a multiplier of 0.25, a price of 150 gives 37.5 and so 38 coins. Without the global the
    // price is 0.
    return RoundHalfAway(GlobalFloat("SellingDecorationPriceMultiplier", 0.0f) * static_cast<float>(description.price));
}

float BeautyMover::GetScreenScale() const
{
    return Info() ? Info()->threeD.GetPerspectiveScale(position) * sizeCoefficient : sizeCoefficient;
}

// Puts the decoration back where SetState noted it at the start of the last drag. An x of -1000
// marks that nothing is noted, so a second call changes nothing.
void BeautyMover::CommitPosition()
{
    if (pendingPosition.x > -500.0f)
        position = pendingPosition;
    pendingPosition.x = -1000.0f;
}

void BeautyMover::Mirror()
{
    if (!panel)
    {
        mirrored = !mirrored;
        return;
    }
    // The panel holds the flag, and Update copies it from there; flipping only the member would be
    // undone at the next update.
    panel->AcceptMessage(Message("Mirror"));
    mirrored = panel->IsMirrored();
}

void BeautyMover::UpdateSizeCoefficient()
{
    // The work is skipped while x and y are unchanged, unless the panel is visible or a size
    // animation exists, since those can change the size of a decoration at rest.
    if (position.x == lastSizePosition.x && position.y == lastSizePosition.y &&
        !(panel && (PanelVisible() || sizeAnimation)))
        return;
    lastSizePosition = position;
    heightFactor = 1.0f;
    if (position.y > 1.0f && Info())
    {
        const ThreeD& threeD = Info()->threeD;
        const float farY = threeD.GetFarPlaneScreenY();
        const float span = static_cast<float>(_allowedPlacementHeight) - farY;
        // r is 0 at the far plane's screen y and 1 at _allowedPlacementHeight, and the size falls
        // from full to half between them: r 0.4 gives 0.8. A zero span counts as r 1, which avoids
        // the division.
        const float r = span != 0.0f ? (threeD.Get2DScreenPosFrom3DSpacePos(position).y - farY) / span : 1.0f;
        heightFactor = r <= 0.0f ? 1.0f : (r >= 1.0f ? 0.5f : 1.0f - r / 2.0f);
    }
    const float a = sizeAnimation ? sizeAnimation->GetValue() : 1.0f;
    if (panel)
    {
        sizeMultiplier = panel->GetSize();
        mirrored = panel->IsMirrored();
    }
    const float previous = sizeCoefficient;
    // The four factors multiply: 0.8 from the global, 0.5 for height, 1.5 chosen and 1 from the
    // animation give 0.6. Without the global the result is 0, so code that divides by
    // sizeCoefficient tests it first.
    sizeCoefficient = GlobalFloat("DecorationSizeCoefficient", 0.0f) * heightFactor * sizeMultiplier * a;
    if (sizeCoefficient != previous)
        PositionPanel();
}

// Both STATE_DISAPPEARANCE and STATE_BACKWARDS count as hidden, so a panel in either one is not
// drawn and gets the wheel only during a drag.
bool BeautyMover::PanelVisible() const
{
    return panel && panel->GetAppearanceState() != Panel::STATE_DISAPPEARANCE &&
           panel->GetAppearanceState() != Panel::STATE_BACKWARDS;
}

void BeautyMover::PositionPanel()
{
    if (!panel || !Info())
        return;
    const FPoint screen = Info()->threeD.Get2DScreenPosFrom3DSpacePos(position);
    const int h = panel->GetPictureHeight(), w = panel->GetPictureWidth();
    // The panel is placed by its middle in x and raised by its own height above the decoration's
    // screen point, rounded to whole pixels.
    FPoint p(std::floor(screen.x + 0.5f), std::floor(screen.y + 0.5f) - static_cast<float>(h));
    // The upper limit depends on the tank's state: a y of 150 becomes 180 in "Design" but stays
    // 150 elsewhere, where the limit is 115.
    if (p.y < 180.0f)
    {
        if (GetTankWidgetState() == "Design")
            p.y = 180.0f;
        else if (p.y < 115.0f)
            p.y = 115.0f;
    }
    // Keeps 4 pixels free at the left: a panel 200 wide has its middle at 104 or more.
    if (static_cast<float>(w / 2 + 4) > p.x)
        p.x = static_cast<float>(w) * 0.5f + 4.0f;
    // Clear of the buttons down the right of the tank screen, which would stand over the panel's.
    const float right = PanelRightBound();
    // With a right bound of 1020 and a width of 200, the middle goes no further than 920. This
    // test comes last, so the right side wins if both limits cannot be met.
    if (right - static_cast<float>(w / 2) < p.x)
        p.x = right - static_cast<float>(w) * 0.5f;
    panelPos = p;
    panel->SetPosition(p);
}

void BeautyMover::OpenPanel()
{
    if (!panel)
        return;
    panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
    // This panel is recorded as the open one before the others are told to close; the message
    // carries this mover's id so that it does not close its own panel.
    DecorationPanel::SetOpenPanel(panel.get());
    Message others("RemoveDecorationPanel");
    others.getVariables().setInt("exceptionUniqueId", GetUniqueId());
    GameWidgets::Post(others);
    PositionPanel();
}

void BeautyMover::DrawAfter()
{
    if (!Render::device || !Info())
        return;
    // The panel is drawn over every item (DrawPanelsOverItems), never under a plant in front.
    if (PanelVisible())
        PanelsToDraw().push_back(this);
    // The tip beside a decoration being bought: how to give the purchase up.
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (cancelTipActive && cancelTipAlpha > 0.0f && registry.IsTextExists("CancelToBuy"))
    {
        if (TTextPtr tip = registry.GetTextPtr("CancelToBuy"))
        {
            // The tip is placed in screen coordinates, so the projection is ended around it and
            // must be begun again for the items drawn afterwards.
            Info()->threeD.EndProjection();
            Render::BeginAlpha(std::max(0.0f, std::min(1.0f, cancelTipAlpha)));
            tip->Draw(tipPos.x + 40.0f, tipPos.y - 5.0f);
            Render::EndAlpha();
            Info()->threeD.BeginProjection();
        }
    }
}

void BeautyMover::DrawPanelsOverItems()
{
    std::vector<BeautyMover*> movers;
    // Taking the list before the early return empties it even when nothing can be drawn, so no
    // pointer waits for a later frame.
    movers.swap(PanelsToDraw());
    if (!Render::device || !Info())
        return;
    for (BeautyMover* mover : movers)
    {
        // Asked again because the panel may have been closed after DrawAfter put the mover on the
        // list.
        if (!mover->PanelVisible())
            continue;
        Info()->threeD.EndProjection();
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(mover->panelPos.x, mover->panelPos.y, 0.0f));
        IPoint offset(0, 0);
        // The matrix already carries the panel's position, so the drawing offset is zero.
        mover->panel->BeginDraw(offset, 1.0f);
        Render::device->PopMatrix();
        Info()->threeD.BeginProjection();
    }
}

// Converts a screen point to the picture, counted from its left edge and with mirroring undone.
// With scaled set, the result stays in the size drawn in the tank; otherwise it is in the
// picture's own pixels.
FPoint BeautyMover::ScreenToLocal(const IPoint& point, bool scaled) const
{
    const float scaledWidth = GetWidth() * sizeCoefficient;
    FPoint local(static_cast<float>(point.x), static_cast<float>(point.y));
    if (Info())
        local = Info()->threeD.ProjectWithTilt(local, position, Info()->threeD.GetTiltAngle(), scaledWidth / 2.0f);
    if (mirrored)
        local.x = scaledWidth - local.x;
    if (scaled || sizeCoefficient == 0.0f)
        return local;
    // Scales back about the middle: with width 200 and coefficient 0.5, a scaled x of 75 gives (75
    // - 50) / 0.5 + 100 = 150, and a y of 20 gives 40.
    return FPoint((local.x - scaledWidth / 2.0f) / sizeCoefficient + GetWidth() / 2.0f, local.y / sizeCoefficient);
}

IPoint BeautyMover::LocalPoint(const IPoint& point) const
{
    const FPoint local = ScreenToLocal(point, false);
    // Floor, not a plain cast: -0.5 must become -1, outside the picture, whereas a cast would make
    // it pixel 0.
    return IPoint(static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y)));
}

// Works out the position that keeps the grabbed point under the pointer. It uses the present
// sizeCoefficient, so it has to run again whenever the size changes during a drag.
void BeautyMover::FollowMouse(const IPoint& point)
{
    FPoint g = grabOffset;
    // grabOffset is stored unmirrored, so it is turned back to the side seen on the screen: 30 of
    // a width of 200 becomes 170.
    if (mirrored)
        g.x = GetWidth() - g.x;
    g = FPoint(g.x * sizeCoefficient, g.y * sizeCoefficient);
    if (Info())
        position = Info()->threeD.ScreenPosToSpaceAtDepth(
            FPoint(static_cast<float>(point.x), static_cast<float>(point.y)), g, GetWidth() * sizeCoefficient / 2.0f);
}

float BeautyMover::PlaceAtScreenPos(const FPoint& fixingPoint, float scale)
{
    grabOffset = fixingPoint;
    // The distance from the held point to the bottom middle, at the given scale: width 200, point
    // (50, 20) and scale 0.5 give (25, -10).
    const FPoint offset((GetWidth() / 2.0f - fixingPoint.x) * scale, (0.0f - fixingPoint.y) * scale);
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    if (Info())
        position = Info()->threeD.ScreenPosToSpaceAtDepth(
            FPoint(static_cast<float>(mouse.x) + offset.x, static_cast<float>(mouse.y) + offset.y),
            FPoint(GetWidth() / 2.0f, 0.0f), GetWidth() / 2.0f);
    // The size depends on the height in the tank, so it is worked out after the move, and the
    // scale returned belongs to the new place.
    UpdateSizeCoefficient();
    return GetScreenScale();
}

// Until the assignment near the end, state still holds the old value, and the tests for leaving a
// drag and for buying depend on that. Setting the present state again does nothing, so repeated
// calls neither post nor charge twice.
void BeautyMover::SetState(int n)
{
    if (n == state)
        return;
    if (n == STATE_DRAGGING)
    {
        draggedDecorationId = GetUniqueId();
        pendingPosition = position;
        CallLuaFunctionWithInt("UserActingWithDecoration", GetUniqueId());
    }
    else if (draggedDecorationId == GetUniqueId() || state == STATE_DRAGGING)
    {
        draggedDecorationId = -1;
    }
    // In the "MoveDecorationPanel" cursor mode no drag messages are posted and the end of a drag
    // does not ask for a save.
    if (GlobalString("CursorMode") != "MoveDecorationPanel")
    {
        if (n == STATE_DRAGGING)
        {
            GameWidgets::Post(isNew ? Message("DecorationDraggingStarted")
                                    : Message("DecorationDraggingStarted", "NoText"));
        }
        else if (state == STATE_DRAGGING)
        {
            cancelTipActive = false;
            GameWidgets::Post(Message("DecorationDraggingFinished"));
            if (n == STATE_NORMAL)
                SendToTankWidget(Message("SaveTankInfo", "no_turn"));
        }
    }
    if (n == STATE_RETURNING)
    {
        returnProgress = 0.0f;
        // The way back has two keys, the present place and the nearest one that ClampToScreenRect
        // gives. Update walks it by returnProgress.
        returnPath.Clear();
        returnPath.addKey(position);
        returnPath.addKey(Info() ? Info()->threeD.ClampToScreenRect(position, GetWidth() * 0.5f) : position);
        returnPath.CalculateGradient(false);
        returnDuration = 0.5f;
    }
    // Putting a new decoration down is the purchase: any end of the drag except STATE_FINISHED
    // charges for it, which is why giving up goes straight to that state.
    const bool buying = isNew && state == STATE_DRAGGING && n != STATE_FINISHED;
    if (buying)
        Buy();
    state = n;
    if (n == STATE_SELLING)
    {
        cancelTipActive = false;
        GameWidgets::PlaySample("beauty_sell");
        // The "Beauty" tutorial is held back only while "ThisIsStarBegining" has been shown and
        // "ThisIsStar" has not.
        if (Info() && !Info()->TutorialWasShow("Beauty") &&
            (Info()->TutorialWasShow("ThisIsStar") || !Info()->TutorialWasShow("ThisIsStarBegining")))
            SendToTankWidget(Message("ShowTutorial", "Beauty"));
    }
    if (n != STATE_NORMAL)
        CallLuaFunctionWithInt("UserActingWithDecoration", GetUniqueId());
    waitingForFish = false;
}

void BeautyMover::Buy()
{
    // Cleared before anything else, so that no state change set off by the calls below can charge
    // a second time.
    isNew = false;
    cancelTipActive = false;
    GameInfo* info = Info();
    if (!info)
        return;
    if (info->IsStatisticsEnabled())
        PlayerStatistics::Global().Count("Buy_" + _type);
    // A shell price above 0 takes the place of the coin price. Only coins count toward the
    // achievement.
    if (description.shellPrice > 0)
    {
        info->setLocalInt("Shells", info->getLocalInt("Shells", 0) - description.shellPrice);
    }
    else
    {
        info->setLocalInt("Money", info->getLocalInt("Money", 0) - description.price);
        if (PlayerInfo* player = info->CurrentPlayerInfo())
            if (Achievement* achievement = player->GetAchievement(2))
                if (const int stage = achievement->AddProgress(description.price))
                    PlayerStatistics::Global().AppendAchievement("pay for tank decor_" + std::to_string(stage));
    }
    // The reward shrinks as the player's rank passes the required one, in integer steps: a gap of
    // 0 gives 5 stars, 3 gives 5 - 6 / 5 = 4, and 10 or more gives 1. The limits keep it between 1
    // and 5.
    const int gap = std::max(0, std::min(10, info->getLocalInt("Rank", 0) - description.minRank));
    Message star("AddStar", description.buyExp);
    star.getVariables().setInt("count", 5 - (2 * gap) / 5);
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    const float dx = 30.0f * RandomBetween(1.0f, 2.0f);
    const float dy = 30.0f * RandomBetween(1.0f, 2.0f);
    star.getVariables().setFPoint("Position",
                                  FPoint(static_cast<float>(mouse.x) + dx, static_cast<float>(mouse.y) + dy));
    SendToTankWidget(star);
    SendToTankWidget(Message("SaveTankInfo", "no_turn"));
    WriteMessage("Tank: the decoration " + _name + " placed for " +
                 (description.shellPrice > 0 ? std::to_string(description.shellPrice) + " shells"
                                             : std::to_string(description.price) + " coins"));
    GameWidgets::PlaySample("beauty_buy");
    PlayClickReaction();
    info->RegisterThemedPurchase(_name);
    Message look("LookAtNewDecoration");
    look.getVariables().setInt("number", GetUniqueId());
    SendToTankWidget(look);
    // Saved last, so the payment and the registered purchase are already in the progress being
    // written.
    info->SaveProgress("a purchase");
}

void BeautyMover::DrawDeveloperFrame()
{
    GameInfo* info = Info();
    if (!info || !Render::device || !in3DMode || !info->getGlobalBool("devMode", false))
        return;
    info->threeD.PushItemTransform(position);
    const float k = sizeCoefficient;
    // A negative x scale mirrors about the vertical line through the decoration's middle, where
    // the item transform has its origin.
    Render::device->Scale(mirrored ? -k : k, k, k);
    Render::device->UnbindTextures(false);
    Render::BeginColor(Color(255, 0, 0, 255));
    const float w = GetWidth(), h = GetHeight();
    // The frame is drawn as dots one unit apart. The origin is the bottom middle, so x runs from
    // -w / 2 to w / 2 and y from 0 to h.
    for (float x = -w / 2.0f; x <= w / 2.0f; x += 1.0f)
    {
        Render::DrawRect(x, 0.0f, 2.0f, 2.0f);
        Render::DrawRect(x, h, 2.0f, 2.0f);
    }
    for (float y = 0.0f; y <= h; y += 1.0f)
    {
        Render::DrawRect(-w / 2.0f, y, 2.0f, 2.0f);
        Render::DrawRect(w / 2.0f, y, 2.0f, 2.0f);
    }
    Render::EndColor();
    Render::device->PopMatrix();
}

void BeautyMover::Update(float dt)
{
    if (!in3DMode)
    {
        Beauty::Update(dt);
        if (panel)
            panel->Update(dt);
        return;
    }
    // cancelTipAlpha runs from 0 to 1 while the tip fades in and becomes -1 once it is over; below
    // 0 this branch is not entered again, so the tip does not return.
    if (Core::ResourceRegistry::Instance().IsTextExists("CancelToBuy") && cancelTipAlpha >= 0.0f)
    {
        if (Info())
        {
            const FPoint p = Info()->threeD.Get2DScreenPosFrom3DSpacePos(position);
            tipPos = FPoint(std::floor(p.x + 0.5f), std::floor(p.y + 0.5f));
        }
        if (cancelTipActive && cancelTipAlpha < 1.0f)
            cancelTipAlpha = std::min(1.0f, cancelTipAlpha + 2.0f * dt);
        else if (!cancelTipActive && cancelTipAlpha > 0.0f)
            cancelTipAlpha = -1.0f;
    }
    else
    {
        cancelTipActive = false;
        cancelTipAlpha = -1.0f;
    }
    if (panel)
        panel->Update(dt);
    if (sizeAnimation)
        sizeAnimation->Update(dt);
    // Runs after the panel and the animation have been updated, so this frame already uses their
    // new size.
    UpdateSizeCoefficient();
    // A change of size would move the held point away from the pointer, so the position is solved
    // again from the last mouse place.
    if (sizeAnimation && sizeAnimation->IsChanging())
        FollowMouse(lastMousePos);
    // The request is taken before the state is tested, so one made in another state is not kept
    // for later.
    if (panel && panel->TakeSellRequest() && state == STATE_NORMAL)
        AcceptMessage(Message("CheckRemoveDecoration", "net"));
    if (state == STATE_SELLING)
    {
        // Progress grows at twice dt, so the sale takes 0.5 in the units of dt. It is held at 1,
        // the last key of both tracks.
        sellProgress += 2.0f * dt;
        if (sellProgress > 1.0f)
        {
            SetState(STATE_FINISHED);
            sellProgress = 1.0f;
        }
    }
    if (state == STATE_RETURNING)
    {
        returnProgress += dt / returnDuration;
        if (returnProgress > 1.0f)
        {
            // On the last step the state becomes normal, but the position below is still taken
            // from the path, so the decoration ends exactly on its last key.
            returnProgress = 1.0f;
            SetState(STATE_NORMAL);
        }
        position = returnPath.getGlobalFrame(ease(returnProgress, 0.5f, 0.5f));
    }
    outsideView = Info() && Info()->threeD.IsOutsideScreenRect(position);
    // Checked after the move above. While already returning, SetState ignores the repeat, so the
    // path is not begun anew each frame.
    if (outsideView && state != STATE_DRAGGING && state != STATE_SELLING && state != STATE_FINISHED)
        SetState(STATE_RETURNING);
    if ((sizeAnimation && sizeAnimation->IsChanging()) || state == STATE_RETURNING)
        PositionPanel();
    Beauty::Update(dt);
    if (panel)
    {
        sizeMultiplier = panel->GetSize();
        mirrored = panel->IsMirrored();
    }
}

bool BeautyMover::MouseDown(const IPoint& point)
{
    if (!in3DMode)
        return state == STATE_DRAGGING ? false : Beauty::MouseDown(point);
    if (state == STATE_RETURNING)
        return false;
    // Any press in the tank first closes this mover's panel, wherever the press falls; MouseUp
    // opens it again after a drag.
    AcceptMessage(Message("Decoration", "RemoveDecorationPanel"));
    bool result = false;
    if (state == STATE_DRAGGING && isNew)
    {
        SendToTankWidget(Message("ResetCancelText"));
        result = true;
        // The right button gives up the purchase: SetState does not charge on the way to
        // STATE_FINISHED.
        if (Core::GetInputSystem().IsRightButtonDown())
        {
            isNew = false;
            SetState(STATE_FINISHED);
            GameWidgets::PlaySample("beauty_cancel");
            return true;
        }
    }
    const IPoint local = LocalPoint(point);
    if (!InMoveMode() && state != STATE_DRAGGING)
        result = Beauty::MouseDown(local);
    const bool overPicture = Beauty::IsMouseOver(local);
    if (Info() && Info()->getGlobalBool("devMode", false) && Core::GetInputSystem().GetKeyState(0x2E) && overPicture)
    {
        SetState(STATE_FINISHED);
    }
    else if (GlobalString("CursorMode") == "LandingNetPanel" && IsMouseOver(point))
    {
        AcceptMessage(Message("CheckRemoveDecoration", "net"));
        SendToTankWidget(Message("ActivateCursorMode"));
    }
    else if (overPicture && draggedDecorationId == -1)
    {
        if (InMoveMode())
        {
            SetState(STATE_DRAGGING);
            GameWidgets::PlaySample("beauty_take");
            // Here pressPoint is a place in the tank, below it is a screen point. Only the screen
            // point is measured, in MouseMove while the state is STATE_PRESSED.
            pressPoint = position;
        }
        else if (state == STATE_NORMAL)
        {
            SetState(STATE_PRESSED);
            pressPoint = math::Vector3(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f);
        }
        // ScreenToLocal has undone the mirroring and FollowMouse applies it again. A scaled x of
        // 30 at coefficient 0.5 is kept as 60; at size 0 the old grab point stays.
        const FPoint scaled = ScreenToLocal(point, true);
        if (sizeCoefficient != 0.0f)
            grabOffset = FPoint(scaled.x / sizeCoefficient, scaled.y / sizeCoefficient);
        return true;
    }
    return result;
}

void BeautyMover::MouseMove(const IPoint& point)
{
    if (!in3DMode)
    {
        Beauty::MouseMove(point);
        return;
    }
    if (state == STATE_RETURNING)
        return;
    Beauty::MouseMove(LocalPoint(point));
    if (state == STATE_DRAGGING)
    {
        lastMousePos = point;
        FollowMouse(point);
    }
    else if (state == STATE_PRESSED)
    {
        const math::Vector3 here(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f);
        // Small movements during a click stay below this distance, so a click does not shift the
        // decoration. The drag follows the pointer from the next move on.
        if ((here - pressPoint).Length() > OFFSET_FOR_MOVE)
        {
            SetState(STATE_DRAGGING);
            GameWidgets::PlaySample("beauty_take");
        }
    }
}

void BeautyMover::MouseUp(const IPoint& point)
{
    if (!in3DMode || state == STATE_RETURNING)
        return;
    // The button came up before the pointer had gone far enough, so this was a click and neither
    // the position nor the panel changes.
    if (state == STATE_PRESSED)
    {
        SetState(STATE_NORMAL);
        return;
    }
    if (panel)
        panel->MouseUp(point);
    if (state == STATE_DRAGGING)
    {
        if (isNew)
            SendToTankWidget(Message("ResetCancelText"));
        if (panel && !PanelVisible() && GetTankWidgetState() != "Design")
            OpenPanel();
        GameWidgets::PlaySample("beauty_take");
        // For a new decoration this change of state makes the purchase. If it was dropped outside
        // the view, the next Update starts its return.
        SetState(STATE_NORMAL);
        return;
    }
    isNew = false;
    if (outsideView && state != STATE_SELLING && state != STATE_FINISHED)
        SetState(STATE_RETURNING);
}

void BeautyMover::MouseWheel(int steps)
{
    if (!in3DMode || state == STATE_RETURNING)
        return;
    CallLuaFunctionWithInt("UserActingWithDecoration", GetUniqueId());
    waitingForFish = false;
    // The panel takes the wheel while it is visible at rest or during a drag, even when hidden;
    // Update then copies the new size from it.
    if (panel && ((PanelVisible() && state == STATE_NORMAL) || state == STATE_DRAGGING))
        panel->MouseWheel(steps);
}

bool BeautyMover::IsMouseOver(const IPoint& point)
{
    // A decoration being sold or already finished no longer answers to the mouse in either mode,
    // so it cannot be picked up again.
    if (state == STATE_SELLING || state == STATE_FINISHED)
        return false;
    if (!in3DMode)
        return Beauty::IsMouseOver(point);
    if (state == STATE_RETURNING)
        return false;
    // In the tank the panel counts as part of the decoration, even where it lies beside the
    // picture.
    if (panel && panel->HitTest(point))
        return true;
    return Beauty::IsMouseOver(LocalPoint(point));
}

int BeautyMover::GetHoverState(const IPoint& point)
{
    const int own = Beauty::IsMouseOver(in3DMode ? LocalPoint(point) : point) ? 1 : 0;
    // As a picture in the design panel's strip the mover answers for its panel's buttons too.
    if (!in3DMode && panel)
        return std::max(own, panel->GetHoverState(point));
    return own;
}

bool BeautyMover::IsInBorderRect(const IPoint& point)
{
    return Beauty::IsInBorderRect(LocalPoint(point));
}

// Gives a fish point in tank coordinates; an index out of range gives a default one. The order is
// tilt, mirror, scale, then shift, because the first three work about the decoration's own origin.
BeautyMover::FishPointDescription BeautyMover::GetFishPointDescription(int i) const
{
    FishPointDescription point;
    if (i < 0 || i >= GetFishPointDescriptionsSize())
        return point;
    point = GetFishPoint(i);
    math::Matrix4 tilt;
    tilt.RotationX(Info() ? Info()->threeD.GetTiltAngle() : 0.0f);
    point.position = point.position.TransformCoord(tilt);
    point.lookTo = point.lookTo.TransformCoord(tilt);
    if (mirrored)
    {
        point.position.x = -point.position.x;
        point.direction.x = -point.direction.x;
        point.lookTo.x = -point.lookTo.x;
    }
    // For a mirrored decoration at x 300 with coefficient 0.5, an x of 40 becomes -40 * 0.5 + 300
    // = 280. The direction is not a place, so it is neither scaled nor shifted.
    point.position = point.position * sizeCoefficient + position;
    point.lookTo = point.lookTo * sizeCoefficient + position;
    return point;
}

void BeautyMover::AcceptMessage(const Message& message)
{
    // Beauty and the panel see the message before the mover acts on it. Some branches below send a
    // further message through this same method, so those reach all three as well.
    Beauty::AcceptMessage(message);
    if (panel)
        panel->AcceptMessage(message);
    const VariableSet& values = message.getVariables();
    if (message.is("Decoration", "RemoveDecorationPanel"))
    {
        if (!panel)
            return;
        panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
        // The record of the open panel is cleared only if it names this one; another mover's open
        // panel stays recorded.
        if (DecorationPanel::GetOpenPanel() == panel.get())
        {
            DecorationPanel::SetOpenPanel(nullptr);
            if (Info() && !Info()->TutorialWasShow("Beauty") && Info()->TutorialWasShow("ThisIsStar"))
                SendToTankWidget(Message("ShowTutorial", "Beauty"));
        }
    }
    else if (message.is("RemoveDecorationPanel"))
    {
        // This form goes to all movers and spares the one whose id it carries, the mover that has
        // just opened its panel.
        if (panel && values.getInt("exceptionUniqueId") != GetUniqueId())
            panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    }
    else if (message.is("StopWaitingForFish"))
    {
        if (values.getInt("uniqueId") == GetUniqueId())
            waitingForFish = false;
    }
    else if (panel && panel->IsMirrorMessage(message))
    {
        waitingForFish = false;
    }
    else if (message.is("ChangeMode"))
    {
        // Only the change from flat to tank places the decoration; a repeated "3D" must not tear
        // it from its place.
        if (message.getData() == "3D" && !in3DMode)
            EnterTank(message);
        else
            in3DMode = message.getData() == "3D";
    }
    else if (message.is("DeleteInsertingDecoration"))
    {
        if (isNew)
        {
            isNew = false;
            SetState(STATE_FINISHED);
            GameWidgets::PlaySample("beauty_cancel");
        }
    }
    else if (message.is("SetState", "NORMAL"))
    {
        SetState(STATE_NORMAL);
    }
    else if (message.is("CheckRemoveDecoration"))
    {
        AskToSell(message.getData());
    }
    else if (message.is("RemoveDecoration"))
    {
        // A second answer to the same question finds the decoration already sold.
        if (values.getInt("uid_beauty") != GetUniqueId() || state == STATE_SELLING || state == STATE_FINISHED)
            return;
        // The panel is closed first, then "Remove" starts the sale inside the nested call, and the
        // purchase is unregistered last.
        AcceptMessage(Message("Decoration", "RemoveDecorationPanel"));
        Message remove("Remove");
        remove.getVariables().setInt("uid_beauty", GetUniqueId());
        AcceptMessage(remove);
        if (_type == "beauty" && Info() && Info()->CurrentPlayerInfo())
            Info()->CurrentPlayerInfo()->UnregisterPurchase(_name);
    }
    else if (message.is("Remove"))
    {
        // Every item of the tank sees every message: only the addressed decoration sells itself.
        if (values.findName("uid_beauty") && values.getInt("uid_beauty") == GetUniqueId() && state != STATE_SELLING &&
            state != STATE_FINISHED)
            Sell();
    }
}

void BeautyMover::EnterTank(const Message& message)
{
    GameInfo* info = Info();
    if (info && info->CurrentPlayerInfo())
        if (TankInfo* tank = info->CurrentPlayerInfo()->GetCurrentTankInfo())
            SetBackground(tank->GetShownBackground());
    in3DMode = true;
    // Without an animation its factor is 1, so the size worked out below is the final one, which
    // the new animation is measured against.
    sizeAnimation.reset();
    const float s = message.getVariables().getFloat("currentSizeMultiplier");
    grabOffset = message.getVariables().getFPoint("fixingPoint");
    const IPoint offset(static_cast<int>((GetWidth() / 2.0f - grabOffset.x) * s), static_cast<int>(-grabOffset.y * s));
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    if (info)
        position = info->threeD.ScreenPosToSpaceAtDepth(FPoint(float(mouse.x + offset.x), float(mouse.y + offset.y)),
                                                        FPoint(GetWidth() / 2.0f, 0.0f), GetWidth() * 0.5f);
    UpdateSizeCoefficient();
    const float screenScale = GetScreenScale();
    // Starts at the ratio that keeps the size from the flat picture: 0.6 there against a tank
    // scale of 0.8 gives 0.75, and the factor then runs to 1. A zero scale would divide by zero
    // and starts at 1.
    sizeAnimation.reset(
        new SmoothChangableFloat(screenScale != 0.0f ? s / screenScale : 1.0f, 0.5f, 0.5f, 0.25f, true));
    sizeAnimation->ChangeTo(1.0f);
    // The animation has just changed what the next size will be, so Update repeats this from
    // lastMousePos until the size has settled.
    FollowMouse(mouse);
    lastMousePos = mouse;
    SetState(STATE_DRAGGING);
    if (state == STATE_NORMAL)
    {
        outsideView = info && info->threeD.IsOutsideScreenRect(position);
        if (outsideView)
            SetState(STATE_RETURNING);
    }
}

// Only asks; the sale begins when "RemoveDecoration" or "Remove" arrives with this mover's id.
void BeautyMover::AskToSell(const std::string& data)
{
    GameInfo* info = Info();
    if (!info || !info->CurrentPlayerInfo())
        return;
    TankInfo* tank = info->CurrentPlayerInfo()->GetCurrentTankInfo();
    if (!tank)
        return;
    const int pulch = info->PriceToPulch(description.price);
    const int v = tank->GetCupLevelFor(tank->pulchritude - pulch);
    const int c = tank->GetCupLevelValue();
    // If the tank would fall to a lower cup level without this decoration, the question named
    // after data is asked, such as "QuestionSellBeauty_net", and the price texts are left unset.
    if (v < c)
    {
        Message question("InitQuestion", "QuestionSellBeauty_" + data);
        question.getVariables().setInt("uid_beauty", GetUniqueId());
        GameWidgets::Post(question);
        return;
    }
    info->SetVariableText("temp:SellCoin", std::to_string(GetSellPrice()));
    info->SetVariableText("temp:SellPulch", std::to_string(-pulch));
    std::string name;
    // With no text for the name, its key is shown instead of a blank.
    if (!FindGameText("DecorationName_" + description.name, name))
        name = "DecorationName_" + description.name;
    info->SetVariableText("temp:SellName", name);
    // Done after the variables are set and before the question is posted, so the question is laid
    // out with the new values.
    Core::ResourceRegistry::Instance().InvalidateTextLayouts();
    Message question("InitQuestion", "QuestionSellBeauty_realy");
    question.getVariables().setInt("uid_beauty", GetUniqueId());
    GameWidgets::Post(question);
}

void BeautyMover::Sell()
{
    // The state changes before anything is paid, so a further "Remove" message finds the sale
    // under way and pays no coins.
    SetState(STATE_SELLING);
    GameInfo* info = Info();
    if (info)
        info->setLocalInt("numOfSellItem", info->getLocalInt("numOfSellItem", 0) + 1);
    Message coins("AddTankCoins", GetSellPrice());
    coins.getVariables().setVector3("3DPosition", position + math::Vector3(0.0f, 50.0f, 0.0f));
    SendToTankWidget(coins);
    const float w = GetWidth() * sizeCoefficient, h = GetHeight() * sizeCoefficient;
    // The number of bubbles follows the drawn area: 200 by 300 at coefficient 1 gives 60000 *
    // 0.0005 = 30, and at 0.5 it gives 7.5, cut to 7.
    const int count = static_cast<int>(GetWidth() * GetHeight() * sizeCoefficient * sizeCoefficient * 0.0005f);
    for (int i = 0; i < count; ++i)
    {
        Message bubble("AddBubble");
        const math::Vector3 offset(RandomBetween(-w / 2.0f, w / 2.0f), RandomBetween(-h / 2.0f, 0.0f),
                                   RandomBetween(0.0f, -200.0f));
        WriteVector3Vars(position + offset, bubble, "pos");
        WriteVector3Vars(math::Vector3(0.0f, 150.0f, 0.0f), bubble, "v");
        VariableSet& v = bubble.getVariables();
        v.setInt("size", RandomOfFourWeights(0.0f, 0.25f, 0.25f, 0.25f));
        v.setInt("type", 0);
        v.setInt("textureType", 0);
        v.setInt("shiftType", RandomOfThreeWeights(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f));
        v.setFloat("shiftAppearanceDuration", 1.0f);
        v.setFloat("sizeMultiplier", 1.0f);
        v.setFloat("disappearanceHeightShift", 0.0f);
        v.setFloat("appearanceAngle", 0.0f);
        SendToTankWidget(bubble);
    }
    if (!info || !info->TutorialWasShow("ExitRegim"))
        SendToTankWidget(Message("StopTutorialTimer"));
}

void BeautyMover::Draw()
{
    if (!in3DMode)
    {
        Beauty::Draw();
        return;
    }
    GameInfo* info = Info();
    if (!info || !Render::device)
        return;
    info->threeD.PushItemTransform(position);
    const float k = sizeCoefficient;
    Render::device->Scale(mirrored ? -k : k, k, k);
    if (state == STATE_SELLING)
    {
        const float s = sellScaleTrack.GetValue(sellProgress);
        // Applied before the shift below, so the picture shrinks toward its bottom middle and not
        // toward its left edge.
        Render::device->ScaleUniform(s);
        Render::BeginAlpha(std::max(0.0f, std::min(1.0f, sellAlphaTrack.GetValue(sellProgress))));
    }
    // Beauty draws from its left bottom pixel while position is the bottom middle, so half the
    // width is taken off inside the scaled space.
    Render::device->Translate(math::Vector3(-GetWidth() / 2.0f, 0.0f, 0.0f));
    BeginFog(_type, position, math::Matrix4());
    Beauty::Draw();
    EndFog();
    if (state == STATE_SELLING)
        Render::EndAlpha();
    // Matches the push made by PushItemTransform; there is no other push in this method.
    Render::device->PopMatrix();
    if (outsideView && placementDisallowedTexture)
    {
        // Where the decoration would land out of sight: the marker over its middle.
        const math::Vector3 centre = info->threeD.Get3DScreenPosFrom3DSpacePos(
            position + math::Vector3(0.0f, GetHeight() * k * 0.5f, 0.0f));
        const IRect r = placementDisallowedTexture->GetBitmapRect();
        // The marker is drawn in screen coordinates at its own size, so the projection is ended
        // for it and begun again for the items that follow.
        info->threeD.EndProjection();
        placementDisallowedTexture->DrawFPoint(FPoint(centre.x - static_cast<float>(r.width) * 0.5f,
                                                      centre.y - static_cast<float>(r.height) * 0.5f));
        info->threeD.BeginProjection();
    }
}
