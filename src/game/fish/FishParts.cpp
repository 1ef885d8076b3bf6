// The fish's hooks to its parts: eyes, face, fins, tail, global animations, the panels manager
// and the satiety bar. Each hook is the one place where the fish asks its parts for something;
// every part may be missing, so each call is guarded.
#include "Core/Message.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"

// Construction: the parts are made after the path (the eyes and panels read it) and before the
// first script hook.
void Fish::PartsCreate() {}

// Per frame, with the animation step.
void Fish::PartsUpdate(float /*dt*/) {}

// ClearAllActions and SetPosition: tail and fins back to their normal move, the face to normal.
void Fish::PartsStop() {}

// Tail and fins by the swimming speed (the school's members).
void Fish::PartsSwimBySpeed(float /*speed*/) {}

// Tail and fins to their normal move (feeding, appearance, the school's speed).
void Fish::PartsNormalMove() {}

// Speed of the tail's and fins' normal move.
void Fish::PartsSetMoveSpeed(float /*k*/) {}

// A blink, when the face is normal: the fish's own blink timer and the school's common event.
void Fish::PartsSchoolBlink() {}

// MoveTo: fins parallel to the body above 150, else their normal move; then the tail's.
void Fish::PartsMoveToSpeed(float /*speed*/) {}

// After the model, before the depth buffer is cleared.
void Fish::PartsDraw() {}

void Fish::PartsDrawExtras() {}

void Fish::PartsDrawOverItems() {}

// One or more random eye turns (the eye-turn timer fired).
void Fish::PartsEyeTurns() {}

// Feeding begins: the eyes look at the food.
void Fish::PartsFeedingBegin(const math::Vector3& /*food*/) {}

// Every feeding frame: the eyes follow the food.
void Fish::PartsFeedingLook(const math::Vector3& /*food*/) {}

// The mouth opens near the food: take food, chew, smile.
void Fish::PartsMouthOpened() {}

// The appearance of a bought fish: a smile.
void Fish::PartsAppearanceFace() {}

// The satiety bar's value and visibility.
void Fish::PartsSatietyBar(float /*ratio*/, bool /*visible*/, bool /*foodCursor*/) {}

void Fish::PartsPanelsMessage(const Message& /*message*/) {}

void Fish::PartsClearMouthQueue(bool /*all*/) {}

// The finish conditions that the parts answer; a missing part holds nothing up.
bool Fish::PartsCondition(const std::string& /*condition*/)
{
    return true;
}

bool Fish::PartsSpeechFront()
{
    return false;
}

bool Fish::PartsThinkFront()
{
    return false;
}

bool Fish::PartsFaceNormal()
{
    return true;
}
