#pragma once

// Shared pieces of the content generator: the output folder, picture encoders, a seeded random
// source and small text helpers. Everything it writes depends only on its inputs, so two runs give
// the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace Content
{

// Straight (not premultiplied) RGBA, top row first.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    void Set(int x, int y, uint32_t argb);
    // Source-over blend of a straight colour with coverage 0..1.
    void Blend(int x, int y, uint32_t argb, float coverage);
};

// A small linear congruential source with a fixed seed per asset.
class Random
{
  public:
    explicit Random(uint32_t seed) : _state(seed) {}
    uint32_t Next()
    {
        _state = _state * 1664525u + 1013904223u;
        return _state >> 8;
    }
    // Uniform in [0, 1).
    float Unit() { return float(Next() & 0xFFFFFF) / float(0x1000000); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }

  private:
    uint32_t _state;
};

// Where the generated files go; every file written is listed for the summary.
class Output
{
  public:
    explicit Output(std::string root) : _root(std::move(root)) {}
    void Write(const std::string& relative, const std::string& bytes);
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes);
    const std::string& Root() const { return _root; }
    const std::vector<std::string>& Written() const { return _written; }
    size_t TotalBytes() const { return _total; }

  private:
    std::string _root;
    std::vector<std::string> _written;
    size_t _total = 0;
};

std::vector<uint8_t> EncodePng(const Picture& picture);
// Colour only (alpha ignored); fixed quality, baseline, no time or comment markers.
std::vector<uint8_t> EncodeJpeg(const Picture& picture, int quality);
// The alpha channel as a grey JPEG (the alpha half of a colour + alpha pair).
std::vector<uint8_t> EncodeJpegAlpha(const Picture& picture, int quality);

// Writes name.png.
void WritePng(Output& out, const std::string& name, const Picture& picture);
// Writes name_tb.jpg (colour) and name_ta.jpg (alpha as grey).
void WriteJpegPair(Output& out, const std::string& name, const Picture& picture, int quality);

std::string XmlEscape(const std::string& text);
// Fixed "%g"-like text of a float in the C locale, at most six significant digits.
std::string Number(float value);

// Colour helpers: 0xAARRGGBB.
uint32_t Mix(uint32_t a, uint32_t b, float t);
uint32_t WithAlpha(uint32_t rgb, uint8_t alpha);

// Smooth value noise in [0, 1] over a repeating lattice of the given cell size.
float ValueNoise(uint32_t seed, float x, float y, float cell);

// Signed distance from (x, y) to the box (x0, y0)-(x1, y1) with corners of the given radius,
// negative inside.
float RoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius);

// A pebble on a sand floor: an ellipse 1.4 times as wide as high around (cx, cy), with a soft edge.
void Pebble(Picture& picture, float cx, float cy, float radius, uint32_t tone);
// A strand of weed standing on row baseRow (rows from the top): `height` rows high, swaying `sway`
// pixels to either side along a sine of phase `phase`, `width` + `tip` wide at its root and `tip`
// at its end, its colour from `root` to `end`.
void WeedStrand(Picture& picture, float rootX, int baseRow, float height, float sway, float phase, float width,
                float tip, uint32_t root, uint32_t end);

std::string ReadTextFile(const std::string& path);

} // namespace Content
