/*
 * Sets only the LC_NUMERIC category; the other locale categories keep theirs.
 */
#include "platform/Locale.h"

#include <clocale>

namespace Platform
{
void ForceNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}
} // namespace Platform
