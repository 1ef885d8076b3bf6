// Halomend's repair of one image: RepairImage decodes the PNG, fills its transparent pixels and
// writes it back in place, under a memory budget as the program's workers share one.
#include "FuzzSupport.h"
#include "PngRepair.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.png", data, size);
    MemoryBudget budget(size_t(64) << 20);
    std::string error;
    RepairImage("input.png", "input.png", error, &budget);
    return 0;
}
