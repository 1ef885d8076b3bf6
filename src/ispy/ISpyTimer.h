#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class Texture;
}
class Sprite2D;
namespace MM
{
class AudioManagerInterface;
}

// The level's count-down: a water gauge in the ordinary modes, a clock in gold rush and diver.
// States: 0 running, 1 wobble wind-up, 2 wobbling, 3 paused, 4 run out, 5 refilling. In relaxed
// mode (outside diver levels) at least 15 % of the time stays. Main thread.
class ISpyTimer
{
  public:
    ISpyTimer(int seconds, const FPoint& position);
    // The sounds go to the audio manager, or to this one while it is set (null restores).
    static void SetAudio(MM::AudioManagerInterface* audio);

    void Reset(int seconds, int levelMode, bool hasWater);
    void SetLimit(float seconds);
    void Update(float dt);
    void Draw();
    void DrawOverlay();
    bool MouseDown(const IPoint& point);
    bool HasTimeLeft() const { return state != 4; }
    float GetRemainingFraction() const { return limit > 0.0f ? remaining / limit : 0.0f; }
    int GetRemaining() const { return static_cast<int>(remaining); }
    int GetLimit() const { return static_cast<int>(limit); }
    void StopEffects() { effects.StopAll(); }
    void Resume();
    // The fraction of a full turn of a rim point: its texture coordinates on the unit square.
    static void RimPoint(float t, float& u, float& v);
    // The part of the texture between the fractions from and to of a turn, clockwise from the
    // bottom centre: one triangle per octant it touches. Returns the number drawn.
    static int DrawSector(const FPoint& topLeft, float from, float to, Render::Texture* texture);
    void DrawDial();
    // The sprites of the mode: back, ring and the water on its pivot, or the clock's back, ring
    // and bubbles.
    void Build();
    void EmitBubbles();

    int state = 0;
    int mode = 0;
    EffectHolder effects;
    FPoint position;
    float limit = 0.0f;
    float remaining = 0.0f;
    float bubbleInterval = 0.0f;
    float bubbleCountdown = 0.0f;
    float wobbleAngle = 0.0f;
    float wobbleScale = 1.0f;
    float wobbleTime = 0.0f;
    float windUpTime = 0.0f;
    float refillTarget = 0.0f;
    float refillProgress = 0.0f;
    float refillStart = 0.0f;
    float shineCountdown = 0.0f;
    float shineAlpha = 0.0f;
    bool water = true;
    Render::Texture* fillTexture = nullptr;
    Render::Texture* strokeTexture = nullptr;
    std::vector<float> timeMultipliers;
    std::vector<boost::shared_ptr<Sprite2D>> sprites;
    // Carries the water sprite: its scale and turn act 10 px right of and above the water's centre.
    boost::shared_ptr<Sprite2D> pivot;
    std::string minutesText;
    std::string secondsText;
    bool timeOutSounded = false;

  private:
    void UpdateTexts();
    void Wobble(float dt);
};
