#pragma once

#include "render/scene/Mesh.h"

namespace Render
{
class ShaderProgram;
}

namespace SceneGraph
{

// A mesh whose vertices follow bones; a bone's index is its position in the bone list. Exact
// picking tests the deformed triangles. Only the GPU and software forms are made.
class SkinnedMesh : public Mesh
{
  public:
    // (bone index, weight) pairs of one vertex.
    typedef std::vector<std::pair<int, float>> Influences;

    void AddBone(const BoneContentPtr& bone) { _bones.push_back(bone); }
    const std::vector<BoneContentPtr>& GetBones() const { return _bones; }
    // matrix[i] = offset x node world; counts the bones whose matrix differs from the cache.
    void UpdateBoneMatrices();
    int GetChangedCount() const { return _changedCount; }
    const std::vector<Influences>& GetInfluences() const { return _influences; }

    bool Pick(const math::Vector3& origin, const math::Vector3& direction) override;

  protected:
    SkinnedMesh(int vertexCount, int faceCount, int elementSize);
    void BuildInfluences();
    // Clones the bones; buffers are made anew by the caller.
    void CopySkinnedFrom(const SkinnedMesh& other);

    std::vector<BoneContentPtr> _bones;
    std::vector<math::Matrix4> _boneMatrices;
    std::vector<math::Matrix4> _cachedBoneMatrices;
    int _changedCount = 0;
    // False until the first UpdateBoneMatrices: the first skinning always writes the buffer.
    bool _isCacheValid = false;
    std::vector<Influences> _influences;
};

// Skinned in the "SkinningDefault" vertex program (or a bound program with "mBonesArray"), four
// influences per vertex, 12 floats per bone.
class GPUSkinnedMesh final : public SkinnedMesh
{
  public:
    GPUSkinnedMesh(int vertexCount, int faceCount);

    MeshPtr Clone() const override;
    void CreateBuffers() override;
    void Draw() override;

  protected:
    bool IsSkinnedVertexKind() const override { return true; }

  private:
    Render::ShaderProgram* _skinningShader = nullptr;
    std::vector<float> _boneConstants;
    int _boneCount = 0;
};

// Skinned on the CPU into a kind-0 vertex buffer, rewritten only when a bone moved.
class SoftwareSkinnedMesh final : public SkinnedMesh
{
  public:
    SoftwareSkinnedMesh(int vertexCount, int faceCount);

    MeshPtr Clone() const override;
    void CreateBuffers() override;
    void Draw() override;
    void Skin();

  private:
    int _boneCount = 0;
};

} // namespace SceneGraph
