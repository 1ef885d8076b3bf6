#pragma once

// Words painted into pictures with the DejaVu faces (FreeType): a fill running from a top to a
// bottom colour, a dark rim and a soft drop shadow, as the captions, titles and logos of the
// game's pictures show them.

#include "ContentKit.h"

#include <string>

namespace Content
{
struct TextStyle
{
    std::string face = "DejaVuSans-Bold.ttf";
    int size = 24;               // pixel size of the face
    uint32_t top = 0xFFFFFFFFu;  // fill at the top of the letters
    uint32_t bottom = 0xFFD8E8F0u;
    uint32_t rim = 0xFF10263Au;
    float rimWidth = 2.0f;       // 0: no rim
    uint32_t shadow = 0x90000000u; // alpha 0: no shadow
    float shadowShift = 2.0f;    // down and to the right
    float shadowSoftness = 2.0f;
};

// Width in pixels of the text's letters (rim and shadow not counted).
int TextWidth(const std::string& text, const TextStyle& style);
// Paints the text centred on (cx, cy), cy the middle of its capital letters. A text wider than
// maxWidth (when given) is drawn with a smaller size that fits.
void PaintText(Picture& picture, const std::string& text, float cx, float cy, const TextStyle& style,
               int maxWidth = 0);
} // namespace Content
