/*
 * Loads the demo data's tank backgrounds through the game's own classes and checks which layers
 * and upgrades come out. The fixture registers a small texture for the ids in the texture list,
 * then sets the paths and the player that a background reads. The drawing checks compare the
 * texture names in the order the device recorded them, so they cover both what is drawn and what
 * lies in front.
 */
#include "Core/Message.h"
#include "SourcePaths.h"
#include "TankTestKit.h"
#include "effects/RegistrySpritePicture.h"
#include "game/data/RapidXmlDocument.h"
#include "game/tank/TankBackground.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

// The demo data's backgrounds file and common descriptions as the program reads them, with a
// stand-in texture for every id.
class DemoBackgroundsTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        InstallRegistrySpritePictures();
        Xml::RapidXmlDocument textures(DATA + "resources/Textures.xml");
        // The ids sit two levels down, in sections under the root; entries without an id are
        // passed over.
        for (const Xml::Node* section = textures.Root()->first_node(); section; section = section->next_sibling())
            for (const Xml::Node* t = section->first_node(); t; t = t->next_sibling())
                if (const auto* id = t->first_attribute("id"))
                    AddTexture(id->value(), 8, 8);
        // The path, the common descriptions and the active player are in place before a test
        // builds its first background.
        info->setGlobalString("TankBackgrounds", DATA + "ISpyTankBackgrounds.xml");
        info->commonDescriptions.reset(new Xml::RapidXmlDocument(DATA + "CommonDescriptions.xml"));
        player.reset(new PlayerInfo("WildWest"));
        info->activePlayer = player;
    }

    std::vector<std::string> DrawnTextures(TankBackground& background)
    {
        // Clearing the record first limits the names to this one drawing.
        device.ClearRecord();
        background.Draw();
        std::vector<std::string> names;
        // Draws without a texture have no name to give and are left out.
        for (const auto& draw : device.Draws())
            if (draw.texture)
                names.push_back(draw.texture->GetName());
        return names;
    }

    PlayerInfoPtr player;
};

TEST_F(DemoBackgroundsTest, TheDemoBackgroundsAreSceneLayersWithTheirUpgrades)
{
    TestSupport::LogCapture log;
    TankBackground wildWest("WildWest", false);
    ASSERT_EQ(wildWest.GetBackgroundLayer()->GetSprites().size(), 2u);
    ASSERT_EQ(wildWest.GetForegroundLayer()->GetSprites().size(), 1u);
    // Upgrades are listed whether bought or not. The drawing below shows neither of them while the
    // player owns none.
    ASSERT_EQ(wildWest.GetUpgrades().size(), 2u);
    EXPECT_EQ(wildWest.GetUpgrades()[0]->GetName(), "WildWest_Dunes");
    EXPECT_FALSE(wildWest.GetUpgrades()[0]->IsFront());
    EXPECT_TRUE(wildWest.GetUpgrades()[1]->IsFront());
    EXPECT_EQ(DrawnTextures(wildWest),
              (std::vector<std::string>{"Background_WildWest", "WildWest_Floor", "WildWest_Rim"}));
    // Leaving off the first letter matches both "Error" and "error".
    EXPECT_FALSE(log.Contains("rror"));

    // Bought, the dunes replace the plain floor and the rays shine in front of the rim.
    player->backgroundsBought["WildWest"] = {{"Default", true}, {"WildWest_Dunes", true}, {"WildWest_Rays", true}};
    // A new background is built after the purchases are set, and its order shows the effect: the
    // dunes take the floor's place in second position, and the rays come last, after the rim.
    TankBackground upgraded("WildWest", false);
    EXPECT_EQ(DrawnTextures(upgraded),
              (std::vector<std::string>{"Background_WildWest", "WildWest_Dunes", "WildWest_Rim", "WildWest_Rays"}));
    TankBackground reef("DeepReef", false);
    EXPECT_EQ(reef.GetUpgrades().size(), 2u);
}
} // namespace
