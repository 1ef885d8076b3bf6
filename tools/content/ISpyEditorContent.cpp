// The hidden-object level editor's pictures: the glossy button of its cells and value lists and
// the property window's Apply button with its word, in the resource group "Editor".
#include "Catalogue.h"
#include "ContentKit.h"
#include "PictureText.h"

#include <algorithm>

namespace Content
{
namespace
{
// A glossy button: rounded corners, a fill running from the light colour at its top to the fill
// at its bottom, a bright line under its top edge and a dark one-pixel rim.
Picture Button(int w, int h, uint32_t fill, uint32_t light, uint32_t rim)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float d = RoundedBox(fx, fy, 0.0f, 0.0f, float(w), float(h), 4.0f);
            if (d > 0.5f)
                continue;
            const float t = fy / float(h);
            uint32_t c = Mix(0xFF000000u | light, 0xFF000000u | fill, t < 0.5f ? t * 0.6f : 0.3f + (t - 0.5f) * 1.4f);
            if (y == 1)
                c = Mix(c, 0xFFFFFFFFu, 0.45f);
            c = Mix(c, 0xFF000000u | rim, std::min(1.0f, std::max(0.0f, d + 1.5f)));
            p.Blend(x, y, c, std::min(1.0f, 0.5f - d));
        }
    return p;
}

void Texture(Output& out, const std::string& id, const std::string& file, const Picture& picture)
{
    const std::string path = "textures/ispy/editor/" + file;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Editor", false});
}
} // namespace

void WriteISpyEditorContent(Output& out)
{
    Texture(out, "#cell_button_type", "cell_button_type", Button(64, 20, 0x1E4466, 0x5E90C0, 0x0A1826));
    // The Apply button says what it does: the word in small white letters, a line lower while pressed.
    TextStyle word;
    word.size = 12;
    word.rimWidth = 1.0f;
    word.rim = 0xFF103018u;
    word.shadowShift = 1.0f;
    word.shadowSoftness = 1.0f;
    Picture normal = Button(60, 20, 0x3A8A4A, 0x5AAA6A, 0x103018);
    PaintText(normal, "Apply", 30.0f, 10.0f, word, 52);
    Texture(out, "Apply_normal", "Apply_normal", normal);
    Picture pressed = Button(60, 20, 0x2A6A3A, 0x3A7A4A, 0x103018);
    PaintText(pressed, "Apply", 30.0f, 11.0f, word, 52);
    Texture(out, "Apply_press", "Apply_press", pressed);
}
} // namespace Content
