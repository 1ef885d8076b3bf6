/*
 * Turns content read from model files into meshes, bone bindings and checked animations. BuildMesh
 * brings counts and indices into range, logs what it drops and picks the mesh class. Bones are
 * tied to nodes in two steps: AddBinding records a node name, and BindBones looks the names up
 * once the model's nodes are in place.
 */
#include "render/scene/ModelBuilder.h"

#include "Core/Log.h"
#include "render/RenderDeviceInterface.h"
#include "render/scene/ContentProvider.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/SkinnedMesh.h"

#include <algorithm>

#include <cmath>

namespace SceneGraph
{

namespace
{
// 16-bit indices reach no further.
const int MAX_MESH_VERTICES = 65536;
} // namespace

ContentProvider::~ContentProvider() = default;

MeshPtr ModelBuilder::BuildMesh(const std::string& meshName, int vertexCount,
                                const std::vector<MeshData::Vertex>& vertices, int faceCount,
                                const std::vector<Face>& faces, const std::vector<BoneContentPtr>& bones)
{
    const std::string what = "Model \"" + _path + "\": mesh \"" + meshName + "\"";
    if (vertexCount < 0 || vertexCount > MAX_MESH_VERTICES)
    {
        LogWarning(what + ": vertex count " + std::to_string(vertexCount) + " out of range");
        vertexCount = std::clamp(vertexCount, 0, MAX_MESH_VERTICES);
    }
    faceCount = std::max(faceCount, 0);

    // Faces may only use vertices that are both declared and present: with 100 declared and 90
    // read, index 95 is out of range.
    const int limit = std::min(vertexCount, int(vertices.size()));
    auto data = boost::shared_ptr<MeshData>(new MeshData(int(vertices.size()), 3 * int(faces.size())));
    for (const auto& vertex : vertices)
        data->AddVertex(vertex);
    int kept = 0, dropped = 0;
    for (const Face& face : faces)
    {
        // Masked as AddIndex does, so the test sees the value that is stored. A bad face is
        // dropped whole, which keeps the indices in threes.
        const int a = face.a & 0xFFFF, b = face.b & 0xFFFF, c = face.c & 0xFFFF;
        if (a >= limit || b >= limit || c >= limit)
        {
            ++dropped;
            continue;
        }
        data->AddIndex(a);
        data->AddIndex(b);
        data->AddIndex(c);
        ++kept;
    }
    if (dropped > 0)
        LogWarning(what + ": " + std::to_string(dropped) + " faces with a vertex index out of range skipped");
    // The index buffer is sized from this count, so it must not exceed the faces stored: 12
    // declared with 11 kept gives 11.
    faceCount = std::min(faceCount, kept);

    // Only counts for the log; the weights stay in the bones. The bones themselves must not be
    // null.
    int badWeights = 0;
    for (const auto& bone : bones)
    {
        for (const auto& weight : bone->GetWeights())
        {
            if (weight.first < 0 || weight.first >= vertexCount)
                ++badWeights;
        }
    }
    if (badWeights > 0)
        LogWarning(what + ": " + std::to_string(badWeights) + " bone weights of missing vertices ignored");

    MeshPtr mesh;
    const int boneCount = int(bones.size());
    if (boneCount > 0)
    {
        boost::shared_ptr<SkinnedMesh> skinned;
        // Without a device, or with more bones than it can skin, the software mesh is used.
        if (Render::device && Render::device->CanSkin(boneCount))
            skinned.reset(new GPUSkinnedMesh(vertexCount, faceCount));
        else
            skinned.reset(new SoftwareSkinnedMesh(vertexCount, faceCount));
        for (const auto& bone : bones)
            skinned->AddBone(bone);
        mesh = skinned;
    }
    else
        mesh.reset(new Mesh(vertexCount, faceCount));
    // The data must be set first: Mesh::CreateBuffers returns at once without it.
    mesh->SetData(data);
    mesh->CreateBuffers();
    return mesh;
}

// Visits parents before children and hands over mesh nodes from any depth; node must not be null.
void ModelBuilder::AddMeshNodes(ModelNode& model, const SceneNodePtr& node)
{
    if (node->GetType() == NODE_TYPE_MESH)
        model.AddChild(node);
    for (const auto& entry : node->GetChildren())
        AddMeshNodes(model, entry.second);
}

void ModelBuilder::AddBinding(const std::string& nodeName, const BoneContentPtr& bone)
{
    _bindings.emplace_back(nodeName, bone);
}

void ModelBuilder::BindBones(const ModelNode& model)
{
    for (const auto& binding : _bindings)
    {
        SceneNodePtr node = model.GetNodeByName(binding.first);
        if (!node)
            LogWarning("Model \"" + _path + "\": bone node \"" + binding.first +
                       "\" not found; its vertices stay in place");
        // The bone keeps a bare pointer, valid only while the node lives. A null one makes
        // GetSkinMatrix return the identity.
        binding.second->SetNode(node.get());
    }
}

// GetEndTime is 0 for a duration or tick rate that is not positive and for a quotient that is not
// finite, so one test covers them.
bool ModelBuilder::CheckAnimation(const KeyFramedAnimation& animation) const
{
    if (animation.GetEndTime() > 0.0f)
        return true;
    LogWarning("Model \"" + _path + "\": animation \"" + animation.GetName() + "\" has no positive duration; skipped");
    return false;
}

} // namespace SceneGraph
