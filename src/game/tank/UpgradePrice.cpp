/*
 * Draws a price with a coin beside it and runs the coin's turning through a start delay, a looping
 * phase and a last turn that is allowed to finish. The start and stop calls only set the delay and
 * the looping flag; Update acts on them, and Draw reads the resulting frame. SaveAnimationState
 * and ContinueCoinAnimation carry the frame and both places from one price to another.
 */
#include "game/tank/UpgradePrice.h"

#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <cmath>

namespace
{
Render::Texture* Coin(const std::string& name)
{
    // An empty name gives no texture, and DrawCoin then draws nothing.
    return name.empty() ? nullptr : Core::ResourceRegistry::Instance().GetTexture(name, true);
}

void Print(const std::string& font, const FPoint& at, const std::string& text, float scale)
{
    if (font.empty() || !Render::HasFont(font))
        return;
    Render::BindFont(font);
    Render::PrintString(at, text, scale, 0, 2);
}
} // namespace

UpgradePrice::UpgradePrice(const TiXmlElement* element, int value)
{
    const TiXmlElement* start = element ? element->FirstChildElement("startPrice") : nullptr;
    const TiXmlElement* end = element ? element->FirstChildElement("endPrice") : nullptr;
    const TiXmlElement* coins = element ? element->FirstChildElement("coins") : nullptr;
    _startPosition = IPoint(Xml::ElemIntAttrOr(start, "x", 0), Xml::ElemIntAttrOr(start, "y", 0));
    // Both places are the same until ContinueCoinAnimation sets them apart, so before that the
    // transition changes the font and coin but does not move the price.
    _endPosition = _startPosition;
    _startFont = Xml::ElemStringAttrOr(start, "font", "");
    _endFont = Xml::ElemStringAttrOr(end, "font", _startFont);
    _startCoin = Coin(Xml::ElemStringAttrOr(coins, "startCoinAnimationId", ""));
    _endCoin = Coin(Xml::ElemStringAttrOr(coins, "endCoinAnimationId", ""));
    SetValue(value);
}

void UpgradePrice::SetValue(int value)
{
    _text = " " + std::to_string(value);
}

void UpgradePrice::SetTransition(float t)
{
    _transition = math::Clamp(0.0f, 1.0f, t);
}

void UpgradePrice::Update(float dt)
{
    if (_playing)
    {
        _frameTime += dt;
        // A long step turns several frames at once: 0.12 s from zero advances two frames and
        // leaves 0.02 s for the next update.
        while (_frameTime >= COIN_FRAME_TIME)
        {
            _frameTime -= COIN_FRAME_TIME;
            if (++_frame == COIN_FRAMES)
            {
                _frame = 0;
                // A coin that is not looping ends its current turn.
                if (!_looping)
                {
                    _playing = false;
                    _frameTime = 0.0f;
                    break;
                }
            }
        }
    }
    // The delay is handled after the frames, so the update that starts the coin does not also
    // advance it. A coin still finishing its last turn is left running, without a restart.
    if (_startDelay > 0.0f)
    {
        _startDelay -= dt;
        if (_startDelay <= 0.0f && !_playing)
        {
            _playing = true;
            _frameTime = 0.0f;
        }
    }
}

void UpgradePrice::StartCoinAnimation()
{
    // Only a delay of exactly 0 is armed, so repeated calls do not push the start back while it is
    // counting down.
    if (_startDelay == 0.0f)
        _startDelay = 0.25f;
    _looping = true;
}

void UpgradePrice::StopCoinAnimation()
{
    // _playing is left alone: Update clears it when the frame wraps to 0, so the coin comes to
    // rest at full width.
    _startDelay = 0.0f;
    _looping = false;
}

void UpgradePrice::StartCoinAnimationAt(int frame)
{
    StartCoinAnimation();
    _frame = math::ClampInt(0, COIN_FRAMES - 1, frame);
}

void UpgradePrice::ContinueCoinAnimation(int frame, int value, const FPoint& start, const FPoint& end)
{
    StartCoinAnimationAt(frame);
    SetValue(value);
    _startPosition = start.Rounded();
    _endPosition = end.Rounded();
}

void UpgradePrice::SaveAnimationState(Message& message) const
{
    message.getVariables().setInt("frame", _frame);
    message.getVariables().setFPoint("startPricePos", FPoint(float(_startPosition.x), float(_startPosition.y)));
    message.getVariables().setFPoint("endPricePos", FPoint(float(_endPosition.x), float(_endPosition.y)));
}

void UpgradePrice::DrawCoin(Render::Texture* coin, const FPoint& at, float scale)
{
    if (!coin || !Render::device)
        return;
    const IRect r = coin->GetBitmapRect();
    // The turn of the coin: its width follows the cosine of the frame's angle.
    const float turn = std::fabs(std::cos(math::PI * float(_frame) / float(COIN_FRAMES)));
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
    Render::device->Scale(scale * std::max(turn, 0.1f), scale, 1.0f);
    // Drawing from minus half the size puts the coin's middle on the origin, so the scaling
    // narrows it evenly from both sides.
    coin->DrawIPoint(IPoint(-r.width / 2, -r.height / 2));
    Render::device->PopMatrix();
}

void UpgradePrice::Draw()
{
    const float t = _transition;
    const FPoint start(float(_startPosition.x), float(_startPosition.y));
    const FPoint end(float(_endPosition.x), float(_endPosition.y));
    const FPoint at = start + (end - start) * t;
    Render::Texture* coin = t < 0.01f ? _startCoin : _endCoin;
    const float coinWidth = coin ? float(coin->GetBitmapRect().width) : 0.0f;
    // The coin's centre lies half its width to the left of the text position, so its right edge
    // meets the text at full width. The space at the front of _text makes the gap.
    DrawCoin(coin, at - FPoint(coinWidth * 0.5f, 0.0f), 1.0f);
    Print(t < 0.01f ? _startFont : _endFont, at, _text, 1.0f);
}
