#pragma once

#include <cstddef>

// What every XML reader checks before it parses outside text: the parsers recurse once per
// nesting level, and TinyXML searches the attributes already read for each new one, so deep
// nesting and crowded elements would exhaust the stack or take hours.
namespace Platform
{
// Elements open inside one another at most this deep.
constexpr int XML_MAX_NESTING = 256;
// Attributes of one element at most; the game's own files hold a few dozen at most.
constexpr int XML_MAX_ATTRIBUTES = 1024;

// Why the text is refused before it is parsed, or null: its markup opens more than
// XML_MAX_NESTING elements inside one another (comments, CDATA, declarations and quoted attribute
// values do not count), gives one element more than XML_MAX_ATTRIBUTES attributes, or is too
// sloppy to count (an unquoted attribute value, '<' inside a value or a declaration, markup cut
// off: counted as too deep). Reads up to the first zero byte, or size bytes, once.
const char* XmlMarkupProblem(const char* text, size_t size);
} // namespace Platform
