/*
 * Draws a number beside a coin, at one of two places or on the way between them. The constructor
 * builds a text and a coin for each end, and SetFree chooses which pair of texts is current. Draw
 * blends place and size between the ends by the transition. Update advances the coins and runs the
 * delay that StartCoinAnimation arms and StopCoinAnimation clears. SaveAnimationState writes out
 * the coin's frame and both places, and ContinueCoinAnimation takes them back.
 */
#include "game/widgets/Price.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/TextPrinter.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "resources/Animation.h"
#include "resources/ResourceRegistry.h"

#include <string>

namespace
{
// The leading space keeps the digits off the coin, because the text begins at the coin's right
// edge: 250 becomes " 250".
std::string NumberText(int value)
{
    return " " + std::to_string(value);
}

std::string FreeText()
{
    TText text(Core::ResourceRegistry::Instance().GetText("StoreFreePrice"));
    return text.ToString();
}

boost::shared_ptr<TextPrinter> LabelOf(const TiXmlElement* element, const std::string& text)
{
    boost::shared_ptr<TextPrinter> label(new TextPrinter());
    label->Load(element);
    // The text goes in after Load and before UpdateAlignment, so the alignment is worked out for
    // the final string; SetValue keeps the same order.
    label->text = text;
    label->UpdateAlignment();
    return label;
}

// Rewound, looping and not playing.
boost::shared_ptr<Render::Animation> CoinOf(const std::string& id)
{
    boost::shared_ptr<Render::Animation> coin = Core::ResourceRegistry::Instance().GetAnimation(id);
    if (!coin)
    {
        WriteError("Price: no coin animation " + id);
        return coin;
    }
    coin->SetCurrentFrame(coin->GetFirstFrame());
    coin->Play(false);
    coin->SetLoop(true);
    return coin;
}

int FrameWidth(const boost::shared_ptr<Render::Animation>& coin)
{
    return coin ? coin->GetFrameWidth() : 0;
}

int FrameHeight(const boost::shared_ptr<Render::Animation>& coin)
{
    return coin ? coin->GetFrameHeight() : 0;
}

int FontSize(const TextPrinter& label)
{
    return static_cast<int>(static_cast<float>(label.GetFontHeight()) * label.scale);
}

FPoint Lerp(const FPoint& a, const FPoint& b, float t)
{
    return FPoint(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
}

FPoint ToFPoint(const IPoint& p)
{
    return FPoint(static_cast<float>(p.x), static_cast<float>(p.y));
}

void DrawCoinAt(Render::Animation& coin, const IPoint& at, float scale, float alpha)
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // Translate comes before Scale, so the scale acts around the coin's own origin and does not
    // change its place.
    device.Translate(math::Vector3(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f));
    device.Scale(scale, scale, 1.0f);
    Render::BeginAlpha(alpha);
    coin.Draw(IPoint(0, 0));
    Render::EndAlpha();
    device.PopMatrix();
}

// The number is placed by its anchor: a left-aligned price starts at the point, right beside its
// coin, whatever the width of its digits (TextPrinter::DrawAt centres the text on its point).
void DrawTextAt(TextPrinter& label, const FPoint& at, float scale, float alpha)
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(at.x, at.y, 0.0f));
    device.Scale(scale, scale, 1.0f);
    Render::BeginAlpha(alpha);
    label.DrawAt(FPoint(label.centerShift.x, 0.0f));
    Render::EndAlpha();
    device.PopMatrix();
}
} // namespace

Price::Price(const TiXmlElement* description, int value)
{
    const TiXmlElement* start = description ? description->FirstChildElement("startPrice") : nullptr;
    const TiXmlElement* end = description ? description->FirstChildElement("endPrice") : nullptr;
    const TiXmlElement* coins = description ? description->FirstChildElement("coins") : nullptr;
    if (!start || !end || !coins)
        WriteError("Price: the description lacks startPrice, endPrice or coins");
    if (start)
    {
        _startText = LabelOf(start, NumberText(value));
        _startPosition = IPoint(Xml::ElemIntAttrOr(start, "x", 0), Xml::ElemIntAttrOr(start, "y", 0));
    }
    else
    {
        // A printer is made even without its element, because SetValue and Draw dereference the
        // normal texts with no null check.
        _startText.reset(new TextPrinter());
        _startText->text = NumberText(value);
    }
    // The end place is not taken from the description: it equals the start place until
    // SetEndPosition or ContinueCoinAnimation sets it.
    _endPosition = _startPosition;
    _currentStartText = _startText;
    if (const TiXmlElement* freeStart = description ? description->FirstChildElement("freeStartPrice") : nullptr)
        _freeStartText = LabelOf(freeStart, FreeText());
    if (end)
    {
        _endText = LabelOf(end, NumberText(value));
    }
    else
    {
        _endText.reset(new TextPrinter());
        _endText->text = NumberText(value);
    }
    if (const TiXmlElement* freeEnd = description ? description->FirstChildElement("freeEndPrice") : nullptr)
        _freeEndText = LabelOf(freeEnd, FreeText());
    _currentEndText = _endText;
    if (coins)
    {
        _startCoin = CoinOf(Xml::ElemStringAttr(coins, "startCoinAnimationId"));
        _endCoin = CoinOf(Xml::ElemStringAttr(coins, "endCoinAnimationId"));
    }
}

Price::~Price() = default;

void Price::SetValue(int value)
{
    _startText->text = NumberText(value);
    _startText->UpdateAlignment();
    _endText->text = NumberText(value);
    _endText->UpdateAlignment();
}

// Swaps both texts or neither. With either free text absent the flag is still set, so Draw shows
// the number without coins and Update stands still.
void Price::SetFree(bool free)
{
    _free = free;
    if (free)
    {
        if (_freeStartText && _freeEndText)
        {
            _currentStartText = _freeStartText;
            _currentEndText = _freeEndText;
        }
    }
    else
    {
        _currentStartText = _startText;
        _currentEndText = _endText;
    }
}

void Price::SetTransition(float t)
{
    _transition = math::Clamp(0.0f, 1.0f, t);
}

void Price::SetEndPosition(const IPoint& position)
{
    _endPosition = position;
}

void Price::Update(float dt)
{
    if (_free)
        return;
    if (_startCoin)
        _startCoin->Update(dt);
    // The end coin advances only once the transition has left 0, since Draw does not show it
    // before that.
    if (_endCoin && _transition > 0.0f)
        _endCoin->Update(dt);
    if (_startDelay > 0.0f)
    {
        _startDelay -= dt;
        // With dt 0.1 the delay of 0.25 runs 0.15, 0.05, -0.05, and the coins start on the third
        // update. The negative rest stays: it ends the countdown and keeps StartCoinAnimation from
        // arming again until StopCoinAnimation sets 0.
        if (_startDelay <= 0.0f)
        {
            if (_startCoin && !_startCoin->IsPlaying())
            {
                _startCoin->SetCurrentFrame(_startCoin->GetFirstFrame());
                _startCoin->Play(true);
            }
            if (_endCoin && _transition > 0.0f && !_endCoin->IsPlaying())
            {
                _endCoin->SetCurrentFrame(_endCoin->GetFirstFrame());
                _endCoin->Play(true);
            }
        }
    }
}

void Price::StartCoinAnimation()
{
    // Armed once per hover: a second start before the stop keeps the running delay.
    if (_startDelay == 0.0f)
        _startDelay = 0.25f;
    if (_startCoin)
        _startCoin->SetLoop(true);
    if (_endCoin)
        _endCoin->SetLoop(true);
}

// Zeroing the delay cancels a start still pending and lets the next StartCoinAnimation arm again.
// Playing coins are not halted here, they only lose their loop flag.
void Price::StopCoinAnimation()
{
    _startDelay = 0.0f;
    if (_startCoin)
        _startCoin->SetLoop(false);
    if (_endCoin)
        _endCoin->SetLoop(false);
}

// The delay still applies: a coin that is not playing when it ends is rewound by Update, while a
// playing one goes on from this frame.
void Price::StartCoinAnimationAt(int frame)
{
    StartCoinAnimation();
    if (_startCoin)
        _startCoin->SetCurrentFrame(frame);
    if (_endCoin)
        _endCoin->SetCurrentFrame(frame);
}

void Price::ContinueCoinAnimation(int frame, int value, const FPoint& start, const FPoint& end)
{
    StartCoinAnimationAt(frame);
    SetValue(value);
    _startPosition = IPoint(math::Round(start.x), math::Round(start.y));
    _endPosition = IPoint(math::Round(end.x), math::Round(end.y));
}

void Price::SaveAnimationState(Message& message) const
{
    VariableSet& variables = message.getVariables();
    variables.setInt("frame", _startCoin ? _startCoin->GetCurrentFrame() : 0);
    variables.setFPoint("startPricePos", ToFPoint(_startPosition));
    variables.setFPoint("endPricePos", ToFPoint(_endPosition));
}

// The cast cuts toward zero, so the result leans toward the first point: from 10 to 5 at 0.5 gives
// 10 + int(-2.5) = 8.
IPoint Price::Interpolate(const IPoint& a, const IPoint& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return IPoint(a.x + static_cast<int>(t * static_cast<float>(b.x - a.x)),
                  a.y + static_cast<int>(t * static_cast<float>(b.y - a.y)));
}

void Price::Draw()
{
    if (!Render::device)
        return;
    const float t = _transition;
    IPoint ts = _startPosition;
    IPoint te = _endPosition;
    if (!_free)
    {
        // Coin and number are centred as one group on the position. With position 100, a coin 30
        // wide and a text 50 wide, the text starts at 100 + (30 - 50) / 2 = 90 and the coin at 60,
        // so the group spans 60 to 140.
        ts.x += (FrameWidth(_startCoin) - _currentStartText->GetWidth()) / 2;
        te.x += (FrameWidth(_endCoin) - _currentEndText->GetWidth()) / 2;
        const IPoint cs(ts.x - FrameWidth(_startCoin), ts.y - FrameHeight(_startCoin) / 2);
        const IPoint ce(te.x - FrameWidth(_endCoin), te.y - FrameHeight(_endCoin) / 2);
        if (_startCoin && _endCoin)
        {
            const float ws = static_cast<float>(FrameWidth(_startCoin));
            const float we = static_cast<float>(FrameWidth(_endCoin));
            // The start coin is drawn below 0.01, then the end coin takes over for the rest of the
            // way. Both formulas agree at the switch: with coins 20 and 40 wide, 20 * 1.01 and 40
            // * 0.505 are both 20.2.
            if (t <= 0.0f)
                _startCoin->Draw(cs);
            else if (t < 0.01f)
                DrawCoinAt(*_startCoin, Interpolate(cs, ce, t), 1.0f + t * (ws > 0.0f ? we / ws - 1.0f : 0.0f),
                           math::Clamp(0.0f, 1.0f, 1.0f - t));
            else if (t < 1.0f)
            {
                const float r = we > 0.0f ? ws / we : 1.0f;
                DrawCoinAt(*_endCoin, Interpolate(cs, ce, t), r + t * (1.0f - r), 1.0f);
            }
            else
                _endCoin->Draw(ce);
        }
    }
    TextPrinter& startText = *_currentStartText;
    TextPrinter& endText = *_currentEndText;
    // The texts are scaled by the ratio of their font sizes, not of their widths, and change over
    // at 0.01 like the coins.
    const float s = static_cast<float>(FontSize(startText));
    const float e = static_cast<float>(FontSize(endText));
    if (t <= 0.0f)
        startText.DrawAt(ToFPoint(ts) + FPoint(startText.centerShift.x, 0.0f));
    else if (t < 0.01f)
        DrawTextAt(startText, Lerp(ToFPoint(ts), ToFPoint(te), t), 1.0f + t * (s > 0.0f ? e / s - 1.0f : 0.0f),
                   math::Clamp(0.0f, 1.0f, 1.0f - t));
    else if (t < 1.0f)
    {
        // Lets the end text begin at the size of the start text: sizes 20 and 40 give r = 0.5, and
        // a scale of 0.75 halfway.
        const float r = e > 0.0f ? s / e : 1.0f;
        DrawTextAt(endText, Lerp(ToFPoint(ts), ToFPoint(te), t), r + t * (1.0f - r), 1.0f);
    }
    else
        DrawTextAt(endText, ToFPoint(te), 1.0f, 1.0f);
}
