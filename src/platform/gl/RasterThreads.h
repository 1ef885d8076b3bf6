#pragma once

#include <string>

namespace Platform
{
// Mesa's software rasteriser (llvmpipe: GL where a machine has no driver of its own, a virtual
// machine or a remote desktop) starts one thread for every processor, and every one of them wakes
// for every frame. A frame of this game, 1024 x 768 and a few hundred draws, gains little from more
// than eight: on 15 processors the idle tank took 1.12 to 1.17 cores at 60 fps with all 15 threads
// and 0.92 with eight, while a frame of 100 fish took 19.5 ms with 15 and 20.0 to 20.2 ms with
// eight (with four, 0.72 to 0.81 cores idle but 21.3 to 22.0 ms at 100 fish). Each thread draws
// whole tiles of the frame, so the pictures are the same for any count.
constexpr int SOFTWARE_RASTER_THREADS = 8;

// The count to put into LP_NUM_THREADS on a machine with this many processors, where the
// environment holds current (null where it holds none): 0 to leave the environment as it is (a
// count set by the user, or no more processors than SOFTWARE_RASTER_THREADS).
int SoftwareRasterThreadsToSet(unsigned processors, const char* current);

// Sets LP_NUM_THREADS as SoftwareRasterThreadsToSet says. Mesa reads it once, where it opens the
// first GL screen of the process, so the window system calls this before it starts SDL's video.
// Other drivers do not read it.
void LimitSoftwareRasterThreads();

// What the log says of the software rasteriser's threads: "LP_NUM_THREADS=<n>", or "one for each
// of the <n> processors" where nothing set a count.
std::string DescribeSoftwareRasterThreads();

// Mesa's own GL thread (mesa_glthread): the driver queues each GL call and makes it on a thread of
// its own, so that the game's drawing (the scene, the device's batches and states) runs beside the
// driver's work for the calls before (vertex processing, triangle setup: under llvmpipe most of a
// busy frame). A frame of 100 fish took the main thread 36 to 39 ms with it off and 9 to 13 with it
// on, the frame 38 to 42 ms against 30 to 34. The device keeps it fed: it makes no GL call that
// waits on the queue within a frame (no reads of GL state, vertices from the caller's memory
// copied into buffers in pieces the queue takes). Drivers other than Mesa's do not read it.
constexpr const char* DRIVER_GL_THREAD_VARIABLE = "mesa_glthread";

// Whether to put mesa_glthread=true into the environment, where it holds current (null where it
// holds none): only where the user set nothing (an empty value counts as none).
bool DriverGLThreadToSet(const char* current);

// Sets mesa_glthread as DriverGLThreadToSet says. Mesa reads it where it opens the first GL screen
// of the process, so the window system calls this before it starts SDL's video.
void StartDriverGLThread();

// What the log says of it: "mesa_glthread=<value>".
std::string DescribeDriverGLThread();
} // namespace Platform
