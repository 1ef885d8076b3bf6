#include "game/screen/ScreenTooltips.h"

namespace
{
std::unique_ptr<ScreenTooltips>& Current()
{
    static std::unique_ptr<ScreenTooltips> tooltips;
    return tooltips;
}
} // namespace

void ScreenTooltips::ShowWhile(bool hovered, const std::string& id, const std::string& textId, float showDelay)
{
    if (hovered && Current())
        Current()->Show(id, textId, showDelay);
}

void ScreenTooltips::Set(std::unique_ptr<ScreenTooltips> tooltips)
{
    Current() = std::move(tooltips);
}

ScreenTooltips* ScreenTooltips::Get()
{
    return Current().get();
}
