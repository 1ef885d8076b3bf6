#pragma once

#include "render/scene/Mesh.h"
#include "render/scene/SceneNode.h"

#include <vector>

namespace SceneGraph
{

// A node carrying meshes; drawn under its world transform.
class MeshNode final : public SceneNode
{
  public:
    MeshNode(const std::string& name, SceneNode* parent);

    SceneNodePtr Clone() const override;
    int GetKind() const override;
    void Draw() override;
    // The first mesh that answers true.
    bool Pick(const math::Vector3& origin, const math::Vector3& direction) override;

    // Appends the mesh and extends the node's box by the mesh's data box.
    void AddMesh(const MeshPtr& mesh);
    const std::vector<MeshPtr>& GetMeshes() const { return _meshes; }

  private:
    MeshNode(const MeshNode& other) = default;

    std::vector<MeshPtr> _meshes;
};

} // namespace SceneGraph
