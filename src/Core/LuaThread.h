#pragma once

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <luabind/object.hpp>

#include <deque>
#include <memory>
#include <string>

struct lua_State;
class LuaThread;
typedef boost::shared_ptr<LuaThread> LuaThreadPtr;

namespace Core
{
class JobBase;
class TimeMachine;
} // namespace Core

// An ordered list of script threads. The global one holds the top-level threads; every thread
// holds one for its children. Main thread, under the Lua lock.
class LuaThreadManager
{
public:
    void Update(float dt);
    // Takes the thread out of the global list (when it is there) and appends it here.
    void Add(const LuaThreadPtr& thread);
    LuaThreadPtr Take(const LuaThread* thread);
    LuaThreadPtr Find(const LuaThread* thread) const;
    void TerminateAll();
    void DetachAll();
    bool isEmpty() const { return _threads.empty(); }
    void Pause() { _isPaused = true; }
    void Unpause() { _isPaused = false; }
    bool IsPaused() const { return _isPaused; }
    // Shortest wait of any thread in the list or below it (0 when one can step now).
    float RemainingWait() const;

private:
    std::deque<LuaThreadPtr> _threads; // slots emptied during an update are removed at its end
    bool _isPaused = false;
};

LuaThreadManager& GetLuaThreadManager();

// One script function running in its own coroutine, waiting by time between steps, with its own
// locals, loading jobs and child threads. Main thread, under the Lua lock.
class LuaThread
{
public:
    LuaThread();
    ~LuaThread();
    LuaThread(const LuaThread&) = delete;
    LuaThread& operator=(const LuaThread&) = delete;

    // A string names a global of the main state; any other value is the function itself.
    void SetFunction(const luabind::object& function);
    void SetLocal(const luabind::object& locals);
    void Update(float dt);

    void Wait(float seconds);
    void WaitAdd(float seconds);
    void SetWait(float seconds);
    void ResetWait();
    bool isFinished() const;
    bool hasChildren() const;
    void Pause() { _isPaused = true; }
    void Unpause() { _isPaused = false; }
    void PauseChildren() { _isPaused = true; }
    void UnpauseChildren() { _isPaused = false; }
    void Terminate();
    void TerminateChildren();
    void Attach(const LuaThreadPtr& other);
    // The plain form scripts get from Thread(): it cannot share ownership, so it does nothing.
    void Attach(LuaThread& other);
    LuaThreadPtr Detach();
    void DetachChildren();
    LuaThreadPtr GetPtr() const;
    luabind::object Local() const;
    void AttachJob(const boost::shared_ptr<Core::JobBase>& job);
    std::string ToString() const;

    lua_State* Coroutine() const { return _coroutine; }
    LuaThread* Parent() const { return _parent; }
    LuaThreadManager& Children() { return _children; }
    bool IsRunning() const { return _isRunning; }
    bool IsPaused() const { return _isPaused; }
    float RemainingWait() const;
    int EnvironmentRef() const { return _environmentRef; }

private:
    void ReleaseCoroutine();
    void StartOrResume();
    void HandleStop();

    lua_State* _coroutine = nullptr;
    int _coroutineRef = 0;
    int _environmentRef = 0;
    float _waitTime = 0.0f;
    float _elapsed = 0.0f;
    bool _isFinished = false;
    bool _isRunning = false;
    bool _isPaused = false;
    bool _isInStep = false;
    bool _isUpdating = false;
    bool _isReleasePending = false;
    luabind::object _threadFunction;
    std::string _functionName;
    LuaThread* _parent = nullptr; // the thread whose children list holds this one
    LuaThreadManager _children;
    std::unique_ptr<Core::TimeMachine> _jobs;
};

LuaThreadPtr SpawnLuaThread(const luabind::object& function, const luabind::object& locals);
void RunLuaThread(const luabind::object& function, const luabind::object& locals);
// The thread whose coroutine the current state runs in; null on the main state.
LuaThread* Thread();

LuaThread* LuaThreadForState(lua_State* state);
// Pushes the environment table of the thread that runs on coroutine onto state; false when none.
bool PushLuaThreadEnvironment(lua_State* state, lua_State* coroutine);
// Set by the binding of the thread class: from then on "_thread" is a script object.
void SetLuaThreadTypeBound(bool isBound);
