#pragma once

#include "Core/IPoint.h"
#include "Core/Message.h"

#include <functional>
#include <string>

class TiXmlElement;

namespace Render
{
class Texture;
}

// What the engine's stock widgets share: textures by name from the resource registry, the
// widget sounds, the message queue and the one answer rule of yes/no state queries. Main thread.
namespace GUI
{
// Null for an empty name; an unknown name is logged by the registry and gives null.
Render::Texture* GetWidgetTexture(const std::string& name);
// True when the texture shows the point (texture pixels, y up) as transparent or is null.
bool IsTransparentAt(const Render::Texture* texture, const IPoint& point);

// Plays a sample as (name, no loop, volume 1, pitch 1, not as track). Empty names play nothing.
void PlayWidgetSample(const std::string& name);
// Null (the default) plays nothing; the application installs the audio manager's.
void SetWidgetSamplePlayer(std::function<void(const std::string&)> player);

// Puts a message on the global queue.
void PutWidgetMessage(const Message& message);

// Yes/no queries are answered with a message named "true" or "false" (data the same word);
// askers test the name.
Message BoolAnswer(bool value);
bool IsTrueAnswer(const Message& answer);

// The "x" and "y" attributes of an element (missing ones 0).
IPoint ReadPoint(const TiXmlElement* element);
} // namespace GUI
