#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplineTrack.h"
#include "gui/EffectHolder.h"
#include "ispy/ISpyLabels.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The bonus-level title: the letters of the text "BonusLevel" fly into the middle of the screen
// one after another, each with a burst of bubbles, rest, then sink away fading. Held by the scene
// through a shared pointer, which updates it until it has finished and keeps drawing it. Main thread.
class ISpyBonusLevelEff
{
  public:
    class Letter
    {
      public:
        explicit Letter(const std::string& character);
        void Setup(int index);
        // x: the effect's dt scaled to the letter's own time.
        void Update(float x);
        void Draw(float xOff, float yOff);

        EffectHolder effects;
        ISpyLabelText label;
        float t = 0.0f;
        float delay = 0.0f; // negative while the letter waits for its turn
        bool done = false;
        SplineTrack<float> alphaCurve;
        SplineTrack<FPoint> path;
    };
    typedef boost::shared_ptr<Letter> LetterPtr;

    // One letter per code point of the text "BonusLevel" of the text tables.
    void Build();
    // The same for a given text.
    void Build(const std::string& text);
    void Update(float dt);
    void Draw();
    bool IsFinished() const;
    // Left edge offset that centres the row of letters, 40 px apart, on the 1024 px screen.
    int RowOffset() const;

    std::vector<LetterPtr> letters;
    float elapsed = 0.0f;
};
typedef boost::shared_ptr<ISpyBonusLevelEff> ISpyBonusLevelEffPtr;
