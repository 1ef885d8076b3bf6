// Decodes a generated 1024 x 768, 30 fps movie on one worker thread as fast as the frame queue is
// emptied, and prints the decoded frames per second beside the movie's own frame rate.

#include "platform/video/TheoraDataSource.h"
#include "platform/video/TheoraVideoClip.h"
#include "platform/video/TheoraVideoManager.h"
#include "platform/video/helpers/TheoraMovie.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    VideoTest::MovieSpec spec;
    spec.width = 1024;
    spec.height = 768;
    spec.fpsNumerator = 30;
    spec.frames = argc > 1 ? std::atoi(argv[1]) : 90;
    spec.audioChannels = 2;
    spec.audioRate = 44100;
    const std::vector<unsigned char> movie = VideoTest::EncodeTheoraMovie(spec);

    const int passes = 3;
    double best = 0.0;
    for (int pass = 0; pass < passes; ++pass)
    {
        TheoraVideoManager manager(1);
        const auto start = std::chrono::steady_clock::now();
        TheoraVideoClip* clip =
            manager.CreateVideoClip(new TheoraMemoryDataSource("bench.ogv", movie), TH_OUTPUT_BGRA, 16, false);
        if (clip == nullptr)
        {
            std::fprintf(stderr, "the generated movie does not open\n");
            return 1;
        }
        int frames = 0;
        // The clock is moved to each frame's time so that every frame is taken, none dropped.
        while (!clip->IsDone())
        {
            clip->WaitForPrecache();
            while (TheoraVideoFrame* frame = clip->GetNextFrame())
            {
                (void)frame;
                ++frames;
                clip->PopFrame();
            }
            clip->Update(1.0f / spec.fpsNumerator);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double fps = frames / seconds;
        best = fps > best ? fps : best;
        if (frames != spec.frames)
        {
            std::fprintf(stderr, "decoded %d of %d frames\n", frames, spec.frames);
            return 1;
        }
    }
    std::printf("video decode 1024x768, 1 worker: %.1f frames/s; clip frame rate %d frames/s; ratio %.2f\n", best,
                spec.fpsNumerator, best / spec.fpsNumerator);
    return 0;
}
