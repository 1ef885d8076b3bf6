// PNG images: ReadPng for the sizes only, then whole.
#include "FuzzSupport.h"
#include "resources/ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.png", data, size);
    Render::GfxFileInfo info;
    Render::Image image;
    Render::ReadPng(image, "input.png", &info);
    if (Render::ReadPng(image, "input.png", nullptr) && image.pixels.size() < image.ExpectedSize())
        __builtin_trap();
    return 0;
}
