/*
 * Tries OpenGL out on a hidden 16 by 16 window and turns the outcome into a verdict plus a line of
 * text. A failure of the video subsystem or of the window gives Unknown; once a window exists, the
 * verdict comes from the context, its version and its framebuffer support.
 */
#include "platform/GlCapabilityProbe.h"

#include "platform/gl/RasterThreads.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>

namespace Platform
{
GlProbeResult ProbeOpenGl(std::string& detail)
{
    LimitSoftwareRasterThreads();
    StartDriverGLThread();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        detail = std::string("no video: ") + SDL_GetError();
        return GlProbeResult::Unknown;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    GlProbeResult result = GlProbeResult::Unknown;
    if (!window)
    {
        detail = std::string("no window: ") + SDL_GetError();
    }
    else if (SDL_GLContext context = SDL_GL_CreateContext(window))
    {
        // Creating the context also made it current, which glGetString needs.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        int major = 0;
        int minor = 0;
        const bool parsed = version && std::sscanf(version, "%d.%d", &major, &minor) == 2;
        detail = std::string("OpenGL ") + (version ? version : "of unknown version");
        // Framebuffer objects are core from 3.0, so the extension names matter only for 2.x
        // contexts.
        const bool hasFramebuffers = major >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") ||
                                     SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object");
        // Version 2.1 gives 21 and passes, 2.0 gives 20 and fails.
        if (!parsed || major * 10 + minor < 21)
        {
            detail += "; 2.1 or later is needed";
            result = GlProbeResult::Unsupported;
        }
        else if (!hasFramebuffers)
        {
            detail += "; framebuffer objects are missing";
            result = GlProbeResult::Unsupported;
        }
        else
        {
            result = GlProbeResult::Supported;
        }
        SDL_GL_DeleteContext(context);
    }
    else
    {
        detail = std::string("no OpenGL 2.1 context: ") + SDL_GetError();
        result = GlProbeResult::Unsupported;
    }
    if (window)
        SDL_DestroyWindow(window);
    // The video subsystem and its GL library stay: unloading the driver and loading it again for
    // the game's window leaves the software rasteriser's threads waiting for ever.
    return result;
}
} // namespace Platform
