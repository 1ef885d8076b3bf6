/*
 * Animates and draws the pieces of a search panel: name stripes that get struck out, names and
 * pictures that pop in, a countdown and a row of numbered bubbles. Update(dt) moves the clocks and
 * Draw puts the result on screen, but Draw also changes state: it ends a strike, moves a bubble on
 * when its effect is over and hands a silhouette its target. A piece that is updated without being
 * drawn therefore stays where it is in its sequence. The pop-in formulas are shared through
 * ISpyAppearance, and effects are started and stopped through the holder inside the stripe or
 * bubble.
 */
#include "ispy/ISpyLabels.h"

#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/WidgetSupport.h"
#include "ispy/ISpyPlayKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include <cmath>

namespace
{
// Leaves one matrix pushed, so the caller has to pop it after drawing.
void PushTranslated(float x, float y)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}
} // namespace

// The wait lasts 0.3 to 0.8 seconds, so pieces created together pop in at different moments.
ISpyAppearance::ISpyAppearance() : phase(-0.3f - ISpyPlay::R() * 0.5f) {}

void ISpyAppearance::Step(float dt)
{
    // The phase before the step picks the speed, so the step that crosses zero still adds plain
    // dt. From 0 to 1 then takes half a second.
    if (phase < 0.0f)
        phase += dt;
    else
        phase += 2.0f * dt;
    phase = std::min(phase, 1.0f);
}

float ISpyAppearance::Drop() const
{
    return ease(phase, 0.0f, 1.0f) * 8.0f - 8.0f;
}

float ISpyAppearance::Bounce() const
{
    // With d as the eased phase, the size is 1 at d = 0 and at d = 1 and peaks at d = 0.5: 1 + 0.2
    // - 0.1 = 1.1.
    const float d = ease(phase, 0.2f, 0.2f);
    return 1.0f + 0.4f * d - 0.4f * d * d;
}

ISpyLabelText::ISpyLabelText(const std::string& fontName, const std::string& value, const FPoint& at)
    : font(fontName), text(value), position(at)
{
}

// A missing font gives 0, so a layout based on this width still works.
int ISpyLabelText::GetWidth() const
{
    return Render::HasFont(font) ? Render::GetStringWidth(text, font) : 0;
}

void ISpyLabelText::Draw() const
{
    if (!Render::HasFont(font))
        return;
    Render::BindFont(font);
    Render::PrintString(position, text, 1.0f, 0, 4);
}

ISpyStringStripe::ISpyStringStripe(float perCharWidth, float baseWidth, float extraWidth, int yOffset)
    : texture(GameWidgets::GetTexture("ISpyTextStripe")), perChar(perCharWidth), base(baseWidth), extra(extraWidth)
{
    // position.x uses the unscaled picture width because Draw applies the scale to it later; only
    // the vertical offset is final here.
    const float w = static_cast<float>(TextureWidth());
    const float h = static_cast<float>(TextureHeight());
    position = FPoint(-w / 2.0f, h / 2.0f + static_cast<float>(yOffset));
    width = w;
}

ISpyStringStripe::~ISpyStringStripe()
{
    effects.StopAll();
}

int ISpyStringStripe::TextureWidth() const
{
    return GameWidgets::TextureWidth(texture);
}

int ISpyStringStripe::TextureHeight() const
{
    return GameWidgets::TextureHeight(texture);
}

void ISpyStringStripe::FitToText(const std::string& value)
{
    // With perChar 9.5, base 20, extra 4 and 7 bytes this is trunc(90.5) = 90; a picture 180 wide
    // then gets scale 0.5. The minimum of 1 keeps the width positive for the division in Draw.
    // Letters of several UTF-8 bytes widen the stripe more than plain ones.
    const float fitted = std::max(1.0f, std::trunc(perChar * static_cast<float>(value.size()) + base + extra));
    const float w = static_cast<float>(TextureWidth());
    // A stripe without its picture keeps scale 1 and the fitted width.
    scale = w > 0.0f ? fitted / w : 1.0f;
    width = w > 0.0f ? w * scale : fitted;
}

void ISpyStringStripe::StartStrike()
{
    // struckOut is never reset here, so a stripe is struck once and shows no focus effects
    // afterwards.
    if (struckOut)
        return;
    struckOut = true;
    state = 1;
    progress = 0.0f;
    current = ISpyPlay::StartEffect(effects, "StringStripe",
                                    FPoint(-static_cast<float>(TextureWidth()) * 0.5f * scale, position.y));
}

void ISpyStringStripe::StartLeaving()
{
    // A second call must not set progress back to 1, or the fade would start again.
    if (state == 3 || state == 4)
        return;
    state = 3;
    progress = 1.0f;
    effects.FinishAll();
}

void ISpyStringStripe::StartFocus(const std::string& effectName)
{
    const float w = static_cast<float>(TextureWidth());
    const float h = static_cast<float>(TextureHeight());
    // One effect in the middle of each tenth of the stripe: at width 200 they sit 10, 30 and so on
    // up to 190 px from the left edge.
    for (int i = 0; i < 10; ++i)
    {
        const float x = (static_cast<float>(i) + 0.5f) / 10.0f * width - w * 0.5f * scale;
        ISpyPlay::StartEffect(effects, effectName, FPoint(x, h * 0.5f + position.y));
    }
}

void ISpyStringStripe::ShowFocus()
{
    if (struckOut)
        return;
    StartFocus("ItemFocus");
    // Told to finish right after the start, unlike the tutorial focus, which is left running here.
    effects.FinishAll();
}

void ISpyStringStripe::ShowTutorialFocus()
{
    if (struckOut)
        return;
    StartFocus("ItemTutFocus");
}

void ISpyStringStripe::Update(float dt)
{
    // A stripe reached more than once in a frame advances once, as long as the flag is set after
    // its first update.
    if (updated)
        return;
    if (state == 3)
    {
        // Half a second to fade.
        progress -= dt * 2.0f;
        if (progress <= 0.0f)
        {
            progress = 0.0f;
            state = 4;
        }
        return;
    }
    if (state != 1)
        return;
    // Progress is in pixels and grows by the whole width per second, so long and short names take
    // equally long. Draw limits it and ends the strike.
    progress += dt * width;
    // The effect may end before the strike does, so it is moved only while the holder still
    // reports it running.
    if (current && effects.IsRunning(current))
        ISpyPlay::MoveEffect(current, FPoint(progress - static_cast<float>(TextureWidth()) * 0.5f * scale, position.y));
}

void ISpyStringStripe::Draw()
{
    if (state == 1)
    {
        // Limited before use, so the drawn part stays at or below the full picture and the test
        // below is met exactly at the end.
        progress = std::min(progress, width);
        Render::device->PushMatrix();
        // The scale also applies to position.x: -w/2 becomes the left edge of the fitted stripe,
        // the same place the struck stripe is translated to.
        Render::device->Scale(scale, 1.0f, 1.0f);
        if (texture && width > 0.0f)
            Render::DrawTexturePart(texture, position.x, position.y, progress / width, 0.01f);
        Render::device->PopMatrix();
        if (progress >= width)
        {
            state = 2;
            effects.FinishAll();
        }
    }
    else if (state == 2 || state == 3)
    {
        if (state == 3)
            Render::BeginAlpha(std::max(0.0f, std::min(1.0f, progress)));
        // The translation comes before the scale, so the offset has to carry the scale itself.
        PushTranslated(-static_cast<float>(TextureWidth()) * 0.5f * scale, position.y);
        Render::device->Scale(scale, 1.0f, 1.0f);
        if (texture)
            texture->DrawXY(0, 0);
        Render::device->PopMatrix();
        if (state == 3)
            Render::EndAlpha();
    }
    effects.Draw();
}

ISpyItemString::ISpyItemString(const std::string& itemName) : phase(-0.3f - ISpyPlay::R() * 0.5f), name(itemName) {}

void ISpyItemString::Update(float dt)
{
    if (!frozen)
    {
        // The sound plays in the first update that starts with the wait already over, and clearing
        // the name keeps it from playing again.
        if (phase < 0.0f)
            phase += dt;
        else if (!soundName.empty())
        {
            ISpyPlay::Sample(soundName);
            soundName.clear();
        }
        phase += 2.0f * dt;
        phase = std::min(phase, 1.0f);
        if (phase >= 0.0f)
        {
            // Borrowed for its two formulas only. Its constructor draws a random phase, which is
            // replaced at once.
            ISpyAppearance look;
            look.phase = phase;
            alpha = std::min(2.0f * phase, 1.0f) * alphaFactor;
            offset.y = look.Drop();
            scale = FPoint(look.Bounce(), look.Bounce());
        }
    }
    if (dimmed)
    {
        dimProgress = std::min(dimProgress + dt, 1.0f);
        // Over one second the factor goes from 1 to 0.5. The lower limit below is the factor
        // itself, so a dimmed name shows at that alpha even if it was still popping in.
        alphaFactor = 1.0f - ease(dimProgress, 0.2f, 0.2f) * 0.5f;
        alpha = math::Clamp(alphaFactor, 1.0f, alphaFactor * alpha);
    }
    if (leaving)
        fading = true;
    if (fading)
    {
        // The fade runs last and overrides the alpha worked out above, also for a frozen name. It
        // counts down from fadeTime, so alpha starts near 0.5 and not near 1.
        fadeTime -= dt;
        alpha = std::max(fadeTime, 0.0f);
    }
}

ISpyItemSil::ISpyItemSil(Render::Texture* picture) : texture(picture)
{
    const int w = GameWidgets::TextureWidth(picture);
    const int h = GameWidgets::TextureHeight(picture);
    // Fits the longer side into 57 px and never enlarges: 114 x 80 gives 0.5 and a half size of 28
    // x 20. The inner maximum avoids a division by zero when the picture has no size.
    const float c = std::min(1.0f, 57.0f / static_cast<float>(std::max(1, std::max(w, h))));
    pictureScale = FPoint(c, c);
    halfSize = IPoint(static_cast<int>(c * static_cast<float>(w / 2)), static_cast<int>(c * static_cast<float>(h / 2)));
}

void ISpyItemSil::Update(float dt)
{
    if (state != 2)
    {
        appearance.Step(dt);
        if (appearance.phase >= 0.0f)
        {
            // A waiting picture stops at a quarter alpha, and Draw lays it down four times; once
            // found, alpha climbs from there to 1.
            if (state == 0)
                alpha = std::min(2.0f * appearance.phase, 0.25f);
            else if (state == 1)
                alpha = std::min(alpha + dt, 1.0f);
            offset.y = appearance.Drop();
            bounce = FPoint(appearance.Bounce(), appearance.Bounce());
        }
    }
    if (state == 1)
    {
        foundProgress = std::min(foundProgress + dt, 1.0f);
        // Tested before grey is raised, so the full colours can be drawn once before the fade
        // starts. The change to state 2 takes effect in this same update.
        if (grey == 255)
            state = 2;
        else
            grey = math::ClampInt(0, 255, math::Round(ease(foundProgress, 0.2f, 0.2f) * 255.0f));
    }
    if (state == 2)
    {
        alpha -= 1.2f * dt;
        if (alpha < 0.0f)
        {
            alpha = 0.0f;
            state = 3;
        }
    }
    bool movedRight = false;
    if (targetX > x)
    {
        // Speed changes per update, not per second: it builds up while more than 20 px remain,
        // then falls, but not below 20. At 150 the picture moves 300 px per second.
        speed =
            targetX - x > 20.0f ? math::Clamp(0.0f, 150.0f, speed + 0.85f) : math::Clamp(20.0f, 150.0f, speed - 0.45f);
        x += 2.0f * dt * speed;
        movedRight = true;
    }
    if (targetX < x)
    {
        speed =
            x - targetX > 20.0f ? math::Clamp(0.0f, 150.0f, speed + 0.85f) : math::Clamp(20.0f, 150.0f, speed - 0.45f);
        x -= 2.0f * dt * speed;
        // This works only because the move to the right comes first. Passing the target to the
        // left is left for the next update to correct.
        if (movedRight)
        {
            // The slide overshot: it stops on the target.
            speed = 0.0f;
            x = targetX;
        }
    }
}

void ISpyItemSil::Draw(float target)
{
    // Update slides towards the target given by the latest Draw.
    targetX = target;
    PushTranslated(offset.x + x - static_cast<float>(halfSize.x), offset.y + y - static_cast<float>(halfSize.y));
    Render::device->Scale(pictureScale.x * bounce.x, pictureScale.y * bounce.y, 1.0f);
    Render::BeginAlpha(alpha);
    const uint8_t g = static_cast<uint8_t>(grey);
    Render::BeginColor(Color(g, g, g, 255));
    if (texture)
        for (int i = 0; i < 4; ++i)
            texture->DrawXY(0, 0);
    Render::EndColor();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

ISpyGoldRush::ISpyGoldRush(const IPoint& at, int things) : count(things), position(at)
{
    caption = ISpyLabelText("ISpy_GoldRush", ISpyPlay::TextOr("ISpy_GoldRush", "ISpy_GoldRush"), FPoint(0.0f, 0.0f));
    // Needs the caption in place, since the counter is set 15 px behind its width.
    MakeCounter();
}

void ISpyGoldRush::MakeCounter()
{
    counter = ISpyLabelText("ISpy_GoldRushCounter", std::to_string(std::max(count, 0)),
                            FPoint(static_cast<float>(caption.GetWidth() + 15), 1.0f));
}

void ISpyGoldRush::CountDown()
{
    // count may fall below zero; the label then keeps showing 0.
    --count;
    if (count >= 0)
        MakeCounter();
}

void ISpyGoldRush::Update(float dt)
{
    appearance.Step(dt);
    if (appearance.phase < 0.0f)
        return;
    alpha = std::min(2.0f * appearance.phase, 1.0f);
    drop = appearance.Drop();
    bounce = appearance.Bounce();
}

void ISpyGoldRush::Draw()
{
    PushTranslated(position.x, position.y + drop);
    Render::device->Scale(bounce, bounce, 1.0f);
    Render::BeginAlpha(alpha);
    caption.Draw();
    counter.Draw();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

ISpyDiverBubble::ISpyDiverBubble(const IPoint& at, const std::string& number)
    : text(number), position(static_cast<float>(at.x), static_cast<float>(at.y))
{
    targetScale = 0.97f + ISpyPlay::R() * 0.06f;
}

void ISpyDiverBubble::Select()
{
    // Accepted from IDLE only, so a repeated call does not restart the effect.
    if (state != IDLE)
        return;
    state = TO_SELECT;
    effects.StopAll();
    current = ISpyPlay::StartEffect(effects, "DiverToSelect", FPoint());
}

void ISpyDiverBubble::Found()
{
    // A bubble that was never selected cannot be found. One still in its selecting effect can, and
    // StopAll cuts that effect short.
    if (state != TO_SELECT && state != SELECTED)
        return;
    state = TO_FIND;
    effects.StopAll();
    current = ISpyPlay::StartEffect(effects, "DiverToFound", FPoint());
}

void ISpyDiverBubble::Update(float dt)
{
    // From SELECTED on, the bubble keeps the pose of its last update.
    if (state != IDLE && state != TO_SELECT)
        return;
    appearance.Step(dt);
    if (appearance.phase < 0.0f)
        return;
    alpha = std::min(2.0f * appearance.phase, 1.0f);
    offset.y = appearance.Drop();
    const float b = appearance.Bounce() * targetScale;
    scale = FPoint(b, b);
}

void ISpyDiverBubble::Draw()
{
    // The effect itself is the timer: when it is over, the next state begins together with its own
    // effect.
    if (state == TO_SELECT && !effects.IsRunning(current))
    {
        state = SELECTED;
        current = ISpyPlay::StartEffect(effects, "DiverSelected", FPoint());
    }
    else if (state == TO_FIND && !effects.IsRunning(current))
    {
        state = FOUND;
        current = ISpyPlay::StartEffect(effects, "DiverFound", FPoint());
    }
    PushTranslated(position.x + offset.x, position.y + offset.y);
    Render::device->Scale(scale.x, scale.y, 1.0f);
    Render::BeginAlpha(alpha);
    effects.Draw();
    const std::string font = state == IDLE ? "a_FuturaRound14_digits_trans" : "a_FuturaRound14_digits_yellow";
    if (Render::HasFont(font))
    {
        Render::BindFont(font);
        Render::PrintString(0.0f, -10.0f, text, 1.0f, 2, 4);
    }
    Render::EndAlpha();
    Render::device->PopMatrix();
}

ISpyDiverBubbles::ISpyDiverBubbles(int count, const IPoint& centre)
{
    for (int b = 1; b <= count; ++b)
    {
        // For 4 bubbles around x = 400 this gives 320, 360, 400 and 440. The height varies by -3
        // to 2 px.
        const int x = centre.x + math::Round((static_cast<float>(b - 1) - static_cast<float>(count) * 0.5f) * 40.0f);
        const int y = centre.y + static_cast<int>(ISpyPlay::R() * 6.0f) - 3;
        bubbles.push_back(boost::make_shared<ISpyDiverBubble>(IPoint(x, y), std::to_string(b)));
    }
}

void ISpyDiverBubbles::Next()
{
    // With two bubbles, the first call selects the first, the second selects the second and
    // finishes the first, and the third finishes the second. Later calls change nothing.
    ++index;
    if (index < static_cast<int>(bubbles.size()))
        bubbles[static_cast<size_t>(index)]->Select();
    if (index - 1 >= 0 && index - 1 < static_cast<int>(bubbles.size()))
        bubbles[static_cast<size_t>(index - 1)]->Found();
}

void ISpyDiverBubbles::Update(float dt)
{
    for (const ISpyDiverBubblePtr& bubble : bubbles)
        bubble->Update(dt);
}

void ISpyDiverBubbles::Draw()
{
    for (const ISpyDiverBubblePtr& bubble : bubbles)
        bubble->Draw();
}
