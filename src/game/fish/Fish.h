#pragma once

#include "Core/VariableSet.h"
#include "Core/math/Vector3.h"
#include "game/fish/FishAction.h"
#include "game/tank/BaseTankItem.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <list>
#include <string>

struct FishDescription;
class FoodPiece;
class PlayerInfo;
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
class PeriodicEvent;
struct IRect;
namespace Render
{
class ModelAnimation;
class ShaderProgram;
class Texture;
} // namespace Render

// One fish of a tank: a model swimming along a path, steered by the scripts through its action
// queue and behaviour, eating food, ageing and getting hungry. The same class builds display
// fish outside a tank (display-only), which run a fixed idle swim. Main thread.
class Fish : public BaseTankItem
{
  public:
    // The behaviour: a name ("BEHAVIOUR_...") and its variables; its script hooks are "Init_" and
    // "Finish_" followed by the name.
    struct Behaviour
    {
        std::string name;
        VariableSet variables;
        void CallInit() const;
        void CallFinish() const;
    };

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
    // The "FishPick" program for the pick drawing, looked up once when the device can run shader
    // programs; whether it is there.
    bool LoadPickShader();
    // The pick of PickTest where the device skins: the pick drawing's pixel under the point.
    bool PickByColour(const IPoint& point);
    // The model in the pick colour of the fish's serial, into the device's current target.
    void DrawInPickColour();

    virtual void DrawExtras();
    virtual void DrawOverItems();
    // Ageing, satiety decay and the time since eating.
    virtual void AdvanceAge(float dt);
    virtual void SaveToTankInfo();

    // Satiety rises to at most the maximum + 1; the result is the new satiety less the whole
    // part of the old one.
    float AddSatiety(int amount);
    bool IsHungry();
    void NoticeFood(FoodPiece* food);
    void SetTutorialFish(bool tutorial);
    void SetLastBuy(bool lastBuy) { _lastBuy = lastBuy; }
    bool IsLastBuy() const { return _lastBuy; }
    int GetDialogIndex() const { return _dialogIndex; }
    int GetIndex() const { return _speciesIndex; }
    void ClearMouthQueue(bool all);
    // The Lua globals "tutorialFish" (for the tutorial fish) and "fish" become this fish.
    void PublishToScripts();

    // Action queue.
    void AddActionToQueue(const std::string& init, const std::string& finish, const std::string& condition,
                          float duration, const std::string& custom);
    void AddActionToQueueWithVar(const std::string& init, const std::string& finish, const std::string& condition,
                                 float duration, const std::string& custom, const VariableSet& variables);
    void ReplaceFirstActionOfQueue(const std::string& init, const std::string& finish, const std::string& condition,
                                   float duration, const std::string& custom);
    void ClearActionsQueue();
    void ClearAllActions();
    void SetPosition(const math::Vector3& position, const math::Vector3& direction);
    int GetActionsQueueSize() const { return static_cast<int>(_actions.size()); }
    std::string GetCurrentActionInitFunctionName() const;
    VariableSet* GetNextActionVariableSet() { return &_nextActionVariables; }
    float GetActionTime() const { return _actionTime; }
    const std::list<FishAction>& GetActions() const { return _actions; }

    void AddActionToQueue_WaitOtherPerson();
    void AddActionToQueue_WaitDialog(const std::string& idScene, int fishNumber);
    void AddActionToQueue_GoToNextDialogScene(const std::string& idScene);
    void AddEndMessageToLastAction(const std::string& message);
    void AddActionToQueue_AddTalkText(const std::string& textId);
    void AddActionToQueue_AddTalkTimeText(const std::string& textId, float time);
    void AddActionToQueue_AddMovePoint(const math::Vector3& screenPoint, const math::Vector3& dir, float speed);
    void AddActionToQueue_ShowGlobalAnim(const std::string& anim);
    void AddActionToQueue_GlobalAnimation(const std::string& anim, float appearance, float disappearance);
    void AddActionToQueue_TurningToVector(const math::Vector3& dir, float speed);
    void AddActionToQueue_TurningOnVector(const math::Vector3& dir, float speed);
    void AddActionToQueue_TurningToPlayer(float speed);
    void AddActionToQueue_TurningToHorizontal(float speed);
    void AddActionToQueue_EyesTurning(const math::Vector3& dir, float speed, float pause);
    void AddActionToQueue_AddMimic(const std::string& mimic, float speed, float pauseDuration, float delay,
                                   float disappearanceDuration);
    void AddActionToQueue_SetMimic(const std::string& mimic, float speed, float pauseDuration, float delay,
                                   float disappearanceDuration);
    static float ComputeTalkTime(const std::string& textId);

    // Behaviour.
    bool SetBehaviour(const std::string& name, const VariableSet& variables);
    std::string GetBehaviour() const { return _behaviour.name; }
    void SetNewBehaviour();
    void SetGregariousSwimming(float speed, float duration);
    void StartGregariousAction(float duration);
    bool IsLookAtDecoration() const;
    bool IsLookAtDecorationId(int id) const;
    void FinishDialog();

    // Script interface.
    bool IsFishSeen();
    bool IsFishSeenInPoint(const math::Vector3& point);
    float GetHunger() const;
    float GetTimeFromEating() const { return _timeSinceEating; }
    int GetCountClick() const { return _clickCount; }
    bool WaitDialog() const { return _dialogIndex > 0 && _waitingForDialog; }
    bool InDialog() const { return _dialogIndex > 0; }
    void MoveTo(const math::Vector3& point, const math::Vector3& direction, float speed);
    std::string GetAnimationId() const { return _animationId; }
    bool MouseOver(const IPoint& point) { return IsMouseOver(point); }
    void Set_FLAG_FIXING_TRAJECTORY(bool value) { _fixingTrajectory = value; }
    void Set_FLAG_EYES_TURNING(bool value) { _eyesTurning = value; }
    void Set_FLAG_BLINKING(bool value) { _blinking = value; }
    void Set_FLAG_RETURNING_TO_SCREEN(bool value) { _returningToScreen = value; }
    bool IsSpeaking();
    bool IsThinking();
    bool IsSameGregarious(const std::string& animationId) const;

    // The parts; any of them may be missing (display fish without a model, tests).
    const boost::shared_ptr<FishPath>& GetPath() const { return _path; }
    const boost::shared_ptr<Velocity>& GetV() const { return _velocity; }
    const boost::shared_ptr<Face>& GetFace() const { return _face; }
    const boost::shared_ptr<Fins>& GetFins() const { return _fins; }
    const boost::shared_ptr<Tail>& GetTail() const { return _tail; }
    const boost::shared_ptr<Eyes>& GetEyes() const { return _eyes; }
    const boost::shared_ptr<GlobalAnimations>& GetGlobalAnimations() const { return _globalAnimations; }
    const boost::shared_ptr<FishPanelsManager>& GetFishPanelsManager() const { return _panels; }
    const boost::shared_ptr<Render::ModelAnimation>& GetModel() const { return _model; }

    // A token that lives exactly as long as the fish: script handles watch it weakly.
    const boost::shared_ptr<Fish>& GetLifeToken() const { return _lifeToken; }

    float GetSatiety() const { return _satiety; }
    int GetStage() const { return _stage; }
    bool IsFull() const { return _full; }
    const std::string& GetFishName() const { return _fishName; }
    int GetFeedingPhase() const { return _feedingPhase; }
    float GetMaxSatiety() const;

    // School state, read and written by the fish's school.
    math::Vector3 wobbleOffset;
    float wobblePhase;
    int leaderIndex = 0;
    float reaimTimer = 0.0f;
    float schoolTimer = 0.0f;
    float schoolInterval = 0.0f;

    // The fish being sold (the last fish clicked with the landing net); the sell popup clears it.
    static Fish* fishForSell;

    // Hooks of the fish's parts. Every call the fish makes on its eyes, face, fins, tail, global
    // animations and panels goes through these, so the parts plug in here only.
    void PartsCreate();
    void PartsUpdate(float dt);
    void PartsStop();
    void PartsSwimBySpeed(float speed);
    void PartsNormalMove();
    void PartsSetMoveSpeed(float k);
    void PartsSchoolBlink();
    void PartsMoveToSpeed(float speed);

    // The developer pose (global "devMode" only): Control+P pressed and let go poses the tank fish
    // nearest the pointer, side on at the middle of the view, where Home and End move it along
    // the view line and C, E, T, M and B held take its centre and anchor shifts from the pointer;
    // Control+P again lets it swim on. One fish at a time.
    bool IsInDeveloperPose() const { return _developerPose; }

  private:
    void UpdateDeveloperDisplays();
    void DrawDeveloperDisplays();
    void UpdateDeveloperPose();
    void ReportDeveloperPose();
    bool _developerBox = false;
    bool _developerVectors = false;
    bool _developerPose = false;
    float _developerYaw = 0.0f;
    float _developerTilt = 0.0f;
    // The pose keys as they were at the last update, to log what a key changed when let go:
    // P, Home, End, C, E, T, M, B.
    bool _poseKeys[8] = {};
    static Fish* developerPosed;
    static Fish* developerPoseClaim;
    static float developerPoseClaimDistance;

    void BeginAction();
    void FinishAction();
    void CheckFinishCondition(float dt);
    bool IsInternal(const std::string& init) const;
    void QueueWithNextVariables(const std::string& init, const std::string& finish, const std::string& condition,
                                float duration);
    void ClearMovement();

    void BeginFeeding();
    // Aims the path at the food; the aiming direction.
    math::Vector3 AimAtFood();
    void Eat(float dt);
    void EndFeeding();
    void BeginAppearance();
    void UpdateAppearance(float dt);
    void ReturnToScreen();
    void LookAround(float dt);
    void SendStar();
    void CountFeeding(PlayerInfo* player);

    // Part hooks used by the fish's own steps (see PartsCreate).
    void PartsDraw();
    void PartsDrawExtras();
    void PartsDrawOverItems();
    void PartsEyeTurns();
    void PartsFeedingBegin(const math::Vector3& food);
    void PartsFeedingLook(const math::Vector3& food);
    void PartsMouthOpened();
    void PartsAppearanceFace();
    void PartsSatietyBar(float ratio, bool visible, bool foodCursor);
    void PartsPanelsMessage(const Message& message);
    void PartsClearMouthQueue(bool all);
    bool PartsCondition(const std::string& condition);
    bool PartsSpeechFront();
    bool PartsThinkFront();
    bool PartsFaceNormal();

    bool _displayOnly;
    int _speciesIndex;
    const FishDescription* _species;
    bool _tutorialFish = false;
    int _dialogIndex = 0;
    bool _waitingForDialog = false;
    float _shadowAlpha = 0.5f;
    float _appearanceSpeed = 1200.0f;
    float _foodDistance = 150.0f;
    bool _fixingTrajectory = true;
    bool _eyesTurning = true;
    bool _blinking = true;
    bool _returningToScreen = false;
    float _lifetime = 0.0f;

    boost::shared_ptr<FishPath> _path;
    boost::shared_ptr<Velocity> _velocity;
    boost::shared_ptr<Face> _face;
    boost::shared_ptr<Fins> _fins;
    boost::shared_ptr<Tail> _tail;
    boost::shared_ptr<Eyes> _eyes;
    boost::shared_ptr<GlobalAnimations> _globalAnimations;
    boost::shared_ptr<FishPanelsManager> _panels;
    boost::shared_ptr<SatietyProgressBar> _satietyBar;

    bool _finished = false;
    boost::shared_ptr<PeriodicEvent> _blinkTimer;
    boost::shared_ptr<PeriodicEvent> _eyeTurnTimer;
    std::string _sex;
    std::string _fishName;
    float _timeSinceEating = 1000.0f;
    float _satiety;
    bool _lastBuy = false;
    float _age;
    int _stage;
    Render::Texture* _shadowTexture = nullptr;
    std::string _animationId;
    boost::shared_ptr<Render::ModelAnimation> _model;
    bool _gregarious = false;
    boost::shared_ptr<GregariousGroup> _school;

    bool _reachedScreen = false;
    float _bubbleTime = 1.0f;
    float _bubbleDuration = 1.0f;
    boost::shared_ptr<PeriodicEvent> _bubbleTimer;

    boost::weak_ptr<FoodPiece> _food;
    boost::weak_ptr<FoodPiece> _offeredFood;
    int _feedingPhase = 2;
    boost::shared_ptr<PeriodicEvent> _replanTimer;
    bool _mouthOpened = false;
    bool _full = false;
    float _clickTimer = 0.0f;
    int _clickCount = 0;

    Behaviour _behaviour;
    VariableSet _nextActionVariables;
    std::list<FishAction> _actions;
    float _actionTime = 0.0f;

    Render::ShaderProgram* _tutorialLight = nullptr;
    boost::shared_ptr<Fish> _lifeToken;
};

typedef boost::shared_ptr<Fish> FishPtr;
