// The damaged images of the install test, and the check of what Halomend made of them:
//   halomend_fixture make <folder>    writes the files into a fresh folder tree
//   halomend_fixture check <folder>   exit code 0 when every file is as a repair leaves it
// The files: a red disc on a fully transparent black ground (its halo), a one-row edge case in a
// subfolder under an upper-case extension, a truncated PNG and a text file (both left alone).
#include "PngTestFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace
{
const uint32_t DISC = 16;
const std::string BROKEN = "\x89PNG\r\n\x1a\n but the rest is gone";

bool InDisc(uint32_t x, uint32_t y)
{
    const int dx = int(x) - 8;
    const int dy = int(y) - 8;
    return dx * dx + dy * dy <= 16;
}

RawPng Disc()
{
    std::vector<uint8_t> rgba;
    for (uint32_t y = 0; y < DISC; ++y)
        for (uint32_t x = 0; x < DISC; ++x)
        {
            const bool inside = InDisc(x, y);
            rgba.insert(rgba.end(), {uint8_t(inside ? 230 : 0), 0, 0, uint8_t(inside ? 255 : 0)});
        }
    return Rgba8(DISC, DISC, rgba);
}

RawPng Edge()
{
    return Rgba8(3, 1, {255, 255, 255, 255, 7, 7, 7, 0, 0, 0, 0, 85});
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Make(const fs::path& folder)
{
    fs::create_directories(folder / "fish");
    WriteRawPng((folder / "disc.png").string(), Disc());
    WriteRawPng((folder / "fish" / "Edge.PNG").string(), Edge());
    std::ofstream(folder / "fish" / "broken.png", std::ios::binary) << BROKEN;
    std::ofstream(folder / "readme.txt", std::ios::binary) << "not an image";
    return 0;
}

int Check(const fs::path& folder)
{
    int faults = 0;
    auto fault = [&faults](const std::string& text)
    {
        std::fprintf(stderr, "halomend_fixture: %s\n", text.c_str());
        ++faults;
    };
    // Every transparent pixel beside the disc takes the disc's red and stays transparent; the
    // others keep their black; the disc itself is unchanged.
    const RawPng disc = ReadRawPng((folder / "disc.png").string());
    if (disc.width != DISC || disc.height != DISC || disc.colourType != 6 || disc.rows.size() != DISC * DISC * 4)
        fault("disc.png is no 16 x 16 RGBA image any more");
    else
        for (uint32_t y = 0; y < DISC; ++y)
            for (uint32_t x = 0; x < DISC; ++x)
            {
                bool besideDisc = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        besideDisc = besideDisc || ((dx || dy) && InDisc(uint32_t(int(x) + dx), uint32_t(int(y) + dy)));
                const uint8_t* p = &disc.rows[(y * DISC + x) * 4];
                const bool inside = InDisc(x, y);
                const uint8_t red = inside || besideDisc ? 230 : 0;
                const uint8_t alpha = inside ? 255 : 0;
                if (p[0] != red || p[1] != 0 || p[2] != 0 || p[3] != alpha)
                    fault("disc.png pixel " + std::to_string(x) + "," + std::to_string(y) + " is " +
                          std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
                          std::to_string(p[3]));
            }
    const std::vector<uint8_t> edge = {255, 255, 255, 255, 191, 191, 191, 0, 0, 0, 0, 85};
    if (ReadRawPng((folder / "fish" / "Edge.PNG").string()).rows != edge)
        fault("fish/Edge.PNG is not repaired");
    if (ReadText(folder / "fish" / "broken.png") != BROKEN)
        fault("fish/broken.png was changed");
    if (ReadText(folder / "readme.txt") != "not an image")
        fault("readme.txt was changed");
    if (faults == 0)
        std::printf("halomend_fixture: the images of %s are repaired\n", folder.string().c_str());
    return faults == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc == 3 ? argv[1] : "";
    if (what == "make")
        return Make(argv[2]);
    if (what == "check")
        return Check(argv[2]);
    std::fprintf(stderr, "usage: halomend_fixture make|check <folder>\n");
    return 2;
}
