/*
 * Plays a screen's background sounds from a text list of sections. Load turns each section into an
 * Entry, LoadSounds asks for the samples, and Start arms the timers; after that Update drives the
 * entries until Stop. An entry is a small state machine on timer, playing and channel: one-shots
 * restart by their pause, plain loops run on, and building loops alternate between play time and
 * pause. Volumes and pans are drawn anew from the entry's ranges at each start.
 */
#include "audio/AmbienceScheduler.h"

#include "audio/AudioFile.h"
#include "audio/AudioManager.h"
#include "platform/Random.h"

#include <cstdio>
#include <sstream>

namespace
{
// The longest line Load accepts, without its line end. A longer one ends the reading there, and
// the section read so far is still kept.
const size_t MAX_LINE = 255;

bool IsWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Takes the number at the front and ignores what follows, so "12abc" gives 12; text without a
// number gives 0.
float ScanFloat(const std::string& text)
{
    float value = 0.0f;
    if (std::sscanf(text.c_str(), "%f", &value) != 1)
    {
        value = 0.0f;
    }
    return value;
}

// Exact match only: "True", "yes" or a value with a leading blank all count as false.
bool ToBool(const std::string& text)
{
    return text == "true" || text == "1";
}

// Range keys append, so a key repeated within a section adds choices, while the other keys keep
// their last value. Names are case-sensitive and unknown ones are ignored.
void ApplyKey(AmbienceScheduler::Entry& entry, const std::string& key, const std::string& value)
{
    if (key == "volume")
    {
        AmbienceScheduler::ParseRanges(value, entry.volume);
    }
    else if (key == "pan")
    {
        AmbienceScheduler::ParseRanges(value, entry.pan);
    }
    else if (key == "pause")
    {
        AmbienceScheduler::ParseRanges(value, entry.pause);
    }
    else if (key == "delay")
    {
        AmbienceScheduler::ParseRanges(value, entry.delay);
    }
    else if (key == "playTime")
    {
        AmbienceScheduler::ParseRanges(value, entry.playTime);
    }
    else if (key == "loop")
    {
        entry.loop = ToBool(value);
    }
    else if (key == "BuildingSound")
    {
        entry.buildingSound = ToBool(value);
    }
    else if (key == "fade")
    {
        entry.fade = ScanFloat(value);
    }
    else if (key == "purchase")
    {
        entry.purchase = value;
    }
}

// key=value: the key from the first word character up to "=", the value after it up to the last
// word character, so blanks, CR and punctuation at the end fall away.
void ParseKeyLine(AmbienceScheduler::Entry& entry, const std::string& line)
{
    // Splits at the first "=". Leading punctuation is skipped, so ";loop=1" still sets loop, and
    // blanks right after "=" stay in the value.
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
    {
        return;
    }
    size_t keyStart = 0;
    while (keyStart < equals && !IsWordChar(line[keyStart]))
    {
        ++keyStart;
    }
    size_t valueEnd = line.size();
    while (valueEnd > equals + 1 && !IsWordChar(line[valueEnd - 1]))
    {
        --valueEnd;
    }
    ApplyKey(entry, line.substr(keyStart, equals - keyStart), line.substr(equals + 1, valueEnd - (equals + 1)));
}
} // namespace

AmbienceScheduler::AmbienceScheduler(MM::AudioManagerInterface* audio) : _audio(audio) {}

MM::AudioManagerInterface& AmbienceScheduler::Audio()
{
    return _audio != nullptr ? *_audio : MM::AudioManager::Instance();
}

void AmbienceScheduler::Load(const std::string& fileName)
{
    // Stop before loading again: the entries hold the channel ids of loops still playing, and
    // clearing them leaves nothing to fade those out by.
    _entries.clear();
    std::vector<char> bytes;
    if (!MM::ReadAudioFile(fileName, bytes))
    {
        return;
    }
    std::istringstream file(std::string(bytes.begin(), bytes.end()));
    bool inSection = false;
    Entry entry;
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (line.size() > MAX_LINE)
        {
            break;
        }
        const size_t open = line.find('[');
        const size_t close = open == std::string::npos ? std::string::npos : line.find(']', open + 1);
        if (close != std::string::npos)
        {
            // A new header closes the section before it, and the last one is closed after the
            // loop. Lines ahead of the first header are skipped.
            if (inSection)
            {
                _entries.push_back(entry);
            }
            entry = Entry();
            entry.sampleName = line.substr(open + 1, close - open - 1);
            inSection = true;
        }
        else if (inSection)
        {
            ParseKeyLine(entry, line);
        }
    }
    if (inSection)
    {
        _entries.push_back(entry);
    }
}

void AmbienceScheduler::LoadSounds()
{
    for (const Entry& entry : _entries)
    {
        Audio().LoadSample(entry.sampleName);
    }
}

void AmbienceScheduler::UnloadSounds()
{
    for (const Entry& entry : _entries)
    {
        Audio().UnloadSample(entry.sampleName);
    }
}

void AmbienceScheduler::Start()
{
    for (Entry& entry : _entries)
    {
        entry.volumeFactor = 1.0f;
        entry.enabled = 1;
        entry.timer = Draw(entry.delay);
        // Forgets a loop that still plays, so a second Start needs a Stop before it; otherwise the
        // loop starts again on a new channel beside the old one.
        entry.playing = false;
    }
}

void AmbienceScheduler::Stop()
{
    for (Entry& entry : _entries)
    {
        entry.volumeFactor = 1.0f;
        entry.enabled = 0;
        if (entry.loop && entry.playing)
        {
            entry.playing = false;
            Audio().FadeSample(entry.channel, entry.fade, 0.0f);
        }
    }
}

void AmbienceScheduler::Update(float dt)
{
    for (Entry& entry : _entries)
    {
        UpdateEntry(entry, dt);
    }
}

void AmbienceScheduler::UpdateEntry(Entry& entry, float dt)
{
    if (!entry.enabled)
    {
        return;
    }
    if (entry.buildingSound)
    {
        entry.timer -= dt;
        if (entry.timer >= 0.0f)
        {
            return;
        }
        if (!entry.loop)
        {
            StartOneShot(entry);
        }
        else if (!entry.playing)
        {
            // With playTime 5 and pause 10 the loop sounds for 5 seconds, fades out, and comes
            // back 10 seconds after the fade began.
            entry.playing = true;
            entry.timer = Draw(entry.playTime);
            StartLoop(entry);
        }
        else
        {
            entry.playing = false;
            entry.timer = Draw(entry.pause);
            // The fade's end stops the channel.
            Audio().FadeSample(entry.channel, entry.fade, 0.0f);
        }
        return;
    }
    if (!entry.loop)
    {
        entry.timer -= dt;
        if (entry.timer < 0.0f)
        {
            StartOneShot(entry);
        }
    }
    else if (!entry.playing)
    {
        // A plain loop ignores its delay and plays until Stop.
        entry.playing = true;
        entry.timer = Draw(entry.pause);
        StartLoop(entry);
    }
}

void AmbienceScheduler::StartOneShot(Entry& entry)
{
    // The pause runs from start to start, not from the sample's end, so a short pause lets plays
    // overlap up to the sample's mix limit.
    entry.timer = Draw(entry.pause);
    entry.channel = Audio().PlaySample(entry.sampleName, false, 1.0f, 1.0f, false);
    // PlaySample gives -1 when it starts nothing, and the audio manager ignores calls for that id.
    // Without volume ranges the draw is 0 and the sound is silent.
    Audio().SetSampleVolume(entry.channel, Draw(entry.volume) * entry.volumeFactor);
    Audio().SetSamplePan(entry.channel, Draw(entry.pan));
}

void AmbienceScheduler::StartLoop(Entry& entry)
{
    entry.channel = Audio().PlaySample(entry.sampleName, true, 0.0f, 1.0f, false);
    Audio().SetSamplePan(entry.channel, Draw(entry.pan));
    Audio().FadeSample(entry.channel, entry.fade, Draw(entry.volume) * entry.volumeFactor);
}

float AmbienceScheduler::Draw(const Ranges& ranges)
{
    if (ranges.empty())
    {
        return 0.0f;
    }
    const int r1 = Platform::Random();
    // With two ranges, a random number of 16384 gives 0.5 * 2 = 1, the second range.
    size_t index = static_cast<size_t>(r1 / 32768.0f * static_cast<float>(ranges.size()));
    if (index >= ranges.size())
    {
        index = ranges.size() - 1;
    }
    const Range& range = ranges[index];
    if (range.min == range.max)
    {
        return range.min;
    }
    const int r2 = Platform::Random();
    return range.min + r2 / 32768.0f * (range.max - range.min);
}

void AmbienceScheduler::ParseRanges(const std::string& value, Ranges& ranges)
{
    size_t start = 0;
    // The minus sign is kept for pans to the left.
    while (start < value.size() && !IsWordChar(value[start]) && value[start] != '-')
    {
        ++start;
    }
    if (start >= value.size())
    {
        return;
    }
    const std::string list = value.substr(start);
    size_t itemStart = 0;
    // The <= lets an empty last item through: "10," yields (10, 10) and (0, 0). The loop ends once
    // itemStart passes the size by one.
    while (itemStart <= list.size())
    {
        size_t comma = list.find(',', itemStart);
        if (comma == std::string::npos)
        {
            comma = list.size();
        }
        const std::string item = list.substr(itemStart, comma - itemStart);
        Range range;
        const size_t slash = item.find('/');
        if (slash != std::string::npos)
        {
            range.min = ScanFloat(item.substr(0, slash));
            range.max = ScanFloat(item.substr(slash + 1));
        }
        else
        {
            range.min = range.max = ScanFloat(item);
        }
        ranges.push_back(range);
        itemStart = comma + 1;
    }
}
