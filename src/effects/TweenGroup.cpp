/*
 * Advances a list of tweens behind the interface of a single tween, so groups can nest. Update
 * does nothing unless the group runs; otherwise it passes dt to the parallel or the sequential
 * path. Both drop finished members and, when the last one goes, mark the group stopped and
 * finished.
 */
#include "effects/TweenGroup.h"

#include <algorithm>

namespace Tween
{
TweenGroup::TweenGroup(bool running) : _isRunning(running)
{
}

bool TweenGroup::Contains(const boost::shared_ptr<ITweenable>& tween) const
{
    return std::find(_members.begin(), _members.end(), tween) != _members.end();
}

void TweenGroup::Add(const boost::shared_ptr<ITweenable>& tween)
{
    // Null is turned away here, so the update loops call members unchecked.
    if (tween && !Contains(tween))
        _members.push_back(tween);
}

void TweenGroup::AddFront(const boost::shared_ptr<ITweenable>& tween)
{
    if (tween && !Contains(tween))
        _members.push_front(tween);
}

void TweenGroup::Restart()
{
    // Finished members have already left the list, so a restarted group plays only what was added
    // since.
    if (!_isRunning && _isFinished)
    {
        _isRunning = true;
        _isFinished = false;
    }
}

void TweenGroup::Stop()
{
    _isRunning = false;
}

void TweenGroup::Resume()
{
    if (!_isRunning && !_isFinished)
        _isRunning = true;
}

float TweenGroup::Update(float dt)
{
    if (!_isRunning)
        return 0.0f;
    return _isSequential ? UpdateSequential(dt) : UpdateParallel(dt);
}

float TweenGroup::UpdateParallel(float dt)
{
    if (_members.empty())
        return 0.0f;
    float result = 0.0f;
    for (auto it = _members.begin(); it != _members.end();)
    {
        // Held here: a member may not outlive its removal while it is still being asked.
        const boost::shared_ptr<ITweenable> member = *it;
        // The value returned is that of the last member in the list.
        result = member->Update(dt);
        if (member->IsFinished())
            it = _members.erase(it);
        else
            ++it;
    }
    if (_members.empty())
    {
        _isRunning = false;
        _isFinished = true;
    }
    return result;
}

float TweenGroup::UpdateSequential(float dt)
{
    if (_members.empty())
        return 0.0f;
    float x = dt;
    for (;;)
    {
        const boost::shared_ptr<ITweenable> member = _members.front();
        const float result = member->Update(x);
        if (!member->IsFinished())
            return result;
        _members.pop_front();
        if (_members.empty())
        {
            _isRunning = false;
            _isFinished = true;
            return result;
        }
        // What one member returns is the next one's dt: if 0.5 goes in and 0.2 comes back, the
        // next advances by 0.2.
        x = result;
    }
}
} // namespace Tween
