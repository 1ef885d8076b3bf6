/*
 * Declares free functions that take the background as a shared pointer and forward to it, with the
 * null test made inside. Callers can therefore draw, update or send input before a background is
 * set.
 */
#pragma once

#include "Core/IPoint.h"
#include "Core/math/Matrix4.h"

#include <boost/shared_ptr.hpp>

#include <string>

// Forward declarations are enough here because the functions take references and shared pointers;
// including this header doesn't pull in the background's own.
class Message;
class TankBackground;

namespace Render
{
class Target;
}

// The tank's calls on its background, in one place; each does nothing for a null background.
namespace TankBackgroundLink
{
// The one function here that creates a background; the others work on the pointer they are given.
boost::shared_ptr<TankBackground> Make(const std::string& name);
std::string GetName(const boost::shared_ptr<TankBackground>& background);
void Update(const boost::shared_ptr<TankBackground>& background, float dt);
void Draw(const boost::shared_ptr<TankBackground>& background);
// False for a null background (see TankBackground::IsFirstDrawCoveringFrame).
bool IsFirstDrawCoveringFrame(const boost::shared_ptr<TankBackground>& background, const math::Matrix4& world,
                              int width, int height);
void AcceptMessage(const boost::shared_ptr<TankBackground>& background, const Message& message);
// False also means that there was no background to take the press.
bool MouseDown(const boost::shared_ptr<TankBackground>& background, const IPoint& point);
void MouseUp(const boost::shared_ptr<TankBackground>& background, const IPoint& point);
void MouseMove(const boost::shared_ptr<TankBackground>& background, const IPoint& point);
void KeyPress(const boost::shared_ptr<TankBackground>& background, int steps);
bool IsMouseOver(const boost::shared_ptr<TankBackground>& background, const IPoint& point);
int GetHoverState(const boost::shared_ptr<TankBackground>& background, const IPoint& point);
Render::Target* GetRenderTarget(const boost::shared_ptr<TankBackground>& background);
// This and the next two hand progress on unchanged, with no clamping here.
void DrawPreview(const boost::shared_ptr<TankBackground>& background, float progress);
void DrawAppearing(const boost::shared_ptr<TankBackground>& background, float progress);
void DrawNewTankAppearing(const boost::shared_ptr<TankBackground>& background, float progress);
void RestartAppearance(const boost::shared_ptr<TankBackground>& background);
} // namespace TankBackgroundLink
