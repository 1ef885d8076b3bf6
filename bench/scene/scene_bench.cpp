// Skinned vertices per second: a fish-sized mesh (2048 vertices, 4 influences each, 40 bones)
// whose bones move every frame, drawn on the GL device (Mesa's llvmpipe under xvfb-run -a, so
// the "GPU" runs on the CPU as well). The software path skins on the CPU into the vertex buffer
// and draws; the GPU path sets the bone constants and draws with "SkinningDefault". Each frame
// ends with a read-back, so the time includes the drawing itself. The software path's CPU
// skinning alone (recording device, no drawing) is printed as well.
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/ShaderProgram.h"
#include "render/scene/SceneNode.h"
#include "render/scene/SceneResources.h"
#include "render/scene/SkinnedMesh.h"
#include "SourcePaths.h"
#include "support/RecordingRenderDevice.h"

#include <SDL.h>
#include <boost/make_shared.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
// A timing covers 2048 x 200 = 409,600 skinned vertices.
const int VERTICES = 2048;
const int BONES = 40;
const int FRAMES = 200;
const int SIZE = 256;

typedef std::vector<boost::shared_ptr<SceneGraph::SceneNode>> Nodes;

// Builds the same mesh for either skinning class, so the rates differ by the path and not by the
// data. Render::device must be set before the call, because CreateBuffers runs at its end. The
// bones get raw pointers into nodes, so the caller has to keep the nodes alive as long as the
// mesh.
template <typename MeshType> boost::shared_ptr<MeshType> MakeMesh(Nodes& nodes)
{
    // Every vertex but the last two starts a triangle, which gives 2046 triangles and 3 x 2046 =
    // 6138 indices.
    auto data = boost::make_shared<SceneGraph::MeshData>(VERTICES, 3 * (VERTICES - 2));
    for (int i = 0; i < VERTICES; ++i)
    {
        SceneGraph::MeshData::Vertex v;
        // A 64 x 32 sheet in -1..1.
        v.position = math::Vector3(float(i % 64) / 32.0f - 1.0f, float(i / 64) / 16.0f - 1.0f, 0.0f);
        v.normal = math::Vector3(0, 0, -1);
        data->AddVertex(v);
    }
    for (int i = 0; i + 2 < VERTICES; ++i)
    {
        data->AddIndex(i);
        data->AddIndex(i + 1);
        data->AddIndex(i + 2);
    }
    auto mesh = boost::make_shared<MeshType>(VERTICES, VERTICES - 2);
    for (int b = 0; b < BONES; ++b)
    {
        auto bone = boost::make_shared<SceneGraph::BoneContent>(math::Matrix4());
        bone->SetNode(nodes[size_t(b)].get());
        // Each vertex is taken by exactly four different bones at 0.25, so its weights add up to
        // 1. Vertex 38, for example, goes to bones 38, 39, 0 and 1, the last two by the wrap at
        // 40.
        for (int v = 0; v < VERTICES; ++v)
        {
            if (v % BONES == b || (v + 1) % BONES == b || (v + 2) % BONES == b || (v + 3) % BONES == b)
                bone->AddWeight(v, 0.25f);
        }
        mesh->AddBone(bone);
    }
    // The buffers are created last, when the bones and the vertex data are both in place.
    mesh->SetData(data);
    mesh->CreateBuffers();
    return mesh;
}

void Move(Nodes& nodes, int frame)
{
    for (size_t b = 0; b < nodes.size(); ++b)
    {
        math::Matrix4 m;
        // Counting frame and bone from 1 keeps every angle above zero, so no bone rests at the
        // identity. The angles run from 0.001 for the first bone in frame 0 to 0.001 x 200 x 40 =
        // 8 for the last bone in the last frame.
        m.RotationZ(0.001f * float(frame + 1) * float(b + 1));
        nodes[b]->SetCurrentTransform(m);
        // The world transform is brought up to date here so that the step that follows skins with
        // this frame's pose.
        nodes[b]->UpdateWorldTransform();
    }
}

// Sums the time of step alone: moving the bones happens before the clock is read, so its cost
// stays out of the rate. The step must finish its own work before it returns, which is why
// DrawFrame ends with a read-back.
template <typename Step> double VerticesPerSecond(Nodes& nodes, Step step)
{
    double seconds = 0.0;
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        Move(nodes, frame);
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return double(VERTICES) * FRAMES / seconds;
}

std::string ReadSource(const std::string& name)
{
    // A file that cannot be opened gives an empty string and no error here, so the caller learns
    // of it only through what Compile makes of the text.
    std::ifstream in(std::string(BRINEMOOR_SOURCE_DIR) + "/data/shaders/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The least the skinned meshes need from the scene: one shader under SKINNING_SHADER_NAME and no
// textures. Any other shader name gets a null pointer. The program is borrowed, so it has to
// outlive this object.
class BenchSceneResources final : public SceneGraph::SceneResources
{
  public:
    explicit BenchSceneResources(Render::ShaderProgram* skinning) : _skinning(skinning) {}
    Render::Texture* GetTexture(const std::string&) override { return nullptr; }
    bool HasShader(const std::string& name) const override { return name == SceneGraph::SKINNING_SHADER_NAME; }
    Render::ShaderProgram* GetShader(const std::string& name) override { return HasShader(name) ? _skinning : nullptr; }
    bool HasVertexParameter(Render::ShaderProgram* program, const std::string& name) const override
    {
        return program && program->HasVSParam(name);
    }
    void SetVertexParameter(Render::ShaderProgram* program, const std::string& name, const float* values,
                            int floatCount) override
    {
        program->SetVSConstant(name, values, floatCount);
    }

  private:
    Render::ShaderProgram* _skinning;
};

// One frame around the mesh's draw, finished by reading the frame back.
template <typename MeshType> void DrawFrame(Render::RenderDeviceImpl& device, MeshType& mesh)
{
    device.ResetViewport();
    device.BeginFrame();
    device.SetFullViewport();
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    // With the translation in the last four values, x and y shrink to half and z = 0 lands at
    // depth 0.5. The sheet's corners then stay within about 0.71 of the centre however the bones
    // turn, so the mesh is not clipped at the edges.
    device.SetMatrix(math::Matrix4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.05f, 0, 0, 0, 0.5f, 1));
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.LoadIdentity();
    mesh.Draw();
    device.EndScene();
    device.GetDevice9()->ReadBackBuffer();
}
} // namespace

int main()
{
    Nodes nodes;
    for (int b = 0; b < BONES; ++b)
        nodes.push_back(boost::make_shared<SceneGraph::SceneNode>("bone" + std::to_string(b), nullptr, 1));

    // The recording device is installed before MakeMesh because the mesh creates its buffers
    // there. Only Skin() is timed, so this figure needs no display and is ready before SDL is
    // started.
    double cpuOnlyRate = 0.0;
    {
        TestSupport::RecordingRenderDevice recording;
        Render::device = &recording;
        auto software = MakeMesh<SceneGraph::SoftwareSkinnedMesh>(nodes);
        cpuOnlyRate = VerticesPerSecond(nodes, [&] { software->Skin(); });
        Render::device = nullptr;
    }

    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::printf("software skinning, CPU only: %.3g vertices/s\nno display for the drawn figures: %s\n",
                    cpuOnlyRate, SDL_GetError());
        // Lack of a display still counts as success, since the CPU figure has been measured and
        // printed.
        return 0;
    }
    SDL_Window* window = SDL_CreateWindow("scene_bench", 0, 0, SIZE, SIZE, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // Both rates stay 0.0 unless the window, the device and the shader all come up; the report at
    // the end tests for that.
    double softwareRate = 0.0, gpuRate = 0.0;
    if (window)
    {
        // The device lives in this inner scope so that it is destroyed before the window it draws
        // into.
        Render::RenderDeviceImpl device;
        device.SetDesignSize(SIZE, SIZE);
        if (device.InitNative(window, true, SIZE, SIZE))
        {
            Render::device = &device;
            Render::ShaderProgramDX9 program;
            if (program.Compile(ReadSource("SkinningDefault.vsh.glsl"), ReadSource("SkinningDefault.psh.glsl")))
            {
                program.Upload();
                BenchSceneResources resources(&program);
                // The resources are installed before the meshes are built and drawn, and taken out
                // again below because the pointer refers to a local of this block.
                SceneGraph::SetSceneResources(&resources);
                auto software = MakeMesh<SceneGraph::SoftwareSkinnedMesh>(nodes);
                auto gpu = MakeMesh<SceneGraph::GPUSkinnedMesh>(nodes);
                softwareRate = VerticesPerSecond(nodes, [&] { DrawFrame(device, *software); });
                gpuRate = VerticesPerSecond(nodes, [&] { DrawFrame(device, *gpu); });
                // The meshes go while the device and the resources are still installed, so
                // whatever they hold is given up in a working environment.
                software.reset();
                gpu.reset();
                SceneGraph::SetSceneResources(nullptr);
            }
            else
                std::printf("SkinningDefault does not compile\n");
            // Reached whether or not the program compiled, and still ahead of clearing the global
            // device.
            program.Release();
            Render::device = nullptr;
        }
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    std::printf("software skinning, CPU only: %.3g vertices/s\n", cpuOnlyRate);
    if (softwareRate > 0.0 && gpuRate > 0.0)
    {
        std::printf("software path, skinned and drawn: %.3g vertices/s (reference)\n", softwareRate);
        std::printf("GPU path, skinned and drawn by the vertex program: %.3g vertices/s, %.2fx the software path\n",
                    gpuRate, gpuRate / softwareRate);
    }
    else
        std::printf("no GL device: the drawn figures are missing\n");
    return 0;
}
