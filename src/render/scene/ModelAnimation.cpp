#include "render/scene/ModelAnimation.h"

#include "platform/FileSystemPosix.h"
#include "render/RenderDeviceInterface.h"
#include "render/scene/BinaryContentProvider.h"
#include "render/scene/Mesh.h"
#include "render/scene/XmlContentProvider.h"

namespace Render
{

namespace
{
// Something is at the path (the binary reader then says when it is no file it can read); no
// open, so a FIFO there blocks nothing.
bool FileExistsOnDisk(const std::string& path)
{
    Platform::FileStatus status;
    return Platform::GetFileStatus(path, status) && !status.isDirectory;
}

void DrawTree(SceneGraph::SceneNode& node)
{
    node.Draw();
    for (const auto& entry : node.GetChildren())
        DrawTree(*entry.second);
}
} // namespace

ModelAnimation::ModelAnimation(const rapidxml::xml_node<char>* element)
{
    const rapidxml::xml_attribute<char>* pathAttribute = element ? element->first_attribute("path") : nullptr;
    const std::string path = pathAttribute ? pathAttribute->value() : "";
    const std::string binaryPath = path + ".bin";
    if (FileExistsOnDisk(binaryPath))
        _model = SceneGraph::BinaryContentProvider().Load(binaryPath);
    else
        _model = SceneGraph::XmlContentProvider().Load(path);

    // Scale, then rotate, then translate (row vectors: applied left to right).
    math::Matrix4 m;
    if (const auto* scaling = element ? element->first_node("scaling") : nullptr)
    {
        math::Matrix4 s;
        m = m * s.Scaling(SceneGraph::XmlContentProvider::ReadVector(scaling));
    }
    if (const auto* rotation = element ? element->first_node("rotation") : nullptr)
    {
        math::Matrix4 r;
        m = m * r.RotationYawPitchRoll(SceneGraph::XmlContentProvider::ReadVector(rotation));
    }
    if (const auto* translation = element ? element->first_node("translation") : nullptr)
    {
        math::Matrix4 t;
        m = m * t.Translation(SceneGraph::XmlContentProvider::ReadVector(translation));
    }
    if (_model)
        _model->SetLocalTransform(m);
}

ModelAnimation::ModelAnimation(const SceneGraph::ModelNodePtr& model) : _model(model) {}

ModelAnimation::~ModelAnimation() = default;

ModelAnimationPtr ModelAnimation::Clone() const
{
    return ModelAnimationPtr(new ModelAnimation(_model ? _model->CloneModel() : SceneGraph::ModelNodePtr()));
}

void ModelAnimation::Update(float dt)
{
    if (!_model)
        return;
    _model->ResetTransforms();
    _model->Update(dt);
}

void ModelAnimation::Draw()
{
    RenderDeviceInterface* renderDevice = device;
    if (!_model || !renderDevice)
        return;
    // Model textures are stored top row first: draw with v flipped to 1 - v.
    renderDevice->SetMatrixMode(MATRIX_TEXTURE0);
    renderDevice->PushMatrix();
    renderDevice->Translate(math::Vector3(0.0f, 1.0f, 0.0f));
    renderDevice->Scale(1.0f, -1.0f, 1.0f);
    renderDevice->SetDepthEnabled(true);
    DrawTree(*_model);
    // The model's program, set aside by its last plain meshes, is bound again as its caller left it.
    if (ShaderProgram* setAside = SceneGraph::TakeSetAsideSkinningProgram())
        if (!renderDevice->GetCurrentShader())
            renderDevice->SetShader(setAside);
    renderDevice->SetDepthEnabled(false);
    renderDevice->SetMatrixMode(MATRIX_TEXTURE0);
    renderDevice->PopMatrix();
    renderDevice->SetMatrixMode(MATRIX_WORLD);
}

} // namespace Render
