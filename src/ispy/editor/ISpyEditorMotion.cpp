/*
 * Moves the editor's current selection and draws the frame around it. Drawing, stepping and
 * dragging all find the selection through Selected, and Followers gathers the sprites that must
 * shift with an item. Update steps by arrow keys and OnMouseMove drags with the right button held;
 * both finish a move by storing the positions through StoreMove and then announcing the new place
 * through SendPosition. The drag offsets live from one mouse move to the next, and keyRepeat from
 * one update to the next.
 */
#include "ispy/editor/ISpyEditorMotion.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/math/MathUtils.h"
#include "ispy/ISpyField.h"
#include "ispy/editor/EditorKit.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

#include <cmath>

namespace
{
ISpySpritePtr Selected(const ISpyEditor& editor)
{
    return editor.itemSelected ? ISpySpritePtr(editor.selectedItem) : editor.selectedSprite;
}

// The shadows and overlays that move with an item to find.
std::vector<ISpySpritePtr> Followers(const ISpyEditor& editor)
{
    // Children come before linked sprites. OnMouseMove pairs this list with childOffsets by index,
    // so the order has to stay the same from call to call.
    std::vector<ISpySpritePtr> followers;
    if (!editor.itemSelected || !editor.selectedItem)
        return followers;
    ISpyItem& item = *editor.selectedItem;
    if (item.HasChildren())
        followers.insert(followers.end(), item.children.begin(), item.children.end());
    if (item.HasLinked())
        followers.insert(followers.end(), item.linked.begin(), item.linked.end());
    return followers;
}

// A move is written into the moved objects' elements at once, so that the level's save (which
// writes the elements) keeps it.
void StoreMove(const ISpySpritePtr& object, const std::vector<ISpySpritePtr>& followers)
{
    object->StorePosition();
    for (const ISpySpritePtr& follower : followers)
        if (follower)
            follower->StorePosition();
}

void SendPosition(const ISpySpritePtr& object)
{
    Message refresh("RefreshEditWindowPos");
    refresh.getVariables().setFPoint("pos", object->GetPosition());
    ISpyEditorKit::Out().SendToScreen(refresh);
}

// Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3, where a plain floor
// of value + 0.5 would give -2.
int RoundHalfAway(float value)
{
    return static_cast<int>(value < 0.0f ? std::ceil(value - 0.5f) : std::floor(value + 0.5f));
}

void Line(float x0, float y0, float x1, float y1)
{
    Render::DrawLine(FPoint(x0, y0), FPoint(x1, y1));
}

void Rectangle(float left, float bottom, float right, float top)
{
    Line(left, bottom, right, bottom);
    Line(right, bottom, right, top);
    Line(right, top, left, top);
    Line(left, top, left, bottom);
}
} // namespace

void ISpyEditorMotion::Draw(const ISpyEditor& editor) const
{
    if (editor.active && editor.selectionShown)
        DrawSelection(editor);
}

void ISpyEditorMotion::DrawSelection(const ISpyEditor& editor) const
{
    const ISpySpritePtr object = Selected(editor);
    if (!object || !object->displayObject || !Render::device)
        return;
    Render::device->UnbindTextures(false);
    Render::device->PushMatrix();
    const FPoint position = object->displayObject->GetGlobalPosition();
    const FRect bounds = object->displayObject->GetBounds();
    const float w = static_cast<float>(RoundHalfAway(bounds.xEnd - bounds.xStart));
    const float h = static_cast<float>(RoundHalfAway(bounds.yEnd - bounds.yStart));
    // An item's frame is centred on its position, so a 40 by 20 item spans -20 to 20 and -10 to
    // 10; a plain sprite's position is the left bottom corner of its frame.
    float left = 0.0f, bottom = 0.0f;
    if (editor.itemSelected)
    {
        left = -w * 0.5f;
        bottom = -h * 0.5f;
    }
    const float right = left + w, top = bottom + h;
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    const Color colour = editor.itemSelected ? Color(0, 128, 255, 225) : Color(255, 128, 0, 225);
    Render::device->SetCurrentColor(colour);
    Rectangle(left, bottom, right, top);
    Render::device->SetCurrentColor(Color(colour.red, colour.green, colour.blue, 128));
    Rectangle(left - 1.0f, bottom - 1.0f, right + 1.0f, top + 1.0f);
    // Four short strokes from the origin mark the position itself: the middle of an item's frame,
    // the corner of a sprite's.
    for (const FPoint& corner : {FPoint(3.0f, 3.0f), FPoint(-3.0f, 3.0f), FPoint(-3.0f, -3.0f), FPoint(3.0f, -3.0f)})
        Line(0.0f, 0.0f, corner.x, corner.y);
    Render::device->PopMatrix();
    Render::device->SetCurrentColor(Color(255, 255, 255, 255));
    Render::device->UnbindTextures(true);
}

void ISpyEditorMotion::Update(ISpyEditor& editor, float)
{
    if (!editor.active || !editor.selectionShown || !sceneFocus)
        return;
    const ISpySpritePtr object = Selected(editor);
    if (!object)
        return;
    const Core::InputSystemImpl& input = Core::GetInputSystem();
    // Shift bypasses the countdown, so a held arrow then steps on each update.
    if (keyRepeat == 0 || input.IsShiftDown())
    {
        // Left, Right, Up, Down as virtual keys.
        static const int keys[4] = {0x25, 0x27, 0x26, 0x28};
        static const IPoint steps[4] = {IPoint(-1, 0), IPoint(1, 0), IPoint(0, 1), IPoint(0, -1)};
        // The first held key in the order Left, Right, Up, Down wins, so one step never runs along
        // both axes.
        int held = -1;
        for (int k = 0; k < 4 && held < 0; ++k)
            if (input.GetKeyState(keys[k]))
                held = k;
        if (held >= 0)
        {
            const IPoint step = steps[held];
            object->MoveBy(static_cast<float>(step.x), static_cast<float>(step.y));
            for (const ISpySpritePtr& follower : Followers(editor))
                if (follower && follower->displayObject)
                    follower->displayObject->position = follower->displayObject->position +
                                                        FPoint(static_cast<float>(step.x), static_cast<float>(step.y));
            // The countdown at the end takes one off in this same update, so 15 leaves 14 and the
            // next step without Shift comes 15 updates later.
            keyRepeat = KEY_REPEAT;
            StoreMove(object, Followers(editor));
            SendPosition(object);
            const IPoint at = object->GetPosition().Rounded();
            WriteMessage("ISpy Editor: the selection steps by " + std::to_string(step.x) + ", " +
                         std::to_string(step.y) + " to " + std::to_string(at.x) + ", " + std::to_string(at.y));
        }
        else
            keyRepeat = 0;
    }
    if (keyRepeat > 0)
        --keyRepeat;
}

void ISpyEditorMotion::OnMouseMove(ISpyEditor& editor, const IPoint& mouse)
{
    if (!editor.active || !editor.selectionShown)
        return;
    const ISpySpritePtr object = Selected(editor);
    if (!object || !object->displayObject)
        return;
    const bool over = editor.itemSelected ? object->HitTest(mouse, true) : object->displayObject->MouseDown(mouse);
    // A drag lasts only while the cursor is over the object with the right button down. Ending it
    // here makes the next hit take fresh offsets.
    if (!over || !Core::GetInputSystem().IsRightButtonDown())
    {
        dragging = false;
        return;
    }
    const std::vector<ISpySpritePtr> followers = Followers(editor);
    // Offsets are taken once, at the start, so the object keeps its place relative to the cursor:
    // at 100, 50 with the mouse at 110, 60 the offset is -10, -10, and a mouse at 115, 60 puts it
    // at 105, 50.
    if (!dragging)
    {
        childOffsets.clear();
        for (const ISpySpritePtr& follower : followers)
        {
            // A follower without a display object still gets an entry, which keeps childOffsets
            // aligned with the followers' indices.
            const IPoint at =
                follower && follower->displayObject ? follower->displayObject->position.Rounded() : IPoint();
            childOffsets.emplace_back(at.x - mouse.x, at.y - mouse.y);
        }
        const IPoint at = object->GetPosition().Rounded();
        dragOffset = IPoint(at.x - mouse.x, at.y - mouse.y);
        dragging = true;
    }
    object->displayObject->position =
        FPoint(static_cast<float>(mouse.x + dragOffset.x), static_cast<float>(mouse.y + dragOffset.y));
    // Followers are gathered anew on each move, so the loop stops at the shorter list if their
    // number changed during the drag.
    for (size_t i = 0; i < followers.size() && i < childOffsets.size(); ++i)
        if (followers[i] && followers[i]->displayObject)
            followers[i]->displayObject->position = FPoint(static_cast<float>(mouse.x + childOffsets[i].x),
                                                           static_cast<float>(mouse.y + childOffsets[i].y));
    StoreMove(object, followers);
    SendPosition(object);
}
