#pragma once

#include <rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Helpers of the description, frames and table readers.

// The whole file with one zero byte after it: the localised disk copy, the disk file, then the
// packed archives. False for a missing, empty or unreadable file.
bool ReadResourceFile(const std::string& name, std::vector<char>& bytes);

// Sound mode words of description files: "stream" 1, "cache" 2, "stream+cache" 3; any other
// text gives fallback.
int SoundModeFromString(const std::string& text, int fallback);
// "sound" 0, "music" 1, "ambience" 2; any other text 0.
int VolumeModeFromString(const std::string& text);

// An integer attribute of a description file: the C "%d" scan of its value (leading blanks
// skipped, 0 when nothing parses), or fallback when the attribute is absent.
int32_t DescriptionIntAttrOr(const rapidxml::xml_node<char>* node, const char* name, int32_t fallback);
