// The store's buy popups: the plate that grows out of a content button, the cell the item sits in,
// their buttons (buy, no, male, female, rename), the new tank's and the background preview's
// pictures; the popups' elements of the store file and their texts. Separate PNG files of the
// group "Common".
#include "Catalogue.h"
#include "ContentKit.h"
#include "PictureText.h"

#include <algorithm>

#include <cmath>

namespace Content
{
namespace
{
Picture Plate(int w, int h, uint32_t top, uint32_t bottom, uint32_t rim, float radius)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float d = RoundedBox(x + 0.5f, y + 0.5f, 2, 2, float(w - 2), float(h - 2), radius);
            if (d > 1.0f)
                continue;
            p.Blend(x, y, Mix(top, bottom, float(y) / float(h)), std::min(1.0f, 1.0f - d));
            if (std::fabs(d + 1.5f) < 1.5f)
                p.Blend(x, y, rim, 1.0f - std::fabs(d + 1.5f) / 1.5f);
        }
    return p;
}

// A round button face with a mark: 0 a tick, 1 a cross, 2 the male sign, 3 the female sign, 4 a
// turning arrow.
Picture ButtonFace(uint32_t fill, uint32_t mark, int symbol)
{
    const int size = 48;
    Picture p = Plate(size, size, fill, Mix(fill, 0xFF000000u, 0.35f), 0xFFF0E0A0u, 22.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float u = (x + 0.5f) / size - 0.5f, v = (y + 0.5f) / size - 0.5f;
            float d = 1.0f;
            if (symbol == 0)
                d = std::min(std::fabs(u + v * 0.9f + 0.08f) + std::max(0.0f, std::fabs(u + 0.1f) - 0.08f),
                             std::fabs(u - v * 0.6f - 0.05f) + std::max(0.0f, std::fabs(u - 0.05f) - 0.15f));
            else if (symbol == 1)
                d = std::min(std::fabs(u - v), std::fabs(u + v)) + std::max(0.0f, std::fabs(u) - 0.18f);
            else if (symbol == 2)
            {
                // The male sign: a ring low on the left, its arrow to the upper right.
                const float cu = u + 0.06f, cv = v - 0.06f;
                d = std::fabs(std::sqrt(cu * cu + cv * cv) - 0.13f);
                const float t = std::max(0.0f, std::min(1.0f, (cu - cv) / 2.0f / 0.27f));
                if ((cu - cv) / 2.0f > 0.13f / std::sqrt(2.0f))
                    d = std::min(d, std::hypot(cu - t * 0.27f, cv + t * 0.27f));
                // The arrow's head: two short strokes back from its tip.
                const float tu = 0.27f - cu, tv = cv + 0.27f;
                if (tu > -0.01f && tu < 0.13f && tv > -0.01f && tv < 0.13f)
                    d = std::min(d, std::min(std::fabs(tv), std::fabs(tu)));
            }
            else if (symbol == 3)
            {
                // The female sign: a ring high up, a stem below it with a bar across.
                const float cv = v + 0.1f;
                d = std::fabs(std::sqrt(u * u + cv * cv) - 0.13f);
                if (cv > 0.13f && cv < 0.37f)
                    d = std::min(d, std::fabs(u));
                if (std::fabs(cv - 0.26f) < 0.01f + 0.02f && std::fabs(u) < 0.1f)
                    d = std::min(d, std::fabs(cv - 0.26f));
            }
            else
                d = std::fabs(std::sqrt(u * u + v * v) - 0.16f) + (u > 0.05f && v < 0.0f ? 1.0f : 0.0f);
            const float coverage = std::max(0.0f, 1.0f - d * size / 3.0f);
            if (coverage > 0.0f)
                p.Blend(x, y, mark, coverage);
        }
    return p;
}

void Write(Output& out, const std::string& id, const Picture& picture, bool hitMask)
{
    const std::string path = "textures/store/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Common", hitMask});
}

// The face with its word under it, on a band of LABEL_HEIGHT pixels below the round button.
const int LABEL_HEIGHT = 16;
Picture Labelled(const Picture& face, const std::string& label, uint32_t colour)
{
    if (label.empty())
        return face;
    Picture p(face.width + 16, face.height + LABEL_HEIGHT);
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x)
            std::copy(face.At(x, y), face.At(x, y) + 4, p.At(x + 8, y));
    TextStyle style;
    style.size = 11;
    style.top = 0xFFFFFFFFu;
    style.bottom = Mix(colour, 0xFFFFFFFFu, 0.6f);
    style.rim = 0xFF0A1A2Eu;
    style.rimWidth = 1.6f;
    style.shadowShift = 1.0f;
    style.shadowSoftness = 1.0f;
    PaintText(p, label, p.width / 2.0f, face.height + LABEL_HEIGHT / 2.0f, style, p.width - 2);
    return p;
}

void WriteButton(Output& out, const std::string& base, uint32_t fill, int symbol, const std::string& label = "")
{
    Write(out, base + "Up", Labelled(ButtonFace(fill, 0xFFFFFFFFu, symbol), label, fill), true);
    Write(out, base + "Over",
          Labelled(ButtonFace(Mix(fill, 0xFFFFFFFFu, 0.25f), 0xFFFFFFFFu, symbol), label, fill), true);
    Write(out, base + "Down",
          Labelled(ButtonFace(Mix(fill, 0xFF000000u, 0.25f), 0xFFE0E0E0u, symbol), label, fill), true);
    Write(out, base + "Inactive", Labelled(ButtonFace(0xFF707070u, 0xFFB0B0B0u, symbol), label, 0xFF707070u), true);
}
} // namespace

void WriteStoreBuyPictures(Output& out)
{
    // A deep-blue plate with a gold rim: the white names and descriptions read on it.
    Write(out, "StoreBuyPopupPlate", Plate(400, 270, 0xFA1C4470u, 0xFA081A30u, 0xFFD8B040u, 18.0f), true);
    Write(out, "StoreBuyPopupCell", Plate(176, 176, 0xFFE8F4FFu, 0xFF9CC8E8u, 0xFF3A6A9Au, 14.0f), false);
    Write(out, "StoreBuyPopupNameBox", Plate(180, 34, 0xFF08182Cu, 0xFF18385Au, 0xFFD8B040u, 8.0f), false);
    // Inside the popup's item cell.
    Picture tank = Plate(160, 120, 0xFF3AA8D8u, 0xFF0A3A68u, 0xFFD8D8D8u, 6.0f);
    for (int y = 96; y < 115; ++y)
        for (int x = 4; x < 156; ++x)
            tank.Blend(x, y, 0xFFD8C088u, 0.9f);
    Write(out, "TankBuyPopupTank", tank, false);
    Write(out, "BackgroundPreviewBackground", Plate(150, 130, 0xFF2A6A98u, 0xFF0A2A48u, 0xFFD8B040u, 10.0f), false);
    WriteButton(out, "StoreBuyPopupBuy", 0xFF3A9A3Au, 0);
    WriteButton(out, "StoreBuyPopupNo", 0xFFB83A2Au, 1);
    // The fish's sex and name buttons carry their word under them.
    WriteButton(out, "StoreBuyPopupMale", 0xFF3A6AC8u, 2, "Male");
    WriteButton(out, "StoreBuyPopupFemale", 0xFFC85A9Au, 3, "Female");
    WriteButton(out, "StoreBuyPopupRename", 0xFFC89A2Au, 4, "New name");
}

std::string StoreBuyPopupElements()
{
    // Places are from the store panel's lower left corner and lie inside the list's clipping
    // rectangle (70, 24, 800, 300), which also clips the popup: the plate from (270, 40).
    const std::string plate = "<background textureId=\"StoreBuyPopupPlate\" x=\"270\" y=\"40\"/>"
                              "<contentBackground textureId=\"StoreBuyPopupCell\" x=\"275\" y=\"129\"/>"
                              "<xpStar textureId=\"StarXP\"/>"
                              "<nameText x=\"560\" y=\"285\"/><descriptionText x=\"560\" y=\"250\"/>"
                              "<price x=\"500\" y=\"160\"/><experience textId=\"StoreBuyPopup_Experience\" "
                              "x=\"600\" y=\"205\"/>";
    auto buttons = [](const std::string& kind)
    {
        return "<buyButton name=\"StoreBuy" + kind + "PopupBuy\" textureIdBase=\"StoreBuyPopupBuy\" x=\"540\" " +
               "y=\"52\"/><noButton name=\"StoreBuy" + kind +
               "PopupNo\" textureIdBase=\"StoreBuyPopupNo\" x=\"605\" y=\"52\"/>";
    };
    return "    <popupFish name=\"StoreBuyFishPopup\">" + plate + buttons("Fish") +
           "<maleButton name=\"StoreBuyFishPopupMale\" textureIdBase=\"StoreBuyPopupMale\" x=\"272\" y=\"44\"/>"
           "<femaleButton name=\"StoreBuyFishPopupFemale\" textureIdBase=\"StoreBuyPopupFemale\" x=\"334\" y=\"44\"/>"
           "<renameButton name=\"StoreBuyFishPopupRename\" textureIdBase=\"StoreBuyPopupRename\" x=\"396\" "
           "y=\"44\"/><buyNewTankPopup name=\"BuyNewTankPopup\"/>"
           "<nameEditBox name=\"StoreBuyFishPopupName\" textId=\"StoreBuyPopup_FishName\" x=\"560\" y=\"122\" "
           "limit=\"12\" limitWidth=\"170\"/><editBoxBackground textureId=\"StoreBuyPopupNameBox\" x=\"470\" "
           "y=\"106\"/></popupFish>\n"
           "    <popupDecoration name=\"StoreBuyDecorationPopup\">" +
           plate + buttons("Decoration") +
           "</popupDecoration>\n"
           "    <popupTank name=\"StoreBuyTankPopup\">" +
           plate + buttons("Tank") +
           "</popupTank>\n"
           "    <popupBackground name=\"StoreBuyBackgroundPopup\">" +
           plate + buttons("Background") + "<backgroundIconPos x=\"363\" y=\"217\"/></popupBackground>\n";
}

const std::vector<TextSpec>& StoreBuyTexts()
{
    // The fish species' descriptions in the fish popup, by species id (their names,
    // "SpeciesFish_<id>", are the encyclopedia's texts).
    static std::vector<std::string> species;
    if (species.empty())
        for (const FishSpec& f : Fishes())
        {
            species.push_back("DescriptionFish_" + std::to_string(f.id));
            species.push_back(std::string("A lively ") + f.displayName + ".");
        }
    // The decorations' and plants' descriptions in their buy popup (their names are the tank's).
    static std::vector<std::string> decorations;
    if (decorations.empty())
        for (const DecorationSpec& d : Decorations())
        {
            decorations.push_back(std::string("DecorationDescription_") + d.id);
            decorations.push_back(std::string(d.kind) == "plant" ? "A plant for your tank."
                                                                 : "A decoration for your tank.");
        }
    static std::vector<TextSpec> texts = {
        {"Store_NoMoney", "font=Floraless22_yellow align=center", "Not enough money!"},
        {"Store_NoShells", "font=Floraless22_yellow align=center", "Not enough shells!"},
        {"StoreBuyPopup_BuyTank", "font=Floraless22_yellow align=center valign=center", "Aquarium"},
        {"StoreBuyPopup_BuyingDescription", "font=Floraless15_white align=center width=200",
         "A new tank for more fish and decorations."},
        {"StoreBuyPopup_Experience", "font=Floraless22_yellow align=left", ""},
        {"StoreBuyPopup_FishName", "font=Floraless15_white align=center valign=center", ""},
        {"InstallThisBackgroundPopup_Title", "font=Floraless22_yellow align=center", "Put this background in?"},
        {"InstallThisTankPopup_Title", "font=Floraless22_yellow align=center", "Go to this tank?"},
        {"InstallNewBackgroundPopup_Title", "font=Floraless22_yellow align=center", "Put the new background in now?"},
        {"TankIsVerySmallPopup_Title", "font=Floraless22_yellow align=center", "The tank is full"},
        {"TankIsVerySmallPopup_Text", "font=Floraless15_white align=center valign=center",
         "Win a cup for a bigger tank."},
        {"BuyNewTankPopup_Title", "font=Floraless22_yellow align=center", "The tank is full"},
        {"BuyNewTankPopup_Text", "font=Floraless15_white align=center valign=center", "Buy a new tank for more fish."},
        {"FishNameMale1", "font=Floraless15_white", "Bubbles"},
        {"FishNameMale2", "font=Floraless15_white", "Finn"},
        {"FishNameMale3", "font=Floraless15_white", "Captain"},
        {"FishNameFemale1", "font=Floraless15_white", "Pearl"},
        {"FishNameFemale2", "font=Floraless15_white", "Coral"},
        {"FishNameFemale3", "font=Floraless15_white", "Marina"},
    };
    static bool withSpecies = false;
    if (!withSpecies)
    {
        for (size_t i = 0; i + 1 < species.size(); i += 2)
            texts.push_back(
                {species[i].c_str(), "font=Floraless15_white align=center width=200", species[i + 1].c_str()});
        for (size_t i = 0; i + 1 < decorations.size(); i += 2)
            texts.push_back(
                {decorations[i].c_str(), "font=Floraless15_white align=center width=200", decorations[i + 1].c_str()});
        withSpecies = true;
    }
    return texts;
}
} // namespace Content
