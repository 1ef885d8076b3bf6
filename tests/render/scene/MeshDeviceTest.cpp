/*
 * Draws small quads and meshes through the render device and reads pixels back, to check mesh
 * buffers, primitive kinds, the gathering of draws and the numbering of lights. A frame runs
 * between Begin and End: Begin sets identity matrices and white, so vertex positions are clip
 * coordinates and an untextured quad comes out white, and pixels are read after End has presented.
 * A test that needs another projection or a world matrix sets it after Begin, which leaves the
 * world matrix mode selected.
 */
#include "../RenderDeviceTestFixture.h"
#include "platform/gl/Device9.h"
#include "render/Light.h"
#include "render/Texture.h"
#include "render/scene/DeviceBuffer.h"
#include "render/scene/Mesh.h"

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
        // A vertex is eight floats, 32 bytes, so the array of four fills the buffer's 128 bytes
        // exactly. The corners run lower left, upper left, lower right, upper right, so the same
        // buffer works as a strip without indices and as a list with them.
        auto vb = _device->CreateMeshVertexBuffer(SceneGraph::VERTEX_KIND_MESH, 32, 4);
        const float v[4][8] = {{-0.5f, -0.5f, 0, 0, 0, -1, 0, 0},
                               {-0.5f, 0.5f, 0, 0, 0, -1, 0, 0},
                               {0.5f, -0.5f, 0, 0, 0, -1, 0, 0},
                               {0.5f, 0.5f, 0, 0, 0, -1, 0, 0}};
        // A failed creation is handed back as null for the caller's ASSERT_TRUE to report, instead
        // of crashing in Lock.
        if (vb)
        {
            std::memcpy(vb->Lock(), v, sizeof(v));
            vb->Unlock();
        }
        return vb;
    }
    // The quad covers the middle half of the picture both ways, so this one pixel tells whether it
    // was drawn.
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
    // Pixels and draw counts are read only after this, once the frame is complete.
    void End()
    {
        _device->EndScene();
        _device->Present();
    }
};

TEST_F(MeshDeviceTest, BuffersHaveTheLayoutOfTheirKind)
{
    // Kind 1 adds 16 bytes and kind 2 adds 20 to the 32 of kind 0. The FVF is not passed in, so
    // the buffer must get it from its kind and size.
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
    // A count of zero gives a null pointer, not an empty buffer.
    EXPECT_FALSE(_device->CreateMeshVertexBuffer(0, 32, 0));
}

TEST_F(MeshDeviceTest, PrimitiveKindsDrawTheirShapesAndUnknownKindsNothing)
{
    auto vb = Quad();
    auto ib = _device->CreateMeshIndexBuffer(false, 6);
    ASSERT_TRUE(vb && ib);
    // Two triangles share the edge 1-2. The second starts at 2 so that it winds the same way as
    // the first.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(ib->Lock(), indices, sizeof(indices));
    ib->Unlock();
    // As a line list the four vertices make two segments, 0-1 at x = -0.5 and 2-3 at x = 0.5,
    // which both miss the centre. The unknown kinds 7 and -1 go one through each draw call. They
    // follow cases that fill the centre, so they would also fail if an earlier frame's picture
    // stayed.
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

// The second draw passes the same buffer object, so only the lock in between can tell the device
// that the bytes changed. Were the first upload used again, the centre would stay white.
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
    // Eight floats to a vertex make v[i * 8] its x. The quad's -0.5..0.5 becomes 1.5..2.5, wholly
    // outside the clip range that ends at 1.
    for (int i = 0; i < 4; ++i)
        v[i * 8] += 2.0f;
    vb->Unlock();
    Begin();
    _device->DrawMeshVertexBuffer(SceneGraph::PRIMITIVE_TRIANGLE_STRIP, vb);
    End();
    // Alpha is masked off, so only the background's colour is compared.
    EXPECT_EQ(Centre() & 0xFFFFFF, 0u);
}

TEST_F(MeshDeviceTest, BuffersOutlivingTheDeviceLoseOnlyTheirNativePart)
{
    auto vb = Quad();
    ASSERT_TRUE(vb);
    _device->ReleaseDevice();
    // The device object is gone; the buffer keeps its bytes and frees nothing twice.
    EXPECT_TRUE(vb->GetNative());
    // Drawing after the release must come back without touching the device object that is gone.
    _device->DrawMeshVertexBuffer(SceneGraph::PRIMITIVE_TRIANGLE_STRIP, vb);
    // The test's reference is dropped here so that the buffer is let go after the device release,
    // the order under test.
    vb.reset();
}

// A model's untextured parts (a fish's eyes and fins after its skin) draw in their materials'
// colours, not in the picture the textured part before them left on the stage; each part under a
// world matrix of its own, the untextured ones gathered into one GL draw whatever their colours.
TEST_F(MeshDeviceTest, UntexturedPartsAfterATexturedOneShowTheirMaterialColours)
{
    // A square of side 0.4 about the origin, uv over the whole picture.
    auto data = boost::make_shared<SceneGraph::MeshData>(4, 6);
    const float corners[4][2] = {{-0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}};
    for (const auto& c : corners)
    {
        SceneGraph::MeshData::Vertex v;
        v.position = math::Vector3(c[0], c[1], 0.0f);
        v.normal = math::Vector3(0, 0, -1);
        v.tu = c[0] < 0 ? 0.0f : 1.0f;
        v.tv = c[1] < 0 ? 0.0f : 1.0f;
        data->AddVertex(v);
    }
    for (int i : {0, 1, 2, 2, 1, 3})
        data->AddIndex(i);
    // All four texels are the same green, so the pixel read does not depend on which way up the uv
    // runs or on filtering.
    auto skin = boost::make_shared<Render::Texture>(2, 2, 0);
    for (size_t p = 0; p < 4; ++p)
    {
        uint8_t* texel = &skin->GetImage().pixels[p * 4];
        texel[0] = 0x00, texel[1] = 0xFF, texel[2] = 0x00, texel[3] = 0xFF; // green, B G R A
    }
    // With a half width of 0.2 the parts span -0.8..-0.4, -0.2..0.2 and 0.4..0.8. None overlaps
    // another, so each pixel read belongs to one part.
    struct Part
    {
        float x; // the part's world position
        SceneGraph::MaterialColor diffuse;
        bool isTextured;
        uint32_t expected; // its pixel
    };
    const Part parts[] = {{-0.6f, {1, 1, 1, 1}, true, 0xFF00FF00u},
                          {0.0f, {1, 0, 0, 1}, false, 0xFFFF0000u},
                          {0.6f, {0, 0, 1, 1}, false, 0xFF0000FFu}};
    std::vector<SceneGraph::MeshPtr> meshes;
    for (const Part& part : parts)
    {
        auto mesh = boost::make_shared<SceneGraph::Mesh>(4, 2);
        // The meshes share one MeshData but have a material each. The buffers are created last,
        // when the data is in place.
        mesh->SetData(data);
        auto material = boost::make_shared<SceneGraph::Material>();
        material->SetDiffuse(part.diffuse);
        if (part.isTextured)
            material->SetTexture(skin);
        mesh->SetMaterial(material);
        mesh->CreateBuffers();
        meshes.push_back(mesh);
    }
    // A projection that divides (the tank's is one): meshes under other world matrices can be
    // gathered. At z = 1 it leaves x and y as they are.
    math::Matrix4 projection;
    // For z = 1 this gives w = 1 * 1 + 0 = 1 and a depth of 0.5, so the divide changes nothing
    // while the matrix is still a perspective one.
    projection.m[10] = 0.5f;
    projection.m[11] = 1.0f;
    projection.m[15] = 0.0f;
    Platform::Device9* device9 = _device->GetDevice9();
    struct Case
    {
        bool isBatching;
        uint64_t draws;
    };
    // Gathered, the textured part takes one draw and the two untextured ones share another, which
    // makes 2. Ungathered, each of the three meshes takes its own.
    for (const Case& c : {Case{true, 2}, Case{false, 3}})
    {
        SCOPED_TRACE(c.isBatching ? "gathered" : "one mesh at a time");
        device9->SetBatching(c.isBatching);
        // The first frame uploads the meshes' buffers (a lock draws what was gathered).
        uint64_t draws = 0;
        // The count is overwritten by each pass, so the one compared is the second frame's, when
        // the buffers are already uploaded.
        for (int frame = 0; frame < 2; ++frame)
        {
            Begin();
            _device->SetLightingEnabled(false);
            // This replaces the identity that Begin set. The mode goes back to world afterwards
            // because the loop below sets one world matrix per mesh.
            _device->SetMatrixMode(Render::MATRIX_PROJECTION);
            _device->SetMatrix(projection);
            _device->SetMatrixMode(Render::MATRIX_WORLD);
            const uint64_t before = device9->GetGLDrawCount();
            for (size_t i = 0; i < meshes.size(); ++i)
            {
                math::Matrix4 world;
                world.Translation(parts[i].x, 0.0f, 1.0f);
                _device->SetMatrix(world);
                meshes[i]->Draw();
            }
            End();
            draws = device9->GetGLDrawCount() - before;
        }
        EXPECT_EQ(c.draws, draws);
        for (const Part& part : parts)
        {
            // From clip space to a pixel column: -0.6 lies at (0.4 * 0.5) = 0.2 of the width, 0 at
            // 0.5 and 0.6 at 0.8.
            const int x = int((part.x + 1.0f) * 0.5f * WIDTH);
            EXPECT_EQ(part.expected, PixelUp(x, HEIGHT / 2)) << std::hex << PixelUp(x, HEIGHT / 2) << " at " << x;
        }
    }
    device9->SetBatching(true);
    // The meshes own the materials that hold the skin, so they go before the device releases its
    // texture.
    meshes.clear();
    _device->ReleaseTexture(skin.get());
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
    // The disabled light takes up no index: four lights are added, and the three enabled ones get
    // 0, 1 and 2 without a gap.
    _device->AddLight(off);
    _device->AddLight(lit());
    _device->AddLight(lit());
    Platform::Device9* d = _device->GetDevice9();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(d->IsLightEnabled(i)) << i;
    EXPECT_FALSE(d->IsLightEnabled(3));
    End();
    Begin();
    // With a single light in the second frame, indices 1 and 2 must be off again, or the first
    // frame's lights would go on shining.
    _device->AddLight(lit());
    EXPECT_TRUE(d->IsLightEnabled(0));
    EXPECT_FALSE(d->IsLightEnabled(1));
    EXPECT_FALSE(d->IsLightEnabled(2));
    End();
}

} // namespace
