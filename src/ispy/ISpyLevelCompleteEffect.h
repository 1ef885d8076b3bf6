#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplineTrack.h"
#include "game/widgets/TextPrinter.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The animated caption that opens the level-complete statistics screen: the letters of the words
// "Match3LevelComplete_Level" and "Match3LevelComplete_Complete" fly in, settle, and fly on to
// the places of the text "Match3LevelComplete_Statistics", cross-fading into its characters. It
// runs 3.5 s; every track is keyed over the normalised time 0..1. Main thread.
class ISpyLevelCompleteEffect
{
  public:
    static constexpr float DURATION = 3.5f;

    struct Letter
    {
        TextPrinterPtr front;
        SplineTrack<float> frontScaleXTrack;
        SplineTrack<float> frontScaleYTrack;
        SplineTrack<float> frontAlphaTrack;
        bool keepFront = false;
        TextPrinterPtr back;
        SplineTrack<FPoint> positionTrack;
        SplineTrack<float> backScaleXTrack;
        SplineTrack<float> backScaleYTrack;
        SplineTrack<float> backAlphaTrack;
        SplineTrack<float> angleTrack;
        SplineTrack<float> shadowAlphaTrack;
        SplineTrack<FPoint> shadowOffsetTrack;
        float time = 0.0f;

        // Places both labels at the letter's time; false when the front label is not drawn.
        bool Pose();
        void Draw(bool shadowPass);
    };
    typedef boost::shared_ptr<Letter> LetterPtr;

    // pos is the centre of the final text.
    explicit ISpyLevelCompleteEffect(const FPoint& pos);

    void Advance(float dt);
    bool IsAlmostFinished() const;
    float GetAlpha() const;
    void Finish();
    void Draw();

    std::vector<LetterPtr> lettersA;
    std::vector<LetterPtr> lettersB;
    float time = 0.0f;
    SplineTrack<float> alphaTrack;

  private:
    void BuildWord(const std::string& textId, std::vector<LetterPtr>& letters, const FPoint& pos,
                   const std::string& stat, float statW, float statFontHeight, std::vector<int>& counts);
};

typedef boost::shared_ptr<ISpyLevelCompleteEffect> ISpyLevelCompleteEffectPtr;

// A character index whose count is 0 (at random), else one whose count is 1; the chosen count
// becomes 1. 0 with the counts unchanged when there is nothing to choose.
int PickUnusedVariant(std::vector<int>& counts);
// The centre of character i of the text's string relative to the centre of a line of that width.
float LetterCentreOffset(int i, float width, const std::string& textId);
