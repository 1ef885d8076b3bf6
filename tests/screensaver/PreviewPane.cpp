// Stands in for a screensaver settings pane: a plain white X window named "Preview pane" that
// another program may paint into. Prints the window's id, then lives until it is killed; the X
// server destroys the window with the connection.
#include <X11/Xlib.h>
#include <cstdio>
#include <unistd.h>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "preview_pane: no X display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 40, 40, 304, 224, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "Preview pane");
    XMapWindow(display, window);
    XSync(display, False);
    std::printf("%lu\n", static_cast<unsigned long>(window));
    std::fflush(stdout);
    for (;;)
    {
        pause();
    }
}
