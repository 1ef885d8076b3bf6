#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>

namespace SceneGraph
{
class Animation;
}

// A listener of animation events: Invoke calls the subscriber with the sending animation and the
// event record.
template <typename Args> class Delegate
{
  public:
    virtual ~Delegate() = default;
    virtual void Invoke(SceneGraph::Animation* sender, Args& args) = 0;
};

// {target object, member function}. The target outlives the subscription.
template <typename Target, typename Args> class MemberDelegate final : public Delegate<Args>
{
  public:
    typedef void (Target::*Function)(SceneGraph::Animation*, Args&);

    MemberDelegate(Target* target, Function function) : _target(target), _function(function) {}
    void Invoke(SceneGraph::Animation* sender, Args& args) override { (_target->*_function)(sender, args); }

  private:
    Target* _target;
    Function _function;
};

// A free function or lambda as a listener.
template <typename Args> class FunctionDelegate final : public Delegate<Args>
{
  public:
    explicit FunctionDelegate(std::function<void(SceneGraph::Animation*, Args&)> function)
        : _function(std::move(function))
    {
    }
    void Invoke(SceneGraph::Animation* sender, Args& args) override { _function(sender, args); }

  private:
    std::function<void(SceneGraph::Animation*, Args&)> _function;
};

template <typename Target, typename Args>
boost::shared_ptr<Delegate<Args>> MakeDelegate(Target* target, void (Target::*function)(SceneGraph::Animation*, Args&))
{
    return boost::shared_ptr<Delegate<Args>>(new MemberDelegate<Target, Args>(target, function));
}
