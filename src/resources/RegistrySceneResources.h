#pragma once

#include "render/scene/SceneResources.h"

namespace Core
{

class ResourceRegistry;

// The scene's textures and shader programs from the resource registry. Installed over the null
// resources by ResourceRegistry::Instance for the program's life; main thread.
class RegistrySceneResources final : public SceneGraph::SceneResources
{
  public:
    explicit RegistrySceneResources(ResourceRegistry& registry);
    // Puts the null resources back when these are the installed ones.
    ~RegistrySceneResources() override;
    RegistrySceneResources(const RegistrySceneResources&) = delete;
    RegistrySceneResources& operator=(const RegistrySceneResources&) = delete;

    Render::Texture* GetTexture(const std::string& name) override;
    bool HasShader(const std::string& name) const override;
    Render::ShaderProgram* GetShader(const std::string& name) override;
    bool HasVertexParameter(Render::ShaderProgram* program, const std::string& name) const override;
    void SetVertexParameter(Render::ShaderProgram* program, const std::string& name, const float* values,
                            int floatCount) override;

  private:
    ResourceRegistry& _registry;
};

} // namespace Core
