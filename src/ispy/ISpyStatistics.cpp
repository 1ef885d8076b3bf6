/*
 * Builds and plays the results popup shown after a level: the bonus lines, the total, the coin and
 * shell counters and the closing click line. The constructor reads the result message and the
 * settings once and lays the pieces on one progress axis, using a running offset to start a piece
 * after the one before it. Update turns elapsed time into progress once the caption is almost
 * finished, and the pieces derive local 0 to 1 times from it. Draw samples the key tracks at those
 * times. A click first skips ahead and, once the total is reached, closes the popup.
 */
#include "ispy/ISpyStatistics.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/Utf8.h"
#include "Core/Xml.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "gui/Widget.h"
#include "ispy/ISpyPlayKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
typedef ISpyStatistics::Node Node;

const float PI = 3.14159265358979f;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Local time of a piece: where the progress stands in its interval.
float Local(float progress, float start, float end)
{
    const float span = end - start;
    // An interval of zero length would divide by zero, so it acts as a switch: 0 before the end, 1
    // from it on. Otherwise start 0.5 and end 0.9 turn progress 0.6 into 0.25.
    if (span == 0.0f)
        return progress >= end ? 1.0f : 0.0f;
    return Clamp01((progress - start) / span);
}

Render::Texture* TextureNamed(const std::string& name)
{
    return Core::ResourceRegistry::Instance().GetTexture(name, true);
}

std::string TextOf(const std::string& id)
{
    TText copy(Core::ResourceRegistry::Instance().GetText(id));
    return copy.ToString();
}

// Letters are placed by the width of the text in front of them, measured in the font of the text's
// style. The empty prefix before a first letter is 0 without any lookup.
float WidthIn(const std::string& text, const std::string& textId)
{
    if (text.empty())
        return 0.0f;
    TText copy(Core::ResourceRegistry::Instance().GetText(textId));
    return static_cast<float>(Render::GetStringWidth(text, copy.GetStyle()->font));
}

// A missing value is logged and read as 0, so a missing optional bonus leaves its line out and
// adds nothing to the total.
int ResultValue(const Message& result, const std::string& name)
{
    if (!result.getVariables().findName(name))
    {
        WriteError("ISpyStatistics: the level result has no value " + name);
        return 0;
    }
    return result.getVariables().getInt(name);
}

// A null element and an absent attribute both give 0 with a log entry, so callers can pass on the
// result of Child unchecked. The element's name is added to the log only if there is an element to
// ask.
float FloatAttr(const Node* element, const char* name)
{
    if (!element || !Xml::NodeHasAttr(element, name))
    {
        WriteError(std::string("ISpyStatistics: missing attribute ") + name +
                   (element ? std::string(" of ") + element->name() : std::string()));
        return 0.0f;
    }
    return Xml::NodeFloatAttr(element, name);
}

// May return null, after logging it; the Stripe constructor and FloatAttr both accept that.
const Node* Child(const Node* section, const std::string& name)
{
    const Node* child = section ? section->first_node(name.c_str()) : nullptr;
    if (!child)
        WriteError("ISpyStatistics: the \"Statistics\" section has no " + name);
    return child;
}

// A null texture counts as 0 by 0, so the layout sums that use its size still work.
IRect SizeOf(Render::Texture* texture)
{
    return texture ? texture->GetBitmapRect() : IRect(0, 0, 0, 0);
}

// Keys shared by every letter: no turn, no shadow.
void StillKeys(ISpyStatistics::Letter& letter)
{
    letter.angleTrack.AddKey(0.0f, 0.0f);
    letter.angleTrack.AddKey(0.0f, 1.0f);
    letter.shadowAlphaTrack.AddKey(0.0f, 0.0f);
    letter.shadowAlphaTrack.AddKey(0.0f, 1.0f);
    letter.shadowOffsetTrack.AddKey(FPoint(), 0.0f);
    letter.shadowOffsetTrack.AddKey(FPoint(), 1.0f);
}

// A letter at a fixed place popping in between a and b with an overshoot at 70 %.
ISpyStatistics::LetterPtr PopLetter(const std::string& textId, const std::string& character, const FPoint& place,
                                    float a, float b, float overshoot)
{
    ISpyStatistics::LetterPtr letter(new ISpyStatistics::Letter);
    letter->label.reset(new TextPrinter(textId, character, FPoint()));
    letter->positionTrack.AddKey(place, 0.0f);
    letter->positionTrack.AddKey(place, 1.0f);
    // With a = 0.1 and b = 0.4 the peak falls at 0.31, which leaves the last 30 % of the interval
    // for settling back to full size.
    const float peak = a + 0.7f * (b - a);
    for (SplineTrack<float>* track : {&letter->scaleXTrack, &letter->scaleYTrack})
    {
        // The zero is repeated at a to hold the letter back until its turn; with the key at 0
        // alone it would start growing at once. The pair of ones at b and 1 holds the final size
        // in the same way.
        track->AddKey(0.0f, 0.0f);
        track->AddKey(0.0f, a);
        track->AddKey(overshoot, peak);
        track->AddKey(1.0f, b);
        track->AddKey(1.0f, 1.0f);
    }
    letter->alphaTrack.AddKey(0.0f, 0.0f);
    letter->alphaTrack.AddKey(0.0f, a);
    letter->alphaTrack.AddKey(1.0f, b);
    letter->alphaTrack.AddKey(1.0f, 1.0f);
    StillKeys(*letter);
    letter->CalculateGradients();
    return letter;
}

// Pairs with Pop. Both make the same device test, so pushes and pops stay balanced when there is
// no device.
void PushTranslate(const FPoint& p)
{
    if (!Render::device)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
}

void Pop()
{
    if (Render::device)
        Render::device->PopMatrix();
}

void DrawStretched(Render::Texture* texture, float x, float y, float width, float height)
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    Render::DrawRect(x, y, width, height, 0.0f, 1.0f, 0.0f, 1.0f);
}
} // namespace

// ---------------------------------------------------------------- letters

void ISpyStatistics::Letter::CalculateGradients()
{
    // Builders call this once, after the last key of the letter is in. The glow track may still be
    // empty here, since PopLetter gives it no keys.
    positionTrack.CalculateGradient(false);
    scaleXTrack.CalculateGradient(false);
    scaleYTrack.CalculateGradient(false);
    alphaTrack.CalculateGradient(false);
    glowTrack.CalculateGradient(false);
    angleTrack.CalculateGradient(false);
    shadowAlphaTrack.CalculateGradient(false);
    shadowOffsetTrack.CalculateGradient(false);
}

// A texture takes precedence over the label: the first letter of a counter has both and shows only
// its icon. The label path does not use t, because Draw has already written place, scale and angle
// into the label; calling this first would show stale values.
void ISpyStatistics::Letter::DrawBody(float t)
{
    if (!texture)
    {
        if (label)
            label->Draw();
        return;
    }
    if (!Render::device)
        return;
    const FPoint p = positionTrack.GetValue(t);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angleTrack.GetValue(t));
    Render::device->Scale(scaleXTrack.GetValue(t), scaleYTrack.GetValue(t), 1.0f);
    const IRect size = texture->GetBitmapRect();
    texture->Bind(0, 0);
    // Taking off half the size puts the picture's middle on the origin, so the turn and the scale
    // above work about its centre.
    texture->DrawIPoint(IPoint(-size.width / 2, -size.height / 2));
    Render::device->PopMatrix();
}

void ISpyStatistics::Letter::Draw(bool shadowPass, float t)
{
    if (label)
    {
        label->position = positionTrack.GetValue(t);
        // The factor is applied to the style's scale and not to the label's last one, so it does
        // not pile up from frame to frame.
        label->xScale = label->style.GetXScale() * scaleXTrack.GetValue(t);
        label->yScale = label->style.GetYScale() * scaleYTrack.GetValue(t);
        label->angle = angleTrack.GetValue(t);
    }
    Render::BeginAlpha(Clamp01(alphaTrack.GetValue(t)));
    if (shadowPass)
    {
        // The shadow is the same body in black, with its own offset and alpha tracks. StillKeys
        // holds that alpha at 0, so letters built with it show no shadow.
        Render::BeginAlpha(Clamp01(shadowAlphaTrack.GetValue(t)));
        Render::BeginColor(Color(0, 0, 0, 255));
        PushTranslate(shadowOffsetTrack.GetValue(t));
        DrawBody(t);
        Pop();
        Render::EndColor();
        Render::EndAlpha();
    }
    else
    {
        DrawBody(t);
        // Letters with glow keys are drawn a second time on top of themselves in blend mode 2,
        // with the glow track as alpha. Mode 0 is set again afterwards so that the next letter is
        // not drawn in mode 2.
        if (glowTrack.KeyCount() > 0)
        {
            if (Render::device)
                Render::device->SetBlendMode(2);
            Render::BeginAlpha(Clamp01(glowTrack.GetValue(t)));
            DrawBody(t);
            Render::EndAlpha();
            if (Render::device)
                Render::device->SetBlendMode(0);
        }
    }
    Render::EndAlpha();
}

// ---------------------------------------------------------------- stripes

ISpyStatistics::Stripe::Stripe(const Node* element, const Message& result, const FPoint& cursor, float& offset)
{
    // The place is stored before the null test, so a stripe without settings still has one. It
    // gets no texture or letters and leaves the offset as it was.
    position = cursor;
    if (!element)
        return;
    if (Xml::NodeHasAttr(element, "textureId"))
    {
        texture = TextureNamed(Xml::NodeStringAttr(element, "textureId"));
        if (const Node* pos = element->first_node("texturePos"))
            texturePos = FPoint(Xml::NodeFloatAttrOr(pos, "x", 0.0f), Xml::NodeFloatAttrOr(pos, "y", 0.0f));
        // Times in the settings are relative to the line itself; the offset is where the money of
        // the lines before it ended on the common progress axis.
        revealStart = FloatAttr(element, "startProgress") + offset;
        revealEnd = FloatAttr(element, "endProgress") + offset;
        const IRect rect = SizeOf(texture);
        FRect area(0.0f, static_cast<float>(rect.width), 0.0f, static_cast<float>(rect.height));
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        if (texture)
            texture->ScaleRects(area, uv);
        // The mesh starts white with zero alpha. Update raises the alpha column by column, which
        // uncovers the stripe from the middle.
        revealMesh.reset(new Render::GridMesh(21, 2, true));
        revealMesh->SetRect(rect, uv);
        revealMesh->SetColor(0x00FFFFFFu);
    }
    const std::string variable = Xml::NodeStringAttrOr(element, "moneyVariableName", "");
    if (Xml::NodeHasAttr(element, "textId"))
    {
        const std::string textId = Xml::NodeStringAttr(element, "textId");
        // Both times are taken before the offset may grow below, so the line's own letters keep
        // their place on the axis.
        lettersStart = FloatAttr(element, "lettersStartProgress") + offset;
        lettersEnd = FloatAttr(element, "lettersEndProgress") + offset;
        if (variable == "timeBonus" && ResultValue(result, "timeBonus") == -1)
            offset += FloatAttr(element, "lettersEndProgress");
        const int found = ResultValue(result, "ItemsFound");
        const int toFind = ResultValue(result, "ItemsToFind");
        if (toFind != 0 && IGameInfo::Instance())
        {
            // The counts are stored and announced before TextOf reads the text, so a text that
            // refers to them can get this level's numbers. Moving this below TextOf would leave it
            // with the earlier ones.
            IGameInfo::Instance()->SetVariable("temp:foundItems", std::to_string(found));
            IGameInfo::Instance()->SetVariable("temp:itemsToFind", std::to_string(toFind));
            NotifyVariableListeners();
        }
        const std::string text = TextOf(textId);
        const int n = Utf8::Length(text);
        const float textX = FloatAttr(element, "textX");
        const float textY = FloatAttr(element, "textY");
        if (n > 0)
        {
            // Just below a half, so that the last letter ends before 0.9.
            const float step = static_cast<float>(0.499999962747097 / n);
            for (int i = 0; i < n; ++i)
            {
                // For n = 10 the step is about 0.05: the first letter runs from 0.1 to 0.4 and the
                // last from 0.55 to 0.85, so neighbours overlap.
                const float a = i * step + 0.1f;
                const float x = WidthIn(Utf8::Substring(text, 0, i), textId);
                letters.push_back(
                    PopLetter(textId, Utf8::Substring(text, i, 1), FPoint(textX + x, textY), a, a + 0.3f, 1.1f));
            }
        }
    }
    if (!Xml::NodeHasAttr(element, "moneyTextId"))
        return;
    // Lines with these variables keep their text but show no sum. They return before the offset is
    // moved to the end of the money, so no time is set aside for counting.
    static const char* const hidden[] = {"totalArtefactMoney", "totalCellsMoney", "totalDiamondsMoney",
                                         "totalGoldMoney"};
    for (const char* name : hidden)
        if (variable == name)
            return;
    const int value = variable.empty() ? 0 : ResultValue(result, variable);
    if ((variable == "noHintBonus" && value == 0) || (variable == "timeBonus" && value == -1))
        return;
    const float endProgress = FloatAttr(element, "endProgress");
    // Money times count from the end of the stripe's reveal, hence the added endProgress. With
    // offset 1, endProgress 0.5 and moneyEndProgress 0.4 the money ends at 1.9, and the next line
    // takes 1.9 as its own zero.
    moneyStart = FloatAttr(element, "moneyStartProgress") + offset + endProgress;
    moneyEnd = FloatAttr(element, "moneyEndProgress") + offset + endProgress;
    offset = moneyEnd;
    // A -1 that gets this far is shown as 0 and not as a negative sum.
    const int shown = value == -1 ? 0 : value;
    const std::string moneyTextId = Xml::NodeStringAttr(element, "moneyTextId");
    const std::string money =
        Xml::NodeBoolAttrOr(element, "formatMoney", false) ? FormatThousands(shown) : std::to_string(shown);
    const float W = WidthIn(money, moneyTextId);
    const int m = Utf8::Length(money);
    const float moneyX = FloatAttr(element, "moneyTextX");
    const float moneyY = FloatAttr(element, "moneyTextY");
    // The starts are spread over 0.1 to 0.3, so the number is complete before 0.6 of the money
    // time. For m = 4 the step is 0.05 and the last character runs from 0.25 to 0.55.
    const float step = m > 0 ? 0.2f / m : 0.0f;
    for (int i = 0; i < m; ++i)
    {
        const float a = i * step + 0.1f;
        // Taking off the full width aligns the number to the right, so it ends at moneyX whatever
        // its length. With W = 60 and 20 in front of it, a character stands at moneyX - 40.
        const float x = WidthIn(Utf8::Substring(money, 0, i), moneyTextId) - W;
        moneyLetters.push_back(
            PopLetter(moneyTextId, Utf8::Substring(money, i, 1), FPoint(moneyX + x, moneyY), a, a + 0.3f, 1.1f));
    }
}

void ISpyStatistics::Stripe::Update(float progress)
{
    if (texture && revealMesh)
    {
        const float c = Local(progress, revealStart, revealEnd);
        for (int i = 0; i < 21; ++i)
        {
            // The reveal spreads from column 10 outwards. The centre is full at c = 2/11, about
            // 0.18, while a column five steps away is at about 0.46 when c = 0.5. The outermost
            // columns start at 10/12 and reach about 0.92 at c = 1, an alpha of 233.
            const float column = Clamp01((c - std::abs(10 - i) / 12.0f) / (2.0f / 11.0f));
            const int alpha = std::min(255, std::max(0, static_cast<int>(column * 255.0f)));
            for (int j = 0; j < 2; ++j)
                revealMesh->SetPointColor(i, j, (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu);
        }
    }
    lettersTime = Local(progress, lettersStart, lettersEnd);
    // The threshold is where the first letter starts to pop, as its interval begins at 0.1. The
    // flag keeps the sound to one play per line, even if progress moves back.
    if (lettersTime > 0.1f && !lineSoundPlayed)
    {
        lineSoundPlayed = true;
        ISpyPlay::Sample("ispy_line_appear");
    }
    moneyTime = Local(progress, moneyStart, moneyEnd);
}

void ISpyStatistics::Stripe::Draw()
{
    PushTranslate(position);
    if (texture && revealMesh)
    {
        PushTranslate(texturePos);
        texture->Bind(0, 0);
        revealMesh->Draw();
        Pop();
    }
    // The shadow pass covers the whole text before the first body is drawn, so a shadow cannot
    // fall over a neighbouring letter.
    for (const LetterPtr& letter : letters)
        letter->Draw(true, lettersTime);
    for (const LetterPtr& letter : letters)
        letter->Draw(false, lettersTime);
    for (const LetterPtr& letter : moneyLetters)
        letter->Draw(true, moneyTime);
    for (const LetterPtr& letter : moneyLetters)
        letter->Draw(false, moneyTime);
    Pop();
}

// ---------------------------------------------------------------- counters

ISpyStatistics::NToatalMoneyEffect::NToatalMoneyEffect(const std::string& iconName, const Node* element, int value,
                                                       const FPoint& popupPosition, float offset, float shift,
                                                       const std::string& sound_, int side)
    : sound(sound_)
{
    // The offset is the end of the piece that comes before this counter, so the four times below
    // are relative to that moment.
    start = FloatAttr(element, "startProgress") + offset;
    end = FloatAttr(element, "endProgress") + offset;
    popupStart = FloatAttr(element, "startPopupSizeChangingProgress") + offset;
    popupEnd = FloatAttr(element, "endPopupSizeChangingProgress") + offset;
    icon = TextureNamed(iconName);
    // The popup itself reacts to the counter: it shrinks to 0.95, swells to 1.01 and returns to 1.
    // Starting and ending at 1 means the factor leaves no lasting change of size.
    popupTrack.AddKey(1.0f, 0.0f);
    popupTrack.AddKey(0.95f, 0.3f);
    popupTrack.AddKey(1.01f, 0.8f);
    popupTrack.AddKey(1.0f, 1.0f);
    popupTrack.CalculateGradient(false);

    static const std::string TEXT_ID = "ISpyStatisticsNTotalMoney";
    // The leading space makes a letter for the icon to take over. A value of 1234 written as 1,234
    // gives six letters, the icon being letter 0.
    const std::string s = " " + FormatThousands(value);
    // Bytes as characters: the digits, separators and the space are single bytes.
    const int N = static_cast<int>(s.size());
    const FPoint anchor =
        FPoint(FloatAttr(element, "x"), FloatAttr(element, "y")) + popupPosition + FPoint(shift, 0.0f);
    const float iconW = static_cast<float>(SizeOf(icon).width);
    const float wholeW = WidthIn(s, TEXT_ID);
    const float fullW = wholeW + iconW;
    // The side moves the block off its anchor: 1 puts it to the left with its end 4 short of the
    // anchor, -1 puts it to the right starting 4 past it, and 0 centres it.
    const float halfSpan = (fullW * 0.5f + 4.0f) * static_cast<float>(side);
    for (int i = 0; i < N; ++i)
    {
        LetterPtr letter(new Letter);
        const std::string character = Utf8::Substring(s, i, 1);
        letter->label.reset(new TextPrinter(TEXT_ID, character, FPoint()));
        if (i == 0)
            letter->texture = icon;
        const float wi = WidthIn(Utf8::Substring(s, 0, i), TEXT_ID) + (i > 0 ? iconW : 0.0f);
        const float wi1 = WidthIn(Utf8::Substring(s, 0, i + 1), TEXT_ID) + iconW;
        // This is the middle of the letter measured from the middle of the whole block, so it is
        // negative on the left half. Letters after the first count the icon's width in front of
        // them.
        const float x = (wi + wi1) * 0.5f - (wholeW * 0.5f + static_cast<float>(static_cast<int>(iconW) / 2));
        const FPoint final(FPoint(anchor + FPoint(x - halfSpan, 0.0f)).Rounded());
        // Letters near the middle start first. With N = 6, letter 3 gives 0 and is raised to 0.01,
        // while letter 0 waits until 0.5. The limits keep this key apart from those at 0 and 1.
        const float ti = std::min(0.99f, std::max(0.01f, std::abs(static_cast<float>(i - N / 2)) / N));
        // Separators do not fly in. They grow in place from 0.8 on, when the digits are close to
        // their final spots.
        if (character == ",")
        {
            letter->positionTrack.AddKey(final, 0.0f);
            letter->positionTrack.AddKey(final, 1.0f);
            for (SplineTrack<float>* track : {&letter->scaleXTrack, &letter->scaleYTrack})
            {
                track->AddKey(0.0f, 0.0f);
                track->AddKey(0.0f, 0.8f);
                track->AddKey(1.0f, 1.0f);
            }
            letter->alphaTrack.AddKey(0.0f, 0.0f);
            letter->alphaTrack.AddKey(0.0f, 0.9f);
            letter->alphaTrack.AddKey(1.0f, 1.0f);
        }
        else
        {
            // Adding x once more doubles the distance from the block's middle: a digit 30 to the
            // right of it starts 30 further right. It then moves inwards while shrinking from 2.5
            // to 1.
            const FPoint away = final + FPoint(x, 0.0f);
            letter->positionTrack.AddKey(away, 0.0f);
            letter->positionTrack.AddKey(away, ti);
            letter->positionTrack.AddKey(final, 1.0f);
            for (SplineTrack<float>* track : {&letter->scaleXTrack, &letter->scaleYTrack})
            {
                track->AddKey(2.5f, 0.0f);
                track->AddKey(2.5f, ti);
                track->AddKey(1.0f, 1.0f);
            }
            letter->alphaTrack.AddKey(0.0f, 0.0f);
            letter->alphaTrack.AddKey(0.0f, ti);
            letter->alphaTrack.AddKey(1.0f, 1.0f);
        }
        // The glow stays at half strength until 0.85 and is gone at 1, when the digit comes to
        // rest.
        letter->glowTrack.AddKey(0.5f, 0.0f);
        letter->glowTrack.AddKey(0.5f, 0.85f);
        letter->glowTrack.AddKey(0.0f, 1.0f);
        StillKeys(*letter);
        letter->CalculateGradients();
        letters.push_back(letter);
    }
}

void ISpyStatistics::NToatalMoneyEffect::Update(float, float progress)
{
    // The flag is set on the first pass beyond 0.6 of the interval, so the sound plays once per
    // counter.
    if (!soundPlayed && Local(progress, start, end) > 0.6f)
    {
        soundPlayed = true;
        ISpyPlay::Sample(sound);
    }
}

void ISpyStatistics::NToatalMoneyEffect::Draw(float progress)
{
    // The equal case avoids a division by zero. Nothing is drawn until t is above 0, and values
    // past 1 are clamped so that the finished number stays up.
    const float t = end == start ? (progress > end ? 1.0f : 0.0f) : (progress - start) / (end - start);
    if (!(t > 0.0f))
        return;
    for (const LetterPtr& letter : letters)
        letter->Draw(false, Clamp01(t));
}

// Before and after its interval this gives 1, so PopupScale can multiply the factors of several
// counters without testing which one is running.
float ISpyStatistics::NToatalMoneyEffect::PopupFactor(float progress) const
{
    return popupTrack.GetValue(Local(progress, popupStart, popupEnd));
}

// ---------------------------------------------------------------- the screen

ISpyStatistics::ISpyStatistics(const Node* root, const Message& result, bool skipCaption_) : skipCaption(skipCaption_)
{
    _background = TextureNamed("Match3StatisticsBackground");
    _stripeSmall = TextureNamed("Match3StatisticsStripeSmall");
    _stripeTop = TextureNamed("Match3StatisticsStripeBigInsideBig");
    // The order matters: DrawPopup pairs these with its places by index, left top, left bottom,
    // right top, right bottom, and the edges with bottom, top, left, right.
    static const char* const corners[] = {"Match3StatisticsBigFrameLU", "Match3StatisticsBigFrameLD",
                                          "Match3StatisticsBigFrameRU", "Match3StatisticsBigFrameRD"};
    static const char* const edges[] = {"Match3StatisticsBigFrameDown", "Match3StatisticsBigFrameUp",
                                        "Match3StatisticsBigFrameLeft", "Match3StatisticsBigFrameRight"};
    for (int i = 0; i < 4; ++i)
    {
        _corners[i] = TextureNamed(corners[i]);
        _edges[i] = TextureNamed(edges[i]);
        if (_edges[i])
            _edges[i]->SetClampMode(false);
    }
    position.x = 237.0f;
    const Node* section = root ? root->first_node("Statistics") : nullptr;
    if (!section)
        WriteError("ISpyStatistics: \"ISpySettings.xml\" has no \"Statistics\" section");

    const int shells = ResultValue(result, "shellsFound");
    const int items = ResultValue(result, "totalItemsMoney");
    // Relaxed play is paid its time bonus too: the line shows it, so the lines add up to what
    // the level pays.
    const int time = ResultValue(result, "timeBonus");
    const int level = ResultValue(result, "levelBonus");
    const int noHint = ResultValue(result, "noHintBonus");
    const int allFound = ResultValue(result, "allFoundBonus");
    const int toFind = ResultValue(result, "ItemsToFind");
    total = items + level + noHint + allFound + time;

    // The base height covers the two lines that are present in any case, and each optional line
    // adds one row of 51. The tests must match those that create the lines below. A no-hint bonus
    // alone gives 405, so position.y is 181.5 and the popup stays centred on 384.
    height = 354.0f + (noHint > 0 ? 51.0f : 0.0f) + (allFound > 0 ? 51.0f : 0.0f) + (time > 0 ? 51.0f : 0.0f);
    position.y = 384.0f - height * 0.5f;

    FPoint cursor(20.0f, height - 127.0f);
    float offset = 0.0f;
    // Both cursor and offset are captured by reference: a call moves the cursor one row down, and
    // the Stripe constructor moves the offset on. The calls below therefore fix both the order on
    // screen and the order in time. At height 405 the rows stand at 278, 227 and 176.
    auto line = [&](const char* name)
    {
        StripePtr stripe(new Stripe(Child(section, name), result, cursor, offset));
        cursor.y -= 51.0f;
        return stripe;
    };
    foundItemsLine = line(toFind != 0 ? "FoundItemsStatStripe" : "FoundItemsStripe");
    if (time > 0)
        timeBonusLine = line("TimeBonusStripe");
    levelBonusLine = line("LevelBonusStripe");
    if (noHint > 0)
        noHintLine = line("NoHintBonus");
    if (allFound > 0)
        allFoundLine = line("AllFoundBonus");

    caption.reset(new ISpyLevelCompleteEffect(FPoint(512.0f, 384.0f + height * 0.5f - 50.0f)));
    // Advancing by the full duration lets the statistics begin without waiting for the caption.
    if (skipCaption)
        caption->Advance(ISpyLevelCompleteEffect::DURATION);

    const Node* frame = Child(section, "frame");
    // The frame gets no offset because it opens first, while the total below waits for the last
    // line's money through the accumulated offset.
    frameStart = FloatAttr(frame, "startProgress");
    frameEnd = FloatAttr(frame, "endProgress");
    const Node* totalMoney = Child(section, "TotalMoney");
    totalStart = FloatAttr(totalMoney, "startProgress") + offset;
    totalEnd = FloatAttr(totalMoney, "endProgress") + offset;

    static const std::string TOTAL_ID = "Match3StatisticsTotalMoney";
    const std::string totalText = TextOf(TOTAL_ID);
    const float W = WidthIn(totalText, TOTAL_ID);
    const float D = totalEnd - totalStart;
    const float backgroundW = static_cast<float>(SizeOf(_background).width);
    const int n = Utf8::Length(totalText);
    // The two extra conditions protect the divisions by W and D below; an empty width or interval
    // leaves the total without letters.
    for (int i = 0; i < n && W > 0.0f && D != 0.0f; ++i)
    {
        const float wi = WidthIn(Utf8::Substring(totalText, 0, i), TOTAL_ID);
        const float wi1 = WidthIn(Utf8::Substring(totalText, 0, i + 1), TOTAL_ID);
        const float x = (wi + wi1) * 0.5f - W * 0.5f;
        const FPoint place(FPoint(backgroundW * 0.5f + x, 112.0f).Rounded());
        // Letters appear from both ends towards the middle, and each takes 0.5 of progress. With D
        // = 2 a letter at the very edge has a = 0 and runs from 0 to 0.25 in local time, one in
        // the centre has a = 1.5 and runs from 0.75 to 1.
        const float a = (W * 0.5f - std::abs(x)) * (D - 0.5f) / (W * 0.5f);
        const float s = Clamp01(a / D);
        const float e = Clamp01((a + 0.5f) / D);
        LetterPtr letter(new Letter);
        letter->label.reset(new TextPrinter(TOTAL_ID, Utf8::Substring(totalText, i, 1), FPoint()));
        letter->positionTrack.AddKey(place, 0.0f);
        letter->positionTrack.AddKey(place, 1.0f);
        for (SplineTrack<float>* track : {&letter->scaleXTrack, &letter->scaleYTrack})
        {
            track->AddKey(0.0f, 0.0f);
            // When the interval touches 0 or 1, the key there is already set by the neighbouring
            // line. Leaving this one out avoids two keys at the same time.
            if (s != 0.0f)
                track->AddKey(0.0f, s);
            track->AddKey(1.2f, s + 0.7f * (e - s));
            if (e != 1.0f)
                track->AddKey(1.0f, e);
            track->AddKey(1.0f, 1.0f);
        }
        letter->alphaTrack.AddKey(0.0f, 0.0f);
        if (s != 0.0f)
            letter->alphaTrack.AddKey(0.0f, s);
        if (e != 1.0f)
            letter->alphaTrack.AddKey(1.0f, e);
        letter->alphaTrack.AddKey(1.0f, 1.0f);
        StillKeys(*letter);
        letter->CalculateGradients();
        totalLetters.push_back(letter);
    }

    // On closing, the popup swells slightly to 1.01 and then shrinks to 0.8, while Draw fades it
    // out over the same progress.
    hideScale.AddKey(1.0f, 0.0f);
    hideScale.AddKey(1.01f, 0.3f);
    hideScale.AddKey(0.8f, 1.0f);
    hideScale.CalculateGradient(false);

    float shift = 0.0f;
    if (shells > 0)
    {
        const std::string digits = FormatThousands(total);
        const std::string head = Utf8::Substring(digits, 0, static_cast<int>(digits.size()) - 1);
        // With shells there are two counters side by side, so both anchors are moved right by half
        // the width of the total without its last character, plus 2. A total written as 1,250 is
        // measured as 1,25.
        shift = WidthIn(head, "ISpyStatisticsNTotalMoney") * 0.5f + 2.0f;
    }
    // This must be built before the shell counter, which takes popupEnd from it as its own offset
    // and so starts when the coin's effect on the popup is over.
    moneyCounter.reset(new NToatalMoneyEffect("Match3StatisticsCoin", Child(section, "NTotalMoney"), total, position,
                                              totalEnd, shift, "ispy_total_money", shells > 0 ? 1 : 0));
    if (shells > 0)
        shellCounters.push_back(NToatalMoneyEffectPtr(
            new NToatalMoneyEffect("ISpyStatisticsShell", Child(section, "ShellEff1"), shells, position,
                                   moneyCounter->popupEnd, shift, "ispy_total_shells", -1)));
    const Node* click = Child(section, "clickToContinue");
    static const std::string CLICK_ID = "Match3StatisticsClickToContinue";
    clickLabel.reset(
        new TextPrinter(CLICK_ID, TextOf(CLICK_ID),
                        FPoint(Xml::NodeFloatAttrOr(click, "x", 512.0f), Xml::NodeFloatAttrOr(click, "y", 100.0f))));
    // The click line waits for the last counter: the shells if there are any, the coins otherwise.
    clickStart = shellCounters.empty() ? moneyCounter->popupEnd : shellCounters.front()->popupEnd;
    WriteMessage("ISpy statistics: total " + std::to_string(total) + ", shells " + std::to_string(shells) + ", lines " +
                 std::to_string(Lines().size()));
}

// Optional lines that were not built are left out, so positions in the result match the rows on
// screen. The order must stay that of the constructor, since DrawPopup picks the rows to be
// striped by index.
std::vector<ISpyStatistics::StripePtr> ISpyStatistics::Lines() const
{
    std::vector<StripePtr> lines;
    for (const StripePtr& line : {foundItemsLine, timeBonusLine, levelBonusLine, noHintLine, allFoundLine})
        if (line)
            lines.push_back(line);
    return lines;
}

void ISpyStatistics::Update(float dt)
{
    // The statistics clock stands still until the caption is almost done, so the whole progress
    // axis begins there. The flag limits the opening sound to one play.
    if (caption->IsAlmostFinished())
    {
        elapsed += dt;
        if (!statShowPlayed)
        {
            statShowPlayed = true;
            ISpyPlay::Sample("StatShow");
        }
    }
    caption->Advance(dt);
    IGameInfo* info = IGameInfo::Instance();
    // In dev mode, holding the right button sets progress from the mouse, x = 768 giving 1.5. The
    // elapsed time runs on untouched, so releasing the button returns to the normal timeline.
    const bool scrub = info && info->getGlobalBool("devMode", false) && Core::GetInputSystem().IsRightButtonDown();
    const float before = progress;
    progress = scrub ? Core::GetInputSystem().GetMousePos().x * (1.0f / 512.0f) : elapsed / secondsPerUnit;
    for (const StripePtr& line : Lines())
        line->Update(progress);
    // The closing runs on its own clock, apart from progress, and is complete after 1/1.5 or about
    // 0.67 units of dt. The value is not capped here; its readers clamp it.
    if (closing)
        hideProgress += 1.5f * dt;
    moneyCounter->Update(dt, progress);
    for (const NToatalMoneyEffectPtr& counter : shellCounters)
        counter->Update(dt, progress);
    if (progress > clickStart)
    {
        // Comparing with the earlier progress limits the message to the frame in which the
        // threshold is crossed.
        if (!(before > clickStart))
            WriteMessage("ISpy statistics: counted up to " + std::to_string(total));
        clickTimer += dt;
    }
}

// Both values are set: elapsed so that the next Update carries on from here, and progress so that
// a click arriving before that Update already sees the new state.
void ISpyStatistics::JumpToTotalEnd()
{
    elapsed = totalEnd * secondsPerUnit;
    progress = elapsed / secondsPerUnit;
}

// Clicks work in stages: the first cuts the caption and jumps to the total, one during the lines
// only jumps, and one after the total closes. Only the closing click returns true, and the closing
// flag keeps the message from being sent twice.
bool ISpyStatistics::OnMouseDown(const IPoint&)
{
    if (!caption->IsAlmostFinished())
    {
        caption->Finish();
        JumpToTotalEnd();
        WriteMessage("ISpy statistics: the caption is cut short by a click");
        return false;
    }
    if (totalEnd > progress)
    {
        JumpToTotalEnd();
        return false;
    }
    if (closing)
        return false;
    Core::GetMessageManager().putMessage(Message("Statistics", std::string("Close")));
    closing = true;
    ISpyPlay::Sample("StatHide");
    WriteMessage("ISpy statistics: closed");
    return true;
}

float ISpyStatistics::PopupScale() const
{
    float scale = hideScale.GetValue(Clamp01(hideProgress)) * moneyCounter->PopupFactor(progress);
    for (const NToatalMoneyEffectPtr& counter : shellCounters)
        scale *= counter->PopupFactor(progress);
    return scale;
}

// Needs a render device, which Draw checks before calling. The three transforms scale about the
// popup's centre and leave the origin at its lower left corner, so the code below works in popup
// coordinates.
void ISpyStatistics::DrawPopup(float scale)
{
    const IRect back = SizeOf(_background);
    const float W = static_cast<float>(back.width);
    const float H = static_cast<float>(back.height);
    const FPoint C(W * 0.5f, height * 0.5f);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x + C.x, position.y + C.y, 0.0f));
    Render::device->Scale(scale, scale, 1.0f);
    Render::device->Translate(math::Vector3(-C.x, -C.y, 0.0f));

    const float r = Local(progress, frameStart, frameEnd);
    // The popup opens sideways: at r = 0 it is narrower by 165 on both sides, at r = 0.5 by 82.5,
    // and at 1 it has the full width of the texture.
    const float left = 165.0f * (1.0f - r);
    const float right = W - 165.0f * (1.0f - r);
    const float leftFraction = W > 0.0f ? left / W : 0.0f;
    const float rightFraction = W > 0.0f ? right / W : 1.0f;
    if (_background && H > 0.0f)
    {
        FRect area(0.0f, W, 0.0f, H);
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        _background->ScaleRects(area, uv);
        _background->Bind(0, 0);
        const float vSpan = uv.yEnd - uv.yStart;
        auto v = [&](float row) { return uv.yStart + vSpan * row; };
        // The texture is squeezed, not cropped, while the popup opens.
        Render::DrawRect(left, height - 102.0f, right - left, 102.0f, uv.xStart, uv.xEnd, v((H - 102.0f) / H), v(1.0f));
        // The middle band repeats one texture row, with the same v at both ends, so it can take
        // any height. The top 102 and bottom 149 keep their scale, and at height 405 the band
        // fills the remaining 154.
        Render::DrawRect(left, 149.0f, right - left, height - 251.0f, uv.xStart, uv.xEnd, v(149.0f / H), v(149.0f / H));
        Render::DrawRect(left, 0.0f, right - left, 149.0f, uv.xStart, uv.xEnd, v(0.0f), v(149.0f / H));
    }
    const std::vector<StripePtr> lines = Lines();
    if (_stripeSmall)
    {
        const IRect stripe = _stripeSmall->GetBitmapRect();
        const float S = static_cast<float>(stripe.height);
        // Every second line gets a stripe behind it, beginning with the first. The stripe is
        // squeezed by the same fractions as the background, so it follows the opening.
        for (size_t k = 0; k < lines.size(); k += 2)
            DrawStretched(_stripeSmall, stripe.width * leftFraction, height - 102.0f - S * k - S + 1.0f,
                          stripe.width * (rightFraction - leftFraction), S);
        // With an even number of lines the last one has no stripe, so the pattern continues with
        // one more just below the rows, where the bottom part of the background begins.
        if (lines.size() % 2 == 0 && _stripeTop)
        {
            const IRect top = _stripeTop->GetBitmapRect();
            DrawStretched(_stripeTop, stripe.width * leftFraction, 149.0f - top.height + 1.0f,
                          stripe.width * (rightFraction - leftFraction), static_cast<float>(top.height));
        }
    }
    for (const StripePtr& line : lines)
        line->Draw();
    const float totalTime = Local(progress, totalStart, totalEnd);
    for (const LetterPtr& letter : totalLetters)
        letter->Draw(false, totalTime);

    // The size of the first corner stands for all four when the edges are fitted between them.
    const IRect corner = SizeOf(_corners[0]);
    const float cw = static_cast<float>(corner.width);
    const float ch = static_cast<float>(corner.height);
    const FPoint cornerAt[] = {FPoint(left - 8.0f, height - 29.0f), FPoint(left - 8.0f, -10.0f),
                               FPoint(right - 26.0f, height - 29.0f), FPoint(right - 26.0f, -10.0f)};
    for (int i = 0; i < 4; ++i)
        if (_corners[i])
        {
            _corners[i]->Bind(0, 0);
            _corners[i]->DrawFPoint(cornerAt[i]);
        }
    // The edges fill the gaps between the corners, so their length follows left, right and height
    // while the corners keep their size.
    DrawStretched(_edges[0], left - 8.0f + cw, -10.0f, right - 26.0f - (left - 8.0f + cw), ch);
    DrawStretched(_edges[1], left - 8.0f + cw, height - 29.0f, right - 26.0f - (left - 8.0f + cw), ch);
    DrawStretched(_edges[2], left - 8.0f, -10.0f + ch, cw, height - 29.0f - (-10.0f + ch));
    DrawStretched(_edges[3], right - 26.0f, -10.0f + ch, cw, height - 29.0f - (-10.0f + ch));
    Render::device->PopMatrix();
}

void ISpyStatistics::Draw()
{
    if (!Render::device)
        return;
    const float scale = PopupScale();
    Render::BeginAlpha(Clamp01(1.0f - hideProgress));
    // The caption's alpha applies to the popup body alone. The caption and the counters are drawn
    // after it ends, under the closing fade.
    Render::BeginAlpha(caption->GetAlpha());
    DrawPopup(scale);
    Render::EndAlpha();

    const IRect back = SizeOf(_background);
    const FPoint centre = position + FPoint(back.width * 0.5f, height * 0.5f);
    // The caption and counters hold screen coordinates, so they are drawn outside DrawPopup but
    // scaled about the same centre. That keeps them in step with the popup when it bounces or
    // closes.
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(centre.x, centre.y, 0.0f));
    Render::device->Scale(scale, scale, 1.0f);
    Render::device->Translate(math::Vector3(-centre.x, -centre.y, 0.0f));
    caption->Draw();
    moneyCounter->Draw(progress);
    for (const NToatalMoneyEffectPtr& counter : shellCounters)
        counter->Draw(progress);
    Render::device->PopMatrix();

    const float phase = 1.5f * PI * clickTimer;
    // Only the negative half of the wave dims the label, down to 0.5. The positive half feeds the
    // second pass below. At clickTimer 1/3 the label is full with 0.3 of glow, at 1 it is at half
    // with no glow.
    const float pulse = 1.0f + std::min(0.0f, std::max(-1.0f, 0.5f * std::sin(phase)));
    // At timer 0 this is 0, which hides the label until progress passes clickStart. It reaches 1
    // after about 0.32 on the timer.
    const float fade = Clamp01(PI * clickTimer);
    Render::BeginAlpha(Clamp01(fade * pulse));
    clickLabel->Draw();
    Render::device->SetBlendMode(2);
    Render::BeginAlpha(Clamp01(0.3f * std::sin(phase)));
    clickLabel->Draw();
    Render::EndAlpha();
    // Mode 0 is put back so that later drawing does not inherit mode 2. The two EndAlpha calls
    // after it close the label's fade and the closing fade opened at the top.
    Render::device->SetBlendMode(0);
    Render::EndAlpha();
    Render::EndAlpha();
}
