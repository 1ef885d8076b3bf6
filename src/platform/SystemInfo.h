#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform
{
struct SystemInfo
{
    std::string osName; // "Linux"
    int major = 0;
    int minor = 0;
    int build = 0;
    uint64_t totalMemoryKB = 0;
    uint64_t freeMemoryKB = 0;
};

SystemInfo GetSystemInfo();

// Opens an http(s) address in the user's browser: xdg-open, started without a shell with the
// address as its one argument, and not waited for (the caller goes on at once). Any other
// address is refused; false then, or when xdg-open could not be started.
bool OpenUrl(const std::string& url);
// Opens a file or folder of the game's own with the desktop's program for it: xdg-open, started
// as for OpenUrl, with the absolute path as its one argument. The path is a data name ("\" or "/"
// between its parts, letter case as the file layer matches it) taken relative to the folder
// (empty: the working folder) and must lead, links resolved, to something that exists inside it;
// any other path (one that climbs out, an absolute one elsewhere, a link that leads out, one with
// a control character) is refused, and nothing is started.
enum class PathOpen
{
    Opened,    // xdg-open was started with the path
    Refused,   // no file or folder inside the folder
    NotStarted // the path was good, xdg-open could not be started
};
PathOpen OpenPathInside(const std::string& folder, const std::string& path);
// What starts xdg-open with its one argument and does not wait for it (true when it started);
// tests put a recorder in its place. Null puts xdg-open back. Main thread.
typedef std::function<bool(const std::string& argument)> DesktopOpener;
void SetDesktopOpener(const DesktopOpener& opener);
// How many of the xdg-opens started since the last call have ended without opening their address
// (a status other than 0: no browser, none that took it). Any thread; the game asks each frame.
int TakeFailedUrlOpens();
} // namespace Platform
