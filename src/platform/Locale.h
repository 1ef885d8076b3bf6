#pragma once

namespace Platform
{
// Numbers are read and written with '.' whatever the user's locale; called first thing in main.
void ForceNumericLocale();
} // namespace Platform
