#pragma once

#include "Core/math/Matrix4.h"
#include "render/scene/BoundingBox.h"
#include "render/scene/DeviceBuffer.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace Render
{
class ShaderProgram;
class Texture;
} // namespace Render

namespace SceneGraph
{

class SceneNode;

// Vertices and triangles of a mesh in CPU memory; shared by the clones of a mesh.
class MeshData
{
  public:
    // The layout copied into vertex buffers of kind 0.
    struct Vertex
    {
        math::Vector3 position;
        math::Vector3 normal;
        float tu = 0.0f;
        float tv = 0.0f;
    };

    MeshData(int vertexCapacity, int indexCapacity);

    void AddVertex(const Vertex& vertex);
    // Keeps the low 16 bits.
    void AddIndex(int index);
    const std::vector<Vertex>& GetVertices() const { return _vertices; }
    const std::vector<uint16_t>& GetIndices() const { return _indices; }
    const BoundingBox& GetBoundingBox() const { return _boundingBox; }

  private:
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    BoundingBox _boundingBox;
};
typedef boost::shared_ptr<MeshData> MeshDataPtr;

static_assert(sizeof(MeshData::Vertex) == 32, "mesh vertices are copied as 32-byte records");

// Four floats r, g, b, a.
struct MaterialColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    MaterialColor() = default;
    MaterialColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const MaterialColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

class Material;
typedef boost::shared_ptr<Material> MaterialPtr;

// Fixed-function material of a mesh; each mesh clone holds its own copy, all copies share the texture.
class Material
{
  public:
    Material();
    virtual ~Material();

    virtual MaterialPtr Clone() const;

    void SetAmbient(const MaterialColor& c) { _ambient = c; }
    const MaterialColor& GetAmbient() const { return _ambient; }
    void SetDiffuse(const MaterialColor& c) { _diffuse = c; }
    const MaterialColor& GetDiffuse() const { return _diffuse; }
    void SetSpecular(const MaterialColor& c) { _specular = c; }
    const MaterialColor& GetSpecular() const { return _specular; }
    void SetEmissive(const MaterialColor& c) { _emissive = c; }
    const MaterialColor& GetEmissive() const { return _emissive; }
    void SetPower(float power) { _power = power; }
    float GetPower() const { return _power; }
    const boost::shared_ptr<Render::Texture>& GetTexture() const { return _texture; }
    void SetTexture(const boost::shared_ptr<Render::Texture>& texture) { _texture = texture; }

  private:
    MaterialColor _ambient;
    MaterialColor _diffuse;
    MaterialColor _specular;
    MaterialColor _emissive;
    float _power;
    boost::shared_ptr<Render::Texture> _texture;
};

// Deleter of shared pointers that do not own: textures the registry keeps.
struct null_deleter
{
    void operator()(const void*) const {}
};

class BoneContent;
typedef boost::shared_ptr<BoneContent> BoneContentPtr;

// A bone of a skinned mesh: the scene node whose world transform drives it, and the offset matrix
// and weights shared by all clones of the bone.
class BoneContent
{
  public:
    struct Content
    {
        math::Matrix4 offsetMatrix;
        std::vector<std::pair<int, float>> weights;
    };

    explicit BoneContent(const math::Matrix4& offsetMatrix);
    virtual ~BoneContent();

    // Same node, same shared content.
    virtual BoneContentPtr Clone() const;

    // Not owning; null while the bone is not bound to a node of its model.
    void SetNode(SceneNode* node) { _node = node; }
    SceneNode* GetNode() const { return _node; }
    const math::Matrix4& GetOffsetMatrix() const { return _content->offsetMatrix; }
    const std::vector<std::pair<int, float>>& GetWeights() const { return _content->weights; }
    void AddWeight(int vertex, float weight) { _content->weights.emplace_back(vertex, weight); }
    // offset x node world; the identity for a bone without a node, which leaves its vertices in place.
    math::Matrix4 GetSkinMatrix() const;

  private:
    BoneContent(SceneNode* node, const boost::shared_ptr<Content>& content);

    SceneNode* _node = nullptr;
    boost::shared_ptr<Content> _content;
};

class Mesh;
typedef boost::shared_ptr<Mesh> MeshPtr;

// Triangles of a mesh node, copied once into device buffers and drawn as an indexed triangle list.
// The caller has set the world matrix. Main thread.
class Mesh
{
  public:
    Mesh(int vertexCount, int faceCount);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    virtual ~Mesh();

    // Shares buffers and data, clones the material.
    virtual MeshPtr Clone() const;
    virtual void CreateBuffers();
    virtual void Draw();
    // Origin and direction in world space; rigid meshes answer false.
    virtual bool Pick(const math::Vector3& origin, const math::Vector3& direction);

    void SetData(const MeshDataPtr& data) { _data = data; }
    const MeshDataPtr& GetData() const { return _data; }
    void SetMaterial(const MaterialPtr& material) { _material = material; }
    const MaterialPtr& GetMaterial() const { return _material; }
    int GetElementSize() const { return _elementSize; }
    int GetVertexCount() const { return _vertexCount; }
    int GetFaceCount() const { return _faceCount; }
    const boost::shared_ptr<VertexBufferD3D9>& GetVertexBuffer() const { return _vertexBuffer; }
    const boost::shared_ptr<IndexBufferD3D9>& GetIndexBuffer() const { return _indexBuffer; }

  protected:
    // Material (or the pick pass's unlit state), colour factor, "mModelViewProj", then the draw.
    void DrawBuffers();
    // True for vertices with bone weights and indices, which a skinning program reads.
    virtual bool IsSkinnedVertexKind() const { return false; }
    void CreateIndexBuffer();

    int _elementSize;
    int _vertexCount;
    int _faceCount;
    boost::shared_ptr<VertexBufferD3D9> _vertexBuffer;
    boost::shared_ptr<IndexBufferD3D9> _indexBuffer;
    MaterialPtr _material;
    MeshDataPtr _data;
};

// The skinning program a plain mesh of a model unbound to draw by fixed function: the model's next
// skinned mesh binds it again, and so does the model's draw when it ends. Taking it clears it.
Render::ShaderProgram* TakeSetAsideSkinningProgram();

} // namespace SceneGraph
