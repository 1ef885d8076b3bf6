// Stands in for the game program: writes its arguments and working folder to "standin-report.txt"
// in the folder it runs in, then exits with code 3.
#include <climits>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::FILE* report = std::fopen("standin-report.txt", "w");
    if (!report)
    {
        return 1;
    }
    char folder[PATH_MAX];
    std::fprintf(report, "cwd=%s\n", getcwd(folder, sizeof(folder)) ? folder : "?");
    for (int i = 0; i < argc; ++i)
    {
        std::fprintf(report, "argv[%d]=%s\n", i, argv[i]);
    }
    std::fclose(report);
    return 3;
}
