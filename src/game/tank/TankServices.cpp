#include "game/tank/TankServices.h"

#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/tank/Beauty.h"
#include "game/tank/DecorationPanel.h"
#include "game/tank/TankBackground.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"

#include <algorithm>

#include <cmath>

TankRenderTargets::~TankRenderTargets()
{
    EnsureRenderTargets(true);
}

void TankRenderTargets::EnsureRenderTargets(bool release)
{
    if (!Render::device)
    {
        sceneTarget = effectsTarget = nullptr;
        return;
    }
    if (release)
    {
        if (sceneTarget)
            Render::device->DeleteRenderTarget(sceneTarget);
        if (effectsTarget)
            Render::device->DeleteRenderTarget(effectsTarget);
        sceneTarget = effectsTarget = nullptr;
        return;
    }
    const int h = Render::device->GetLogicalHeight();
    const int w = int(float(h) / 768.0f * 1024.0f);
    auto ensure = [w, h](Render::Target*& target, bool depth)
    {
        if (target && target->width == w && target->height == h)
            return;
        if (target)
            Render::device->DeleteRenderTarget(target);
        target = Render::device->CreateRenderTarget(w, h, false, true, depth, 0);
    };
    ensure(sceneTarget, true);
    ensure(effectsTarget, false);
}

void TankRenderTargets::RenderToTexture(Render::ShaderProgram* postShader, const std::function<void()>& drawTank,
                                        const std::function<void()>& drawEffects)
{
    if (!postShader || !Render::device)
        return;
    EnsureRenderTargets(false);
    if (!sceneTarget || !effectsTarget)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    renderingToTexture = true;
    device.BeginRenderTo(sceneTarget, Color(0, 0, 0, 0));
    device.PushMatrix();
    device.LoadIdentity();
    if (drawTank)
        drawTank();
    device.PopMatrix();
    device.EndRenderTo();
    renderingToTexture = false;
    device.BeginRenderTo(effectsTarget, Color(0, 0, 0, 0));
    device.PushMatrix();
    device.Scale(float(effectsTarget->width) / 1024.0f, float(effectsTarget->height) / 768.0f, 1.0f);
    if (drawEffects)
        drawEffects();
    device.PopMatrix();
    device.EndRenderTo();
}

namespace TankGates
{
bool IsTutorialActive(const TankTutorialGate* tutorial)
{
    return tutorial && tutorial->IsActive();
}

bool TutorialAllowsMouse(TankTutorialGate* tutorial, const IPoint& point)
{
    return !IsTutorialActive(tutorial) || tutorial->AllowsMouse(point);
}

bool TutorialAllowsClick(TankTutorialGate* tutorial, const IPoint& point)
{
    return !IsTutorialActive(tutorial) || tutorial->AllowsClickAt(point);
}

bool TutorialAllowsInput(const TankTutorialGate* tutorial)
{
    return !tutorial || !tutorial->HasCurrentStep() || tutorial->CurrentStepSendsClick();
}
} // namespace TankGates

void ShareFood(int fishCount, int amount, const std::function<float(int index, int share)>& takeSatiety)
{
    if (fishCount <= 0 || !takeSatiety)
        return;
    const float average = float(amount) / float(fishCount);
    int remaining = amount;
    for (int i = 0; i < fishCount && remaining > 0; ++i)
    {
        int share = remaining;
        if (float(remaining) > average)
        {
            const float f = std::round(average * 0.15f);
            share = int(average + float(int(RandomUnit() * 2.0f * f)) - f);
        }
        share = math::ClampInt(0, 100, share);
        remaining -= int(takeSatiety(i, share));
    }
}

bool TankIsMouseOver(const std::vector<BaseTankItemPtr>& items, TankBackground* background, const IPoint& point)
{
    for (const BaseTankItemPtr& item : items)
        if (item->IsMouseOver(point))
            return true;
    return background && background->IsMouseOver(point);
}

int TankGetHoverState(const std::vector<BaseTankItemPtr>& items, TankBackground* background, const IPoint& point)
{
    int state = 0;
    for (const BaseTankItemPtr& item : items)
        state = std::max(state, item->GetHoverState(point));
    if (DecorationPanel* panel = DecorationPanel::GetOpenPanel())
        state = std::max(state, panel->GetHoverState(point));
    if (background)
        state = std::max(state, background->GetHoverState(point));
    return state;
}

namespace
{
void EachDecoration(const std::vector<BaseTankItemPtr>& items, const std::function<void(Beauty&)>& act)
{
    for (const BaseTankItemPtr& item : items)
    {
        const std::string type = item->GetType();
        if (type != "plant" && type != "beauty")
            continue;
        if (auto* beauty = dynamic_cast<Beauty*>(item.get()))
            act(*beauty);
    }
}
} // namespace

void UploadDecorationResources(const std::vector<BaseTankItemPtr>& items)
{
    EachDecoration(items, [](Beauty& beauty) { beauty.UploadResources(); });
}

void ReleaseDecorationResources(const std::vector<BaseTankItemPtr>& items)
{
    EachDecoration(items, [](Beauty& beauty) { beauty.ReleaseResources(); });
}
