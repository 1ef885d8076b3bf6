// The key map: the input as "KeyMap.xml" of the working folder, read by Application::LoadKeyMap as
// the start-up reads it, then every key's script looked up (none is run). One application serves
// every input (making one is slow); a later map overwrites the keys it names.
#include "FuzzSupport.h"
#include "frame/Application.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("KeyMap.xml", data, size);
    static Core::Application* application = new Core::Application(nullptr, 1, false, nullptr);
    application->LoadKeyMap();
    size_t length = 0;
    for (int code = -1; code <= 256; ++code)
        length += application->GetKeyScript(code).size();
    (void)length;
    return 0;
}
