#pragma once

namespace Platform
{
// GLX hands an OpenGL window the deepest depth buffer the display has (24 or 32 bits), where the
// device's render targets hold 16. A window with the targets' 16 bits passes the same depth
// tests as a target, so that a scene drawn straight into it shows as the same scene drawn in a
// target. The id of a double-buffered true-colour visual (X depth 24: the window stays opaque
// under a compositor) with 8 bits of red, green, blue and alpha, exactly depthBits of depth, no
// stencil and no multisampling; 0 where X11 is not SDL's video driver or no visual fits.
unsigned long FindX11GLVisual(int depthBits);

// An X server resets itself when its last client leaves, and a display opened during the reset
// fails (SDL then reports "x11 not available"). A process that closes its window system and
// opens another (the tests' windows, one after another) is often the server's only client: from
// the first call on, the process keeps one connection of its own to the server until it ends.
// Does nothing where X11 is not SDL's video driver.
void KeepX11ServerConnection();
} // namespace Platform
