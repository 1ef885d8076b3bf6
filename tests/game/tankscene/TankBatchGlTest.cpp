#include "game/tankscene/TankFrameKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// The tank of the demo data drawn with the device gathering meshes into few GL draws (a fish's
// parts under their own node matrices and materials through the palette) and drawn with every
// mesh sent on its own: the same picture to the last bit, in fewer draws.
TEST(TankBatchGlTest, FishDrawnTogetherLookAsDrawnOneMeshAtATime)
{
    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
        GTEST_SKIP() << reason;
    Platform::Device9* device = demo.device->GetDevice9();
    struct Case
    {
        int fish;
        int fewerDraws; // at least this many draws fewer a frame
    };
    const Case cases[] = {{2, 10}, {30, 150}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.fish) + " fish");
        demo.Fill(test.fish, true);
        demo.Run(2.0f, 1.0f / 60.0f);
        // The first frame uploads what the tank shows.
        demo.Frame();
        uint64_t before = device->GetGLDrawCount();
        const std::vector<uint32_t> together = demo.Frame();
        const uint64_t togetherDraws = device->GetGLDrawCount() - before;
        device->SetBatching(false);
        before = device->GetGLDrawCount();
        const std::vector<uint32_t> apart = demo.Frame();
        const uint64_t apartDraws = device->GetGLDrawCount() - before;
        device->SetBatching(true);
        ASSERT_EQ(together.size(), apart.size());
        size_t differing = 0;
        for (size_t i = 0; i < together.size(); ++i)
            differing += together[i] != apart[i];
        EXPECT_EQ(0u, differing) << "pixels other than with every mesh drawn on its own";
        EXPECT_GE(apartDraws, togetherDraws + uint64_t(test.fewerDraws))
            << togetherDraws << " draws together, " << apartDraws << " apart";
    }
}
