#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/Message.h"
#include "Core/math/Matrix4.h"
#include "Core/math/SmoothChangable.h"
#include "Core/math/Vector3.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <list>
#include <string>

class TiXmlElement;
namespace rapidxml
{
template <class Ch> class xml_node;
}

// Small value types and free functions the game's objects share. Random draws come from the
// 15-bit platform generator: r = rand() / 32768, in [0, 1).

// rand() / 32768.
float RandomUnit();

// Fires at random intervals between a minimum and a maximum. Held by shared pointer.
class PeriodicEvent
{
  public:
    // The first delay when above 0, else a random interval.
    PeriodicEvent(float minimum, float maximum, float firstDelay);
    // Fires every interval.
    explicit PeriodicEvent(float interval) : PeriodicEvent(interval, interval, interval) {}
    // The number of firings during dt. An interval of 0 fires once per update, never endlessly.
    int Update(float dt);
    void SetTimeLeft(float seconds) { _timeLeft = seconds; }
    float GetTimeLeft() const { return _timeLeft; }

  private:
    float NextInterval() const;

    float _timeLeft;
    float _minimum;
    float _maximum;
};
typedef boost::shared_ptr<PeriodicEvent> PeriodicEventPtr;

// SmoothChangable for float with the duration fourth; its progress runs on past 1 and the ease
// curve sees it clamped.
class SmoothChangableFloat
{
  public:
    SmoothChangableFloat(float value, float easeA, float easeB, float duration, bool restart);
    void ChangeTo(float target);
    void Update(float dt);
    float GetValue() const { return _value; }
    bool IsChanging() const { return _progress < 1.0f; }
    void SetValue(float v);

  private:
    float _value;
    float _target;
    float _start;
    float _easeA;
    float _easeB;
    float _duration;
    float _progress;
    bool _restart;
};

float RandomFloat(float a, float b);
float RandomBetween(const float& a, const float& b);
// A whole number in the closed range between the smaller and the larger bound.
int RandomInt(int a, int b);
int RandomSign();
math::Vector3 RandomPointOnSphere();
// 0..n-1.
unsigned RandomIndex(unsigned n);

int LerpInt(int a, int b, float t);
Color LerpColor(const Color& a, const Color& b, float t);
math::Vector3 LerpVector3(const math::Vector3& a, const math::Vector3& b, float t);

float PowInt(float x, int n);
math::Vector3 PolarToCartesian(float angle, float radius, float pitch, float sign);
math::Vector3 Vector3XZ(const math::Vector3& v);
float SafeAngleBetween(const math::Vector3& a, const math::Vector3& b, float fallback);
math::Matrix4 MatrixRotationBetween(const math::Vector3& from, const math::Vector3& to,
                                    const math::Vector3& fallbackAxis, bool angleGiven, float angle);
math::Matrix4 MatrixForDirection(const math::Vector3& direction);
// A + t (B - A) with t = N.(Q - A) / N.(B - A).
math::Vector3 LinePlaneIntersection(const math::Vector3& normal, const math::Vector3& planePoint,
                                    const math::Vector3& a, const math::Vector3& b);

// The text of an id in the text tables; false (and text untouched) when there is none. Tests
// replace the lookup; an empty function restores the resource registry's.
bool FindGameText(const std::string& id, std::string& text);
void SetGameTextLookup(std::function<bool(const std::string& id, std::string& text)> lookup);

bool StringsEqual(const char* a, const char* b);
// Groups with the global string "thousand_separator" (empty by default); a minus sign is never
// followed by a separator.
std::string FormatThousands(int n);
std::string FormatThousands(int n, const std::string& separator);

math::Vector3 ReadVector3(const TiXmlElement* element);
math::Vector3 ReadVector3(const rapidxml::xml_node<char>* node);
void WriteVector3Vars(const math::Vector3& v, Message& message, const std::string& name);
math::Vector3 ReadVector3Vars(const Message& message, const std::string& name);

// Messages handed to a layer's widget after a delay. Main thread.
class DelayedMessages
{
  public:
    void Add(const Message& message, const std::string& layer, const std::string& widget, float delay);
    // Delivers the entries whose time is up to their widget, when it exists, and drops them.
    void Update(float dt);
    size_t Count() const { return _entries.size(); }

  private:
    struct Entry
    {
        Message message;
        std::string layer;
        std::string widget;
        float timeLeft;
    };
    std::list<Entry> _entries;
};

template <> inline Color SmoothChangable<Color>::Interpolate(const Color& a, const Color& b, float t)
{
    return LerpColor(a, b, t);
}

template <> inline int SmoothChangable<int>::Interpolate(const int& a, const int& b, float t)
{
    return LerpInt(a, b, t);
}
