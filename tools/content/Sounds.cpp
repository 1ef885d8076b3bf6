// Synthesised sounds (clicks, bubbles, coins, splashes, chimes, bells, gulps, sparkles) and one looping music track,
// encoded as Ogg Vorbis with fixed stream serial numbers.
#include "Catalogue.h"
#include "ContentKit.h"
#include "OggVorbis.h"

#include <cmath>

namespace Content
{

namespace
{
const float PI = 3.14159265f;
const int RATE = 22050;

float Envelope(float t, float attack, float decay)
{
    return (t < attack ? t / attack : 1.0f) * std::exp(-t / decay);
}

std::vector<float> Synthesise(const SoundSpec& s, uint32_t seed)
{
    const int count = int(s.seconds * float(RATE));
    std::vector<float> samples(size_t(count), 0.0f);
    Random random(seed);
    float phase = 0.0f, low = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / float(RATE);
        const float end = std::min(1.0f, (s.seconds - t) * 50.0f); // no click at the end
        float v = 0.0f;
        switch (s.kind)
        {
        case 0: // click: a short noise burst over a high tick
            v = (random.Unit() * 2.0f - 1.0f) * Envelope(t, 0.0005f, 0.006f) * 0.6f +
                std::sin(2.0f * PI * 1800.0f * s.pitch * t) * Envelope(t, 0.001f, 0.015f) * 0.5f;
            break;
        case 1:
        { // bubble: a sine gliding up
            const float f = 400.0f * s.pitch * (1.0f + 2.5f * t / s.seconds);
            phase += 2.0f * PI * f / float(RATE);
            v = std::sin(phase) * Envelope(t, 0.004f, s.seconds * 0.35f) * 0.7f;
            break;
        }
        case 2:
        { // coin: two bright partials, the second after a beat
            const float f1 = 1319.0f * s.pitch, f2 = 1760.0f * s.pitch;
            v = std::sin(2.0f * PI * f1 * t) * Envelope(t, 0.002f, 0.08f) * 0.4f;
            if (t > 0.07f)
                v += std::sin(2.0f * PI * f2 * (t - 0.07f)) * Envelope(t - 0.07f, 0.002f, 0.15f) * 0.45f;
            break;
        }
        case 3:
        { // splash: low-passed noise with a fast rise
            const float n = random.Unit() * 2.0f - 1.0f;
            const float k = 0.08f + 0.25f * s.pitch * std::exp(-t * 6.0f);
            low += (n - low) * std::min(1.0f, k);
            v = low * Envelope(t, 0.01f, s.seconds * 0.3f) * 1.6f;
            break;
        }
        case 4:
        { // rising chime: three notes of a major triad
            const float notes[3] = {523.25f, 659.25f, 783.99f};
            for (int n = 0; n < 3; ++n)
            {
                const float start = float(n) * s.seconds * 0.2f;
                if (t >= start)
                    v += std::sin(2.0f * PI * notes[n] * s.pitch * (t - start)) * Envelope(t - start, 0.004f, 0.25f) *
                         0.3f;
            }
            break;
        }
        case 5:
        { // falling tone
            const float f = 700.0f * s.pitch * (1.0f - 0.5f * t / s.seconds);
            phase += 2.0f * PI * f / float(RATE);
            v = (std::sin(phase) + 0.3f * std::sin(2.0f * phase)) * Envelope(t, 0.005f, s.seconds * 0.4f) * 0.45f;
            break;
        }
        case 6:
        { // whoosh: band of noise swelling and fading
            const float n = random.Unit() * 2.0f - 1.0f;
            low += (n - low) * 0.12f * s.pitch;
            const float swell = std::sin(PI * t / s.seconds);
            v = low * swell * swell * 1.4f;
            break;
        }
        case 8:
        { // cash register: the drawer's rattle, then a bell
            const float n = random.Unit() * 2.0f - 1.0f;
            for (int k = 0; k < 3; ++k)
            {
                const float at = float(k) * 0.035f;
                if (t >= at)
                    v += n * Envelope(t - at, 0.0005f, 0.008f) * 0.35f;
            }
            const float bell = 0.12f;
            if (t >= bell)
            {
                const float u = t - bell, f = 1568.0f * s.pitch;
                v += (std::sin(2.0f * PI * f * u) * 0.45f + std::sin(2.0f * PI * f * 2.76f * u) * 0.15f +
                      std::sin(2.0f * PI * f * 5.4f * u) * 0.06f) *
                     Envelope(u, 0.001f, s.seconds * 0.45f);
            }
            break;
        }
        case 9:
        { // gulp: two quick sines sliding down
            const float half = s.seconds * 0.45f;
            const float u = t < half ? t : t - half;
            const float f = 320.0f * s.pitch * (1.0f - 0.5f * u / half);
            phase += 2.0f * PI * f / float(RATE);
            v = std::sin(phase) * Envelope(u, 0.003f, half * 0.35f) * (t < half ? 0.65f : 0.5f);
            break;
        }
        case 10:
        { // sparkle: a quick run of high pentatonic notes
            const float scale[5] = {1.0f, 1.125f, 1.25f, 1.5f, 1.6875f};
            const float step = 0.045f;
            const int notes = std::max(1, int(s.seconds * 0.7f / step));
            for (int n = 0; n < notes; ++n)
            {
                const float start = float(n) * step;
                if (t < start)
                    break;
                const float f = 1046.5f * s.pitch * scale[(n * 3) % 5] * (n % 2 ? 2.0f : 1.0f);
                v += std::sin(2.0f * PI * f * (t - start)) * Envelope(t - start, 0.002f, 0.09f) * 0.22f;
            }
            break;
        }
        case 11: // blip: a soft short ping
            v = (std::sin(2.0f * PI * 880.0f * s.pitch * t) + 0.25f * std::sin(2.0f * PI * 1760.0f * s.pitch * t)) *
                Envelope(t, 0.003f, s.seconds * 0.3f) * 0.45f;
            break;
        default: // thud
            v = std::sin(2.0f * PI * 110.0f * s.pitch * t) * Envelope(t, 0.002f, 0.05f) * 0.8f +
                (random.Unit() * 2.0f - 1.0f) * Envelope(t, 0.001f, 0.01f) * 0.3f;
            break;
        }
        samples[size_t(i)] = std::max(-1.0f, std::min(1.0f, v * end));
    }
    return samples;
}

// A calm loop of eight bars: a pad of two fifths under a pentatonic arpeggio; it ends where it
// starts, so it can repeat without a seam.
std::vector<float> Music()
{
    const float bpm = 84.0f, beat = 60.0f / bpm;
    const int beats = 32;
    const int count = int(float(beats) * beat * float(RATE));
    std::vector<float> samples(size_t(count), 0.0f);
    const float chords[4] = {220.0f, 174.61f, 196.0f, 164.81f}; // A F G E
    const float scale[5] = {1.0f, 1.125f, 1.25f, 1.5f, 1.6875f};
    const int pattern[8] = {0, 2, 3, 4, 3, 2, 1, 2};
    for (int i = 0; i < count; ++i)
    {
        const float t = float(i) / float(RATE);
        const int bar = int(t / (beat * 8.0f)) % 4;
        const float root = chords[bar];
        float v = 0.0f;
        for (float ratio : {1.0f, 1.5f, 2.0f})
            v += std::sin(2.0f * PI * root * 0.5f * ratio * t) * 0.07f;
        const float inBeat = std::fmod(t, beat * 0.5f);
        const int step = int(t / (beat * 0.5f)) % 8;
        const float f = root * 2.0f * scale[pattern[step]];
        v += std::sin(2.0f * PI * f * inBeat) * Envelope(inBeat, 0.01f, 0.18f) * 0.22f;
        samples[size_t(i)] = v;
    }
    return samples;
}
} // namespace

void WriteSounds(Output& out)
{
    int serial = 1000;
    uint32_t seed = 900;
    for (const SoundSpec& s : Sounds())
        out.Write(std::string("sounds/") + s.id + ".ogg", EncodeVorbis(Synthesise(s, ++seed), RATE, 0.3f, ++serial));
    const std::string theme = EncodeVorbis(Music(), RATE, 0.0f, 2000);
    out.Write("music/Theme.ogg", theme);
    // The extras screen's soundtrack bubble opens this folder for the player: the game's music.
    out.Write("Soundtrack/Theme.ogg", theme);
}

} // namespace Content
