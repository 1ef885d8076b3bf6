/*
 * Keeps the stack of visible layers, with the top one at the back of the vector, and runs the
 * transitions that change it. A switch adds a record to pending; Update advances the records, and
 * a finished one is applied to the stack before its script runs. Draw paints the stack, then the
 * running transitions, then the debug layer, while input goes from the top layer down.
 * Asynchronous switches load a layer's groups on their own thread first and then take the same
 * path. Stack and records are shared between threads under ScreenLock, whereas the list of
 * uploaders has a lock of its own.
 */
#include "gui/ScreenImpl.h"

#include "Core/IPoint.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/math/Easing.h"
#include "Core/math/Vector3.h"
#include "gui/EffectHolder.h"
#include "gui/Layer.h"
#include "gui/Services.h"
#include "platform/Deterministic.h"
#include "render/RenderDeviceInterface.h"

#include <algorithm>
#include <atomic>

namespace Core
{
// Takes the Lua lock, then the screen lock: the one order of the two locks on every thread.
class ScreenImpl::ScreenLock
{
  public:
    explicit ScreenLock(ScreenImpl& screen) : _lua(LuaLock()), _screen(screen._lock) {}

  private:
    // Members are initialised in the order of declaration, whatever the initialiser list says, so
    // _lua must stay above _screen. The mutexes are recursive because locked code locks again:
    // Update reaches Clear through AdvanceTransitions.
    boost::recursive_mutex::scoped_lock _lua;
    boost::recursive_mutex::scoped_lock _screen;
};

// The thread function object of fadeToLayerAsync and appendLayerAsync: loads the layer's groups,
// then hands the layer to onLoaded (the transition's start) under the screen lock.
struct ScreenImpl::LayerGroupsUploader
{
    ScreenImpl* screen = nullptr;
    Layer* layer = nullptr;
    std::function<void(Layer*)> onLoaded;
    std::thread thread;
    // Written by the uploader's thread as its last act and read by other threads before any join,
    // hence atomic.
    std::atomic<bool> isDone{false};

    void Run();
};

namespace
{
Layer* FindLayer(const std::string& name)
{
    return GetGUIManager().getLayer(name);
}

float EaseProgress(int flags, float p)
{
    // The three bits are read as one number: 0x600 is a curve of its own, not 0x200 and 0x400
    // together. Values without a case, such as 0x800, stay linear.
    switch (flags & 0xE00)
    {
    case 0x200:
        return Tween::Easing::BounceInOut(p, 1.1f);
    case 0x400:
        return Tween::Easing::ioquad(p);
    case 0x600:
        return Tween::Easing::ElasticInOut(p, 1.1f, 0.3f);
    default:
        return p;
    }
}
} // namespace

// Works out how a transition looks at a given progress. Fade (0x80), scale (0x40) and slide (0x20)
// can be combined, but scale and slide share the low bits: 0x65 grows from half size, turns, and
// slides in from the negative side on both axes.
TransitionLook ComputeTransitionLook(int flags, int kind, float progress, int screenWidth, int screenHeight)
{
    TransitionLook look;
    // A layer that leaves plays the entry backwards: progress 0.25 looks like an entry at 0.75.
    const float p = kind == TransitionRecord::Eliminate ? 1.0f - progress : progress;
    if (flags & 0x80)
    {
        look.fades = true;
        // The alpha follows the plain progress; only scale, angle and offset use the eased one.
        look.alpha = p;
    }
    const float e = EaseProgress(flags, p);
    if (flags & 0x40)
    {
        // Each formula gives 1 at e = 1, and the angle ends on a full turn, so the layer arrives
        // just as the stack will draw it. Cases 0 and 2 shrink from 2 and 3 times the size, the
        // others grow from 0.5 and 0.3.
        switch (flags & 3)
        {
        case 0:
            look.scale = 2.0f - e;
            break;
        case 1:
            look.scale = 0.5f * e + 0.5f;
            break;
        case 2:
            look.scale = 3.0f - 2.0f * e;
            break;
        default:
            look.scale = 0.7f * e + 0.3f;
            break;
        }
        if (flags & 4)
        {
            look.angle = e * 360.0f;
        }
    }
    if (flags & 0x20)
    {
        look.slides = true;
        const float w = static_cast<float>(screenWidth);
        const float h = static_cast<float>(screenHeight);
        // Both factors end at 0, one from each side: on a screen 800 wide with e at 0.25, away
        // gives an offset of 600 and back gives -600.
        const float away = 1.0f - e;
        const float back = e - 1.0f;
        switch (flags & 7)
        {
        case 0:
            look.offsetY = h * away;
            break;
        case 1:
            look.offsetX = w * away;
            look.offsetY = h * away;
            break;
        case 2:
            look.offsetX = w * away;
            break;
        case 3:
            look.offsetX = w * away;
            look.offsetY = h * back;
            break;
        case 4:
            look.offsetY = h * back;
            break;
        case 5:
            look.offsetX = w * back;
            look.offsetY = h * back;
            break;
        case 6:
            look.offsetX = w * back;
            break;
        default:
            look.offsetX = w * back;
            look.offsetY = h * away;
            break;
        }
    }
    return look;
}

// The thread that constructs the screen counts as the main one; SwitchToLayer compares against it.
ScreenImpl::ScreenImpl() : _mainThread(std::this_thread::get_id())
{
}

ScreenImpl::~ScreenImpl()
{
    // The uploaders use this object, so they must end before its members are destroyed.
    JoinUploaders();
}

int ScreenImpl::FindFromTop(const Layer* layer) const
{
    // The test reads i before lowering it, so the unsigned index ends cleanly at 0 and an empty
    // stack skips the loop.
    for (size_t i = layers.size(); i-- > 0;)
    {
        if (layers[i] == layer)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ScreenImpl::pushLayer(Layer* layer)
{
    if (!layer)
    {
        return;
    }
    ScreenLock lock(*this);
    const int index = FindFromTop(layer);
    // A layer already on the stack only moves to the top; Init is for a layer that is new to it.
    if (index >= 0)
    {
        layers.erase(layers.begin() + index);
        layers.push_back(layer);
        return;
    }
    layers.push_back(layer);
    layer->Init();
}

void ScreenImpl::pushLayer(const std::string& name)
{
    pushLayer(FindLayer(name));
}

void ScreenImpl::popLayer()
{
    if (layers.empty())
    {
        return;
    }
    ScreenLock lock(*this);
    if (layers.empty())
    {
        return;
    }
    Layer* top = layers.back();
    if (top->IsAllowDeinit())
    {
        top->Deinit();
    }
    // Deinit may have changed the stack, so the layer is looked up again instead of popping
    // whatever is on top now.
    const int index = FindFromTop(top);
    if (index >= 0)
    {
        layers.erase(layers.begin() + index);
    }
}

// Puts a layer at an index counted from the bottom, where a negative index means the top. The
// caller holds the screen lock and passes a layer that is not null.
void ScreenImpl::InsertLayer(Layer* layer, int index)
{
    if (index < 0)
    {
        index = static_cast<int>(layers.size());
    }
    const int oldIndex = FindFromTop(layer);
    if (oldIndex >= 0)
    {
        layers.erase(layers.begin() + oldIndex);
        // Taking the layer out moves those above it down by one. With A, B, C and A to go before C
        // (index 2), the stack is B, C after the erase, so index 1 gives B, A, C.
        if (oldIndex < index)
        {
            --index;
        }
    }
    if (index < static_cast<int>(layers.size()))
    {
        layers.insert(layers.begin() + index, layer);
    }
    else
    {
        layers.push_back(layer);
    }
    if (oldIndex < 0)
    {
        layer->Init();
    }
}

void ScreenImpl::pushLayerBefore(const std::string& name, const std::string& otherName)
{
    Layer* layer = FindLayer(name);
    if (!layer)
    {
        return;
    }
    ScreenLock lock(*this);
    // An other layer that is not loaded is logged by the lookup; the layer then goes on top.
    Layer* other = FindLayer(otherName);
    InsertLayer(layer, other ? FindFromTop(other) : -1);
}

void ScreenImpl::pushLayerAfter(const std::string& name, const std::string& otherName)
{
    Layer* layer = FindLayer(name);
    if (!layer)
    {
        return;
    }
    ScreenLock lock(*this);
    // An other layer that is not loaded is logged by the lookup; the layer then goes on top.
    Layer* other = FindLayer(otherName);
    const int index = other ? FindFromTop(other) : -1;
    // The -1 is kept as it is: adding 1 would turn "not found" into index 0, the bottom instead of
    // the top.
    InsertLayer(layer, index >= 0 ? index + 1 : -1);
}

void ScreenImpl::popBackgroundUntilLayer(Layer* layer)
{
    ScreenLock lock(*this);
    int bottomMost = -1;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        if (layers[i] == layer)
        {
            bottomMost = static_cast<int>(i);
            break;
        }
    }
    // The number of layers to drop is fixed before the first Deinit, which may change the stack.
    // If the layer is not on the stack, the count covers the whole of it.
    const int count = bottomMost >= 0 ? bottomMost : static_cast<int>(layers.size());
    for (int i = 0; i < count && !layers.empty(); ++i)
    {
        Layer* bottom = layers.front();
        // Each layer is off the stack before its Deinit runs.
        layers.erase(layers.begin());
        if (bottom->IsAllowDeinit())
        {
            bottom->Deinit();
        }
    }
}

void ScreenImpl::popBackgroundUntilLayer(const std::string& name)
{
    popBackgroundUntilLayer(FindLayer(name));
}

void ScreenImpl::RemoveLayer(const std::string& name)
{
    ScreenLock lock(*this);
    // Only the topmost layer with this name is removed.
    for (size_t i = layers.size(); i-- > 0;)
    {
        if (layers[i]->getName() == name)
        {
            Layer* layer = layers[i];
            if (layer->IsAllowDeinit())
            {
                layer->Deinit();
            }
            const int index = FindFromTop(layer);
            if (index >= 0)
            {
                layers.erase(layers.begin() + index);
            }
            return;
        }
    }
}

void ScreenImpl::Clear()
{
    ScreenLock lock(*this);
    // Deinit may change the stack, so the loop walks a copy, from the top down. The final clear
    // also drops layers that a Deinit added, and those that do not allow Deinit leave without it.
    const std::vector<Layer*> old = layers;
    for (size_t i = old.size(); i-- > 0;)
    {
        if (old[i]->IsAllowDeinit())
        {
            old[i]->Deinit();
        }
    }
    layers.clear();
}

void ScreenImpl::StoreSnapShot()
{
    ScreenLock lock(*this);
    snapshot = layers;
    // A script error goes back to the script that asked, the stack already copied.
    CallLuaFunctionIntForScript("GetFadeScreensNumber", savedFadeScreens);
}

void ScreenImpl::LoadSnapShot()
{
    ScreenLock lock(*this);
    // The stack is replaced as a whole, with no Init or Deinit for the layers that come or go, so
    // the stored pointers must still be valid.
    layers = snapshot;
    CallLuaFunctionWithIntForScript("SetFadeScreensNumber", savedFadeScreens);
}

// The debug layer lives outside the stack: it is updated and drawn after the other layers and gets
// messages and input in addition to them. Null switches it off.
void ScreenImpl::setDebugLayer(Layer* layer)
{
    debugLayer = layer;
}

void ScreenImpl::setDebugLayer(const std::string& name)
{
    debugLayer = FindLayer(name);
}

std::string ScreenImpl::getMainLayerName()
{
    ScreenLock lock(*this);
    return layers.empty() ? std::string() : layers.back()->getName();
}

Layer* ScreenImpl::GetTopLayer()
{
    ScreenLock lock(*this);
    return layers.empty() ? nullptr : layers.back();
}

Layer* ScreenImpl::GetSecondLayer()
{
    ScreenLock lock(*this);
    // The size is tested first because subtracting 2 from a smaller unsigned size would wrap
    // around.
    return layers.size() < 2 ? nullptr : layers[layers.size() - 2];
}

// Returns the layer directly beneath the named one, or null if that one is at the bottom or not on
// the stack.
Layer* ScreenImpl::GetLayerNextTo(const std::string& name)
{
    ScreenLock lock(*this);
    for (size_t i = 0; i < layers.size(); ++i)
    {
        if (layers[i]->getName() == name)
        {
            return i == 0 ? nullptr : layers[i - 1];
        }
    }
    return nullptr;
}

std::string ScreenImpl::GetLayerNameNextTo(const std::string& name)
{
    Layer* layer = GetLayerNextTo(name);
    return layer ? layer->getName() : std::string();
}

int ScreenImpl::getLayersCount()
{
    ScreenLock lock(*this);
    return static_cast<int>(layers.size());
}

bool ScreenImpl::isLayerOnScreen(const std::string& name)
{
    ScreenLock lock(*this);
    return std::any_of(layers.begin(), layers.end(), [&name](const Layer* layer) { return layer->getName() == name; });
}

bool ScreenImpl::isLocked()
{
    ScreenLock lock(*this);
    // Any running transition locks the screen; RouteInput then drops presses, double clicks, wheel
    // steps and keys.
    return !pending.empty();
}

// Follows the rule of RouteInput: a layer can be reached if every layer above it lets input
// through. With A, B, C from the bottom, A is accessible only if both B and C are transparent to
// input.
bool ScreenImpl::isLayerAccessible(Layer* layer)
{
    if (!layer)
    {
        return false;
    }
    ScreenLock lock(*this);
    if (!pending.empty())
    {
        return false;
    }
    for (size_t i = layers.size(); i-- > 0;)
    {
        if (!layers[i])
        {
            break;
        }
        if (layers[i] == layer)
        {
            return true;
        }
        if (!layers[i]->IsInputTransparent())
        {
            return false;
        }
    }
    return layer == debugLayer;
}

bool ScreenImpl::isLayerAccessible(const std::string& name)
{
    return isLayerAccessible(FindLayer(name));
}

// A message goes one of three ways: to its target layer, which need not be on the stack; to a Lua
// function, where the publisher "lua:OnStart" calls OnStart; or to the top layer. The debug layer
// gets it in each case.
void ScreenImpl::ProcessMessage(const Message& message)
{
    ScreenLock lock(*this);
    const std::string& target = message.getTargetLayer();
    const std::string& publisher = message.getPublisher();
    if (!target.empty())
    {
        if (Layer* layer = FindLayer(target))
        {
            layer->AcceptMessage(message);
        }
    }
    else if (publisher.compare(0, 4, "lua:") == 0)
    {
        CallLuaFunctionMessage(publisher.substr(4), message);
    }
    else if (!layers.empty())
    {
        layers.back()->AcceptMessage(message);
    }
    if (debugLayer)
    {
        debugLayer->AcceptMessage(message);
    }
}

void ScreenImpl::ProcessQueuedMessages()
{
    // The message lock is held only around each pop; delivery takes the screen lock.
    DeliverQueuedMessages(GetMessageManager(), *this);
}

void ScreenImpl::fadeToLayer(Layer* layer, const std::string& onDone, int flags)
{
    SwitchToLayer(layer, onDone, flags, false);
}

void ScreenImpl::fadeToLayer(const std::string& name, const std::string& onDone, int flags)
{
    SwitchToLayer(FindLayer(name), onDone, flags, false);
}

void ScreenImpl::appendLayer(Layer* layer, const std::string& onDone, int flags)
{
    SwitchToLayer(layer, onDone, flags, true);
}

void ScreenImpl::appendLayer(const std::string& name, const std::string& onDone, int flags)
{
    SwitchToLayer(FindLayer(name), onDone, flags, true);
}

// Starts a transition for one layer. The stack stays as it is until ApplyTransition; meanwhile the
// layer is updated and drawn from its record.
void ScreenImpl::SwitchToLayer(Layer* layer, const std::string& onDone, int flags, bool append)
{
    if (!layer)
    {
        return;
    }
    TransitionRecord record;
    record.flags = flags;
    record.onDone = onDone;
    record.kind = append ? TransitionRecord::Append : TransitionRecord::Replace;
    record.layers.push_back(layer);
    ScreenLock lock(*this);
    // The record goes in before Init, so code that runs from Init already finds the screen locked.
    pending.push_back(record);
    // The frame timer belongs to the main thread; an uploader leaves it alone.
    layer->Init(std::this_thread::get_id() == _mainThread);
}

// The layers leave the stack at once and live on only in the record, which draws them until the
// transition ends and they get their Deinit. A count above the stack size takes them all. If there
// is nothing to take, no record is made and onDone does not run.
void ScreenImpl::eliminateLayers(int count, const std::string& onDone, int flags)
{
    ScreenLock lock(*this);
    TransitionRecord record;
    record.flags = flags;
    record.onDone = onDone;
    record.kind = TransitionRecord::Eliminate;
    for (int i = 0; i < count && !layers.empty(); ++i)
    {
        record.layers.push_back(layers.back());
        layers.pop_back();
    }
    if (!record.layers.empty())
    {
        pending.push_back(record);
    }
}

void ScreenImpl::eliminateLayer(const std::string& onDone, int flags)
{
    eliminateLayers(1, onDone, flags);
}

// If no layer has the name, nothing happens and onDone does not run.
void ScreenImpl::eliminateLayerByName(const std::string& name, const std::string& onDone, int flags)
{
    ScreenLock lock(*this);
    for (size_t i = layers.size(); i-- > 0;)
    {
        if (layers[i]->getName() == name)
        {
            TransitionRecord record;
            record.flags = flags;
            record.onDone = onDone;
            record.kind = TransitionRecord::Eliminate;
            record.layers.push_back(layers[i]);
            layers.erase(layers.begin() + static_cast<long>(i));
            pending.push_back(record);
            return;
        }
    }
}

void ScreenImpl::AdvanceTransitions(float dt)
{
    size_t i = 0;
    while (i < pending.size())
    {
        TransitionRecord& record = pending[i];
        if (record.progress < 1.0f)
        {
            // Without flags the transition ends in this same call. With 0x100 it lasts one unit of
            // dt, otherwise fadeTime: at dt 0.02 that is about 50 updates, or about 25 for a
            // fadeTime of 0.5.
            if (record.flags == 0)
            {
                record.progress += 1.0f;
            }
            else if (record.flags & 0x100)
            {
                record.progress += dt;
            }
            else
            {
                record.progress += dt / fadeTime;
            }
        }
        if (record.progress < 1.0f)
        {
            ++i;
            continue;
        }
        // Taken out before it is applied: onDone may start further transitions.
        TransitionRecord done = record;
        pending.erase(pending.begin() + static_cast<long>(i));
        ApplyTransition(done);
        if (!done.onDone.empty())
        {
            // Records that this script adds go to the end of pending, so the loop still reaches
            // them in this update.
            LuaDoString(done.onDone);
        }
    }
}

void ScreenImpl::ApplyTransition(TransitionRecord& record)
{
    switch (record.kind)
    {
    case TransitionRecord::Replace:
        Clear();
        // SwitchToLayer has already called Init on these layers, so they are put in place without
        // a second one.
        layers = record.layers;
        break;
    case TransitionRecord::Append:
        for (Layer* layer : record.layers)
        {
            const int index = FindFromTop(layer);
            // A layer already on the stack is lifted to the top, so that it is not there twice.
            if (index >= 0)
            {
                layers.erase(layers.begin() + index);
            }
            layers.push_back(layer);
        }
        break;
    default:
        // These layers left the stack when the record was made; all that remains is their Deinit.
        for (Layer* layer : record.layers)
        {
            if (layer->IsAllowDeinit())
            {
                layer->Deinit();
            }
        }
        break;
    }
    record.layers.clear();
}

void ScreenImpl::DrawTransition(const TransitionRecord& record)
{
    const TransitionLook look =
        ComputeTransitionLook(record.flags, record.kind, record.progress, GUI::ScreenWidth(), GUI::ScreenHeight());
    if (look.fades)
    {
        GUI::BeginAlpha(look.alpha);
    }
    Render::RenderDeviceInterface* device = Render::device;
    if (look.slides && device)
    {
        // The slide shifts the world matrix for all layers of the record. The mode is set again
        // before the pop below, since a layer's drawing may have changed it.
        device->SetMatrixMode(Render::MATRIX_WORLD);
        device->PushMatrix();
        device->Translate(math::Vector3(look.offsetX, look.offsetY, 0.0f));
    }
    for (Layer* layer : record.layers)
    {
        layer->Draw(look.scale, look.angle);
    }
    if (look.slides && device)
    {
        device->SetMatrixMode(Render::MATRIX_WORLD);
        device->PopMatrix();
    }
    if (look.fades)
    {
        GUI::EndAlpha();
    }
}

void ScreenImpl::Update(float dt)
{
    // A deterministic run waits here for every background upload started before this update, so
    // that the frame in which an asynchronous switch begins depends only on the frame count.
    ReapFinishedUploaders(Platform::IsDeterministic());
    {
        // Taken only after the uploaders are reaped: joining a thread under this lock would hang
        // if that thread was waiting for it.
        ScreenLock lock(*this);
        AdvanceTransitions(dt);
        // An update may push or remove layers, so both this loop and the one over the transitions
        // walk copies. A change shows from the next frame on.
        const std::vector<Layer*> stack = layers;
        for (Layer* layer : stack)
        {
            layer->Update(dt);
        }
        const std::deque<TransitionRecord> running = pending;
        for (const TransitionRecord& record : running)
        {
            for (Layer* layer : record.layers)
            {
                layer->Update(dt);
            }
        }
        if (debugLayer)
        {
            debugLayer->Update(dt);
        }
        // While the application is loading, messages stay in the queue.
        if (!GUI::IsApplicationLoading())
        {
            ProcessQueuedMessages();
        }
    }
    // Without a pause callback the program counts as running. RouteInput sets this time back to
    // zero.
    if (!_isPaused || !_isPaused())
    {
        inactivityTime += dt;
    }
}

bool ScreenImpl::IsFirstDrawCoveringWindow() const
{
    if (layers.empty())
    {
        return false;
    }
    // A covering layer above would be drawn first, the ones under it left undrawn.
    for (size_t i = 1; i < layers.size(); ++i)
    {
        if (layers[i]->IsCoveringScreen())
        {
            return false;
        }
    }
    return layers.front()->IsFirstDrawCoveringWindow();
}

void ScreenImpl::Draw()
{
    ScreenLock lock(*this);
    // Under the topmost layer that covers the whole screen nothing shows: those layers are left
    // undrawn (they still update, and are told of each frame that passes them by). A layer newly
    // under such a cover is drawn in that first frame all the same, so that the driver has met its
    // draws (built their programs) before it shows again.
    size_t first = 0;
    for (size_t i = layers.size(); i-- > 0;)
    {
        if (layers[i]->IsCoveringScreen())
        {
            first = i;
            break;
        }
    }
    const auto beneath = layers.begin() + static_cast<std::ptrdiff_t>(first);
    // One layer that was not covered in the last frame is enough to have the whole stack drawn
    // this time.
    for (auto layer = layers.begin(); layer != beneath; ++layer)
    {
        if (std::find(covered.begin(), covered.end(), *layer) == covered.end())
        {
            first = 0;
            break;
        }
    }
    // Stored even when everything is drawn, so the skipping starts one frame later. With A, B and
    // a new cover C, the first frame draws all three and stores A and B; the second draws C and
    // only calls DrawCovered on the others.
    covered.assign(layers.begin(), beneath);
    for (size_t i = 0; i < first; ++i)
    {
        layers[i]->DrawCovered();
    }
    for (size_t i = first; i < layers.size(); ++i)
    {
        layers[i]->Draw(1.0f, 0.0f);
    }
    for (const TransitionRecord& record : pending)
    {
        if (record.progress < 1.0f)
        {
            DrawTransition(record);
        }
    }
    if (debugLayer)
    {
        debugLayer->Draw(1.0f, 0.0f);
    }
}

// Offers an event to the layers from the top down and stops at the first one that takes it or is
// not transparent to input. The debug layer gets it afterwards in either case.
template <typename Event> void ScreenImpl::RouteInput(Event event, bool isBlockedWhileLocked)
{
    // Input dropped because of a transition still counts as activity.
    inactivityTime = 0.0f;
    ScreenLock lock(*this);
    if (isBlockedWhileLocked && !pending.empty())
    {
        return;
    }
    // A copy: a widget's answer may change the stack.
    const std::vector<Layer*> stack = layers;
    for (size_t i = stack.size(); i-- > 0;)
    {
        const bool isTaken = event(stack[i]);
        if (!stack[i]->IsInputTransparent() || isTaken)
        {
            break;
        }
    }
    if (debugLayer)
    {
        event(debugLayer);
    }
}

void ScreenImpl::MouseDown(const IPoint& point)
{
    const Layer* taker = nullptr;
    RouteInput(
        [&point, &taker, this](Layer* layer) {
            const bool isTaken = layer->MouseDown(point);
            // The debug layer is left out because it is not on the stack, and MouseDoubleClick
            // would take it for a layer that has gone.
            if (isTaken && !taker && layer != debugLayer)
            {
                taker = layer;
            }
            return isTaken;
        },
        true);
    // If the press was dropped during a transition, this stores null and the earlier taker is
    // forgotten.
    pressTaker = taker;
}

// Releases and moves get through during a transition, so a press that began before it still
// receives its release.
void ScreenImpl::MouseUp(const IPoint& point)
{
    RouteInput(
        [&point](Layer* layer) {
            layer->MouseUp(point);
            return false;
        },
        false);
}

void ScreenImpl::MouseMove(const IPoint& point)
{
    RouteInput(
        [&point](Layer* layer) {
            layer->MouseMove(point);
            return false;
        },
        false);
}

void ScreenImpl::MouseDoubleClick(const IPoint& point)
{
    // The second press of a double click belongs where the first one went: when the layer that
    // took the first has left the screen since (a popup that the first press closed), the layers
    // that were under it get nothing of it.
    if (pressTaker && std::find(layers.begin(), layers.end(), pressTaker) == layers.end())
    {
        pressTaker = nullptr;
        return;
    }
    RouteInput(
        [&point](Layer* layer) {
            layer->MouseDoubleClick(point);
            return false;
        },
        true);
}

void ScreenImpl::MouseWheel(int step)
{
    RouteInput(
        [step](Layer* layer) {
            layer->MouseWheel(step);
            return false;
        },
        true);
}

void ScreenImpl::KeyPress(int code)
{
    RouteInput(
        [code](Layer* layer) {
            layer->KeyPress(code);
            return false;
        },
        true);
}

void ScreenImpl::fadeToLayerAsync(Layer* layer, const std::string& onDone, int flags)
{
    if (!layer)
    {
        return;
    }
    // The lambda keeps its own copy of onDone because it runs later, on the uploader's thread.
    // Until then there is no record in pending, so loading alone does not lock the screen.
    StartGroupsUploader(layer, [this, onDone, flags](Layer* loaded) { SwitchToLayer(loaded, onDone, flags, false); });
}

void ScreenImpl::fadeToLayerAsync(const std::string& name, const std::string& onDone, int flags)
{
    fadeToLayerAsync(FindLayer(name), onDone, flags);
}

void ScreenImpl::appendLayerAsync(Layer* layer, const std::string& onDone, int flags)
{
    if (!layer)
    {
        return;
    }
    StartGroupsUploader(layer, [this, onDone, flags](Layer* loaded) { SwitchToLayer(loaded, onDone, flags, true); });
}

void ScreenImpl::appendLayerAsync(const std::string& name, const std::string& onDone, int flags)
{
    appendLayerAsync(FindLayer(name), onDone, flags);
}

void ScreenImpl::LayerGroupsUploader::Run()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (device)
    {
        device->AcquireContext();
    }
    // The upload runs without the screen lock, so the main thread can go on updating and drawing
    // meanwhile.
    layer->UploadGroups();
    if (device)
    {
        // The context must be given back before the screen lock is taken. A thread that kept it
        // while waiting for the lock could block against one that holds the lock and wants the
        // context.
        device->ReleaseContext();
    }
    {
        // The Lua lock first, as everywhere: the layer's handler runs on this thread. Its Init
        // may upload again, so the device context is held too (after the screen lock).
        ScreenLock lock(*screen);
        if (device)
        {
            device->AcquireContext();
        }
        onLoaded(layer);
        if (device)
        {
            device->ReleaseContext();
        }
    }
    if (device)
    {
        device->AcquireContext();
    }
    layer->ReleaseGroups();
    if (device)
    {
        device->ReleaseContext();
    }
    // Comes last, so a thread that sees it set can join with hardly any wait.
    isDone = true;
}

void ScreenImpl::StartGroupsUploader(Layer* layer, std::function<void(Layer*)> onLoaded)
{
    std::unique_ptr<LayerGroupsUploader> uploader(new LayerGroupsUploader);
    // The list takes over ownership, but the object stays at its address, so this pointer remains
    // good for the thread. ReapFinishedUploaders destroys the object only after the join.
    LayerGroupsUploader* self = uploader.get();
    self->screen = this;
    self->layer = layer;
    self->onLoaded = std::move(onLoaded);
    {
        boost::mutex::scoped_lock lock(_uploadersLock);
        _uploaders.push_back(std::move(uploader));
    }
    // Kept, not detached: JoinUploaders waits for it before the layers and the registry go away.
    self->thread = std::thread([self]() { self->Run(); });
}

// Joins and destroys the uploaders that are done, or all of them when wait is set. The caller must
// not hold the screen lock then.
void ScreenImpl::ReapFinishedUploaders(bool wait)
{
    // Uploaders are moved here under the list lock and joined after it is released: a running one
    // may start another upload, which needs that lock.
    std::list<std::unique_ptr<LayerGroupsUploader>> finished;
    {
        boost::mutex::scoped_lock lock(_uploadersLock);
        for (auto it = _uploaders.begin(); it != _uploaders.end();)
        {
            if (wait || (*it)->isDone)
            {
                finished.push_back(std::move(*it));
                it = _uploaders.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    for (const std::unique_ptr<LayerGroupsUploader>& uploader : finished)
    {
        if (uploader->thread.joinable())
        {
            uploader->thread.join();
        }
    }
}

void ScreenImpl::JoinUploaders()
{
    // Never under the screen lock: a running uploader waits for it.
    for (;;)
    {
        {
            boost::mutex::scoped_lock lock(_uploadersLock);
            // The list is checked again after each round, because a layer's handler on an uploader
            // thread may have started another upload.
            if (_uploaders.empty())
            {
                return;
            }
        }
        ReapFinishedUploaders(true);
    }
}

// Uploaders that are done but not yet reaped are not counted.
size_t ScreenImpl::RunningUploaders()
{
    boost::mutex::scoped_lock lock(_uploadersLock);
    return static_cast<size_t>(std::count_if(_uploaders.begin(), _uploaders.end(),
                                             [](const std::unique_ptr<LayerGroupsUploader>& u) { return !u->isDone; }));
}

ScreenImpl& GetScreenImpl()
{
    // Built on the first call, which must therefore come from the main thread, as the constructor
    // records the calling thread. The second static registers the screen once, after it exists.
    static ScreenImpl screen;
    static const bool isInstalled = [] {
        SetScreen(&screen);
        SetMessageReceiver(&screen);
        return true;
    }();
    (void)isInstalled;
    return screen;
}
} // namespace Core
