/*
 * Builds the icons for what a rank unlocks and draws each according to its kind. CreatePopupFishes
 * fills the members that a kind needs; for a fish, Update renders the model into the icon's own
 * target, and Draw later puts that target on the screen. Decorations and store backgrounds need no
 * such step and are drawn directly. Without a render device, Update and Draw do nothing, and the
 * fish icons are made without a target.
 */
#include "game/popups/RankUpIcon.h"

#include "Core/FRect.h"
#include "Core/Message.h"
#include "game/data/GameInfo.h"
#include "game/popups/DisplayFish.h"
#include "game/tank/Beauty.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"

#include <algorithm>

RankUpIcon::RankUpIcon() = default;

RankUpIcon::~RankUpIcon()
{
    // The fish's target goes with its icon, whoever holds the icon last.
    if (fishImage && Render::device)
        Render::device->DeleteRenderTarget(fishImage);
}

// Orders fish (0) before pictures (1), store items (2) and decorations (3). CreatePopupFishes
// appends decorations ahead of backgrounds, so sorting with this changes its order.
bool RankUpIcon::CompareByKind(boost::shared_ptr<RankUpIcon> a, boost::shared_ptr<RankUpIcon> b)
{
    return a->kind < b->kind;
}

// Only a fish icon with its fish, target and device has work here; the result is 0 on either path.
int RankUpIcon::Update(float dt)
{
    if (kind != 0 || !fish || !fishImage || !Render::device)
        return 0;
    fish->basePosition = math::Vector3(128.0f, 128.0f, 0.0f);
    fish->Update(dt, FPoint());
    // Everything drawn until EndRenderTo goes into the icon's target, so the two calls must stay
    // paired around the fish's Draw.
    Render::device->BeginRenderTo(fishImage, Color(0, 0, 0, 0));
    fish->Draw();
    Render::device->EndRenderTo();
    return 0;
}

std::vector<RankUpIconPtr> CreatePopupFishes(GameInfo& game, int rank)
{
    std::vector<RankUpIconPtr> icons;
    for (int i = 0; i < game.GetFishDescriptionCount(); ++i)
    {
        const FishDescription& description = game.GetFishDescription(i);
        if (description.minRank != rank)
            continue;
        RankUpIconPtr icon(new RankUpIcon);
        icon->kind = 0;
        icon->fish.reset(new DisplayFish);
        icon->fish->speciesIndex = static_cast<unsigned int>(description.id);
        icon->fish->owner = "RankUpIcon";
        // Only a fish whose model could be made is started; the icon is added to the list either
        // way.
        if (icon->fish->CreateModel())
            icon->fish->Restart();
        if (Render::device)
        {
            icon->fishImage = Render::device->CreateRenderTarget(256, 256, true, false, true, 0);
            // Drawn with the window's rows, so that the mirrored drawing of the icon shows the
            // fish upright.
            if (icon->fishImage)
                icon->fishImage->upright = true;
        }
        icons.push_back(icon);
    }
    static const bool noPanel = false;
    for (const DecorationDescription& description : game.GetDecorationDescriptions())
    {
        if (description.minRank != rank)
            continue;
        RankUpIconPtr icon(new RankUpIcon);
        icon->kind = 3;
        icon->mover.reset(new BeautyMover(description, game.getGlobalString("DefaultBackground", ""),
                                          math::Vector3(0.0f, 0.0f, 0.0f), false, description.type, description.name,
                                          1.0f, false, noPanel));
        icon->mover->AcceptMessage(Message("ChangeMode", "2D"));
        // A bare alias of the mover's object: the icon's shared mover keeps it alive, so
        // decoration must not be used after mover is reset.
        icon->decoration = icon->mover.get();
        icons.push_back(icon);
    }
    for (const std::string& name : game.GetPurchasableBackgrounds())
    {
        // Looked up with find, so a purchasable name that has no background entry is skipped like
        // one of another rank.
        auto found = game.GetBackgrounds().find(name);
        if (found == game.GetBackgrounds().end() || found->second.minRank != rank)
            continue;
        RankUpIconPtr icon(new RankUpIcon);
        icon->kind = 2;
        icon->picture = GameWidgets::GetTexture(found->second.previewTextureId);
        // The overlay's texture id is the base with "Up" added: a base of "Reef" gives "ReefUp".
        icon->overlay = GameWidgets::GetTexture(found->second.iconTextureIdBase + "Up");
        icons.push_back(icon);
    }
    return icons;
}

void RankUpIcon::Draw(const FPoint& position)
{
    if (!Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    switch (kind)
    {
    case 0:
    {
        const FPoint p = position + FPoint(10.0f, 20.0f);
        if (fish && fishImage)
        {
            // The tank's projection fills the target, so that a point (x, y) of the fish's space
            // lands at (x w / 1024, y h / 768) of it; turned upright below, it shows at
            // (p.x - 128, p.y + 160 - h) plus that. The next update carries the pointer back.
            const float w = float(fishImage->width), h = float(fishImage->height);
            // For a 256 x 256 target the scale is (0.25, 0.333), a quarter of 1024 and a third of
            // 768.
            fish->SetScreenPlacement(FPoint(w / 1024.0f, h / 768.0f), FPoint(p.x - 128.0f, p.y + 160.0f - h));
        }
        device.PushMatrix();
        // The negative y scale makes the target grow upwards from p.y + 160. For a position of
        // (100, 100), p is (110, 120), and a 256 x 256 target covers x from -18 to 238 and y from
        // 24 to 280.
        device.Translate(math::Vector3(p.x - 128.0f, p.y + 160.0f, 0.0f));
        device.Scale(1.0f, -1.0f, 1.0f);
        if (fishImage)
            fishImage->Draw(IPoint(0, 0));
        device.PopMatrix();
        break;
    }
    case 1:
        if (picture)
            picture->DrawFPoint(position);
        break;
    case 2:
    {
        const FPoint p = position - FPoint(60.0f, 15.0f);
        device.PushMatrix();
        device.Translate(math::Vector3(p.x, p.y, 0.0f));
        device.ScaleUniform(0.7f);
        Render::Texture* button = GameWidgets::GetTexture("StoreContentBackgroundButtonUp");
        Render::Texture* inner = GameWidgets::GetTexture("StoreContentBackgroundButtonBackground");
        if (button)
            button->DrawXY(0, 0);
        // An absent texture counts as size 0, so the placement below works without further null
        // checks.
        const float w = inner ? static_cast<float>(inner->GetBitmapRect().width) : 0.0f;
        const float h = inner ? static_cast<float>(inner->GetBitmapRect().height) : 0.0f;
        const float bw = button ? static_cast<float>(button->GetBitmapRect().width) : 0.0f;
        const float bh = button ? static_cast<float>(button->GetBitmapRect().height) : 0.0f;
        // The two moves centre the inner rectangle on the button and lift it by 7. With an inner
        // size of 100 x 80 and a button of 140 x 120, its corner lands at (-50 + 70, -40 + 60 - 7)
        // = (20, 13), before the 0.7 scale.
        device.Translate(math::Vector3(-w / 2.0f, -h / 2.0f, 0.0f));
        device.Translate(math::Vector3(bw / 2.0f, bh / 2.0f - 7.0f, 0.0f));
        if (inner && picture)
        {
            FRect rect(0.0f, w, 0.0f, h);
            FRect innerUv(0.0f, 1.0f, 0.0f, 1.0f);
            FRect pictureRect = rect;
            FRect pictureUv(0.0f, 1.0f, 0.0f, 1.0f);
            // Only the texture coordinates from these two calls reach the drawing; the rectangle
            // itself stays w by h. Each texture has its own coordinates because both are drawn in
            // one pass.
            inner->ScaleRects(rect, innerUv);
            picture->ScaleRects(pictureRect, pictureUv);
            inner->Bind(0, 0);
            picture->Bind(1, 512);
            Render::DrawRectTexCoords(0.0f, 0.0f, w, h, innerUv.xStart, innerUv.xEnd, innerUv.yStart, innerUv.yEnd,
                                      pictureUv.xStart, pictureUv.xEnd, pictureUv.yStart, pictureUv.yEnd);
            device.UnbindTextures(false);
        }
        // Relative to the inner rectangle's corner, not the button's: in the example above the
        // overlay starts at (20 + 50, 13 - 40) = (70, -27).
        device.Translate(math::Vector3(w / 2.0f, -h / 2.0f, 0.0f));
        if (overlay)
            overlay->DrawXY(0, 0);
        device.PopMatrix();
        break;
    }
    case 3:
    {
        device.PushMatrix();
        device.Translate(math::Vector3(position.x, position.y, 0.0f));
        device.ScaleUniform(0.3f);
        if (decoration)
        {
            const float width = decoration->GetWidth();
            // The larger side sets the scale, so it always ends up 0.3 * 400 = 120 units long: a
            // 200 x 100 decoration is scaled by 0.6 to 120 x 60. A size of 0 draws nothing, which
            // also avoids the division by zero.
            const float m = std::max(decoration->GetHeight(), width);
            if (m > 0.0f)
            {
                device.ScaleUniform(400.0f / m);
                // Applied after the scaling, so the shift is in the decoration's own units; half
                // its width centres it on the position.
                device.Translate(math::Vector3(-width / 2.0f, -0.5f, -0.5f));
                decoration->DrawBaseTexture();
            }
        }
        device.PopMatrix();
        break;
    }
    default:
        break;
    }
}
