/*
 * Runs one species page on two clocks: progress grows it out of a 128-point grid cell and back,
 * and switchProgress slides it aside for a neighbour. Draw relies on what Update leaves behind:
 * the slide offset, the slider angles and the placed models. The models belong to the grid
 * buttons, so the outgoing one gets its grid size and offsets back when a slide ends. While pages
 * slide, the same text and fish routines run once per species, the second time shifted by
 * nextOffset. Closing ends in Deselect, which lets the grid take clicks again.
 */
#include "game/popups/FishipediaContentPage.h"

#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "Core/math/Matrix4.h"
#include "game/fish/Eyes.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/FishPath.h"
#include "game/popups/FishipediaPopupWidget.h"
#include "game/widgets/Button.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <cmath>

namespace
{
const float PI_F = 3.1415927f;
const float PAGE_WIDTH = 892.0f;
const float PAGE_HEIGHT = 514.0f;

// Dividing by 32768 turns a 15-bit random value into a fraction below 1; 16384 gives 0.5.
float Unit()
{
    return static_cast<float>(Platform::Random()) / 32768.0f;
}

// A missing texture counts as 0 by 0, which Grow answers with a scale of 1 instead of dividing by
// zero.
FPoint SizeOf(Render::Texture* texture)
{
    if (!texture)
        return FPoint(0.0f, 0.0f);
    const IRect r = texture->GetBitmapRect();
    return FPoint(static_cast<float>(r.width), static_cast<float>(r.height));
}

// Scales a rectangle of size s down to 128 points at e = 0 and to its own size at e = 1.
float Grow(float s, float e)
{
    if (s <= 0.0f)
        return 1.0f;
    // With s = 892, e = 0 gives 128 / 892, about 0.14, and e = 1 gives exactly 1.
    return 128.0f / s + (1.0f - 128.0f / s) * e;
}

// Pushes no matrix itself but multiplies onto the current one, so callers wrap it in PushMatrix
// and PopMatrix. The two translations hold the rectangle's centre still, and the axes scale
// separately, so a wide panel also starts as a 128-point square.
void PushGrow(const FPoint& s, float e)
{
    Render::RenderDeviceInterface* device = Render::device;
    device->Translate(math::Vector3(s.x / 2.0f, s.y / 2.0f, 0.0f));
    device->Scale(Grow(s.x, e), Grow(s.y, e), 1.0f);
    device->Translate(math::Vector3(-s.x / 2.0f, -s.y / 2.0f, 0.0f));
}

void DrawAt(Render::Texture* texture, const FPoint& at)
{
    if (texture)
        texture->DrawFPoint(at);
}

TText TextOf(const std::string& id)
{
    return Core::ResourceRegistry::Instance().GetText(id);
}

math::Vector3 Rotated(const math::Vector3& v, const math::Vector3& axis, float angle)
{
    // An axis of almost no length gives nothing to turn about. Orient meets this case when the
    // fish faces straight up or down.
    if (axis.Length() < 0.00001f)
        return v;
    math::Matrix4 turn;
    turn.RotationAxis(axis, angle);
    return v.TransformNormal(turn);
}
} // namespace

FishipediaContentPage::FishipediaContentPage()
{
    background = GameWidgets::GetTexture("FishipediaContentBackground");
    fishBackground = GameWidgets::GetTexture("FishipediaContentFishBackground");
    backgroundSize = SizeOf(background);
    fishBackgroundSize = SizeOf(fishBackground);
    hSliderBackground = GameWidgets::GetTexture("FishipediaHSliderBackground");
    vSliderBackground = GameWidgets::GetTexture("FishipediaVSliderBackground");
    sliderKnob = GameWidgets::GetTexture("FishipediaSliderButton");
    star = GameWidgets::GetTexture("FishipediaContentStarFish");
    rotateIcon = GameWidgets::GetTexture("FishipediaRotateIcon");
    // The first change of gaze comes after 6 to 20 seconds.
    eyeTimer = 6.0f + 14.0f * Unit();
}

FishipediaContentPage::~FishipediaContentPage() = default;

// Replaces texts and the photo only; positions and margins stay as the layout set them. The three
// captions are the same for every species, and the id picks just the contents.
void FishipediaContentPage::SetSpecies(unsigned int id)
{
    const std::string n = std::to_string(id);
    name.text = TextOf("FishipediaSpeciesFish_" + n);
    origin.text = TextOf("FishipediaOrigin");
    originContent.text = TextOf("FishipediaOriginFish_" + n);
    size.text = TextOf("FishipediaSize");
    sizeContent.text = TextOf("FishipediaSizeFish_" + n);
    funFacts.text = TextOf("FishipediaFunFacts");
    photo = GameWidgets::GetTexture("FishipediaFishPhoto" + n);
}

// These are the resting angles: 0.575 makes Yaw (1 - 0.575) * 2 pi - 0.85 pi = 0, and 0.3 makes
// Pitch 0.7 * 0.8 pi - 0.5 pi = 0.06 pi, about 11 degrees. Width and height must be set first, or
// both values come out as 0.
void FishipediaContentPage::ResetSliders()
{
    hValue = 0.575f * width;
    vValue = 0.3f * height;
}

// The full travel is one full turn: value 0 gives 1.15 pi, folded to -0.85 pi, the same angle as
// at full width. The fold matters because Orient multiplies the angle by the opening progress, so
// the fish turns the short way round.
float FishipediaContentPage::Yaw() const
{
    float y = (1.0f - (width > 0.0f ? hValue / width : 0.0f)) * 2.0f * PI_F - 0.85f * PI_F;
    if (y < -PI_F)
        y += 2.0f * PI_F;
    if (y > PI_F)
        y -= 2.0f * PI_F;
    return y;
}

// Runs from 0.3 pi at value 0 down to -0.5 pi at full height.
float FishipediaContentPage::Pitch() const
{
    return (1.0f - (height > 0.0f ? vValue / height : 0.0f)) * 0.8f * PI_F - PI_F / 2.0f;
}

// The y axis points up, so a text ends at its y minus its height. With the origin text at 300 and
// 40 high, the size caption at 255 and a margin of 10, the gap is 5 and the push is 5. A wide
// enough gap gives 0, so nothing is pulled upwards.
float FishipediaContentPage::SizePushDown(const TText& originText) const
{
    const float gap = originContent.position.y - static_cast<float>(originText.GetSize().y) - size.position.y;
    const float push = originContent.bottomMargin - gap;
    return push > 0.0f ? push : 0.0f;
}

// The size text has already sunk by sizePush, so the result is the whole shift of the fun facts
// and is not added to sizePush. Size text at 200, pushed by 5 and 30 high, leaves a gap of 5 above
// a caption at 160; a margin of 10 then pushes by 5.
float FishipediaContentPage::FunFactsPushDown(float sizePush, const TText& sizeText) const
{
    const float gap =
        (sizeContent.position.y - sizePush) - static_cast<float>(sizeText.GetSize().y) - funFacts.position.y;
    const float push = sizeContent.bottomMargin - gap;
    return push > 0.0f ? push : 0.0f;
}

// currentId keeps its value here, so it does not tell whether a page is open; currentModel and
// rowsEnabled do.
void FishipediaContentPage::Deselect()
{
    if (currentModel)
        currentModel->Calm();
    if (owner)
        if (FishipediaRowButton* button = owner->FindButton(currentId))
            button->selected = false;
    rowsEnabled = true;
    currentModel = nullptr;
}

int FishipediaContentPage::GetHoverState(const IPoint& point)
{
    int state = 0;
    for (const auto& button : {back, clearRotate, right, left})
        if (button)
            state = std::max(state, button->GetHoverState(point));
    return state;
}

// At e = 1 the terms leave the centre of the fish area, and at e = 0 they leave the centre of the
// clicked cell, both relative to the page area. The fish therefore travels with the growing frame.
void FishipediaContentPage::PlaceModel(FishipediaFishModel& model, const FPoint& slide, float e) const
{
    const FPoint half = fishBackgroundSize * 0.5f;
    const FPoint q =
        fishPosition + (clickCentre - fishPosition - popupOrigin - half) * (1.0f - e) - pagePosition + slide + half;
    model.position = math::Vector3(q.x, q.y, 0.0f);
    model.screenOffset.z = -200.0f * e;
}

// Must follow the model's own Update, as it turns the direction found at that moment. Pitch comes
// first, about the horizontal axis at right angles to the facing, then yaw about the vertical.
// Scaling both by e leaves the fish's own facing on a closed page.
void FishipediaContentPage::Orient(FishipediaFishModel& model, float e) const
{
    if (!model.path)
        return;
    math::Vector3 f = model.path->FaceDirection();
    f = Rotated(f, math::Vector3(f.z, 0.0f, -f.x), pitch * e);
    model.path->ForceDirection(f);
    math::Matrix4 turn;
    turn.RotationY(yaw * e);
    model.path->ForceDirection(model.path->FaceDirection().TransformNormal(turn));
    model.eyeReference = model.path->FaceDirection();
    model.displayPoint = model.path->GetPosition();
}

void FishipediaContentPage::Update(float dt, float scale)
{
    if (switching)
    {
        // A slide lasts 1 / 1.4, about 0.71 seconds.
        switchProgress += 1.4f * dt;
        if (switchProgress >= 1.0f)
        {
            switchProgress = 0.0f;
            switching = false;
            if (owner)
                if (FishipediaRowButton* button = owner->FindButton(currentId))
                    button->selected = false;
            if (currentModel)
            {
                // The outgoing fish goes back to its grid cell, so the page's depth, size and
                // shift must be undone or the grid would show it enlarged and displaced.
                currentModel->screenOffset.z = 0.0f;
                if (currentModel->path)
                    currentModel->path->SetSizeMultiplier(0.8f);
                currentModel->drawShift = math::Vector3();
            }
            // The neighbour is found again from currentId by the rule StartSwitch used, so this
            // must run before currentId changes; otherwise another species than the one that slid
            // in would take over.
            const int index = owner ? owner->CurrentIndex() : -1;
            const int next = index < 0                 ? -1
                             : switchDirection == LEFT ? owner->PreviousIndex(index)
                                                       : owner->NextIndex(index);
            if (next >= 0)
            {
                FishipediaRowButton& button = *owner->GetRowButtons()[next];
                currentId = static_cast<unsigned int>(button.speciesId);
                button.selected = true;
                // Closing now shrinks the page into the new species' cell; 64 is half of a
                // 128-point cell.
                clickCentre = button.popupOrigin + button.gridPosition + FPoint(64.0f, 64.0f);
                currentModel = &button.fish;
                // 1.5 equals 0.8 + 0.7 at e = 1, the size an open page uses below, so the fish
                // does not jump in size.
                if (currentModel->path)
                    currentModel->path->SetSizeMultiplier(scale * 1.5f);
                const math::Vector3 centre(512.0f, 384.0f, 0.0f);
                currentModel->position = (currentModel->position - centre) * scale + centre;
                currentModel->UpdateSwimAnimations(dt);
                SetSpecies(currentId);
            }
            nextModel = nullptr;
        }
    }
    // For LEFT the old page runs from 0 to 896 while the new one runs from -896 to 0. Once the
    // slide ends the offset is 0 again, and the new page, now current, stays where it arrived.
    slideOffset = FPoint(0.0f, 0.0f);
    if (switching)
        slideOffset.x = ease(switchProgress, 0.5f, 0.5f) * 896.0f * (switchDirection == LEFT ? 1.0f : -1.0f);
    if (shown)
    {
        progress = std::min(1.0f, progress + 2.0f * dt);
    }
    else
    {
        progress -= 2.0f * dt;
        if (progress <= 0.0f)
        {
            progress = 0.0f;
            // OpenPage clears rowsEnabled and Deselect sets it, so this runs once per closing
            // rather than on each frame of a closed page.
            if (!rowsEnabled)
                Deselect();
        }
    }
    yaw = Yaw();
    pitch = Pitch();
    const float e = ease(progress, 0.5f, 0.5f);
    const FPoint pageArea = popupOrigin + pagePosition;
    if (FishipediaFishModel* m = currentModel)
    {
        if (!m->excited)
            m->Excite();
        PlaceModel(*m, slideOffset, e);
        // The screen's middle in page coordinates; scaling about it keeps the fish in step with
        // the popup's appearance.
        const math::Vector3 j(512.0f - pagePosition.x - popupOrigin.x, 384.0f - pagePosition.y - popupOrigin.y, 0.0f);
        m->position = (m->position - j) * scale + j;
        // DrawFishArea resets the matrix, so the page's corner has to reach the model this way.
        m->drawShift = math::Vector3(pageArea.x, pageArea.y, 0.0f);
        m->Update(dt, pageArea, 0.0f);
        Orient(*m, e);
        if (m->path)
            m->path->SetSizeMultiplier(scale * (0.8f + 0.7f * e));
        m->UpdateSwimAnimations(dt);
        eyeTimer -= dt;
        // The gaze alternates: 4 to 10 seconds on the cursor, then 8 to 20 seconds on a fixed
        // point.
        if (eyeTimer < 0.0f && m->rig.eyes)
        {
            if (m->rig.eyes->GetCurrentState() == Eyes::STATE_LOOKING_AT_THE_POINT)
            {
                m->rig.eyes->Set_STATE_LOOKING_AT_THE_CURSOR(0.5f, -1.0f);
                eyeTimer = 4.0f + 6.0f * Unit();
            }
            else
            {
                m->rig.eyes->Set_STATE_LOOKING_AT_THE_POINT(0.5f, math::Vector3(300.0f, 350.0f, 200.0f), 0.3f, -1.0f);
                eyeTimer = 8.0f + 12.0f * Unit();
            }
        }
        // The event stands first in the condition so that its time advances on every frame; about
        // half of its firings then start a fin sequence.
        if (m->finChangeEvent.Update(dt) > 0 && Unit() >= 0.5f && m->rig.fins)
        {
            const float a = 1.0f + Unit();
            m->rig.fins->Set_STATE_NORMAL_MOVE(false, a, 0.0f);
            m->rig.fins->Add_STATE_NORMAL_MOVE(false, 1.5f * a, 0.0f);
            m->rig.fins->Add_STATE_NORMAL_MOVE(false, 1.5f * a, 0.0f);
            m->rig.fins->Add_STATE_NORMAL_MOVE(false, a, 0.0f);
            m->rig.fins->Add_STATE_WAIT_POSE(false, a, 0.0f);
            m->rig.fins->Add_STATE_WAIT_POSE(false, 1.0f, 0.0f);
            m->rig.fins->Add_STATE_WAIT_POSE(true, 0.6f, 0.0f);
            // Arms the turn below to follow half a second after the fins start.
            m->directionChangeTrigger.SetTimeLeft(0.5f);
        }
        if (m->directionChangeTrigger.Update(dt) > 0)
        {
            // Parks the trigger for 999 seconds, so in practice the next turn waits for another
            // fin sequence.
            m->directionChangeTrigger.SetTimeLeft(999.0f);
            const math::Vector3 target(0.0f, -0.2f - 0.2f * Unit(), -0.8f);
            const math::Vector3 current = m->direction->GetValue();
            // Asked before ChangeTo, so a turn already under way keeps its clock.
            if (!m->direction->IsChanging())
                m->turnTime = 0.0f;
            m->direction->ChangeTo(target);
            m->turnCurve.Clear();
            // The curve starts and ends at zero, so what it adds has faded out at both ends of the
            // turn.
            m->turnCurve.addKey(math::Vector3(0.0f, 0.0f, 0.0f));
            m->turnCurve.addKey((current + target) * 5.0f);
            m->turnCurve.addKey(math::Vector3(0.0f, 0.0f, 0.0f));
            m->turnCurve.CalculateGradient(false);
        }
    }
    if (switching && nextModel)
    {
        FishipediaFishModel& n = *nextModel;
        if (owner)
            if (FishipediaRowButton* button = owner->FindButton(n.speciesIndex))
                button->selected = true;
        if (!n.excited)
            n.Excite();
        // The same sliders turn both fish, so the arriving one already has the angle it will keep.
        PlaceModel(n, slideOffset + nextOffset, e);
        n.drawShift = math::Vector3(pageArea.x, pageArea.y, 0.0f);
        n.Update(dt, pageArea - slideOffset - nextOffset, -slideOffset.x);
        Orient(n, e);
        if (n.path)
            n.path->SetSizeMultiplier(scale * (0.8f + 0.7f * e));
        n.UpdateSwimAnimations(dt);
    }
}

// Only the text comes from the arguments; positions and margins are the page's own, which is why
// Draw can pass next-species texts without placing them. The reset button and the sliders belong
// to this group and slide with it.
void FishipediaContentPage::DrawTextGroup(const FPoint& slide, const FPoint& grow, unsigned int id,
                                          const PlacedText& speciesName, const PlacedText& originText,
                                          const PlacedText& sizeText, Render::Texture* picture, float e)
{
    Render::RenderDeviceInterface* device = Render::device;
    device->PushMatrix();
    device->Translate(math::Vector3(slide.x + grow.x, slide.y + grow.y, 0.0f));
    PushGrow(backgroundSize, e);
    origin.text.Draw(origin.position.x, origin.position.y);
    TText(originText.text).Draw(originContent.position.x, originContent.position.y);
    const float s1 = SizePushDown(originText.text);
    device->PushMatrix();
    device->Translate(math::Vector3(0.0f, -s1, 0.0f));
    size.text.Draw(size.position.x, size.position.y);
    TText(sizeText.text).Draw(sizeContent.position.x, sizeContent.position.y);
    device->PopMatrix();
    TText(speciesName.text).Draw(name.position.x, name.position.y);
    DrawAt(rotateIcon, rotateIconPosition);
    const float s2 = FunFactsPushDown(s1, sizeText.text);
    device->PushMatrix();
    device->Translate(math::Vector3(0.0f, -s2, 0.0f));
    funFacts.text.Draw(funFacts.position.x, funFacts.position.y);
    FishipediaRowButton* button = owner ? owner->FindButton(id) : nullptr;
    if (button && (currentModel || nextModel))
    {
        float a = 0.0f;
        for (int i = 1; i <= button->funFactCount; ++i)
        {
            TText fact = TextOf("FishipediaFish" + std::to_string(id) + "FunFact" + std::to_string(i));
            // Each fact starts below the one before: a height of 40 and a margin of 50 put the
            // second 90 points lower.
            fact.Draw(funFactPosition.x, funFactPosition.y - a);
            DrawAt(star, FPoint(funFactPosition.x + starShift.x, funFactPosition.y - a + starShift.y));
            a += static_cast<float>(fact.GetSize().y) + funFactMargin;
        }
    }
    device->PopMatrix();
    DrawAt(picture, photoPosition);
    if (clearRotate)
        clearRotate->Draw();
    DrawAt(hSliderBackground, hSliderPosition);
    DrawAt(vSliderBackground, vSliderPosition);
    DrawAt(sliderKnob, hSliderPosition + hKnobShift + FPoint(hValue + hStart, 0.0f));
    DrawAt(sliderKnob, vSliderPosition + vKnobShift + FPoint(0.0f, vValue + vStart));
    device->PopMatrix();
}

// Expects to be called inside an open alpha block and returns inside a new one, so the caller's
// closing EndAlpha still has its partner.
void FishipediaContentPage::DrawFishArea(const FPoint& slide, FishipediaFishModel* model, float e)
{
    Render::RenderDeviceInterface* device = Render::device;
    const FPoint v2 = (clickCentre - fishPosition - popupOrigin - fishBackgroundSize * 0.5f) * (1.0f - e);
    device->PushMatrix();
    const FPoint at = fishPosition + v2 - pagePosition + slide;
    device->Translate(math::Vector3(at.x, at.y, 0.0f));
    PushGrow(fishBackgroundSize, e);
    DrawAt(fishBackground, FPoint(0.0f, 0.0f));
    device->PopMatrix();
    Render::EndAlpha();
    if (model)
    {
        // The model stands on the screen: the page area's translation does not apply to it.
        device->PushMatrix();
        device->LoadIdentity();
        model->Draw();
        device->PopMatrix();
    }
    Render::BeginAlpha(e);
}

void FishipediaContentPage::Draw(float scale)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    const float e = ease(progress, 0.5f, 0.5f);
    const FPoint pageArea = popupOrigin + pagePosition;
    // The panel fades with the raw progress, while its size and place follow the eased value.
    Render::BeginAlpha(progress);
    // Moves the panel's centre onto the clicked cell at e = 0 and vanishes at e = 1.
    const FPoint v = ((clickCentre - pagePosition - popupOrigin) - backgroundSize * 0.5f) * (1.0f - e);
    device->PushMatrix();
    device->Translate(math::Vector3(pageArea.x + v.x, pageArea.y + v.y, 0.0f));
    PushGrow(backgroundSize, e);
    DrawAt(background, FPoint(0.0f, 0.0f));
    device->PopMatrix();

    // The page area: clipped to its rectangle, coordinates relative to its corner, and scaled
    // with the popup about the screen's middle.
    const IPoint corner = GameWidgets::RoundPoint(pageArea);
    // The clip keeps both sliding pages inside the panel; without it the neighbour would show
    // beside the page.
    device->PushClipRect(IRect(corner.x, corner.y, static_cast<int>(PAGE_WIDTH), static_cast<int>(PAGE_HEIGHT)), true,
                         true, true, true);
    device->PushMatrix();
    device->Translate(math::Vector3(static_cast<float>(corner.x), static_cast<float>(corner.y), 0.0f));
    const FPoint pivot(512.0f - pagePosition.x - popupOrigin.x, 385.0f - pagePosition.y - popupOrigin.y);
    device->Translate(math::Vector3(pivot.x, pivot.y, 0.0f));
    device->ScaleUniform(scale);
    device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
    DrawTextGroup(slideOffset, v, currentId, name, originContent, sizeContent, photo, e);
    DrawFishArea(slideOffset, currentModel, e);
    if (switching && nextModel)
    {
        const unsigned int id = nextModel->speciesIndex;
        const std::string n = std::to_string(id);
        PlacedText nextName, nextOrigin, nextSize;
        nextName.text = TextOf("FishipediaSpeciesFish_" + n);
        nextOrigin.text = TextOf("FishipediaOriginFish_" + n);
        nextSize.text = TextOf("FishipediaSizeFish_" + n);
        DrawTextGroup(slideOffset + nextOffset, v, id, nextName, nextOrigin, nextSize, photo ? nextPhoto : nullptr, e);
        DrawFishArea(slideOffset + nextOffset, nextModel, e);
    }
    device->PopMatrix();
    device->PopClipRect();

    // The arrows are drawn after the clip and the slide are gone, so they stay in place while the
    // pages move beneath them.
    device->PushMatrix();
    device->Translate(math::Vector3(pageArea.x + v.x, pageArea.y + v.y, 0.0f));
    PushGrow(backgroundSize, e);
    if (left)
        left->Draw();
    if (right)
        right->Draw();
    device->PopMatrix();
    // The back button and its plate take no growth offset and only fade in.
    device->PushMatrix();
    device->Translate(math::Vector3(pageArea.x, pageArea.y, 0.0f));
    DrawAt(backPlate, backPlatePosition);
    if (back)
        back->Draw();
    device->PopMatrix();
    Render::EndAlpha();
}
