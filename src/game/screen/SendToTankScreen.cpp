/*
 * Passes the message on synchronously, and drops it in silence when the layer or its widget cannot
 * be had.
 */
#include "game/screen/SendToTankScreen.h"

#include "gui/Layer.h"
#include "gui/Widget.h"

void SendToTankScreen(const Message& message)
{
    Core::GUIManager& layers = Core::GetGUIManager();
    if (!layers.isLayerLoaded("TankLayer"))
        return;
    Layer* layer = layers.getLayer("TankLayer");
    if (GUI::Widget* widget = layer ? layer->getWidget("TankWidget") : nullptr)
        widget->AcceptMessage(message);
}
