/*
 * Gives the editor's controls their drawing helpers, key parsing and one replaceable link to the
 * rest of the program. Controls call Out() for each request, which goes to the link set last or,
 * without one, to a default that forwards to the message queue, the loaded layers, the game screen
 * and the window system. Drawing does nothing without a render device.
 */
#include "ispy/editor/EditorKit.h"

#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "ispy/ISpyPlayKit.h"
#include "platform/WindowSystem.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <cerrno>
#include <cstdlib>

namespace ISpyEditorKit
{
namespace
{
Link defaultLink;
Link* currentLink = nullptr;
} // namespace

int ParseKey(const std::string& text)
{
    if (text.empty())
        return 0;
    char* end = nullptr;
    // strtol reports overflow only through errno and does not clear it, so an old error would
    // reject a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number in range: "-37" gives -37, while "12a" and "" give 0, a code
    // the value box ignores.
    if (errno != 0 || end == text.c_str() || *end != '\0' || value < -100000 || value > 0x10FFFF)
        return 0;
    return static_cast<int>(value);
}

void FillRect(const IRect& rect, const Color& color)
{
    if (!Render::device)
        return;
    Render::device->UnbindTextures(false);
    Render::BeginColor(color);
    Render::DrawRect(rect);
    Render::EndColor();
    // Texturing must come back on, or textured drawing that follows, such as text, would be
    // affected.
    Render::device->UnbindTextures(true);
}

void FrameRect(const IRect& rect, const Color& color)
{
    if (!Render::device)
        return;
    Render::device->UnbindTextures(false);
    Render::BeginColor(color);
    Render::DrawRectFrame(rect.x, rect.y, rect.width, rect.height);
    Render::EndColor();
    Render::device->UnbindTextures(true);
}

void Print(const std::string& font, float x, float y, const std::string& text, float scale, int horizontal,
           int vertical)
{
    if (!Render::device || text.empty())
        return;
    // The font stays bound afterwards, so a later call with an empty name prints in it.
    if (!font.empty())
        Render::BindFont(font);
    Render::PrintString(x, y, text, scale, horizontal, vertical);
}

int TextWidth(const std::string& text, const std::string& font)
{
    return Render::GetStringWidth(text, font);
}

void Link::PutMessage(const Message& message)
{
    Core::GetMessageManager().putMessage(message);
}

GUI::Widget* Link::FindWidget(const std::string& layer, const std::string& widget)
{
    Core::GUIManager& manager = Core::GetGUIManager();
    // Asks first, so that getLayer is called only for a loaded layer.
    if (!manager.isLayerLoaded(layer))
        return nullptr;
    Layer* found = manager.getLayer(layer);
    return found ? found->getWidget(widget) : nullptr;
}

void Link::SendToScreen(const Message& message)
{
    ISpyPlay::SendToScreen(message);
}

bool Link::SetClipboard(const std::string& text)
{
    Platform::WindowSystem* system = Platform::GetWindowSystem();
    return system && system->SetClipboardText(text);
}

bool Link::GetClipboard(std::string& text)
{
    Platform::WindowSystem* system = Platform::GetWindowSystem();
    if (!system)
        return false;
    // True means only that a window system was there; the text may still be empty, which callers
    // must test.
    text = system->GetClipboardText();
    return true;
}

void SetLink(Link* link)
{
    // Only the pointer is kept: the link must outlive its use, and null must be set before it is
    // destroyed.
    currentLink = link;
}

Link& Out()
{
    return currentLink ? *currentLink : defaultLink;
}
} // namespace ISpyEditorKit
