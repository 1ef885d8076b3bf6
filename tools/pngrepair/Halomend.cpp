/*
 * Walks a folder tree for files with one extension and repairs each of them in place on a small
 * pool of threads. RunHalomend checks the folder, has CollectFiles build the whole list, and only
 * then starts RepairFiles on it. The workers share one index into that list and take files from it
 * under a mutex, which also keeps progress lines and reports whole. The repair itself runs outside
 * the mutex, and a shared memory budget limits how many images are held at once. A file that fails
 * is reported and counted, and the rest go on.
 */
#include "Halomend.h"

#include "PngRepair.h"

#include <algorithm>

#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace
{
const char* const TREE_FOLDER = "../converted_png";

bool HasExtension(const std::string& name, const std::string& extension)
{
    // Only the part after the last dot counts: "a.b.PNG" matches "png", and a name without a dot
    // never matches.
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, extension.c_str()) == 0;
}
} // namespace

namespace
{
// True when path lies inside root (both without "." or ".." parts, as realpath gives them).
bool IsInside(const std::string& path, const std::string& root)
{
    // The general test below would look for a slash at index 1 and so refuse "/a".
    if (root == "/")
    {
        return true;
    }
    // The slash after the prefix matters: with root "/a/png", "/a/png/x" is inside but "/a/png2/x"
    // is not. The size test comes first, so the index stays in range.
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

void CollectFrom(const std::string& folder, const std::string& root, const std::string& extension,
                 std::vector<std::string>& list, const ProblemReport& report)
{
    const std::string base = folder.empty() ? std::string() : folder + "/";
    DIR* dir = opendir(base.empty() ? "." : base.c_str());
    if (!dir)
    {
        if (report)
        {
            report("Cannot list folder \"" + folder + "\"");
        }
        return;
    }
    // All names are read and the folder closed before any recursion, so a deep tree does not hold
    // one open folder per level.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
        {
            names.push_back(name);
        }
    }
    closedir(dir);
    // The system's order differs between file systems; name order keeps runs repeatable.
    std::sort(names.begin(), names.end());

    for (const std::string& name : names)
    {
        const std::string path = base + name;
        struct stat info;
        // lstat does not follow links, so a link to a folder is not seen as a folder here and
        // cannot lead the walk round in a circle.
        if (lstat(path.c_str(), &info) != 0)
        {
            continue;
        }
        if (S_ISDIR(info.st_mode))
        {
            if (strcasecmp(name.c_str(), ".svn") != 0)
            {
                CollectFrom(path, root, extension, list, report);
            }
            continue;
        }
        if (!HasExtension(name, extension))
        {
            continue;
        }
        if (S_ISLNK(info.st_mode))
        {
            // stat overwrites info with what the link leads to, which the regular file test
            // further down relies on. A dangling link or a link to a folder is dropped without a
            // report.
            if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            {
                continue;
            }
            // A repair rewrites what the link leads to: only a file of the tree itself.
            char* target = realpath(path.c_str(), nullptr);
            // A target or a root that could not be resolved counts as outside, so in doubt the
            // link is left alone.
            const bool inside = target && !root.empty() && IsInside(target, root);
            std::free(target);
            if (!inside)
            {
                if (report)
                {
                    report("File \"" + path + "\" left unchanged: a link that leads out of the tree");
                }
                continue;
            }
        }
        if (S_ISREG(info.st_mode))
        {
            list.push_back(path);
        }
    }
}
} // namespace

void CollectFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& list,
                  const ProblemReport& report)
{
    // Resolved once for the whole walk, because IsInside compares it with resolved link targets.
    // The listed paths keep the folder as it was given.
    char* root = realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    CollectFrom(folder, root ? std::string(root) : std::string(), extension, list, report);
    std::free(root);
}

size_t RepairFiles(const std::vector<std::string>& files, unsigned workers, std::FILE* progress,
                   const ProblemReport& report, MemoryBudget* budget)
{
    // At least one worker and no more than there are files: 8 workers for 3 files become 3, and 0
    // workers or an empty list give 1.
    workers = std::max(1u, std::min<unsigned>(workers, unsigned(std::max<size_t>(files.size(), 1))));
    std::unique_ptr<MemoryBudget> ownBudget;
    if (!budget)
    {
        ownBudget = std::make_unique<MemoryBudget>(DefaultMemoryBudget(workers));
    }
    MemoryBudget& memory = budget ? *budget : *ownBudget;
    std::mutex lock; // guards next, failed, the progress stream and the reports
    size_t next = 0;
    size_t failed = 0;
    const int total = int(files.size());

    auto work = [&]()
    {
        for (;;)
        {
            size_t index;
            {
                // Taking the index and printing its line under one lock keeps the progress lines
                // in list order.
                std::lock_guard<std::mutex> guard(lock);
                if (next >= files.size())
                {
                    return;
                }
                index = next++;
                if (progress)
                {
                    std::fprintf(progress, "File %d/%d: %s\n", int(index + 1), total, files[index].c_str());
                    std::fflush(progress);
                }
            }
            std::string error;
            bool repaired = false;
            // An exception that left a thread's function would end the whole program, so it
            // becomes this file's error text instead.
            try
            {
                repaired = RepairImage(files[index], files[index], error, &memory);
            }
            catch (const std::exception& e)
            {
                error = e.what();
            }
            if (!repaired)
            {
                std::lock_guard<std::mutex> guard(lock);
                ++failed;
                if (report)
                {
                    report("File \"" + files[index] + "\" left unchanged: " + error);
                }
            }
        }
    };

    if (workers == 1)
    {
        work();
        return failed;
    }
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i)
    {
        // Under a tight memory limit a thread may not be made: the ones there are do the work.
        try
        {
            // The closure refers to locals of this function, so each thread made must be joined
            // before the return.
            threads.emplace_back(work);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }
    if (threads.empty())
    {
        work();
    }
    // After the joins no worker is left to change failed, so it is read below without the lock.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    return failed;
}

int RunHalomend(unsigned workers, std::FILE* progress, std::FILE* errors)
{
    const ProblemReport report = [errors](const std::string& line)
    {
        if (errors)
        {
            std::fprintf(errors, "Halomend: %s\n", line.c_str());
            std::fflush(errors);
        }
    };
    struct stat info;
    if (stat(TREE_FOLDER, &info) != 0 || !S_ISDIR(info.st_mode))
    {
        char* here = realpath(".", nullptr);
        report(std::string("no folder \"") + TREE_FOLDER + "\" beside the program's folder" +
               (here ? std::string(" (") + here + ")" : std::string()));
        std::free(here);
        return 1;
    }
    std::vector<std::string> files;
    files.reserve(10000);
    // The trailing slash makes the first level's paths read "../converted_png//name.png", as always.
    CollectFiles(std::string(TREE_FOLDER) + "/", "png", files, report);
    RepairFiles(files, workers, progress, report);
    return 0;
}
