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

    int GetSpeciesIndex() const { return _speciesIndex; }

  private:
    int _speciesIndex;
};

typedef boost::shared_ptr<GregariousGroup> GregariousGroupPtr;
