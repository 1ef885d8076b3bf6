#pragma once

#include "Core/math/Matrix4.h"
#include "render/scene/BoundingBox.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

struct IPoint;

namespace SceneGraph
{

class SceneNode;
typedef boost::shared_ptr<SceneNode> SceneNodePtr;
// Children by name; iteration in ascending byte order of the names.
typedef std::map<std::string, SceneNodePtr> SceneNodeMap;

// Node types (GetType) and kinds (GetKind).
constexpr int NODE_TYPE_PLAIN = 1;
constexpr int NODE_TYPE_MESH = 2;
constexpr int NODE_TYPE_MODEL = 3;
constexpr int NODE_KIND_PLAIN = 0;
constexpr int NODE_KIND_MESH = 4;
constexpr int NODE_KIND_MODEL = 16;

// One node of a model's scene graph: a base local transform (from the file or the owner), the
// current local transform the animations write, and the world transform. Owns its children;
// the parent pointer never owns. Main thread only.
class SceneNode
{
  public:
    SceneNode(const std::string& name, SceneNode* parent, int type);
    SceneNode(const SceneNode& other);
    SceneNode& operator=(const SceneNode&) = delete;
    virtual ~SceneNode();

    // A deep copy: every child is cloned and gets the copy as parent; the copy keeps this node's parent.
    virtual SceneNodePtr Clone() const;
    virtual int GetKind() const;
    // World transform of this node, then Update of each child in name order.
    virtual void Update(float dt);
    virtual void Draw();
    // Origin and direction in world space.
    virtual bool Pick(const math::Vector3& origin, const math::Vector3& direction);

    int GetType() const { return _type; }
    const std::string& GetName() const { return _name; }
    SceneNode* GetParent() const { return _parent; }
    void SetParent(SceneNode* parent) { _parent = parent; }

    const math::Matrix4& GetLocalTransform() const { return _localTransform; }
    void SetLocalTransform(const math::Matrix4& m);
    void MultiplyLocalTransform(const math::Matrix4& m);
    void PreMultiplyLocalTransform(const math::Matrix4& m);
    const math::Vector3& GetTranslation() const { return _translation; }
    const math::Quaternion& GetRotation() const { return _rotation; }
    const math::Vector3& GetScale() const { return _scale; }

    const math::Matrix4& GetCurrentTransform() const { return _currentTransform; }
    void ResetCurrentTransform();
    void SetCurrentTransform(const math::Matrix4& m);
    void MultiplyCurrentTransform(const math::Matrix4& m);
    // Element by element: animation channels add their weighted differences this way.
    void AddToCurrentTransform(const math::Matrix4& m);
    // Current = base for this node and every descendant.
    void ResetTransforms();

    void UpdateWorldTransform();
    const math::Matrix4& GetWorldTransform() const { return _worldTransform; }
    BoundingBox& GetBoundingBox() { return _boundingBox; }
    const BoundingBox& GetBoundingBox() const { return _boundingBox; }

    // False, and nothing changes, when a child of that name exists. The child's parent is not touched.
    bool AddChild(const SceneNodePtr& child);
    const SceneNodeMap& GetChildren() const { return _children; }
    // A direct child of that name wins; otherwise each child's subtree in name order. Never this node.
    SceneNodePtr FindNode(const std::string& name) const;
    // The point in screen units against this node's box, with the device's current view and projection.
    bool HitTest(const IPoint& point) const;

  protected:
    SceneNodeMap _children;
    int _type;
    std::string _name;
    SceneNode* _parent;
    math::Matrix4 _localTransform;
    math::Vector3 _translation;
    math::Quaternion _rotation;
    math::Vector3 _scale;
    math::Matrix4 _currentTransform;
    math::Matrix4 _worldTransform;
    BoundingBox _boundingBox;

    // Replaces every child by its clone, parented to this node.
    void CloneChildren();

  private:
    void Decompose();
};

// The ray through a screen point (screen units of the device) under the matrix m: origin and
// normalised direction in the space that m maps to clip space.
void ScreenRay(const IPoint& point, const math::Matrix4& m, math::Vector3& origin, math::Vector3& direction);

} // namespace SceneGraph
