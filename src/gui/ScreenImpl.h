#pragma once

#include "Core/MessageReceiver.h"
#include "Core/ScreenInterface.h"

#include <boost/thread/mutex.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class Layer;
class Message;
struct IPoint;

namespace Core
{
// One running layer transition: fade, zoom, rotation or slide, chosen by the flag word.
struct TransitionRecord
{
    enum Kind
    {
        Replace = 0,
        Append = 1,
        Eliminate = 2
    };

    float progress = 0.0f;
    int flags = 0;
    // Lua code run once the transition has been applied.
    std::string onDone;
    int kind = Replace;
    std::vector<Layer*> layers;
};

// How a transition draws at a progress: alpha, scale, angle in degrees, offset.
struct TransitionLook
{
    bool fades = false;
    float alpha = 1.0f;
    float scale = 1.0f;
    float angle = 0.0f;
    bool slides = false;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};
TransitionLook ComputeTransitionLook(int flags, int kind, float progress, int screenWidth, int screenHeight);

// The screen: the stack of visible layers, bottom first (script global "Screen"). Layers belong
// to Core::GUIManager. Main thread; uploader threads load groups without any of its locks.
// Lock order, everywhere: the Lua lock, then the screen lock. Every screen operation takes both
// (ScreenLock), so a thread that holds the screen lock never waits for the Lua lock.
class ScreenImpl final : public ScreenInterface, public MessageReceiverInterface
{
  public:
    ScreenImpl();
    ~ScreenImpl() override;
    ScreenImpl(const ScreenImpl&) = delete;
    ScreenImpl& operator=(const ScreenImpl&) = delete;

    void pushLayer(Layer* layer);
    void pushLayer(const std::string& name);
    void popLayer();
    void pushLayerBefore(const std::string& name, const std::string& otherName);
    void pushLayerAfter(const std::string& name, const std::string& otherName);
    void popBackgroundUntilLayer(Layer* layer);
    void popBackgroundUntilLayer(const std::string& name);
    void RemoveLayer(const std::string& name);
    void Clear();
    void StoreSnapShot();
    void LoadSnapShot();
    void setDebugLayer(Layer* layer);
    void setDebugLayer(const std::string& name);

    std::string getMainLayerName();
    Layer* GetTopLayer();
    Layer* GetSecondLayer();
    Layer* GetLayerNextTo(const std::string& name);
    std::string GetLayerNameNextTo(const std::string& name);
    int getLayersCount();
    bool isLayerOnScreen(const std::string& name);
    // Whether the screen's first draw this frame covers the whole window opaquely (the first
    // layer's, none above covering the screen), so that what is drawn before it never shows.
    bool IsFirstDrawCoveringWindow() const;
    bool isLocked();
    bool isLayerAccessible(Layer* layer);
    bool isLayerAccessible(const std::string& name);
    float GetInactivityTime() const { return inactivityTime; }
    void ResetInactivityTime(float value) { inactivityTime = value; }
    void ProcessMessage(const Message& message) override;
    void ProcessQueuedMessages();

    // Transitions.
    void fadeToLayer(Layer* layer, const std::string& onDone, int flags);
    void fadeToLayer(const std::string& name, const std::string& onDone, int flags);
    void appendLayer(Layer* layer, const std::string& onDone, int flags);
    void appendLayer(const std::string& name, const std::string& onDone, int flags);
    void eliminateLayers(int count, const std::string& onDone, int flags);
    void eliminateLayer(const std::string& onDone, int flags);
    void eliminateLayerByName(const std::string& name, const std::string& onDone, int flags);
    void SwitchToLayer(Layer* layer, const std::string& onDone, int flags, bool append);
    // The same after the layer's groups were loaded on a background thread.
    void fadeToLayerAsync(Layer* layer, const std::string& onDone, int flags);
    void fadeToLayerAsync(const std::string& name, const std::string& onDone, int flags);
    void appendLayerAsync(Layer* layer, const std::string& onDone, int flags);
    void appendLayerAsync(const std::string& name, const std::string& onDone, int flags);
    void StartGroupsUploader(Layer* layer, std::function<void(Layer*)> onLoaded);
    // Waits for every uploader thread; the application calls it before shutdown.
    void JoinUploaders();
    size_t RunningUploaders();

    // ScreenInterface: input and frame.
    void Update(float dt) override;
    void Draw() override;
    void MouseMove(const IPoint& point) override;
    void MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseWheel(int step) override;
    void KeyPress(int code) override;

    const std::vector<Layer*>& GetLayers() const { return layers; }
    size_t PendingTransitions() const { return pending.size(); }
    const std::deque<TransitionRecord>& GetPending() const { return pending; }
    float fadeTime = 0.5f;

    // Stays null until the application says otherwise: the paused flag for the inactivity time.
    void SetPausedQuery(std::function<bool()> isPaused) { _isPaused = std::move(isPaused); }
    boost::recursive_mutex& GetLock() { return _lock; }

  private:
    class ScreenLock;
    struct LayerGroupsUploader;

    void InsertLayer(Layer* layer, int index);
    void AdvanceTransitions(float dt);
    void ApplyTransition(TransitionRecord& record);
    void DrawTransition(const TransitionRecord& record);
    void ReapFinishedUploaders(bool wait);
    int FindFromTop(const Layer* layer) const;
    template <typename Event> void RouteInput(Event event, bool isPress);

    std::vector<Layer*> layers;
    Layer* debugLayer = nullptr;
    std::deque<TransitionRecord> pending;
    std::vector<Layer*> snapshot;
    // The layers the last frame left undrawn under the topmost covering one.
    std::vector<Layer*> covered;
    int savedFadeScreens = 0;
    float inactivityTime = 0.0f;
    // The layer that took the last press (null when none took it): only compared, never used, as
    // it may have left the screen since.
    const Layer* pressTaker = nullptr;

    boost::recursive_mutex _lock;
    std::function<bool()> _isPaused;
    std::thread::id _mainThread;

    boost::mutex _uploadersLock;
    std::list<std::unique_ptr<LayerGroupsUploader>> _uploaders;
};

// The global screen; installs itself as the frame's screen and the message receiver.
ScreenImpl& GetScreenImpl();
} // namespace Core
