#pragma once

#include <string>
#include <vector>

namespace MM
{
class AudioManagerInterface;
}

// The background sounds of a screen, read from an ambience list: each section names a sample and
// how to wait, repeat, loop, and how loud and where to play it. Owned by a screen; main thread.
class AmbienceScheduler
{
  public:
    struct Range
    {
        float min = 0.0f;
        float max = 0.0f;
    };
    typedef std::vector<Range> Ranges;

    struct Entry
    {
        float volumeFactor = 1.0f; // multiplies every drawn volume
        std::string sampleName = "TimeUp";
        std::string purchase; // kept for the owner
        Ranges volume;        // gain 0..1 of each start
        Ranges pan;           // -1 left .. 1 right
        Ranges pause;         // seconds between starts
        Ranges delay;         // seconds before the first start
        Ranges playTime;      // seconds a building sound plays
        float fade = 1.0f;    // seconds
        float timer = 0.0f;   // seconds
        bool loop = false;
        bool playing = false;
        bool buildingSound = false;
        int enabled = 0;
        int channel = -1;
    };

    // Sound goes to audio; null means the audio manager.
    explicit AmbienceScheduler(MM::AudioManagerInterface* audio = nullptr);

    // Replaces the entries by the file's sections; a file that does not open leaves none.
    void Load(const std::string& fileName);
    void LoadSounds();
    void UnloadSounds();
    void Start();
    // Loops that play fade out; one-shot sounds end by themselves.
    void Stop();
    // dt in seconds.
    void Update(float dt);
    int GetCount() const { return static_cast<int>(_entries.size()); }
    const std::vector<Entry>& GetEntries() const { return _entries; }

    // One value from the ranges: 0 for none; a random range, then a random value in it.
    static float Draw(const Ranges& ranges);
    // "10/20,30" -> (10, 20), (30, 30), appended.
    static void ParseRanges(const std::string& value, Ranges& ranges);

  private:
    MM::AudioManagerInterface& Audio();
    void UpdateEntry(Entry& entry, float dt);
    void StartOneShot(Entry& entry);
    void StartLoop(Entry& entry);

    MM::AudioManagerInterface* _audio;
    std::vector<Entry> _entries;
};
