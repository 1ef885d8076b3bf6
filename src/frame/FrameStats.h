#pragma once

#include <string>
#include <vector>

// Work time of the frames the program ran (update, drawing and presenting; not the sleep that
// holds the frame rate down), kept in 0.1 ms steps so that an hour of play costs no more memory
// than a minute. The application writes its summary to the log when it shuts down.
class FrameStats
{
  public:
    FrameStats();

    void Add(float seconds);
    void Clear();

    int Count() const { return _count; }
    // The median to the step below it; 0 without frames.
    float MedianMs() const;
    float SlowestMs() const { return _slowestMs; }
    int CountOverMs(float ms) const;

    // "1234 frames, median 5.2 ms, slowest 48.1 ms, 0 over 100 ms"
    std::string Summary() const;

  private:
    std::vector<int> _steps; // frames per 0.1 ms step; the last step gathers the longer ones
    int _count = 0;
    float _slowestMs = 0.0f;
};
