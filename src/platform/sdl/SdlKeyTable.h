#pragma once

#include <cstddef>
#include <cstdint>

// The one table from SDL key codes to Windows virtual-key codes.
namespace Platform
{
struct SdlKeyMapping
{
    int32_t sdlKey;
    int virtualKey;
};

extern const SdlKeyMapping SDL_KEY_TABLE[];
extern const size_t SDL_KEY_TABLE_SIZE;

// 0 for keys without a virtual-key code.
int SdlKeyToVirtualKey(int32_t sdlKey);
} // namespace Platform
