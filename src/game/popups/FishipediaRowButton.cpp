/*
 * Runs the grid's buttons and the small fish that live in them. A button builds its fish once the
 * species' model is in the registry, then places it, advances it and draws it between the button
 * face and the glass. MouseMove decides hovering, and the press, the release, the tooltip and the
 * fish's excitement all follow from that flag, so it has to run before MouseDown. Locked buttons
 * take a separate path in which the fish is calmed once and then gets only zero-length updates.
 * While an unlocked button is selected, it neither updates nor draws its fish.
 */
#include "game/popups/FishipediaRowButton.h"

#include "Core/Message.h"
#include "Core/ScriptCalls.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/FishPath.h"
#include "game/popups/TooltipManager.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Random.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "render/scene/ModelAnimation.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <cmath>

namespace
{
const float PI_F = 3.1415927f;

// A uniform draw in 0..1 with 15-bit resolution from the process-wide generator.
float Unit()
{
    return static_cast<float>(Platform::Random()) / 32768.0f;
}

// Replaces all keys of the curve and recomputes its gradient, which has to follow the last added
// key.
void SetKeys(SplinePath<math::Vector3>& curve, std::initializer_list<math::Vector3> keys)
{
    curve.Clear();
    for (const math::Vector3& key : keys)
        curve.addKey(key);
    curve.CalculateGradient(false);
}

math::Vector3 TurnedAboutY(const math::Vector3& v, float angle)
{
    math::Matrix4 turn;
    turn.RotationY(angle);
    return v.TransformNormal(turn);
}
} // namespace

int FishipediaPlayerRank()
{
    GameInfo* game = GameInfo::Current();
    PlayerInfoPtr player = game ? game->GetCurrentPlayer() : PlayerInfoPtr();
    return player ? player->getInt("Rank", 0) : 0;
}

FishipediaFishModel::FishipediaFishModel()
    : direction(new SmoothChangable<math::Vector3>(math::Vector3(0.0f, -0.2f - 0.2f * Unit(), -0.8f), 2.0f, 0.5f, 0.5f,
                                                   false)),
      blinkEvent(new PeriodicEvent(8.0f, 10.0f, 5.0f + 5.0f * Unit())),
      finChangeEvent(8.0f, 10.0f, 5.0f + 5.0f * Unit()), directionChangeTrigger(999.0f, 999.0f, 999.0f),
      hopProgress(new SmoothChangable<float>(0.0f, 0.5f, 0.25f, 0.25f, false)), hopEvent(4.0f, 6.0f, 0.0f)
{
}

FishipediaFishModel::~FishipediaFishModel() = default;

bool FishipediaFishModel::HasModel() const
{
    return model && !model->IsEmpty() && path;
}

// Needs the model, its name and the species index set beforehand, and the path too if the rig is
// to start from the path's facing.
void FishipediaFishModel::CreateParts()
{
    // The fins' wait pose and the tail's swimming are set before the whole-body animations are
    // made, so that they start from the model as the parts left it.
    if (!rig.Build(model, modelName, static_cast<int>(speciesIndex),
                   path ? path->FaceDirection() : direction->GetValue(),
                   [](FishRig& parts)
                   {
                       parts.fins->Set_STATE_WAIT_POSE(true, 0.6f, 0.0f);
                       parts.tail->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
                   }))
        return;
    // A single zero key gives each curve a neutral value, so Update can sample them before the
    // first hop has filled them.
    const math::Vector3 zero(0.0f, 0.0f, 0.0f);
    SetKeys(nodCurve, {zero});
    SetKeys(hopCurve, {zero});
    SetKeys(turnCurve, {zero});
}

void FishipediaFishModel::Update(float dt, const FPoint& offset, float lookShift)
{
    direction->Update(dt);
    hopProgress->Update(dt);
    turnTime += dt;
    if (blinkEvent->Update(dt) > 0 && rig.face)
    {
        // Values 80 to 99 pass, so about one event in five is a smile and the rest are blinks; a
        // smile also sets a longer wait, 6 to 10 against 4 to 6.
        if (static_cast<int>(100.0f * Unit()) > 79)
        {
            rig.face->Set_STATE_BIG_SMILE(1.0f, 10.0f, 0.0f, -1.0f);
            blinkEvent->SetTimeLeft(6.0f + 4.0f * Unit());
        }
        else
        {
            rig.face->Set_STATE_BLINK(1.0f, 0.0f);
            blinkEvent->SetTimeLeft(4.0f + 2.0f * Unit());
        }
    }
    if (active)
    {
        // Tops up the queue before it runs dry: three beats with a value from 1.5 to 4, then two
        // from 0.5 to 1.
        if (rig.fins && rig.fins->GetStateQueueSize() < 2)
        {
            for (int i = 0; i < 3; ++i)
                rig.fins->Add_STATE_NORMAL_MOVE(false, 1.5f + 2.5f * Unit(), 0.0f);
            for (int i = 0; i < 2; ++i)
                rig.fins->Add_STATE_NORMAL_MOVE(false, 0.5f + 0.5f * Unit(), 0.0f);
        }
        if (hopEvent.Update(dt) > 0)
        {
            const math::Vector3 zero(0.0f, 0.0f, 0.0f);
            SetKeys(nodCurve, {zero, math::Vector3(0.0f, 0.1f + 0.1f * Unit(), 0.0f), zero});
            // The hop goes along the facing direction with its height removed. The length test
            // keeps a purely vertical direction from being normalized as a zero vector.
            math::Vector3 level = direction->GetValue();
            level.y = 0.0f;
            if (level.Length() > 0.0f)
                level.Normalize();
            SetKeys(hopCurve, {zero, level * 5.0f, zero});
            // Nod and hop share this progress, and both curves begin and end at zero, so the fish
            // comes back to its place and facing.
            hopProgress->SetValue(0.0f);
            hopProgress->ChangeTo(1.0f);
        }
    }
    if (!path)
        return;
    path->ForceDirection(direction->GetValue() + nodCurve.getGlobalFrame(hopProgress->GetValue()));
    // The turn grows with the distance from screen x 512 and stops growing 225 units away: x 737
    // gives c = 1, x 399.5 gives -0.5. The sign is applied outside the easing, which therefore
    // sees only 0 to 1, and the result is a share of 30 degrees.
    const float c = math::Clamp(-1.0f, 1.0f, (position.x + offset.x - 512.0f) / 225.0f);
    const float angle = static_cast<float>(math::Sign(c)) * ease(std::fabs(c), 0.0f, 1.0f) * PI_F / 6.0f;
    path->ForceDirection(TurnedAboutY(path->FaceDirection(), angle));
    rig.Update(dt, eyeReference, math::Vector3(300.0f + lookShift, 350.0f, 500.0f), modelName != "turtle");
    // turnTime starts at 2, so a new fish samples the end of the turn curve; setting it to 0
    // replays the curve over two seconds.
    const float turn = ease(math::Clamp(0.0f, 1.0f, turnTime / 2.0f), 0.5f, 0.5f);
    path->SetPosition(position + screenOffset + drawShift + turnCurve.getGlobalFrame(turn) +
                      hopCurve.getGlobalFrame(hopProgress->GetValue()));
}

void FishipediaFishModel::Excite()
{
    excited = true;
    if (rig.eyes)
        rig.eyes->Set_STATE_LOOKING_AT_THE_POINT(0.5f, math::Vector3(300.0f, 350.0f, 200.0f), 0.3f, -1.0f);
    if (rig.fins)
    {
        rig.fins->Set_STATE_NORMAL_MOVE(false, 1.5f + 2.5f * Unit(), 0.0f);
        rig.fins->Add_STATE_NORMAL_MOVE(false, 1.5f + 2.5f * Unit(), 0.0f);
    }
    if (rig.face)
        rig.face->Set_STATE_BIG_SMILE(1.0f, 9999999.0f, 0.0f, -1.0f);
    // No time left makes the hop due at the next active update, so the fish reacts to the pointer
    // at once.
    hopEvent.SetTimeLeft(0.0f);
    finChangeEvent.SetTimeLeft(2.0f * Unit());
    blinkEvent->SetTimeLeft(2.0f * Unit());
    directionChangeTrigger.SetTimeLeft(2.0f * Unit());
    active = true;
}

void FishipediaFishModel::Calm()
{
    excited = false;
    if (rig.tail)
        rig.tail->SetNormalMoveSpeed(0.3f);
    if (rig.eyes)
        rig.eyes->Set_STATE_EYES_TURNING(0.5f, direction->GetValue(), 0.3f, -1.0f);
    if (rig.face)
    {
        // A second call while the face is sad turns it back to normal. The row button avoids that
        // by calling only while the excited flag is set, which is cleared above.
        if (rig.face->IsSad())
            rig.face->Set_STATE_NORMAL(1.0f, 0.0f);
        else
            rig.face->Set_STATE_SAD(1.0f, 1.0f, 0.0f, -1.0f);
    }
    if (rig.fins)
        rig.fins->Set_STATE_WAIT_POSE(true, 0.6f, 0.0f);
}

void FishipediaFishModel::UpdateSwimAnimations(float dt)
{
    if (path)
        path->Update(dt, 0.0f, model.get(), modelName, false, 0.0f, 0.0f);
}

void FishipediaFishModel::Draw()
{
    if (!HasModel() || !Render::device)
        return;
    if (GameInfo* game = GameInfo::Current())
    {
        game->threeD.BeginProjection();
        model->Draw();
        game->threeD.EndProjection();
        // Each fish is drawn with a fresh depth buffer, so whatever is drawn after it is not
        // hidden by its depth values.
        Render::device->ClearDepth();
    }
}

FishipediaRowButton::FishipediaRowButton(const std::string& textureBase, const std::string& buttonName,
                                         const FPoint& grid, const FPoint& glassOffset, int id, int rank)
    : gridPosition(grid), glassShift(glassOffset), name(buttonName), speciesId(id), unlockRank(rank)
{
    up = GameWidgets::GetTexture(textureBase + "Up");
    down = GameWidgets::GetTexture(textureBase + "Down");
    over = GameWidgets::GetTexture(textureBase + "Over");
    glass = GameWidgets::GetTexture(textureBase + "Glass");
    lockedFace = GameWidgets::GetTexture(textureBase + "Locked");
    lockDown = GameWidgets::GetTexture("StoreItemLockDown");
    lockUp = GameWidgets::GetTexture("StoreItemLockUp");
    // Has to precede LoadFish, because building the rig reads the species index.
    fish.speciesIndex = static_cast<unsigned int>(id);
    LoadFish();
    // A rank equal to the unlock rank already opens the button: with unlock rank 5, rank 4 is
    // locked and rank 5 is not.
    locked = FishipediaPlayerRank() < unlockRank;
    // A swing that alternates in sign, fades out and ends at zero, over times from 0 to 1. The
    // scale track gets the same values negated.
    static const float TIMES[] = {0.0f, 0.18f, 0.33f, 0.51f, 0.63f, 0.75f, 0.86f, 0.95f, 1.0f};
    static const float ROTATION[] = {0.0f, 3.0f, -4.5f, 1.2f, -0.9f, 0.5f, -0.3f, 0.1f, 0.0f};
    for (int i = 0; i < 9; ++i)
    {
        rotationShake.AddKey(TIMES[i], ROTATION[i]);
        scaleShake.AddKey(TIMES[i], -ROTATION[i]);
    }
    rotationShake.CalculateGradient(false);
    scaleShake.CalculateGradient(false);
}

FishipediaRowButton::~FishipediaRowButton() = default;

// Can be called again until it succeeds; once a model is there it returns at once and keeps the
// rig. After a failure without a path, the fish's Update stops early and its Draw does nothing.
bool FishipediaRowButton::LoadFish()
{
    if (fish.model && !fish.model->IsEmpty())
        return true;
    GameInfo* game = GameInfo::Current();
    if (!game || speciesId < 0 || speciesId >= game->GetFishDescriptionCount())
        return false;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    fish.modelName = game->GetFishDescription(speciesId).animationId;
    // Looks the name up among the entries first, so a model that is not registered is never
    // requested.
    if (!registry.ModelAnimations().Entries().count(fish.modelName))
        return false;
    fish.model = registry.GetModelAnimation(fish.modelName);
    if (!fish.model || fish.model->IsEmpty())
        return false;
    // The path comes before CreateParts, which takes the rig's facing direction from it.
    fish.path.reset(new FishPath(speciesId, math::Vector3(0.0f, 0.0f, 0.0f), fish.direction->GetValue(), true));
    fish.CreateParts();
    return true;
}

float FishipediaRowButton::ShakeRotation(float t) const
{
    // At t = 0.33 the key -4.5 becomes -14.4 degrees.
    return rotationShake.GetValue(math::Clamp(0.0f, 1.0f, t)) * 16.0f / 5.0f;
}

float FishipediaRowButton::ShakeScale(float t) const
{
    // At t = 0.33 the negated key 4.5 gives 1 + 4.5 / 64, about 1.07; at either end the scale is
    // 1.
    return 1.0f + scaleShake.GetValue(math::Clamp(0.0f, 1.0f, t)) / 64.0f;
}

void FishipediaRowButton::Send(const std::string& data) const
{
    Message message(name, data);
    message.getVariables().setInt("id", speciesId);
    CallLuaFunctionMessage("FishipediaPopupLayerFunc", message);
}

void FishipediaRowButton::MouseMove(const IPoint& point)
{
    const IPoint local = GameWidgets::RoundPoint(FPoint(point) - (popupOrigin + gridPosition));
    // The hit test uses the "Up" texture whichever face is showing, so its transparent corners and
    // the padlock outside it do not count.
    if (!GameWidgets::IsOpaqueAt(up, local))
    {
        hovered = false;
        // Dragging off the button cancels the press, so a release elsewhere sends no "Up", even if
        // the pointer has come back by then.
        pressed = false;
        return;
    }
    if (!hovered)
    {
        if (!locked)
        {
            Send("Over");
            fish.Excite();
        }
    }
    else if (!locked && !fish.excited)
    {
        // Reached when a lock opens under the pointer: hovering was noted while the button was
        // locked, but its calmed fish was not excited.
        fish.Excite();
    }
    hovered = true;
}

bool FishipediaRowButton::MouseDown(const IPoint&)
{
    // Relies on the last MouseMove; the point passed in is not looked at.
    if (!hovered)
        return false;
    if (locked)
    {
        // Restarts the shake, even in the middle of one, and reports the press as not taken.
        shakeProgress = 0.0f;
        GameWidgets::PlaySample("LockClickStore");
        return false;
    }
    pressed = true;
    Send("Down");
    return true;
}

void FishipediaRowButton::MouseUp(const IPoint&)
{
    if (pressed)
        Send("Up");
    pressed = false;
}

void FishipediaRowButton::Update(float dt, float scale)
{
    const math::Vector3 centre(512.0f, 384.0f, 0.0f);
    const FPoint at = popupOrigin + gridPosition + FPoint(64.0f, 64.0f);
    // Leaves the fish's position and drawShift as they are while it is selected.
    if (!locked && selected)
        return;
    if (locked && fish.excited)
    {
        fish.Calm();
        // Jumps the face four seconds ahead, because the locked branch below passes zero time and
        // the change of expression would otherwise stand still.
        if (fish.rig.face)
            fish.rig.face->Update(4.0f);
        fish.UpdateSwimAnimations(dt);
    }
    // Hovering fills in a quarter of a second and empties as fast, growing the fish's size factor
    // from 0.7 to 0.8.
    if (!locked)
        hoverProgress = math::Clamp(0.0f, 1.0f, hoverProgress + (hovered ? 4.0f : -4.0f) * dt);
    if (fish.path)
        fish.path->SetSizeMultiplier(scale * (0.7f + 0.1f * ease(hoverProgress, 0.5f, 0.5f)));
    // Scales the place about the screen's middle together with the popup: at scale 0.5, x 612
    // becomes 562.
    fish.position = (math::Vector3(at.x, at.y, 0.0f) - centre) * scale + centre;
    // Back in the grid after the fish page: the grid places its fish on the screen itself.
    fish.drawShift = math::Vector3();
    if (locked)
    {
        // Zero time freezes the animation but still applies the new position, so the fish follows
        // the popup as it scales.
        fish.Update(0.0f, FPoint(0.0f, 0.0f), 0.0f);
        fish.UpdateSwimAnimations(0.0f);
        // Runs for about a second and may end slightly above 1; the shake functions clamp it.
        if (shakeProgress < 1.0f)
            shakeProgress += dt;
        return;
    }
    // Activates a fish whose lock opened under a resting pointer, before any MouseMove could
    // excite it, and brings its tail back from the calmed speed.
    if (!fish.active && hovered)
    {
        fish.active = true;
        if (fish.rig.tail)
            fish.rig.tail->SetNormalMoveSpeed(1.0f);
    }
    fish.Update(dt, FPoint(0.0f, 0.0f), 0.0f);
    fish.UpdateSwimAnimations(dt);
    if (hovered)
    {
        // The request is renewed on every update while the pointer stays; its anchor lies 18 units
        // below the 128-unit face, centred.
        TooltipRequest request;
        request.textId = "SpeciesFish_" + std::to_string(speciesId);
        request.anchor = GameWidgets::RoundPoint(popupOrigin) + GameWidgets::RoundPoint(gridPosition) + IPoint(64, 146);
        request.direction = 3;
        request.showDelay = 0.05f;
        request.group = "Fishipedia";
        request.extraSize = IPoint(-28, -24);
        request.scale = 0.75f;
        GetTooltipManager().SetTooltip(request);
    }
}

void FishipediaRowButton::DrawPadlockPart(Render::Texture* texture)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!texture || !device)
        return;
    // Moves the origin to the pivot, so that scale and turn act around it, then draws the texture
    // back by the pivot. At rest its corner lands on padlockPlace. Both padlock parts use this
    // transform and so shake as one.
    const FPoint at = popupOrigin + gridPosition + padlockPlace + padlockPivot;
    device->PushMatrix();
    device->Translate(math::Vector3(at.x, at.y, 0.0f));
    device->ScaleUniform(ShakeScale(shakeProgress));
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), ShakeRotation(shakeProgress));
    texture->DrawFPoint(FPoint(-padlockPivot.x, -padlockPivot.y));
    device->PopMatrix();
}

void FishipediaRowButton::Draw()
{
    const FPoint p0 = popupOrigin + gridPosition;
    // One padlock part goes behind the face and the other in front of it, so this order matters.
    if (locked)
        DrawPadlockPart(lockDown);
    Render::Texture* faceTexture = locked ? lockedFace : hovered ? (pressed ? down : over) : up;
    if (faceTexture)
        faceTexture->DrawFPoint(p0);
    if (locked)
        DrawPadlockPart(lockUp);
    if (!selected)
        fish.Draw();
    if (glass)
        glass->DrawFPoint(p0 + glassShift);
    if (locked)
    {
        const IPoint q = GameWidgets::RoundPoint(popupOrigin) + GameWidgets::RoundPoint(gridPosition) + IPoint(64, 120);
        const std::string label = " " + std::to_string(unlockRank);
        TText text = Core::ResourceRegistry::Instance().GetText("Store_UnlockAtRankText");
        const Render::FontId font("Store_UnlockRank");
        const int labelWidth = Render::GetStringWidth(label, font);
        const int textWidth = text.GetSize().x;
        // Centres text and number as one line: widths 80 and 20 give w = 50, so the text starts 50
        // left of the middle and the number 30 right of it. The label's leading space keeps the
        // two apart.
        const int w = (textWidth + labelWidth) / 2;
        text.Draw(static_cast<float>(q.x - w), static_cast<float>(q.y));
        Render::BindFont(font);
        Render::PrintString(static_cast<float>(q.x - w + textWidth), static_cast<float>(q.y), label, 1.0f, 0, 0);
    }
}
