/*
 * Keeps delayed tasks in a map by id and runs them from Update on the thread that calls it. The
 * three adding methods differ only in the kind of task they fill in; Schedule gives it an id and
 * its waiting time. Update first ages all waiting tasks and moves the due ones out of the map,
 * then runs that batch. The lock stays held while tasks run, so calls from other threads wait
 * until the whole batch is done.
 */
#include "Core/TimeMachine.h"

#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/ScriptRunner.h"

#include <boost/thread/lock_guard.hpp>

#include <exception>

namespace Core
{
typedef boost::lock_guard<boost::recursive_mutex> Guard;

TimeMachine::TimeMachine() = default;
TimeMachine::~TimeMachine() = default;

int TimeMachine::Schedule(Task task, int delayMs)
{
    Guard guard(_lock);
    const int id = _nextId++;
    // Milliseconds to seconds, the unit of Update's dt: 1500 becomes 1.5.
    task.remaining = static_cast<float>(delayMs) * 0.001f;
    _tasks.emplace(id, std::move(task));
    return id;
}

int TimeMachine::doString(const std::string& code, int delayMs)
{
    Task task;
    task.kind = TASK_LUA;
    task.code = code;
    return Schedule(std::move(task), delayMs);
}

int TimeMachine::doMessage(const Message& message, int delayMs)
{
    Task task;
    task.kind = TASK_MESSAGE;
    task.message = message;
    return Schedule(std::move(task), delayMs);
}

int TimeMachine::AddJob(const JobBasePtr& job, int delayMs)
{
    Task task;
    task.kind = TASK_JOB;
    task.job = job;
    return Schedule(std::move(task), delayMs);
}

int TimeMachine::cancelJob(int id)
{
    Guard guard(_lock);
    if (_tasks.erase(id) != 0)
    {
        return STATE_WAITING;
    }
    // A due task can no longer be stopped, even if it is still waiting for its turn in the running
    // batch.
    return _dueRecord.count(id) != 0 ? STATE_DUE : STATE_NONE;
}

int TimeMachine::getState(int id)
{
    Guard guard(_lock);
    if (_tasks.count(id) != 0)
    {
        return STATE_WAITING;
    }
    return _dueRecord.count(id) != 0 ? STATE_DUE : STATE_NONE;
}

bool TimeMachine::IsEmpty()
{
    Guard guard(_lock);
    return _tasks.empty();
}

void TimeMachine::Update(float dt)
{
    Guard guard(_lock);
    for (auto it = _tasks.begin(); it != _tasks.end();)
    {
        it->second.remaining -= dt;
        // Written so that a NaN remaining time never comes due.
        if (it->second.remaining <= 0.0f)
        {
            _due.emplace_back(it->first, it->second);
            // Recorded before the task runs, so a task that asks for its own id gets STATE_DUE.
            _dueRecord.insert(it->first);
            it = _tasks.erase(it);
        }
        else
        {
            ++it;
        }
    }

    // Taken out first: a task that updates this time machine again must not run the rest twice.
    std::vector<std::pair<int, Task>> due;
    due.swap(_due);
    // A task scheduled from here on goes into _tasks, whose ageing pass is over, so even a zero
    // delay waits for the next Update.
    for (const auto& entry : due)
    {
        Run(entry.first, entry.second);
    }
}

void TimeMachine::Run(int id, const Task& task)
{
    try
    {
        switch (task.kind)
        {
        case TASK_LUA:
            GetScriptRunner().DoString(task.code);
            break;
        case TASK_MESSAGE:
            GetMessageManager().putMessage(task.message);
            break;
        case TASK_JOB:
            if (task.job)
            {
                task.job->Run();
            }
            break;
        default:
            break;
        }
    }
    catch (const std::exception& error)
    {
        // Caught for each task on its own, so one failure does not keep the rest of the batch from
        // running.
        WriteError("TimeMachine: task " + std::to_string(id) + " failed: " + error.what());
    }
    catch (...)
    {
        WriteError("TimeMachine: task " + std::to_string(id) + " failed with an unknown error");
    }
}

TimeMachine& GetTimeMachine()
{
    static TimeMachine timeMachine;
    return timeMachine;
}
} // namespace Core
