// The help page's plate (group "Help", loaded by the two help layers; textures/gui/HelpPage): a deep-blue board with a golden
// frame and a soft shadow, the title "Help" in golden letters across its top under a divider, and
// the closing hint along its bottom. The help widget draws it in the middle of the screen and its
// text inside the board's lighter field.
#include "Catalogue.h"
#include "ContentKit.h"
#include "PictureText.h"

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

// The plate's size and the field its text stands on (pixels from the picture's top left); the
// help widget places its text by the same numbers.
const int PAGE_WIDTH = 680, PAGE_HEIGHT = 440;
const float FIELD_LEFT = 34, FIELD_TOP = 96, FIELD_RIGHT = 646, FIELD_BOTTOM = 370;

Picture HelpPage()
{
    Picture p(PAGE_WIDTH, PAGE_HEIGHT);
    const float w = float(PAGE_WIDTH), h = float(PAGE_HEIGHT);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // A soft shadow below and to the right of the board.
            const float shadow = RoundedBox(fx - 4.0f, fy - 7.0f, 10, 10, w - 10, h - 10, 30);
            p.Blend(x, y, 0xFF000000u, Clamp01(1.0f - (shadow + 2.0f) / 9.0f) * 0.5f);
            // The golden frame: a bevel lit from above, with a dark rim outside and inside.
            const float d = RoundedBox(fx, fy, 8, 6, w - 12, h - 14, 28);
            const float t = Clamp01((fy - 6.0f) / (h - 20.0f));
            p.Blend(x, y, 0xFF3A2606u, Clamp01(0.5f - d));
            const float bevel = Clamp01(-d / 12.0f);
            p.Blend(x, y, Mix(Mix(0xFFFFE89Au, 0xFFB07818u, t), 0xFFE8B040u, bevel * 0.5f), Clamp01(-1.5f - d));
            // The board inside the frame: deep blue, lighter towards its top, with a faint sheen.
            const float inner = RoundedBox(fx, fy, 22, 20, w - 26, h - 28, 18);
            p.Blend(x, y, 0xFF2A1A04u, Clamp01(0.5f - inner));
            const float n = ValueNoise(91, fx, fy, 60.0f);
            uint32_t board = Mix(0xFF1F4E78u, 0xFF0C2440u, Clamp01((fy - 20.0f) / (h - 48.0f)));
            board = Mix(board, 0xFF000000u, 0.08f * n);
            p.Blend(x, y, board, Clamp01(-1.5f - inner));
            // The text's field: a lighter panel sunk into the board.
            const float field = RoundedBox(fx, fy, FIELD_LEFT, FIELD_TOP, FIELD_RIGHT, FIELD_BOTTOM, 12);
            p.Blend(x, y, 0xFF061424u, Clamp01(0.5f - field) * 0.8f);
            p.Blend(x, y, Mix(0xFF16405Eu, 0xFF12344Eu, Clamp01((fy - FIELD_TOP) / (FIELD_BOTTOM - FIELD_TOP))),
                    Clamp01(-1.5f - field) * 0.9f);
            // The inner shadow along the field's top edge, as if it were sunk.
            if (field < 0.0f)
                p.Blend(x, y, 0xFF000000u, Clamp01(1.0f - (fy - FIELD_TOP) / 8.0f) * 0.35f);
            // A gleam across the top of the board.
            if (inner < -2.0f && fy < 70.0f)
                p.Blend(x, y, 0xFFFFFFFFu, 0.07f * (1.0f - (fy - 20.0f) / 50.0f));
        }
    // The divider under the title: a thin golden line fading at its ends, with a pearl at its middle.
    for (int y = 78; y <= 82; ++y)
        for (int x = 60; x < PAGE_WIDTH - 60; ++x)
        {
            const float u = (x + 0.5f - w / 2.0f) / (w / 2.0f - 60.0f);
            const float across = 1.0f - std::fabs(y + 0.5f - 80.5f) / 2.0f;
            p.Blend(x, y, 0xFFE8C060u, Clamp01(across) * Clamp01(1.0f - u * u) * 0.9f);
        }
    for (int y = 70; y < 92; ++y)
        for (int x = int(w / 2) - 11; x < int(w / 2) + 11; ++x)
        {
            const float dd = std::hypot(x + 0.5f - w / 2.0f, y + 0.5f - 80.5f);
            p.Blend(x, y, Mix(0xFFFFF4D0u, 0xFFC89030u, Clamp01((dd - 1.0f) / 6.0f)), Clamp01(7.0f - dd));
        }
    TextStyle title;
    title.size = 44;
    title.top = 0xFFFFF6A8u;
    title.bottom = 0xFFE0921Cu;
    title.rim = 0xFF0A2A48u;
    title.rimWidth = 3.0f;
    title.shadow = 0xA0000000u;
    title.shadowShift = 3.0f;
    title.shadowSoftness = 2.5f;
    PaintText(p, "Help", w / 2.0f, 50.0f, title);
    TextStyle hint;
    hint.face = "DejaVuSans.ttf";
    hint.size = 17;
    hint.top = 0xFFD8ECF8u;
    hint.bottom = 0xFFA8C8E0u;
    hint.rim = 0xFF061424u;
    hint.rimWidth = 1.5f;
    hint.shadowShift = 1.5f;
    hint.shadowSoftness = 1.5f;
    PaintText(p, "Click or press F1 to close.", w / 2.0f, 393.0f, hint);
    return p;
}
} // namespace

void WriteHelpPagePictures(Output& out)
{
    const std::string path = "textures/gui/HelpPage";
    WritePng(out, path, HelpPage());
    TextureEntries().push_back({"HelpPage", path, "Help", false});
}
} // namespace Content
