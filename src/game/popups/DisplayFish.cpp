#include "game/popups/DisplayFish.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/fish/GregariousGroup.h"
#include "platform/Random.h"
#include "render/scene/ModelAnimation.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <cmath>

namespace
{
const float PI_F = 3.1415927f;
const math::Vector3 AHEAD(0.0f, 0.0f, 1.0f);

// A uniform draw in 0..1 with 15-bit resolution from the process-wide generator.
float Unit()
{
    return static_cast<float>(Platform::Random()) / 32768.0f;
}

float Between(float low, float high)
{
    return low + (high - low) * Unit();
}

void OneKey(SplinePath<math::Vector3>& curve)
{
    curve.Clear();
    curve.addKey(math::Vector3(0.0f, 0.0f, 0.0f));
    curve.CalculateGradient(false);
}

void ThreeKeys(SplinePath<math::Vector3>& curve, const math::Vector3& middle)
{
    curve.Clear();
    curve.addKey(math::Vector3(0.0f, 0.0f, 0.0f));
    curve.addKey(middle);
    curve.addKey(math::Vector3(0.0f, 0.0f, 0.0f));
    curve.CalculateGradient(false);
}

// An empty curve gives the zero vector.
math::Vector3 Sample(const SplinePath<math::Vector3>& curve, float t)
{
    return curve.getGlobalFrame(t);
}

// Straight ahead turned by 15 to 30 degrees about a random axis in the plane across it.
math::Vector3 AsideFromAhead()
{
    const float angle = Between(PI_F / 12.0f, PI_F / 6.0f);
    const float a = Between(0.0f, 2.0f * PI_F);
    return math::Vector3(std::sin(a) * std::sin(angle), -std::cos(a) * std::sin(angle), std::cos(angle));
}

// Never destroyed: display fish owned by layers that go only with the process's static objects
// (an exit after the display's connection broke) leave it after it would have gone.
std::vector<const DisplayFish*>& LiveFish()
{
    static auto* live = new std::vector<const DisplayFish*>();
    return *live;
}
} // namespace

DisplayFish::DisplayFish()
{
    const float d = -0.2f * Unit() - 0.2f;
    direction.reset(new SmoothChangable<math::Vector3>(math::Vector3(0.0f, d, -0.8f), 2.0f, 0.5f, 0.5f, false));
    blinkEvent.reset(new PeriodicEvent(8.0f, 10.0f, 5.0f * Unit() + 5.0f));
    finChangeEvent.reset(new PeriodicEvent(8.0f, 10.0f, 5.0f * Unit() + 5.0f));
    lookAroundEvent.reset(new PeriodicEvent(8.0f, 10.0f, 5.0f * Unit() + 5.0f));
    directionChangeTrigger.reset(new PeriodicEvent(999.0f, 999.0f, 999.0f));
    hopProgress.reset(new SmoothChangable<float>(0.0f, 0.5f, 0.25f, 0.25f, false));
    hopEvent.reset(new PeriodicEvent(4.0f, 6.0f, 0.0f));
    _facing = direction->GetValue();
}

DisplayFish::~DisplayFish()
{
    if (_registered)
    {
        std::vector<const DisplayFish*>& live = LiveFish();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
    }
}

const std::vector<const DisplayFish*>& DisplayFish::Live()
{
    return LiveFish();
}

void DisplayFish::Register()
{
    if (_registered)
        return;
    LiveFish().push_back(this);
    _registered = true;
}

bool DisplayFish::CreateModel()
{
    GameInfo* game = GameInfo::Current();
    if (!game || static_cast<int>(speciesIndex) >= game->GetFishDescriptionCount())
    {
        LogWarning("Display fish: no fish species " + std::to_string(speciesIndex) + "; the fish is not shown");
        return false;
    }
    const int species = static_cast<int>(speciesIndex);
    modelName = game->GetFishDescription(species).animationId;
    // A copy of the species' model of its own: the rig's parts drive its animations.
    model = Core::ResourceRegistry::Instance().GetModelAnimation(modelName);
    path.reset(new FishPath(species, math::Vector3(0.0f, 0.0f, 0.0f), direction->GetValue(), true));
    if (rig.Build(model, modelName, species, direction->GetValue()))
        rig.fins->Set_STATE_WAIT_POSE(true, 0.6f, 0.0f);
    OneKey(nodCurve);
    OneKey(hopCurve);
    OneKey(turnCurve);
    group.reset(new GregariousGroup(species));
    fish.reset(new Fish(species, false, math::Vector3(512.0f, 384.0f, 0.0f), "male", "panelFish", modelName, 0.0f, 0.0f,
                        0, group, "panelFish", "", true));
    if (const boost::shared_ptr<FishPath>& own = fish->GetPath())
    {
        own->SetDisplayMode(true);
        own->SetScreenConfined(true, IRect(340, 234, 200, 300));
    }
    Register();
    return true;
}

math::Vector3 DisplayFish::GetRigPosition() const
{
    return path ? path->GetPosition() : basePosition;
}

void DisplayFish::Restart()
{
    restarted = true;
    if (rig.IsBuilt())
    {
        // The eyes are taken 100 below and left of where the rig stands; they look out at the player.
        const math::Vector3 shown = GetRigPosition();
        rig.eyes->Set_STATE_LOOKING_AT_THE_POINT(0.5f, math::Vector3(shown.x - 100.0f, shown.y - 100.0f, -1500.0f),
                                                 0.3f, -1.0f);
        rig.fins->Set_STATE_NORMAL_MOVE(false, Between(1.5f, 4.0f), 0.0f);
        rig.fins->Add_STATE_NORMAL_MOVE(false, Between(1.5f, 4.0f), 0.0f);
        rig.face->Set_STATE_BIG_SMILE(1.0f, 9999999.0f, 0.0f, -1.0f);
    }
    hopEvent->SetTimeLeft(0.5f + 0.5f * Unit());
    attentive = true;
}

void DisplayFish::Place(const IRect& swimArea, const math::Vector3& position, const math::Vector3& facing)
{
    if (!fish)
        return;
    if (const boost::shared_ptr<FishPath>& own = fish->GetPath())
    {
        own->SetScreenConfined(true, swimArea);
        own->Clear();
        own->SetPosition(position);
        own->ForceDirection(facing);
    }
    fish->ClearActionsQueue();
    fish->AddActionToQueue("Action_1_BEHAVIOUR_IDLE_SWIMMING", "", "FINISH_CONDITION_EMPTY_PATH", 0.0f, "");
    basePosition = position;
    // The rig stands there at once, not only from its next update.
    if (path)
        path->SetPosition(position);
}

void DisplayFish::SetScreenPlacement(const FPoint& scale, const FPoint& shift)
{
    // A placement that squashes the fish's space flat has no inverse: kept as it was.
    if (scale.x == 0.0f || scale.y == 0.0f)
        return;
    _screenScale = scale;
    _screenShift = shift;
}

FPoint DisplayFish::ToFishSpace(const FPoint& screen) const
{
    return FPoint((screen.x - _screenShift.x) / _screenScale.x, (screen.y - _screenShift.y) / _screenScale.y);
}

void DisplayFish::AttentiveStep(float dt)
{
    if (rig.IsBuilt() && rig.fins->GetStateQueueSize() < 2)
    {
        for (int i = 0; i < 3; ++i)
            rig.fins->Add_STATE_NORMAL_MOVE(false, Between(1.5f, 4.0f), 0.0f);
        for (int i = 0; i < 2; ++i)
            rig.fins->Add_STATE_NORMAL_MOVE(false, Between(0.5f, 1.0f), 0.0f);
    }
    if (hopEvent->Update(dt) > 0)
    {
        ThreeKeys(nodCurve, math::Vector3(0.0f, Between(0.1f, 0.2f), 0.0f));
        math::Vector3 level = direction->GetValue();
        level.y = 0.0f;
        const float length = std::sqrt(level.x * level.x + level.z * level.z);
        if (length > 0.0f)
            level = level * (1.0f / length);
        ThreeKeys(hopCurve, level * 5.0f);
        hopProgress->SetValue(0.0f);
        hopProgress->ChangeTo(1.0f);
    }
    if (!rig.IsBuilt())
        return;
    rig.tail->SetNormalMoveSpeed(1.0f);
    // The eyes follow the pointer: it is carried into the fish's space (back through the owner's
    // offset and its drawing's placement) and held well in front of the glass, so that the eyes
    // look out at the player where it points.
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    rig.eyes->Set_STATE_LOOKING_AT_THE_POINT(0.5f, math::Vector3(float(mouse.x), float(mouse.y), 0.0f), 0.3f, -1.0f);
    const FPoint pointer = ToFishSpace(FPoint(float(mouse.x) - _offset.x, float(mouse.y) - _offset.y));
    rig.eyes->SetPointToLookAt(math::Vector3(pointer.x, pointer.y, -1500.0f));
}

void DisplayFish::LookAround()
{
    // Ahead for five seconds, then one or two glances aside, then ahead for good. Each glance draws
    // its angle, its axis and then its duration, one after the other. The glances and the last
    // look ahead are states of their own behind the first (the eyes add turning directions only to
    // the state in front), so that each keeps the glance's own speed 0.3 and pause 0.3.
    rig.eyes->Set_STATE_EYES_TURNING(0.5f, AHEAD, 0.3f, 5.0f);
    const math::Vector3 aside = AsideFromAhead();
    const float asideDuration = Between(0.5f, 1.5f);
    rig.eyes->Add_STATE_EYES_TURNING(0.3f, aside, 0.3f, asideDuration);
    if (Unit() < 0.5f)
    {
        const math::Vector3 second = AsideFromAhead();
        const float secondDuration = Between(0.5f, 1.5f);
        rig.eyes->Add_STATE_EYES_TURNING(0.3f, second, 0.3f, secondDuration);
    }
    rig.eyes->Add_STATE_EYES_TURNING(0.3f, AHEAD, 0.3f, -1.0f);
}

void DisplayFish::CalmStep(float dt)
{
    if (lookAroundEvent->Update(dt) > 0 && rig.IsBuilt())
        LookAround();
    if (blinkEvent->Update(dt) > 0 && rig.IsBuilt() && rig.face->IsNormal())
        rig.face->Set_STATE_BLINK(1.0f, 0.0f);
    if (finChangeEvent->Update(dt) > 0 && Unit() < 0.5f)
    {
        const float s = Between(1.0f, 2.0f);
        if (rig.IsBuilt())
        {
            rig.fins->Set_STATE_NORMAL_MOVE(false, s, 0.0f);
            rig.fins->Add_STATE_NORMAL_MOVE(false, 1.5f * s, 0.0f);
            rig.fins->Add_STATE_NORMAL_MOVE(false, 1.5f * s, 0.0f);
            rig.fins->Add_STATE_NORMAL_MOVE(false, s, 0.0f);
            rig.fins->Add_STATE_WAIT_POSE(false, s, 0.0f);
            rig.fins->Add_STATE_WAIT_POSE(false, 1.0f, 0.0f);
            rig.fins->Add_STATE_WAIT_POSE(true, 0.6f, 0.0f);
        }
        directionChangeTrigger->SetTimeLeft(0.5f);
    }
    if (directionChangeTrigger->Update(dt) > 0)
    {
        directionChangeTrigger->SetTimeLeft(999.0f);
        const math::Vector3 target(0.0f, -0.2f * Unit() - 0.2f, -0.8f);
        const math::Vector3 current = direction->GetValue();
        direction->ChangeTo(target);
        _turnTime = 0.0f;
        ThreeKeys(turnCurve, (current + target) * 5.0f);
    }
    if (rig.IsBuilt())
        rig.tail->SetNormalMoveSpeed(0.3f);
}

void DisplayFish::Update(float dt, const FPoint& offset)
{
    if (!fish)
        return;
    _offset = offset;
    fish->Update(dt);
    direction->Update(dt);
    hopProgress->Update(dt);
    _turnTime += dt;
    if (attentive)
        AttentiveStep(dt);
    else
        CalmStep(dt);
    // Facing: the eased direction with the hop's nod, turned towards the screen's middle.
    _facing = direction->GetValue() + Sample(nodCurve, hopProgress->GetValue());
    const float d = math::Clamp(-1.0f, 1.0f, (offset.x + basePosition.x - 512.0f) / 225.0f);
    const float angle = math::Sign(d) * ease(std::fabs(d), 0.0f, 1.0f) * PI_F / 6.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    _facing = math::Vector3(_facing.x * c + _facing.z * s, _facing.y, -_facing.x * s + _facing.z * c);
    if (!path)
        return;
    path->ForceDirection(_facing);
    const math::Vector3 shown = path->GetPosition();
    rig.Update(dt, path->FaceDirection(), math::Vector3(shown.x - 100.0f, shown.y - 100.0f, 0.0f),
               modelName != "turtle");
    path->SetPosition(basePosition + Sample(hopCurve, hopProgress->GetValue()) +
                      Sample(turnCurve, ease(math::Clamp(0.0f, 1.0f, _turnTime / 2.0f), 0.5f, 0.5f)) + screenOffset);
    path->Update(dt, 0.0f, model.get(), modelName, false, 0.0f, 0.0f);
}

void DisplayFish::Draw()
{
    if (!fish || !model || model->IsEmpty())
        return;
    model->Draw();
    ++_drawCount;
}

void DisplayFish::DrawActor()
{
    if (!fish)
        return;
    fish->Draw();
    ++_drawCount;
}
