// How a store bookmark draws itself: its tab, its category buttons, the clipped list of content
// buttons with their previews and the lock, price and tick overlays, and its buy popup growing out
// of the clicked content button.

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/widgets/Price.h"
#include "game/store/StoreBuyPopup.h"
#include "game/store/StoreFishPreview.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/FadingTexture.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cstdio>

namespace
{
// May be null, so the drawing functions here test the result before their first device call.
Render::RenderDeviceInterface* Device()
{
    return Render::device;
}

// Null when there is no game or no current player; callers treat that as nothing owned and nothing
// in use.
PlayerInfo* Player()
{
    GameInfo* game = GameInfo::Current();
    return game ? game->CurrentPlayerInfo() : nullptr;
}

// Without a player the rank is 0, so items with a minRank of 1 or more show as locked.
int Rank()
{
    PlayerInfo* player = Player();
    return player ? player->getInt("Rank", 0) : 0;
}

// A pressed button counts as hovered, so a card keeps its enlarged size while the mouse button is
// held on it.
bool OverOrDown(const Bookmark::ContentButton& content)
{
    const int state = content.button ? content.button->GetState() : 0;
    return state == Button::STATE_OVER || state == Button::STATE_DOWN;
}

// Centres on the current origin, so the caller must have moved the matrix to the wanted place. A
// null texture draws nothing.
void DrawCentred(Render::Texture* texture)
{
    if (texture)
        texture->DrawIPoint(IPoint(-GameWidgets::TextureWidth(texture) / 2, -GameWidgets::TextureHeight(texture) / 2));
}

float TickProgress(const Bookmark::ContentButton& content)
{
    const float duration = Bookmark::tickDuration > 0.0f ? Bookmark::tickDuration : 1.0f;
    return math::Clamp(0.0f, 1.0f, content.ownedTickTime / duration);
}

// The owned tick, grown and turned by the tick tracks.
void DrawTick(const Bookmark::ContentButton& content, const FPoint& at)
{
    Render::RenderDeviceInterface* device = Device();
    if (!content.tickTexture || !device)
        return;
    const float t = TickProgress(content);
    device->PushMatrix();
    device->Translate(math::Vector3(at.x, at.y, 0.0f));
    // An empty track has no value to sample, so scale 1 here and angle 0 below draw the tick
    // plainly.
    device->ScaleUniform(Bookmark::tickSize.GetKeys().empty() ? 1.0f : Bookmark::tickSize.GetValue(t));
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f),
                   Bookmark::tickAngle.GetKeys().empty() ? 0.0f : Bookmark::tickAngle.GetValue(t));
    DrawCentred(content.tickTexture);
    device->PopMatrix();
}

// Tank ids are numbers counted from 1, while the player's tanks are indexed from 0: id "3" looks
// at tanks[2]. An id that does not start with a number, or one beyond the list, counts as not
// owned.
bool TankOwned(const Bookmark::ContentButton& content)
{
    PlayerInfo* player = Player();
    int number = 0;
    if (!player || std::sscanf(content.content.id.c_str(), "%d", &number) != 1)
        return false;
    const int index = number - 1;
    return index >= 0 && index < int(player->tanks.size()) && player->tanks[size_t(index)].bought;
}

// Expects the origin at the card's position. An unowned tank is drawn at place with its number; an
// owned one is centred on the origin and gets the tick. Both the list and the buy popup use it.
void DrawTankPreview(Bookmark::ContentButton& content, const IPoint& place)
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(content.previewOffset.x, content.previewOffset.y, 0.0f));
    device->ScaleUniform(content.previewScaleMultiplier);
    if (!TankOwned(content))
    {
        // The choice is stored in the content itself, so content.picture follows the ownership
        // seen at the last draw.
        content.content.picture = content.tankNotBoughtPicture;
        if (content.content.picture)
            content.content.picture->DrawIPoint(place);
        if (content.tankNumberLabel)
        {
            content.tankNumberLabel->text = content.content.id;
            // The text has just changed, so the alignment is worked out again before drawing.
            content.tankNumberLabel->UpdateAlignment();
            content.tankNumberLabel->Draw();
        }
    }
    else
    {
        content.content.picture = content.tankBoughtPicture;
        DrawCentred(content.content.picture);
        if (content.tickTexture)
            DrawTick(content, FPoint(-3.0f, -6.0f));
    }
    device->PopMatrix();
}

// The list calls this with scale 1 and texts on. The popup passes its growing scale and turns
// texts off, so the set or active label is left out there.
void DrawBackgroundPreview(Bookmark::ContentButton& content, float scale, bool texts)
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    device->PushMatrix();
    const bool locked = content.IsLocked();
    // Hovering multiplies the caller's scale: hoverScale 1.1 with scale 2 gives 2.2. A locked card
    // does not grow.
    if (!locked && OverOrDown(content))
        device->ScaleUniform(content.hoverScale * scale);
    else
        device->ScaleUniform(scale);
    // With multitexturing the mask cuts the picture to the card's shape; without it only the
    // picture is drawn, a little smaller than the mask.
    Render::Texture* mask = content.maskTexture;
    Render::Texture* picture = content.content.picture;
    // Both the global setting and a mask are needed. Without them a mask 100 wide gives a picture
    // 80 wide; with no mask at all, the picture's own size is the base.
    const bool multitexturing = GameWidgets::GetGlobalBool("UseMultitexturing", false) && mask;
    const float s = multitexturing ? 1.0f : 0.8f;
    const float w = float(GameWidgets::TextureWidth(mask ? mask : picture)) * s;
    const float h = float(GameWidgets::TextureHeight(mask ? mask : picture)) * s;
    if (picture)
    {
        const FRect pictureUV = GameWidgets::ImageUV(picture);
        if (multitexturing)
        {
            const FRect maskUV = GameWidgets::ImageUV(mask);
            // The mask goes on unit 0 and the picture on unit 1, and the rectangle takes its
            // coordinates in the same order, mask first. Swapping one without the other would
            // apply each image with the other's coordinates.
            mask->Bind(0, 0);
            picture->Bind(1, 512);
            Render::DrawRectTexCoords(-w / 2.0f, -h / 2.0f, w, h, maskUV.xStart, maskUV.xEnd, maskUV.yStart,
                                      maskUV.yEnd, pictureUV.xStart, pictureUV.xEnd, pictureUV.yStart,
                                      pictureUV.yEnd);
            // Clears the bindings so that the second texture does not stay on for the drawing that
            // follows.
            device->UnbindTextures(false);
        }
        else
        {
            picture->Bind(0, 0);
            Render::DrawRect(-w / 2.0f, -h / 2.0f, w, h, pictureUV.xStart, pictureUV.xEnd, pictureUV.yStart,
                             pictureUV.yEnd);
        }
    }
    DrawCentred(content.overlayTexture);
    PlayerInfo* player = Player();
    if (player && player->IsBackgroundBought(content.content.id))
    {
        DrawTick(content, FPoint(0.0f, 0.0f));
        if (texts && content.price)
        {
            TankInfo* tank = player->GetCurrentTankInfo();
            // The background shown in the current tank gets activeText, any other bought one
            // setText. An empty text draws no label.
            const bool current = tank && tank->GetShownBackground() == content.content.id;
            const std::string& text = current ? content.activeText : content.setText;
            const IPoint at = content.price->GetStartPosition();
            if (!text.empty())
            {
                // In the style of its own text id, centred on the price's place.
                TextPrinter label(current ? "BackgroundBookmarkActive" : "BackgroundBookmarkSet", text,
                                  FPoint(float(at.x), float(at.y)));
                label.DrawAt(label.position);
            }
        }
    }
    device->PopMatrix();
}

// Runs after DrawBackgroundPreview has restored the matrix, so it applies the hover scale itself
// to keep frame and picture together.
void DrawBackgroundFrame(Bookmark::ContentButton& content)
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    const bool over = OverOrDown(content);
    const float scale = over ? content.hoverScale : 1.0f;
    Render::Texture* frame = over ? content.frameOver : content.frameUp;
    device->PushMatrix();
    // The move comes before the scaling, so the shift has to be multiplied by hand: a shift of 10
    // at scale 1.1 becomes 11.
    device->Translate(
        math::Vector3(Bookmark::backgroundIconShift.x * scale, Bookmark::backgroundIconShift.y * scale, 0.0f));
    device->ScaleUniform(scale);
    DrawCentred(frame);
    device->PopMatrix();
}

// The decoration's pictures may not have been uploaded when the store was built (a group that the
// tank screen uploads later), and a decoration without a size would then be drawn at tank size: the
// preview fit into the card is taken once the pictures are there.
void FitDecorationPreview(Bookmark::ContentButton& content)
{
    // A half size of (0, 0) marks a preview that is not fitted yet; once it is set, the fit is not
    // taken again.
    if (!content.decoration || content.previewHalfSize.x != 0 || content.previewHalfSize.y != 0)
        return;
    const float width = content.decoration->GetWidth();
    const float height = content.decoration->GetHeight();
    // Leaves the mark at zero, so the next draw tries again.
    if (width <= 0.0f || height <= 0.0f)
        return;
    // The tighter side decides, which keeps the proportions within 120 by 100. A decoration of 240
    // by 100 gives min(0.5, 1.0) = 0.5 and is drawn at 120 by 50.
    content.previewScale = std::min(120.0f / width, 100.0f / height);
    content.previewHalfSize = IPoint(int(width) / 2, int(height) / 2);
}

// The list passes t = 0; the buy popup passes its eased progress, which carries the theme icon and
// the marker from the card to their places in the popup. The decoration itself does not move with
// t.
void DrawDecorationPreview(Bookmark::ContentButton& content, const IPoint& place, float factor, float t)
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    FitDecorationPreview(content);
    if (content.decoration && content.previewHalfSize.x == 0 && content.previewHalfSize.y == 0)
    {
        // Nothing to fit yet: drawing it now would cover the whole store.
    }
    else if (content.decoration)
    {
        const float s = content.previewScale * content.previewScaleMultiplier * factor;
        device->PushMatrix();
        device->Translate(math::Vector3(float(place.x + 75) + content.previewOffset.x,
                                        float(place.y + 60) + content.previewOffset.y, content.previewOffset.z));
        // Scaling happens around the preview's centre, because the half size is subtracted
        // afterwards. The negative x scale therefore flips a mirrored decoration in place.
        device->Scale(content.decoration->IsMirrored() ? -s : s, s, s);
        device->Translate(math::Vector3(-float(content.previewHalfSize.x), -float(content.previewHalfSize.y), 0.0f));
        content.decoration->Draw();
        device->PopMatrix();
    }
    if (content.themeIcon)
    {
        const FPoint from(float(place.x + Bookmark::themeIconShift.x), float(place.y + Bookmark::themeIconShift.y));
        // Straight line to (300, 320): an icon starting at (100, 120) stands at (200, 220) when t
        // is 0.5.
        const FPoint at = from + (FPoint(300.0f, 320.0f) - from) * t;
        content.themeIcon->DrawFPoint(at - FPoint(GameWidgets::TextureWidth(content.themeIcon) * 0.5f,
                                                  GameWidgets::TextureHeight(content.themeIcon) * 0.5f));
    }
    GameInfo* game = GameInfo::Current();
    const DecorationDescription* description =
        game && content.decoration ? game->FindDecorationDescription(content.decoration->GetName()) : nullptr;
    // Only collector's items carry the marker, and one value of the publisher setting hides it
    // altogether.
    if (content.marker && description && description->isCollectorsItem &&
        GameWidgets::GetGlobalString("publisher", "") != "vexno")
    {
        const IPoint from(place.x - 7, place.y + 46);
        // Moves in a straight line to (59, 288), with the way covered cut to whole pixels: from x
        // 20 at t 0.5 it is 20 + int(19.5) = 39.
        content.marker->Draw(IPoint(from.x + int(t * float(59 - from.x)), from.y + int(t * float(288 - from.y))));
    }
}

// Why a locked item cannot be bought: the unlock text and the rank needed, centred as one line
// on the label's place in the item's card (at: the card's position).
void DrawUnlockLine(TextPrinter& rankLabel, const std::string& unlockTextId, const std::string& unlockText, int minRank,
                    const FPoint& at)
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    // The locked cards share one label, so its text is set anew for each card, before its width is
    // read.
    if (minRank >= 1)
        rankLabel.text = " " + std::to_string(minRank);
    rankLabel.UpdateAlignment();
    TextPrinter line(unlockTextId, unlockText, rankLabel.position);
    const float lineWidth = float(line.GetWidth());
    const float rankWidth = float(rankLabel.GetWidth());
    // The left end of the two texts taken as one line. With the label at x 50 and widths 60 and
    // 20, left is 10; the texts are then centred at 40 and 80 and together fill 10 to 90, centred
    // on 50.
    const float left = rankLabel.position.x - (lineWidth + rankWidth) / 2.0f;
    device->PushMatrix();
    device->Translate(math::Vector3(at.x, at.y, 0.0f));
    // DrawAt centres each text on its point.
    line.DrawAt(FPoint(left + lineWidth / 2.0f, rankLabel.position.y));
    rankLabel.DrawAt(FPoint(left + lineWidth + rankWidth / 2.0f, rankLabel.position.y));
    device->PopMatrix();
}

// DrawContent calls this once below the button and once above it, so the lock closes around the
// card. A missing layer is skipped.
void DrawLockLayer(const Bookmark& bookmark, const Bookmark::ContentButton& content, Render::Texture* layer)
{
    Render::RenderDeviceInterface* device = Device();
    if (!device || !layer)
        return;
    const float t = math::Clamp(0.0f, 1.0f, content.lockShakeTime);
    // This is the pivot of the shake. The layer is drawn at minus lockRotation from it, so at rest
    // it lies at button position plus lockPos.
    const FPoint at =
        (content.button ? content.button->GetPosition() : FPoint()) + bookmark.lockPos + bookmark.lockRotation;
    device->PushMatrix();
    device->Translate(math::Vector3(at.x, at.y, 0.0f));
    // Empty tracks give 0, which below means scale 1 and no turn: the lock is drawn still.
    const float mirror = bookmark.lockWiggleMirror.GetKeys().empty() ? 0.0f : bookmark.lockWiggleMirror.GetValue(t);
    const float wiggle = bookmark.lockWiggle.GetKeys().empty() ? 0.0f : bookmark.lockWiggle.GetValue(t);
    device->ScaleUniform(1.0f + mirror / 64.0f);
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), wiggle * 16.0f / 5.0f);
    layer->DrawFPoint(FPoint(-bookmark.lockRotation.x, -bookmark.lockRotation.y));
    device->PopMatrix();
}
} // namespace

// The flag is set even when the item has no fish preview, so hovered can be relied on for every
// kind of content.
void Bookmark::ContentButton::StartFishHover(const math::Vector3& origin, const IRect& clippingRect)
{
    if (fishPreview)
        fishPreview->StartFishHover(origin, clippingRect);
    hovered = true;
}

void Bookmark::ContentButton::StopFishHover()
{
    if (fishPreview)
        fishPreview->StopFishHover();
    hovered = false;
}

// The offset applies only to these buttons; the matrix is restored afterwards.
void Bookmark::DrawCategoryButtons(const FPoint& offset)
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(offset.x, offset.y, 0.0f));
    for (const Category& category : categories)
        if (category.button)
            category.button->Draw();
    device->PopMatrix();
}

void Bookmark::DrawSelectedCategoryButton()
{
    // The selected category is the one whose button is inactive. The qualified call runs
    // UsualButton's drawing directly and bypasses any override in a derived button.
    for (const Category& category : categories)
        if (category.button && category.button->GetState() == Button::STATE_INACTIVE)
            category.button->UsualButton::Draw();
}

// An active bookmark draws its tab picture and the list, an inactive one only its tab button.
// Subtracting shift, which DrawContent recorded, cancels the bookmark's own offset for the list
// and the button, while the tab picture keeps it.
void Bookmark::Draw()
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    if (active)
    {
        if (activeTabTexture)
            activeTabTexture->DrawFPoint(tabPos);
        device->PushMatrix();
        device->Translate(math::Vector3(-shift.x, -shift.y, 0.0f));
        const StoreBuyPopup* popup = AsStoreBuyPopup(buyPopup);
        const bool popupShown = buyPopup && buyPopup->GetState() != POPUP_CLOSED;
        // The list fades out as the popup grows: at an eased progress of 0.25 it is drawn with
        // alpha 0.75. With no popup, or a closed one, it stays at 1.
        Render::BeginAlpha(popupShown && popup ? 1.0f - popup->easedProgress : 1.0f);
        if (list)
            list->Draw();
        Render::EndAlpha();
        device->PopMatrix();
    }
    else if (tabButton)
    {
        device->PushMatrix();
        device->Translate(math::Vector3(-shift.x, -shift.y, 0.0f));
        tabButton->Draw();
        device->PopMatrix();
    }
}

// Empty unless the fish bookmark is active, devMode is on and K is held down. Contents without a
// fish preview give no line.
std::vector<std::string> Bookmark::FishSpeedLines() const
{
    std::vector<std::string> lines;
    IGameInfo* info = IGameInfo::Instance();
    if (!active || name != StoreKind::FISH || !info || !info->getGlobalBool("devMode", false) ||
        !Core::GetInputSystem().GetKeyState('K'))
        return lines;
    for (const ContentButtonPtr& content : contents)
    {
        const StoreFishPreview* preview = content ? content->fishPreview.get() : nullptr;
        if (!preview)
            continue;
        char speed[32];
        // Three decimals; snprintf cuts an overlong number to the buffer instead of writing past
        // it.
        std::snprintf(speed, sizeof(speed), "%.3f", preview->speedMultiplier);
        lines.push_back(preview->fishKindName + ": " + speed);
    }
    return lines;
}

void Bookmark::DrawContent()
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    const math::Vector3 translation = device->GetWorldMatrix().GetTranslation();
    // Stored before the active check, because Draw uses the shift for the tab button of an
    // inactive bookmark too.
    shift = FPoint(translation.x, translation.y);
    if (!active)
        return;
    const std::vector<std::string> speeds = FishSpeedLines();
    // In the store's frame, as the contents are: the current matrix holds the store's place.
    for (size_t i = 0; i < speeds.size(); ++i)
        Render::PrintString(1024.0f, 500.0f - 20.0f * float(i), speeds[i], 1.0f, 1, 0);
    // The device places the clipping rectangle through the current matrix, which holds the shift.
    const IRect clip = list ? list->GetClippingRect() : IRect(0, 0, 0, 0);
    device->PushClipRect(clip, true, true, true, true);
    const int popupState = GetBuyPopupState();
    const StoreBuyPopup* popup = AsStoreBuyPopup(buyPopup);
    // -1 matches no content index, so without a store popup no item is taken for the one being
    // shown.
    const int popupIndex = popup ? popup->contentIndex : -1;
    const int rank = Rank();
    PlayerInfo* player = Player();
    // Once the popup is fully open the cards are skipped entirely, including the update of their
    // active state. While it opens or closes they are still drawn.
    if (popupState != POPUP_OPEN)
    {
        for (int position = GetFirstVisibleIndex(); position <= GetLastVisibleIndex(); ++position)
        {
            const int index = GetContentIndex(position);
            // A negative index ends the list, whereas an empty slot below is merely passed over.
            if (index < 0)
                break;
            const ContentButtonPtr content = GetContent(index);
            if (!content || !content->button)
                continue;
            ContentButton& c = *content;
            const bool locked = rank < c.content.minRank;
            // Covers bought backgrounds and items with a negative minRank only. Owned tanks are
            // not included; tankBought handles them where the price is drawn.
            const bool bought = (name == StoreKind::BACKGROUND && player && player->IsBackgroundBought(c.content.id)) ||
                                c.content.minRank < 0;
            // Locked and in-use buttons are inactive.
            TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
            const bool inUse = (name == StoreKind::BACKGROUND && tank && tank->GetShownBackground() == c.content.id) ||
                               (name == StoreKind::TANK && player && player->GetCurrentTankId() == index);
            if (locked || inUse)
                c.button->Deactivate();
            else if (c.button->IsInactive())
                c.button->Activate(lastMousePos);
            // The lower half of the lock must come before the button; the upper half follows at
            // the end of the card.
            if (locked && !bought)
                DrawLockLayer(*this, c, lockDownTexture);
            c.button->Draw();
            const FPoint at = c.button->GetPosition();
            device->PushMatrix();
            device->Translate(math::Vector3(at.x, at.y, 0.0f));
            float factor = 1.0f;
            if (!locked && name != StoreKind::BACKGROUND && OverOrDown(c))
            {
                device->ScaleUniform(c.hoverScale);
                // Reaches only the decoration preview, on top of the hover scale: with hoverScale
                // 1.1 a decoration grows by 1.1 * 1.05 = 1.155.
                factor = 1.05f;
            }
            // The popup draws its own item as it grows, so the list leaves that one out to avoid
            // showing it twice.
            const bool shownHere = popupState == POPUP_CLOSED || index != popupIndex;
            if (name == StoreKind::TANK && shownHere)
                DrawTankPreview(c, iconShift);
            else if ((name == StoreKind::PLANT || name == StoreKind::BEAUTY) && shownHere)
                DrawDecorationPreview(c, iconShift, factor, 0.0f);
            else if (name == StoreKind::FISH)
            {
                // The fish preview is drawn without the card's move and hover scale, so the card's
                // matrix is dropped and a fresh one pushed. That push is matched by the common pop
                // after this chain; the fog then needs the move to the card again.
                device->PopMatrix();
                device->PushMatrix();
                if (shownHere && c.fishPreview)
                    c.fishPreview->Draw();
                device->Translate(math::Vector3(at.x, at.y, 0.0f));
                if (!locked && fogTexture && c.fishPreview)
                {
                    // The fog's strength follows the preview's shadowAlpha.
                    Render::BeginAlpha(c.fishPreview->shadowAlpha.GetValue());
                    DrawCentred(fogTexture);
                    Render::EndAlpha();
                }
            }
            else if (name == StoreKind::BACKGROUND && shownHere)
            {
                DrawBackgroundPreview(c, 1.0f, true);
                DrawBackgroundFrame(c);
            }
            device->PopMatrix();
            if (!locked)
            {
                device->PushMatrix();
                device->Translate(math::Vector3(at.x, at.y, 0.0f));
                // The card's matrix is already gone here, so a background's price needs its hover
                // scale applied again; for other kinds the price keeps its size.
                if (name == StoreKind::BACKGROUND && OverOrDown(c))
                    device->ScaleUniform(c.hoverScale);
                const bool tankBought = name == StoreKind::TANK && TankOwned(c);
                if (!bought && shownHere && c.price && !tankBought)
                    c.price->Draw();
                device->PopMatrix();
            }
            else if (!bought)
            {
                if (unlockRankLabel)
                    DrawUnlockLine(*unlockRankLabel, unlockTextId, unlockText, c.content.minRank, at);
                DrawLockLayer(*this, c, lockUpTexture);
            }
        }
    }
    device->PopClipRect();
    // The popup grows out of the list over the whole store, unclipped.
    if (buyPopup && popupState != POPUP_CLOSED)
        buyPopup->Draw();
}

// Draws the panel with its texts and buttons, then the item's backing, the item, the price and the
// warnings, each over the last. The raw progress e drives the item and the price; c, held within 0
// to 1, drives alpha and the panel, so a progress beyond that range cannot push them past their
// ends.
void StoreBuyPopup::Draw()
{
    Render::RenderDeviceInterface* device = Device();
    if (!device || !content)
        return;
    const float e = easedProgress;
    const float c = math::Clamp(0.0f, 1.0f, e);
    const FPoint button = content->button ? content->button->GetPosition() : FPoint();
    Render::BeginAlpha(c);
    device->PushMatrix();
    // Slides from the clicked button at c = 0 to the panel's final place at c = 1.
    const FPoint at = button + (backgroundPos - button) * c;
    device->Translate(math::Vector3(at.x, at.y, 0.0f));
    const float width = float(GameWidgets::TextureWidth(backgroundTexture));
    const float height = float(GameWidgets::TextureHeight(backgroundTexture));
    // Starting height scale, chosen so that the panel begins square: a 400 by 200 texture gets
    // 0.22 across and 0.44 down, which is 88 by 88. Both scales reach 1 when c is 1. Without a
    // height it falls back to 0.22.
    const float r = height > 0.0f ? 0.22f * width / height : 0.22f;
    device->Scale(0.22f + 0.78f * c, r + c * (1.0f - r), 0.22f + 0.78f * c);
    // The panel's parts have positions in the store's frame. Taking backgroundPos off again makes
    // them grow around it, and at c = 1 the whole transform cancels out.
    device->Translate(math::Vector3(-backgroundPos.x, -backgroundPos.y, 0.0f));
    if (backgroundTexture)
        backgroundTexture->DrawFPoint(backgroundPos);
    if (IsFish())
    {
        if (editBoxBackgroundTexture)
            editBoxBackgroundTexture->DrawFPoint(editBoxBackgroundPos);
        nameEditBox->Draw();
    }
    // A tank shows only its label here; name, experience and the smile picture belong to the other
    // kinds.
    if (kind != StoreKind::TANK)
    {
        nameText.Draw(namePos.x, namePos.y);
        experienceLabel->Draw();
        if (xpStarTexture)
            xpStarTexture->DrawFPoint(experienceLabel->position -
                                      FPoint(float(GameWidgets::TextureWidth(xpStarTexture) - 5),
                                             float(GameWidgets::TextureHeight(xpStarTexture)) / 2.0f));
        if (smileTexture && !IsFish())
        {
            smileTexture->DrawFPoint(smilePos - FPoint(0.0f, float(GameWidgets::TextureHeight(smileTexture)) / 2.0f));
            GameInfo* game = GameInfo::Current();
            // The converted price is printed only if the font is loaded; the picture beside it is
            // drawn either way.
            if (game && Render::HasFont("Floraless22_yellow"))
            {
                Render::BindFont("Floraless22_yellow");
                Render::PrintString(
                    FPoint(float(GameWidgets::TextureWidth(smileTexture)) + smilePos.x + 2.0f, smilePos.y),
                    std::to_string(game->PriceToPulch(content->content.price)), 1.0f, 0, 2);
            }
        }
    }
    else if (tankLabel)
        tankLabel->Draw();
    descriptionText.Draw(descriptionPos.x, descriptionPos.y);
    for (const boost::shared_ptr<UsualButton>& child : Children())
        child->Draw();
    device->PopMatrix();
    // Drawn outside the panel's matrix because it travels on its own path, from the button to
    // contentBackgroundPos, and grows from half to full size. It still fades with the panel.
    if (kind != StoreKind::BACKGROUND && contentBackgroundTexture)
    {
        device->PushMatrix();
        const FPoint place = button + (contentBackgroundPos - button) * c;
        device->Translate(math::Vector3(place.x, place.y, 0.0f));
        device->ScaleUniform(0.5f + 0.5f * c);
        contentBackgroundTexture->DrawFPoint(FPoint(0.0f, 0.0f));
        device->PopMatrix();
    }
    // The panel's fade ends here, so the item below is not faded in with it and seems to lift off
    // the list.
    Render::EndAlpha();
    // The item itself.
    device->PushMatrix();
    if (kind == StoreKind::BACKGROUND)
    {
        device->Translate(
            math::Vector3(button.x + content->previewOffset.x, button.y + content->previewOffset.y, 0.0f));
        if (backgroundPreview)
        {
            const float maskWidth = float(GameWidgets::TextureWidth(content->maskTexture)) * content->hoverScale;
            // Final scale at which the hovered mask is as wide as the large preview: mask 100 with
            // hoverScale 1.1 is 110, so a preview 220 wide gives 2. A missing mask would divide by
            // zero, so the scale stays 1.
            const float target =
                maskWidth > 0.0f ? float(GameWidgets::TextureWidth(backgroundPreviewTexture)) / maskWidth : 1.0f;
            // Grows from 1 at e = 0 to target at e = 1.
            DrawBackgroundPreview(*content, 1.0f + (target - 1.0f) * e, false);
        }
        device->Translate(math::Vector3(content->popupShift.x, content->popupShift.y, 0.0f));
        DrawBackgroundFrame(*content);
    }
    else if (kind == StoreKind::PLANT || kind == StoreKind::BEAUTY)
        DrawDecorationPreview(*content, GameWidgets::RoundPoint(button) + iconShift, 1.0f, e);
    else if (kind == StoreKind::TANK && tankPreview)
    {
        // The two tank pictures cross-fade: the card's preview goes out with 1 - e while the large
        // picture comes in with c.
        Render::BeginAlpha(math::Clamp(0.0f, 1.0f, 1.0f - e));
        device->PushMatrix();
        device->Translate(math::Vector3(button.x, button.y, 0.0f));
        DrawTankPreview(*content, iconShift);
        device->PopMatrix();
        Render::EndAlpha();
        Render::BeginAlpha(c);
        // Not enclosed in a push of its own; the pop after this chain undoes it.
        device->Translate(
            math::Vector3(button.x + content->previewOffset.x, button.y + content->previewOffset.y + 20.0f, 0.0f));
        device->ScaleUniform(0.5f + 0.5f * e);
        DrawCentred(tankPicture);
        Render::EndAlpha();
    }
    else if (kind == StoreKind::FISH && content->fishPreview)
        content->fishPreview->Draw();
    device->PopMatrix();
    // The price, faded while a warning shows, and the warnings.
    if (content->price)
    {
        device->PushMatrix();
        device->Translate(math::Vector3(button.x, button.y, 0.0f));
        // Starts at the hovered card's size and ends at normal size: with hoverScale 1.2 and e 0.5
        // the scale is 1.1.
        device->ScaleUniform(content->hoverScale + e * (1.0f - content->hoverScale));
        Render::BeginAlpha(warningFade);
        content->price->Draw();
        Render::EndAlpha();
        device->PopMatrix();
    }
    for (int i = 0; i < 2; ++i)
    {
        // A negative timer means that the warning is not showing; zero still draws it. Both
        // warnings use the same place and the same warningValue as their scale.
        const float timer = i == 0 ? noMoneyTimer : noShellsTimer;
        if (timer < 0.0f)
            continue;
        TText& text = i == 0 ? noMoneyText : noShellsText;
        device->PushMatrix();
        device->Translate(math::Vector3(pricePos.x, pricePos.y, 0.0f));
        device->ScaleUniform(warningValue);
        text.Draw(0.0f, 0.0f);
        device->PopMatrix();
    }
}
