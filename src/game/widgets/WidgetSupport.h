#pragma once

#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
// The game's periodic timer, PeriodicEvent, comes with the game state's helpers.
#include "game/data/GameHelpers.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Message;
class TiXmlElement;
class UsualButton;

namespace Render
{
class Texture;
}

// What the game's controls share: posting to the message queue, samples, textures by name,
// alpha hit tests and the game-state globals. Main thread only.
namespace GameWidgets
{
void Post(const Message& message);
void Post(const std::string& name, const std::string& data);
// No loop, volume 1, pitch 1, not a track; an empty name plays nothing.
void PlaySample(const std::string& name);
// Through the registry with bilinear filtering; null when the registry has nothing for the name.
Render::Texture* GetTexture(const std::string& name);
// Inside the texture's nominal size and on an opaque pixel of its mask; false for no texture.
bool IsOpaqueAt(const Render::Texture* texture, const IPoint& local);
int TextureWidth(const Render::Texture* texture);
int TextureHeight(const Render::Texture* texture);
// The texture coordinates of the texture's whole picture: 0..1, less where the picture fills only
// part of its texture (a picture padded to a power of two); 0..1 for no texture.
FRect ImageUV(const Render::Texture* texture);
// Whole pixels, halves away from zero.
IPoint RoundPoint(const FPoint& point);

// Game-state globals through the engine's game-state interface; without one the fallback is
// read and writes are dropped.
bool GetGlobalBool(const std::string& name, bool fallback);
void SetGlobalBool(const std::string& name, bool value);
std::string GetGlobalString(const std::string& name, const std::string& fallback);

// Calls the global script function with one string argument under the script lock; a failure is
// reported as "LUA: Error in call " + name + ": " + the error. False when the call failed.
bool CallLuaFunctionStdString(const std::string& functionName, const std::string& argument);

// Switches the custom cursor's look, when there is one.
void SetCursorActive();
void SetCursorPressed();
void SetCursorNormal();
// The point ("x", "y") and rectangle ("x", "y", "width", "height") of a named child element of
// a list's description; missing parts read as 0.
FPoint ChildPoint(const TiXmlElement* node, const char* name);
IRect ChildRect(const TiXmlElement* node, const char* name);
// A list's scroll button from its child element ("x", "y", "textureIdBase").
boost::shared_ptr<UsualButton> ScrollButton(const TiXmlElement* node, const char* child, const std::string& name);
} // namespace GameWidgets
