// Resource description files: ResourceRegistry::LoadDescriptionFile, then the registry emptied.
#include "FuzzSupport.h"
#include "resources/ResourceRegistry.h"

// Feeds one input to the singleton resource registry, then empties it whatever the load returned,
// so that entries do not carry over to the next input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.xml", data, size);
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    registry.LoadDescriptionFile("input.xml");
    registry.Clear();
    Fuzz::ResetDevice();
    return 0;
}
