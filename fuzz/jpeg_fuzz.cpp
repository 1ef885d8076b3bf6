// JPEG images: ReadJpeg for the sizes only, then whole.
#include "FuzzSupport.h"
#include "resources/ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.jpg", data, size);
    Render::GfxFileInfo info;
    Render::Image image;
    Render::ReadJpeg(image, "input.jpg", &info);
    if (Render::ReadJpeg(image, "input.jpg", nullptr) && image.pixels.size() < image.ExpectedSize())
        __builtin_trap();
    return 0;
}
