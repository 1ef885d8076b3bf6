#pragma once

#include <functional>
#include <string>

// The check before the window opens that the graphics system can run the game (an OpenGL 2.1
// context with the extensions the renderer uses). The render layer installs the probe.
enum class GraphicsSupport
{
    Supported,
    Unsupported,
    Unknown
};

// Returns the verdict and a short description (version, missing extension).
typedef std::function<GraphicsSupport(std::string& detail)> GraphicsProbe;

void SetGraphicsProbe(GraphicsProbe probe);
// False, with an error logged, only when the probe says the system cannot run the game; a
// system the probe cannot judge is logged as such and passes.
bool CheckDirectXVersion();
