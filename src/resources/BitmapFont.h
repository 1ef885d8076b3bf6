#pragma once

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Render
{
class Texture;

struct KerningPair
{
    int32_t first = 0;
    int32_t second = 0;
    int32_t amount = 0;
};

// A bitmap font: the glyph table over the font texture, with kerning. Registered fonts live
// until the program ends; the texture belongs to the resource registry. Main thread only.
class BitmapFontImpl
{
  public:
    // Metrics in font pixels; u, v in the texture with v from the bottom, padding included.
    struct Glyph
    {
        int32_t A = 0, B = 0, C = 0;
        int32_t height = 0;
        int32_t yOffset = 0;
        float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    };

    static constexpr uint16_t NO_GLYPH = 0xFFFF;

    // Only the low 16 bits of a code point select a glyph.
    bool HasChar(int32_t code) const;
    // The glyph of a code; null when there is none.
    const Glyph* FindGlyph(int32_t code) const;
    // Makes the page and an empty glyph when missing.
    Glyph& GetGlyph(int32_t code);
    float GetKerning(int32_t previous, int32_t code) const;

    Texture* texture = nullptr;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t lineHeight = 0;
    int32_t track = 0;
    int32_t padding = 0;
    int32_t spaceWidth = 0;
    std::string name;
    float spaceCoefficient = 0;
    float scale = 1.0f;
    std::array<std::unique_ptr<std::array<uint16_t, 256>>, 256> pages;
    std::vector<Glyph> glyphs;
    std::vector<KerningPair> kerningPairs; // sorted by first, then second
    bool useKerning = true;
};

typedef boost::shared_ptr<BitmapFontImpl> BitmapFontPtr;

// What a glyph file says about a font, filled by one of the loaders.
struct BitmapFontData
{
    struct Character
    {
        int32_t code = 0, A = 0, B = 0, C = 0, x = 0, y = 0, height = 0, yOffset = 0;
    };

    std::string name;
    Texture* texture = nullptr;
    int32_t ascent = 0, descent = 0, lineHeight = 0, track = 0, spaceWidth = 0, padding = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    float spaceCoefficient = 0;
    float scale = 1.0f;
    bool useKerning = true;
    std::vector<Character> characters;
    std::vector<KerningPair> kerningPairs;

    // Each reads path + its extension; a file that cannot be opened leaves the record as it was.
    bool LoadTxt(const std::string& path, bool upload = false);
    bool LoadFnt(const std::string& path, bool upload = false);
    bool LoadXml(const std::string& path, bool upload = false);
    void FillFont(BitmapFontImpl& font);
};

// Index of a registered font in the font list; 255 is the default font.
struct FontId
{
    static constexpr uint8_t DEFAULT = 255;

    FontId() = default;
    explicit FontId(const std::string& name);
    void Set(const std::string& name);
    BitmapFontImpl* GetFont() const;
    std::string GetName() const;
    bool operator==(const FontId& other) const { return id == other.id; }
    bool operator!=(const FontId& other) const { return id != other.id; }

    uint8_t id = DEFAULT;
};

// The font registry. A name already registered keeps its first font.
void AddFont(BitmapFontData& data);
// An alias of a font that is not registered, or under a name already registered, is logged and
// not made.
void AliasFont(const std::string& alias, const std::string& target);
bool HasFont(const std::string& name);
// Logs ERROR "Font \"name\" is not loaded." for an unknown name.
bool IsFontLoaded(const std::string& name);
BitmapFontImpl* GetDefaultFont();
BitmapFontImpl* FindFont(const std::string& name);
uint8_t FontIdOf(const BitmapFontImpl* font);
// Makes the font current and binds its texture to stage 0.
void BindFont(const std::string& name);
void BindFont(FontId id);
BitmapFontImpl* GetCurrentFont();
void SetCurrentFont(BitmapFontImpl* font);
int GetFontHeight(const std::string& name);
int GetCurrentFontHeight();
float GetSpaceWidth(const std::string& name);
float GetNarrowSpaceReduction(const BitmapFontImpl* font);
// Forgets every font (tests).
void ClearFonts();
} // namespace Render
