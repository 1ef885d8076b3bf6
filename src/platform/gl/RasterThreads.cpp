/*
 * Puts two Mesa settings into this process's environment, each only where it is missing or empty,
 * and keeps a flag for each one it wrote. The describing functions read the environment back for
 * the log. The flags decide which entries are left out of the copy made for other programs, so a
 * value the user chose still reaches them while one written here does not.
 */
#include "platform/gl/RasterThreads.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace Platform
{
namespace
{
const char* const THREADS_VARIABLE = "LP_NUM_THREADS";
// Whether this process put the variable into its environment itself.
bool g_setThreads = false;
bool g_setGLThread = false;
} // namespace

int SoftwareRasterThreadsToSet(unsigned processors, const char* current)
{
    if (current && *current)
        return 0;
    // 15 processors give 8; eight or fewer give 0, and so does the 0 that hardware_concurrency
    // returns when it cannot tell.
    return processors > unsigned(SOFTWARE_RASTER_THREADS) ? SOFTWARE_RASTER_THREADS : 0;
}

void LimitSoftwareRasterThreads()
{
    const int threads = SoftwareRasterThreadsToSet(std::thread::hardware_concurrency(), std::getenv(THREADS_VARIABLE));
    // An empty count counts as none (Mesa would read it as 0 threads), so it is replaced.
    if (threads > 0)
    {
        setenv(THREADS_VARIABLE, std::to_string(threads).c_str(), 1);
        g_setThreads = true;
    }
}

std::string DescribeSoftwareRasterThreads()
{
    const char* current = std::getenv(THREADS_VARIABLE);
    if (current && *current)
        return std::string(THREADS_VARIABLE) + "=" + current;
    return "one for each of the " + std::to_string(std::thread::hardware_concurrency()) + " processors";
}

void StartDriverGLThread()
{
    // An empty value counts as none.
    const char* current = std::getenv(DRIVER_GL_THREAD_VARIABLE);
    if (!current || !*current)
    {
        setenv(DRIVER_GL_THREAD_VARIABLE, "true", 1);
        g_setGLThread = true;
    }
}

std::string DescribeDriverGLThread()
{
    const char* current = std::getenv(DRIVER_GL_THREAD_VARIABLE);
    return std::string(DRIVER_GL_THREAD_VARIABLE) + "=" + (current && *current ? current : "unset");
}

std::vector<std::string> OwnDriverVariables()
{
    std::vector<std::string> names;
    if (g_setThreads)
        names.push_back(THREADS_VARIABLE);
    if (g_setGLThread)
        names.push_back(DRIVER_GL_THREAD_VARIABLE);
    return names;
}

std::vector<char*> EnvironmentWithout(char* const* entries, const std::vector<std::string>& names)
{
    std::vector<char*> kept;
    for (char* const* entry = entries; entry && *entry; ++entry)
    {
        bool named = false;
        // The '=' test keeps a longer name that merely starts the same. Its index stays inside the
        // entry: strncmp has matched the whole name, so at worst it reads the closing null.
        for (const std::string& name : names)
            named = named || (std::strncmp(*entry, name.c_str(), name.size()) == 0 && (*entry)[name.size()] == '=');
        if (!named)
            kept.push_back(*entry);
    }
    // The list must end in a null as environ does, even when no entry is kept.
    kept.push_back(nullptr);
    return kept;
}

std::vector<char*> EnvironmentForOtherPrograms()
{
    return EnvironmentWithout(environ, OwnDriverVariables());
}
} // namespace Platform
