/*
 * Plays an animated title logo: letters fly in on splines and then bob, a fish tank travels to its
 * place, and bubbles rise through a water layer. Load builds the letters, tank and curves from
 * XML, but nothing moves or is drawn until Start resets the clocks and sets _running. Update then
 * advances the parts and, unless quality is low, renders the letters' base and the water into two
 * targets, which Draw uses between the letters' back and front layers. Letters, bubbles, tank and
 * water all take _waterTime, so they sway on one wave.
 */
#include "game/screen/LogoPanel.h"

#include "Core/Color.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "audio/AudioManager.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameInfo.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

#include <cmath>

namespace
{
const float PI = float(M_PI);

// Shared by every logo panel: the bubble ring of the letters, the water bubble and the two points
// the letters fly in from.
struct Shared
{
    Render::Texture* ring = nullptr;
    Render::Texture* bubble = nullptr;
    FPoint start1, start2;
};

// There is one static instance, so the panel loaded last sets the start points. Letters built
// earlier keep theirs, because Load copies the points into their flight paths.
Shared& Common()
{
    static Shared shared;
    return shared;
}

// A missing child is handed on as null, and the attribute helper's default then makes both
// coordinates 0.
IPoint ChildPoint(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    return IPoint(Xml::ElemIntAttrOr(child, "x", 0), Xml::ElemIntAttrOr(child, "y", 0));
}

FPoint ChildFPoint(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    return FPoint(Xml::ElemFloatAttrOr(child, "x", 0.0f), Xml::ElemFloatAttrOr(child, "y", 0.0f));
}

Render::Texture* ChildTexture(const TiXmlElement* element, const char* name, const char* attribute)
{
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    return child ? GameWidgets::GetTexture(Xml::ElemStringAttr(child, attribute)) : nullptr;
}

float Frame(const SplinePath<float>& spline, float t)
{
    return spline.getGlobalFrame(t);
}

FPoint Frame(const SplinePath<FPoint>& spline, float t)
{
    return spline.getGlobalFrame(t);
}

void DrawAt(Render::Texture* texture, const IPoint& at)
{
    if (texture)
        texture->DrawIPoint(at);
}
} // namespace

// Phase 1 is the flight, 2 the bounce on arrival, 3 rest and 4 a wobble asked for from outside.
// Phases 2 and 4 both end in 3, where nothing is left to advance.
void Pelagor3DPanel::Letter::Update(float dt)
{
    if (phase == 1)
    {
        // Start sets the clock to minus the pause, and that part runs in real time; timeScale
        // counts only from zero on. With timeScale 1 the flight lasts 1 / (1.5 * 0.7), about 0.95
        // s.
        clock += clock < 0.0f ? dt : dt * timeScale * 1.5f;
        progress = math::Clamp(0.0f, 1.0f, clock * 0.7f);
        if (progress >= 1.0f)
        {
            phase = 2;
            progress = 0.0f;
        }
    }
    else if (phase == 2)
    {
        progress += 1.3f * dt;
        if (progress > 1.0f)
            phase = 3;
    }
    else if (phase == 4)
    {
        // The first half runs half as fast again as the second: a length of 0.3 takes 0.1 s down
        // and 0.15 s back.
        wobbleTime += wobbleTime <= wobbleLength / 2.0f ? dt * 1.5f : dt;
        if (wobbleTime > wobbleLength)
            phase = 3;
    }
}

// Replaces whatever phase the letter is in, and Draw then shows it at its resting place, without
// the flight offset.
void Pelagor3DPanel::Letter::Wobble(float length, float depth)
{
    phase = 4;
    wobbleLength = length;
    wobbleDepth = depth;
    wobbleTime = 0.0f;
}

// Draws one of the letter's three pictures (1 back, 2 base, any other value front) under one
// shared transform. The panel calls it once per layer for all letters, so the layers of
// neighbouring letters stack correctly.
void Pelagor3DPanel::Letter::Draw(int layer, float waterTime) const
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    // The wave is 400 pixels long, since 400 * 4 / 800 gives 2, a full turn of 2 PI. As _waterTime
    // grows by 0.25 a second, a letter bobs once in 4 s.
    const float w = (float(frontPosition.x) * 4.0f / 800.0f + 2.0f * waterTime) * PI;
    FPoint place(float(frontPosition.x), float(frontPosition.y) + 3.0f * std::sin(w));
    float angle = 2.5f * std::cos(w);
    float sx = 1.0f, sy = 1.0f, alpha = 1.0f;
    if (phase == 1)
    {
        const FPoint flight = Frame(flightPath, progress);
        place = FPoint(place.x + flight.x, place.y + flight.y);
        angle += Frame(swingCurve, progress);
        alpha = progress;
        // The sine alone grows the letter from 0 to full size, and sizeCurve is added on top. A
        // curve that does not end at 0 makes the size jump when phase 2 begins.
        sx = sy = Frame(sizeCurve, progress) + std::sin(progress * PI / 2.0f);
        // Such a letter is opaque and unturned throughout its flight. Its alpha of 1 also keeps
        // the bubble ring below from showing.
        if (startAlpha)
        {
            alpha = 1.0f;
            angle = 0.0f;
        }
    }
    else if (phase == 2)
    {
        // Two full swings that die out, with width and height moving against each other: at
        // progress 0.125 k is 0.0875, so the letter is 0.9125 wide and 1.0875 high.
        const float k = progress > 0.0f ? 0.1f * std::sin(4.0f * PI * progress) * (1.0f - progress) : 0.0f;
        sx = 1.0f - k;
        sy = 1.0f + k;
    }
    sx *= 0.8f;
    sy *= 0.8f;
    const float hx = float(frontRect.width) / 2.0f, hy = float(frontRect.height) / 2.0f;
    device->PushMatrix();
    // Moves the origin to the letter's centre for scaling and turning, then back to its corner, so
    // the picture offsets below are counted from the front picture's corner.
    device->Translate(math::Vector3(place.x + hx, place.y + hy, 0.0f));
    device->Scale(sx, sy, 1.0f);
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    device->Translate(math::Vector3(-hx, -hy, 0.0f));
    if (phase == 4 && wobbleLength > 0.0f)
    {
        // The squash goes from 1 to wobbleDepth at half time and back to 1. It is applied after
        // the origin has returned to the corner, so the letter shrinks towards its lower edge and
        // not its middle.
        const float m = std::sin(PI * wobbleTime / wobbleLength);
        const float q = m <= 0.0f ? 1.0f : (m >= 1.0f ? wobbleDepth : 1.0f + m * (wobbleDepth - 1.0f));
        device->Scale(1.0f, q, 1.0f);
    }
    Render::BeginAlpha(math::Clamp(0.0f, 1.0f, alpha));
    if (layer == 1)
        DrawAt(backTexture, backOffset);
    else if (layer == 2)
        DrawAt(baseTexture, baseOffset);
    else
        DrawAt(frontTexture, IPoint(0, 0));
    Render::EndAlpha();
    // The bubble ring is seen only early in the flight.
    if (Render::Texture* ring = Common().ring)
    {
        // Reaches zero at alpha 0.56, a little past half of the flight. In the other phases alpha
        // is 1 and no ring is drawn.
        const float ringAlpha = math::Clamp(0.0f, 1.0f, 1.0f - 1.8f * alpha);
        if (ringAlpha > 0.0f)
        {
            const IRect r = ring->GetImageRect();
            Render::BeginAlpha(ringAlpha);
            device->Translate(math::Vector3(float(r.width) / 2.0f, float(r.height) / 2.0f, 0.0f));
            device->ScaleUniform(1.6f);
            device->Translate(math::Vector3(-float(r.width) / 2.0f, -float(r.height) / 2.0f, 0.0f));
            ring->DrawIPoint(IPoint(0, 0));
            Render::EndAlpha();
        }
    }
    device->PopMatrix();
}

// Here "a" is the step already scaled by the caller, which passes half the frame time, so a bubble
// lives 2 s. It eases up from baseY to 70 while its fast sideways sway fades out, and the slow
// wave of the letters is added to both axes.
void Pelagor3DPanel::WaterBubble::Update(float a, float waterTime)
{
    phase += a;
    progress += a;
    const float p = std::min(progress, 1.0f);
    const float g = std::sin(p * PI / 2.0f);
    const float l = std::sin((baseX * 4.0f / 800.0f + 2.0f * waterTime) * PI);
    x = baseX + 10.0f * std::sin(10.0f * phase) * (1.0f - g) + 7.5f * l - 10.0f * g;
    y = 15.0f * l + (g <= 0.0f ? baseY : (g >= 1.0f ? 70.0f : baseY + (70.0f - baseY) * g));
    if (progress > 1.0f)
    {
        progress = 1.0f;
        finished = true;
    }
}

// Moves the tank along its path and animates the fish. During the delay it returns early, so the
// fish stand still too.
void Pelagor3DPanel::LogoTank::Update(float dt)
{
    if (delayTimer > 0.0f)
    {
        delayTimer -= dt;
        return;
    }
    if (phase == 1 || phase == 2)
    {
        // Progress covers the whole path through both phases; phase 2 only slows it to three
        // quarters. The switch from 1 to 2 is made in Draw, where the height is known.
        progress += dt * timeScale * (phase == 2 ? 0.75f : 1.0f);
        if (progress > 1.0f)
        {
            progress = 1.0f;
            phase = 3;
        }
    }
    for (FishPart& part : fish)
    {
        if (part.type == "moving")
        {
            part.phase += dt * part.speed;
            part.angle = 10.0f * std::sin(part.phase);
            part.timer -= dt;
            if (part.timer <= 0.0f)
            {
                // Only the speed changes, every 2 to 4 s; the phase runs on, so the swing changes
                // pace without a jump in angle.
                part.timer = 2.0f + 2.0f * RandomUnit();
                part.speed = 0.7f + 0.8f * RandomUnit();
            }
        }
        else if ((part.type == "dist" || part.type == "dist2") && part.grid)
        {
            part.phase += dt;
            const float a = part.type == "dist" ? 1.5f : 3.0f, b = part.type == "dist" ? 2.0f : 1.5f;
            const float dx = std::sin(1.5f * part.phase) * a, dy = std::cos(1.5f * part.phase) * b;
            // Only every second column is given the shift, so the picture stretches between the
            // columns instead of sliding as a whole.
            for (int i = 0; i < part.grid->columns; i += 2)
                for (int j = 0; j < part.grid->rows; ++j)
                    part.grid->SetPointPosition(i, j, dx, dy, 0);
        }
        else if (part.type == "eyes")
        {
            // The sign of the timer is the state: above zero the eyes rest while it counts down,
            // below zero they circle while it counts up. Each stretch lasts 3 to 5 s.
            if (part.timer > 0.0f)
            {
                part.timer -= dt;
                if (part.timer <= 0.0f)
                    part.timer = RandomBetween(-5.0f, -3.0f);
            }
            else
            {
                part.phase += dt;
                part.timer += dt;
                if (part.timer >= 0.0f)
                    part.timer = RandomBetween(3.0f, 5.0f);
            }
        }
    }
}

// Draws the parts in file order, so later ones cover earlier ones; an unknown type is not drawn.
// The device is not tested here, so the caller must have done it.
void Pelagor3DPanel::LogoTank::DrawFish() const
{
    Render::RenderDeviceInterface* device = Render::device;
    for (const FishPart& part : fish)
    {
        if (!part.texture)
            continue;
        const bool known = part.type == "simple" || part.type == "moving" || part.type == "dist" ||
                           part.type == "dist2" || part.type == "eyes";
        if (!known)
            continue;
        device->PushMatrix();
        device->Translate(math::Vector3(fishPosition.x + part.position.x, fishPosition.y + part.position.y, 0.0f));
        if (part.type == "moving")
        {
            // Turns the part about its "shift" point and not its corner, so the point where it
            // joins the body stays in place.
            device->Translate(math::Vector3(part.shift.x, part.shift.y, 0.0f));
            device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), part.angle);
            device->Translate(math::Vector3(-part.shift.x, -part.shift.y, 0.0f));
        }
        else if (part.type == "eyes")
            device->Translate(math::Vector3(1.7f * std::cos(part.phase), 1.7f * std::sin(part.phase), 0.0f));
        if ((part.type == "dist" || part.type == "dist2") && part.grid)
        {
            part.texture->Bind(0, 0);
            part.grid->Draw();
        }
        else
            part.texture->DrawIPoint(IPoint(0, 0));
        device->PopMatrix();
    }
}

// Not const, because it also moves the tank from phase 1 to phase 2. Phase 1 is drawn plainly on
// the path, while the later phases add the bobbing and tilting.
void Pelagor3DPanel::LogoTank::Draw(float waterTime)
{
    Render::RenderDeviceInterface* device = Render::device;
    // While it waits out its delay it already stands small at the start of its path.
    if (phase == 0 || !device)
        return;
    auto draw = [](Render::Texture* texture, const FPoint& at)
    {
        if (texture)
            texture->DrawFPoint(at);
    };
    if (phase == 1)
    {
        const FPoint at = Frame(path, progress);
        const FPoint scale = !scalePath.GetKeys().empty() ? Frame(scalePath, progress) : FPoint(1.0f, 1.0f);
        device->PushMatrix();
        device->Translate(math::Vector3(at.x, at.y, 0.0f));
        device->Scale(scale.x, scale.y, 1.0f);
        draw(backTexture, backOffset);
        DrawFish();
        draw(frontTexture, frontOffset);
        device->PopMatrix();
        // y grows upwards: above the resting height means a larger y.
        if (at.y > position.y)
        {
            // The signal tells the panel's next Update to wobble the letters numbered 1. The phase
            // changes with it, so this happens once per start.
            phase = 2;
            signal = true;
        }
        return;
    }
    const float bw = backTexture ? float(backTexture->GetBitmapRect().width) : 0.0f;
    const float bh = backTexture ? float(backTexture->GetBitmapRect().height) : 0.0f;
    const float w = ((bw / 2.0f + frontOffset.x) * 4.0f / 800.0f + 2.0f * waterTime) * PI;
    // At rest the tank stands at position, not at the path's end, so the last appearPath key has
    // to match position or the tank jumps on arrival.
    const FPoint at = phase == 2 ? Frame(path, progress) : position;
    const FPoint scale = !scalePath.GetKeys().empty() ? Frame(scalePath, phase == 2 ? progress : 1.0f) : FPoint(1, 1);
    device->PushMatrix();
    device->Translate(math::Vector3(at.x, at.y + 3.0f * std::cos(w), 0.0f));
    device->Scale(scale.x, scale.y, 1.0f);
    device->Translate(math::Vector3(bw / 2.0f, bh / 2.0f, 0.0f));
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 2.5f * std::sin(w));
    device->Translate(math::Vector3(-bw / 2.0f, -bh / 2.0f, 0.0f));
    draw(backTexture, backOffset);
    // The fish get a second bob of their own, 0.2 radians behind the tank's, and appear to float
    // inside it. It is taken back before the front picture, which must stay in line with the back.
    const float c = 3.0f * std::cos(w - 0.2f);
    device->Translate(math::Vector3(0.0f, c, 0.0f));
    DrawFish();
    device->Translate(math::Vector3(0.0f, -c, 0.0f));
    draw(frontTexture, frontOffset);
    device->PopMatrix();
}

Pelagor3DPanel::Pelagor3DPanel(int drawPriority) : Panel(drawPriority)
{
    Common().ring = GameWidgets::GetTexture("#BubbleBigAlpha");
    Common().bubble = GameWidgets::GetTexture("#LogoBubble");
}

Pelagor3DPanel::~Pelagor3DPanel()
{
    _sparkleEffects.StopAll();
    FreeTargets();
}

// Clears the members through their addresses, so that Update can create the targets anew. The
// device frees its own targets; plain delete is left for when the device is already gone.
void Pelagor3DPanel::FreeTargets()
{
    for (Render::Target** target : {&_baseTarget, &_waterTarget})
    {
        if (!*target)
            continue;
        if (Render::device)
            Render::device->DeleteRenderTarget(*target);
        else
            delete *target;
        *target = nullptr;
    }
}

// Builds everything from XML but starts nothing. The order matters in places: the two start points
// are read before the letters, whose default flight paths are computed from them.
void Pelagor3DPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "Pelagor3DPanel";
    _state = STATE_SHOWN;
    Common().start1 = ChildFPoint(element, "start_effect");
    Common().start2 = ChildFPoint(element, "start_effect2");
    _logoTexture = ChildTexture(element, "texture", "textureId");
    _logoPosition = ChildPoint(element, "texture");
    _logoRect = _logoTexture ? _logoTexture->GetImageRect() : IRect(0, 0, 0, 0);
    _shadowTexture = ChildTexture(element, "textureShadow", "textureId");
    const IPoint shadow = ChildPoint(element, "textureShadow");
    _shadowPosition = math::Vector3(float(shadow.x), float(shadow.y), 0.0f);
    GameInfo* info = GameInfo::Current();
    // Quality is read only here, so a change in the settings shows after the next Load.
    _lowQuality = info && info->GetQuality() == 0;
    _letters.clear();
    _waterTexture = nullptr;
    for (const TiXmlElement* word = element ? element->FirstChildElement("logoWord") : nullptr; word;
         word = word->NextSiblingElement("logoWord"))
    {
        // The words share one base layer and one water layer, under the first word's water.
        if (!_waterTexture)
        {
            _waterTexture = ChildTexture(word, "texWater", "textureId");
            // The water is drawn with texture coordinates that keep growing with _waterTime, so
            // the texture has to repeat.
            if (_waterTexture)
                _waterTexture->SetClampMode(false);
        }
        for (const TiXmlElement* literal = word->FirstChildElement("literal"); literal;
             literal = literal->NextSiblingElement("literal"))
        {
            Letter letter;
            letter.frontTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(literal, "front_tex"));
            letter.frontRect = letter.frontTexture ? letter.frontTexture->GetImageRect() : IRect(0, 0, 0, 0);
            letter.frontPosition = ChildPoint(literal, "front_pos");
            if (Xml::ElemHasAttr(literal, "base_tex"))
            {
                letter.baseTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(literal, "base_tex"));
                const IPoint at = ChildPoint(literal, "base_pos");
                // Offsets are kept relative to the front picture, as Letter::Draw puts its origin
                // there: base_pos 110 with front_pos 100 gives 10.
                letter.baseOffset = IPoint(at.x - letter.frontPosition.x, at.y - letter.frontPosition.y);
            }
            if (Xml::ElemHasAttr(literal, "back_tex"))
            {
                letter.backTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(literal, "back_tex"));
                const IPoint at = ChildPoint(literal, "back_pos");
                letter.backOffset = IPoint(at.x - letter.frontPosition.x, at.y - letter.frontPosition.y);
            }
            const FPoint half(float(letter.frontRect.width) * 0.5f, float(letter.frontRect.height) * 0.5f);
            const FPoint place(float(letter.frontPosition.x), float(letter.frontPosition.y));
            if (const TiXmlElement* spline = literal->FirstChildElement("spline_appear"))
                for (const TiXmlElement* key = spline->FirstChildElement("key"); key;
                     key = key->NextSiblingElement("key"))
                    letter.flightPath.addKey(
                        FPoint(Xml::ElemFloatAttrOr(key, "x", 0.0f), Xml::ElemFloatAttrOr(key, "y", 0.0f)));
            else
            {
                // Path keys are offsets from the resting place. Taking off half the size puts the
                // letter's centre on the start point: start 400, place 100 and width 60 give 270,
                // and 100 + 270 + 30 is 400 again. The last two keys let the letter drop 10 pixels
                // into place.
                const FPoint s1 = Common().start1, s2 = Common().start2;
                letter.flightPath.addKey(FPoint(s1.x - place.x - half.x, s1.y - place.y - half.y));
                letter.flightPath.addKey(FPoint(s2.x - place.x - half.x, s2.y - place.y - half.y));
                letter.flightPath.addKey(FPoint(0.0f, 10.0f));
                letter.flightPath.addKey(FPoint(0.0f, 0.0f));
            }
            letter.flightPath.CalculateGradient(false);
            if (const TiXmlElement* spline = literal->FirstChildElement("spline_size"))
                for (const TiXmlElement* key = spline->FirstChildElement("key"); key;
                     key = key->NextSiblingElement("key"))
                    letter.sizeCurve.addKey(Xml::ElemFloatAttrOr(key, "x", 0.0f));
            else
            {
                // Two zero keys leave the size entirely to the sine in Letter::Draw.
                letter.sizeCurve.addKey(0.0f);
                letter.sizeCurve.addKey(0.0f);
            }
            letter.sizeCurve.CalculateGradient(false);
            for (float key : {20.0f, 15.0f, 5.0f, -5.0f, -15.0f, -20.0f, -10.0f, 0.0f})
                letter.swingCurve.addKey(key);
            letter.swingCurve.CalculateGradient(false);
            letter.pause = Xml::ElemFloatAttrOr(literal, "pause", 0.0f);
            // A literal needs a time_scale above zero: the clock advances by it once the pause is
            // over, and the default of 0 would hold the letter at the start of its flight.
            letter.timeScale = Xml::ElemFloatAttrOr(literal, "time_scale", 0.0f);
            letter.clock = letter.pause;
            letter.startAlpha = Xml::ElemBoolAttrOr(literal, "startAlpha", false);
            letter.number = Xml::ElemIntAttrOr(literal, "num", 0);
            _letters.push_back(letter);
        }
    }
    const TiXmlElement* tank = element ? element->FirstChildElement("logoTank") : nullptr;
    // A fresh tank drops the fish and path keys of an earlier Load, which would otherwise be added
    // to.
    _tank = LogoTank();
    _tank.delay = Xml::ElemFloatAttrOr(tank, "delay", 0.0f);
    _tank.timeScale = Xml::ElemFloatAttrOr(tank, "timeScale", 1.0f);
    _tank.position = FPoint(Xml::ElemFloatAttrOr(tank, "x", 0.0f), Xml::ElemFloatAttrOr(tank, "y", 0.0f));
    _tank.backTexture = ChildTexture(tank, "backTex", "texId");
    _tank.backOffset = ChildFPoint(tank, "backTex");
    _tank.frontTexture = ChildTexture(tank, "frontTex", "texId");
    _tank.frontOffset = ChildFPoint(tank, "frontTex");
    const TiXmlElement* fish = tank ? tank->FirstChildElement("LogoFish") : nullptr;
    _tank.fishPosition = FPoint(Xml::ElemFloatAttrOr(fish, "x", 0.0f), Xml::ElemFloatAttrOr(fish, "y", 0.0f));
    for (const TiXmlElement* part = fish ? fish->FirstChildElement("fishPart") : nullptr; part;
         part = part->NextSiblingElement("fishPart"))
    {
        FishPart p;
        p.texture = GameWidgets::GetTexture(Xml::ElemStringAttr(part, "texId"));
        p.type = Xml::ElemStringAttr(part, "type");
        p.position = ChildFPoint(part, "pos");
        p.shift = ChildFPoint(part, "shift");
        if ((p.type == "dist" || p.type == "dist2") && p.texture)
        {
            p.grid.reset(new Render::GridMesh(Xml::ElemIntAttrOr(part, "width", 10),
                                              Xml::ElemIntAttrOr(part, "height", 8), false));
            p.grid->SetRect(p.texture->GetBitmapRect(), 0.0f, 1.0f, 0.0f, 1.0f);
        }
        // A random speed for each part keeps the swinging parts out of step from the start.
        p.speed = 0.7f + 0.8f * RandomUnit();
        _tank.fish.push_back(p);
    }
    for (const TiXmlElement* key = tank ? tank->FirstChildElement("appearPath") : nullptr; key;
         key = key->NextSiblingElement("appearPath"))
        _tank.path.addKey(FPoint(Xml::ElemFloatAttrOr(key, "x", 0.0f), Xml::ElemFloatAttrOr(key, "y", 0.0f)));
    // Gives the spline at least one key to evaluate. With this single key the tank never rises
    // above its position, so it goes straight from phase 1 to 3 and sends no signal.
    if (_tank.path.GetKeys().empty())
        _tank.path.addKey(_tank.position);
    _tank.path.CalculateGradient(false);
    for (const TiXmlElement* key = tank ? tank->FirstChildElement("appearScale") : nullptr; key;
         key = key->NextSiblingElement("appearScale"))
        _tank.scalePath.addKey(FPoint(Xml::ElemFloatAttrOr(key, "x", 1.0f), Xml::ElemFloatAttrOr(key, "y", 1.0f)));
    if (_tank.scalePath.GetKeys().empty())
        _tank.scalePath.addKey(FPoint(1.0f, 1.0f));
    _tank.scalePath.CalculateGradient(false);
    _tank.delayTimer = _tank.delay;
    const TiXmlElement* collect = element ? element->FirstChildElement("collect_info") : nullptr;
    _collectPause = Xml::ElemFloatAttrOr(collect, "pause", 0.0f);
    _collectTimeScale = Xml::ElemFloatAttrOr(collect, "time_scale", 1.0f);
    _effectPause = Xml::ElemFloatAttrOr(collect, "effPause", 0.0f);
    _effectScale = Xml::ElemFloatAttrOr(collect, "effScale", 1.0f);
    // The attribute names here must match the panels file letter for letter, spelling included; a
    // name that is not found silently gives the default.
    _effectLength = Xml::ElemFloatAttrOr(collect, "effLenght", 0.0f);
    _effectOffset = Xml::ElemFloatAttrOr(collect, "effOffset", 0.0f);
    _wedge = Xml::ElemFloatAttrOr(collect, "treangle", 1.0f);
    _globalScale = Xml::ElemFloatAttrOr(collect, "golbal_scale", 1.0f);
}

// Puts every clock back to the beginning, so it can be called again while the logo is running. It
// does nothing for the default player.
void Pelagor3DPanel::Start(const Message& message)
{
    GameInfo* info = GameInfo::Current();
    if (info && info->getLocalBool("DefaultPlayer", false))
        return;
    if (message.getIntegerParam() == 1)
        LoadEffectsBinaryInto("effects\\TankEffects.pbi", std::string());
    // Stops the effects before _sparkle is cleared below; DrawSweep adds a new one when its time
    // comes.
    _sparkleEffects.StopAll();
    for (Letter& letter : _letters)
    {
        letter.phase = 1;
        letter.clock = -letter.pause;
        letter.progress = 0.0f;
        letter.Update(0.0f);
    }
    _tank.progress = 0.0f;
    _tank.phase = 1;
    _tank.signal = false;
    _tank.delayTimer = _tank.delay;
    _waterTime = 0.0f;
    _bubbles.clear();
    _animationTime = 0.0f;
    _visibility = 1.0f;
    _sparkle = nullptr;
    // A negative timer is a wait: the first bubble comes after 2 s.
    _bubbleTimer = -2.0f;
    _running = 1;
    MM::AudioManager& audio = MM::AudioManager::Instance();
    // Stops the sound of an earlier start that is still playing, so that two do not overlap.
    if (_soundChannel >= 0 && audio.IsPlaying(_soundChannel))
        audio.StopSample(_soundChannel);
    _soundChannel = audio.PlaySample("LogoAppear", false, 1.0f, 1.0f, false);
    // The shadow stays hidden for half a second and is full after 1.5 s, as Update adds plain
    // seconds.
    _shadowAlpha = -0.5f;
    // A step of zero time fills the render targets, so the first Draw already has them.
    Update(0.0f);
    WriteMessage("Pelagor3DPanel: the logo starts with " + std::to_string(_letters.size()) + " letters");
}

void Pelagor3DPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if (message.is("Init", "Pelagor3DPanel") || message.getPublisher() == "Set_STATE_APPEARANCE")
        Start(message);
}

void Pelagor3DPanel::Update(float dt)
{
    if (!_running)
        return;
    _animationTime += _globalScale * dt;
    _shadowAlpha = std::min(_shadowAlpha + dt, 1.0f);
    // Fades the whole logo out in half a second. Only Start brings the visibility back to 1.
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        _visibility = std::max(_visibility - 2.0f * dt, 0.0f);
    for (Letter& letter : _letters)
        letter.Update(dt);
    _tank.Update(dt);
    // Answers the signal the tank's Draw gave in an earlier frame, and clears it so the letters
    // wobble only once.
    if (_tank.signal && _tank.phase == 2)
    {
        _tank.signal = false;
        for (Letter& letter : _letters)
            if (letter.number == 1)
                letter.Wobble(0.3f, 0.75f);
    }
    if (!_lowQuality && Render::device)
    {
        if (!_baseTarget)
            _baseTarget = Render::device->CreateRenderTarget(1024, 350, true, false, false, 0);
        if (_baseTarget)
        {
            Render::device->BeginRenderTo(_baseTarget, Color(0, 0, 0, 0));
            Render::device->PushMatrix();
            // Shifts the strip of screen that begins at y 428 down to the target's bottom.
            // DrawWaterLayer lays it back at 428, so the two numbers must change together.
            Render::device->Translate(math::Vector3(0.0f, -428.0f, 0.0f));
            for (const Letter& letter : _letters)
                letter.Draw(2, _waterTime);
            Render::device->PopMatrix();
            Render::device->EndRenderTo();
        }
    }
    for (size_t i = 0; i < _bubbles.size();)
    {
        _bubbles[i].Update(dt * 0.5f, _waterTime);
        // Erasing moves the next bubble into slot i, so the index advances only when nothing was
        // removed.
        if (_bubbles[i].finished)
            _bubbles.erase(_bubbles.begin() + long(i));
        else
            ++i;
    }
    // At most one bubble is made per update, then the timer waits 0.1 to 0.2 s. With a life of 2 s
    // about 10 to 20 bubbles exist at a time.
    _bubbleTimer += dt;
    if (_bubbleTimer > 0.0f)
    {
        WaterBubble bubble;
        Render::Texture* picture = Common().bubble;
        const float hw = picture ? float(picture->GetImageRect().width) / 2.0f : 0.0f;
        const float hh = picture ? float(picture->GetImageRect().height) / 2.0f : 0.0f;
        bubble.baseX = 800.0f * RandomUnit() + hw;
        // Starts below the target's lower edge, so the bubble rises into view instead of appearing
        // in it.
        bubble.baseY = -(50.0f + 20.0f * RandomUnit()) + hh;
        bubble.scale = 0.05f + 0.06f * RandomUnit();
        bubble.baseAlpha = 0.2f + 0.3f * RandomUnit();
        bubble.phase = 6.28f * RandomUnit();
        _bubbles.push_back(bubble);
        _bubbleTimer = -(0.1f + 0.1f * RandomUnit());
    }
    _waterTime += 0.25f * dt;
    // Comes after the bubbles and _waterTime have moved, so the target shows this update's state.
    if (!_lowQuality && Render::device)
        DrawIntoTargets();
}

// The water layer: the letters' base, the scrolling water over it and the rising bubbles added on.
void Pelagor3DPanel::DrawIntoTargets()
{
    Render::RenderDeviceInterface& device = *Render::device;
    if (!_waterTarget)
        _waterTarget = device.CreateRenderTarget(800, 200, true, false, false, 0);
    if (!_waterTarget)
        return;
    device.BeginRenderTo(_waterTarget, Color(0, 0, 0, 0));
    device.PushMatrix();
    // This target covers the screen from x 100 and y 488, which is 100 to the right of the base
    // layer's strip and 60 above it; DrawWaterLayer subtracts the same 100 and 60.
    device.Translate(math::Vector3(-100.0f, -488.0f, 0.0f));
    for (const Letter& letter : _letters)
        letter.Draw(2, _waterTime);
    device.PopMatrix();
    if (_waterTexture)
    {
        _waterTexture->Bind(0, 0);
        // The picture is repeated twice across the 800 pixels and scrolls by one repeat in 4 s.
        Render::DrawRect(0.0f, 0.0f, 800.0f, 200.0f, _waterTime, _waterTime + 2.0f, 0.0f, 1.0f);
    }
    device.SetBlendMode(2);
    DrawBubbles();
    // The blend mode belongs to the device, so it is set back before anything else is drawn.
    device.SetBlendMode(0);
    device.EndRenderTo();
}

void Pelagor3DPanel::DrawBubbles() const
{
    Render::Texture* picture = Common().bubble;
    if (!picture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const IRect r = picture->GetImageRect();
    for (const WaterBubble& bubble : _bubbles)
    {
        // A bubble keeps its full baseAlpha until progress 0.6 and is gone at 0.8, so its removal
        // at 1 is not seen.
        Render::BeginAlpha(math::Clamp(0.0f, 1.0f, 4.0f - 5.0f * bubble.progress) * bubble.baseAlpha);
        device.PushMatrix();
        device.Translate(math::Vector3(bubble.x, bubble.y, 0.0f));
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 10.0f * std::sin(12.0f * bubble.phase));
        // Width and height pulse against each other by up to 5 percent of the scale, and the
        // height is flattened to 0.7.
        const float k = std::sin(11.0f * bubble.phase) * bubble.scale * 0.05f;
        device.Scale(bubble.scale + k, 0.7f * (bubble.scale - k), 1.0f);
        picture->DrawIPoint(IPoint(-r.width / 2, -r.height / 2));
        device.PopMatrix();
        Render::EndAlpha();
    }
}

// The base layer's target laid at its place, with the water's target on the second stage when
// the device can (the water then shows in the letters' shape).
void Pelagor3DPanel::DrawWaterLayer()
{
    Render::RenderDeviceInterface& device = *Render::device;
    // The caller has checked _baseTarget, but _waterTarget may still be null, and then the base
    // layer is drawn alone.
    const bool multitexturing = GameWidgets::GetGlobalBool("UseMultitexturing", false) && _waterTarget;
    const float w1 = float(_baseTarget->width), h1 = float(_baseTarget->height);
    FRect base(0.0f, 1.0f, 0.0f, 1.0f);
    _baseTarget->ScaleTexCoords(base);
    FRect water(0.0f, 1.0f, 0.0f, 1.0f);
    if (multitexturing)
    {
        const float w2 = float(_waterTarget->width), h2 = float(_waterTarget->height);
        const float hw = _waterTexture ? float(_waterTexture->GetImageRect().height) : h2;
        water = FRect(-100.0f / w2, (w1 - 100.0f) / w2, -60.0f / h2, (h1 - 60.0f) / (hw > 0.0f ? hw : h2));
        _waterTarget->ScaleTexCoords(water);
        device.BindRenderTarget(_baseTarget, 0, 2);
        device.BindRenderTarget(_waterTarget, 1, 512);
    }
    else
    {
        device.BindRenderTarget(_baseTarget, 0, 0);
    }
    Render::DrawRectTexCoords(0.0f, 428.0f, w1, h1, base.xStart, base.xEnd, base.yStart, base.yEnd, water.xStart,
                              water.xEnd, water.yStart, water.yEnd);
    // Stage 0 alone again: the second stage must not stay on for what is drawn next.
    device.BindRenderTarget(_baseTarget, 0, 0);
    device.UnbindTextures(false);
}

// Reveals the logo picture from left to right behind a pointed front edge, with a sparkle effect
// travelling along it. Both run on _animationTime, but each has its own pause and scale, so they
// are kept together only by the values in collect_info.
void Pelagor3DPanel::DrawSweep()
{
    Render::RenderDeviceInterface* device = Render::device;
    const float g = float(_logoRect.height) / 2.0f;
    // Runs from 0 to 1 over the sparkle's trip: a pause of 1 and a scale of 0.5 make it last from
    // 1 s to 3 s.
    const float e = (_animationTime - _effectPause) * _effectScale;
    if (e > 0.0f)
    {
        // The upper limit keeps a new effect from being added once the trip is over and _sparkle
        // has been cleared below.
        if (!_sparkle && e < 1.0f)
        {
            _sparkle = _sparkleEffects.AddEffect("LogoCollect");
            if (_sparkle)
                _sparkle->Reset();
        }
        if (auto* particles = dynamic_cast<ParticleEffect*>(_sparkle))
            particles->SetPosition(
                FPoint(float(_logoPosition.x) + e * _effectLength - _effectOffset, float(_logoPosition.y) + g));
        if (_sparkle && e > 1.0f)
        {
            // Its last particles go on dying out of sight, past the logo's right.
            _sparkle->Finish();
            if (auto* particles = dynamic_cast<ParticleEffect*>(_sparkle))
                particles->SetPosition(FPoint(float(_logoPosition.x) + e * _effectLength - _effectOffset + 1000.0f,
                                              float(_logoPosition.y) + g));
            _sparkle = nullptr;
        }
    }
    if (!_logoTexture)
        return;
    // The revealed share of the width. At or below 0 nothing is drawn, and above 1 the plain
    // picture replaces the quads.
    const float m = (_animationTime - _collectPause) * _collectTimeScale;
    if (m > 1.0f)
    {
        _logoTexture->DrawIPoint(_logoPosition);
        return;
    }
    if (m <= 0.0f)
        return;
    const float width = float(_logoRect.width);
    // The length of the pointed front as a share of the logo's width; the test keeps a missing
    // picture from dividing by zero.
    const float t = width > 0.0f ? _wedge / width : 1.0f;
    _logoTexture->Bind(0, 0);
    device->PushMatrix();
    // Stretches the logo sideways by up to a tenth about a point 200 pixels left of its edge. The
    // sine is zero at both ends, so the picture does not jump when the plain drawing takes over.
    device->Translate(math::Vector3(float(_logoPosition.x) - 200.0f, float(_logoPosition.y), 0.0f));
    device->Scale(1.0f + 0.1f * std::sin(PI * ease(m, 0.3f, 0.3f)), 1.0f, 1.0f);
    device->Translate(math::Vector3(200.0f, 0.0f, 0.0f));
    // The front grows during the first t of the reveal (f from 0 to 1) and closes during the last
    // t (d from 0 to 1). With t 0.25, m 0.1 gives f 0.4 and d 0, and m 0.9 gives f 1 and d 0.6.
    const float f = std::min(m / t, 1.0f);
    const float d = std::max((m - 1.0f + t) / t, 0.0f);
    // Half the height of the revealed part's right edge: 1.2 times the normal half height in
    // mid-sweep, and exactly normal when d reaches 1.
    const float i = f * g * (1.0f + 0.2f * (1.0f - d));
    const float p3 = 1.2f * g * d;
    const float p2 = i * (1.0f - d);
    // The share of the texture reached by the tip: with t 0.25, m 0.5 gives 0.75. At m 1 it equals
    // m, so the front has no width left.
    const float mm = m + (1.0f - d) * f * t;
    auto v3 = [](float x, float y) { return math::Vector3(x, y, 0.0f); };
    // The part already revealed, from the logo's full left side to the flared edge at m.
    Render::DrawQuad(v3(0, 0), v3(width * m, g - i), v3(0, 2 * g), v3(width * m, g + i), 0.0f, m, 0.0f, 1.0f);
    // This quad and the next are the halves of the front, meeting on the middle line. While d is 0
    // their far side has no height, so they form a point; it opens as d grows.
    Render::DrawQuad(v3(width * m, g - i), v3(width * mm + p2, g - p3), v3(width * m, g), v3(width * mm + p2, g), m, mm,
                     0.0f, 0.5f);
    Render::DrawQuad(v3(width * m, g + i), v3(width * mm + p2, g + p3), v3(width * m, g), v3(width * mm + p2, g), m, mm,
                     1.0f, 0.5f);
    device->PopMatrix();
}

// Draws from back to front: shadow, sweep, sparkles, tank, then the letters' back, base and front.
// The outer alpha is held around all of it, so the fade-out takes in every part.
void Pelagor3DPanel::Draw(IPoint&, float)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!_running || !device)
        return;
    Render::BeginAlpha(_visibility);
    if (_shadowAlpha > 0.0f && _shadowTexture)
    {
        Render::BeginAlpha(_shadowAlpha);
        device->PushMatrix();
        device->Translate(_shadowPosition);
        device->ScaleUniform(4.0f);
        _shadowTexture->DrawIPoint(IPoint(0, 0));
        device->PopMatrix();
        Render::EndAlpha();
    }
    GameInfo* info = GameInfo::Current();
    if (info && info->collectorsEdition && GameWidgets::GetGlobalString("publisher", "") != "vexno")
        DrawSweep();
    _sparkleEffects.Draw();
    _tank.Draw(_waterTime);
    for (const Letter& letter : _letters)
        letter.Draw(1, _waterTime);
    // Without render targets the base layer is drawn as it is, and the water is not shown.
    if (_lowQuality || !_baseTarget)
        for (const Letter& letter : _letters)
            letter.Draw(2, _waterTime);
    else
        DrawWaterLayer();
    for (const Letter& letter : _letters)
        letter.Draw(3, _waterTime);
    Render::EndAlpha();
}
