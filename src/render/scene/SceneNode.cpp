/*
 * Implements the tree node that the scene's other nodes build on: transforms, child look-up, deep
 * copying and the box test. A change to the local transform reaches the world transform in two
 * steps, first by ResetCurrentTransform, then by UpdateWorldTransform, and animations write to the
 * current transform in between. World transforms read the parent's result, so parents have to be
 * updated before their children.
 */
#include "render/scene/SceneNode.h"

#include "Core/IPoint.h"
#include "render/RenderDeviceInterface.h"

namespace SceneGraph
{

// The decomposed scale stays zero until a local transform is set through one of the methods that
// call Decompose.
SceneNode::SceneNode(const std::string& name, SceneNode* parent, int type)
    : _type(type), _name(name), _parent(parent), _scale(0.0f, 0.0f, 0.0f)
{
}

// Copies the child pointers, not the children, so both nodes share them until CloneChildren runs
// on the copy.
SceneNode::SceneNode(const SceneNode& other)
    : _children(other._children), _type(other._type), _name(other._name), _parent(other._parent),
      _localTransform(other._localTransform), _translation(other._translation), _rotation(other._rotation),
      _scale(other._scale), _currentTransform(other._currentTransform), _worldTransform(other._worldTransform),
      _boundingBox(other._boundingBox)
{
}

SceneNode::~SceneNode() = default;

void SceneNode::CloneChildren()
{
    for (auto& entry : _children)
    {
        entry.second = entry.second->Clone();
        entry.second->SetParent(this);
    }
}

SceneNodePtr SceneNode::Clone() const
{
    SceneNodePtr copy(new SceneNode(*this));
    copy->CloneChildren();
    return copy;
}

int SceneNode::GetKind() const
{
    return NODE_KIND_PLAIN;
}

void SceneNode::Update(float dt)
{
    UpdateWorldTransform();
    for (const auto& entry : _children)
        entry.second->Update(dt);
}

void SceneNode::Draw() {}

bool SceneNode::Pick(const math::Vector3&, const math::Vector3&)
{
    return false;
}

// Keeps scale, rotation and translation in step with the local matrix; each method that changes
// the matrix ends with it.
void SceneNode::Decompose()
{
    _localTransform.Decompose(_scale, _rotation, _translation);
}

void SceneNode::SetLocalTransform(const math::Matrix4& m)
{
    _localTransform = m;
    Decompose();
}

// The world transform is current times parent, so a factor on the right acts after the existing
// transform and one on the left, as in PreMultiplyLocalTransform, acts before it.
void SceneNode::MultiplyLocalTransform(const math::Matrix4& m)
{
    _localTransform = _localTransform * m;
    Decompose();
}

void SceneNode::PreMultiplyLocalTransform(const math::Matrix4& m)
{
    _localTransform = m * _localTransform;
    Decompose();
}

void SceneNode::ResetCurrentTransform()
{
    _currentTransform = _localTransform;
}

void SceneNode::SetCurrentTransform(const math::Matrix4& m)
{
    _currentTransform = m;
}

void SceneNode::MultiplyCurrentTransform(const math::Matrix4& m)
{
    _currentTransform = _currentTransform * m;
}

void SceneNode::AddToCurrentTransform(const math::Matrix4& m)
{
    _currentTransform += m;
}

void SceneNode::ResetTransforms()
{
    ResetCurrentTransform();
    for (const auto& entry : _children)
        entry.second->ResetTransforms();
}

void SceneNode::UpdateWorldTransform()
{
    _worldTransform = _parent ? _currentTransform * _parent->GetWorldTransform() : _currentTransform;
}

bool SceneNode::AddChild(const SceneNodePtr& child)
{
    return child && _children.emplace(child->GetName(), child).second;
}

// All direct children are checked before any subtree, so a shallow match beats a deeper one under
// an earlier sibling.
SceneNodePtr SceneNode::FindNode(const std::string& name) const
{
    const auto found = _children.find(name);
    if (found != _children.end())
        return found->second;
    for (const auto& entry : _children)
    {
        SceneNodePtr node = entry.second->FindNode(name);
        if (node)
            return node;
    }
    return SceneNodePtr();
}

void ScreenRay(const IPoint& point, const math::Matrix4& m, math::Vector3& origin, math::Vector3& direction)
{
    const float width = float(Render::device->GetScreenWidth());
    const float height = float(Render::device->GetScreenHeight());
    // y is not inverted: the device's screen units grow upwards, as clip space does.
    const float x = 2.0f * float(point.x) / width - 1.0f;
    // Maps 0 to the screen size onto -1 to 1: at a height of 600, y = 150 gives 2 * 150 / 600 - 1
    // = -0.5. The ray then runs from depth 0 to depth 1.
    const float y = 2.0f * float(point.y) / height - 1.0f;
    const math::Matrix4 inverse = m.Inverse();
    const math::Vector3 nearPoint = math::Vector3(x, y, 0.0f).TransformCoord(inverse);
    const math::Vector3 farPoint = math::Vector3(x, y, 1.0f).TransformCoord(inverse);
    origin = nearPoint;
    direction = farPoint - nearPoint;
    direction.Normalize();
}

bool SceneNode::HitTest(const IPoint& point) const
{
    if (!Render::device)
        return false;
    math::Vector3 origin, direction;
    // Putting the world transform in front brings the ray into this node's own space, so the box
    // is tested without being transformed.
    ScreenRay(point, _worldTransform * Render::device->GetViewProjectionMatrix(), origin, direction);
    return _boundingBox.IntersectsRay(origin, direction);
}

} // namespace SceneGraph
