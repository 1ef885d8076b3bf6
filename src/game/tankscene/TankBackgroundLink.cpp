/*
 * Forwards the tank's calls to a shared background pointer that may be null, so that the caller
 * needs no test of its own. Calls without a result are skipped for null. Calls with a result give
 * a neutral answer instead: false, 0, an empty name or a null target. No state is kept here.
 */
#include "game/tankscene/TankBackgroundLink.h"

#include "Core/Message.h"
#include "game/tank/TankBackground.h"

namespace TankBackgroundLink
{
// Hands out a new background under shared ownership; it lives until the last shared pointer to it
// is gone.
boost::shared_ptr<TankBackground> Make(const std::string& name)
{
    return boost::shared_ptr<TankBackground>(new TankBackground(name, false));
}
std::string GetName(const boost::shared_ptr<TankBackground>& background)
{
    // The name is returned by value, so the null case can answer with a temporary empty string.
    return background ? background->GetName() : std::string();
}
void Update(const boost::shared_ptr<TankBackground>& background, float dt)
{
    if (background)
        background->Update(dt);
}
void Draw(const boost::shared_ptr<TankBackground>& background)
{
    if (background)
        background->Draw();
}
bool IsFirstDrawCoveringFrame(const boost::shared_ptr<TankBackground>& background, const math::Matrix4& world,
                              int width, int height)
{
    // The && stops at a null pointer, so the background is reached only when there is one; the
    // mouse tests below rely on the same order.
    return background && background->IsFirstDrawCoveringFrame(world, width, height);
}
void AcceptMessage(const boost::shared_ptr<TankBackground>& background, const Message& message)
{
    if (background)
        background->AcceptMessage(message);
}
bool MouseDown(const boost::shared_ptr<TankBackground>& background, const IPoint& point)
{
    return background && background->MouseDown(point);
}
void MouseUp(const boost::shared_ptr<TankBackground>& background, const IPoint& point)
{
    if (background)
        background->MouseUp(point);
}
void MouseMove(const boost::shared_ptr<TankBackground>& background, const IPoint& point)
{
    if (background)
        background->MouseMove(point);
}
void KeyPress(const boost::shared_ptr<TankBackground>& background, int steps)
{
    if (background)
        background->KeyPress(steps);
}
bool IsMouseOver(const boost::shared_ptr<TankBackground>& background, const IPoint& point)
{
    return background && background->IsMouseOver(point);
}
int GetHoverState(const boost::shared_ptr<TankBackground>& background, const IPoint& point)
{
    // A null background answers 0, the same value a real one may give, so 0 doesn't prove that a
    // background exists.
    return background ? background->GetHoverState(point) : 0;
}
Render::Target* GetRenderTarget(const boost::shared_ptr<TankBackground>& background)
{
    // The result is a plain pointer, null without a background, so the caller has to test it
    // before use.
    return background ? background->GetRenderTarget() : nullptr;
}
void DrawPreview(const boost::shared_ptr<TankBackground>& background, float progress)
{
    if (background)
        background->DrawPreview(progress);
}
void DrawAppearing(const boost::shared_ptr<TankBackground>& background, float progress)
{
    if (background)
        background->DrawAppearing(progress);
}
void DrawNewTankAppearing(const boost::shared_ptr<TankBackground>& background, float progress)
{
    if (background)
        background->DrawNewTankAppearing(progress);
}
void RestartAppearance(const boost::shared_ptr<TankBackground>& background)
{
    if (background)
        background->RestartAppearance();
}
} // namespace TankBackgroundLink
