// The fish's hooks to its parts: eyes, face, fins, tail, global animations, the panels manager
// and the satiety bar. Each hook is the one place where the fish asks its parts for something;
// every part may be missing, so each call is guarded.
#include "Core/Message.h"
#include "Core/math/Matrix4.h"
#include "game/data/Descriptions.h"
#include "game/data/GameHelpers.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPanel.h"
#include "game/fish/FishPanelKinds.h"
#include "game/fish/FishPath.h"
#include "game/fish/GlobalAnimations.h"

#include <boost/make_shared.hpp>

#include <cmath>

namespace
{
const float PARTS_PI = 3.14159265f;
}

// Construction: the parts are made after the path (the eyes and panels read it) and before the
// first script hook.
void Fish::PartsCreate()
{
    // The satiety bar floats at the species' shift scaled by the fish's size.
    math::Vector3 shift = SatietyProgressBar::CommonBarShift() * (_path->GetEffectiveSize() / 5.0f);
    if (_animationId == "seahorse")
        shift = math::Vector3(0.0f, 70.0f, 1.0f);
    const PathPoint point = _path->GetCurrentPoint();
    const float maxSatiety = _species ? _species->maxSatiety : 10.0f;
    _satietyBar = boost::make_shared<SatietyProgressBar>(
        FishPanelPoint{point.position, point.direction}, SatietyProgressBar::CommonBarElement(),
        maxSatiety > 0.0f ? _satiety / maxSatiety : 0.0f, shift, false, _fishName, 0.3f, 0.5f, 1.0f);
    _face = boost::make_shared<Face>();
    _face->Init(_model);
    _fins = boost::make_shared<Fins>();
    _fins->Init(_model, _animationId);
    _tail = boost::make_shared<Tail>();
    _tail->Init(_model, _animationId);
    _eyes = boost::make_shared<Eyes>(_model, _path->FaceDirection(), _animationId);
    _globalAnimations = boost::make_shared<GlobalAnimations>();
    _globalAnimations->Init(_model, _face, _fins, _tail, _eyes, _speciesIndex);
    _panels = boost::make_shared<FishPanelsManager>(_path);
    _panels->AddPanel(_satietyBar);
}

// Per frame, with the animation step.
void Fish::PartsUpdate(float dt)
{
    if (_face)
        _face->Update(dt);
    if (_fins && _animationId != "turtle")
        _fins->Update(dt);
    if (_tail)
        _tail->Update(dt);
    if (_eyes)
        _eyes->Update(_path->FaceDirection(), _path->GetEyesPosition(), dt);
    if (_globalAnimations)
        _globalAnimations->Update(dt);
    if (_panels)
        _panels->Update(dt);
}

// ClearAllActions and SetPosition: tail and fins back to their normal move, the face to normal.
void Fish::PartsStop()
{
    if (_tail)
        _tail->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
    if (_fins)
        _fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
    if (_face)
        _face->Set_STATE_NORMAL(0.5f, 0.0f);
}

// Tail and fins by the swimming speed (the school's members).
void Fish::PartsSwimBySpeed(float speed)
{
    if (speed >= 70.0f)
    {
        if (_tail)
            _tail->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
        if (_fins && speed > 200.0f)
            _fins->Set_STATE_PARALLEL_TO_THE_BODY(1.0f);
        else if (_fins)
            _fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
        return;
    }
    if (_tail)
        _tail->Set_STATE_WAIT_POSE(true, 1.0f, 0.0f);
    if (_fins)
        _fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
}

// Tail and fins to their normal move (feeding, appearance, the school's speed).
void Fish::PartsNormalMove()
{
    if (_fins)
        _fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
    if (_tail)
        _tail->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
}

// Speed of the tail's and fins' normal move.
void Fish::PartsSetMoveSpeed(float k)
{
    if (_tail)
        _tail->SetNormalMoveSpeed(k);
    if (_fins)
        _fins->SetNormalMoveSpeed(k);
}

// A blink, when the face is normal: the fish's own blink timer and the school's common event.
void Fish::PartsSchoolBlink()
{
    if (_face && _face->IsNormal())
        _face->Set_STATE_BLINK(1.0f, 0.0f);
}

// MoveTo: fins parallel to the body above 150, else their normal move; then the tail's.
void Fish::PartsMoveToSpeed(float speed)
{
    if (_fins && speed > 150.0f)
        _fins->Set_STATE_PARALLEL_TO_THE_BODY(1.0f);
    else if (_fins)
        _fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
    if (_tail)
        _tail->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
}

// After the model, before the depth buffer is cleared.
void Fish::PartsDraw() {}

void Fish::PartsDrawExtras()
{
    if (_panels)
        _panels->DrawWithFish();
}

void Fish::PartsDrawOverItems()
{
    if (_panels)
        _panels->DrawOverItems();
}

// One or more random eye turns (the eye-turn timer fired).
void Fish::PartsEyeTurns()
{
    if (!_eyes)
        return;
    int made = 0, count = 1;
    do
    {
        const float a = RandomUnit() * 2.0f * PARTS_PI;
        const float magnitude = PARTS_PI / 6.0f * (0.5f + 0.5f * RandomUnit());
        math::Matrix4 turn;
        turn.RotationAxis(math::Vector3(std::cos(a), std::sin(a), 0.0f), magnitude);
        const math::Vector3 direction = math::Vector3(0.0f, 0.0f, 1.0f).TransformNormal(turn);
        if (_eyes->GetCurrentState() != Eyes::STATE_EYES_TURNING)
        {
            _eyes->Set_STATE_EYES_TURNING(0.5f, direction, 0.3f, 0.5f + RandomUnit());
        }
        else
        {
            const float pause = RandomBetween(0.5f, 1.5f);
            if (made == 0)
                _eyes->SetNextTurningDirection(direction, pause);
            else
                _eyes->AddNextTurningDirectionToQueue(direction, pause);
        }
        ++made;
        count = static_cast<int>(4.0f * RandomUnit()) + 1;
    } while (made < count);
}

// Feeding begins: the eyes look at the food.
void Fish::PartsFeedingBegin(const math::Vector3& food)
{
    if (_eyes)
        _eyes->Set_STATE_LOOKING_AT_THE_POINT(0.3f, food, 0.3f, -1.0f);
}

// Every feeding frame: the eyes follow the food (not while a trick holds them elsewhere).
void Fish::PartsFeedingLook(const math::Vector3& food)
{
    if (_eyes && _eyes->GetCurrentState() == Eyes::STATE_LOOKING_AT_THE_POINT)
        _eyes->SetPointToLookAt(food);
}

// The mouth opens near the food: take food, chew, smile.
void Fish::PartsMouthOpened()
{
    if (!_face)
        return;
    _face->ResetToNormal();
    _face->Set_STATE_TAKE_FOOD(1.0f, 0.1f);
    _face->Add_STATE_CHEW_FOOD(1.0f, 0.0f);
    _face->Add_STATE_CHEW_FOOD(1.0f, 0.0f);
    _face->Add_STATE_CHEW_FOOD(1.0f, 1.0f);
    _face->Add_STATE_BIG_SMILE(1.0f, 2.0f, 0.0f, -1.0f);
}

// The appearance of a bought fish: a smile.
void Fish::PartsAppearanceFace()
{
    if (!_face)
        return;
    if (RandomUnit() < 0.5f)
        _face->Set_STATE_BIG_SMILE(1.0f, 5.0f, 0.0f, -1.0f);
    else
        _face->Set_STATE_SMILE(1.0f, 5.0f, 0.0f, -1.0f);
}

// The satiety bar's value and visibility.
void Fish::PartsSatietyBar(float ratio, bool visible, bool foodCursor)
{
    if (!_satietyBar)
        return;
    _satietyBar->SetSatiety(ratio);
    if (visible)
        _satietyBar->ShowWithBar(0.0f, foodCursor);
    else
        _satietyBar->Hide();
}

void Fish::PartsPanelsMessage(const Message& message)
{
    if (_panels)
        _panels->AcceptMessage(message);
}

void Fish::PartsClearMouthQueue(bool all)
{
    if (_panels)
        _panels->ClearMouthQueue(all);
}

// The finish conditions that the parts answer; a missing part holds nothing up.
bool Fish::PartsCondition(const std::string& condition)
{
    if (condition == "FINISH_CONDITION_EMPTY_BALLOON_QUEUE")
        return !_panels || _panels->Empty();
    if (condition == "FINISH_CONDITION_MIMIC_END")
        return !_face || _face->IsMimicFinished();
    if (condition == "FINISH_CONDITION_EYES_OPEND")
        return !_face || _face->AreEyesOpen();
    if (condition == "FINISH_CONDITION_GLOBAL_ANIMATION_FINISHED")
        return !_globalAnimations || _globalAnimations->Finished();
    return true;
}

bool Fish::PartsSpeechFront()
{
    return _panels && _panels->IsFrontSpeechBalloon();
}

bool Fish::PartsThinkFront()
{
    return _panels && _panels->IsFrontThinkBalloon();
}

bool Fish::PartsFaceNormal()
{
    return !_face || _face->IsNormal();
}
