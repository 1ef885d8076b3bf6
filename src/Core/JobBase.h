#pragma once

#include <boost/shared_ptr.hpp>

namespace Core
{
// Base of the loading jobs that scripts start. A job task of a TimeMachine calls Run once when it
// comes due, on the thread that updates that time machine (the main thread).
class JobBase
{
  public:
    virtual ~JobBase() = default;
    // May throw; the time machine that runs the job logs the error and goes on.
    virtual void Run() = 0;
};

typedef boost::shared_ptr<JobBase> JobBasePtr;
} // namespace Core
