// Model files in their binary form (".bin"): BinaryContentProvider::Load.
#include "FuzzSupport.h"
#include "render/scene/BinaryContentProvider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.bin", data, size);
    SceneGraph::BinaryContentProvider provider;
    provider.Load("input.bin");
    Fuzz::ResetDevice();
    return 0;
}
