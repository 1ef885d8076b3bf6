#pragma once

#include "render/scene/Mesh.h"
#include "render/scene/ModelNode.h"

#include <string>
#include <utility>
#include <vector>

namespace SceneGraph
{

class KeyFramedAnimation;

// What both model readers share: mesh creation and checks, the model's mesh-node children and
// binding bones to nodes. Log lines name the file.
class ModelBuilder
{
  public:
    explicit ModelBuilder(const std::string& path) : _path(path) {}

    // Vertex indices as stored (low 16 bits); faces naming a vertex past the mesh's vertices are
    // skipped and counted.
    struct Face
    {
        int a, b, c;
    };

    // The mesh for V vertices, F faces and B bones: GPU-skinned when the device can skin B bones,
    // software-skinned otherwise, plain without bones. Counts from the file are checked here:
    // the vertex count is bounded by what 16-bit indices reach, faces out of range are dropped,
    // and weights of vertices the mesh lacks are dropped; each with one log line.
    MeshPtr BuildMesh(const std::string& meshName, int vertexCount, const std::vector<MeshData::Vertex>& vertices,
                      int faceCount, const std::vector<Face>& faces, const std::vector<BoneContentPtr>& bones);
    // Every mesh node of the subtree (pre-order, children by name) becomes a child of the model.
    static void AddMeshNodes(ModelNode& model, const SceneNodePtr& node);
    void AddBinding(const std::string& nodeName, const BoneContentPtr& bone);
    // Binds each recorded bone to the model's node of its name; a missing node is logged.
    void BindBones(const ModelNode& model);
    // False, with a log line, for an animation that could never play (no positive duration).
    bool CheckAnimation(const KeyFramedAnimation& animation) const;
    const std::string& GetPath() const { return _path; }
    void Clear() { _bindings.clear(); }

  private:
    std::string _path;
    std::vector<std::pair<std::string, BoneContentPtr>> _bindings;
};

} // namespace SceneGraph
