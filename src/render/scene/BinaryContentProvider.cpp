/*
 * Builds a model from a binary file in one forward pass. Load opens the file, checks the version
 * and calls the section readers in file order: materials, meshes, nodes, animations. They share
 * the position of _file, so a field has to be read in its place even when its value is dropped.
 * Materials and meshes land in maps by name, where later sections look them up; bones wait in
 * _builder by node name until the nodes exist. The small readers turn missing bytes into defaults,
 * so a short file still runs through to the end.
 */
#include "render/scene/BinaryContentProvider.h"

#include "Core/Log.h"
#include "platform/FileSystemPosix.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/MeshNode.h"
#include "render/scene/SceneResources.h"

#include <cerrno>
#include <cstring>

namespace SceneGraph
{

namespace
{
// Smallest size of each record, for bounding counts by the rest of the file.
const int MATERIAL_BYTES = 52;
// Strings count as their 4-byte length alone. A mesh is two strings and three counts: 2 * 4 + 3 *
// 4 = 20.
const int MESH_BYTES = 20;
const int VERTEX_BYTES = 32;
const int FACE_BYTES = 12;
const int BONE_BYTES = 72;
const int WEIGHT_BYTES = 8;
const int NODE_BYTES = 76;
const int MESH_REFERENCE_BYTES = 4;
const int ANIMATION_BYTES = 16;
const int CHANNEL_BYTES = 20;
const int STRING_PIECE = 254;
// Nodes nest no deeper than this; deeper records are read as leaves' data would overflow the stack.
const int MAX_NODE_DEPTH = 256;

// Closes the file on every way out of Load.
struct FileCloser
{
    // A reference to the member pointer, so that clearing it here also keeps the provider's
    // destructor and the next Load from closing the file a second time.
    std::FILE*& file;
    ~FileCloser()
    {
        if (file)
            std::fclose(file);
        file = nullptr;
    }
};
} // namespace

BinaryContentProvider::BinaryContentProvider() = default;

BinaryContentProvider::~BinaryContentProvider()
{
    if (_file)
        std::fclose(_file);
}

long BinaryContentProvider::Remaining() const
{
    const long position = std::ftell(_file);
    return position < 0 || position > _size ? 0 : _size - position;
}

int BinaryContentProvider::ReadInt(int fallback)
{
    uint8_t b[4];
    if (std::fread(b, 1, 4, _file) != 4)
        return fallback;
    // Assembled byte by byte, so the result does not depend on the host's byte order: 2C 01 00 00
    // gives 44 + 256 = 300.
    return int(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

float BinaryContentProvider::ReadFloat(float fallback)
{
    uint8_t b[4];
    if (std::fread(b, 1, 4, _file) != 4)
        return fallback;
    const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

std::string BinaryContentProvider::ReadString()
{
    const int length = ReadInt(0);
    std::string text;
    int left = length;
    char piece[STRING_PIECE];
    while (left > 0)
    {
        // The text grows only by bytes really read, so a huge length in a short file costs no huge
        // allocation. A length of 300 is read as 254 and then 46 bytes; zero or a negative one
        // gives an empty string.
        const size_t want = size_t(std::min(left, STRING_PIECE));
        const size_t got = std::fread(piece, 1, want, _file);
        text.append(piece, got);
        if (got < want)
            break;
        left -= int(got);
    }
    return text;
}

math::Matrix4 BinaryContentProvider::ReadMatrix()
{
    uint8_t bytes[64];
    if (std::fread(bytes, 1, sizeof(bytes), _file) != sizeof(bytes))
        return math::Matrix4();
    math::Matrix4 m;
    for (int i = 0; i < 16; ++i)
    {
        const uint8_t* b = bytes + 4 * i;
        const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        std::memcpy(&m.m[i], &bits, sizeof(float));
    }
    return m;
}

math::Vector3 BinaryContentProvider::ReadVector3()
{
    math::Vector3 v;
    v.x = ReadFloat(0.0f);
    v.y = ReadFloat(0.0f);
    v.z = ReadFloat(0.0f);
    return v;
}

int BinaryContentProvider::ReadCount(int recordSize, const char* what)
{
    const int count = ReadInt(0);
    if (count <= 0)
        return 0;
    // The extra one lets a last record cut off by the end of the file still be read, with defaults
    // for what is missing. With 100 bytes left and records of 20, the limit is 6, so a count of
    // 1000 becomes 6.
    const long limit = Remaining() / recordSize + 1;
    if (long(count) > limit)
    {
        LogWarning("Model \"" + _builder->GetPath() + "\": " + what + " count " + std::to_string(count) +
                   " beyond the end of the file");
        return int(limit);
    }
    return count;
}

ModelNodePtr BinaryContentProvider::Load(const std::string& path)
{
    _builder.reset(new ModelBuilder(path));
    // Names from an earlier file must not resolve in this one, so the maps start empty.
    _materials.clear();
    _meshes.clear();
    _model.reset();
    if (_file)
        std::fclose(_file);
    // The file layer's checked open: a FIFO or a device in the file's place is refused at once.
    _file = Platform::OpenFile(path, "rb");
    FileCloser closer{_file};
    if (!_file)
    {
        // Taken at once, as building the message may change errno.
        const int reason = errno;
        LogWarning("Model \"" + path + "\": cannot be read (" +
                   (reason == EINVAL ? std::string("not a regular file") : std::string(std::strerror(reason))) +
                   "); no model");
        return ModelNodePtr();
    }
    // _size has to be known before the first ReadCount, which measures the rest of the file
    // against it.
    if (std::fseek(_file, 0, SEEK_END) != 0 || (_size = std::ftell(_file)) < 0 || std::fseek(_file, 0, SEEK_SET) != 0)
    {
        LogWarning("Model \"" + path + "\": cannot be read; no model");
        return ModelNodePtr();
    }

    const int version = ReadInt(1);
    if (version != 1)
    {
        LogWarning("Model \"" + path + "\": not a binary model file (version " + std::to_string(version) +
                   ", not 1); no model");
        return ModelNodePtr();
    }
    _model.reset(new ModelNode(ReadString(), nullptr));
    ReadMaterials();
    ReadMeshes();
    ReadNodes();
    _model->RebuildIndex();
    // Has to follow ReadNodes, because nodes can hold meshes of their own whose bones add further
    // bindings.
    _builder->BindBones(*_model);
    ReadAnimations();

    ModelNodePtr model = _model;
    _model.reset();
    _materials.clear();
    _meshes.clear();
    return model;
}

void BinaryContentProvider::ReadMaterials()
{
    const int count = ReadCount(MATERIAL_BYTES, "material");
    for (int i = 0; i < count; ++i)
    {
        const std::string name = ReadString();
        MaterialPtr material(new Material);
        _materials[name] = material;
        const std::string textureName = ReadString();
        if (!textureName.empty())
        {
            // The null deleter makes the pointer non-owning: the material never frees the texture,
            // which has to outlive its use there.
            if (Render::Texture* texture = GetSceneResources().GetTexture(textureName))
                material->SetTexture(boost::shared_ptr<Render::Texture>(texture, null_deleter()));
        }
        MaterialColor diffuse;
        diffuse.r = ReadFloat(0.0f);
        diffuse.g = ReadFloat(0.0f);
        diffuse.b = ReadFloat(0.0f);
        diffuse.a = ReadFloat(1.0f);
        material->SetDiffuse(diffuse);
        // The file stores one colour for both; there is no ambient field to read.
        material->SetAmbient(diffuse);
        MaterialColor specular;
        specular.r = ReadFloat(0.0f);
        specular.g = ReadFloat(0.0f);
        specular.b = ReadFloat(0.0f);
        material->SetSpecular(specular);
        material->SetPower(ReadFloat(0.0f));
        MaterialColor emissive;
        emissive.r = ReadFloat(0.0f);
        emissive.g = ReadFloat(0.0f);
        emissive.b = ReadFloat(0.0f);
        material->SetEmissive(emissive);
    }
}

void BinaryContentProvider::ReadMeshes()
{
    const int count = ReadCount(MESH_BYTES, "mesh");
    for (int i = 0; i < count; ++i)
        ReadMesh();
}

MeshPtr BinaryContentProvider::ReadMesh()
{
    const std::string name = ReadString();
    const std::string materialName = ReadString();
    const int vertexCount = ReadInt(0);
    const int faceCount = ReadInt(0);
    const int boneCount = ReadInt(0);
    const std::string what = "mesh \"" + name + "\" ";

    // The three counts stand together ahead of the data, so each is bounded only where its own
    // array begins, with ReadCount's rule applied by hand. With 320 bytes left, at most 11
    // vertices are read.
    const long vertexLimit = Remaining() / VERTEX_BYTES + 1;
    const int verticesToRead = vertexCount <= 0 ? 0 : int(std::min(long(vertexCount), vertexLimit));
    if (verticesToRead < vertexCount)
        LogWarning("Model \"" + _builder->GetPath() + "\": " + what + "vertex count " + std::to_string(vertexCount) +
                   " beyond the end of the file");
    std::vector<MeshData::Vertex> vertices(static_cast<size_t>(verticesToRead));
    for (auto& v : vertices)
    {
        v.position = ReadVector3();
        v.normal = ReadVector3();
        v.tu = ReadFloat(0.0f);
        v.tv = ReadFloat(0.0f);
    }
    const long faceLimit = Remaining() / FACE_BYTES + 1;
    const int facesToRead = faceCount <= 0 ? 0 : int(std::min(long(faceCount), faceLimit));
    if (facesToRead < faceCount)
        LogWarning("Model \"" + _builder->GetPath() + "\": " + what + "face count " + std::to_string(faceCount) +
                   " beyond the end of the file");
    std::vector<ModelBuilder::Face> faces(static_cast<size_t>(facesToRead));
    for (auto& face : faces)
    {
        face.a = ReadInt(0);
        face.b = ReadInt(0);
        face.c = ReadInt(0);
    }

    std::vector<BoneContentPtr> bones;
    if (boneCount >= 1)
    {
        const long boneLimit = Remaining() / BONE_BYTES + 1;
        const int bonesToRead = int(std::min(long(boneCount), boneLimit));
        if (bonesToRead < boneCount)
            LogWarning("Model \"" + _builder->GetPath() + "\": " + what + "bone count " + std::to_string(boneCount) +
                       " beyond the end of the file");
        for (int b = 0; b < bonesToRead; ++b)
        {
            const std::string nodeName = ReadString();
            BoneContentPtr bone(new BoneContent(ReadMatrix()));
            const int weights = ReadCount(WEIGHT_BYTES, "weight");
            for (int w = 0; w < weights; ++w)
            {
                // Read into a variable first: the order in which two reads inside one argument
                // list would run is not fixed.
                const int vertex = ReadInt(0);
                bone->AddWeight(vertex, ReadFloat(0.0f));
            }
            // The builder's binding and the list for BuildMesh share this one bone. It is bound by
            // name because the node may not have been read yet.
            _builder->AddBinding(nodeName, bone);
            bones.push_back(bone);
        }
    }

    // Receives the counts as declared in the file next to the arrays, which are shorter when a
    // count was cut.
    MeshPtr mesh = _builder->BuildMesh(name, vertexCount, vertices, faceCount, faces, bones);
    const auto material = _materials.find(materialName);
    if (material != _materials.end())
        mesh->SetMaterial(material->second);
    // Meshes read inside a node are entered too, so a node further on can name them.
    _meshes[name] = mesh;
    return mesh;
}

void BinaryContentProvider::ReadNodes()
{
    const int count = ReadCount(NODE_BYTES, "root node");
    for (int i = 0; i < count; ++i)
    {
        _nodeDepth = 0;
        SceneNodePtr root = ReadNode(_model.get());
        _model->AddRoot(root);
        ModelBuilder::AddMeshNodes(*_model, root);
    }
}

// Reads depth first: name, matrix, mesh references and child count, then each child with its whole
// subtree before the next. The recursion mirrors the file layout, so its order cannot change
// alone.
SceneNodePtr BinaryContentProvider::ReadNode(SceneNode* parent)
{
    const std::string name = ReadString();
    const math::Matrix4 m = ReadMatrix();
    const int meshCount = ReadCount(MESH_REFERENCE_BYTES, "mesh reference");
    SceneNodePtr node;
    if (meshCount < 1)
        node.reset(new SceneNode(name, parent, NODE_TYPE_PLAIN));
    else
    {
        boost::shared_ptr<MeshNode> meshNode(new MeshNode(name, parent));
        for (int i = 0; i < meshCount; ++i)
        {
            const std::string meshName = ReadString();
            if (meshName.empty())
            {
                // An empty name means that the mesh record itself follows here, so it has to be
                // read before the next reference.
                meshNode->AddMesh(ReadMesh());
                continue;
            }
            const auto found = _meshes.find(meshName);
            if (found != _meshes.end())
                meshNode->AddMesh(found->second);
            else
                LogWarning("Model \"" + _builder->GetPath() + "\": node \"" + name + "\" names no mesh \"" + meshName +
                           "\"");
        }
        node = meshNode;
    }
    node->SetLocalTransform(m);
    node->SetCurrentTransform(m);

    const int childCount = ReadCount(NODE_BYTES, "child node");
    // Roots are read at depth 0, so a node at depth 256 may exist but its children are not read. A
    // leaf there passes without a warning.
    if (childCount > 0 && _nodeDepth >= MAX_NODE_DEPTH)
    {
        LogWarning("Model \"" + _builder->GetPath() + "\": nodes nested deeper than " + std::to_string(MAX_NODE_DEPTH) +
                   "; the rest of the file is skipped");
        // From the end of the file every further read gives its default: counts still to come are
        // 0, so the callers' loops finish without deeper nodes and ReadAnimations finds nothing.
        std::fseek(_file, 0, SEEK_END);
        return node;
    }
    ++_nodeDepth;
    for (int i = 0; i < childCount; ++i)
        node->AddChild(ReadNode(node.get()));
    --_nodeDepth;
    return node;
}

void BinaryContentProvider::ReadAnimations()
{
    const int count = ReadCount(ANIMATION_BYTES, "animation");
    for (int i = 0; i < count; ++i)
    {
        const std::string name = ReadString();
        const float duration = ReadFloat(0.0f);
        const float ticksPerSecond = ReadFloat(25.0f);
        boost::shared_ptr<KeyFramedAnimation> animation(new KeyFramedAnimation(name, duration, ticksPerSecond));
        const int channels = ReadCount(CHANNEL_BYTES, "channel");
        for (int c = 0; c < channels; ++c)
        {
            SceneNodePtr node = _model->GetNodeByName(ReadString());
            boost::shared_ptr<KeyFramedAnimationChannel> channel;
            if (node)
                channel.reset(new KeyFramedAnimationChannel(node->GetName(), animation.get()));
            // Keys of a channel without a node are read all the same and dropped.
            int keys = ReadCount(16, "position key");
            for (int k = 0; k < keys; ++k)
            {
                const float time = ReadFloat(0.0f);
                const math::Vector3 v = ReadVector3();
                if (channel)
                    channel->AddPositionKey(time, v);
            }
            // A time and four floats, w last, make 20 bytes. Position and scaling keys are a time
            // and three floats, 16; a transform key is a time and a matrix, 4 + 64 = 68.
            keys = ReadCount(20, "rotation key");
            for (int k = 0; k < keys; ++k)
            {
                const float time = ReadFloat(0.0f);
                math::Quaternion q;
                q.x = ReadFloat(0.0f);
                q.y = ReadFloat(0.0f);
                q.z = ReadFloat(0.0f);
                q.w = ReadFloat(0.0f);
                if (channel)
                    channel->AddRotationKey(time, q);
            }
            keys = ReadCount(16, "scaling key");
            for (int k = 0; k < keys; ++k)
            {
                const float time = ReadFloat(0.0f);
                const math::Vector3 v = ReadVector3();
                if (channel)
                    channel->AddScalingKey(time, v);
            }
            keys = ReadCount(68, "transform key");
            for (int k = 0; k < keys; ++k)
            {
                const float time = ReadFloat(0.0f);
                const math::Matrix4 m = ReadMatrix();
                if (channel)
                    channel->AddTransformKey(time, m);
            }
            if (channel)
            {
                // Keys are added in file order, which need not be by time, so sorting comes once
                // all four kinds are in.
                channel->SortKeys();
                animation->AddChannel(node.get(), channel);
            }
        }
        // Checked only after all its channels were read, so a refused animation leaves the file
        // position at the start of the next one.
        if (_builder->CheckAnimation(*animation))
            _model->AddAnimation(animation);
    }
}

} // namespace SceneGraph
