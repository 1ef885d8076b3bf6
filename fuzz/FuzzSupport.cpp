/*
 * Keeps two process-wide values, the working folder's path and the recording device, which Setup
 * fills once and the other helpers rely on. Files are written and removed by relative name, so
 * they land in the private folder only after Setup has changed the current folder. A target passes
 * its input to WriteFile whole, or through Split first when it holds several parts, and calls
 * ResetDevice after the input is done.
 */
#include "FuzzSupport.h"

#include "render/RenderDeviceInterface.h"
#include "support/RecordingRenderDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace Fuzz
{
namespace
{
std::string& Folder()
{
    static std::string folder;
    return folder;
}

TestSupport::RecordingRenderDevice*& Device()
{
    static TestSupport::RecordingRenderDevice* device = nullptr;
    return device;
}

void RemoveFolder()
{
    // The error code overload does not throw; an exception leaving an exit handler would terminate
    // the process.
    std::error_code ignored;
    if (!Folder().empty())
        std::filesystem::remove_all(Folder(), ignored);
}
} // namespace

void Setup()
{
    if (!Folder().empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "brinemoor-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0)
        throw std::runtime_error("cannot make the fuzz working folder");
    Folder() = pattern;
    // Registered after Folder's static string is built, so the handler runs before that string is
    // destroyed.
    std::atexit(RemoveFolder);
    // Lives to the end of the process: textures released at exit still reach it.
    Device() = new TestSupport::RecordingRenderDevice();
    Render::device = Device();
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    const std::filesystem::path path(name);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void WriteFile(const std::string& name, const std::string& bytes)
{
    WriteFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void RemoveFile(const std::string& name)
{
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
}

std::vector<std::string> Split(const uint8_t* data, size_t size, const std::string& separator, size_t parts)
{
    std::vector<std::string> pieces;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (pieces.size() + 1 < parts)
    {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos)
            break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    // Pads with empty pieces, so callers may index all of them: "a" cut for 3 parts gives "a", "",
    // "".
    pieces.resize(parts);
    return pieces;
}

void ResetDevice()
{
    if (Device())
        Device()->ClearRecord();
}
} // namespace Fuzz
