/*
 * Pins the text names that the sample description accepts and the state a new AudioSample starts
 * in. Names must match exactly, and anything unrecognised becomes 0.
 */
#include "audio/AudioSample.h"

#include <gtest/gtest.h>

TEST(AudioSampleTest, DescriptionNamesMapToModesAndKinds)
{
    struct Case
    {
        const char* text;
        int mode;
        int kind;
    };
    // Matching respects case and spaces: "Stream", "Music" and "cache " with its trailing space
    // all give 0. Mode 3 is both bits together, 1 for stream and 2 for cache.
    const Case cases[] = {
        {"stream", 1, 0}, {"cache", 2, 0},    {"stream+cache", 3, 0}, {"Stream", 0, 0}, {"", 0, 0},
        {"music", 0, 1},  {"ambience", 0, 2}, {"sound", 0, 0},        {"Music", 0, 0},  {"cache ", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.mode, MM::AudioSample::ModeFromName(c.text));
        EXPECT_EQ(c.kind, MM::AudioSample::KindFromName(c.text));
    }
}

TEST(AudioSampleTest, FreshSampleHasTheDefaultsAndOtherModesLoadNothing)
{
    MM::AudioSample sample("click");
    EXPECT_EQ("click", sample.name);
    EXPECT_EQ(0, sample.mode);
    EXPECT_EQ(2, sample.mix);
    EXPECT_EQ(1.0f, sample.volumeFactor);
    EXPECT_EQ(0, sample.kind);
    EXPECT_EQ(0.0f, sample.pan);
    EXPECT_TRUE(sample.pausable);
    sample.path = "absent.ogg";
    // The path names no real file, yet modes 0 and 1 must leave data null without any error.
    for (int mode : {0, 1})
    {
        sample.mode = mode;
        sample.Load();
        EXPECT_FALSE(sample.data);
    }
    // A "stream+cache" file that does not open leaves the data as it was.
    sample.mode = MM::AudioSample::MODE_STREAM_CACHE;
    sample.Load();
    EXPECT_FALSE(sample.data);
}
