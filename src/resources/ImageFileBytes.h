#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Render
{
// The whole file through the file layer (archive entry, localised copy, disk); false when it
// cannot be opened.
bool ReadFileBytes(const std::string& file, std::vector<uint8_t>& bytes);
} // namespace Render
