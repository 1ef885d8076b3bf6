#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/IRect.h"
#include "Core/math/SplineTrack.h"
#include "Core/math/Vector3.h"
#include "game/tank/BaseTankItem.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class ModelAnimation;
class Texture;
}

// One flake of fish food: sinks along a curling path of its own from the point the player
// clicked, dissolves when it has lain too low for a while, and can be eaten by one fish at a time.
// Owned by the tank's item list. Main thread.
class FoodPiece : public BaseTankItem, public boost::enable_shared_from_this<FoodPiece>
{
  public:
    enum State
    {
        STATE_FALLING = 0,
        STATE_FINISHED = 1,
        STATE_EATEN = 2
    };

    FoodPiece(const FPoint& appearancePoint, const std::string& textureId, int satiety,
              const std::string& backgroundName);
    ~FoodPiece() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& /*message*/) override {}
    bool MouseDown(const IPoint& /*point*/) override { return false; }
    void MouseUp(const IPoint& /*point*/) override {}
    void MouseMove(const IPoint& /*point*/) override {}
    bool IsMouseOver(const IPoint& /*point*/) override { return false; }
    int GetHoverState(const IPoint& /*point*/) override { return 0; }
    bool IsFinished() override;
    math::Vector3 GetPosition() override;

    // Falling and whole, or being eaten by the fish of that id (-1 asks for "free").
    bool IsEdibleBy(int fishId) const;
    bool HasFoodLeft() const;
    // Moves the flake into a fish's mouth and throat; the distance still left to the mouth.
    float PullTo(const math::Vector3& mouth, const math::Vector3& throat, int fishId);
    // Takes the flake out of play; the satiety it carried, 0 when it was finished already.
    int Withdraw();
    // Drops a fish's claim on the flake without eating it.
    void Release(int fishId);

    int GetState() const { return _state; }
    int GetSatiety() const { return _satiety; }
    float GetAmountLeft() const { return _amountLeft; }

    float GetFloorLevel() const { return _floorLevel; }
    float GetProgress() const { return _progress; }
    float GetFallRate() const { return _fallRate; }
    // The points of the fall path (tests).
    const std::vector<math::Vector3>& GetFallPoints() const { return _fallPoints; }

    // The developer view (global "devMode", key J held): the flake drawn as a model, tinted
    // while K is held too.
    bool IsDeveloperViewShown() const;

  protected:
    void BuildFallPath(const FPoint& appearancePoint);
    void DrawMesh();
    void UpdateDeveloperView();
    void DrawDeveloperView();

    Color _developerTint;
    boost::shared_ptr<Render::ModelAnimation> _developerModel;
    float _developerSpin = 0.0f;

    float _floorLevel;
    math::Vector3 _mesh[9];
    FPoint _meshUv[9];
    float _fallRate = 0.0f;
    float _progress = 0.0f;
    math::Vector3 _direction;
    SplineTrack<math::Vector3> _positionTrack;
    SplineTrack<math::Vector3> _directionTrack;
    std::vector<math::Vector3> _fallPoints;
    float _scale = 0.7f;
    float _extraDepth;
    IRect _textureRect;
    Render::Texture* _texture = nullptr;
    Render::Texture* _shadow = nullptr;
    float _mirror;
    float _age = 0.0f;
    bool _startAboveZero = false;
    math::Vector3 _eatStart;
    int _state = STATE_FALLING;
    int _satiety = 0;
    int _eater = -1;
    float _amountLeft = 1.0f;
    float _shownAmount = 1.0f;
    float _eatTime = 0.0f;
    math::Vector3 _position;
};

typedef boost::shared_ptr<FoodPiece> FoodPiecePtr;
