#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/Matrix4.h"
#include "Core/math/SplinePath.h"
#include "gui/ListedControls.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>

class Message;
class TiXmlElement;

// The game's base of animated screen panels: configured from one element (position, rect and
// the appearance and disappearance splines), it slides, turns, grows and fades in and out while
// the subclass draws its content in Draw. State: 1 appearing, 2 shown, 3 disappearing, 4 the
// appearance running backwards. Main thread only.
class Panel
{
  public:
    enum AppearanceState
    {
        STATE_APPEARANCE = 1,
        STATE_SHOWN = 2,
        STATE_DISAPPEARANCE = 3,
        STATE_BACKWARDS = 4
    };

    struct SplineDescription
    {
        float duration = 0.0f;
        float time = 0.0f;
        bool useEasing = false;
        float easeA = 0.0f;
        float easeB = 0.0f;
        float shiftX = 0.0f;
        float shiftY = 0.0f;
        float delay = 0.0f;

        // Clamp((time - delay) / duration, 0, 1), eased when asked; a zero duration is at its end.
        float GetProgress() const;
    };
    typedef boost::shared_ptr<SplineDescription> SplineDescriptionPtr;

    struct SplineSet
    {
        SplinePath<FPoint> pos;
        SplineDescriptionPtr posDescription;
        SplinePath<float> angle;
        SplineDescriptionPtr angleDescription;
        SplinePath<float> sizeX;
        SplinePath<float> sizeY;
        SplineDescriptionPtr sizeDescription;
        SplinePath<float> alpha;
        SplineDescriptionPtr alphaDescription;
    };

    explicit Panel(int drawPriority);
    virtual ~Panel();

    virtual void Load(const TiXmlElement* element);
    virtual void BeginDraw(IPoint& offset, float factor);
    virtual void Draw(IPoint& offset, float factor);
    virtual bool MouseDown(IPoint& point);
    virtual void MouseMove(const IPoint& point);
    virtual void MouseUp(const IPoint& point);
    virtual void Update(float dt);
    virtual void Refresh();
    virtual bool HitTest(const IPoint& point);
    // The controls the panel draws and hit-tests itself, by name, in its screen's points: none take
    // a press unless `takesPress` (its screen hands the panel presses now).
    virtual void ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls)
    {
        (void)takesPress;
        (void)controls;
    }
    virtual void MouseWheel(int steps);
    virtual void AcceptMessage(const Message& message);
    virtual void UpdateContent(float dt);
    virtual bool IsDisappearanceFinished();
    virtual int GetHoverState(const IPoint& point);
    virtual FPoint GetAppearanceShift();
    // How long the appearance's own motion lasts, its longest delay plus duration (0 without one).
    float GetAppearanceLength() const;

    int GetAppearanceState() const { return _state; }
    math::Matrix4 GetAppearanceTransform() const;
    FPoint TransformPoint(const FPoint& point) const;
    std::string GetName() const { return _name; }
    const IPoint& GetPosition() const { return _position; }
    const IRect& GetRect() const { return _rect; }
    int GetDrawPriority() const { return _drawPriority; }
    void SetDrawPriority(int priority) { _drawPriority = priority; }
    std::set<std::string>& GetModes() { return _modes; }
    void SetSounds(const std::string& appearance, const std::string& disappearance);

  protected:
    const SplineSet& CurrentGroup() const;
    bool HasGroup() const;
    void RestartAppearance();

    std::string _appearanceSound;
    std::string _disappearanceSound;
    std::set<std::string> _modes;
    IPoint _position;
    std::string _name;
    SplineSet _appearance;
    SplineSet _disappearance;
    int _state = STATE_APPEARANCE;
    IRect _rect = IRect(-100, -100, 10, 10);
    int _drawPriority;
};

typedef boost::shared_ptr<Panel> PanelPtr;
