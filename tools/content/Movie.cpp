// The closing movie for the end movie and the cut-scene player: the first tank, its sandy canyon
// background, with the five first fish swimming to and fro while bubbles rise; the game's name
// shows at the start and a farewell at the end. 35 s, so the player's fade after 34 s closes over
// the picture. A soft Vorbis sound track runs under it. The background stands still, so the
// frames after the first cost only what moves.
// Fixed serial numbers; the pages of the two streams are interleaved by time.
#include "BackgroundLooks.h"
#include "Catalogue.h"
#include "ContentKit.h"
#include "OggVorbis.h"
#include "PictureText.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Content
{

namespace
{
const int WIDTH = 320;
const int HEIGHT = 240;
const int FPS = 15;
const int SECONDS = 35;
const int FRAMES = SECONDS * FPS;

const int AUDIO_RATE = 22050;

std::string PageBytes(const ogg_page& page)
{
    std::string bytes(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
    return bytes;
}

// A slow swell of two fifths that comes and goes every seven seconds, with a bubbling ripple,
// as long as the picture and fading at its end.
std::vector<float> SoundTrack()
{
    const int count = AUDIO_RATE * SECONDS;
    std::vector<float> samples(static_cast<size_t>(count), 0.0f);
    const float pi = 3.14159265f;
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / float(AUDIO_RATE);
        const float swell = 0.6f + 0.4f * std::sin(2.0f * pi * t / 7.0f);
        const float ends = std::min(1.0f, std::min(t / 1.5f, (float(SECONDS) - t) / 2.0f));
        const float root = t < 17.5f ? 220.0f : 196.0f;
        float v = 0.1f * (std::sin(2.0f * pi * root * t) + std::sin(2.0f * pi * root * 1.5f * t)) * swell;
        const float bubble = std::fmod(t * 1.7f, 1.0f);
        v += 0.12f * std::sin(2.0f * pi * (500.0f + 900.0f * bubble) * t) * std::exp(-bubble * 12.0f);
        samples[size_t(i)] = v * std::max(0.0f, ends);
    }
    return samples;
}

uint32_t Rgb(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

// One fish seen from the side, its nose at (x, y) facing right (or left), length in pixels; its
// tail wags with the phase.
void DrawFish(Picture& p, const FishSpec& f, float x, float y, float length, bool right, float phase)
{
    const float half = length * 0.5f, h = length * f.height * 0.5f;
    const float cx = right ? x - half : x + half;
    const float dir = right ? 1.0f : -1.0f;
    const float wag = std::sin(phase) * h * 0.5f;
    const int x0 = int(cx - length * 0.9f) - 2, x1 = int(cx + length * 0.9f) + 2;
    const int y0 = int(y - h * 2.0f) - 2, y1 = int(y + h * 2.0f) + 2;
    for (int py = std::max(0, y0); py <= std::min(HEIGHT - 1, y1); ++py)
        for (int px = std::max(0, x0); px <= std::min(WIDTH - 1, x1); ++px)
        {
            const float u = (float(px) + 0.5f - cx) * dir, v = float(py) + 0.5f - y;
            // The body: an ellipse; the tail: a wedge behind it, bent by the wag.
            const float body = std::hypot(u / half, v / h);
            float cover = std::max(0.0f, std::min(1.0f, (1.0f - body) * half * 0.5f));
            const float back = -u - half * 0.8f, tv = v - wag * std::min(1.0f, std::max(0.0f, back / (half * 0.6f)));
            if (back > 0.0f && back < length * f.tailSize + 2.0f && std::fabs(tv) < back * 0.9f + 1.0f)
                cover = std::max(cover, std::min(1.0f, back * 0.9f + 1.0f - std::fabs(tv)));
            if (cover <= 0.0f)
                continue;
            uint32_t c = Mix(Rgb(f.colorA), Rgb(f.colorB), std::max(0.0f, std::min(1.0f, (v / h + 1.0f) * 0.5f)));
            const float along = (u + half) / length;
            bool mark = false;
            switch (f.pattern)
            {
            case 0:
            case 2: mark = body < 1.0f && std::fmod(along * (f.pattern == 0 ? 5.0f : 3.0f), 1.0f) < 0.22f; break;
            case 1: mark = body < 1.0f && std::fmod(along * 6.0f + (v / h > 0.0f ? 0.5f : 0.0f), 1.0f) < 0.25f &&
                           std::fabs(std::fmod(v / h * 2.0f + 3.0f, 1.0f) - 0.5f) < 0.2f; break;
            case 4: mark = body < 1.0f && (int(std::floor(along * 6.0f)) + int(std::floor(v / h * 2.0f + 4.0f))) % 2 == 0;
                break;
            default: break;
            }
            if (mark)
                c = Mix(c, Rgb(f.stripe), 0.7f);
            if (body > 0.85f && body < 1.0f)
                c = Mix(c, 0xFF101820u, 0.5f);
            p.Blend(px, py, c, cover);
            // The eye near the nose.
            const float eu = u - half * 0.55f, ev = v + h * 0.2f;
            if (eu * eu + ev * ev < 2.2f * 2.2f)
                p.Blend(px, py, 0xFF101010u, 1.0f);
        }
}

// A word picture as large as the frame, for fading in over it.
Picture Words(const std::string& top, const std::string& bottom)
{
    Picture p(WIDTH, HEIGHT);
    TextStyle title;
    title.size = 34;
    title.top = 0xFFFFF6A8u;
    title.bottom = 0xFFE07A18u;
    title.rim = 0xFF0A3A60u;
    title.rimWidth = 2.5f;
    PaintText(p, top, WIDTH / 2.0f, 60.0f, title, WIDTH - 20);
    if (!bottom.empty())
    {
        TextStyle line;
        line.size = 16;
        line.rim = 0xFF0A2A48u;
        line.rimWidth = 1.8f;
        PaintText(p, bottom, WIDTH / 2.0f, 96.0f, line, WIDTH - 20);
    }
    return p;
}

void Overlay(Picture& p, const Picture& words, float alpha)
{
    if (alpha <= 0.0f)
        return;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            const uint8_t* c = words.At(x, y);
            if (c[3] != 0)
                p.Blend(x, y, 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2], alpha * float(c[3]) / 255.0f);
        }
}

// 0 to 1 and back over [from, to], a second's fade at each end.
float Showing(float t, float from, float to)
{
    return std::max(0.0f, std::min(1.0f, std::min(t - from, to - t)));
}

Picture Frame(int index, const Picture& tank, const Picture& title, const Picture& farewell)
{
    Picture p = tank;
    const float t = float(index) / float(FPS);
    // The fish, each swimming to and fro at its own depth and pace.
    const std::vector<FishSpec>& fishes = Fishes();
    for (size_t i = 0; i < 5 && i < fishes.size(); ++i)
    {
        const float speed = 28.0f + 9.0f * float(i), length = 30.0f + 6.0f * float(i % 3);
        const float span = WIDTH + 2.0f * length, run = std::fmod(t * speed + float(i) * 97.0f, 2.0f * span);
        const bool right = run < span;
        const float x = right ? run - length : WIDTH + length - (run - span);
        const float y = 55.0f + 28.0f * float(i) + 8.0f * std::sin(t * 0.9f + float(i));
        DrawFish(p, fishes[i], x, y, length, right, t * 9.0f + float(i));
    }
    // Bubbles from two places on the floor.
    Random random(77);
    for (int b = 0; b < 10; ++b)
    {
        const float bx0 = b % 2 ? 70.0f : 250.0f;
        const float speed = random.Range(20.0f, 45.0f);
        const float start = random.Range(0.0f, float(HEIGHT));
        const float r = random.Range(1.5f, 3.5f);
        const float by = std::fmod(start + t * speed, float(HEIGHT) - 20.0f);
        const float y = float(HEIGHT) - 30.0f - by;
        const float x = bx0 + random.Range(-10.0f, 10.0f) + 3.0f * std::sin(t * 3.0f + float(b));
        for (int py = int(y - r - 1); py <= int(y + r + 1); ++py)
            for (int px = int(x - r - 1); px <= int(x + r + 1); ++px)
            {
                if (px < 0 || py < 0 || px >= WIDTH || py >= HEIGHT)
                    continue;
                const float d = std::hypot(float(px) - x, float(py) - y) - r;
                p.Blend(px, py, 0xA0FFFFFFu, std::max(0.0f, std::min(1.0f, 1.0f - std::fabs(d))));
            }
    }
    Overlay(p, title, Showing(t, 1.5f, 8.0f));
    Overlay(p, farewell, Showing(t, 25.0f, 40.0f));
    // In from black over the first second.
    const float fade = std::min(1.0f, t);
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
    info.quality = 20;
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
    const Picture tank = BackgroundPreview(Backgrounds().front(), WIDTH, HEIGHT);
    const Picture title = Words("Brinemoor", "Your tanks, your fish");
    const Picture farewell = Words("Thank you", "for playing Brinemoor");
    for (int f = 0; f < FRAMES; ++f)
    {
        const Picture p = Frame(f, tank, title, farewell);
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
    const OggPages audio = EncodeVorbisPages(SoundTrack(), AUDIO_RATE, -0.1f, 3001);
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
