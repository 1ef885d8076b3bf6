/*
 * Keeps one live fish moving on a store card. Each frame UpdateStoreFishPreview copies the card's
 * state into a Frame, then Update runs either the unlocked animation or, once, the locked pose,
 * and Place sums the offsets into a position and advances the swim. Hover start and stop only set
 * animation states and retarget eased values; the following unlocked updates play them out. The
 * body parts come from the Fish that the preview holds, any of them may be null, and without a
 * model Update and Draw do nothing.
 */
#include "game/store/StoreFishPreview.h"

#include "Core/Log.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/fish/GlobalAnimations.h"
#include "game/fish/GregariousGroup.h"

#include <cmath>

namespace
{
const float PI = 3.14159265f;
const math::Vector3 ZERO(0.0f, 0.0f, 0.0f);
const math::Vector3 FRONT(0.0f, 0.0f, 1.0f);

// Builds an excursion that starts and ends at zero, so an offset read from the spline can be added
// to a position or direction without a jump at either end. The splines are reused, hence the Clear
// first.
void ThreeKeys(SplinePath<math::Vector3>& spline, const math::Vector3& middle)
{
    spline.Clear();
    spline.addKey(ZERO);
    spline.addKey(middle);
    spline.addKey(ZERO);
    spline.CalculateGradient(false);
}

math::Vector3 IdleDirection()
{
    return math::Vector3(0.0f, RandomFloat(-0.4f, -0.2f), -0.8f);
}

// (0, 0, 1) turned about a random axis in the glass plane by pi/12..pi/6.
math::Vector3 RandomGlance()
{
    const float a = RandomFloat(0.0f, 2.0f * PI);
    const float angle = RandomFloat(PI / 12.0f, PI / 6.0f);
    math::Matrix4 rotation;
    rotation.RotationAxis(math::Vector3(std::cos(a), std::sin(a), 0.0f), angle);
    const float* m = rotation.m;
    // Row vector (0, 0, 1) times the matrix: its third row.
    return math::Vector3(m[8], m[9], m[10]);
}
} // namespace

// The blink, fin and eye timers start at random values so that neighbouring cards do not move in
// step. An unknown species returns before the fish is built, which leaves the preview without a
// model.
StoreFishPreview::StoreFishPreview(int speciesId, const std::string& kindName)
    : fishSpeciesId(speciesId), fishKindName(kindName), blinkTimer(8.0f, 10.0f, RandomFloat(5.0f, 10.0f)),
      finsTimer(8.0f, 10.0f, RandomFloat(5.0f, 10.0f)), eyesTimer(8.0f, 10.0f, RandomFloat(5.0f, 10.0f)),
      dartTimer(999.0f, 999.0f, 999.0f), idleOffset(IdleDirection(), 2.0f, 0.5f, 0.5f, false),
      bobProgress(0.0f, 0.5f, 0.25f, 0.25f, false), hoverBobTimer(4.0f, 6.0f, 0.0f),
      shadowAlpha(0.2f, 0.33f, 0.5f, 0.5f, false), swimMultiplier(0.9f, 0.33f, 0.5f, 0.5f, false),
      wobbleWeight(0.0f, 1.0f, 0.5f, 0.5f, false)
{
    GameInfo* game = GameInfo::Current();
    if (!game || speciesId < 0 || speciesId >= game->GetFishDescriptionCount())
    {
        LogWarning("Store: no fish species " + std::to_string(speciesId) + " for a store preview");
        return;
    }
    const std::string animationId = game->GetFishDescription(speciesId).animationId;
    // The name must be settled here: it later decides the turtle exception for the fins and is
    // passed to the path on each swim step.
    if (fishKindName.empty())
        fishKindName = animationId;
    _group.reset(new GregariousGroup(speciesId));
    _fish.reset(new Fish(speciesId, false, ZERO, "male", "storeFish", animationId, 0.0f, 0.0f, 0, _group, "storeFish",
                         "", true));
    model = _fish->GetModel();
    path = _fish->GetPath();
    face = _fish->GetFace();
    fins = _fish->GetFins();
    tail = _fish->GetTail();
    eyes = _fish->GetEyes();
    globalAnimations = _fish->GetGlobalAnimations();
    if (path)
        path->SetDisplayMode(true);
}

StoreFishPreview::~StoreFishPreview() = default;

// A point 1500 units along negative z from the fish, relative to the list window's corner. With no
// look offset, a fish at (300, 200, 0) and a clip corner of (100, 50) give (200, 150, -1500).
// During an update the position is still the one from the previous Place.
math::Vector3 StoreFishPreview::LookPoint(const math::Vector3& lookOffset, const IRect& clip) const
{
    return position + lookOffset - math::Vector3(float(clip.x), float(clip.y), 0.0f) - FRONT * 1500.0f;
}

math::Vector3 StoreFishPreview::TurnTowardsMiddle(const math::Vector3& direction, float buttonX, const IRect& clip,
                                                  float itemStep)
{
    // The turn grows with the distance from the list's centre and is full, 30 degrees, from 1.5
    // item steps on. With a clip from 100 to 700 and an item step of 100, a button at 475 gives d
    // = 0.5, and one at 550 or beyond gives 1. A zero step means no turn and avoids the division.
    const float centre = float(clip.x) + float(clip.width) * 0.5f;
    const float step = itemStep * 1.5f;
    const float d = step != 0.0f ? math::Clamp(-1.0f, 1.0f, (buttonX - centre) / step) : 0.0f;
    const float angle = float(math::Sign(d)) * ease(std::fabs(d), 0.0f, 1.0f) * 0.5235988f;
    const float c = std::cos(angle), s = std::sin(angle);
    return math::Vector3(direction.x * c + direction.z * s, direction.y, -direction.x * s + direction.z * c);
}

// Sines of unrelated frequencies keep the drift from visibly repeating. x stays within 10 and z
// within 15, so y, a quarter of their sum, stays within 6.25.
math::Vector3 StoreFishPreview::Wobble(float t)
{
    math::Vector3 w(std::sin(2.1f * t) * std::sin(1.26f * t) * 10.0f, 0.0f, std::sin(t) * std::sin(PI * t) * 15.0f);
    w.y = (w.x + w.z) / 4.0f;
    return w;
}

void StoreFishPreview::LookAt(const math::Vector3& point)
{
    if (eyes)
        eyes->Set_STATE_LOOKING_AT_THE_POINT(0.5f, point, 0.3f, -1.0f);
}

void StoreFishPreview::Update(const Frame& frame)
{
    if (!model)
        return;
    if (frame.locked)
    {
        // The locked pose is applied once and then held; running it every frame would restart the
        // states and advance the parts by four seconds each time. Place still runs for a locked
        // fish, so it follows its button when the list scrolls.
        if (!lockedLook)
            ApplyLockedLook();
    }
    else
        UpdateUnlocked(frame);
    Place(frame);
}

void StoreFishPreview::UpdateUnlocked(const Frame& frame)
{
    const float dt = frame.dt;
    idleOffset.Update(dt);
    _dartTime += dt;
    wobbleWeight.Update(dt);
    bobProgress.Update(dt);
    shadowAlpha.Update(dt);
    swimMultiplier.Update(dt);
    const math::Vector3 lookPoint = LookPoint(frame.lookOffset, frame.clip);
    if (hovered)
    {
        // Refilled only when fewer than two states are left, so the fins keep beating for as long
        // as the hover lasts without the queue growing every frame.
        if (fins && fins->GetStateQueueSize() < 2)
        {
            for (int i = 0; i < 3; ++i)
                fins->Add_STATE_NORMAL_MOVE(false, RandomFloat(1.5f, 4.0f), 0.0f);
            for (int i = 0; i < 2; ++i)
                fins->Add_STATE_NORMAL_MOVE(false, RandomFloat(0.5f, 1.0f), 0.0f);
        }
        // The nod (bobSpline, added to the facing) and the sway (swaySpline, added to the
        // position) share bobProgress and so run as one movement. Both splines are rebuilt before
        // the progress goes back to 0; without that reset it would already stand at 1 from the
        // previous bob.
        if (hoverBobTimer.Update(dt) > 0)
        {
            ThreeKeys(bobSpline, math::Vector3(0.0f, RandomFloat(0.1f, 0.2f), 0.0f));
            math::Vector3 level = idleOffset.GetValue();
            level.y = 0.0f;
            // A zero vector cannot be normalized. Otherwise the sway peaks 5 units away,
            // horizontally along the idle direction.
            if (level.LengthSquared() > 0.0f)
                level.Normalize();
            ThreeKeys(swaySpline, level * 5.0f);
            bobProgress.SetValue(0.0f);
            bobProgress.ChangeTo(1.0f);
        }
        if (tail)
            tail->SetNormalMoveSpeed(1.0f);
        // While the mouse was active recently, the cursor block further down owns the eyes.
        if (mouseActivityTime <= 0.0f && eyes)
            eyes->SetPointToLookAt(lookPoint);
    }
    else
    {
        // The quick event brings the next blink, fin beat and glance to within two seconds, each
        // with its own random delay so that the fish do not all react at once.
        if (frame.quickEvent)
        {
            blinkTimer.SetTimeLeft(RandomFloat(0.0f, 2.0f));
            finsTimer.SetTimeLeft(RandomFloat(0.0f, 2.0f));
            eyesTimer.SetTimeLeft(RandomFloat(0.0f, 2.0f));
        }
        if (eyesTimer.Update(dt) > 0 && mouseActivityTime <= 0.0f && eyes)
        {
            eyes->Set_STATE_EYES_TURNING(0.5f, FRONT, 5.0f, 0.3f);
            eyes->Set_STATE_EYES_TURNING(0.3f, RandomGlance(), RandomFloat(0.5f, 1.5f), 0.3f);
            if (RandomInt(0, 2) != 0)
                eyes->AddNextTurningDirectionToQueue(RandomGlance(), RandomFloat(0.5f, 1.5f));
            eyes->AddNextTurningDirectionToQueue(FRONT, -1.0f);
        }
        // A blink is started only from the normal face, so it does not cut off a smile or a sad
        // look.
        if (blinkTimer.Update(dt) > 0 && face && face->IsNormal())
            face->Set_STATE_BLINK(1.0f, 0.0f);
        if (finsTimer.Update(dt) > 0 && RandomInt(0, 2) != 0 && fins)
        {
            // The beat swells and fades: s = 1.2 gives 1.2, 1.8, 1.8, 1.2 before the wait poses.
            // The dart is then set to follow half a second later.
            const float s = RandomFloat(1.0f, 2.0f);
            fins->Set_STATE_NORMAL_MOVE(false, s, 0.0f);
            fins->Add_STATE_NORMAL_MOVE(false, 1.5f * s, 0.0f);
            fins->Add_STATE_NORMAL_MOVE(false, 1.5f * s, 0.0f);
            fins->Add_STATE_NORMAL_MOVE(false, s, 0.0f);
            fins->Add_STATE_WAIT_POSE(false, s, 0.0f);
            fins->Add_STATE_WAIT_POSE(false, 1.0f, 0.0f);
            fins->Add_STATE_WAIT_POSE(true, 0.6f, 0.0f);
            dartTimer.SetTimeLeft(0.5f);
        }
        if (dartTimer.Update(dt) > 0)
        {
            // Parks the timer again: 999 is long enough that in practice a dart comes only from
            // the fin beat above.
            dartTimer.SetTimeLeft(999.0f);
            const math::Vector3 current = idleOffset.GetValue();
            const math::Vector3 target = IdleDirection();
            idleOffset.ChangeTo(target);
            _dartTime = 0.0f;
            // The dart goes out along the mean of the old and new directions and back. From (0,
            // -0.2, -0.8) to (0, -0.4, -0.8) the middle key is (0, -3, -8). Resetting _dartTime
            // makes Place play the spline from its start.
            ThreeKeys(dartSpline, (current + target) * 0.5f * 10.0f);
        }
        if (tail)
            tail->SetNormalMoveSpeed(0.3f);
    }
    // Facing: the idle direction with the bob, turned towards the list's middle near its sides.
    facing = idleOffset.GetValue() + bobSpline.getGlobalFrame(bobProgress.GetValue());
    if (path)
        path->ForceDirection(facing);
    facing = TurnTowardsMiddle(facing, frame.buttonPosition.x, frame.clip, frame.itemStep);
    if (path)
        path->ForceDirection(facing);
    // The cursor.
    if (mouseActivityTime > 0.0f)
    {
        mouseActivityTime -= dt;
        const math::Vector3 mouse(float(frame.mouse.x), float(frame.mouse.y), 0.0f);
        // On the frame in which the activity time runs out, a hovered fish looks ahead again.
        // Until then the eyes follow the cursor: LookAt enters the looking state when they are not
        // in state 1, or anew on a slow event, and otherwise only the target point moves.
        if (hovered && mouseActivityTime < 0.0f)
            LookAt(lookPoint);
        else if (eyes && (frame.slowEvent || eyes->GetCurrentState() != 1))
            LookAt(mouse);
        else if (eyes)
            eyes->SetPointToLookAt(mouse);
    }
    if (face)
        face->Update(dt);
    // Turtle fins are not advanced, here or in the locked pose; the kind name has to match
    // exactly.
    if (fins && fishKindName != "turtle")
        fins->Update(dt);
    if (tail)
        tail->Update(dt);
    // The eye position is taken relative to the clip corner, the same frame as LookPoint, so the
    // look point lies straight ahead of the eyes.
    if (eyes)
        eyes->Update(path ? path->FaceDirection() : facing,
                     position + frame.lookOffset - math::Vector3(float(frame.clip.x), float(frame.clip.y), 0.0f), dt);
    if (globalAnimations)
        globalAnimations->Update(dt);
}

// Sets the frozen states first and then advances every part by four seconds in one step, so that
// the transitions are over at once. This has to happen here because the parts get no further
// updates while the fish is locked.
void StoreFishPreview::ApplyLockedLook()
{
    lockedLook = true;
    FreezeFishPreview();
    const float step = 4.0f;
    if (face)
        face->Update(step);
    if (fins && fishKindName != "turtle")
        fins->Update(step);
    if (tail)
        tail->Update(step);
    const math::Vector3 point(50.0f, -50.0f, 0.0f);
    if (eyes)
    {
        if (eyes->GetCurrentState() == 1)
            eyes->SetPointToLookAt(point);
        else
            eyes->Set_STATE_LOOKING_AT_THE_POINT(0.5f, point, 0.3f, -1.0f);
    }
    facing = math::Vector3(1.0f, -0.5f, -1.0f);
    if (path)
        path->ForceDirection(facing);
    if (eyes)
        eyes->Update(path ? path->FaceDirection() : facing, position, step);
    if (globalAnimations)
        globalAnimations->Update(step);
    AdvanceSwim(step);
}

void StoreFishPreview::Place(const Frame& frame)
{
    // A dart lasts two seconds: a _dartTime of 0.5 is progress 0.25 before easing. Later times
    // clamp to 1, where the spline's last key is zero, so a finished dart adds nothing.
    const float dartProgress = ease(math::Clamp(0.0f, 1.0f, _dartTime / 2.0f), 0.5f, 0.5f);
    // Dart, wobble and sway all fall back to zero, which leaves the fish resting at its button
    // plus previewOffset.
    position = math::Vector3(frame.buttonPosition.x, frame.buttonPosition.y, 0.0f) + previewOffset +
               dartSpline.getGlobalFrame(dartProgress) + Wobble(frame.lifeTime) * wobbleWeight.GetValue() +
               swaySpline.getGlobalFrame(bobProgress.GetValue());
    if (path)
    {
        path->SetPosition(position);
        // The list's frame: the fish swims in the panel's coordinates like its button. The model
        // is drawn in screen coordinates (the list clips through planes, not through a viewport
        // with its origin at the list's corner), so the frame is not moved back by the list's
        // corner: that would put every fish off its card by the corner's place on screen.
        path->SetTransform(frame.transform);
    }
    // With both scales at 1, a resting fish swims at 0.9 and a hovered one eases up to 1.0; a
    // hoverScale of 1.5 then makes that 1.5. AdvanceSwim multiplies its step by this value, so it
    // is set first.
    speedMultiplier = swimMultiplier.GetValue() * previewScaleMultiplier * speedScale;
    const bool overOrDown = frame.buttonState == 1 || frame.buttonState == 2;
    if (!frame.locked && overOrDown)
        speedMultiplier *= frame.hoverScale;
    AdvanceSwim(frame.locked ? 0.0f : frame.dt);
}

void StoreFishPreview::AdvanceSwim(float dt)
{
    // The path places the model and runs its swim cycle; a step of 0 only places it.
    if (path)
        path->Update(dt * speedMultiplier, 0.0f, model.get(), fishKindName, false, 0.0f, 0.0f);
}

// The smile's huge duration holds it until StopFishHover replaces it. The bob timer is shortened
// to at most a second so that the fish answers the mouse soon and not after a full period.
void StoreFishPreview::StartFishHover(const math::Vector3& lookOffset, const IRect& clip)
{
    LookAt(LookPoint(lookOffset, clip));
    if (fins)
    {
        fins->Set_STATE_NORMAL_MOVE(false, RandomFloat(1.5f, 4.0f), 0.0f);
        fins->Add_STATE_NORMAL_MOVE(false, RandomFloat(1.5f, 4.0f), 0.0f);
    }
    if (face)
        face->Set_STATE_BIG_SMILE(1.0f, 9999999.0f, 0.0f, 0.0f);
    wobbleWeight.ChangeTo(1.0f);
    hoverBobTimer.SetTimeLeft(RandomFloat(0.5f, 1.0f));
    shadowAlpha.ChangeTo(0.0f);
    swimMultiplier.ChangeTo(1.0f);
    hovered = true;
}

void StoreFishPreview::StopFishHover()
{
    if (eyes)
        eyes->Set_STATE_EYES_TURNING(0.5f, idleOffset.GetValue(), -1.0f, 0.3f);
    if (face)
    {
        // A fish that is already sad goes back to normal; any other turns sad for a moment, as if
        // sorry that the mouse left.
        if (face->IsSad())
            face->Set_STATE_NORMAL(1.0f, 0.0f);
        else
            face->Set_STATE_SAD(1.0f, 1.0f, 0.0f, 0.0f);
    }
    if (fins)
        fins->Set_STATE_WAIT_POSE(true, 0.6f, 0.0f);
    // Back to the resting values that the constructor starts with; the idle timers, which stood
    // still during the hover, run on from where they were.
    wobbleWeight.ChangeTo(0.0f);
    shadowAlpha.ChangeTo(0.2f);
    swimMultiplier.ChangeTo(0.9f);
    hovered = false;
}

// Unlike StopFishHover this holds the sad face for good and leaves shadowAlpha and swimMultiplier
// as they are.
void StoreFishPreview::FreezeFishPreview()
{
    if (eyes)
        eyes->Set_STATE_EYES_TURNING(0.5f, idleOffset.GetValue(), -1.0f, 0.3f);
    if (face)
        face->Set_STATE_SAD(1.0f, 9999999.0f, 0.0f, 0.0f);
    if (fins)
        fins->Set_STATE_WAIT_POSE(true, 0.6f, 0.0f);
    wobbleWeight.ChangeTo(0.0f);
    hovered = false;
}

void StoreFishPreview::Draw()
{
    if (_fish && model)
        _fish->Draw();
}

boost::shared_ptr<StoreFishPreview> MakeStoreFishPreview(int speciesId, const std::string& kindName)
{
    boost::shared_ptr<StoreFishPreview> preview(new StoreFishPreview(speciesId, kindName));
    // A fish without a model becomes a null pointer, so holders need a single null check and never
    // keep a preview that cannot be drawn.
    return preview->HasModel() ? preview : boost::shared_ptr<StoreFishPreview>();
}

void UpdateStoreFishPreview(Bookmark::ContentButton& content, float dt, const math::Vector3& lookOffset,
                            const math::Matrix4& transform, const IRect& clip, float itemStep, bool quickEvent,
                            bool slowEvent, const IPoint& mouse)
{
    StoreFishPreview* preview = content.fishPreview.get();
    if (!preview)
        return;
    if (slowEvent)
        preview->WakeUp();
    StoreFishPreview::Frame frame;
    frame.dt = dt;
    frame.lookOffset = lookOffset;
    frame.transform = transform;
    frame.clip = clip;
    frame.itemStep = itemStep;
    frame.quickEvent = quickEvent;
    frame.slowEvent = slowEvent;
    frame.locked = content.IsLocked();
    // A content without a button is placed at the origin with state 0, which counts as neither
    // hovered nor pressed.
    frame.buttonPosition = content.button ? content.button->GetPosition() : FPoint();
    frame.buttonState = content.button ? content.button->GetState() : 0;
    frame.lifeTime = content.lifeTime;
    frame.hoverScale = content.hoverScale;
    frame.mouse = mouse;
    // Copied before Update because Place reads both, so a change in the content shows in the same
    // frame.
    preview->previewOffset = content.previewOffset;
    preview->previewScaleMultiplier = content.previewScaleMultiplier;
    preview->Update(frame);
}
