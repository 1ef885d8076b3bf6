/*
 * Steps through an ascending list of speed factors by moving one shared index, which Slower and
 * Faster stop at the ends, so Get needs no range check.
 */
#include "Core/TimeFactor.h"

#include <cstdio>

namespace Core
{
namespace
{
const float FACTORS[] = {0.01f, 0.05f, 0.1f, 0.2f, 0.3f, 0.5f, 1.0f, 3.0f, 10.0f, 30.0f, 100.0f};
constexpr int FACTOR_COUNT = static_cast<int>(sizeof FACTORS / sizeof FACTORS[0]);
// Position of 1.0f in FACTORS; inserting a smaller factor means raising this too.
constexpr int DEFAULT_INDEX = 6;

int g_current = DEFAULT_INDEX;
} // namespace

float TimeFactor::Get()
{
    return FACTORS[g_current];
}

void TimeFactor::Slower()
{
    if (g_current > 0)
    {
        --g_current;
    }
}

void TimeFactor::Faster()
{
    if (g_current < FACTOR_COUNT - 1)
    {
        ++g_current;
    }
}

std::string TimeFactor::ToString()
{
    char text[10];
    std::snprintf(text, sizeof text, "%0.1f", static_cast<double>(Get()));
    return text;
}

void TimeFactor::Reset()
{
    g_current = DEFAULT_INDEX;
}
} // namespace Core
