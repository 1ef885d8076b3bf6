// The group editor's page (group "Editor", textures/ispy/editor/EditorGroupPage): a deep-blue
// workbench with a faint drafting grid, lit from its top, with a sunken column under the list of
// the level's objects along its left edge.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>
#include <cmath>

namespace Content
{
namespace
{
float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

Picture GroupPage()
{
    Picture p(1024, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            uint32_t c = Mix(0xFF1E3650u, 0xFF0A1522u, fy / 768.0f);
            // A soft light from the top middle.
            const float glow = Clamp01(1.0f - std::hypot((fx - 560.0f) / 620.0f, fy / 520.0f));
            c = Mix(c, 0xFF3A6088u, glow * 0.35f);
            // The grid: a fine line every 16 pixels, a stronger one every 64.
            if (x % 64 == 0 || y % 64 == 0)
                c = Mix(c, 0xFF6A9ACAu, 0.16f);
            else if (x % 16 == 0 || y % 16 == 0)
                c = Mix(c, 0xFF6A9ACAu, 0.06f);
            p.Set(x, y, c);
            // The list's column: sunken, with a shadow along its inner edges.
            const float column = RoundedBox(fx, fy, -8.0f, 262.0f, 256.0f, 780.0f, 6.0f);
            if (column < 0.5f)
            {
                p.Blend(x, y, 0xFF08111Cu, Clamp01(0.5f - column) * 0.75f);
                p.Blend(x, y, 0xFF000000u, Clamp01(1.0f + column / 8.0f) * 0.4f);
            }
            else if (column < 2.0f)
            {
                p.Blend(x, y, 0xFF8AB4DCu, 0.35f * (2.0f - column) / 1.5f);
            }
        }
    // A faint vignette towards the corners.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float u = (x + 0.5f - 512.0f) / 512.0f, v = (y + 0.5f - 384.0f) / 384.0f;
            p.Blend(x, y, 0xFF000000u, Clamp01((u * u + v * v - 0.6f) * 0.35f));
        }
    return p;
}
} // namespace

void WriteEditorPanelPictures(Output& out)
{
    const std::string path = "textures/ispy/editor/EditorGroupPage";
    WritePng(out, path, GroupPage());
    TextureEntries().push_back({"EditorGroupPage", path, "Editor", false});
}
} // namespace Content
