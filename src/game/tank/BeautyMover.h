#pragma once

#include "Core/FPoint.h"
#include "Core/math/KeyTrack.h"
#include "Core/math/SplinePath.h"
#include "game/data/Descriptions.h"
#include "game/data/GameHelpers.h"
#include "game/tank/Beauty.h"
#include "game/tank/DecorationPanel.h"

#include <boost/shared_ptr.hpp>

#include <string>

// A decoration or plant as it lives in a tank: its place in the tank's 3D space, a drawing scale
// that follows depth, the player's size and mirror choice, and the states of buying, dragging,
// flying back into view and selling. Talks to the tank screen ("TankWidget" of "TankLayer").
class BeautyMover : public Beauty
{
  public:
    enum State
    {
        STATE_NONE = 0,
        STATE_PRESSED = 1,
        STATE_DRAGGING = 2,
        STATE_NORMAL = 3,
        STATE_RETURNING = 4,
        STATE_SELLING = 5,
        STATE_FINISHED = 6
    };

    BeautyMover(const DecorationDescription& description, const std::string& themeName, const math::Vector3& position,
                bool isNew, const std::string& type, const std::string& name, float sizeMultiplier, bool mirrored,
                const bool& withPanel);
    ~BeautyMover() override;

    void Draw() override;
    // Developer mode: the decoration's bordered rectangle outlined in red where it stands.
    void DrawDeveloperFrame();
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    bool IsMouseOver(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;
    virtual void MouseWheel(int steps);
    bool IsFinished() override { return state == STATE_FINISHED; }
    math::Vector3 GetPosition() override { return position; }
    bool IsInBorderRect(const IPoint& point) override;

    void SetState(int n);
    int GetState() const { return state; }
    FishPointDescription GetFishPointDescription(int i) const;
    void WaitForFish() { waitingForFish = true; }
    void StopWaitingForFish() { waitingForFish = false; }
    bool WaitingForFish() const { return waitingForFish; }
    bool InStateNormal() const { return state == STATE_NORMAL; }
    bool IsAllocationBad() const { return position.y > 1.0f; }
    bool IsMirrored() const { return mirrored; }
    float GetSizeMultiplier() const { return sizeMultiplier; }
    int GetCoinPrice() const { return description.price; }
    int GetSellPrice() const;
    float GetScreenScale() const;
    FPoint GetGrabOffset() const { return grabOffset; }
    bool IsDragging() const { return state == STATE_DRAGGING; }
    bool IsNew() const { return isNew; }
    // Whether the tank's record keeps the decoration: one still hanging on the mouse from the store
    // is not paid yet, one being sold is gone.
    bool BelongsInSave() const { return !isNew && state != STATE_SELLING && state != STATE_FINISHED; }
    bool IsIn3DMode() const { return in3DMode; }
    bool IsOutsideView() const { return outsideView; }
    float GetSizeCoefficient() const { return sizeCoefficient; }
    float GetReturnDuration() const { return returnDuration; }
    void CommitPosition();
    void Mirror();
    float PlaceAtScreenPos(const FPoint& fixingPoint, float scale);
    void SetPosition(const math::Vector3& p) { position = p; }
    void DrawAfter() override;
    // The panels of the movers drawn since the last call, over them all: the tank calls it once
    // its items are drawn, inside its projection.
    static void DrawPanelsOverItems();
    DecorationPanel* GetPanel() const { return panel.get(); }
    void OpenPanel();

    // The id of the decoration being dragged, or -1.
    static int GetDraggedDecorationId();

  private:
    void UpdateSizeCoefficient();
    FPoint ScreenToLocal(const IPoint& point, bool scaled) const;
    IPoint LocalPoint(const IPoint& point) const;
    void FollowMouse(const IPoint& point);
    void EnterTank(const Message& message);
    void AskToSell(const std::string& data);
    void Sell();
    void Buy();
    void PositionPanel();
    bool PanelVisible() const;

    DecorationDescription description;
    float cancelTipAlpha = -1.0f;
    bool cancelTipActive = false;
    bool in3DMode = true;
    boost::shared_ptr<SmoothChangableFloat> sizeAnimation;
    float sizeCoefficient = 0.0f;
    float heightFactor = 1.0f;
    int state = STATE_NONE;
    // Drawn over a decoration dragged out of the view, for movers with a panel.
    Render::Texture* placementDisallowedTexture = nullptr;
    bool outsideView = false;
    math::Vector3 position;
    math::Vector3 pendingPosition;
    math::Vector3 lastSizePosition = math::Vector3(2.0f, 0.0f, 0.0f);
    FPoint grabOffset;
    IPoint lastMousePos;
    math::Vector3 pressPoint;
    DecorationPanelPtr panel;
    FPoint panelPos;
    FPoint tipPos;
    bool isNew;
    float sizeMultiplier;
    bool mirrored;
    SplinePath<math::Vector3> returnPath;
    float returnDuration = 1.0f;
    float returnProgress = 0.0f;
    KeyTrack sellScaleTrack;
    KeyTrack sellAlphaTrack;
    float sellProgress = 0.0f;
};

typedef boost::shared_ptr<BeautyMover> BeautyMoverPtr;

// Hands a message at once to the tank screen's widget ("TankWidget" of "TankLayer"); nothing when
// that layer is not loaded.
void SendToTankWidget(const Message& message);
// The tank screen widget's answer to "GetWidgetState" ("" without a tank screen).
std::string GetTankWidgetState();
