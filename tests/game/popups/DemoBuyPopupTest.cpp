/*
 * Checks the demo's own data files against the code that reads them, rather than a layout written
 * for the test. The fixture registers a small texture for each id in the demo's texture list, then
 * loads the common descriptions and sets an active player, so that the popup can be built as in
 * the program.
 */
#include "SourcePaths.h"
#include "effects/RegistrySpritePicture.h"
#include "game/data/RapidXmlDocument.h"
#include "game/popups/BackgroundUpgradeBuyPopup.h"
#include "game/tank/CommonDescriptions.h"
#include "game/tank/TankTestKit.h"

#include <gtest/gtest.h>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

// The demo data's common descriptions as the program reads them, with a stand-in texture for
// every id.
class DemoBuyPopupTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        InstallRegistrySpritePictures();
        Xml::RapidXmlDocument textures(DATA + "resources/Textures.xml");
        // The ids sit two levels down, in entries grouped by section; entries without an id are
        // skipped.
        for (const Xml::Node* section = textures.Root()->first_node(); section; section = section->next_sibling())
            for (const Xml::Node* t = section->first_node(); t; t = t->next_sibling())
                if (const auto* id = t->first_attribute("id"))
                    AddTexture(id->value(), 8, 8);
        info->commonDescriptions.reset(new Xml::RapidXmlDocument(DATA + "CommonDescriptions.xml"));
        player.reset(new PlayerInfo("WildWest"));
        info->activePlayer = player;
    }

    PlayerInfoPtr player;
};

TEST_F(DemoBuyPopupTest, TheDemoCommonDescriptionsDescribeTheUpgradePanelAndItsPopup)
{
    const TiXmlElement* panel = CommonDescriptionElement("tankBackgroundUpgradePanel");
    // Stops the test here if the panel is missing, since the next check dereferences it.
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->FirstChildElement("price") && panel->FirstChildElement("button") &&
                panel->FirstChildElement("TextPos"));
    // The element passed in holds nothing but a name, so neither button's name can come from it.
    BackgroundUpgradeBuyPopupWidget popup("BuyPopup", Parse("<BuyPopup name=\"BuyPopup\"/>"));
    EXPECT_EQ(popup.GetBuyButton()->GetName(), "BuyBackgroundUpgradeOk");
    EXPECT_EQ(popup.GetNoButton()->GetName(), "BuyBackgroundUpgradeNo");
}
} // namespace
