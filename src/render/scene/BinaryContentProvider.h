#pragma once

#include "render/scene/ContentProvider.h"
#include "render/scene/Mesh.h"
#include "render/scene/ModelBuilder.h"

#include <cstdio>
#include <map>
#include <memory>

namespace SceneGraph
{

// Reads the binary form of a model (".bin", version 1, little-endian, read field by field). A file
// that ends early reads its missing fields as their defaults; counts larger than the rest of the
// file could hold are cut to it, with a log line.
class BinaryContentProvider final : public ContentProvider
{
  public:
    BinaryContentProvider();
    ~BinaryContentProvider() override;

    // Empty when the file cannot be opened or its version is not 1.
    ModelNodePtr Load(const std::string& path) override;

  private:
    int ReadInt(int fallback);
    float ReadFloat(float fallback);
    std::string ReadString();
    math::Matrix4 ReadMatrix();
    // Three floats x, y, z; each 0 past the end of the file.
    math::Vector3 ReadVector3();
    // A record count, cut to what the remaining bytes can hold at minimum size each.
    int ReadCount(int recordSize, const char* what);
    void ReadMaterials();
    void ReadMeshes();
    MeshPtr ReadMesh();
    void ReadNodes();
    SceneNodePtr ReadNode(SceneNode* parent);
    void ReadAnimations();
    long Remaining() const;

    std::unique_ptr<ModelBuilder> _builder;
    ModelNodePtr _model;
    std::map<std::string, MaterialPtr> _materials;
    std::map<std::string, MeshPtr> _meshes;
    std::FILE* _file = nullptr;
    long _size = 0;
    int _nodeDepth = 0;
};

} // namespace SceneGraph
