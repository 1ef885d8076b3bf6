/*
 * Keeps the current resource provider behind one global pointer and supplies a stand-by that finds
 * nothing, so callers never have to test the provider itself for null.
 */
#include "render/scene/SceneResources.h"

namespace SceneGraph
{

const char* const SKINNING_SHADER_NAME = "SkinningDefault";

namespace
{
NullSceneResources nullResources;
// Starts at the null object, so GetSceneResources has something to return before any installation.
SceneResources* currentResources = &nullResources;
} // namespace

SceneResources::~SceneResources() = default;

Render::Texture* NullSceneResources::GetTexture(const std::string&)
{
    return nullptr;
}

bool NullSceneResources::HasShader(const std::string&) const
{
    return false;
}

Render::ShaderProgram* NullSceneResources::GetShader(const std::string&)
{
    return nullptr;
}

bool NullSceneResources::HasVertexParameter(Render::ShaderProgram*, const std::string&) const
{
    return false;
}

void NullSceneResources::SetVertexParameter(Render::ShaderProgram*, const std::string&, const float*, int) {}

SceneResources& GetSceneResources()
{
    return *currentResources;
}

// The previous provider is not deleted, and the new one must outlive its use here.
void SetSceneResources(SceneResources* resources)
{
    currentResources = resources ? resources : &nullResources;
}

} // namespace SceneGraph
