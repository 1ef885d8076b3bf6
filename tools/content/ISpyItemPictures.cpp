// The pictures of the hidden-object items: each item is drawn as what its name says (an anchor,
// a bottle, a key...) from a few filled shapes with a dark rim and a soft light from above. Every
// picture is opaque at its middle, where the scene places the item and the drivers click.
#include "ISpyItemPictures.h"

#include "ContentKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace Content
{
namespace
{
using Field = std::function<float(float, float)>;

// One coloured shape of a drawing. Drawing lists the parts back to front, and ItemDrawing asks
// each one's distance at every pixel, turns it into coverage and blends the colour over the parts
// before it, so the order of the list decides what hides what. The rim follows each part's own
// edge, not the outline of the whole, so a later part that overlaps an earlier one shows a dark
// line where its edge runs.
struct Part
{
    // Measured in the 80-unit drawing frame with y growing downwards; ItemDrawing multiplies the
    // result by the scale before using it.
    Field distance; // signed, negative inside, in pixels
    // 0xRRGGBB without alpha: ItemDrawing sets the top byte itself.
    uint32_t colour;
};

// Distance to the centre less the radius. As in the other shapes, the lambda captures by copy,
// because it outlives this call; a capture by reference would dangle.
Field Circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// w is half the band's width: Ring(40, 12, 6, 2.5f) fills the radii from 3.5 to 8.5, and the
// distance turns positive again inside the hole, which stays clear.
Field Ring(float cx, float cy, float r, float w)
{
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - w; };
}

// Takes two opposite corners, not a corner and a size: Box(26, 32, 54, 70, 7) is 28 wide and 38
// high.
Field Box(float x0, float y0, float x1, float y1, float radius = 0.0f)
{
    return [=](float x, float y) { return RoundedBox(x, y, x0, y0, x1, y1, radius); };
}

// A bar with round ends, r being half its thickness. The ends reach r beyond the two points, so a
// bar that should stop at an edge has to end r before it.
Field Segment(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y)
    {
        const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        // The nearest point of the line, as a fraction from a to b; the clamp keeps it on the bar
        // and makes the ends round. For the bar from (40, 18) to (40, 62) with r 4, the point (46,
        // 70) gives 1.18, held at 1, and a distance of 10 - 4 = 6.
        const float t = std::max(0.0f, std::min(1.0f, (px * dx + py * dy) / (dx * dx + dy * dy)));
        return std::hypot(px - dx * t, py - dy * t) - r;
    };
}

// rx and ry are the half axes and must not be zero, as both are divisors. Positive degrees turn
// the shape clockwise on the picture, since y grows downwards.
Field Ellipse(float cx, float cy, float rx, float ry, float degrees = 0.0f)
{
    const float c = std::cos(degrees * 3.14159265f / 180.0f), s = std::sin(degrees * 3.14159265f / 180.0f);
    return [=](float x, float y)
    {
        // Turns the offset from the centre back into the ellipse's own axes, so that the test
        // below can ignore the angle.
        const float u = (x - cx) * c + (y - cy) * s, v = -(x - cx) * s + (y - cy) * c;
        // Zero exactly on the edge but only an approximation elsewhere, too small along the longer
        // axis. With radii 34 and 9, a point 3.4 beyond the long end gives 0.9, so the soft edge
        // and the rim come out wider at the ends. With equal radii it is exact.
        return (std::hypot(u / rx, v / ry) - 1.0f) * std::min(rx, ry);
    };
}

// A convex polygon, corners in either order.
Field Polygon(std::vector<std::pair<float, float>> corners)
{
    // The shape is the overlap of the inner sides of all its edges, so a hollow corner would lose
    // area; build such shapes from several parts or with Minus. An empty list would leave d at
    // -1e9 and count as inside everywhere.
    return [=](float x, float y)
    {
        float area = 0.0f;
        for (size_t i = 0; i < corners.size(); ++i)
        {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % corners.size()];
            // Sums to twice the signed area; only its sign is used, to tell which way round the
            // corners run.
            area += a.first * b.second - b.first * a.second;
        }
        const float sign = area > 0.0f ? 1.0f : -1.0f;
        float d = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i)
        {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % corners.size()];
            const float ex = b.first - a.first, ey = b.second - a.second;
            const float len = std::hypot(ex, ey);
            // Signed distance to the line through this edge, negative on the inner side once
            // multiplied by the sign. The largest one wins, so a single edge with the point
            // outside is enough to put it outside. Past a corner this is less than the true
            // distance, which keeps corners sharp.
            d = std::max(d, sign * ((x - a.first) * ey - (y - a.second) * ex) / len);
        }
        return d;
    };
}

// The radius of the outline swings evenly with the angle between outer at the tips and inner in
// the notches. The result is measured along the ray from the centre, not square to the edge, so on
// the steep flanks the rim looks thinner.
Field Star(float cx, float cy, float outer, float inner, int points)
{
    return [=](float x, float y)
    {
        // The quarter turn moves angle zero to straight up, so the first tip points upwards.
        const float a = std::atan2(y - cy, x - cx) + 3.14159265f / 2.0f;
        const float sector = 2.0f * 3.14159265f / float(points);
        // Position within the current sector, from 0 to 1. The angle can be as low as minus a
        // quarter turn and fmod keeps the sign, so 20 whole sectors are added first; they change
        // nothing else.
        float f = std::fmod(a + 20.0f * sector, sector) / sector;
        // Folds the sector into 1 at its borders and 0 in its middle. For Star(40, 42, 32, 14, 5)
        // the radius is 32 straight up and 14 at 36 degrees to the side.
        f = std::fabs(f - 0.5f) * 2.0f;
        return std::hypot(x - cx, y - cy) - (inner + (outer - inner) * f);
    };
}

// The overlap of both fields: the larger distance is negative only where both are. It is mostly
// used with the half planes below to keep one side of a ring or disc.
Field Cut(Field shape, Field keep)
{
    return [=](float x, float y) { return std::max(shape(x, y), keep(x, y)); };
}

// Negating the hole swaps its inside and outside, so what remains is inside the shape and outside
// the hole.
Field Minus(Field shape, Field hole)
{
    return [=](float x, float y) { return std::max(shape(x, y), -hole(x, y)); };
}

// The half plane of larger y, which is the lower part of the picture. In the anchor, cutting a
// ring with Below(50) leaves just the bottom arc for the arms.
Field Below(float y0)
{
    return [=](float, float y) { return y0 - y; };
}

// The opposite half plane, smaller y, for caps and domes such as the mushroom's and the
// umbrella's.
Field Above(float y0)
{
    return [=](float, float y) { return y - y0; };
}

// The half plane of larger x; it trims the handles of the cup and the teapot.
Field RightOf(float x0)
{
    return [=](float x, float) { return x0 - x; };
}

// The middle of the drawing frame, 40. It is both the centre of the grey disc and the point
// ItemDrawing turns and scales about.
const float C = ITEM_PICTURE_SIZE / 2.0f;

// Finds the drawing by its exact name, case included, and builds its parts anew on each call, so
// callers keep the result instead of asking again per pixel.
std::vector<Part> Drawing(const std::string& name)
{
    // Built once, on the first call. It holds functions rather than finished lists, so only the
    // shapes of the requested item are created.
    static const std::map<std::string, std::function<std::vector<Part>()>> drawings = {
        {"Anchor",
         [] {
             return std::vector<Part>{{Ring(40, 12, 6, 2.5f), 0x56606C},
                                      {Segment(40, 18, 40, 62, 4), 0x5A6470},
                                      {Segment(27, 25, 53, 25, 3), 0x5A6470},
                                      {Cut(Ring(40, 42, 22, 3.5f), Below(50)), 0x5A6470},
                                      {Polygon({{12, 44}, {22, 48}, {16, 56}}), 0x5A6470},
                                      {Polygon({{68, 44}, {58, 48}, {64, 56}}), 0x5A6470}};
         }},
        {"Bottle",
         [] {
             return std::vector<Part>{{Box(26, 32, 54, 70, 7), 0x3A9A5A},
                                      {Box(34, 14, 46, 36, 2), 0x3A9A5A},
                                      {Box(33, 7, 47, 16, 2), 0xB08050},
                                      {Box(30, 44, 50, 58, 2), 0xE8E0C0}};
         }},
        {"Key",
         [] {
             return std::vector<Part>{{Ring(40, 17, 9, 4), 0xD8B040},
                                      {Segment(40, 26, 40, 68, 3.5f), 0xD8B040},
                                      {Box(40, 52, 53, 57), 0xD8B040},
                                      {Box(40, 61, 50, 66), 0xD8B040}};
         }},
        {"Compass",
         [] {
             return std::vector<Part>{{Circle(40, 40, 28), 0xB8902A},
                                      {Circle(40, 40, 21), 0xF4ECD8},
                                      {Polygon({{40, 20}, {45, 40}, {35, 40}}), 0xD03A30},
                                      {Polygon({{40, 60}, {45, 40}, {35, 40}}), 0x3050A0},
                                      {Circle(40, 40, 3), 0x303030}};
         }},
        {"Lantern",
         [] {
             return std::vector<Part>{{Ring(40, 12, 7, 2.5f), 0x404040},
                                      {Polygon({{26, 24}, {54, 24}, {48, 16}, {32, 16}}), 0x4A4A4A},
                                      {Box(28, 24, 52, 60, 3), 0xF8D868},
                                      {Segment(34, 25, 34, 59, 1.5f), 0x4A4A4A},
                                      {Segment(46, 25, 46, 59, 1.5f), 0x4A4A4A},
                                      {Box(24, 58, 56, 68, 2), 0x4A4A4A}};
         }},
        {"Hook",
         [] {
             // The bend's ring is centred 11 left of the shank with radius 11, so its right end
             // meets the shank at (40, 52) and its left end, at x 18, meets the barb. Move one and
             // the others must follow.
             return std::vector<Part>{{Ring(40, 9, 5, 2), 0x707880},
                                      {Segment(40, 14, 40, 52, 3.5f), 0x808890},
                                      {Cut(Ring(29, 52, 11, 3.5f), Below(52)), 0x808890},
                                      {Polygon({{14, 52}, {22, 52}, {18, 40}}), 0x808890}};
         }},
        {"Vase",
         [] {
             return std::vector<Part>{{Ellipse(40, 50, 20, 20), 0xC8683A},
                                      {Box(32, 16, 48, 36), 0xC8683A},
                                      {Box(27, 12, 53, 19, 2), 0xB05A30},
                                      {Box(22, 46, 58, 52), 0xF0C080}};
         }},
        {"Bell",
         [] {
             // The dome is widest at its centre line, from 24 to 56 at y 33, exactly the top edge
             // of the flared skirt, so the outline runs on without a step.
             return std::vector<Part>{{Ring(40, 12, 5, 2), 0x8A6A20},
                                      {Circle(40, 33, 16), 0xC8A040},
                                      {Polygon({{24, 33}, {56, 33}, {64, 60}, {16, 60}}), 0xC8A040},
                                      {Circle(40, 64, 5), 0x8A6A20}};
         }},
        {"Coin",
         [] {
             return std::vector<Part>{{Circle(40, 40, 26), 0xE8C040},
                                      {Ring(40, 40, 20, 1.5f), 0xA88020},
                                      {Star(40, 40, 12, 5, 5), 0xC89A28}};
         }},
        {"Pearl",
         [] {
             return std::vector<Part>{{Ellipse(40, 46, 26, 16), 0x6A5A50},
                                      {Circle(40, 40, 14), 0xF4EEF0},
                                      {Circle(35, 35, 4), 0xFFFFFF}};
         }},
        {"Cup",
         [] {
             // The handle comes first and is cut at x 54, two units inside the body's right edge
             // at 56, so the body painted after it hides the cut ends.
             return std::vector<Part>{{Cut(Ring(55, 38, 9, 3), RightOf(54)), 0x4A80C0},
                                      {Box(22, 22, 56, 54, 9), 0x5A90D0},
                                      {Box(29, 54, 49, 64, 2), 0x4A80C0},
                                      {Box(22, 30, 56, 34), 0xF0F0F0}};
         }},
        {"Feather",
         [] {
             return std::vector<Part>{{Ellipse(40, 38, 9, 30, 30), 0xE8E0D0},
                                      {Segment(26, 66, 54, 14, 1.5f), 0x8A7A60}};
         }},
        {"Star",
         [] { return std::vector<Part>{{Star(40, 42, 32, 14, 5), 0xF0A030}, {Circle(40, 42, 5), 0xF8C860}}; }},
        {"Heart",
         [] {
             return std::vector<Part>{{Circle(30, 32, 13), 0xE04060},
                                      {Circle(50, 32, 13), 0xE04060},
                                      {Polygon({{18, 38}, {62, 38}, {40, 66}}), 0xE04060}};
         }},
        {"Mushroom",
         [] {
             return std::vector<Part>{{Box(33, 34, 47, 66, 5), 0xF0E8D8},
                                      {Cut(Ellipse(40, 36, 28, 22), Above(38)), 0xD03A30},
                                      {Circle(30, 26, 4), 0xFFFFFF},
                                      {Circle(48, 22, 4), 0xFFFFFF},
                                      {Circle(54, 32, 3), 0xFFFFFF}};
         }},
        {"Umbrella",
         [] {
             // The handle goes under the canopy and its upper stretch is painted again on top of
             // it; the crook's ring starts at x 46 - 6 = 40, right under the shaft.
             return std::vector<Part>{{Segment(40, 34, 40, 64, 3), 0x604030},
                                      {Cut(Ring(46, 64, 6, 2.5f), Below(64)), 0x604030},
                                      {Cut(Circle(40, 40, 30), Above(40)), 0x8A40B0},
                                      {Segment(40, 10, 40, 44, 2.5f), 0x604030}};
         }},
        {"Hammer",
         [] {
             return std::vector<Part>{{Box(35, 26, 45, 72, 3), 0x9A6A3A}, {Box(16, 12, 64, 30, 3), 0x707880}};
         }},
        {"Sword",
         [] {
             return std::vector<Part>{{Polygon({{36, 14}, {44, 14}, {44, 52}, {36, 52}}), 0xC8D0D8},
                                      {Polygon({{36, 14}, {44, 14}, {40, 4}}), 0xC8D0D8},
                                      {Box(24, 50, 56, 56, 2), 0xA88030},
                                      {Box(37, 56, 43, 68), 0x6A4020},
                                      {Circle(40, 71, 4), 0xA88030}};
         }},
        {"Crown",
         [] {
             return std::vector<Part>{{Polygon({{14, 58}, {66, 58}, {66, 40}, {14, 40}}), 0xE8B830},
                                      {Polygon({{14, 22}, {14, 44}, {30, 44}}), 0xE8B830},
                                      {Polygon({{66, 22}, {66, 44}, {50, 44}}), 0xE8B830},
                                      {Polygon({{40, 14}, {28, 44}, {52, 44}}), 0xE8B830},
                                      {Box(14, 50, 66, 62, 2), 0xD0A020},
                                      {Circle(40, 44, 5), 0xD03040},
                                      {Circle(24, 48, 3), 0x3060D0},
                                      {Circle(56, 48, 3), 0x30A050}};
         }},
        {"Shield",
         [] {
             return std::vector<Part>{{Polygon({{16, 12}, {64, 12}, {64, 40}, {40, 70}, {16, 40}}), 0x3060B0},
                                      {Box(36, 14, 44, 62), 0xE8D070},
                                      {Box(18, 32, 62, 40), 0xE8D070}};
         }},
        {"Boot",
         [] {
             return std::vector<Part>{{Box(26, 8, 48, 52, 3), 0x7A4A28},
                                      {Box(26, 42, 66, 64, 9), 0x7A4A28},
                                      {Box(24, 62, 68, 68, 2), 0x3A2418}};
         }},
        {"Hat",
         [] {
             return std::vector<Part>{{Ellipse(40, 54, 34, 9), 0x2A2A30},
                                      {Box(24, 16, 56, 54, 4), 0x30303A},
                                      {Box(24, 42, 56, 49), 0xC03030}};
         }},
        {"Glasses",
         [] {
             // The lenses end at x 37 and begin again at 43, so without the small box at the end
             // the middle of the picture would be covered by little more than the thin bridge.
             return std::vector<Part>{{Circle(24, 42, 13), 0x405870},
                                      {Circle(56, 42, 13), 0x405870},
                                      {Ring(24, 42, 13, 2), 0x202020},
                                      {Ring(56, 42, 13, 2), 0x202020},
                                      {Segment(34, 38, 46, 38, 3), 0x202020},
                                      {Box(36, 36, 44, 44, 2), 0x202020}};
         }},
        {"Candle",
         [] {
             return std::vector<Part>{{Box(31, 26, 49, 70, 2), 0xF4EAD0},
                                      {Ellipse(40, 15, 5, 9), 0xF89020},
                                      {Ellipse(40, 17, 2.5f, 5), 0xFFE060}};
         }},
        {"Apple",
         [] {
             return std::vector<Part>{{Circle(40, 44, 23), 0xD02828},
                                      {Segment(40, 22, 44, 12, 2), 0x5A3A1A},
                                      {Ellipse(52, 16, 8, 4, -30), 0x40A040}};
         }},
        {"Pear",
         [] {
             return std::vector<Part>{{Circle(40, 52, 18), 0xB8C840},
                                      {Circle(40, 32, 11), 0xB8C840},
                                      {Polygon({{29, 34}, {51, 34}, {57, 50}, {23, 50}}), 0xB8C840},
                                      {Segment(40, 21, 42, 10, 2), 0x5A3A1A}};
         }},
        {"Fork",
         [] {
             return std::vector<Part>{{Box(36, 34, 44, 72, 3), 0xC8CCD4},
                                      {Box(26, 24, 54, 36, 4), 0xC8CCD4},
                                      {Box(26, 6, 30, 28), 0xC8CCD4},
                                      {Box(34, 6, 38, 28), 0xC8CCD4},
                                      {Box(42, 6, 46, 28), 0xC8CCD4},
                                      {Box(50, 6, 54, 28), 0xC8CCD4}};
         }},
        {"Spoon",
         [] {
             return std::vector<Part>{{Ellipse(40, 22, 13, 17), 0xC8CCD4}, {Segment(40, 36, 40, 72, 3.5f), 0xC8CCD4}};
         }},
        {"Flag",
         [] {
             // The notch reaches to x 70, past the cloth's edge at 66. If it stopped at that edge,
             // both distances would be zero there and a faint line would close the notch.
             return std::vector<Part>{{Segment(20, 8, 20, 74, 2.5f), 0x6A4A2A},
                                      {Minus(Box(22, 20, 66, 52), Polygon({{66, 22}, {56, 36}, {66, 50}, {70, 36}})), 0xD83030},
                                      {Star(38, 36, 9, 4, 5), 0xF8E060}};
         }},
        {"Clock",
         [] {
             return std::vector<Part>{{Circle(40, 40, 28), 0x8A5A2A},
                                      {Circle(40, 40, 22), 0xF4F0E0},
                                      {Segment(40, 40, 40, 24, 2), 0x202020},
                                      {Segment(40, 40, 52, 44, 2), 0x202020}};
         }},
        {"Dice",
         [] {
             return std::vector<Part>{{Box(16, 16, 64, 64, 9), 0xF4F4F0},
                                      {Circle(40, 40, 5), 0x202020},
                                      {Circle(27, 27, 5), 0x202020},
                                      {Circle(53, 53, 5), 0x202020}};
         }},
        {"Book",
         [] {
             return std::vector<Part>{{Box(14, 18, 66, 62, 3), 0xA02830},
                                      {Box(14, 18, 22, 62, 2), 0x701820},
                                      {Box(28, 28, 58, 34), 0xE8C860}};
         }},
        {"Kite",
         [] {
             return std::vector<Part>{{Segment(40, 64, 30, 76, 1.5f), 0x404040},
                                      {Polygon({{40, 6}, {64, 32}, {40, 66}, {16, 32}}), 0x30A0C0},
                                      {Segment(40, 8, 40, 64, 1.5f), 0xF0F0F0},
                                      {Segment(18, 32, 62, 32, 1.5f), 0xF0F0F0}};
         }},
        {"Teapot",
         [] {
             return std::vector<Part>{{Cut(Ring(60, 44, 9, 3), RightOf(58)), 0x3A8A70},
                                      {Polygon({{22, 44}, {8, 28}, {12, 26}, {26, 38}}), 0x3A8A70},
                                      {Ellipse(40, 48, 23, 17), 0x3A9A80},
                                      {Circle(40, 28, 7), 0x3A8A70},
                                      {Circle(40, 20, 3), 0xE8C860}};
         }},
        {"Leaf",
         [] {
             // Turned 35 degrees clockwise, the long axis leans its top to the right; the vein's
             // end points follow the same slope and need changing along with the angle.
             return std::vector<Part>{{Ellipse(40, 40, 14, 32, 35), 0x48A040},
                                      {Segment(22, 64, 58, 14, 1.5f), 0x2A6A24}};
         }},
        {"Axe",
         [] {
             return std::vector<Part>{{Segment(28, 72, 50, 10, 3.5f), 0x9A6A3A},
                                      {Polygon({{44, 12}, {66, 6}, {70, 34}, {50, 28}}), 0x8A94A0}};
         }},
        {"Helmet",
         [] {
             return std::vector<Part>{{Box(18, 56, 62, 70, 3), 0x8A6A20},
                                      {Circle(40, 38, 27), 0xC8A040},
                                      {Circle(40, 38, 14), 0x2A5A8A},
                                      {Circle(35, 33, 4), 0x8AC0F0},
                                      {Circle(16, 38, 4), 0x8A6A20},
                                      {Circle(64, 38, 4), 0x8A6A20}};
         }},
        {"Shell",
         [] {
             return std::vector<Part>{{Polygon({{32, 56}, {48, 56}, {44, 66}, {36, 66}}), 0xE8A890},
                                      {Cut(Circle(40, 52, 28), Above(56)), 0xF4C0A8},
                                      {Segment(40, 56, 40, 26, 1.5f), 0xC88068},
                                      {Segment(40, 56, 22, 34, 1.5f), 0xC88068},
                                      {Segment(40, 56, 58, 34, 1.5f), 0xC88068}};
         }},
        {"Diamond",
         [] {
             return std::vector<Part>{{Polygon({{22, 28}, {58, 28}, {68, 38}, {40, 70}, {12, 38}}), 0x80D8F8},
                                      {Polygon({{22, 28}, {58, 28}, {50, 18}, {30, 18}}), 0xC0F0FF},
                                      {Polygon({{30, 38}, {50, 38}, {40, 62}}), 0xA8E8FF}};
         }},
    };
    auto found = drawings.find(name);
    // A lone part in 0x909090 is also the mark by which HasItemDrawing knows a missing drawing, so
    // change the two together and never give a real item just one part of that colour.
    return found == drawings.end() ? std::vector<Part>{{Circle(C, C, 24), 0x909090}} : found->second();
}

// Keeps only the brightness of a colour and gives it back as a shade of one gold, so that the
// parts of an item still differ from each other.
uint32_t Golden(uint32_t colour)
{
    const float r = float((colour >> 16) & 0xFF), g = float((colour >> 8) & 0xFF), b = float(colour & 0xFF);
    // Brightness from 0 to 1, squeezed upwards so that black still gives 0.45. From about 0.79 on
    // the cap makes everything the same full gold, so a pearl and its glint differ only by the
    // rim.
    const float l = std::min(1.0f, (0.3f * r + 0.59f * g + 0.11f * b) / 255.0f * 0.7f + 0.45f);
    // With the factor at most 1, each channel fits its byte. The anchor's 0x5A6470 gives 0.72 and
    // becomes 0xB78F2B; white becomes 0xFFC83C.
    return (uint32_t(255.0f * l) << 16) | (uint32_t(200.0f * l) << 8) | uint32_t(60.0f * l);
}
} // namespace

// Works backwards from each output pixel to a point of the drawing, so turning and scaling leave
// no gaps. The scale must be above zero, as it is divided by. The canvas does not grow with the
// angle: whatever turns out of the square is cut off.
Picture ItemDrawing(const std::string& name, bool golden, float scale, float degrees)
{
    const std::vector<Part> parts = Drawing(name);
    // Rounded up to an even number, so the middle always falls between two pixels and the drawing
    // stays centred: a scale of 0.78 gives 62.4 and a picture of 64.
    const int size = 2 * int(std::ceil(ITEM_PICTURE_SIZE * scale / 2.0f));
    const float c = std::cos(degrees * 3.14159265f / 180.0f), s = std::sin(degrees * 3.14159265f / 180.0f);
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // The point of the drawing (in its own 80-pixel frame) that this pixel shows.
            const float px = float(x) + 0.5f - float(size) / 2.0f, py = float(y) + 0.5f - float(size) / 2.0f;
            // The reverse turn, then the reverse scale. At 90 degrees and scale 1, the pixel ten
            // to the right of the middle shows the point (40, 30), ten above it in the drawing:
            // the top has moved to the right, clockwise.
            const float fx = C + (px * c + py * s) / scale, fy = C + (-px * s + py * c) / scale;
            for (const Part& part : parts)
            {
                // Back to output pixels, so that the soft edge and the rim keep their width at
                // every scale.
                const float d = part.distance(fx, fy) * scale;
                // A one-pixel ramp across the edge: half covered on it, full from half a pixel
                // inside, nothing from half a pixel outside.
                const float coverage = std::max(0.0f, std::min(1.0f, 0.5f - d));
                if (coverage <= 0.0f)
                    continue;
                const uint32_t base = golden ? Golden(part.colour) : part.colour;
                // Runs from 0.25 at the top of the frame to -0.1 at its bottom, crossing zero near
                // y 57. It uses the drawing's own y, so the light turns with the item.
                const float light = 0.35f * (1.0f - fy / float(ITEM_PICTURE_SIZE)) - 0.1f;
                // Positive light mixes towards white and negative towards black, with the sign
                // removed so that the amount is never below zero.
                uint32_t colour = light > 0.0f ? Mix(0xFF000000u | base, 0xFFFFFFFFu, light)
                                               : Mix(0xFF000000u | base, 0xFF000000u, -light);
                // The rim: two pixels inside the edge.
                if (d > -2.0f)
                    colour = Mix(colour, 0xFF181818u, 0.75f);
                // Blending by coverage lets a part's soft edge show the parts before it, or stay
                // see-through where there are none.
                p.Blend(x, y, colour, coverage);
            }
        }
    return p;
}

bool HasItemDrawing(const std::string& name)
{
    const std::vector<Part> parts = Drawing(name);
    // Both tests are needed: a real drawing may use this grey for one of its several parts.
    return !(parts.size() == 1 && parts[0].colour == 0x909090);
}

} // namespace Content
