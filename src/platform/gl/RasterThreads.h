#pragma once

#include <string>
#include <vector>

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

// Sets LP_NUM_THREADS as SoftwareRasterThreadsToSet says. Mesa reads it where it opens a GL screen
// (each start of SDL's video), so the window system and the GL probe call this before they start
// it. Other drivers do not read it.
void LimitSoftwareRasterThreads();

// What the log says of the software rasteriser's threads: "LP_NUM_THREADS=<n>", or "one for each
// of the <n> processors" where nothing set a count.
std::string DescribeSoftwareRasterThreads();

// Mesa's own GL thread (mesa_glthread): the driver queues each GL call and makes it on a thread of
// its own, so that the game's drawing (the scene, the device's batches and states) runs beside the
// driver's work for the calls before it (vertex processing, triangle setup: under llvmpipe most of
// a busy frame). In the bench's frame of 100 fish the main thread took 36 to 40 ms with it off and
// 9 to 11 with it on, the driver's thread 28 to 31, the frame 39 to 42 ms against 33 to 36. The
// queue takes a call's data up to about 8 KB and, for more, waits until every call before it is
// made; so it does for a draw from the caller's memory and for any call that answers (a read of GL
// state or pixels, a new object's name). The device fills buffers in pieces and draws from the
// caller's memory through buffers of its own; what still waits within a frame is a new object (a
// buffer, a texture, the framebuffer a copy between surfaces makes), a shader's first link, a
// texture upload of more than 8 KB and a read-back. Drivers other than Mesa's do not read it.
constexpr const char* DRIVER_GL_THREAD_VARIABLE = "mesa_glthread";

// Sets mesa_glthread=true where the user set nothing (an empty value counts as none). Mesa reads it
// where it opens a GL screen (each start of SDL's video), so the window system and the GL probe
// call this before they start it.
void StartDriverGLThread();

// What the log says of it: "mesa_glthread=<value>" (the value asked of the driver; a driver other
// than Mesa's runs no such thread whatever it holds).
std::string DescribeDriverGLThread();

// The environment for another program started from here (the desktop's opener and the browser it
// starts): this process's own, without LP_NUM_THREADS and mesa_glthread where the two functions
// above put them in, so that they reach only this program's GL. Pointers into the environment:
// used at once, before anything sets a variable again.
std::vector<char*> EnvironmentForOtherPrograms();

// The variables the functions above put into the environment themselves, and the entries
// ("NAME=value", ending in a null) without those of the given names (null-ended too).
std::vector<std::string> OwnDriverVariables();
std::vector<char*> EnvironmentWithout(char* const* entries, const std::vector<std::string>& names);
} // namespace Platform
