// The user's registry file: Platform::RegistryKey reads registry.xml from the config folder for
// every query and rewrites it for every change.
#include "FuzzSupport.h"
#include "platform/Registry.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static const bool configured = []
    {
        char here[4096];
        return getcwd(here, sizeof here) && setenv("XDG_CONFIG_HOME", here, 1) == 0;
    }();
    if (!configured)
        return 0;
    Fuzz::WriteFile("Brinemoor/registry.xml", data, size);
    Platform::RegistryKey key("Software\\Quorvel Entertainment\\Brinemoor");
    std::string text;
    uint32_t number = 0;
    key.QueryString("InstallPath", text);
    key.QueryDword("ScreenSaveTimeOut", number);
    if (key.SetString("InstallPath", "/opt/brinemoor/"))
    {
        key.QueryString("installpath", text);
        key.SetDword("ScreenSaveTimeOut", 300);
        key.DeleteValue("InstallPath");
    }
    return 0;
}
