// The game's settings: the input cut at "\n====\n" into Settings.xml and Settings_pers.xml (the
// personal copy wins when it is there), read by ReadGameSettings as the start-up reads them.
#include "FuzzSupport.h"
#include "game/services/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    const std::vector<std::string> parts = Fuzz::Split(data, size, "\n====\n", 2);
    Fuzz::WriteFile("Settings.xml", parts.empty() ? std::string() : parts[0]);
    if (parts.size() > 1)
        Fuzz::WriteFile("Settings_pers.xml", parts[1]);
    else
        Fuzz::RemoveFile("Settings_pers.xml");
    GameSettings settings;
    std::string error;
    if (ReadGameSettings("Settings.xml", "Settings_pers.xml", settings, error) == SettingsReadResult::Read)
        (void)IsKnownMinidumpType(settings.minidumpType);
    return 0;
}
