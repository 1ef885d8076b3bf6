/*
 * Supplies the random draws, interpolation, vector geometry, text formatting and timed delivery
 * that game objects share. The random functions and PeriodicEvent's intervals build on RandomUnit,
 * so its range of 0 up to but not including 1 carries their bounds. PeriodicEvent,
 * SmoothChangableFloat and DelayedMessages hold their own state and advance when their Update is
 * given the elapsed time. FindGameText goes through one replaceable lookup shared by the whole
 * program.
 */
#include "game/data/GameHelpers.h"

#include "Core/IGameInfo.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "platform/Random.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <rapidxml.hpp>

#include <cmath>
#include <cstring>

float RandomUnit()
{
    // Dividing by 32768, a power of two, is exact in float, so the largest draw, 32767, stays
    // below 1. The truncating draws below rely on that to keep inside their ranges.
    return static_cast<float>(Platform::Random()) / 32768.0f;
}

PeriodicEvent::PeriodicEvent(float minimum, float maximum, float firstDelay) : _minimum(minimum), _maximum(maximum)
{
    _timeLeft = firstDelay > 0.0f ? firstDelay : NextInterval();
}

float PeriodicEvent::NextInterval() const
{
    return _minimum + RandomUnit() * (_maximum - _minimum);
}

int PeriodicEvent::Update(float dt)
{
    // Firings past this many in one update are counted, not stepped through.
    constexpr int MAX_STEPPED_FIRINGS = 1000;
    // The overshoot is carried into the next interval, so no time is lost. With a fixed interval
    // of 2 s, 0.5 s left and dt 5, the time goes to -4.5, then -2.5, -0.5 and 1.5: three firings.
    // Exactly 0 does not fire yet.
    _timeLeft -= dt;
    int count = 0;
    while (_timeLeft < 0.0f)
    {
        const float interval = NextInterval();
        ++count;
        // Written as a negation so that a NaN interval also ends the loop.
        if (!(interval > 0.0f))
        {
            // A zero (or negative) interval would never catch up: fire once and start over.
            _timeLeft = 0.0f;
            break;
        }
        const float next = _timeLeft + interval;
        if (next == _timeLeft || count >= MAX_STEPPED_FIRINGS)
        {
            // An interval lost in the sum (1e-7 against 10 s) would never catch up either: the
            // rest of the time fires once per mean interval, and a fresh interval starts.
            const double mean = 0.5 * (double(_minimum) + double(_maximum));
            const double rest = mean > 0.0 ? -double(_timeLeft) / mean : 0.0;
            // The firing of this pass is already in count. With a fixed interval of 1 s and
            // -5000.5 s left, 999 steps lead to -4001.5; the thousandth firing is counted and
            // floor(4001.5) adds 4001, giving 5001, as stepping would.
            count = math::SaturatedInt(double(count) + std::floor(rest));
            _timeLeft = interval;
            break;
        }
        _timeLeft = next;
    }
    return count;
}

// The floor on the duration keeps the division in Update away from zero. Progress starts at 1, so
// a new object is at rest on its value until ChangeTo is called.
SmoothChangableFloat::SmoothChangableFloat(float value, float easeA, float easeB, float duration, bool restart)
    : _value(value), _target(value), _start(value), _easeA(math::Clamp(0.0f, 1.0f, easeA)),
      _easeB(math::Clamp(0.0f, 1.0f, easeB)), _duration(duration < 0.0001f ? 0.0001f : duration), _progress(1.0f),
      _restart(restart)
{
}

void SmoothChangableFloat::ChangeTo(float target)
{
    _target = target;
    // With _restart set, a call during a running change swaps just the target and keeps start and
    // progress. Otherwise the change begins anew from the value reached so far.
    if (_progress >= 1.0f || !_restart)
    {
        _start = _value;
        _progress = 0.0f;
    }
}

void SmoothChangableFloat::Update(float dt)
{
    _progress += dt / _duration;
    // Both ends assign the stored start or target itself, so a finished change holds the exact
    // target with no rounding left over.
    const float e = ease(math::Clamp(0.0f, 1.0f, _progress), _easeA, _easeB);
    if (e <= 0.0f)
        _value = _start;
    else if (e >= 1.0f)
        _value = _target;
    else
        _value = _start + e * (_target - _start);
}

void SmoothChangableFloat::SetValue(float v)
{
    _value = _start = _target = v;
    _progress = 1.0f;
}

float RandomFloat(float a, float b)
{
    return a + RandomUnit() * (b - a);
}

float RandomBetween(const float& a, const float& b)
{
    return a + RandomUnit() * (b - a);
}

int RandomInt(int a, int b)
{
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    // The + 1 makes the upper bound reachable: RandomInt(3, 1) has lo 1 and hi 3, truncates a draw
    // below 3 to 0, 1 or 2, and returns 1, 2 or 3.
    return lo + static_cast<int>(RandomUnit() * static_cast<float>(hi - lo + 1));
}

int RandomSign()
{
    // Draws below 0.5 truncate to 0 and give 1; the others give -1.
    return static_cast<int>(RandomUnit() * 2.0f) != 0 ? -1 : 1;
}

math::Vector3 RandomPointOnSphere()
{
    const float a = RandomUnit() * 2.0f * math::PI;
    const math::Vector3 v(std::cos(a), 0.0f, std::sin(a));
    // The tilt runs from -45 to just under 45 degrees about a horizontal axis square to v, so the
    // points form a band around the horizon and the poles are not reached.
    const float b = -math::PI / 4.0f + RandomUnit() * math::PI / 2.0f;
    math::Vector3 axis;
    v.Cross(axis, math::Vector3(0.0f, 1.0f, 0.0f));
    math::Matrix4 turn;
    turn.RotationAxis(axis, b);
    math::Vector3 result = v.TransformNormal(turn);
    result.Normalize();
    return result;
}

unsigned RandomIndex(unsigned n)
{
    // An n of 0 also returns 0, so a caller picking from a container must rule out an empty one
    // first.
    return static_cast<unsigned>(RandomUnit() * static_cast<float>(n));
}

int LerpInt(int a, int b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    // The cast truncates toward zero, so the result leans to a from either side: at t 0.39, 0 to
    // 10 gives 3 and 10 to 0 gives 7.
    return a + static_cast<int>(t * static_cast<float>(b - a));
}

Color LerpColor(const Color& a, const Color& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return Color(static_cast<uint8_t>(LerpInt(a.red, b.red, t)), static_cast<uint8_t>(LerpInt(a.green, b.green, t)),
                 static_cast<uint8_t>(LerpInt(a.blue, b.blue, t)), static_cast<uint8_t>(LerpInt(a.alpha, b.alpha, t)));
}

math::Vector3 LerpVector3(const math::Vector3& a, const math::Vector3& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return a + (b - a) * t;
}

float PowInt(float x, int n)
{
    // An n of 0 or below skips the loop and gives 1.
    float result = 1.0f;
    for (int i = 0; i < n; ++i)
        result *= x;
    return result;
}

math::Vector3 PolarToCartesian(float angle, float radius, float pitch, float sign)
{
    // The sign turns the circle the other way but leaves the height alone, as z uses the unflipped
    // angle. A growing angle therefore traces a helix.
    const float e = sign >= 0.0f ? angle : -angle;
    return math::Vector3(radius * std::cos(e), radius * std::sin(e), angle * pitch);
}

math::Vector3 Vector3XZ(const math::Vector3& v)
{
    return math::Vector3(v.x, 0.0f, v.z);
}

float SafeAngleBetween(const math::Vector3& a, const math::Vector3& b, float fallback)
{
    // A zero-length vector makes this 0/0, a NaN, which returns the fallback. The clamp below is
    // for rounding: a cosine a hair above 1 would make acos return NaN.
    const float d = a.Dot(b) / (b.Length() * a.Length());
    if (std::isnan(d) || std::isinf(d))
        return fallback;
    return std::acos(math::Clamp(-1.0f, 1.0f, d));
}

math::Matrix4 MatrixRotationBetween(const math::Vector3& from, const math::Vector3& to,
                                    const math::Vector3& fallbackAxis, bool angleGiven, float angle)
{
    const float a = angleGiven ? angle : SafeAngleBetween(from, to, 0.0f);
    math::Vector3 axis;
    from.Cross(axis, to);
    axis.Normalize();
    math::Matrix4 result;
    // Parallel and opposite vectors have a zero cross product and so no axis of their own. The
    // angle tells them apart: near pi the turn goes about fallbackAxis, near 0 no turn is applied.
    if (std::isnan(axis.x) || std::isnan(axis.y) || std::isnan(axis.z))
    {
        if (a > math::HALF_PI)
            result.RotationAxis(fallbackAxis, a);
        return result;
    }
    result.RotationAxis(axis, a);
    return result;
}

math::Matrix4 MatrixForDirection(const math::Vector3& direction)
{
    // The turn is split into a heading about Y and a tilt from that heading to the direction,
    // whose axis is horizontal, so no roll comes in. A vertical direction has no heading and takes
    // +Z.
    math::Vector3 h(direction.x, 0.0f, direction.z);
    if (h.Length() < 0.00001f)
        h = math::Vector3(0.0f, 0.0f, 1.0f);
    const math::Vector3 up(0.0f, 1.0f, 0.0f);
    return MatrixRotationBetween(math::Vector3(0.0f, 0.0f, 1.0f), h, up, false, 0.0f) *
           MatrixRotationBetween(h, direction, up, false, 0.0f);
}

math::Vector3 LinePlaneIntersection(const math::Vector3& normal, const math::Vector3& planePoint,
                                    const math::Vector3& a, const math::Vector3& b)
{
    // The line must not be parallel to the plane, as the divisor is then 0. A t outside 0 to 1 is
    // a point beyond the a-b segment and is returned too.
    const float t = normal.Dot(planePoint - a) / normal.Dot(b - a);
    return a + (b - a) * t;
}

namespace
{
std::function<bool(const std::string&, std::string&)>& TextLookupSlot()
{
    // A function-local static is built at first use, so the slot is ready even when called during
    // static initialisation.
    static std::function<bool(const std::string&, std::string&)> lookup;
    return lookup;
}
} // namespace

bool FindGameText(const std::string& id, std::string& text)
{
    // An installed lookup has the last word: when it returns false the registry is not asked.
    if (TextLookupSlot())
        return TextLookupSlot()(id, text);
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (!registry.IsTextExists(id))
        return false;
    text = registry.GetText(id).GetSourceText();
    return true;
}

void SetGameTextLookup(std::function<bool(const std::string& id, std::string& text)> lookup)
{
    TextLookupSlot() = std::move(lookup);
}

bool StringsEqual(const char* a, const char* b)
{
    // A null equals nothing, another null included.
    return a && b && std::strcmp(a, b) == 0;
}

std::string FormatThousands(int n, const std::string& separator)
{
    const std::string digits = std::to_string(n);
    const size_t first = (n < 0) ? 1 : 0;
    std::string result;
    int counted = 0;
    // Digits are put in from the right, with a separator before the fourth, seventh and so on:
    // 1234567 with "," becomes "1,234,567". The sign stays out of the count, so -123456 gives
    // "-123,456".
    for (size_t i = digits.size(); i-- > first;)
    {
        if (counted > 0 && counted % 3 == 0)
            result.insert(0, separator);
        result.insert(result.begin(), digits[i]);
        ++counted;
    }
    if (first)
        result.insert(result.begin(), '-');
    return result;
}

std::string FormatThousands(int n)
{
    IGameInfo* info = IGameInfo::Instance();
    return FormatThousands(n, info ? info->getGlobalString("thousand_separator", "") : std::string());
}

math::Vector3 ReadVector3(const TiXmlElement* element)
{
    return math::Vector3(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f),
                         Xml::ElemFloatAttrOr(element, "z", 0.0f));
}

math::Vector3 ReadVector3(const rapidxml::xml_node<char>* node)
{
    return math::Vector3(Xml::NodeFloatAttrOr(node, "x", 0.0f), Xml::NodeFloatAttrOr(node, "y", 0.0f),
                         Xml::NodeFloatAttrOr(node, "z", 0.0f));
}

void WriteVector3Vars(const math::Vector3& v, Message& message, const std::string& name)
{
    message.getVariables().setFloat(name + "X", v.x);
    message.getVariables().setFloat(name + "Y", v.y);
    message.getVariables().setFloat(name + "Z", v.z);
}

math::Vector3 ReadVector3Vars(const Message& message, const std::string& name)
{
    const VariableSet& vars = message.getVariables();
    // Looks for the name first, so a component missing from the message reads as 0.
    auto read = [&vars](const std::string& n) { return vars.findName(n) ? vars.getFloat(n) : 0.0f; };
    return math::Vector3(read(name + "X"), read(name + "Y"), read(name + "Z"));
}

void DelayedMessages::Add(const Message& message, const std::string& layer, const std::string& widget, float delay)
{
    _entries.push_back(Entry{message, layer, widget, delay});
}

void DelayedMessages::Update(float dt)
{
    for (auto it = _entries.begin(); it != _entries.end();)
    {
        it->timeLeft -= dt;
        if (it->timeLeft > 0.0f)
        {
            ++it;
            continue;
        }
        // Copied and erased before delivery, so the entry is already gone while the widget runs. A
        // handler may call Add: inserting into a std::list leaves the iterator valid.
        const Entry entry = *it;
        it = _entries.erase(it);
        Core::GUIManager& manager = Core::GetGUIManager();
        // When the layer or widget is missing at this moment the message is dropped, not kept for
        // a later try.
        if (manager.isLayerLoaded(entry.layer))
        {
            Layer* layer = manager.getLayer(entry.layer);
            GUI::Widget* widget = layer ? layer->getWidget(entry.widget) : nullptr;
            if (widget)
                widget->AcceptMessage(entry.message);
        }
    }
}
