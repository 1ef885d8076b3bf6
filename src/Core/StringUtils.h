#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The engine's text helpers: path clean-up, wildcard matching, splitting, and the number
// parsers and formatters whose exact rules the data formats rely on. Free functions, no state.

// Removes prefix from the start of s and returns true when s begins with it.
bool StripPrefix(std::string& s, const char* prefix);
// "\" to "/", then any run of "/" to one.
std::string NormalizeSlashes(const std::string& path);
// "/" to "\", then any run of "\" to one.
std::string ToBackslashes(const std::string& path);
// Drops the last extension of the file name; a dot in a folder name is not an extension.
std::string RemoveExtension(const std::string& path);
// Resolves "\.." and "/.." against the segment before them, then drops "\." and "/." pairs.
std::string CollapseDotDot(const std::string& path);
// "?" is one character, "*" at least one (it jumps to the first match of the literal after it,
// without backtracking); other characters match exactly, case included.
bool WildcardMatch(const std::string& pattern, const std::string& text);
// s without the runs of c at both ends.
std::string Trim(const std::string& s, char c);
// Pieces between separators; empty inner pieces remain, a trailing separator adds none,
// an empty s gives none. With trim each piece loses its blanks at both ends.
std::vector<std::string> SplitString(const std::string& s, char separator, bool trim);
// prefix before the first line (unless skipFirst) and after every newline but a final one.
std::string PrefixLines(const std::string& text, const std::string& prefix, bool skipFirst);

// Plain decimal digits without any check: a leading "0" gives 0, other characters enter the sum
// with their codes, arithmetic wraps at 32 bits.
int32_t StringToInt(const std::string& s);
// Octal digits as in tar headers: a blank counts as 0; a leading "-" negates.
int32_t ParseOctal(const std::string& s);
// Hexadecimal digits; any other character counts as 0.
int32_t HexToInt(const std::string& s);
std::string IntToString(int32_t value);
// The C scan with "%d": leading blanks skipped, 0 when nothing parses or text is null.
int32_t ScanInt(const char* text);
// The C scan with "%f": 0 when nothing parses or text is null. Expects the C numeric locale.
float ScanFloat(const char* text);
// True only for exactly "true" or "1".
bool StringToBool(const char* text);
std::string BoolToString(bool value);
std::string BoolToDigit(bool value);
// printf "%f": six digits after the point; always a '.' whatever the locale.
std::string FloatToString(float value);
// Up to 16 significant digits, general notation; always a '.' whatever the locale.
std::string DoubleToString(double value);
