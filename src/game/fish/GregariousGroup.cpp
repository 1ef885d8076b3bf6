/*
 * Keeps the fish of one species swimming as a school behind three leaders, each a path with its
 * own velocity. UpdateMembers moves the leaders, tops up their random points and from time to time
 * splits or rejoins the school by writing leaderIndex into the fish. UpdateFish then steers a
 * single fish towards the leader that index selects. It reads _splitState and _eventFlag, so the
 * group's update belongs before it in a frame.
 */
#include "game/fish/GregariousGroup.h"

#include "Core/IRect.h"
#include "game/data/GameHelpers.h"
#include "game/data/ThreeD.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/fish/FishWorld.h"
#include "game/fish/Path.h"
#include "game/fish/Velocity.h"

#include <boost/make_shared.hpp>

namespace
{
const char* const STOPPING = "Action_STOPPING";

template <class List> std::vector<Fish*> Members(const List& items, int species)
{
    // These are raw pointers, good only while the item list keeps the fish alive, and are
    // collected anew for each update.
    std::vector<Fish*> members;
    for (const BaseTankItemPtr& item : items)
    {
        if (item && item->GetType() == "fish")
        {
            Fish* fish = dynamic_cast<Fish*>(item.get());
            if (fish && fish->GetIndex() == species)
                members.push_back(fish);
        }
    }
    return members;
}

math::Vector3 Unit(math::Vector3 v)
{
    if (!(v.Length() >= 0.0001f))
        return math::Vector3(0.2f, 0.0f, 1.0f).Normalize();
    return v.Normalize();
}

void AimAt(Fish* fish, const math::Vector3& target, const math::Vector3& direction, const IRect& rect)
{
    // Clearing first makes the new target the path's only point.
    fish->GetPath()->Clear();
    fish->GetPath()->AddPoint(target, Unit(direction), rect.x, rect.y, rect.width, rect.height);
}
} // namespace

GregariousGroup::GregariousGroup(int speciesIndex) : _speciesIndex(speciesIndex)
{
    const ThreeD& view = FishWorld::View();
    for (int i = 0; i < 3; ++i)
    {
        _leaders[i] = boost::make_shared<Path>(view.GetRandomFishPos(), RandomPointOnSphere());
        _velocities[i] = boost::make_shared<Velocity>(200.0f, 0.0f, 2000.0f);
    }
    AddRandomPoints(_leaders[0].get(), 5);
}

GregariousGroup::~GregariousGroup() = default;

Path* GregariousGroup::GetLeader(int number) const
{
    return number >= 1 && number <= 3 ? _leaders[number - 1].get() : nullptr;
}

void GregariousGroup::AddRandomPoints(Path* path, int count)
{
    if (!path)
        return;
    const ThreeD& view = FishWorld::View();
    for (int n = 0; n < count; ++n)
    {
        // Bounded like the fish's own random points: the farthest draw when none is 500 away.
        math::Vector3 best = view.GetRandomFishPos();
        for (int i = 1; i < FishPath::RANDOM_POINT_TRIES && best.Distance(path->GetRawPosition()) < 500.0f; ++i)
        {
            const math::Vector3 p = view.GetRandomFishPos();
            if (p.Distance(path->GetRawPosition()) > best.Distance(path->GetRawPosition()))
                best = p;
        }
        path->AddPathPoint(PathPoint(best, RandomPointOnSphere()));
    }
}

void GregariousGroup::Update(float dt, const std::list<BaseTankItemPtr>& items)
{
    UpdateMembers(dt, Members(items, _speciesIndex));
}

void GregariousGroup::Update(float dt, const std::vector<BaseTankItemPtr>& items)
{
    UpdateMembers(dt, Members(items, _speciesIndex));
}

void GregariousGroup::Restart(int leader)
{
    Path& path = *_leaders[leader];
    path.Clear();
    // The leader sets out from the first one's place and heading, so its fish part from the others
    // gradually. The position is set before the random points because they are chosen by their
    // distance from it.
    path.SetPosition(_leaders[0]->GetPosition());
    path.SetDirection(_leaders[0]->GetDirection());
    AddRandomPoints(&path, 5);
}

void GregariousGroup::UpdateMembers(float dt, const std::vector<Fish*>& members)
{
    // Without fish the timers and the leaders stand still.
    if (members.empty())
        return;
    _splitTimer += dt;
    for (int i = 0; i < 3; ++i)
    {
        _leaders[i]->Advance(_velocities[i]->Update(dt));
        if (_leaders[i]->GetPointCount() < 5)
            AddRandomPoints(_leaders[i].get(), 1);
    }
    // An index of 0 marks a fish without a leader yet. It joins leader 1 while the school is
    // whole, 2 when it is in two parts and 3 when it is in three.
    for (Fish* fish : members)
        if (fish->leaderIndex == 0)
            fish->leaderIndex = _splitState + 1;
    bool split = false;
    if (_splitState == 0 && members.size() > 3 && _splitTimer > 40.0f)
    {
        split = true;
        _splitTimer = 0.0f;
        if (members.size() < 11)
        {
            _splitState = 1;
            Restart(1);
            // Deals the fish out in turn: five of them get 1, 2, 1, 2, 1.
            for (size_t i = 0; i < members.size(); ++i)
                members[i]->leaderIndex = static_cast<int>(i % 2) + 1;
        }
        else
        {
            _splitState = 2;
            Restart(1);
            Restart(2);
            static const int ORDER[3] = {2, 3, 1};
            // Eleven fish give four each to leaders 2 and 3 and three to leader 1.
            for (size_t i = 0; i < members.size(); ++i)
                members[i]->leaderIndex = ORDER[i % 3];
        }
    }
    // After more than 40 seconds apart all fish return to leader 1. One timer serves both waits,
    // since each change resets it.
    if (!split && _splitState != 0 && _splitTimer > 40.0f)
    {
        _splitState = 0;
        _splitTimer = 0.0f;
        for (Fish* fish : members)
            fish->leaderIndex = 1;
    }
    // The flag holds for a single update, so the fish handled in that frame blink together; the
    // next interval is then drawn from 3 to 5 seconds.
    _eventFlag = false;
    _eventTimer += dt;
    if (_eventTimer > _eventInterval)
    {
        _eventFlag = true;
        _eventTimer = 0.0f;
        _eventInterval = 3.0f + 2.0f * RandomUnit();
    }
}

void GregariousGroup::UpdateFish(float dt, Fish* fish, const IRect& rect)
{
    if (!fish)
        return;
    fish->Set_FLAG_FIXING_TRAJECTORY(true);
    // The first leader is the default, which also covers an index that the current split state
    // does not use.
    Path* leader = _leaders[0].get();
    if (_splitState == 1 && fish->leaderIndex == 2)
        leader = _leaders[1].get();
    else if (_splitState == 2 && fish->leaderIndex == 2)
        leader = _leaders[1].get();
    else if (_splitState == 2 && fish->leaderIndex == 3)
        leader = _leaders[2].get();
    Velocity& velocity = *fish->GetV();
    fish->schoolTimer += dt;
    if (fish->schoolTimer > fish->schoolInterval)
    {
        fish->schoolTimer = 0.0f;
        fish->schoolInterval = 4.0f + 2.0f * RandomUnit();
        // Replaces the speed plan every 4 to 6 seconds: a random 40 to 70, then a stage without
        // change, then a cruise speed between the two limits.
        velocity.Clear();
        velocity.Push_CHANGING_METHOD_EASE(40.0f + 30.0f * RandomUnit(), 1.0f, 0.5f, 0.5f);
        velocity.Push_CHANGING_METHOD_NONE(1.0f);
        velocity.Push_CHANGING_METHOD_EASE(_maximumCruise + RandomUnit() * (_minimumCruise - _maximumCruise), 1.0f,
                                           0.5f, 0.5f);
    }
    if (_eventFlag)
        fish->PartsSchoolBlink();
    const math::Vector3 target = leader->GetPosition() + fish->wobbleOffset;
    const float v = velocity.Get();
    fish->PartsSwimBySpeed(v);
    // A fish near its leader and faster than 10 is told to stop and then swim on with the school.
    // Checking for STOPPING keeps the queue from being rebuilt each frame while that action runs.
    if (leader->GetPosition().Distance(fish->GetPosition()) < 100.0f &&
        fish->GetCurrentActionInitFunctionName() != STOPPING && v > 10.0f)
    {
        AimAt(fish, target, leader->GetDirection(), rect);
        fish->ClearActionsQueue();
        fish->AddActionToQueue(STOPPING, "Finish_Action_STOPPING", "FINISH_CONDITION_STOPPING", 0.0f, "");
        fish->AddActionToQueue("INTERNAL_ACTION_GREGARIOUS_SWIMMING", "", "FINISH_CONDITION_DURATION", 0.0f, "");
    }
    fish->reaimTimer += dt;
    // The leader keeps moving, so the target is renewed about once a second, or at once when the
    // path has run out.
    if (fish->GetPath()->Empty() || fish->reaimTimer > 1.0f)
    {
        fish->reaimTimer = 0.0f;
        AimAt(fish, target, leader->GetDirection(), rect);
    }
}

void GregariousGroup::SetSwimSpeed(Fish* fish, float speed)
{
    if (!fish)
        return;
    // Steers by the first leader, whatever the split.
    const math::Vector3 target = _leaders[0]->GetPosition() + fish->wobbleOffset;
    fish->GetPath()->Clear();
    fish->GetPath()->AddPoint(target, Unit(_leaders[0]->GetDirection()));
    fish->reaimTimer = 0.0f;
    // Restarting this timer gives the speed chosen below 4 to 6 seconds before UpdateFish replaces
    // it.
    fish->schoolTimer = 0.0f;
    fish->schoolInterval = 4.0f + 2.0f * RandomUnit();
    Velocity& velocity = *fish->GetV();
    velocity.Clear();
    // A speed of 0 asks for a random cruise speed.
    const float s = speed != 0.0f ? speed : _maximumCruise + RandomUnit() * (_minimumCruise - _maximumCruise);
    velocity.Push_CHANGING_METHOD_EASE(s, 2.0f, 0.5f, 0.5f);
    fish->PartsNormalMove();
}
