#pragma once

namespace Platform
{
class Device9;
}

// Whether the next frame is drawn in parts: the device then flushes GL every so many draws, so that
// a software rasteriser fills the first draws' pixels while the rest are still being drawn. Such a
// frame comes sooner, for some more CPU (each part has its own setup, and every rasteriser thread
// wakes for it). A frame that holds the frame cap is drawn whole, since the time that parts would
// save is slept anyway.
//
// Drawn whole, two frames in a row over their budget switch to parts. In parts, a frame done in
// under half its budget, or the PROBE_FRAMES-th one, tries whole again; then a single frame over
// budget goes back to parts.
class FrameFlushPolicy
{
  public:
    static constexpr int PROBE_FRAMES = 120;

    // The frame just presented worked workSeconds against a budget of budgetSeconds (0: no cap).
    // Returns whether the next one is drawn in parts.
    bool Next(float workSeconds, float budgetSeconds);
    // Next, set on the device as its flush interval for the next frame. Returns whether the frame
    // just presented was drawn in parts.
    bool Apply(Platform::Device9& device, float workSeconds, float budgetSeconds);

  private:
    bool _inParts = false;
    int _misses = 0;        // whole frames over budget in a row
    int _missesToParts = 2; // one after a try at whole frames
    int _framesInParts = 0;
};
