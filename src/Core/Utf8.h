#pragma once

#include <cstdint>
#include <map>
#include <string>

// UTF-8 text held in narrow strings: decoding, encoding, code-point-indexed editing for edit
// boxes and layout, the fixed lower-case table used for case-independent archive look-ups,
// and conversion to and from UTF-16 (char16_t). Positions are byte offsets, indexes count
// code points.
namespace Utf8
{
// Decodes the code point at position and moves position past it. Continuation bytes are taken
// by count from the lead byte without being checked; a byte that cannot lead a sequence, or a
// sequence cut short by the end of s, gives 0 and consumes that one byte.
int32_t Next(const std::string& s, uint32_t& position);
// Number of code points as Next walks them.
int32_t Length(const std::string& s);
// One to six bytes (up to 2^31 - 1; surrogates are not rejected); empty for negative values.
std::string Encode(int32_t codePoint);
// count code points from index; a negative count runs to the end.
std::string Substring(const std::string& s, uint32_t index, int32_t count);
// s without count code points from index; a negative count erases to the end.
std::string Erase(const std::string& s, uint32_t index, int32_t count);
// text inserted before code point index; at or past the end it is appended.
std::string Insert(const std::string& s, int32_t index, const std::string& text);
// Replaces each capital letter of the lower-case table by its small letter; everything else,
// undecodable bytes included, is copied unchanged.
std::string ToLower(const std::string& s);
// The 142 capital-to-small pairs as UTF-8 bytes: ASCII, Cyrillic, Latin-1 and part of
// Latin Extended-A. ToLower builds it once, on first use.
std::map<std::string, std::string> BuildLowerCaseTable();

// Invalid UTF-8 sequences become U+FFFD.
std::u16string ToUtf16(const std::string& s);
// Unpaired surrogates become U+FFFD.
std::string FromUtf16(const std::u16string& s);
} // namespace Utf8
