#include "platform/SystemInfo.h"

#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
using TestSupport::ScopedEnvironment;
using TestSupport::TempDir;

bool Exists(const std::string& path)
{
    struct stat info
    {
    };
    return stat(path.c_str(), &info) == 0;
}

// A stand-in xdg-open first in the PATH: it waits until the test lets it go (5 s at most, so that
// a caller that waits for it comes back), then writes the number of its arguments and the first.
class OpenUrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string script = _folder.Write("bin/xdg-open",
            "#!/bin/sh\n"
            "n=0; while [ ! -e '" + _folder.File("go") + "' ]; do\n"
            "  n=$((n + 1)); [ $n -gt 100 ] && exit 1; sleep 0.05\n"
            "done\n"
            "printf '%s\\n%s' \"$#\" \"$1\" > '" + _folder.File("out.tmp") + "'\n"
            "mv '" + _folder.File("out.tmp") + "' '" + _folder.File("out") + "'\n");
        chmod(script.c_str(), 0755);
        const char* path = getenv("PATH");
        _path = std::make_unique<ScopedEnvironment>("PATH", _folder.File("bin") + ":" + (path ? path : "/usr/bin:/bin"));
    }

    std::string WaitForOutput()
    {
        for (int i = 0; i < 400 && !Exists(_folder.File("out")); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return Exists(_folder.File("out")) ? _folder.Read("out") : std::string("(xdg-open never wrote)");
    }

    TempDir _folder;
    std::unique_ptr<ScopedEnvironment> _path;
};

TEST_F(OpenUrlTest, ReturnsWhileTheBrowserStartsAndPassesTheAddressAsOneArgument)
{
    const std::string url = "https://a.example/a page?x=1&y='2';touch \"$HOME/owned\"`id`";
    ASSERT_TRUE(Platform::OpenUrl(url));
    // Back before xdg-open could end: it is still waiting for the go.
    EXPECT_FALSE(Exists(_folder.File("out")));
    _folder.Write("go", "");
    EXPECT_EQ("1\n" + url, WaitForOutput());
}

TEST_F(OpenUrlTest, EveryCallOpensItsOwnAddress)
{
    _folder.Write("go", "");
    ASSERT_TRUE(Platform::OpenUrl("http://b.example/"));
    EXPECT_EQ("1\nhttp://b.example/", WaitForOutput());
    unlink(_folder.File("out").c_str());
    ASSERT_TRUE(Platform::OpenUrl("https://c.example/second"));
    EXPECT_EQ("1\nhttps://c.example/second", WaitForOutput());
}

// An opener that ends with a status other than 0 (xdg-open's 3 or 4: no browser took the address)
// is counted once, for the game to tell; one that opened is not.
TEST(OpenUrlFailureTest, AnOpenerThatFailsIsCountedOnce)
{
    TempDir folder;
    const std::string script = folder.Write(
        "bin/xdg-open", "#!/bin/sh\ncase \"$1\" in *fails*) exit 4;; esac\ntouch '" + folder.File("opened") + "'\n");
    chmod(script.c_str(), 0755);
    ScopedEnvironment path("PATH", folder.File("bin") + ":/usr/bin:/bin");
    Platform::TakeFailedUrlOpens();
    ASSERT_TRUE(Platform::OpenUrl("https://a.example/opens"));
    for (int i = 0; i < 400 && !Exists(folder.File("opened")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(Exists(folder.File("opened")));
    ASSERT_TRUE(Platform::OpenUrl("https://a.example/fails"));
    int failed = 0;
    for (int i = 0; i < 400 && failed == 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        failed += Platform::TakeFailedUrlOpens();
    }
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Platform::TakeFailedUrlOpens(), 0);
}

TEST(OpenUrlRefusalTest, OtherAddressesAndAMissingOpenerGiveFalse)
{
    EXPECT_FALSE(Platform::OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(Platform::OpenUrl("javascript:alert(1)"));
    EXPECT_FALSE(Platform::OpenUrl("https://a.example/\nrm -rf ~"));
    TempDir empty;
    ScopedEnvironment path("PATH", empty.Path());
    EXPECT_FALSE(Platform::OpenUrl("https://a.example/"));
}
} // namespace
