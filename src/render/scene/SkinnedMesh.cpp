/*
 * Deforms meshes by weighted bone matrices, either in a vertex program or on the CPU, and picks
 * against the deformed triangles. CopySkinnedFrom gives a clone its data and bones, and
 * CreateBuffers must follow, since it sizes the bone arrays and turns the bones' weight lists into
 * influences per vertex. The GPU mesh fills its vertex buffer once and sends bone matrices at each
 * draw, while the software mesh rewrites its buffer when a bone has moved. Skin matrices lead
 * straight to world space, so both draw with an identity world matrix.
 */
#include "render/scene/SkinnedMesh.h"

#include "Core/math/RayTests.h"
#include "render/RenderDeviceInterface.h"
#include "render/scene/SceneResources.h"

#include <algorithm>

#include <cstring>

namespace SceneGraph
{

namespace
{
math::Matrix4 ZeroMatrix()
{
    return math::Matrix4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Sums the bone matrices scaled by their weights, for example 0.75 * A + 0.25 * B. The sum has to
// start at zero, as an identity start would add an unweighted share. Weights are not normalised
// here, and a vertex without influences gets the zero matrix. The matrices must be in the order of
// the bones, because influences refer to them by index.
math::Matrix4 BlendMatrix(const SkinnedMesh::Influences& influences, const std::vector<math::Matrix4>& matrices)
{
    math::Matrix4 blend = ZeroMatrix();
    for (const auto& influence : influences)
        blend += matrices[size_t(influence.first)].Scaled(influence.second);
    return blend;
}

// The 52-byte vertex of kind 2: position, four weights, four bone-index bytes, normal, uv.
struct BlendVertex
{
    math::Vector3 position;
    float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint8_t indices[4] = {0, 0, 0, 0};
    math::Vector3 normal;
    float tu = 0.0f;
    float tv = 0.0f;
};
static_assert(sizeof(BlendVertex) == 52, "blend vertices must match XYZB5 | LASTBETA_UBYTE4 | NORMAL | TEX1");
} // namespace

SkinnedMesh::SkinnedMesh(int vertexCount, int faceCount, int elementSize) : Mesh(vertexCount, faceCount)
{
    _elementSize = elementSize;
}

// Counts the bones whose matrix differs from the cached one, so that Skin can leave the vertex
// buffer alone when nothing moved. With an invalid cache every bone counts as changed, which
// forces the first fill.
void SkinnedMesh::UpdateBoneMatrices()
{
    _changedCount = 0;
    _boneMatrices.resize(_bones.size());
    _cachedBoneMatrices.resize(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i)
    {
        _boneMatrices[i] = _bones[i]->GetSkinMatrix();
        if (!_isCacheValid || _boneMatrices[i] != _cachedBoneMatrices[i])
        {
            ++_changedCount;
            _cachedBoneMatrices[i] = _boneMatrices[i];
        }
    }
    _isCacheValid = true;
}

// Turns the weights round from per bone to per vertex: if bone 2 lists vertex 7 with 0.5, entry 7
// receives the pair (2, 0.5). Bones are walked in order, so each vertex's influences are sorted by
// bone index.
void SkinnedMesh::BuildInfluences()
{
    _influences.assign(size_t(_vertexCount), Influences());
    for (size_t b = 0; b < _bones.size(); ++b)
    {
        for (const auto& weight : _bones[b]->GetWeights())
        {
            // Indices come from files: negative ones are ignored like those past the end.
            if (weight.first < 0 || weight.first >= _vertexCount)
                continue;
            _influences[size_t(weight.first)].emplace_back(int(b), weight.second);
        }
    }
}

// The mesh data is shared, while material and bones are cloned. Bones are appended, so this
// belongs on a newly made mesh. ModelNode::CloneModel later points the cloned bones at the cloned
// nodes.
void SkinnedMesh::CopySkinnedFrom(const SkinnedMesh& other)
{
    _data = other._data;
    if (other._material)
        _material = other._material->Clone();
    _bones.reserve(other._bones.size());
    for (const auto& bone : other._bones)
        _bones.push_back(bone->Clone());
}

// Skins all vertices afresh from the bones' present matrices, so the result does not depend on an
// earlier Draw. The ray is in world space, like the skinned points. It stops at the first triangle
// hit, which need not be the nearest.
bool SkinnedMesh::Pick(const math::Vector3& origin, const math::Vector3& direction)
{
    if (!_data)
        return false;
    std::vector<math::Matrix4> matrices;
    matrices.reserve(_bones.size());
    for (const auto& bone : _bones)
        matrices.push_back(bone->GetSkinMatrix());

    const auto& vertices = _data->GetVertices();
    std::vector<math::Vector3> points(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        // Influences exist only once CreateBuffers has built them; vertices without an entry fall
        // back to the zero matrix.
        const math::Matrix4 blend = i < _influences.size() ? BlendMatrix(_influences[i], matrices) : ZeroMatrix();
        points[i] = vertices[i].position.Transform(blend);
    }

    const auto& indices = _data->GetIndices();
    // Writing k + 2 on the left skips an incomplete last triple and avoids the wrap-around that
    // size() - 2 would have on an empty list. With 7 indices, k takes 0 and 3.
    for (size_t k = 0; k + 2 < indices.size(); k += 3)
    {
        const size_t a = indices[k], b = indices[k + 1], c = indices[k + 2];
        if (a >= points.size() || b >= points.size() || c >= points.size())
            continue;
        if (RayIntersectsTriangle(origin, direction, points[a], points[b], points[c]))
            return true;
    }
    return false;
}

GPUSkinnedMesh::GPUSkinnedMesh(int vertexCount, int faceCount) : SkinnedMesh(vertexCount, faceCount, 52)
{
    SceneResources& resources = GetSceneResources();
    if (resources.HasShader(SKINNING_SHADER_NAME))
        _skinningShader = resources.GetShader(SKINNING_SHADER_NAME);
}

MeshPtr GPUSkinnedMesh::Clone() const
{
    boost::shared_ptr<GPUSkinnedMesh> copy(new GPUSkinnedMesh(_vertexCount, _faceCount));
    copy->CopySkinnedFrom(*this);
    copy->_skinningShader = _skinningShader;
    // Has to come after the copy, because it reads the data and the bones. The clone gets a vertex
    // buffer of its own.
    copy->CreateBuffers();
    return copy;
}

void GPUSkinnedMesh::CreateBuffers()
{
    _boneCount = int(_bones.size());
    // Twelve floats per bone, the three matrix columns that Draw uploads. They are sized even
    // without a device.
    _boneConstants.assign(size_t(_boneCount) * 12, 0.0f);
    if (!_data || !Render::device)
        return;
    BuildInfluences();
    if (!_vertexBuffer)
    {
        _vertexBuffer = Render::device->CreateMeshVertexBuffer(VERTEX_KIND_BLEND4, _elementSize, _vertexCount);
        if (_vertexBuffer)
        {
            if (void* memory = _vertexBuffer->Lock())
            {
                const auto& vertices = _data->GetVertices();
                const size_t count = std::min(vertices.size(), size_t(_vertexBuffer->GetCount()));
                auto* out = static_cast<uint8_t*>(memory);
                // Positions and normals are stored undeformed, as the vertex program does the
                // blending, so this fill is not repeated when bones move.
                for (size_t i = 0; i < count; ++i)
                {
                    BlendVertex v;
                    v.position = vertices[i].position;
                    const Influences& influences = _influences[i];
                    // The vertex layout has room for four influences. A vertex with more keeps the
                    // first four in bone order, and unused slots stay at weight zero.
                    for (size_t j = 0; j < std::min<size_t>(4, influences.size()); ++j)
                    {
                        v.indices[j] = uint8_t(influences[j].first);
                        v.weights[j] = influences[j].second;
                    }
                    v.normal = vertices[i].normal;
                    v.tu = vertices[i].tu;
                    v.tv = 1.0f - vertices[i].tv;
                    std::memcpy(out + i * sizeof(BlendVertex), &v, sizeof(v));
                }
                _vertexBuffer->Unlock();
            }
        }
    }
    CreateIndexBuffer();
}

void GPUSkinnedMesh::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    // The constants were sized for the bone count at CreateBuffers, so the smaller number keeps
    // both arrays in range.
    const int boneCount = std::min(_boneCount, int(_bones.size()));
    for (int i = 0; i < boneCount; ++i)
    {
        const math::Matrix4 m = _bones[size_t(i)]->GetSkinMatrix();
        // Bone i starts at float 12 * i. Within its block, column 0 and row 3 put m[12], the x
        // translation, at position 3. The fourth column is left out, as it is constant for an
        // affine matrix.
        float* block = &_boneConstants[size_t(i) * 12];
        // Three columns of the matrix, four floats each.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 4; ++row)
                block[column * 4 + row] = m.m[row * 4 + column];
    }

    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PushMatrix();
    device->SetMatrix(math::Matrix4());

    SceneResources& resources = GetSceneResources();
    Render::ShaderProgram* bound = device->GetCurrentShader();
    if (Render::ShaderProgram* setAside = TakeSetAsideSkinningProgram())
    {
        // A program that was set aside returns only if nothing else is bound. It then counts as
        // the bound one and stays bound after this draw.
        if (!bound)
        {
            device->SetShader(setAside);
            bound = setAside;
        }
    }
    Render::ShaderProgram* used = bound;
    // A bound program without the bone array cannot skin, so the default skinning program stands
    // in for this draw. If that is null, the mesh is drawn with no program.
    if (!bound || !resources.HasVertexParameter(bound, "mBonesArray"))
    {
        used = _skinningShader;
        device->SetShader(used);
    }
    if (used)
    {
        // Each constant is set only if the program has it, so programs with fewer parameters work
        // too. View and projection suffice without a world matrix, since the bones already lead to
        // world space.
        if (resources.HasVertexParameter(used, "mViewProj"))
        {
            const math::Matrix4 viewProj = device->GetViewProjectionMatrix();
            resources.SetVertexParameter(used, "mViewProj", viewProj.m, 16);
        }
        if (resources.HasVertexParameter(used, "mBonesArray"))
            resources.SetVertexParameter(used, "mBonesArray", _boneConstants.data(), 12 * boneCount);
        // Lit as fixed function lights, or unlit (the texture) as the game draws its models.
        if (resources.HasVertexParameter(used, "mLighting"))
        {
            const float lighting[4] = {device->IsLightingEnabled() ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
            resources.SetVertexParameter(used, "mLighting", lighting, 4);
        }
    }

    DrawBuffers();

    if (used != bound)
    {
        device->SetShader(nullptr);
        if (bound)
            device->SetShader(bound);
    }
    // The mode is selected again so that the pop acts on the world matrix whatever mode the
    // drawing left.
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PopMatrix();
}

SoftwareSkinnedMesh::SoftwareSkinnedMesh(int vertexCount, int faceCount) : SkinnedMesh(vertexCount, faceCount, 32) {}

MeshPtr SoftwareSkinnedMesh::Clone() const
{
    boost::shared_ptr<SoftwareSkinnedMesh> copy(new SoftwareSkinnedMesh(_vertexCount, _faceCount));
    copy->CopySkinnedFrom(*this);
    copy->CreateBuffers();
    return copy;
}

void SoftwareSkinnedMesh::CreateBuffers()
{
    _boneCount = int(_bones.size());
    _boneMatrices.assign(_bones.size(), math::Matrix4());
    _cachedBoneMatrices.assign(_bones.size(), math::Matrix4());
    // The vertex buffer is created without content; the invalid cache makes the first Skin fill
    // it.
    _isCacheValid = false;
    if (!_data || !Render::device)
        return;
    BuildInfluences();
    if (!_vertexBuffer)
        _vertexBuffer = Render::device->CreateMeshVertexBuffer(VERTEX_KIND_MESH, _elementSize, _vertexCount);
    CreateIndexBuffer();
}

void SoftwareSkinnedMesh::Skin()
{
    UpdateBoneMatrices();
    // One moved bone is enough to skin the whole mesh again; with none moved, the buffer still
    // holds the right vertices.
    if (_changedCount == 0 || !_vertexBuffer || !_data)
        return;
    void* memory = _vertexBuffer->Lock();
    if (!memory)
        return;
    const auto& vertices = _data->GetVertices();
    const size_t count = std::min({vertices.size(), size_t(_vertexBuffer->GetCount()), _influences.size()});
    auto* out = static_cast<MeshData::Vertex*>(memory);
    for (size_t i = 0; i < count; ++i)
    {
        const math::Matrix4 blend = BlendMatrix(_influences[i], _boneMatrices);
        // Each pass starts from the stored vertex, not from the last result, so rounding errors do
        // not build up. The copy also carries over the fields that skinning leaves unchanged.
        MeshData::Vertex v = vertices[i];
        v.position = vertices[i].position.Transform(blend);
        v.normal = vertices[i].normal.TransformNormal(blend);
        // Blended or scaled matrices change a normal's length, so it is brought back to one.
        v.normal.Normalize();
        out[i] = v;
    }
    _vertexBuffer->Unlock();
}

void SoftwareSkinnedMesh::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    // Skinning comes first, so that the buffer drawn below matches the bones' present pose.
    Skin();
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PushMatrix();
    device->SetMatrix(math::Matrix4());
    DrawBuffers();
    device->SetMatrixMode(Render::MATRIX_WORLD);
    device->PopMatrix();
}

} // namespace SceneGraph
