#include "resources/RegistrySceneResources.h"

#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

namespace Core
{

RegistrySceneResources::RegistrySceneResources(ResourceRegistry& registry) : _registry(registry) {}

RegistrySceneResources::~RegistrySceneResources()
{
    if (&SceneGraph::GetSceneResources() == this)
        SceneGraph::SetSceneResources(nullptr);
}

Render::Texture* RegistrySceneResources::GetTexture(const std::string& name)
{
    // Model textures are filtered bilinearly and repeat beyond 0..1; the registry keeps them, and
    // makes one from the name as a path when it holds none of that name.
    Render::Texture* texture = _registry.GetTexture(name, true);
    if (texture)
        texture->SetClampMode(false);
    return texture;
}

bool RegistrySceneResources::HasShader(const std::string& name) const
{
    return _registry.HasShader(name);
}

Render::ShaderProgram* RegistrySceneResources::GetShader(const std::string& name)
{
    return _registry.HasShader(name) ? _registry.GetShader(name) : nullptr;
}

bool RegistrySceneResources::HasVertexParameter(Render::ShaderProgram* program, const std::string& name) const
{
    return program && program->HasVSParam(name);
}

void RegistrySceneResources::SetVertexParameter(Render::ShaderProgram* program, const std::string& name,
                                                const float* values, int floatCount)
{
    if (program && values && floatCount > 0)
        program->SetVSConstant(name, values, floatCount);
}

} // namespace Core
