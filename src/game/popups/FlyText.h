#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplineTrack.h"
#include "game/widgets/TextPrinter.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class Texture;
}

// The "+N" text that springs out of a counter when coins or shells are gained: each character
// (and an optional icon before them) swells, settles, drifts along the flight vector and fades.
// Its owner (a panel) updates, draws and drops it once finished. Main thread only.
class FlyText
{
  public:
    class Letter
    {
      public:
        explicit Letter(Render::Texture* icon);
        ~Letter();
        void Draw();

        float duration = 1.7f;
        boost::shared_ptr<TextPrinter> label;
        SplineTrack<FPoint> position;
        SplineTrack<float> scale;
        SplineTrack<float> alpha;
        float time = 0.0f;
        Render::Texture* icon;
    };
    typedef boost::shared_ptr<Letter> LetterPtr;

    FlyText(const FPoint& start, int amount, const FPoint& flight, const std::string& iconName, float delay,
            bool coins);

    void Update(float dt);
    void Draw();
    bool IsFinished() const;

    const std::vector<LetterPtr>& GetLetters() const { return _letters; }
    float GetDelay() const { return _delay; }

  private:
    float _delay;
    std::vector<LetterPtr> _letters;
    FPoint _flight;
};

typedef boost::shared_ptr<FlyText> FlyTextPtr;
