/*
 * Looks up species, view and global settings in the current GameInfo at each call, and answers
 * with defaults while there is none.
 */
#include "game/fish/FishWorld.h"

#include "game/data/GameInfo.h"
#include "game/data/ThreeD.h"

namespace FishWorld
{
const FishDescription& Species(int index)
{
    // Static, so that the returned reference outlives the call.
    static const FishDescription NONE;
    if (GameInfo* game = GameInfo::Current())
        return game->GetFishDescription(index);
    return NONE;
}

ThreeD& View()
{
    if (GameInfo* game = GameInfo::Current())
        return game->threeD;
    // One shared object: changes made through the reference persist between calls.
    static ThreeD fallback;
    return fallback;
}

bool GlobalBool(const std::string& name, bool fallback)
{
    if (GameInfo* game = GameInfo::Current())
        return game->getGlobalBool(name, fallback);
    return fallback;
}

std::string GlobalString(const std::string& name, const std::string& fallback)
{
    if (GameInfo* game = GameInfo::Current())
        return game->getGlobalString(name, fallback);
    return fallback;
}
} // namespace FishWorld
