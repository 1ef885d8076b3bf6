/*
 * Checks the two calculations behind the fish previews in the store list: how far a fish turns
 * towards the middle of the list, and how it wobbles over time. Both are called directly with
 * plain numbers, without a store or a screen.
 */
#include "game/store/StoreFishPreview.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The clamp keeps rounding from pushing the cosine past 1, where acos gives no number. Neither
// vector may have zero length.
float Degrees(const math::Vector3& a, const math::Vector3& b)
{
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z;
    return std::acos(std::max(-1.0f, std::min(1.0f, dot / (a.Length() * b.Length())))) * 180.0f / 3.14159265f;
}
} // namespace

// Fish near the list's sides face up to 30 degrees towards its middle, turning about the vertical
// axis only; a fish in the middle keeps its facing.
TEST(StoreFishPreview, FishAtTheListSidesTurnTowardsItsMiddle)
{
    // Spans x from 100 to 700, so the middle is 400.
    const IRect clip(100, 200, 600, 300);
    const math::Vector3 facing(0.0f, -0.3f, -0.8f);
    const struct
    {
        float x;
        float degrees;
    } cases[] = {{400.0f, 0.0f},
                 {400.0f + 150.0f, 30.0f},
                 {400.0f + 900.0f, 30.0f},
                 {400.0f - 150.0f, 30.0f},
                 {400.0f + 75.0f, 0.0f}};
    // The row at 475 only has to turn by some amount; its 0 is not an expected angle.
    for (const auto& row : cases)
    {
        const math::Vector3 turned = StoreFishPreview::TurnTowardsMiddle(facing, row.x, clip, 100.0f);
        EXPECT_FLOAT_EQ(turned.y, facing.y) << row.x;
        // Dropping y leaves just the turn about the vertical axis.
        const math::Vector3 flatA(facing.x, 0.0f, facing.z), flatB(turned.x, 0.0f, turned.z);
        if (row.degrees == 0.0f && row.x == 400.0f)
            EXPECT_NEAR(Degrees(flatA, flatB), 0.0f, 0.01f);
        else if (row.degrees == 30.0f)
            EXPECT_NEAR(Degrees(flatA, flatB), 30.0f, 0.01f) << row.x;
        else
            EXPECT_GT(Degrees(flatA, flatB), 0.0f);
    }
    // The two sides turn the opposite ways.
    const math::Vector3 right = StoreFishPreview::TurnTowardsMiddle(facing, 550.0f, clip, 100.0f);
    // 250 and 550 both lie 150 from the middle.
    const math::Vector3 left = StoreFishPreview::TurnTowardsMiddle(facing, 250.0f, clip, 100.0f);
    EXPECT_NEAR(right.x, -left.x, 1e-5f);
}

TEST(StoreFishPreview, WobbleStartsStillAndLiftsByAQuarterOfItsSideways)
{
    const math::Vector3 zero = StoreFishPreview::Wobble(0.0f);
    EXPECT_FLOAT_EQ(zero.Length(), 0.0f);
    for (float t : {0.7f, 2.3f, 11.0f})
    {
        const math::Vector3 w = StoreFishPreview::Wobble(t);
        EXPECT_FLOAT_EQ(w.y, (w.x + w.z) / 4.0f);
        EXPECT_LE(std::fabs(w.x), 10.0f);
        EXPECT_LE(std::fabs(w.z), 15.0f);
    }
}
