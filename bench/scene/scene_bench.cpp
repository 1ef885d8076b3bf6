// Skinned vertices per second: a fish-sized mesh (2048 vertices, 4 influences each, 40 bones)
// whose bones move every frame. The software path skins on the CPU; the GPU path's CPU share is
// the bone constant block and the draw submission (the vertex program itself runs on the device,
// so it is reported against the software path as a ratio in one run).
#include "render/RenderDeviceInterface.h"
#include "render/scene/SceneNode.h"
#include "render/scene/SkinnedMesh.h"
#include "support/RecordingRenderDevice.h"

#include <boost/make_shared.hpp>

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
const int VERTICES = 2048;
const int BONES = 40;
const int FRAMES = 400;

template <typename MeshType>
boost::shared_ptr<MeshType> MakeMesh(std::vector<boost::shared_ptr<SceneGraph::SceneNode>>& nodes)
{
    auto data = boost::make_shared<SceneGraph::MeshData>(VERTICES, 3 * (VERTICES - 2));
    for (int i = 0; i < VERTICES; ++i)
    {
        SceneGraph::MeshData::Vertex v;
        v.position = math::Vector3(float(i % 64), float(i / 64), 0.0f);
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
        for (int v = 0; v < VERTICES; ++v)
        {
            if (v % BONES == b || (v + 1) % BONES == b || (v + 2) % BONES == b || (v + 3) % BONES == b)
                bone->AddWeight(v, 0.25f);
        }
        mesh->AddBone(bone);
    }
    mesh->SetData(data);
    mesh->CreateBuffers();
    return mesh;
}

void Move(std::vector<boost::shared_ptr<SceneGraph::SceneNode>>& nodes, int frame)
{
    for (size_t b = 0; b < nodes.size(); ++b)
    {
        math::Matrix4 m;
        m.RotationZ(0.001f * float(frame + 1) * float(b + 1));
        nodes[b]->SetCurrentTransform(m);
        nodes[b]->UpdateWorldTransform();
    }
}

template <typename Step>
double VerticesPerSecond(std::vector<boost::shared_ptr<SceneGraph::SceneNode>>& nodes, Step step,
                         TestSupport::RecordingRenderDevice& device)
{
    double seconds = 0.0;
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        Move(nodes, frame);
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        device.ClearRecord();
    }
    return double(VERTICES) * FRAMES / seconds;
}
} // namespace

int main()
{
    TestSupport::RecordingRenderDevice device;
    Render::device = &device;
    std::vector<boost::shared_ptr<SceneGraph::SceneNode>> nodes;
    for (int b = 0; b < BONES; ++b)
        nodes.push_back(boost::make_shared<SceneGraph::SceneNode>("bone" + std::to_string(b), nullptr, 1));

    auto software = MakeMesh<SceneGraph::SoftwareSkinnedMesh>(nodes);
    auto gpu = MakeMesh<SceneGraph::GPUSkinnedMesh>(nodes);
    const double softwareRate = VerticesPerSecond(
        nodes, [&] { software->Skin(); }, device);
    const double gpuRate = VerticesPerSecond(
        nodes, [&] { gpu->Draw(); }, device);

    std::printf("software skinning: %.3g vertices/s (reference)\n", softwareRate);
    std::printf("GPU path, CPU share (bone constants + submission): %.3g vertices/s, %.1fx the software path\n",
                gpuRate, gpuRate / softwareRate);
    Render::device = nullptr;
    return 0;
}
