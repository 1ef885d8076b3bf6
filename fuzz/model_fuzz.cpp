// Model files in their XML form: XmlContentProvider::Load.
#include "FuzzSupport.h"
#include "render/scene/XmlContentProvider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.xml", data, size);
    SceneGraph::XmlContentProvider provider;
    provider.Load("input.xml");
    Fuzz::ResetDevice();
    return 0;
}
