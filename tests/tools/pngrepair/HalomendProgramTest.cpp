#include "Halomend.h"
#include "PngRepair.h"
#include "PngTestFiles.h"
#include "support/TempDir.h"

#include <algorithm>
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

// A warning of libpng (here a text chunk whose check sum is wrong, which the library drops) reaches
// standard error in the library's own words, and the image is repaired all the same; an error
// still names the file left unchanged.
TEST(HalomendProgramTest, LibpngWarningsReachStandardErrorAndTheImageIsRepaired)
{
    TestSupport::TempDir dir;
    const std::string program = InstallProgram(dir);
    fs::create_directories(dir.File("converted_png"));
    const RawPng edge = Rgba8(3, 1, {255, 255, 255, 255, 7, 7, 7, 0, 0, 0, 0, 85});
    std::string bytes = EncodeRawPng(edge);
    // After the signature (8 bytes) and the header chunk (25 bytes): "tEXt" with "a\0b" and a
    // check sum of 0.
    bytes.insert(33, std::string("\0\0\0\3tEXta\0b\0\0\0\0", 15));
    dir.Write("converted_png/noted.png", bytes);
    dir.Write("converted_png/zbroken.png", "\x89PNG\r\n\x1a\n but the rest is gone");

    const ProgramResult result = RunProgram(program, {}, dir.Path());

    EXPECT_EQ(0, result.exitCode) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("libpng warning: tEXt: CRC error")) << result.err;
    EXPECT_EQ(std::string::npos, result.err.find("noted.png\" left unchanged")) << result.err;
    EXPECT_NE(std::string::npos, result.err.find("zbroken.png\" left unchanged")) << result.err;
    const std::vector<uint8_t> repaired = {255, 255, 255, 255, 191, 191, 191, 0, 0, 0, 0, 85};
    EXPECT_EQ(repaired, ReadRawPng(dir.File("converted_png/noted.png")).rows);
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

// The workers share one budget: with room for two images at a time, eight workers over twelve
// images repair all of them and never hold more than the budget.
TEST(HalomendProgramTest, WorkersShareOneMemoryBudget)
{
    TestSupport::TempDir dir;
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i)
    {
        files.push_back(dir.File("img" + std::to_string(i) + ".png"));
        WriteRawPng(files.back(), Rgba8(2, 1, {1, 2, 3, 255, 0, 0, 0, 0}));
    }
    MemoryBudget budget(2 * RepairMemoryNeed(2, 1));
    std::vector<std::string> problems;
    const size_t failed = RepairFiles(
        files, 8, nullptr, [&problems](const std::string& line) { problems.push_back(line); }, &budget);
    EXPECT_EQ(0u, failed);
    EXPECT_TRUE(problems.empty());
    EXPECT_LE(budget.Peak(), budget.Capacity());
    EXPECT_GE(budget.Peak(), RepairMemoryNeed(2, 1));
    for (const std::string& file : files)
    {
        EXPECT_EQ(std::vector<uint8_t>({1, 2, 3, 255, 1, 2, 3, 0}), ReadRawPng(file).rows) << file;
    }
}

// A link inside the tree to a file outside it is left alone and told: the repair would rewrite a
// file that is not Halomend's. A link to a file of the tree is repaired as before.
TEST(HalomendProgramTest, ALinkOutOfTheTreeIsNotFollowed)
{
    TestSupport::TempDir dir;
    const std::string program = InstallProgram(dir);
    const RawPng edge = Rgba8(3, 1, {255, 255, 255, 255, 7, 7, 7, 0, 0, 0, 0, 85});
    fs::create_directories(dir.File("converted_png/fish"));
    fs::create_directories(dir.File("elsewhere"));
    WriteRawPng(dir.File("elsewhere/mine.png"), edge);
    WriteRawPng(dir.File("converted_png/fish/inside.png"), edge);
    fs::create_symlink(dir.File("elsewhere/mine.png"), dir.File("converted_png/out.png"));
    fs::create_symlink("fish/inside.png", dir.File("converted_png/in.png"));
    const std::string outsideBefore = dir.Read("elsewhere/mine.png");

    const ProgramResult result = RunProgram(program, {}, dir.Path());

    EXPECT_EQ(0, result.exitCode) << result.err;
    EXPECT_EQ("File 1/2: ../converted_png//fish/inside.png\nFile 2/2: ../converted_png//in.png\n", result.out);
    EXPECT_NE(std::string::npos,
              result.err.find("\"../converted_png//out.png\" left unchanged: a link that leads out of the tree"))
        << result.err;
    EXPECT_EQ(outsideBefore, dir.Read("elsewhere/mine.png"));
    EXPECT_EQ(std::vector<uint8_t>({255, 255, 255, 255, 191, 191, 191, 0, 0, 0, 0, 85}),
              ReadRawPng(dir.File("converted_png/fish/inside.png")).rows);
}

// Eight decompression bombs (40000 x 40000 pixels of one colour, a few hundred kilobytes each, 6.4 GB
// each decoded) beside one ordinary image, under a 10 GB address-space limit: the run ends with 0,
// every bomb is left byte for byte as it was with a line saying why, and the ordinary image is
// repaired. Halomend runs here without the sanitizers, whose shadow memory cannot live under
// ulimit -v.
TEST(HalomendProgramTest, DecompressionBombsUnderAnAddressSpaceLimitAreLeftUnchangedAndTheTreeIsFinished)
{
    TestSupport::TempDir dir;
    fs::create_directories(dir.File("bin"));
    const std::string program = dir.File("bin/Halomend");
    fs::copy_file(HALOMEND_PLAIN_PROGRAM, program);
    fs::create_directories(dir.File("converted_png/bombs"));
    const std::string bomb = EncodeBlankBomb(40000);
    ASSERT_LT(bomb.size(), size_t(1) << 20);
    for (int i = 0; i < 8; ++i)
    {
        dir.Write("converted_png/bombs/bomb" + std::to_string(i) + ".png", bomb);
    }
    WriteRawPng(dir.File("converted_png/edge.png"), Rgba8(3, 1, {255, 255, 255, 255, 7, 7, 7, 0, 0, 0, 0, 85}));

    const ProgramResult result =
        RunProgram("/bin/sh", {"-c", "ulimit -v 10485760 && exec \"$0\"", program}, dir.Path());

    EXPECT_EQ(0, result.exitCode) << result.err;
    EXPECT_NE(std::string::npos, result.out.find("File 9/9: ")) << result.out;
    for (int i = 0; i < 8; ++i)
    {
        const std::string name = "converted_png/bombs/bomb" + std::to_string(i) + ".png";
        EXPECT_TRUE(bomb == dir.Read(name)) << name << " was rewritten";
        EXPECT_NE(std::string::npos, result.err.find("\"../converted_png//bombs/bomb" + std::to_string(i) +
                                                     ".png\" left unchanged: a 40000 x 40000 image needs "))
            << result.err;
    }
    EXPECT_EQ(8, std::count(result.err.begin(), result.err.end(), '\n')) << result.err;
    EXPECT_EQ(std::vector<uint8_t>({255, 255, 255, 255, 191, 191, 191, 0, 0, 0, 0, 85}),
              ReadRawPng(dir.File("converted_png/edge.png")).rows);
}
