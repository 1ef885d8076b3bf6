#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplineTrack.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class TextPrinter;

namespace Render
{
class Texture;
}

namespace Game
{
// A short screen effect that a hidden-object screen keeps in a list, updates and draws.
class EffectBase
{
  public:
    virtual void Draw() = 0;
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void Update(float dt) = 0;
    virtual bool IsFinished() = 0;
    virtual bool IsActive() { return false; }
    virtual bool IsNamed(const std::string&) { return false; }
    virtual bool HitTest(float, float, float, float) { return false; }
    virtual ~EffectBase() = default;
};

typedef boost::shared_ptr<EffectBase> EffectBasePtr;
} // namespace Game

// Floating money text: its characters pop up one after another, rise and fade, each with a soft
// drop shadow; a coin stands before the text or in place of each "$".
class MoneyIncreasing : public Game::EffectBase
{
  public:
    struct Letter
    {
        explicit Letter(bool halfSpeed_) : halfSpeed(halfSpeed_) {}
        void Draw();

        float duration = 1.7f;
        boost::shared_ptr<TextPrinter> label;
        Render::Texture* coin = nullptr;
        SplineTrack<FPoint> positionTrack;
        SplineTrack<float> scaleTrack;
        SplineTrack<float> alphaTrack;
        float t = 0.0f;
        float speed = 1.0f;
        bool halfSpeed;
        // Where the column and line put it at time 0 (tests and layout checks).
        int column = 0;
    };
    typedef boost::shared_ptr<Letter> LetterPtr;

    MoneyIncreasing(const FPoint& position, const std::string& text, float rise, float delay, float drawScale,
                    bool dollarAsCoin, float speed);
    MoneyIncreasing(const FPoint& position, const std::string& text, float rise, bool halfSpeed, float delay,
                    float drawScale);
    ~MoneyIncreasing() override;

    void Draw() override;
    void Update(float dt) override;
    bool IsFinished() override;

    const std::vector<LetterPtr>& GetLetters() const { return _letters; }

  private:
    std::vector<LetterPtr> _letters;
    float _rise;
    float _drawScale;
    int _baseOffset = 60;
};
