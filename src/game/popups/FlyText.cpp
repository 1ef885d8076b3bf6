/*
 * Builds and plays a short flying label with one letter object per character, optionally led by an
 * icon. The constructor centres the row on the start point and gives each letter its own spline
 * keys over a time running from 0 to 1. Update counts down the delay and then advances the
 * letters' clocks, Draw samples the tracks at those clocks, and IsFinished tells when the flight
 * is over.
 */
#include "game/popups/FlyText.h"

#include "Core/math/MathUtils.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/TextPrinting.h"

#include <cmath>

FlyText::Letter::Letter(Render::Texture* icon_) : icon(icon_) {}

FlyText::Letter::~Letter() = default;

void FlyText::Letter::Draw()
{
    // With the default duration of 1.7 seconds, 0.85 seconds gives t = 0.5. The clamp holds the
    // last key once the time has run out.
    const float t = math::Clamp(0.0f, 1.0f, time / duration);
    if (label)
    {
        label->position = position.GetValue(t);
        label->scale = scale.GetValue(t);
    }
    // A spline can swing past its keys, so the sampled alpha is clamped to its valid range.
    Render::BeginAlpha(math::Clamp(0.0f, 1.0f, alpha.GetValue(t)));
    if (icon && Render::device)
    {
        Render::RenderDeviceInterface& device = *Render::device;
        const FPoint p = position.GetValue(t);
        const int halfWidth = icon->GetNominalWidth() / 2;
        const int halfHeight = icon->GetNominalHeight() / 2;
        device.PushMatrix();
        device.Translate(math::Vector3(p.x, p.y - static_cast<float>(halfHeight), 0.0f));
        // The icon is scaled about its own centre; without this pair of shifts it would grow out
        // of its top left corner.
        device.Translate(math::Vector3(static_cast<float>(halfWidth), static_cast<float>(halfHeight), 0.0f));
        device.ScaleUniform(scale.GetValue(t));
        device.Translate(math::Vector3(static_cast<float>(-halfWidth), static_cast<float>(-halfHeight), 0.0f));
        icon->DrawXY(0, 0);
        device.PopMatrix();
    }
    else if (label)
    {
        label->Draw();
    }
    Render::EndAlpha();
}

FlyText::FlyText(const FPoint& start, int amount, const FPoint& flight, const std::string& iconName, float delay,
                 bool coins)
    : _delay(delay), _flight(flight)
{
    // 25 becomes "+25", while -5 and 0 keep their plain form. The text has at least one character,
    // so the division by n below is defined.
    const std::string text = amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount);
    const int n = static_cast<int>(text.size());
    const std::string styleId = coins ? "TankCoin_Money" : "TankCoin_Shells";
    const TextPrinter whole(styleId, text, FPoint());
    const float textWidth = static_cast<float>(whole.GetWidth());
    // Each character gets the same average width, whatever its glyph: a text 60 wide with 3
    // characters advances by 20.
    const float advance = textWidth / static_cast<float>(n);
    Render::Texture* iconTexture = nullptr;
    float iconSpace = 0.0f;
    // Index 0 stands for the icon and 1 to n for the characters, so without an icon the loop
    // starts at 1.
    int first = 1;
    if (!iconName.empty())
    {
        iconTexture = GameWidgets::GetTexture(iconName);
        iconSpace = static_cast<float>(GameWidgets::TextureWidth(iconTexture) + 7);
        first = 0;
    }
    const float totalWidth = textWidth + iconSpace;
    for (int i = first; i <= n; ++i)
    {
        // The distance from the row's middle, 0 to 1. For n = 3 the indexes 0 to 3 give 1, 0.5, 0
        // and 0.5. Letters near the middle reach full alpha sooner (0.2 against 0.35) and keep it
        // longer (0.8 against 0.65).
        const float k = std::fabs(2.0f * static_cast<float>(i) / static_cast<float>(n + 1) - 1.0f);
        LetterPtr letter(new Letter(i == 0 ? iconTexture : nullptr));
        if (i > 0)
            letter->label.reset(new TextPrinter(styleId, text.substr(static_cast<size_t>(i - 1), 1), FPoint()));
        letter->alpha.AddKey(0.0f, 0.0f);
        letter->alpha.AddKey(1.0f, 0.2f + 0.15f * k);
        letter->alpha.AddKey(1.0f, 0.8f - 0.15f * k);
        letter->alpha.AddKey(0.0f, 1.0f);
        letter->scale.AddKey(0.0f, 0.0f);
        letter->scale.AddKey(1.3f, 0.2f + 0.15f * k);
        letter->scale.AddKey(1.0f, 0.5f);
        letter->scale.AddKey(1.0f, 0.8f - 0.15f * k);
        letter->scale.AddKey(0.0f, 1.0f);
        // The icon starts at the left edge, while a character takes the middle of its slot: with
        // an icon space of 27 and an advance of 20 they stand at 37, 57 and 77.
        const float x = i == 0 ? 0.0f : iconSpace + (static_cast<float>(i - 1) + 0.5f) * advance;
        const FPoint base = start + FPoint(-totalWidth / 2.0f, 0.0f) + FPoint(x, 0.0f);
        letter->position.AddKey(base, 0.0f);
        // The flight slows down: 70% of the way is done by 0.3 and 90% by 0.6.
        letter->position.AddKey(base + flight * 0.7f, 0.3f);
        letter->position.AddKey(base + flight * 0.9f, 0.6f);
        letter->position.AddKey(base + flight, 1.0f);
        // Gradients depend on neighbouring keys, so they are computed after the last key is added.
        letter->alpha.CalculateGradient(false);
        letter->scale.CalculateGradient(false);
        letter->position.CalculateGradient(false);
        _letters.push_back(letter);
    }
}

void FlyText::Update(float dt)
{
    // The frame that uses up the delay gives the letters its whole dt, not just the part left
    // over.
    _delay -= dt;
    if (_delay > 0.0f)
        return;
    for (const LetterPtr& letter : _letters)
        letter->time += dt;
}

void FlyText::Draw()
{
    if (_delay > 0.0f)
        return;
    for (const LetterPtr& letter : _letters)
        letter->Draw();
}

bool FlyText::IsFinished() const
{
    if (_delay > 0.0f)
        return false;
    for (const LetterPtr& letter : _letters)
        if (letter->time <= letter->duration)
            return false;
    return true;
}
