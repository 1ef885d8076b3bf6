// Packed "*.tar" archives: PackedArchives::Archive::Open walks the headers, then every entry found
// is looked up and read whole.
#include "Core/PackedArchives.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.tar", data, size);
    Core::PackedArchives::Archive archive;
    std::string error;
    if (!archive.Open("input.tar", error))
        return 0;
    unsigned sum = 0;
    for (const Core::PackedArchives::Entry& entry : archive.Entries())
    {
        const Core::PackedArchives::Entry* found = archive.Find(entry.name);
        if (!found)
            __builtin_trap();
        const unsigned char* bytes = archive.Data() + found->offset;
        for (int32_t i = 0; i < found->size; ++i)
            sum += bytes[i];
    }
    return int(sum & 0);
}
