#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class MemoryBudget;

// The folder walk and the run of the repair over a list of files.

// Called with one line of text for each thing the run could not do (a file left alone, a folder
// that cannot be listed). Calls are serialised.
typedef std::function<void(const std::string& line)> ProblemReport;

// Adds the files of the folder tree whose extension is "." + extension (any case) to list, depth
// first: each folder's entries in name order, a sub-folder's files where the sub-folder stands.
// Folders named ".svn" (any case) are not entered, nor links to folders; a link to a file is taken
// only when the file lies inside the tree (one that leads out is reported and left alone).
void CollectFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& list,
                  const ProblemReport& report = ProblemReport());

// Repairs each file in place on up to workers threads, one file per thread at a time. Before a file
// is started, "File %d/%d: %s\n" goes to progress; the lines come in list order. The workers share
// one memory budget (DefaultMemoryBudget when none is given): a file waits until its image's share
// is free, and one that needs more than the whole budget is left unchanged and reported. Returns the
// number of files that were left alone.
size_t RepairFiles(const std::vector<std::string>& files, unsigned workers, std::FILE* progress,
                   const ProblemReport& report, MemoryBudget* budget = nullptr);

// The program: repairs the tree "../converted_png" of the current folder. Returns the exit code: 0,
// or 1 when the folder is missing (with a line on errors).
int RunHalomend(unsigned workers, std::FILE* progress, std::FILE* errors);
