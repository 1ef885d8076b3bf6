#pragma once

#include "game/tank/BaseTankItem.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <vector>

class Fish;
class Path;
class Velocity;
struct IRect;

// The school of one gregarious species in a tank: three invisible leaders swim through random
// points, every member follows one of them at an offset of its own. Every 40 s a school of more
// than three fish splits into two or three sub-schools and merges again 40 s later. Shared by the
// tank and the fish of the species. Main thread.
class GregariousGroup
{
  public:
    explicit GregariousGroup(int speciesIndex);
    ~GregariousGroup();

    // Once per frame with the tank's item list; members are the fish of the school's species.
    void Update(float dt, const std::list<BaseTankItemPtr>& items);
    void Update(float dt, const std::vector<BaseTankItemPtr>& items);
    // Steers one member whose behaviour is the gregarious swim.
    void UpdateFish(float dt, Fish* fish, const IRect& rect);
    void SetSwimSpeed(Fish* fish, float speed);
    // Appends count points, each drawn until it lies at least 500 away from the path's position.
    void AddRandomPoints(Path* path, int count);

    int GetSplitState() const { return _splitState; }
    bool IsEventFired() const { return _eventFlag; }
    // Leader 1, 2 or 3.
    Path* GetLeader(int number) const;

  private:
    void UpdateMembers(float dt, const std::vector<Fish*>& members);
    void Restart(int leader);

    int _speciesIndex;
    float _splitTimer = 0.0f;
    boost::shared_ptr<Path> _leaders[3];
    boost::shared_ptr<Velocity> _velocities[3];
    int _splitState = 0;
    float _eventTimer = 0.0f;
    float _eventInterval = 2.0f;
    bool _eventFlag = false;
    float _minimumCruise = 120.0f;
    float _maximumCruise = 150.0f;
};

typedef boost::shared_ptr<GregariousGroup> GregariousGroupPtr;
