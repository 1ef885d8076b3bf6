/*
 * Animates a panel in and out with splines read from XML. Load fills one spline set for the
 * appearance and one for the disappearance; AcceptMessage and Update move the state, and Update
 * advances the clocks held in the sets' descriptions. BeginDraw turns the current values into a
 * matrix and an alpha around the subclass's Draw, while GetAppearanceTransform builds the matching
 * matrix for points. A finished disappearance does not change the state by itself: the owner
 * learns of it from IsDisappearanceFinished.
 */
#include "game/widgets/Panel.h"

#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

#include <algorithm>
#include <cstdio>

namespace
{
// "%f"; text that does not parse gives 0.
float FloatAttr(const TiXmlElement* element, const char* name, float fallback)
{
    const char* text = element->Attribute(name);
    if (!text)
        return fallback;
    float value = 0.0f;
    return std::sscanf(text, "%f", &value) == 1 ? value : 0.0f;
}

// A missing duration becomes 0, which makes the track a jump instead of a motion. The easing
// values are read only when easing is on and are held within 0 to 1.
Panel::SplineDescriptionPtr ReadDescription(const TiXmlElement* element)
{
    Panel::SplineDescriptionPtr description(new Panel::SplineDescription());
    description->duration = FloatAttr(element, "duration", 0.0f);
    description->shiftX = FloatAttr(element, "shiftX", 0.0f);
    description->shiftY = FloatAttr(element, "shiftY", 0.0f);
    description->useEasing = Xml::ElemBoolAttrOr(element, "useEasing", false);
    description->delay = FloatAttr(element, "delay", 0.0f);
    if (description->useEasing)
    {
        description->easeA = math::Clamp(0.0f, 1.0f, FloatAttr(element, "easeA", 0.0f));
        description->easeB = math::Clamp(0.0f, 1.0f, FloatAttr(element, "easeB", 0.0f));
    }
    return description;
}

// Reads up to four tracks whose element names start with the prefix, such as
// "appearancePosSpline". Points carry no time; the description's progress runs over the whole
// path. A track element without points still leaves a description, so callers test for keys
// separately. Keys are appended, so the set must be empty on entry.
void ReadSplines(const TiXmlElement* element, const std::string& prefix, Panel::SplineSet& set)
{
    if (const TiXmlElement* pos = element->FirstChildElement((prefix + "PosSpline").c_str()))
    {
        set.posDescription = ReadDescription(pos);
        for (const TiXmlElement* p = pos->FirstChildElement("point"); p; p = p->NextSiblingElement("point"))
            set.pos.addKey(FPoint(FloatAttr(p, "x", 0.0f), FloatAttr(p, "y", 0.0f)));
        if (set.pos.getSectors() >= 0)
            set.pos.CalculateGradient(false);
    }
    if (const TiXmlElement* angle = element->FirstChildElement((prefix + "AngleSpline").c_str()))
    {
        set.angleDescription = ReadDescription(angle);
        for (const TiXmlElement* p = angle->FirstChildElement("point"); p; p = p->NextSiblingElement("point"))
            set.angle.addKey(FloatAttr(p, "angle", 0.0f));
        if (set.angle.getSectors() >= 0)
            set.angle.CalculateGradient(false);
    }
    if (const TiXmlElement* size = element->FirstChildElement((prefix + "SizeSpline").c_str()))
    {
        set.sizeDescription = ReadDescription(size);
        for (const TiXmlElement* p = size->FirstChildElement("point"); p; p = p->NextSiblingElement("point"))
        {
            // One "size" serves both axes. Otherwise a missing "sizeX" or "sizeY" counts as 0, not
            // 1. Both splines get a key in either case, which is why testing sizeX for keys is
            // enough elsewhere.
            if (p->Attribute("size"))
            {
                const float value = FloatAttr(p, "size", 0.0f);
                set.sizeX.addKey(value);
                set.sizeY.addKey(value);
            }
            else
            {
                set.sizeX.addKey(FloatAttr(p, "sizeX", 0.0f));
                set.sizeY.addKey(FloatAttr(p, "sizeY", 0.0f));
            }
        }
        if (set.sizeX.getSectors() >= 0)
            set.sizeX.CalculateGradient(false);
        if (set.sizeY.getSectors() >= 0)
            set.sizeY.CalculateGradient(false);
    }
    if (const TiXmlElement* alpha = element->FirstChildElement((prefix + "AlphaSpline").c_str()))
    {
        set.alphaDescription = ReadDescription(alpha);
        for (const TiXmlElement* p = alpha->FirstChildElement("point"); p; p = p->NextSiblingElement("point"))
            set.alpha.addKey(math::Clamp(0.0f, 1.0f, FloatAttr(p, "alpha", 0.0f)));
        if (set.alpha.getSectors() >= 0)
            set.alpha.CalculateGradient(false);
    }
}

// A negative sector count is taken as the sign of a spline without keys.
template <class T> bool HasKeys(const SplinePath<T>& spline)
{
    return spline.getSectors() >= 0;
}

// Call it only for a spline with keys. ReadSplines creates the description before it adds keys, so
// a track with keys has one.
template <class T> T ValueOf(const SplinePath<T>& spline, const Panel::SplineDescriptionPtr& description)
{
    return spline.getGlobalFrame(description ? description->GetProgress() : 0.0f);
}

// A reset sets the clocks to 0 and ignores delta; a negative delta runs them backwards. Times are
// not clamped here, which keeps the tracks in step: if one of duration 0.5 and one of 1.0 turn
// back at time 0.9, the shorter one stays at its end for 0.4 seconds before it moves.
void ForEachDescription(Panel::SplineSet& set, float delta, bool reset)
{
    for (Panel::SplineDescriptionPtr* d :
         {&set.posDescription, &set.angleDescription, &set.sizeDescription, &set.alphaDescription})
    {
        if (*d)
            (*d)->time = reset ? 0.0f : (*d)->time + delta;
    }
}

// Each existing description is past its end (or times a spline without keys); true when none.
bool AllFinished(const Panel::SplineSet& set, bool backwards)
{
    const std::pair<const Panel::SplineDescriptionPtr*, bool> parts[] = {{&set.posDescription, HasKeys(set.pos)},
                                                                         {&set.angleDescription, HasKeys(set.angle)},
                                                                         {&set.sizeDescription, HasKeys(set.sizeX)},
                                                                         {&set.alphaDescription, HasKeys(set.alpha)}};
    for (const auto& part : parts)
    {
        const Panel::SplineDescriptionPtr& d = *part.first;
        if (!d || !part.second)
            continue;
        // Backwards, the end is a clock back at about zero; the small margin also accepts a clock
        // that was just reset to 0.
        if (backwards ? !(d->time < 0.001f) : !(d->time > d->duration))
            return false;
    }
    return true;
}

void ClearSet(Panel::SplineSet& set)
{
    set = Panel::SplineSet();
}
} // namespace

// With delay 0.2 and duration 0.5, time 0.45 gives a progress of 0.5 before easing. A duration of
// 0 is not divided by: progress steps from 0 to 1 when the delay is reached.
float Panel::SplineDescription::GetProgress() const
{
    const float p =
        duration > 0.0f ? math::Clamp(0.0f, 1.0f, (time - delay) / duration) : (time >= delay ? 1.0f : 0.0f);
    return useEasing ? ease(p, easeA, easeB) : p;
}

Panel::Panel(int drawPriority) : _drawPriority(drawPriority) {}

Panel::~Panel() = default;

void Panel::SetSounds(const std::string& appearance, const std::string& disappearance)
{
    _appearanceSound = appearance;
    _disappearanceSound = disappearance;
}

// Puts the panel at the start of its appearance without playing the sound. A null element leaves
// it without splines, at position (0, 0) and with the rectangle it had.
void Panel::Load(const TiXmlElement* element)
{
    _state = STATE_APPEARANCE;
    _position = IPoint(0, 0);
    // ReadSplines appends keys, so without clearing, a second Load would lengthen the old paths.
    ClearSet(_appearance);
    ClearSet(_disappearance);
    if (!element)
        return;
    int x = 0;
    int y = 0;
    // The position is taken only when both coordinates are present; one alone is ignored.
    if (element->Attribute("x") && element->Attribute("y"))
    {
        std::sscanf(element->Attribute("x"), "%d", &x);
        std::sscanf(element->Attribute("y"), "%d", &y);
        _position = IPoint(x, y);
    }
    if (const TiXmlElement* rect = element->FirstChildElement("rect"))
    {
        int rx = 0, ry = 0, w = 0, h = 0;
        if (rect->Attribute("x"))
            std::sscanf(rect->Attribute("x"), "%d", &rx);
        if (rect->Attribute("y"))
            std::sscanf(rect->Attribute("y"), "%d", &ry);
        if (rect->Attribute("width"))
            std::sscanf(rect->Attribute("width"), "%d", &w);
        if (rect->Attribute("height"))
            std::sscanf(rect->Attribute("height"), "%d", &h);
        // The element gives the rectangle's centre: x = 100 with width 60 makes the left edge 70.
        // Without a "rect" element the previous rectangle stays.
        _rect = IRect(rx - w / 2, ry - h / 2, w, h);
    }
    ReadSplines(element, "appearance", _appearance);
    ReadSplines(element, "disappearance", _disappearance);
}

// A shown panel has no group and is drawn untransformed, so an appearance that does not end at
// shift 0, angle 0, size 1 and alpha 1 makes a visible jump when the state changes.
bool Panel::HasGroup() const
{
    return _state == STATE_APPEARANCE || _state == STATE_BACKWARDS || _state == STATE_DISAPPEARANCE;
}

// Running backwards reuses the appearance set. The shown state gets that set too, so ask HasGroup
// first.
const Panel::SplineSet& Panel::CurrentGroup() const
{
    return _state == STATE_DISAPPEARANCE ? _disappearance : _appearance;
}

// The drawing entry point: it wraps the virtual Draw in the current animation. The calls go
// position, angle, size, the reverse of the order in which they act on a point, and must agree
// with GetAppearanceTransform.
void Panel::BeginDraw(IPoint& offset, float factor)
{
    // Without a device Draw is still called, so a subclass must cope with a null device itself.
    if (!HasGroup() || !Render::device)
    {
        Draw(offset, factor);
        return;
    }
    const SplineSet& group = CurrentGroup();
    Render::device->PushMatrix();
    if (HasKeys(group.pos))
    {
        const FPoint value = ValueOf(group.pos, group.posDescription);
        Render::device->Translate(math::Vector3(value.x, value.y, 0.0f));
    }
    if (HasKeys(group.angle))
    {
        const float sx = group.angleDescription->shiftX;
        const float sy = group.angleDescription->shiftY;
        // Turns about the point (-shiftX, -shiftY) instead of the origin; the size below uses its
        // own shift in the same way.
        Render::device->Translate(math::Vector3(-sx, -sy, 0.0f));
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), ValueOf(group.angle, group.angleDescription));
        Render::device->Translate(math::Vector3(sx, sy, 0.0f));
    }
    if (HasKeys(group.sizeX))
    {
        const float sx = ValueOf(group.sizeX, group.sizeDescription);
        const float sy = ValueOf(group.sizeY, group.sizeDescription);
        // Nothing would be visible at zero size, so Draw is skipped, except while disappearing.
        // The matrix has to be popped before leaving, or the stack would stay one level too deep.
        if (_state != STATE_DISAPPEARANCE && (sx == 0.0f || sy == 0.0f))
        {
            Render::device->PopMatrix();
            return;
        }
        const float shiftX = group.sizeDescription->shiftX;
        const float shiftY = group.sizeDescription->shiftY;
        Render::device->Translate(math::Vector3(-shiftX, -shiftY, 0.0f));
        Render::device->Scale(sx, sy, 1.0f);
        Render::device->Translate(math::Vector3(shiftX, shiftY, 0.0f));
    }
    if (HasKeys(group.alpha))
    {
        // The keys were clamped on loading, but a smooth curve may leave 0 to 1 between them.
        Render::BeginAlpha(math::Clamp(0.0f, 1.0f, ValueOf(group.alpha, group.alphaDescription)));
        Draw(offset, factor);
        Render::EndAlpha();
    }
    else
    {
        Draw(offset, factor);
    }
    Render::device->PopMatrix();
}

// Subclasses put their content here; BeginDraw has already set the matrix and alpha.
void Panel::Draw(IPoint&, float) {}

bool Panel::MouseDown(IPoint&)
{
    return false;
}

void Panel::MouseMove(const IPoint&) {}

void Panel::MouseUp(const IPoint&) {}

void Panel::Update(float dt)
{
    switch (_state)
    {
    case STATE_APPEARANCE:
        ForEachDescription(_appearance, dt, false);
        {
            // Unlike AllFinished, this waits for descriptions without keys as well. A panel with
            // no descriptions becomes shown on its first Update.
            bool done = true;
            for (const SplineDescriptionPtr* d : {&_appearance.posDescription, &_appearance.angleDescription,
                                                  &_appearance.sizeDescription, &_appearance.alphaDescription})
            {
                if (*d && !((*d)->time > (*d)->duration))
                    done = false;
            }
            if (done)
                _state = STATE_SHOWN;
        }
        break;
    case STATE_DISAPPEARANCE:
        ForEachDescription(_disappearance, dt, false);
        break;
    case STATE_BACKWARDS:
        // The appearance clocks count down from wherever they stood, so the panel returns along
        // the path it came.
        ForEachDescription(_appearance, -dt, false);
        break;
    default:
        break;
    }
}

void Panel::Refresh() {}

bool Panel::HitTest(const IPoint&)
{
    return false;
}

void Panel::MouseWheel(int) {}

// Starts again from time 0, so a panel caught halfway out jumps to the first frame of its
// appearance.
void Panel::RestartAppearance()
{
    _state = STATE_APPEARANCE;
    GameWidgets::PlaySample(_appearanceSound);
    ForEachDescription(_appearance, 0.0f, true);
}

// The publisher field carries the command. "Set_STATE_APPEARANCE" acts only on a panel on its way
// out, while "Reset_STATE_APPEARANCE" also restarts a shown one; neither disturbs a running
// appearance.
void Panel::AcceptMessage(const Message& message)
{
    const std::string& name = message.getPublisher();
    if (name == "Set_STATE_APPEARANCE")
    {
        if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
            RestartAppearance();
    }
    else if (name == "Reset_STATE_APPEARANCE")
    {
        if (_state != STATE_APPEARANCE)
            RestartAppearance();
    }
    else if (name == "Set_STATE_DISAPPEARANCE")
    {
        if (_state == STATE_SHOWN)
        {
            _state = STATE_DISAPPEARANCE;
            GameWidgets::PlaySample(_disappearanceSound);
            ForEachDescription(_disappearance, 0.0f, true);
        }
        else if (_state == STATE_APPEARANCE)
        {
            // Hiding a panel that is still appearing reverses it: the clocks are kept, not reset,
            // and no sound is played. A panel already on its way out ignores the command.
            _state = STATE_BACKWARDS;
        }
    }
    else if (name == "Set_DISAPPEARED")
    {
        // Hides without motion: with the appearance clocks at 0 and the state backwards,
        // IsDisappearanceFinished is true at once and no sound is played.
        _state = STATE_BACKWARDS;
        ForEachDescription(_appearance, 0.0f, true);
        ForEachDescription(_disappearance, 0.0f, true);
    }
}

void Panel::UpdateContent(float) {}

// Stays true on later calls until a message or Load changes the state; a panel appearing or shown
// gives false.
bool Panel::IsDisappearanceFinished()
{
    if (_state == STATE_DISAPPEARANCE)
        return AllFinished(_disappearance, false);
    if (_state == STATE_BACKWARDS)
        return AllFinished(_appearance, true);
    return false;
}

int Panel::GetHoverState(const IPoint&)
{
    return 0;
}

float Panel::GetAppearanceLength() const
{
    float length = 0.0f;
    for (const SplineDescriptionPtr* d :
         {&_appearance.posDescription, &_appearance.angleDescription, &_appearance.sizeDescription,
          &_appearance.alphaDescription})
        if (*d)
            length = std::max(length, (*d)->delay + (*d)->duration);
    return length;
}

// Gives just the position track's value, without angle or size, and (0, 0) for a shown panel.
FPoint Panel::GetAppearanceShift()
{
    if ((_state == STATE_APPEARANCE || _state == STATE_BACKWARDS) && HasKeys(_appearance.pos))
        return ValueOf(_appearance.pos, _appearance.posDescription);
    if (_state == STATE_DISAPPEARANCE && HasKeys(_disappearance.pos))
        return ValueOf(_disappearance.pos, _disappearance.posDescription);
    return FPoint(0.0f, 0.0f);
}

// The matrix counterpart of BeginDraw for points: the leftmost factor acts first, so a point is
// scaled, then turned, then moved. Alpha has no part in it, and the zero-size case is not treated
// apart.
math::Matrix4 Panel::GetAppearanceTransform() const
{
    math::Matrix4 m;
    if (!HasGroup())
        return m;
    const SplineSet& group = CurrentGroup();
    math::Matrix4 a, b, c;
    if (HasKeys(group.sizeX))
    {
        const float sx = ValueOf(group.sizeX, group.sizeDescription);
        const float sy = ValueOf(group.sizeY, group.sizeDescription);
        const float shiftX = group.sizeDescription->shiftX;
        const float shiftY = group.sizeDescription->shiftY;
        // The shift is added, the size applied and the shift taken off again, so (-shiftX,
        // -shiftY) stays fixed. With shiftX = -100 and size 0.5, x = 140 becomes 40, then 20, then
        // 120.
        m = m * a.Translation(shiftX, shiftY, 0.0f) * b.Scaling(sx, sy, 1.0f) * c.Translation(-shiftX, -shiftY, 0.0f);
    }
    if (HasKeys(group.angle))
    {
        const float shiftX = group.angleDescription->shiftX;
        const float shiftY = group.angleDescription->shiftY;
        m = m * a.Translation(shiftX, shiftY, 0.0f) * b.RotationZ(ValueOf(group.angle, group.angleDescription)) *
            c.Translation(-shiftX, -shiftY, 0.0f);
    }
    if (HasKeys(group.pos))
    {
        const FPoint value = ValueOf(group.pos, group.posDescription);
        m = m * a.Translation(value.x, value.y, 0.0f);
    }
    return m;
}

// Treats the point as a row vector, with the translation in elements 12 and 13. The matrix is
// built anew on each call, so for many points it is cheaper to fetch it once.
FPoint Panel::TransformPoint(const FPoint& point) const
{
    const math::Matrix4 m = GetAppearanceTransform();
    return FPoint(point.x * m.m[0] + point.y * m.m[4] + m.m[12], point.x * m.m[1] + point.y * m.m[5] + m.m[13]);
}
