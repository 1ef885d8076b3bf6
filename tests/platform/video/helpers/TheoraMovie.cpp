/*
 * Builds a complete Ogg file in memory, with a Theora picture and optional Vorbis sound, and
 * offers helpers that read the decoded pixels back. EncodeVideo and EncodeAudio each deliver their
 * header bytes and a list of data pages with start times; EncodeTheoraMovie puts the headers in
 * front and merges the pages by time. PatternColour and ReadFrameCounter share one layout for the
 * frame number, so a change to the squares in one has to be made in the other.
 */
#include "platform/video/helpers/TheoraMovie.h"

#include <algorithm>
#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace VideoTest
{
namespace
{
// A finished page with its start time in seconds; order settles ties between equal times. The
// bytes are a copy because an ogg_page points into the stream's own buffer, which later calls on
// the stream reuse.
struct TimedPage
{
    double time = 0.0;
    int order = 0;
    std::vector<unsigned char> bytes;
};

void Append(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

TimedPage MakePage(const ogg_page& page, double time, int order)
{
    TimedPage timed;
    timed.time = time;
    timed.order = order;
    Append(timed.bytes, page);
    return timed;
}

const unsigned int BARS[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// The top half is tested first, so in a picture under 32 rows high the bars would cover the upper
// part of the squares.
unsigned int PatternColour(const MovieSpec& spec, int frame, int x, int y)
{
    if (y < spec.height / 2)
    {
        // For x inside the picture the quotient is at most 3: at width 64, x = 20 gives 80 / 64 =
        // 1, green.
        return BARS[std::min(3, x * 4 / spec.width)];
    }
    if (y >= spec.height - 16)
    {
        // At width 64 a square is 8 pixels wide. Frame 5 is binary 101, so bits 0 and 2 are white,
        // at x 0 to 7 and 16 to 23. Eight bits hold 0 to 255; frame 256 looks like frame 0.
        const int bit = x * 8 / spec.width;
        return (frame >> bit & 1) != 0 ? 0xFFFFFF : 0x000000;
    }
    return 0x000000;
}

// BT.601 conversion to video range, luma 16 to 235 and chroma 16 to 240, so the results fit a byte
// without clamping. Black gives (16, 128, 128), white (235, 128, 128) and red (81, 90, 240).
void ToYCbCr(unsigned int rgb, int& y, int& cb, int& cr)
{
    const double r = rgb >> 16 & 0xFF;
    const double g = rgb >> 8 & 0xFF;
    const double b = rgb & 0xFF;
    y = static_cast<int>(std::lround(16.0 + (65.738 * r + 129.057 * g + 25.064 * b) / 256.0));
    cb = static_cast<int>(std::lround(128.0 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256.0));
    cr = static_cast<int>(std::lround(128.0 + (112.439 * r - 94.154 * g - 18.285 * b) / 256.0));
}

// When the encoder cannot be created the outputs stay empty, and the movie is then written without
// a picture stream.
void EncodeVideo(const MovieSpec& spec, std::vector<unsigned char>& headerFirst, std::vector<unsigned char>& headerRest,
                 std::vector<TimedPage>& pages)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>(spec.width);
    info.frame_height = static_cast<ogg_uint32_t>(spec.height);
    // With the picture as large as the coded frame there is no hidden border to crop.
    info.pic_width = static_cast<ogg_uint32_t>(spec.width);
    info.pic_height = static_cast<ogg_uint32_t>(spec.height);
    info.fps_numerator = static_cast<ogg_uint32_t>(spec.fpsNumerator);
    info.fps_denominator = static_cast<ogg_uint32_t>(spec.fpsDenominator);
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = spec.quality;
    // A target bitrate of 0 makes the encoder go by quality.
    info.target_bitrate = 0;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (encoder == nullptr)
    {
        return;
    }
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state stream;
    // Ogg tells interleaved streams apart by serial number, so this one must differ from the one
    // in EncodeAudio.
    ogg_stream_init(&stream, 4711);
    ogg_packet packet;
    ogg_page page;
    bool first = true;
    // The header packets have to be drained before the first frame goes in; the call returns 0
    // when there are none left.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&stream, &packet);
        if (first)
        {
            // The first header alone on the first page, as Ogg Theora requires.
            while (ogg_stream_flush(&stream, &page) != 0)
            {
                Append(headerFirst, page);
            }
            first = false;
        }
    }
    // Flushing closes the page, so that the first frame starts on a page of its own, as the Ogg
    // mapping demands.
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        Append(headerRest, page);
    }

    const int w = spec.width;
    const int h = spec.height;
    std::vector<unsigned char> yPlane(static_cast<size_t>(w * h));
    // In 4:2:0 a chroma sample covers 2 x 2 pixels: 64 x 48 has 3072 luma samples and 768 of each
    // chroma.
    std::vector<unsigned char> cbPlane(static_cast<size_t>(w * h / 4));
    std::vector<unsigned char> crPlane(static_cast<size_t>(w * h / 4));
    const double frameTime = static_cast<double>(spec.fpsDenominator) / spec.fpsNumerator;
    int order = 0;
    for (int frame = 0; frame < spec.frames; ++frame)
    {
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                int luma = 0, cb = 0, cr = 0;
                ToYCbCr(PatternColour(spec, frame, x, y), luma, cb, cr);
                yPlane[static_cast<size_t>(y * w + x)] = static_cast<unsigned char>(luma);
                // Chroma is taken from the top left pixel of each 2 x 2 block without averaging.
                // With sizes that are multiples of 16 the bars and squares begin on even pixels,
                // so the four pixels of a block have the same colour.
                if ((x & 1) == 0 && (y & 1) == 0)
                {
                    cbPlane[static_cast<size_t>((y / 2) * (w / 2) + x / 2)] = static_cast<unsigned char>(cb);
                    crPlane[static_cast<size_t>((y / 2) * (w / 2) + x / 2)] = static_cast<unsigned char>(cr);
                }
            }
        }
        th_ycbcr_buffer planes;
        planes[0] = {w, h, w, yPlane.data()};
        planes[1] = {w / 2, h / 2, w / 2, cbPlane.data()};
        planes[2] = {w / 2, h / 2, w / 2, crPlane.data()};
        th_encode_ycbcr_in(encoder, planes);
        // Marks the last packet as the end of the stream. With no frames the loop does not run and
        // only headers come out.
        const int last = frame == spec.frames - 1 ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0)
        {
            ogg_stream_packetin(&stream, &packet);
        }
        // Flushing after each frame keeps two frames from sharing a page, so the page time is
        // exact: frame 3 goes at 3 * 0.0625 = 0.1875 s. A frame that needs several pages gives
        // them the same time and a rising order.
        while (ogg_stream_flush(&stream, &page) != 0)
        {
            pages.push_back(MakePage(page, frame * frameTime, order++));
        }
    }
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
}

// Leaves the outputs empty when the encoder refuses the channels or rate, which makes a movie
// without sound.
void EncodeAudio(const MovieSpec& spec, std::vector<unsigned char>& headerFirst, std::vector<unsigned char>& headerRest,
                 std::vector<TimedPage>& pages)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, spec.audioChannels, spec.audioRate, 0.3f) != 0)
    {
        vorbis_info_clear(&info);
        return;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 4712);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_page page;
    // Vorbis in Ogg wants its first header alone on the first page and the other two finished
    // before sound data begins, hence the two flushes.
    ogg_stream_packetin(&stream, &header);
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        Append(headerFirst, page);
    }
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
    {
        Append(headerRest, page);
    }

    // Sound lasts as long as the picture: 20 frames at 16 a second and 22050 Hz give 27562.5, cut
    // to 27562 samples.
    const long total =
        static_cast<long>(static_cast<double>(spec.frames) * spec.fpsDenominator / spec.fpsNumerator * spec.audioRate);
    const double step = 2.0 * M_PI * spec.toneFrequency / spec.audioRate;
    long written = 0;
    // Starts far above the video's order, so at equal times the video page comes first.
    int order = 1 << 20;
    double pageStart = 0.0; // a page goes where its first sample plays
    bool finished = false;
    while (!finished)
    {
        const long count = std::min(1024L, total - written);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
            {
                // The phase comes from the sample's position in the whole tone, so there is no
                // jump between blocks of 1024.
                const float value = static_cast<float>(0.5 * std::sin(step * static_cast<double>(written + i)));
                for (int c = 0; c < spec.audioChannels; ++c)
                {
                    buffer[c][i] = value;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            written += count;
        }
        else
        {
            // Writing 0 samples tells Vorbis that the signal has ended; it then releases what it
            // holds back and marks the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is asked for here because the bitrate calls below deliver it.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    pages.push_back(MakePage(page, pageStart, order++));
                    // An audio page's granule position is the sample count at its end, so the next
                    // page starts there: 22050 at 22050 Hz is 1.0 s.
                    pageStart = static_cast<double>(ogg_page_granulepos(&page)) / spec.audioRate;
                    finished = finished || ogg_page_eos(&page) != 0;
                }
            }
        }
        // If no page carried the end mark, the rest is flushed and the loop is ended here;
        // otherwise it would go on writing 0 samples.
        if (count <= 0 && !finished)
        {
            while (ogg_stream_flush(&stream, &page) != 0)
            {
                pages.push_back(MakePage(page, pageStart, order++));
            }
            finished = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
}
} // namespace

std::vector<unsigned char> EncodeTheoraMovie(const MovieSpec& spec)
{
    std::vector<unsigned char> videoFirst, videoRest, audioFirst, audioRest;
    std::vector<TimedPage> pages;
    EncodeVideo(spec, videoFirst, videoRest, pages);
    if (spec.audioChannels > 0)
    {
        EncodeAudio(spec, audioFirst, audioRest, pages);
    }
    // Beginning-of-stream pages first, then the other headers, then data pages by time.
    std::vector<unsigned char> out;
    // A movie without sound has empty audio parts, which add nothing.
    for (const auto* part : {&videoFirst, &audioFirst, &videoRest, &audioRest})
    {
        out.insert(out.end(), part->begin(), part->end());
    }
    std::stable_sort(pages.begin(), pages.end(),
                     [](const TimedPage& a, const TimedPage& b)
                     { return a.time != b.time ? a.time < b.time : a.order < b.order; });
    for (const TimedPage& page : pages)
    {
        out.insert(out.end(), page.bytes.begin(), page.bytes.end());
    }
    return out;
}

bool WriteTheoraMovie(const std::string& path, const MovieSpec& spec)
{
    const std::vector<unsigned char> bytes = EncodeTheoraMovie(spec);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a short write.
    // Its result counts too, since buffered bytes may fail to reach the disk until then.
    return std::fclose(file) == 0 && ok;
}

unsigned int PixelAt(const unsigned char* pixels, int pitch, int x, int y)
{
    // Bytes 30 20 10 FF (hex) become 0x102030; alpha is dropped.
    const unsigned char* p = pixels + static_cast<ptrdiff_t>(y) * pitch + x * 4;
    return static_cast<unsigned int>(p[2]) << 16 | static_cast<unsigned int>(p[1]) << 8 | p[0];
}

// Compares channel by channel, since lossy coding shifts colours: 0xE61E0A is 25, 30 and 10 away
// from 0xFF0000 and passes at 40.
bool IsNear(unsigned int pixel, unsigned int colour, int tolerance)
{
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const int a = static_cast<int>(pixel >> shift & 0xFF);
        const int b = static_cast<int>(colour >> shift & 0xFF);
        if (std::abs(a - b) > tolerance)
        {
            return false;
        }
    }
    return true;
}

int ReadFrameCounter(const unsigned char* pixels, int width, int height, int pitch, bool bottomUp)
{
    // Eight rows up is inside the 16-row squares, clear of their edges: at height 48 it is row 40,
    // or row 48 - 1 - 40 = 7 when the bottom row comes first.
    const int pictureRow = height - 8;
    const int row = bottomUp ? height - 1 - pictureRow : pictureRow;
    int value = 0;
    for (int bit = 0; bit < 8; ++bit)
    {
        // The middle of the square: at width 64 bits 0, 1 and 7 are read at x = 4, 12 and 60.
        const int x = (2 * bit + 1) * width / 16;
        const unsigned int pixel = PixelAt(pixels, pitch, x, row);
        // Squares are black or white, so one channel is enough, and the half-way threshold leaves
        // room for coding loss.
        if ((pixel >> 8 & 0xFF) > 128)
        {
            value |= 1 << bit;
        }
    }
    return value;
}
} // namespace VideoTest
