// The pictures and texts of the tank screen's counters, experience bar, rank star and button
// panels, written as pictures of the common group (uploaded at start) with hit masks.
#include "Catalogue.h"
#include "ContentKit.h"
#include "PictureText.h"

#include <algorithm>

#include <cmath>
#include <functional>

namespace Content
{
namespace
{
typedef std::function<float(float, float)> Shape;

float Coverage(float distance)
{
    return std::max(0.0f, std::min(1.0f, 0.5f - distance));
}

Shape Circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape RoundedBox(float x0, float y0, float x1, float y1, float radius)
{
    return [=](float x, float y)
    {
        const float dx = std::max(std::max(x0 + radius - x, x - (x1 - radius)), 0.0f);
        const float dy = std::max(std::max(y0 + radius - y, y - (y1 - radius)), 0.0f);
        const float inside = std::min(std::max(std::max(x0 - x, x - x1), std::max(y0 - y, y - y1)), 0.0f);
        return std::hypot(dx, dy) - radius + inside;
    };
}

// A five-pointed star of the outer and inner radius.
Shape Star(float cx, float cy, float outer, float inner)
{
    return [=](float x, float y)
    {
        const float angle = std::atan2(y - cy, x - cx) + float(M_PI) / 2.0f;
        const float sector = float(M_PI) * 2.0f / 5.0f;
        float a = std::fmod(angle + 100.0f * sector, sector) / sector;
        a = std::fabs(a - 0.5f) * 2.0f;
        const float radius = inner + (outer - inner) * a * a;
        return std::hypot(x - cx, y - cy) - radius;
    };
}

// Fills the shape with a vertical shade from top to bottom and a rim.
void Paint(Picture& p, const Shape& shape, uint32_t top, uint32_t bottom, uint32_t rim, float rimWidth)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float d = shape(fx, fy);
            const uint32_t fill = Mix(top, bottom, fy / float(p.height));
            p.Blend(x, y, rim, Coverage(d));
            p.Blend(x, y, fill, Coverage(d + rimWidth));
        }
}

void Gloss(Picture& p, const Shape& shape)
{
    for (int y = 0; y < p.height / 2; ++y)
        for (int x = 0; x < p.width; ++x)
            p.Blend(x, y, 0x50FFFFFFu, Coverage(shape(float(x) + 0.5f, float(y) + 0.5f) + 4.0f) * 0.8f);
}

Picture Shell(int size)
{
    Picture p(size, size);
    const float c = size / 2.0f;
    Paint(
        p, [=](float x, float y) { return std::max(Circle(c, c + 3.0f, c - 2.0f)(x, y), y - (size - 3.0f)); },
        0xFFF8D8E0u, 0xFFE090A8u, 0xFF6A2A40u, 1.5f);
    for (int ray = -2; ray <= 2; ++ray)
        for (int y = 4; y < size - 3; ++y)
        {
            const float x = c + float(ray) * (float(size - 3 - y) / float(size)) * c * 0.7f;
            p.Blend(int(x), y, 0xA06A2A40u, 0.8f);
        }
    return p;
}

// A faced button (Up, Over, Down, Inactive) with an icon drawn over the face.
void FacedButton(std::vector<std::pair<std::string, Picture>>& out, const std::string& base, int w, int h,
                 uint32_t color, const std::function<void(Picture&)>& icon)
{
    const char* faces[4] = {"Up", "Over", "Down", "Inactive"};
    const uint32_t shades[4] = {color, Mix(color, 0xFFFFFFFFu, 0.3f), Mix(color, 0xFF000000u, 0.3f),
                                Mix(color, 0xFF808080u, 0.8f)};
    for (int i = 0; i < 4; ++i)
    {
        Picture p(w, h);
        const Shape face = RoundedBox(2.0f, 2.0f, float(w) - 2.0f, float(h) - 2.0f, float(std::min(w, h)) / 3.0f);
        Paint(p, face, Mix(shades[i], 0xFFFFFFFFu, 0.2f), Mix(shades[i], 0xFF000000u, 0.25f), 0xFF0A1A2Au, 2.0f);
        Gloss(p, face);
        icon(p);
        out.push_back({base + faces[i], p});
    }
}

void Icon(Picture& p, const Shape& shape, uint32_t color)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.Blend(x, y, color, Coverage(shape(float(x) + 0.5f, float(y) + 0.5f)));
}

// An icon in relief: a soft shadow below it (unless told not to), a dark rim, and a fill from a
// light top to the colour's darker bottom.
void ShadedIcon(Picture& p, const Shape& shape, uint32_t color, bool shadow = true)
{
    float top = 1e9f, bottom = -1e9f;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (shape(float(x) + 0.5f, float(y) + 0.5f) < 0.0f)
            {
                top = std::min(top, float(y));
                bottom = std::max(bottom, float(y));
            }
    const float h = std::max(1.0f, bottom - top);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            if (shadow)
                p.Blend(x, y, 0xFF000000u, Coverage(shape(fx - 1.5f, fy - 2.5f) - 1.0f) * 0.45f);
            const float d = shape(fx, fy);
            const float t = std::min(1.0f, std::max(0.0f, (fy - top) / h));
            p.Blend(x, y, 0xFF0A1A2Au, Coverage(d - 1.0f));
            p.Blend(x, y, Mix(Mix(color, 0xFFFFFFFFu, 0.5f), Mix(color, 0xFF000000u, 0.25f), t), Coverage(d));
        }
}

// The round tank-interface button: background disc, main picture, soft shadow.
void InterfaceButton(std::vector<std::pair<std::string, Picture>>& out, const std::string& base, uint32_t color,
                     const Shape& icon)
{
    const int size = 64;
    Picture background(size, size), main(size, size), shadow(size, size);
    Paint(background, Circle(32, 32, 30), Mix(color, 0xFFFFFFFFu, 0.35f), Mix(color, 0xFF000000u, 0.3f), 0xFF0A1A2Au,
          2.5f);
    Gloss(background, Circle(32, 32, 30));
    ShadedIcon(main, icon, 0xFFFFF4D0u, false);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            shadow.Blend(x, y, 0x80000000u, Coverage(icon(float(x) - 2.5f, float(y) - 3.5f) - 1.5f));
    out.push_back({base + "Background", background});
    out.push_back({base + "Main", main});
    out.push_back({base + "Shadow", shadow});
}

// The word under a bubble button's icon: white with a dark rim, shrunk to fit the bubble.
void BubbleLabel(Picture& p, const std::string& label)
{
    TextStyle style;
    style.size = std::max(10, p.width / 7);
    style.top = 0xFFFFFFFFu;
    style.bottom = 0xFFFFF4D0u;
    style.rim = 0xFF0A1A2Au;
    style.rimWidth = 1.8f;
    style.shadowShift = 1.0f;
    style.shadowSoftness = 1.0f;
    PaintText(p, label, p.width / 2.0f, p.height * 0.72f, style, int(p.width * 0.82f));
}

// The glass bubble button: background (up and over), glass and caption: the icon, and with a
// label its word under the icon, which then stands a little higher.
void BubbleButton(std::vector<std::pair<std::string, Picture>>& out, const std::string& base, int size, uint32_t color,
                  const Shape& icon, const std::string& label = std::string())
{
    const float lift = label.empty() ? 0.0f : size * 0.12f;
    const Shape caption = [icon, lift](float x, float y) { return icon(x, y + lift); };
    const float c = size / 2.0f;
    Picture up(size, size), over(size, size), glass(size, size), text(size, size);
    Paint(up, Circle(c, c, c - 2.0f), Mix(color, 0xFF000000u, 0.1f), Mix(color, 0xFF000000u, 0.5f), 0xFF0A1A2Au, 2.0f);
    Paint(over, Circle(c, c, c - 2.0f), Mix(color, 0xFFFFFFFFu, 0.3f), color, 0xFF0A1A2Au, 2.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float d = Circle(c, c, c - 2.0f)(fx, fy);
            glass.Blend(x, y, 0x30FFFFFFu, Coverage(d));
            glass.Blend(x, y, 0x70FFFFFFu, Coverage(Circle(c - c * 0.3f, c - c * 0.35f, c * 0.25f)(fx, fy)));
            glass.Blend(x, y, 0xC0FFFFFFu, Coverage(std::fabs(d + 1.5f) - 1.0f));
        }
    ShadedIcon(text, caption, 0xFFFFF4D0u);
    if (!label.empty())
        BubbleLabel(text, label);
    out.push_back({base + "UpBackground", up});
    out.push_back({base + "OverBackground", over});
    out.push_back({base + "UpGlass", glass});
    out.push_back({base + "UpText", text});
}

Shape Union(const Shape& a, const Shape& b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// The letters of the game's name, BRINEMOOR, in the bold face: a golden front and the blue base
// layer under it, which shows as a rim round the letter.
std::vector<std::pair<std::string, Picture>> LogoLetters()
{
    std::vector<std::pair<std::string, Picture>> out;
    for (const char letter : std::string("BRINEMO"))
    {
        const std::string text(1, letter);
        Picture front(52, 64), base(52, 64);
        TextStyle face;
        face.size = 54;
        face.top = 0xFFFFF6A8u;
        face.bottom = 0xFFE07A18u;
        face.rim = 0xFF5A2A05u;
        face.rimWidth = 1.5f;
        face.shadow = 0;
        PaintText(front, text, 26.0f, 32.0f, face);
        TextStyle under = face;
        under.top = 0xFF2A8AC8u;
        under.bottom = 0xFF0A3A60u;
        under.rim = 0xFF04182Au;
        under.rimWidth = 4.5f;
        under.shadow = 0x90000000u;
        under.shadowShift = 2.0f;
        under.shadowSoftness = 2.0f;
        PaintText(base, text, 26.0f, 32.0f, under);
        out.push_back({std::string("LogoLetter") + letter, front});
        out.push_back({std::string("LogoLetterBase") + letter, base});
    }
    return out;
}

std::vector<std::pair<std::string, Picture>> Pictures()
{
    std::vector<std::pair<std::string, Picture>> out;
    // The money counter: a board with the coin, the shells icon beside it.
    Picture board(260, 56);
    Paint(board, RoundedBox(1, 1, 259, 55, 18), 0xF0205078u, 0xF0102A44u, 0xFFD8B040u, 2.5f);
    out.push_back({"MoneyPanelBackground", board});
    // The coin is the hidden-object counter's "CoinWithShade".
    out.push_back({"JewelryShell", Shell(36)});
    // The experience bar: a trough and the three-part fill (6, 190, 6).
    Picture trough(220, 24), fill(202, 16);
    Paint(trough, RoundedBox(1, 1, 219, 23, 10), 0xF0102A44u, 0xF0203A58u, 0xFF6CB8F0u, 2.0f);
    Paint(fill, RoundedBox(0, 0, 202, 16, 7), 0xFF9CF07Au, 0xFF2E9A3Eu, 0xFF0B2A10u, 1.0f);
    out.push_back({"ExperienceBarBottom", trough});
    out.push_back({"ExperienceBarProgress", fill});
    // The rank star and the small star of the gain texts.
    Picture star(48, 48), smallStar(18, 18);
    Paint(star, Star(24, 25, 23, 11), 0xFFFFF08Au, 0xFFE0A020u, 0xFF5A3A05u, 2.0f);
    Paint(smallStar, Star(9, 9.5f, 8.5f, 4), 0xFFFFF08Au, 0xFFE0A020u, 0xFF5A3A05u, 1.0f);
    out.push_back({"ExperiencePanelStar", star});
    out.push_back({"SpongePanelSmallXpStar", smallStar});
    // The tank-interface buttons: backgrounds (a framed picture), design (a box), store (a bag).
    const Shape frame = RoundedBox(16, 18, 48, 46, 3);
    const Shape inner = RoundedBox(20, 22, 44, 42, 2);
    const Shape hill = Circle(26, 44, 9);
    InterfaceButton(out, "TankBackgroundsButton", 0xFF3A7AC0u,
                    [=](float x, float y)
                    { return std::min(std::max(frame(x, y), -inner(x, y)), std::max(hill(x, y), inner(x, y))); });
    InterfaceButton(out, "TankDesignButton", 0xFF3AA070u, RoundedBox(18, 22, 46, 46, 4));
    InterfaceButton(out, "TankStoreButton", 0xFFC0803Au, Union(RoundedBox(18, 26, 46, 48, 5), Circle(32, 24, 8)));
    Picture light(64, 64);
    Icon(light, Circle(32, 32, 26), 0x90FFF4B0u);
    out.push_back({"TankStoreButtonLight", light});
    // The usual buttons: trophies (a cup), main menu (three lines), eye, free coin.
    FacedButton(out, "TankTrophiesButton", 56, 56, 0xFF8A5AC0u,
                [](Picture& p) { ShadedIcon(p, Union(Circle(28, 24, 11), RoundedBox(23, 32, 33, 44, 2)), 0xFFF2C94Cu); });
    // The main menu button is the hidden-object screen's "ButtonMainMenu".
    FacedButton(out, "TankEyeButton", 56, 56, 0xFF2A8A8Au,
                [](Picture& p)
                {
                    Icon(
                        p, [](float x, float y) { return std::hypot((x - 28.0f) / 1.8f, y - 28.0f) - 8.0f; },
                        0xFFFFFFFFu);
                    Icon(p, Circle(28, 28, 5), 0xFF102030u);
                });
    FacedButton(out, "FreeCoinButtonBase", 56, 56, 0xFFC09A2Au,
                [](Picture& p)
                {
                    ShadedIcon(p, Circle(28, 28, 13), 0xFFFFD040u);
                    ShadedIcon(p, RoundedBox(25, 20, 31, 36, 2), 0xFFC08A10u, false);
                });
    // The glass bubble buttons: play (a triangle), start (a triangle too), trophies, options (a cog), encyclopedia.
    const Shape triangle = [](float x, float y)
    { return std::max(std::max(34.0f - x, (x - 34.0f) * 0.5f + std::fabs(y - 48.0f) - 14.0f), x - 62.0f); };
    BubbleButton(out, "PlayBubble", 96, 0xFF2E9A3Eu, triangle);
    BubbleButton(out, "StartBubble", 128, 0xFF2A6AC0u,
                 [](float x, float y)
                 { return std::max(48.0f - x, (x - 48.0f) * 0.62f + std::fabs(y - 64.0f) - 24.0f); }, "Play");
    BubbleButton(out, "TrophiesBubble", 80, 0xFF8A5AC0u, Union(Circle(40, 34, 14), RoundedBox(34, 44, 46, 60, 2)),
                 "Trophies");
    BubbleButton(out, "OptionsBubble", 80, 0xFF3A7AC0u,
                 [](float x, float y)
                 {
                     const float a = std::atan2(y - 40.0f, x - 40.0f);
                     return std::hypot(x - 40.0f, y - 40.0f) - (14.0f + 4.0f * (std::cos(8.0f * a) > 0 ? 1.0f : 0.0f));
                 },
                 "Options");
    // The main menu's other bubbles: the encyclopedia (an open book), more games (three dots), the
    // screensaver (a moon), the extras (a star) and the bonus levels (a plus); the exit button (a
    // door) and the plate under the bubbles.
    BubbleButton(out, "FishipediaBubble", 80, 0xFF2E8A7Au, Union(RoundedBox(22, 28, 39, 52, 2), RoundedBox(41, 28, 58, 52, 2)),
                 "Fish book");
    // The tank screen's encyclopedia button, in the column on the right: the same open book.
    BubbleButton(out, "TankFishipediaBubble", 64, 0xFF2E8A7Au,
                 Union(RoundedBox(17, 22, 31, 42, 2), RoundedBox(33, 22, 47, 42, 2)));
    BubbleButton(out, "MoreGamesBubble", 80, 0xFFC07A2Au,
                 Union(Union(Circle(28, 40, 5), Circle(40, 40, 5)), Circle(52, 40, 5)), "More games");
    BubbleButton(out, "ScreensaverBubble", 80, 0xFF4A4AA0u,
                 [](float x, float y) { return std::max(Circle(40, 40, 14)(x, y), -Circle(47, 35, 12)(x, y)); },
                 "Screensaver");
    BubbleButton(out, "ExtrasBubble", 80, 0xFFA04A8Au, Star(40, 40, 15, 7), "Extras");
    BubbleButton(out, "BonusesBubble", 80, 0xFF3A9A4Au,
                 Union(RoundedBox(36, 26, 44, 54, 2), RoundedBox(26, 36, 54, 44, 2)), "Bonus levels");
    FacedButton(out, "MainMenuExitButton", 96, 40, 0xFFB04030u,
                [](Picture& p)
                {
                    // A door standing open, with its knob, and the word beside it.
                    ShadedIcon(p, RoundedBox(12, 7, 34, 33, 2), 0xFF6A3A20u);
                    ShadedIcon(p, RoundedBox(15, 10, 31, 31, 1), 0xFFF2E0C0u, false);
                    ShadedIcon(p, Circle(25, 21, 1.6f), 0xFFC08A10u, false);
                    TextStyle word;
                    word.size = 15;
                    word.rim = 0xFF3A0A04u;
                    word.rimWidth = 1.8f;
                    word.shadowShift = 1.0f;
                    word.shadowSoftness = 1.0f;
                    PaintText(p, "Quit", 63.0f, 20.0f, word, 52);
                });
    {
        Picture plate(680, 120);
        Paint(plate, RoundedBox(2.0f, 2.0f, 678.0f, 118.0f, 40.0f), 0x90204A6Au, 0x90102A40u, 0xC0A0D0F0u, 2.0f);
        out.emplace_back("MainMenuButtonsBack", plate);
    }
    // The trophies popup over the tank: its two page tabs with their backs, and the coin and shell
    // of its statistics rows.
    FacedButton(out, "AchievementsAchievePage", 120, 36, 0xFF8A5AC0u,
                [](Picture& p) { Icon(p, Star(60, 18, 12, 6), 0xFFF2C94Cu); });
    FacedButton(
        out, "AchievementsStatsPage", 120, 36, 0xFF3A7AC0u,
        [](Picture& p)
        {
            for (int i = 0; i < 3; ++i)
                Icon(p, RoundedBox(48.0f + 9.0f * float(i), 26.0f - 6.0f * float(i), 54.0f + 9.0f * float(i), 30, 1),
                     0xFFFFFFFFu);
        });
    for (const char* back : {"AchievementsAchievePageBack", "AchievementsStatsPageBack"})
    {
        Picture plate(128, 44);
        Paint(plate, RoundedBox(1, 1, 127, 43, 12), 0xC0203A58u, 0xC0102A44u, 0xFFD8B040u, 2.0f);
        out.push_back({back, plate});
    }
    Picture trophyCoin(24, 24);
    Paint(trophyCoin, Circle(12, 12, 10.5f), 0xFFFFE08Au, 0xFFD8A030u, 0xFF6A4A08u, 1.5f);
    out.push_back({"TrophiesCoin", trophyCoin});
    out.push_back({"JewelryPanelShell", Shell(24)});
    // The game's logo: its letters, the bubble ring and the water bubble, the small aquarium
    // with its fish, and the shadow under it all.
    for (const auto& letter : LogoLetters())
        out.push_back(letter);
    Picture ring(64, 64), bubble(32, 32), shadow(128, 24);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float d = std::hypot(float(x) + 0.5f - 32.0f, float(y) + 0.5f - 32.0f);
            ring.Blend(x, y, 0xC0E8F8FFu, Coverage(std::fabs(d - 28.0f) - 1.5f));
            ring.Blend(x, y, 0x30E8F8FFu, Coverage(d - 28.0f));
        }
    Paint(bubble, Circle(16, 16, 14), 0x60FFFFFFu, 0x20FFFFFFu, 0xE0FFFFFFu, 1.5f);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 128; ++x)
            shadow.Blend(x, y, 0xFF000000u,
                         0.35f *
                             std::max(0.0f, 1.0f - std::hypot((float(x) - 64.0f) / 64.0f, (float(y) - 12.0f) / 12.0f)));
    out.push_back({"BubbleBigAlpha", ring});
    out.push_back({"LogoBubble", bubble});
    out.push_back({"LogoShadow", shadow});
    Picture glass(96, 64), rim(96, 64), body(40, 22), tail(16, 18), eye(10, 10);
    Paint(glass, RoundedBox(2, 2, 94, 62, 6), 0x6080D0F0u, 0xA0305878u, 0xC0E0F0FFu, 2.0f);
    Icon(
        rim, [](float x, float y) { return std::fabs(RoundedBox(2, 2, 94, 62, 6)(x, y)) - 2.0f; }, 0xFFD8B040u);
    Paint(
        body, [](float x, float y) { return std::hypot((x - 20.0f) / 19.0f, (y - 11.0f) / 10.0f) * 10.0f - 10.0f; },
        0xFFFFA040u, 0xFFE05020u, 0xFF5A2008u, 1.0f);
    Paint(
        tail, [](float x, float y) { return std::max(x - 15.0f, std::fabs(y - 9.0f) - x * 0.6f); }, 0xFFFFA040u,
        0xFFE05020u, 0xFF5A2008u, 1.0f);
    Icon(eye, Circle(5, 5, 2.5f), 0xFF102030u);
    out.push_back({"LogoTankGlass", glass});
    out.push_back({"LogoTankRim", rim});
    // The other games' banners: a fish in a bowl for the game's home, three stars for more games.
    FacedButton(out, "PrequelHome", 200, 64, 0xFF2A7AB0u,
                [](Picture& p)
                {
                    Icon(p, Circle(100, 32, 22), 0x60FFFFFFu);
                    Icon(p, Union(Circle(96, 32, 10), Star(112, 32, 8, 3)), 0xFFFF9A30u);
                    Icon(p, Circle(92, 35, 2), 0xFF102030u);
                });
    FacedButton(out, "PrequelMoreGames", 200, 64, 0xFF8A4AB0u,
                [](Picture& p)
                {
                    for (int i = 0; i < 3; ++i)
                        Icon(p, Star(64.0f + 36.0f * float(i), 32, 14, 6), 0xFFFFE070u);
                });
    out.push_back({"LogoFishBody", body});
    out.push_back({"LogoFishTail", tail});
    out.push_back({"LogoFishEye", eye});
    return out;
}
} // namespace

const std::vector<TextSpec>& TankPanelTexts()
{
    static const std::vector<TextSpec> texts = {
        {"TankMoneyNumber", "font=Floraless18_gold align=center valign=center", ""},
        {"TankShellsNumber", "font=Floraless18_gold align=center valign=center", ""},
        {"TankExperienceNumber", "font=Floraless14_gold align=center valign=center", ""},
        {"TankRankNumber", "font=Floraless15_white align=center valign=center", ""},
        // The tank name panel's fish count (its right edge at its point) and the tank's name
        // (centred on its point), both hanging from the point; the chooser's tank numbers,
        // centred on their buttons in the font of the button's face.
        {"TankNameFishCount", "font=Floraless13_blue align=right valign=baseline", ""},
        {"TankNameName", "font=Floraless15_white align=center valign=baseline", ""},
        {"ChooserTankNumberUp", "font=Floraless15_white align=center valign=center", ""},
        {"ChooserTankNumberOver", "font=Floraless14_gold align=center valign=center", ""},
        {"ChooserTankNumberDown", "font=Floraless13_blue align=center valign=center", ""},
        {"XpStar_Experience", "font=Floraless18_gold align=center valign=center", ""},
        {"TankWelcomeName", "font=Floraless22_yellow align=right valign=center", ""},
        {"TankWelcomeTo", "font=Floraless22_white align=left valign=center", ", welcome to Brinemoor!"},
        {"TankClickHere", "font=Floraless15_white align=center valign=center", "Not you? Click here."},
        // The button column's tooltips.
        {"TankBackgroundsTooltip", "font=Floraless15_white align=center valign=center", "Backgrounds"},
        {"TankBoxTooltip", "font=Floraless15_white align=center valign=center", "Design your tank"},
        {"TankStoreTooltip", "font=Floraless15_white align=center valign=center", "Store"},
        {"TankAchieveTooltip", "font=Floraless15_white align=center valign=center", "Trophies"},
        {"TankMenuTooltip", "font=Floraless15_white align=center valign=center", "Main menu"},
        // The panels' tooltips; the values between # are set while the pointer rests.
        {"TankMoneyTooltip", "font=Floraless15_white align=center valign=center", "Coins"},
        {"TankShellsTooltip", "font=Floraless15_white align=center valign=center", "Shells"},
        {"TankExpTooltip", "font=Floraless15_white align=center valign=center",
         "#temp:ExpNeeded# experience to rank #temp:NextLevel#"},
        {"TankMyTanksTooltip", "font=Floraless15_white align=center valign=center", "My tanks"},
        {"TankCursorTooltip", "font=Floraless15_white align=center valign=center", "Hand"},
        {"TankFoodTooltip", "font=Floraless15_white align=center valign=center", "Feed the fish"},
        {"TankLandingNetTooltip", "font=Floraless15_white align=center valign=center", "Landing net"},
        {"TankMoveTooltip", "font=Floraless15_white align=center valign=center", "Move decorations"},
        {"TankSpongeTooltip", "font=Floraless15_white align=center valign=center", "Clean the glass"},
        {"TankPlayTooltip", "font=Floraless15_white align=center valign=center", "Play"},
        {"EyeTooltip", "font=Floraless15_white align=center valign=center", "Hide the panels"},
        {"FreeCoinButtonTooltip", "font=Floraless15_white align=center valign=center", "Free coins"},
        {"TooltipFishIcon", "font=Floraless15_white align=center valign=center",
         "#temp:CurFishes# of #temp:MaxFishes# fish\nA cup makes room for more"},
        {"TooltipFishIconEnd", "font=Floraless15_white align=center valign=center",
         "#temp:CurFishes# of #temp:MaxFishes# fish"},
        {"TankPulchTooltip1", "font=Floraless15_white align=center valign=center",
         "Beauty #temp:PulchCurrent# of #temp:PulchMax# for the next cup"},
        {"TankPulchTooltip2", "font=Floraless15_white align=center valign=center", "Beauty #temp:PulchCurrent#"},
        {"TooltipCup", "font=Floraless15_white align=center valign=center", "The cups this tank has won"},
        {"TooltipChooseMoveTank", "font=Floraless15_white align=center valign=center",
         "Opens at rank #temp:ChooseMove#"},
        {"ExitPopup_Question", "font=Floraless15_white align=center", "Leave Brinemoor?"},
        {"TankXpTextTutorial", "font=Floraless15_white align=center valign=center", "Experience: click to collect"},
        {"RenameTankPopup_Title", "font=Floraless22_yellow align=center", "Name your tank"},
        // The decoration sale questions.
        {"QuestionSellBeauty_realy", "font=Floraless15_white align=center",
         "Sell #temp:SellName# for #temp:SellCoin# coins?\nBeauty #temp:SellPulch#"},
        {"QuestionSellBeauty_net", "font=Floraless15_white align=center",
         "Sell this decoration?\nYour tank will lose its cup."},
        {"QuestionSellBeauty_invent", "font=Floraless15_white align=center",
         "Your tank will lose its cup.\nLeave the inventory anyway?"},
    };
    return texts;
}

void WriteTankPanelPictures(Output& out)
{
    for (const auto& picture : Pictures())
    {
        const std::string path = "textures/gui/tankpanels/" + picture.first;
        WritePng(out, path, picture.second);
        TextureEntries().push_back({picture.first, path, "Common", true});
    }
}
} // namespace Content
