#include "ispy/ISpyTimer.h"

#include "Core/Localization.h"
#include "Core/math/Easing.h"
#include "audio/AudioManager.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameInfo.h"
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

bool RelaxedPlayer()
{
    GameInfo* game = GameInfo::Current();
    return game && game->getLocalBool("OptionsRelax", false);
}
} // namespace

ISpyTimer::ISpyTimer(int seconds, const FPoint& position_)
    : position(position_), limit(static_cast<float>(seconds)), remaining(static_cast<float>(seconds)),
      bubbleInterval(seconds * 0.25f)
{
}

void ISpyTimer::Reset(int seconds, int levelMode, bool hasWater)
{
    water = hasWater;
    timeOutSounded = false;
    effects.FinishAll();
    float t = static_cast<float>(seconds);
    if (!timeMultipliers.empty())
    {
        t *= timeMultipliers.back();
        timeMultipliers.pop_back();
    }
    state = 0;
    mode = levelMode;
    limit = remaining = t;
    bubbleInterval = seconds * 0.25f;
    bubbleCountdown = 0.1f;
    effects.StopAll();
    shineCountdown = shineAlpha = 0.0f;
    Update(0.0f);
}

void ISpyTimer::SetLimit(float seconds)
{
    if (!timeMultipliers.empty())
    {
        seconds *= timeMultipliers.back();
        timeMultipliers.pop_back();
    }
    state = 5;
    refillTarget = seconds - 0.05f;
    refillProgress = 0.0f;
    refillStart = remaining;
}

void ISpyTimer::Resume()
{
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
        refillProgress = Clamp(0.0f, 1.0f, refillProgress + dt);
        const float e = ease(refillProgress, 0.0f, 0.3f);
        remaining = refillStart + (refillTarget - refillStart) * e;
        UpdateTexts();
        return;
    }
    if (state == 3 || state == 4)
        return;
    if (remaining <= 0.0f)
    {
        state = 4;
        remaining = 0.0f;
    }
    else
    {
        remaining -= dt;
        if (RelaxedPlayer() && mode != 3)
            remaining = std::max(remaining, limit * 0.15f);
    }
    MM::AudioManager& audio = MM::AudioManager::Instance();
    if (mode != 2 && mode != 3)
    {
        if (f < 0.1f && !timeOutSounded)
        {
            audio.PlaySample("ispy_time_is_out", false, 1.0f, 1.0f, false);
            timeOutSounded = true;
        }
        if (f > 0.0f && f < 0.098f)
        {
            if (shineCountdown == 0.0f)
                shineCountdown = Clamp(1.0f, 4.0f, 40.0f * f);
            shineCountdown -= dt;
            if (shineCountdown < 0.0f)
            {
                shineCountdown = 0.0f;
                audio.PlaySample("ispy_time_shine", false, Clamp(0.05f, 0.5f, (0.2f - f) / 0.4f), 1.0f, false);
                shineAlpha = 0.2f;
            }
            if (shineAlpha > 0.0f)
                shineAlpha = Clamp(0.0f, 0.2f, shineAlpha - 0.5f * dt);
        }
    }
    if (mode != 2 && mode != 3 && water)
    {
        if (bubbleCountdown > 0.0f)
            bubbleCountdown -= dt;
        else if (f > 0.0f)
        {
            if (ParticleEffect* effect = dynamic_cast<ParticleEffect*>(effects.AddEffect("TimerBubbles")))
            {
                effect->SetPosition(FPoint(75.0f, 50.0f));
                effect->Reset();
            }
            audio.PlaySample("ispy_timer_bubbles", false, 1.0f, 1.0f, false);
            bubbleCountdown = bubbleInterval;
        }
    }
    UpdateTexts();
}

void ISpyTimer::UpdateTexts()
{
    minutesText = std::to_string(static_cast<int>(remaining) / 60);
    int seconds = static_cast<int>(remaining - 60.0f * std::floor(remaining / 60.0f));
    secondsText = (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void ISpyTimer::RimPoint(float t, float& u, float& v)
{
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
        const float start = k / 8.0f, end = (k + 1) / 8.0f;
        if (!(from < end && to >= start))
            continue;
        float u1 = 0.0f, v1 = 0.0f, u2 = 0.0f, v2 = 0.0f;
        RimPoint(std::max(from, start), u1, v1);
        RimPoint(std::min(to, end), u2, v2);
        FPoint a(u1, v1), b(u2, v2);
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
    if (local.x < 0 || local.y < 0 || local.x >= rect.width || local.y >= rect.height)
        return false;
    return back->IsOpaqueAt(local);
}

void ISpyTimer::Draw()
{
    Render::Texture* back = Core::ResourceRegistry::Instance().GetTexture("ISpyTimerBack", true);
    if (back)
    {
        back->Bind(0, 0);
        back->DrawFPoint(position);
    }
    if (mode != 2 && mode != 3)
        DrawDial();
    Render::BindFont("Crystal30");
    Render::PrintString(FPoint(position.x + 55.0f, position.y + 36.0f), minutesText + ":" + secondsText, 1.0f, 0, 4);
}

void ISpyTimer::DrawOverlay()
{
    effects.Draw();
}
