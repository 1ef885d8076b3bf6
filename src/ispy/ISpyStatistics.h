#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/Message.h"
#include "Core/math/SplineTrack.h"
#include "game/widgets/TextPrinter.h"
#include "ispy/ISpyLevelCompleteEffect.h"

#include <boost/shared_ptr.hpp>
#include <rapidxml.hpp>

#include <string>
#include <vector>

namespace Render
{
class Texture;
class GridMesh;
} // namespace Render

// The level-complete statistics screen: after the level-complete caption a framed popup in
// which the result lines come up one after the other, then the total caption, the total-money
// counter and the shells counter, then a pulsing click-to-continue label. Every piece maps the
// screen's progress (play time / 0.7 s) into a local time through a start and an end progress of
// the "Statistics" section of "ISpySettings.xml". Not a widget: the hidden-object screen updates,
// draws and feeds it presses. Main thread.
class ISpyStatistics
{
  public:
    typedef rapidxml::xml_node<char> Node;

    // A character (or a picture) whose position, scale, angle, alpha, glow and shadow follow
    // tracks over a local time 0..1.
    struct Letter
    {
        TextPrinterPtr label;
        SplineTrack<FPoint> positionTrack;
        SplineTrack<float> scaleXTrack;
        SplineTrack<float> scaleYTrack;
        SplineTrack<float> alphaTrack;
        SplineTrack<float> glowTrack;
        SplineTrack<float> angleTrack;
        SplineTrack<float> shadowAlphaTrack;
        SplineTrack<FPoint> shadowOffsetTrack;
        Render::Texture* texture = nullptr;

        void Draw(bool shadowPass, float t);
        void CalculateGradients();

      private:
        void DrawBody(float t);
    };
    typedef boost::shared_ptr<Letter> LetterPtr;

    // One result line: a picture revealed from its middle, a text popping in letter by letter,
    // and a money figure after it. A line with money moves the shared offset to its money's end.
    struct Stripe
    {
        Stripe(const Node* element, const Message& result, const FPoint& cursor, float& offset);
        void Update(float progress);
        void Draw();

        FPoint texturePos;
        float lettersTime = 0.0f;
        std::vector<LetterPtr> letters;
        float lettersStart = 0.0f;
        float lettersEnd = 1.0f;
        float moneyTime = 0.0f;
        std::vector<LetterPtr> moneyLetters;
        float moneyStart = 0.0f;
        float moneyEnd = 1.0f;
        Render::Texture* texture = nullptr;
        FPoint position;
        boost::shared_ptr<Render::GridMesh> revealMesh;
        float revealStart = 0.0f;
        float revealEnd = 1.0f;
        bool lineSoundPlayed = false;
    };
    typedef boost::shared_ptr<Stripe> StripePtr;

    // The big total (coin) or shells figure: icon and digits fly in, the popup bounces.
    struct NToatalMoneyEffect
    {
        NToatalMoneyEffect(const std::string& iconName, const Node* element, int value, const FPoint& popupPosition,
                           float offset, float shift, const std::string& sound, int side);
        void Update(float dt, float progress);
        void Draw(float progress);
        float PopupFactor(float progress) const;

        std::vector<LetterPtr> letters;
        float start = 0.0f;
        float end = 1.0f;
        SplineTrack<float> popupTrack;
        float popupEnd = 1.0f;
        float popupStart = 0.0f;
        Render::Texture* icon = nullptr;
        bool soundPlayed = false;
        std::string sound;
    };
    typedef boost::shared_ptr<NToatalMoneyEffect> NToatalMoneyEffectPtr;

    // root is the root element of "ISpySettings.xml"; result the level-result message.
    ISpyStatistics(const Node* root, const Message& result, bool skipCaption);

    void Update(float dt);
    void Draw();
    bool OnMouseDown(const IPoint& point);
    // The popup's scale from the counters' bounces and the hiding.
    float PopupScale() const;
    // The present result lines, lowest first.
    std::vector<StripePtr> Lines() const;

    float secondsPerUnit = 0.7f;
    float elapsed = 0.0f;
    float progress = 0.0f;
    bool closing = false;
    float hideProgress = 0.0f;
    SplineTrack<float> hideScale;
    FPoint position;
    float height = 354.0f;
    bool skipCaption = false;
    bool statShowPlayed = false;
    StripePtr foundItemsLine;
    StripePtr timeBonusLine;
    StripePtr levelBonusLine;
    StripePtr noHintLine;
    StripePtr allFoundLine;
    ISpyLevelCompleteEffectPtr caption;
    float frameStart = 0.0f;
    float frameEnd = 1.0f;
    float totalStart = 0.0f;
    float totalEnd = 1.0f;
    std::vector<LetterPtr> totalLetters;
    NToatalMoneyEffectPtr moneyCounter;
    std::vector<NToatalMoneyEffectPtr> shellCounters;
    TextPrinterPtr clickLabel;
    float clickTimer = 0.0f;
    float clickStart = 0.0f;
    int total = 0;

  private:
    void JumpToTotalEnd();
    void DrawPopup(float scale);

    Render::Texture* _background = nullptr;
    Render::Texture* _stripeSmall = nullptr;
    Render::Texture* _stripeTop = nullptr;
    Render::Texture* _corners[4] = {nullptr, nullptr, nullptr, nullptr};
    Render::Texture* _edges[4] = {nullptr, nullptr, nullptr, nullptr};
};

typedef boost::shared_ptr<ISpyStatistics> ISpyStatisticsPtr;
