#pragma once

namespace Platform
{
class Device9;
}

// Whether the next frame is drawn in parts: the device then flushes GL every so many draws, so that
// a software rasteriser may fill the first draws' pixels while the rest are still being drawn. Each
// part has its own setup, and every rasteriser thread wakes for it; on Mesa's llvmpipe, measured at
// 30, 100 and 300 fish, a frame in parts of DEFAULT_FLUSH_INTERVAL draws came later and cost more
// CPU than the same frame whole, so frames are drawn whole unless BRINEMOOR_DRAW_IN_PARTS asks
// otherwise. A frame drawn whole is still handed over every LONG_FRAME_FLUSH_INTERVAL draws, which
// only long frames reach (there, a few large parts come sooner than one):
//   "0"        every frame whole (the default);
//   "adaptive" a frame that holds the frame cap is drawn whole; drawn whole, two frames in a row
//              over their budget switch to parts; in parts, a frame done in under half its budget,
//              or the PROBE_FRAMES-th one, tries whole again; then a single frame over budget goes
//              back to parts;
//   "1"        every frame in parts.
class FrameFlushPolicy
{
  public:
    enum class Mode
    {
        WHOLE,
        ADAPTIVE,
        PARTS
    };
    static constexpr int PROBE_FRAMES = 120;

    explicit FrameFlushPolicy(Mode mode = Mode::WHOLE) : _mode(mode) {}
    // The mode BRINEMOOR_DRAW_IN_PARTS names; WHOLE when it is unset or names none.
    static Mode ModeFromEnvironment();
    Mode GetMode() const { return _mode; }

    // The frame just presented worked workSeconds against a budget of budgetSeconds (0: no cap).
    // Returns whether the next one is drawn in parts.
    bool Next(float workSeconds, float budgetSeconds);
    // Next, set on the device as its flush interval for the next frame (DEFAULT_FLUSH_INTERVAL in
    // parts, LONG_FRAME_FLUSH_INTERVAL whole). Returns whether the frame just presented was drawn in
    // parts.
    bool Apply(Platform::Device9& device, float workSeconds, float budgetSeconds);

  private:
    bool NextAdaptive(float workSeconds, float budgetSeconds);

    Mode _mode;
    bool _inParts = false;
    int _misses = 0;        // whole frames over budget in a row
    int _missesToParts = 2; // one after a try at whole frames
    int _framesInParts = 0;
};
