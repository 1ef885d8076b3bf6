#pragma once

#include "render/scene/Animation.h"
#include "render/scene/SceneNode.h"

#include <vector>

namespace SceneGraph
{

class ModelNode;
typedef boost::shared_ptr<ModelNode> ModelNodePtr;

// Root of a loaded model: the hierarchy's roots, every node by name and in pre-order, and the
// model's animations by name. Its own children are the hierarchy's mesh nodes, for drawing and
// picking. Made by the model readers; every user holds a private clone. Main thread.
class ModelNode final : public SceneNode
{
  public:
    typedef std::map<std::string, AnimationPtr> AnimationMap;

    ModelNode(const std::string& name, SceneNode* parent);

    // Shares no node, mesh, bone or animation with this model.
    SceneNodePtr Clone() const override;
    ModelNodePtr CloneModel() const;
    int GetKind() const override;
    // Resets the current transforms, runs the animations in name order, then the world transforms
    // in pre-order, and grows the box by the mesh nodes' boxes.
    void Update(float dt) override;
    // The red box when asked for; the caller walks the children.
    void Draw() override;

    // False when the name is taken.
    bool AddRoot(const SceneNodePtr& root);
    const SceneNodeMap& GetRoots() const { return _roots; }
    void RebuildIndex();
    // Empty when the index has no such name; never adds an entry.
    SceneNodePtr GetNodeByName(const std::string& name) const;
    const SceneNodeMap& GetNodeIndex() const { return _nodeIndex; }
    const std::vector<SceneNodePtr>& GetNodeList() const { return _nodeList; }
    // The live map: playing or weighting an animation found here affects this model only.
    AnimationMap& GetAnimations() { return _animations; }
    // Replaces an earlier animation of that name.
    void AddAnimation(const AnimationPtr& animation);
    void SetShowBoundingBox(bool show) { _isShowingBoundingBox = show; }
    // The box test first, then the mesh nodes' exact picks in world space.
    bool HitTestExact(const IPoint& point);

  private:
    ModelNode(const ModelNode& other);
    void DrawBoundingBox();

    SceneNodeMap _roots;
    SceneNodeMap _nodeIndex;
    // The index's nodes in its order, walked every frame without the map.
    std::vector<SceneNode*> _indexedNodes;
    std::vector<SceneNodePtr> _nodeList;
    AnimationMap _animations;
    bool _isShowingBoundingBox = false;
};

} // namespace SceneGraph
