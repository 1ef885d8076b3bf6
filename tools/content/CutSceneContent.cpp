// The cut scene that plays on the way from the main menu to the extras screen: the clip
// "clips/reef.xml" of two scenes (a fish swims through the reef; it finds a chest of coins), their
// movie descriptions in clips/ with their pictures, frame animations (waving weed cut from one
// picture, a turning coin from numbered pictures), a particle effect (the fish's breath), the
// dive's script, and the subtitles' texts (Texts.cpp); the game's music track plays under it. The
// movie widget of the layer "MoviePlayer" plays it; the pictures are read by path, outside the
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

// The red weed that waves on the sand: frames side by side in one picture, each a tuft of strands
// bent a little further than the one before.
const int WEED_W = 80, WEED_H = 200, WEED_FRAMES = 4;

Picture WeedSheet()
{
    Picture p(WEED_W * WEED_FRAMES, WEED_H);
    for (int frame = 0; frame < WEED_FRAMES; ++frame)
    {
        const float bend = float(frame) / float(WEED_FRAMES - 1) * 2.0f - 1.0f;
        Picture tuft(WEED_W, WEED_H);
        for (int strand = 0; strand < 3; ++strand)
            WeedStrand(tuft, 24.0f + float(strand) * 16.0f, WEED_H - 1, 150.0f + 20.0f * float(strand % 2), 14.0f * bend,
                       float(strand) * 1.3f + bend, 7.0f, 2.0f, 0xFF8A2448u, 0xFFFF90B0u);
        for (int y = 0; y < WEED_H; ++y)
            for (int x = 0; x < WEED_W; ++x)
                std::copy(tuft.At(x, y), tuft.At(x, y) + 4, p.At(frame * WEED_W + x, y));
    }
    return p;
}

// A gold coin turning about its upright axis: one picture a frame, from face-on to edge-on and
// back to face-on.
const int COIN_SIZE = 48, COIN_FRAMES = 6;

Picture Coin(int frame)
{
    Picture p(COIN_SIZE, COIN_SIZE);
    const float squeeze = std::max(0.12f, std::fabs(std::cos(float(frame) / float(COIN_FRAMES) * 3.14159265f)));
    for (int y = 0; y < COIN_SIZE; ++y)
        for (int x = 0; x < COIN_SIZE; ++x)
        {
            const float dx = (x + 0.5f - 24.0f) / (21.0f * squeeze), dy = (y + 0.5f - 24.0f) / 21.0f;
            const float d = std::hypot(dx, dy);
            if (d >= 1.05f)
                continue;
            uint32_t c = Mix(0xFFFFE888u, 0xFFB87A10u, Clamp01((dy + 1.0f) * 0.5f));
            if (d > 0.78f)
                c = Mix(c, 0xFF8A5A08u, 0.6f);
            p.Blend(x, y, c, Clamp01((1.05f - d) * 21.0f * squeeze));
        }
    return p;
}

// The fish's breath in the dive: small bubbles rising from its mouth, read by the movie's
// resources as an effect of its own.
std::string BreathEffect()
{
    return R"(    <Effect id="breath" name="ReefBreath">
      <ParticleSystem name="bubbles" texture="Bubble" numOfParticles="18" lifeInitial="1.3" lifeVariation="0.3" startTime="0" additive="false" isVelocity="true" emitterType="point" emitterAngle="90" emitterRange="50">
        <Param name="size"><Key time="0" valueLower="12" valueUpper="18"/><Key time="1" valueLower="18" valueUpper="26"/></Param>
        <Param name="v"><Key time="0" valueLower="80" valueUpper="130"/><Key time="1" valueLower="40" valueUpper="60"/></Param>
        <Param name="spin"><Key time="0" valueLower="-60" valueUpper="60"/><Key time="1" valueLower="-60" valueUpper="60"/></Param>
        <Param name="red"><Key time="0" valueLower="232" valueUpper="232"/><Key time="1" valueLower="255" valueUpper="255"/></Param>
        <Param name="green"><Key time="0" valueLower="248" valueUpper="248"/><Key time="1" valueLower="255" valueUpper="255"/></Param>
        <Param name="blue"><Key time="0" valueLower="255" valueUpper="255"/><Key time="1" valueLower="255" valueUpper="255"/></Param>
        <Param name="alpha"><Key time="0" valueLower="255" valueUpper="255"/><Key time="1" valueLower="0" valueUpper="0"/></Param>
      </ParticleSystem>
    </Effect>
)";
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

// The channels every object kind carries, in the order the objects' elements write them.
std::string CommonChannels(const PictureObject& o)
{
    std::ostringstream out;
    out << Channel("x", o.x, o.linear) << Channel("y", o.y, o.linear) << "\n      "
        << Channel("centerX", {{0, o.centerX}}) << Channel("centerY", {{0, o.centerY}}) << Channel("xZoom", o.zoom)
        << Channel("yZoom", o.zoom) << "\n      " << Channel("alpha", o.alpha) << Channel("angle", o.angle)
        << Channel("red", {{0, 1.0f}}) << Channel("green", {{0, 1.0f}}) << Channel("blue", {{0, 1.0f}});
    return out.str();
}

// An object element of the given kind ("picture", "animation", "effect"): its attributes, the
// common channels, the kind's own channels and its triggers.
std::string Element(const char* kind, const PictureObject& o, const std::string& attributes, const std::string& own)
{
    std::ostringstream out;
    out << "    <" << kind << " id=\"" << o.id << "\" resId=\"" << (o.res.empty() ? o.id : o.res) << "\"" << attributes
        << ">\n      " << CommonChannels(o);
    if (!own.empty())
        out << "\n      " << own;
    if (!o.triggers.empty())
        out << "\n      <triggers>" << o.triggers << "</triggers>";
    out << "\n    </" << kind << ">\n";
    return out.str();
}

std::string Object(const PictureObject& o)
{
    return Element("picture", o, "", "");
}

// A frame animation whose frame rate follows its "fps" keys; "pingpong" plays it forth and back.
std::string AnimationObject(const PictureObject& o, const std::vector<Key>& fps, bool pingpong)
{
    return Element("animation", o, pingpong ? " pingpong=\"true\"" : "", Channel("fps", fps));
}

// A particle effect whose emitter follows its own two channels, in movie coordinates (eased as
// the object's own are).
std::string EffectObject(const PictureObject& o, const std::vector<Key>& emitterX, const std::vector<Key>& emitterY)
{
    return Element("effect", o, "", Channel("emitterPosX", emitterX, o.linear) + Channel("emitterPosY", emitterY, o.linear));
}

// A scene: its length, its frames, its resources (pictures by id from clips/reef_<id>.png, then
// any further resource elements), its objects in drawing order and its script.
struct Scene
{
    float duration = 1.0f;
    int frames = 2;
    std::vector<std::string> textures;
    std::string resources;
    std::vector<std::string> objects;
    std::string script;
};

std::string Movie(const Scene& scene)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\"?>\n<movie duration=\"" << Number(scene.duration) << "\" frameCount=\"" << scene.frames
        << "\" width=\"" << SCREEN_W << "\" height=\"" << SCREEN_H << "\"";
    if (!scene.script.empty())
        out << " bindedLua=\"" << scene.script << "\"";
    out << ">\n  <Resources>\n";
    for (const std::string& id : scene.textures)
        out << "    <texture id=\"" << id << "\" path=\"clips/reef_" << id << ".png\"/>\n";
    out << scene.resources << "  </Resources>\n  <objects>\n";
    for (const std::string& o : scene.objects)
        out << o;
    out << "  </objects>\n</movie>\n";
    return out.str();
}

// The scenes' y runs up from the bottom of the screen, as the screen's does.
std::string DiveScene()
{
    // 3.5 s in 36 frames: the fish swims in from the left with a gentle wave, swaying as its
    // script says, and breathes out a trail of bubbles; bubbles rise and weed waves on the sand.
    Scene scene;
    scene.duration = 3.5f;
    scene.frames = 36;
    scene.textures = {"water", "fish", "bubble"};
    scene.resources = "    <Animation id=\"weed\" path=\"clips/reef_weed.png\" width=\"" + std::to_string(WEED_W) +
                      "\" height=\"" + std::to_string(WEED_H) + "\" first=\"0\" last=\"" +
                      std::to_string(WEED_FRAMES - 1) + "\"/>\n" + BreathEffect();
    scene.script = "clips/reef_dive.lua";
    PictureObject water = Place("water", "", {{0, 0.0f}}, {{0, 0.0f}}, 0.0f, 0.0f);
    scene.objects.push_back(Object(water));
    for (int i = 0; i < 2; ++i)
    {
        PictureObject weed = Place("weed" + std::to_string(i), "weed", {{0, i ? 770.0f : 610.0f}}, {{0, 20.0f}},
                                   float(WEED_W) / 2.0f, 0.0f);
        weed.zoom = {{0, i ? 1.0f : 0.8f}};
        scene.objects.push_back(AnimationObject(weed, {{0, i ? 5.0f : 4.0f}}, true));
    }
    const std::vector<Key> fishX = {{0, -200.0f}, {35, 700.0f}};
    const std::vector<Key> fishY = {{0, 380.0f}, {12, 420.0f}, {24, 360.0f}, {35, 400.0f}};
    PictureObject fish = Place("fish", "", fishX, fishY, 90.0f, 52.0f);
    fish.angle = {{0, 0.0f}, {12, 6.0f}, {24, 354.0f}, {35, 0.0f}};
    scene.objects.push_back(Element("picture", fish, " luaFunction=\"SwayFish\"", ""));
    // The fish's breath: the emitter at its mouth (the same keys, 78 pixels ahead of its pivot),
    // shown and started afresh once the fish is in the water, stopped before the scene ends.
    PictureObject breath = Place("breath", "breath", {{0, 0.0f}}, {{0, 0.0f}}, 0.0f, 0.0f);
    std::vector<Key> mouthX = fishX;
    for (Key& key : mouthX)
        key.value += 78.0f;
    breath.triggers = "<trigger t=\"0\" command=\"hide\"/><trigger t=\"5\" command=\"show\"/>"
                      "<trigger t=\"5\" command=\"start\"/><trigger t=\"30\" command=\"stop\"/>";
    scene.objects.push_back(EffectObject(breath, mouthX, fishY));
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
        scene.objects.push_back(Object(bubble));
    }
    return Movie(scene);
}

std::string TreasureScene()
{
    // 3 s in 31 frames: a chest rises into view on the sand, the fish comes back to it from the
    // right, a coin on the heap spins faster and faster and stops, and the coins glint.
    Scene scene;
    scene.duration = 3.0f;
    scene.frames = 31;
    scene.textures = {"water", "chest", "fishLeft", "glint"};
    scene.resources = "    <FrameAnimation id=\"coin\" path=\"clips/\" prefix=\"reef_coin_\" extension=\"png\" count=\"" +
                      std::to_string(COIN_FRAMES) + "\" start=\"0\" step=\"1\"/>\n";
    PictureObject water = Place("water", "", {{0, 0.0f}}, {{0, 0.0f}}, 0.0f, 0.0f);
    PictureObject chest = Place("chest", "", {{0, 512.0f}}, {{0, 110.0f}}, 120.0f, 0.0f);
    chest.zoom = {{0, 0.6f}, {12, 1.0f}};
    chest.alpha = {{0, 0.0f}, {8, 1.0f}};
    PictureObject coin = Place("coin", "", {{0, 566.0f}}, {{0, 232.0f}}, float(COIN_SIZE) / 2.0f, float(COIN_SIZE) / 2.0f);
    coin.zoom = {{0, 0.8f}, {10, 0.8f}, {16, 1.4f}};
    coin.triggers = "<trigger t=\"0\" command=\"hide\"/><trigger t=\"10\" command=\"show\"/>"
                    "<trigger t=\"27\" command=\"stop\"/>";
    PictureObject fish = Place("fishLeft", "", {{0, 1200.0f}, {30, 660.0f}}, {{0, 420.0f}, {30, 300.0f}}, 90.0f, 52.0f);
    fish.angle = {{0, 0.0f}, {15, 354.0f}, {30, 0.0f}};
    PictureObject glint = Place("glint", "", {{0, 470.0f}}, {{0, 250.0f}}, 32.0f, 32.0f);
    glint.zoom = {{0, 0.2f}, {14, 0.2f}, {20, 1.4f}, {26, 0.2f}, {30, 1.0f}};
    glint.angle = {{0, 0.0f}, {30, 90.0f}};
    scene.objects = {Object(water), Object(chest), AnimationObject(coin, {{0, 6.0f}, {14, 10.0f}, {26, 24.0f}}, false),
                     Object(fish), Object(glint)};
    return Movie(scene);
}

// The dive's script: the fish sways as it swims, three times in the scene; Init sets the count.
const char* DIVE_LUA = R"(-- The reef cut scene's dive: the fish's own sway on top of its key-framed path. The movie calls
-- Init once, then SwayFish(fish, progress) every frame with the fish's "Object".
local sways = 0

function Init()
    sways = 3
end

function SwayFish(fish, progress)
    local turn = progress * math.pi * 2 * sways
    fish.y = 12 * math.sin(turn)
    fish.angle = 5 * math.cos(turn)
end
)";

const char* CLIP_XML = R"(<?xml version="1.0"?>
<!-- The way into the extras screen: two scenes, their subtitles, a bubble at the first line and
     the music from the first second. -->
<scenes>
  <scene path="clips/reef_dive.xml"/>
  <scene path="clips/reef_treasure.xml"/>
  <subtitle textId="ReefCutScene_Dive" start="0.3" end="3.3" x="512" y="690" nameSound="Bubble" startSound="0.4"/>
  <subtitle textId="ReefCutScene_Treasure" start="3.8" end="6.4" x="512" y="690"/>
  <fonSound nameSound="Theme" timeSound="1"/>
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
    WritePng(out, "clips/reef_weed", WeedSheet());
    for (int frame = 0; frame < COIN_FRAMES; ++frame)
        WritePng(out, "clips/reef_coin_" + std::to_string(frame), Coin(frame));
    out.Write("clips/reef_dive.lua", std::string(DIVE_LUA));
    out.Write("clips/reef_dive.xml", DiveScene());
    out.Write("clips/reef_treasure.xml", TreasureScene());
    out.Write("clips/reef.xml", std::string(CLIP_XML));
}

} // namespace Content
