// The spinning coins of the background upgrades' prices: the panel's small coin and the buy
// popup's big one, played over the store's coin strips (eight frames each, all of them turned).
#include "Catalogue.h"
#include "ContentKit.h"

#include <string>

namespace Content
{

void WriteUpgradeCoins(Output& out)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Resources>\n  <Animations group=\"Common\">\n";
    const struct
    {
        const char* id;
        const char* strip;
        int size;
    } coins[] = {{"UpgradeCoinSmall", "StoreCoinSmallStrip", 22}, {"UpgradeCoinBig", "StoreCoinBigStrip", 34}};
    for (const auto& coin : coins)
    {
        const std::string size = std::to_string(coin.size);
        xml += std::string("    <animation id=\"") + coin.id + "\" texture=\"" + coin.strip + "\">\n" +
               "      <frames width=\"" + size + "\" height=\"" + size + "\" count=\"8\" first=\"0\" last=\"7\"/>\n" +
               "      <playback fps=\"16\" loop=\"true\"/>\n    </animation>\n";
    }
    xml += "  </Animations>\n</Resources>\n";
    out.Write("resources/UpgradeCoins.xml", xml);
}

} // namespace Content
