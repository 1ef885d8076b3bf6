// Bitmap fonts, ".txt" glyph files: BitmapFontData::LoadTxt, then the font filled from it.
#include "FuzzSupport.h"
#include "resources/BitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.txt", data, size);
    Render::BitmapFontData font;
    if (font.LoadTxt("input"))
    {
        Render::BitmapFontImpl impl;
        font.FillFont(impl);
    }
    return 0;
}
