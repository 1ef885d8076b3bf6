/*
 * Gives tests a folder of their own and reads and writes whole files in it as raw bytes.
 */
#include "support/TempDir.h"

#include "SourcePaths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace TestSupport
{
TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "brinemoor-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the real name is
    // known only afterwards.
    if (!mkdtemp(pattern.data()))
    {
        throw std::runtime_error("cannot create a temporary folder");
    }
    _path = pattern;
}

TempDir::~TempDir()
{
    // The overload with an error code does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

std::string TempDir::File(const std::string& relative) const
{
    return (fs::path(_path) / relative).string();
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const
{
    const fs::path path = fs::path(_path) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

std::string TempDir::Read(const std::string& relative) const
{
    std::ifstream in(fs::path(_path) / relative, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FixturePath(const std::string& relative)
{
    return (fs::path(BRINEMOOR_FIXTURES_DIR) / relative).string();
}
} // namespace TestSupport
