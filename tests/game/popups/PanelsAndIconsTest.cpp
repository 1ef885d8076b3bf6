#include "PopupsTestKit.h"
#include "game/popups/DisplayFish.h"
#include "game/popups/FreemiumPanel.h"
#include "game/popups/RankUpIcon.h"
#include "game/tank/Beauty.h"
#include "render/Target.h"

#include <algorithm>
#include <rapidxml.hpp>

#include <cstring>

namespace
{
class TestBeauty final : public Beauty
{
  public:
    using Beauty::Beauty;
    void MouseUp(const IPoint&) override {}
    int GetHoverState(const IPoint&) override { return 0; }
    bool IsFinished() override { return false; }
};

class RankUpIconTest : public PopupsTest::Fixture
{
};

TEST_F(RankUpIconTest, IconsSortByKindFishFirstDecorationsLast)
{
    std::vector<RankUpIconPtr> icons;
    for (int kind : {3, 0, 1, 0, 2})
    {
        icons.emplace_back(new RankUpIcon);
        icons.back()->kind = kind;
    }
    std::sort(icons.begin(), icons.end(), &RankUpIcon::CompareByKind);
    std::vector<int> kinds;
    for (const auto& icon : icons)
        kinds.push_back(icon->kind);
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2, 3}), kinds);
}

// A fish icon's target goes with the icon: not while another holder still has the icon, and
// exactly once when the last one lets it go.
TEST_F(RankUpIconTest, AFishIconDeletesItsTargetWhenTheLastHolderLetsItGo)
{
    // The recording device only notes the pointer; it never reads through it.
    char stand;
    Render::Target* target = reinterpret_cast<Render::Target*>(&stand);
    std::vector<RankUpIconPtr> list{RankUpIconPtr(new RankUpIcon)};
    list[0]->kind = 0;
    list[0]->fishImage = target;
    RankUpIconPtr kept = list[0];
    device.ClearRecord();
    list.clear();
    EXPECT_EQ(0u, device.Count("DeleteRenderTarget"));
    kept.reset();
    EXPECT_EQ(1u, device.Count("DeleteRenderTarget"));
    RankUpIconPtr(new RankUpIcon).reset(); // no target, nothing to delete
    EXPECT_EQ(1u, device.Count("DeleteRenderTarget"));
}

// The icon's fish is drawn by the tank's projection into the 256 x 256 target (a point (x, y) of
// the fish's space at (x / 4, y / 3) of it, rows from the top), and the target turned upright at
// the slot: drawing the icon tells the fish where its space shows, so that the pointer where the
// fish stands on the screen is carried back to the fish's own point.
TEST_F(RankUpIconTest, AFishIconsDrawingCarriesThePointerBackIntoItsFishsSpace)
{
    Render::Target target(256, 256);
    {
        RankUpIcon icon;
        icon.kind = 0;
        icon.fish.reset(new DisplayFish);
        icon.fishImage = &target;
        icon.Draw(FPoint(300.0f, 200.0f));
        ASSERT_EQ(1u, device.Draws().size());
        const auto& draw = device.Draws().back();
        for (const FPoint fishPoint : {FPoint(128.0f, 128.0f), FPoint(40.0f, 700.0f)})
        {
            const math::Vector3 onQuad(fishPoint.x / 4.0f, 256.0f - fishPoint.y / 3.0f, 0.0f);
            const math::Vector3 shown = onQuad.Transform(draw.world);
            const FPoint back = icon.fish->ToFishSpace(FPoint(shown.x, shown.y));
            EXPECT_NEAR(fishPoint.x, back.x, 0.01f);
            EXPECT_NEAR(fishPoint.y, back.y, 0.01f);
        }
        icon.fishImage = nullptr;
    }
}

TEST_F(RankUpIconTest, PictureNeedsNoMatrixPushAndADecorationIsDrawnWithItsLargerSideAt120)
{
    RankUpIcon picture;
    picture.kind = 1;
    picture.picture = AddTexture("Award", 30, 30);
    picture.Draw(FPoint(100.0f, 200.0f));
    EXPECT_EQ(0u, device.Count("PushMatrix"));
    ASSERT_EQ(1u, device.Draws().size());

    AddTexture("WideDecoration", 240, 60);
    const char* xml = "<Decor_Wide t='beauty'><baseTex texId='WideDecoration'/>"
                      "<States><State t='idle'><item t='static' texId='WideDecoration'/></State></States>"
                      "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Wide>";
    std::vector<char> buffer(xml, xml + std::strlen(xml) + 1);
    rapidxml::xml_document<char> document;
    document.parse<0>(buffer.data());
    TestBeauty decoration(document.first_node(), "beauty", "Decor_Wide", "");
    RankUpIcon icon;
    icon.kind = 3;
    icon.decoration = &decoration;
    icon.Draw(FPoint(400.0f, 300.0f));
    EXPECT_EQ(1u, device.Count("PushMatrix"));
    EXPECT_EQ(1u, device.Count("PopMatrix"));
    ASSERT_EQ(2u, device.Draws().size());
    const auto& draw = device.Draws().back();
    float low = 1e9f, high = -1e9f;
    for (const Render::Vertex& v : draw.vertices)
    {
        const math::Vector3 p = math::Vector3(v.x, v.y, v.z).Transform(draw.world);
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    // 240 wide at 0.3 x 400 / 240: half its size, centred on the anchor.
    EXPECT_NEAR(120.0f, high - low, 0.01f);
    EXPECT_NEAR(340.0f, low, 0.01f);
}

class FreemiumPanelTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* face : {"LogoUp", "LogoOver", "LogoDown"})
            AddTexture(face, 100, 60);
    }
};

TEST_F(FreemiumPanelTest, LogoSitsAtTheSettingsPlaceAndIgnoreMouseLetsClicksThrough)
{
    struct Case
    {
        const char* name;
        bool ignoreMouse;
        bool settingsPlace;
    };
    for (const Case& c : {Case{"takes clicks", false, true}, Case{"ignores the mouse", true, true},
                          Case{"no settings place", false, false}})
    {
        SCOPED_TRACE(c.name);
        info.reset(new GameInfo());
        if (c.settingsPlace)
        {
            info->setGlobalInt("logoX", 300);
            info->setGlobalInt("logoY", 200);
        }
        FreemiumPanel panel;
        panel.Load(Parse(std::string("<LogoFreemium x='0' y='0'><button name='logoClick' x='900' y='700' "
                                     "textureIdBase='Logo' ignoreMouse='") +
                         (c.ignoreMouse ? "true" : "false") + "'/></LogoFreemium>"));
        ASSERT_TRUE(panel.GetButton());
        const IPoint logo = c.settingsPlace ? IPoint(300, 200) : IPoint(0, 0);
        EXPECT_EQ(FPoint(logo), panel.GetButton()->GetPosition());
        IPoint press = logo;
        EXPECT_EQ(!c.ignoreMouse, panel.HitTest(press));
        EXPECT_EQ(!c.ignoreMouse, panel.MouseDown(press));
        EXPECT_EQ(c.ignoreMouse ? 0 : 1, panel.GetHoverState(press) > 0 ? 1 : 0);
        IPoint offset;
        panel.Draw(offset, 1.0f);
        TakeMessages();
    }
    FreemiumPanel panel;
    panel.Load(Parse("<LogoFreemium x='0' y='0'><button name='logo' textureIdBase='Logo'/></LogoFreemium>"));
    panel.AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    EXPECT_EQ(1u, CountSamples("PanelMove"));
    IPoint press(0, 0);
    EXPECT_FALSE(panel.MouseDown(press)) << "a disappearing panel takes no press";
}
} // namespace
