#pragma once

#include "Core/Color.h"
#include "Core/IRect.h"

#include <string>

class Message;
namespace GUI
{
class Widget;
}

// What the level editor's controls share: key parsing, untextured fills and captions, and the
// seams through which they reach the rest of the program (the engine's message queue, widgets of
// other layers, the clipboard). Tests replace the seams with recorders. Main thread.
namespace ISpyEditorKit
{
// The data of a "KeyPress": a decimal integer, 0 when the text is not one.
int ParseKey(const std::string& text);

// Texturing off, the rectangle in the colour, texturing on again.
void FillRect(const IRect& rect, const Color& color);
void FrameRect(const IRect& rect, const Color& color);
// Left aligned, vertical mode 4, in the named font (the current one when the name is empty).
void Print(const std::string& font, float x, float y, const std::string& text, float scale = 1.0f, int horizontal = 0,
           int vertical = 4);
int TextWidth(const std::string& text, const std::string& font);

class Link
{
  public:
    virtual ~Link() = default;
    // The engine's message queue (Core::MessageManagerImpl::putMessage).
    virtual void PutMessage(const Message& message);
    // The widget of that name in the loaded layer of that name, or null.
    virtual GUI::Widget* FindWidget(const std::string& layer, const std::string& widget);
    // Handed at once to "ISpyWidget" of "ISpyLayer".
    virtual void SendToScreen(const Message& message);
    // Plain UTF-8 text through the window system; false when there is no clipboard.
    virtual bool SetClipboard(const std::string& text);
    virtual bool GetClipboard(std::string& text);
};

// The current link; null puts the default back. Not owned.
void SetLink(Link* link);
Link& Out();
} // namespace ISpyEditorKit
