#include "game/fish/Fish.h"

#include "game/fish/GregariousGroup.h"

Fish::Fish(int speciesIndex, bool /*appearing*/, const math::Vector3& /*position*/, const std::string& sex,
           const std::string& fishName, const std::string& animationId, float satiety, float age, int stage,
           const boost::shared_ptr<GregariousGroup>& school, const std::string& itemName, const std::string& theme,
           bool displayOnly)
    : BaseTankItem("fish", itemName, theme), _displayOnly(displayOnly), _speciesIndex(speciesIndex), _satiety(satiety),
      _age(age), _stage(stage), _sex(sex), _fishName(fishName), _animationId(animationId), _school(school)
{
}

Fish::~Fish() = default;

void Fish::Draw() {}
void Fish::Update(float dt)
{
    AdvanceAge(dt);
}
void Fish::AcceptMessage(const Message& /*message*/) {}
bool Fish::MouseDown(const IPoint& /*point*/)
{
    return false;
}
bool Fish::IsMouseOver(const IPoint& point)
{
    return IsPicked(point);
}
int Fish::GetHoverState(const IPoint& point)
{
    return GetHoverStateByPick(point);
}
bool Fish::IsFinished()
{
    return _finished;
}
math::Vector3 Fish::GetPosition()
{
    return math::Vector3(0.0f, 0.0f, 0.0f);
}
bool Fish::PickTest(const IPoint& /*point*/)
{
    return false;
}
void Fish::PickRender(const IPoint& /*point*/) {}
void Fish::DrawExtras() {}
void Fish::DrawOverItems() {}
void Fish::AdvanceAge(float dt)
{
    _age += dt;
}
void Fish::SaveToTankInfo() {}
float Fish::AddSatiety(int amount)
{
    _satiety += static_cast<float>(amount);
    return 0.0f;
}
bool Fish::IsHungry()
{
    return false;
}
void Fish::NoticeFood(FoodPiece* /*food*/) {}
void Fish::SetTutorialFish(bool tutorial)
{
    _tutorialFish = tutorial;
}
void Fish::ClearMouthQueue(bool /*all*/) {}
void Fish::SetBehaviour(const std::string& /*name*/, const VariableSet& /*variables*/) {}
void Fish::ClearAllActions() {}
