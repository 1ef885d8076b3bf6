#pragma once

#include "Core/JobBase.h"
#include "Core/Message.h"

#include <boost/thread/recursive_mutex.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Core
{
// Runs Lua code, puts a message or runs a loading job after a delay in milliseconds. The global
// one is updated by the main loop; every script thread owns another. Each operation holds the
// time machine's own recursive lock, so a running task may schedule, cancel or query here.
class TimeMachine
{
  public:
    enum TaskKind
    {
        TASK_LUA = 1,
        TASK_MESSAGE = 2,
        TASK_JOB = 4
    };

    struct Task
    {
        JobBasePtr job;
        std::string code;
        Message message;
        int kind = 0;
        float remaining = 0.0f; // seconds
    };

    enum TaskState
    {
        STATE_NONE = -1,
        STATE_WAITING = 0,
        STATE_DUE = 1
    };

    TimeMachine();
    // Waiting tasks are dropped without running.
    ~TimeMachine();
    TimeMachine(const TimeMachine&) = delete;
    TimeMachine& operator=(const TimeMachine&) = delete;

    // Each returns the task id; ids start at 1 and are never reused. A delay of 0 or less runs
    // the task in the next update.
    int doString(const std::string& code, int delayMs);
    int doMessage(const Message& message, int delayMs);
    int AddJob(const JobBasePtr& job, int delayMs);

    // 0: the task was waiting and is removed; 1: it has come due (nothing changes);
    // -1: no task has that id.
    int cancelJob(int id);
    // 0 while the task waits, 1 once it has come due, -1 when no task has that id.
    int getState(int id);

    // Advances every waiting task by dt seconds, then runs the ones that came due in ascending id
    // order. A task that throws is logged and counts as run.
    void Update(float dt);

    // True when no task is waiting.
    bool IsEmpty();

  private:
    int Schedule(Task task, int delayMs);
    void Run(int id, const Task& task);

    boost::recursive_mutex _lock;
    std::map<int, Task> _tasks;
    std::vector<std::pair<int, Task>> _due; // came due in the running update
    std::set<int> _dueRecord;               // every id that has come due, for getState
    int _nextId = 1;
};

// The global time machine ("timeMachine" in scripts); main thread.
TimeMachine& GetTimeMachine();
} // namespace Core
