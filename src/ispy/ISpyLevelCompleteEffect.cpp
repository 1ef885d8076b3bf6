/*
 * Flies the letters of two words in, lets them settle, then turns each into a letter of a
 * statistics line and sends it to that letter's place. The constructor prepares everything:
 * BuildWord gives each letter its tracks, keyed on a time from 0 to 1, and both words draw from
 * one shared tally of statistics letters. Advance then moves the clocks, and Draw reads the
 * tracks, poses the labels and paints them. The effect and its letters keep separate clocks, which
 * Finish relies on.
 */
#include "ispy/ISpyLevelCompleteEffect.h"

#include "Core/Utf8.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

std::string TextOf(const std::string& id)
{
    TText copy(Core::ResourceRegistry::Instance().GetText(id));
    return copy.ToString();
}

// Returned by value because the style pointer comes from a local copy of the text.
TextStyle StyleOf(const std::string& id)
{
    TText copy(Core::ResourceRegistry::Instance().GetText(id));
    return *copy.GetStyle();
}

float WidthIn(const std::string& text, const TextStyle& style)
{
    return text.empty() ? 0.0f : static_cast<float>(Render::GetStringWidth(text, style.font));
}

// The printer gets an empty text, as it is built only to ask for the font height.
float FontHeightOf(const std::string& id)
{
    TextPrinter printer(id, std::string(), FPoint());
    return static_cast<float>(printer.GetFontHeight());
}

float Sign(float v)
{
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// The factors multiply the scale of the text's own style, so 1 means its normal size. The label is
// set afresh each time and nothing adds up between frames.
void Pose(TextPrinter& label, const TextStyle& style, const FPoint& position, float sx, float sy, float angle)
{
    label.position = position;
    label.xScale = style.GetXScale() * sx;
    label.yScale = style.GetYScale() * sy;
    label.angle = angle;
}

// The key times of the flight, single-precision constants.
const float T1 = 0.091f;
// Like the other key times, a fraction of the whole flight: the letter overshoots its place here
// and has stopped tilting by the next key.
const float T2 = 0.182f;
const float T3 = 0.26f;
} // namespace

// Picks a random index that still has count 0 and marks it. Once none is left it picks among those
// with count 1, so letters are reused when the words are longer than the line. An empty tally
// gives 0, which the caller must not use as an index into it.
int PickUnusedVariant(std::vector<int>& counts)
{
    std::vector<int> unused;
    std::vector<int> once;
    for (size_t i = 0; i < counts.size(); ++i)
    {
        if (counts[i] == 0)
            unused.push_back(static_cast<int>(i));
        else if (counts[i] == 1)
            once.push_back(static_cast<int>(i));
    }
    const std::vector<int>& pool = unused.empty() ? once : unused;
    if (pool.empty())
        return 0;
    const int r = Platform::Random();
    // Stays inside the pool only while Random() returns values from 0 to 32767.
    const int k = pool[static_cast<size_t>(r / 32768.0 * pool.size())];
    if (counts[k] == 0)
        counts[k] = 1;
    return k;
}

// Distance of the middle of character i from the middle of the text, with i counted in characters
// and not bytes. If the text measures 30 before the character and 50 with it, and the width is
// 100, the result is 40 - 50 = -10.
float LetterCentreOffset(int i, float width, const std::string& textId)
{
    const std::string s = TextOf(textId);
    const TextStyle style = StyleOf(textId);
    const float a = WidthIn(Utf8::Substring(s, 0, i), style);
    const float b = WidthIn(Utf8::Substring(s, 0, i + 1), style);
    return (a + b) * 0.5f - width * 0.5f;
}

ISpyLevelCompleteEffect::ISpyLevelCompleteEffect(const FPoint& pos)
{
    time = 0.0f;
    // A key is a value, then its time. The track is 0 at 0.8 and 0.9 and reaches 1 at the end, so
    // the rise falls in the last tenth.
    alphaTrack.AddKey(0.0f, 0.0f);
    alphaTrack.AddKey(0.0f, 0.8f);
    alphaTrack.AddKey(0.0f, 0.9f);
    alphaTrack.AddKey(1.0f, 1.0f);
    alphaTrack.CalculateGradient(false);
    const std::string stat = TextOf("Match3LevelComplete_Statistics");
    const float statW = WidthIn(stat, StyleOf("Match3LevelComplete_Statistics"));
    const float statHeight = FontHeightOf("Match3LevelComplete_Statistics");
    // Shared by both calls below, so the second word first takes the letters that the first one
    // left.
    std::vector<int> counts(static_cast<size_t>(std::max(0, Utf8::Length(stat))), 0);
    BuildWord("Match3LevelComplete_Level", lettersA, pos, stat, statW, statHeight, counts);
    BuildWord("Match3LevelComplete_Complete", lettersB, pos, stat, statW, statHeight, counts);
}

void ISpyLevelCompleteEffect::BuildWord(const std::string& textId, std::vector<LetterPtr>& letters, const FPoint& pos,
                                        const std::string& stat, float statW, float statFontHeight,
                                        std::vector<int>& counts)
{
    const bool first = textId == "Match3LevelComplete_Level";
    const std::string word = TextOf(textId);
    const float w = WidthIn(word, StyleOf(textId));
    // Matches the two fonts during the change. With heights 60 and 20 the ratio is 3: the old
    // letter shrinks from 1 to 1/3 while the new one goes from 3 to 1, so both look equally tall
    // at both ends.
    const float ratio = statFontHeight > 0.0f ? FontHeightOf(textId) / statFontHeight : 1.0f;
    const FPoint A = first ? FPoint(512.0f, 450.0f) : FPoint(512.0f, 350.0f);
    const int length = Utf8::Length(word);
    for (int i = 0; i < length; ++i)
    {
        const int r1 = Platform::Random();
        // T0 lies between 0.21 and 0.31 and differs per letter, so letters leave at different
        // moments. At 0.26, E is 0.74 and M is 0.818. Over the whole range T3 < E < E + 0.02 < M <
        // 1 holds, which keeps the keys below in order; check this before changing a constant.
        const float T0 = 0.26f + (r1 / 32768.0f * 0.1f - 0.05f);
        const float E = 1.0f - T0;
        const float M = 1.0f - 0.7f * T0;
        LetterPtr letter(new Letter);
        letters.push_back(letter);
        letter->back.reset(new TextPrinter(textId, Utf8::Substring(word, i, 1), FPoint()));
        const int k = counts.empty() ? 0 : PickUnusedVariant(counts);
        // An empty statistics text leaves no tally to look at; the new letter is then an empty
        // string and is not kept.
        letter->keepFront = !counts.empty() && counts[k] == 1;
        letter->front.reset(new TextPrinter("Match3LevelComplete_Statistics", Utf8::Substring(stat, k, 1), FPoint()));
        // The landing place is the chosen letter's place in the statistics line, on whole pixels.
        const IPoint rounded =
            FPoint(pos.x + LetterCentreOffset(k, statW, "Match3LevelComplete_Statistics"), pos.y).Rounded();
        const FPoint R(rounded);
        const float c = LetterCentreOffset(i, w, textId);
        // 0 at the middle of the word and 1 at its edge; squared below, it bends the starting row
        // into an arc.
        const float clamped = w > 0.0f ? Clamp01(2.0f * std::fabs(c) / w) : 0.0f;
        const float e = clamped * clamped;
        // The sign is taken out first because pow with a fractional exponent has no real result
        // for a negative base. In the first word c = -50 gives s = -1, hence a swing of 20 and a
        // start angle of -20 degrees.
        const float s =
            first ? Sign(c) * std::pow(std::fabs(c) / 50.0f, 0.33f) : Sign(c) * std::pow(std::fabs(c) / 100.0f, 0.5f);
        const FPoint L = first ? FPoint(0.0f, 80.0f + w / 3.0f * e) : FPoint(0.0f, 50.0f - w / 2.0f * e);
        const float swing = first ? -20.0f * s : 10.0f * s;
        const float startAngle = first ? 20.0f * s : -20.0f * s;
        const float angleAt2 = first ? -3.0f * s : 3.0f * s;
        // T is the letter's resting place in the word, P its start measured from the anchor A, and
        // D the same start measured from T.
        const FPoint T = A + FPoint(c, 0.0f);
        const FPoint P = FPoint(1.5f * c * std::fabs(s), 0.0f) + L;
        const FPoint D = P - FPoint(c, 0.0f);
        const int r2 = Platform::Random();
        const float u = r2 / 32768.0f * 0.1f;
        const int r3 = Platform::Random();
        // The draw gives 0 or 1, so the letter makes one full turn either way and lands upright.
        const float turn = static_cast<int>(r3 / 32768.0f * 2.0f) == 0 ? 360.0f : -360.0f;

        SplineTrack<FPoint>& position = letter->positionTrack;
        position.AddKey(A + P, 0.0f);
        // Halfway between start and rest, turned about T by the swing angle, which makes the path
        // a curve.
        position.AddKey(T + (D * 0.5f).Rotated(swing * 3.14159265358979f / 180.0f), T1);
        // Past the resting place by a tenth of P, then 3% back and 1% past again: a wobble that
        // dies down by E.
        position.AddKey(T - P * 0.1f, T2);
        position.AddKey(T + P * 0.03f, T3 + 0.15f * (E - T3));
        position.AddKey(T - P * 0.01f, T3 + 0.65f * (E - T3));
        position.AddKey(T, E);
        position.AddKey(T, E + 0.02f);
        // A short step away from the landing place before leaving. With T - R = (-100, -200) and u
        // = 0.05 the letter backs off by (-5, -10).
        position.AddKey(T + (T - R) * u, M);
        position.AddKey(R, 1.0f);
        const float backX[] = {0.0f, 0.95f, 1.0f, 1.0f, 1.0f, 1.0f / ratio};
        const float backY[] = {0.0f, 1.05f, 1.0f, 1.0f, 1.0f, 1.0f / ratio};
        const float backTimes[] = {0.0f, T2, T3, E, M, 1.0f};
        for (int j = 0; j < 6; ++j)
        {
            letter->backScaleXTrack.AddKey(backX[j], backTimes[j]);
            letter->backScaleYTrack.AddKey(backY[j], backTimes[j]);
        }
        const float alphaTimes[] = {0.0f, T2, E, M, 1.0f};
        const float alphaValues[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f};
        for (int j = 0; j < 5; ++j)
            letter->backAlphaTrack.AddKey(alphaValues[j], alphaTimes[j]);
        // The new letter stays invisible at the old letter's size until M, then fades in while the
        // old one fades out.
        const float frontTimes[] = {0.0f, E, M, 1.0f};
        const float frontScale[] = {ratio, ratio, ratio, 1.0f};
        const float frontAlpha[] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (int j = 0; j < 4; ++j)
        {
            letter->frontScaleXTrack.AddKey(frontScale[j], frontTimes[j]);
            letter->frontScaleYTrack.AddKey(frontScale[j], frontTimes[j]);
            letter->frontAlphaTrack.AddKey(frontAlpha[j], frontTimes[j]);
        }
        const float angleTimes[] = {0.0f, T2, T3, E, M, 1.0f};
        const float angles[] = {startAngle, angleAt2, 0.0f, 0.0f, 0.0f, turn};
        for (int j = 0; j < 6; ++j)
            letter->angleTrack.AddKey(angles[j], angleTimes[j]);
        const float shadowTimes[] = {0.0f, T3, E, M, 1.0f};
        const float shadows[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.0f};
        for (int j = 0; j < 5; ++j)
            letter->shadowAlphaTrack.AddKey(shadows[j], shadowTimes[j]);
        const FPoint offset(18.0f * s, -30.0f);
        SplineTrack<FPoint>& shadow = letter->shadowOffsetTrack;
        shadow.AddKey(FPoint(), 0.0f);
        shadow.AddKey(FPoint(), T1);
        // The shadow goes 5% beyond its final offset before settling, and at the end it slides
        // back under the letter as it fades.
        shadow.AddKey(FPoint(1.05f * 18.0f * s, 1.05f * -30.0f), T2);
        shadow.AddKey(offset, T3);
        shadow.AddKey(offset, E);
        shadow.AddKey(offset, M);
        shadow.AddKey(FPoint(), 1.0f);

        // Done once every key is in, since the gradients depend on the keys.
        letter->positionTrack.CalculateGradient(false);
        letter->backScaleXTrack.CalculateGradient(false);
        letter->backScaleYTrack.CalculateGradient(false);
        letter->backAlphaTrack.CalculateGradient(false);
        letter->frontScaleXTrack.CalculateGradient(false);
        letter->frontScaleYTrack.CalculateGradient(false);
        letter->frontAlphaTrack.CalculateGradient(false);
        letter->angleTrack.CalculateGradient(false);
        letter->shadowAlphaTrack.CalculateGradient(false);
        letter->shadowOffsetTrack.CalculateGradient(false);
    }
}

void ISpyLevelCompleteEffect::Advance(float dt)
{
    time += dt;
    for (const LetterPtr& letter : lettersA)
        letter->time += dt;
    for (const LetterPtr& letter : lettersB)
        letter->time += dt;
}

bool ISpyLevelCompleteEffect::IsAlmostFinished() const
{
    return static_cast<double>(time / DURATION) > static_cast<double>(0.9f);
}

// Clamped on both sides: the time because it may run past DURATION, the value in case the curve
// leaves 0 to 1 between keys.
float ISpyLevelCompleteEffect::GetAlpha() const
{
    return Clamp01(alphaTrack.GetValue(Clamp01(time / DURATION)));
}

void ISpyLevelCompleteEffect::Finish()
{
    // Just below the almost-finished mark: the next advance crosses it.
    time = std::nextafter(0.9f * DURATION, 0.0f);
    // The letters jump to the end of their flight, while the effect's clock stays behind so that
    // the rise of GetAlpha still plays. A clock already past the mark is turned back.
    for (const LetterPtr& letter : lettersA)
        letter->time = DURATION;
    for (const LetterPtr& letter : lettersB)
        letter->time = DURATION;
}

void ISpyLevelCompleteEffect::Draw()
{
    // The shadows of both words go first, so no shadow falls on a letter of either word.
    for (const LetterPtr& letter : lettersA)
        letter->Draw(true);
    for (const LetterPtr& letter : lettersB)
        letter->Draw(true);
    for (const LetterPtr& letter : lettersA)
        letter->Draw(false);
    for (const LetterPtr& letter : lettersB)
        letter->Draw(false);
}

bool ISpyLevelCompleteEffect::Letter::Pose()
{
    const float t = Clamp01(time / DURATION);
    const FPoint position = positionTrack.GetValue(t);
    const float angle = angleTrack.GetValue(t);
    if (back)
        ::Pose(*back, back->style, position, backScaleXTrack.GetValue(t), backScaleYTrack.GetValue(t), angle);
    if (front)
        ::Pose(*front, front->style, position, frontScaleXTrack.GetValue(t), frontScaleYTrack.GetValue(t), angle);
    // False once the flight is over for a letter that is not kept; its new label is then no longer
    // drawn.
    return !(time > DURATION && !keepFront);
}

void ISpyLevelCompleteEffect::Letter::Draw(bool shadowPass)
{
    // Pose() has to stand first: it positions both labels and must run even when there is no front
    // label.
    const bool showFront = Pose() && front;
    const float t = Clamp01(time / DURATION);
    const float backAlpha = Clamp01(backAlphaTrack.GetValue(t));
    const float frontAlpha = Clamp01(frontAlphaTrack.GetValue(t));
    auto drawLabels = [&]()
    {
        if (back)
        {
            Render::BeginAlpha(backAlpha);
            back->Draw();
            Render::EndAlpha();
        }
        if (showFront)
        {
            Render::BeginAlpha(frontAlpha);
            front->Draw();
            Render::EndAlpha();
        }
    };
    if (!shadowPass)
    {
        drawLabels();
        return;
    }
    // The same labels are drawn in black, with their own alpha nested inside the shadow's, so a
    // shadow changes shape together with its letter.
    Render::BeginAlpha(Clamp01(shadowAlphaTrack.GetValue(t)));
    Render::BeginColor(Color(0, 0, 0, 255));
    const FPoint offset = shadowOffsetTrack.GetValue(t);
    if (Render::device)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(offset.x, offset.y, 0.0f));
    }
    drawLabels();
    // Uses the same test as the push above, so the two stay paired; the colour and alpha then
    // close in reverse order.
    if (Render::device)
        Render::device->PopMatrix();
    Render::EndColor();
    Render::EndAlpha();
}
