/*
 * Checks how a sprite batch turns queued quads into draws on a recording device. Quads are
 * accepted between Begin and End, put in the order the mode asks for, split into runs of equal
 * texture and blend mode, and drawn as triangles from buffers that the batches share. The tests
 * read the recorded draws back, mostly as the number of quads in each or the texture it used. The
 * shared write cursor and the single immediate-mode slot outlive a single call, so the scope of
 * the batches and the order of Begin and End matter here.
 */
#include "resources/SpriteBatch.h"

#include "Core/math/Vector3.h"
#include "render/Texture.h"
#include "resources/RecordingDeviceTest.h"

#include <gtest/gtest.h>

using namespace Render;

namespace
{
class SpriteBatchTest : public RecordingDeviceTest
{
  protected:
    // Quad i sits at x = i, so the quads differ in position but share texture, blend mode and
    // depth, and can be joined into one run.
    void Queue(SpriteBatch& batch, Texture* texture, int blend, int count, float z = 0)
    {
        for (int i = 0; i < count; ++i)
            batch.AddSprite(texture, blend, IRect(0, 0, 4, 4), math::Vector3(float(i), 0, z));
    }
    // Quads of each draw, in draw order.
    std::vector<size_t> StepSizes() const
    {
        // A quad is two triangles, hence six vertices: a draw of 12 vertices counts as 2 quads.
        std::vector<size_t> sizes;
        for (const auto& draw : _device.Draws())
            sizes.push_back(draw.vertices.size() / 6);
        return sizes;
    }
    std::vector<Texture*> RunTextures() const
    {
        // One entry for each draw, so a texture that returns after another one appears twice.
        std::vector<Texture*> textures;
        for (const auto& draw : _device.Draws())
            textures.push_back(draw.texture);
        return textures;
    }

    Texture _a{8, 8, 0};
    Texture _b{8, 8, 0};
};
} // namespace

TEST_F(SpriteBatchTest, QuadsOutsideBeginAndEndAreDropped)
{
    SpriteBatch batch;
    Queue(batch, &_a, 0, 3);
    EXPECT_EQ(0, batch.GetCount());
    batch.Begin(SpriteBatch::MODE_QUEUE, false);
    Queue(batch, &_a, 0, 2);
    // Quads wait in the batch until End, which draws them and empties it. The three queued before
    // Begin and the three after End never reach a draw, which leaves the single step of 2.
    EXPECT_EQ(2, batch.GetCount());
    batch.End();
    Queue(batch, &_a, 0, 3);
    EXPECT_EQ(0, batch.GetCount());
    EXPECT_EQ(std::vector<size_t>{2}, StepSizes());
}

TEST_F(SpriteBatchTest, SpritesMapTheirRectangleOverTheirOwnSize)
{
    SpriteBatch batch;
    // AddSprite takes no colour, so its vertices get the device's current one.
    _device.SetCurrentColor(Color(10, 20, 30, 40));
    batch.Begin(SpriteBatch::MODE_QUEUE, false);
    batch.AddSprite(&_a, 0, IRect(0, 0, 10, 20), math::Vector3(5, 6, 7));
    batch.End();
    ASSERT_EQ(1u, _device.Draws().size());
    const auto& v = LastDraw().vertices;
    // Triangles (0, 1, 2) and (0, 2, 3) of the corners (x, y), (x, y + h), (x + w, y + h), (x + w, y).
    EXPECT_FLOAT_EQ(5, v[0].x);
    // y + h = 6 + 20 = 26. Vertex 5 is the corner (x + w, y), so it has x = 5 + 10 = 15 and y = 6.
    EXPECT_FLOAT_EQ(26, v[1].y);
    EXPECT_FLOAT_EQ(15, v[2].x);
    EXPECT_FLOAT_EQ(6, v[5].y);
    EXPECT_FLOAT_EQ(15, v[5].x);
    EXPECT_FLOAT_EQ(7, v[3].z);
    EXPECT_FLOAT_EQ(0, v[0].u);
    // The 10 x 20 rectangle is larger than the 8 x 8 texture, yet the coordinates still end at 1:
    // the size of the rectangle does not enter into them.
    EXPECT_FLOAT_EQ(1, v[1].v);
    EXPECT_FLOAT_EQ(1, v[2].u);
    EXPECT_EQ(PackARGB(10, 20, 30, 40), v[0].color);
    EXPECT_EQ(&_a, LastDraw().texture);
}

TEST_F(SpriteBatchTest, RunsFollowTheModeOrder)
{
    const struct
    {
        // The sequence is a, b, a. Kept in queue order it breaks into three runs; sorted by
        // texture, the two quads of a meet and two runs remain.
        const char* name;
        int mode;
        size_t runs;
    } cases[] = {{"queue order", SpriteBatch::MODE_QUEUE, 3}, {"by texture", SpriteBatch::MODE_BY_TEXTURE, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        _device.ClearRecord();
        SpriteBatch batch;
        batch.Begin(c.mode, false);
        Queue(batch, &_a, 0, 1);
        Queue(batch, &_b, 0, 1);
        Queue(batch, &_a, 0, 1);
        batch.End();
        EXPECT_EQ(c.runs, _device.Draws().size());
        EXPECT_EQ(c.runs, _device.Count("PrepareBufferDraw"));
    }

    _device.ClearRecord();
    SpriteBatch blends;
    blends.Begin(SpriteBatch::MODE_QUEUE, false);
    // With one texture throughout, the change of blend mode alone has to split the run.
    Queue(blends, &_a, BLEND_ADD, 1);
    Queue(blends, &_a, BLEND_ALPHA, 1);
    blends.End();
    ASSERT_EQ(2u, _device.Draws().size());
    EXPECT_EQ(BLEND_ADD, _device.Draws()[0].blendMode);
    // The blend mode of the last run stays set on the device after End.
    EXPECT_EQ(BLEND_ALPHA, _device.GetBlendMode());

    _device.ClearRecord();
    SpriteBatch byBlend;
    byBlend.Begin(SpriteBatch::MODE_BY_BLEND, false);
    Queue(byBlend, &_a, BLEND_ADD, 1);
    Queue(byBlend, &_a, BLEND_ALPHA, 1);
    Queue(byBlend, &_a, BLEND_ADD, 1);
    byBlend.End();
    ASSERT_EQ(2u, _device.Draws().size());
    // The alpha quad was queued second but its run is drawn first, followed by the two add quads
    // joined into one: sizes 1 and 2.
    EXPECT_EQ(BLEND_ALPHA, _device.Draws()[0].blendMode);
    EXPECT_EQ(std::vector<size_t>({1, 2}), StepSizes());

    _device.ClearRecord();
    SpriteBatch byDepth;
    byDepth.Begin(SpriteBatch::MODE_BY_Z_DESCENDING, false);
    Queue(byDepth, &_a, 0, 1, 1.0f);
    Queue(byDepth, &_b, 0, 1, 3.0f);
    Queue(byDepth, &_a, 0, 1, 2.0f);
    byDepth.End();
    // Sorted by falling z the order is b at 3, a at 2, a at 1. The two quads of a become
    // neighbours and share a draw, whose first vertex has z = 2.
    EXPECT_EQ((std::vector<Texture*>{&_b, &_a}), RunTextures());
    EXPECT_FLOAT_EQ(2.0f, _device.Draws()[1].vertices[0].z);
}

TEST_F(SpriteBatchTest, TheSharedCursorWrapsOnlyWhenLittleSpaceIsLeft)
{
    // The counts are quads in a shared buffer of 2048. From 1800 there are 248 places left, which
    // are filled before the other 52 start again at 0. From 2000 only 48 are left, so they are
    // skipped and the whole 100 go to the front.
    const struct
    {
        const char* name;
        int before;
        int run;
        std::vector<size_t> steps;
        int cursorAfter;
    } cases[] = {
        {"3000 from 0", 0, 3000, {2048, 952}, 952},
        {"100 at 2000 wraps at once", 2000, 100, {100}, 100},
        {"300 at 1800 fills the tail first", 1800, 300, {248, 52}, 52},
        {"fits", 100, 200, {200}, 300},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            SpriteBatch batch;
            EXPECT_EQ(0, SpriteBatch::GetSharedCursor());
            batch.Begin(SpriteBatch::MODE_QUEUE, false);
            Queue(batch, &_a, 0, c.before);
            // Flush draws the first part without ending the batch, which moves the cursor to the
            // case's starting point. The record is then cleared, so only the steps of the second
            // part are counted.
            batch.Flush();
            EXPECT_EQ(c.before, SpriteBatch::GetSharedCursor());
            _device.ClearRecord();
            Queue(batch, &_a, 0, c.run);
            batch.End();
            EXPECT_EQ(c.steps, StepSizes());
            EXPECT_EQ(c.cursorAfter, SpriteBatch::GetSharedCursor());
        }
        // The last batch gone, the next one starts with fresh shared buffers.
        EXPECT_FALSE(SpriteBatch::HasSharedResources());
    }
}

TEST_F(SpriteBatchTest, OnlyOneBatchDrawsImmediatelyAtATime)
{
    SpriteBatch first, second;
    first.Begin(SpriteBatch::MODE_IMMEDIATE, false);
    Queue(first, &_a, 0, 2);
    EXPECT_EQ(2u, _device.Draws().size());
    // In immediate mode each quad is drawn as it is added, so nothing is left waiting.
    EXPECT_EQ(0, first.GetCount());

    second.Begin(SpriteBatch::MODE_IMMEDIATE, false);
    // The first batch still holds immediate mode, so this Begin is refused, and the quad queued
    // next is dropped as for a batch never begun.
    EXPECT_FALSE(second.IsBegun());
    Queue(second, &_a, 0, 1);
    EXPECT_EQ(2u, _device.Draws().size());

    SpriteBatch deferred;
    deferred.Begin(SpriteBatch::MODE_QUEUE, false);
    Queue(deferred, &_b, 0, 1);
    deferred.End();
    // End cannot draw while another batch is in immediate mode. The deferred batch stays begun and
    // keeps its quad, and the later End, after the first batch has finished, draws it.
    EXPECT_TRUE(deferred.IsBegun());
    EXPECT_EQ(1, deferred.GetCount());

    first.End();
    second.Begin(SpriteBatch::MODE_IMMEDIATE, false);
    EXPECT_TRUE(second.IsBegun());
    second.End();
    deferred.End();
    EXPECT_FALSE(deferred.IsBegun());
    EXPECT_EQ(&_b, LastDraw().texture);
}

TEST_F(SpriteBatchTest, TransformedBatchesMoveCornersByTheWorldMatrix)
{
    SpriteBatch batch;
    _device.SetMatrixMode(MATRIX_WORLD);
    _device.Translate(math::Vector3(100, 200, 0));
    // The second argument asks for the corners to be moved by the world matrix: (0, 0) becomes
    // (100, 200), and (0, 1) becomes (100, 201). The texture coordinates stay as given.
    batch.Begin(SpriteBatch::MODE_QUEUE, true);
    batch.AddQuad(&_a, 0, math::Vector3(0, 0, 0), math::Vector3(0, 1, 0), math::Vector3(1, 1, 0),
                  math::Vector3(1, 0, 0), 0xFF00FF00u, FRect(0, 0.5f, 0, 0.25f));
    batch.End();
    const auto& v = LastDraw().vertices;
    EXPECT_FLOAT_EQ(100, v[0].x);
    EXPECT_FLOAT_EQ(201, v[1].y);
    EXPECT_FLOAT_EQ(0.5f, v[2].u);
    EXPECT_FLOAT_EQ(0.25f, v[2].v);
    EXPECT_FLOAT_EQ(0.0f, v[5].v);
}
