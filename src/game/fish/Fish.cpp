/*
 * Runs one fish of the tank: its growth and hunger, its behaviour, its swimming, feeding, drawing,
 * picking, sale and saving. Update ages the fish, updates its body parts, chooses a behaviour and
 * works on the front action of the queue; the appearance and feeding actions are carried out here
 * in C++, others go through scripts. Velocity then turns time into a distance, and FishPath moves
 * the fish along by it. Scripts find the fish through a global variable, so PublishToScripts has
 * to run before they are called. Results for the rest of the tank, such as stars, bubbles and
 * coins, leave as messages to the tank widget.
 */
#include "game/fish/Fish.h"

#include "Core/FPoint.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/data/TankInfo.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishPath.h"
#include "game/fish/PickDrawing.h"
#include "game/fish/FishScriptCalls.h"
#include "game/fish/FishWorld.h"
#include "game/fish/FoodPiece.h"
#include "game/fish/GregariousGroup.h"
#include "game/fish/Velocity.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/VirtualKeys.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "render/scene/ModelAnimation.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>

#include <cmath>

// A plain pointer without ownership, set when a fish is clicked with the landing net and cleared
// by that fish's destructor.
Fish* Fish::fishForSell = nullptr;

namespace
{
const float PI = 3.14159265358979f;
const math::Vector3 UNIT_X(1.0f, 0.0f, 0.0f);
const math::Vector3 UNIT_Y(0.0f, 1.0f, 0.0f);
const math::Vector3 UNIT_Z(0.0f, 0.0f, 1.0f);

const char* const INTERNAL_APPEARANCE = "INTERNAL_ACTION_APPEARANCE";
const char* const INTERNAL_FEEDING = "INTERNAL_ACTION_FEEDING";
const char* const INTERNAL_GREGARIOUS = "INTERNAL_ACTION_GREGARIOUS_SWIMMING";
const char* const GREGARIOUS_BEHAVIOUR = "BEHAVIOUR_IDLE_GREGARIOUS_SWIMMING";

// Lets a shared pointer refer to a fish without ever deleting it, as _lifeToken needs.
struct NoDelete
{
    void operator()(Fish*) const {}
};

GameInfo* Game()
{
    return GameInfo::Current();
}

PlayerInfo* Player()
{
    GameInfo* game = Game();
    return game ? game->CurrentPlayerInfo() : nullptr;
}

float ScreenHeight()
{
    return Render::device ? static_cast<float>(Render::device->GetScreenHeight()) : 768.0f;
}

FPoint ScreenPoint(const math::Vector3& p)
{
    return FishWorld::View().Get2DScreenPosFrom3DSpacePos(p);
}

// Halves round away from zero: a price of 25 gives 13. The sale popup and the coins paid both use
// this, so the two amounts agree.
int HalfPriceRounded(int price)
{
    return static_cast<int>(std::lround(price / 2.0));
}

// Settings of "CommonForFish.xml", read once for every fish.
struct CommonForFish
{
    bool loaded = false;
    Xml::TiXmlDocument document;
    // Points into the document above, which therefore has to live as long as this pointer is used.
    const TiXmlElement* satietyBar = nullptr;
    math::Vector3 satietyBarShift;
};

CommonForFish& Common()
{
    static CommonForFish common;
    if (common.loaded)
        return common;
    // Set before reading, so a missing file is tried and reported once and not again for each
    // fish.
    common.loaded = true;
    Xml::LoadDocument(common.document, "CommonForFish.xml");
    const TiXmlElement* root = common.document.RootElement();
    if (!root)
    {
        WriteError("CommonForFish.xml: cannot be read; the fish show no satiety bar");
        return common;
    }
    common.satietyBar = root->FirstChildElement("satietyProgressBar");
    const TiXmlElement* shift = root->FirstChildElement("satietyProgressBarShift");
    if (shift && Xml::ElemHasAttr(shift, "x") && Xml::ElemHasAttr(shift, "y") && Xml::ElemHasAttr(shift, "z"))
    {
        common.satietyBarShift =
            math::Vector3(Xml::ElemFloatAttrOr(shift, "x", 0.0f), Xml::ElemFloatAttrOr(shift, "y", 0.0f),
                          Xml::ElemFloatAttrOr(shift, "z", 0.0f));
    }
    else
    {
        WriteError("CommonForFish.xml: \"satietyProgressBarShift\" needs x, y and z");
    }
    return common;
}

// Whether the point (screen units, with the device's current view and projection) lies over one of
// the model's parts: its root's box, or the box of a node of its hierarchy where that node stands,
// each grown by a quarter of its size on every side for the swimming body's bend. The root's box
// alone is the union of its parts' boxes each in the part's own space, which leaves out the tail,
// the fins and the lower body of a fish as drawn; the colour pass then decides.
bool WithinPartBoxes(const SceneGraph::ModelNode& model, const IPoint& point)
{
    if (model.HitTest(point))
        return true;
    const float width = float(Render::device->GetScreenWidth());
    const float height = float(Render::device->GetScreenHeight());
    if (width <= 0.0f || height <= 0.0f)
        return false;
    // Pixels become the projection's -1 to 1 range: on a screen 1024 wide, x 512 gives 0. Row 0
    // gives -1.
    const float x = 2.0f * float(point.x) / width - 1.0f;
    const float y = 2.0f * float(point.y) / height - 1.0f;
    const math::Matrix4& viewProjection = Render::device->GetViewProjectionMatrix();
    for (const SceneGraph::SceneNodePtr& node : model.GetNodeList())
    {
        if (!node || node->GetBoundingBox().IsEmpty())
            continue;
        SceneGraph::BoundingBox box = node->GetBoundingBox();
        // A quarter on both sides makes a box 40 wide 60 wide. The box is a copy, so the node's
        // own stays as it is.
        const math::Vector3 grow = (box.max - box.min) * 0.25f;
        box.min = box.min - grow;
        box.max = box.max + grow;
        float determinant = 0.0f;
        // The pointer's ray is brought into the node's space instead of the box into the screen's,
        // so the box stays aligned to its axes and the ray test stays simple.
        const math::Matrix4 inverse = (node->GetWorldTransform() * viewProjection).Inverse(&determinant);
        // A node scaled flat has no inverse and cannot be tested this way.
        if (determinant == 0.0f || !std::isfinite(determinant))
            continue;
        // Depth 0 and depth 1 under the same pixel give two points, and the ray runs from the
        // first towards the second.
        const math::Vector3 nearPoint = math::Vector3(x, y, 0.0f).TransformCoord(inverse);
        math::Vector3 direction = math::Vector3(x, y, 1.0f).TransformCoord(inverse) - nearPoint;
        direction.Normalize();
        if (box.IntersectsRay(nearPoint, direction))
            return true;
    }
    return false;
}
} // namespace

// The script function is named after the behaviour, for example "Init_BEHAVIOUR_IDLE_SWIMMING",
// and gets the behaviour's variables.
void Fish::Behaviour::CallInit() const
{
    FishScript::CallWithVariables("Init_" + name, variables);
}

void Fish::Behaviour::CallFinish() const
{
    FishScript::CallWithVariables("Finish_" + name, variables);
}

// Builds the fish from either a new purchase's or a saved fish's values. Velocity and path are
// created before PartsCreate. The random wobble phase keeps several fish from swaying in step.
Fish::Fish(int speciesIndex, bool appearing, const math::Vector3& position, const std::string& sex,
           const std::string& fishName, const std::string& animationId, float satiety, float age, int stage,
           const boost::shared_ptr<GregariousGroup>& school, const std::string& itemName, const std::string& theme,
           bool displayOnly)
    : BaseTankItem("fish", itemName, theme), wobbleOffset(100.0f, 100.0f, 100.0f), wobblePhase(5.0f * RandomUnit()),
      _displayOnly(displayOnly), _speciesIndex(speciesIndex), _species(&FishWorld::Species(speciesIndex)), _sex(sex),
      _fishName(fishName), _satiety(satiety), _age(age), _stage(stage), _animationId(animationId), _school(school)
{
    // Owns nothing: weak pointers taken from it expire when the destructor resets it, which tells
    // their holders that the fish is gone.
    _lifeToken = boost::shared_ptr<Fish>(this, NoDelete());
    _gregarious = _species->gregarious;
    _behaviour.name = "BEHAVIOUR_IDLE_SWIMMING";
    _blinkTimer = boost::make_shared<PeriodicEvent>(1.5f, 5.0f, 0.0f);
    Common();
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    _model = registry.GetModelAnimation(animationId);
    _velocity = boost::make_shared<Velocity>(appearing ? _appearanceSpeed : 100.0f, 0.0f, 2000.0f);
    math::Vector3 direction = appearing ? -UNIT_Z : RandomPointOnSphere();
    _path = boost::make_shared<FishPath>(speciesIndex, position, direction, false);
    _path->SetDisplayMode(displayOnly);
    PartsCreate();
    if (FishWorld::GlobalBool("fish:TurnOffAllAnimations", false) && _model && !_model->IsEmpty())
    {
        for (auto& entry : _model->GetModel()->GetAnimations())
            entry.second->SetWeight(0.0f);
    }
    _eyeTurnTimer = boost::make_shared<PeriodicEvent>(3.0f, 7.0f, 3.0f + 4.0f * RandomUnit());
    // Must precede CallInit, whose script looks for the fish in the global variable.
    PublishToScripts();
    // An appearing fish does not have its idle behaviour's script started here.
    if (!appearing)
        _behaviour.CallInit();
    if (FishWorld::GlobalBool("ShowPostEffect", false) && Render::device && registry.HasShader("TutorialLight"))
        _tutorialLight = registry.GetShader("TutorialLight");
    // With a maximum of 10, a fish created at 7 or more counts as full and is not hungry until it
    // drops to 7.
    _full = _satiety >= 0.7f * GetMaxSatiety();
}

// The static pointers are plain ones, so each that names this fish is cleared to keep it from
// dangling.
Fish::~Fish()
{
    if (fishForSell == this)
        fishForSell = nullptr;
    if (developerPosed == this)
        developerPosed = nullptr;
    if (developerPoseClaim == this)
        developerPoseClaim = nullptr;
    _lifeToken.reset();
}

float Fish::GetMaxSatiety() const
{
    return _species->maxSatiety;
}

// All fish share the global "fish", and the last one published is the one scripts act on. Call
// this before any script call made for this fish.
void Fish::PublishToScripts()
{
    if (_tutorialFish)
        FishScript::SetFishGlobal("tutorialFish", this);
    FishScript::SetFishGlobal("fish", this);
}

void Fish::Update(float dt)
{
    // A negative or non-finite step would spoil age, satiety and position for good, so it counts
    // as no time.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    PublishToScripts();
    // The click count is forgotten once two seconds have passed on the click timer.
    if (_clickCount > 0 && _clickTimer < 2.0f)
    {
        _clickTimer += dt;
        if (_clickTimer >= 2.0f)
            _clickCount = 0;
    }
    _lifetime += dt;
    AdvanceAge(dt);
    UpdateDeveloperDisplays();
    UpdateDeveloperPose();

    const float maxSatiety = GetMaxSatiety();
    float shown = _satiety;
    // A fish that has eaten its fill shows a full bar until it drops below 70 percent. With a
    // maximum of 10, satiety 8 still shows as 10, while 6.9 clears _full and shows as it is.
    if (_satiety > 0.7f * maxSatiety && _full)
        shown = maxSatiety;
    else if (_satiety < 0.7f * maxSatiety)
        _full = false;
    bool barVisible = false;
    bool foodCursor = false;
    if (!_tutorialFish && !_displayOnly)
    {
        const FPoint at = ScreenPoint(GetPosition());
        const IPoint mouse = Core::GetInputSystem().GetMousePos();
        const float distance = std::hypot(at.x - static_cast<float>(mouse.x), at.y - static_cast<float>(mouse.y));
        foodCursor = FishWorld::GlobalString("CursorMode", "") == "FoodPanel";
        // The bar appears on every ordinary fish while the food panel's cursor is active,
        // otherwise only with the pointer within 50 pixels.
        barVisible = foodCursor || distance < 50.0f;
    }
    PartsSatietyBar(maxSatiety > 0.0f ? shown / maxSatiety : 0.0f, barVisible, foodCursor);

    if (_blinkTimer->Update(dt) > 0 && _blinking)
        PartsSchoolBlink();

    LookAround(dt);
    // A feeding fish lives 1.7 times as fast: a dt of 0.02 becomes 0.034 for its movement, parts
    // and actions. Age, hunger and the blink and eye timers keep the real time.
    const float step = GetCurrentActionInitFunctionName() == INTERNAL_FEEDING ? 1.7f * dt : dt;

    float v = _velocity->Get();
    if (_path->Empty())
    {
        if (v > 70.0f)
        {
            // With nowhere to go the fish slows towards 70 and no further: 100 with a step of 0.1
            // becomes 90.
            v = std::max(70.0f, v - v * step);
            _velocity->Set(v);
            PartsSetMoveSpeed(v / 100.0f);
        }
    }
    else
    {
        // The floor of 0.3 keeps the parts moving even when the fish barely advances.
        PartsSetMoveSpeed(std::max(0.3f, v / 100.0f));
    }
    PartsUpdate(step);

    wobblePhase += step / 5.0f;
    // Three sines of different rates, each reaching from -100 to 100, so the axes do not swing
    // together.
    wobbleOffset =
        math::Vector3(std::sin(0.33f * wobblePhase), std::sin(1.26f * wobblePhase), std::sin(PI * wobblePhase)) *
        100.0f;

    _actionTime += step;
    if (_displayOnly)
    {
        // A fish on display has no behaviours to choose from; it is given the idle swimming action
        // again whenever its queue runs empty.
        if (_actions.empty())
            AddActionToQueue("Action_1_BEHAVIOUR_IDLE_SWIMMING", "", "FINISH_CONDITION_EMPTY_PATH", 0.0f, "");
    }
    else
    {
        SetNewBehaviour();
        // A second attempt when the first call left no action, so that the fish does not stand
        // idle for this update.
        if (_actions.empty())
            SetNewBehaviour();
        if (!_actions.empty())
        {
            const std::string front = _actions.front().initFunction;
            if (front == INTERNAL_APPEARANCE)
                UpdateAppearance(step);
            else if (front == INTERNAL_FEEDING)
                Eat(step);
        }
    }
    if (!_actions.empty())
        CheckFinishCondition(step);
    if (_behaviour.name == GREGARIOUS_BEHAVIOUR && _gregarious && _school)
        _school->UpdateFish(step, this, IRect(0, 0, 1024, 768));

    if (_returningToScreen)
        ReturnToScreen();

    // Velocity advances first because its distance is what the path consumes. A fish that covers
    // no distance cannot reach its remaining points, so they are dropped and the path counts as
    // empty.
    const float distance = _velocity->Update(step);
    if (distance == 0.0f && !_path->Empty())
        _path->Clear();
    _path->Update(step, distance, _model.get(), _animationId, _developerPose, _developerYaw, _developerTilt);
    ReportDeveloperPose();
}

void Fish::LookAround(float dt)
{
    // The timer comes first in the condition so that it runs on while the eyes may not turn; a
    // turn that falls due then is simply skipped.
    if (_eyeTurnTimer->Update(dt) > 0 && _eyesTurning && PartsFaceNormal())
        PartsEyeTurns();
}

void Fish::ReturnToScreen()
{
    if (!_model || _model->IsEmpty())
        return;
    const auto& node = _model->GetModel();
    const auto& box = node->GetBoundingBox();
    const math::Matrix4& world = node->GetWorldTransform();
    const ThreeD& view = FishWorld::View();
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of i pick the corner: 5 means largest x, smallest y, largest z. One
        // corner on the screen is enough to leave the fish alone.
        const math::Vector3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                                   (i & 4) ? box.max.z : box.min.z);
        if (view.IsOnScreen(corner.Transform(world)))
            return;
    }
    // Wholly off the screen, the fish drops its route and queued speed changes, turns right round
    // and swims back at 200 with a fresh idle behaviour.
    _path->Clear();
    _path->ForceDirection(-_path->FaceDirection());
    _velocity->Clear();
    _velocity->Set(200.0f);
    SetBehaviour("BEHAVIOUR_IDLE_SWIMMING", VariableSet());
}

void Fish::AdvanceAge(float dt)
{
    _age += dt * ageIncreasingMultiplierInGame;
    const std::vector<FishStage>& stages = _species->stages;
    int stage = 0;
    // Each age is the upper limit of its stage. With limits 10, 20 and 30, age 15 is stage 1; the
    // last limit is not tested, so older fish stay in the last stage.
    while (stage + 1 < static_cast<int>(stages.size()) && _age > stages[static_cast<size_t>(stage)].age)
        ++stage;
    _stage = stages.empty() ? _stage : stage;
    // One point of satiety is lost per oneSatietyDecreaseTimeInGame seconds: at 30, a dt of 0.3
    // takes 0.01. Zero or less turns hunger off and also avoids the division.
    if (oneSatietyDecreaseTimeInGame > 0.0f)
        _satiety = std::max(0.0f, _satiety - dt / oneSatietyDecreaseTimeInGame);
    _timeSinceEating += dt;
}

float Fish::AddSatiety(int amount)
{
    const float maxSatiety = GetMaxSatiety();
    const float old = _satiety;
    // Satiety may pass the maximum by up to one point.
    _satiety = std::min(_satiety + static_cast<float>(amount), maxSatiety + 1.0f);
    if (_satiety >= maxSatiety)
        _full = true;
    return _satiety - std::trunc(old);
}

// Hunger depends on the way there. With a maximum of 10, a fish that was filled up ignores food
// until it falls to 7, but one at 8 that has not been full still wants to eat.
bool Fish::IsHungry()
{
    const float maxSatiety = GetMaxSatiety();
    if (_full && _satiety > 0.7f * maxSatiety)
        return false;
    return _satiety < maxSatiety;
}

// Grows as the fish fills up: 0 is starving, 1 is full, and slightly more is possible because
// satiety may exceed the maximum.
float Fish::GetHunger() const
{
    const float maxSatiety = GetMaxSatiety();
    return maxSatiety > 0.0f ? _satiety / maxSatiety : 0.0f;
}

void Fish::NoticeFood(FoodPiece* food)
{
    if (!food)
        return;
    PublishToScripts();
    // The script may refuse, for example to keep a running behaviour, so the fish must already be
    // published.
    if (!FishScript::AskWithString("SetBehaviourTest", "BEHAVIOUR_FEEDING"))
        return;
    const math::Vector3 at = food->GetPosition();
    // A flake already this close to the body or the mouth does not start a feeding.
    if (GetPosition().Distance(at) < _foodDistance || _path->GetMouthPosition().Distance(at) < _foodDistance)
        return;
    // Only a flake the tank owns through a shared pointer can be followed safely. The feeding
    // takes it when it begins, so ending an earlier feeding cannot drop it.
    _offeredFood = food->weak_from_this();
    if (_offeredFood.expired())
        return;
    SetBehaviour("BEHAVIOUR_FEEDING", VariableSet());
}

void Fish::SetTutorialFish(bool tutorial)
{
    _tutorialFish = tutorial;
    if (tutorial)
        FishScript::SetFishGlobal("tutorialFish", this);
    SetBehaviour("BEHAVIOUR_TUTORIAL", VariableSet());
}

void Fish::ClearMouthQueue(bool all)
{
    PartsClearMouthQueue(all);
}

// Feeding.

void Fish::BeginFeeding()
{
    _fixingTrajectory = false;
    _eyesTurning = false;
    _mouthOpened = false;
    _replanTimer = boost::make_shared<PeriodicEvent>(0.2f);
    // Taken over only if a living flake was offered; otherwise the one already held stays.
    if (!_offeredFood.expired())
        _food = _offeredFood;
    _offeredFood.reset();
    AimAtFood();
    PartsNormalMove();
    _velocity->Clear();
    _velocity->Push_CHANGING_METHOD_EASE(300.0f + 300.0f * RandomUnit(), 1.0f, 0.5f, 0.5f);
    // Phase 0 chases the flake, 1 swallows it and 2 is over. Without a flake the feeding is over
    // from the start.
    _feedingPhase = 0;
    boost::shared_ptr<FoodPiece> food = _food.lock();
    if (food)
        PartsFeedingBegin(food->GetPosition());
    else
        _feedingPhase = 2;
}

// Lays a route that brings the mouth, not the body's centre, to the flake. With the mouth 20 ahead
// of the centre and the flake at x 100, the route ends at x 80. Returns the direction of arrival,
// or the present one when the flake is gone.
math::Vector3 Fish::AimAtFood()
{
    boost::shared_ptr<FoodPiece> food = _food.lock();
    if (!food)
        return _path->FaceDirection();
    const math::Vector3 at = food->GetPosition();
    _path->Clear();
    // The present heading gives a first guess of where the mouth is; the resulting direction then
    // gives the mouth shift used for the end point.
    math::Vector3 direction = at - _path->GetMouthShiftForDirection(_path->FaceDirection()) - GetPosition();
    // A vector this short has no usable direction and could not be normalized.
    if (direction.Length() < 0.0001f)
        direction = _path->FaceDirection();
    direction.Normalize();
    _path->AddPoint(at - _path->GetMouthShiftForDirection(direction), direction);
    return direction;
}

// A fish eaten up to its fill is one feeding for the player's fish-feeder achievement (id 0); a
// stage reached goes into the statistics' "Achievements" as "feed fish_" and the stage.
void Fish::CountFeeding(PlayerInfo* player)
{
    Achievement* feeder = player ? player->GetAchievement(0) : nullptr;
    if (!feeder)
        return;
    const int stage = feeder->AddProgress(1);
    // Zero means that this feeding completed no stage, so there is nothing to record.
    if (stage == 0)
        return;
    DataStore& values = PlayerStatistics::Global().values;
    const std::string text = values.getString("Achievements", "");
    // Entries are joined by commas: "feed fish_1" becomes "feed fish_1, feed fish_2".
    values.setString("Achievements", text + (text.empty() ? "" : ", ") + "feed fish_" + std::to_string(stage));
}

void Fish::Eat(float dt)
{
    boost::shared_ptr<FoodPiece> food = _food.lock();
    // The feeding ends when the flake is gone or finished, or when it neither may be eaten by this
    // fish nor has any food left. This is checked in each update, since other things can happen to
    // the flake meanwhile.
    if (!food || !(food->IsEdibleBy(GetUniqueId()) || food->HasFoodLeft()) || food->IsFinished())
    {
        _feedingPhase = 2;
        return;
    }
    const math::Vector3 at = food->GetPosition();
    PartsFeedingLook(at);
    const float d = _path->GetMouthPosition().Distance(at);
    if (_feedingPhase == 0)
    {
        // The route is renewed at intervals because the flake may move, and at once if the fish
        // has run out of route.
        if (_replanTimer->Update(dt) > 0 || _path->Empty())
            AimAtFood();
        if (d < _foodDistance && !_mouthOpened)
        {
            _mouthOpened = true;
            PartsMouthOpened();
        }
        if (d < 40.0f)
        {
            // Close to the flake the route is extended 100 units beyond it, so the fish swims on
            // through instead of halting. Phase 1 lasts until that route is used up.
            const math::Vector3 direction = AimAtFood();
            _path->AddPoint(_path->GetLastPoint() + direction * 100.0f, direction);
            _feedingPhase = 1;
        }
    }
    else if (_feedingPhase == 1)
    {
        // Drawn along between mouth and throat in each update, as both move with the fish.
        food->PullTo(_path->GetMouthPosition(), _path->GetThroatPosition(), GetUniqueId());
        if (_path->Empty())
        {
            GameWidgets::PlaySample("FishEating");
            const int given = food->Withdraw();
            const float maxSatiety = GetMaxSatiety();
            GameInfo* game = Game();
            PlayerInfo* player = Player();
            int piece = 0;
            const bool tutorialDone = !game || game->TutorialWasShow("ThisIsStarBegining");
            if (maxSatiety > _satiety)
            {
                if (tutorialDone)
                {
                    _satiety = std::min(_satiety + static_cast<float>(given), maxSatiety + 1.0f);
                }
                else
                {
                    piece = (player ? player->getInt("tutorial_num_piece", 0) : 0) + 1;
                    // In the tutorial three pieces fill any fish: with a maximum of 9 it stands at
                    // 3, 6 and 9. The third assigns the maximum itself, so rounding cannot leave
                    // the fish just short of full.
                    _satiety = piece == 3 ? maxSatiety : static_cast<float>(piece) * maxSatiety / 3.0f;
                    if (player)
                        player->setInt("tutorial_num_piece", piece);
                }
            }
            WriteDebugMessage("Fish " + _fishName + " ate a food piece: satiety " +
                              std::to_string(static_cast<int>(_satiety)) + " of " +
                              std::to_string(static_cast<int>(maxSatiety)));
            // A star and the achievement need both real food and a full fish; a withdrawal of 0
            // earns neither.
            if (given > 0 && _satiety >= maxSatiety)
            {
                _full = true;
                SendStar();
                CountFeeding(player);
            }
            _feedingPhase = 2;
            if (_satiety >= maxSatiety)
                _timeSinceEating = 0.0f;
        }
    }
}

void Fish::SendStar()
{
    GameInfo* game = Game();
    PlayerInfo* player = Player();
    const int rank = player ? player->getInt("Rank", 0) : 0;
    // Whole-number division: rank 23 gives 4, and ranks below 10 give 1. The factor is capped at
    // 25.
    const int factor = math::ClampInt(1, 25, rank / 5);
    Message message("AddStar", factor * RandomInt(3, 6));
    if (!game || game->TutorialWasShow("ThisIsStarBegining"))
        message.getVariables().setInt("count", 1);
    else
        message = Message("AddStar", 15);
    // Set after the tutorial's replacement above, which would otherwise discard it.
    message.getVariables().setFPoint("Position", ScreenPoint(_path->GetPosition()));
    SendToTankWidget(message);
}

// Undoes the flags BeginFeeding set and lets go of the flake in this fish's name, if it still
// exists.
void Fish::EndFeeding()
{
    _fixingTrajectory = true;
    _eyesTurning = true;
    if (boost::shared_ptr<FoodPiece> food = _food.lock())
        food->Release(GetUniqueId());
    _food.reset();
}

// Appearance.

void Fish::BeginAppearance()
{
    _bubbleTimer = boost::make_shared<PeriodicEvent>(0.002f);
    _bubbleTime = _bubbleDuration;
    _reachedScreen = false;
    _velocity->Set(_appearanceSpeed);
    const math::Vector3 p = _path->GetPosition();
    // Points towards the middle of a width of 1024: a fish at x 700 moves left, one at 300 moves
    // right.
    const float side = p.x > 512.0f ? -1.0f : 1.0f;
    _path->Clear();
    _path->ForceDirection(-UNIT_Y + UNIT_X * (0.5f * side));
    const float a = 150.0f + 50.0f * RandomUnit();
    const float b = 250.0f + 100.0f * RandomUnit();
    // Ends halfway up the screen, 250 to 350 units inward and 150 to 200 nearer or farther. From x
    // 700 that is an x between 350 and 450.
    const math::Vector3 target(p.x + side * b, ScreenHeight() / 2.0f, p.z + a * static_cast<float>(RandomSign()));
    math::Vector3 direction = target - p;
    // Levels the arrival, so the fish ends its dive swimming horizontally.
    direction.y = 0.0f;
    _path->AddPoint(target, direction);
    PartsNormalMove();
    PartsAppearanceFace();
    Message appeared("NewFishAppeared");
    appeared.getVariables().setVector3("pos", target);
    SendToTankWidget(appeared);
}

void Fish::UpdateAppearance(float dt)
{
    const float y = ScreenPoint(_path->GetPosition()).y;
    const float h = ScreenHeight();
    if (!_reachedScreen)
    {
        // Happens once, on crossing the screen's edge: the diving speed eases to between 200 and
        // 300. Until then no bubbles are made.
        if (y < h)
        {
            _reachedScreen = true;
            _velocity->Push_CHANGING_METHOD_EASE(200.0f + 100.0f * RandomUnit(), 0.3f, 1.0f, 0.0f);
        }
        if (!_reachedScreen)
            return;
    }
    if (_bubbleTime <= 0.0f)
        return;
    _bubbleTime -= dt;
    // Falls from 1 at the edge to 0 at 350 pixels inside. At 175 pixels k is 0.5, m about 0.31 and
    // s about 0.65, so bubbles grow fewer and smaller along the way.
    const float k = math::Clamp(0.0f, 1.0f, 1.0f - (h - y) / 350.0f);
    const float m = std::pow(k, 1.7f);
    // Feeding the timer a scaled time thins out the bubbles: at m 1 a dt of 0.02 covers ten
    // periods of 0.002, at m 0.5 only five.
    const int n = _bubbleTimer->Update(m * dt);
    const float s = 0.5f * m + 0.5f;
    const math::Vector3 face = _path->FaceDirection();
    const math::Vector3 position = _path->GetPosition();
    float angle = SafeAngleBetween(-UNIT_Y, face, 0.0f);
    // The angle between two vectors has no sign, so a point just ahead of the fish is projected to
    // see whether it faces left on the screen.
    if (ScreenPoint(position + face).x < ScreenPoint(position).x)
        angle = -angle;
    for (int i = 0; i < n; ++i)
    {
        // Bubbles scatter within 40 units at full size and within 10 when s is 0.5.
        const float r = 40.0f * s * s;
        const math::Vector3 offset(RandomFloat(-r, r), RandomFloat(-r, r), RandomFloat(-r, r));
        Message bubble("AddBubble");
        WriteVector3Vars(position + offset, bubble, "pos");
        WriteVector3Vars(face * 50.0f, bubble, "v");
        VariableSet& v = bubble.getVariables();
        v.setInt("size", 2);
        v.setInt("type", 1);
        v.setInt("textureType", 0);
        v.setInt("shiftType", RandomInt(0, 2));
        v.setFloat("shiftAppearanceDuration", 1.0f);
        v.setFloat("sizeMultiplier", 0.7f * s);
        v.setFloat("disappearanceHeightShift", 300.0f);
        v.setFloat("appearanceAngle", angle);
        SendToTankWidget(bubble);
    }
}

// Drawing and input.

void Fish::Draw()
{
    Render::RenderDeviceInterface* renderDevice = Render::device;
    if (!renderDevice)
        return;
    // Textures upload on first use, so the shadow is fetched once a device draws.
    if (!_shadowTexture)
        _shadowTexture = Core::ResourceRegistry::Instance().GetTexture("FishShadow", true);
    renderDevice->PushMatrix();
    const math::Vector3 p = GetPosition();
    if (_shadowTexture)
    {
        // The shadow fades with height: half strength at 150 above the floor, none from 300 up.
        const float alpha = _shadowAlpha * math::Clamp(0.0f, 1.0f, 1.0f - math::Clamp(0.0f, 300.0f, p.y) / 300.0f);
        Render::BeginColor(Color(255, 255, 255, static_cast<unsigned char>(255.0f * alpha)));
        renderDevice->Translate(math::Vector3(p.x, 0.0f, p.z));
        renderDevice->ScaleUniform(0.7f);
        // Comes after the scaling, so the centring is measured in the texture's own units and
        // shrinks along with it.
        renderDevice->Translate(
            math::Vector3(-_shadowTexture->GetNominalWidth() / 2.0f, -_shadowTexture->GetNominalHeight() / 2.0f, 0.0f));
        // Bound first: otherwise the quad shows whatever picture the last draw left bound.
        _shadowTexture->BindAndDrawAt(FPoint(0.0f, 0.0f), 0);
        Render::EndColor();
    }
    renderDevice->PopMatrix();
    // Read once, so that BeginFog and EndFog are either both called or both left out.
    const bool animationsOff = FishWorld::GlobalBool("fish:TurnOffAllAnimations", false);
    if (_tutorialFish && _animationId == "turtle" && _tutorialLight && _model && !_model->IsEmpty())
    {
        // The tutorial turtle is lit from above in the device's current colour.
        const uint32_t c = renderDevice->GetCurrentColorARGB();
        const float light[4] = {0.0f, -1.0f, 0.0f, 0.0f};
        const float color[4] = {Render::RedOfARGB(c) / 255.0f, Render::GreenOfARGB(c) / 255.0f,
                                Render::BlueOfARGB(c) / 255.0f, Render::AlphaOfARGB(c) / 255.0f};
        _tutorialLight->SetVSConstant("mLight", light, 4);
        _tutorialLight->SetPSConstant("mColor", color, 4);
        _tutorialLight->Bind();
        _model->Draw();
        _tutorialLight->Unbind();
    }
    else if (_model && !_model->IsEmpty())
    {
        if (!animationsOff)
            BeginFog(_type, p, math::Matrix4());
        _model->Draw();
        if (!animationsOff)
            EndFog();
    }
    PartsDraw();
    // Without this, what is drawn next could be hidden by the depth this fish left behind.
    renderDevice->ClearDepth();
}

void Fish::DrawExtras()
{
    PartsDrawExtras();
    DrawDeveloperDisplays();
}

void Fish::DrawOverItems()
{
    PartsDrawOverItems();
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
    return _path->GetPosition();
}

void Fish::PickRender(const IPoint& point)
{
    if (!_model || _model->IsEmpty() || !Render::device)
        return;
    // The cheap box test spares drawing fish that are nowhere near the pointer.
    if (!WithinPartBoxes(*_model->GetModel(), point))
        return;
    DrawInPickColour();
}

void Fish::DrawInPickColour()
{
    // The serial as one flat colour over the whole model, whatever its textures and the fog.
    FishPick::DrawModelInColour(*_model, LoadPickShader() ? _pickShader : nullptr, PickColor(_pickSerial));
}

// Fetches the shader on first need and keeps it. False sends PickTest to the geometric test and
// makes DrawInPickColour pass no shader.
bool Fish::LoadPickShader()
{
    if (_pickShader)
        return true;
    if (!CanRunShaderPrograms("fish"))
        return false;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (!registry.HasShader("FishPick"))
        return false;
    _pickShader = registry.GetShader("FishPick");
    return _pickShader != nullptr;
}

bool Fish::PickTest(const IPoint& point)
{
    if (!_model || _model->IsEmpty())
        return false;
    const bool hit = LoadPickShader() ? PickByColour(point) : _model->GetModel()->HitTestExact(point);
    if (!hit)
        return false;
    // The serial is handed on only after a hit, so a miss leaves an earlier fish's pick in place.
    SetPickedItemId(_pickSerial);
    return true;
}

// Where the device skins the model, the pixel under the pointer of the model drawn as the device
// draws it (in the pick colour, into the device's pick target) tells whether the fish is there.
bool Fish::PickByColour(const IPoint& point)
{
    if (!Render::device || !WithinPartBoxes(*_model->GetModel(), point))
        return false;
    // The target starts in its own flat projection: the tank's view space again. It mirrors its
    // rows, the device's projection with them, so the pick drawing's own bounding test takes the
    // pointer's row mirrored as well: the same ray through the tank.
    Render::device->BeginColorPick();
    GameInfo* game = Game();
    if (game)
        game->threeD.BeginProjection();
    // On a screen 768 high, row 100 becomes 669.
    PickRender(IPoint(point.x, Render::device->GetScreenHeight() - point.y + 1));
    if (game)
        game->threeD.EndProjection();
    const uint32_t pixel = Render::device->EndColorPick(point);
    // Only the low 24 bits of the serial fit into the colour, so the comparison is limited to
    // them.
    const bool hit = pixel == uint32_t(_pickSerial & 0xFFFFFF);
    // Shared by all fish: the message is written once per run.
    static bool told = false;
    if (hit && !told)
    {
        told = true;
        WriteMessage("Fish: " + _fishName + " picked under the pointer by its colour (\"FishPick\")");
    }
    return hit;
}

bool Fish::MouseDown(const IPoint& point)
{
    if (!IsMouseOver(point))
        return false;
    // In developer mode a click with the delete key held removes the fish without a sale; the
    // click is reported as not handled.
    if (FishWorld::GlobalBool("devMode", false) && Core::GetInputSystem().GetKeyState(Platform::VK_DELETE))
    {
        _finished = true;
        return false;
    }
    if (FishWorld::GlobalString("CursorMode", "") == "LandingNetPanel")
    {
        // The click only opens the sale popup. The fish is sold later, when a "Remove" message
        // with its id reaches AcceptMessage.
        fishForSell = this;
        FishScript::SetFishGlobal("fish_for_sell", this);
        PublishToScripts();
        if (GameInfo* game = Game())
            game->SetVariable("temp:SellItemName", _fishName);
        SendToTankWidget(Message("ActivateCursorMode"));
        SendToTankWidget(Message("SellFishPopup", "up"));
        Message init("SellFishPopupLayer", "Init");
        VariableSet& v = init.getVariables();
        v.setString("is", "fish");
        v.setString("name", "SellFishPopup");
        v.setString("callingLayerName", "TankLayer");
        v.setString("callingWidgetName", "TankWidget");
        v.setInt("price", HalfPriceRounded(_species->price));
        // Published again directly before the Lua call, so that the popup's function finds this
        // fish.
        PublishToScripts();
        CallLuaFunctionMessage("TankWidgetFunc", init);
    }
    return true;
}

void Fish::AcceptMessage(const Message& message)
{
    const std::string& name = message.getPublisher();
    if (name == "Remove")
    {
        // Every item of the tank sees the tank's messages: only the fish that was asked for sells
        // itself, once.
        const VariableSet& values = message.getVariables();
        if (_finished || !values.findName("uid_fish") || values.getInt("uid_fish") != GetUniqueId())
            return;
        // Marking the fish finished also blocks a repeated message, so the coins are paid once.
        ClearAllActions();
        _finished = true;
        Message coins("AddTankCoins", HalfPriceRounded(_species->price));
        coins.getVariables().setFPoint("Position", ScreenPoint(GetPosition()));
        SendToTankWidget(coins);
    }
    else if (name == "EndWaitTurtle" || name == "NotHidePanels")
    {
        SendToTankWidget(message);
    }
    else if (name == "AddNextClick")
    {
        PartsPanelsMessage(message);
    }
    else if (name == "StartFirstDialog")
    {
        _dialogIndex = 1;
    }
    else if (name == "StartSecondDialog")
    {
        _dialogIndex = 2;
    }
    else if (name == "FinishDialog")
    {
        // Without a dialog under way the message is ignored, so it cannot wipe out the actions of
        // a fish that was not talking.
        if (_dialogIndex > 0)
        {
            _dialogIndex = 0;
            ClearAllActions();
        }
    }
    else if (name == "WaitDialog")
    {
        _waitingForDialog = true;
    }
    else if (name == "StartActiveDialog")
    {
        _waitingForDialog = false;
    }
}

void Fish::SaveToTankInfo()
{
    PlayerInfo* player = Player();
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    if (!tank)
        return;
    TankInfo::ItemInfo record;
    const math::Vector3 p = _path->GetPosition();
    // Stored in whole units and without depth: x 123.7 becomes 123 and z is 0.
    record.position = math::Vector3(std::trunc(p.x), std::trunc(p.y), 0.0f);
    record.name = _name;
    record.type = "fish";
    record.id = _speciesIndex;
    record.fishName = _fishName;
    record.sex = _sex;
    record.satiety = _satiety;
    record.age = _age;
    record.stage = _stage;
    tank->AddItem(record);
}

// Script interface.

bool Fish::IsFishSeenInPoint(const math::Vector3& point)
{
    const FPoint at = ScreenPoint(point);
    // An inner part of the screen, so a point near the border does not count as seen.
    return at.x > 100.0f && at.x < 920.0f && at.y > 100.0f && at.y < 530.0f;
}

bool Fish::IsFishSeen()
{
    return IsFishSeenInPoint(GetPosition());
}

void Fish::MoveTo(const math::Vector3& point, const math::Vector3& direction, float speed)
{
    // Within 5 units the route would be too short to steer by, so the fish only turns to the
    // wanted direction.
    if (_path->GetPosition().Distance(point) < 5.0f)
    {
        _path->TurnToVector(direction, 2.0f);
        return;
    }
    _velocity->Push_CHANGING_METHOD_EASE(speed, 1.0f, 0.5f, 0.5f);
    _velocity->Push_CHANGING_METHOD_NONE(3.0f + 2.0f * RandomUnit());
    PartsMoveToSpeed(speed);
    _path->AddPoint(point, direction);
}

bool Fish::IsSpeaking()
{
    if (_dialogIndex > 0 || PartsSpeechFront())
        return true;
    // Looks through the whole queue, so a fish that has yet to speak already counts as speaking.
    for (const FishAction& action : _actions)
        if (action.initFunction == "Init_ACTION_SPEAKING" || action.initFunction.find("WITH_TEXT") != std::string::npos)
            return true;
    return false;
}

bool Fish::IsThinking()
{
    // A dialog under way counts as thinking as well as speaking.
    return _dialogIndex > 0 || PartsThinkFront();
}

// False for a species that does not school, even when the model is the same.
bool Fish::IsSameGregarious(const std::string& animationId) const
{
    return _gregarious && _animationId == animationId;
}
