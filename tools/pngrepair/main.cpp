#include "Halomend.h"

#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

// Halomend takes no arguments: it works on the tree "../converted_png" beside its own folder.
int main()
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0)
    {
        std::string folder(self, size_t(length));
        folder.erase(folder.rfind('/') == 0 ? 1 : folder.rfind('/'));
        if (chdir(folder.c_str()) != 0)
        {
            std::fprintf(stderr, "Halomend: cannot enter the program's folder \"%s\"\n", folder.c_str());
            return 1;
        }
    }
    const unsigned workers = std::thread::hardware_concurrency();
    return RunHalomend(workers == 0 ? 1 : workers, stdout, stderr);
}
