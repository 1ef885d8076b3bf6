/*
 * Runs script functions as Lua coroutines that wait by time, arranged in a tree of threads. The
 * global manager's Update steps the top-level threads; each thread first updates its children,
 * then adds up time and resumes its own coroutine once the wait is over. A thread sits in one list
 * at a time, its parent's or the global one, and that list shares its ownership. A map from
 * coroutine to thread lets Thread() find the running one, so threads spawned by a script become
 * its children. Finished threads are swept out by the manager's Update, after their children are
 * gone.
 */
#include "Core/LuaThread.h"

#include "Core/Script.h"
#include "Core/TimeMachine.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <algorithm>
#include <unordered_map>

namespace
{
// Coroutine -> the thread that runs in it, for Thread() and the error reports.
std::unordered_map<lua_State*, LuaThread*>& ThreadsByState()
{
    static std::unordered_map<lua_State*, LuaThread*> threads;
    return threads;
}

bool isThreadTypeBound = false;

// The value of a global of the main state, read in protected mode; nil after a failed read.
luabind::object GlobalFunction(const std::string& name)
{
    // The stack top is saved and restored, so the value or the error message of the read does not
    // stay on the main stack; the luabind object keeps its own reference.
    lua_State* main = MainLuaState();
    const int top = lua_gettop(main);
    luabind::object function;
    if (LuaGetGlobalProtected(main, name.c_str()) == LUA_OK)
    {
        function = luabind::object(luabind::from_stack(main, -1));
    }
    else
    {
        LuaReportError(main, "LUA: Error in resume_function " + name + ": lua runtime error");
    }
    lua_settop(main, top);
    return function;
}
} // namespace

// The constructor reads this flag, so threads made before the change keep the "_thread" value they
// got.
void SetLuaThreadTypeBound(bool isBound)
{
    isThreadTypeBound = isBound;
}

LuaThread* LuaThreadForState(lua_State* state)
{
    auto found = ThreadsByState().find(state);
    return found == ThreadsByState().end() ? nullptr : found->second;
}

bool PushLuaThreadEnvironment(lua_State* state, lua_State* coroutine)
{
    LuaThread* thread = LuaThreadForState(coroutine);
    // A reference of 0 means the environment was released. Nothing is pushed when this returns
    // false, and exactly one value when it returns true.
    if (!thread || !thread->EnvironmentRef())
    {
        return false;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, thread->EnvironmentRef());
    return true;
}

LuaThreadManager& GetLuaThreadManager()
{
    static LuaThreadManager manager;
    return manager;
}

void LuaThreadManager::Update(float dt)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    // The count is fixed at the start, so threads added during this pass wait for the next one.
    // The size is tested again because a nested update from a script can shrink the list.
    const size_t count = _threads.size();
    for (size_t i = 0; i < count && i < _threads.size(); ++i)
    {
        // The copy keeps the thread alive while its own step or Detach empties the slot.
        LuaThreadPtr thread = _threads[i];
        if (!thread)
        {
            continue;
        }
        // A paused manager steps nothing but still sweeps out finished threads.
        if (!_isPaused)
        {
            thread->Update(dt);
        }
        if (thread->isFinished())
        {
            thread->Detach();
            // Detaching took it out of this list already; make sure the slot is empty.
            if (i < _threads.size() && _threads[i] == thread)
            {
                _threads[i].reset();
            }
        }
    }
    _threads.erase(std::remove(_threads.begin(), _threads.end(), LuaThreadPtr()), _threads.end());
}

void LuaThreadManager::Add(const LuaThreadPtr& thread)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    if (!thread)
    {
        return;
    }
    // Clears only a place in the global list. A thread in a parent's list must be taken out by the
    // caller, as Attach and Detach do.
    GetLuaThreadManager().Take(thread.get());
    _threads.push_back(thread);
}

// Empties the slot instead of erasing it, so the indices of an update in progress stay right;
// Update removes the empty slots at its end. The null test matters because an emptied slot would
// otherwise match a null argument.
LuaThreadPtr LuaThreadManager::Take(const LuaThread* thread)
{
    for (LuaThreadPtr& slot : _threads)
    {
        if (slot.get() == thread && thread)
        {
            LuaThreadPtr taken = slot;
            slot.reset();
            return taken;
        }
    }
    return LuaThreadPtr();
}

LuaThreadPtr LuaThreadManager::Find(const LuaThread* thread) const
{
    for (const LuaThreadPtr& slot : _threads)
    {
        if (slot.get() == thread && thread)
        {
            return slot;
        }
    }
    return LuaThreadPtr();
}

void LuaThreadManager::TerminateAll()
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    // Goes by index and reads the size each time, since the list may change during the calls. The
    // slots stay filled until the next Update sweeps them.
    for (size_t i = 0; i < _threads.size(); ++i)
    {
        if (LuaThreadPtr thread = _threads[i])
        {
            thread->Terminate();
        }
    }
}

void LuaThreadManager::DetachAll()
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    for (size_t i = 0; i < _threads.size(); ++i)
    {
        if (LuaThreadPtr thread = _threads[i])
        {
            thread->Detach();
        }
    }
}

// Returns -1 when no unpaused thread is in the list, which callers must tell apart from 0, "can
// step now". Waits of 2.0 and 0.5 give 0.5.
float LuaThreadManager::RemainingWait() const
{
    float wait = -1.0f;
    for (const LuaThreadPtr& thread : _threads)
    {
        if (thread && !thread->IsPaused())
        {
            const float own = thread->RemainingWait();
            if (own >= 0.0f && (wait < 0.0f || own < wait))
            {
                wait = own;
            }
        }
    }
    return wait;
}

LuaThread::LuaThread() : _jobs(new Core::TimeMachine)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* main = MainLuaState();
    _coroutine = lua_newthread(main);
    // The registry reference keeps the coroutine from being collected; luaL_ref also pops it from
    // the main stack.
    _coroutineRef = luaL_ref(main, LUA_REGISTRYINDEX);
    ThreadsByState()[_coroutine] = this;

    // E is the thread's environment. "_thread" and "_local" live in E itself, while the metatable
    // M sends reads and writes of names that E lacks to the globals.
    lua_newtable(main); // E
    if (isThreadTypeBound)
    {
        luabind::object self(main, this);
        self.push(main);
    }
    else
    {
        lua_pushlightuserdata(main, this);
    }
    lua_setfield(main, -2, "_thread");
    lua_newtable(main);
    lua_setfield(main, -2, "_local");
    lua_newtable(main); // M
    lua_rawgeti(main, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_setfield(main, -2, "__index");
    lua_rawgeti(main, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_setfield(main, -2, "__newindex");
    lua_setmetatable(main, -2);
    _environmentRef = luaL_ref(main, LUA_REGISTRYINDEX);
}

LuaThread::~LuaThread()
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    // Children go first, while this object can still give them up: unfinished ones move to the
    // global list and live on.
    DetachChildren();
    ReleaseCoroutine();
    _jobs.reset();
    // Cleared by hand so that its Lua reference is dropped while the lock is held; members are
    // destroyed only after the lock is released.
    _threadFunction = luabind::object();
}

void LuaThread::ReleaseCoroutine()
{
    if (!_coroutine)
    {
        return;
    }
    lua_State* main = MainLuaState();
    // Lua may give the same address to a later coroutine, which must not be found as this thread.
    ThreadsByState().erase(_coroutine);
    // The coroutine is still referenced during this collection, so its own memory is left to a
    // later one.
    LuaGcProtected(main, LUA_GCCOLLECT, 0);
    luaL_unref(main, LUA_REGISTRYINDEX, _coroutineRef);
    luaL_unref(main, LUA_REGISTRYINDEX, _environmentRef);
    // Null and 0 mark the thread as released: a second call returns at once, and Update, Local and
    // SetLocal test them.
    _coroutine = nullptr;
    _coroutineRef = 0;
    _environmentRef = 0;
    _isRunning = false;
}

void LuaThread::SetFunction(const luabind::object& function)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    _functionName.clear();
    if (function.is_valid() && luabind::type(function) == LUA_TSTRING)
    {
        _functionName = luabind::object_cast<std::string>(function);
        // A name is looked up now, not at the first step, so a later change of the global has no
        // effect.
        _threadFunction = GlobalFunction(_functionName);
    }
    else
    {
        _threadFunction = function;
    }
    // A usable value also brings a finished thread back to life, which HandleStop relies on. An
    // invalid or nil one makes the thread finished.
    _isFinished = !_threadFunction.is_valid() || luabind::type(_threadFunction) == LUA_TNIL;
}

void LuaThread::SetLocal(const luabind::object& locals)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    if (!_environmentRef)
    {
        return;
    }
    lua_State* main = MainLuaState();
    lua_rawgeti(main, LUA_REGISTRYINDEX, _environmentRef);
    lua_pushliteral(main, "_local");
    locals.push(main);
    // Raw: once "_local" is cleared a plain write would reach the globals through E's metatable.
    lua_rawset(main, -3);
    lua_pop(main, 1);
}

luabind::object LuaThread::Local() const
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    if (!_environmentRef)
    {
        return luabind::object();
    }
    lua_State* main = MainLuaState();
    lua_rawgeti(main, LUA_REGISTRYINDEX, _environmentRef);
    lua_pushliteral(main, "_local");
    // Read raw, so a cleared "_local" gives nil and not a global of that name.
    lua_rawget(main, -2);
    luabind::object locals(luabind::from_stack(main, -1));
    lua_pop(main, 2);
    return locals;
}

void LuaThread::StartOrResume()
{
    CurrentLuaStateScope scope(_coroutine);
    int status;
    const bool isFirstStep = !_isRunning;
    if (isFirstStep)
    {
        _isRunning = true;
        lua_settop(_coroutine, 0);
        _threadFunction.push(_coroutine);
        // Dropped before the resume, because the coroutine's stack now holds the function and the
        // script may set another one during the step.
        _threadFunction = luabind::object();
        status = lua_resume(_coroutine, nullptr, 0);
    }
    else
    {
        // Carries any overshoot into the next wait. With a wait of 1.0 and 1.25 elapsed this
        // leaves -0.25: WaitAdd(1.0) from the script then gives 0.75 and keeps the rhythm, while
        // Wait(1.0) gives a full 1.0.
        _waitTime -= _elapsed;
        lua_settop(_coroutine, 0);
        // The time since the last step becomes the result of the script's yield; the values it
        // yielded are cleared first.
        lua_pushnumber(_coroutine, _elapsed);
        status = lua_resume(_coroutine, nullptr, 1);
    }
    if (status != LUA_OK && status != LUA_YIELD)
    {
        // The coroutine's stack is still intact here, so the report shows where it failed.
        const std::string text = isFirstStep
                                     ? "LUA: Error in resume_function " + _functionName + ": lua runtime error"
                                     : std::string("LUA: Error in resume: lua runtime error");
        LuaReportError(_coroutine, text);
    }
    else if (status == LUA_YIELD)
    {
        lua_settop(_coroutine, 0);
    }
}

void LuaThread::Update(float dt)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    // A script may update a thread, even its own or an ancestor's, from inside that update: the
    // nested call does nothing.
    if (_isPaused || _isUpdating)
    {
        return;
    }
    _isUpdating = true;
    // Resets the flag on every return path below.
    struct UpdatingFlag
    {
        bool& flag;
        ~UpdatingFlag() { flag = false; }
    } updating{_isUpdating};
    // Runs before the tests on this thread, so children go on while their parent waits or has
    // finished; only a pause stops them too.
    _children.Update(dt);
    if (_isFinished || !_coroutine)
    {
        return;
    }
    // With a wait of 1.0 and updates of 0.4 the sum goes 0.4, 0.8, 1.2, and the third update
    // steps.
    _elapsed += dt;
    if (_elapsed < _waitTime)
    {
        return;
    }
    // Makes Terminate put off the release, since the coroutine must not be dropped while it is
    // being resumed.
    _isInStep = true;
    StartOrResume();
    _isInStep = false;
    _elapsed = 0.0f;
    if (_isReleasePending)
    {
        // Terminated during its own step: the script has yielded or ended; finish now.
        _isReleasePending = false;
        ReleaseCoroutine();
        // Set again because the script may have called SetFunction after Terminate in the same
        // step.
        _isFinished = true;
        return;
    }
    _jobs->Update(dt);
    // A job may have terminated this thread, which releases the coroutine at once, so it is tested
    // before lua_status. The thread ends only when the function is no longer suspended and no job
    // is left.
    if (_coroutine && lua_status(_coroutine) != LUA_YIELD && _jobs->IsEmpty())
    {
        _isRunning = false;
        _isFinished = true;
        HandleStop();
    }
}

// Gives a thread that ended by itself one more run. A non-nil "OnStopFunc" in the locals becomes
// the new function, and the next Update starts it. The entry is cleared, so when that function
// ends this method finds nothing and drops the locals. Terminate does not come through here.
void LuaThread::HandleStop()
{
    luabind::object locals = Local();
    if (locals.is_valid() && luabind::type(locals) == LUA_TTABLE)
    {
        // The locals may be any table a script made, metamethods included: read and clear the
        // entry in protected mode.
        lua_State* main = MainLuaState();
        const int top = lua_gettop(main);
        locals.push(main);
        if (LuaGetFieldProtected(main, -1, "OnStopFunc") != LUA_OK)
        {
            LuaReportError(main, "LUA: Error in OnStopFunc");
        }
        else if (!lua_isnil(main, -1))
        {
            SetFunction(luabind::object(luabind::from_stack(main, -1)));
            lua_pushnil(main);
            // The locals table lies at top + 1; the absolute index holds whatever was pushed above
            // it.
            if (LuaSetFieldProtected(main, top + 1, "OnStopFunc") != LUA_OK)
            {
                LuaReportError(main, "LUA: Error in OnStopFunc");
            }
            lua_settop(main, top);
            return;
        }
        lua_settop(main, top);
    }
    SetLocal(luabind::object());
}

// Counts from the last step, where _elapsed became 0: called 0.5 seconds after it, Wait(2) leaves
// 1.5.
void LuaThread::Wait(float seconds)
{
    _waitTime = seconds;
}

void LuaThread::WaitAdd(float seconds)
{
    _waitTime += seconds;
}

// Counts from now when called between steps: with 0.5 elapsed, SetWait(2) stores 2.5 and leaves 2.
void LuaThread::SetWait(float seconds)
{
    _waitTime = _elapsed + seconds;
}

// With both at 0 the next update steps the thread, even with a dt of 0.
void LuaThread::ResetWait()
{
    _waitTime = 0.0f;
    _elapsed = 0.0f;
}

// Takes the smaller of the children's wait and its own; an overdue wait counts as 0. Own 3.0 with
// 1.0 elapsed is 2.0, and a child at 0.5 makes the result 0.5.
float LuaThread::RemainingWait() const
{
    float wait = _children.RemainingWait();
    if (!_isFinished && _coroutine)
    {
        const float own = std::max(0.0f, _waitTime - _elapsed);
        if (wait < 0.0f || own < wait)
        {
            wait = own;
        }
    }
    return wait < 0.0f ? 0.0f : wait;
}

bool LuaThread::isFinished() const
{
    // A slot emptied by Take still counts as a child until the children's list is updated.
    return _isFinished && _children.isEmpty();
}

bool LuaThread::hasChildren() const
{
    return !_children.isEmpty();
}

void LuaThread::Terminate()
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    _children.TerminateAll();
    _isFinished = true;
    if (_isInStep)
    {
        _isReleasePending = true;
        return;
    }
    ReleaseCoroutine();
}

void LuaThread::TerminateChildren()
{
    _children.TerminateAll();
}

void LuaThread::Attach(const LuaThreadPtr& other)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    if (!other || other.get() == this)
    {
        return;
    }
    // Without this walk two threads could own each other, and neither would be reached from the
    // global list.
    for (LuaThread* ancestor = _parent; ancestor; ancestor = ancestor->_parent)
    {
        if (ancestor == other.get())
        {
            return; // a thread cannot become a child of its own descendant
        }
    }
    LuaThreadPtr keep = other;
    if (other->_parent)
    {
        other->_parent->_children.Take(other.get());
    }
    GetLuaThreadManager().Take(other.get());
    other->_parent = this;
    _children.Add(keep);
}

void LuaThread::Attach(LuaThread&) {}

LuaThreadPtr LuaThread::Detach()
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    LuaThreadPtr self;
    if (_parent)
    {
        self = _parent->_children.Take(this);
        _parent = nullptr;
    }
    else
    {
        self = GetLuaThreadManager().Take(this);
    }
    // An unfinished thread moves to the end of the global list and keeps running; a finished one
    // lives only as long as the returned pointer or another owner. The result is empty when the
    // thread was in no list.
    if (self && !isFinished())
    {
        GetLuaThreadManager().Add(self);
    }
    return self;
}

void LuaThread::DetachChildren()
{
    _children.DetachAll();
}

// Shares the count held by the list, because a new shared pointer made from "this" would delete
// the thread twice. Empty when no list holds the thread.
LuaThreadPtr LuaThread::GetPtr() const
{
    return _parent ? _parent->_children.Find(this) : GetLuaThreadManager().Find(this);
}

void LuaThread::AttachJob(const boost::shared_ptr<Core::JobBase>& job)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    _jobs->AddJob(job, 0);
}

std::string LuaThread::ToString() const
{
    return "Thread(" + PointerToString(_coroutine) + ", " + (_isFinished ? "" : "!") + "finished" + ", " +
           (_isRunning ? "" : "!") + "running" + ", " + (_isPaused ? "" : "!") + "paused" +
           ", parent = " + PointerToString(_parent) + ",\n local = " + LuaValueToString(Local()) + ")";
}

LuaThreadPtr SpawnLuaThread(const luabind::object& functionArg, const luabind::object& localsArg)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    luabind::object function = functionArg;
    luabind::object locals = localsArg;
    // Accepts the two arguments in either order: a table followed by a function is swapped.
    if (function.is_valid() && luabind::type(function) == LUA_TTABLE && locals.is_valid() &&
        luabind::type(locals) != LUA_TTABLE)
    {
        std::swap(function, locals);
    }
    if (!function.is_valid() || luabind::type(function) == LUA_TNIL)
    {
        return LuaThreadPtr();
    }
    LuaThreadPtr thread(new LuaThread);
    thread->SetFunction(function);
    if (locals.is_valid() && luabind::type(locals) == LUA_TTABLE)
    {
        thread->SetLocal(locals);
    }
    // A thread spawned by a script becomes a child of the running thread, so terminating that one
    // ends it too.
    if (LuaThread* spawner = Thread())
    {
        spawner->Attach(thread);
    }
    else
    {
        GetLuaThreadManager().Add(thread);
    }
    return thread;
}

void RunLuaThread(const luabind::object& function, const luabind::object& locals)
{
    if (LuaThreadPtr thread = SpawnLuaThread(function, locals))
    {
        // The wait and the elapsed time are both 0, so the first step runs here and not at the
        // next manager update.
        thread->Update(0.0f);
    }
}

LuaThread* Thread()
{
    return LuaThreadForState(CurrentLuaState());
}
