#include "game/widgets/HelpWidget.h"

#include "game/widgets/WidgetSupport.h"
#include "gui/Services.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <cstdlib>

namespace
{
// Nearly opaque, so that the screen beneath does not show through the text.
const Color HELP_PAGE_COLOUR(8, 26, 46, 248);
} // namespace

HelpWidget::HelpWidget(const std::string& widgetName) : GUI::Widget(widgetName) {}

// Layer files give the widget an element; it takes only the name from it.
HelpWidget::HelpWidget(const std::string& widgetName, const TiXmlElement*) : GUI::Widget(widgetName) {}

bool HelpWidget::MouseDown(const IPoint&)
{
    return false;
}

void HelpWidget::MouseDoubleClick(const IPoint& point)
{
    MouseDown(point);
    MouseUp(point);
}

void HelpWidget::MouseUp(const IPoint&)
{
    if (_shown)
        Close();
}

void HelpWidget::MouseMove(const IPoint&) {}

void HelpWidget::MouseWheel(int) {}

void HelpWidget::Update(float) {}

void HelpWidget::Draw()
{
    if (!Render::device)
        return;
    // The page is filled in a deep, nearly opaque blue under the light text: the colour current
    // at this point is the white of every layer's drawing, which would hide the text.
    Render::device->UnbindTextures(false);
    Render::BeginColor(HELP_PAGE_COLOUR);
    Render::DrawRect(IRect(0, 0, 1024, 768));
    Render::EndColor();
    Render::device->UnbindTextures(true);
    Core::ResourceRegistry::Instance().GetTextPtr("HELP")->Draw(48.0f, static_cast<float>(GUI::ScreenHeight() - 48));
}

void HelpWidget::AcceptMessage(const Message& message)
{
    if (!_shown)
    {
        if (message.is("HelpLayer", "Init"))
            _shown = true;
        return;
    }
    if (message.is("KeyPress") && std::atoi(message.getData().c_str()) == -112)
        Close();
}

void HelpWidget::Close()
{
    GameWidgets::Post(Message("CloseHelp"));
    _shown = false;
}
