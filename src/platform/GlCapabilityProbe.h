#pragma once

#include <string>

namespace Platform
{
enum class GlProbeResult
{
    Supported,
    Unsupported,
    // No display or no context at all: the check cannot judge.
    Unknown
};

// Makes a hidden window with an OpenGL 2.1 (compatibility) context, as the renderer asks, and
// checks its version and the framebuffer objects the renderer draws into; the window goes again.
// detail receives the version, or what is missing. Main thread, before the game's window opens.
GlProbeResult ProbeOpenGl(std::string& detail);
} // namespace Platform
