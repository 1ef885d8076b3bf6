// The popups' own pictures: the options popup's back, its small aquarium and the grass in front
// of it, the tooltips' and achievement boards' board and arrow. Separate PNG files of the group "Popups".
#include "Catalogue.h"
#include "ContentKit.h"
#include "PictureText.h"

#include <algorithm>

#include <cmath>
#include <string>
#include <utility>

namespace Content
{
namespace
{
// A rounded board with a vertical gradient, a little noise and a rim.
Picture Board(int w, int h, uint32_t top, uint32_t bottom, uint32_t rim, float radius, uint32_t seed)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float d = RoundedBox(x + 0.5f, y + 0.5f, 3, 3, float(w - 3), float(h - 3), radius);
            if (d > 1.0f)
                continue;
            const float noise = ValueNoise(seed, float(x), float(y), 24.0f) * 0.12f;
            const uint32_t fill = Mix(top, bottom, std::min(1.0f, std::max(0.0f, float(y) / float(h) + noise)));
            p.Blend(x, y, fill, std::min(1.0f, 1.0f - d));
            if (std::fabs(d + 1.5f) < 1.5f)
                p.Blend(x, y, rim, 1.0f - std::fabs(d + 1.5f) / 1.5f);
        }
    return p;
}

Picture Aquarium(int w, int h)
{
    Picture p = Board(w, h, 0xFF3AA8D8u, 0xFF0A3A68u, 0xFFD8B040u, 10.0f, 61);
    // Sand along the bottom, light rays from the top.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (p.At(x, y)[3] == 0)
                continue;
            const float sandLine = float(h) - 18.0f + 5.0f * std::sin(float(x) * 0.07f);
            if (float(y) > sandLine && y < h - 4)
                p.Blend(x, y, 0xFFD8C088u, 0.9f);
            const float ray = std::sin(float(x) * 0.09f + float(y) * 0.03f);
            if (ray > 0.85f && float(y) < sandLine)
                p.Blend(x, y, 0xFFFFFFFFu, (ray - 0.85f) * 1.2f * (1.0f - float(y) / float(h)));
        }
    return p;
}

Picture Grass(int w, int h)
{
    Picture p(w, h);
    Random random(73);
    for (int blade = 0; blade < 7; ++blade)
    {
        const float root = 4.0f + float(blade) * float(w - 8) / 6.0f;
        const float height = float(h) * (0.55f + 0.45f * random.Unit());
        const float bend = (random.Unit() - 0.5f) * 14.0f;
        for (int y = 0; y < h; ++y)
        {
            const float t = float(h - 1 - y) / height;
            if (t > 1.0f)
                continue;
            const float cx = root + bend * t * t;
            const float half = 2.6f * (1.0f - t) + 0.4f;
            for (int x = 0; x < w; ++x)
            {
                const float d = std::fabs(float(x) + 0.5f - cx) - half;
                if (d < 1.0f)
                    p.Blend(x, y, Mix(0xFF1E7A2Eu, 0xFF7CE05Au, t), std::min(1.0f, 1.0f - d));
            }
        }
    }
    return p;
}

// Cuts a see-through window (rows counted from the top) with a soft edge and a rim into a picture.
void Window(Picture& p, int x0, int y0, int x1, int y1, uint32_t rim)
{
    for (int y = std::max(0, y0 - 3); y < std::min(p.height, y1 + 3); ++y)
        for (int x = std::max(0, x0 - 3); x < std::min(p.width, x1 + 3); ++x)
        {
            const float d = RoundedBox(x + 0.5f, y + 0.5f, float(x0), float(y0), float(x1), float(y1), 8.0f);
            if (d < 0.0f)
                p.At(x, y)[3] =
                    uint8_t(float(p.At(x, y)[3]) * std::min(1.0f, std::max(0.0f, -d < 1.0f ? 1.0f + d : 0.0f)));
            if (std::fabs(d) < 2.0f)
                p.Blend(x, y, rim, 1.0f - std::fabs(d) / 2.0f);
        }
}

// The tank toolkit's popup plate (PopupBackground) at another size: the same gold-rimmed, lightly
// shaded blue board with rounded corners.
Picture Plate(int w, int h, uint32_t seed)
{
    Picture p(w, h);
    const uint32_t face = 0xF0183C5Cu;
    const auto cover = [](float d) { return std::min(1.0f, std::max(0.0f, 0.5f - d)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float d = RoundedBox(x + 0.5f, y + 0.5f, 3, 3, float(w - 3), float(h - 3), 22.0f);
            if (d > 4.0f)
                continue;
            const float t = float(y) / float(h);
            const float n = ValueNoise(seed, float(x), float(y), 40.0f) * 0.6f +
                            ValueNoise(seed + 5, float(x), float(y), 13.0f) * 0.4f - 0.5f;
            uint32_t c = Mix(Mix(face, 0xFFFFFFFFu, 0.35f), Mix(face, 0xFF000000u, 0.35f), t);
            c = WithAlpha(Mix(c, n > 0 ? 0xFFFFFFFFu : 0xFF000000u, std::fabs(n) * 0.16f), uint8_t(face >> 24));
            p.Blend(x, y, 0xFFD8B040u, cover(d - 3.0f));
            p.Blend(x, y, c, cover(d));
        }
    return p;
}

// A banner of the other-games popup: one of the maker's made-up games, its name on a sky that
// runs from the top colour to the bottom one over a line of hills, a rounded gold frame.
Picture Banner(int w, int h, uint32_t top, uint32_t bottom, uint32_t hills, const std::string& name,
               const std::string& line, uint32_t seed)
{
    Picture p(w, h);
    const auto cover = [](float d) { return std::min(1.0f, std::max(0.0f, 0.5f - d)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float d = RoundedBox(x + 0.5f, y + 0.5f, 1, 1, float(w - 1), float(h - 1), 10.0f);
            if (d > 1.0f)
                continue;
            uint32_t c = Mix(top, bottom, float(y) / float(h));
            const float ridge = float(h) * 0.72f + 9.0f * std::sin(float(x) * 0.045f + float(seed)) +
                                5.0f * (ValueNoise(seed, float(x), 0.0f, 30.0f) - 0.5f);
            if (float(y) > ridge)
                c = Mix(hills, 0xFF000000u, 0.3f * (float(y) - ridge) / float(h));
            p.Blend(x, y, 0xFFD8B040u, cover(d));
            p.Blend(x, y, c, cover(d + 2.5f));
        }
    TextStyle title;
    title.size = 26;
    title.top = 0xFFFFF6A8u;
    title.bottom = 0xFFF0A030u;
    title.rim = 0xFF2A1A05u;
    PaintText(p, name, w / 2.0f, h * 0.36f, title, w - 24);
    TextStyle caption;
    caption.size = 13;
    caption.rimWidth = 1.5f;
    PaintText(p, line, w / 2.0f, h * 0.76f, caption, w - 24);
    return p;
}

// The beauty points' icon: a round, smiling face in warm pink with a dark rim and a highlight.
Picture Smile(int size)
{
    Picture p(size, size);
    const float c = float(size) * 0.5f, r = c - 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            const float d = std::hypot(dx, dy) - r;
            if (d > 1.0f)
                continue;
            const float light = std::max(0.0f, 1.0f - std::hypot(dx + r * 0.35f, dy + r * 0.35f) / r);
            p.Blend(x, y, 0xFF6A1830u, std::min(1.0f, 1.0f - d));
            p.Blend(x, y, Mix(0xFFE85C8Au, 0xFFFFD0E0u, light * 0.8f), std::min(1.0f, std::max(0.0f, -d - 0.8f)));
            // Eyes: two dark ovals above the middle.
            for (float side : {-1.0f, 1.0f})
            {
                const float ex = (dx - side * r * 0.36f) / (r * 0.12f), ey = (dy + r * 0.22f) / (r * 0.2f);
                const float eye = std::hypot(ex, ey);
                if (eye < 1.2f)
                    p.Blend(x, y, 0xFF3A0A18u, std::min(1.0f, (1.2f - eye) * 3.0f));
            }
            // The smile: an arc below the middle (rows grow downwards).
            const float arc = std::fabs(std::hypot(dx, dy + r * 0.15f) - r * 0.55f);
            if (dy > r * 0.12f && arc < 1.6f)
                p.Blend(x, y, 0xFF3A0A18u, std::min(1.0f, 1.6f - arc));
        }
    return p;
}

void PopupPicture(Output& out, const std::string& id, const Picture& picture, bool hitMask)
{
    const std::string path = "textures/gui/popups/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Popups", hitMask});
}
} // namespace

// The player chooser's list: a see-through window with a golden rim (it lies over the names), the
// highlight stripe of a row and the small scroll arrows in their four states.
Picture ListFrame(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float d = RoundedBox(x + 0.5f, y + 0.5f, 2, 2, float(w - 2), float(h - 2), 10.0f);
            if (std::fabs(d + 1.5f) < 2.0f)
                p.Blend(x, y, 0xFFD8B040u, std::min(1.0f, 2.0f - std::fabs(d + 1.5f)));
        }
    return p;
}

Picture Stripe(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float d = RoundedBox(x + 0.5f, y + 0.5f, 4, 3, float(w - 4), float(h - 3), 10.0f);
            if (d < 1.0f)
                p.Blend(x, y, 0x4060B0E0u, std::min(1.0f, 1.0f - d));
        }
    return p;
}

Picture ScrollArrow(int w, int h, bool up, uint32_t face)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Rows grow downwards: the up arrow has its point at the top.
            const float t = up ? float(y) / float(h - 1) : 1.0f - float(y) / float(h - 1);
            const float half = 2.0f + t * (float(w) * 0.5f - 3.0f);
            const float d = std::fabs(float(x) + 0.5f - float(w) * 0.5f) - half;
            if (d < 1.0f && y > 1 && y < h - 2)
                p.Blend(x, y, face, std::min(1.0f, 1.0f - d));
        }
    return p;
}

void WritePopupPictures(Output& out)
{
    PopupPicture(out, "ChooserListFrame", ListFrame(232, 128), true);
    PopupPicture(out, "ChooserStripe", Stripe(220, 30), true);
    {
        const char* states[] = {"Up", "Over", "Down", "Inactive"};
        const uint32_t faces[] = {0xFFD8B040u, 0xFFF8D870u, 0xFFA88020u, 0x80808080u};
        for (int s = 0; s < 4; ++s)
        {
            PopupPicture(out, std::string("ChooserScrollUp") + states[s], ScrollArrow(28, 20, true, faces[s]), true);
            PopupPicture(out, std::string("ChooserScrollDown") + states[s], ScrollArrow(28, 20, false, faces[s]), true);
        }
    }
    // The aquarium shows through a window of the back: 300..476 by 140..252 from the lower left.
    Picture back = Board(520, 440, 0xFF205078u, 0xFF102A44u, 0xFFD8B040u, 24.0f, 59);
    Window(back, 300, 440 - 252, 476, 440 - 140, 0xFFD8B040u);
    PopupPicture(out, "OptionsPopupBack", back, true);
    PopupPicture(out, "OptionsAquariumBack", Aquarium(176, 112), false);
    // The hidden-object game menu shows the same little aquarium behind its grass.
    PopupPicture(out, "GameMenuAquariumBack", Aquarium(176, 112), false);
    // The tooltips' and the achievement boards' stretched board, and the tooltip's arrow (pointing right).
    PopupPicture(out, "StretchBoard", Board(96, 96, 0xF0F8F0D0u, 0xF0E0D0A0u, 0xFF6A4A08u, 14.0f, 67), true);
    Picture arrow(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float half = 6.0f * (1.0f - float(x) / 16.0f);
            const float d = std::fabs(float(y) + 0.5f - 6.0f) - half;
            if (d < 1.0f)
                arrow.Blend(x, y, 0xF0F8F0D0u, std::min(1.0f, 1.0f - d));
        }
    PopupPicture(out, "tooltip_arrow", arrow, false);
    PopupPicture(out, "OptionsAquariumGrass", Grass(48, 64), false);
    // The achievements' icons on their boards: a coloured medal each, ringed in gold; the coins'
    // medal is sea blue with two gold coins on it, one over the other, each with its rim and the
    // ring stamped inside it.
    const std::pair<const char*, uint32_t> medals[] = {
        {"AchievementFeed", 0xFF48A840u}, {"AchievementCoins", 0xFF2E7890u}, {"AchievementDecorations", 0xFF5080D8u}};
    for (const auto& medal : medals)
    {
        Picture icon(48, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
            {
                const float d = std::hypot(float(x) + 0.5f - 24.0f, float(y) + 0.5f - 24.0f);
                if (d < 23.0f)
                    icon.Blend(x, y, d > 19.0f ? 0xFFD8B040u : medal.second, std::min(1.0f, 23.0f - d));
            }
        if (std::string(medal.first) == "AchievementCoins")
            for (const auto& centre : {std::make_pair(19.0f, 28.0f), std::make_pair(28.0f, 20.0f)})
                for (int y = 0; y < 48; ++y)
                    for (int x = 0; x < 48; ++x)
                    {
                        const float d = std::hypot(float(x) + 0.5f - centre.first, float(y) + 0.5f - centre.second);
                        if (d >= 10.5f)
                            continue;
                        const bool rim = d > 8.5f || (d > 5.5f && d < 6.5f);
                        icon.Blend(x, y, rim ? 0xFF8A6010u : 0xFFF4CC48u, std::min(1.0f, 10.5f - d));
                    }
        PopupPicture(out, medal.first, icon, false);
    }
    // The trophies popup: the icon of an achievement not reached yet, its scroll bar, the progress
    // bar and the stars of the stages.
    PopupPicture(out, "AchivementsPopupAchivement", Board(48, 48, 0xFF707880u, 0xFF505860u, 0xFF909AA4u, 22.0f, 71),
                 false);
    PopupPicture(out, "AchivementsPopupScrollButton", Board(20, 40, 0xFFE8C860u, 0xFFB08A20u, 0xFF6A4A08u, 8.0f, 73),
                 false);
    PopupPicture(out, "AchievementsPopupScrollBack", Board(20, 580, 0xC0182C44u, 0xC0102030u, 0xFF6A4A08u, 8.0f, 79),
                 false);
    // The trophies' frame around their page and tabs.
    // The page picture shows through its window: 28..771 by 26..625 from the lower left.
    Picture trophies = Board(800, 700, 0xFF205078u, 0xFF102A44u, 0xFFD8B040u, 24.0f, 97);
    Window(trophies, 28, 700 - 625, 771, 700 - 26, 0xFFD8B040u);
    PopupPicture(out, "TrophiesPopupBack", trophies, true);
    PopupPicture(out, "AchievementsPopupProgressBarBack",
                 Board(160, 16, 0xFF203040u, 0xFF182430u, 0xFF6A4A08u, 6.0f, 83), false);
    PopupPicture(out, "AchievementsPopupProgressBarFront",
                 Board(160, 16, 0xFF68D850u, 0xFF38A030u, 0xFF2A6A18u, 6.0f, 89), false);
    for (const auto& star : {std::make_pair("AchievementsPopupStar", 0xFFF0C830u),
                             std::make_pair("AchievementsPopupEmptyStar", 0x60A0A8B0u)})
    {
        Picture icon(24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
            {
                const float dx = float(x) + 0.5f - 12.0f, dy = float(y) + 0.5f - 12.0f;
                const float angle = std::atan2(dy, dx), r = std::hypot(dx, dy);
                const float edge = 5.0f + 6.0f * std::pow(std::fabs(std::cos(2.5f * angle)), 3.0f);
                if (r < edge + 1.0f)
                    icon.Blend(x, y, star.second, std::min(1.0f, edge + 1.0f - r));
            }
        PopupPicture(out, star.first, icon, false);
    }
    // The free-item popup's beauty icon beside the experience star.
    PopupPicture(out, "PulchritudeSmile", Smile(32), false);
    // The other-games popup's banners, one for each "outer_link" of vorsk_settings.xml, as wide as
    // the popup inside its rim (a slide shows 400 pixels from 3 before the banner), and the
    // free-item popup's plate: as wide as the usual one and tall enough for the decoration above
    // the banner.
    PopupPicture(out, "OtherGamesBannerThornvale",
                 Banner(394, 90, 0xFF2A6AB0u, 0xFF8AC8F0u, 0xFF2A6A30u, "Thornvale", "Grow a valley of thorn roses", 5),
                 false);
    PopupPicture(out, "OtherGamesBannerSkerrowin",
                 Banner(394, 90, 0xFF3A2A70u, 0xFFE07A50u, 0xFF1A3A4Au, "Skerrowin", "Sail the skerries before dusk", 9),
                 false);
    PopupPicture(out, "OtherGamesBannerLanternmoss",
                 Banner(394, 90, 0xFF0A1A3Au, 0xFF2A5A7Au, 0xFF203A20u, "Lanternmoss", "Light a sunken town", 13), false);
    PopupPicture(out, "FreeItemPopupBackground", Plate(400, 400, 113), true);
    // The hidden-object start popup's plate for the modes whose first meeting explains more: as wide
    // as the usual plate and 70 rows taller, drawn up from the same lower left corner.
    const std::string bigPlate = "textures/ispy/play/ISpyStartPopupBackgroundBig";
    WritePng(out, bigPlate, Plate(400, 330, 97));
    TextureEntries().push_back({"ISpyStartPopupBackgroundBig", bigPlate, "ISpy", false});
}
} // namespace Content

namespace Content
{
const std::vector<TextSpec>& PopupTexts()
{
    static const std::vector<TextSpec> texts = {
        {"ISpyShellsTooltip", "font=Floraless15_white align=center",
         "Shells found on this level.\nThey go to your tanks."},
        {"Achievement0Name", "font=Trophies18_name align=left", Achievements()[0].title},
        {"Achievement0Description", "font=Trophies15_text align=left", "Feed your fish 10 times."},
        {"Achievement0Description2", "font=Trophies15_text align=left", "Feed your fish 50 times."},
        {"Achievement0Description3", "font=Trophies15_text align=left", "Feed your fish 200 times."},
        {"Achievement1Name", "font=Trophies18_name align=left", Achievements()[1].title},
        {"Achievement1Description", "font=Trophies15_text align=left", "Earn 100 coins."},
        {"Achievement1Description2", "font=Trophies15_text align=left", "Earn 1000 coins."},
        {"Achievement1Description3", "font=Trophies15_text align=left", "Earn 10000 coins."},
        {"Achievement2Name", "font=Trophies18_name align=left", Achievements()[2].title},
        {"Achievement2Description", "font=Trophies15_text align=left", "Decorations for 200 coins in one session."},
        {"Achievement2Description2", "font=Trophies15_text align=left", "Decorations for 200 coins in one session."},
        {"Achievement2Description3", "font=Trophies15_text align=left", "Decorations for 200 coins in one session."},
        {"FishViewAdult", "font=Floraless15_white align=center valign=center", "Adult"},
        {"FishViewFry", "font=Floraless15_white align=center valign=center", "Young"},
        {"FishViewBack", "font=Floraless15_white align=center valign=center", "Back"},
        {"LoseLifePopup_Title", "font=Floraless22_yellow align=center", "A life lost"},
        {"LoseLifePopup_Text", "font=Floraless15_white align=center", "The field ran full.\nTry again?"},
        {"LoseLifePopup_ExitToTank", "font=FuturaRound15_white align=center valign=center", "To the tank"},
        {"LoseLifePopup_Restart", "font=FuturaRound15_white align=center valign=center", "Play again"},
        {"PopupNew", "font=FuturaRound17_white align=center valign=center", "New"},
        {"PopupRename", "font=FuturaRound17_white align=center valign=center", "Rename"},
        {"PopupDelete", "font=FuturaRound17_white align=center valign=center", "Delete"},
        {"RenamePlayerPopup_Title", "font=Floraless22_yellow align=center", "A new name"},
        // Told over the game when an action the player asked for did not work.
        {"ScreensaverNotInstalled", "font=Floraless15_white align=center",
         "The screensaver could not be installed on this system; the option stays off."},
        {"LinkNotOpened", "font=Floraless15_white align=center", "The page could not be opened on this system."},
    };
    return texts;
}
} // namespace Content
