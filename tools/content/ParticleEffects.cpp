// The particle effects of the tank screen and the hidden-object mode (the fish's own are with the
// balloons): sparkles, bubbles, foam and glows, each a burst or a steady stream of one particle
// system, written as version 2 effect files. effects/TankEffects.xml is loaded into the group
// "Common", effects/ISpyEffects.xml into "ISpy". Their particle pictures are found by name under
// textures/particles/.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Content
{
namespace
{
float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// A soaped bubble: a thin bright ring, a highlight at the top left and a faint inside.
Picture Bubble(int size)
{
    Picture p(size, size);
    const float r = size * 0.5f - 1.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > r + 1.0f)
                continue;
            const float ring = Clamp01(1.0f - std::fabs(d - (r - 1.5f)) / 1.8f);
            const float inside = d < r ? 0.18f + 0.12f * d / r : 0.0f;
            const float hx = dx + r * 0.4f, hy = dy + r * 0.4f;
            const float highlight = Clamp01(1.0f - std::sqrt(hx * hx + hy * hy) / (r * 0.3f));
            const float a = Clamp01(std::max(std::max(ring, inside), highlight)) * Clamp01(r + 1.0f - d);
            p.Set(x, y, uint32_t(uint8_t(255.0f * a)) << 24 | 0xFFFFFFu);
        }
    return p;
}

// A soft round blob: foam, glows and the water's rings.
Picture Blob(int size, float hardness)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = (x + 0.5f - size * 0.5f) / (size * 0.5f);
            const float dy = (y + 0.5f - size * 0.5f) / (size * 0.5f);
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = Clamp01((1.0f - d) * hardness);
            p.Set(x, y, uint32_t(uint8_t(255.0f * a * a)) << 24 | 0xFFFFFFu);
        }
    return p;
}

// A ring: the picture of the hint's circle and the water's ripples.
Picture Ring(int size)
{
    Picture p(size, size);
    const float r = size * 0.5f - 3.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
            const float a = Clamp01(1.0f - std::fabs(std::sqrt(dx * dx + dy * dy) - r) / 2.5f);
            p.Set(x, y, uint32_t(uint8_t(255.0f * a)) << 24 | 0xFFFFFFu);
        }
    return p;
}

std::string Key(float time, float lower, float upper)
{
    return "<Key time=\"" + Number(time) + "\" valueLower=\"" + Number(lower) + "\" valueUpper=\"" + Number(upper) +
           "\"/>";
}

std::string Param(const char* name, float lower0, float upper0, float lower1, float upper1)
{
    return std::string("      <Param name=\"") + name + "\">" + Key(0.0f, lower0, upper0) + Key(1.0f, lower1, upper1) +
           "</Param>\n";
}

// One particle system of an effect.
struct System
{
    const char* texture = "Spark";
    int count = 20;
    float life = 1.0f;
    float lifeVariation = 0.2f;
    // Births spread over this many seconds (near 0: all at once).
    float spread = 0.1f;
    // A burst ends once its particles have lived; a stream goes on until its owner ends it.
    bool burst = true;
    bool additive = true;
    // Emitter: an ellipse of these radii (a line when ry is 0).
    float rx = 6.0f, ry = 6.0f;
    float angle = 90.0f, range = 360.0f;
    float speedFrom = 40.0f, speedTo = 60.0f, speedEnd = 5.0f;
    float sizeFrom = 0.4f, sizeTo = 0.6f, sizeEnd = 0.1f;
    uint32_t colourFrom = 0xFFFFFF, colourTo = 0xFFFFFF;
    float alphaFrom = 255.0f;
};

std::string SystemXml(const System& s)
{
    std::string xml = std::string("    <ParticleSystem name=\"particles\" texture=\"") + s.texture +
                      "\" numOfParticles=\"" + std::to_string(s.count) + "\" lifeInitial=\"" + Number(s.life) +
                      "\" lifeVariation=\"" + Number(s.lifeVariation) + "\" startTime=\"" + Number(s.spread) +
                      "\" additive=\"" + (s.additive ? "true" : "false") + "\" isVelocity=\"true\"";
    if (s.ry > 0.0f)
        xml += " emitterType=\"ellipse\" ellipseRHor=\"" + Number(s.rx) + "\" ellipseRVert=\"" + Number(s.ry) +
               "\" ellipseThickness=\"" + Number(std::max(s.rx, s.ry)) + "\"";
    else
        xml += " emitterType=\"line\" lineLength=\"" + Number(2.0f * s.rx) + "\"";
    xml += " emitterAngle=\"" + Number(s.angle) + "\" emitterRange=\"" + Number(s.range) + "\"";
    if (s.burst)
        xml += " needStartDeadCounter=\"true\" deadCountTime=\"" + Number(s.spread + 0.01f) + "\"";
    xml += ">\n";
    xml += Param("size", s.sizeFrom, s.sizeTo, s.sizeEnd, s.sizeEnd * 1.2f);
    xml += Param("v", s.speedFrom, s.speedTo, s.speedEnd, s.speedEnd * 1.5f);
    xml += Param("spin", -120.0f, 120.0f, -120.0f, 120.0f);
    const char* names[] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i)
    {
        const float a = float((s.colourFrom >> (16 - 8 * i)) & 0xFF), b = float((s.colourTo >> (16 - 8 * i)) & 0xFF);
        xml += Param(names[i], a, a, b, b);
    }
    xml += Param("alpha", s.alphaFrom, s.alphaFrom, 0.0f, 0.0f);
    xml += "    </ParticleSystem>\n";
    return xml;
}

std::string Effect(const std::string& name, const System& s)
{
    return "  <Effect name=\"" + name + "\">\n" + SystemXml(s) + "  </Effect>\n";
}

std::string Effect(const std::string& name, const System& a, const System& b)
{
    return "  <Effect name=\"" + name + "\">\n" + SystemXml(a) + SystemXml(b) + "  </Effect>\n";
}

// Gold sparkles bursting from a point: coins, stars, cups.
System Sparkle(uint32_t from, uint32_t to, int count, float radius, float speed)
{
    System s;
    s.count = count;
    s.life = 0.8f;
    s.rx = s.ry = radius;
    s.speedFrom = speed * 0.6f;
    s.speedTo = speed;
    s.colourFrom = from;
    s.colourTo = to;
    return s;
}

// Bubbles rising from a point or a strip.
System Bubbles(int count, float rx, float ry, float spread, float life)
{
    System s;
    s.texture = "Bubble";
    s.count = count;
    s.life = life;
    s.spread = spread;
    s.additive = false;
    s.rx = rx;
    s.ry = ry;
    s.angle = 90.0f;
    s.range = 30.0f;
    s.speedFrom = 40.0f;
    s.speedTo = 80.0f;
    s.speedEnd = 30.0f;
    s.sizeFrom = 0.25f;
    s.sizeTo = 0.55f;
    s.sizeEnd = 0.45f;
    s.colourFrom = 0xE8F8FF;
    s.colourTo = 0xFFFFFF;
    s.alphaFrom = 230.0f;
    return s;
}

// A soft glow that swells and fades where it starts.
System Glow(uint32_t colour, float sizeFrom, float sizeTo, float life)
{
    System s;
    s.texture = "Glow";
    s.count = 1;
    s.life = life;
    s.lifeVariation = 0.0f;
    s.spread = 0.0f;
    s.rx = s.ry = 0.5f;
    s.speedFrom = s.speedTo = s.speedEnd = 0.0f;
    s.sizeFrom = sizeFrom;
    s.sizeTo = sizeFrom;
    s.sizeEnd = sizeTo;
    s.colourFrom = s.colourTo = colour;
    s.alphaFrom = 220.0f;
    return s;
}

// An expanding ring.
System RingWave(uint32_t colour, float sizeTo, float life)
{
    System s = Glow(colour, 0.2f, sizeTo, life);
    s.texture = "Ring";
    return s;
}

// The engine reads a particle's size as the half width of its quad in pixels. The systems above
// give sizes as multiples of their picture's half size (1 shows the picture as it is drawn); the
// tank's and the hidden-object mode's effects are written in pixels.
float PictureHalfSize(const std::string& texture)
{
    return texture == "Glow" || texture == "Ring" ? 32.0f : 16.0f;
}

System InPixels(System s)
{
    const float half = PictureHalfSize(s.texture);
    s.sizeFrom *= half;
    s.sizeTo *= half;
    s.sizeEnd *= half;
    return s;
}

std::string TankEffect(const std::string& name, const System& s)
{
    return Effect(name, InPixels(s));
}

std::string TankEffect(const std::string& name, const System& a, const System& b)
{
    return Effect(name, InPixels(a), InPixels(b));
}

std::string TankEffects()
{
    const uint32_t gold = 0xFFD040, white = 0xFFFFF0, pearl = 0xF8E0F0, mint = 0xA8FFD8;
    std::string xml = "<Effects version=\"2\">\n";
    // The sponge: foam on the sponge while it wipes, a puff where a blot goes, the glass sparkling
    // when the last blot is gone, and the sparkle under the "All clean" words.
    System foam;
    foam.texture = "Foam";
    foam.count = 24;
    foam.life = 0.9f;
    foam.spread = 0.9f;
    foam.burst = false;
    foam.additive = false;
    foam.rx = 30.0f;
    foam.ry = 22.0f;
    foam.speedFrom = 5.0f;
    foam.speedTo = 20.0f;
    foam.speedEnd = 2.0f;
    foam.sizeFrom = 0.35f;
    foam.sizeTo = 0.7f;
    foam.sizeEnd = 0.5f;
    foam.colourFrom = 0xFFFFFF;
    foam.colourTo = 0xE0F4FF;
    xml += TankEffect("foamOnSponge", foam);
    System puff = foam;
    puff.burst = true;
    puff.spread = 0.05f;
    puff.count = 10;
    puff.rx = puff.ry = 14.0f;
    puff.speedFrom = 20.0f;
    puff.speedTo = 50.0f;
    xml += TankEffect("SpongeClean", puff);
    xml += TankEffect("AllCleanedUp", Sparkle(white, 0x80D8FF, 60, 300.0f, 80.0f), Bubbles(20, 300.0f, 0.0f, 0.6f, 1.6f));
    xml += TankEffect("AllCleanedUpText", Sparkle(gold, white, 30, 90.0f, 40.0f));
    // Experience and money: the star's end at the star bar, the coin's and shell's end at their
    // counters, the money counter's and the results' coins and shells.
    xml += TankEffect("XpStarEnd", Sparkle(0xFFF080, white, 24, 6.0f, 70.0f), Glow(0xFFE060, 0.5f, 1.6f, 0.5f));
    xml += TankEffect("TankCoinEnd", Sparkle(gold, white, 20, 6.0f, 60.0f));
    xml += TankEffect("TankShellEnd", Sparkle(pearl, white, 20, 6.0f, 60.0f));
    xml += TankEffect("NTotalMoney", Sparkle(gold, white, 30, 20.0f, 50.0f));
    xml += TankEffect("Match3StatisticsCoin", Sparkle(gold, white, 16, 8.0f, 50.0f));
    xml += TankEffect("ISpyStatisticsShell", Sparkle(pearl, white, 16, 8.0f, 50.0f));
    xml += TankEffect("GetShell", Sparkle(pearl, white, 24, 8.0f, 70.0f), Glow(0xFFD8F0, 0.5f, 1.4f, 0.45f));
    xml += TankEffect("ShellEff1", Sparkle(pearl, mint, 18, 10.0f, 45.0f));
    // The fan shell shining (its own event, a layer of its shining state): a pearly glow and sparkles.
    xml += TankEffect("ShellShine", Glow(0xFFE8F4, 0.8f, 2.2f, 1.2f), Sparkle(pearl, white, 24, 24.0f, 40.0f));
    // A shell flying to its counter leaves a pearly trail.
    System trail = Sparkle(pearl, white, 30, 5.0f, 20.0f);
    trail.burst = false;
    trail.spread = 0.6f;
    trail.life = 0.6f;
    xml += TankEffect("ShellTrace", trail);
    // The tank name panel's cups: the thumb of each cup won appears in a burst of its metal.
    xml += TankEffect("ThumbAppear1", Sparkle(0xD88A3A, white, 30, 20.0f, 70.0f), Glow(0xE8A050, 0.6f, 2.0f, 0.6f));
    xml += TankEffect("ThumbAppear2", Sparkle(0xD8E0E8, white, 36, 20.0f, 75.0f), Glow(0xF0F4F8, 0.6f, 2.0f, 0.6f));
    xml += TankEffect("ThumbAppear3", Sparkle(gold, white, 44, 20.0f, 80.0f), Glow(0xFFE060, 0.6f, 2.2f, 0.6f));
    // The logo's collect sparkle, the glow of a tank that can be bought, the bonus level's bubbles.
    xml += TankEffect("LogoCollect", Sparkle(gold, white, 40, 60.0f, 50.0f));
    xml += TankEffect("TankBuyGlow", Glow(0xFFF0A0, 1.0f, 2.4f, 1.2f), Sparkle(gold, white, 12, 40.0f, 20.0f));
    xml += TankEffect("TimerBubbles", Bubbles(12, 20.0f, 8.0f, 0.5f, 1.2f));
    for (int i = 0; i < 4; ++i)
        xml += TankEffect("BonusBubble" + std::to_string(i), Bubbles(6 + 3 * i, 10.0f + 8.0f * i, 6.0f, 0.4f, 1.4f));
    // A click in the water: a ring and a splash of light on the glass; with the water shader a ring
    // drawn into the distortion target, whose slope and whose red and green away from mid grey bend
    // the picture.
    System ring = RingWave(0xE8F8FF, 2.5f, 0.9f);
    ring.alphaFrom = 255.0f;
    System splash = Glow(0xC8E8FF, 0.8f, 1.8f, 0.6f);
    splash.alphaFrom = 150.0f;
    xml += TankEffect("Ripple", ring, splash);
    // The water program reads these rings' coverage from their blue, 0x80 times the coverage in its
    // target without alpha (shaders/Ripple.psh.glsl): a change of this colour changes it there too.
    System wave = RingWave(0xB0B080, 3.0f, 0.9f);
    wave.additive = false;
    xml += TankEffect("RippleNormalMove", wave);
    xml += "</Effects>\n";
    return xml;
}

// The hidden-object mode's effects, in pixels like the tank's.
std::string ISpyEffect(const std::string& name, const System& s)
{
    return Effect(name, InPixels(s));
}

std::string ISpyEffect(const std::string& name, const System& a, const System& b)
{
    return Effect(name, InPixels(a), InPixels(b));
}

std::string ISpyEffects()
{
    const uint32_t gold = 0xFFD040, white = 0xFFFFF0, aqua = 0x80E0FF;
    std::string xml = "<Effects version=\"2\">\n";
    // Hints: the hint button's shelf sparkle, the circle over the hinted item, the press and the
    // refill of the button, and the timed hint's little sparkles on an item.
    // The hint's flight is a stream the hint moves along its curve: the sparkles it leaves behind
    // stay where they were born and fade, a trail from the button to the item, until the hint
    // lands and ends it.
    System sleif = Sparkle(aqua, white, 60, 6.0f, 25.0f);
    sleif.burst = false;
    sleif.life = 0.7f;
    sleif.spread = 0.7f;
    sleif.sizeFrom = 0.7f;
    sleif.sizeTo = 1.1f;
    sleif.sizeEnd = 0.3f;
    xml += ISpyEffect("HintSleif", sleif);
    xml += ISpyEffect("HintShow", RingWave(0xFFF0A0, 3.0f, 1.2f), Sparkle(gold, white, 30, 40.0f, 30.0f));
    xml += ISpyEffect("HintPressed", Sparkle(aqua, white, 24, 12.0f, 60.0f));
    xml += ISpyEffect("HintRefill", Glow(0x80E0FF, 0.6f, 1.8f, 0.7f), Sparkle(aqua, white, 20, 16.0f, 40.0f));
    // The timed hint's glints linger on the item a moment, born over its first half second.
    System timed = Sparkle(gold, white, 6, 2.0f, 12.0f);
    timed.life = 1.6f;
    timed.spread = 0.5f;
    timed.sizeFrom = 0.6f;
    timed.sizeTo = 0.9f;
    xml += ISpyEffect("TimedHint", timed);
    timed.count = 4;
    timed.colourFrom = aqua;
    xml += ISpyEffect("TimedHint2", timed);
    // Items: a found item, a miss, the list's stripe and its focus, the bubbles an item rises with.
    xml += ISpyEffect("GetItem", Sparkle(gold, white, 36, 10.0f, 90.0f), Glow(0xFFF0C0, 0.6f, 1.8f, 0.5f));
    System miss = Sparkle(0xFF6040, 0xFFC0A0, 14, 4.0f, 50.0f);
    miss.life = 0.5f;
    xml += ISpyEffect("ISpyMissClick", miss);
    System stripe = Sparkle(gold, white, 24, 80.0f, 15.0f);
    stripe.ry = 0.0f;
    stripe.angle = 90.0f;
    stripe.range = 60.0f;
    xml += ISpyEffect("StringStripe", stripe);
    xml += ISpyEffect("ItemFocus", Glow(0xFFF0A0, 0.8f, 1.6f, 0.6f));
    xml += ISpyEffect("ItemTutFocus", Glow(0xA0F0FF, 0.8f, 1.8f, 0.8f));
    xml += ISpyEffect("Bubbles", Bubbles(14, 12.0f, 12.0f, 0.3f, 1.3f));
    // Streams their owners end: a glow on a thing while the pointer rests on it, and glints on the
    // hint button while the tutorial's step about it shows.
    System hover = Glow(0xFFF0A0, 1.1f, 1.4f, 0.8f);
    hover.count = 3;
    hover.spread = 0.8f;
    hover.burst = false;
    xml += ISpyEffect("ItemHoverGlow", hover);
    System glints = Sparkle(aqua, white, 12, 34.0f, 18.0f);
    glints.spread = 0.8f;
    glints.burst = false;
    xml += ISpyEffect("HintButtonGlints", glints);
    // The same glints where the shell tutorial's arrow stands (the game moves them with the arrow).
    xml += ISpyEffect("arrow", glints);
    // The diver's rescue: his rope's rings and the sparkle when he is found or chosen.
    xml += ISpyEffect("DiverFound", Sparkle(gold, white, 40, 16.0f, 80.0f), Bubbles(10, 12.0f, 6.0f, 0.3f, 1.2f));
    // The diver whose turn it is shows for the whole turn: a halo of glints about his number and
    // the bubbles he breathes out, streams that his find ends.
    System halo = Sparkle(aqua, white, 10, 13.0f, 10.0f);
    halo.spread = 0.8f;
    halo.burst = false;
    System breath = Bubbles(4, 5.0f, 3.0f, 1.2f, 1.4f);
    breath.speedFrom = 12.0f;
    breath.speedTo = 22.0f;
    breath.speedEnd = 8.0f;
    breath.burst = false;
    xml += ISpyEffect("DiverSelected", halo, breath);
    xml += ISpyEffect("DiverToFound", RingWave(0xFFE080, 2.4f, 0.8f));
    xml += ISpyEffect("DiverToSelect", RingWave(0x80E0FF, 2.0f, 0.8f));
    xml += "</Effects>\n";
    return xml;
}
} // namespace

void WriteParticleEffects(Output& out)
{
    WritePng(out, "textures/particles/Bubble", Bubble(32));
    WritePng(out, "textures/particles/Foam", Blob(32, 1.6f));
    WritePng(out, "textures/particles/Glow", Blob(64, 1.0f));
    WritePng(out, "textures/particles/Ring", Ring(64));
    out.Write("effects/TankEffects.xml", TankEffects());
    out.Write("effects/ISpyEffects.xml", ISpyEffects());
}
} // namespace Content
