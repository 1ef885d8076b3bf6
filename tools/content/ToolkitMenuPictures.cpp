// The toolkit menu's pictures: the game's name as its title (golden letters on a blue rim, with a
// few bubbles) and the quit button (a red glossy board with its word). Group "Demo" of the base
// resources.xml, under textures/gui/demo/.
#include "Catalogue.h"
#include "ContentKit.h"
#include "PictureText.h"

#include <algorithm>
#include <cmath>

namespace Content
{
namespace
{
// Computes two pictures pixel by pixel and writes each as a PNG to the output it is given. Shapes
// come from distances: a pixel's distance to an edge, clamped to 0..1, becomes the blend strength,
// which also smooths the edges. Later blends cover earlier ones, so the order of the calls is the
// stacking order, with the text last.
float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

Picture Title()
{
    Picture p(552, 120);
    // Bubbles rising beside the name.
    const float bubbles[][3] = {{22, 86, 10}, {40, 50, 7}, {30, 22, 5}, {528, 80, 9}, {512, 44, 6}, {534, 18, 4}};
    for (const auto& b : bubbles)
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
            {
                const float d = std::hypot(x + 0.5f - b[0], y + 0.5f - b[1]);
                // The body and the ring both reach zero at radius + 0.5, so this skip cuts nothing
                // visible.
                if (d > b[2] + 1.0f)
                    continue;
                p.Blend(x, y, 0xFF9AD8F0u, Clamp01(b[2] + 0.5f - d) * 0.25f);
                // The ring peaks one pixel inside the edge and fades over 1.5 pixels each way: for
                // radius 10, from 7.5 to 10.5.
                p.Blend(x, y, 0xFFE8F8FFu, Clamp01(1.0f - std::fabs(d - b[2] + 1.0f) / 1.5f) * 0.9f);
                // The glint sits up and left of the centre; for radius 10, by 3.5 pixels each way,
                // fading out within 3.
                const float h = std::hypot(x + 0.5f - (b[0] - b[2] * 0.35f), y + 0.5f - (b[1] - b[2] * 0.35f));
                p.Blend(x, y, 0xFFFFFFFFu, Clamp01(1.0f - h / (b[2] * 0.3f)));
            }
    TextStyle style;
    style.size = 84;
    style.top = 0xFFFFF6A8u;
    style.bottom = 0xFFE07A18u;
    style.rim = 0xFF0A3A60u;
    style.rimWidth = 4.0f;
    style.shadow = 0xA0000000u;
    style.shadowShift = 4.0f;
    style.shadowSoftness = 3.0f;
    PaintText(p, "Brinemoor", 276.0f, 62.0f, style, 470);
    return p;
}

Picture QuitButton()
{
    Picture p(240, 72);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float shadow = RoundedBox(fx - 2.0f, fy - 4.0f, 6, 4, 234, 66, 28);
            // Full strength from one pixel inside the shifted box, gone 4 pixels outside it.
            p.Blend(x, y, 0xFF000000u, Clamp01(1.0f - (shadow + 1.0f) / 5.0f) * 0.35f);
            const float d = RoundedBox(fx, fy, 6, 4, 234, 64, 28);
            // Runs from 0 at the board's top, y = 4, to 1 at its bottom, y = 64.
            const float t = Clamp01((fy - 4.0f) / 60.0f);
            p.Blend(x, y, 0xFF4A0A08u, Clamp01(0.5f - d));
            // Starts 1.5 pixels inside the board, so the dark fill beneath stays visible as a rim.
            p.Blend(x, y, Mix(0xFFF07A5Au, 0xFF9A1A14u, t), Clamp01(-1.5f - d));
            if (t < 0.45f)
                p.Blend(x, y, 0xFFFFFFFFu, Clamp01(-5.0f - d) * 0.35f * (1.0f - t / 0.45f));
        }
    TextStyle style;
    style.size = 34;
    style.rim = 0xFF4A0A08u;
    style.rimWidth = 2.0f;
    style.shadowShift = 2.0f;
    // y = 34 is the middle of the board (4 to 64), not of the 72-pixel picture.
    PaintText(p, "Quit", 120.0f, 34.0f, style);
    return p;
}
} // namespace

void WriteToolkitMenuPictures(Output& out)
{
    WritePng(out, "textures/gui/demo/DemoTitle", Title());
    WritePng(out, "textures/gui/demo/DemoQuit", QuitButton());
}
} // namespace Content
