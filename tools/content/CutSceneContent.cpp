// The cut scene that plays on the way from the toolkit menu to the extras screen: the clip
// "clips/reef.xml" of two scenes (a fish swims through the reef; it finds a chest of coins), their
// movie descriptions and pictures in clips/, and the subtitles' texts (Texts.cpp). The movie
// widget of the layer "MoviePlayer" plays it; the pictures are read by path, outside the
// resource registry.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>
#include <sstream>

namespace Content
{
namespace
{
const int SCREEN_W = 1024, SCREEN_H = 768;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// The reef behind both scenes, the whole screen: deep water darkening towards the sand, slanting
// light, a sandy floor with pebbles and weed. Rows from the top.
Picture Water()
{
    Picture p(SCREEN_W, SCREEN_H);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
        {
            const float fy = float(y) / float(SCREEN_H);
            uint32_t c = Mix(0xFF2C86B8u, 0xFF06223Cu, fy);
            const float ray = std::sin(float(x) * 0.018f + float(y) * 0.009f);
            if (ray > 0.82f)
                c = Mix(c, 0xFFBCE8FFu, (ray - 0.82f) * 1.6f * (1.0f - fy));
            const float floor = float(SCREEN_H) - 120.0f + 14.0f * std::sin(float(x) * 0.011f) +
                                6.0f * std::sin(float(x) * 0.043f + 2.0f);
            if (float(y) > floor)
            {
                const float grain = ValueNoise(401, float(x), float(y), 6.0f);
                c = Mix(0xFFC8AE78u, 0xFF7E6840u, Clamp01((float(y) - floor) / 120.0f * 0.7f + grain * 0.3f));
            }
            p.Set(x, y, c);
        }
    Random random(409);
    for (int n = 0; n < 30; ++n)
    {
        const float cx = random.Range(10.0f, SCREEN_W - 10.0f), cy = random.Range(SCREEN_H - 70.0f, SCREEN_H - 8.0f);
        const float r = random.Range(4.0f, 10.0f);
        Pebble(p, cx, cy, r, Mix(0xFF6E6252u, 0xFFB8A890u, random.Unit()));
    }
    for (int strand = 0; strand < 11; ++strand)
    {
        const float root = 40.0f + float(strand) * 92.0f + random.Range(-20.0f, 20.0f);
        const float height = random.Range(140.0f, 300.0f);
        WeedStrand(p, root, SCREEN_H - 60, height, 16.0f, float(strand), 6.0f, 1.5f, 0xFF1E6428u, 0xFF68BC44u);
    }
    return p;
}

// A striped orange fish facing right (or mirrored, facing left).
Picture Fish(bool facingLeft)
{
    const int w = 180, h = 104;
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float px = (facingLeft ? float(w - 1 - x) : float(x)) + 0.5f, py = y + 0.5f;
            const float body = std::hypot((px - 104.0f) / 64.0f, (py - 52.0f) / 38.0f);
            const float tailX = (px - 8.0f) / 42.0f;
            const float tail = (tailX >= 0.0f && tailX <= 1.0f) ? std::fabs(py - 52.0f) - (1.0f - tailX) * 40.0f : 1.0f;
            if (body < 1.0f)
            {
                uint32_t c = Mix(0xFFFFB848u, 0xFFD04A0Cu, Clamp01((py - 18.0f) / 70.0f));
                for (float stripe : {84.0f, 122.0f})
                    if (std::fabs(px - stripe) < 7.0f)
                        c = Mix(c, 0xFFFFFFF4u, 0.9f * Clamp01(7.0f - std::fabs(px - stripe)));
                p.Blend(x, y, c, Clamp01((1.0f - body) * 30.0f));
            }
            else if (tail < 0.0f)
                p.Blend(x, y, 0xFFE0661Au, Clamp01(-tail));
            const float eye = std::hypot(px - 142.0f, py - 42.0f);
            p.Blend(x, y, 0xFFFFFFFFu, Clamp01(9.0f - eye));
            p.Blend(x, y, 0xFF0C1420u, Clamp01(4.5f - std::hypot(px - 144.0f, py - 42.0f)));
        }
    return p;
}

// A bubble: a pale ring with a highlight.
Picture Bubble()
{
    const int s = 36;
    Picture p(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
        {
            const float d = std::hypot(x + 0.5f - 18.0f, y + 0.5f - 18.0f);
            const float ring = Clamp01(1.8f - std::fabs(d - 15.0f));
            p.Blend(x, y, 0xFFDFF6FFu, std::max(ring, Clamp01(15.0f - d) * 0.18f));
            p.Blend(x, y, 0xFFFFFFFFu, Clamp01(4.0f - std::hypot(x + 0.5f - 12.0f, y + 0.5f - 11.0f)));
        }
    return p;
}

// An open chest of gold coins on the sand.
Picture Chest()
{
    const int w = 240, h = 180;
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            const float box = RoundedBox(px, py, 20.0f, 90.0f, 220.0f, 176.0f, 10.0f);
            const float lid = RoundedBox(px, py, 26.0f, 6.0f, 214.0f, 56.0f, 18.0f);
            if (lid < 0.5f)
            {
                const float plank = std::fmod(py, 16.0f) < 2.0f ? 0.35f : 0.0f;
                p.Blend(x, y, Mix(0xFF8A4E1Eu, 0xFF4A2408u, plank + ValueNoise(419, px, py * 0.2f, 8.0f) * 0.3f),
                        Clamp01(0.5f - lid));
            }
            if (box < 0.5f)
            {
                const float band = std::fabs(px - 120.0f) < 10.0f || py > 160.0f ? 1.0f : 0.0f;
                const uint32_t wood = Mix(0xFF9A5A26u, 0xFF5A2E0Cu, ValueNoise(421, px, py * 0.2f, 8.0f) * 0.5f);
                p.Blend(x, y, Mix(wood, 0xFFE8C050u, band * 0.9f), Clamp01(0.5f - box));
            }
        }
    // The coins heaped in the open chest.
    Random random(431);
    for (int n = 0; n < 60; ++n)
    {
        const float cx = random.Range(40.0f, 200.0f),
                    cy = random.Range(62.0f, 98.0f) - 18.0f * std::sin((cx - 40.0f) / 160.0f * 3.14159f);
        for (int y = int(cy) - 10; y <= int(cy) + 10; ++y)
            for (int x = int(cx) - 12; x <= int(cx) + 12; ++x)
            {
                const float d = std::hypot((x + 0.5f - cx) / 1.2f, y + 0.5f - cy);
                p.Blend(x, y, Mix(0xFFFFE070u, 0xFFC08A18u, Clamp01(d / 9.0f)), Clamp01(9.0f - d));
            }
    }
    return p;
}

// A four-pointed glint.
Picture Glint()
{
    const int s = 64;
    Picture p(s, s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
        {
            const float dx = std::fabs(x + 0.5f - 32.0f), dy = std::fabs(y + 0.5f - 32.0f);
            const float star = Clamp01(1.0f - (dx * dy) / 40.0f - std::hypot(dx, dy) / 32.0f);
            p.Blend(x, y, 0xFFFFFCE0u, star);
        }
    return p;
}

// One key-framed channel: (frame, value) pairs, linear or eased.
struct Key
{
    int t;
    float value;
};

std::string Channel(const char* name, const std::vector<Key>& keys, bool linear = false)
{
    std::ostringstream out;
    out << "<" << name << ">";
    for (const Key& key : keys)
        out << "<key t=\"" << key.t << "\" value=\"" << Number(key.value) << "\"" << (linear ? " linear=\"true\"" : "")
            << "/>";
    out << "</" << name << ">";
    return out.str();
}

// A picture object: where its pivot goes (x, y), its pivot inside the picture, zoom, alpha and angle.
struct PictureObject
{
    std::string id;
    std::string res; // the texture's resource id; the object's own id when empty
    std::vector<Key> x, y;
    float centerX = 0.0f, centerY = 0.0f;
    std::vector<Key> zoom = {{0, 1.0f}};
    std::vector<Key> alpha = {{0, 1.0f}};
    std::vector<Key> angle = {{0, 0.0f}};
    bool linear = false;
    std::string triggers;
};

// A picture object at rest: where its pivot goes and the pivot inside its picture.
PictureObject Place(const std::string& id, const std::string& res, const std::vector<Key>& x, const std::vector<Key>& y,
                    float centerX, float centerY)
{
    PictureObject o;
    o.id = id;
    o.res = res;
    o.x = x;
    o.y = y;
    o.centerX = centerX;
    o.centerY = centerY;
    return o;
}

std::string Object(const PictureObject& o)
{
    std::ostringstream out;
    out << "    <picture id=\"" << o.id << "\" resId=\"" << (o.res.empty() ? o.id : o.res) << "\">\n      "
        << Channel("x", o.x, o.linear) << Channel("y", o.y, o.linear) << "\n      "
        << Channel("centerX", {{0, o.centerX}}) << Channel("centerY", {{0, o.centerY}}) << Channel("xZoom", o.zoom)
        << Channel("yZoom", o.zoom) << "\n      " << Channel("alpha", o.alpha) << Channel("angle", o.angle)
        << Channel("red", {{0, 1.0f}}) << Channel("green", {{0, 1.0f}}) << Channel("blue", {{0, 1.0f}});
    if (!o.triggers.empty())
        out << "\n      <triggers>" << o.triggers << "</triggers>";
    out << "\n    </picture>\n";
    return out.str();
}

std::string Movie(float duration, int frames, const std::vector<std::string>& textures,
                  const std::vector<PictureObject>& objects)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n<movie duration=\"" << Number(duration) << "\" frameCount=\"" << frames
        << "\" width=\"" << SCREEN_W << "\" height=\"" << SCREEN_H << "\">\n  <Resources>\n";
    for (const std::string& id : textures)
        out << "    <texture id=\"" << id << "\" path=\"clips/reef_" << id << ".png\"/>\n";
    out << "  </Resources>\n  <objects>\n";
    for (const PictureObject& o : objects)
        out << Object(o);
    out << "  </objects>\n</movie>\n";
    return out.str();
}

// The scenes' y runs up from the bottom of the screen, as the screen's does.
std::string DiveScene()
{
    // 3.5 s in 36 frames: the fish swims in from the left with a gentle wave and bubbles rise.
    PictureObject water = Place("water", "", {{0, 0.0f}}, {{0, 0.0f}}, 0.0f, 0.0f);
    PictureObject fish = Place("fish", "", {{0, -200.0f}, {35, 700.0f}},
                               {{0, 380.0f}, {12, 420.0f}, {24, 360.0f}, {35, 400.0f}}, 90.0f, 52.0f);
    fish.angle = {{0, 0.0f}, {12, 6.0f}, {24, 354.0f}, {35, 0.0f}};
    std::vector<PictureObject> objects = {water, fish};
    const int starts[] = {6, 14, 22};
    for (int i = 0; i < 3; ++i)
    {
        PictureObject bubble = Place("bubble" + std::to_string(i), "bubble", {}, {}, 18.0f, 18.0f);
        const int s = starts[i];
        const float from = -200.0f + 900.0f * float(s) / 35.0f + 150.0f;
        bubble.x = {{0, from}, {s, from}, {35, from + 30.0f * float(i % 2 ? 1 : -1)}};
        bubble.y = {{0, 400.0f}, {s, 400.0f}, {35, 400.0f + 14.0f * float(35 - s)}};
        bubble.zoom = {{0, 0.4f}, {s, 0.4f}, {35, 1.0f}};
        bubble.linear = true;
        bubble.triggers =
            "<trigger t=\"0\" command=\"hide\"/><trigger t=\"" + std::to_string(s) + "\" command=\"show\"/>";
        objects.push_back(bubble);
    }
    return Movie(3.5f, 36, {"water", "fish", "bubble"}, objects);
}

std::string TreasureScene()
{
    // 3 s in 31 frames: a chest rises into view on the sand, the fish comes back to it from the
    // right and the coins glint.
    PictureObject water = Place("water", "", {{0, 0.0f}}, {{0, 0.0f}}, 0.0f, 0.0f);
    PictureObject chest = Place("chest", "", {{0, 512.0f}}, {{0, 110.0f}}, 120.0f, 0.0f);
    chest.zoom = {{0, 0.6f}, {12, 1.0f}};
    chest.alpha = {{0, 0.0f}, {8, 1.0f}};
    PictureObject fish = Place("fishLeft", "", {{0, 1200.0f}, {30, 660.0f}}, {{0, 420.0f}, {30, 300.0f}}, 90.0f, 52.0f);
    fish.angle = {{0, 0.0f}, {15, 354.0f}, {30, 0.0f}};
    PictureObject glint = Place("glint", "", {{0, 470.0f}}, {{0, 250.0f}}, 32.0f, 32.0f);
    glint.zoom = {{0, 0.2f}, {14, 0.2f}, {20, 1.4f}, {26, 0.2f}, {30, 1.0f}};
    glint.angle = {{0, 0.0f}, {30, 90.0f}};
    return Movie(3.0f, 31, {"water", "chest", "fishLeft", "glint"}, {water, chest, fish, glint});
}

const char* CLIP_XML = R"(<?xml version="1.0"?>
<!-- The way into the extras screen: two scenes, their subtitles and a bubble at the first line. -->
<scenes>
  <scene path="clips/reef_dive.xml"/>
  <scene path="clips/reef_treasure.xml"/>
  <subtitle textId="ReefCutScene_Dive" start="0.3" end="3.3" x="512" y="690" nameSound="Bubble" startSound="0.4"/>
  <subtitle textId="ReefCutScene_Treasure" start="3.8" end="6.4" x="512" y="690"/>
</scenes>
)";
} // namespace

void WriteCutScene(Output& out)
{
    WritePng(out, "clips/reef_water", Water());
    WritePng(out, "clips/reef_fish", Fish(false));
    WritePng(out, "clips/reef_fishLeft", Fish(true));
    WritePng(out, "clips/reef_bubble", Bubble());
    WritePng(out, "clips/reef_chest", Chest());
    WritePng(out, "clips/reef_glint", Glint());
    out.Write("clips/reef_dive.xml", DiveScene());
    out.Write("clips/reef_treasure.xml", TreasureScene());
    out.Write("clips/reef.xml", std::string(CLIP_XML));
}

} // namespace Content
