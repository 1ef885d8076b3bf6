#include "../RenderDeviceTestFixture.h"
#include "platform/gl/Device9.h"
#include "render/Light.h"
#include "render/scene/DeviceBuffer.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>

namespace
{

class MeshDeviceTest : public TestSupport::RenderDeviceTest
{
  protected:
    // A flat quad of kind 0 (position, normal, uv) filling x, y -0.5..0.5.
    boost::shared_ptr<SceneGraph::VertexBufferD3D9> Quad()
    {
        auto vb = _device->CreateMeshVertexBuffer(SceneGraph::VERTEX_KIND_MESH, 32, 4);
        const float v[4][8] = {{-0.5f, -0.5f, 0, 0, 0, -1, 0, 0},
                               {-0.5f, 0.5f, 0, 0, 0, -1, 0, 0},
                               {0.5f, -0.5f, 0, 0, 0, -1, 0, 0},
                               {0.5f, 0.5f, 0, 0, 0, -1, 0, 0}};
        if (vb)
        {
            std::memcpy(vb->Lock(), v, sizeof(v));
            vb->Unlock();
        }
        return vb;
    }
    uint32_t Centre() const { return PixelUp(WIDTH / 2, HEIGHT / 2); }
    void Begin()
    {
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->SetMatrixMode(Render::MATRIX_PROJECTION);
        _device->LoadIdentity();
        _device->SetMatrixMode(Render::MATRIX_WORLD);
        _device->LoadIdentity();
        _device->SetCurrentColorARGB(0xFFFFFFFF);
        _device->ApplyColorFactor();
    }
    void End()
    {
        _device->EndScene();
        _device->Present();
    }
};

TEST_F(MeshDeviceTest, BuffersHaveTheLayoutOfTheirKind)
{
    struct Case
    {
        int kind, elementSize;
        uint32_t fvf;
    } cases[] = {{0, 32, 0x112}, {1, 48, 0x111C}, {2, 52, 0x111E}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        auto vb = _device->CreateMeshVertexBuffer(c.kind, c.elementSize, 3);
        ASSERT_TRUE(vb);
        EXPECT_EQ(vb->GetFVF(), c.fvf);
        EXPECT_EQ(vb->GetCount(), 3);
        EXPECT_EQ(vb->GetElementSize(), c.elementSize);
        EXPECT_TRUE(vb->GetNative());
    }
    auto narrow = _device->CreateMeshIndexBuffer(false, 6);
    auto wide = _device->CreateMeshIndexBuffer(true, 6);
    ASSERT_TRUE(narrow && wide);
    EXPECT_EQ(narrow->GetElementSize(), 2);
    EXPECT_EQ(wide->GetElementSize(), 4);
    EXPECT_FALSE(_device->CreateMeshVertexBuffer(0, 32, 0));
}

TEST_F(MeshDeviceTest, PrimitiveKindsDrawTheirShapesAndUnknownKindsNothing)
{
    auto vb = Quad();
    auto ib = _device->CreateMeshIndexBuffer(false, 6);
    ASSERT_TRUE(vb && ib);
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(ib->Lock(), indices, sizeof(indices));
    ib->Unlock();
    struct Case
    {
        int kind;
        bool indexed;
        bool fillsCentre;
    } cases[] = {{SceneGraph::PRIMITIVE_TRIANGLE_LIST, true, true},
                 {SceneGraph::PRIMITIVE_TRIANGLE_STRIP, false, true},
                 {SceneGraph::PRIMITIVE_LINE_LIST, false, false},
                 {7, true, false},
                 {-1, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        Begin();
        if (c.indexed)
            _device->DrawMeshBuffers(c.kind, vb, ib);
        else
            _device->DrawMeshVertexBuffer(c.kind, vb);
        End();
        EXPECT_EQ(Centre() == 0xFFFFFFFF, c.fillsCentre) << std::hex << Centre();
    }
}

TEST_F(MeshDeviceTest, BuffersChangedAfterTheFirstDrawAreDrawnAnew)
{
    auto vb = Quad();
    ASSERT_TRUE(vb);
    Begin();
    _device->DrawMeshVertexBuffer(SceneGraph::PRIMITIVE_TRIANGLE_STRIP, vb);
    End();
    EXPECT_EQ(Centre(), 0xFFFFFFFFu);
    // Move the quad off the centre: the next draw must use the new bytes.
    float* v = static_cast<float*>(vb->Lock());
    ASSERT_TRUE(v);
    for (int i = 0; i < 4; ++i)
        v[i * 8] += 2.0f;
    vb->Unlock();
    Begin();
    _device->DrawMeshVertexBuffer(SceneGraph::PRIMITIVE_TRIANGLE_STRIP, vb);
    End();
    EXPECT_EQ(Centre() & 0xFFFFFF, 0u);
}

TEST_F(MeshDeviceTest, BuffersOutlivingTheDeviceLoseOnlyTheirNativePart)
{
    auto vb = Quad();
    ASSERT_TRUE(vb);
    _device->ReleaseDevice();
    // The device object is gone; the buffer keeps its bytes and frees nothing twice.
    EXPECT_TRUE(vb->GetNative());
    _device->DrawMeshVertexBuffer(SceneGraph::PRIMITIVE_TRIANGLE_STRIP, vb);
    vb.reset();
}

TEST_F(MeshDeviceTest, LightIndicesRestartEveryFrame)
{
    auto lit = [] {
        auto light = boost::make_shared<Render::DirectionalLight>();
        light->direction = math::Vector3(0, 0, 1);
        return light;
    };
    Begin();
    auto off = lit();
    off->enabled = false;
    _device->AddLight(lit());
    _device->AddLight(off);
    _device->AddLight(lit());
    _device->AddLight(lit());
    Platform::Device9* d = _device->GetDevice9();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(d->IsLightEnabled(i)) << i;
    EXPECT_FALSE(d->IsLightEnabled(3));
    End();
    Begin();
    _device->AddLight(lit());
    EXPECT_TRUE(d->IsLightEnabled(0));
    EXPECT_FALSE(d->IsLightEnabled(1));
    EXPECT_FALSE(d->IsLightEnabled(2));
    End();
}

} // namespace
