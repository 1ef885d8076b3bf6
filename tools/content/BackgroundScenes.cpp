// The tank backgrounds as sprite scenes: the backgrounds file with each background's layers
// and upgrades, the pictures those add (floor, front rim, upgrade icons), and the common
// descriptions of the upgrade panel and its buy popup.

#include "BackgroundLooks.h"

#include <cmath>
#include <sstream>

namespace Content
{
namespace
{
// Upgrade i of a background: its price, and whether it stands in front of the foreground.
int UpgradePrice(size_t i)
{
    return 300 + 200 * int(i);
}

bool UpgradeInFront(size_t i)
{
    return i % 2 == 1;
}

void Texture(Output& out, const std::string& id, const Picture& picture)
{
    const std::string path = "textures/backgrounds/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Backgrounds", false});
}

} // namespace

void WriteBackgroundScenePictures(Output& out)
{
    for (const BackgroundSpec& b : Backgrounds())
    {
        Texture(out, std::string(b.name) + "_Floor", BackgroundFloor(b));
        Texture(out, std::string(b.name) + "_Rim", BackgroundRim());
        for (size_t i = 0; i < b.upgrades.size(); ++i)
            Texture(out, std::string(b.upgrades[i]) + "_Icon", BackgroundUpgradeIcon(b, i, 64));
    }
}

// The water's fog: the colour of the water behind the floor, three tenths of the way from the
// background's deep colour to its surface colour. The tank brightens it for items higher up (by
// up to about 1.8 at the surface), where it meets the lighter water there.
int FogChannel(const BackgroundSpec& b, int shift)
{
    const int deep = static_cast<int>((b.bottom >> shift) & 0xFF), surface = static_cast<int>((b.top >> shift) & 0xFF);
    return deep + (surface - deep) * 3 / 10;
}

std::string BackgroundsFileText()
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<TankBackgrounds>\n  <BackgroundsList>\n";
    int rank = 0;
    for (const BackgroundSpec& b : Backgrounds())
    {
        xml << "    <Background name=\"" << b.name << "\" price=\"" << b.price << "\" minRank=\"" << rank
            << "\" previewTextureId=\"BackgroundPreview_" << b.name << "\" iconTextureIdBase=\"Background_" << b.name
            << "\" allowedPlacementHeight=\"300\" buyingExperience=\"" << b.price / 10 << "\">\n"
            << "      <fog R=\"" << FogChannel(b, 16) << "\" G=\"" << FogChannel(b, 8) << "\" B=\"" << FogChannel(b, 0)
            << "\"/>\n    </Background>\n";
        rank += 2;
    }
    xml << "  </BackgroundsList>\n"
           "  <Presets>\n"
           "    <Sprite name=\"FullScreen\" x=\"0\" y=\"0\"/>\n"
           "  </Presets>\n";
    for (const BackgroundSpec& b : Backgrounds())
    {
        const std::string name = b.name;
        // The first upgrade replaces the plain floor; the others add to the scene.
        const std::string floorUpgrade = b.upgrades.empty() ? std::string() : b.upgrades.front();
        xml << "  <" << name << ">\n"
            << "    <DefaultBackground>\n"
            << "      <Sprite name=\"Wall\" texture=\"Background_" << name << "\" x=\"0\" y=\"0\"/>\n"
            << "      <Sprite name=\"Floor\" texture=\"" << name << "_Floor\" x=\"0\" y=\"0\""
            << (floorUpgrade.empty() ? std::string() : " upgrade=\"" + floorUpgrade + "\"") << "/>\n"
            << "    </DefaultBackground>\n"
            << "    <DefaultForeground>\n"
            << "      <Sprite name=\"Rim\" texture=\"" << name << "_Rim\" x=\"0\" y=\"0\"/>\n"
            << "    </DefaultForeground>\n"
            << "    <UpgradesList>\n";
        for (const char* u : b.upgrades)
            xml << "      <Upgrade name=\"" << u << "\"/>\n";
        xml << "    </UpgradesList>\n    <Upgrades>\n";
        for (size_t i = 0; i < b.upgrades.size(); ++i)
        {
            const std::string u = b.upgrades[i];
            const bool front = UpgradeInFront(i);
            xml << "      <" << u << " price=\"" << UpgradePrice(i) << "\" iconTextureId=\"" << u << "_Icon\""
                << " buyPopupPosX=\"512\" buyPopupPosY=\"400\"" << (front ? " front=\"true\"" : "") << ">\n"
                << "        <Sprite name=\"" << u << "\" texture=\"" << u << "\" x=\"0\" y=\"" << (front ? 512 : 0)
                << "\"/>\n"
                << "      </" << u << ">\n";
        }
        xml << "    </Upgrades>\n  </" << name << ">\n";
    }
    xml << "</TankBackgrounds>\n";
    return xml.str();
}

std::string UpgradeDescriptions()
{
    // The upgrade's buy popup on the 400 x 260 plate: the name and the description centred across
    // it, clear of its rim; below them on the left the frame of the icon (its centre given), its
    // rim as far from the plate's left edge as from its bottom; the price, the experience and the
    // two buttons on the right.
    return "    <upgradeBuyPopup>\n"
           "        <buyButton name=\"BuyBackgroundUpgradeOk\" textureIdBase=\"StoreBuyPopupBuy\" x=\"240\" y=\"50\"/>\n"
           "        <noButton name=\"BuyBackgroundUpgradeNo\" textureIdBase=\"StoreBuyPopupNo\" x=\"320\" y=\"50\"/>\n"
           "        <errorPopup name=\"NotEnoughMoneyPopup\"/>\n"
           "        <background textureId=\"PopupBackground\" x=\"0\" y=\"0\"/>\n"
           "        <contentBackground textureId=\"StoreContentBackgroundButtonBackground\" x=\"88\" y=\"98\"/>\n"
           "        <nameText x=\"200\" y=\"224\"/>\n"
           "        <descriptionText x=\"200\" y=\"192\"/>\n"
           "        <price x=\"230\" y=\"120\">\n"
           "            <startPrice textId=\"StorePrice\" x=\"0\" y=\"0\"/>\n"
           "            <endPrice textId=\"StorePriceBig\" x=\"0\" y=\"0\"/>\n"
           "            <coins startCoinAnimationId=\"UpgradeCoinSmall\" endCoinAnimationId=\"UpgradeCoinBig\"/>\n"
           "        </price>\n"
           "        <experiencePos x=\"300\" y=\"120\"/>\n"
           "    </upgradeBuyPopup>\n"
           "    <tankBackgroundUpgradePanel x=\"512\" y=\"250\">\n"
           "        <price>\n"
           "            <startPrice textId=\"StorePrice\" x=\"0\" y=\"-44\"/>\n"
           "            <endPrice textId=\"StorePriceBig\" x=\"0\" y=\"-44\"/>\n"
           "            <coins startCoinAnimationId=\"UpgradeCoinSmall\" endCoinAnimationId=\"UpgradeCoinBig\"/>\n"
           "        </price>\n"
           "        <priceBackground x=\"-40\" y=\"-60\"/>\n"
           "        <button x=\"0\" y=\"7\" textureIdBase=\"UpgradeButton\"/>\n"
           "        <TextPos x=\"450\" y=\"320\"/>\n"
           "    </tankBackgroundUpgradePanel>\n";
}

} // namespace Content
