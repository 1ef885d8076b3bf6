#pragma once

#include <string>

namespace Render
{
class ShaderProgram;
class Texture;
} // namespace Render

namespace SceneGraph
{

// What meshes and model readers need of the resource registry and of shader programs: texture and
// shader look-ups by name and the vertex constants a mesh sets. One global instance, main thread;
// the registry installs its implementation at start-up, tests install their own.
class SceneResources
{
  public:
    virtual ~SceneResources();

    // The registry's texture of that name with bilinear filtering and wrap addressing; the registry
    // keeps ownership. Null when there is none.
    virtual Render::Texture* GetTexture(const std::string& name) = 0;
    virtual bool HasShader(const std::string& name) const = 0;
    virtual Render::ShaderProgram* GetShader(const std::string& name) = 0;
    virtual bool HasVertexParameter(Render::ShaderProgram* program, const std::string& name) const = 0;
    virtual void SetVertexParameter(Render::ShaderProgram* program, const std::string& name, const float* values,
                                    int floatCount) = 0;
};

// No textures, no shaders: what the scene uses until the registry installs itself.
class NullSceneResources final : public SceneResources
{
  public:
    Render::Texture* GetTexture(const std::string& name) override;
    bool HasShader(const std::string& name) const override;
    Render::ShaderProgram* GetShader(const std::string& name) override;
    bool HasVertexParameter(Render::ShaderProgram* program, const std::string& name) const override;
    void SetVertexParameter(Render::ShaderProgram* program, const std::string& name, const float* values,
                            int floatCount) override;
};

// Never null: the null resources until SetSceneResources installs others.
SceneResources& GetSceneResources();
// Not owned; null goes back to the null resources.
void SetSceneResources(SceneResources* resources);

// The skinning vertex program meshes use when the bound program cannot skin.
extern const char* const SKINNING_SHADER_NAME;

} // namespace SceneGraph
