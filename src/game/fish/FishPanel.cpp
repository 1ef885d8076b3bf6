/*
 * Runs small panels that float over a fish, and the manager that decides which of them are live.
 * Show and Hide merely choose a panel's state; time, fading and the fish's position move on in
 * UpdateOnFish, and Draw uses what that left behind. The manager holds a mouth queue, whose front
 * alone is updated and drawn, and a list of free panels that run side by side. When the front
 * finishes, Update erases it and shows the next one. Without a path, panels keep the point they
 * were built with.
 */
#include "game/fish/FishPanel.h"

#include "Core/Message.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/fish/Balloons.h"
#include "game/fish/FishPanelKinds.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

namespace FishPanelView
{
// Converts the view's tilt from radians to the degrees that Rotate takes here: 0.5 becomes about
// 28.6. Without a game state the panels are not tilted.
float TiltDegrees()
{
    const GameInfo* info = GameInfo::Current();
    return info ? info->threeD.GetTiltAngle() * 180.0f / 3.1415927f : 0.0f;
}

float PerspectiveScale(const math::Vector3& point)
{
    const GameInfo* info = GameInfo::Current();
    const float scale = info ? info->threeD.GetPerspectiveScale(point) : 1.0f;
    // SatietyProgressBar divides by this result, so zero, negative, infinite and NaN scales all
    // become 1.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float ScreenX(const math::Vector3& point)
{
    const GameInfo* info = GameInfo::Current();
    return info ? info->threeD.Get2DScreenPosFrom3DSpacePos(point).x : point.x;
}
} // namespace FishPanelView

FishPanelSource::~FishPanelSource() = default;

// The panel starts hidden with no progress and needs Show to become visible. A lifetime of 0 or
// less means no time limit, so such a panel stays until something hides it.
FishPanel::FishPanel(int drawsWithFish, const FishPanelPoint& fishPoint, const math::Vector3& offset,
                     bool finishedWhenHidden, float drawFactor, float appearDuration, float disappearDuration,
                     float lifetime, const std::string& removeCondition)
    : _drawsWithFish(drawsWithFish), _drawFactor(drawFactor), _offset(offset), _appearDuration(appearDuration),
      _lifetime(lifetime), _isLimited(lifetime > 0.0f), _disappearDuration(disappearDuration),
      _isFinishedWhenHidden(finishedWhenHidden), _fishPoint(fishPoint), _removeCondition(removeCondition)
{
}

FishPanel::~FishPanel() = default;

float FishPanel::AppearanceAlpha() const
{
    return math::Clamp(0.0f, 1.0f, ease(_progress, 0.5f, 0.5f));
}

// A positive delay starts the wait from the hidden state alone; in other states it just stores the
// new delay, which a panel already waiting then measures against its running timer. Without a
// delay, a waiting panel starts appearing at once, and a disappearing one turns back from its
// current progress instead of jumping to 0.
void FishPanel::Show(const float& delay)
{
    if (delay > 0.0f)
    {
        if (_state == STATE_HIDDEN)
        {
            _timer = 0.0f;
            _state = STATE_WAITING;
        }
        _delay = delay;
        return;
    }
    if (_state != STATE_APPEARING && _state != STATE_SHOWN)
    {
        _timer = 0.0f;
        _state = STATE_APPEARING;
    }
}

void FishPanel::Hide()
{
    // A waiting panel also goes through the disappearing state. Its progress is 0, so the next
    // update with a positive dt hides it.
    if (_state != STATE_HIDDEN && _state != STATE_DISAPPEARING)
    {
        _timer = 0.0f;
        _state = STATE_DISAPPEARING;
    }
}

void FishPanel::UpdateOnFish(float dt, const FishPanelPoint& fishPoint)
{
    // The point is stored in every state, hidden included, so a panel shown later starts from the
    // fish's latest place.
    _fishPoint = fishPoint;
    _timer += dt;
    switch (_state)
    {
    case STATE_WAITING:
        _progress = 0.0f;
        if (_timer > _delay)
        {
            _state = STATE_APPEARING;
            _timer = 0.0f;
        }
        break;
    case STATE_APPEARING:
        // An appear duration of 0 shows the panel within one update.
        _progress += _appearDuration > 0.0f ? dt / _appearDuration : 2.0f;
        // The step of 2 used for a zero duration passes this test from any progress between 0 and
        // 1. Clamping to 1 afterwards lets the fade-out start from a full value.
        if (_progress > 1.0f)
        {
            _progress = 1.0f;
            _state = STATE_SHOWN;
            _timer = 0.0f;
            _shownTime = 0.0f;
        }
        break;
    case STATE_SHOWN:
        if (_isLimited)
        {
            _shownTime += dt;
            // Lifetime runs down in the shown state alone, so the delay and both fades come on top
            // of it. The time is spent for good: Show does not refill it.
            _lifetime -= dt;
            if (_lifetime < 0.0f)
            {
                _state = STATE_DISAPPEARING;
                _timer = 0.0f;
            }
        }
        break;
    case STATE_DISAPPEARING:
        _progress -= _disappearDuration > 0.0f ? dt / _disappearDuration : 2.0f;
        if (_progress < 0.0f)
        {
            _progress = 0.0f;
            _state = STATE_HIDDEN;
            _timer = 0.0f;
        }
        break;
    default:
        break;
    }
}

void FishPanel::Draw()
{
    if (_state == STATE_HIDDEN || !Render::device)
        return;
    Render::device->PushMatrix();
    // The order matters: the offset is applied before tilt and scale, so _drawFactor resizes the
    // content but does not move the panel away from the fish.
    Render::device->Translate(_fishPoint.position + _offset);
    Render::device->Rotate(math::Vector3(1.0f, 0.0f, 0.0f), FishPanelView::TiltDegrees());
    Render::device->ScaleUniform(_drawFactor);
    Render::BeginAlpha(AppearanceAlpha());
    DrawContent();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void FishPanel::AcceptMessage(const Message& message)
{
    // Any other condition string, such as REMOVE_CONDITION_NEVER, matches neither test and leaves
    // the panel to its lifetime or to a direct Hide.
    if ((message.is("ActionFinished") && _removeCondition == "REMOVE_CONDITION_ACTION_FINISHED") ||
        (message.is("BehaviourFinished") && _removeCondition == "REMOVE_CONDITION_BEHAVIOUR_FINISHED"))
        Hide();
}

bool FishPanel::IsFinished()
{
    // A panel that was never shown is hidden too, so one built with finishedWhenHidden counts as
    // finished until Show is called.
    return _state == STATE_HIDDEN && _isFinishedWhenHidden;
}

// ---- manager -------------------------------------------------------------------------------------

FishPanelsManager::FishPanelsManager(const FishPanelSourcePtr& path) : _path(path) {}

// Does not show the panel. One that finishes when hidden must get Show before the next Update, or
// that update erases it. A null panel is ignored.
void FishPanelsManager::AddPanel(const FishPanelPtr& panel)
{
    if (panel)
        _freePanels.push_back(panel);
}

// Updates the panel at the iterator, then either erases it or steps past it. In both cases the
// iterator ends on the next element, so callers must not advance it themselves.
void FishPanelsManager::UpdatePanel(std::list<FishPanelPtr>& list, std::list<FishPanelPtr>::iterator& it, float dt,
                                    bool front)
{
    const FishPanelPtr panel = *it;
    const FishPanelPoint point = _path ? _path->GetCurrentPoint() : panel->GetFishPoint();
    panel->UpdateOnFish(dt, point);
    if (_path)
    {
        const std::string kind = panel->GetKind();
        if (kind == "SpeechBalloon")
        {
            if (auto* balloon = dynamic_cast<SpeechBalloon*>(panel.get()))
                balloon->SetAnchor(_path->GetBalloonShift(), _path->GetOrientation());
        }
        else if (kind == "Fish2DParticleEffect")
        {
            // Draw adds the offset to the fish's position, so the mouth is passed relative to that
            // position. Refreshing it on each update keeps the effect at the mouth as the fish
            // turns.
            panel->SetPosition(_path->GetMouthPosition() - _path->GetPosition());
        }
    }
    if (panel->IsFinished())
    {
        it = list.erase(it);
        // The next panel in the queue has been hidden until now and starts without a delay. Its
        // first update comes with the next Update call.
        if (front && !_mouthQueue.empty())
            _mouthQueue.front()->Show(0.0f);
        return;
    }
    ++it;
}

void FishPanelsManager::Update(float dt)
{
    // Panels behind the front get no time, so their lifetimes do not start while they queue.
    if (!_mouthQueue.empty())
    {
        auto it = _mouthQueue.begin();
        UpdatePanel(_mouthQueue, it, dt, true);
    }
    for (auto it = _freePanels.begin(); it != _freePanels.end();)
        UpdatePanel(_freePanels, it, dt, false);
}

void FishPanelsManager::DrawWithFish()
{
    for (const FishPanelPtr& panel : _freePanels)
        panel->Draw();
    // Free panels are drawn here whatever their DrawsWithFish value. The queue's front is drawn
    // here for 1 and in DrawOverItems for 0, so it is never drawn twice in a frame that calls
    // both.
    if (!_mouthQueue.empty() && _mouthQueue.front()->DrawsWithFish() == 1)
        _mouthQueue.front()->Draw();
}

void FishPanelsManager::DrawOverItems()
{
    if (!_mouthQueue.empty() && _mouthQueue.front()->DrawsWithFish() == 0)
        _mouthQueue.front()->Draw();
}

void FishPanelsManager::AcceptMessage(const Message& message)
{
    // A click goes to the front of the queue alone. Other messages reach all panels that are not
    // hidden, which leaves out those still queued behind the front.
    if (message.is("AddNextClick"))
    {
        if (!_mouthQueue.empty())
            _mouthQueue.front()->AcceptMessage(message);
        return;
    }
    // Copies: a panel's answer may change the lists.
    const std::list<FishPanelPtr> mouth = _mouthQueue, free = _freePanels;
    for (const FishPanelPtr& panel : mouth)
        if (panel->GetState() != FishPanel::STATE_HIDDEN)
            panel->AcceptMessage(message);
    for (const FishPanelPtr& panel : free)
        if (panel->GetState() != FishPanel::STATE_HIDDEN)
            panel->AcceptMessage(message);
}

bool FishPanelsManager::IsFrontSpeechBalloon() const
{
    return !_mouthQueue.empty() && _mouthQueue.front()->GetKind() == "SpeechBalloon";
}

bool FishPanelsManager::IsFrontThinkBalloon() const
{
    return !_mouthQueue.empty() && _mouthQueue.front()->GetKind() == "ThinkBalloon";
}

void FishPanelsManager::ClearMouthQueue(bool immediately)
{
    if (immediately || _mouthQueue.empty())
    {
        _mouthQueue.clear();
        return;
    }
    // The gentle way drops the panels behind the front and lets the front fade out, so Empty stays
    // false until a later Update erases it. An empty queue must return earlier, since std::next
    // and front need an element.
    _mouthQueue.erase(std::next(_mouthQueue.begin()), _mouthQueue.end());
    _mouthQueue.front()->Hide();
}

// The delay counts only when the queue was empty; otherwise it is dropped and UpdatePanel shows
// the panel when its turn comes. The panel must not be null. The returned id is the one
// RemoveFishPanel looks for.
int FishPanelsManager::AddToMouthQueue(const FishPanelPtr& panel, float delay)
{
    _mouthQueue.push_back(panel);
    if (_mouthQueue.size() == 1)
        panel->Show(delay);
    return panel->GetUniqueId();
}

int FishPanelsManager::AddMouthSpeechBalloonToQueue(const std::string& contentType, const std::string& content,
                                                    float lifetime, const std::string& removeCondition,
                                                    const IPoint& contentSize)
{
    const FishPanelPoint point = _path ? _path->GetCurrentPoint() : FishPanelPoint();
    const math::Vector3 shift = _path ? _path->GetBalloonShift() : math::Vector3();
    // These are starting values; UpdatePanel hands the balloon a fresh shift and orientation on
    // each update while it is at the front.
    const math::Matrix4 orientation = _path ? _path->GetOrientation() : math::Matrix4();
    return AddToMouthQueue(
        FishPanelPtr(new SpeechBalloon(point, shift, orientation, contentType, content, lifetime,
                                       FPoint(float(contentSize.x), float(contentSize.y)), removeCondition)),
        0.0f);
}

int FishPanelsManager::AddThinkBallonToQueue(const std::string& pictureName, float lifetime,
                                             const std::string& removeCondition)
{
    const FishPanelPoint point = _path ? _path->GetCurrentPoint() : FishPanelPoint();
    // The shift is taken when the balloon is queued, and UpdatePanel does not renew it as it does
    // for speech balloons.
    const math::Vector3 shift = _path ? _path->GetBalloonShift() : math::Vector3();
    return AddToMouthQueue(
        FishPanelPtr(new ThinkBalloonByTexture(pictureName, point, shift, lifetime, removeCondition)), 0.0f);
}

int FishPanelsManager::AddToQueueThinkBalloonAboutDecor(const std::string& decorationName, float lifetime,
                                                        const std::string& removeCondition)
{
    const FishPanelPoint point = _path ? _path->GetCurrentPoint() : FishPanelPoint();
    const math::Vector3 shift = _path ? _path->GetBalloonShift() : math::Vector3();
    return AddToMouthQueue(
        FishPanelPtr(new ThinkBalloonAboutDecor(ThinkBalloonAboutDecor::MakeDecoration(decorationName), point, shift,
                                                lifetime, removeCondition)),
        0.0f);
}

int FishPanelsManager::AddMouthParticleEffectToQueue(const std::string& effectName, bool flat, bool finishedWhenHidden,
                                                     const std::string& removeCondition, float delay)
{
    const FishPanelPoint point = _path ? _path->GetCurrentPoint() : FishPanelPoint();
    const math::Vector3 mouth = _path ? _path->GetMouthPosition() - _path->GetPosition() : math::Vector3();
    // Fades of half a second, as the balloons'.
    return AddToMouthQueue(FishPanelPtr(new Fish2DParticleEffect(point, effectName, flat, mouth, finishedWhenHidden,
                                                                 0.5f, 0.5f, removeCondition)),
                           delay);
}

// A plain panel without content holds the front of the queue for the given time. Seconds must be
// above 0, since otherwise there is no time limit and no message ends the pause. With 0.25 seconds
// and updates of 0.1, the first update shows it, the next three bring the lifetime to -0.05, and
// the fifth hides and erases it.
void FishPanelsManager::AddPauseToQueue(float seconds)
{
    const FishPanelPoint point = _path ? _path->GetCurrentPoint() : FishPanelPoint();
    AddToMouthQueue(FishPanelPtr(new FishPanel(0, point, math::Vector3(), true, 1.0f, 0.0f, 0.0f, seconds,
                                               "REMOVE_CONDITION_NEVER")),
                    0.0f);
}

void FishPanelsManager::SetShiftBaloon(float shift)
{
    // Reaches the panel added last, so call it right after queueing the balloon it is meant for.
    if (!_mouthQueue.empty())
        _mouthQueue.back()->SetShift(shift);
}

// The front of the queue and free panels are asked to hide, so they can fade and are erased later
// by Update if they then count as finished. A panel waiting behind the front is not visible and is
// erased at once. Returns false when no panel has the id.
bool FishPanelsManager::RemoveFishPanel(int id)
{
    for (auto it = _mouthQueue.begin(); it != _mouthQueue.end(); ++it)
    {
        if ((*it)->GetUniqueId() != id)
            continue;
        if (it == _mouthQueue.begin())
        {
            (*it)->Hide();
            return true;
        }
        _mouthQueue.erase(it);
        if (!_mouthQueue.empty())
            _mouthQueue.front()->Show(0.0f);
        return true;
    }
    for (const FishPanelPtr& panel : _freePanels)
    {
        if (panel->GetUniqueId() == id)
        {
            panel->Hide();
            return true;
        }
    }
    return false;
}
