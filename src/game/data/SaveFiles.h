#pragma once

#include <string>

class TiXmlDocument;

// Helpers of the game's own files (saved game, statistics): safe file-name parts, backups of
// damaged or replaced files, and the text encoding that keeps every written document valid XML.

// A name part that cannot leave its folder: path separators, "..", control characters and
// anything outside letters, digits, "-", "_" and "." become "_"; an empty or dot-only name
// becomes "_".
std::string SafeFileNamePart(const std::string& name);

// Copies the file to a fresh name beside it (path + suffix, then path + suffix + ".1", ".2"...),
// never over an existing file. The backup's path, or empty when nothing could be copied.
std::string KeepBackupCopy(const std::string& path, const std::string& suffix);

// Control characters in attribute values, which XML 1.0 forbids even as character references,
// are written as the private-use characters U+E000 + code and turned back when read. Applied
// to every attribute of the document, in place.
void EncodeControlCharacters(TiXmlDocument& document);
void DecodeControlCharacters(TiXmlDocument& document);
std::string EncodeControlCharacters(const std::string& text);
std::string DecodeControlCharacters(const std::string& text);
