/*
 * Checks how a trimmed frame in an atlas is drawn: quad corners and texture coordinates are both
 * narrowed to the part of the frame that is really stored. The first test compares a table of
 * quads with corners and coordinates worked out by hand. The second holds the quad version against
 * the rectangle version, so the two must change together. Both methods rewrite their arguments in
 * place, so the tests work on copies.
 */
#include "resources/PartialTexture.h"

#include "Core/math/Vector3.h"

#include <gtest/gtest.h>

namespace
{

using math::Vector3;

// An atlas of 256 x 256 (nominal and real: no scale of its own).
struct Atlas
{
    // Only size and format are filled in; no pixel data is attached. The side of 256 is the
    // divisor behind the expected coordinates.
    Atlas()
    {
        Render::Image image;
        image.width = 256;
        image.height = 256;
        image.pixelType = 1;
        image.bytesPerPixel = 4;
        image.hasAlpha = true;
        texture.SetImage(image);
    }
    Render::Texture texture;
};

void ExpectNear(const Vector3& expected, const Vector3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-3f) << what;
}

// A quad drawn with a frame keeps to the frame's stored part: its corners move along the quad's
// own edges (in 3D, whatever its plane) as far as the trimmed border reaches, and its uv become
// the stored part's place in the atlas (v from the atlas's bottom).
TEST(PartialTextureTest, ScaleQuadClipsTheCornersAlongTheQuadsEdgesAndMapsUv)
{
    // Corners come in the order bottom left, bottom right, top left, top right.
    struct Case
    {
        const char* name;
        // All in pixels. x and y place the stored part in the atlas, counted from the top; innerX
        // and innerY place it within the untrimmed frame, also from the top. The bottom border is
        // thus frameHeight - innerY - height: in "trimmed left and bottom only", 100 - 0 - 60 =
        // 40, so the lower corners rise to 40.
        struct
        {
            int x, y, width, height, innerX, innerY, frameWidth, frameHeight;
        } frame;
        // The part of the untrimmed frame the quad shows, as fractions with both x bounds first.
        // With 0 to 0.5 a 100-wide quad shows frame pixels 0 to 50; storage starts at 25, halfway
        // across, so the left corners move to 50.
        FRect uv;
        Vector3 corners[4];
        // If the shown part lies wholly in the border, all corners fall onto the first one and the
        // uv become zero. Showing 0 to 0.2 covers pixels 0 to 20, short of the stored start at 25,
        // hence four times (3, 4, 0).
        Vector3 expected[4];
        // Fractions of the atlas, with v turned over: a part at y = 32 and 50 high spans 1 -
        // 82/256 to 1 - 32/256, which is 174/256 to 224/256. In that case u runs from 16/256 to
        // 41/256, since only 25 of the 50 stored columns are shown.
        FRect expectedUv;
    } cases[] = {
        {"whole frame at (128, 0)",
         {128, 0, 64, 64, 0, 0, 64, 64},
         FRect(0, 1, 0, 1),
         {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {64, 64, 0}},
         {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}, {64, 64, 0}},
         FRect(0.5f, 0.75f, 0.75f, 1.0f)},
        {"trimmed on every side",
         {0, 0, 50, 50, 25, 25, 100, 100},
         FRect(0, 1, 0, 1),
         {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}},
         {{25, 25, 0}, {75, 25, 0}, {25, 75, 0}, {75, 75, 0}},
         FRect(0, 50.0f / 256, 206.0f / 256, 1.0f)},
        {"trimmed, lying in the x-z plane",
         {0, 0, 50, 50, 25, 25, 100, 100},
         FRect(0, 1, 0, 1),
         {{0, 5, 0}, {100, 5, 0}, {0, 5, -100}, {100, 5, -100}},
         {{25, 5, -25}, {75, 5, -25}, {25, 5, -75}, {75, 5, -75}},
         FRect(0, 50.0f / 256, 206.0f / 256, 1.0f)},
        {"left half of a trimmed frame, stretched twice",
         {16, 32, 50, 50, 25, 25, 100, 100},
         FRect(0, 0.5f, 0, 1),
         {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}},
         {{50, 25, 0}, {100, 25, 0}, {50, 75, 0}, {100, 75, 0}},
         FRect(16.0f / 256, 41.0f / 256, 174.0f / 256, 224.0f / 256)},
        {"trimmed left and bottom only",
         {0, 0, 80, 60, 20, 0, 100, 100},
         FRect(0, 1, 0, 1),
         {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}},
         {{20, 40, 0}, {100, 40, 0}, {20, 100, 0}, {100, 100, 0}},
         FRect(0, 80.0f / 256, 196.0f / 256, 1.0f)},
        {"uv inside the trimmed border collapses",
         {0, 0, 50, 50, 25, 25, 100, 100},
         FRect(0, 0.2f, 0, 1),
         {{3, 4, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}},
         {{3, 4, 0}, {3, 4, 0}, {3, 4, 0}, {3, 4, 0}},
         FRect(0, 0, 0, 0)},
    };
    Atlas atlas;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto& f = c.frame;
        Render::PartialTexture frame(&atlas.texture, f.x, f.y, f.width, f.height, f.innerX, f.innerY, f.frameWidth,
                                     f.frameHeight, 0, 0);
        Vector3 v[4] = {c.corners[0], c.corners[1], c.corners[2], c.corners[3]};
        FRect uv = c.uv;
        frame.ScaleQuad(v[0], v[1], v[2], v[3], uv);
        ExpectNear(c.expected[0], v[0], "corner 1");
        ExpectNear(c.expected[1], v[1], "corner 2");
        ExpectNear(c.expected[2], v[2], "corner 3");
        ExpectNear(c.expected[3], v[3], "corner 4");
        EXPECT_NEAR(c.expectedUv.xStart, uv.xStart, 1e-5f);
        EXPECT_NEAR(c.expectedUv.xEnd, uv.xEnd, 1e-5f);
        EXPECT_NEAR(c.expectedUv.yStart, uv.yStart, 1e-5f);
        EXPECT_NEAR(c.expectedUv.yEnd, uv.yEnd, 1e-5f);
    }
}

// A rectangle and a quad over the same uv keep the same part of the frame.
TEST(PartialTextureTest, ScaleQuadAndScaleRectsAgree)
{
    Atlas atlas;
    // Borders differ on all four sides (12 left, 18 right, 6 top, 14 bottom), so swapping two of
    // them cannot go unnoticed.
    Render::PartialTexture frame(&atlas.texture, 40, 8, 30, 44, 12, 6, 60, 64, 0, 0);
    const FRect uvs[] = {FRect(0, 1, 0, 1), FRect(0.1f, 0.9f, 0.3f, 0.95f), FRect(0.5f, 1, 0, 0.5f)};
    for (const FRect& given : uvs)
    {
        // The rectangle is the frame at double size. For the whole uv the left edge moves by 12 *
        // 2 to 34 and the bottom by 14 * 2 to 48.
        FRect rect(10, 130, 20, 148), rectUv = given, quadUv = given;
        frame.ScaleRects(rect, rectUv);
        Vector3 c1(10, 20, 0), c2(130, 20, 0), c3(10, 148, 0), c4(130, 148, 0);
        frame.ScaleQuad(c1, c2, c3, c4, quadUv);
        // Corners 1 and 4 are diagonal opposites, enough to compare with the bounds of an upright
        // rectangle.
        EXPECT_NEAR(rect.xStart, c1.x, 1e-3f);
        EXPECT_NEAR(rect.yStart, c1.y, 1e-3f);
        EXPECT_NEAR(rect.xEnd, c4.x, 1e-3f);
        EXPECT_NEAR(rect.yEnd, c4.y, 1e-3f);
        EXPECT_FLOAT_EQ(rectUv.xStart, quadUv.xStart);
        EXPECT_FLOAT_EQ(rectUv.xEnd, quadUv.xEnd);
        EXPECT_FLOAT_EQ(rectUv.yStart, quadUv.yStart);
        EXPECT_FLOAT_EQ(rectUv.yEnd, quadUv.yEnd);
    }
}

} // namespace
