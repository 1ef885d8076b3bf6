/*
 * Counts a level's time down and draws what is left, as a dial or as a digital clock depending on
 * the mode. Reset sets the mode and the time, builds the sprites and runs one Update of zero
 * length to fill the texts. Update then works through state: a refill or a pause returns early,
 * while a wobbling gauge keeps losing time. Sounds, shine and bubbles are decided from the
 * fraction that was left at the start of the call. Draw reads what Update has stored, and
 * DrawOverlay draws the bubble effects apart from it.
 */
#include "ispy/ISpyTimer.h"

#include "Core/Localization.h"
#include "Core/math/Easing.h"
#include "audio/AudioManager.h"
#include "effects/ParticleEffect.h"
#include "effects/Sprite2D.h"
#include "game/data/GameInfo.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
float Clamp(float lo, float hi, float value)
{
    return std::min(hi, std::max(lo, value));
}

// Shared by all timers and not owned: whoever sets it must keep the object alive until it is
// replaced or set back to null.
MM::AudioManagerInterface* audioOverride = nullptr;

MM::AudioManagerInterface& Audio()
{
    return audioOverride ? *audioOverride : MM::AudioManager::Instance();
}

bool RelaxedPlayer()
{
    // Without a current profile the player counts as not relaxed.
    GameInfo* game = GameInfo::Current();
    return game && game->getLocalBool("OptionsRelax", false);
}
} // namespace

ISpyTimer::ISpyTimer(int seconds, const FPoint& position_)
    : position(position_), limit(static_cast<float>(seconds)), remaining(static_cast<float>(seconds)),
      bubbleInterval(seconds * 0.25f)
{
    Build();
}

// The mode must be set before the call, since it picks the set of sprites. They are drawn in the
// order they are added here, the first one lowest.
void ISpyTimer::Build()
{
    fillTexture = strokeTexture = nullptr;
    sprites.clear();
    pivot.reset();
    // Zero in shineCountdown means that no shine is pending; Update arms it when the time runs
    // low.
    shineCountdown = shineAlpha = 0.0f;
    // Textures are taken through the device; without one (a headless tool) there is nothing to draw.
    if (!Render::device)
        return;
    auto sprite = [this](const char* texture, const FPoint& at)
    {
        boost::shared_ptr<Sprite2D> made(new Sprite2D("", texture, at));
        sprites.push_back(made);
        return made;
    };
    if (mode == 2 || mode == 3)
    {
        sprite("ISpyTimerBack", position);
        sprite("ISpyTimerRingDiver", position + FPoint(11.0f, 0.0f));
        sprite("ISpyBubblesLeft", FPoint(205.0f, 15.0f));
        sprite("ISpyBubblesRight", FPoint(790.0f, 11.0f));
        return;
    }
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    fillTexture = registry.GetTexture("ISpyTimerFill", true);
    strokeTexture = registry.GetTexture("ISpyTimerStroke", true);
    sprite("ISpyTimerBack", position);
    sprite("ISpyTimerRing", position);
    boost::shared_ptr<Sprite2D> aqua(new Sprite2D("", "ISpyTimerAqua", FPoint()));
    const IRect rect = aqua->GetRect();
    // For a water picture of 100 by 80 the anchor is (60, 30). It places the pivot and is also the
    // picture's offset, so both uses must change together or the water shifts against the ring.
    const FPoint anchor(rect.width * 0.5f + 10.0f, rect.height * 0.5f - 10.0f);
    aqua->offset = anchor;
    pivot.reset(new Sprite2D("", position + anchor));
    pivot->AddChild(aqua);
    sprites.push_back(pivot);
    sprite("ISpyTimerEmpty", position);
}

void ISpyTimer::EmitBubbles()
{
    // The cast gives null for no effect or one of another type; the placing is then skipped and
    // the sound still plays.
    if (ParticleEffect* effect = dynamic_cast<ParticleEffect*>(effects.AddEffect("TimerBubbles")))
    {
        effect->SetPosition(FPoint(75.0f, 50.0f));
        effect->Reset();
    }
    Audio().PlaySample("ispy_timer_bubbles", false, 1.0f, 1.0f, false);
}

void ISpyTimer::Wobble(float dt)
{
    if (state == 1)
    {
        // The wind-up lasts about 0.5 s, and the block below starts the wobble in the same call
        // that ends it.
        if (windUpTime < 0.5f)
            windUpTime += dt;
        else
        {
            state = 2;
            windUpTime = 0.0f;
        }
    }
    if (state == 2)
    {
        wobbleTime += dt;
        if (wobbleTime <= 0.9f)
        {
            // The scale's swell uses 3.14, the swing an exact pi: 5 degrees either way.
            wobbleScale = 1.0f + 0.06f * std::sin(3.14f * ease(wobbleTime, 0.0f, 0.25f));
            // At the end of the swing, 0.9 s, the sine of 18 is about -0.75, so the angle is about
            // -3.8 degrees, or -0.066 in radians. The branch below walks it back by dt per call,
            // which takes about 0.07 of the remaining 0.1 s.
            wobbleAngle = std::sin(20.0f * wobbleTime) * 5.0f * 3.1415927f / 180.0f;
        }
        else
        {
            wobbleScale = wobbleScale > 1.0f ? wobbleScale - dt : 1.0f;
            wobbleAngle = wobbleAngle > 0.0f ? wobbleAngle - dt : wobbleAngle + dt;
        }
        if (pivot)
        {
            pivot->scaleX = pivot->scaleY = wobbleScale;
            pivot->SetRotation(wobbleAngle);
        }
        if (wobbleTime >= 1.0f)
        {
            state = 0;
            wobbleTime = 0.0f;
        }
    }
}

void ISpyTimer::SetAudio(MM::AudioManagerInterface* audio)
{
    audioOverride = audio;
}

void ISpyTimer::Reset(int seconds, int levelMode, bool hasWater)
{
    water = hasWater;
    timeOutSounded = false;
    effects.FinishAll();
    float t = static_cast<float>(seconds);
    // Each Reset or SetLimit uses up one multiplier, taken from the back.
    if (!timeMultipliers.empty())
    {
        t *= timeMultipliers.back();
        timeMultipliers.pop_back();
    }
    state = 0;
    mode = levelMode;
    limit = remaining = t;
    // Taken from the plain seconds, not the multiplied time: 120 s with a multiplier of 1.5 gives
    // a limit of 180 s and a burst about every 30 s.
    bubbleInterval = seconds * 0.25f;
    // Above zero, so the Update at the end of Reset cannot release a burst.
    bubbleCountdown = 0.1f;
    effects.StopAll();
    Build();
    Update(0.0f);
}

void ISpyTimer::SetLimit(float seconds)
{
    if (!timeMultipliers.empty())
    {
        seconds *= timeMultipliers.back();
        timeMultipliers.pop_back();
    }
    // Leaves limit alone and moves remaining, through the refill state, to just under the given
    // time: 90 s with a multiplier of 1.5 gives a target of 134.95 s.
    state = 5;
    refillTarget = seconds - 0.05f;
    refillProgress = 0.0f;
    refillStart = remaining;
}

void ISpyTimer::Resume()
{
    // A refill goes on undisturbed. A timer that has run out is set running too, but with no time
    // left the next Update puts it back to 4.
    if (state != 0 && state != 5)
        state = 0;
}

void ISpyTimer::Update(float dt)
{
    const float f = GetRemainingFraction();
    if (state == 5)
    {
        if (refillProgress >= 1.0f)
        {
            state = 0;
            return;
        }
        // Progress grows by one per second, so a refill takes about a second. The count-down rests
        // meanwhile, and the state returns to 0 on the call after progress reaches 1.
        refillProgress = Clamp(0.0f, 1.0f, refillProgress + dt);
        const float e = ease(refillProgress, 0.0f, 0.3f);
        remaining = refillStart + (refillTarget - refillStart) * e;
        UpdateTexts();
        return;
    }
    if (state == 3 || state == 4)
        return;
    // Running out is noticed one call after the time has passed zero, so HasTimeLeft stays true
    // for that frame.
    if (remaining <= 0.0f)
    {
        state = 4;
        remaining = 0.0f;
    }
    else
    {
        remaining -= dt;
        // With a limit of 200 s the time stops at 30 s. The fraction then rests at 0.15, too high
        // for the low-time sounds below but within the range where a burst sets off the wobble.
        if (RelaxedPlayer() && mode != 3)
            remaining = std::max(remaining, limit * 0.15f);
    }
    MM::AudioManagerInterface& audio = Audio();
    if (mode != 2 && mode != 3)
    {
        if (f < 0.1f && !timeOutSounded)
        {
            audio.PlaySample("ispy_time_is_out", false, 1.0f, 1.0f, false);
            timeOutSounded = true;
        }
        if (f > 0.0f && f < 0.098f)
        {
            // The wait shrinks with the time: 2 s at a fraction of 0.05, and 1 s from 0.025 down.
            if (shineCountdown == 0.0f)
                shineCountdown = Clamp(1.0f, 4.0f, 40.0f * f);
            shineCountdown -= dt;
            if (shineCountdown < 0.0f)
            {
                shineCountdown = 0.0f;
                audio.PlaySample("ispy_time_shine", false, Clamp(0.05f, 0.5f, (0.2f - f) / 0.4f), 1.0f, false);
                // Fades by 0.5 per second, so the flash lasts 0.4 s; Draw multiplies it by 5 to
                // begin at full strength.
                shineAlpha = 0.2f;
            }
            if (shineAlpha > 0.0f)
                shineAlpha = Clamp(0.0f, 0.2f, shineAlpha - 0.5f * dt);
        }
    }
    if (mode != 2 && mode != 3 && water)
    {
        // A burst needs f above 0, which also keeps its wobble from overwriting the run-out state
        // set above.
        if (bubbleCountdown > 0.0f)
            bubbleCountdown -= dt;
        else if (f > 0.0f)
        {
            // A burst near the start or the end of the time sets the water wobbling.
            if (f > 0.9f || f < 0.2f)
                state = 1;
            EmitBubbles();
            bubbleCountdown = bubbleInterval;
        }
        Wobble(dt);
        for (const boost::shared_ptr<Sprite2D>& sprite : sprites)
            sprite->Update(dt);
    }
    UpdateTexts();
}

void ISpyTimer::UpdateTexts()
{
    // 125.7 s gives "2" and "05": the fraction is cut off and the seconds are padded to two
    // digits.
    minutesText = std::to_string(static_cast<int>(remaining) / 60);
    int seconds = static_cast<int>(remaining - 60.0f * std::floor(remaining / 60.0f));
    secondsText = (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void ISpyTimer::RimPoint(float t, float& u, float& v)
{
    // t = 0 gives the bottom centre (0.5, 1), 0.125 the bottom left corner (0, 1) and 0.25 the
    // middle of the left side (0, 0.5). Dividing by the larger of sine and cosine pushes the
    // circle's point out to the square's edge; that divisor is at least about 0.7, never zero.
    const float q = (0.25f - t) * 6.2831855f;
    const float c = std::cos(q), s = std::sin(q);
    const float m = std::max(std::fabs(c), std::fabs(s));
    u = 0.5f - 0.5f * c / m;
    v = 0.5f + 0.5f * s / m;
}

int ISpyTimer::DrawSector(const FPoint& topLeft, float from, float to, Render::Texture* texture)
{
    if (!texture || !Render::device)
        return 0;
    const IRect rect = texture->GetBitmapRect();
    const float w = static_cast<float>(rect.width), h = static_cast<float>(rect.height);
    texture->Bind(0, 0);
    int drawn = 0;
    FPoint centreUv(0.5f, 0.5f);
    texture->ScalePoint(centreUv);
    for (int k = 0; k < 8; ++k)
    {
        // Octants end at the corners and at the middles of the sides, so each triangle's outer
        // edge stays on one straight side. A span from 0.337 to 0.6685 touches octants 2 to 5 and
        // draws four triangles.
        const float start = k / 8.0f, end = (k + 1) / 8.0f;
        if (!(from < end && to >= start))
            continue;
        float u1 = 0.0f, v1 = 0.0f, u2 = 0.0f, v2 = 0.0f;
        RimPoint(std::max(from, start), u1, v1);
        RimPoint(std::min(to, end), u2, v2);
        FPoint a(u1, v1), b(u2, v2);
        // Copies are scaled because the plain u and v are still needed for the screen positions.
        texture->ScalePoint(a);
        texture->ScalePoint(b);
        Render::device->DrawTriangle(topLeft.x + 0.5f * w, topLeft.y + 0.5f * h, topLeft.x + 1.0f + w * u1,
                                     topLeft.y + h * v1, topLeft.x + 1.0f + w * u2, topLeft.y + h * v2, centreUv.x,
                                     centreUv.y, a.x, a.y, b.x, b.y);
        ++drawn;
    }
    return drawn;
}

void ISpyTimer::DrawDial()
{
    Render::Texture* fill = Core::ResourceRegistry::Instance().GetTexture("ISpyTimerFill", true);
    if (!fill || !Render::device)
        return;
    const IRect rect = fill->GetBitmapRect();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x + 30.0f + rect.width / 2, position.y + rect.height / 2, 0.0f));
    // A full dial runs from 0.337 of a turn to the bottom centre at 1. As time goes the far end
    // falls back: with half the time left it is at 0.6685.
    DrawSector(FPoint(-static_cast<float>(rect.width / 2), -static_cast<float>(rect.height / 2)), 0.337f,
               0.337f + 0.663f * GetRemainingFraction(), fill);
    Render::device->PopMatrix();
}

bool ISpyTimer::MouseDown(const IPoint& point)
{
    Render::Texture* back = Core::ResourceRegistry::Instance().GetTexture("ISpyTimerBack", true);
    if (!back)
        return false;
    IPoint local = (FPoint(point) - position).Rounded();
    IRect rect = back->GetBitmapRect();
    // IsOpaqueAt is asked only about pixels inside the picture; a press on a transparent one
    // misses.
    if (local.x < 0 || local.y < 0 || local.x >= rect.width || local.y >= rect.height)
        return false;
    return back->IsOpaqueAt(local);
}

void ISpyTimer::Draw()
{
    for (const boost::shared_ptr<Sprite2D>& sprite : sprites)
        sprite->Draw();
    if (mode != 2 && mode != 3)
    {
        DrawDial();
        if (shineAlpha > 0.0f && Render::device)
        {
            // The same dial is drawn again over itself for the flash. Mode 0 must be set back for
            // whatever is drawn next.
            Render::device->SetBlendMode(2);
            Render::BeginAlpha(shineAlpha * 5.0f);
            DrawDial();
            Render::EndAlpha();
            Render::device->SetBlendMode(0);
        }
        if (strokeTexture)
        {
            strokeTexture->Bind(0, 0);
            strokeTexture->DrawFPoint(position);
        }
        return;
    }
    const std::string clock = minutesText + ":" + secondsText;
    if (Render::device)
        Render::device->PushMatrix();
    Render::BindFont("Crystal30");
    const std::string language = Core::Localization::GetLanguage();
    // Other languages get the clock alone, 10 px higher, since the mode's name below exists in
    // English only.
    if (language != "English")
        Render::PrintString(FPoint(117.0f, 36.0f), clock, 1.0f, 0, 4);
    else
    {
        Render::PrintString(FPoint(117.0f, 46.0f), clock, 1.0f, 0, 4);
        Render::BindFont("a_FuturaRound14_cyan");
        Render::PrintString(FPoint(143.0f, 32.0f), mode == 3 ? "Deep Diving" : "Gold Rush", mode == 3 ? 0.76f : 0.79f,
                            2, 4);
    }
    if (Render::device)
        Render::device->PopMatrix();
}

void ISpyTimer::DrawOverlay()
{
    effects.Draw();
}
