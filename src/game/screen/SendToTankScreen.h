#pragma once

class Message;

// Hands the message at once to the widget "TankWidget" of the layer "TankLayer"; nothing
// happens while that layer is not loaded.
void SendToTankScreen(const Message& message);
