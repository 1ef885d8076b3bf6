/*
 * Holds a loaded model's hierarchy, copies it, animates it and tests it against a screen point.
 * The roots own the hierarchy, and RebuildIndex derives from them the name index and the pre-order
 * list that look-ups and Update read, so it has to run after the roots change. CloneModel copies
 * the hierarchy first and then redirects the children, the bones and the animation channels to the
 * copied nodes by name.
 */
#include "render/scene/ModelNode.h"

#include "Core/Color.h"
#include "Core/IPoint.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/scene/MeshNode.h"
#include "render/scene/SkinnedMesh.h"

namespace SceneGraph
{

namespace
{
// emplace keeps an existing entry, so when a name occurs twice the node met first in pre-order is
// the one found by name.
void IndexSubtree(const SceneNodePtr& node, SceneNodeMap& index)
{
    index.emplace(node->GetName(), node);
    for (const auto& entry : node->GetChildren())
        IndexSubtree(entry.second, index);
}

// Unlike the index, the list keeps every node, even when names repeat. A node goes in before its
// children, which is the order Update needs.
void ListSubtree(const SceneNodePtr& node, std::vector<SceneNodePtr>& list)
{
    list.push_back(node);
    for (const auto& entry : node->GetChildren())
        ListSubtree(entry.second, list);
}
} // namespace

ModelNode::ModelNode(const std::string& name, SceneNode* parent) : SceneNode(name, parent, NODE_TYPE_MODEL) {}

// Children, roots and animations are still shared with the other model after this, and the index
// and lists start empty; CloneModel replaces the shared entries.
ModelNode::ModelNode(const ModelNode& other)
    : SceneNode(other), _roots(other._roots), _animations(other._animations),
      _isShowingBoundingBox(other._isShowingBoundingBox)
{
}

SceneNodePtr ModelNode::Clone() const
{
    return CloneModel();
}

ModelNodePtr ModelNode::CloneModel() const
{
    ModelNodePtr copy(new ModelNode(*this));
    copy->CloneChildren();

    // FindNode searches the children cloned above. If a root Hip holds the mesh node Body, the
    // children have a Body but no Hip, so Hip is cloned together with a second Body.
    for (auto& entry : copy->_roots)
    {
        SceneNodePtr found = copy->FindNode(entry.first);
        entry.second = found ? found : entry.second->Clone();
        entry.second->SetParent(copy.get());
    }
    // The index has to come from the cloned roots before the loops below, which look up their
    // targets in it.
    copy->RebuildIndex();

    for (auto& entry : copy->_children)
    {
        // In the Hip example the index yields the Body under the cloned Hip, and it replaces the
        // loose clone, so the child and the hierarchy's node are one object again.
        const auto indexed = copy->_nodeIndex.find(entry.first);
        if (indexed != copy->_nodeIndex.end())
            entry.second = indexed->second;
        else
            entry.second->SetParent(copy.get());
        // A mesh node of the hierarchy keeps its hierarchy parent, so that its world transform
        // follows the same chain as in the model it was cloned from.
        if (entry.second->GetType() != NODE_TYPE_MESH)
            continue;
        for (const auto& mesh : static_cast<MeshNode*>(entry.second.get())->GetMeshes())
        {
            auto* skinned = dynamic_cast<SkinnedMesh*>(mesh.get());
            if (!skinned)
                continue;
            for (const auto& bone : skinned->GetBones())
            {
                if (!bone->GetNode())
                    continue;
                // The bone's present node only supplies the name. If the clone has no such node,
                // the bone is unbound instead of staying tied to the original's node.
                const auto node = copy->_nodeIndex.find(bone->GetNode()->GetName());
                bone->SetNode(node != copy->_nodeIndex.end() ? node->second.get() : nullptr);
            }
        }
    }

    for (auto& entry : copy->_animations)
    {
        if (!entry.second)
            continue;
        AnimationPtr animation = entry.second->Clone();
        // Channels are keyed by node pointer, so they are gathered in a new map under the clone's
        // nodes.
        AnimationChannelMap rebound;
        for (const auto& channel : animation->GetChannels())
        {
            // A channel whose node the clone lacks is dropped: it must not move the original's node.
            const auto node = channel.first ? copy->_nodeIndex.find(channel.first->GetName()) : copy->_nodeIndex.end();
            if (node != copy->_nodeIndex.end())
                rebound.emplace(node->second.get(), channel.second);
        }
        animation->GetChannels() = rebound;
        entry.second = animation;
    }
    return copy;
}

int ModelNode::GetKind() const
{
    return NODE_KIND_MODEL;
}

// A null root gives false too. Neither the root's parent nor the index is updated here.
bool ModelNode::AddRoot(const SceneNodePtr& root)
{
    return root && _roots.emplace(root->GetName(), root).second;
}

void ModelNode::RebuildIndex()
{
    _nodeIndex.clear();
    for (const auto& entry : _roots)
        IndexSubtree(entry.second, _nodeIndex);
    // These raw pointers live only as long as the index holds the nodes, so both are refilled
    // together.
    _indexedNodes.clear();
    for (const auto& entry : _nodeIndex)
        _indexedNodes.push_back(entry.second.get());
    _nodeList.clear();
    for (const auto& entry : _roots)
        ListSubtree(entry.second, _nodeList);
}

SceneNodePtr ModelNode::GetNodeByName(const std::string& name) const
{
    const auto found = _nodeIndex.find(name);
    return found != _nodeIndex.end() ? found->second : SceneNodePtr();
}

void ModelNode::AddAnimation(const AnimationPtr& animation)
{
    if (animation)
        _animations[animation->GetName()] = animation;
}

void ModelNode::Update(float dt)
{
    ResetCurrentTransform();
    // Animations add to the current transforms; without this reset each frame's changes would pile
    // up on the last.
    for (SceneNode* node : _indexedNodes)
        node->ResetCurrentTransform();
    for (const auto& entry : _animations)
    {
        if (entry.second)
            entry.second->Update(dt);
    }
    // Set before the walk below, because nodes whose parent is the model multiply by this matrix.
    // Pre-order then ensures that each parent is done before its children.
    _worldTransform = _currentTransform;
    for (const auto& node : _nodeList)
        node->UpdateWorldTransform();
    for (const auto& entry : _children)
        _boundingBox.Extend(entry.second->GetBoundingBox());
}

void ModelNode::Draw()
{
    if (_isShowingBoundingBox)
        DrawBoundingBox();
}

void ModelNode::DrawBoundingBox()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || _boundingBox.IsEmpty())
        return;
    // The box is drawn without a shader program; the one bound here is put back at the end.
    Render::ShaderProgram* shader = device->GetCurrentShader();
    if (shader)
        device->SetShader(nullptr);
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PushMatrix();
    device->SetMatrix(_worldTransform);
    const bool wasLighting = device->IsLightingEnabled();
    device->SetLightingEnabled(false);
    // Asked before the unbinding, which leaves no texture or target current to ask for afterwards.
    const bool wasTextured = device->GetCurrentTexture() != nullptr || device->GetCurrentTargetTexture() != nullptr;
    device->UnbindTextures(false);
    Render::BeginColor(Color(255, 0, 0, 255));

    const math::Vector3& a = _boundingBox.min;
    const math::Vector3& b = _boundingBox.max;
    const math::Vector3 corners[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                                      {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
    // Corners 0 to 3 lie at the minimum z and 4 to 7 at the maximum. The first eight edges outline
    // those two faces and the last four join them: {1, 5} runs along z at maximum x and minimum y.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : edges)
        device->DrawLine(corners[edge[0]], corners[edge[1]]);

    Render::EndColor();
    // The current texture or target goes back on stage 0 for the draws after the box.
    if (wasTextured)
        device->UnbindTextures(true);
    device->SetLightingEnabled(wasLighting);
    device->PopMatrix();
    if (shader)
        device->SetShader(shader);
}

bool ModelNode::HitTestExact(const IPoint& point)
{
    if (!Render::device || !HitTest(point))
        return false;
    math::Vector3 origin, direction;
    // Only view and projection are passed, so the ray is in world space as Pick expects, whereas
    // HitTest works in the model's own space.
    ScreenRay(point, Render::device->GetViewProjectionMatrix(), origin, direction);
    for (const auto& entry : _children)
    {
        if (entry.second->Pick(origin, direction))
            return true;
    }
    return false;
}

} // namespace SceneGraph
