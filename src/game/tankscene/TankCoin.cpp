/*
 * Runs a collectible from its throw into the tank to its payment at a counter. Launch picks the
 * start and the spin, then Update drives a state machine: falling, bouncing, settling and lying on
 * a reserved floor cell, or rising and floating in a bubble when no cell was free. Both branches
 * lead to flying and finished, and a press or hover can start the flight early. RunState moves the
 * item and calls SetState, whose Enter prepares the new state's velocity, paths or messages. The
 * shell reuses this machine with another Kind.
 */
#include "game/tankscene/TankCoin.h"

#include "Core/Message.h"
#include "Core/math/Matrix4.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishPanelKinds.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/Bubble.h"
#include "game/tankscene/Tank.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "render/VolumeTexture.h"
#include "render/scene/ModelAnimation.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <cmath>

namespace
{
const float PI = 3.14159265358979f;
// The launch formulas count on this downward pull, while Fall and the bounces integrate _gravity;
// the two must agree or the item misses the spot it was aimed at.
const float GRAVITY = 1000.0f;

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

Render::Texture* RegistryTexture(const std::string& name)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // Asking HasTexture first turns an unknown name into null, which DrawShadow and PickRender
    // test before they draw.
    return registry.HasTexture(name) ? registry.GetTexture(name, true) : nullptr;
}

// The effect while its holder still runs it; the effect observer drops finished effects.
EffectBase* LiveEffect(const EffectHolder& holder, EffectBase* effect)
{
    // The pointer is compared with the holder's running effects before anyone uses it, since a
    // finished effect is dropped while the item still keeps its address.
    return effect && holder.IsRunning(effect) ? effect : nullptr;
}

void PlaceEffect(EffectBase* effect, const FPoint& point)
{
    // An effect of another type is left where it is.
    if (ParticleEffect* particles = dynamic_cast<ParticleEffect*>(effect))
        particles->SetPosition(point);
}
} // namespace

// The view is looked up on each call, so items follow the current game; without one they share a
// default view built on first use.
const ThreeD& CollectibleView()
{
    static const ThreeD fallback;
    GameInfo* game = GameInfo::Current();
    return game ? game->threeD : fallback;
}

const float TankCoin::WAIT_TIME = 7.0f;
// Seconds from the start of the flight to the payment; the flight's splines are read at the state
// timer divided by this.
const float TankCoin::FLIGHT_DURATION = 1.0f;

TankCoin::Kind TankCoin::CoinKind()
{
    Kind kind;
    kind.model = "coin";
    kind.mask = "CoinMask";
    kind.scale = 10.0f;
    kind.modelOffset = math::Vector3(0.0f, -3.75f, 0.0f);
    // The offset is applied before scaling, so the model hangs 3.75 * 10 = 37.5 below its
    // position; less 7, the item rests at height 30.5.
    kind.floorHeight = std::fabs(kind.modelOffset.y * kind.scale) - 7.0f;
    kind.pickCentre = math::Vector3(0.0f, 3.79f, 0.0f);
    kind.pickRadius = 6.01f;
    kind.floorHalfWidth = 0;
    kind.flightSample = "TankMoneyFly";
    kind.textMessage = "AddMoneyText";
    kind.counterPoint = FPoint(90.0f, 722.0f);
    kind.counterPanel = "MoneyPanel";
    kind.arrivedMessage = "TankCoinArrived";
    kind.payMessage = "AddMoney";
    return kind;
}

// The delegated constructor only fills the fields. Launch runs from this body, and a derived class
// calls it from its own, so the throw happens once and virtual calls inside it reach the class
// being built.
TankCoin::TankCoin(Tank* tank, float x, float y, int value, std::string name, const std::string& theme)
    : TankCoin(tank, x, y, value, "tankCoin", std::move(name), theme, CoinKind())
{
    Launch(x, y);
}

TankCoin::TankCoin(Tank* tank, float x, float y, int value, const std::string& type, std::string name,
                   const std::string& theme, const Kind& kind)
    : BaseTankItem(type, name, theme), _kind(kind), _tank(tank), _scale(kind.scale), _value(value),
      _effectHolder(new EffectHolder())
{
    (void)x;
    (void)y;
}

TankCoin::~TankCoin() = default;

// Turns a screen point into a start in space, sets the spin, reserves a landing place and fetches
// the drawing resources. A point off the left or right edge is pulled just inside and thrown
// inwards; otherwise the side is random.
void TankCoin::Launch(float x, float y)
{
    _side = static_cast<float>(RandomSign());
    const float width = Render::device ? static_cast<float>(Render::device->GetScreenWidth()) : 1024.0f;
    const float height = Render::device ? static_cast<float>(Render::device->GetScreenHeight()) : 768.0f;
    if (x < 0.0f)
    {
        _side = 1.0f;
        x = 1.0f;
    }
    else if (x > width)
    {
        _side = -1.0f;
        x = width - 1.0f;
    }
    y = std::max(0.0f, std::min(y, height));
    // The spin runs against the side. With RandomUnit between 0 and 1 its size is between half a
    // turn and one and a half turns a second, and _traceRate holds that number of turns.
    _tumbleSpeed = -_side * (PI + 2.0f * PI * RandomUnit());
    _turnSpeed = _tumbleSpeed;
    _traceRate = std::fabs(_tumbleSpeed / (2.0f * PI));

    // The item needs its own copy because UpdateModel writes the transform into the model.
    if (Render::ModelAnimationPtr prototype = Core::ResourceRegistry::Instance().GetModelAnimation(_kind.model))
        _model = prototype->Clone();
    const math::Vector3 s = ScreenToSpace(FPoint(x, y));
    const math::Vector3 e = EyePoint();
    math::Vector3 ray = s - e;
    const float length = ray.Length();
    const float extra = 800.0f + 600.0f * RandomUnit();
    // The start lies on the eye's ray through the screen point, 800 units or more behind it, so
    // the item appears under that point yet deep in the scene. A zero ray has no direction and
    // falls back to the point itself.
    const math::Vector3 start = length > 0.0f ? e + ray * ((length + extra) / length) : s;
    SetFallStart(start, _tank);
    SetState(COLLECTIBLE_FALLING);

    _shadowTexture = RegistryTexture("SpongePanelXpStarShadow");
    _maskTexture = RegistryTexture(_kind.mask);
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (registry.HasShader("XpStar"))
        _shader = registry.GetShader("XpStar");
    _environmentMap = registry.GetCubeTexture("#Cubemap", true);
}

math::Vector3 TankCoin::ScreenToSpace(const FPoint& p) const
{
    return CollectibleView().Get3DScreenPosFrom2DScreenPos(p);
}

FPoint TankCoin::SpaceToScreen(const math::Vector3& p) const
{
    return CollectibleView().Get2DScreenPosFrom3DSpacePos(p);
}

math::Vector3 TankCoin::EyePoint() const
{
    return CollectibleView().GetViewDirection().first;
}

// Solves r = (v + 2.75 * sqrt(v * v + 2 * GRAVITY * h)) / GRAVITY for the upward speed v, where h
// is the height above the floor and r the time to spend. The 2.75 is 1 + 1 + 0.5 + 0.25, the fall
// and three bounces if each halves the speed. For h = 0 and r = 2 the root is 11000 and v is
// (11000 - 4000) / 13.125, about 533.
float TankCoin::LaunchSpeed(float h, float r) const
{
    // A time too short for the height would make the root's argument negative, so r is raised to
    // the shortest one that works; v is then negative for a positive h, a throw downwards.
    r = std::max(r, std::sqrt(std::max(0.0f, 13.125f * h / GRAVITY)));
    const float q = std::max(0.0f, 30.25f * GRAVITY * GRAVITY * r * r - 397.03125f * GRAVITY * h);
    return (std::sqrt(q) - 2.0f * r * GRAVITY) / 13.125f;
}

math::Vector3 TankCoin::LandingPoint(const IPoint& cell) const
{
    return _tank ? _tank->FloorCellToTankPos(cell, _kind.floorHeight)
                 : math::Vector3(512.0f, _kind.floorHeight, -850.0f);
}

// Starts or restarts a fall: takes a floor cell and computes the velocity that leads to it.
// Without a cell, or without a tank, it plans a catch in a bubble instead.
void TankCoin::SetFallStart(const math::Vector3& start, Tank* tank)
{
    _tank = tank;
    _position = start;
    // A restarted fall gives its first cell back, or the grid would fill over a session.
    if (_tank && _floorCell.x >= 0)
        _tank->FreeFloorCell(_floorCell, _kind.floorHalfWidth);
    _floorCell =
        _tank ? _tank->ReserveFloorCell(_kind.floorHeight, _kind.floorHalfWidth, Tank::FLOOR_ROWS) : IPoint(-1, -1);
    const float fh = _kind.floorHeight;
    if (_floorCell.x < 0)
    {
        _isCaught = true;
        const math::Vector3 r = _tank ? _tank->RandomFloorPoint(fh) : math::Vector3(512.0f, fh, -850.0f);
        // The ceiling for the bubble grows with depth: 300 at z = -300 and 850 at z = -1800.
        const float c = 300.0f + 550.0f * (r.z + 300.0f) / -1500.0f;
        _bubbleTop = 100.0f + RandomUnit() * (c - 100.0f);
        // Raises the bubble in random steps until the tank reports the spot visible or the ceiling
        // is reached; that second exit keeps the loop finite.
        for (;;)
        {
            if (!_tank || _tank->IsPositionVisible(math::Vector3(r.x, _bubbleTop, r.z)))
                break;
            _bubbleTop += 10.0f + 40.0f * RandomUnit();
            if (!(_bubbleTop < c))
                break;
        }
        // The catch comes halfway down to the floor. If the bubble's final height is lower than
        // that, the catch drops to half of it, so that the bubble still has a way to rise.
        _catchHeight = fh + (_position.y - fh) / 2.0f;
        if (_bubbleTop < _catchHeight)
            _catchHeight = _bubbleTop / 2.0f;
        const float k = 1.0f + 0.5f * RandomUnit();
        const math::Vector3 d(r.x - _position.x, 0.0f, r.z - _position.z);
        // Reaches the catch height after k seconds, right over the chosen point. From y = 600 to
        // 315.25 with k = 1 the upward speed is 315.25 - 600 + 500 = 215.25.
        _velocity = math::Vector3(d.x / k, (_catchHeight - _position.y + GRAVITY * k * k / 2.0f) / k, d.z / k);
    }
    else
    {
        const math::Vector3 t = LandingPoint(_floorCell);
        const math::Vector3 d(t.x - _position.x, 0.0f, t.z - _position.z);
        if (RaisesStartToFloor() && _position.y < fh)
            _position.y = fh;
        const float h = _position.y - fh;
        const float v0 = LaunchSpeed(h, 2.0f + 1.5f * RandomUnit());
        const float w = std::max(0.0f, 2.0f * GRAVITY * std::max(h, RaisesStartToFloor() ? 0.0f : h) + v0 * v0);
        const float half = 0.5f * std::sqrt(w) / GRAVITY;
        // The time that matters for sideways motion: the first fall in full, the bounces at less
        // than their length because Bounce slows the sideways speed too. With h = 0 and v0 = 533
        // it is about 1.07 + 0.37 = 1.43 seconds.
        const float flightTime = (std::sqrt(w) + v0) / GRAVITY + half + 0.25f * half + 0.125f * half;
        _velocity =
            flightTime > 0.0f ? math::Vector3(d.x / flightTime, v0, d.z / flightTime) : math::Vector3(0.0f, v0, 0.0f);
    }
    // The falling trail, anchored at the start: the right-hand sparks while the item comes from the
    // left.
    _starTrace.reset(new StarTrace(FishPanelPoint{_position, math::Vector3()}, "StarTraceRight", "StarTraceLeft", _side,
                                   1.0f, 0.0f, 0.0f));
    _starTrace->Show(0.0f);
}

// The one way to change state. Finished is final and re-entering the current state does nothing,
// so Enter's work isn't repeated. The timer and the state are set before Enter runs.
void TankCoin::SetState(int state)
{
    if (_state == state || _state == COLLECTIBLE_FINISHED)
        return;
    // The trail ends with the bounces: its sparks die out.
    if (_state == COLLECTIBLE_BOUNCING && _starTrace)
        _starTrace->Hide();
    _stateTimer = 0.0f;
    _state = state;
    Enter(state);
}

std::string TankCoin::GetTraceEffectName() const
{
    if (!_starTrace || _starTrace->GetEffects().empty())
        return std::string();
    return _starTrace->GetEffects().back()->GetEffect().name;
}

void TankCoin::UpdateTrace(float dt)
{
    if (_starTrace)
        _starTrace->UpdateOnFish(dt, FishPanelPoint{_position, math::Vector3()});
}

// Drawn in the tank's space, flat at the item's depth.
void TankCoin::DrawTrace()
{
    if (_starTrace)
        _starTrace->Draw();
}

void TankCoin::Update(float dt)
{
    // The trail's time is scaled by the turns per second, so a faster spin gives faster sparks.
    UpdateTrace(dt * _traceRate);
    // The timer advances before RunState, so a state entered there starts at 0 and gets its first
    // time step on the next update.
    _stateTimer += dt;
    RunState(dt);
    UpdateModel(dt);
    if (_bubble)
        _bubble->Update(dt);
}

// Softens perspective by undoing part of the distance scale. At k = 0.7 the divisor is 1 and the
// scale stays; at k = 0.35 it is 2/3 and a scale of 10 becomes 15. A zero divisor leaves the scale
// alone.
float TankCoin::ModelScale() const
{
    const float k = CollectibleView().GetPerspectiveScale(_position);
    const float s = k / (0.5f * k + 0.35f);
    return s != 0.0f ? _scale / s : _scale;
}

// Builds the transform from the turn and tumble clocks and the position, so it has to run after
// the state has moved the item. The offset comes first, which makes the model spin about its
// shifted centre.
void TankCoin::UpdateModel(float dt)
{
    if (!_model || _model->IsEmpty())
        return;
    const float turn = _turnSpeed * _turnTime;
    math::Matrix4 offset, rotation, tumble, scaling, translation;
    offset.Translation(_kind.modelOffset);
    rotation.RotationY(turn + PI / 2.0f);
    math::Matrix4 m = offset * rotation;
    if (TumblesWhileFalling() || TumblesWhileSettling())
    {
        math::Matrix4 axisTurn;
        axisTurn.RotationY(turn);
        // The tumble axis is the z axis turned along with the item, so the tumble keeps its
        // direction relative to the model.
        tumble.RotationAxis(math::Vector3(0.0f, 0.0f, 1.0f).TransformCoord(axisTurn), _tumbleSpeed * _tumbleTime);
        m = m * tumble;
    }
    const float s = ModelScale();
    scaling.Scaling(s, s, s);
    translation.Translation(_position);
    _model->GetModel()->SetLocalTransform(m * scaling * translation);
    _model->Update(dt);
}

void TankCoin::RunState(float dt)
{
    switch (_state)
    {
    case COLLECTIBLE_FALLING:
        if (TumblesWhileFalling())
            _tumbleTime += dt;
        Fall(dt);
        break;
    case COLLECTIBLE_BOUNCING:
        Settle(dt);
        _velocity += _gravity * dt;
        _position += _velocity * dt;
        if (ClampsBounceDepth())
            _position.z = CollectibleView().ClampToScreenRect(_position, _scale).z;
        if (_position.y < _kind.floorHeight)
        {
            // Fall has already made bounce one, so two more happen here; the next touch of the
            // floor ends the bouncing.
            if (_bounceCount < 3)
            {
                Bounce();
            }
            else
            {
                _position.y = _kind.floorHeight;
                SetState(COLLECTIBLE_SETTLING);
            }
        }
        break;
    case COLLECTIBLE_SETTLING:
    {
        Settle(dt);
        // Velocity serves as a countdown here: the position is no longer moved, and the item lies
        // down once the speed plus _settleDeceleration * dt falls below zero. SetLength is kept
        // away from a zero vector, which has no direction.
        const float remaining = _velocity.Length() + _settleDeceleration * dt;
        if (remaining < 0.0f)
            SetState(COLLECTIBLE_LYING);
        else if (_velocity.LengthSquared() > 0.0f)
            _velocity.SetLength(remaining);
        break;
    }
    case COLLECTIBLE_LYING:
        Settle(dt);
        if (MayLeaveFloor())
            SetState(COLLECTIBLE_FLYING);
        break;
    case COLLECTIBLE_RISING:
        Rise(dt);
        break;
    case COLLECTIBLE_FLOATING:
        Float(dt);
        break;
    case COLLECTIBLE_FLYING:
        UpdateFlight(dt);
        break;
    default:
        break;
    }
}

void TankCoin::Fall(float dt)
{
    _velocity += _gravity * dt;
    _position += _velocity * dt;
    if (_isCaught && _position.y < _catchHeight)
    {
        // The item is put exactly on the catch height before the state changes, because entering
        // the rise creates the bubble at the current position.
        _position.y = _catchHeight;
        SetState(COLLECTIBLE_RISING);
    }
    else if (_position.y < _kind.floorHeight && _state != COLLECTIBLE_BOUNCING)
    {
        Bounce();
        SetState(COLLECTIBLE_BOUNCING);
    }
}

void TankCoin::Bounce()
{
    _position.y = _kind.floorHeight;
    _velocity.y = -_velocity.y;
    // The factor shrinks all three components, the sideways ones too; the flight time in
    // SetFallStart depends on that.
    _velocity *= _bounceFactor;
    ++_bounceCount;
}

// Moves the tumble clock linearly from its start to its target within one second and holds it
// there, so the item ends upright. Meanwhile the turn clock gathers pace until _turnRamp reaches
// 1.
void TankCoin::Settle(float dt)
{
    _settleClock += dt;
    const float e = _settleClock;
    if (e <= 0.0f)
        _tumbleTime = _tumbleStart;
    else if (e >= 1.0f)
        _tumbleTime = _tumbleTarget;
    else
        _tumbleTime = _tumbleStart + e * (_tumbleTarget - _tumbleStart);
    _turnRamp = std::min(_turnRamp + dt, 1.0f);
    _turnTime += dt * _turnRamp;
}

void TankCoin::Rise(float dt)
{
    Settle(dt);
    _velocity += math::Vector3(0.0f, 1000.0f, 0.0f) * dt;
    _position += _velocity * dt;
    if (_position.y > _bubbleTop)
    {
        // The clamp must come before SetState, since the wander path is built around the position
        // found on entry.
        _position.y = _bubbleTop;
        SetState(COLLECTIBLE_FLOATING);
    }
    PlaceBubble();
}

void TankCoin::Float(float dt)
{
    Settle(dt);
    // One loop of the path takes two seconds: a timer of 3 gives 1.5, whose fraction 0.5 is the
    // middle. Depth stays as it was.
    const FPoint p = _wanderPath.getGlobalFrame(std::fmod(_stateTimer / 2.0f, 1.0f));
    _position.x = p.x;
    _position.y = p.y;
    PlaceBubble();
    if (MayLeaveBubble())
        SetState(COLLECTIBLE_FLYING);
}

// Moves the item along the keys made by Fly, pays once when the time is up, then waits for the
// sparks to die out before it finishes.
void TankCoin::UpdateFlight(float /*dt*/)
{
    // The bubble has faded completely after 1/16 of a second. The cast relies on MakeBubble, which
    // stores a Bubble3D.
    if (_bubble)
        static_cast<Bubble3D*>(_bubble.get())->SetAlpha(Clamp01(1.0f - 16.0f * _stateTimer));
    const float t = std::min(_stateTimer / FLIGHT_DURATION, 1.0f);
    _position = _flightPath.getGlobalFrame(t);
    const FPoint spin = _spinKeys.getGlobalFrame(t);
    _turnTime = spin.x;
    _tumbleTime = spin.y;
    _scale = _scaleKeys.getGlobalFrame(t);
    if (EffectBase* effect = LiveEffect(*_effectHolder, _flightEffect))
        PlaceEffect(effect, SpaceToScreen(_position));
    // Arrive clears _isFlightUnpaid, which keeps later updates from paying again while the effect
    // runs out.
    if (_stateTimer >= FLIGHT_DURATION && _isFlightUnpaid)
        Arrive();
    // An effect that dies out early does not end the flight before the item has paid.
    if (!_isFlightUnpaid && _effectHolder->IsEmpty())
        SetState(COLLECTIBLE_FINISHED);
}

void TankCoin::Enter(int state)
{
    switch (state)
    {
    case COLLECTIBLE_BOUNCING:
        AlignSpin();
        break;
    case COLLECTIBLE_SETTLING:
        Flatten();
        break;
    case COLLECTIBLE_LYING:
        Land();
        break;
    case COLLECTIBLE_RISING:
        CatchInBubble();
        break;
    case COLLECTIBLE_FLOATING:
        BuildWanderPath();
        break;
    case COLLECTIBLE_FLYING:
        Fly();
        break;
    default:
        break;
    }
}

// Picks the clock value at which the tumble completes its current turn. At 2 * PI a second and a
// clock of 1.25, a quarter turn is done, so 0.75 is added and the target is 2. A negative speed
// uses the other fraction because floor rounds down; a zero speed keeps the clock.
void TankCoin::AlignSpin()
{
    const float x = _tumbleTime * _tumbleSpeed / (2.0f * PI);
    const float f = x - std::floor(x);
    const float m = _tumbleSpeed >= 0.0f ? 1.0f - f : f;
    _tumbleStart = _tumbleTime;
    _tumbleTarget = _tumbleSpeed != 0.0f ? _tumbleTime + 2.0f * PI * m / std::fabs(_tumbleSpeed) : _tumbleTime;
}

// Turns the whole speed sideways: (0, -4, 3) becomes (0, 0, 5). A purely vertical velocity becomes
// zero.
void TankCoin::Flatten()
{
    const float length = _velocity.Length();
    math::Vector3 flat(_velocity.x, 0.0f, _velocity.z);
    if (flat.LengthSquared() > 0.0f)
        flat.SetLength(length);
    _velocity = flat;
}

void TankCoin::Land()
{
    Message message("StarFallen");
    message.getVariables().setVector3("pos", _position);
    SendToTankWidget(message);
}

void TankCoin::CatchInBubble()
{
    MakeBubble();
    GameWidgets::PlaySample("Bubble_Money");
}

void TankCoin::MakeBubble()
{
    // The bubble's rise starts from rest, without the speed of the fall.
    _velocity = math::Vector3();
    // A little bubble placed by its owner: no squeeze, no sway of its own.
    boost::shared_ptr<Bubble3D> bubble(
        new Bubble3D(2, 0, _position, math::Vector3(), "bubble", "", 1.0f, 0.0f, 0.0f, 0.0f, 0, 3));
    bubble->SetSizeFactor(1.0f);
    _bubble = bubble;
    _hasBubble = true;
}

void TankCoin::PlaceBubble()
{
    if (_bubble)
        static_cast<Bubble3D*>(_bubble.get())->SetVisiblePosition(_position);
}

void TankCoin::BuildWanderPath()
{
    _wanderPath = SplinePath<FPoint>();
    // The wander range is the number of screen points that 10 units cover at this depth. If they
    // cover 8, the keys stray by up to 8 units, so nearer items wander more widely.
    const float d =
        std::fabs(SpaceToScreen(_position).x - SpaceToScreen(_position + math::Vector3(10.0f, 0.0f, 0.0f)).x);
    _wanderPath.addKey(FPoint(_position.x, _position.y));
    for (int i = 0; i < 5; ++i)
    {
        const float a = -d + 2.0f * d * RandomUnit();
        const float b = -d + 2.0f * d * RandomUnit();
        _wanderPath.addKey(FPoint(_position.x + a, _position.y + b));
    }
    // The last key equals the first, so the loop in Float has no jump where it wraps.
    _wanderPath.addKey(FPoint(_position.x, _position.y));
    _wanderPath.CalculateGradient(true);
}

bool TankCoin::IsCounterShown() const
{
    TankOwner* owner = _tank ? _tank->GetOwner() : nullptr;
    // Without an owner the counter counts as shown, and the item flies to it.
    const int state = owner ? owner->GetCounterAppearanceState(_kind.counterPanel) : 2;
    return state == 2 || state == 1;
}

void TankCoin::Fly()
{
    GameWidgets::PlaySample(_kind.flightSample);
    Message exploded("StarExploded");
    exploded.getVariables().setVector3("pos", _position);
    SendToTankWidget(exploded);
    const math::Vector3 screen = CollectibleView().Get3DScreenPosFrom3DSpacePos(_position);
    Message text(_kind.textMessage);
    text.getVariables().setFPoint("Position", FPoint(screen.x, screen.y));
    // The text for a shell carries 1 whatever its value; the payment in Arrive still uses the
    // value.
    text.getVariables().setInt("Money", _kind.payMessage == "AddShells" ? 1 : _value);
    SendToTankWidget(text);

    // The path and spin start from the current position, scale and clocks, so they are built
    // before UpdateFlight begins to overwrite those.
    BuildFlightPath(_scale, IsCounterShown(), 500.0f, 1000.0f, 7.0f, {12.0f, 10.0f, 0.0f});
    SetSpinKeys();
    StartFlightEffect();
}

// The flight of a collected item: from where it lies to its counter, each key pushed deeper along
// the eye's ray so that it shrinks into the counter; without a counter on screen it swells and
// fades where it is.
void TankCoin::BuildFlightPath(float startScale, bool toCounter, float middleDepth, float counterDepth,
                               float counterScale, std::initializer_list<float> fadeScales)
{
    _flightPath = SplinePath<math::Vector3>();
    _scaleKeys = SplinePath<float>();
    _flightPath.addKey(_position);
    _scaleKeys.addKey(startScale);
    if (toCounter)
    {
        const FPoint c = _kind.counterPoint;
        const FPoint p = SpaceToScreen(_position);
        // For an item at (500, 300) and a counter at (90, 722) the middle key is (295, 400):
        // halfway across, and 100 past the smaller y.
        const FPoint middle((c.x + p.x) / 2.0f, std::min(p.y, c.y) + 100.0f);
        const math::Vector3 e = EyePoint();
        auto deeper = [&](const FPoint& point, float extra)
        {
            math::Vector3 ray = ScreenToSpace(point) - e;
            const float length = ray.Length();
            return length > 0.0f ? e + ray * ((length + extra) / length) : e;
        };
        _flightPath.addKey(deeper(middle, middleDepth));
        _flightPath.addKey(deeper(c, counterDepth));
        _scaleKeys.addKey(counterScale);
    }
    else
    {
        // Here the path has a single position key, so the item stays in place while only its scale
        // changes.
        for (float scale : fadeScales)
            _scaleKeys.addKey(scale);
    }
    _flightPath.CalculateGradient(false);
    _scaleKeys.CalculateGradient(false);
}

void TankCoin::SetSpinKeys()
{
    _spinKeys = SplinePath<FPoint>();
    const float twoPi = 2.0f * PI;
    const float turn = _turnSpeed != 0.0f ? std::fmod(_turnTime * _turnSpeed, twoPi) / _turnSpeed : 0.0f;
    const float tumble = _tumbleSpeed != 0.0f ? std::fmod(_tumbleTime * _tumbleSpeed, twoPi) / _tumbleSpeed : 0.0f;
    _spinKeys.addKey(FPoint(turn, tumble));
    _spinKeys.addKey(FPoint(0.0f, _tumbleSpeed != 0.0f ? 4.0f * PI / _tumbleSpeed : 0.0f));
    _spinKeys.CalculateGradient(false);
}

void TankCoin::StartFlightEffect()
{
    _flightEffect = _effectHolder->AddEffect("StarTraceLeft");
    _isFlightUnpaid = true;
    PlaceEffect(_flightEffect, SpaceToScreen(_position));
    _flightEffect->Reset();
}

void TankCoin::FinishFlightEffect()
{
    if (EffectBase* effect = LiveEffect(*_effectHolder, _flightEffect))
        effect->Finish();
    // Forgetting the pointer here matters because the holder drops the effect once it has died
    // out.
    _flightEffect = nullptr;
    _isFlightUnpaid = false;
}

void TankCoin::SendFreeCell(int radius)
{
    // Only a cell that was reserved is given back.
    if (_floorCell.x < 0 || _floorCell.y < 0)
        return;
    Message message("FreeFieldGridPosition");
    message.getVariables().setPoint("position", _floorCell);
    // The radius is sent only when it isn't 0.
    if (radius != 0)
        message.getVariables().setInt("radius", radius);
    SendToTankWidget(message);
    // With the cell forgotten, a second call sends nothing and can't free a cell that another item
    // has taken since.
    _floorCell = IPoint(-1, -1);
}

void TankCoin::Arrive()
{
    SendToTankWidget(Message(_kind.arrivedMessage));
    // The payment has to be sent before the value is cleared below. Only the "AddMoney" kind
    // clears it.
    SendToTankWidget(Message(_kind.payMessage, _value));
    _paid = true;
    if (_kind.payMessage == "AddMoney")
        _value = 0;
    SendFreeCell(0);
    FinishFlightEffect();
}

float TankCoin::ShadowAlpha() const
{
    // 0.3 on the floor, 0.15 at 150 above it and nothing from 300 up.
    return 0.3f * Clamp01(1.0f - (_position.y - _kind.floorHeight) / 300.0f);
}

void TankCoin::DrawShadow()
{
    if (!_shadowTexture || !Render::device)
        return;
    Render::BeginAlpha(ShadowAlpha());
    Render::device->PushMatrix();
    // The shadow follows the item in x and z but keeps its own height. The last translation,
    // inside the scale, centres the picture on that point.
    Render::device->Translate(math::Vector3(_position.x, ShadowHeight(), _position.z));
    Render::device->ScaleUniform(ShadowScale());
    Render::device->Translate(math::Vector3(-static_cast<float>(GameWidgets::TextureWidth(_shadowTexture) / 2),
                                            -static_cast<float>(GameWidgets::TextureHeight(_shadowTexture) / 2), 0.0f));
    _shadowTexture->DrawXY(0, 0);
    Render::device->PopMatrix();
    Render::EndAlpha();
}

void TankCoin::DrawModel()
{
    if (!_model || _model->IsEmpty() || !Render::device)
        return;
    if (_shader)
    {
        Render::device->SetShader(_shader);
        const math::Matrix4 modelView = _model->GetModel()->GetWorldTransform() * Render::device->GetViewMatrix();
        const math::Matrix4 projection = Render::device->GetProjectionMatrix();
        // Constants are set only where the shader declares them.
        if (_shader->HasVSParam("mModelView"))
            _shader->SetVSConstant("mModelView", modelView.m, 16);
        if (_shader->HasVSParam("mProjection"))
            _shader->SetVSConstant("mProjection", projection.m, 16);
        if (_environmentMap)
            _environmentMap->Bind(0, 0);
    }
    _model->Draw();
    if (_shader)
        Render::device->SetShader(nullptr);
}

void TankCoin::DrawBubble()
{
    if (_bubble && _state != COLLECTIBLE_FINISHED)
        _bubble->Draw();
}

void TankCoin::Draw()
{
    // A flying item is drawn by the disappearing passes; the bubble it leaves fades out here.
    if (_state == COLLECTIBLE_FLYING)
    {
        DrawBubble();
        return;
    }
    if (_state == COLLECTIBLE_FINISHED)
        return;
    DrawShadow();
    DrawTrace();
    DrawModel();
    DrawBubble();
}

void TankCoin::AcceptMessage(const Message& message)
{
    if (message.is("DrawDisappearingTankCoins"))
    {
        if (_state != COLLECTIBLE_FLYING)
            return;
        // The sparks are placed in screen points, so they are drawn outside the projection that
        // the model needs. They go on after the model has vanished at the end of the flight.
        _effectHolder->Draw();
        if (_stateTimer < FLIGHT_DURATION)
        {
            CollectibleView().BeginProjection();
            DrawModel();
            CollectibleView().EndProjection();
        }
    }
    else if (message.is("ChangeStateDeleting"))
    {
        // Deletion skips the flight but still pays and frees the cell before the state becomes
        // final.
        Arrive();
        SetState(COLLECTIBLE_FINISHED);
    }
}

bool TankCoin::MouseDown(const IPoint& point)
{
    if (!IsMouseOver(point))
        return false;
    if (_state != COLLECTIBLE_FLYING && _state != COLLECTIBLE_FINISHED)
        SetState(COLLECTIBLE_FLYING);
    // An item already flying still takes the press, so it doesn't reach what lies behind.
    return true;
}

// Hovering is enough to collect the item, in any state before the flight.
void TankCoin::MouseHover(const IPoint& point)
{
    if (!IsMouseOver(point))
        return;
    if (_state != COLLECTIBLE_FLYING && _state != COLLECTIBLE_FINISHED)
        SetState(COLLECTIBLE_FLYING);
    SendToTankWidget(Message("CheckTankCoinsForStoreBlink"));
}

// Draws the mask in a colour made from the item's serial, so the pixel under the mouse can name
// the item. Items far from the mouse are skipped.
void TankCoin::PickRender(const IPoint& mouse)
{
    if (!Render::device || !_maskTexture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.SetMatrix(math::Matrix4());
    const math::Vector3 centre = _position + _kind.modelOffset;
    const math::Vector3 q = centre.TransformCoord(device.GetWorldViewProjectionMatrix());
    const float width = static_cast<float>(std::max(1, device.GetScreenWidth()));
    const float height = static_cast<float>(std::max(1, device.GetScreenHeight()));
    const math::Vector3 m(2.0f * static_cast<float>(mouse.x) / width - 1.0f,
                          2.0f * static_cast<float>(mouse.y) / height - 1.0f, q.z);
    // Both points share the same z, so only x and y count. On a window 1024 wide, 0.1 is about 51
    // pixels sideways.
    if ((q - m).Length() <= 0.1f)
    {
        device.Translate(centre);
        Render::BeginColor(PickColor(GetPickSerial()));
        _maskTexture->DrawXY(-GameWidgets::TextureWidth(_maskTexture) / 2,
                             -GameWidgets::TextureHeight(_maskTexture) / 2);
        Render::EndColor();
    }
    device.PopMatrix();
}

// Tests the sphere against the model's transform, as UpdateModel last set it, and records the
// serial on a hit. A later item that is hit overwrites it.
bool TankCoin::PickTest(const IPoint& point)
{
    if (!_model || _model->IsEmpty())
        return false;
    if (!PickTestSphere(point, _model->GetModel(), _kind.pickCentre, _kind.pickRadius))
        return false;
    SetPickedItemId(GetPickSerial());
    return true;
}

TankCoin::Kind TankShell::ShellKind()
{
    Kind kind = CoinKind();
    kind.model = "shell";
    kind.mask = "XpStarMask";
    kind.scale = 7.0f;
    // Computed again because the scale has changed: 3.75 * 7 - 7 = 19.25. The model offset and the
    // floor half width stay the coin's.
    kind.floorHeight = std::fabs(kind.modelOffset.y * kind.scale) - 7.0f;
    kind.pickCentre = math::Vector3(0.0f, 1.8f, 0.0f);
    kind.pickRadius = 7.01f;
    kind.flightSample = "TankShellFly";
    kind.textMessage = "AddShellText";
    kind.counterPoint = FPoint(221.0f, 722.0f);
    kind.counterPanel = "JewelryPanel";
    kind.arrivedMessage = "TankShellArrived";
    kind.payMessage = "AddShells";
    return kind;
}

TankShell::TankShell(Tank* tank, float x, float y, int value, std::string name, const std::string& theme)
    : TankCoin(tank, x, y, value, "tankShell", std::move(name), theme, ShellKind())
{
    Launch(x, y);
}

float TankShell::ShadowHeight() const
{
    // Derived from the mask's height, not the shadow's: a mask 210 high puts the shadow at -100.
    return -static_cast<float>(GameWidgets::TextureHeight(_maskTexture)) / 2.1f;
}

void TankShell::RunState(float dt)
{
    // A shell turns from the start of its fall.
    if (_state == COLLECTIBLE_FALLING)
    {
        // Settle sets the tumble clock itself, so the shell's fall leaves out the coin's free
        // tumbling; the later states are shared.
        Settle(dt);
        Fall(dt);
        return;
    }
    TankCoin::RunState(dt);
}
