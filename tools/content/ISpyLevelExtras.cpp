// The wreck's items with more to them than a picture: every thing there has a second name the
// level may ask for it by (the sailors' word for it), the lantern hangs from a point above it and
// swings, taking its shadow and the weed caught on it along, the bottle lies behind a weed
// that gives way to a glow while the pointer is over the bottle, and the pennant waves in the
// current with the weed caught on its corner.
#include "ISpyLevelExtras.h"

#include "ContentKit.h"
#include "ISpyItemPictures.h"

#include <map>
#include <sstream>

namespace Content
{
namespace
{
const std::map<std::string, std::string>& WreckNames()
{
    static const std::map<std::string, std::string> names = {
        {"Anchor", "Ship's Anchor"}, {"Sword", "Cutlass"},     {"Shield", "Buckler"},       {"Crown", "Royal Crown"},
        {"Lantern", "Ship's Lamp"},  {"Compass", "Sea Compass"}, {"Bottle", "Rum Bottle"},  {"Coin", "Doubloon"},
        {"Key", "Chest Key"},        {"Hook", "Boat Hook"},    {"Axe", "Hatchet"},          {"Boot", "Sea Boot"},
        {"Bell", "Ship's Bell"},     {"Clock", "Timepiece"},   {"Candle", "Taper"},         {"Book", "Logbook"},
        {"Cup", "Tin Mug"},          {"Flag", "Pennant"},      {"Hammer", "Mallet"},        {"Dice", "Gambler's Die"},
        {"Teapot", "Tea Kettle"},    {"Vase", "Urn"},          {"Fork", "Table Fork"},      {"Hat", "Captain's Hat"},
        {"Glasses", "Spectacles"},   {"Spoon", "Galley Spoon"}, {"Kite", "Paper Kite"},     {"Pearl", "Sea Pearl"},
        {"Star", "Star Charm"},      {"Helmet", "Diving Helmet"}};
    return names;
}

// A weed of the scene's kelp, a little of it over an edge of an item.
std::string Weed(const std::string& id, const std::string& itemId, int x, int y)
{
    std::ostringstream xml;
    xml << "    <Sprite id=\"" << id << "\" texture=\"ISpyKelp\" x=\"" << x << "\" y=\"" << y
        << "\" scale=\"0.28\" align=\"center\">\n      <attributes type=\"Overlay\" itemId=\"" << itemId
        << "\"/>\n    </Sprite>\n";
    return xml.str();
}
} // namespace

ItemExtras LevelItemExtras(const std::string& levelId, const std::string& itemId, const std::string& name, int x,
                           int y, float scale)
{
    ItemExtras extras;
    if (levelId != "Level_Wreck")
        return extras;
    const auto other = WreckNames().find(name);
    if (other != WreckNames().end())
        extras.otherNames.push_back(other->second);
    const int half = int(ITEM_PICTURE_SIZE * scale * 0.5f);
    if (name == "Lantern")
    {
        // The pivot at the top of the picture; a small push at the start keeps it swinging.
        std::ostringstream attributes;
        attributes << "<attributes type=\"Swing\" off_x=\"0\" off_y=\"" << half
                   << "\" angle=\"0.25\" friction=\"1\" angleLimit=\"12\"/>";
        extras.attributes = attributes.str();
        std::ostringstream shadow;
        shadow << "    <Sprite id=\"" << itemId << "_shadow\" texture=\"" << itemId << "\" x=\"" << x + 7 << "\" y=\""
               << y - 7 << "\" color=\"#000000\" alpha=\"0.35\" align=\"center\">\n"
               << "      <attributes type=\"Shadow\" itemId=\"" << itemId << "\"/>\n    </Sprite>\n";
        extras.before = shadow.str();
        extras.after = Weed(itemId + "_weed", itemId, x + half * 2 / 3, y - half / 3);
    }
    else if (name == "Bottle")
    {
        extras.attributes = "<attributes type=\"ParticleEffect\" effect_name=\"ItemHoverGlow\" hideObject=\"false\" "
                            "hideOverlays=\"true\"/>";
        extras.after = Weed(itemId + "_weed", itemId, x - half * 2 / 3, y + half / 4);
    }
    else if (name == "Flag")
    {
        // The weed over it is drawn through the pennant's own waving grid.
        extras.attributes = "<attributes type=\"EffectWave\" cells_w=\"2\" cells_h=\"8\"/>";
        extras.after = Weed(itemId + "_weed", itemId, x + half / 2, y - half / 2);
    }
    return extras;
}
} // namespace Content
