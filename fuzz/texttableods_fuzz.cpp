// Text tables as ".ods" spreadsheets (a zip with "content.xml"): ResourceRegistry::LoadTextTableOds.
#include "FuzzSupport.h"
#include "resources/ResourceRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.ods", data, size);
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    registry.LoadTextTableOds("input.ods", false);
    registry.ClearTexts();
    return 0;
}
