#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What every fuzz target shares: a private working folder the readers see as the current
// folder, a render device that does nothing, and helpers that hand the input to a reader as
// the file it expects.
namespace Fuzz
{
// Once per process: makes a fresh folder under the temp folder the current folder (removed at
// exit) and installs the recording device as the render device. Safe to call on every input.
void Setup();

// Writes the bytes as a file of the working folder, creating its sub-folders.
void WriteFile(const std::string& name, const uint8_t* data, size_t size);
void WriteFile(const std::string& name, const std::string& bytes);
void RemoveFile(const std::string& name);

// Cuts the input at each separator, at most `parts` pieces (the last keeps the rest).
std::vector<std::string> Split(const uint8_t* data, size_t size, const std::string& separator, size_t parts);

// Forgets what the recording device recorded, so a long run keeps its memory flat.
void ResetDevice();
} // namespace Fuzz
