#pragma once

#include "Core/math/Tween.h"

#include <boost/shared_ptr.hpp>

#include <list>

namespace Tween
{
// Runs its member tweens all at once (parallel) or one after the other (sequential) as one
// tween. Shares ownership of its members; a member leaves as soon as it reports finished after
// an update. Main thread only.
class TweenGroup final : public ITweenable
{
  public:
    explicit TweenGroup(bool running);

    void SetSequential(bool sequential) { _isSequential = sequential; }
    // Nothing when that same tween is already a member.
    void Add(const boost::shared_ptr<ITweenable>& tween);
    void AddFront(const boost::shared_ptr<ITweenable>& tween);

    void Restart() override;
    void Stop() override;
    void Resume() override;
    float Update(float dt) override;
    bool IsRunning() const override { return _isRunning; }
    bool IsFinished() const override { return _isFinished; }

    size_t GetMemberCount() const { return _members.size(); }

  private:
    bool Contains(const boost::shared_ptr<ITweenable>& tween) const;
    float UpdateParallel(float dt);
    float UpdateSequential(float dt);

    std::list<boost::shared_ptr<ITweenable>> _members;
    bool _isSequential = false;
    bool _isRunning;
    bool _isFinished = false;
};
} // namespace Tween
