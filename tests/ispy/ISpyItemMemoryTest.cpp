/*
 * Checks the item memory's file format byte by byte and its behaviour when files are foreign,
 * damaged or cannot be written. Int and Str build the expected bytes independently of the class,
 * so a matching mistake in its reader and writer would still be noticed. Load comes first in each
 * case that saves, because it also gives Save its path. A second memory object then reads the file
 * back, which shows what really reached the disk.
 */
#include "ispy/ISpyItemMemory.h"

#include "ispy/ISpyField.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
// Four bytes, lowest first: 1000 becomes E8 03 00 00. The cast to unsigned gives negative values a
// fixed pattern as well, so -5 becomes FB FF FF FF.
std::string Int(int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    return std::string{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                       static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
}

// A length followed by that many bytes, without a closing zero: "ab" takes 4 + 2 = 6 bytes.
std::string Str(const std::string& s)
{
    return Int(static_cast<int32_t>(s.size())) + s;
}

TEST(ISpyItemMemoryTest, OneCountedItemWritesTheExactFile)
{
    TestSupport::TempDir dir;
    ISpyItemMemory memory;
    // The file does not exist yet. Loading leaves the memory empty but keeps the path that Save
    // writes to.
    memory.Load(dir.File("UN-0_7.dat"), 0);
    EXPECT_TRUE(memory.GetRecords().empty());
    memory.CountItem("12");
    ASSERT_TRUE(memory.Save());
    const std::string bytes = dir.Read("UN-0_7.dat");
    // Version 4, "<purch>" 4 + 7, "12" 4 + 2, count 4 and "<end>" 4 + 5 add up to 34.
    EXPECT_EQ(34u, bytes.size());
    EXPECT_EQ(Int(0) + Str("<purch>") + Str("12") + Int(1) + Str("<end>"), bytes);
}

TEST(ISpyItemMemoryTest, CountsRoundTripAndKeepUnknownTags)
{
    TestSupport::TempDir dir;
    const std::string path = dir.Write("m.dat", Int(0) + Str("<purch>") + Str("cup") + Int(4) + Str("<odd>") +
                                                    Str("x") + Int(9) + Str("<group>") + Str("cup") + Int(2) +
                                                    Str("<purch>") + Str("cup") + Int(70) + Str("<end>"));
    ISpyItemMemory memory;
    memory.Load(path, 0);
    ASSERT_EQ(4u, memory.GetRecords().size());
    EXPECT_EQ(4, memory.GetItemCount("cup")); // the first record of a name wins
    EXPECT_EQ(2, memory.GetGroupCount("cup"));
    // "x" is there, but under "<odd>", so neither a missing name nor a foreign tag counts as a
    // group. Both give -1, which keeps "no record" apart from a count of 0.
    EXPECT_EQ(-1, memory.GetGroupCount("x"));
    EXPECT_EQ(-1, memory.GetItemCount("Cup"));
    // Raises the first "cup" record from 4 to 5 and leaves the later one at 70. The new group has
    // no record yet and is added as the fifth, so the indices checked below stay as they were.
    memory.CountItem("cup");
    memory.CountGroup("shell pair");
    ASSERT_TRUE(memory.Save());

    ISpyItemMemory again;
    again.Load(path, 0);
    ASSERT_EQ(5u, again.GetRecords().size());
    EXPECT_EQ(5, again.GetItemCount("cup"));
    EXPECT_EQ(1, again.GetGroupCount("shell pair"));
    EXPECT_EQ("<odd>", again.GetRecords()[1].tag);
    EXPECT_EQ(9, again.GetRecords()[1].count);
    EXPECT_EQ(70, again.GetRecords()[3].count);
}

TEST(ISpyItemMemoryTest, AStringWithAZeroReadsAsItsTextBeforeTheZeroAndSurvivesTheRoundTrip)
{
    // The writer puts C strings padded to their length: a name "e\0e" came back as "e\0\0".
    TestSupport::TempDir dir;
    // The explicit lengths 3 and 9 carry the zero and the bytes after it into the file, where a
    // plain literal would end at the zero. The reader must still step over the full stored length,
    // or the count behind it would be read from the wrong place.
    const std::string path =
        dir.Write("m.dat", Int(0) + Str("<purch>") + Str(std::string("e\0e", 3)) + Int(7) +
                               Str(std::string("<group>\0x", 9)) + Str("shells") + Int(2) + Str("<end>"));
    ISpyItemMemory memory;
    memory.Load(path, 0);
    ASSERT_EQ(2u, memory.GetRecords().size());
    EXPECT_EQ("e", memory.GetRecords()[0].name);
    EXPECT_EQ(7, memory.GetItemCount("e"));
    EXPECT_EQ(2, memory.GetGroupCount("shells"));
    ASSERT_TRUE(memory.Save());
    ISpyItemMemory again;
    again.Load(path, 0);
    ASSERT_EQ(2u, again.GetRecords().size());
    EXPECT_EQ("e", again.GetRecords()[0].name);
    EXPECT_EQ("<group>", again.GetRecords()[1].tag);
    EXPECT_EQ(2, again.GetGroupCount("shells"));
}

TEST(ISpyItemMemoryTest, SaveWithoutRecordsLeavesTheFileAlone)
{
    TestSupport::TempDir dir;
    const std::string path = dir.Write("m.dat", "not ours");
    ISpyItemMemory memory;
    memory.Load(path, 0); // another version: empty
    EXPECT_TRUE(memory.GetRecords().empty());
    // Nothing to write counts as success. Writing an empty memory here would destroy a file that
    // Load did not recognise.
    EXPECT_TRUE(memory.Save());
    EXPECT_EQ("not ours", dir.Read("m.dat"));
}

TEST(ISpyItemMemoryTest, DamagedFilesAreRefusedWithALogLine)
{
    const std::string whole = Int(0) + Str("<purch>") + Str("ab") + Int(3) + Str("<end>");
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* log; // empty: silent
    };
    const std::vector<Case> cases = {
        {"other version", Int(1) + Str("<purch>") + Str("ab") + Int(3) + Str("<end>"), ""},
        {"only part of the version", std::string("\0\0", 2), ""},
        {"cut inside the count", whole.substr(0, 4 + 11 + 6 + 2), "damaged"},
        {"no terminator", whole.substr(0, whole.size() - 9), "damaged"},
        {"terminator cut short", whole.substr(0, whole.size() - 2), "damaged"},
        {"name longer than the file", Int(0) + Str("<purch>") + Int(1000) + "ab", "damaged"},
        {"negative name length", Int(0) + Str("<purch>") + Int(-5) + "ab" + Int(3) + Str("<end>"), "damaged"},
        {"oversized", whole + std::string(ISpyItemMemory::MAX_FILE_SIZE, 'x'), "too large"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string path = dir.Write("m.dat", c.bytes);
        TestSupport::LogCapture log;
        ISpyItemMemory memory;
        // A record from before the load has to go even when the file is refused, or old counts
        // would be taken for those of the new path.
        memory.CountItem("stale");
        memory.Load(path, 0);
        EXPECT_TRUE(memory.GetRecords().empty());
        EXPECT_EQ(-1, memory.GetItemCount("ab"));
        if (*c.log)
            EXPECT_TRUE(log.Contains(std::string("Item memory \"") + path + "\": ", Log::LEVEL_WARN) &&
                        log.Contains(c.log))
                << log.All();
        else
            EXPECT_TRUE(log.Lines().empty()) << log.All();
    }
    // The trailing bytes after "<end>" are never looked at.
    TestSupport::TempDir dir;
    ISpyItemMemory memory;
    memory.Load(dir.Write("m.dat", whole + "trailing"), 0);
    EXPECT_EQ(3, memory.GetItemCount("ab"));
}

TEST(ISpyItemMemoryTest, FailedSaveIsLoggedAndKeepsTheOldFile)
{
    TestSupport::TempDir dir;
    const std::string old = Int(0) + Str("<purch>") + Str("a") + Int(1) + Str("<end>");
    const std::string path = dir.Write("m.dat", old);
    ISpyItemMemory memory;
    memory.Load(path, 0);
    // Each of these records takes at least 11 + 18 + 4 = 33 bytes, so twenty of them go far beyond
    // the 64 bytes allowed below, while the old file has just 33.
    for (int i = 0; i < 20; ++i)
        memory.CountGroup("group number " + std::to_string(i));

    // A file-size limit below the new file's size makes the write itself fail.
    rlimit saved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    // By default this signal ends the process. Ignored, it lets the write return an error that
    // Save can report.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    limited.rlim_cur = 64;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    // Starts as true so that the final check needs a false that came from Save.
    bool saved_ok = true;
    {
        TestSupport::LogCapture log;
        saved_ok = memory.Save();
        // Limit and handler go back before the checks, since a failing check may itself have to
        // write more than 64 bytes to a log file.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(log.Contains("Cannot write file", Log::LEVEL_ERROR)) << log.All();
        EXPECT_TRUE(log.Contains("Item memory \"" + path + "\" not saved", Log::LEVEL_WARN)) << log.All();
    }
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(old, dir.Read("m.dat"));
}

TEST(ISpyItemMemoryTest, PlayerAndLevelNamesCannotLeaveTheLevelsFolder)
{
    TestSupport::TempDir dir;
    const std::string folder = dir.Path() + "/";
    const std::string path = ISpyItemMemoryPath(folder, "../x", "1/2");
    // Each dot and slash turns into an underscore, so "../x" gives "___x" and "1/2" gives "1_2",
    // joined by one more underscore.
    EXPECT_EQ(folder + "levels/___x_1_2.dat", path);
    // Puts the levels folder in place before Save writes into it.
    dir.Write("levels/placeholder", "");
    ISpyItemMemory memory;
    memory.Load(path, 0);
    memory.CountItem("a");
    ASSERT_TRUE(memory.Save());
    ISpyItemMemory again;
    again.Load(ISpyItemMemoryPath(folder, "../x", "1/2"), 0);
    EXPECT_EQ(1, again.GetItemCount("a"));
}
} // namespace
