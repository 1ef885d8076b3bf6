/*
 * Keeps the language settings in one shared object behind a single mutex. Every access takes the
 * lock for its whole duration, and the text getters return copies, so a caller never holds a
 * reference to a string that another thread may change. The language name and the folder prefix
 * are independent: setting one leaves the other as it was.
 */
#include "Core/Localization.h"

#include <mutex>

namespace Core
{
namespace
{
struct State
{
    std::mutex lock; // guards every field below
    std::string language = "English";
    bool noBlankBreaks = false;
    int codePage = 0;
    bool hasPrefix = false;
    std::string prefix;
};

State& Get()
{
    // Built on first use, which C++ makes thread-safe, so the mutex exists before anyone locks it.
    static State state;
    return state;
}
} // namespace

void Localization::SetLanguage(const std::string& code)
{
    // Returns before locking; a prefix set earlier stays in force.
    if (code.empty())
    {
        return;
    }
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    // Flag and text change under one lock, so GetPrefix cannot see the flag set with the old text.
    state.hasPrefix = true;
    state.prefix = code;
}

bool Localization::HasPrefix()
{
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.hasPrefix;
}

std::string Localization::GetPrefix()
{
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.hasPrefix ? state.prefix : std::string();
}

std::string Localization::GetLanguage()
{
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.language;
}

void Localization::SetLanguageName(const std::string& name)
{
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    state.language = name;
}

bool Localization::GetFlag()
{
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.noBlankBreaks;
}

void Localization::SetFlag(bool noBlankBreaks)
{
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    state.noBlankBreaks = noBlankBreaks;
}

void Localization::SetOption(int codePage)
{
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    state.codePage = codePage;
}

void Localization::Reset()
{
    State& state = Get();
    std::lock_guard<std::mutex> guard(state.lock);
    // These values repeat the initialisers of State and have to change along with them. The fields
    // are reset one by one because the mutex among them cannot be assigned.
    state.language = "English";
    state.noBlankBreaks = false;
    state.codePage = 0;
    state.hasPrefix = false;
    state.prefix.clear();
}
} // namespace Core
