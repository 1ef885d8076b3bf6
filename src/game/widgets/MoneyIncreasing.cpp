/*
 * Splits a money text into single-character letters, each with its own position, scale and alpha
 * track over a life of 0 to 1. Both constructors do the whole layout and set every key up front;
 * after that Update only moves the letters' clocks, and Draw samples the tracks at the clamped
 * time. One constructor lets the letters climb from their columns, the other first gathers them
 * from scattered starting points. An owner calls Update and Draw until IsFinished turns true.
 */
#include "game/widgets/MoneyIncreasing.h"

#include "Core/Utf8.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <cmath>

namespace
{
// Layout numbers shared by both constructors; the coin and the text count as one row centred on x
// = 0.
struct Measures
{
    int length = 0;
    Render::Texture* coin = nullptr;
    float coinW = 0.0f;
    float lineH = 0.0f;
    // Average character width, so columns are evenly spaced whatever the glyphs are; a line break
    // counts as a character too.
    float lw = 0.0f;
    float x0 = 0.0f;
};

// The length is in UTF-8 characters, not bytes, to match the Substring calls of the constructors.
// With a text 180 wide of 9 characters and a coin 40 wide, lw is 20 and x0 is -(180 + 40) / 2 =
// -110. An empty text gets lw 0 instead of a division by zero.
Measures Measure(const std::string& text, const std::string& styleId)
{
    Measures m;
    m.length = Utf8::Length(text);
    m.coin = GameWidgets::GetTexture("Match3Coin");
    m.coinW = static_cast<float>(GameWidgets::TextureWidth(m.coin));
    TText style(Core::ResourceRegistry::Instance().GetText(styleId));
    const Render::FontId font = style.GetStyle()->font;
    const float sw = text.empty() ? 0.0f : static_cast<float>(Render::GetStringWidth(text, font));
    m.lineH = static_cast<float>(Render::GetFontHeight(font.GetName()));
    const float w = sw + m.coinW;
    m.lw = m.length > 0 ? sw / static_cast<float>(m.length) : 0.0f;
    m.x0 = -w / 2.0f;
    return m;
}
} // namespace

MoneyIncreasing::MoneyIncreasing(const FPoint& position, const std::string& text, float rise, float delay,
                                 float drawScale, bool dollarAsCoin, float speed)
    : _rise(rise), _drawScale(drawScale)
{
    const Measures m = Measure(text, "Match3MoneyIncrement");
    const FPoint base = position + FPoint(_baseOffset / 2.0f, 15.0f);
    int k = -1;
    float d = 0.0f;
    const int L = m.length;
    // Index -1 is the leading coin, so without dollarAsCoin even an empty text yields one letter.
    // With dollarAsCoin an empty text yields none, and the effect counts as finished at once.
    for (int i = dollarAsCoin ? 0 : -1; i < L; ++i)
    {
        // Staggers the letters: a larger f appears later and fades earlier. For L = 9, index 0
        // gives f = 0 and full alpha from 0.1 to 0.9 of its life, index 8 gives 1.6 and 0.34 to
        // 0.66. As f does not exceed 2, the keys stay in time order around the one at 0.5.
        const float f = std::fabs(2.0f * i / (L + 1));
        LetterPtr letter(new Letter(false));
        const std::string character = i >= 0 ? Utf8::Substring(text, static_cast<uint32_t>(i), 1) : std::string();
        const bool isDollarCoin = dollarAsCoin && character == "$";
        const bool isCoin = isDollarCoin || (!dollarAsCoin && i == -1);
        if (isCoin)
        {
            letter->coin = m.coin;
        }
        else
        {
            letter->label.reset(new TextPrinter("Match3MoneyIncrement", character, FPoint(0.0f, 0.0f)));
            if (character == "\n")
            {
                // Steps back half the text's length and one line down (y grows upwards). With L =
                // 9 and a break in column 4, the break itself takes column 0 and the next
                // character column 1.
                k -= L / 2;
                d -= 1.1f * m.lineH;
            }
        }
        // A negative clock is the delay: Draw clamps it to 0, where alpha is 0, so the letter
        // stays invisible. The clock runs at the letter's speed, so a delay of 1 with speed 2
        // lasts half a second.
        letter->t = -delay;
        letter->speed = speed;
        letter->column = k;
        letter->alphaTrack.AddKey(0.0f, 0.0f);
        letter->alphaTrack.AddKey(1.0f, 0.1f + 0.15f * f);
        letter->alphaTrack.AddKey(1.0f, 0.9f - 0.15f * f);
        letter->alphaTrack.AddKey(0.0f, 1.0f);
        if (isDollarCoin)
        {
            letter->scaleTrack.AddKey(0.0f, 0.0f);
            letter->scaleTrack.AddKey(1.1f, 0.1f + 0.15f * f);
            letter->scaleTrack.AddKey(0.9f, 0.5f);
            letter->scaleTrack.AddKey(0.9f, 0.9f - 0.15f * f);
            letter->scaleTrack.AddKey(0.0f, 1.0f);
        }
        else
        {
            letter->scaleTrack.AddKey(0.0f, 0.0f);
            letter->scaleTrack.AddKey(1.3f, 0.1f + 0.15f * f);
            letter->scaleTrack.AddKey(1.0f, 0.5f);
            letter->scaleTrack.AddKey(1.0f, 0.9f - 0.15f * f);
            letter->scaleTrack.AddKey(0.0f, 1.0f);
        }
        // Centre of the letter measured from x0. With a coin 40 wide and lw 20 the leading coin is
        // centred at 20 and column 0 at 40 + 0 + 10 = 50.
        const float gx = (!dollarAsCoin && i == -1) ? static_cast<float>(static_cast<int>(m.coinW / 2.0f))
                                                    : m.coinW + k * m.lw + m.lw / 2.0f;
        const float x = m.x0 + gx;
        letter->positionTrack.AddKey(base + FPoint(x, d), 0.0f);
        // The climb slows down: 70% of the rise in the first 0.3 of the life, 20% in the next 0.3
        // and the last 10% in the remaining 0.4.
        letter->positionTrack.AddKey(base + FPoint(x, d + 0.7f * rise), 0.3f);
        letter->positionTrack.AddKey(base + FPoint(x, d + 0.9f * rise), 0.6f);
        letter->positionTrack.AddKey(base + FPoint(x, d + rise), 1.0f);
        letter->alphaTrack.CalculateGradient(false);
        letter->scaleTrack.CalculateGradient(false);
        letter->positionTrack.CalculateGradient(false);
        _letters.push_back(letter);
        ++k;
    }
}

// Makes labels only; the coin is not drawn here, though its width still takes part in the layout.
MoneyIncreasing::MoneyIncreasing(const FPoint& position, const std::string& text, float rise, bool halfSpeed,
                                 float delay, float drawScale)
    : _rise(rise), _drawScale(drawScale)
{
    const Measures m = Measure(text, "Match3SpeedBonus");
    const FPoint base = position + FPoint(_baseOffset / 2.0f, 15.0f);
    const int L = m.length;
    const float q = (m.lw * L + m.coinW) / 4.0f;
    int k = -1;
    float d = 0.0f;
    bool firstSide = true;
    for (int i = 0; i < L; ++i)
    {
        const float f = std::fabs(2.0f * i / (L + 1));
        LetterPtr letter(new Letter(halfSpeed));
        const std::string character = Utf8::Substring(text, static_cast<uint32_t>(i), 1);
        letter->label.reset(new TextPrinter("Match3SpeedBonus", character, FPoint(0.0f, 0.0f)));
        if (character == "\n")
        {
            firstSide = false;
            // Unlike the other constructor, this sets an absolute column, so the lines after the
            // first share one starting column whatever the length of the line before.
            k = -(L / 4);
            d -= 1.1f * m.lineH;
        }
        letter->t = -delay;
        letter->column = k;
        letter->alphaTrack.AddKey(0.0f, 0.0f);
        letter->alphaTrack.AddKey(1.0f, 0.1f + 0.15f * f);
        letter->alphaTrack.AddKey(1.0f, 0.9f - 0.15f * f);
        letter->alphaTrack.AddKey(0.0f, 1.0f);
        letter->scaleTrack.AddKey(0.0f, 0.0f);
        letter->scaleTrack.AddKey(1.1f, 0.1f + 0.15f * f);
        letter->scaleTrack.AddKey(1.0f, 0.9f - 0.05f * f);
        letter->scaleTrack.AddKey(0.0f, 1.0f);
        const float x = m.x0 + m.coinW + 1.3f * k * m.lw + m.lw / 2.0f;
        // Scatters the start sideways in proportion to the distance from x = -q: a letter 50 to
        // the right of that point starts another 60 to the right, one 50 to the left another 60 to
        // the left.
        const float z = 1.2f * (x + q);
        // Vertical scatter, largest near the middle: 100 for z = 0, 62.5 for z = 60, 50 for z =
        // 100. The first line comes in from above, later lines from below.
        float c = 100.0f * math::Clamp(0.0f, 1.0f, 100.0f / (std::fabs(z) + 100.0f));
        if (!firstSide)
            c = -c;
        letter->positionTrack.AddKey(base + FPoint(x + z, d + 0.3f * rise + c), 0.0f);
        // The letter reaches its column at 0.17, rests there until 0.3 and then climbs for the
        // rest of its life.
        letter->positionTrack.AddKey(base + FPoint(x, d + 0.6f * rise), 0.17f);
        letter->positionTrack.AddKey(base + FPoint(x, d + 0.6f * rise), 0.3f);
        letter->positionTrack.AddKey(base + FPoint(x, d + 1.3f * rise), 1.0f);
        letter->alphaTrack.CalculateGradient(false);
        letter->scaleTrack.CalculateGradient(false);
        letter->positionTrack.CalculateGradient(false);
        _letters.push_back(letter);
        ++k;
    }
}

MoneyIncreasing::~MoneyIncreasing() = default;

void MoneyIncreasing::Update(float dt)
{
    for (const LetterPtr& letter : _letters)
        letter->t += letter->speed * (letter->halfSpeed ? dt * 0.5f : dt);
}

bool MoneyIncreasing::IsFinished()
{
    // The slowest or most delayed letter decides, as each must be strictly past its duration.
    for (const LetterPtr& letter : _letters)
    {
        if (!(letter->t > letter->duration))
            return false;
    }
    return true;
}

void MoneyIncreasing::Draw()
{
    if (!Render::device)
        return;
    Render::device->PushMatrix();
    // Scales about the current origin, so the letters' positions shrink or grow along with their
    // size.
    Render::device->ScaleUniform(_drawScale);
    for (const LetterPtr& letter : _letters)
        letter->Draw();
    Render::device->PopMatrix();
}

// Uses Render::device without testing it; MoneyIncreasing::Draw has done so before calling. The
// shadow is drawn first so that the letter covers it.
void MoneyIncreasing::Letter::Draw()
{
    const float p = math::Clamp(0.0f, 1.0f, t / duration);
    const FPoint at = positionTrack.GetValue(p);
    const float size = scaleTrack.GetValue(p);
    if (label)
    {
        label->position = at;
        label->scale = size;
    }
    const float a = math::Clamp(0.0f, 1.0f, alphaTrack.GetValue(p));
    Render::BeginAlpha(a);
    Render::BeginAlpha(0.2f * a);
    Render::BeginColor(Color(0, 0, 0, 255));
    Render::device->PushMatrix();
    // Half the texture back from the origin, so the coin scales about its centre.
    const IPoint coinCorner(-(GameWidgets::TextureWidth(coin) / 2), -(GameWidgets::TextureHeight(coin) / 2));
    if (coin)
    {
        Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
        Render::device->ScaleUniform(size);
        // Set after the scaling, so the coin's shadow offset scales with it: at size 0.9 and full
        // alpha it is 8.1 right and 14.4 down. The offset also grows from zero as the letter fades
        // in.
        Render::device->Translate(math::Vector3(9.0f * a, -16.0f * a, 0.0f));
        coin->DrawIPoint(coinCorner);
    }
    else if (label)
    {
        // The label applies its own position and scale, set above, so here the offset stays
        // unscaled.
        Render::device->Translate(math::Vector3(9.0f * a, -16.0f * a, 0.0f));
        label->Draw();
    }
    Render::device->PopMatrix();
    Render::EndColor();
    Render::EndAlpha();
    if (coin)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
        Render::device->ScaleUniform(size);
        coin->DrawIPoint(coinCorner);
        Render::device->PopMatrix();
    }
    else if (label)
    {
        label->Draw();
    }
    Render::EndAlpha();
}
