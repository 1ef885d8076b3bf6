#include "game/fish/GregariousGroup.h"

GregariousGroup::GregariousGroup(int speciesIndex) : _speciesIndex(speciesIndex) {}
GregariousGroup::~GregariousGroup() = default;
void GregariousGroup::Update(float /*dt*/, const std::list<BaseTankItemPtr>& /*items*/) {}
void GregariousGroup::Update(float /*dt*/, const std::vector<BaseTankItemPtr>& /*items*/) {}
void GregariousGroup::UpdateFish(float /*dt*/, Fish* /*fish*/, const IRect& /*rect*/) {}
void GregariousGroup::SetSwimSpeed(Fish* /*fish*/, float /*speed*/) {}
void GregariousGroup::AddRandomPoints(Path* /*path*/, int /*count*/) {}
