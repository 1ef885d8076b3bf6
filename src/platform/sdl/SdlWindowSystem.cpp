#include "platform/sdl/SdlWindowSystem.h"

#include "platform/gl/RasterThreads.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "platform/sdl/X11Visual.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Platform
{
namespace
{
SDL_Window* Sdl(WindowHandle window)
{
    return reinterpret_cast<SDL_Window*>(window);
}

// A hang-up (the terminal closed, the session ended) asks the program to end as SIGTERM and
// SIGINT do through SDL: the next pump of events finds it as SDL_QUIT.
volatile std::sig_atomic_t g_hangUp = 0;

void OnHangUp(int)
{
    g_hangUp = 1;
}

WindowRect ToRect(const SDL_Rect& rect)
{
    WindowRect result;
    result.x = rect.x;
    result.y = rect.y;
    result.width = rect.w;
    result.height = rect.h;
    return result;
}
} // namespace

struct SdlWindowSystem::Cursors
{
    SDL_Cursor* arrow = nullptr;
    SDL_Cursor* hand = nullptr;
    SDL_Cursor* no = nullptr;

    ~Cursors()
    {
        for (SDL_Cursor* cursor : {arrow, hand, no})
        {
            if (cursor)
            {
                SDL_FreeCursor(cursor);
            }
        }
    }
};

bool IsVideoDriverShown(const char* driver, const char* requested)
{
    if (!driver)
    {
        return false;
    }
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)
    {
        return true;
    }
    return requested && std::strstr(requested, driver) != nullptr;
}

SdlWindowSystem::SdlWindowSystem() : _translator(new SdlEventTranslator), _cursors(new Cursors)
{
    LimitSoftwareRasterThreads();
    StartDriverGLThread();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        std::fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!IsVideoDriverShown(driver, std::getenv("SDL_VIDEODRIVER")))
    {
        std::fprintf(stderr, "SDL video could not start: no display to open a window on (only the %s driver)\n",
                     driver ? driver : "unknown");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    _isAvailable = true;
    // Left alone where the program was started to ignore hang-ups (nohup).
    struct sigaction previous = {};
    if (sigaction(SIGHUP, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
    {
        struct sigaction action = {};
        action.sa_handler = &OnHangUp;
        sigemptyset(&action.sa_mask);
        sigaction(SIGHUP, &action, nullptr);
    }
    KeepX11ServerConnection();
    // Double clicks are told apart as the system does; text arrives as SDL_TEXTINPUT.
    SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
}

SdlWindowSystem::~SdlWindowSystem()
{
    _cursors.reset();
    if (_window)
    {
        SDL_DestroyWindow(Sdl(_window));
        _window = nullptr;
    }
    if (_isAvailable)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

WindowHandle SdlWindowSystem::CreateWindow(const std::string& title, int x, int y, int width, int height,
                                           bool fullScreen)
{
    if (!_isAvailable)
    {
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    if (fullScreen)
    {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // With an alpha channel and a depth buffer the render device draws straight into the window,
    // and with the 16 bits of depth of its targets it draws there as in a target (X11 needs the
    // visual named: its own choice is the deepest).
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    const bool namesVisual = !SDL_GetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (namesVisual)
        if (const unsigned long visual = FindX11GLVisual(16))
            SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (namesVisual)
        SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    if (!window)
    {
        window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    }
    if (!window)
    {
        // Drivers without OpenGL (the dummy driver) still give a window for input and tests.
        window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags & ~SDL_WINDOW_OPENGL);
    }
    if (!window)
    {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        return nullptr;
    }
    _window = reinterpret_cast<WindowHandle>(window);
    SDL_StartTextInput();
    return _window;
}

unsigned long SdlWindowSystem::GetNativeWindowId(WindowHandle window) const
{
    if (!window)
    {
        return 0;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(Sdl(window), &info))
    {
        return 0;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11)
    {
        return static_cast<unsigned long>(info.info.x11.window);
    }
#endif
    return 0;
}

void SdlWindowSystem::DestroyWindow(WindowHandle window)
{
    if (!window)
    {
        return;
    }
    if (window == _window)
    {
        _window = nullptr;
    }
    SDL_DestroyWindow(Sdl(window));
}

void SdlWindowSystem::ShowWindow(WindowHandle window, bool show)
{
    if (!window)
    {
        return;
    }
    if (show)
    {
        SDL_ShowWindow(Sdl(window));
    }
    else
    {
        SDL_HideWindow(Sdl(window));
    }
}

void SdlWindowSystem::SetWindowMode(WindowHandle window, bool fullScreen)
{
    if (!window)
    {
        return;
    }
    if (fullScreen)
    {
        SDL_SetWindowAlwaysOnTop(Sdl(window), SDL_TRUE);
        SDL_SetWindowFullscreen(Sdl(window), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    else
    {
        SDL_SetWindowFullscreen(Sdl(window), 0);
        SDL_SetWindowAlwaysOnTop(Sdl(window), SDL_FALSE);
        SDL_RestoreWindow(Sdl(window));
    }
}

void SdlWindowSystem::SetWindowPos(WindowHandle window, int x, int y, int width, int height)
{
    if (!window)
    {
        return;
    }
    if (SDL_GetWindowFlags(Sdl(window)) & SDL_WINDOW_FULLSCREEN)
    {
        return; // the full-screen popup covers the display whatever its position says
    }
    SDL_SetWindowSize(Sdl(window), width, height);
    SDL_SetWindowPosition(Sdl(window), x, y);
}

WindowRect SdlWindowSystem::GetWindowRect(WindowHandle window) const
{
    WindowRect rect;
    if (window)
    {
        SDL_GetWindowPosition(Sdl(window), &rect.x, &rect.y);
        SDL_GetWindowSize(Sdl(window), &rect.width, &rect.height);
    }
    return rect;
}

WindowRect SdlWindowSystem::GetClientRect(WindowHandle window) const
{
    WindowRect rect;
    if (window)
    {
        SDL_GetWindowSize(Sdl(window), &rect.width, &rect.height);
    }
    return rect;
}

void SdlWindowSystem::SetForeground(WindowHandle window)
{
    if (!window)
    {
        return;
    }
    SDL_RaiseWindow(Sdl(window));
}

WindowRect SdlWindowSystem::GetScreenRect() const
{
    SDL_DisplayMode mode{};
    if (!_isAvailable || SDL_GetDesktopDisplayMode(0, &mode) != 0)
    {
        return WindowRect{0, 0, 1024, 768};
    }
    return WindowRect{0, 0, mode.w, mode.h};
}

WindowRect SdlWindowSystem::GetWorkArea() const
{
    SDL_Rect bounds{};
    if (!_isAvailable || SDL_GetDisplayUsableBounds(0, &bounds) != 0)
    {
        return GetScreenRect();
    }
    return ToRect(bounds);
}

float SdlWindowSystem::GetDesktopDpiScale() const
{
    // SDL2 windows are sized in desktop pixels and X11 has no per-desktop scale that a program
    // without high-DPI support is scaled by; the physical DPI SDL reports is not that scale.
    return 1.0f;
}

void SdlWindowSystem::TranslateOne(const void* sdlEvent)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    const uint32_t windowId = _window ? SDL_GetWindowID(Sdl(_window)) : 0;
    const bool isFullScreen = _window && (SDL_GetWindowFlags(Sdl(_window)) & SDL_WINDOW_FULLSCREEN);
    const SdlEventTranslator::KeyCounts before = _translator->GetKeyCounts();
    std::vector<WindowMessage> messages;
    _translator->Translate(event, windowId, isFullScreen, messages);
    // An event that changed the key state hands the new state to its first message (a key's
    // WM_KEYDOWN or WM_KEYUP, the focus's loss); one without a message hands it to an empty one.
    std::shared_ptr<const SdlEventTranslator::KeyCounts> keys;
    if (_translator->GetKeyCounts() != before)
    {
        keys = std::make_shared<const SdlEventTranslator::KeyCounts>(_translator->GetKeyCounts());
        if (messages.empty())
        {
            messages.push_back(WindowMessage{WM_NULL, 0, 0});
        }
    }
    for (const WindowMessage& message : messages)
    {
        // As on Windows, pointer motion that waits to be read is one WM_MOUSEMOVE at the latest
        // point: the game sees the whole move since its last look (a fast sweep is one long move,
        // not many short ones in the same frame).
        if (message.message == WM_MOUSEMOVE && !keys && !_queue.empty() &&
            _queue.back().message.message == WM_MOUSEMOVE && !_queue.back().keys &&
            _queue.back().message.wParam == message.wParam)
        {
            _queue.back().message = message;
            continue;
        }
        _queue.push_back(QueuedMessage{message, keys});
        keys.reset();
    }
}

bool SdlWindowSystem::Pop(WindowMessage& message)
{
    if (_queue.empty())
    {
        return false;
    }
    const QueuedMessage front = _queue.front();
    _queue.pop_front();
    if (front.keys)
    {
        _readKeys = *front.keys;
    }
    message = front.message;
    return true;
}

void SdlWindowSystem::PumpEvents()
{
    if (!_isAvailable)
    {
        return;
    }
    SDL_Event event;
    if (g_hangUp)
    {
        g_hangUp = 0;
        event = {};
        event.type = SDL_QUIT;
        event.quit.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
    while (SDL_PollEvent(&event))
    {
        TranslateOne(&event);
    }
}

bool SdlWindowSystem::PeekMessage(WindowMessage& message)
{
    if (_queue.empty())
    {
        PumpEvents();
    }
    // A message that only carries the key state is read on the way.
    while (Pop(message))
    {
        if (message.message != WM_NULL)
        {
            return true;
        }
    }
    return false;
}

bool SdlWindowSystem::GetMessage(WindowMessage& message)
{
    for (;;)
    {
        while (_queue.empty())
        {
            if (!_isAvailable)
            {
                message = WindowMessage{WM_QUIT, 0, 0};
                return false;
            }
            SDL_Event event;
            if (SDL_WaitEvent(&event))
            {
                TranslateOne(&event);
            }
        }
        Pop(message);
        if (message.message != WM_NULL)
        {
            return message.message != WM_QUIT;
        }
    }
}

void SdlWindowSystem::PostMessage(const WindowMessage& message)
{
    _queue.push_back(QueuedMessage{message, nullptr});
    if (_isAvailable)
    {
        // Wakes a GetMessage that waits in SDL_WaitEvent.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
}

void SdlWindowSystem::PostQuitMessage(int exitCode)
{
    PostMessage(WindowMessage{WM_QUIT, static_cast<uint64_t>(exitCode), 0});
}

bool SdlWindowSystem::GetCursorPosInClient(WindowHandle window, int& x, int& y) const
{
    if (!window || !_isAvailable)
    {
        return false;
    }
    if (SDL_GetMouseFocus() == Sdl(window))
    {
        SDL_GetMouseState(&x, &y);
        return true;
    }
    int globalX = 0;
    int globalY = 0;
    SDL_GetGlobalMouseState(&globalX, &globalY);
    int windowX = 0;
    int windowY = 0;
    SDL_GetWindowPosition(Sdl(window), &windowX, &windowY);
    x = globalX - windowX;
    y = globalY - windowY;
    return true;
}

bool SdlWindowSystem::IsKeyDown(int virtualKey) const
{
    return SdlEventTranslator::IsKeyDownIn(_readKeys, virtualKey);
}

void SdlWindowSystem::SetCursor(SystemCursor cursor)
{
    if (!_isAvailable)
    {
        return;
    }
    SDL_Cursor** slot = &_cursors->arrow;
    SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
    if (cursor == SystemCursor::Hand)
    {
        slot = &_cursors->hand;
        id = SDL_SYSTEM_CURSOR_HAND;
    }
    else if (cursor == SystemCursor::No)
    {
        slot = &_cursors->no;
        id = SDL_SYSTEM_CURSOR_NO;
    }
    if (!*slot)
    {
        *slot = SDL_CreateSystemCursor(id);
    }
    if (*slot)
    {
        SDL_SetCursor(*slot);
    }
}

int SdlWindowSystem::ShowCursor(bool show)
{
    _cursorCount += show ? 1 : -1;
    if (_isAvailable)
    {
        SDL_ShowCursor(_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return _cursorCount;
}

void SdlWindowSystem::SetCapture(WindowHandle window)
{
    if (_isAvailable && window)
    {
        SDL_CaptureMouse(SDL_TRUE);
    }
}

void SdlWindowSystem::ReleaseCapture()
{
    if (_isAvailable)
    {
        SDL_CaptureMouse(SDL_FALSE);
    }
}

bool SdlWindowSystem::SetClipboardText(const std::string& utf8)
{
    return _isAvailable && SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string SdlWindowSystem::GetClipboardText() const
{
    if (!_isAvailable || !SDL_HasClipboardText())
    {
        return std::string();
    }
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

void SdlMessageBoxSink::Show(const std::string& title, const std::string& text, MessageBoxKind kind)
{
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (kind == MessageBoxKind::Warning)
    {
        flags = SDL_MESSAGEBOX_WARNING;
    }
    else if (kind == MessageBoxKind::Error)
    {
        flags = SDL_MESSAGEBOX_ERROR;
    }
    // Fitted, so that the box and its button stay inside the window whatever the text.
    const std::string shown = FitMessageBoxText(text, MESSAGE_BOX_LINES, MESSAGE_BOX_COLUMNS);
    if (SDL_ShowSimpleMessageBox(flags, title.c_str(), shown.c_str(), nullptr) != 0)
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
}

bool ShowMessageBoxBeforeWindow(const std::string& title, const std::string& text, MessageBoxKind kind)
{
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    bool shown = false;
    {
        SdlWindowSystem windowSystem;
        if (windowSystem.IsAvailable())
        {
            SdlMessageBoxSink().Show(title, text, kind);
            shown = true;
        }
    }
    SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    return shown;
}

} // namespace Platform
