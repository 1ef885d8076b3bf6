#include "PopupsTestKit.h"
#include "game/popups/DesignPanel.h"
#include "game/popups/TooltipManager.h"
#include "resources/ResourceRegistry.h"

#include <rapidxml.hpp>

#include <cstring>

// The decorations of the design panel's strip: their hover swell, their name tooltip and where a
// pick takes hold of them.
namespace
{
const char* DECORATIONS =
    "<Decorations>"
    "<Decor_Box t='beauty' price='100' minRank='0'><baseTex texId='BoxPicture'/>"
    "<States><State t='idle'><item t='static' texId='BoxPicture'/></State></States>"
    "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Box>"
    "<Decor_Shell t='beauty' price='50' minRank='0'><baseTex texId='BoxPicture'/>"
    "<States><State t='idle'><item t='static' texId='BoxPicture'/></State></States>"
    "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Shell>"
    "</Decorations>";

const char* TOOLTIPS =
    R"(<Tooltip leftCornersWidth="10" rightCornersWidth="10" topCornersHeight="8" bottomCornersHeight="8">
  <TextAdditionalSize x="4" y="2"/>
</Tooltip>)";

typedef DesignPanel::BookmarkPtr BookmarkPtr;

class DecorationBookmarkTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("BoxPicture", 100, 80);
        AddTexture("StretchBoard", 64, 64);
        AddTexture("tooltip_arrow", 16, 12);
        WidgetTest::AddFixedFont("a_FuturaRound14");
        for (const char* name : {"DecorationName_Decor_Box", "DecorationName_Decor_Shell"})
            Core::ResourceRegistry::Instance().AddText(name, TText(name, "font=Fixed"));
        _buffer.assign(DECORATIONS, DECORATIONS + std::strlen(DECORATIONS) + 1);
        _document.parse<0>(_buffer.data());
        info->decorationsRoot = _document.first_node();
        for (const char* name : {"Decor_Box", "Decor_Shell"})
        {
            DecorationDescription description;
            description.name = name;
            description.type = "beauty";
            info->decorationDescriptions.push_back(description);
        }
        tooltips.reset(new TooltipManager(folder.Write("Tooltip_Settings.xml", TOOLTIPS)));
        reference.reset(new TooltipManager(folder.File("Tooltip_Settings.xml")));
        SetTooltipManager(tooltips.get());
    }
    void TearDown() override
    {
        SetTooltipManager(nullptr);
        Fixture::TearDown();
    }

    // A 100 x 80 decoration in a box of 80 x 80: drawn at 0.8.
    BookmarkPtr Make(const char* name, const FPoint& position, bool mirrored = false)
    {
        const DecorationDescription& description = info->GetDecorationDescription(name);
        BeautyMoverPtr decoration(new BeautyMover(description, "", math::Vector3(0.0f, 0.0f, 0.0f), false, "beauty",
                                                  name, 1.0f, mirrored, false));
        decoration->AcceptMessage(Message("ChangeMode", "2D"));
        BookmarkPtr bookmark(new DesignPanel::DecorationBookmarkElement(decoration, IPoint(80, 80), "Count"));
        bookmark->position = position;
        return bookmark;
    }

    // One frame: the bookmark's update (which asks for its tooltip), then the screen's tooltip update.
    void Frame(const BookmarkPtr& bookmark, float dt)
    {
        bookmark->Update(dt);
        tooltips->Update(dt);
    }

    std::unique_ptr<TooltipManager> tooltips;
    std::unique_ptr<TooltipManager> reference;

  private:
    std::vector<char> _buffer;
    rapidxml::xml_document<char> _document;
};

// The box around the truncated position (corner at minus half the box), its right and upper
// edges left out.
TEST_F(DecorationBookmarkTest, ThePointerIsOverTheBoxAroundTheTruncatedPosition)
{
    const BookmarkPtr bookmark = Make("Decor_Box", FPoint(100.7f, 75.9f));
    struct Case
    {
        IPoint point;
        bool over;
    };
    for (const Case c : {Case{IPoint(60, 35), true}, Case{IPoint(139, 114), true}, Case{IPoint(100, 75), true},
                         Case{IPoint(140, 75), false}, Case{IPoint(100, 115), false}, Case{IPoint(59, 75), false},
                         Case{IPoint(100, 34), false}})
    {
        EXPECT_EQ(c.over, bookmark->IsMouseOver(c.point)) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(c.over, bookmark->MouseDown(c.point)) << c.point.x << ", " << c.point.y;
    }
}

// Under the pointer the bookmark swells to 1.15 in 0.3 s, fast at first; away from it, back to 1.
TEST_F(DecorationBookmarkTest, HoverSwellsTo115InAThirdOfASecondAndShrinksBack)
{
    const BookmarkPtr bookmark = Make("Decor_Box", FPoint(100.0f, 75.0f));
    bookmark->MouseMove(IPoint(100, 75));
    EXPECT_TRUE(bookmark->IsHovered());
    bookmark->Update(0.15f);
    EXPECT_GT(bookmark->GetHoverScale(), 1.075f);
    EXPECT_LT(bookmark->GetHoverScale(), 1.15f);
    bookmark->Update(0.15f);
    EXPECT_FLOAT_EQ(1.15f, bookmark->GetHoverScale());
    // Moving on inside changes nothing; leaving heads back.
    bookmark->MouseMove(IPoint(130, 100));
    bookmark->Update(0.1f);
    EXPECT_FLOAT_EQ(1.15f, bookmark->GetHoverScale());
    bookmark->MouseMove(IPoint(300, 75));
    EXPECT_FALSE(bookmark->IsHovered());
    bookmark->Update(0.15f);
    EXPECT_LT(bookmark->GetHoverScale(), 1.075f);
    EXPECT_GT(bookmark->GetHoverScale(), 1.0f);
    bookmark->Update(0.15f);
    EXPECT_FLOAT_EQ(1.0f, bookmark->GetHoverScale());
}

// The hovered bookmark names its decoration above its box after 0.3 s: the same board as a
// request anchored at (x, box height / 2 + y + 13) pointing down from above; dragged, it asks for
// nothing.
TEST_F(DecorationBookmarkTest, TheNameShowsAboveTheBoxAfterItsDelayAndNotWhileDragged)
{
    const BookmarkPtr bookmark = Make("Decor_Box", FPoint(200.6f, 75.5f));
    bookmark->MouseMove(IPoint(200, 75));
    TooltipRequest expected;
    expected.textId = "DecorationName_Decor_Box";
    expected.anchor = IPoint(200, int(40.0f + 75.5f) + 13);
    expected.direction = 3;
    expected.showDelay = 0.3f;
    expected.group = "Inventory";
    for (int i = 0; i < 5; ++i)
    {
        Frame(bookmark, 0.05f);
        reference->SetTooltip(expected);
        reference->Update(0.05f);
    }
    EXPECT_EQ("DecorationName_Decor_Box", tooltips->GetCurrentTextId());
    EXPECT_FALSE(tooltips->IsShown());
    for (int i = 0; i < 2; ++i)
    {
        Frame(bookmark, 0.05f);
        reference->SetTooltip(expected);
        reference->Update(0.05f);
    }
    ASSERT_TRUE(tooltips->IsShown());
    ASSERT_TRUE(reference->IsShown());
    EXPECT_EQ(reference->GetBoardPosition(), tooltips->GetBoardPosition());
    EXPECT_EQ(reference->GetArrowOffset(), tooltips->GetArrowOffset());
    EXPECT_FLOAT_EQ(reference->GetArrowAngle(), tooltips->GetArrowAngle());

    // Dragged, the bookmark asks no more: the tooltip goes.
    bookmark->dragging = true;
    for (int i = 0; i < 10; ++i)
        Frame(bookmark, 0.05f);
    EXPECT_FALSE(tooltips->IsShown());
}

// Along a row of bookmarks the tooltip goes from one name to the next without a new delay: they
// share the group "Inventory".
TEST_F(DecorationBookmarkTest, TheTooltipFollowsAlongTheRowWithoutANewDelay)
{
    const BookmarkPtr first = Make("Decor_Box", FPoint(100.0f, 75.0f));
    const BookmarkPtr second = Make("Decor_Shell", FPoint(200.0f, 75.0f));
    first->MouseMove(IPoint(100, 75));
    for (int i = 0; i < 8; ++i)
        Frame(first, 0.05f);
    ASSERT_TRUE(tooltips->IsShown());
    first->MouseMove(IPoint(200, 75));
    second->MouseMove(IPoint(200, 75));
    first->Update(0.05f);
    Frame(second, 0.05f);
    EXPECT_EQ("DecorationName_Decor_Shell", tooltips->GetCurrentTextId());
    EXPECT_TRUE(tooltips->IsShown());
}

// Where a pick takes hold: the point from the corner of the decoration as drawn (hover scale
// included), from the right edge when mirrored; the point in the decoration's own pixels leaves the
// hover scale out and rounds halves away from zero.
TEST_F(DecorationBookmarkTest, TheGrabPointCountsTheHoverScaleAndTheDecorationPointDoesNot)
{
    for (bool mirrored : {false, true})
    {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        const BookmarkPtr bookmark = Make("Decor_Box", FPoint(100.0f, 75.0f), mirrored);
        ASSERT_FLOAT_EQ(0.8f, bookmark->baseScale);
        bookmark->MouseMove(IPoint(100, 75));
        bookmark->Update(0.3f);
        ASSERT_FLOAT_EQ(1.15f, bookmark->GetHoverScale());
        // Drawn 92 x 73.6 around (100, 75): its corner at (54, 38.2).
        const FPoint grab = bookmark->GetGrabPoint(IPoint(60, 40));
        EXPECT_NEAR(mirrored ? 92.0f - 6.0f : 6.0f, grab.x, 1e-4f);
        EXPECT_NEAR(1.8f, grab.y, 1e-4f);
        // (98 - 100) / 0.8 + 50 = 47.5, and (67 - 75) / 0.8 + 40 = 30.
        const IPoint local = bookmark->ToDecorationPoint(IPoint(98, 67));
        EXPECT_EQ(mirrored ? 100 - 48 : 48, local.x);
        EXPECT_EQ(30, local.y);
    }
}
} // namespace
