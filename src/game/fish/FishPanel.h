#pragma once

#include "Core/math/Matrix4.h"
#include "Core/math/Vector3.h"
#include "effects/VisualObject.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>

class Message;
class TiXmlElement;

// Where a fish is and where it heads, as its panels follow it (tank space).
struct FishPanelPoint
{
    math::Vector3 position;
    math::Vector3 direction;
};

// What the panels of one fish read of its swim path every update. The fish hands its path in
// through PathPanelSource; tests give their own.
class FishPanelSource
{
  public:
    virtual ~FishPanelSource();
    virtual FishPanelPoint GetCurrentPoint() = 0;
    virtual math::Vector3 GetPosition() = 0;
    virtual math::Vector3 GetMouthPosition() = 0;
    virtual math::Vector3 GetBalloonShift() = 0;
    virtual math::Matrix4 GetOrientation() = 0;
};
typedef boost::shared_ptr<FishPanelSource> FishPanelSourcePtr;

// The panel source of a swim path with the path's operations of those names.
template <class Path> class PathPanelSource final : public FishPanelSource
{
  public:
    explicit PathPanelSource(const boost::shared_ptr<Path>& path) : _path(path) {}
    FishPanelPoint GetCurrentPoint() override
    {
        const auto point = _path->GetCurrentPoint();
        return {point.position, point.direction};
    }
    math::Vector3 GetPosition() override { return _path->GetPosition(); }
    math::Vector3 GetMouthPosition() override { return _path->GetMouthPosition(); }
    math::Vector3 GetBalloonShift() override { return _path->GetBalloonShift(); }
    math::Matrix4 GetOrientation() override { return _path->GetOrientation(); }

  private:
    boost::shared_ptr<Path> _path;
};

// Base of the small panels that float over a fish: it follows the fish, appears after an
// optional delay, fades (and in the balloons grows) in, stays for its lifetime or until told to
// go, and fades out. Owned by the fish's panels manager or by a collectible; main thread.
class FishPanel : public VisualObject
{
  public:
    enum State
    {
        STATE_HIDDEN = 0,
        STATE_WAITING = 1,
        STATE_APPEARING = 2,
        STATE_SHOWN = 3,
        STATE_DISAPPEARING = 4
    };

    FishPanel(int drawsWithFish, const FishPanelPoint& fishPoint, const math::Vector3& offset, bool finishedWhenHidden,
              float drawFactor, float appearDuration, float disappearDuration, float lifetime,
              const std::string& removeCondition);
    ~FishPanel() override;

    void Draw() override;
    // Panels are updated through UpdateOnFish.
    void Update(float) override {}
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint&) override { return false; }
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    bool IsMouseOver(const IPoint&) override { return false; }
    int GetHoverState(const IPoint&) override { return 0; }
    void KeyPress(int) override {}
    bool IsFinished() override;

    virtual void UpdateOnFish(float dt, const FishPanelPoint& fishPoint);
    // Draws the content around the origin, under the transform and alpha of Draw.
    virtual void DrawContent() {}
    virtual void SetPosition(const math::Vector3& offset) { _offset = offset; }
    virtual void SetDrawFactor(float factor) { _drawFactor = factor; }
    virtual void Show(const float& delay);
    virtual void Hide();
    // The balloons' horizontal shift factor.
    virtual void SetShift(float) {}

    std::string GetKind() const { return _kind; }
    // What it shows: a speech balloon's content (a text id, a picture...), a thought's picture or
    // decoration, an effect's name; empty for a pause.
    const std::string& GetContent() const { return _content; }
    int GetState() const { return _state; }
    float GetProgress() const { return _progress; }
    int DrawsWithFish() const { return _drawsWithFish; }
    const math::Vector3& GetOffset() const { return _offset; }
    const FishPanelPoint& GetFishPoint() const { return _fishPoint; }
    float GetShownTime() const { return _shownTime; }

  protected:
    // The alpha of the appearance: clamp(ease(progress, 0.5, 0.5), 0, 1).
    float AppearanceAlpha() const;

    int _drawsWithFish;
    float _drawFactor;
    math::Vector3 _offset;
    float _progress = 0.0f;
    float _appearDuration;
    float _lifetime;
    float _shownTime = 0.0f;
    bool _isLimited;
    float _disappearDuration;
    bool _isFinishedWhenHidden;
    FishPanelPoint _fishPoint;
    std::string _kind;
    std::string _content;
    std::string _removeCondition;
    int _state = STATE_HIDDEN;
    float _delay = 0.0f;
    float _timer = 0.0f;
};
typedef boost::shared_ptr<FishPanel> FishPanelPtr;

// The panels of one fish: the mouth queue (balloons, mouth effects, pauses), of which only the
// front is live, and the free panels (the satiety bar), always updated. Owned by the fish; main
// thread.
class FishPanelsManager
{
  public:
    explicit FishPanelsManager(const FishPanelSourcePtr& path);
    // A swim path with GetCurrentPoint, GetPosition, GetMouthPosition, GetBalloonShift and
    // GetOrientation.
    template <class Path>
    explicit FishPanelsManager(const boost::shared_ptr<Path>& path)
        : FishPanelsManager(FishPanelSourcePtr(new PathPanelSource<Path>(path)))
    {
    }

    void AddPanel(const FishPanelPtr& panel);
    void Update(float dt);
    void DrawWithFish();
    void DrawOverItems();
    void AcceptMessage(const Message& message);
    bool IsFrontSpeechBalloon() const;
    bool IsFrontThinkBalloon() const;

    bool Empty() const { return _mouthQueue.empty(); }
    void ClearMouthQueue(bool immediately);
    int AddMouthSpeechBalloonToQueue(const std::string& contentType, const std::string& content, float lifetime,
                                     const std::string& removeCondition, const IPoint& contentSize);
    int AddThinkBallonToQueue(const std::string& pictureName, float lifetime, const std::string& removeCondition);
    int AddToQueueThinkBalloonAboutDecor(const std::string& decorationName, float lifetime,
                                         const std::string& removeCondition);
    int AddMouthParticleEffectToQueue(const std::string& effectName, bool flat, bool finishedWhenHidden,
                                      const std::string& removeCondition, float delay);
    void AddPauseToQueue(float seconds);
    void SetShiftBaloon(float shift);
    bool RemoveFishPanel(int id);

    // Appends any panel to the mouth queue and shows it when it is the only one.
    int AddToMouthQueue(const FishPanelPtr& panel, float delay);
    const std::list<FishPanelPtr>& GetMouthQueue() const { return _mouthQueue; }
    const std::list<FishPanelPtr>& GetFreePanels() const { return _freePanels; }

  private:
    // Updates one panel; true when it finished and left its list.
    void UpdatePanel(std::list<FishPanelPtr>& list, std::list<FishPanelPtr>::iterator& it, float dt, bool front);

    std::list<FishPanelPtr> _mouthQueue;
    std::list<FishPanelPtr> _freePanels;
    FishPanelSourcePtr _path;
};
typedef boost::shared_ptr<FishPanelsManager> FishPanelsManagerPtr;

// The tank's view as the panels need it; neutral values without a game state.
namespace FishPanelView
{
float TiltDegrees();
float PerspectiveScale(const math::Vector3& point);
float ScreenX(const math::Vector3& point);
} // namespace FishPanelView
