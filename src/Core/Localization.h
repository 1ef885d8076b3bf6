#pragma once

#include <string>

namespace Core
{
// The language of the run: its name, the folder prefix tried before every data file name, and
// the flag that stops the blank from breaking lines. One process-wide object; set once at
// start-up on the main thread, read from any thread afterwards.
class Localization
{
  public:
    // Sets the prefix; an empty code changes nothing. The entry point passes the language
    // name followed by "/".
    static void SetLanguage(const std::string& code);
    static bool HasPrefix();
    // The prefix when set, else the empty text.
    static std::string GetPrefix();
    static std::string GetLanguage();
    static void SetLanguageName(const std::string& name);
    static bool GetFlag();
    static void SetFlag(bool noBlankBreaks);
    // The code page option of the settings ("codepage"; 0 when not set): the code page the
    // texts of the data were written in. Texts here are UTF-8 throughout, so it is kept and
    // logged for the reports, and converts nothing.
    static void SetOption(int codePage);
    // Back to the start-up state ("English", no prefix, flag clear); for tests and tools.
    static void Reset();
};
} // namespace Core
