#include "game/fish/FoodPiece.h"

FoodPiece::FoodPiece(const FPoint& /*appearancePoint*/, const std::string& /*textureId*/, int satiety,
                     const std::string& backgroundName)
    : BaseTankItem("foodPiece", "", backgroundName), _satiety(satiety)
{
}

FoodPiece::~FoodPiece() = default;

void FoodPiece::Draw() {}
void FoodPiece::Update(float /*dt*/) {}
bool FoodPiece::IsFinished()
{
    return _state == STATE_FINISHED;
}
math::Vector3 FoodPiece::GetPosition()
{
    return _position;
}
bool FoodPiece::IsEdibleBy(int fishId) const
{
    return (_state == STATE_FALLING && _amountLeft >= 1.0f) || (_state == STATE_EATEN && _eater == fishId);
}
bool FoodPiece::HasFoodLeft() const
{
    return _amountLeft > 0.0f;
}
float FoodPiece::PullTo(const math::Vector3& /*mouth*/, const math::Vector3& /*throat*/, int /*fishId*/)
{
    return 0.0f;
}
int FoodPiece::Withdraw()
{
    if (_state == STATE_FINISHED)
    {
        return 0;
    }
    _state = STATE_FINISHED;
    _eater = -1;
    return _satiety;
}
void FoodPiece::Release(int /*fishId*/) {}
