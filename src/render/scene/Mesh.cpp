/*
 * Holds mesh geometry, materials and bones, and draws meshes from device buffers. MeshData
 * collects vertices and indices in memory, CreateBuffers copies them to the device once, and
 * DrawBuffers sets material and shader state before the draw call. Clones share data and buffers
 * but get their own material. A skinning program unbound for a plain mesh waits in one file-wide
 * variable until TakeSetAsideSkinningProgram fetches it.
 */
#include "render/scene/Mesh.h"

#include "render/RenderDeviceInterface.h"
#include "render/scene/SceneNode.h"
#include "render/scene/SceneResources.h"

#include <algorithm>

#include <cstring>

namespace SceneGraph
{
namespace
{
Render::ShaderProgram* setAsideSkinningProgram = nullptr;
} // namespace

// The capacities are only hints: a larger mesh still fits, as the vectors grow, and a negative
// count reserves nothing.
MeshData::MeshData(int vertexCapacity, int indexCapacity)
{
    // Capacities come from files: reserve only what a sound file could hold.
    _vertices.reserve(size_t(std::clamp(vertexCapacity, 0, 65536)));
    _indices.reserve(size_t(std::clamp(indexCapacity, 0, 3 * 65536)));
}

// The box grows with the vertices, so add them before MeshNode::AddMesh reads it.
void MeshData::AddVertex(const Vertex& vertex)
{
    _vertices.push_back(vertex);
    _boundingBox.Extend(vertex.position);
}

void MeshData::AddIndex(int index)
{
    // 65537 is stored as 1 and -1 as 65535.
    _indices.push_back(uint16_t(unsigned(index) & 0xFFFFu));
}

Material::Material()
    : _ambient(0.2f, 0.2f, 0.2f, 1.0f), _diffuse(1.0f, 1.0f, 1.0f, 1.0f), _specular(0.0f, 0.0f, 0.0f, 1.0f),
      _emissive(0.0f, 0.0f, 0.0f, 1.0f), _power(0.0f)
{
}

Material::~Material() = default;

MaterialPtr Material::Clone() const
{
    return MaterialPtr(new Material(*this));
}

BoneContent::BoneContent(const math::Matrix4& offsetMatrix) : _content(new Content)
{
    _content->offsetMatrix = offsetMatrix;
}

BoneContent::BoneContent(SceneNode* node, const boost::shared_ptr<Content>& content) : _node(node), _content(content) {}

BoneContent::~BoneContent() = default;

// The clone points at the source's node until SetNode gives it another, and a weight added through
// either shows in both.
BoneContentPtr BoneContent::Clone() const
{
    return BoneContentPtr(new BoneContent(_node, _content));
}

math::Matrix4 BoneContent::GetSkinMatrix() const
{
    // With row vectors the offset applies first, then the node's world transform.
    return _node ? _content->offsetMatrix * _node->GetWorldTransform() : math::Matrix4();
}

Mesh::Mesh(int vertexCount, int faceCount)
    : _elementSize(32), _vertexCount(std::max(vertexCount, 0)), _faceCount(std::max(faceCount, 0))
{
}

Mesh::~Mesh() = default;

MeshPtr Mesh::Clone() const
{
    MeshPtr copy(new Mesh(_vertexCount, _faceCount));
    copy->_vertexBuffer = _vertexBuffer;
    copy->_indexBuffer = _indexBuffer;
    copy->_data = _data;
    if (_material)
        copy->_material = _material->Clone();
    return copy;
}

void Mesh::CreateIndexBuffer()
{
    if (_indexBuffer || !_data || !Render::device)
        return;
    _indexBuffer = Render::device->CreateMeshIndexBuffer(false, 3 * _faceCount);
    if (!_indexBuffer)
        return;
    if (void* memory = _indexBuffer->Lock())
    {
        const auto& indices = _data->GetIndices();
        // The data may hold more than the buffer: with 8 faces declared and 10 stored, only 24 of
        // the 30 indices fit.
        const size_t count = std::min(indices.size(), size_t(_indexBuffer->GetCount()));
        // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
        if (count > 0)
            std::memcpy(memory, indices.data(), count * sizeof(uint16_t));
        _indexBuffer->Unlock();
    }
}

void Mesh::CreateBuffers()
{
    if (!_data || !Render::device)
        return;
    // Each buffer is checked on its own, so a repeated call creates only what is absent, and a
    // clone that shares both buffers creates nothing.
    if (!_vertexBuffer)
    {
        _vertexBuffer = Render::device->CreateMeshVertexBuffer(VERTEX_KIND_MESH, _elementSize, _vertexCount);
        if (_vertexBuffer)
        {
            if (void* memory = _vertexBuffer->Lock())
            {
                const auto& vertices = _data->GetVertices();
                const size_t count = std::min(vertices.size(), size_t(_vertexBuffer->GetCount()));
                if (count > 0)
                    std::memcpy(memory, vertices.data(), count * sizeof(MeshData::Vertex));
                _vertexBuffer->Unlock();
            }
        }
    }
    CreateIndexBuffer();
}

void Mesh::DrawBuffers()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || !_vertexBuffer || !_indexBuffer || _indexBuffer->GetCount() < 3 || _vertexBuffer->GetCount() == 0)
        return;
    if (device->IsColorPicking())
        device->SetLightingEnabled(false);
    else if (_material)
        device->ApplyMaterial(_material);
    device->ApplyColorFactor();
    Render::ShaderProgram* shader = device->GetCurrentShader();
    SceneResources& resources = GetSceneResources();
    // A skinning program (a fish's fog program, bound for the whole model) reads bone weights and
    // indices that a plain mesh's vertices do not have: the model's unskinned parts (fins, eyes,
    // lips) draw by fixed function meanwhile, under the fog the item set for the device. The
    // program stays set aside over the following plain meshes, which the device then gathers.
    if (shader && !IsSkinnedVertexKind() && resources.HasVertexParameter(shader, "mBonesArray"))
    {
        // The plain meshes that follow find no shader and skip both branches, so the stored
        // program is not overwritten.
        setAsideSkinningProgram = shader;
        device->SetShader(nullptr);
    }
    else if (shader && resources.HasVertexParameter(shader, "mModelViewProj"))
    {
        // The program gets its matrix as a parameter, computed for each draw because it includes
        // the world matrix the caller has just set.
        const math::Matrix4 m = device->GetWorldViewProjectionMatrix();
        resources.SetVertexParameter(shader, "mModelViewProj", m.m, 16);
    }
    device->DrawMeshBuffers(PRIMITIVE_TRIANGLE_LIST, _vertexBuffer, _indexBuffer);
}

Render::ShaderProgram* TakeSetAsideSkinningProgram()
{
    Render::ShaderProgram* program = setAsideSkinningProgram;
    // Clearing it keeps a later model from binding this model's program; a second call in a row
    // returns null.
    setAsideSkinningProgram = nullptr;
    return program;
}

void Mesh::Draw()
{
    DrawBuffers();
}

bool Mesh::Pick(const math::Vector3&, const math::Vector3&)
{
    return false;
}

} // namespace SceneGraph
