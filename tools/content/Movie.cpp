// One short Theora movie for the end movie and the cut-scene player: a fish swims across a
// sunlit sea while bubbles rise, with a soft Vorbis sound track. Fixed serial numbers; the pages
// of the two streams are interleaved by time.
#include "Catalogue.h"
#include "ContentKit.h"
#include "OggVorbis.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cmath>
#include <stdexcept>

namespace Content
{

namespace
{
const int WIDTH = 320;
const int HEIGHT = 240;
const int FPS = 15;
const int FRAMES = 45;

const int AUDIO_RATE = 22050;

std::string PageBytes(const ogg_page& page)
{
    std::string bytes(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    return bytes;
}

// A slow swell of two fifths with a bubbling ripple, as long as the picture.
std::vector<float> SoundTrack()
{
    const int count = AUDIO_RATE * FRAMES / FPS;
    std::vector<float> samples(static_cast<size_t>(count), 0.0f);
    const float pi = 3.14159265f;
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / float(AUDIO_RATE);
        const float swell = std::sin(pi * t / (float(FRAMES) / float(FPS)));
        float v = 0.12f * (std::sin(2.0f * pi * 220.0f * t) + std::sin(2.0f * pi * 330.0f * t)) * swell;
        const float bubble = std::fmod(t * 3.0f, 1.0f);
        v += 0.15f * std::sin(2.0f * pi * (500.0f + 900.0f * bubble) * t) * std::exp(-bubble * 12.0f);
        samples[size_t(i)] = v;
    }
    return samples;
}

Picture Frame(int index)
{
    Picture p(WIDTH, HEIGHT);
    const float t = float(index) / float(FRAMES - 1);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            uint32_t c = Mix(0xFF4AA8D8u, 0xFF0A2440u, float(y) / float(HEIGHT - 1));
            const float ray = std::sin(float(x) * 0.04f + float(y) * 0.01f + t * 3.0f);
            c = Mix(c, 0xFFFFFFFFu, std::max(0.0f, ray) * 0.12f * (1.0f - float(y) / float(HEIGHT)));
            p.Set(x, y, c);
        }
    // The fish: body ellipse and tail wedge, swimming left to right with a wag.
    const float fx = -60.0f + t * (WIDTH + 120.0f), fy = 120.0f + 12.0f * std::sin(t * 9.0f);
    const float wag = std::sin(t * 30.0f) * 10.0f;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            const float dx = (float(x) - fx) / 40.0f, dy = (float(y) - fy) / 18.0f;
            float cover = std::max(0.0f, std::min(1.0f, (1.0f - std::sqrt(dx * dx + dy * dy)) * 18.0f));
            const float tx = fx - 38.0f - float(x), ty = std::fabs(float(y) - fy - wag * tx / 30.0f);
            if (tx > 0.0f && tx < 30.0f && ty < tx * 0.8f)
                cover = 1.0f;
            p.Blend(x, y, 0xFFF08A24u, cover);
            const float ex = float(x) - (fx + 22.0f), ey = float(y) - (fy - 4.0f);
            if (ex * ex + ey * ey < 9.0f)
                p.Set(x, y, 0xFF101010u);
        }
    Random random(77);
    for (int b = 0; b < 14; ++b)
    {
        const float bx = random.Range(0.0f, float(WIDTH));
        const float speed = random.Range(40.0f, 90.0f);
        const float by = std::fmod(random.Range(0.0f, float(HEIGHT)) - t * speed * 3.0f + 4.0f * HEIGHT, float(HEIGHT));
        const float r = random.Range(2.0f, 5.0f);
        for (int y = int(by - r - 1); y <= int(by + r + 1); ++y)
            for (int x = int(bx - r - 1); x <= int(bx + r + 1); ++x)
            {
                const float d = std::hypot(float(x) - bx, float(y) - by) - r;
                p.Blend(x, y, 0xA0FFFFFFu, std::max(0.0f, std::min(1.0f, 1.0f - std::fabs(d))));
            }
    }
    // Fade in and out.
    const float fade = std::min(1.0f, std::min(t * 6.0f, (1.0f - t) * 6.0f));
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            p.rgba[i + size_t(c)] = uint8_t(float(p.rgba[i + size_t(c)]) * fade);
    return p;
}

uint8_t Clamp(float v)
{
    return uint8_t(std::max(0.0f, std::min(255.0f, std::round(v))));
}
} // namespace

void WriteMovie(Output& out)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = WIDTH;
    info.frame_height = HEIGHT;
    info.pic_width = WIDTH;
    info.pic_height = HEIGHT;
    info.pic_x = 0;
    info.pic_y = 0;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.target_bitrate = 0;
    info.quality = 32;
    info.fps_numerator = FPS;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder)
        throw std::runtime_error("theora encoder refuses the settings");
    th_comment comment;
    th_comment_init(&comment);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 3000);
    OggPages video;
    ogg_packet packet;
    ogg_page page;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_flush(&stream, &page) != 0)
            video.headers.push_back(PageBytes(page));
    }
    auto addData = [&](const ogg_page& p)
    { video.data.emplace_back(th_granule_time(encoder, ogg_page_granulepos(&p)), PageBytes(p)); };

    std::vector<uint8_t> planeY(size_t(WIDTH) * HEIGHT), planeCb(size_t(WIDTH / 2) * (HEIGHT / 2)),
        planeCr(planeCb.size());
    for (int f = 0; f < FRAMES; ++f)
    {
        const Picture p = Frame(f);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                const uint8_t* c = p.At(x, y);
                planeY[size_t(y) * WIDTH + size_t(x)] = Clamp(16.0f + 0.257f * c[0] + 0.504f * c[1] + 0.098f * c[2]);
            }
        for (int y = 0; y < HEIGHT / 2; ++y)
            for (int x = 0; x < WIDTH / 2; ++x)
            {
                float r = 0, g = 0, b = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                    {
                        const uint8_t* c = p.At(2 * x + dx, 2 * y + dy);
                        r += c[0] * 0.25f;
                        g += c[1] * 0.25f;
                        b += c[2] * 0.25f;
                    }
                planeCb[size_t(y) * (WIDTH / 2) + size_t(x)] = Clamp(128.0f - 0.148f * r - 0.291f * g + 0.439f * b);
                planeCr[size_t(y) * (WIDTH / 2) + size_t(x)] = Clamp(128.0f + 0.439f * r - 0.368f * g - 0.071f * b);
            }
        th_ycbcr_buffer buffer;
        buffer[0] = {WIDTH, HEIGHT, WIDTH, planeY.data()};
        buffer[1] = {WIDTH / 2, HEIGHT / 2, WIDTH / 2, planeCb.data()};
        buffer[2] = {WIDTH / 2, HEIGHT / 2, WIDTH / 2, planeCr.data()};
        if (th_encode_ycbcr_in(encoder, buffer) != 0)
            throw std::runtime_error("theora encoder refuses a frame");
        const int last = f == FRAMES - 1 ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0)
        {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0)
                addData(page);
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        addData(page);
    ogg_stream_clear(&stream);
    th_comment_clear(&comment);
    th_encode_free(encoder);
    th_info_clear(&info);

    // Both opening pages first (video, then sound), the other headers, then the data by time.
    const OggPages audio = EncodeVorbisPages(SoundTrack(), AUDIO_RATE, 0.1f, 3001);
    std::string bytes = video.headers.front() + audio.headers.front();
    for (size_t i = 1; i < video.headers.size(); ++i)
        bytes += video.headers[i];
    for (size_t i = 1; i < audio.headers.size(); ++i)
        bytes += audio.headers[i];
    size_t v = 0, a = 0;
    while (v < video.data.size() || a < audio.data.size())
    {
        if (a >= audio.data.size() || (v < video.data.size() && video.data[v].first <= audio.data[a].first))
            bytes += video.data[v++].second;
        else
            bytes += audio.data[a++].second;
    }
    out.Write("Movie/movie_end.ogv", bytes);
}

} // namespace Content
