/*
 * Drawing helpers are called directly and judged by the vertices, colours and device calls that a
 * recording device keeps. The first tests cover the global stack of colour and alpha scopes, whose
 * top is multiplied into what is drawn. The later ones check the geometry of rectangles, frames,
 * partly shown textures and the shine effect. In the quads, vertex 0 has the lowest x and y,
 * vertex 1 the highest x, vertex 2 the highest y and vertex 3 both.
 */
#include "resources/DrawFunctions.h"

#include "Core/math/Vector3.h"
#include "render/Texture.h"
#include "resources/RecordingDeviceTest.h"

#include <gtest/gtest.h>

using namespace Render;

namespace
{
class DrawFunctionsTest : public RecordingDeviceTest
{
  protected:
    void TearDown() override
    {
        // The stack outlives a test, and some tests leave scopes open. EndColor closes alpha
        // scopes as well, so one loop empties it before the device goes.
        while (GetColorStackDepth() > 0)
            EndColor();
        RecordingDeviceTest::TearDown();
    }
    Color Current() const { return _device.GetCurrentColor(); }
};
} // namespace

TEST_F(DrawFunctionsTest, ColourAndAlphaScopesNestAndRound)
{
    BeginColor(Color(255, 0, 0, 255));
    EXPECT_EQ(Color(255, 0, 0, 255), Current());
    BeginAlpha(0.5f);
    EXPECT_EQ(Color(255, 0, 0, 128), Current()); // 127.5 rounds away from zero
    BeginColor(Color(128, 255, 255, 255));
    // The new colour is multiplied with the enclosing one, channel by channel: red 255 * 128 / 255
    // = 128, green and blue stay 0, and alpha keeps the 128 of the outer scope.
    EXPECT_EQ(Color(128, 0, 0, 128), Current());
    EndColor();
    EndAlpha();
    // Closing two scopes brings back the exact outer red, with no rounding left over from the
    // halved alpha.
    EXPECT_EQ(Color(255, 0, 0, 255), Current());
    EndColor();
    EXPECT_EQ(Color(255, 255, 255, 255), Current());
    EXPECT_EQ(0u, GetColorStackDepth());
}

TEST_F(DrawFunctionsTest, AlphaOneLeavesTheDeviceColourAndTooManyEndsStayWhite)
{
    // Set directly on the device, past the stack, so any colour call made by BeginAlpha would
    // overwrite it visibly.
    _device.SetCurrentColor(Color(1, 2, 3, 4));
    _device.ClearRecord();
    BeginAlpha(1.0f);
    // An alpha of 1 still takes a stack entry, so its EndAlpha has something to close, but it
    // makes no device call.
    EXPECT_EQ(1u, GetColorStackDepth());
    EXPECT_EQ(0u, _device.Count("SetCurrentColor"));
    EXPECT_EQ(Color(1, 2, 3, 4), Current());
    EndAlpha();
    // From here on the stack is already empty; the extra ends must neither underflow the depth nor
    // change the white colour.
    EndAlpha();
    EndColor();
    EXPECT_EQ(0u, GetColorStackDepth());
    EXPECT_EQ(Color(255, 255, 255, 255), Current());

    BeginAlpha(0.25f);
    EXPECT_EQ(64, Current().alpha); // 63.75
    BeginAlpha(0.0f);
    EXPECT_EQ(0, Current().alpha);
}

TEST_F(DrawFunctionsTest, RectanglesDrawOnlyWithSomeAlpha)
{
    // At alpha 0 the three helpers below skip the device call altogether.
    _device.SetCurrentColor(Color(255, 255, 255, 0));
    DrawRect(IRect(0, 0, 10, 10));
    DrawQuad(math::Vector3(0, 0, 0), math::Vector3(1, 0, 0), math::Vector3(0, 1, 0), math::Vector3(1, 1, 0), 0, 1,
             0, 1);
    DrawRectRotated(FRect(0, 1, 0, 1), FRect(0, 1, 0, 1), 1);
    EXPECT_TRUE(_device.Draws().empty());
    // The smallest non-zero alpha is enough for drawing.
    _device.SetCurrentColor(Color(255, 255, 255, 1));
    // The rectangle is given as position and size: x ends at 2 + 10 = 12 and y at 3 + 20 = 23. The
    // second rectangle holds ranges, u from 0.25 to 0.5.
    DrawRect(IRect(2, 3, 10, 20), FRect(0.25f, 0.5f, 0, 1));
    ASSERT_EQ(1u, _device.Draws().size());
    const auto& v = LastDraw().vertices;
    EXPECT_FLOAT_EQ(2, v[0].x);
    EXPECT_FLOAT_EQ(3, v[0].y);
    EXPECT_FLOAT_EQ(12, v[1].x);
    EXPECT_FLOAT_EQ(23, v[2].y);
    EXPECT_FLOAT_EQ(0.5f, v[3].u);
    EXPECT_EQ(0x01FFFFFFu, v[0].color);
}

TEST_F(DrawFunctionsTest, ColoredQuadsTakeTheStackTopAndDrawEvenTransparent)
{
    BeginColor(Color(255, 255, 255, 128));
    DrawQuadColored(math::Vector3(0, 0, 0), math::Vector3(1, 0, 0), math::Vector3(0, 1, 0), math::Vector3(1, 1, 0),
                    Color(255, 0, 0, 255), Color(0, 0, 0, 0), Color(255, 255, 255, 255), Color(0, 255, 0, 255), 0, 1,
                    0, 1);
    ASSERT_EQ(1u, _device.Draws().size());
    const auto& v = LastDraw().vertices;
    // The corner's own alpha is scaled by the scope's: 255 * 128 / 255 = 128. The fully
    // transparent corner 1 stays at 0.
    EXPECT_EQ(PackARGB(255, 0, 0, 128), v[0].color);
    EXPECT_EQ(0u, v[1].color);
    EXPECT_EQ(PackARGB(0, 255, 0, 128), v[3].color);
}

TEST_F(DrawFunctionsTest, FramesRunThroughThePixelCentres)
{
    // A frame of one pixel shrinks to a single point: its lines start and end at 0.5, the centre
    // of that pixel.
    DrawRectFrame(0, 0, 1, 1);
    ASSERT_EQ(4u, _device.Count("DrawLine"));
    for (const auto& draw : _device.Draws())
    {
        EXPECT_FLOAT_EQ(0.5f, draw.vertices[0].x);
        EXPECT_FLOAT_EQ(0.5f, draw.vertices[1].y);
    }
    _device.ClearRecord();
    DrawRectFrame(10, 20, 5, 3);
    ASSERT_EQ(4u, _device.Draws().size());
    // The far edges are start + size - 0.5, so 10 + 5 - 0.5 = 14.5 and 20 + 3 - 0.5 = 22.5. The
    // last line ends at (10.5, 20.5), where the first began, which closes the frame.
    EXPECT_FLOAT_EQ(14.5f, _device.Draws()[0].vertices[1].x);
    EXPECT_FLOAT_EQ(22.5f, _device.Draws()[1].vertices[1].y);
    EXPECT_FLOAT_EQ(10.5f, _device.Draws()[3].vertices[1].x);
    EXPECT_FLOAT_EQ(20.5f, _device.Draws()[3].vertices[1].y);
}

TEST_F(DrawFunctionsTest, TexturePartShowsAFractionWithASoftEdge)
{
    Texture bar(100, 10, 255);
    const struct
    {
        float fraction;
        float visibleWidth;
        size_t draws;
        // Where the soft edge ends, measured from the left of the texture. It is 50 + 20 = 70 for
        // one half, but 100 for 0.9, because 90 + 20 would run past the texture. An empty or full
        // bar has no edge and takes one draw.
        float edgeEnd;
    } cases[] = {{0.0f, 0, 1, 0}, {1.0f, 100, 1, 0}, {0.5f, 50, 2, 70}, {0.9f, 90, 2, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fraction);
        _device.ClearRecord();
        DrawTexturePart(&bar, 5, 7, c.fraction, 20);
        EXPECT_EQ(1u, _device.Count("BindTexture"));
        ASSERT_EQ(c.draws, _device.Draws().size());
        const auto& part = _device.Draws()[0].vertices;
        EXPECT_FLOAT_EQ(5 + c.visibleWidth, part[1].x);
        EXPECT_FLOAT_EQ(c.visibleWidth / 100, part[1].u);
        if (c.draws == 2)
        {
            const auto& edge = _device.Draws()[1].vertices;
            EXPECT_FLOAT_EQ(5 + c.visibleWidth, edge[0].x);
            EXPECT_FLOAT_EQ(5 + c.edgeEnd, edge[1].x);
            // The edge fades from opaque to transparent in the direction of growth, and its u
            // continues where the solid part stopped.
            EXPECT_EQ(0xFFFFFFFFu, edge[0].color);
            EXPECT_EQ(0x00FFFFFFu, edge[1].color);
            EXPECT_FLOAT_EQ(c.edgeEnd / 100, edge[1].u);
        }
    }
}

TEST_F(DrawFunctionsTest, TexturePartFromTheRightAndUpwards)
{
    Texture bar(100, 50, 255);
    DrawTexturePartFromRight(&bar, 0, 0, 0.25f, 10);
    ASSERT_EQ(2u, _device.Draws().size());
    // A quarter of 100 counted from the right leaves 75..100 solid. The edge lies to the left of
    // it, 65..75, so here vertex 0 is the transparent side.
    EXPECT_FLOAT_EQ(75, _device.Draws()[0].vertices[0].x);
    EXPECT_FLOAT_EQ(0.75f, _device.Draws()[0].vertices[0].u);
    EXPECT_FLOAT_EQ(65, _device.Draws()[1].vertices[0].x);
    EXPECT_EQ(0x00FFFFFFu, _device.Draws()[1].vertices[0].color);
    EXPECT_EQ(0xFFFFFFFFu, _device.Draws()[1].vertices[1].color);

    _device.ClearRecord();
    DrawTexturePartVertical(&bar, 0, 0, 0.5f, 10);
    ASSERT_EQ(2u, _device.Draws().size());
    // Half of the height of 50 is solid, and the edge covers 25..35. The fade now runs along y,
    // from vertex 1 at the bottom to vertex 2 at the top.
    EXPECT_FLOAT_EQ(25, _device.Draws()[0].vertices[2].y);
    EXPECT_FLOAT_EQ(0.5f, _device.Draws()[0].vertices[2].v);
    EXPECT_FLOAT_EQ(35, _device.Draws()[1].vertices[2].y);
    EXPECT_EQ(0xFFFFFFFFu, _device.Draws()[1].vertices[1].color);
    EXPECT_EQ(0x00FFFFFFu, _device.Draws()[1].vertices[2].color);
}

TEST_F(DrawFunctionsTest, ShineSweepsAlongTheDiagonalThatTheSignsChoose)
{
    Texture picture(40, 20, 255);
    // band 1, position 1: s = 1 - 0.5 k / (nx + ny); the corner alpha peaks where s = 0.5.
    DrawTextureCells(&picture, 4, 2, 1.0f, 1.0f, 200.0f, 0x00112233, false);
    ASSERT_EQ(8u, _device.Draws().size());
    // One call switches the blend mode for the 4 * 2 = 8 cells and one sets it back.
    EXPECT_EQ(_device.Count("SetBlendMode"), 2u);
    EXPECT_EQ(Render::BLEND_ALPHA, _device.GetBlendMode());
    const auto& first = _device.Draws()[0].vertices;
    // Main diagonal: corner (0, 0) has k = 0, s = 1, sine 0.
    EXPECT_EQ(0u, first[0].color >> 24);
    // The colour argument has its red in the lowest byte while vertices have it in the third, so
    // 0x112233 arrives as 0x332211.
    EXPECT_EQ(0x00332211u, first[0].color & 0xFFFFFF);

    _device.ClearRecord();
    // The negative count still means two rows; its sign picks the other diagonal. The sine of 5/6
    // of pi is one half, so the alpha is about 100. The expectation repeats the float formula
    // because cutting to a whole number could land on either side.
    DrawTextureCells(&picture, 4, -2, 1.0f, 1.0f, 200.0f, 0x00112233, false);
    const auto& other = _device.Draws()[0].vertices;
    // Other diagonal: corner (0, 0) has k = ny = 2, s = 1 - 1/6.
    EXPECT_EQ(uint32_t(200.0f * std::sin(float(M_PI) * (1.0f - 1.0f / 6.0f))), other[0].color >> 24);
}

TEST_F(DrawFunctionsTest, MultiTextureRectanglesCarryBothCoordinateSets)
{
    DrawRectTexCoords(1, 2, 3, 4, 0, 1, 0, 1, 0.5f, 0.75f, 0.25f, 0.5f);
    ASSERT_EQ(1u, _device.Count("DrawQuadMultiTex"));
    const auto& v = LastDraw().vertices;
    // Position plus size again: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_FLOAT_EQ(4, v[3].x);
    EXPECT_FLOAT_EQ(6, v[3].y);
    EXPECT_FLOAT_EQ(1, v[3].u);
}
