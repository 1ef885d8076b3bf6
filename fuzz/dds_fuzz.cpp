// DDS images: ReadDds for the sizes only, then whole.
#include "FuzzSupport.h"
#include "resources/ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.dds", data, size);
    Render::GfxFileInfo info;
    Render::Image image;
    Render::ReadDds(image, "input.dds", &info);
    Render::ReadDds(image, "input.dds", nullptr);
    return 0;
}
