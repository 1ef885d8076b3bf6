// Reads arbitrary bytes as a per-level item memory file, counts into it, saves it and reads the
// saved file back: what was read must survive the round trip unchanged. Must never crash or hang.
#include "FuzzSupport.h"
#include "ispy/ISpyItemMemory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("levels/UN-0_1.dat", data, size);
    ISpyItemMemory memory;
    memory.Load("levels/UN-0_1.dat", 0);
    const auto records = memory.GetRecords();
    memory.GetItemCount("12");
    memory.GetGroupCount("");
    if (!memory.Save())
        return 0;

    ISpyItemMemory again;
    again.Load("levels/UN-0_1.dat", 0);
    if (again.GetRecords().size() != records.size())
        std::abort();
    for (size_t i = 0; i < records.size(); ++i)
    {
        const ISpyItemMemory::Record& a = records[i];
        const ISpyItemMemory::Record& b = again.GetRecords()[i];
        if (a.tag != b.tag || a.name != b.name || a.count != b.count)
            std::abort();
    }
    again.CountItem("12");
    again.CountGroup("pair");
    again.Save();
    Fuzz::RemoveFile("levels/UN-0_1.dat");
    return 0;
}
