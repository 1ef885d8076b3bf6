/*
 * Runs a screen of numbered sketches: pages of thumbnails that slide sideways, a navigator of
 * arrows and page buttons, and a viewer that grows a clicked thumbnail into a large picture. The
 * field _state steers it all: 0 is the gallery, 1 the viewer opening, 2 the viewer open, 3 the
 * viewer closing. Clicks lead from 0 to 1 and from 2 to 3, and Update goes on to 2 or back to 0
 * once the tweens have stopped. Mouse points are made relative to _rect and handed to the buttons,
 * whose onClick handlers, set in the constructor, start tweens that Update advances and Draw
 * reads.
 */
#include "game/popups/ConceptArtWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/FadingTexture.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <algorithm>

#include <cmath>

namespace
{
const int PER_PAGE = 6;
const char SKETCH[] = "#ConceptArtSketch";
// The pages slide, the navigator fades and the viewer opens in half a second each.
const float MOVE_TIME = 0.5f;
const float PI = 3.14159265f;

Render::Texture* Texture(const std::string& name)
{
    // An empty name means "no picture" and gives null without a lookup, so the users of the result
    // test for null.
    return name.empty() ? nullptr : GameWidgets::GetTexture(name);
}

const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    // Accepting null lets lookups be chained, as in Child(Child(gallery, "Page"), "Item"), without
    // a test at each level.
    return element ? element->FirstChildElement(name) : nullptr;
}

IPoint Rounded(const FPoint& point)
{
    // Rounds to the nearest pixel with halves going away from zero: 10.5 gives 11 and -10.5 gives
    // -11, where a plain cast would give 10 and -10.
    return IPoint(int(std::lround(point.x)), int(std::lround(point.y)));
}

template <class T>
std::unique_ptr<Tween::Tween<T>> MakeTween(T* target, const T& end, Tween::Easing::Function easing)
{
    // The tween works on the value behind the pointer, so the target must stay at its address
    // while the tween lives. Pages are held by unique_ptr, so growth of the page list does not
    // move their positions. Callers set the starting value first, and call Restart when the
    // movement is to begin.
    return std::unique_ptr<Tween::Tween<T>>(
        new Tween::Tween<T>(target, end, easing, 0.0f, MOVE_TIME, 0.0f, Tween::REPEAT_ONCE, false));
}

// The whole of a texture's picture in its texture coordinates.
FRect WholeUV(const Render::Texture* texture)
{
    return GameWidgets::ImageUV(texture);
}
} // namespace

// ---- pictures and buttons ----

void ConceptArtWidget::Picture::Load(const TiXmlElement* element, const std::string& prefix,
                                     const std::string& defaultId, const IPoint& defaultPosition)
{
    // The prefix goes before the default id as well as before one from the XML: "ConceptArt" with
    // the default "PanelContents" looks up "ConceptArtPanelContents". Without an element the
    // defaults give a complete picture.
    if (element)
    {
        texture = Texture(prefix + Xml::ElemStringAttrOr(element, "textureId", defaultId));
        position = IPoint(Xml::ElemIntAttrOr(element, "x", defaultPosition.x),
                          Xml::ElemIntAttrOr(element, "y", defaultPosition.y));
    }
    else
    {
        texture = Texture(prefix + defaultId);
        position = defaultPosition;
    }
}

void ConceptArtWidget::Picture::Draw() const
{
    if (texture)
        texture->DrawIPoint(position);
}

// Loads the looks of a button. A hover or click look that the XML does not name falls back to
// defaultId, so a button with one picture still works through all its states.
void ConceptArtWidget::Button::Load(int buttonId, const TiXmlElement* element, const std::string& prefix,
                                    const std::string& defaultId, const IPoint& defaultPosition,
                                    float defaultDuration)
{
    id = buttonId;
    float duration = defaultDuration;
    if (element)
    {
        // The element's own prefix stands between the caller's prefix and the id of each look, the
        // defaults included.
        const std::string t = prefix + Xml::ElemStringAttrOr(element, "prefixTextureId", "");
        normal = Texture(t + Xml::ElemStringAttrOr(element, "textureDefaultId", defaultId));
        hover = Texture(t + Xml::ElemStringAttrOr(element, "textureHoverId", defaultId));
        click = Texture(t + Xml::ElemStringAttrOr(element, "textureClickId", defaultId));
        const std::string inactiveId = Xml::ElemStringAttrOr(element, "textureInactiveId", "");
        // The inactive look has no default. It may stay null, and FadeTo then leaves the face as
        // it is when the button is disabled.
        inactive = inactiveId.empty() ? nullptr : Texture(t + inactiveId);
        position = IPoint(Xml::ElemIntAttrOr(element, "x", defaultPosition.x),
                          Xml::ElemIntAttrOr(element, "y", defaultPosition.y));
        duration = Xml::ElemFloatAttrOr(element, "durationChange", defaultDuration);
    }
    else
    {
        position = defaultPosition;
        normal = hover = click = Texture(prefix + defaultId);
    }
    face = std::make_shared<Render::FadingTexture>(normal);
    // The speed is the inverse of the duration: 0.125 gives 8. Zero or a negative duration takes
    // the same 8 instead of dividing by zero.
    face->SetFadeSpeed(duration > 0.0f ? 1.0f / duration : 8.0f);
    state = 0;
    pressed = false;
}

// Loads a navigator page button. Its ids are used without a prefix, and its place comes from the
// caller, which lays the row out itself.
void ConceptArtWidget::Button::LoadPageButton(int buttonId, const TiXmlElement* element, const IPoint& at)
{
    id = buttonId;
    normal = Texture(Xml::ElemStringAttrOr(element, "textureDefaultId", ""));
    hover = Texture(Xml::ElemStringAttrOr(element, "textureHoverId", ""));
    click = Texture(Xml::ElemStringAttrOr(element, "textureClickId", ""));
    position = at;
    face = std::make_shared<Render::FadingTexture>(normal);
    face->SetFadeSpeed(8.0f);
    state = 0;
    pressed = false;
    // With a fixed look, hovering and pressing do not change the picture. SelectPage chooses it
    // instead: the click look for the current page, the normal look for the others.
    fixedLook = true;
}

Render::Texture* ConceptArtWidget::Button::Face() const
{
    // Before a face has been made, the normal picture stands in for it.
    return face ? face->GetCurrent().texture : normal;
}

bool ConceptArtWidget::Button::HitTest(const IPoint& point) const
{
    // The picture shown now decides the hit, tested at the point relative to the button's corner.
    // For a button at (100, 40), the point (112, 45) tests (12, 5) in the picture. The point must
    // be in the same coordinates as position.
    return GameWidgets::IsOpaqueAt(Face(), IPoint(point.x - position.x, point.y - position.y));
}

void ConceptArtWidget::Button::FadeTo(Render::Texture* look)
{
    // A null look is skipped, so a button without, say, an inactive picture keeps the one it
    // shows.
    if (face && look)
        face->FadeTo(look);
}

// Changes state and look together; the state changes even if the look is null. State 0 is idle, 1
// hovered, 2 clicked or chosen, and 3 disabled, in which the mouse handlers do nothing.
void ConceptArtWidget::Button::Set(int newState, Render::Texture* look)
{
    state = newState;
    FadeTo(look);
}

bool ConceptArtWidget::Button::MouseMove(const IPoint& point)
{
    if (state == 3)
        return false;
    const bool hit = HitTest(point);
    // A fixed-look button reports the hit for the cursor but keeps its state.
    if (fixedLook)
        return hit;
    if (state == 0 && hit)
    {
        GameWidgets::SetCursorActive();
        Set(1, hover);
    }
    else if (state == 1 && !hit)
    {
        GameWidgets::SetCursorNormal();
        Set(0, normal);
    }
    else if (state == 1)
    {
        GameWidgets::SetCursorActive();
    }
    // Mouse movement switches between states 0 and 1 and never leaves 2. A click handler or
    // SelectPage has to bring the button out of it.
    return state == 1 || state == 2;
}

void ConceptArtWidget::Button::MouseDown(const IPoint& point)
{
    if (state == 3)
        return;
    // Assigned on each press, not just set on a hit, so a press elsewhere clears a flag left from
    // an earlier one.
    pressed = HitTest(point);
    if (pressed && !fixedLook)
        FadeTo(click);
}

void ConceptArtWidget::Button::MouseUp(const IPoint& point)
{
    if (state == 3)
        return;
    // A click needs both the press and the release on the picture; dragging off before letting go
    // cancels it.
    const bool clicked = pressed && HitTest(point);
    // Cleared before the handler runs, so the handler finds the button already released.
    pressed = false;
    if (clicked)
    {
        // State 2 is set before onClick so that the handler has the last word: OnContents sets the
        // button back to 0, OnClose to 1.
        if (!fixedLook)
            Set(2, normal);
        if (onClick)
            onClick(*this);
        // Returning here keeps the fade to normal below from replacing the look the handler has
        // just chosen.
        return;
    }
    FadeTo(normal);
}

void ConceptArtWidget::Button::Update(float dt)
{
    if (face)
        face->Update(dt);
}

void ConceptArtWidget::Button::Draw() const
{
    if (face)
        face->Draw(position);
}

// ---- the gallery ----

bool ConceptArtWidget::Gallery::IsMoving() const
{
    // The current page's tween speaks for both pages, since GoToPage starts the two together with
    // the same duration.
    return !pages.empty() && pages[current]->tween && pages[current]->tween->IsRunning();
}

// Starts the slide to page number k and makes it current at once; the positions catch up through
// the tweens. It returns false while a slide runs, without pages, or when k is already current,
// and callers change the navigator only on true.
bool ConceptArtWidget::Gallery::GoToPage(int k)
{
    if (IsMoving() || pages.empty() || k == pages[current]->number)
        return false;
    const int from = current;
    // The first page whose number is at least k is taken, and the last page if there is none.
    int to = static_cast<int>(pages.size()) - 1;
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->number >= k)
        {
            to = static_cast<int>(i);
            break;
        }
    // The leaving page is remembered because Update must go on moving it and Draw must go on
    // showing it until the slide ends.
    previous = from;
    current = to;
    Page& arriving = *pages[to];
    Page& leaving = *pages[from];
    const float x = float(rect.x), y = float(rect.y), w = float(rect.width);
    const bool forward = leaving.number < k;
    // Going forward with x = 0 and w = 900, the new page runs from 1800 to 0 while the old one
    // runs from 0 to -900, so the new page covers twice the distance in the same time. Going back
    // mirrors this: the new page comes from -900 and the old one leaves to 1800.
    arriving.position = FPoint(forward ? x + 2.0f * w : x - w, y);
    arriving.tween = MakeTween(&arriving.position, FPoint(x, y), &Tween::Easing::iosine);
    leaving.position = FPoint(x, y);
    leaving.tween = MakeTween(&leaving.position, FPoint(forward ? x - w : x + 2.0f * w, y), &Tween::Easing::iosine);
    arriving.tween->Restart();
    leaving.tween->Restart();
    WriteMessage("ConceptArt: page " + std::to_string(arriving.number + 1) + " of " + std::to_string(pages.size()));
    return true;
}

int ConceptArtWidget::Gallery::PrevPageNumber() const
{
    // On the first page this gives the current number itself, which GoToPage refuses, so stepping
    // back from there does nothing.
    return pages[current]->number - (current > 0 ? 1 : 0);
}

int ConceptArtWidget::Gallery::NextPageNumber() const
{
    // The last page gives its own number in the same way: of four pages, page 1 gives 2 and page 3
    // gives 3.
    return pages[current]->number + (current + 1 < static_cast<int>(pages.size()) ? 1 : 0);
}

void ConceptArtWidget::Gallery::Update(float dt)
{
    if (pages.empty())
        return;
    // Both pages of a slide advance here. The two indices must be valid even before the first
    // slide, which is why the constructor sets previous.
    for (int index : {previous, current})
        if (pages[index]->tween)
            pages[index]->tween->Update(dt);
    // The thumbnails' fades wait while the page slides and go on when it stands still.
    if (!IsMoving())
        for (Item& item : pages[current]->items)
            item.button.Update(dt);
}

void ConceptArtWidget::Page::Draw(const IRect& galleryRect, Render::Texture* frame) const
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || !frame)
        return;
    const IRect frameImage = frame->GetImageRect();
    // Whole pixels, though the tween gives fractions, so that a page's thumbnails shift together.
    const IPoint at = Rounded(position);
    for (const Item& item : items)
    {
        // A thumbnail takes its size from the frame picture, not from the sketch; the item
        // supplies the place within the page.
        IRect r(at.x + item.thumbnail.position.x, at.y + item.thumbnail.position.y, frameImage.width,
                frameImage.height);
        const bool hovered = item.button.state == 1;
        // The hovered thumbnail is drawn 2 pixels to the left. Its button stays where it was, so
        // the hit test does not move with it.
        if (hovered)
            r.x -= 2;
        // During a slide, thumbnails wholly outside the gallery are skipped; those partly inside
        // are drawn whole and cut by the clip rectangle that Gallery::Draw has pushed.
        const IRect shown = r.Intersection(galleryRect);
        if (shown.width <= 0 || shown.height <= 0)
            continue;
        Render::Texture* sketch = item.thumbnail.texture;
        if (!sketch || r.height <= 0)
            continue;
        // The sketch cropped to the frame's shape, centred: the frame's own pixels on the first
        // stage, the sketch modulated over them on the second.
        const IRect image = sketch->GetImageRect();
        const float W = float(image.width), H = float(image.height);
        // The width, in sketch pixels, that has the frame's shape at the sketch's full height. For
        // a sketch of 800 by 600 and a frame of 200 by 200 it is 200 * 600 / 200 = 600, and the
        // texture range is (800 - 600) / 1600 = 0.125 to 0.875, which cuts 100 pixels off each
        // side.
        const float f = float(r.width) * H / float(r.height);
        FRect sketchRect(0.0f, W, 0.0f, H);
        FRect sketchUV((W - f) / (2.0f * W), (W + f) / (2.0f * W), 0.0f, 1.0f);
        sketch->ScaleRects(sketchRect, sketchUV);
        const FRect frameUV = WholeUV(frame);
        const auto draw = [&]
        {
            frame->Bind(0, 0);
            sketch->Bind(1, 512);
            Render::DrawRectTexCoords(float(r.x), float(r.y), float(r.width), float(r.height), frameUV.xStart,
                                      frameUV.xEnd, frameUV.yStart, frameUV.yEnd, sketchUV.xStart, sketchUV.xEnd,
                                      sketchUV.yStart, sketchUV.yEnd);
        };
        draw();
        if (hovered)
        {
            // A light additive highlight, lighter while pressed.
            device->SetBlendMode(2);
            Render::BeginAlpha(item.button.pressed ? 0.1f : 0.2f);
            draw();
            Render::EndAlpha();
            // Back to blend mode 0, or the thumbnails after this one would be added to the
            // background too.
            device->SetBlendMode(0);
        }
        // Leaves no sketch bound on the second stage, where it would mix into later drawing.
        device->UnbindTextures(false);
    }
}

void ConceptArtWidget::Gallery::Draw() const
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || pages.empty())
        return;
    // A fixed area, x from 37 to 937 and y from -96 to 662, bounds the sliding pages, whatever
    // rectangle the XML gives the gallery.
    device->PushClipRect(IRect(37, -96, 900, 758), true, true, true, true);
    // The leaving page is drawn first and only during a slide, so the arriving one lies over it.
    if (IsMoving())
        pages[previous]->Draw(rect, frame);
    pages[current]->Draw(rect, frame);
    device->PopClipRect();
}

bool ConceptArtWidget::Gallery::MouseMove(const IPoint& point)
{
    if (IsMoving() || pages.empty())
        return false;
    // The thumbnails' buttons are placed relative to the gallery, so its corner is taken off the
    // point.
    const IPoint local(point.x - rect.x, point.y - rect.y);
    bool over = false;
    // The call stands before "|| over" so that each button sees the move. The other way round, a
    // hit would cut the later calls short, and a thumbnail the mouse had just left would stay
    // hovered.
    for (Item& item : pages[current]->items)
        over = item.button.MouseMove(local) || over;
    return over;
}

void ConceptArtWidget::Gallery::MouseDown(const IPoint& point)
{
    if (IsMoving() || pages.empty())
        return;
    for (Item& item : pages[current]->items)
        item.button.MouseDown(IPoint(point.x - rect.x, point.y - rect.y));
}

void ConceptArtWidget::Gallery::MouseUp(const IPoint& point)
{
    if (IsMoving() || pages.empty())
        return;
    // A click may open the viewer: the page stays the same meanwhile.
    Page& page = *pages[current];
    for (Item& item : page.items)
        item.button.MouseUp(IPoint(point.x - rect.x, point.y - rect.y));
}

// ---- the navigator ----

bool ConceptArtWidget::Navigator::TweenFinished() const
{
    // A missing tween counts as finished, so the change of screen state does not wait for it.
    return !tween || !tween->IsRunning();
}

void ConceptArtWidget::Navigator::Update(float dt)
{
    if (tween)
        tween->Update(dt);
    prev.Update(dt);
    next.Update(dt);
    for (Button& button : pages)
        button.Update(dt);
}

void ConceptArtWidget::Navigator::Draw() const
{
    if (alpha <= 0.0f)
        return;
    prev.Draw();
    next.Draw();
    Render::BeginAlpha(alpha);
    for (const Button& button : pages)
        button.Draw();
    Render::EndAlpha();
}

bool ConceptArtWidget::Navigator::MouseMove(const IPoint& point)
{
    bool over = prev.MouseMove(point);
    over = next.MouseMove(point) || over;
    for (Button& button : pages)
        over = button.MouseMove(point) || over;
    return over;
}

void ConceptArtWidget::Navigator::MouseDown(const IPoint& point)
{
    prev.MouseDown(point);
    next.MouseDown(point);
    for (Button& button : pages)
        button.MouseDown(point);
}

void ConceptArtWidget::Navigator::MouseUp(const IPoint& point)
{
    prev.MouseUp(point);
    next.MouseUp(point);
    bool hitsPage = false;
    // The page buttons do not go through Button::MouseUp, which fades to the normal look on a
    // release that is no click: any release elsewhere on the screen would then put out the current
    // page's button. Here a release off the whole row leaves their looks alone.
    for (const Button& button : pages)
        hitsPage = hitsPage || button.HitTest(point);
    if (!hitsPage)
        return;
    // Copies of the handlers' inputs: a click moves the pages and changes the buttons' looks.
    for (size_t i = 0; i < pages.size(); ++i)
    {
        Button& button = pages[i];
        // Disabled buttons are passed over here as they are in Button::MouseUp.
        if (button.state == 3)
            continue;
        const bool clicked = button.pressed && button.HitTest(point);
        button.pressed = false;
        if (!clicked)
            button.FadeTo(button.normal);
        else if (button.onClick)
            button.onClick(button);
    }
}

// ---- the viewer ----

void ConceptArtWidget::Viewer::Load(const TiXmlElement* element, const std::string& prefix)
{
    contentsPanel.Load(Child(element, "PanelContents"), prefix, "PanelContents", IPoint());
    contents.Load(0, Child(element, "ButtonContents"), prefix, "ButtonContentsDefault", IPoint(), 0.125f);
    // The arrows are loaded without the prefix and default to the same pictures as the navigator's
    // arrows.
    prev.Load(0, Child(element, "ButtonPrev"), "", "ButtonPrevDefault", IPoint(), 0.125f);
    next.Load(0, Child(element, "ButtonNext"), "", "ButtonNextDefault", IPoint(), 0.125f);
    dim = 1.0f;
    // As made, this runs from 1 to 0. Opening and closing the viewer each reverse it before
    // restarting, so it runs 0 to 1, then 1 to 0, and so on. A reversal added or left out on one
    // side would swap darkening and clearing from then on.
    dimTween = MakeTween(&dim, 0.0f, &Tween::Easing::oquad);
    // These two end where they begin and move nothing. They exist so that Update and IsAtRest can
    // use the tweens without a null test before the first sketch opens.
    scaleTween = MakeTween(&scale, scale, &Tween::Easing::oquad);
    positionTween = MakeTween(&position, position, &Tween::Easing::oquad);
}

// Places the picture by its centre, in gallery coordinates. The caller must have set scale
// beforehand. A sketch of 800 by 600 at (100, 50) with scale 0.25 gets its centre at (100 + 400 *
// 0.25, 50 + 300 * 0.25) = (200, 125). Without a texture the half sizes are 0.
void ConceptArtWidget::Viewer::SetPicture(const Picture& picture, int number)
{
    texture = picture.texture;
    const IRect size = texture ? texture->GetBitmapRect() : IRect();
    halfWidth = float(size.width) / 2.0f;
    halfHeight = float(size.height) / 2.0f;
    position = returnPoint = FPoint(float(picture.position.x) + halfWidth * scale.x,
                                    float(picture.position.y) + halfHeight * scale.y);
    // The thumbnail's scale is kept because scale itself is about to grow; Slide needs the small
    // one to work out the return point.
    itemScale = scale;
    sketch = number;
}

bool ConceptArtWidget::Viewer::Slide(const Picture& picture, int number, bool toNext)
{
    // A slide under way is not interrupted: the request is refused and the sketch shown stays.
    if (slideState == 1)
        return false;
    slideState = 1;
    previousTexture = texture;
    texture = picture.texture;
    sketch = number;
    // The return point moves to the new sketch's thumbnail, where the picture will shrink to when
    // the viewer closes.
    returnPoint = FPoint(float(picture.position.x) + halfWidth * itemScale.x,
                         float(picture.position.y) + halfHeight * itemScale.y);
    const float w = previousTexture ? float(previousTexture->GetBitmapRect().width) : 0.0f;
    // With w = 800 and the centre at 500, going to the next sketch starts the new one at 1300 and
    // brings it to 500, while the old one is drawn at offset -800 from it, on its left. Going back
    // swaps the signs.
    slideOffset = toNext ? -w : w;
    const float centre = float(rect.x) + float(rect.width) * 0.5f;
    position = FPoint(centre + (toNext ? w : -w), position.y);
    positionTween = MakeTween(&position, FPoint(centre, position.y), &Tween::Easing::oquad);
    positionTween->Restart();
    return true;
}

void ConceptArtWidget::Viewer::Update(float dt, bool showing)
{
    contents.Update(dt);
    next.Update(dt);
    prev.Update(dt);
    dimTween->Update(dt);
    scaleTween->Update(dt);
    positionTween->Update(dt);
    // At 2 per second the fade takes half a second from 0 to 1, as long as the tweens do, and
    // stops at the ends.
    overlayFade = showing ? std::min(1.0f, overlayFade + 2.0f * dt) : std::max(0.0f, overlayFade - 2.0f * dt);
    // Tested after the tween has advanced, so the slide ends in the same frame as its movement.
    if (slideState == 1 && !positionTween->IsRunning())
        slideState = 0;
}

bool ConceptArtWidget::Viewer::IsAtRest() const
{
    // The position tween also serves Slide, so a picture that is sliding is not at rest either.
    return !dimTween->IsRunning() && !scaleTween->IsRunning() && !positionTween->IsRunning();
}

void ConceptArtWidget::Viewer::DrawPicture() const
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->UnbindTextures(false);
    // The gallery is darkened with black of alpha 192 when dim is 1, and 96 at 0.5. Clamping keeps
    // the value within the byte it is cast to.
    Render::BeginColor(Color(0, 0, 0, uint8_t(std::min(255.0f, std::max(0.0f, dim * 192.0f)))));
    Render::DrawRect(rect);
    Render::EndColor();
    device->UnbindTextures(true);
    if (!texture)
        return;
    const IRect size = texture->GetBitmapRect();
    const float W = float(size.width), H = float(size.height);
    if (W <= 0.0f || H <= 0.0f)
        return;
    // The factor 1.4 completes the widening when overlayFade reaches about 0.71, before the
    // opening ends. On closing, overlayFade falls and the same steps run backwards.
    const float t = std::min(1.0f, std::max(0.0f, 1.4f * overlayFade));
    const float s = std::sin(t * PI / 2.0f);
    // The frame's width converted to sketch pixels. With a frame 150 wide and scale 0.25 the strip
    // starts at 600 of the sketch's 800 pixels; at s = 0.5 it is b = 600 + 200 * 0.5 = 700 wide,
    // and x0 = 50 leaves 50 pixels out on each side.
    const float from = scale.y != 0.0f ? float(frameRect.width) / scale.y : W;
    const float b = s <= 0.0f ? from : s >= 1.0f ? W : from + (W - from) * s;
    device->PushMatrix();
    device->Translate(math::Vector3(position.x, position.y, 0.0f));
    device->ScaleUniform(scale.y);
    // The offset by half the size comes last, so the scaling is done about the picture's centre
    // and position stays the centre at any scale.
    device->Translate(math::Vector3(-halfWidth, -halfHeight, 0.0f));
    if (slideState == 0)
    {
        // Centred, first cropped to the thumbnail frame's width, widening to the whole sketch.
        const int x0 = int(W - b) / 2;
        texture->BindAndDraw(FRect(float(x0), float(x0) + std::trunc(b), 0.0f, H),
                             FRect(float(x0) / W, (b + float(x0)) / W, 0.0f, 1.0f));
    }
    else
    {
        // The new sketch comes in beside the one that leaves, both clipped to the place of the
        // sketch at rest in the middle of the viewer.
        device->PopMatrix();
        const float centre = float(rect.x) + float(rect.width) * 0.5f;
        // The clip uses the middle of the viewer, not position.x, so it stands still while the
        // pictures pass through it. With scale 1.025, a centre of 500 and b = 800, it begins at 90
        // and is 820 wide.
        const IRect clip(int(centre - b * scale.y / 2.0f), int(position.y - halfHeight * scale.y),
                         int(b * scale.y), int(H * scale.y));
        device->PushClipRect(clip, true, true, true, true);
        device->PushMatrix();
        device->Translate(math::Vector3(position.x, position.y, 0.0f));
        device->ScaleUniform(scale.y);
        device->Translate(math::Vector3(-halfWidth, -halfHeight, 0.0f));
        // Both sketches are drawn under the same matrix, so the one position tween carries the
        // pair.
        texture->DrawFPoint(FPoint(0.0f, 0.0f));
        if (previousTexture)
            previousTexture->DrawFPoint(FPoint(slideOffset, 0.0f));
        device->PopMatrix();
        device->PopClipRect();
        // This branch has already popped its matrices; going on to the PopMatrix below would take
        // one too many.
        return;
    }
    device->PopMatrix();
}

void ConceptArtWidget::Viewer::DrawOverlay() const
{
    // The viewer's buttons fade in and out with the darkening, using the same value.
    Render::BeginAlpha(dim);
    contentsPanel.Draw();
    contents.Draw();
    next.Draw();
    prev.Draw();
    Render::EndAlpha();
}

bool ConceptArtWidget::Viewer::MouseMove(const IPoint& point)
{
    bool over = contents.MouseMove(point);
    over = next.MouseMove(point) || over;
    over = prev.MouseMove(point) || over;
    return over;
}

void ConceptArtWidget::Viewer::MouseDown(const IPoint& point)
{
    contents.MouseDown(point);
    next.MouseDown(point);
    prev.MouseDown(point);
}

void ConceptArtWidget::Viewer::MouseUp(const IPoint& point)
{
    contents.MouseUp(point);
    next.MouseUp(point);
    prev.MouseUp(point);
}

// ---- the screen ----

ConceptArtWidget::ConceptArtWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    _background.Load(Child(element, "Background"), "", "Background", IPoint());
    _foreground.Load(Child(element, "Up"), "", "Up", IPoint());
    const TiXmlElement* rect = Child(element, "rect");
    _rect = IRect(Xml::ElemIntAttrOr(rect, "x", 0), Xml::ElemIntAttrOr(rect, "y", 0),
                  Xml::ElemIntAttrOr(rect, "width", 0), Xml::ElemIntAttrOr(rect, "height", 0));
    // With the defaults the caption's text id is "ConceptArt" + "Caption" = "ConceptArtCaption".
    const std::string prefix = Xml::ElemStringAttrOr(element, "prefixResourceId", "ConceptArt");
    const TiXmlElement* caption = Child(element, "TextCaption");
    const std::string captionId = prefix + Xml::ElemStringAttrOr(caption, "textId", "Caption");
    _caption = captionId;
    _captionPoint = FPoint(Xml::ElemFloatAttrOr(caption, "x", 0.0f), Xml::ElemFloatAttrOr(caption, "y", 0.0f));
    _close.Load(0, Child(element, "ButtonClose"), "", "ButtonCloseDefault", IPoint(), 0.125f);
    _close.onClick = [this](Button&) { OnClose(); };

    // The gallery: the sketches, six to a page, each page laid out by the same six items.
    const TiXmlElement* gallery = Child(element, "Gallery");
    // Each missing attribute falls back to the screen rectangle's value, and a missing "Gallery"
    // element to the whole rectangle.
    _gallery.rect = gallery ? IRect(Xml::ElemIntAttrOr(gallery, "x", _rect.x), Xml::ElemIntAttrOr(gallery, "y", _rect.y),
                                    Xml::ElemIntAttrOr(gallery, "width", _rect.width),
                                    Xml::ElemIntAttrOr(gallery, "height", _rect.height))
                            : _rect;
    _gallery.frame = Texture("#ConceptArtButtonSlideClick");
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // The count ends at the first number without a texture: with sketches 0, 1 and 3 present it is
    // 2, and sketch 3 is not shown.
    while (registry.HasTexture(SKETCH + std::to_string(_sketchCount)))
        ++_sketchCount;
    const TiXmlElement* firstItem = Child(Child(gallery, "Page"), "Item");
    const TiXmlElement* item = nullptr;
    for (int s = 0; s < _sketchCount; ++s)
    {
        // Each sixth sketch opens a new page and returns to the first "Item" place: 13 sketches
        // make pages of 6, 6 and 1, numbered 0 to 2.
        if (s % PER_PAGE == 0)
        {
            std::unique_ptr<Page> page(new Page);
            page->number = s / PER_PAGE;
            page->position = FPoint(float(_gallery.rect.x), float(_gallery.rect.y));
            _gallery.pages.push_back(std::move(page));
            item = firstItem;
        }
        else if (item)
        {
            // When the places run out, item stays null until the next page, and the thumbnails
            // left over take the default place (0, 0) and scale 1.
            item = item->NextSiblingElement("Item");
        }
        if (!item && s % PER_PAGE == 0)
            LogWarning("ConceptArtWidget: the gallery has fewer than six \"Item\" places; thumbnails share a place");
        Item entry;
        entry.scaleX = Xml::ElemFloatAttrOr(item, "scaleX", 1.0f);
        entry.scaleY = Xml::ElemFloatAttrOr(item, "scaleY", 1.0f);
        entry.thumbnail.texture = Texture(SKETCH + std::to_string(s));
        entry.thumbnail.position = IPoint(Xml::ElemIntAttrOr(item, "x", 0), Xml::ElemIntAttrOr(item, "y", 0));
        // The sketch's number becomes the button's id, by which FindItem, OnSketch and
        // OnSketchClick find the item again.
        entry.button.Load(s, item, prefix, "ButtonSlideDefault", IPoint(), 0.125f);
        // The handler gets its button as an argument instead of capturing it, so it still holds
        // after the entry has been moved into the page's list.
        entry.button.onClick = [this](Button& b) { OnSketchClick(b); };
        _gallery.pages.back()->items.push_back(std::move(entry));
    }
    if (_gallery.pages.empty())
    {
        // The screen needs a page: an empty one.
        LogWarning("ConceptArtWidget: no sketch \"" + std::string(SKETCH) + "0\"; the gallery is empty");
        std::unique_ptr<Page> page(new Page);
        page->position = FPoint(float(_gallery.rect.x), float(_gallery.rect.y));
        _gallery.pages.push_back(std::move(page));
    }
    _gallery.current = 0;
    // Must be a valid index from the start because Gallery::Update reads it: the second page if
    // there is one, else the only page.
    _gallery.previous = _gallery.pages.size() > 1 ? 1 : 0;

    // The navigator: the page buttons 26 pixels apart, centred on screen x 508.
    const TiXmlElement* navigator = Child(element, "Navigator");
    _navigator.prev.Load(0, Child(navigator, "ButtonPrev"), "", "ButtonPrevDefault", IPoint(), 0.125f);
    _navigator.next.Load(0, Child(navigator, "ButtonNext"), "", "ButtonNextDefault", IPoint(), 0.125f);
    _navigator.prev.onClick = [this](Button&) { OnPrevPage(); };
    _navigator.next.onClick = [this](Button&) { OnNextPage(); };
    const TiXmlElement* pageButton = Child(navigator, "ButtonPage");
    const int c = GetPageCount();
    // For 4 pages the row counts as 26 * 4 - 7 = 97 wide and half of that is 48, so the first
    // button stands at screen x 460. Taking off _rect.x makes it relative to the screen's
    // rectangle, like the other buttons.
    const int x0 = 508 - (26 * c - 7) / 2 - _rect.x;
    const int by = Xml::ElemIntAttrOr(pageButton, "y", 0);
    _navigator.pages.resize(size_t(c));
    for (int j = 0; j < c; ++j)
    {
        Button& b = _navigator.pages[size_t(j)];
        b.LoadPageButton(j, pageButton, IPoint(x0 + 26 * j, by));
        b.onClick = [this](Button& clicked)
        {
            // The old page has to be read before GoToPage, which changes the current page at once.
            const int from = GetCurrentPage();
            if (GoToPage(clicked.id))
            {
                _navigator.pages[size_t(from)].Set(0, _navigator.pages[size_t(from)].normal);
                SelectPage(clicked.id);
            }
        };
    }
    _navigator.pages[size_t(_gallery.current)].Set(2, _navigator.pages[size_t(_gallery.current)].normal);
    _navigator.tween = MakeTween(&_navigator.alpha, 0.0f, &Tween::Easing::iquad);

    _viewer.Load(Child(element, "Viewer"), prefix);
    _viewer.rect = _gallery.rect;
    _viewer.contents.onClick = [this](Button&) { OnContents(); };
    _viewer.next.onClick = [this](Button&) { OnNextSketch(); };
    _viewer.prev.onClick = [this](Button&) { OnPrevSketch(); };
    // Comes after the page buttons and arrows are loaded, since it sets the looks of both.
    SelectPage(0);
}

ConceptArtWidget::~ConceptArtWidget() = default;

int ConceptArtWidget::GetPageSize(int k) const
{
    // A page number out of range gives 0.
    return k >= 0 && k < GetPageCount() ? static_cast<int>(_gallery.pages[size_t(k)]->items.size()) : 0;
}

// Gives the place relative to the screen's rectangle, with the gallery's corner added, or (-1, -1)
// for a sketch that no page holds.
IPoint ConceptArtWidget::GetThumbnailPosition(int sketch) const
{
    int page = 0;
    size_t index = 0;
    const Item* item = FindItem(sketch, &page, &index);
    if (!item)
        return IPoint(-1, -1);
    return IPoint(_gallery.rect.x + item->button.position.x, _gallery.rect.y + item->button.position.y);
}

// Searches the pages for the item whose button has the sketch's number. The outputs page and index
// are written only when it is found.
const ConceptArtWidget::Item* ConceptArtWidget::FindItem(int sketch, int* page, size_t* index) const
{
    for (size_t p = 0; p < _gallery.pages.size(); ++p)
        for (size_t i = 0; i < _gallery.pages[p]->items.size(); ++i)
            if (_gallery.pages[p]->items[i].button.id == sketch)
            {
                *page = static_cast<int>(p);
                *index = i;
                return &_gallery.pages[p]->items[i];
            }
    return nullptr;
}

// Brings the arrows and page buttons in line with page k. It does not move the gallery, which
// GoToPage does before this is called.
void ConceptArtWidget::SelectPage(int k)
{
    Button& next = _navigator.next;
    Button& prev = _navigator.prev;
    if (k + 1 == GetPageCount())
    {
        // The last page has nothing after it, so the next arrow goes to state 3 and ignores the
        // mouse until another page is selected.
        next.Set(3, next.inactive);
        prev.Set(0, prev.normal);
    }
    else
    {
        next.Set(0, next.normal);
        if (k == 0)
            prev.Set(3, prev.inactive);
        else
            prev.Set(0, prev.normal);
    }
    for (Button& b : _navigator.pages)
    {
        if (b.id == k)
        {
            b.FadeTo(b.click);
        }
        else
        {
            b.FadeTo(b.normal);
            b.state = 0;
        }
    }
}

bool ConceptArtWidget::GoToPage(int k)
{
    // Numbers past the end are refused here, because the gallery itself would take them as the
    // last page.
    if (k < 0 || k >= GetPageCount())
        return false;
    return _gallery.GoToPage(k);
}

// Moves the navigator's choice after the gallery has accepted a new page. The caller must have
// read from before the call to GoToPage. The button is null when the step came from the viewer.
void ConceptArtWidget::FollowPage(int from, int to, Button* pressedButton)
{
    Button& old = _navigator.pages[size_t(from)];
    old.Set(0, old.normal);
    Button& target = _navigator.pages[size_t(to)];
    target.Set(2, target.normal);
    target.pressed = false;
    if (pressedButton)
        pressedButton->Set(1, pressedButton->hover);
    SelectPage(to);
}

void ConceptArtWidget::OnPrevPage()
{
    const int from = GetCurrentPage();
    const int k = _gallery.PrevPageNumber();
    if (GoToPage(k))
        FollowPage(from, k, &_navigator.prev);
}

void ConceptArtWidget::OnNextPage()
{
    const int from = GetCurrentPage();
    const int k = _gallery.NextPageNumber();
    if (GoToPage(k))
        FollowPage(from, k, &_navigator.next);
}

// Opens a sketch by its number as a click would, but only from the gallery state and only if it is
// on the current page; otherwise nothing happens.
void ConceptArtWidget::OnSketch(int sketch)
{
    if (_state != 0)
        return;
    for (Item& item : _gallery.pages[size_t(_gallery.current)]->items)
        if (item.button.id == sketch)
            OnSketchClick(item.button);
}

void ConceptArtWidget::OnSketchClick(Button& button)
{
    // While the viewer is up, mouse moves do not reach the thumbnails, so a hovered one would stay
    // lit if it were not reset here.
    button.Set(0, button.normal);
    const Item* item = nullptr;
    for (const Item& candidate : _gallery.pages[size_t(_gallery.current)]->items)
        if (candidate.button.id == button.id)
            item = &candidate;
    if (!item)
        return;
    _navigator.alpha = 1.0f;
    // A new tween is made for each opening, because closing leaves the old one reversed.
    _navigator.tween = MakeTween(&_navigator.alpha, 0.0f, &Tween::Easing::iquad);
    _navigator.tween->Restart();
    // Set before SetPicture, which uses scale to find the centre of the thumbnail.
    _viewer.scale = FPoint(item->scaleX, item->scaleY);
    _viewer.SetPicture(item->thumbnail, button.id);
    _viewer.dimTween->Reverse();
    _viewer.dimTween->Restart();
    _viewer.scaleTween = MakeTween(&_viewer.scale, FPoint(1.025f, 1.025f), &Tween::Easing::oquad);
    _viewer.scaleTween->Restart();
    _viewer.frameRect = _gallery.frame ? _gallery.frame->GetImageRect() : IRect();
    const IRect& r = _viewer.rect;
    // SetPicture works relative to the gallery, while the viewer draws relative to the screen's
    // rectangle, so the corner is added. returnPoint stays without it, and OnContents adds it
    // later.
    _viewer.position = FPoint(_viewer.position.x + float(r.x), _viewer.position.y + float(r.y));
    _viewer.positionTween = MakeTween(
        &_viewer.position, FPoint(float(r.x) + float(r.width) * 0.5f, float(r.y) + float(r.height) * 0.5f),
        &Tween::Easing::oquad);
    _viewer.positionTween->Restart();
    // In state 1 neither the gallery nor the viewer takes presses; Update goes on to state 2 when
    // the movement has ended.
    _state = 1;
    WriteMessage("ConceptArt: sketch " + std::to_string(button.id) + " opens");
}

// Shows the neighbour of the current sketch, going on to the next or previous page at a page's
// edge and round at the ends. With 3 pages, next from the last sketch of page 2 shows the first of
// page 0, and back from the first of page 0 shows the last of page 2.
void ConceptArtWidget::StepSketch(bool toNext)
{
    int page = 0;
    size_t index = 0;
    if (!FindItem(_viewer.sketch, &page, &index))
        return;
    const std::vector<Item>& items = _gallery.pages[size_t(page)]->items;
    const int pages = GetPageCount();
    if (toNext ? index + 1 < items.size() : index > 0)
    {
        const Item& item = items[toNext ? index + 1 : index - 1];
        _viewer.Slide(item.thumbnail, item.button.id, toNext);
    }
    else
    {
        const int target = toNext ? (page + 1 < pages ? page + 1 : 0) : (page > 0 ? page - 1 : pages - 1);
        const std::vector<Item>& targetItems = _gallery.pages[size_t(target)]->items;
        // An empty page, as made when there are no sketches, has nothing to show.
        if (targetItems.empty())
            return;
        const Item& item = toNext ? targetItems.front() : targetItems.back();
        _viewer.Slide(item.thumbnail, item.button.id, toNext);
        const int from = GetCurrentPage();
        // Crossing a page's edge turns the gallery behind the viewer as well. With one page the
        // target is the current page, GoToPage refuses, and the navigator stays as it is.
        if (GoToPage(target))
            FollowPage(from, target, nullptr);
    }
    WriteMessage("ConceptArt: sketch " + std::to_string(_viewer.sketch) + " shows");
}

void ConceptArtWidget::OnNextSketch()
{
    if (_state != 2)
        return;
    StepSketch(true);
    // The click left the arrow in state 2, which mouse moves do not end. As hovered it can be
    // clicked again, and the next move sets it to idle if the mouse is elsewhere.
    _viewer.next.Set(1, _viewer.next.hover);
}

void ConceptArtWidget::OnPrevSketch()
{
    if (_state != 2)
        return;
    StepSketch(false);
    _viewer.prev.Set(1, _viewer.prev.hover);
}

// Closes the viewer by running the opening's tweens backwards: the dark clears, the picture
// shrinks to its thumbnail and the navigator fades in.
void ConceptArtWidget::OnContents()
{
    if (_state != 2)
        return;
    _viewer.contents.Set(0, _viewer.contents.normal);
    _viewer.dimTween->Reverse();
    _viewer.dimTween->Restart();
    _viewer.scaleTween->Reverse();
    _viewer.scaleTween->Restart();
    const IRect& r = _viewer.rect;
    // After a slide the tween's start is a point beside the viewer. It is replaced by the
    // thumbnail's place before Reverse turns the start into the end, so the picture goes back to
    // the thumbnail of the sketch now shown.
    _viewer.positionTween->SetStart(_viewer.returnPoint.x + float(r.x), _viewer.returnPoint.y + float(r.y));
    _viewer.positionTween->Reverse();
    _viewer.positionTween->Restart();
    _navigator.tween->Reverse();
    _navigator.tween->Restart();
    // State 3 lasts until Update finds the viewer at rest and the navigator's fade finished; only
    // then does the gallery take the mouse again.
    _state = 3;
}

void ConceptArtWidget::OnClose()
{
    _close.Set(1, _close.hover);
    // Only posts the message; _state is left alone and the screen goes on running as before.
    GameWidgets::Post("ConceptArt", "Close");
}

void ConceptArtWidget::Update(float dt)
{
    _close.Update(dt);
    switch (_state)
    {
    case 0:
        _gallery.Update(dt);
        _navigator.Update(dt);
        break;
    case 1:
        _gallery.Update(dt);
        _navigator.Update(dt);
        _viewer.Update(dt, true);
        // Both conditions are needed: the viewer takes input only once its own movement and the
        // navigator's fade are over.
        if (_navigator.TweenFinished() && _viewer.IsAtRest())
            _state = 2;
        break;
    case 2:
        _viewer.Update(dt, true);
        // The gallery still needs its updates here, since stepping past a page's edge in the
        // viewer slides the pages behind it.
        _gallery.Update(dt);
        break;
    default:
        _viewer.Update(dt, false);
        _navigator.Update(dt);
        if (_viewer.IsAtRest() && _navigator.TweenFinished())
            _state = 0;
        break;
    }
}

void ConceptArtWidget::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->PushMatrix();
    // Everything below is drawn relative to the screen's rectangle; the mouse handlers take the
    // same corner off their points.
    device->Translate(math::Vector3(float(_rect.x), float(_rect.y), 0.0f));
    _background.Draw();
    _gallery.Draw();
    if (_state != 0)
        _viewer.DrawPicture();
    // Drawn after the viewer's picture, so the foreground overlaps the growing or sliding sketch
    // as well as the gallery.
    _foreground.Draw();
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (registry.IsTextExists(_caption))
        registry.GetTextPtr(_caption)->Draw(_captionPoint.x, _captionPoint.y);
    _close.Draw();
    // With the viewer fully open the navigator is left out; it is drawn during the opening and
    // closing, when it fades.
    if (_state != 2)
        _navigator.Draw();
    if (_state != 0)
        _viewer.DrawOverlay();
    device->PopMatrix();
}

void ConceptArtWidget::MouseMove(const IPoint& screenPoint)
{
    GUI::Widget::MouseMove(screenPoint);
    const IPoint point(screenPoint.x - _rect.x, screenPoint.y - _rect.y);
    bool over = _close.MouseMove(point);
    if (_state == 0)
    {
        over = _gallery.MouseMove(point) || over;
        over = _navigator.MouseMove(point) || over;
    }
    else if (_state == 2)
    {
        over = _viewer.MouseMove(point) || over;
    }
    // The cursor is settled once, after all parts have seen the move. A button being left sets the
    // normal cursor by itself, even if another one is now under the mouse.
    if (over)
        GameWidgets::SetCursorActive();
    else
        GameWidgets::SetCursorNormal();
}

bool ConceptArtWidget::MouseDown(const IPoint& screenPoint)
{
    const IPoint point(screenPoint.x - _rect.x, screenPoint.y - _rect.y);
    if (_state == 0)
    {
        // Presses during a page slide are swallowed. In all states the result is true, so the
        // screen takes the press even where it does nothing with it.
        if (IsMoving())
            return true;
        _close.MouseDown(point);
        _gallery.MouseDown(point);
        _navigator.MouseDown(point);
    }
    else if (_state == 2)
    {
        _close.MouseDown(point);
        _viewer.MouseDown(point);
    }
    return true;
}

void ConceptArtWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    const FPoint origin(context.origin.x + float(_rect.x), context.origin.y + float(_rect.y));
    // These two tell which set of controls takes presses now. During a page slide, and while the
    // viewer opens or closes, both are false and the controls are listed as not available.
    const bool pages = GetScreenState() == 0 && !IsMoving();
    const bool viewer = GetScreenState() == 2;
    auto add = [&](const std::string& controlName, const Button& button, const FPoint& from, bool shown)
    {
        // The hit test keeps a reference to the button, so a listed control must not be used after
        // the widget is gone. Disabled buttons, in state 3, are listed as not available.
        controls.push_back(GameWidgets::Listed(
            {controlName}, [&button](const IPoint& point) { return button.HitTest(point); }, button.position, from,
            shown && button.state != 3));
    };
    auto navigator = [&]()
    {
        add("ButtonPrev", GetPrevButton(), origin, pages);
        add("ButtonNext", GetNextButton(), origin, pages);
    };
    auto viewerArrows = [&]()
    {
        add("ButtonPrev", GetViewerPrevButton(), origin, viewer);
        add("ButtonNext", GetViewerNextButton(), origin, viewer);
    };
    add("ButtonClose", GetCloseButton(), origin, pages || viewer);
    // The navigator's arrows and the viewer's share the names "ButtonPrev" and "ButtonNext", so
    // the viewer's pair is listed first when it is the one in use.
    if (viewer)
    {
        viewerArrows();
        navigator();
    }
    else
    {
        navigator();
        viewerArrows();
    }
    add("ButtonContents", GetViewerContentsButton(), origin, viewer);
    // Page names count from 1, so id 0 is "page1", while the sketch names below count from 0.
    for (const Button& dot : GetPageButtons())
        add("page" + std::to_string(dot.id + 1), dot, origin, pages);
    const FPoint gallery(origin.x + float(GetGalleryRect().x), origin.y + float(GetGalleryRect().y));
    for (int sketch = 0; sketch < GetSketchCount(); ++sketch)
    {
        const std::string sketchName = "sketch" + std::to_string(sketch);
        // Every sketch gets an entry, so that a name without a button is still listed, as absent.
        if (const Button* thumbnail = GetSketchButton(sketch))
            add(sketchName, *thumbnail, gallery, pages);
        else
            controls.push_back(GameWidgets::Absent({sketchName}));
    }
}

void ConceptArtWidget::MouseUp(const IPoint& screenPoint)
{
    GUI::Widget::MouseUp(screenPoint);
    const IPoint point(screenPoint.x - _rect.x, screenPoint.y - _rect.y);
    // The close button gets the release in all states, so a press on it is not left hanging when
    // the state has changed in between.
    _close.MouseUp(point);
    // Read once, because a click on a thumbnail sets _state to 1 in the middle of this. The
    // navigator still gets the same release and can clear its presses.
    const int state = _state;
    if (state == 0)
    {
        _gallery.MouseUp(point);
        _navigator.MouseUp(point);
    }
    else if (state == 2)
    {
        _viewer.MouseUp(point);
    }
}

void ConceptArtWidget::MouseWheel(int steps)
{
    if (_state == 0)
    {
        // Zero and negative steps go back, positive ones forward, by one page or sketch however
        // large the number is. In the viewer the wheel waits for a running slide to end.
        if (steps <= 0)
            OnPrevPage();
        else
            OnNextPage();
    }
    else if (_state == 2 && _viewer.slideState == 0)
    {
        if (steps <= 0)
            OnPrevSketch();
        else
            OnNextSketch();
    }
}
