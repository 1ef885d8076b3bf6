// ".alphamap" hit masks: Texture::ReadAlphaMapFile, then a hit test at every cell edge. The first
// four bytes give the texture's width and height (as a description would), the rest is the file.
#include "FuzzSupport.h"
#include "render/Texture.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    if (size < 5)
        return 0;
    int16_t width, height;
    std::memcpy(&width, data, 2);
    std::memcpy(&height, data + 2, 2);
    const uint8_t cell = data[4];
    Fuzz::WriteFile("input.alphamap", data + 5, size - 5);
    Render::Texture texture;
    texture.SetMask(true, 128);
    texture.SetMaskCellSize(cell);
    texture.ReadAlphaMapFile("input.alphamap", width, height, 1.0f, 1.0f);
    for (int y = -1; y <= 64; y += 13)
        for (int x = -1; x <= 64; x += 13)
            texture.IsTransparentAt(x, y);
    return 0;
}
