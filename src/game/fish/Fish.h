#pragma once

#include "Core/VariableSet.h"
#include "Core/math/Vector3.h"
#include "game/tank/BaseTankItem.h"

#include <boost/shared_ptr.hpp>

#include <string>

class FoodPiece;
class GregariousGroup;
class FishPath;
class Velocity;
class Face;
class Fins;
class Tail;
class Eyes;
class GlobalAnimations;
class FishPanelsManager;
class SatietyProgressBar;

// One fish of a tank: a model swimming along a path, steered by the scripts through its action
// queue and behaviour, eating food, ageing and getting hungry. The same class builds display
// fish outside a tank (display-only), which run a fixed idle swim. Main thread.
class Fish : public BaseTankItem
{
  public:
    Fish(int speciesIndex, bool appearing, const math::Vector3& position, const std::string& sex,
         const std::string& fishName, const std::string& animationId, float satiety, float age, int stage,
         const boost::shared_ptr<GregariousGroup>& school, const std::string& itemName, const std::string& theme,
         bool displayOnly);
    ~Fish() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& /*point*/) override {}
    void MouseMove(const IPoint& /*point*/) override {}
    bool IsMouseOver(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;
    bool IsFinished() override;
    math::Vector3 GetPosition() override;
    bool PickTest(const IPoint& point) override;
    void PickRender(const IPoint& point) override;

    virtual void DrawExtras();
    virtual void DrawOverItems();
    // Ageing, satiety decay and the time since eating.
    virtual void AdvanceAge(float dt);
    virtual void SaveToTankInfo();

    // Satiety: see the .cpp. Returns the satiety left over above the maximum.
    float AddSatiety(int amount);
    bool IsHungry();
    void NoticeFood(FoodPiece* food);
    void SetTutorialFish(bool tutorial);
    void SetLastBuy(bool lastBuy) { _lastBuy = lastBuy; }
    bool IsLastBuy() const { return _lastBuy; }
    int GetDialogIndex() const { return _dialogIndex; }
    int GetIndex() const { return _speciesIndex; }
    void ClearMouthQueue(bool all);

    void SetBehaviour(const std::string& name, const VariableSet& variables);
    void ClearAllActions();

  private:
    bool _displayOnly;
    int _speciesIndex;
    bool _tutorialFish = false;
    int _dialogIndex = 0;
    bool _lastBuy = false;
    bool _finished = false;
    float _satiety;
    float _age;
    int _stage;
    std::string _sex;
    std::string _fishName;
    std::string _animationId;
    boost::shared_ptr<GregariousGroup> _school;

    // The fish's parts; any of them may be missing, every call on them is guarded.
    boost::shared_ptr<FishPath> _path;
    boost::shared_ptr<Velocity> _velocity;
    boost::shared_ptr<Face> _face;
    boost::shared_ptr<Fins> _fins;
    boost::shared_ptr<Tail> _tail;
    boost::shared_ptr<Eyes> _eyes;
    boost::shared_ptr<GlobalAnimations> _globalAnimations;
    boost::shared_ptr<FishPanelsManager> _panels;
    boost::shared_ptr<SatietyProgressBar> _satietyBar;
};

typedef boost::shared_ptr<Fish> FishPtr;
