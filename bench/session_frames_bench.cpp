// Reads the frame-time lines that the game writes to log.htm when it shuts down and prints each
// run's median frame against the 60 fps budget and its slowest frame against 100 ms.
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

// The exit code tells whether there was something to judge, not the verdict: 2 for missing
// arguments, an unreadable log or no matching line, 0 otherwise, even when a run does not fit.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: session_frames_bench <log.htm> [<log.htm> ...]\n");
        return 2;
    }
    const double budgetMs = 1000.0 / 60.0;
    const double limitMs = 100.0;
    const std::regex line(
        "Frame times after loading: ([0-9]+) frames, median ([0-9.]+) ms, slowest ([0-9.]+) ms, ([0-9]+) over 100 ms");
    int runs = 0;
    bool allFit = true;
    for (int i = 1; i < argc; ++i)
    {
        std::ifstream in(argv[i]);
        if (!in)
        {
            std::fprintf(stderr, "session_frames_bench: cannot read %s\n", argv[i]);
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        const std::string log = text.str();
        // One log can hold several runs, and each match is one. The iterator points into log, so
        // that string has to stay alive and unchanged during the loop. The run number goes on
        // counting across files.
        for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        {
            const long frames = std::stol((*it)[1]);
            const double median = std::stod((*it)[2]);
            const double slowest = std::stod((*it)[3]);
            const long over = std::stol((*it)[4]);
            ++runs;
            std::printf("%s run %d: %ld frames; median %.1f ms against %.2f ms (ratio %.3f); slowest %.1f ms "
                        "against %.0f ms (ratio %.3f); %ld frames over 100 ms\n",
                        argv[i], runs, frames, median, budgetMs, median / budgetMs, slowest, limitMs, slowest / limitMs,
                        over);
            // One misfit settles the verdict for all runs. A median of 16.6 ms fits the budget of
            // 16.67 and 16.7 does not; the slowest frame is printed but judged only through the
            // count over 100 ms.
            allFit = allFit && median <= budgetMs && over == 0;
        }
    }
    if (runs == 0)
    {
        std::fprintf(stderr, "session_frames_bench: no frame-time line in the logs\n");
        return 2;
    }
    std::printf("%s\n", allFit ? "every run fits: median within 60 fps, no frame over 100 ms"
                               : "some run does not fit the 60 fps median or has a frame over 100 ms");
    return 0;
}
