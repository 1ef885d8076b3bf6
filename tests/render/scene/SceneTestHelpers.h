/*
 * Lets scene code run in a test with no graphics hardware behind it. One object puts a recording
 * device behind the engine's global device pointer and another installs itself as the scene
 * graph's resource provider, each in its constructor, and both undo this in their destructors, so
 * they must outlive whatever draws through them. The comparison helpers check vectors and matrices
 * element by element within a tolerance.
 */
#pragma once

#include "render/RenderDeviceInterface.h"
#include "render/scene/SceneResources.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace SceneTest
{

inline math::Matrix4 Translation(float x, float y, float z)
{
    math::Matrix4 m;
    m.Translation(x, y, z);
    return m;
}

inline void ExpectVectorNear(const math::Vector3& actual, const math::Vector3& expected, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

inline void ExpectMatrixNear(const math::Matrix4& actual, const math::Matrix4& expected, float eps = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], eps) << "element " << i;
}

// Points the engine's device at a recording device for one test.
class RecordingDeviceScope
{
  public:
    // The qualified name is the engine's global pointer and the plain one is the member below, so
    // the old pointer is saved before it is overwritten.
    RecordingDeviceScope() : _previous(Render::device) { Render::device = &device; }
    // Putting back the saved pointer lets scopes nest, as long as they end in reverse order.
    ~RecordingDeviceScope() { Render::device = _previous; }
    RecordingDeviceScope(const RecordingDeviceScope&) = delete;
    RecordingDeviceScope& operator=(const RecordingDeviceScope&) = delete;

    TestSupport::RecordingRenderDevice device;

  private:
    Render::RenderDeviceInterface* _previous;
};

// Scene resources for tests: named textures and shaders are fake addresses; shaders accept the
// parameters listed for them and remember the values set.
class TestSceneResources final : public SceneGraph::SceneResources
{
  public:
    TestSceneResources() { SceneGraph::SetSceneResources(this); }
    // Clears the provider instead of restoring an earlier one, so two of these objects must not
    // overlap: the end of the inner one would leave the outer one uninstalled.
    ~TestSceneResources() override { SceneGraph::SetSceneResources(nullptr); }
    TestSceneResources(const TestSceneResources&) = delete;
    TestSceneResources& operator=(const TestSceneResources&) = delete;

    void AddShader(const std::string& name, Render::ShaderProgram* program, std::set<std::string> parameters)
    {
        shaders[name] = program;
        parametersOf[program] = std::move(parameters);
    }

    Render::Texture* GetTexture(const std::string& name) override
    {
        // Recorded before the lookup, so requests for unknown names are listed too, and repeats
        // appear once per request.
        textureRequests.push_back(name);
        const auto found = textures.find(name);
        return found != textures.end() ? found->second : nullptr;
    }
    bool HasShader(const std::string& name) const override { return shaders.count(name) != 0; }
    Render::ShaderProgram* GetShader(const std::string& name) override
    {
        const auto found = shaders.find(name);
        return found != shaders.end() ? found->second : nullptr;
    }
    bool HasVertexParameter(Render::ShaderProgram* program, const std::string& name) const override
    {
        const auto found = parametersOf.find(program);
        return found != parametersOf.end() && found->second.count(name) != 0;
    }
    void SetVertexParameter(Render::ShaderProgram* program, const std::string& name, const float* values,
                            int floatCount) override
    {
        // Copies the floats, so the caller's array may go away afterwards. Whether the program
        // declares the parameter is not checked here.
        values_[{program, name}] = std::vector<float>(values, values + floatCount);
    }
    const std::vector<float>& Values(Render::ShaderProgram* program, const std::string& name)
    {
        // A parameter that was never set yields a new empty vector, so check the size before
        // indexing.
        return values_[{program, name}];
    }

    std::map<std::string, Render::Texture*> textures;
    std::map<std::string, Render::ShaderProgram*> shaders;
    std::map<Render::ShaderProgram*, std::set<std::string>> parametersOf;
    std::vector<std::string> textureRequests;

  private:
    std::map<std::pair<Render::ShaderProgram*, std::string>, std::vector<float>> values_;
};

// A fake address standing for an object the test never dereferences.
template <typename T> T* FakePointer(uintptr_t value)
{
    return reinterpret_cast<T*>(value);
}

} // namespace SceneTest
