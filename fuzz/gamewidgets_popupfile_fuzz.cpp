// Reads arbitrary bytes as a popup file: the popup named "P" is read from it and then drawn,
// updated and given input and messages without a device. Must never crash or hang.
#include "Core/Message.h"
#include "game/widgets/Popup.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Message init("P", "Init");
    init.getVariables().setString("T", "Title");
    Popup popup("P", true);
    popup.LoadFromText(text, init);
    popup.Update(0.5f);
    popup.Draw(true);
    popup.MouseMove(IPoint(512, 384));
    popup.MouseDown(IPoint(512, 384));
    popup.MouseUp(IPoint(512, 384));
    popup.HitTest(IPoint(1, 1));
    popup.AcceptMessage(Message("KeyPress", "13"));
    popup.AcceptMessage(Message("KeyPress", "8"));
    Message reply("Close", "P");
    popup.AddEditTexts(reply);
    return 0;
}
