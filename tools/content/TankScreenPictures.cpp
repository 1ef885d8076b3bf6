#include "TankScreenPictures.h"

#include <algorithm>

#include <cmath>
#include <functional>

namespace Content
{
namespace
{
float Coverage(float distance)
{
    return std::max(0.0f, std::min(1.0f, 0.5f - distance));
}

float Circle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

float Box(float x, float y, float x0, float y0, float x1, float y1)
{
    const float dx = std::max(x0 - x, x - x1), dy = std::max(y0 - y, y - y1);
    return std::max(dx, dy);
}

// Fills every pixel by the shape's signed distance (negative inside) with the colour.
void Fill(Picture& p, const std::function<float(float, float)>& shape, uint32_t argb)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.Blend(x, y, argb, Coverage(shape(float(x) + 0.5f, float(y) + 0.5f)));
}

// A round glass button face: rim, body shaded by the state, highlight; the icon goes on top.
Picture Face(uint32_t color, int state)
{
    const int size = 64;
    Picture p(size, size);
    const uint32_t faces[4] = {color, Mix(color, 0xFFFFFFFFu, 0.3f), Mix(color, 0xFF000000u, 0.3f),
                               Mix(color, 0xFF808080u, 0.8f)};
    const float c = size / 2.0f, r = size / 2.0f - 2.0f;
    Fill(
        p, [&](float x, float y) { return Circle(x, y, c, c, r); }, 0xFF0A1A2Au);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float t = fy / float(size);
            p.Blend(x, y, Mix(Mix(faces[state], 0xFFFFFFFFu, 0.25f), Mix(faces[state], 0xFF000000u, 0.3f), t),
                    Coverage(Circle(fx, fy, c, c, r - 2.0f)));
            p.Blend(x, y, 0x60FFFFFFu, Coverage(Circle(fx, fy, c - 8.0f, c - 12.0f, 9.0f)));
        }
    return p;
}

void Jar(Picture& p, float ox, float oy, float scale)
{
    auto at = [&](float v, float o) { return (v - o) / scale; };
    Fill(
        p, [&](float x, float y) { return Box(at(x, ox), at(y, oy), 8, 16, 32, 52) - 3.0f; }, 0xFF2A3A4Au);
    Fill(
        p, [&](float x, float y) { return Box(at(x, ox), at(y, oy), 10, 18, 30, 50) - 2.0f; }, 0xE0A8D8F0u);
    Fill(
        p, [&](float x, float y) { return Box(at(x, ox), at(y, oy), 12, 30, 28, 48) - 1.0f; }, 0xFFD89040u);
    Fill(
        p, [&](float x, float y) { return Box(at(x, ox), at(y, oy), 6, 8, 34, 15) - 1.5f; }, 0xFFC04030u);
}
} // namespace

std::string DecorationPanelElement()
{
    return "    <decorationPanel>\n"
           // The rectangle is read centred on its point and then moved by half the plate's size
           // again, so (150, 64) puts the plate's corner 150 left of and 16 below the panel's point.
           // That point is never lower than 115 in the tank, so the plate's lowest bottom (99) stays
           // above the tool buttons along the bottom (their tops are at 88), which are drawn over it.
           "        <rect x=\"150\" y=\"64\" width=\"300\" height=\"80\"/>\n"
           // Its right edge keeps left of the buttons along the right of the tank screen, which
           // would stand over its own: the column from the main-menu button down (its left edge at
           // 922) and the round play button at the bottom (its left edge at 852).
           "        <bounds right=\"848\"/>\n"
           "        <background textureId=\"DecorationPanelBack\"/>\n"
           // The buttons are placed from the picture's corner, which the panel puts half the
           // picture's size below and left of its point: evenly along the plate's middle.
           "        <plusButton x=\"45\" y=\"40\" textureIdBase=\"DecorationPanelPlus\"/>\n"
           "        <minusButton x=\"115\" y=\"40\" textureIdBase=\"DecorationPanelMinus\"/>\n"
           "        <rotateButton x=\"185\" y=\"40\" textureIdBase=\"DecorationPanelRotate\"/>\n"
           "        <sellButton x=\"255\" y=\"40\" textureIdBase=\"DecorationPanelSell\"/>\n"
           "    </decorationPanel>\n";
}

std::vector<std::pair<std::string, Picture>> TankScreenPictures()
{
    std::vector<std::pair<std::string, Picture>> pictures;
    const char* states[4] = {"Up", "Over", "Down", "Inactive"};
    for (int s = 0; s < 4; ++s)
    {
        Picture food = Face(0xFF3AA048u, s);
        Jar(food, 12.0f, 6.0f, 1.0f);
        pictures.emplace_back(std::string("TankFood") + states[s], food);

        Picture cursor = Face(0xFF2A8AD0u, s);
        // An arrow pointing up and left.
        Fill(
            cursor,
            [](float x, float y)
            {
                const float edge = std::max(std::max(-(x - 20.0f), -(y - 18.0f)), (x - 20.0f) + (y - 18.0f) - 26.0f);
                const float tail = std::max(std::fabs((x - 20.0f) - (y - 18.0f)) * 0.7071f - 3.0f,
                                            std::max(-(x + y - 56.0f), x + y - 80.0f));
                return std::min(edge, tail);
            },
            0xFFF0F0F0u);
        pictures.emplace_back(std::string("TankCursor") + states[s], cursor);

        Picture net = Face(0xFFC08030u, s);
        Fill(
            net, [](float x, float y) { return std::fabs(Circle(x, y, 28.0f, 26.0f, 13.0f)) - 2.0f; }, 0xFF3A2A10u);
        for (int i = -1; i <= 1; ++i)
        {
            Fill(
                net,
                [i](float x, float y) {
                    return std::fabs(x - 28.0f - 7.0f * float(i)) - 1.0f +
                           std::max(0.0f, Circle(x, y, 28.0f, 26.0f, 12.0f)) * 10.0f;
                },
                0xC0F0F0F0u);
            Fill(
                net,
                [i](float x, float y) {
                    return std::fabs(y - 26.0f - 7.0f * float(i)) - 1.0f +
                           std::max(0.0f, Circle(x, y, 28.0f, 26.0f, 12.0f)) * 10.0f;
                },
                0xC0F0F0F0u);
        }
        Fill(
            net,
            [](float x, float y) {
                return std::max(std::fabs((x - 40.0f) + (y - 38.0f)) * 0.7071f - 2.5f,
                                std::fabs(x - y - 2.0f) * 0.7071f - 12.0f);
            },
            0xFF6A4A18u);
        pictures.emplace_back(std::string("TankNet") + states[s], net);

        Picture mover = Face(0xFF8A50C0u, s);
        // A hand: palm and four fingers.
        Fill(
            mover, [](float x, float y) { return Box(x, y, 20, 30, 42, 48) - 4.0f; }, 0xFFF0D0B0u);
        for (int f = 0; f < 4; ++f)
            Fill(
                mover,
                [f](float x, float y)
                { return Box(x, y, 20.0f + 6.0f * float(f), 14, 23.0f + 6.0f * float(f), 32) - 2.0f; },
                0xFFF0D0B0u);
        pictures.emplace_back(std::string("TankMover") + states[s], mover);

        Picture menu = Face(0xFF607080u, s);
        for (int line = 0; line < 3; ++line)
            Fill(
                menu,
                [line](float x, float y)
                { return Box(x, y, 18, 21.0f + 10.0f * float(line), 46, 23.0f + 10.0f * float(line)) - 1.5f; },
                0xFFF0F0F0u);
        pictures.emplace_back(std::string("TankMenu") + states[s], menu);
    }
    // The decoration panel's buttons: larger, smaller, turn round, sell.
    const uint32_t symbol = 0xFFF0F0F0u;
    const std::pair<const char*, std::function<float(float, float)>> marks[] = {
        {"DecorationPanelPlus",
         [](float x, float y) { return std::min(Box(x, y, 18, 29, 46, 35), Box(x, y, 29, 18, 35, 46)) - 1.0f; }},
        {"DecorationPanelMinus", [](float x, float y) { return Box(x, y, 18, 29, 46, 35) - 1.0f; }},
        {"DecorationPanelRotate", [](float x, float y)
         { return std::max(std::fabs(Circle(x, y, 32, 32, 12)) - 2.5f, -(x - 32.0f) - (y - 32.0f) - 6.0f); }},
        {"DecorationPanelSell", [](float x, float y) { return std::fabs(Circle(x, y, 32, 32, 11)) - 2.5f; }},
    };
    for (const auto& mark : marks)
        for (int s = 0; s < 3; ++s)
        {
            Picture button = Face(0xFF2A8AD0u, s);
            Fill(button, mark.second, symbol);
            pictures.emplace_back(std::string(mark.first) + states[s], button);
        }
    Picture back(300, 80);
    Fill(
        back, [](float x, float y) { return Box(x, y, 6, 6, 294, 74) - 4.0f; }, 0xC0183850u);
    pictures.emplace_back("DecorationPanelBack", back);

    Picture jar(44, 60);
    Jar(jar, 2.0f, 2.0f, 1.0f);
    pictures.emplace_back("FoodJar", jar);
    Picture pellet(24, 24);
    Fill(
        pellet, [](float x, float y) { return Circle(x, y, 12.0f, 12.0f, 10.0f); }, 0xFF3A9A2Au);
    Fill(
        pellet, [](float x, float y) { return Circle(x, y, 9.0f, 9.0f, 3.0f); }, 0xA0F0FFC0u);
    pictures.emplace_back("FoodPellet", pellet);
    // The tutorial's pointer (the experience star's first appearance): an arrow pointing up.
    Picture arrow(48, 64);
    Fill(
        arrow,
        [](float x, float y)
        {
            const float head = std::max(std::fabs(x - 24.0f) * 1.2f + (y - 30.0f), -(y - 4.0f) - 26.0f);
            const float shaft = Box(x, y, 16, 28, 32, 60);
            return std::min(std::max(head, -(y - 2.0f)) - 0.0f, shaft);
        },
        0xFFF2C94Cu);
    pictures.emplace_back("TutorialArrowUp", arrow);
    return pictures;
}
} // namespace Content
