// Plain forms of the bookmark's drawing, activation, messages and release, and of the fish
// preview's hover, until the buying side gives the full ones: tabs, the list, the content
// buttons with their locks and prices, and no purchases.
#include "Core/InputSystemImpl.h"
#include "game/data/GameInfo.h"
#include "game/store/Price.h"
#include "game/store/StoreField.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <algorithm>

namespace
{
IPoint MousePosition()
{
    return Core::GetInputSystem().GetMousePos();
}

// Draws one half of the lock over a card. DrawContent calls it twice for a locked item, with
// lockDownTexture before the button and lockUpTexture after it, so that the button lies between
// the two halves.
void DrawLockLayer(const Bookmark& bookmark, const Bookmark::ContentButton& content, Render::Texture* texture)
{
    if (!texture)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    const FPoint at = content.button->GetPosition();
    // The wiggle tracks are sampled over 0 to 1, so a shake time outside that range holds the
    // first or last value.
    const float t = std::max(0.0f, std::min(1.0f, content.lockShakeTime));
    device.PushMatrix();
    // The origin goes to the pivot, and the texture is then drawn at minus lockRotation. The two
    // cancel when the lock is at rest, which leaves it at button position plus lockPos, while any
    // turn or scale happens around the pivot.
    device.Translate(math::Vector3(at.x + bookmark.lockPos.x + bookmark.lockRotation.x,
                                   at.y + bookmark.lockPos.y + bookmark.lockRotation.y, 0.0f));
    // A track value of 0 keeps the size, and 32 gives 1.5 times the size.
    device.ScaleUniform(1.0f + bookmark.lockWiggleMirror.GetValue(t) / 64.0f);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), bookmark.lockWiggle.GetValue(t) * 16.0f / 5.0f);
    texture->DrawFPoint(FPoint(-bookmark.lockRotation.x, -bookmark.lockRotation.y));
    device.PopMatrix();
}
} // namespace

// Only the change from active to inactive closes the buy popup; a repeated call with false sends
// nothing. The mouse position is refreshed on every call.
void Bookmark::SetActive(bool isActive)
{
    if (active && !isActive)
        AcceptMessage(Message("RemoveBuyPopups"));
    active = isActive;
    lastMousePos = MousePosition();
}

// RemoveBuyPopups is handled even while the bookmark is inactive, and is not passed on when a
// popup exists. Other messages reach the popup only while the bookmark is active and the popup is
// not closed.
void Bookmark::AcceptMessage(const Message& message)
{
    if (message.getPublisher() == "RemoveBuyPopups" && buyPopup)
    {
        const int state = buyPopup->GetState();
        if (state == POPUP_OPENING || state == POPUP_OPEN)
            buyPopup->SetState(POPUP_CLOSED);
        return;
    }
    if (active && buyPopup && buyPopup->GetState() != POPUP_CLOSED)
        buyPopup->AcceptMessage(message);
}

// The tab button and the list take the point as it comes, while the popup, content and category
// buttons take it relative to shift. DrawContent records shift, so hits follow the last drawn
// place: with shift (100, 40), a release at (130, 60) is tested at (30, 20).
bool Bookmark::MouseUp(const IPoint& point)
{
    if (!active)
        return tabButton->MouseUp(point);
    const IPoint local = FPoint(static_cast<float>(point.x) - shift.x, static_cast<float>(point.y) - shift.y).Rounded();
    // A popup that is not closed takes the release alone; the list and the buttons do not see it.
    if (GetBuyPopupState() != POPUP_CLOSED)
        return buyPopup->MouseUp(local);
    list->MouseUp(point);
    bool handled = false;
    // Both ends of the range are included, and the loop goes on after a hit so that each visible
    // button gets its release.
    for (int p = GetFirstVisibleIndex(); p <= GetLastVisibleIndex(); ++p)
    {
        const int index = GetContentIndex(p);
        if (index < 0)
            break;
        if (contents[static_cast<size_t>(index)]->button->MouseUp(local))
            handled = true;
    }
    // Category buttons get the release too, but their answer does not count towards the returned
    // value.
    for (const Category& category : categories)
        category.button->MouseUp(local);
    return handled;
}

void Bookmark::Draw()
{
    Render::RenderDeviceInterface& device = *Render::device;
    if (active)
    {
        if (activeTabTexture)
            activeTabTexture->DrawFPoint(tabPos);
        device.PushMatrix();
        device.Translate(math::Vector3(-shift.x, -shift.y, 0.0f));
        list->Draw();
        device.PopMatrix();
        return;
    }
    device.PushMatrix();
    device.Translate(math::Vector3(-shift.x, -shift.y, 0.0f));
    tabButton->Draw();
    device.PopMatrix();
}

void Bookmark::DrawContent()
{
    Render::RenderDeviceInterface& device = *Render::device;
    const math::Vector3 translation = device.GetWorldMatrix().GetTranslation();
    // Recorded before the active check, because Draw and MouseUp need the shift of an inactive
    // bookmark as well.
    shift = FPoint(translation.x, translation.y);
    if (!active)
        return;
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    const int rank = player ? game->getLocalInt("Rank", 0) : 0;
    const IPoint mouse =
        FPoint(static_cast<float>(MousePosition().x) - shift.x, static_cast<float>(MousePosition().y) - shift.y)
            .Rounded();
    const IRect& clip = list->GetClippingRect();
    device.PushClipRect(
        IRect(clip.x + static_cast<int>(shift.x), clip.y + static_cast<int>(shift.y), clip.width, clip.height), true,
        true, true, true);
    for (int p = GetFirstVisibleIndex(); p <= GetLastVisibleIndex(); ++p)
    {
        const int index = GetContentIndex(p);
        if (index < 0)
            break;
        ContentButton& content = *contents[static_cast<size_t>(index)];
        // With rank 3, an item of minRank 5 is locked. A negative minRank counts as bought, so it
        // shows neither lock nor price.
        const bool locked = rank < content.content.minRank;
        const bool bought = content.IsOwned(name) || content.content.minRank < 0;
        // The position in contents is compared with the tank id, so tank contents must stay in the
        // order of the ids.
        const bool current = name == StoreKind::TANK && player && index == player->GetCurrentTankId();
        if (locked || current)
            content.button->Deactivate();
        else
            content.button->Activate(mouse);
        if (locked && !bought)
            DrawLockLayer(*this, content, lockDownTexture);
        content.button->Draw();
        if (name == StoreKind::TANK)
        {
            const FPoint at = content.button->GetPosition();
            Render::Texture* picture = bought ? content.tankBoughtPicture : content.tankNotBoughtPicture;
            if (picture)
                picture->DrawFPoint(FPoint(at.x - GameWidgets::TextureWidth(picture) / 2.0f,
                                           at.y - GameWidgets::TextureHeight(picture) / 2.0f));
        }
        else if (content.content.picture && name != StoreKind::PLANT && name != StoreKind::BEAUTY)
        {
            const FPoint at = content.button->GetPosition();
            Render::Texture* picture = content.content.picture;
            picture->DrawFPoint(FPoint(at.x - GameWidgets::TextureWidth(picture) / 2.0f,
                                       at.y - GameWidgets::TextureHeight(picture) / 2.0f));
        }
        if (!locked && !bought)
            content.price->Draw();
        if (locked && !bought)
        {
            if (content.content.minRank >= 1 && unlockRankLabel)
            {
                unlockRankLabel->text = " " + std::to_string(content.content.minRank);
                unlockRankLabel->DrawAt(FPoint(content.button->GetPosition().x + unlockRankLabel->position.x,
                                               content.button->GetPosition().y + unlockRankLabel->position.y));
            }
            DrawLockLayer(*this, content, lockUpTexture);
        }
    }
    device.PopClipRect();
    // Drawn after the clip is popped, so the list's rectangle does not cut the popup.
    if (buyPopup && buyPopup->GetState() != POPUP_CLOSED)
        buyPopup->Draw();
}

void Bookmark::DrawCategoryButtons(const FPoint& offset)
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(offset.x, offset.y, 0.0f));
    for (const Category& category : categories)
        category.button->Draw();
    device.PopMatrix();
}

// The selected category is recognised by its button being inactive.
void Bookmark::DrawSelectedCategoryButton()
{
    for (const Category& category : categories)
        if (category.button->IsInactive())
            category.button->Draw();
}

// Keeps only the flag; the origin and clipping rectangle are not used here.
void Bookmark::ContentButton::StartFishHover(const math::Vector3&, const IRect&)
{
    hovered = true;
}

void Bookmark::ContentButton::StopFishHover()
{
    hovered = false;
}
