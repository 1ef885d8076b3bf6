// A colour JPEG with its alpha JPEG: ReadJpegWithAlpha. The input holds both files, the colour
// first, cut at the separator line.
#include "FuzzSupport.h"
#include "resources/ImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    const std::vector<std::string> files = Fuzz::Split(data, size, "\n--alpha--\n", 2);
    Fuzz::WriteFile("input_pb.jpg", files[0]);
    Fuzz::WriteFile("input_pa.jpg", files[1]);
    Render::Image image;
    if (Render::ReadJpegWithAlpha(image, "input_pb.jpg", "input_pa.jpg") && image.pixels.size() < image.ExpectedSize())
        __builtin_trap();
    return 0;
}
