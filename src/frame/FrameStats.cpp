#include "frame/FrameStats.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

namespace
{
const float kStepMs = 0.1f;
const int kSteps = 20000; // two seconds
} // namespace

FrameStats::FrameStats() : _steps(kSteps, 0) {}

void FrameStats::Add(float seconds)
{
    const float ms = std::max(0.0f, seconds * 1000.0f);
    // The small allowance keeps a reading like 5.2 ms, stored as 5.19999, in its own step.
    const int step = std::min(kSteps - 1, static_cast<int>(ms / kStepMs + 1e-3f));
    ++_steps[step];
    ++_count;
    _slowestMs = std::max(_slowestMs, ms);
}

void FrameStats::Clear()
{
    std::fill(_steps.begin(), _steps.end(), 0);
    _count = 0;
    _slowestMs = 0.0f;
}

float FrameStats::MedianMs() const
{
    if (_count == 0)
        return 0.0f;
    const int middle = (_count + 1) / 2;
    int seen = 0;
    for (int step = 0; step < kSteps; ++step)
    {
        seen += _steps[step];
        if (seen >= middle)
            return step * kStepMs;
    }
    return _slowestMs;
}

int FrameStats::CountOverMs(float ms) const
{
    // A step cannot be split: the frames of the step that starts at the bound count as over it.
    const int first = static_cast<int>(std::lround(ms / kStepMs));
    int over = 0;
    for (int step = std::max(0, first); step < kSteps; ++step)
        over += _steps[step];
    return over;
}

std::string FrameStats::Summary() const
{
    char text[160];
    std::snprintf(text, sizeof text, "%d frames, median %.1f ms, slowest %.1f ms, %d over 100 ms", _count, MedianMs(),
                  _slowestMs, CountOverMs(100.0f));
    return text;
}
