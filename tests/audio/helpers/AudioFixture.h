#pragma once

#include "audio/AudioManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AudioTest
{
// A manager on OpenAL's null output (unless the environment names another driver) and a folder
// of generated Ogg tones. OpenAL has one current context, so one manager lives at a time.
class AudioFixture : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // A mono 22050 Hz tone file of the given length; returns its path.
    std::string Tone(const std::string& file, double seconds, double frequency = 440.0, int channels = 1,
                     int rate = 22050);
    // Registers a sample with an empty group (loaded at once for the memory modes).
    void Add(const std::string& name, const std::string& path, int mode = 0, int mix = 2, int kind = 0,
             float volumeFactor = 1.0f, float pan = 0.0f, bool pausable = true);
    // Runs n updater steps of 0.1 s.
    void Step(int n = 1);
    float Gain(int id);
    MM::AudioChannel Channel(int id);

    TestSupport::TempDir _dir;
    std::unique_ptr<MM::AudioManager> _manager;
};
} // namespace AudioTest
