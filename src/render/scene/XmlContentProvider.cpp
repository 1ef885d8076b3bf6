/*
 * Turns an XML model file into a tree of scene nodes with meshes, materials, bones and animations.
 * Load parses the text in a buffer it owns, and ReadModel then walks the elements recursively, so
 * element pointers are usable only while that buffer and the document live. Bones and animation
 * channels refer to nodes by name, so they are resolved after the whole node tree has been read.
 * Absent elements and attributes pass through the small accessors as null and empty text, which
 * lets the readers fall back to zeros or skip a part instead of failing.
 */
#include "render/scene/XmlContentProvider.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "platform/FileSystemPosix.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/MeshNode.h"
#include "render/scene/ModelBuilder.h"
#include "render/scene/SceneResources.h"

#include <rapidxml.hpp>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace SceneGraph
{

namespace
{
typedef XmlContentProvider::Element Element;

// Model files are a few megabytes at most; a far larger file is not read.
constexpr size_t MAX_FILE_BYTES = size_t(256) << 20;

// Accepts a null element so that lookups can be chained without checks. The returned text belongs
// to the parsed document and must be copied to outlive it.
const char* Attribute(const Element* element, const char* name)
{
    if (!element)
        return "";
    const rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
    return attribute ? attribute->value() : "";
}

// Tells an absent attribute from an empty one, which Attribute cannot: an attribute that is
// present but empty counts as present.
bool HasAttribute(const Element* element, const char* name)
{
    return element && element->first_attribute(name);
}

// Text without a leading number gives 0 and trailing text is ignored, so "12px" reads as 12.
int IntAttribute(const Element* element, const char* name)
{
    return int(std::strtol(Attribute(element, name), nullptr, 10));
}

float FloatAttribute(const Element* element, const char* name)
{
    return std::strtof(Attribute(element, name), nullptr);
}

const Element* Child(const Element* element, const char* name)
{
    return element ? element->first_node(name) : nullptr;
}

// Unlike Child, this needs a non-null element; the loops test the element before they step on.
const Element* Next(const Element* element, const char* name)
{
    return element->next_sibling(name);
}

// The first child of that name whose "id" equals the value exactly.
const Element* FindById(const Element* parent, const char* childName, const char* id)
{
    for (const Element* child = Child(parent, childName); child; child = Next(child, childName))
    {
        if (std::strcmp(Attribute(child, "id"), id) == 0)
            return child;
    }
    return nullptr;
}

// The caller supplies alpha because only the diffuse colour takes it from the file.
MaterialColor ReadColor(const Element* element, float alpha)
{
    return MaterialColor(FloatAttribute(element, "r"), FloatAttribute(element, "g"), FloatAttribute(element, "b"),
                         alpha);
}
} // namespace

math::Matrix4 XmlContentProvider::ReadMatrix(const Element* element)
{
    if (!element)
        return math::Matrix4();
    // The order of the names is the storage order: entry i is row i / 4 + 1, column i % 4 + 1, so
    // m[6] comes from "_23".
    static const char* const names[16] = {"_11", "_12", "_13", "_14", "_21", "_22", "_23", "_24",
                                          "_31", "_32", "_33", "_34", "_41", "_42", "_43", "_44"};
    math::Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = FloatAttribute(element, names[i]);
    return m;
}

math::Vector3 XmlContentProvider::ReadVector(const Element* element)
{
    return math::Vector3(FloatAttribute(element, "x"), FloatAttribute(element, "y"), FloatAttribute(element, "z"));
}

// The four components are taken as written, without normalising.
math::Quaternion XmlContentProvider::ReadQuaternion(const Element* element)
{
    return math::Quaternion(FloatAttribute(element, "x"), FloatAttribute(element, "y"), FloatAttribute(element, "z"),
                            FloatAttribute(element, "w"));
}

ModelNodePtr XmlContentProvider::Load(const std::string& path)
{
    // The file layer's checked read: a FIFO or a device in the file's place is refused at once.
    std::string text;
    std::string error;
    if (!Platform::ReadWholeRegularFile(path, text, &error, MAX_FILE_BYTES))
    {
        LogWarning("Model " + error + "; no model");
        return ModelNodePtr();
    }
    try
    {
        // rapidxml parses in place: it writes into the buffer and its nodes point there, so it
        // needs a mutable, zero-terminated copy. The buffer is declared before the document and is
        // therefore destroyed after it.
        std::vector<char> bytes(text.begin(), text.end());
        bytes.push_back('\0');
        rapidxml::xml_document<char> document;
        Xml::ParseDocument(document, bytes.data());
        const Element* model = document.first_node("model");
        if (!model)
        {
            LogWarning("Model \"" + path + "\": no \"model\" element; no model");
            return ModelNodePtr();
        }
        // One builder serves the whole load, since it gathers the bone bindings that ReadModel
        // resolves at the end.
        ModelBuilder builder(path);
        return ReadModel(model, builder);
    }
    catch (const rapidxml::parse_error& e)
    {
        // parse_error does not derive from std::runtime_error, so it needs its own handler.
        LogWarning("Model \"" + path + "\": not an XML document (" + e.what() + "); no model");
        return ModelNodePtr();
    }
    catch (const std::runtime_error& e)
    {
        // Exceptions of other kinds, such as std::bad_alloc, go on to the caller.
        LogWarning("Model \"" + path + "\": " + e.what() + "; no model");
        return ModelNodePtr();
    }
}

ModelNodePtr XmlContentProvider::ReadModel(const Element* element, ModelBuilder& builder)
{
    ModelNodePtr model(new ModelNode(Attribute(element, "name"), nullptr));
    for (const Element* child = Child(element, "node"); child; child = Next(child, "node"))
    {
        SceneNodePtr root = ReadNode(child, model.get(), element, builder);
        model->AddRoot(root);
        ModelBuilder::AddMeshNodes(*model, root);
    }
    // The order matters from here on: the index is rebuilt once all the roots are in, then bones
    // are bound, then animations look up their nodes. A bone may name a node that comes later in
    // the file than its mesh.
    model->RebuildIndex();
    builder.BindBones(*model);
    if (const Element* animations = Child(element, "animations"))
    {
        for (const Element* child = Child(animations, "animation"); child; child = Next(child, "animation"))
        {
            boost::shared_ptr<KeyFramedAnimation> animation = ReadAnimation(*model, child);
            // The check runs on an animation whose channels are complete; a rejected one is simply
            // released.
            if (builder.CheckAnimation(*animation))
                model->AddAnimation(animation);
        }
    }
    return model;
}

SceneNodePtr XmlContentProvider::ReadNode(const Element* element, SceneNode* parent, const Element* model,
                                          ModelBuilder& builder)
{
    const std::string name = Attribute(element, "name");
    SceneNodePtr node;
    // The node's type has to be chosen before it is created. One "mesh" child is enough for a
    // MeshNode, even if its reference turns out to match nothing and the node ends up without
    // meshes.
    if (Child(element, "mesh"))
    {
        boost::shared_ptr<MeshNode> meshNode(new MeshNode(name, parent));
        for (const Element* child = Child(element, "mesh"); child; child = Next(child, "mesh"))
        {
            if (MeshPtr mesh = ReadMesh(child, model, builder))
                meshNode->AddMesh(mesh);
        }
        node = meshNode;
    }
    else
        node.reset(new SceneNode(name, parent, NODE_TYPE_PLAIN));

    const math::Matrix4 m = ReadMatrix(Child(element, "matrix"));
    // Both transforms start equal, so the node stands in its rest pose. A node without a "matrix"
    // element gets the identity.
    node->SetLocalTransform(m);
    node->SetCurrentTransform(m);
    for (const Element* child = Child(element, "node"); child; child = Next(child, "node"))
        node->AddChild(ReadNode(child, node.get(), model, builder));
    return node;
}

MeshPtr XmlContentProvider::ReadMesh(const Element* element, const Element* model, ModelBuilder& builder)
{
    // A reference swaps in the shared definition, so everything below, the material included, is
    // read from there and not from the referring element. The definition is read again for every
    // reference. An unknown one gives an empty pointer, which ReadNode skips.
    if (HasAttribute(element, "ref"))
    {
        element = FindById(Child(model, "meshes"), "mesh", Attribute(element, "ref"));
        if (!element)
            return MeshPtr();
    }
    const Element* verticesElement = Child(element, "vertices");
    const Element* facesElement = Child(element, "faces");
    const int vertexCount = IntAttribute(verticesElement, "count");
    const int faceCount = IntAttribute(facesElement, "count");

    std::vector<BoneContentPtr> bones;
    const Element* bonesElement = Child(element, "bones");
    // The count acts as a switch, not a limit: with 0 or no count the bones are ignored, while
    // count="1" with three "bone" children reads all three. File order is kept because a bone's
    // index is its position in the list.
    if (IntAttribute(bonesElement, "count") > 0)
    {
        for (const Element* child = Child(bonesElement, "bone"); child; child = Next(child, "bone"))
            bones.push_back(ReadBone(child, builder));
    }

    std::vector<MeshData::Vertex> vertices;
    for (const Element* child = Child(verticesElement, "vertex"); child; child = Next(child, "vertex"))
    {
        MeshData::Vertex v;
        v.position = math::Vector3(FloatAttribute(child, "x"), FloatAttribute(child, "y"), FloatAttribute(child, "z"));
        v.normal = math::Vector3(FloatAttribute(child, "nx"), FloatAttribute(child, "ny"), FloatAttribute(child, "nz"));
        v.tu = FloatAttribute(child, "tu");
        v.tv = FloatAttribute(child, "tv");
        vertices.push_back(v);
    }
    std::vector<ModelBuilder::Face> faces;
    for (const Element* child = Child(facesElement, "face"); child; child = Next(child, "face"))
        faces.push_back({IntAttribute(child, "a"), IntAttribute(child, "b"), IntAttribute(child, "c")});

    const std::string meshName = HasAttribute(element, "id") ? Attribute(element, "id") : "";
    // The builder receives the declared counts next to the lists, as nothing here makes them
    // agree.
    MeshPtr mesh = builder.BuildMesh(meshName, vertexCount, vertices, faceCount, faces, bones);

    if (HasAttribute(element, "material"))
    {
        // An id with no match leaves the mesh with the material it was built with.
        if (const Element* material = FindById(Child(model, "materials"), "material", Attribute(element, "material")))
            mesh->SetMaterial(ReadMaterial(material));
    }
    return mesh;
}

BoneContentPtr XmlContentProvider::ReadBone(const Element* element, ModelBuilder& builder)
{
    BoneContentPtr bone(new BoneContent(ReadMatrix(Child(element, "matrix"))));
    // The node may not have been read yet, so just its name is noted with the bone, and BindBones
    // joins the two later.
    builder.AddBinding(Attribute(element, "node"), bone);
    for (const Element* child = Child(element, "weight"); child; child = Next(child, "weight"))
        bone->AddWeight(IntAttribute(child, "vertex"), FloatAttribute(child, "weight"));
    return bone;
}

MaterialPtr XmlContentProvider::ReadMaterial(const Element* element)
{
    MaterialPtr material(new Material);
    if (const Element* diffuse = Child(element, "diffuse"))
    {
        // A missing "a" reads as 0, whereas specular and emissive have a fixed alpha of 1. The
        // same colour also serves as ambient.
        const MaterialColor color = ReadColor(diffuse, FloatAttribute(diffuse, "a"));
        material->SetDiffuse(color);
        material->SetAmbient(color);
    }
    if (const Element* specular = Child(element, "specular"))
    {
        material->SetSpecular(ReadColor(specular, 1.0f));
        material->SetPower(FloatAttribute(specular, "power"));
    }
    if (const Element* emissive = Child(element, "emissive"))
        material->SetEmissive(ReadColor(emissive, 1.0f));
    const Element* texture = Child(element, "texture");
    if (HasAttribute(texture, "name"))
    {
        // The null deleter keeps the shared pointer from destroying a texture it does not own, so
        // the texture has to outlive the material.
        if (Render::Texture* found = GetSceneResources().GetTexture(Attribute(texture, "name")))
            material->SetTexture(boost::shared_ptr<Render::Texture>(found, null_deleter()));
    }
    return material;
}

boost::shared_ptr<KeyFramedAnimation> XmlContentProvider::ReadAnimation(const ModelNode& model, const Element* element)
{
    boost::shared_ptr<KeyFramedAnimation> animation(new KeyFramedAnimation(
        Attribute(element, "name"), FloatAttribute(element, "duration"), FloatAttribute(element, "ticksPerSec")));
    for (const Element* child = Child(element, "channel"); child; child = Next(child, "channel"))
        ReadChannel(*animation, model, child);
    return animation;
}

void XmlContentProvider::ReadChannel(KeyFramedAnimation& animation, const ModelNode& model, const Element* element)
{
    // A channel for an unknown node is dropped and the other channels still load.
    SceneNodePtr node = model.GetNodeByName(Attribute(element, "node"));
    if (!node)
        return;
    // The channel is given the plain address of the animation, which stays put because
    // ReadAnimation created it on the heap.
    boost::shared_ptr<KeyFramedAnimationChannel> channel(new KeyFramedAnimationChannel(node->GetName(), &animation));
    const Element* list = Child(element, "positions");
    for (const Element* key = Child(list, "position"); key; key = Next(key, "position"))
        channel->AddPositionKey(FloatAttribute(key, "time"), ReadVector(key));
    list = Child(element, "rotations");
    for (const Element* key = Child(list, "rotation"); key; key = Next(key, "rotation"))
        channel->AddRotationKey(FloatAttribute(key, "time"), ReadQuaternion(key));
    list = Child(element, "scalings");
    for (const Element* key = Child(list, "scaling"); key; key = Next(key, "scaling"))
        channel->AddScalingKey(FloatAttribute(key, "time"), ReadVector(key));
    list = Child(element, "transforms");
    for (const Element* key = Child(list, "transform"); key; key = Next(key, "transform"))
        channel->AddTransformKey(FloatAttribute(key, "time"), ReadMatrix(key));
    // Keys may stand in any order in the file, so they are sorted once all four lists are in and
    // before the animation gets the channel.
    channel->SortKeys();
    animation.AddChannel(node.get(), channel);
}

} // namespace SceneGraph
