#pragma once

#include "Core/IController.h"
#include "gui/EffectBase.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>
#include <vector>

class EffectHolder;

typedef boost::shared_ptr<EffectBase> EffectBasePtr;

// One running effect, shared by its holder and the observer. The observer drops the effect; a
// script that was handed it keeps its own share, so its reference stays valid (the effect is then
// neither advanced nor drawn).
struct EffectProxy
{
    std::string name;
    // No endless system at creation: the effect ends by itself.
    bool finite = false;
    EffectBasePtr effect;
    // Cleared when the holder goes away.
    EffectHolder* owner = nullptr;
    bool drawn = true;
    bool drawnBefore = true;
};

typedef boost::shared_ptr<EffectProxy> EffectProxyPtr;

// The running effects of one owner (a widget, a game object), drawn through one batch. It only
// draws; the observer advances and removes. Main thread.
class EffectHolder
{
  public:
    EffectHolder() = default;
    ~EffectHolder();
    EffectHolder(const EffectHolder&) = delete;
    EffectHolder& operator=(const EffectHolder&) = delete;

    // The new running effect; the observer owns it.
    EffectBase* AddEffect(const std::string& name);
    void Draw();
    // Draw, where the one effect (when it still runs) takes the alpha factor and draws with it;
    // the others draw as they are.
    void DrawFadingOne(const EffectBase* faded, float alpha);
    void DrawToBatch(EffectBatch* batch);
    // Flags every effect finished: removed at the next observer step.
    void StopAll();
    // Every effect ends gracefully.
    void FinishAll();
    bool IsRunning(const EffectBase* effect) const;
    // The shared effect behind a pointer AddEffect gave; empty once the observer dropped it.
    EffectBasePtr Share(const EffectBase* effect) const;
    void Remove(const EffectProxyPtr& proxy);

    bool IsEmpty() const { return _proxies.empty(); }
    size_t Count() const { return _proxies.size(); }
    bool HasBatch() const { return _batch != nullptr; }

  private:
    std::list<EffectProxyPtr> _proxies;
    boost::shared_ptr<EffectBatch> _batch;
};

namespace Core
{
// Advances every effect drawn since its last step and drops finished or abandoned ones. A
// controller the application adds when the main loop starts; one global instance. Main thread.
class EffectObserver final : public IController
{
  public:
    EffectObserver();
    ~EffectObserver() override;

    void Update(float dt) override;
    bool IsFinished() override { return false; }
    void Pause();
    void Resume();

    void Add(const EffectProxyPtr& proxy);
    size_t Count() const { return _proxies.size(); }
    size_t DiscardedCount() const { return _discarded.size(); }
    // Deletes every effect at once (shutdown and tests).
    void Clear();

  private:
    void Sweep();
    void DeleteDiscarded();

    std::list<EffectProxyPtr> _proxies;
    std::vector<EffectBasePtr> _discarded;
};

// The global observer. It is not owned by the controller manager: the application hands the
// manager a forwarding controller (MakeEffectObserverController).
EffectObserver& GetEffectObserver();
// A controller that forwards to the global observer, for Core::ControllerManager::addController.
IController* MakeEffectObserverController();
} // namespace Core

namespace GUI
{
// The application's loading flag as the widgets, the observer and the screen see it. Set by the
// application's start; cleared when start-up loading ends.
void SetApplicationLoading(bool isLoading);
bool IsApplicationLoading();
} // namespace GUI
