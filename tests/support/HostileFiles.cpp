/*
 * Creates the things that are no regular files, for tests of code that reads files, and lists them
 * as a table of cases with names for the trace.
 */
#include "support/HostileFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport
{
const std::vector<HostileCase>& HostileCases()
{
    static const std::vector<HostileCase> cases = {
        {HostileKind::Fifo, "a FIFO"},
        {HostileKind::LinkToDevZero, "a link to /dev/zero"},
        {HostileKind::Folder, "a folder"},
    };
    return cases;
}

void MakeHostile(const std::string& path, HostileKind kind)
{
    // A failed ASSERT returns from this function only, so the caller goes on.
    switch (kind)
    {
    case HostileKind::Fifo:
        ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600)) << path;
        break;
    case HostileKind::LinkToDevZero:
        ASSERT_EQ(0, ::symlink("/dev/zero", path.c_str())) << path;
        break;
    case HostileKind::Folder:
        ASSERT_EQ(0, ::mkdir(path.c_str(), 0700)) << path;
        break;
    }
}
} // namespace TestSupport
