/*
 * Gives each audio test a fresh manager and short ways to create tones, register samples, advance
 * time and look at channels. The driver variable is set during static initialisation, before a
 * test can create a manager, and a value already in the environment is kept.
 */
#include "audio/helpers/AudioFixture.h"

#include "audio/helpers/OggTone.h"

#include <cstdlib>

namespace
{
// Before any OpenAL call of the process: tests never play through the machine's speakers.
const bool s_nullDriver = setenv("ALSOFT_DRIVERS", "null", 0) == 0;
} // namespace

namespace AudioTest
{
void AudioFixture::SetUp()
{
    ASSERT_TRUE(s_nullDriver);
    _manager = std::make_unique<MM::AudioManager>();
    ASSERT_TRUE(_manager->HasContext());
}

void AudioFixture::TearDown()
{
    _manager.reset();
}

std::string AudioFixture::Tone(const std::string& file, double seconds, double frequency, int channels, int rate)
{
    return _dir.Write(file, EncodeOggTone(channels, rate, seconds, frequency));
}

void AudioFixture::Add(const std::string& name, const std::string& path, int mode, int mix, int kind,
                       float volumeFactor, float pan, bool pausable)
{
    _manager->AddSample(name, path, "", mode, mix, volumeFactor, kind, pan, pausable);
}

void AudioFixture::Step(int n)
{
    for (int i = 0; i < n; ++i)
    {
        // The test's own calls drive the updates, so Step(5) is five periods without waiting.
        _manager->Update(MM::AudioManager::UPDATE_PERIOD);
    }
}

float AudioFixture::Gain(int id)
{
    MM::AudioChannel channel;
    EXPECT_TRUE(_manager->GetChannel(id, channel)) << "channel " << id;
    // An OpenAL gain is never negative, so -1 clearly marks a channel without a source.
    return channel.source ? channel.source->GetGain() : -1.0f;
}

MM::AudioChannel AudioFixture::Channel(int id)
{
    MM::AudioChannel channel;
    EXPECT_TRUE(_manager->GetChannel(id, channel)) << "channel " << id;
    return channel;
}
} // namespace AudioTest
