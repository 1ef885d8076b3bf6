// Theora movies: TheoraVideoManager::CreateVideoClip over the bytes, then the clip played through,
// frame by frame, as the video widget does.
#include "FuzzSupport.h"
#include "platform/video/TheoraDataSource.h"
#include "platform/video/TheoraVideoClip.h"
#include "platform/video/TheoraVideoManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static TheoraVideoManager manager(1, [](const std::string&) {});
    std::string error;
    TheoraVideoClip* clip =
        manager.CreateVideoClip(new TheoraMemoryDataSource("input.ogv", std::vector<unsigned char>(data, data + size)),
                                TH_OUTPUT_BGRA, 4, false, &error);
    if (!clip)
        return 0;
    clip->Play();
    for (int step = 0; step < 64 && !clip->IsDone(); ++step)
    {
        if (!clip->WaitForPrecache(5.0f))
            break;
        if (clip->GetNextFrame())
            clip->PopFrame();
        manager.Update(1.0f / 25.0f);
    }
    manager.DestroyVideoClip(clip);
    return 0;
}
