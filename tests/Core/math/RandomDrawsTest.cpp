/*
 * Checks the two random helpers against exact numbers, which works because Platform::SeedRandom
 * fixes the sequence that Platform::Random and both helpers draw from. The expected numbers
 * therefore depend on the seeding before them and on how many draws have happened since.
 */
#include "Core/math/RandomDraws.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

namespace
{
// Seeds whose first draw is 0, 16384 and 32767 (r = 0, 0.5 and just under 1).
constexpr unsigned SEED_DRAWS_0 = 2708534849u;
constexpr unsigned SEED_DRAWS_16384 = 3782276673u;
constexpr unsigned SEED_DRAWS_32767 = 4028364353u;
} // namespace

TEST(MathRandomTest, RandomIntStaysBelowItsUpperBound)
{
    struct Case
    {
        unsigned seed;
        int lo, hi, expected;
    };
    // The result is lo plus r times the width, cut to a whole number: 3..7 with r = 0.5 gives 3 +
    // 2 = 5, and r just under 1 gives 3 + 3 = 6, so hi itself is not reached unless it equals lo.
    const Case cases[] = {
        {SEED_DRAWS_0, 3, 7, 3},     {SEED_DRAWS_16384, 3, 7, 5},  {SEED_DRAWS_32767, 3, 7, 6},
        {SEED_DRAWS_32767, 0, 2, 1}, {SEED_DRAWS_16384, 0, 2, 1},  {SEED_DRAWS_32767, -5, 5, 4},
        {SEED_DRAWS_0, -5, 5, -5},   {SEED_DRAWS_16384, -5, 5, 0}, {SEED_DRAWS_32767, 4, 4, 4},
        {SEED_DRAWS_32767, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        Platform::SeedRandom(c.seed);
        EXPECT_EQ(c.expected, math::RandomInt(c.lo, c.hi)) << c.lo << ".." << c.hi << " seed " << c.seed;
    }
    // One draw each: the next call of seed 1 sees the second number of its sequence (18467).
    Platform::SeedRandom(1);
    EXPECT_EQ(0, math::RandomInt(0, 100));
    EXPECT_EQ(56, math::RandomInt(0, 100));
}

TEST(MathRandomTest, RandomVector3DrawsXThenYThenZ)
{
    // Seed 1 draws 41, 18467, 6334: r = 0.00125, 0.56357, 0.19330.
    Platform::SeedRandom(1);
    const math::Vector3 v =
        math::RandomVector3(math::Vector3(0.0f, -100.0f, 0.0f), math::Vector3(32768.0f, 100.0f, -1800.0f));
    EXPECT_FLOAT_EQ(41.0f, v.x);
    EXPECT_FLOAT_EQ(-100.0f + 18467.0f / 32768.0f * 200.0f, v.y);
    EXPECT_FLOAT_EQ(6334.0f / 32768.0f * -1800.0f, v.z);
    // Equal corners give the corner, still drawing three times.
    const math::Vector3 same = math::RandomVector3(math::Vector3(5.0f), math::Vector3(5.0f));
    EXPECT_EQ(5.0f, same.x);
    EXPECT_EQ(5.0f, same.z);
    // Six draws are skipped by hand, then two vectors are drawn from the same seed; the next
    // number matches only if the two together took exactly six.
    Platform::SeedRandom(1);
    for (int i = 0; i < 6; ++i)
        Platform::Random();
    const int seventh = Platform::Random();
    Platform::SeedRandom(1);
    math::RandomVector3(math::Vector3(0.0f), math::Vector3(1.0f));
    math::RandomVector3(math::Vector3(0.0f), math::Vector3(1.0f));
    EXPECT_EQ(seventh, Platform::Random());
}
