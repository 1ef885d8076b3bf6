// The draw passes of a running hidden-object level, the dark-mode light, the fish layers between
// the scene's objects, the names of the diver mode and the pointer's moves.
#include "Core/InputSystemImpl.h"
#include "Core/Message.h"
#include "Core/math/MathUtils.h"
#include "effects/Sprite2D.h"
#include "game/widgets/MoneyIncreasing.h"
#include "gui/Widget.h"
#include "ispy/FishFlock.h"
#include "ispy/ISpyBonusLevelEff.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyFishFlocks.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyLabels.h"
#include "ispy/ISpyPlayKit.h"
#include "ispy/ISpyStartPopup.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>
#include <typeinfo>

namespace
{
const Color DARKNESS(0, 23, 21, 240);

bool IsShell(const ISpyItemPtr& item)
{
    return item->group == "shells";
}

void DrawPlainRect(float x, float y, float width, float height)
{
    Render::DrawRect(x, y, width, height);
}

// Leaves its matrix on the device's stack, so the caller has to pop it once after drawing.
void PushTranslated(float x, float y)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

// Both callers pop one matrix more than they push themselves, so the answer to this message has to
// leave one matrix on the stack.
void SendStringsOffset(int tx, int ty)
{
    Message offset("ISpyField", "StringsOffset");
    offset.getVariables().setInt("tx", tx);
    offset.getVariables().setInt("ty", ty);
    ISpyPlay::SendToScreen(offset);
}

// An empty font name keeps the font already bound; a name the renderer doesn't know prints
// nothing.
void PrintCentred(const std::string& font, float x, float y, const std::string& text, float scale)
{
    if (!font.empty())
    {
        if (!Render::HasFont(font))
            return;
        Render::BindFont(font);
    }
    Render::PrintString(x, y, text, scale, 2, 4);
}
} // namespace

FPoint ISpySprite::GetPosition() const
{
    return displayObject ? displayObject->GetPosition() : FPoint();
}

void ISpySprite::MoveBy(float dx, float dy)
{
    if (displayObject)
        displayObject->position = displayObject->position + FPoint(dx, dy);
}

// An object that isn't a Sprite2D, or a missing one, fails the cast and is left as it is.
void ISpySprite::SetPictureShown(bool shown)
{
    if (Sprite2D* sprite = dynamic_cast<Sprite2D*>(displayObject.get()))
        sprite->visible = shown;
}

FPoint ISpySprite::GetTopLeft() const
{
    if (!displayObject)
        return FPoint();
    // The corner point: own position, plus the parent's global position, less half the object's
    // own picture. An item is a picture-less container at its centre: the picture rectangle a
    // sprite reports is then its first child's, which the bounds below already span, and taking
    // it as well put hints half a picture beside the item.
    FPoint corner = displayObject->position;
    if (DisplayObject2D* parent = displayObject->GetParent())
        corner = corner + parent->GetGlobalPosition();
    const IRect picture = displayObject->GetRect();
    corner = corner - FPoint(static_cast<float>(picture.width / 2), static_cast<float>(picture.height / 2));
    return corner - FPoint(width / 2.0f, height / 2.0f);
}

// Finds a point of the picture that passes the hit test, in global coordinates. The centre is
// tried first, then the row is searched outward to the right and left, then the rows below,
// wrapping to the top. If nothing passes, p stays (0, 0) and the result is the picture's top left
// corner.
FPoint ISpyField::FindOpaquePoint(DisplayObject2D& object)
{
    const IRect rect = object.GetRect();
    const int w = rect.width;
    const int h = rect.height;
    int cx = w / 2;
    int cy = h / 2;
    IPoint p(0, 0);
    if (object.HitTestLocal(IPoint(cx, cy)))
        p = IPoint(cx, cy);
    else
    {
        int r = 0;
        int l = 0;
        // Every row is scanned at most once; pictures lower than three pixels never reach the
        // stop band, so the scan ends after all rows.
        const long limit = static_cast<long>(w + 2) * static_cast<long>(h + 2) * 2 + 4;
        for (long steps = 0; steps < limit; ++steps)
        {
            if (object.HitTestLocal(IPoint(cx + r, cy)))
            {
                p = IPoint(cx + r, cy);
                break;
            }
            ++r;
            --l;
            if (r > w / 2 || -l > w / 2)
            {
                ++cy;
                r = 0;
                l = 0;
            }
            if (cy > h)
                cy = 0;
            // For a height of 100 the search covers rows 50 to 100, wraps to rows 0 to 4 and gives
            // up at row 5, since 4.8 < 5 < 49.
            const float row = static_cast<float>(cy);
            if (0.048f * static_cast<float>(h) < row && row < 0.49f * static_cast<float>(h))
                break;
            if (object.HitTestLocal(IPoint(cx + l, cy)))
            {
                p = IPoint(cx + l, cy);
                break;
            }
        }
    }
    return object.GetGlobalPosition() + FPoint(static_cast<float>(p.x - w / 2), static_cast<float>(p.y - h / 2));
}

// Runs just before an object is drawn, so this layer's fish end up behind it. The shared count
// falls from 3 to 1 as anchors go by; a fourth anchor finds 0 and adds nothing. Layer 0 is left
// for DrawScene to put in front.
void ISpyField::DrawFishLayer(bool isAnchor, int& remaining)
{
    if (remaining <= 0 || !isAnchor)
        return;
    for (const boost::shared_ptr<FishFlockSettings>& record : flocks)
        if (record)
            DrawFishFlockLayer(*record, remaining);
    --remaining;
}

// One sprite has to span the screen with its own opaque area; two that cover half each don't
// count.
bool ISpyField::IsCoveringScreen() const
{
    if (editor && editor->active)
        return GUI::SpansScreen(FRect(0.0f, 1024.0f, 0.0f, 768.0f));
    for (const ISpySpritePtr& object : sceneObjects)
    {
        // Items and shadows draw in ways of their own: only a plain scene object counts.
        if (!object || !object->visible || !object->displayObject || typeid(*object) != typeid(ISpySprite))
            continue;
        const auto* sprite = dynamic_cast<const Sprite2D*>(object->displayObject.get());
        FRect area;
        if (sprite && sprite->GetOpaqueArea(area) && GUI::SpansScreen(area))
            return true;
    }
    return false;
}

// Returns true while some shell in toFind is in a state other than 3 and 4. Those shells are
// skipped here and left to DrawShellItems, so a caller can draw something between the two passes.
bool ISpyField::DrawScene()
{
    int remaining = 3;
    if (editor && editor->active)
    {
        // An index outside the list becomes -1; the drawAfterSelected loop then starts at 0 and
        // goes through the whole list.
        const int selected =
            selectedIndex >= 0 && selectedIndex < static_cast<int>(sceneObjects.size()) ? selectedIndex : -1;
        auto drawPlain = [&](const ISpySpritePtr& object)
        {
            DrawFishLayer(object->isFishAnchor, remaining);
            if (!object->isFishAnchor || ISpyScene::cellEffectCenter)
                object->Draw(false);
        };
        if (drawBeforeSelected && selected >= 0)
            for (int i = 0; i < selected; ++i)
                drawPlain(sceneObjects[static_cast<size_t>(i)]);
        if (selected >= 0)
        {
            const ISpySpritePtr& object = sceneObjects[static_cast<size_t>(selected)];
            // Swings between 0.5 and 1, so the selected object pulses without vanishing; a clock
            // of 0 gives 0.5.
            const float pulse = std::fabs(std::sin(2.0f * ISpyScene::pulseClock)) * 0.5f + 0.5f;
            Render::BeginAlpha(pulse);
            object->Draw(false);
            if (ISpyScene::showBlick)
            {
                // Lays the same picture over the first. The blend mode has to go back to 0 here,
                // or the objects after it would be drawn in mode 2.
                Render::device->SetBlendMode(2);
                Render::BeginAlpha(pulse);
                object->Draw(false);
                Render::device->SetBlendMode(0);
                Render::EndAlpha();
            }
            Render::EndAlpha();
        }
        if (drawAfterSelected)
            for (size_t i = selected >= 0 ? static_cast<size_t>(selected) + 1 : 0; i < sceneObjects.size(); ++i)
                drawPlain(sceneObjects[i]);
        if (selected >= 0 && ISpyScene::cellEffectCenter)
            sceneObjects[static_cast<size_t>(selected)]->DrawEditPoint();
    }
    else
    {
        for (const ISpySpritePtr& object : sceneObjects)
        {
            DrawFishLayer(object->isFishAnchor, remaining);
            object->Draw(false);
        }
    }
    for (const boost::shared_ptr<FishFlockSettings>& record : flocks)
        if (record)
            DrawFishFlockLayer(*record, 0);
    // The darkness covers the scene objects and the fish, but not the items, miss-click effects
    // and hint, which are drawn after it.
    DrawDarkness();
    bool shellOnItsWay = false;
    for (const ISpyItemPtr& item : toFind)
    {
        if (!IsShell(item))
            item->Draw(true);
        else if (item->state != 3 && item->state != 4)
            shellOnItsWay = true;
    }
    for (const boost::shared_ptr<ISpyMissClick>& miss : missClicks)
        miss->effects.Draw();
    if (hint)
        hint->Draw();
    if (bonusLevelEffect)
        bonusLevelEffect->Draw();
    return shellOnItsWay;
}

void ISpyField::DrawShellItems()
{
    for (const ISpyItemPtr& item : toFind)
        if (IsShell(item))
            item->Draw(true);
}

void ISpyField::DrawSilhouettes()
{
    const int n = static_cast<int>(ISpyScene::silhouettes.size());
    // Seven silhouettes at a step of 95 fill 665 units. Fewer are centred in that width: four
    // start at 240 + (665 - 380) / 2 = 382 in whole numbers.
    float x = n > 6 ? 240.0f : static_cast<float>(240 + (665 - 95 * n) / 2);
    int drawn = 0;
    for (const ISpyItemPtr& item : toFind)
    {
        if (item->hasGroup)
            continue;
        const auto it = ISpyScene::silhouettes.find(item->name);
        if (it == ISpyScene::silhouettes.end() || !it->second)
            continue;
        ISpyItemSil& silhouette = *it->second;
        // The test for state 0 makes this a one-time start: later draws mustn't send a silhouette
        // that has moved on back to 1.
        if ((item->state == 2 || item->state == 4) && silhouette.state == 0)
            silhouette.state = 1;
        silhouette.Draw(x);
        if (++drawn == 7)
            break;
        x += 95.0f;
    }
}

void ISpyField::DrawFoundCounter()
{
    SendStringsOffset(0, 0);
    if (itemCountTexture)
        itemCountTexture->DrawXY(460, 14);
    // In these modes the count is derived anew from what still waits: with 12 to find, 5 waiting
    // in the panel and 4 in the waiting list, it shows 3/12. Other modes print foundCount as it
    // stands.
    if (mode == 0 || mode == 5)
        foundCount = toFindCount - CountWaitingEntries(panel) - CountThings(waiting);
    PrintCentred("Floraless15_white", 515.0f, 18.0f, std::to_string(foundCount) + "/" + std::to_string(toFindCount),
                 1.0f);
    Render::device->PopMatrix();
}

// Starts the editor's drawing alone; the passes of the level are separate calls, and their order
// decides what covers what.
void ISpyField::Draw()
{
    // An inactive editor draws nothing.
    EditorDraw();
}

void ISpyField::DrawDarkness()
{
    if (mode != 5)
        return;
    Render::device->UnbindTextures(false);
    // A set darkFlag means the flashlight is on. While it is clear, the cover has no hole and no
    // beam is drawn.
    if (!darkFlag)
    {
        Render::device->SetCurrentColor(DARKNESS);
        DrawPlainRect(0.0f, 0.0f, 1024.0f, 768.0f);
        Render::device->SetCurrentColor(Color());
        return;
    }
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    const FPoint m(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    // The corners run clockwise from the top left of a 384-unit square around the pointer: for
    // (500, 400), a is (308, 208) and c is (692, 592).
    const FPoint a = m + FPoint(-192.0f, -192.0f);
    const FPoint b = m + FPoint(192.0f, -192.0f);
    const FPoint c = m + FPoint(192.0f, 192.0f);
    const FPoint d = m + FPoint(-192.0f, 192.0f);
    if (lightSpot)
    {
        PushTranslated(a.x, a.y);
        Render::device->Scale(3.0f, 3.0f, 1.0f);
        Render::BeginAlpha(0.94f);
        lightSpot->DrawXY(0, 0);
        Render::EndAlpha();
        Render::device->PopMatrix();
        Render::device->UnbindTextures(false);
    }
    Render::device->SetCurrentColor(DARKNESS);
    // Eight rectangles go round the square clockwise and meet edge to edge, leaving it open for
    // the light spot. Some are larger than needed and run off the screen.
    DrawPlainRect(0.0f, 0.0f, a.x, a.y);
    DrawPlainRect(a.x, 0.0f, b.x - a.x, b.y);
    DrawPlainRect(b.x, 0.0f, 1024.0f, b.y);
    DrawPlainRect(b.x, b.y, 1024.0f - b.x, c.y - b.y);
    DrawPlainRect(c.x, c.y, 1024.0f, 768.0f);
    DrawPlainRect(d.x, d.y, c.x - d.x, 768.0f - d.y);
    DrawPlainRect(0.0f, d.y, d.x, 768.0f);
    DrawPlainRect(0.0f, a.y, d.x, d.y - a.y);
    Render::device->SetCurrentColor(Color());

    // The beam comes from around (512, 100) and reaches its full length when the pointer is 628
    // units away. With the pointer at (512, 414) the distance is 314 and q is 0.5, so the beam is
    // drawn at half length with alpha 0.4. Closer than about 63 units the alpha clamps to 0.
    const FPoint toMouse = m - FPoint(512.0f, 100.0f);
    const float angle = toMouse.Angle();
    const float q = toMouse.Length() / 628.0f;
    PushTranslated(m.x, m.y);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), (angle + 1.5f * math::PI) * 57.29578f);
    Render::device->Scale(1.0f, math::Clamp(0.0f, 1.0f, q), 1.0f);
    // Together with the scale of 2.5 below, this lays the picture's point (64, 240) on the
    // pointer, which makes the pointer the pivot of the rotation and the stretch above.
    Render::device->Translate(math::Vector3(-160.0f, -600.0f, 0.0f));
    Render::device->Scale(2.5f, 2.5f, 1.0f);
    Render::device->SetBlendMode(2);
    Render::BeginAlpha(math::Clamp(0.0f, 1.0f, q - 0.1f));
    if (volumeLight)
        volumeLight->DrawXY(0, 0);
    Render::EndAlpha();
    Render::device->SetBlendMode(0);
    Render::device->PopMatrix();
}

void ISpyField::DrawSceneEffects()
{
    for (const boost::shared_ptr<MoneyIncreasing>& text : moneyTexts)
        text->Draw();
    ISpyScene::ItemEffects().Draw();
    ISpyScene::HintEffects().Draw();
}

void ISpyField::DrawHintButton()
{
    if (hintButton)
        hintButton->Draw();
}

void ISpyField::DrawDiverPanel()
{
    if (mode == 3 && ISpyScene::diverBubbles)
        ISpyScene::diverBubbles->Draw();
}

void ISpyField::DrawGoldRushPanel()
{
    if (ISpyScene::goldRush)
        ISpyScene::goldRush->Draw();
}

void ISpyField::DrawStartPopup()
{
    if (startPopupShown && startPopup)
        startPopup->Draw();
}

// Names without a group stand 205 units apart, at 330, 535, 740 and so on. Skipped entries don't
// raise k, so they leave no gap.
void ISpyField::DrawDiverStrings()
{
    int k = 0;
    for (const ISpyItemPtr& entry : panel)
    {
        if (entry->hasGroup)
            continue;
        const auto own = ISpyScene::itemStrings.find(entry->name);
        const auto stripe = ISpyScene::stripes.find(entry->name);
        if (entry->state == 2 || entry->state == 4)
        {
            // This repeats on each draw while the entry stays in state 2 or 4, so StartStrike has
            // to bear being called again.
            for (const auto& string : ISpyScene::itemStrings)
                if (string.second && string.second->name != entry->name)
                    string.second->dimmed = true;
            if (entry->state == 4 && own != ISpyScene::itemStrings.end() && own->second)
                own->second->frozen = true;
            if (stripe != ISpyScene::stripes.end() && stripe->second)
                stripe->second->StartStrike();
        }
        SendStringsOffset(330 + 205 * k, 3);
        const ISpyItemString* string = own != ISpyScene::itemStrings.end() ? own->second.get() : nullptr;
        Render::device->PushMatrix();
        if (string)
        {
            Render::device->Translate(math::Vector3(string->offset.x, string->offset.y + 8.0f, 0.0f));
            Render::device->Scale(string->scale.x, string->scale.y, 1.0f);
        }
        Render::device->Translate(math::Vector3(0.0f, -8.0f, 0.0f));
        Render::BeginAlpha(string ? string->alpha : 1.0f);
        PrintCentred("a_FuturaRound14_cyan", 0.0f, 0.0f, entry->name, 1.0f);
        if (stripe != ISpyScene::stripes.end() && stripe->second)
            stripe->second->Draw();
        Render::EndAlpha();
        Render::device->PopMatrix();
        // The first pop matches the push above, this one the matrix from SendStringsOffset;
        // without it the stack would grow with each name.
        Render::device->PopMatrix();
        ++k;
    }
}

bool ISpyField::OnMouseMove(const IPoint& point)
{
    // The loop runs over a copy, so an object that changes sceneObjects from its MouseMove can't
    // break the iteration.
    const ISpySpriteList objects = sceneObjects;
    for (const ISpySpritePtr& object : objects)
        object->MouseMove(point);
    if (!editor || !editor->active)
        return hintButton ? hintButton->OnMouseMove(point) : false;
    EditorMouseMove(point);
    return false;
}

void ISpyField::OnMouseDoubleClick(const IPoint& point)
{
    // Only the editor's property window takes double clicks.
    EditorMouseDoubleClick(point);
}

void ISpyField::SwitchFlashlightOn()
{
    darkFlag = true;
}

// Gives the scale that brings a long text down to 170 units: a width of 340 gives 0.5. Shorter
// text isn't enlarged, and a width of 0 doesn't reach the division.
float ISpyField::FitItemText(const std::string& text)
{
    const int w = Render::GetStringWidth(text);
    return w > 170 ? 170.0f / static_cast<float>(w) : 1.0f;
}

void ISpyField::DrawItemText(const std::string& text, float shakeTime, ISpyStringStripe* stripe, float scale)
{
    const bool pushed = shakeTime > 0.0f && stripe;
    if (pushed)
    {
        stripe->FitToText(text);
        // The floor of 1 keeps 100 / w from dividing by zero.
        const float w = std::max(1.0f, stripe->GetWidth());
        const float s = std::sin(shakeTime * math::PI / 2.0f);
        // The swelling follows half a sine wave: 10% at a shakeTime of 1, nothing at 0 and from 2
        // to 4.
        const float e = s <= 0.0f ? 0.0f : (s >= 1.0f ? 0.1f : 0.1f * s);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(w / 10.0f, 5.0f, 0.0f));
        // The sway in degrees shrinks with the width, 1.4 for 100 units and 0.7 for 200 before the
        // swelling, so the ends of long names don't travel further than those of short ones.
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f),
                               std::sin(12.0f * math::PI * shakeTime) * 1.4f * (1.0f + e) * (100.0f / w));
        Render::device->ScaleUniform(1.0f + e);
        Render::device->Translate(math::Vector3(-w / 10.0f, -5.0f, 0.0f));
    }
    Render::PrintString(0.0f, 0.0f, text, scale, 2, 4);
    if (pushed)
        Render::device->PopMatrix();
}
