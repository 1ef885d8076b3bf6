// Text tables in their XML spreadsheet form: ResourceRegistry::LoadTextTableXml.
#include "FuzzSupport.h"
#include "resources/ResourceRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.xml", data, size);
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    registry.LoadTextTableXml("input.xml", false);
    // The registry is one instance shared by every run in the process, so texts left here would
    // carry into the next input.
    registry.ClearTexts();
    return 0;
}
