/*
 * Makes Ogg Vorbis test tones in memory and measures the pitch of decoded PCM. The encoder feeds a
 * sine wave to libvorbis in pieces, collects the packets into Ogg pages and appends each page to a
 * string. The estimator works the other way, from samples to a frequency, so a test can compare a
 * decoded tone with the one it asked for. Nothing random enters, so equal arguments repeat the
 * same input signal.
 */
#include "audio/helpers/OggTone.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>

namespace AudioTest
{
namespace
{
// The page points into memory owned by the ogg stream, which later calls on that stream may reuse,
// so both parts are copied at once.
void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}
} // namespace

std::string EncodeOggTone(int channels, int rate, double seconds, double frequency, float quality, float noise)
{
    uint32_t seed = 12345;
    vorbis_info info;
    vorbis_info_init(&info);
    // Settings the encoder refuses give an empty string, which callers can test for.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
    {
        vorbis_info_clear(&info);
        return std::string();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 20240601);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the three headers out even though they do not fill a page. Vorbis requires
    // the audio to begin on a new page.
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        AppendPage(out, page);
    }

    const long frames = static_cast<long>(seconds * rate);
    const long piece = 1024;
    const double step = 2.0 * M_PI * frequency / rate;
    long written = 0;
    bool finished = false;
    while (!finished)
    {
        // Half a second at 22050 Hz is 11025 frames: ten pieces of 1024, then one of 785. After
        // that count is 0 and the input is closed.
        const long count = std::min(piece, frames - written);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
            {
                // The phase comes from the overall frame number, so the wave runs on without a
                // jump between pieces. Its peak of 0.5 leaves headroom for noise.
                const float value = static_cast<float>(0.5 * std::sin(step * static_cast<double>(written + i)));
                for (int c = 0; c < channels; ++c)
                {
                    seed = seed * 1664525u + 1013904223u;
                    // The upper 24 bits of the seed divided by 2^24 give 0 up to just under 1,
                    // which is then stretched to the range from -1 to 1. The unsigned
                    // multiplication above wraps by definition.
                    const float random = static_cast<float>(seed >> 8) / 16777216.0f * 2.0f - 1.0f;
                    buffer[c][i] = value + noise * random;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            written += count;
        }
        else
        {
            // Writing zero frames tells libvorbis that the input is over, so it can mark the last
            // packet as the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page))
                    {
                        finished = true;
                    }
                }
            }
        }
        // If the input is closed and no page with the end mark has come out, the remaining data is
        // flushed and the loop ends here, so it cannot run forever.
        if (count <= 0 && !finished)
        {
            while (ogg_stream_flush(&stream, &page) != 0)
            {
                AppendPage(out, page);
            }
            finished = true;
        }
    }

    // The block and the dsp state depend on the info structure, so that one is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

double EstimateFrequency(const int16_t* samples, size_t frames, int channels, int rate)
{
    // Crossings counted between the first and the last rising one, with linear interpolation.
    double first = -1.0;
    // Negative means no crossing seen yet, since real positions start at 0.
    double last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < frames; ++i)
    {
        // Only the first channel is measured; the others are stepped over.
        const int a = samples[(i - 1) * static_cast<size_t>(channels)];
        const int b = samples[i * static_cast<size_t>(channels)];
        if (a < 0 && b >= 0)
        {
            // The zero point lies between two frames. With -100 at frame 9 and 300 at frame 10 it
            // is 9 + 100 / 400 = 9.25.
            const double at = static_cast<double>(i - 1) + static_cast<double>(-a) / static_cast<double>(b - a);
            if (first < 0.0)
            {
                first = at;
            }
            else
            {
                ++crossings;
            }
            last = at;
        }
    }
    // Fewer than two rising crossings give no full period to measure, so the result is 0.
    if (crossings == 0 || last <= first)
    {
        return 0.0;
    }
    // Each counted crossing closes one period. 44 periods over 2205 frames at 22050 Hz give 440
    // Hz.
    return crossings * rate / (last - first);
}

double EstimateFrequency(const std::vector<char>& pcm, int channels, int rate)
{
    // An odd byte at the end is dropped. Copying avoids reading 16-bit values straight from a char
    // buffer.
    std::vector<int16_t> samples(pcm.size() / 2);
    std::memcpy(samples.data(), pcm.data(), samples.size() * 2);
    return EstimateFrequency(samples.data(), samples.size() / static_cast<size_t>(channels), channels, rate);
}
} // namespace AudioTest
