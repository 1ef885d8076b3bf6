/*
 * Draws and picks the meshes attached to a scene node, under the node's world transform, which
 * must be up to date before Draw. The matrix stack is restored afterwards.
 */
#include "render/scene/MeshNode.h"

#include "render/RenderDeviceInterface.h"

namespace SceneGraph
{

MeshNode::MeshNode(const std::string& name, SceneNode* parent) : SceneNode(name, parent, NODE_TYPE_MESH) {}

SceneNodePtr MeshNode::Clone() const
{
    boost::shared_ptr<MeshNode> copy(new MeshNode(*this));
    copy->CloneChildren();
    // The copy constructor only copied the pointers; without this step both nodes would share
    // meshes and their materials.
    for (auto& mesh : copy->_meshes)
        mesh = mesh->Clone();
    return copy;
}

int MeshNode::GetKind() const
{
    return NODE_KIND_MESH;
}

void MeshNode::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PushMatrix();
    device->SetMatrix(_worldTransform);
    for (const auto& mesh : _meshes)
        mesh->Draw();
    device->PopMatrix();
}

bool MeshNode::Pick(const math::Vector3& origin, const math::Vector3& direction)
{
    for (const auto& mesh : _meshes)
    {
        if (mesh->Pick(origin, direction))
            return true;
    }
    return false;
}

void MeshNode::AddMesh(const MeshPtr& mesh)
{
    // Null is dropped here because the loops above dereference unchecked. Data set on the mesh
    // later does not extend the box.
    if (!mesh)
        return;
    _meshes.push_back(mesh);
    if (mesh->GetData())
        _boundingBox.Extend(mesh->GetData()->GetBoundingBox());
}

} // namespace SceneGraph
