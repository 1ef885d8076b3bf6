/*
 * Holds the one installed object; Set destroys the previous one, so a pointer from Get must not
 * outlive it.
 */
#include "game/widgets/ScreenOverlays.h"

namespace
{
std::unique_ptr<ScreenOverlays>& Current()
{
    static std::unique_ptr<ScreenOverlays> overlays;
    return overlays;
}
} // namespace

void ScreenOverlays::Set(std::unique_ptr<ScreenOverlays> overlays)
{
    Current() = std::move(overlays);
}

ScreenOverlays* ScreenOverlays::Get()
{
    return Current().get();
}
