/*
 * Gives scene nodes their shared behaviour: a tree that passes drawing, updates and mouse queries
 * from parent to children, with empty or neutral defaults for derived classes to replace. Draw
 * brackets the children and the overlay between PushTransform and PopTransform, so they inherit
 * the node's matrix, blending, alpha and colour. AddChild makes the link on both sides, and
 * positions, scales and rotations are then accumulated by walking up the parent pointers.
 */
#include "effects/DisplayObject2D.h"

#include "Core/math/Vector3.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/VertexBuffer.h"

#include <algorithm>

namespace
{
const float TWO_PI = 3.1415927f * 2.0f;
const float DEGREES_PER_RADIAN = 57.29578f;
const float RADIANS_PER_DEGREE = 0.017453293f;
const math::Vector3 Z_AXIS(0.0f, 0.0f, 1.0f);

bool IsWhite(const Color& color)
{
    return color.red == 255 && color.green == 255 && color.blue == 255 && color.alpha == 255;
}
} // namespace

FRect UniteRects(const FRect& a, const FRect& b)
{
    return FRect(std::min(a.xStart, b.xStart), std::max(a.xEnd, b.xEnd), std::min(a.yStart, b.yStart),
                 std::max(a.yEnd, b.yEnd));
}

DisplayObject2D::DisplayObject2D(const std::string& name, const std::string& textureName, const FPoint& position_)
    : position(position_), _name(name), _textureName(textureName)
{
}

DisplayObject2D::~DisplayObject2D() = default;

// The overlay comes after the children but before the pop, so it lies on top of them and still
// uses this node's transform.
void DisplayObject2D::Draw()
{
    PushTransform();
    DrawChildren();
    DrawOverlay();
    PopTransform();
}

void DisplayObject2D::Update(float dt)
{
    UpdateChildren(dt);
}

void DisplayObject2D::AcceptMessage(const Message&)
{
}

// Stops at the first child that takes the press, in the order they were added; later children then
// never hear of it. MouseMove, by contrast, reaches every child.
bool DisplayObject2D::MouseDown(const IPoint& point)
{
    for (const DisplayObject2DPtr& child : _children)
        if (child->MouseDown(point))
            return true;
    return false;
}

void DisplayObject2D::MouseUp(const IPoint&)
{
}

void DisplayObject2D::MouseMove(const IPoint& point)
{
    for (const DisplayObject2DPtr& child : _children)
        child->MouseMove(point);
}

void DisplayObject2D::MouseHover(const IPoint&)
{
}

bool DisplayObject2D::IsMouseOver(const IPoint& point)
{
    for (const DisplayObject2DPtr& child : _children)
        if (child->IsMouseOver(point))
            return true;
    return false;
}

int DisplayObject2D::GetHoverState(const IPoint&)
{
    return 0;
}

void DisplayObject2D::KeyPress(int)
{
}

bool DisplayObject2D::IsFinished()
{
    return false;
}

void DisplayObject2D::Pause()
{
}

void DisplayObject2D::Resume()
{
}

FPoint DisplayObject2D::GetPosition() const
{
    return position;
}

// Adds plain positions and ignores the parents' scale and rotation. A child at (10, 0) under a
// root at (100, 50) gives (110, 50), even if the root has scale 2.
FPoint DisplayObject2D::GetGlobalPosition() const
{
    return _parent ? _parent->GetGlobalPosition() + position : position;
}

FPoint DisplayObject2D::GetLocalPosition() const
{
    return GetPosition();
}

void DisplayObject2D::SetDistortion(const GridMeshPtr&)
{
}

// Notifies this node before its children, so a parent has handled the change when they do. Writing
// position directly does not call this; the writer has to.
void DisplayObject2D::UpdateGlobalPosition()
{
    OnGlobalPositionChanged();
    for (const DisplayObject2DPtr& child : _children)
        child->UpdateGlobalPosition();
}

IRect DisplayObject2D::GetRect() const
{
    return IRect();
}

IRect DisplayObject2D::GetPictureRect() const
{
    return IRect();
}

// Child rectangles are united as they come, with no offset for the child's position added here.
FRect DisplayObject2D::GetBounds() const
{
    FRect bounds(GetRect());
    for (const DisplayObject2DPtr& child : _children)
    {
        bounds = UniteRects(bounds, FRect(child->GetRect()));
        bounds = UniteRects(bounds, child->GetBounds());
    }
    return bounds;
}

void DisplayObject2D::OnGlobalPositionChanged()
{
}

void DisplayObject2D::DrawOverlay()
{
}

Render::Texture* DisplayObject2D::GetTexture() const
{
    return _children.empty() ? nullptr : _children.front()->GetTexture();
}

GridMeshPtr DisplayObject2D::GetDistortion() const
{
    return _children.empty() ? GridMeshPtr() : _children.front()->GetDistortion();
}

void DisplayObject2D::DrawToBatch(Render::SpriteBatch*)
{
}

void DisplayObject2D::DrawSelf()
{
}

bool DisplayObject2D::HitTestLocal(const IPoint& point)
{
    for (const DisplayObject2DPtr& child : _children)
        if (child->HitTestLocal(point))
            return true;
    return false;
}

// The child must not be null. Its parent link is set before the update, so its global position
// already includes this node. The link does not own: a child held elsewhere must not use it once
// this node is gone.
void DisplayObject2D::AddChild(const DisplayObject2DPtr& child)
{
    child->_parent = this;
    child->_hasParent = true;
    _children.push_back(child);
    UpdateGlobalPosition();
}

// Adds or removes one full turn per pass: -0.5 becomes about 5.783, and 7 becomes about 0.717.
void DisplayObject2D::SetRotation(float angle)
{
    _rotation = angle;
    while (_rotation < 0.0f)
        _rotation += TWO_PI;
    while (_rotation >= TWO_PI)
        _rotation -= TWO_PI;
}

void DisplayObject2D::SetRotationDegrees(int degrees)
{
    SetRotation(float(degrees) * RADIANS_PER_DEGREE);
}

float DisplayObject2D::GetAccumulatedScaleX() const
{
    return _parent ? scaleX * _parent->GetAccumulatedScaleX() : scaleX;
}

float DisplayObject2D::GetAccumulatedScaleY() const
{
    return _parent ? scaleY * _parent->GetAccumulatedScaleY() : scaleY;
}

// The sum is not wrapped again, so it can reach 2 pi or more.
float DisplayObject2D::GetAccumulatedRotation() const
{
    return _parent ? _rotation + _parent->GetAccumulatedRotation() : _rotation;
}

void DisplayObject2D::DrawChildren(Render::SpriteBatch* batch)
{
    for (const DisplayObject2DPtr& child : _children)
    {
        if (batch)
            child->DrawToBatch(batch);
        else
            child->Draw();
    }
}

// An index stays valid when a child's update adds a sibling and the vector reallocates; the new
// child is then updated in this same pass.
void DisplayObject2D::UpdateChildren(float dt)
{
    // The count is read again before each step.
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->Update(dt);
}

void DisplayObject2D::PushTransform()
{
    Render::RenderDeviceInterface* device = Render::device;
    device->PushMatrix();
    // With either flag off, the node is placed by its global position, and each of rotation and
    // scale is taken either accumulated or as the node's own. Under a parent of scale 2, an own
    // scale of 1.5 becomes 3 if inherited and stays 1.5 if not.
    if (_parent && (!inheritRotation || !inheritScale))
    {
        UndoParentTransform();
        const FPoint global = GetGlobalPosition();
        device->Translate(math::Vector3(global.x, global.y, 0.0f));
        const float angle = inheritRotation ? GetAccumulatedRotation() : _rotation;
        device->Rotate(Z_AXIS, angle * DEGREES_PER_RADIAN);
        if (inheritScale)
            device->Scale(GetAccumulatedScaleX(), GetAccumulatedScaleY(), 1.0f);
        else
            device->Scale(scaleX, scaleY, 1.0f);
    }
    else
    {
        const FPoint p = GetPosition();
        device->Translate(math::Vector3(p.x, p.y, 0.0f));
        device->Rotate(Z_AXIS, _rotation * DEGREES_PER_RADIAN);
        device->Scale(scaleX, scaleY, 1.0f);
    }
    if (normalBlending == 0)
        device->SetBlendMode(2);
    // PopTransform tests blending, alpha and colour again to decide what to undo, so these members
    // must not change between push and pop, not even from a child's Draw.
    if (alpha < 1.0f)
        Render::BeginAlpha(alpha);
    if (!IsWhite(color))
        Render::BeginColor(color);
}

void DisplayObject2D::PopTransform()
{
    // Colour before alpha, the reverse of the push, so the stack unwinds in order.
    if (!IsWhite(color))
        Render::EndColor();
    if (alpha < 1.0f)
        Render::EndAlpha();
    if (normalBlending == 0)
        Render::device->SetBlendMode(0);
    Render::device->PopMatrix();
}

void DisplayObject2D::UndoParentTransform()
{
    DisplayObject2D* p = _parent;
    if (!p)
        return;
    Render::RenderDeviceInterface* device = Render::device;
    // Divides by the parent's scales, so a node that opts out of inheriting needs a parent with no
    // scale of 0.
    device->Scale(1.0f / p->scaleX, 1.0f / p->scaleY, 1.0f);
    p->UndoParentTransform();
    device->Rotate(Z_AXIS, -p->_rotation * DEGREES_PER_RADIAN);
    const FPoint pp = p->GetPosition();
    device->Translate(math::Vector3(-pp.x, -pp.y, 0.0f));
}
