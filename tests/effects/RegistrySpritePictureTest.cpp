/*
 * Registers one texture and an alias in the shared ResourceRegistry, then checks that a sprite
 * picture found by plain name, by name with a leading hash or by alias wraps that same texture.
 */
#include "effects/RegistrySpritePicture.h"
#include "effects/SpritePicture.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

TEST(RegistrySpritePictureTest, TextureNamesResolveThroughTheRegistryAliasesIncluded)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    registry.Clear();
    auto texture = boost::make_shared<Render::Texture>(40, 20, uint8_t(255));
    registry.RegisterTexture("Coral", texture, "textures/coral.png", "Tank");
    registry.AddAlias("Reef", "Coral");
    InstallRegistrySpritePictures();

    for (const char* name : {"Coral", "#Coral", "Reef"})
    {
        SCOPED_TRACE(name);
        SpritePicturePtr picture = SpritePicture::FindTexture(name);
        ASSERT_TRUE(picture);
        EXPECT_EQ(texture.get(), picture->GetTexture());
        EXPECT_EQ(40, picture->GetBitmapRect().width);
        // HitTest answers true for a miss: (5, 5) lies inside the 40 by 20 picture, while x 45
        // lies past its width.
        EXPECT_FALSE(picture->HitTest(IPoint(5, 5)));
        EXPECT_TRUE(picture->HitTest(IPoint(45, 5))) << "outside the nominal size is a miss";
    }
    SpritePicture::SetTextureSource(nullptr);
    registry.Clear();
}
