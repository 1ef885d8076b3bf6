/*
 * Reads bitmap font descriptions from three text formats and keeps the resulting fonts in one
 * shared registry. A loader fills a BitmapFontData, then AddFont registers its name and has
 * FillFont turn the record into a glyph table. The loaders use textureHeight to turn y from
 * top-down to bottom-up and FillFont divides by the texture size, so both sizes must be in the
 * record before loading starts. Ids are positions in the registry's list, so fonts are only
 * appended to it until ClearFonts empties everything.
 */
#include "resources/BitmapFont.h"

#include "Core/FileReader.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "render/Texture.h"
#include "resources/ImageFileBytes.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace Render
{
namespace
{
// A glyph file claiming more characters than this is damaged.
constexpr int32_t MAX_CHARACTERS = 65536;

// The name table holds the owning pointers; list and current are plain pointers into it. A font's
// place in list is its FontId, so reordering the list would make stored ids select other fonts.
struct Registry
{
    std::map<std::string, BitmapFontPtr> byName;
    std::vector<BitmapFontImpl*> list;
    BitmapFontImpl* current = nullptr;
};

Registry& Fonts()
{
    static Registry registry;
    return registry;
}

// The amount takes no part in the order, so GetKerning can search with a key whose amount is 0.
bool PairLess(const KerningPair& a, const KerningPair& b)
{
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

// A pair with amount 0 can go because GetKerning returns 0 for a missing pair as well. The sort is
// what makes its binary search valid.
void SortPairs(std::vector<KerningPair>& pairs)
{
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const KerningPair& p) { return p.amount == 0; }),
                pairs.end());
    std::sort(pairs.begin(), pairs.end(), PairLess);
}

// With code 32 removed, FindGlyph returns null for a space, and its width has to come from
// spaceWidth.
void RemoveSpaces(std::vector<BitmapFontData::Character>& characters)
{
    characters.erase(std::remove_if(characters.begin(), characters.end(),
                                    [](const BitmapFontData::Character& c) { return c.code == 32; }),
                     characters.end());
}

// Lines of a glyph file through the file layer; knows when the file has ended.
class LineReader
{
  public:
    explicit LineReader(const std::string& file) : _reader(file, false) {}
    bool IsOpen() const { return _reader.IsOpen(); }
    // The counts in a file may promise more lines than it has; the loaders' loops test this to
    // stop early.
    bool AtEnd() const { return _reader.Tell() >= _reader.GetSize(); }
    std::string Next() { return _reader.ReadLine(); }

  private:
    Core::FileReader _reader;
};

// A font whose glyph file is missing has no glyphs: its texts draw nothing, which is worth a line.
bool NoGlyphFile(const std::string& file)
{
    WriteError("Font '" + file + "': the glyph file cannot be read; the font's texts will not show");
    return false;
}

// Bounds the loops over characters and kerning pairs: -5 becomes 0 and 70000 becomes 65536.
int32_t Count(int32_t n)
{
    return std::max(0, std::min(n, MAX_CHARACTERS));
}

// Metrics and coordinates of a glyph file are cut to this range, so that the sums and
// differences the loaders make of them stay inside 32 bits.
constexpr int32_t MAX_METRIC = 1 << 24;

// Cuts while the value is still a long, before narrowing, so a number too big for 32 bits ends at
// the limit instead of wrapping.
int32_t Metric(long value)
{
    return int32_t(std::clamp<long>(value, -MAX_METRIC, MAX_METRIC));
}

// Cuts each scanned value to the metric range.
template <typename... Values> void CutMetrics(Values&... values)
{
    ((values = Metric(values)), ...);
}

typedef rapidxml::xml_node<char> XmlNode;

// A missing attribute gives the fallback, while one whose text is not a number gives 0, as strtol
// does.
int32_t IntAttribute(const XmlNode* node, const char* name, int32_t fallback = 0)
{
    const auto* attribute = node->first_attribute(name);
    return attribute ? Metric(std::strtol(attribute->value(), nullptr, 10)) : fallback;
}
} // namespace

bool BitmapFontImpl::HasChar(int32_t code) const
{
    return FindGlyph(code) != nullptr;
}

// Looks up in two steps: bits 8 to 15 choose a page and the low byte a slot, so 0x0416 is slot
// 0x16 of page 4. Nothing is created here. The pointer leads into the glyphs vector and is good
// only until GetGlyph adds another glyph.
const BitmapFontImpl::Glyph* BitmapFontImpl::FindGlyph(int32_t code) const
{
    const auto& page = pages[(code >> 8) & 0xFF];
    if (!page)
        return nullptr;
    const uint16_t index = (*page)[code & 0xFF];
    return index == NO_GLYPH || index >= glyphs.size() ? nullptr : &glyphs[index];
}

// The reference returned may dangle once a later call adds a glyph, because the vector can move
// its elements. A code seen before gets its existing glyph back.
BitmapFontImpl::Glyph& BitmapFontImpl::GetGlyph(int32_t code)
{
    auto& page = pages[(code >> 8) & 0xFF];
    if (!page)
    {
        page.reset(new std::array<uint16_t, 256>);
        page->fill(NO_GLYPH);
    }
    uint16_t& index = (*page)[code & 0xFF];
    if (index == NO_GLYPH)
    {
        index = uint16_t(glyphs.size());
        glyphs.emplace_back();
    }
    return glyphs[index];
}

// The amount is in font pixels and is scaled here: -2 at scale 0.5 gives -1.0.
float BitmapFontImpl::GetKerning(int32_t previous, int32_t code) const
{
    if (!useKerning)
        return 0;
    const KerningPair key{previous, code, 0};
    auto it = std::lower_bound(kerningPairs.begin(), kerningPairs.end(), key, PairLess);
    // lower_bound stops at the first pair not below the key, which may be a different pair, so
    // both codes are compared.
    if (it != kerningPairs.end() && it->first == previous && it->second == code)
        return float(it->amount) * scale;
    return 0;
}

// Expects the header lines in a fixed order. A line that does not match its pattern leaves the
// variable at the value it had.
bool BitmapFontData::LoadTxt(const std::string& path, bool)
{
    LineReader lines(path + ".txt");
    // Read when there is no ".xml": a font without either misses its ".xml", the usual one.
    if (!lines.IsOpen())
        return NoGlyphFile(path + ".xml' (nor '" + path + ".txt");
    int32_t horizontalPadding = 0, count = 0;
    std::sscanf(lines.Next().c_str(), "ascent = %d", &ascent);
    std::sscanf(lines.Next().c_str(), "descent = %d", &descent);
    std::sscanf(lines.Next().c_str(), "height = %d", &lineHeight);
    std::sscanf(lines.Next().c_str(), "xOffset = %d", &horizontalPadding);
    std::sscanf(lines.Next().c_str(), "yOffset = %d", &padding);
    std::sscanf(lines.Next().c_str(), "numChars = %d", &count);
    CutMetrics(ascent, descent, lineHeight, horizontalPadding, padding, textureHeight);
    // The file's height includes the padding above and below. Height 40 with padding 4 leaves 32,
    // and the space, a quarter of that, is 8, so the padding must come off first.
    lineHeight -= 2 * padding;
    spaceWidth = lineHeight / 4;
    count = Count(count);
    for (int32_t i = 0; i < count && !lines.AtEnd(); ++i)
    {
        Character c;
        const int read = std::sscanf(lines.Next().c_str(), "char = %d; A = %d; B = %d; C = %d; x = %d; y = %d; ",
                                     &c.code, &c.A, &c.B, &c.C, &c.x, &c.y);
        CutMetrics(c.A, c.B, c.C, c.x, c.y);
        // A line with fewer than six values is logged, but its character is kept with 0 for those
        // not read.
        if (read < 6)
            WriteError("Font '" + path + "'. Char coordinates definition at line " + std::to_string(i) + " is wrong.");
        // Widens the glyph by the padding on both sides without changing A + B + C: 1, 10, 1 with
        // padding 2 becomes -1, 14, -1, still 12.
        c.A -= horizontalPadding;
        c.B += 2 * horizontalPadding;
        c.C -= horizontalPadding;
        // Counts y from the texture's bottom: height 256, padding 2, y 10 and descent 5 give 256 -
        // 4 - 10 - 5 - 1 = 236. The lower bound of 0 keeps v0 from going negative.
        c.y = std::max(0, textureHeight - 2 * padding - c.y - descent - 1);
        c.height = lineHeight;
        c.yOffset = 0;
        characters.push_back(c);
    }
    // One line between the characters and the pair count is skipped.
    lines.Next();
    int32_t pairs = 0;
    // A file without a pair count is still a valid font; it only has kerning switched off.
    if (std::sscanf(lines.Next().c_str(), "num pairs: %d", &pairs) != 1)
    {
        useKerning = false;
        return true;
    }
    pairs = Count(pairs);
    for (int32_t i = 0; i < pairs && !lines.AtEnd(); ++i)
    {
        KerningPair p;
        if (std::sscanf(lines.Next().c_str(), "first = %d; second = %d; amount = %d", &p.first, &p.second, &p.amount) ==
            3)
            kerningPairs.push_back(p);
    }
    SortPairs(kerningPairs);
    return true;
}

// Works by line position too: one line is skipped before the common line and one after it.
bool BitmapFontData::LoadFnt(const std::string& path, bool)
{
    LineReader lines(path + ".fnt");
    if (!lines.IsOpen())
        return NoGlyphFile(path + ".fnt");
    lines.Next();
    int32_t base = 0, scaleW = 0, scaleH = 0, pages = 0, packed = 0, count = 0;
    std::sscanf(lines.Next().c_str(), "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=%d",
                &lineHeight, &base, &scaleW, &scaleH, &pages, &packed);
    CutMetrics(lineHeight, base, textureHeight);
    padding = 0;
    lines.Next();
    std::sscanf(lines.Next().c_str(), "chars count=%d", &count);
    count = Count(count);
    for (int32_t i = 0; i < count && !lines.AtEnd(); ++i)
    {
        // Declared inside the loop so that values missing from a line are 0, not those of the
        // character before.
        int32_t id = 0, x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0,
                channel = 0;
        // A blank in the pattern matches any run of white space, so lines padded into columns are
        // read too. The scan stops at the first mismatch.
        std::sscanf(lines.Next().c_str(),
                    "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d chnl=%d", &id,
                    &x, &y, &width, &height, &xoffset, &yoffset, &xadvance, &page, &channel);
        CutMetrics(x, y, width, height, xoffset, yoffset, xadvance);
        Character c;
        c.code = id;
        c.A = xoffset;
        c.B = width;
        // Makes B + C equal the file's advance: width 10 and xadvance 12 give C = 2.
        c.C = xadvance - width;
        c.x = x;
        // The file counts y down from the top: texture height 256, y 30 and height 20 give a
        // bottom edge at 206.
        c.y = textureHeight - y - height;
        c.height = height;
        // Turns the gap above the glyph into the gap below it: line height 40, height 20 and
        // yoffset 8 leave 12.
        c.yOffset = lineHeight - height - yoffset;
        characters.push_back(c);
    }
    RemoveSpaces(characters);
    int32_t pairs = 0;
    if (std::sscanf(lines.Next().c_str(), "kernings count=%d ", &pairs) != 1)
        useKerning = false;
    else
    {
        pairs = Count(pairs);
        for (int32_t i = 0; i < pairs && !lines.AtEnd(); ++i)
        {
            KerningPair p;
            if (std::sscanf(lines.Next().c_str(), "kerning first=%d second=%d amount=%d ", &p.first, &p.second,
                            &p.amount) == 3)
                kerningPairs.push_back(p);
        }
        SortPairs(kerningPairs);
    }
    spaceWidth = lineHeight / 4;
    // The base is measured from the top of the line, so ascent and descent add up to lineHeight:
    // 40 with base 32 gives 32 and 8.
    ascent = base;
    descent = lineHeight - base;
    return true;
}

bool BitmapFontData::LoadXml(const std::string& path, bool)
{
    const std::string file = path + ".xml";
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes))
        return NoGlyphFile(file);
    // The parser works on zero-terminated text in place. The nodes point into these bytes, so the
    // buffer must outlive the document.
    bytes.push_back(0);
    rapidxml::xml_document<char> document;
    try
    {
        Xml::ParseDocument(document, reinterpret_cast<char*>(bytes.data()));
    }
    catch (const rapidxml::parse_error& error)
    {
        WriteError("Font '" + file + "': Error while parsing XML-file: " + error.what());
        return false;
    }
    const XmlNode* root = document.first_node("font");
    const XmlNode* common = root ? root->first_node("common") : nullptr;
    if (!common)
    {
        WriteError("Font '" + file + "': no font/common element");
        return false;
    }
    CutMetrics(textureHeight);
    lineHeight = IntAttribute(common, "lineHeight");
    const int32_t base = IntAttribute(common, "base");
    padding = IntAttribute(common, "yoffset");
    if (const XmlNode* chars = root->first_node("chars"))
    {
        for (const XmlNode* node = chars->first_node("char"); node; node = node->next_sibling("char"))
        {
            Character c;
            const int32_t width = IntAttribute(node, "width"), height = IntAttribute(node, "height");
            c.code = IntAttribute(node, "id");
            c.A = IntAttribute(node, "xoffset");
            c.B = width;
            c.C = IntAttribute(node, "xadvance") - width;
            c.x = IntAttribute(node, "x");
            c.y = textureHeight - IntAttribute(node, "y") - height;
            c.height = height;
            // lineHeight still includes the padding here, hence the subtraction. Line height 44,
            // padding 2, yoffset 8 and height 20 give 12.
            c.yOffset = lineHeight - 2 * padding - IntAttribute(node, "yoffset") - height;
            characters.push_back(c);
        }
    }
    RemoveSpaces(characters);
    if (const XmlNode* kernings = root->first_node("kernings"))
    {
        for (const XmlNode* node = kernings->first_node("kerning"); node; node = node->next_sibling("kerning"))
            kerningPairs.push_back(
                KerningPair{IntAttribute(node, "first"), IntAttribute(node, "second"), IntAttribute(node, "amount")});
        SortPairs(kerningPairs);
        useKerning = true;
    }
    else
        useKerning = false;
    // Must stay after the character loop, which takes the padding off by itself; moved earlier, it
    // would be subtracted twice.
    lineHeight -= 2 * padding;
    spaceWidth = lineHeight / 4;
    descent = lineHeight - base;
    ascent = base;
    return true;
}

// Moves the kerning pairs out of the record, so a second font filled from it would get none; the
// characters stay.
void BitmapFontData::FillFont(BitmapFontImpl& font)
{
    font.glyphs.reserve(characters.size());
    font.texture = texture;
    font.ascent = ascent;
    font.descent = descent;
    font.lineHeight = lineHeight;
    font.track = track;
    font.padding = padding;
    font.spaceWidth = spaceWidth;
    font.name = name;
    font.spaceCoefficient = spaceCoefficient;
    font.scale = scale;
    font.kerningPairs = std::move(kerningPairs);
    kerningPairs.clear();
    font.useKerning = useKerning;
    // An unknown texture size counts as 1 to avoid dividing by zero.
    const float width = textureWidth > 0 ? float(textureWidth) : 1.0f;
    const float height = textureHeight > 0 ? float(textureHeight) : 1.0f;
    for (const Character& c : characters)
    {
        // When a code occurs twice, the later character overwrites the earlier.
        BitmapFontImpl::Glyph& glyph = font.GetGlyph(c.code);
        glyph.A = c.A;
        glyph.B = c.B;
        glyph.C = c.C;
        glyph.height = c.height;
        glyph.yOffset = c.yOffset;
        glyph.u0 = float(c.x) / width;
        glyph.u1 = float(c.x + c.B) / width;
        glyph.v0 = float(c.y) / height;
        // The top edge takes in the padding on both sides: y 206, padding 2 and height 20 end at
        // 230, which is 0.898 of 256.
        glyph.v1 = float(c.y + 2 * padding + c.height) / height;
    }
}

// For a name already taken, the record is left untouched and nothing is logged.
void AddFont(BitmapFontData& data)
{
    Registry& fonts = Fonts();
    if (fonts.byName.count(data.name))
        return;
    auto font = boost::make_shared<BitmapFontImpl>();
    fonts.byName[data.name] = font;
    fonts.list.push_back(font.get());
    data.FillFont(*font);
}

void AliasFont(const std::string& alias, const std::string& target)
{
    Registry& fonts = Fonts();
    auto it = fonts.byName.find(target);
    if (it == fonts.byName.end())
    {
        WriteError("Font \"" + target + "\" is not loaded.");
        return;
    }
    // The name table owns the fonts: taking a font's only name would free it under the ids that
    // widgets hold. A name keeps its first font, as with AddFont.
    auto existing = fonts.byName.find(alias);
    if (existing != fonts.byName.end())
    {
        if (existing->second == it->second)
            return; // the same description read again
        LogWarning("Font \"" + alias + "\" is already registered; the alias is not made.");
        return;
    }
    // Both names now share one font. It gets no second list entry, so its id and its own name stay
    // the same.
    fonts.byName[alias] = it->second;
}

bool HasFont(const std::string& name)
{
    return Fonts().byName.count(name) != 0;
}

bool IsFontLoaded(const std::string& name)
{
    if (HasFont(name))
        return true;
    WriteError("Font \"" + name + "\" is not loaded.");
    return false;
}

BitmapFontImpl* FindFont(const std::string& name)
{
    auto it = Fonts().byName.find(name);
    return it == Fonts().byName.end() ? nullptr : it->second.get();
}

BitmapFontImpl* GetDefaultFont()
{
    return FindFont("default");
}

// Only positions 0 to 254 fit in an id. A later font, an unknown one or null yields DEFAULT.
uint8_t FontIdOf(const BitmapFontImpl* font)
{
    const auto& list = Fonts().list;
    for (size_t i = 0; i < list.size() && i < FontId::DEFAULT; ++i)
        if (list[i] == font)
            return uint8_t(i);
    return FontId::DEFAULT;
}

FontId::FontId(const std::string& name)
{
    Set(name);
}

void FontId::Set(const std::string& name)
{
    id = IsFontLoaded(name) ? FontIdOf(FindFont(name)) : DEFAULT;
}

// DEFAULT is resolved at each call, so it follows whatever is registered as "default" and gives
// null before that. An id past the list's end also gives null.
BitmapFontImpl* FontId::GetFont() const
{
    if (id == DEFAULT)
        return GetDefaultFont();
    return id < Fonts().list.size() ? Fonts().list[id] : nullptr;
}

std::string FontId::GetName() const
{
    if (id == DEFAULT)
        return std::string();
    const BitmapFontImpl* font = GetFont();
    return font ? font->name : std::string();
}

namespace
{
// Null keeps the previous font current. A font without a texture becomes current but leaves stage
// 0 as it was.
void MakeCurrent(BitmapFontImpl* font)
{
    if (!font)
        return;
    Fonts().current = font;
    if (font->texture)
        font->texture->Bind(0, 0);
}
} // namespace

void BindFont(const std::string& name)
{
    if (IsFontLoaded(name))
        MakeCurrent(FindFont(name));
}

void BindFont(FontId id)
{
    MakeCurrent(id.GetFont());
}

BitmapFontImpl* GetCurrentFont()
{
    return Fonts().current;
}

// Unlike BindFont, this binds no texture and accepts null.
void SetCurrentFont(BitmapFontImpl* font)
{
    Fonts().current = font;
}

int GetFontHeight(const std::string& name)
{
    if (!IsFontLoaded(name))
        return 0;
    const BitmapFontImpl* font = FindFont(name);
    // The fraction is dropped: 33 at scale 0.5 gives 16.
    return int(float(font->lineHeight) * font->scale);
}

int GetCurrentFontHeight()
{
    const BitmapFontImpl* font = GetCurrentFont();
    return font ? int(float(font->lineHeight) * font->scale) : 0;
}

// Returns -10 for an unknown font. The extra width is added unscaled: space 8 and track 1 at scale
// 0.5 give 4.5 plus the extra.
float GetSpaceWidth(const std::string& name)
{
    if (!IsFontLoaded(name))
        return -10.0f;
    const BitmapFontImpl* font = FindFont(name);
    return float(font->spaceWidth) * font->scale + font->scale * float(font->track) + float(GetExtraSpaceWidth());
}

// The part of a space to take away: a coefficient of 0.75 removes a quarter, and 0 the whole
// width. The width is looked up by name, so the font must be registered under its own.
float GetNarrowSpaceReduction(const BitmapFontImpl* font)
{
    if (!font)
        return 0;
    return GetSpaceWidth(font->name) * (1.0f - math::Clamp(0.0f, 1.0f, font->spaceCoefficient));
}

// Frees the fonts that only the table owns, so list and current must be emptied with it. Font
// pointers kept elsewhere may dangle, and old ids will select whatever is added next.
void ClearFonts()
{
    Fonts().byName.clear();
    Fonts().list.clear();
    Fonts().current = nullptr;
}
} // namespace Render
