/*
 * Exercises RegistryKey against a real XML file in a temporary config folder: where the file lies,
 * what a write and a later read give back, and how failures are reported. Tests either write
 * through SetString and SetDword or place a file by hand, then query it and look at LastError or
 * LastQueryStatus, which describe the latest call on that key object. A missing file counts as an
 * empty registry, while one that cannot be read or parsed makes queries and writes fail and is
 * left as it was.
 */
#include "platform/Registry.h"

#include "support/HostileFiles.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace
{
const char* const KEY = "Software\\Quorvel Entertainment\\Brinemoor";

// Points the config folder at a fresh temporary folder for the test's lifetime.
class RegistryTest : public ::testing::Test
{
  protected:
    TestSupport::TempDir _dir;
    // Must stay below _dir: members are built in the order of declaration, and this initialiser
    // calls _dir.Path().
    TestSupport::ScopedEnvironment _environment{"XDG_CONFIG_HOME", _dir.Path()};
};
} // namespace

TEST_F(RegistryTest, FileLivesInTheConfigFolderUnderTheKeysLastName)
{
    EXPECT_EQ(_dir.Path() + "/Brinemoor/registry.xml", Platform::RegistryFilePath(KEY));
    // A last part of ".." would lead out of the config folder if used as a folder name, so the
    // name "registry" takes its place.
    EXPECT_EQ(_dir.Path() + "/registry/registry.xml", Platform::RegistryFilePath("Software\\.."));
    // The value is copied because the pointer from getenv may no longer hold it after setenv. The
    // pointer itself is used later only to tell an unset HOME from a set one.
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    // A relative XDG_CONFIG_HOME is not used, so the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ("/home/someone/.config/Brinemoor/registry.xml", Platform::RegistryFilePath(KEY));
    if (home)
    {
        setenv("HOME", oldHome.c_str(), 1);
    }
    else
    {
        unsetenv("HOME");
    }
}

TEST_F(RegistryTest, ValuesSurviveARoundTripThroughTheFile)
{
    // Texts that are easily damaged on the way through an XML attribute: an empty one, runs of
    // blanks, characters that need escaping, and a tab and a line end, which a parser turns into
    // blanks unless they are written as character references.
    const std::string texts[] = {"/opt/brinemoor/", "", "  two  blanks  ", "quote \" amp & lt < tab\tline\nend",
                                 "UTF-8 \xc3\xa9\xe2\x82\xac"};
    Platform::RegistryKey writer(KEY);
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(writer.SetString("InstallPath", text)) << writer.LastError();
        std::string read;
        // A second key object does the reading, and it asks in lower case, so value names must
        // match without regard to case.
        Platform::RegistryKey reader(KEY);
        ASSERT_TRUE(reader.QueryString("installpath", read)) << reader.LastError();
        EXPECT_EQ(text, read);
    }
    // Above 2147483647, the largest signed 32-bit number, so the value survives only if it is
    // handled as unsigned from writing to parsing.
    ASSERT_TRUE(writer.SetDword("ScreenSaveTimeOut", 4000000000u));
    uint32_t number = 0;
    EXPECT_TRUE(writer.QueryDword("ScreenSaveTimeOut", number));
    EXPECT_EQ(4000000000u, number);

    std::string text;
    // The value exists, but as a number: a query of the wrong type fails with its own message
    // instead of converting.
    EXPECT_FALSE(writer.QueryString("ScreenSaveTimeOut", text));
    EXPECT_NE(std::string::npos, writer.LastError().find("not of type string"));
    // The key path, too, is matched without regard to letter case.
    EXPECT_TRUE(Platform::RegistryKey("SOFTWARE\\quorvel entertainment\\Brinemoor").QueryString("InstallPath", text));

    EXPECT_TRUE(writer.DeleteValue("InstallPath"));
    EXPECT_FALSE(writer.QueryString("InstallPath", text));
    EXPECT_NE(std::string::npos, writer.LastError().find("no value \"InstallPath\""));
    // One entry is left after all these writes and the deletion, so saving leaves no temporary
    // file beside the registry.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(_dir.File("Brinemoor")), {}));
}

TEST_F(RegistryTest, MissingFileIsAnEmptyKey)
{
    Platform::RegistryKey key(KEY);
    std::string text;
    EXPECT_FALSE(key.QueryString("InstallPath", text));
    EXPECT_NE(std::string::npos, key.LastError().find("no value"));
    // A query alone creates neither the folder nor the file.
    EXPECT_FALSE(std::filesystem::exists(_dir.File("Brinemoor")));
}

// A file that does not parse, or one with an element too crowded to parse in reasonable time,
// is reported and never overwritten.
TEST_F(RegistryTest, MalformedFileIsReportedAndNeverOverwritten)
{
    std::string crowded = "<Registry><Key path=\"Software\\Quorvel Entertainment\\Brinemoor\"";
    // Adds a0 to a1024, which is 1025 attributes besides path and so over the limit of 1024. The
    // names differ because a repeated attribute would already be malformed XML, and the limit
    // would not be what is tested.
    for (int i = 0; i < 1025; ++i)
        crowded += " a" + std::to_string(i) + "=\"\"";
    crowded += "><Value name=\"InstallPath\" type=\"string\" data=\"/opt/\"/></Key></Registry>";
    const struct
    {
        const char* name;
        std::string text;
        const char* reason;
    } cases[] = {
        {"cut", "<Registry><Key path=\"Software\\x\"><Value", "malformed registry file"},
        {"1025 attributes on one element", crowded, "an element with more than 1024 attributes"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        _dir.Write("Brinemoor/registry.xml", c.text);
        Platform::RegistryKey key(KEY);
        std::string text;
        EXPECT_FALSE(key.QueryString("InstallPath", text));
        EXPECT_NE(std::string::npos, key.LastError().find("malformed registry file")) << key.LastError();
        EXPECT_NE(std::string::npos, key.LastError().find(c.reason)) << key.LastError();
        // A write has to fail as well: going on as if the file were empty would replace its
        // contents with this single value.
        EXPECT_FALSE(key.SetString("InstallPath", "/usr"));
        EXPECT_EQ(c.text, _dir.Read("Brinemoor/registry.xml"));
    }
}

// A FIFO, a link to /dev/zero or a folder in the registry file's place: every call fails at once
// with the reason, nothing blocks or reads without end, and nothing replaces what is there.
TEST_F(RegistryTest, AFileThatIsNoRegularFileIsRefusedAtOnce)
{
    for (const TestSupport::HostileCase& hostile : TestSupport::HostileCases())
    {
        SCOPED_TRACE(hostile.name);
        // Clears what the case before left at this path, which may be a folder, so remove_all is
        // needed rather than a plain remove.
        std::filesystem::remove_all(_dir.File("Brinemoor"));
        std::filesystem::create_directories(_dir.File("Brinemoor"));
        const std::string path = _dir.File("Brinemoor/registry.xml");
        TestSupport::MakeHostile(path, hostile.kind);
        Platform::RegistryKey key(KEY);
        std::string text;
        EXPECT_FALSE(key.QueryString("InstallPath", text));
        EXPECT_NE(std::string::npos, key.LastError().find("cannot read the registry file " + path)) << key.LastError();
        EXPECT_FALSE(key.SetString("InstallPath", "/opt"));
        EXPECT_NE(std::string::npos, key.LastError().find("cannot read the registry file")) << key.LastError();
        struct stat info;
        // lstat looks at the entry itself and does not follow a link, so a link that was swapped
        // for a file would show.
        ASSERT_EQ(0, ::lstat(path.c_str(), &info));
        EXPECT_FALSE(S_ISREG(info.st_mode)) << "replaced by a regular file";
    }
}

TEST_F(RegistryTest, AFileFarLargerThanARegistryIsRefused)
{
    // A registry of a few values is well under a megabyte; this one is just over.
    const std::string padding(1 << 20, ' ');
    // The tags add 21 bytes to the 1048576 blanks, giving 1048597. The XML is well formed, so only
    // its size can be the reason for the refusal.
    const std::string large = "<Registry>" + padding + "</Registry>";
    _dir.Write("Brinemoor/registry.xml", large);
    Platform::RegistryKey key(KEY);
    std::string text;
    EXPECT_FALSE(key.QueryString("InstallPath", text));
    EXPECT_NE(std::string::npos, key.LastError().find("more than the 1048576")) << key.LastError();
    EXPECT_FALSE(key.SetString("InstallPath", "/opt"));
    EXPECT_EQ(large.size(), std::filesystem::file_size(_dir.File("Brinemoor/registry.xml")));
}

// A query tells a missing value (the registry was read) from a registry that cannot be read, for
// callers that take the first for "not set" and the second for a failure.
TEST_F(RegistryTest, AQueryTellsAMissingValueFromAnUnreadableRegistry)
{
    using Status = Platform::RegistryKey::QueryStatus;
    // Must outlive the cases below, which keep only the pointer from c_str().
    const std::string good = "<Registry><Key path=\"Software\\Quorvel Entertainment\\Brinemoor\">"
                             "<Value name=\"InstallPath\" type=\"string\" data=\"/opt/b\"/></Key></Registry>";
    struct Case
    {
        const char* name;
        const char* file; // null: no file
        const char* value;
        // Chooses QueryDword when true, QueryString when false.
        bool dword;
        Status status;
    };
    // A value of another type or a number that does not parse still counts as NoValue, because the
    // registry itself was read. Broken XML and a foreign root element are Unreadable.
    const Case cases[] = {
        {"found", good.c_str(), "InstallPath", false, Status::Found},
        {"no file", nullptr, "InstallPath", false, Status::NoValue},
        {"no such value", good.c_str(), "Other", false, Status::NoValue},
        {"of another type", good.c_str(), "InstallPath", true, Status::NoValue},
        {"no number",
         "<Registry><Key path=\"Software\\Quorvel Entertainment\\Brinemoor\">"
         "<Value name=\"Count\" type=\"dword\" data=\"many\"/></Key></Registry>",
         "Count", true, Status::NoValue},
        {"malformed", "<Registry><Key", "InstallPath", false, Status::Unreadable},
        {"another root", "<Other/>", "InstallPath", false, Status::Unreadable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the case that has no file would find the one written by the case before it.
        std::filesystem::remove_all(_dir.File("Brinemoor"));
        if (c.file)
            _dir.Write("Brinemoor/registry.xml", c.file);
        Platform::RegistryKey key(KEY);
        std::string text;
        uint32_t number = 0;
        EXPECT_EQ(c.status == Status::Found,
                  c.dword ? key.QueryDword(c.value, number) : key.QueryString(c.value, text));
        EXPECT_EQ(c.status, key.LastQueryStatus()) << key.LastError();
    }
    std::filesystem::remove_all(_dir.File("Brinemoor"));
    // A folder with the file's name exists but cannot be read as a file, so it must not pass for a
    // missing registry.
    std::filesystem::create_directories(_dir.File("Brinemoor/registry.xml"));
    Platform::RegistryKey folder(KEY);
    std::string text;
    EXPECT_FALSE(folder.QueryString("InstallPath", text));
    EXPECT_EQ(Status::Unreadable, folder.LastQueryStatus()) << folder.LastError();
}
