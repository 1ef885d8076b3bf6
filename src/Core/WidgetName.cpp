/*
 * Keeps one program-wide pointer to the source of widget names, not owned, and answers with a
 * static null source while none is set.
 */
#include "Core/WidgetName.h"

namespace Core
{
namespace
{
NullWidgetName nullSource;
const WidgetNameInterface* currentSource = nullptr;
} // namespace

std::string NullWidgetName::GetWidgetName(const GUI::Widget&) const
{
    return std::string();
}

void SetWidgetNameSource(const WidgetNameInterface* source)
{
    currentSource = source;
}

const WidgetNameInterface& GetWidgetNameSource()
{
    return currentSource ? *currentSource : nullSource;
}
} // namespace Core
