#pragma once

#include <cstdint>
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
// How many of the xdg-opens started since the last call have ended without opening their address
// (a status other than 0: no browser, none that took it). Any thread; the game asks each frame.
int TakeFailedUrlOpens();
} // namespace Platform
