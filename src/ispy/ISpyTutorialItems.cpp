/*
 * Animates and draws the pieces of a tutorial step: a framed text, an arrow and a particle effect,
 * each set up from an XML element by Load. The popup and the arrow grow and fade through a pair of
 * tweens on alpha and scale, which Show and Hide reverse and restart. The hidden flag changes as
 * soon as such a move begins, so IsShown and IsHidden also wait for both tweens to finish. Update
 * must be called each frame for that to happen. The arrow adds an endless glow, pulse and bob once
 * it has grown, and can tell which area it takes up on screen.
 */
#include "ispy/ISpyTutorialItems.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "effects/ParticleEffect.h"
#include "ispy/ISpyPlayKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace
{
// The largest float: a tween of this length does not end in practice.
const float NO_END = 3.4028235e38f;

Render::Texture* TextureNamed(const std::string& name)
{
    return Core::ResourceRegistry::Instance().GetTexture(name, true);
}

// A missing texture counts as 0 by 0, so callers must check before dividing by its size.
IRect SizeOf(Render::Texture* texture)
{
    return texture ? texture->GetBitmapRect() : IRect(0, 0, 0, 0);
}

// A delay of zero or less means no end, and after Show or Hide the popup and the arrow would then
// never report that they are done.
float Duration(float delay)
{
    return delay > 0.0f ? delay : NO_END;
}

void DrawTexture(Render::Texture* texture, const FPoint& at)
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    texture->DrawFPoint(at);
}
} // namespace

// ---------------------------------------------------------------- popup

ISpyTutorialPopup::ISpyTutorialPopup()
    : alphaTween(&alpha, 0.0f, Tween::Easing::linear, Tween::REPEAT_ONCE),
      scaleTween(&scale, FPoint(0.0f, 0.0f), Tween::Easing::linear, Tween::REPEAT_ONCE)
{
}

void ISpyTutorialPopup::Load(const TiXmlElement* element, const std::string& prefix, float delay)
{
    name = Xml::ElemStringAttrOr(element, "name", "");
    text = Core::ResourceRegistry::Instance().GetText(prefix + Xml::ElemStringAttrOr(element, "textId", ""));
    const IPoint size = text.GetSize();
    const int textX = Xml::ElemIntAttrOr(element, "textX", 0);
    const int textY = Xml::ElemIntAttrOr(element, "textY", 0);
    textMargin = IPoint(textX, textY);
    // The frame is sized from the text: 200 by 40 with margins of 20 and 10 gives 240 by 60. A
    // texture of 120 by 60 is then stretched by fitX = 2 and fitY = 1.
    const int width = size.x + 2 * textX;
    const int height = size.y + 2 * textY;
    texture = TextureNamed(prefix + Xml::ElemStringAttrOr(element, "textureId", "Popup"));
    const IRect rect = SizeOf(texture);
    texW = rect.width;
    texH = rect.height;
    // Without a texture the factor stays 1, which avoids a division by zero.
    fitX = texW > 0 ? static_cast<float>(width) / static_cast<float>(texW) : 1.0f;
    fitY = texH > 0 ? static_cast<float>(height) / static_cast<float>(texH) : 1.0f;
    halfTexture = IPoint(static_cast<int>(texW * 0.5f), static_cast<int>(texH * 0.5f));
    alphaTween.SetDuration(Duration(delay));
    scaleTween.SetDuration(Duration(delay));
    const int x = Xml::ElemIntAttrOr(element, "x", 0);
    const int y = Xml::ElemIntAttrOr(element, "y", 0);
    // x and y in the XML are the frame's top left corner, while all drawing is done from the
    // centre.
    centre = IPoint(x + width / 2, y + height / 2);
    textPosition = centre;
}

void ISpyTutorialPopup::Draw()
{
    Render::BeginAlpha(alpha);
    if (Render::device)
    {
        // Moving to the centre, scaling and then stepping back by half the texture makes the frame
        // grow out of its middle.
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(static_cast<float>(centre.x), static_cast<float>(centre.y), 0.0f));
        Render::device->Scale(fitX * scale.x, fitY * scale.y, 0.0f);
        Render::device->Translate(
            math::Vector3(static_cast<float>(-halfTexture.x), static_cast<float>(-halfTexture.y), 0.0f));
        if (texture)
        {
            texture->Bind(0, 0);
            texture->DrawIPoint(IPoint(0, 0));
        }
        Render::device->PopMatrix();
        // The text gets a matrix of its own because fitX and fitY must stretch only the frame; the
        // text follows just the animated scale.
        Render::device->PushMatrix();
        Render::device->Translate(
            math::Vector3(static_cast<float>(textPosition.x), static_cast<float>(textPosition.y), 0.0f));
        Render::device->Scale(scale.x, scale.y, 0.0f);
        text.Draw(0.0f, 0.0f);
        Render::device->PopMatrix();
    }
    Render::EndAlpha();
}

void ISpyTutorialPopup::Update(float dt)
{
    // Tween time runs 1.5 times as fast as the clock, so a delay of 0.3 makes the popup appear in
    // 0.2 s.
    alphaTween.tween.Update(1.5f * dt);
    scaleTween.tween.Update(1.5f * dt);
}

void ISpyTutorialPopup::Show()
{
    // A Show during the closing animation is dropped, not queued: the caller has to ask again once
    // IsHidden is true.
    if (hidden && (alphaTween.tween.IsRunning() || scaleTween.tween.IsRunning()))
        return;
    ISpyPlay::Sample("ispy_show_tutorial");
    // The tweens are built to end at zero, and each Reverse swaps their direction. Show and Hide
    // must therefore take turns; an extra Reverse would send the popup the wrong way.
    alphaTween.Reverse();
    alphaTween.SetEasing(Tween::Easing::iquad);
    alphaTween.Restart();
    scaleTween.Reverse();
    scaleTween.SetEasing(Tween::Easing::iquad);
    scaleTween.Restart();
    hidden = false;
}

void ISpyTutorialPopup::Hide()
{
    if (hidden)
        return;
    alphaTween.Reverse();
    alphaTween.SetEasing(Tween::Easing::oquad);
    alphaTween.Restart();
    scaleTween.Reverse();
    scaleTween.SetEasing(Tween::Easing::oquad);
    scaleTween.Restart();
    // Set when the closing begins, which makes a second Hide harmless to the direction of the
    // tweens.
    hidden = true;
}

bool ISpyTutorialPopup::IsShown()
{
    return !hidden && alphaTween.tween.IsFinished() && scaleTween.tween.IsFinished();
}

bool ISpyTutorialPopup::IsHidden()
{
    return hidden && alphaTween.tween.IsFinished() && scaleTween.tween.IsFinished();
}

void ISpyTutorialPopup::SetPosition(const IPoint& point)
{
    // The point is the top left corner of the stretched frame. With a texture 120 wide and fitX =
    // 2 the centre lies 120 to its right.
    centre = (FPoint(point) + FPoint(fitX * texW * 0.5f, fitY * texH * 0.5f)).Rounded();
    textPosition = centre;
}

IRect ISpyTutorialPopup::Bounds() const
{
    // Gives the full-grown size whatever the current scale is. Rounding recovers the width Load
    // turned into a ratio; cutting off could lose a pixel when the product falls just below it.
    const int width = static_cast<int>(std::lround(fitX * static_cast<float>(texW)));
    const int height = static_cast<int>(std::lround(fitY * static_cast<float>(texH)));
    return IRect(centre.x - width / 2, centre.y - height / 2, width, height);
}

IRect ISpyTutorialPopup::Words() const
{
    const IRect frame = Bounds();
    // Margins wider than the frame give an empty area instead of a negative size.
    return IRect(frame.x + textMargin.x, frame.y + textMargin.y, std::max(0, frame.width - 2 * textMargin.x),
                 std::max(0, frame.height - 2 * textMargin.y));
}

// ---------------------------------------------------------------- arrow

ISpyTutorialArrow::ISpyTutorialArrow()
    : alphaTween(&alpha, 0.0f, Tween::Easing::linear, Tween::REPEAT_ONCE),
      scaleTween(&scale, FPoint(0.0f, 0.0f), Tween::Easing::linear, Tween::REPEAT_ONCE),
      glowTween(&glow, 0.2f, Tween::Easing::oquad, Tween::REPEAT_PING_PONG),
      pulseTween(&scale, FPoint(0.0f, 0.0f), Tween::Easing::oquad, Tween::REPEAT_PING_PONG),
      bobTween(&bob, FPoint(0.0f, 0.0f), Tween::Easing::oquad, Tween::REPEAT_PING_PONG)
{
}

void ISpyTutorialArrow::Load(const TiXmlElement* element, const std::string& prefix, float delay)
{
    name = Xml::ElemStringAttrOr(element, "name", "");
    centre = IPoint(Xml::ElemIntAttrOr(element, "x", 0), Xml::ElemIntAttrOr(element, "y", 0));
    upTexture = TextureNamed(prefix + Xml::ElemStringAttrOr(element, "textureUpId", "ArrowUp"));
    downTexture = TextureNamed(prefix + Xml::ElemStringAttrOr(element, "textureDownId", "ArrowDown"));
    leftTexture = TextureNamed(prefix + Xml::ElemStringAttrOr(element, "textureLeftId", "ArrowLeft"));
    rightTexture = TextureNamed(prefix + Xml::ElemStringAttrOr(element, "textureRightId", "ArrowRight"));
    shadowTexture = TextureNamed(prefix + "ArrowShadow");
    // One length serves all five tweens. Update runs them at 1.1 times the clock, so a delay of
    // 0.55 lets the arrow grow in 0.5 s.
    const float d = Duration(delay);
    for (ISpyTutorialTween<float>* tween : {&alphaTween, &glowTween})
        tween->SetDuration(d);
    for (ISpyTutorialTween<FPoint>* tween : {&scaleTween, &pulseTween, &bobTween})
        tween->SetDuration(d);
    // Has to come last: it chooses among the four textures loaded above and shifts centre by half
    // the chosen one. Starting from a half size of zero, that turns the x and y of the XML into
    // the top left corner.
    SetDirection(Xml::ElemFloatAttrOr(element, "angle", 0.0f));
}

void ISpyTutorialArrow::SetDirection(float angle_)
{
    // The angle is in degrees and is used twice: here to choose a picture and a pulse, and in Draw
    // to turn that picture.
    angle = angle_;
    struct Sector
    {
        float above;
        float upTo;
        int texture; // 0 up, 1 left, 2 down
        FPoint from;
        FPoint to;
    };
    // The lower bound is excluded and the upper one included: 60 falls in the first row, 61 in the
    // second. An angle that fits no row, such as 0, 30 or 345, keeps the right-hand picture and
    // the range set below.
    static const Sector sectors[] = {
        {30.0f, 60.0f, 0, FPoint(0.9f, 0.95f), FPoint(1.15f, 1.1f)},
        {60.0f, 120.0f, 0, FPoint(1.0f, 1.1f), FPoint(1.1f, 0.9f)},
        {120.0f, 150.0f, 1, FPoint(0.9f, 0.95f), FPoint(1.15f, 1.1f)},
        {150.0f, 210.0f, 1, FPoint(1.1f, 1.0f), FPoint(0.9f, 1.1f)},
        {210.0f, 240.0f, 1, FPoint(1.1f, 1.15f), FPoint(0.95f, 0.9f)},
        {240.0f, 300.0f, 2, FPoint(1.0f, 1.1f), FPoint(1.1f, 0.9f)},
        {300.0f, 330.0f, 2, FPoint(1.1f, 1.15f), FPoint(0.95f, 0.9f)},
    };
    Render::Texture* chosen = rightTexture;
    FPoint from(1.1f, 1.0f);
    FPoint to(0.9f, 1.1f);
    for (const Sector& sector : sectors)
        if (angle > sector.above && angle <= sector.upTo)
        {
            chosen = sector.texture == 0 ? upTexture : (sector.texture == 1 ? leftTexture : downTexture);
            from = sector.from;
            to = sector.to;
            break;
        }
    texture = chosen;
    pulseTween.SetRange(from, to);
    const IRect rect = SizeOf(texture);
    const float w = static_cast<float>(rect.width);
    bobEnd = FPoint(0.15f * w, 0.0f);
    // For a picture 100 wide the bob runs from -15 to 15. It has no y part because Draw applies it
    // before the turn, so the arrow moves along its own axis.
    bobTween.SetRange(FPoint(-0.15f * w, 0.0f), FPoint(0.15f * w, 0.0f));
    // The top left corner stays where it was.
    centre = IPoint(centre.x - halfTexture.x, centre.y - halfTexture.y);
    halfTexture = IPoint(static_cast<int>(rect.width * 0.5f), static_cast<int>(rect.height * 0.5f));
    centre = IPoint(centre.x + halfTexture.x, centre.y + halfTexture.y);
}

void ISpyTutorialArrow::Draw()
{
    Render::BeginAlpha(alpha);
    if (Render::device)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(static_cast<float>(centre.x), static_cast<float>(centre.y), 0.0f));
        // The calls act on the picture in reverse order: it is centred, turned, scaled and moved
        // into place. The pulse thus stretches along the screen's axes, which is why its ranges
        // depend on the direction.
        Render::device->Scale(scale.x, scale.y, 0.0f);
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
        Render::device->Translate(
            math::Vector3(static_cast<float>(-halfTexture.x), static_cast<float>(-halfTexture.y), 0.0f));
        // Drawn first to lie under the arrow, and 5 px behind it along the arrow's own axis.
        DrawTexture(shadowTexture, bob + FPoint(-5.0f, 0.0f));
        DrawTexture(texture, bob);
        // A second pass over the same picture with the glow as its alpha. The blend mode must
        // return to 0 for later drawing.
        Render::device->SetBlendMode(2);
        Render::BeginAlpha(glow);
        DrawTexture(texture, bob);
        Render::EndAlpha();
        Render::device->SetBlendMode(0);
        Render::device->PopMatrix();
    }
    Render::EndAlpha();
}

void ISpyTutorialArrow::Update(float dt)
{
    const float t = 1.1f * dt;
    alphaTween.tween.Update(t);
    // The grow tween and the pulse both write scale, so only one of them may advance at a time;
    // the pulse takes over when the growing is done.
    if (scaleTween.tween.IsFinished())
    {
        glowTween.tween.Update(t);
        pulseTween.tween.Update(t);
        bobTween.tween.Update(t);
    }
    else
        scaleTween.tween.Update(t);
}

void ISpyTutorialArrow::Show()
{
    // As with the popup, a Show during the closing animation is dropped, and Show and Hide must
    // take turns because each reverses the tweens.
    if (hidden && (alphaTween.tween.IsRunning() || scaleTween.tween.IsRunning()))
        return;
    alphaTween.Reverse();
    alphaTween.SetEasing(Tween::Easing::iquad);
    alphaTween.Restart();
    scaleTween.Reverse();
    scaleTween.SetEasing(Tween::Easing::iquad);
    scaleTween.Restart();
    // Hide stopped these three. The update by zero writes their present values into glow, scale
    // and bob without moving them on.
    for (Tween::ITweenable* tween :
         {static_cast<Tween::ITweenable*>(&glowTween.tween), static_cast<Tween::ITweenable*>(&pulseTween.tween),
          static_cast<Tween::ITweenable*>(&bobTween.tween)})
    {
        tween->Resume();
        tween->Update(0.0f);
    }
    // The pulse drives the scale only once the arrow has grown: the grow tween sets it back.
    scaleTween.tween.Update(0.0f);
    hidden = false;
}

void ISpyTutorialArrow::Hide()
{
    if (hidden)
        return;
    alphaTween.Reverse();
    alphaTween.SetEasing(Tween::Easing::oquad);
    alphaTween.Restart();
    scaleTween.Reverse();
    scaleTween.SetEasing(Tween::Easing::oquad);
    scaleTween.Restart();
    // Needed because Update turns to these three as soon as the shrinking has finished; a running
    // pulse would then give the hidden arrow its size back.
    glowTween.tween.Stop();
    pulseTween.tween.Stop();
    bobTween.tween.Stop();
    hidden = true;
}

bool ISpyTutorialArrow::IsShown()
{
    return !hidden && alphaTween.tween.IsFinished() && scaleTween.tween.IsFinished();
}

bool ISpyTutorialArrow::IsHidden()
{
    return hidden && alphaTween.tween.IsFinished() && scaleTween.tween.IsFinished();
}

void ISpyTutorialArrow::SetPosition(const IPoint& point)
{
    // The point is the top left corner of the unturned picture, and the turn is made about the
    // centre.
    centre = IPoint(point.x + halfTexture.x, point.y + halfTexture.y);
}

IRect ISpyTutorialArrow::Reach() const
{
    // Along its own axis the arrow bobs by 0.15 of its width and its shadow lies 5 behind; the
    // pulse scales it by at most 1.15. The box of that, turned by the arrow's angle.
    const float w = 2.0f * static_cast<float>(halfTexture.x);
    // A picture of 100 by 40 gives (50 + 15 + 5) * 1.15 = 80.5 along and 23 across; at angle 0 the
    // box is 162 by 46. The three constants repeat the bob of SetDirection, the shadow's offset in
    // Draw and the largest pulse in the sector table, so they must change with them.
    const float along = (static_cast<float>(halfTexture.x) + 0.15f * w + 5.0f) * 1.15f;
    const float across = static_cast<float>(halfTexture.y) * 1.15f;
    const float radians = angle * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(radians));
    const float sn = std::fabs(std::sin(radians));
    // Rounded up so that no part of a pixel is lost. The shadow's extra 5 is counted at both ends
    // here, as the box is symmetric about the centre.
    const int ex = static_cast<int>(std::ceil(c * along + sn * across));
    const int ey = static_cast<int>(std::ceil(sn * along + c * across));
    return IRect(centre.x - ex, centre.y - ey, 2 * ex, 2 * ey);
}

bool ISpyTutorialArrow::Covers(const IRect& area) const
{
    // The picture spans half its size about the centre, bobs 0.15 of its width either way along its
    // own axis with the shadow 5 behind it, and pulses to at most 1.15; then it is turned.
    const float w = 2.0f * static_cast<float>(halfTexture.x);
    // Only the tail end has the shadow. In the example of 100 by 40 the arrow reaches 80.5 back
    // but 74.75 forward, a tighter shape than the box of Reach.
    const float back = (static_cast<float>(halfTexture.x) + 0.15f * w + 5.0f) * 1.15f;
    const float front = (static_cast<float>(halfTexture.x) + 0.15f * w) * 1.15f;
    const float across = static_cast<float>(halfTexture.y) * 1.15f;
    const float radians = angle * 3.14159265f / 180.0f;
    const FPoint along(std::cos(radians), std::sin(radians));
    const FPoint side(-along.y, along.x);
    const FPoint middle(static_cast<float>(centre.x), static_cast<float>(centre.y));
    FPoint arrow[4];
    const float ends[2] = {-back, front};
    for (int i = 0; i < 4; ++i)
    {
        // i / 2 picks the tail or the tip and i % 2 the side, which gives the four corners. Their
        // order does not matter, since only the extremes of their projections are used.
        const float a = ends[i / 2];
        const float b = (i % 2) ? across : -across;
        arrow[i] = FPoint(middle.x + a * along.x + b * side.x, middle.y + a * along.y + b * side.y);
    }
    const FPoint box[4] = {FPoint(static_cast<float>(area.x), static_cast<float>(area.y)),
                           FPoint(static_cast<float>(area.x + area.width), static_cast<float>(area.y)),
                           FPoint(static_cast<float>(area.x), static_cast<float>(area.y + area.height)),
                           FPoint(static_cast<float>(area.x + area.width), static_cast<float>(area.y + area.height))};
    // Two convex shapes meet unless one of their edges' directions parts them.
    const FPoint axes[4] = {FPoint(1.0f, 0.0f), FPoint(0.0f, 1.0f), along, side};
    for (const FPoint& axis : axes)
    {
        // The limits start reversed, so the first corner replaces them all.
        float arrowLow = 3.4e38f, arrowHigh = -3.4e38f, boxLow = 3.4e38f, boxHigh = -3.4e38f;
        for (int i = 0; i < 4; ++i)
        {
            const float p = arrow[i].x * axis.x + arrow[i].y * axis.y;
            const float q = box[i].x * axis.x + box[i].y * axis.y;
            arrowLow = std::min(arrowLow, p);
            arrowHigh = std::max(arrowHigh, p);
            boxLow = std::min(boxLow, q);
            boxHigh = std::max(boxHigh, q);
        }
        // Shapes that only touch do not count as covering: an arrow ending at 100 and an area
        // starting at 100 are apart. One such axis settles the answer.
        if (arrowHigh <= boxLow || boxHigh <= arrowLow)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- effect

void ISpyTutorialEffect::Load(const TiXmlElement* element, const std::string&, float delay)
{
    // The name is used as it stands; unlike the popup and the arrow, the effect ignores the
    // prefix.
    name = Xml::ElemStringAttrOr(element, "name", "");
    position = FPoint(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f));
    // Here the delay is a wait in seconds before the effect counts as shown, not the length of a
    // tween.
    countdown = delay;
}

void ISpyTutorialEffect::Draw()
{
    effects.Draw();
}

void ISpyTutorialEffect::Update(float dt)
{
    if (shown || hidden)
        return;
    // Only the flag changes when the wait is over; the particles are started by Show, which sets
    // the flag at once and so cuts the wait short.
    countdown -= dt;
    if (countdown <= 0.0f)
        shown = true;
}

void ISpyTutorialEffect::Show()
{
    // The result may be null. The log then says that the effect is missing, and shown is set all
    // the same.
    effect = ISpyPlay::StartEffect(effects, name, position);
    WriteMessage("ISpy tutorial: effect " + name + (effect ? " shows at " : " is missing at ") +
                 std::to_string(static_cast<int>(position.x)) + ", " + std::to_string(static_cast<int>(position.y)));
    shown = true;
    hidden = false;
}

void ISpyTutorialEffect::Hide()
{
    if (hidden)
        return;
    // The holder is asked whether the effect still runs before the stored pointer is used, since
    // an effect may have ended by itself.
    if (effect && effects.IsRunning(effect))
        effect->Finish();
    shown = false;
    hidden = true;
}

void ISpyTutorialEffect::SetPosition(const IPoint& point)
{
    // Takes effect at the next Show; particles already running are not moved.
    position = FPoint(point);
}
