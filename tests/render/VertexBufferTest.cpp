/*
 * Draws small shapes through vertex buffers, indexed quads, grid meshes and clip rectangles, then
 * judges them by the pixels that reach the frame. A drawing test sets up its geometry, opens a
 * frame, draws untextured so that colour alone decides the result, closes the frame and reads
 * single pixels back. Coordinates in the 2D space match those pixel positions, so expected places
 * can be worked out directly from the geometry.
 */
#include "render/VertexBuffer.h"

#include "RenderDeviceTestFixture.h"
#include "platform/gl/Device9.h"

namespace
{

class VertexBufferDrawTest : public TestSupport::RenderDeviceTest
{
protected:
    // Three triangles side by side, each lighting pixel (x0 + 2, 2).
    void Fill(Render::VertexBuffer& vb)
    {
        vb.Resize(9);
        for (int t = 0; t < 3; ++t)
        {
            float x = float(10 * t);
            vb.SetVertex(3 * t, Render::Vertex(x, 0, 0, 0xFFFFFFFF, 0, 0));
            vb.SetVertex(3 * t + 1, Render::Vertex(x + 8, 0, 0, 0xFFFFFFFF, 0, 0));
            vb.SetVertex(3 * t + 2, Render::Vertex(x, 8, 0, 0xFFFFFFFF, 0, 0));
        }
    }
    // The probe points must follow the spacing used in Fill: x = 2, 12 and 22 at y = 2, well
    // inside right triangles with legs of 8.
    int LitTriangles()
    {
        int lit = 0;
        for (int t = 0; t < 3; ++t)
            lit += PixelUp(10 * t + 2, 2) == 0xFFFFFFFFu ? 1 : 0;
        return lit;
    }
};

TEST_F(VertexBufferDrawTest, CountsBelowOneOrAboveTheSizeDrawAll)
{
    // Counts are in vertices. A count of 7 gives 7 / 3 = 2 whole triangles, while 0, -5 and 100,
    // being outside 1 to 9, draw all three.
    struct Case
    {
        const char* name;
        bool useDeviceBuffer;
        int count;
        int triangles;
    } cases[] = {{"device buffer, 0", true, 0, 3},   {"device buffer, -5", true, -5, 3},
                 {"device buffer, 7", true, 7, 2},   {"device buffer, 100", true, 100, 3},
                 {"memory, 0", false, 0, 3},         {"memory, 7", false, 7, 2},
                 {"memory, 3", false, 3, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Render::VertexBuffer vb;
        vb.useDeviceBuffer = c.useDeviceBuffer;
        Fill(vb);
        vb.Upload(0);
        EXPECT_EQ(c.useDeviceBuffer, vb.deviceBuffer != nullptr);
        EXPECT_FALSE(vb.dirty);
        BeginFrame2D();
        _device->UnbindTextures(false);
        vb.Draw(c.count);
        EndFrame2D();
        EXPECT_EQ(c.triangles, LitTriangles());
    }
}

TEST_F(VertexBufferDrawTest, IndexedQuadsDrawFromTheQuadPattern)
{
    Render::VertexBufferIndexed vb;
    vb.ResizeQuads(2);
    EXPECT_EQ(8, vb.vertexCount);
    EXPECT_EQ(12, vb.indexCount);
    // A quad takes four vertices in the order lower left, lower right, upper left, upper right,
    // and six indices. The second quad repeats the first one's pattern plus 4: 1, 3, 2 becomes 5,
    // 7, 6.
    const std::vector<uint16_t> pattern = {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6};
    EXPECT_EQ(pattern, vb.indices);
    Color white(255, 255, 255, 255);
    vb.SetQuadColor(0, math::Vector3(0, 0, 0), math::Vector3(8, 0, 0), math::Vector3(0, 8, 0), math::Vector3(8, 8, 0),
                    white, 0, 1, 0, 1);
    vb.SetQuadColor(1, math::Vector3(20, 0, 0), math::Vector3(28, 0, 0), math::Vector3(20, 8, 0),
                    math::Vector3(28, 8, 0), white, 0, 1, 0, 1);
    vb.Upload(0);
    BeginFrame2D();
    _device->UnbindTextures(false);
    vb.Draw(0);
    EndFrame2D();
    EXPECT_EQ(0xFFFFFFFFu, PixelUp(7, 7));
    EXPECT_EQ(0xFFFFFFFFu, PixelUp(27, 7));
    EXPECT_EQ(0xFF000000u, PixelUp(12, 4));
}

TEST_F(VertexBufferDrawTest, DrawWithColorFadesAndKeepsStoredColours)
{
    Render::VertexBufferIndexed vb;
    vb.ResizeQuads(1);
    vb.SetQuadColor(0, math::Vector3(0, 0, 0), math::Vector3(8, 0, 0), math::Vector3(0, 8, 0), math::Vector3(8, 8, 0),
                    Color(255, 255, 255, 100), 0, 1, 0, 1);
    vb.Upload(0);
    BeginFrame2D();
    _device->UnbindTextures(false);
    _device->SetCurrentAlpha(128);
    vb.DrawWithColor();
    EndFrame2D();
    // Alpha 100 x 128 / 255 = 50 over black.
    EXPECT_TRUE(TestSupport::NearRgb(0x323232, PixelUp(4, 4), 1)) << std::hex << PixelUp(4, 4);
    // The fade applies to that draw alone: the stored alpha is still 100, not 50, and dirty marks
    // the buffer for another upload.
    EXPECT_EQ(100u, vb.vertices[0].color >> 24);
    EXPECT_TRUE(vb.dirty);
}

class GridMeshDeviceTest : public TestSupport::RenderDeviceTest
{
};

TEST_F(GridMeshDeviceTest, SetRectAndPointModes)
{
    Render::GridMesh grid(5, 5, false);
    // 5 x 5 points span 4 x 4 cells of 6 indices, so 96. The width of 100 over 4 cells gives 25,
    // and point (2, 2) is vertex 2 * 5 + 2 = 12, at rest at 50.
    EXPECT_EQ(96, grid.indexCount);
    grid.SetRect(IRect(0, 0, 100, 100), 0, 1, 0, 1);
    EXPECT_FLOAT_EQ(25, grid.cellWidth);
    grid.SetPointPosition(2, 2, 0, 0, 1);
    EXPECT_FLOAT_EQ(50, grid.vertices[12].x);
    grid.SetPointPosition(2, 2, 0, 0, 0);
    EXPECT_FLOAT_EQ(50, grid.vertices[12].y);
    // Mode 2 takes the values as the position itself, where modes 0 and 1 with zeros leave the
    // point at 50.
    grid.SetPointPosition(2, 2, 10, 10, 2);
    EXPECT_FLOAT_EQ(10, grid.vertices[12].x);
    FPoint outside = grid.GetPointOffset(5, 0, 0);
    EXPECT_FLOAT_EQ(0, outside.x);
    EXPECT_FLOAT_EQ(0, outside.y);
}

// The points shown as 2 x 2 squares in the current colour, untextured, where the grid put them;
// at alpha 0 nothing is drawn.
TEST_F(GridMeshDeviceTest, DrawPointsShowsSquaresInTheCurrentColour)
{
    Render::GridMesh grid(2, 2, false);
    // The last two numbers of the rectangle are width and height, which puts the points at 10 and
    // 10 + 20 = 30.
    grid.SetRect(IRect(10, 10, 20, 20), 0, 1, 0, 1);
    struct Case
    {
        uint32_t color, expected; // at a point's square
        int draws;                // GL draws
    };
    for (const Case& c : {Case{0xFF20C040u, 0xFF20C040u, 4}, Case{0x0020C040u, 0xFF000000u, 0}})
    {
        SCOPED_TRACE(c.color);
        BeginFrame2D();
        _device->SetCurrentColorARGB(c.color);
        const uint64_t before = _device->GetDevice9()->GetGLDrawCount();
        grid.DrawPoints();
        // Read before EndFrame2D so that draws made on closing the frame are not counted.
        const uint64_t draws = _device->GetDevice9()->GetGLDrawCount() - before;
        EndFrame2D();
        EXPECT_EQ(uint64_t(c.draws), draws);
        for (const int x : {10, 30})
            for (const int y : {10, 30})
                EXPECT_EQ(c.expected, PixelUp(x + 1, y + 1))
                    << std::hex << PixelUp(x + 1, y + 1) << " at " << x << ", " << y;
        EXPECT_EQ(0xFF000000u, PixelUp(20, 20)) << "between the points";
    }
}

class ClipRectTest : public TestSupport::RenderDeviceTest
{
};

TEST_F(ClipRectTest, ClipUnderMirroredAndRotatedWorld)
{
    BeginFrame2D();
    _device->UnbindTextures(false);
    // World: rotate 90 degrees, mirror x, move right by 10: (x, y) -> (y + 10, x).
    _device->Translate(math::Vector3(10, 0, 0));
    _device->Scale(-1, 1, 1);
    _device->Rotate(math::Vector3(0, 0, 1), 90);
    // The rectangle covers x 5 to 15 and y 5 to 25. Its corners (5, 5) and (15, 25) map to (15, 5)
    // and (35, 15), so the screen keeps x 15 to 35 and y 5 to 15.
    _device->PushClipRect(IRect(5, 5, 10, 20), true, true, true, true);
    FillRect(-100, -100, 100, 100, 0xFFFFFFFF);
    _device->PopClipRect();
    EndFrame2D();
    struct Case
    {
        int x, y;
        bool lit;
    } cases[] = {{25, 10, true}, {16, 6, true}, {34, 14, true}, {14, 10, false},
                 {36, 10, false}, {25, 4, false}, {25, 16, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(c.lit, PixelUp(c.x, c.y) == 0xFFFFFFFFu);
    }
}

TEST_F(ClipRectTest, NoFlagsPushesTheCountAndPopRestoresIt)
{
    BeginFrame2D();
    _device->UnbindTextures(false);
    // With all four flags false no side is clipped, yet the call still counts as a push and needs
    // its pop.
    _device->PushClipRect(IRect(0, 0, 10, 10), false, false, false, false);
    FillRect(0, 0, 40, 40, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, PixelUp(30, 30));
    _device->PushClipRect(IRect(0, 0, 10, 10), false, false, true, false);
    _device->PopClipRect();
    _device->PopClipRect();
    // One pop more than there were pushes; clipping must still end switched off.
    _device->PopClipRect();
    EndFrame2D();
    EXPECT_EQ(0u, _device->GetDevice9()->GetRenderState(Platform::D3DRS_CLIPPLANEENABLE));
}

} // namespace
