#pragma once

#include "audio/AudioSource.h"

#include <string>

namespace MM
{
// One registered sound, held by value in the audio manager's list; used under the audio lock.
class AudioSample
{
  public:
    enum Mode
    {
        MODE_DEFAULT = 0,      // the file is decoded whole when a channel starts
        MODE_STREAM = 1,       // decoded from the file while playing
        MODE_CACHE = 2,        // decoded to PCM in memory when loaded
        MODE_STREAM_CACHE = 3, // the compressed file held in memory, decoded while playing
    };

    explicit AudioSample(const std::string& name = std::string());

    // The "mode" attribute of a resource description: "stream", "cache", "stream+cache"; else 0.
    static int ModeFromName(const std::string& text);
    // The "volumeMode" attribute: "music" 1, "ambience" 2, anything else sound (0).
    static int KindFromName(const std::string& text);

    // "cache": decodes the whole file into PCM; "stream+cache": reads the file's bytes. Other modes: nothing.
    // Throws the decoder's std::runtime_error when a "cache" file cannot be decoded.
    void Load();
    // Channels that play keep their own reference to the data.
    void Unload();

    std::string name;
    std::string path;
    std::string group;
    int mode = MODE_DEFAULT;
    int mix = 2;
    float volumeFactor = 1.0f;
    int kind = 0; // 0 sound, 1 music, 2 ambience
    float pan = 0.0f;
    bool pausable = true;
    AudioDataPtr data;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};
} // namespace MM
