/*
 * Asks GLX for framebuffer configurations and keeps the first whose bits match exactly, then gives
 * back the id of its X visual. Both entry points act only while SDL's current video driver is x11,
 * so SDL's video has to be running before they are called. They share one display connection,
 * separate from SDL's own, which is opened once it is first needed and kept.
 */
#include "platform/sdl/X11Visual.h"

#include <SDL.h>

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace Platform
{
namespace
{
bool IsX11Driver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// The process's own connection, opened on first use (on the thread that starts video) and never
// closed: the server drops it when the process ends.
Display* KeptDisplay()
{
    static Display* display = nullptr;
    if (!display)
        display = XOpenDisplay(nullptr);
    return display;
}
} // namespace

void KeepX11ServerConnection()
{
    if (IsX11Driver())
        KeptDisplay();
}

unsigned long FindX11GLVisual(int depthBits)
{
    if (!IsX11Driver())
        return 0;
    Display* display = KeptDisplay();
    if (!display)
        return 0;
    // GLX takes the sizes here as minimums, so 16 depth bits also bring configurations with 24 or
    // 32; the loop below checks for equality.
    const int wanted[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                          GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                          GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, depthBits, GLX_DOUBLEBUFFER, True, None};
    unsigned long id = 0;
    int count = 0;
    int glxMajor = 0, glxMinor = 0;
    GLXFBConfig* configs = nullptr;
    // glXChooseFBConfig belongs to GLX 1.3 and later.
    if (glXQueryVersion(display, &glxMajor, &glxMinor) && (glxMajor > 1 || glxMinor >= 3))
        configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    for (int i = 0; configs && i < count && !id; ++i)
    {
        // The list runs deepest first: take the first with exactly the wanted bits.
        auto value = [&](int attribute) {
            int v = -1;
            return glXGetFBConfigAttrib(display, configs[i], attribute, &v) == Success ? v : -1;
        };
        // A failed query gives -1, which fails each equality test but passes the last one: a
        // display that does not know GLX_SAMPLE_BUFFERS counts as having no multisampling.
        if (value(GLX_DEPTH_SIZE) != depthBits || value(GLX_STENCIL_SIZE) != 0 || value(GLX_ALPHA_SIZE) != 8 ||
            value(GLX_RED_SIZE) != 8 || value(GLX_GREEN_SIZE) != 8 || value(GLX_BLUE_SIZE) != 8 ||
            value(GLX_SAMPLE_BUFFERS) > 0)
            continue;
        if (XVisualInfo* visual = glXGetVisualFromFBConfig(display, configs[i]))
        {
            if (visual->depth == 24)
                id = visual->visualid;
            XFree(visual);
        }
    }
    if (configs)
        XFree(configs);
    return id;
}
} // namespace Platform
