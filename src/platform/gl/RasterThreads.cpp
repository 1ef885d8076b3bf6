#include "platform/gl/RasterThreads.h"

#include <cstdlib>
#include <string>
#include <thread>

namespace Platform
{
namespace
{
const char* const THREADS_VARIABLE = "LP_NUM_THREADS";
} // namespace

int SoftwareRasterThreadsToSet(unsigned processors, const char* current)
{
    if (current && *current)
        return 0;
    return processors > unsigned(SOFTWARE_RASTER_THREADS) ? SOFTWARE_RASTER_THREADS : 0;
}

void LimitSoftwareRasterThreads()
{
    const int threads = SoftwareRasterThreadsToSet(std::thread::hardware_concurrency(), std::getenv(THREADS_VARIABLE));
    // An empty count counts as none (Mesa would read it as 0 threads), so it is replaced.
    if (threads > 0)
        setenv(THREADS_VARIABLE, std::to_string(threads).c_str(), 1);
}

std::string DescribeSoftwareRasterThreads()
{
    const char* current = std::getenv(THREADS_VARIABLE);
    if (current && *current)
        return std::string(THREADS_VARIABLE) + "=" + current;
    return "one for each of the " + std::to_string(std::thread::hardware_concurrency()) + " processors";
}

bool DriverGLThreadToSet(const char* current)
{
    return !current || !*current;
}

void StartDriverGLThread()
{
    if (DriverGLThreadToSet(std::getenv(DRIVER_GL_THREAD_VARIABLE)))
        setenv(DRIVER_GL_THREAD_VARIABLE, "true", 1);
}

std::string DescribeDriverGLThread()
{
    const char* current = std::getenv(DRIVER_GL_THREAD_VARIABLE);
    return std::string(DRIVER_GL_THREAD_VARIABLE) + "=" + (current && *current ? current : "unset");
}
} // namespace Platform
