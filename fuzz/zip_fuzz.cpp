// Zip containers: ZipArchive::Open, then ZipArchive::ReadFile of every entry the directory names.
#include "Core/ZipArchive.h"
#include "FuzzSupport.h"

#include <minizip/unzip.h>

#include <stdexcept>

namespace
{
std::vector<std::string> EntryNames(const char* path)
{
    std::vector<std::string> names;
    unzFile file = unzOpen64(path);
    if (!file)
        return names;
    // The limit of 64 counts the names collected, not the entries visited: an entry whose info
    // cannot be read is skipped and uses up none of it.
    for (int status = unzGoToFirstFile(file); status == UNZ_OK && names.size() < 64; status = unzGoToNextFile(file))
    {
        char name[256];
        if (unzGetCurrentFileInfo64(file, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            names.emplace_back(name);
    }
    unzClose(file);
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.zip", data, size);
    try
    {
        ZipArchive archive("input.zip");
        // The names come from a separate minizip handle, which EntryNames has closed again before
        // the first ReadFile.
        for (const std::string& name : EntryNames("input.zip"))
        {
            std::vector<unsigned char> bytes;
            // Caught per entry, so that one unreadable entry does not keep the later ones from
            // being read; the outer catch covers opening the archive.
            try
            {
                archive.ReadFile(name, bytes, 1);
            }
            catch (const std::runtime_error&)
            {
            }
        }
    }
    catch (const std::runtime_error&)
    {
    }
    return 0;
}
