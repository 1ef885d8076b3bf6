// Ogg Vorbis sounds: the decoder of CreateAudioSourceFromFile, read to the end.
#include "FuzzSupport.h"
#include "audio/AudioSource.h"

#include <memory>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.ogg", data, size);
    try
    {
        std::unique_ptr<MM::AudioSource> source(MM::CreateAudioSourceFromFile("input.ogg"));
        std::vector<char> bytes;
        char buffer[4096];
        // The 64 MiB limit bounds inputs that decode to far more than their own size. It is
        // checked before each read, so the last one can pass it by less than one buffer.
        while (!source->IsEnd() && bytes.size() < (size_t(64) << 20))
        {
            const int count = source->Read(buffer, int(sizeof buffer));
            // Leaves the loop when nothing was decoded, even if IsEnd stays false.
            if (count <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + count);
        }
        source->Rewind();
    }
    catch (const std::runtime_error&)
    {
    }
    return 0;
}
