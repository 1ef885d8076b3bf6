/*
 * Checks that a seed fixes the sequence of Random, that its values stay between 0 and
 * RAND_MAX_VALUE, and that the state belongs to the calling thread.
 */
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <thread>

TEST(RandomTest, SeedOneGivesTheWindowsSequence)
{
    Platform::SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int value : expected)
    {
        EXPECT_EQ(value, Platform::Random());
    }
}

TEST(RandomTest, ReseedingRestartsTheSequenceAndStaysInFifteenBits)
{
    Platform::SeedRandom(12345);
    const int first = Platform::Random();
    for (int i = 0; i < 100000; ++i)
    {
        const int value = Platform::Random();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Platform::RAND_MAX_VALUE);
    }
    Platform::SeedRandom(12345);
    EXPECT_EQ(first, Platform::Random());
}

TEST(RandomTest, EachThreadStartsAsIfSeededWithOne)
{
    Platform::SeedRandom(99);
    Platform::Random();
    int firstOnNewThread = -1;
    // join() ends the thread before the result is read. 41 is the first value for seed 1, so the
    // 99 above did not reach it.
    std::thread([&] { firstOnNewThread = Platform::Random(); }).join();
    EXPECT_EQ(41, firstOnNewThread);
}
