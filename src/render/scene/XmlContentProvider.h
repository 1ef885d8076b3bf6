#pragma once

#include "Core/math/Matrix4.h"
#include "render/scene/ContentProvider.h"
#include "render/scene/Mesh.h"

#include <rapidxml.hpp>

namespace SceneGraph
{

class KeyFramedAnimation;
class ModelBuilder;

// Reads the XML form of a model ("model" with "node", "meshes", "materials", "animations").
class XmlContentProvider final : public ContentProvider
{
  public:
    typedef rapidxml::xml_node<char> Element;

    // Empty for a file that cannot be opened or parsed, or that has no "model" element.
    ModelNodePtr Load(const std::string& path) override;

    // "_11" ... "_44"; a missing attribute is 0. Identity for a null element.
    static math::Matrix4 ReadMatrix(const Element* element);
    // "x", "y", "z"; missing ones are 0.
    static math::Vector3 ReadVector(const Element* element);
    static math::Quaternion ReadQuaternion(const Element* element);

  private:
    ModelNodePtr ReadModel(const Element* element, ModelBuilder& builder);
    SceneNodePtr ReadNode(const Element* element, SceneNode* parent, const Element* model, ModelBuilder& builder);
    MeshPtr ReadMesh(const Element* element, const Element* model, ModelBuilder& builder);
    BoneContentPtr ReadBone(const Element* element, ModelBuilder& builder);
    MaterialPtr ReadMaterial(const Element* element);
    boost::shared_ptr<KeyFramedAnimation> ReadAnimation(const ModelNode& model, const Element* element);
    void ReadChannel(KeyFramedAnimation& animation, const ModelNode& model, const Element* element);
};

} // namespace SceneGraph
