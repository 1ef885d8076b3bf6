// The hidden-object level editor's pictures: the plain button of its cells and value lists and
// the property window's Apply button, in the resource group "Editor".
#include "Catalogue.h"
#include "ContentKit.h"

namespace Content
{
namespace
{
// A flat button with a one-pixel rim and a lighter top half.
Picture Button(int w, int h, uint32_t fill, uint32_t light, uint32_t rim)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            p.Set(x, y, 0xFF000000u | (edge ? rim : (y < h / 2 ? light : fill)));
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
    Texture(out, "#cell_button_type", "cell_button_type", Button(64, 20, 0x6A8AA0, 0x8AAAC0, 0x203040));
    Texture(out, "Apply_normal", "Apply_normal", Button(60, 20, 0x3A8A4A, 0x5AAA6A, 0x103018));
    Texture(out, "Apply_press", "Apply_press", Button(60, 20, 0x2A6A3A, 0x3A7A4A, 0x103018));
}
} // namespace Content
