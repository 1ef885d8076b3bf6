/*
 * Holds the one tooltip implementation and a covered flag for the screen's panels; Get answers
 * null while the flag is up, so ShowWhile then asks for nothing.
 */
#include "game/screen/ScreenTooltips.h"

namespace
{
std::unique_ptr<ScreenTooltips>& Current()
{
    static std::unique_ptr<ScreenTooltips> tooltips;
    return tooltips;
}

bool& CoveredNow()
{
    static bool covered = false;
    return covered;
}
} // namespace

void ScreenTooltips::ShowWhile(bool hovered, const std::string& id, const std::string& textId, float showDelay)
{
    if (ScreenTooltips* tooltips = Get())
        if (hovered)
            tooltips->Show(id, textId, showDelay);
}

void ScreenTooltips::Set(std::unique_ptr<ScreenTooltips> tooltips)
{
    Current() = std::move(tooltips);
}

ScreenTooltips* ScreenTooltips::Get()
{
    return CoveredNow() ? nullptr : Current().get();
}

ScreenTooltips::Covered::Covered(bool covered) : _before(CoveredNow())
{
    // Or-ing in the earlier value keeps a nested Covered(false) from uncovering what an outer
    // scope covers.
    CoveredNow() = _before || covered;
}

ScreenTooltips::Covered::~Covered()
{
    CoveredNow() = _before;
}
