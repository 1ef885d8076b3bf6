/*
 * Checks how a box cut from one texture by its border sizes is laid out, drawn and hit, and how a
 * panel built on it answers the mouse. Boxes are loaded from XML and drawn to a recording device;
 * the recorded vertices are then turned back into readable cell rectangles and compared with the
 * expected ones. The record is cleared before each drawing under test, because cells are matched
 * to draw calls by position.
 */
#include "gui/StretchBox.h"

#include "WidgetTestKit.h"

#include <algorithm>
#include <cstdio>

using WidgetTest::Lines;

namespace
{
// Adds a reader for recorded geometry to the common widget fixture. It makes exactly one string
// for each recorded draw, in drawing order, so an index into its result is also an index into the
// device's draws.
class StretchBoxTest : public WidgetTest::WidgetFixture
{
  protected:
    // Screen rectangles of the drawn quads as "x0-x1,y0-y1" (relative to the translated start).
    std::vector<std::string> Cells() const
    {
        std::vector<std::string> out;
        for (const auto& draw : device.Draws())
        {
            // The limits start inverted so that the first vertex replaces them all. What remains
            // is the box around the quad, whatever the order of its vertices.
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (const auto& v : draw.vertices)
            {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            }
            // Undo the device's translation to the box start.
            const float tx = draw.world.m[12];
            const float ty = draw.world.m[13];
            char text[64];
            std::snprintf(text, sizeof text, "%g-%g,%g-%g", x0 - tx, x1 - tx, y0 - ty, y1 - ty);
            out.push_back(text);
        }
        return out;
    }
};
} // namespace

TEST_F(StretchBoxTest, StripesFromBorders)
{
    AddTexture("frame", 64, 32);
    StretchBox box;
    box.Load(Parse("<box texture=\"frame\" left=\"10\" right=\"10\" top=\"8\" bottom=\"8\"/>"));
    // The borders take fixed stripes and the rest of the texture becomes the stretched middle: 64
    // - 10 - 10 = 44 across and 32 - 8 - 8 = 16 down.
    ASSERT_EQ(3u, box.GetHorizontalStripes().size());
    EXPECT_EQ(10, box.GetHorizontalStripes()[0].size);
    EXPECT_EQ(44, box.GetHorizontalStripes()[1].size);
    EXPECT_TRUE(box.GetHorizontalStripes()[1].isStretched);
    EXPECT_FALSE(box.GetHorizontalStripes()[2].isStretched);
    ASSERT_EQ(3u, box.GetVerticalStripes().size());
    EXPECT_EQ(16, box.GetVerticalStripes()[1].size);
}

TEST_F(StretchBoxTest, Geometry)
{
    AddTexture("frame", 64, 32);
    struct Case
    {
        const char* name;
        const char* xml;
        float width, height;
        Lines cells;
    };
    // Cells are listed column by column, each from y 0 on. Borders keep their texture size and the
    // middle takes the rest: 200 - 20 = 180 wide, from 10 to 190. When the box is narrower than
    // its borders, 15 against 20, the middle shrinks to 0 rather than going negative, and the
    // right border ends at 20, past the asked width. Tiling repeats the 44 pixel middle four times
    // (176) and closes with a tile of 4.
    const Case cases[] = {
        {"nine slices",
         "<box texture=\"frame\" left=\"10\" right=\"10\" top=\"8\" bottom=\"8\"/>",
         200,
         100,
         {"0-10,0-8", "0-10,8-92", "0-10,92-100", "10-190,0-8", "10-190,8-92", "10-190,92-100", "190-200,0-8",
          "190-200,8-92", "190-200,92-100"}},
        {"narrower than the borders",
         "<box texture=\"frame\" left=\"10\" right=\"10\"/>",
         15,
         32,
         {"0-10,0-32", "10-10,0-32", "10-20,0-32"}},
        {"no center",
         "<box texture=\"frame\" left=\"10\" right=\"10\" top=\"8\" bottom=\"8\" no_center=\"\"/>",
         200,
         100,
         {"0-10,0-8", "0-10,8-92", "0-10,92-100", "10-190,0-8", "10-190,92-100", "190-200,0-8", "190-200,8-92",
          "190-200,92-100"}},
        {"tiled middle column",
         "<box texture=\"frame\" mode=\"tile\" left=\"10\" right=\"10\"/>",
         200,
         32,
         {"0-10,0-32", "10-54,0-32", "54-98,0-32", "98-142,0-32", "142-186,0-32", "186-190,0-32", "190-200,0-32"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StretchBox box;
        box.Load(Parse(c.xml));
        device.ClearRecord();
        box.Draw(IRect(0, 0, int(c.width), int(c.height)));
        std::vector<std::string> cells = Cells();
        // The tiled case is recognised by its name, so renaming it would turn this filter off.
        if (std::string(c.name).find("tiled") != std::string::npos)
        {
            // Last tiles of size 0 are drawn empty; compare the ones with an area.
            std::vector<std::string> filled;
            for (const std::string& cell : cells)
            {
                float x0, x1, y0, y1;
                std::sscanf(cell.c_str(), "%g-%g,%g-%g", &x0, &x1, &y0, &y1);
                if (x1 > x0 && y1 > y0)
                    filled.push_back(cell);
            }
            cells = filled;
        }
        EXPECT_EQ(c.cells, cells);
        EXPECT_EQ(device.Count("PushMatrix"), device.Count("PopMatrix"));
    }
}

TEST_F(StretchBoxTest, TiledCellShowsTheFirstPixelsOfItsBand)
{
    AddTexture("frame", 64, 32);
    StretchBox box;
    box.Load(Parse("<box texture=\"frame\" mode=\"tiled\" left=\"10\" right=\"10\"/>"));
    device.ClearRecord();
    box.Draw(IRect(0, 0, 200, 32));
    // The last tile of the middle column: 4 pixels wide from texture x 10.
    const std::vector<std::string> cells = Cells();
    // This 4 pixel remainder must show u from 10/64 to 14/64, a cut of the tile at full scale.
    // Squeezing the whole band into it would reach 54/64.
    const auto found = std::find(cells.begin(), cells.end(), "186-190,0-32");
    ASSERT_NE(cells.end(), found);
    const auto& draw = device.Draws()[size_t(found - cells.begin())];
    float u0 = 1, u1 = 0;
    for (const auto& v : draw.vertices)
        u0 = std::min(u0, v.u), u1 = std::max(u1, v.u);
    EXPECT_NEAR(10.0f / 64.0f, u0, 1e-5f);
    EXPECT_NEAR(14.0f / 64.0f, u1, 1e-5f);
}

TEST_F(StretchBoxTest, NegativeWidthMirrorsAndHitTests)
{
    AddTexture("frame", 64, 32);
    StretchBox box;
    box.Load(Parse("<box texture=\"frame\" left=\"10\" right=\"10\" top=\"8\" bottom=\"8\" no_center=\"1\"/>"));
    device.ClearRecord();
    // The start x is greater than the end x, so the width is -100. The box is drawn with an x
    // scale of -1 instead of with reversed cells.
    box.Draw(100, 0, 0, 100);
    const auto* scale = device.Last("Scale");
    ASSERT_NE(nullptr, scale);
    EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(-1.0f), scale->args[0]);

    // Here true means that the point misses the drawn cells: (5, 5) is on the corner cell and
    // gives false, while the left-out centre, a point beyond the width of 200 and a box with
    // nothing loaded give true.
    EXPECT_FALSE(box.HitTest(5, 5, 200, 100));
    EXPECT_TRUE(box.HitTest(100, 50, 200, 100));
    EXPECT_TRUE(box.HitTest(250, 50, 200, 100));
    StretchBox empty;
    EXPECT_TRUE(empty.HitTest(1, 1, 10, 10));
}

TEST_F(StretchBoxTest, PanelTakesTextureSizeAndReportsDownAndClickOnlyWhenMouseActive)
{
    AddTexture("frame", 64, 32);
    // With no rectangle in the element the panel takes the texture's size. It accepts the press
    // even without mouse_active, so the press goes no further, but it sends nothing.
    GUI::StretchBoxPanel quiet("quiet", Parse("<StretchBoxPanel><box texture=\"frame\"/></StretchBoxPanel>"));
    EXPECT_EQ(64, quiet.getClientRect().width);
    EXPECT_EQ(32, quiet.getClientRect().height);
    EXPECT_TRUE(quiet.MouseDown(IPoint(5, 5)));
    quiet.MouseUp(IPoint(5, 5));
    EXPECT_TRUE(TakeMessages().empty());

    GUI::StretchBoxPanel active("panel", Parse("<StretchBoxPanel mouse_active=\"\"><position x=\"100\" y=\"100\"/>"
                                               "<box texture=\"frame\"/></StretchBoxPanel>"));
    // The layer name has to be set before the release, since the click message carries it. The
    // click also leaves the panel frozen.
    active.SetLayerName("menu");
    EXPECT_FALSE(active.MouseDown(IPoint(5, 5)));
    EXPECT_TRUE(active.MouseDown(IPoint(110, 110)));
    active.MouseUp(IPoint(110, 110));
    EXPECT_EQ((Lines{"panel down", "panel click @menu"}), TakeMessages());
    EXPECT_TRUE(active.IsFrozen());
}
