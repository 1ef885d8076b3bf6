/*
 * Checks what DrawToBatch sends to the device for sprites and items, by counting recorded draws.
 * With a null batch the quad reaches the device at once; with an effect batch it waits in the
 * wrapped sprite batch until End. The record is cleared right before the counted calls, so earlier
 * draws don't add to the totals.
 */
#include "ISpyTestKit.h"
#include "effects/Sprite2D.h"
#include "effects/ParticleBatch.h"
#include "ispy/ISpySprite.h"
#include "resources/SpriteBatch.h"

namespace
{
using SpriteBatchTest = ISpyTest::Fixture;

TEST_F(SpriteBatchTest, APlainSpriteDrawsIntoABatchOnlyWhileVisible)
{
    AddTexture("tex_rock", 40, 40);
    ISpySprite rock(DisplayObject2DPtr(new Sprite2D("rock", "tex_rock", FPoint(100.0f, 100.0f))), nullptr, 1);
    device.ClearRecord();
    rock.DrawToBatch(nullptr);
    EXPECT_EQ(1u, device.Draws().size());
    rock.SetDisplayVisible(false);
    device.ClearRecord();
    rock.DrawToBatch(nullptr);
    // Draw and Update run while hidden too, so the empty record covers all three calls.
    rock.Draw(false);
    rock.Update(0.1f);
    EXPECT_TRUE(device.Draws().empty());
}

// Given an effect batch over a sprite batch, the sprite queues there and is drawn when it ends.
TEST_F(SpriteBatchTest, APlainSpriteQueuesIntoTheSpriteBatchBehindTheEffectBatch)
{
    AddTexture("tex_rock", 40, 40);
    ISpySprite rock(DisplayObject2DPtr(new Sprite2D("rock", "tex_rock", FPoint(100.0f, 100.0f))), nullptr, 1);
    Render::SpriteBatch sprites;
    SpriteBatchEffects batch(sprites);
    device.ClearRecord();
    batch.Begin();
    rock.DrawToBatch(&batch);
    EXPECT_EQ(1, sprites.GetCount());
    EXPECT_TRUE(device.Draws().empty());
    batch.End();
    ASSERT_EQ(1u, device.Draws().size());
    // Two triangles make the six vertices. Vertex 0 is the sprite's position and vertex 2 the
    // opposite corner: 100 + 40 = 140 on both axes.
    const std::vector<Render::Vertex>& quad = device.Draws()[0].vertices;
    ASSERT_EQ(6u, quad.size());
    EXPECT_FLOAT_EQ(100.0f, quad[0].x);
    EXPECT_FLOAT_EQ(100.0f, quad[0].y);
    EXPECT_FLOAT_EQ(140.0f, quad[2].x);
    EXPECT_FLOAT_EQ(140.0f, quad[2].y);

    rock.SetDisplayVisible(false);
    batch.Begin();
    rock.DrawToBatch(&batch);
    // Read before End, while a queued sprite would still be counted; zero also shows that the
    // first round's sprite is gone.
    EXPECT_EQ(0, sprites.GetCount());
    batch.End();
}

TEST_F(SpriteBatchTest, AnItemDrawsIntoABatchByItsState)
{
    AddTexture("tex_item", 40, 40);
    struct Case
    {
        int state;
        size_t draws;
    };
    // Gone (4): nothing; waiting for its flow (1): the body and its additive glow; found, flying
    // or waiting to be found (0, 2, 3): the body once, whatever the pass.
    for (const Case& c : {Case{4, 0}, Case{1, 2}, Case{0, 1}, Case{2, 1}, Case{3, 1}})
    {
        // The holder is given no texture, so the counts come from its one child: state 1 draws
        // that picture twice.
        Sprite2DPtr holder(new Sprite2D("", FPoint(300.0f, 400.0f)));
        holder->AddChild(DisplayObject2DPtr(new Sprite2D("pic", "tex_item", FPoint(0.0f, 0.0f))));
        ISpyItem item(holder, nullptr, 1);
        item.state = c.state;
        device.ClearRecord();
        item.DrawToBatch(nullptr);
        EXPECT_EQ(c.draws, device.Draws().size()) << "state " << c.state;
    }
}
} // namespace
