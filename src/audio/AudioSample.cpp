/*
 * Maps resource attribute text to mode and kind numbers, and fills or drops the bytes a sample
 * keeps in memory. Load leaves PCM with its format for one mode and compressed bytes for another,
 * which CreateAudioSource tells apart by the channel count.
 */
#include "audio/AudioSample.h"

#include "audio/AudioFile.h"

#include <boost/make_shared.hpp>

#include <memory>

namespace MM
{
AudioSample::AudioSample(const std::string& name_) : name(name_) {}

int AudioSample::ModeFromName(const std::string& text)
{
    if (text == "stream")
    {
        return MODE_STREAM;
    }
    if (text == "cache")
    {
        return MODE_CACHE;
    }
    if (text == "stream+cache")
    {
        return MODE_STREAM_CACHE;
    }
    return MODE_DEFAULT;
}

int AudioSample::KindFromName(const std::string& text)
{
    if (text == "music")
    {
        return 1;
    }
    if (text == "ambience")
    {
        return 2;
    }
    return 0;
}

void AudioSample::Load()
{
    if (mode == MODE_CACHE)
    {
        std::unique_ptr<AudioSource> decoder(CreateAudioSourceFromFile(path));
        // Nothing is stored in the sample until decoding ends, so a throw from the decoder leaves
        // it as it was.
        AudioDataPtr pcm = boost::make_shared<AudioData>();
        pcm->reserve(static_cast<size_t>(decoder->GetSize()));
        decoder->ReadAll(*pcm);
        channels = decoder->GetChannels();
        rate = decoder->GetRate();
        bits = decoder->GetBitsPerSample();
        data = pcm;
    }
    else if (mode == MODE_STREAM_CACHE)
    {
        AudioDataPtr bytes = boost::make_shared<AudioData>();
        // A failed read throws nothing and leaves data unchanged.
        if (ReadAudioFile(path, *bytes))
        {
            data = bytes;
        }
    }
}

void AudioSample::Unload()
{
    data.reset();
    channels = 0;
    rate = 0;
    bits = 0;
}
} // namespace MM
