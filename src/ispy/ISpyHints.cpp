/*
 * Runs the hint button's refill cycle, the hint's flight to an item and the burst of a missed
 * click. A press on a ready button sends "ShowHint" with the button's centre and starts the
 * countdown; Update counts it down and Draw makes the button ready again. Fly lays a curve and
 * starts an effect, which Update moves along it until the landing effect takes over. Each class
 * keeps its effects in its own holder, so Draw must be called for them to show.
 */
#include "ispy/ISpyHints.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/Button.h"
#include "game/widgets/WidgetSupport.h"
#include "ispy/ISpyPlayKit.h"
#include "render/DrawFunctions.h"

#include <boost/make_shared.hpp>

#include <cmath>

ISpyMissClick::ISpyMissClick(float x, float y)
{
    ISpyPlay::StartEffect(effects, "ISpyMissClick", FPoint(x, y));
}

ISpyMissClick::~ISpyMissClick()
{
    effects.StopAll();
}

const IPoint ISpyHintButton::DEFAULT_CENTRE(903, 50);

ISpyHintButton::ISpyHintButton(const std::string& name, const IPoint& at)
    : button(boost::make_shared<UsualButton>(name, at, 3.0f, "ISpyHint", true, -1)), centre(at)
{
    upTexture = button->GetUpTexture();
    // The texture is centred on the given point: one of 100 by 60 at (903, 50) has its corner at
    // (853, 20).
    corner = IPoint(centre.x - GameWidgets::TextureWidth(upTexture) / 2,
                    centre.y - GameWidgets::TextureHeight(upTexture) / 2);
}

ISpyHintButton::~ISpyHintButton()
{
    effects.StopAll();
}

bool ISpyHintButton::OnMouseDown(const IPoint& point)
{
    if (!button->HitTest(point))
        return false;
    if (!ready)
        return true;
    button->Deactivate();
    refillLeft = refillDuration;
    ready = false;
    const FPoint at(static_cast<float>(centre.x), static_cast<float>(centre.y));
    ISpyPlay::StartEffect(effects, "HintPressed", at);
    effects.FinishAll();
    Message hint("ShowHint");
    hint.getVariables().setFPoint("pos", at);
    ISpyPlay::SendToScreen(hint);
    ISpyPlay::IncreaseStat("UsedHints", 1);
    const int reached = ISpyPlay::AddAchievementProgress(15, 1);
    if (reached != 0)
        ISpyPlay::AppendAchievementLine(ISpyPlay::LocalInt("AbsoluteLevelNumber", 0),
                                        " used 100 hints_" + std::to_string(reached) + " | ");
    return true;
}

bool ISpyHintButton::OnMouseMove(const IPoint& point)
{
    button->MouseMove(point);
    return button->HitTest(point);
}

void ISpyHintButton::DrawRefill()
{
    // The part drawn grows as the countdown falls: 15 s left of 60 gives 0.75.
    if (upTexture)
        Render::DrawTexturePartVertical(upTexture, static_cast<float>(corner.x), static_cast<float>(corner.y),
                                        1.0f - refillLeft / refillDuration, 4.0f);
}

void ISpyHintButton::Draw()
{
    button->Draw();
    if (refillLeft > 0.0f)
    {
        DrawRefill();
    }
    else if (!ready)
    {
        // Update leaves ready alone, so a refilled button stays inactive until it is drawn.
        // Setting ready here makes the effect and the sound play once per refill.
        button->Activate(IPoint(0, 0));
        ready = true;
        PlayRefill();
        ISpyPlay::Sample("ispy_hint_ready");
        DrawRefill();
    }
    effects.Draw();
}

void ISpyHintButton::PlayRefill()
{
    ISpyPlay::StartEffect(effects, "HintRefill", FPoint(static_cast<float>(centre.x), static_cast<float>(centre.y)));
}

void ISpyHintButton::Reset(float delay)
{
    // A zero or negative delay becomes 60 s, which also keeps refillDuration fit to divide by.
    refillDuration = delay > 0.0f ? delay : 60.0f;
    refillLeft = 0.0f;
    ready = true;
    button->Activate(IPoint(0, 0));
    PlayRefill();
}

void ISpyHintButton::Update(float dt)
{
    button->Update(dt);
    if (ready)
        return;
    refillLeft -= dt;
    // Of 60 s, the last 7.8 are cut: once refillLeft falls below that, it drops to 0. Further
    // updates before the next draw go under zero and are set back to 0 here as well.
    if (1.0f - refillLeft / refillDuration > 0.87f)
        refillLeft = 0.0f;
}

void ISpyHint::Fly(float fromX, float fromY, float toX, float toY)
{
    progress = 0.0f;
    path.Clear();
    const float dx = fromX - toX;
    const float dy = fromY - toY;
    // The middle key bends the path. From (903, 50) to (303, 450), dx is 600 and dy is -400, so it
    // lies at (603, 650); a mainly vertical flight is pushed sideways instead. The clamps below
    // keep the key within x 40 to 970 and y 100 to 680.
    FPoint middle = std::fabs(dy) <= std::fabs(dx) ? FPoint(fromX - 0.5f * dx, fromY + std::fabs(1.5f * dy))
                                                   : FPoint(fromX - 1.5f * dx, fromY - 0.5f * dy);
    middle.x = math::Clamp(40.0f, 970.0f, middle.x);
    middle.y = math::Clamp(100.0f, 680.0f, middle.y);
    path.addKey(FPoint(fromX, fromY));
    path.addKey(middle);
    path.addKey(FPoint(toX, toY));
    path.CalculateGradient(false);
    flight = ISpyPlay::StartEffect(effects, "HintSleif", FPoint(fromX, fromY));
    flying = 1;
    ISpyPlay::Sample("ispy_hint_fly");
}

void ISpyHint::Update(float dt)
{
    if (!flying)
        return;
    // The flight takes about 3 s of the dt passed in, since 1 / 0.33 is 3.03.
    progress += 0.33f * dt;
    const FPoint at = path.getGlobalFrame(progress);
    // flight is a plain pointer to an effect held by effects, which may have ended by itself, so
    // the holder is asked before the pointer is used.
    if (flight && effects.IsRunning(flight))
        ISpyPlay::MoveEffect(flight, at);
    if (progress >= 1.0f)
    {
        progress = 0.0f;
        flying = 0;
        ISpyPlay::StartEffect(effects, "HintShow", at);
        WriteMessage("ISpy hint: lands at " + std::to_string(static_cast<int>(at.x)) + ", " +
                     std::to_string(static_cast<int>(at.y)));
        if (flight && effects.IsRunning(flight))
            flight->Finish();
        ISpyPlay::Sample("ispy_hint_done");
    }
}

void ISpyHint::Reset()
{
    progress = 0.0f;
    flying = 0;
    path.Clear();
    effects.StopAll();
    // StopAll has ended the effect, so the pointer to it must not be kept for a later Update.
    flight = nullptr;
}

void ISpyHint::Draw()
{
    effects.Draw();
}
