#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/tank/BaseTankItem.h"

#include <boost/shared_ptr.hpp>

#include <initializer_list>
#include <memory>
#include <string>

class EffectBase;
class EffectHolder;
class StarTrace;
class Tank;

namespace Render
{
class CubeTexture;
class ModelAnimation;
class ShaderProgram;
class Texture;
} // namespace Render

// The life of a collectible, shared by coins, shells and experience stars.
enum CollectibleState
{
    COLLECTIBLE_CREATED = 0,
    COLLECTIBLE_FALLING = 1,
    COLLECTIBLE_BOUNCING = 2,
    COLLECTIBLE_SETTLING = 3,
    COLLECTIBLE_LYING = 4,
    COLLECTIBLE_RISING = 5,
    COLLECTIBLE_FLOATING = 6,
    COLLECTIBLE_FLYING = 7,
    COLLECTIBLE_FINISHED = 8
};

// A coin of the tank, and the base of the other collectibles: it falls from deep behind a screen
// point onto a reserved cell of the tank's floor, bounces three times, settles and lies; clicked,
// passed over or after 7 s lying it flies to its counter and pays through the tank screen. Caught
// by a bubble when no floor cell is free. Owned by the tank's item list; main thread.
class TankCoin : public BaseTankItem
{
  public:
    // The constants in which coins, shells and stars differ.
    struct Kind
    {
        std::string model;
        std::string mask;
        float scale;
        math::Vector3 modelOffset;
        float floorHeight;
        math::Vector3 pickCentre;
        float pickRadius;
        int floorHalfWidth;
        std::string flightSample;
        std::string textMessage;
        FPoint counterPoint;
        std::string counterPanel;
        std::string arrivedMessage;
        std::string payMessage;
    };

    static const float WAIT_TIME;
    static const float FLIGHT_DURATION;

    TankCoin(Tank* tank, float x, float y, int value, std::string name, const std::string& theme);
    ~TankCoin() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& /*point*/) override {}
    void MouseMove(const IPoint& /*point*/) override {}
    void MouseHover(const IPoint& point) override;
    bool IsMouseOver(const IPoint& point) override { return IsPicked(point); }
    int GetHoverState(const IPoint& point) override { return GetHoverStateByPick(point); }
    void KeyPress(int /*steps*/) override {}
    bool IsFinished() override { return _state == COLLECTIBLE_FINISHED; }
    math::Vector3 GetPosition() override { return _position; }
    // The mask in the pick colour, centred on the item, when the item lies within 0.1 of the
    // mouse in the device's clip space.
    void PickRender(const IPoint& mouse) override;
    bool PickTest(const IPoint& point) override;

    // (Re)starts the fall from a point of tank space onto a newly reserved floor cell; a cell
    // reserved before is given back first.
    virtual void SetFallStart(const math::Vector3& start, Tank* tank);
    void SetState(int state);

    int GetValue() const { return _value; }
    // Its value has gone to its counter (it may still be seen on its way out).
    bool IsPaid() const { return _paid; }
    // Neither flying nor finished.
    bool IsUncollected() const { return _state != COLLECTIBLE_FLYING && _state != COLLECTIBLE_FINISHED; }
    int GetState() const { return _state; }
    int GetBounceCount() const { return _bounceCount; }
    bool IsCaught() const { return _isCaught; }
    float GetBubbleTop() const { return _bubbleTop; }
    float GetFloorHeight() const { return _kind.floorHeight; }
    float GetScale() const { return _scale; }
    float GetSide() const { return _side; }
    const IPoint& GetFloorCell() const { return _floorCell; }
    const math::Vector3& GetVelocity() const { return _velocity; }
    // The falling trail: the sparks' effects it plays, one per Show; null before the first fall.
    const boost::shared_ptr<StarTrace>& GetStarTrace() const { return _starTrace; }
    // The effect the trail's newest sparks play; empty without a trail.
    std::string GetTraceEffectName() const;
    // Turns per second of the tumble; the trail's sparks age at this rate.
    float GetTraceRate() const { return _traceRate; }
    const Kind& GetKind() const { return _kind; }
    bool HasBubble() const { return _hasBubble; }

    // The money coin's constants.
    static Kind CoinKind();

  protected:
    TankCoin(Tank* tank, float x, float y, int value, const std::string& type, std::string name,
             const std::string& theme, const Kind& kind);

    // Construction after the base: the side, the speeds and the start point on the eye ray.
    void Launch(float x, float y);
    // Velocity for a throw onto the floor from height h above it.
    virtual float LaunchSpeed(float h, float r) const;
    virtual bool RaisesStartToFloor() const { return true; }
    virtual math::Vector3 LandingPoint(const IPoint& cell) const;
    virtual bool TumblesWhileFalling() const { return true; }
    virtual bool TumblesWhileSettling() const { return true; }
    virtual bool ClampsBounceDepth() const { return true; }
    // The model's scale in its transform.
    virtual float ModelScale() const;
    virtual float ShadowHeight() const { return 0.0f; }
    virtual float ShadowAlpha() const;
    virtual float ShadowScale() const { return _scale * 0.05f; }
    // Whether the counter the item flies to is on screen.
    virtual bool IsCounterShown() const;

    // The trail follows the item; its sparks age at the given time.
    void UpdateTrace(float dt);
    void DrawTrace();
    void UpdateModel(float dt);
    virtual void RunState(float dt);
    void Fall(float dt);
    void Bounce();
    void Settle(float dt);
    void Rise(float dt);
    void Float(float dt);
    virtual void UpdateFlight(float dt);
    virtual bool MayLeaveFloor() const { return _stateTimer > WAIT_TIME; }
    virtual bool MayLeaveBubble() const { return _stateTimer > WAIT_TIME; }

    virtual void Enter(int state);
    void AlignSpin();
    void Flatten();
    void Land();
    virtual void CatchInBubble();
    void MakeBubble();
    void PlaceBubble();
    void BuildWanderPath();
    virtual void Fly();
    virtual void Arrive();
    void SetSpinKeys();
    void StartFlightEffect();

    void DrawShadow();
    void DrawModel();
    void DrawBubble();
    void SendFreeCell(int radius);
    void FinishFlightEffect();

    math::Vector3 ScreenToSpace(const FPoint& p) const;
    FPoint SpaceToScreen(const math::Vector3& p) const;
    math::Vector3 EyePoint() const;
    void BuildFlightPath(float startScale, bool toCounter, float middleDepth, float counterDepth, float counterScale,
                         std::initializer_list<float> fadeScales);

    Kind _kind;
    Tank* _tank;
    math::Vector3 _gravity = math::Vector3(0.0f, -1000.0f, 0.0f);
    float _bounceFactor = 0.5f;
    float _settleDeceleration = -100.0f;
    IPoint _floorCell = IPoint(-1, -1);
    boost::shared_ptr<Render::ModelAnimation> _model;
    math::Vector3 _position;
    math::Vector3 _velocity;
    float _scale;
    float _tumbleSpeed = 0.0f;
    float _tumbleTime = 0.0f;
    float _tumbleStart = 0.0f;
    float _tumbleTarget = 0.0f;
    float _settleClock = 0.0f;
    float _turnSpeed = 0.0f;
    float _turnTime = 0.0f;
    float _turnRamp = 0.0f;
    float _traceRate = 0.0f;
    float _side = 1.0f;
    boost::shared_ptr<StarTrace> _starTrace;
    int _bounceCount = 0;
    bool _isCaught = false;
    float _catchHeight = 0.0f;
    float _bubbleTop = 0.0f;
    Render::Texture* _shadowTexture = nullptr;
    Render::Texture* _maskTexture = nullptr;
    Render::ShaderProgram* _shader = nullptr;
    Render::CubeTexture* _environmentMap = nullptr;
    int _state = COLLECTIBLE_CREATED;
    float _stateTimer = 0.0f;
    int _value;
    SplinePath<math::Vector3> _flightPath;
    SplinePath<float> _scaleKeys;
    SplinePath<FPoint> _spinKeys;
    // Owned by the effect holder and the observer; touched only while the holder runs it.
    EffectBase* _flightEffect = nullptr;
    bool _isFlightUnpaid = false;
    bool _paid = false;
    std::unique_ptr<EffectHolder> _effectHolder;
    BaseTankItemPtr _bubble;
    bool _hasBubble = false;
    SplinePath<FPoint> _wanderPath;
};

// A shell: a coin that pays one shell, never tumbles and flies to the shell counter.
class TankShell final : public TankCoin
{
  public:
    TankShell(Tank* tank, float x, float y, int value, std::string name, const std::string& theme);

    static Kind ShellKind();

  protected:
    bool TumblesWhileFalling() const override { return false; }
    bool TumblesWhileSettling() const override { return false; }
    float ShadowHeight() const override;
    void RunState(float dt) override;
};

typedef boost::shared_ptr<TankCoin> TankCoinPtr;
typedef boost::shared_ptr<TankShell> TankShellPtr;

// Screen points and depths of the collectibles come from the game state's view space; without a
// game state a default one serves.
class ThreeD;
const ThreeD& CollectibleView();
