#include "game/popups/DisplayFish.h"

#include "Core/Log.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/fish/GregariousGroup.h"
#include "platform/Random.h"
#include "resources/ResourceRegistry.h"

#include <cmath>

namespace
{
// A uniform draw in 0..1 with 15-bit resolution from the process-wide generator.
float Unit()
{
    return static_cast<float>(Platform::Random()) / 32768.0f;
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

DisplayFish::~DisplayFish() = default;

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
    model = Core::ResourceRegistry::Instance().GetModelAnimation(modelName);
    path.reset(new FishPath(species, math::Vector3(0.0f, 0.0f, 0.0f), direction->GetValue(), true));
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
    return true;
}

void DisplayFish::Restart()
{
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
        own->SetPosition(position);
        own->ForceDirection(facing);
    }
    fish->ClearActionsQueue();
    fish->AddActionToQueue("Action_1_BEHAVIOUR_IDLE_SWIMMING", "", "FINISH_CONDITION_EMPTY_PATH", 0.0f, "");
}

void DisplayFish::Update(float dt, const FPoint& offset)
{
    if (!fish)
        return;
    fish->Update(dt);
    direction->Update(dt);
    hopProgress->Update(dt);
    _turnTime += dt;
    if (attentive)
    {
        if (hopEvent->Update(dt) > 0)
        {
            ThreeKeys(nodCurve, math::Vector3(0.0f, RandomBetween(0.1f, 0.2f), 0.0f));
            math::Vector3 level = direction->GetValue();
            level.y = 0.0f;
            const float length = std::sqrt(level.x * level.x + level.z * level.z);
            if (length > 0.0f)
                level = level * (1.0f / length);
            ThreeKeys(hopCurve, level * 5.0f);
            hopProgress->SetValue(0.0f);
            hopProgress->ChangeTo(1.0f);
        }
    }
    else
    {
        lookAroundEvent->Update(dt);
        blinkEvent->Update(dt);
        if (finChangeEvent->Update(dt) > 0 && Unit() < 0.5f)
            directionChangeTrigger->SetTimeLeft(0.5f);
        if (directionChangeTrigger->Update(dt) > 0)
        {
            directionChangeTrigger->SetTimeLeft(999.0f);
            const math::Vector3 target(0.0f, -0.2f * Unit() - 0.2f, -0.8f);
            const math::Vector3 current = direction->GetValue();
            direction->ChangeTo(target);
            _turnTime = 0.0f;
            ThreeKeys(turnCurve, (current + target) * 5.0f);
        }
    }
    // Facing: the eased direction with the hop's nod, turned towards the screen's middle.
    _facing = direction->GetValue() + Sample(nodCurve, hopProgress->GetValue());
    const float d = math::Clamp(-1.0f, 1.0f, (offset.x + basePosition.x - 512.0f) / 225.0f);
    const float angle = math::Sign(d) * ease(std::fabs(d), 0.0f, 1.0f) * 3.1415927f / 6.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    _facing = math::Vector3(_facing.x * c + _facing.z * s, _facing.y, -_facing.x * s + _facing.z * c);
    if (path)
    {
        path->SetDirection(_facing);
        path->SetPosition(basePosition + Sample(hopCurve, hopProgress->GetValue()) +
                          Sample(turnCurve, ease(math::Clamp(0.0f, 1.0f, _turnTime / 2.0f), 0.5f, 0.5f)) +
                          screenOffset);
    }
}

void DisplayFish::Draw()
{
    if (fish)
        fish->Draw();
}
