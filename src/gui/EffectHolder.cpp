/*
 * Runs particle effects through proxies that sit in two lists at once, the holder's and the global
 * observer's. A holder creates and draws effects and marks each proxy as drawn; the observer's
 * next step advances the marked ones, clears the mark and sweeps out those that are finished or no
 * longer drawn. An effect therefore stands still while its holder is not drawn. Whichever side
 * goes first unlinks itself from the other through the proxy's owner pointer.
 */
#include "gui/EffectHolder.h"

#include <algorithm>
#include <atomic>

namespace
{
// An effect without systems: nothing to draw, finished at its first step.
class EmptyEffect final : public EffectBase
{
  public:
    void Reset() override {}
    void Update(float) override { isFinished = true; }
    void Draw(EffectBatch*) override {}
    void Finish() override { isFinished = true; }
    bool HasEndlessSystem() const override { return false; }
};

class DefaultEffectSource final : public EffectSourceInterface
{
  public:
    std::unique_ptr<EffectBase> CreateEffect(const std::string&) override { return std::make_unique<EmptyEffect>(); }
    boost::shared_ptr<EffectBatch> CreateBatch() override { return boost::shared_ptr<EffectBatch>(); }
};

EffectSourceInterface* effectSource = nullptr;
// Atomic, so one thread can set the flag while another reads it.
std::atomic<bool> applicationLoading(false);

// A separate object for the controller manager to hold, so that deleting it leaves the global
// observer alone.
class ObserverForwarder final : public IController
{
  public:
    ObserverForwarder() : IController("EffectObserver") {}
    void Update(float dt) override { Core::GetEffectObserver().Update(dt); }
    bool IsFinished() override { return false; }
};
} // namespace

void SetEffectSource(EffectSourceInterface* source)
{
    effectSource = source;
}

EffectSourceInterface& GetEffectSource()
{
    static DefaultEffectSource defaultSource;
    return effectSource ? *effectSource : defaultSource;
}

EffectHolder::~EffectHolder()
{
    // The observer still lists these proxies. The flag makes its next step drop them, and the
    // cleared owner keeps it from calling back into a destroyed holder.
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (proxy->effect)
        {
            proxy->effect->isFinished = true;
        }
        proxy->owner = nullptr;
    }
}

EffectBase* EffectHolder::AddEffect(const std::string& name)
{
    std::unique_ptr<EffectBase> effect = GetEffectSource().CreateEffect(name);
    effect->Reset();
    effect->name = name;
    EffectProxyPtr proxy(new EffectProxy);
    proxy->name = name;
    // Read before the effect runs and not updated later; it decides whether the observer may drop
    // the effect for not being drawn.
    proxy->finite = !effect->HasEndlessSystem();
    proxy->effect = EffectBasePtr(effect.release());
    proxy->owner = this;
    Core::GetEffectObserver().Add(proxy);
    _proxies.push_back(proxy);
    return proxy->effect.get();
}

void EffectHolder::Draw()
{
    DrawFadingOne(nullptr, 1.0f);
}

void EffectHolder::DrawFadingOne(const EffectBase* faded, float alpha)
{
    if (_proxies.empty())
    {
        return;
    }
    // Created at the first draw that has something to show, then kept for the holder's lifetime. A
    // source that gives no batch is asked again at the next draw.
    if (!_batch)
    {
        _batch = GetEffectSource().CreateBatch();
    }
    if (_batch)
    {
        _batch->Begin();
    }
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (proxy->effect)
        {
            if (faded && proxy->effect.get() == faded)
            {
                // The factor has to be set before the draw that applies it.
                proxy->effect->SetAlpha(alpha);
                proxy->effect->DrawWithAlphaFactor(_batch.get());
            }
            else
            {
                proxy->effect->Draw(_batch.get());
            }
            // Without this mark the observer would not advance the effect at its next step.
            proxy->drawn = true;
        }
    }
    if (_batch)
    {
        _batch->End();
    }
}

void EffectHolder::DrawToBatch(EffectBatch* batch)
{
    // Begin and End are left to the caller, who can put several holders into one batch.
    if (_proxies.empty() || !batch)
    {
        return;
    }
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (proxy->effect)
        {
            proxy->effect->Draw(batch);
            proxy->drawn = true;
        }
    }
}

void EffectHolder::StopAll()
{
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (proxy->effect)
        {
            proxy->effect->isFinished = true;
        }
    }
}

void EffectHolder::FinishAll()
{
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (proxy->effect)
        {
            // The effect stays listed and goes on being drawn until it sets isFinished itself.
            proxy->effect->Finish();
        }
    }
}

bool EffectHolder::IsRunning(const EffectBase* effect) const
{
    for (const EffectProxyPtr& proxy : _proxies)
    {
        // The pointer is merely compared until a match is found, so asking about an effect that
        // was already dropped gives false without reading it.
        if (proxy->effect.get() == effect)
        {
            return !effect->isFinished;
        }
    }
    return false;
}

EffectBasePtr EffectHolder::Share(const EffectBase* effect) const
{
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (effect && proxy->effect.get() == effect)
        {
            return proxy->effect;
        }
    }
    return EffectBasePtr();
}

void EffectHolder::Remove(const EffectProxyPtr& proxy)
{
    _proxies.remove(proxy);
}

namespace Core
{
EffectObserver::EffectObserver() : IController("EffectObserver")
{
}

EffectObserver::~EffectObserver()
{
    Clear();
}

void EffectObserver::Clear()
{
    DeleteDiscarded();
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (proxy->owner)
        {
            EffectHolder* owner = proxy->owner;
            // Unlinked first, then taken out of the holder's list. The observer's own list keeps
            // the proxy alive until the loop is done.
            proxy->owner = nullptr;
            owner->Remove(proxy);
        }
        proxy->effect.reset();
    }
    _proxies.clear();
}

void EffectObserver::Add(const EffectProxyPtr& proxy)
{
    _proxies.push_back(proxy);
}

void EffectObserver::Update(float dt)
{
    for (const EffectProxyPtr& proxy : _proxies)
    {
        // Must be copied before the mark is cleared below, because Sweep needs to know whether the
        // effect was drawn ahead of this step.
        proxy->drawnBefore = proxy->drawn;
        if (proxy->drawn && proxy->effect)
        {
            proxy->effect->Update(dt);
            proxy->drawn = false;
        }
    }
    Sweep();
    // Effects swept during loading are kept until the first step after loading ends, and are
    // released here.
    if (!_discarded.empty() && !GUI::IsApplicationLoading())
    {
        DeleteDiscarded();
    }
}

void EffectObserver::Sweep()
{
    for (auto it = _proxies.begin(); it != _proxies.end();)
    {
        // A copy, not a reference: the holder's Remove and the erase below both release their
        // shares, and the proxy must outlive them.
        const EffectProxyPtr proxy = *it;
        const bool isFinished = !proxy->effect || proxy->effect->isFinished;
        // Both marks start true, so a finite effect that is never drawn survives the first step,
        // where drawnBefore is still true, and goes at the second. An endless one is kept however
        // long it stays undrawn.
        const bool isAbandoned = !proxy->drawn && !proxy->drawnBefore && proxy->finite;
        if (!isFinished && !isAbandoned)
        {
            ++it;
            continue;
        }
        if (proxy->owner)
        {
            proxy->owner->Remove(proxy);
        }
        if (GUI::IsApplicationLoading())
        {
            if (proxy->effect)
            {
                _discarded.push_back(proxy->effect);
            }
        }
        proxy->effect.reset();
        it = _proxies.erase(it);
    }
}

void EffectObserver::DeleteDiscarded()
{
    _discarded.clear();
}

void EffectObserver::Pause()
{
    // Reaches the effects of all holders, since every AddEffect registers its proxy here.
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (proxy->effect)
        {
            proxy->effect->Pause();
        }
    }
}

void EffectObserver::Resume()
{
    for (const EffectProxyPtr& proxy : _proxies)
    {
        if (proxy->effect)
        {
            proxy->effect->Resume();
        }
    }
}

EffectObserver& GetEffectObserver()
{
    static EffectObserver observer;
    return observer;
}

IController* MakeEffectObserverController()
{
    return new ObserverForwarder;
}
} // namespace Core

namespace GUI
{
void SetApplicationLoading(bool isLoading)
{
    applicationLoading = isLoading;
}

bool IsApplicationLoading()
{
    return applicationLoading;
}
} // namespace GUI
