#include "game/tankscene/TankBackgroundLink.h"

#include "Core/Message.h"

// TODO: these forward to TankBackground once the tank items library has it.
namespace TankBackgroundLink
{
boost::shared_ptr<TankBackground> Make(const std::string& /*name*/)
{
    return boost::shared_ptr<TankBackground>();
}
std::string GetName(const boost::shared_ptr<TankBackground>& /*background*/)
{
    return std::string();
}
void Update(const boost::shared_ptr<TankBackground>& /*background*/, float /*dt*/) {}
void Draw(const boost::shared_ptr<TankBackground>& /*background*/) {}
void AcceptMessage(const boost::shared_ptr<TankBackground>& /*background*/, const Message& /*message*/) {}
bool MouseDown(const boost::shared_ptr<TankBackground>& /*background*/, const IPoint& /*point*/)
{
    return false;
}
void MouseUp(const boost::shared_ptr<TankBackground>& /*background*/, const IPoint& /*point*/) {}
void MouseMove(const boost::shared_ptr<TankBackground>& /*background*/, const IPoint& /*point*/) {}
void KeyPress(const boost::shared_ptr<TankBackground>& /*background*/, int /*steps*/) {}
bool IsMouseOver(const boost::shared_ptr<TankBackground>& /*background*/, const IPoint& /*point*/)
{
    return false;
}
int GetHoverState(const boost::shared_ptr<TankBackground>& /*background*/, const IPoint& /*point*/)
{
    return 0;
}
Render::Target* GetRenderTarget(const boost::shared_ptr<TankBackground>& /*background*/)
{
    return nullptr;
}
void DrawPreview(const boost::shared_ptr<TankBackground>& /*background*/, float /*progress*/) {}
void DrawAppearing(const boost::shared_ptr<TankBackground>& /*background*/, float /*progress*/) {}
void DrawNewTankAppearing(const boost::shared_ptr<TankBackground>& /*background*/, float /*progress*/) {}
void RestartAppearance(const boost::shared_ptr<TankBackground>& /*background*/) {}
} // namespace TankBackgroundLink
