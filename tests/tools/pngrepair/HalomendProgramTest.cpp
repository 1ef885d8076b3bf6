#include "PngTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// A copy of the program in <dir>/bin, so that its "../converted_png" is <dir>/converted_png.
std::string InstallProgram(const TestSupport::TempDir& dir)
{
    fs::create_directories(dir.File("bin"));
    const std::string program = dir.File("bin/Halomend");
    fs::copy_file(HALOMEND_PROGRAM, program);
    return program;
}
} // namespace

TEST(HalomendProgramTest, RepairsTheTreeBesideItsFolderAndReportsBrokenFiles)
{
    TestSupport::TempDir dir;
    const std::string program = InstallProgram(dir);
    fs::create_directories(dir.File("converted_png/fish/.svn"));
    const RawPng edge = Rgba8(3, 1, {255, 255, 255, 255, 7, 7, 7, 0, 0, 0, 0, 85});
    WriteRawPng(dir.File("converted_png/edge.png"), edge);
    WriteRawPng(dir.File("converted_png/fish/Eye.PNG"), edge);
    WriteRawPng(dir.File("converted_png/fish/.svn/kept.png"), edge);
    const std::string broken = "\x89PNG\r\n\x1a\n but the rest is gone";
    dir.Write("converted_png/fish/broken.png", broken);
    dir.Write("converted_png/readme.txt", "not an image");
    const std::string svnBefore = dir.Read("converted_png/fish/.svn/kept.png");

    const ProgramResult result = RunProgram(program, {}, dir.Path());

    EXPECT_EQ(0, result.exitCode) << result.err;
    EXPECT_EQ("File 1/3: ../converted_png//edge.png\n"
              "File 2/3: ../converted_png//fish/Eye.PNG\n"
              "File 3/3: ../converted_png//fish/broken.png\n",
              result.out);
    EXPECT_NE(std::string::npos, result.err.find("\"../converted_png//fish/broken.png\" left unchanged")) << result.err;
    EXPECT_EQ(broken, dir.Read("converted_png/fish/broken.png"));
    EXPECT_EQ(svnBefore, dir.Read("converted_png/fish/.svn/kept.png"));
    const std::vector<uint8_t> repaired = {255, 255, 255, 255, 191, 191, 191, 0, 0, 0, 0, 85};
    EXPECT_EQ(repaired, ReadRawPng(dir.File("converted_png/edge.png")).rows);
    EXPECT_EQ(repaired, ReadRawPng(dir.File("converted_png/fish/Eye.PNG")).rows);
}

TEST(HalomendProgramTest, ProgressLinesStayInOrderWithManyFiles)
{
    TestSupport::TempDir dir;
    const std::string program = InstallProgram(dir);
    fs::create_directories(dir.File("converted_png"));
    std::string expected;
    const int count = 40;
    for (int i = 0; i < count; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "img%02d.png", i);
        WriteRawPng(dir.File(std::string("converted_png/") + name), Rgba8(2, 1, {1, 2, 3, 255, 0, 0, 0, 0}));
        expected +=
            "File " + std::to_string(i + 1) + "/" + std::to_string(count) + ": ../converted_png//" + name + "\n";
    }
    const ProgramResult result = RunProgram(program, {}, dir.Path());
    EXPECT_EQ(0, result.exitCode) << result.err;
    EXPECT_EQ(expected, result.out);
    EXPECT_EQ("", result.err);
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3, 255, 1, 2, 3, 0}), ReadRawPng(dir.File("converted_png/img39.png")).rows);
}

TEST(HalomendProgramTest, MissingTreeIsAnErrorWithExitCodeOne)
{
    TestSupport::TempDir dir;
    const std::string program = InstallProgram(dir);
    const ProgramResult result = RunProgram(program, {}, dir.Path());
    EXPECT_EQ(1, result.exitCode);
    EXPECT_EQ("", result.out);
    EXPECT_NE(std::string::npos, result.err.find("no folder \"../converted_png\"")) << result.err;
}

TEST(HalomendProgramTest, EmptyTreePrintsNothing)
{
    TestSupport::TempDir dir;
    const std::string program = InstallProgram(dir);
    fs::create_directories(dir.File("converted_png/empty"));
    const ProgramResult result = RunProgram(program, {}, dir.Path());
    EXPECT_EQ(0, result.exitCode);
    EXPECT_EQ("", result.out);
    EXPECT_EQ("", result.err);
}
