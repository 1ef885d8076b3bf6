#include "platform/gl/Device9.h"
#include "recorder/DrawRecorder.h"

#include "GLTestContext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Platform;

// The depth buffer keeps the rectangle that depth-writing draws reached; a depth-only clear to 1.0
// clears that and no more, and after it every later model draws over the earlier ones, its own
// parts still in depth order.
namespace
{

struct V
{
    float x, y, z;
    uint32_t c;
};

// A skinning program as the models': four bones a vertex, three rows of "mBonesArray" a bone taking
// the position to world space, then "mViewProj".
const char* SKINNING_VS = R"(#version 120
uniform mat4 mViewProj;
uniform vec4 mBonesArray[6];
attribute vec4 blendWeights;
attribute vec4 blendIndices;
varying vec4 colour;
void main()
{
    vec4 p = vec4(gl_Vertex.xyz, 1.0);
    vec3 skinned = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int bone = int(blendIndices[i] + 0.5);
        skinned += blendWeights[i] * vec3(dot(p, mBonesArray[bone * 3]), dot(p, mBonesArray[bone * 3 + 1]),
                                          dot(p, mBonesArray[bone * 3 + 2]));
    }
    colour = gl_Color;
    gl_Position = mViewProj * vec4(skinned, 1.0);
}
)";

const char* COLOUR_PS = R"(#version 120
varying vec4 colour;
void main() { gl_FragColor = colour; }
)";

class DepthClear9Test : public TestSupport::GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        if (!_device)
            return;
        _device->SetRenderState(D3DRS_LIGHTING, 0);
        _device->SetRenderState(D3DRS_ZENABLE, 1);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetPixelProjection();
        _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    void Quad(float x0, float y0, float x1, float y1, float z, uint32_t color)
    {
        V v[4] = {{x0, y0, z, color}, {x1, y0, z, color}, {x0, y1, z, color}, {x1, y1, z, color}};
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
    }

    // A "model": a near part and a far part behind it, as a fish's fin behind its body.
    void Model(float x, float y, float nearZ, float farZ, uint32_t nearColor, uint32_t farColor)
    {
        Quad(x, y, x + 10, y + 10, nearZ, nearColor);
        Quad(x + 5, y + 5, x + 15, y + 15, farZ, farColor);
    }

    Shader9* Compile(ShaderStage9 stage, const char* source)
    {
        std::string code, errors;
        std::vector<ShaderConstant9> constants;
        EXPECT_TRUE(CompileShader9(source, stage, code, errors, constants)) << errors;
        Shader9* shader = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateShader(stage, code, &shader));
        return shader;
    }
};

bool Inside(const RECT9& outer, int left, int top, int right, int bottom)
{
    return outer.left <= left && outer.top <= top && outer.right >= right && outer.bottom >= bottom;
}

TEST_F(DepthClear9Test, ModelsDrawnInTurnCoverWhatCameBeforeWhateverTheirDepth)
{
    // The first model lies near, the second far behind it and over it on screen; the clear between
    // them makes the order of drawing, not depth, decide between models.
    struct Case
    {
        const char* name;
        float firstZ, secondZ;
    } cases[] = {{"second behind", 0.1f, 0.9f}, {"second in front", 0.9f, 0.1f}};
    // The same pixels whether the depth buffer keeps its written rectangle or clears at once.
    for (bool tracking : {true, false})
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (tracking ? ", tracked" : ", cleared at once"));
        _device->SetDepthTracking(tracking);
        _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        Model(10, 10, c.firstZ, c.firstZ + 0.05f, 0xFFFF0000, 0xFF800000);
        _device->Clear(D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        Model(18, 18, c.secondZ, c.secondZ + 0.05f, 0xFF00FF00, 0xFF008000);
        // Each model's far part stays behind its near part.
        EXPECT_EQ(0xFFFF0000u, Pixel(16, 16));
        EXPECT_EQ(0xFF800000u, Pixel(24, 16)) << "the first model's far part where the second does not reach";
        // The second model covers the first where they meet, its far part behind its near part.
        EXPECT_EQ(0xFF00FF00u, Pixel(19, 19));
        EXPECT_EQ(0xFF00FF00u, Pixel(22, 19)) << "the second's near part over the first's far part";
        EXPECT_EQ(0xFF00FF00u, Pixel(25, 25));
        EXPECT_EQ(0xFF008000u, Pixel(30, 30));
    }
}

TEST_F(DepthClear9Test, TheClearReachesWhatDrawsWroteAndNoMore)
{
    EXPECT_EQ(0, _device->GetDepthWrittenRect().right) << "a cleared buffer holds nothing";
    Quad(10, 12, 20, 22, 0.5f, 0xFFFFFFFF);
    const RECT9 written = _device->GetDepthWrittenRect();
    EXPECT_TRUE(Inside(written, 10, 12, 20, 22));
    EXPECT_TRUE(Inside(RECT9{6, 8, 24, 26}, written.left, written.top, written.right, written.bottom))
        << written.left << " " << written.top << " " << written.right << " " << written.bottom;
    // Without depth writes nothing is added.
    _device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    Quad(30, 30, 40, 40, 0.5f, 0xFFFFFFFF);
    _device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    EXPECT_EQ(written.right, _device->GetDepthWrittenRect().right);
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    EXPECT_LE(_device->GetDepthWrittenRect().right, _device->GetDepthWrittenRect().left);
    // Depth of another value counts as written where it was cleared to.
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
    EXPECT_TRUE(Inside(_device->GetDepthWrittenRect(), 0, 0, int(WIDTH), int(HEIGHT)));
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // A vertex behind the eye may reach anywhere on screen.
    D3DMATRIX9 perspective{};
    perspective.m[0] = perspective.m[5] = 1.0f;
    perspective.m[10] = 1.0f;
    perspective.m[11] = 1.0f; // w = z
    _device->SetTransform(D3DTS_PROJECTION, perspective);
    V behind[3] = {{0, 0, -1.0f, 0xFFFFFFFF}, {1, 0, 0.5f, 0xFFFFFFFF}, {0, 1, 0.5f, 0xFFFFFFFF}};
    _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, behind, sizeof(V));
    EXPECT_TRUE(Inside(_device->GetDepthWrittenRect(), 0, 0, int(WIDTH), int(HEIGHT)));
}

TEST_F(DepthClear9Test, ABufferOfSkinnedVerticesIsBoundWhereItsBonesMovedIt)
{
    Shader9* vs = Compile(ShaderStage9::Vertex, SKINNING_VS);
    Shader9* ps = Compile(ShaderStage9::Pixel, COLOUR_PS);
    ASSERT_TRUE(vs && ps);
    // A quad at 0..10 in its own space, half on bone 0 (in place), half on bone 1 (moved 30 pixels
    // right and 20 down): drawn, its moved half lies far from where its vertices are stored.
    struct SkinnedVertex
    {
        float x, y, z;
        float w[4];
        uint8_t bones[4];
        uint32_t c;
    };
    const uint32_t fvf = D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_DIFFUSE;
    const SkinnedVertex quad[4] = {{0, 0, 0.2f, {1, 0, 0, 0}, {0, 0, 0, 0}, 0xFF0000FF},
                                   {10, 0, 0.2f, {1, 0, 0, 0}, {1, 0, 0, 0}, 0xFF0000FF},
                                   {0, 10, 0.2f, {1, 0, 0, 0}, {0, 0, 0, 0}, 0xFF0000FF},
                                   {10, 10, 0.2f, {1, 0, 0, 0}, {1, 0, 0, 0}, 0xFF0000FF}};
    VertexBuffer9* buffer = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateVertexBuffer(sizeof quad, 0, fvf, D3DPOOL_MANAGED, &buffer));
    void* data = nullptr;
    ASSERT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
    std::memcpy(data, quad, sizeof quad);
    buffer->Unlock();

    // Rows of each bone's 3 x 4 matrix: x' = x + tx, y' = y + ty, z' = z.
    const float bones[6][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 30}, {0, 1, 0, 20}, {0, 0, 1, 0}};
    D3DMATRIX9 viewProj;
    _device->GetTransform(D3DTS_PROJECTION, &viewProj);
    for (const ShaderConstant9& c : vs->GetConstants())
    {
        if (c.name == "mViewProj")
            _device->SetVertexShaderConstantF(uint32_t(c.registerIndex), viewProj.m, 4);
        if (c.name == "mBonesArray")
            _device->SetVertexShaderConstantF(uint32_t(c.registerIndex), &bones[0][0], 6);
    }
    _device->SetVertexShader(vs);
    _device->SetPixelShader(ps);
    _device->SetFVF(fvf);
    _device->SetStreamSource(0, buffer, 0, sizeof(SkinnedVertex));
    _device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    _device->SetVertexShader(nullptr);
    _device->SetPixelShader(nullptr);
    // The stretched quad runs from (0, 0) to (40, 30).
    EXPECT_EQ(0xFF0000FFu, Pixel(30, 22));
    EXPECT_TRUE(Inside(_device->GetDepthWrittenRect(), 0, 0, 40, 30));

    // After the clear a quad behind it draws everywhere, the moved half too.
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Quad(0, 0, 48, 40, 0.9f, 0xFFFFFF00);
    EXPECT_EQ(0xFFFFFF00u, Pixel(2, 2));
    EXPECT_EQ(0xFFFFFF00u, Pixel(30, 22));
    buffer->Release();
    vs->Release();
    ps->Release();
}

TEST_F(DepthClear9Test, AProgramPlacingItsVerticesByOneMatrixIsBoundByTheirBoxUnderIt)
{
    // The matrix moves the quad stored at 0..10 by 30 right and 20 down: drawn, it lies far from
    // where its vertices are stored. Only a program whose one write of gl_Position is that matrix
    // times the stored position is bound by it; any other may place its vertices anywhere.
    struct Case
    {
        const char* name;
        const char* position;
        bool isBound;
    } cases[] = {
        {"the matrix times the position", "gl_Position = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);", true},
        {"moved after", "gl_Position = mModelViewProj * vec4(gl_Vertex.xyz, 1.0);\n    gl_Position.x += 0.5;", false},
        {"another position", "gl_Position = mModelViewProj * vec4(gl_Vertex.xyz * 2.0, 1.0);", false},
    };
    D3DMATRIX9 moved;
    _device->GetTransform(D3DTS_PROJECTION, &moved);
    // Row vectors: the translation (30, 20) in pixels before the pixel projection.
    D3DMATRIX9 translation{};
    translation.m[0] = translation.m[5] = translation.m[10] = translation.m[15] = 1.0f;
    translation.m[12] = 30.0f;
    translation.m[13] = 20.0f;
    D3DMATRIX9 mvp{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                mvp.m[i * 4 + j] += translation.m[i * 4 + k] * moved.m[k * 4 + j];
    V quad[4] = {{0, 0, 0.2f, 0xFF0000FF}, {10, 0, 0.2f, 0xFF0000FF}, {0, 10, 0.2f, 0xFF0000FF}, {10, 10, 0.2f, 0xFF0000FF}};
    VertexBuffer9* buffer = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateVertexBuffer(sizeof quad, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED, &buffer));
    void* data = nullptr;
    ASSERT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
    std::memcpy(data, quad, sizeof quad);
    buffer->Unlock();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string source = std::string("#version 120\nuniform mat4 mModelViewProj;\nvarying vec4 colour;\n"
                                               "void main()\n{\n    colour = gl_Color;\n    ") +
                                   c.position + "\n}\n";
        Shader9* vs = Compile(ShaderStage9::Vertex, source.c_str());
        Shader9* ps = Compile(ShaderStage9::Pixel, COLOUR_PS);
        ASSERT_TRUE(vs && ps);
        _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        for (const ShaderConstant9& constant : vs->GetConstants())
            if (constant.name == "mModelViewProj")
                _device->SetVertexShaderConstantF(uint32_t(constant.registerIndex), mvp.m, 4);
        _device->SetVertexShader(vs);
        _device->SetPixelShader(ps);
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        _device->SetStreamSource(0, buffer, 0, sizeof(V));
        _device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        _device->SetVertexShader(nullptr);
        _device->SetPixelShader(nullptr);
        const RECT9 written = _device->GetDepthWrittenRect();
        EXPECT_TRUE(Inside(written, 30, 20, 40, 30));
        EXPECT_EQ(c.isBound, Inside(RECT9{26, 16, 44, 34}, written.left, written.top, written.right, written.bottom))
            << written.left << " " << written.top << " " << written.right << " " << written.bottom;
        // After the clear a quad behind it draws over all of it.
        _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        Quad(0, 0, 48, 40, 0.9f, 0xFFFFFF00);
        EXPECT_EQ(0xFFFFFF00u, Pixel(35, 25));
        EXPECT_EQ(0xFFFFFF00u, Pixel(2, 2));
        vs->Release();
        ps->Release();
    }
    buffer->Release();
}

TEST_F(DepthClear9Test, ANewOrResetDepthBufferIsClearedWhole)
{
    // A target and depth of its own: the fresh depth buffer may hold anything.
    Surface9* color = nullptr;
    Surface9* depth = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateRenderTarget(WIDTH, HEIGHT, D3DFMT_A8R8G8B8, true, &color));
    ASSERT_EQ(D3D_OK, _device->CreateDepthStencilSurface(WIDTH, HEIGHT, D3DFMT_D16, &depth));
    _device->SetRenderTarget(0, color);
    _device->SetDepthStencilSurface(depth);
    SetPixelProjection();
    EXPECT_TRUE(Inside(_device->GetDepthWrittenRect(), 0, 0, int(WIDTH), int(HEIGHT)));
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Quad(4, 4, 8, 8, 0.5f, 0xFFFFFFFF);
    // Back on the back buffer, its own depth keeps its own record.
    _device->SetRenderTarget(0, _device->GetBackBuffer());
    _device->SetDepthStencilSurface(_device->GetAutoDepthStencilSurface());
    EXPECT_LE(_device->GetDepthWrittenRect().right, _device->GetDepthWrittenRect().left);
    _device->SetDepthStencilSurface(depth);
    EXPECT_TRUE(Inside(_device->GetDepthWrittenRect(), 4, 4, 8, 8));
    _device->SetDepthStencilSurface(_device->GetAutoDepthStencilSurface());
    color->Release();
    depth->Release();
    // After a reset the back buffer's depth is whole again.
    ASSERT_EQ(D3D_OK, _device->Reset(WIDTH, HEIGHT, 0));
    EXPECT_TRUE(Inside(_device->GetDepthWrittenRect(), 0, 0, int(WIDTH), int(HEIGHT)));
}

TEST_F(DepthClear9Test, ModelsApartNeedNoClearAndALaterOneOverThemStillDrawsWhole)
{
    const uint64_t clears = _device->GetGLDepthClearCount();
    Model(2, 2, 0.1f, 0.15f, 0xFFFF0000, 0xFF800000);
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    Model(30, 2, 0.1f, 0.15f, 0xFF00FF00, 0xFF008000);
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    EXPECT_EQ(clears, _device->GetGLDepthClearCount()) << "the second model lies apart from the first";
    // A third over the first, behind it: the first's depth must be gone first.
    Model(4, 4, 0.9f, 0.95f, 0xFF0000FF, 0xFF000080);
    EXPECT_EQ(clears + 1, _device->GetGLDepthClearCount());
    EXPECT_EQ(0xFF0000FFu, Pixel(6, 6));
    EXPECT_EQ(0xFF0000FFu, Pixel(12, 12)) << "over the first's far part";
    EXPECT_EQ(0xFF000080u, Pixel(16, 16));
    EXPECT_EQ(0xFF00FF00u, Pixel(32, 4)) << "the second stays";
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    // A draw that tests depth without writing it sees the cleared depth too.
    _device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    Quad(30, 2, 40, 12, 0.99f, 0xFFFFFFFF);
    _device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    EXPECT_EQ(0xFFFFFFFFu, Pixel(33, 5));
    // A colour clear with depth (a frame's first) after the last model's own clear clears the
    // colour alone: the model's pending rectangle is cleared when a draw that tests depth reaches
    // it, and one apart from it needs none.
    Model(2, 2, 0.1f, 0.15f, 0xFFFF0000, 0xFF800000);
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    const uint64_t beforeFrame = _device->GetGLDepthClearCount();
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    EXPECT_EQ(0xFF000000u, Pixel(5, 5)) << "the colour is cleared";
    Quad(40, 40, 50, 50, 0.99f, 0xFFFFFFFF);
    EXPECT_EQ(beforeFrame, _device->GetGLDepthClearCount()) << "a draw apart from the model";
    Quad(0, 0, 20, 20, 0.99f, 0xFFFFFFFF);
    EXPECT_EQ(beforeFrame + 1, _device->GetGLDepthClearCount());
    EXPECT_EQ(0xFFFFFFFFu, Pixel(5, 5));
    // Depth a draw wrote since the last clear is cleared with the colour at once.
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    Quad(0, 0, 20, 20, 0.99f, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFFFu, Pixel(5, 5));
    // So is depth whose waiting clears cover a quarter of the target or more.
    Quad(0, 0, float(WIDTH), float(HEIGHT) / 2, 0.5f, 0xFFFF0000);
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    const uint64_t beforeDraw = _device->GetGLDepthClearCount();
    Quad(0, 0, 20, 20, 0.99f, 0xFFFFFFFF);
    EXPECT_EQ(beforeDraw, _device->GetGLDepthClearCount()) << "nothing waits";
    EXPECT_EQ(0xFFFFFFFFu, Pixel(5, 5));
}

TEST_F(DepthClear9Test, AClearOfAnotherDepthOverAPendingClearKeepsItsOwnValue)
{
    // Drawn, cleared late to 1.0; then a smaller viewport cleared to 0.5: where that lies, a later
    // quad at 0.7 fails; where only the pending clear lies, it passes.
    Quad(0, 0, 40, 40, 0.2f, 0xFFFF0000);
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    D3DVIEWPORT9 half{0, 0, 20, HEIGHT, 0, 1};
    _device->SetViewport(half);
    _device->Clear(D3DCLEAR_ZBUFFER, 0, 0.5f, 0);
    _device->SetViewport(D3DVIEWPORT9{0, 0, WIDTH, HEIGHT, 0, 1});
    Quad(0, 0, 40, 40, 0.7f, 0xFF00FF00);
    EXPECT_EQ(0xFFFF0000u, Pixel(10, 10)) << "behind the 0.5 of the second clear";
    EXPECT_EQ(0xFF00FF00u, Pixel(30, 10)) << "the first clear was made";
}

} // namespace

// The bench mode records every GL draw and clear with where it went, its primitive, vertex count,
// states and the pixels it wrote; nothing before it is switched on or after it is switched off.
TEST_F(DepthClear9Test, TheBenchRecordHoldsEachDrawWithItsPixels)
{
    Quad(0, 0, 5, 5, 0.5f, 0xFFFFFFFF);
    std::vector<Bench::DrawRecord> records;
    Bench::SetDrawRecording(*_device, &records);
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    Quad(10, 12, 20, 22, 0.5f, 0xFFFF0000);
    _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    Quad(10, 12, 20, 22, 0.7f, 0xFF00FF00); // behind the first: no pixel passes
    Quad(30, 30, 50, 35, 0.7f, 0xFF00FF00);
    _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    Bench::SetDrawRecording(*_device, nullptr);
    Quad(0, 0, 5, 5, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(4u, records.size());
    EXPECT_TRUE(records[0].isClear);
    EXPECT_EQ(uint64_t(WIDTH) * HEIGHT, records[0].pixels);
    EXPECT_EQ(0, records[0].clearX);
    EXPECT_EQ(int(WIDTH), records[0].clearWidth);
    EXPECT_EQ(int(HEIGHT), records[0].clearHeight);
    // Each quad's two triangles where it lies on screen (window rows bottom first), the hidden one's
    // too.
    const struct
    {
        uint64_t pixels;
        bool blend;
        float left, right, bottom, top, z;
    } expected[] = {{100, false, 10, 20, HEIGHT - 22.0f, HEIGHT - 12.0f, 0.5f},
                    {0, true, 10, 20, HEIGHT - 22.0f, HEIGHT - 12.0f, 0.7f},
                    {100, true, 30, 50, HEIGHT - 35.0f, HEIGHT - 30.0f, 0.7f}};
    for (size_t i = 1; i < records.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Bench::DrawRecord& r = records[i];
        EXPECT_FALSE(r.isClear);
        EXPECT_TRUE(r.toBackBuffer);
        EXPECT_EQ(4u, r.count);
        EXPECT_EQ(4u, r.vertices);
        EXPECT_TRUE(r.depthTest);
        EXPECT_FALSE(r.textured);
        EXPECT_EQ(expected[i - 1].pixels, r.pixels);
        EXPECT_EQ(expected[i - 1].blend, r.blend);
        // The quad's vertices, given from memory, reach GL through the device's own buffer.
        EXPECT_TRUE(r.fromBuffer);
        EXPECT_FALSE(r.skinned);
        ASSERT_EQ(18u, r.triangles.size());
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (size_t k = 0; k < r.triangles.size(); k += 3)
        {
            left = std::min(left, r.triangles[k]);
            right = std::max(right, r.triangles[k]);
            bottom = std::min(bottom, r.triangles[k + 1]);
            top = std::max(top, r.triangles[k + 1]);
            EXPECT_NEAR(expected[i - 1].z, r.triangles[k + 2], 1e-3f);
        }
        // Within the half-pixel shift of D3D's pixel centres.
        EXPECT_NEAR(expected[i - 1].left, left, 0.75f);
        EXPECT_NEAR(expected[i - 1].right, right, 0.75f);
        EXPECT_NEAR(expected[i - 1].bottom, bottom, 0.75f);
        EXPECT_NEAR(expected[i - 1].top, top, 0.75f);
    }
}

// An indexed draw's record counts each vertex its indices reach once, culled or not: what GL ran
// through the vertex stage (from memory, from buffers, and meshes gathered into one draw).
TEST_F(DepthClear9Test, TheBenchRecordCountsTheVerticesAnIndexedDrawShades)
{
    // Two quads of four corners; the indices draw the first twice over (one of its triangles
    // facing away) and the second's first triangle alone.
    const V quads[8] = {{10, 10, 0.5f, 0xFFFF0000}, {20, 10, 0.5f, 0xFFFF0000}, {10, 20, 0.5f, 0xFFFF0000},
                        {20, 20, 0.5f, 0xFFFF0000}, {40, 10, 0.5f, 0xFF00FF00}, {50, 10, 0.5f, 0xFF00FF00},
                        {40, 20, 0.5f, 0xFF00FF00}, {50, 20, 0.5f, 0xFF00FF00}};
    const uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 0, 2, 1, 4, 5, 6};
    _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    VertexBuffer9* vertexBuffer = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateVertexBuffer(sizeof quads, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                                  &vertexBuffer));
    IndexBuffer9* indexBuffer = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateIndexBuffer(sizeof indices, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer));
    void* data = nullptr;
    ASSERT_EQ(D3D_OK, vertexBuffer->Lock(0, 0, &data, 0));
    std::memcpy(data, quads, sizeof quads);
    vertexBuffer->Unlock();
    ASSERT_EQ(D3D_OK, indexBuffer->Lock(0, 0, &data, 0));
    std::memcpy(data, indices, sizeof indices);
    indexBuffer->Unlock();
    std::vector<Bench::DrawRecord> records;
    Bench::SetDrawRecording(*_device, &records);
    _device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 8, 4, indices, D3DFMT_INDEX16, quads, sizeof(V));
    _device->SetStreamSource(0, vertexBuffer, 0, sizeof(V));
    _device->SetIndices(indexBuffer);
    _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 4);
    _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 9, 1);
    Bench::SetDrawRecording(*_device, nullptr);
    _device->SetStreamSource(0, nullptr, 0, 0);
    _device->SetIndices(nullptr);
    _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    indexBuffer->Release();
    vertexBuffer->Release();
    // The two buffers' draws go as one of the meshes gathered, each mesh's vertices its own.
    ASSERT_EQ(2u, records.size());
    const uint32_t counts[2] = {12, 15}, vertices[2] = {7, 10};
    for (size_t i = 0; i < records.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(counts[i], records[i].count);
        EXPECT_EQ(vertices[i], records[i].vertices);
    }
}

// The bench record keeps what each draw's pixels read: every unit up to the last one read with its
// texture's target, size, levels, format, filters and wrapping (the white picture where a program's
// sampler has none), fixed-function fog, and the pixel program's own GLSL.
TEST_F(DepthClear9Test, TheBenchRecordHoldsTheTexturesAndProgramEachDrawReads)
{
    Texture9* mipmapped = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(64, 32, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mipmapped));
    Texture9* compressed = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(16, 16, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &compressed));
    const char* TWO_SAMPLERS_PS = R"(#version 120
uniform sampler2D first;
uniform sampler2D second;
void main() { gl_FragColor = texture2D(first, gl_TexCoord[0].xy) * texture2D(second, gl_TexCoord[0].xy); }
)";
    Shader9* ps = Compile(ShaderStage9::Pixel, TWO_SAMPLERS_PS);
    ASSERT_NE(nullptr, ps);
    const char* PLACING_VS =
        "#version 120\nvoid main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n";
    Shader9* vs = Compile(ShaderStage9::Vertex, PLACING_VS);
    ASSERT_NE(nullptr, vs);
    const uint32_t COMBINE = 0x8570, MODULATE = 0x2100;
    const uint32_t GL_2D = 0x0DE1, RGBA8 = 0x8058, DXT5 = 0x83F3, NEAREST = 0x2600, LINEAR = 0x2601,
                   LINEAR_MIPMAP_NEAREST = 0x2701, LINEAR_MIPMAP_LINEAR = 0x2703, REPEAT = 0x2901, CLAMP = 0x812F;
    typedef Bench::DrawRecord::Stage Stage;
    const struct
    {
        const char* name;
        Texture9* stage0;
        Texture9* stage1;
        bool program, fog;
        uint32_t minFilter, mipFilter, magFilter, addressU;
        std::vector<Stage> stages;
        bool fogRecorded;
    } cases[] = {
        {"untextured", nullptr, nullptr, false, false, D3DTEXF_POINT, D3DTEXF_NONE, D3DTEXF_POINT, D3DTADDRESS_WRAP, {}, false},
        {"fixed-function, mipmapped, fogged", mipmapped, nullptr, false, true, D3DTEXF_LINEAR, D3DTEXF_POINT,
         D3DTEXF_POINT, D3DTADDRESS_CLAMP, {{GL_2D, 64, 32, 1, 3, RGBA8, LINEAR_MIPMAP_NEAREST, NEAREST, CLAMP, REPEAT}},
         true},
        {"fixed-function, two stages", mipmapped, compressed, false, false, D3DTEXF_LINEAR, D3DTEXF_NONE, D3DTEXF_LINEAR,
         D3DTADDRESS_WRAP,
         {{GL_2D, 64, 32, 1, 3, RGBA8, LINEAR, LINEAR, REPEAT, REPEAT},
          {GL_2D, 16, 16, 1, 1, DXT5, NEAREST, NEAREST, REPEAT, REPEAT}},
         false},
        // A program's second sampler with no texture reads white; the device's fog is not the program's.
        {"program", mipmapped, nullptr, true, true, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_WRAP,
         {{GL_2D, 64, 32, 1, 3, RGBA8, LINEAR_MIPMAP_LINEAR, LINEAR, REPEAT, REPEAT},
          {GL_2D, 1, 1, 1, 1, RGBA8, NEAREST, NEAREST, REPEAT, REPEAT}},
         false},
    };
    std::vector<Bench::DrawRecord> records;
    for (const auto& c : cases)
    {
        _device->SetTexture(0, c.stage0);
        _device->SetTexture(1, c.stage1);
        _device->SetTextureStageState(0, D3DTSS_COLOROP, c.stage0 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        _device->SetTextureStageState(1, D3DTSS_COLOROP, c.stage1 ? D3DTOP_MODULATE : D3DTOP_DISABLE);
        _device->SetSamplerState(0, D3DSAMP_MINFILTER, c.minFilter);
        _device->SetSamplerState(0, D3DSAMP_MIPFILTER, c.mipFilter);
        _device->SetSamplerState(0, D3DSAMP_MAGFILTER, c.magFilter);
        _device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.addressU);
        _device->SetRenderState(D3DRS_FOGENABLE, c.fog ? 1 : 0);
        _device->SetPixelShader(c.program ? ps : nullptr);
        _device->SetVertexShader(c.program ? vs : nullptr);
        Bench::SetDrawRecording(*_device, &records);
        Quad(10, 10, 20, 20, 0.5f, 0xFFFFFFFF);
        Bench::SetDrawRecording(*_device, nullptr);
        _device->SetPixelShader(nullptr);
        _device->SetVertexShader(nullptr);
    }
    _device->SetRenderState(D3DRS_FOGENABLE, 0);
    _device->SetTexture(0, nullptr);
    _device->SetTexture(1, nullptr);
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    _device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    ASSERT_EQ(sizeof cases / sizeof cases[0], records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const Bench::DrawRecord& r = records[i];
        EXPECT_EQ(cases[i].fogRecorded, r.fog);
        EXPECT_EQ(cases[i].program, !r.pixelProgram.empty());
        EXPECT_EQ(cases[i].program, r.vertexProgram.find("gl_Position = ftransform()") != std::string::npos);
        EXPECT_EQ(cases[i].program, !r.vertexProgram.empty());
        if (cases[i].program)
        {
            EXPECT_NE(std::string::npos, r.pixelProgram.find("texture2D(second, gl_TexCoord[0].xy)"));
        }
        ASSERT_EQ(cases[i].stages.size(), r.stages.size());
        for (size_t k = 0; k < r.stages.size(); ++k)
        {
            SCOPED_TRACE(k);
            const Stage &got = r.stages[k], &want = cases[i].stages[k];
            EXPECT_EQ(want.target, got.target);
            EXPECT_EQ(want.width, got.width);
            EXPECT_EQ(want.height, got.height);
            EXPECT_EQ(want.depth, got.depth);
            EXPECT_EQ(want.levels, got.levels);
            EXPECT_EQ(want.internalFormat, got.internalFormat);
            EXPECT_EQ(want.minFilter, got.minFilter);
            EXPECT_EQ(want.magFilter, got.magFilter);
            EXPECT_EQ(want.wrapS, got.wrapS);
            EXPECT_EQ(want.wrapT, got.wrapT);
            // A fixed-function unit holds the device's combiner, the colour modulated; a program's
            // unit none.
            EXPECT_EQ(cases[i].program ? 0u : COMBINE, got.combine[0]);
            EXPECT_EQ(cases[i].program ? 0u : MODULATE, got.combine[1]);
            EXPECT_EQ(cases[i].program ? 0u : 1u, got.combine[15]) << "colour scale";
        }
    }
    ps->Release();
    vs->Release();
    compressed->Release();
    mipmapped->Release();
}

// A fixed-function draw's record holds unit 0's coordinates at each corner GL drew, and an
// alpha-tested one the texels of its picture the test lets through, by the test's own function and
// reference.
TEST_F(DepthClear9Test, TheBenchRecordHoldsWhereAndWhatAnAlphaTestedPictureLetsThrough)
{
    // Four texels a row, two rows: alphas 0, 100, 128, 255 and 255, 127, 129, 0.
    Texture9* picture = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(4, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &picture));
    const uint8_t alphas[8] = {0, 100, 128, 255, 255, 127, 129, 0};
    D3DLOCKED_RECT9 locked;
    ASSERT_EQ(D3D_OK, picture->LockRect(0, &locked, nullptr, 0));
    for (int texel = 0; texel < 8; ++texel)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + (texel / 4) * locked.Pitch)[texel % 4] =
            uint32_t(alphas[texel]) << 24 | 0x808080u;
    picture->UnlockRect(0);
    _device->SetTexture(0, picture);
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    const struct
    {
        const char* name;
        bool alphaTest;
        uint32_t func, reference;
        std::vector<uint32_t> runs;
    } cases[] = {
        {"no alpha test", false, D3DCMP_GREATEREQUAL, 128, {}},
        {"at least 128", true, D3DCMP_GREATEREQUAL, 128, {2, 3, 1, 1, 1}},
        {"above 128", true, D3DCMP_GREATER, 128, {3, 2, 1, 1, 1}},
        {"below 128", true, D3DCMP_LESS, 128, {0, 2, 3, 1, 1, 1}},
        {"always", true, D3DCMP_ALWAYS, 0, {0, 8}},
        // Only the reference's low byte counts, as in GL's test.
        {"at least 0x180", true, D3DCMP_GREATEREQUAL, 0x180, {2, 3, 1, 1, 1}},
    };
    // The picture's alphas as pairs of a count and an alpha, the two texels of 255 in one pair.
    const std::vector<uint32_t> texels = {1, 0, 1, 100, 1, 128, 2, 255, 1, 127, 1, 129, 1, 0};
    struct TV
    {
        float x, y, z, u, v;
    };
    // The picture once over a quad, its second half of the coordinates' range across.
    const TV quad[4] = {{10, 10, 0.5f, 0.5f, 0}, {30, 10, 0.5f, 1, 0}, {10, 20, 0.5f, 0.5f, 1}, {30, 20, 0.5f, 1, 1}};
    std::vector<Bench::DrawRecord> records;
    for (const auto& c : cases)
    {
        _device->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaTest ? 1 : 0);
        _device->SetRenderState(D3DRS_ALPHAFUNC, c.func);
        _device->SetRenderState(D3DRS_ALPHAREF, c.reference);
        _device->SetFVF(D3DFVF_XYZ | (1u << D3DFVF_TEXCOUNT_SHIFT));
        Bench::SetDrawRecording(*_device, &records);
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(TV));
        Bench::SetDrawRecording(*_device, nullptr);
    }
    _device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    _device->SetTexture(0, nullptr);
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    picture->Release();
    ASSERT_EQ(sizeof cases / sizeof cases[0], records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const Bench::DrawRecord& r = records[i];
        EXPECT_EQ(cases[i].runs, r.alphaRuns);
        EXPECT_EQ(cases[i].alphaTest ? texels : std::vector<uint32_t>(), r.alphaTexels);
        EXPECT_EQ(cases[i].alphaTest ? cases[i].func : 0u, r.alphaFunc);
        EXPECT_EQ(cases[i].alphaTest ? cases[i].reference & 0xFF : 0u, r.alphaRef);
        // Without a colour of their own the vertices are white.
        EXPECT_EQ(std::vector<float>(r.triangles.size() / 3, 1.0f), r.alphas);
        ASSERT_EQ(r.triangles.size() / 3 * 2, r.coordinates.size());
        ASSERT_FALSE(r.coordinates.empty());
        // Each corner's coordinates are the vertex's own: u 0.5 at the left, 1 at the right, v 0 at the
        // top (window rows bottom first: the higher y).
        for (size_t k = 0; k < r.coordinates.size() / 2; ++k)
        {
            const float x = r.triangles[k * 3], y = r.triangles[k * 3 + 1];
            EXPECT_NEAR(x < 20 ? 0.5f : 1.0f, r.coordinates[k * 2], 1e-4f) << x;
            EXPECT_NEAR(y > HEIGHT - 15.0f ? 0.0f : 1.0f, r.coordinates[k * 2 + 1], 1e-4f) << y;
        }
    }
}

// A triangle's corners are recorded in the order it was drawn with (where the rasteriser puts its
// depths follows it), whichever corner GL's feedback gives first.
TEST_F(DepthClear9Test, TheBenchRecordHoldsATrianglesCornersInTheOrderItWasDrawn)
{
    const V triangle[3] = {{10, 10, 0.5f, 0xFFFFFFFF}, {30, 12, 0.25f, 0xFFFFFFFF}, {14, 30, 0.75f, 0xFFFFFFFF}};
    std::vector<Bench::DrawRecord> records;
    _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    Bench::SetDrawRecording(*_device, &records);
    _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(V));
    Bench::SetDrawRecording(*_device, nullptr);
    ASSERT_EQ(1u, records.size());
    ASSERT_EQ(9u, records[0].triangles.size());
    for (size_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        // Window rows bottom first.
        EXPECT_NEAR(triangle[k].x, records[0].triangles[k * 3], 1.0f);
        EXPECT_NEAR(float(HEIGHT) - triangle[k].y, records[0].triangles[k * 3 + 1], 1.0f);
    }
}

// A draw through a vertex program holds the coordinates its pixels read unit 0 at, as the program
// made them with the draw's own constants: those of the varying a pixel program reads the picture
// at, or of gl_TexCoord[0]; none where the pixels read it at coordinates the program did not write.
// Every draw holds each vertex's alpha as GL fed it to pixels that read it.
TEST_F(DepthClear9Test, TheBenchRecordHoldsTheCoordinatesAVertexProgramMadeAndTheVertexAlphas)
{
    Texture9* picture = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &picture));
    _device->SetTexture(0, picture);
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    // The coordinates a corner's are moved by: u * scale.x + scale.z, v * scale.y + scale.w.
    const float scale[4] = {0.5f, 0.25f, 0.125f, 0.5f};
    const std::string head = "#version 120\nuniform vec4 scale;\nuniform mat4 mvp;\n";
    const std::string place = "gl_FrontColor = gl_Color; gl_Position = mvp * vec4(gl_Vertex.xyz, 1.0);";
    const std::string moved = "gl_MultiTexCoord0.xy * scale.xy + scale.zw";
    const struct
    {
        const char* name;
        std::string vertexProgram;
        const char* pixelProgram; // null: fixed-function pixels
        bool held;                // the coordinates are recorded
    } cases[] = {
        {"a vec2 varying", head + "varying vec2 uv;\nvoid main() { uv = " + moved + "; " + place + " }\n",
         "#version 120\nuniform sampler2D picture;\nvarying vec2 uv;\n"
         "void main() { gl_FragColor = texture2D(picture, uv) * gl_Color; }\n",
         true},
        {"a vec4 varying's xy",
         head + "varying vec4 uv;\nvoid main() { uv = vec4(" + moved + ", 0.0, 1.0); " + place + " }\n",
         "#version 120\nuniform sampler2D picture;\nvarying vec4 uv;\n"
         "void main() { gl_FragColor = texture2D(picture, uv.xy) * gl_Color; }\n",
         true},
        {"gl_TexCoord[0] read by a program",
         head + "void main() { gl_TexCoord[0] = vec4(" + moved + ", 0.0, 1.0); " + place + " }\n",
         "#version 120\nuniform sampler2D picture;\n"
         "void main() { gl_FragColor = texture2D(picture, gl_TexCoord[0].xy) * gl_Color; }\n",
         true},
        {"gl_TexCoord[0] read by the fixed function",
         head + "void main() { gl_TexCoord[0] = vec4(" + moved + ", 0.0, 1.0); " + place + " }\n", nullptr, true},
        {"coordinates worked out by the pixels",
         head + "varying vec2 uv;\nvoid main() { uv = " + moved + "; " + place + " }\n",
         "#version 120\nuniform sampler2D picture;\nvarying vec2 uv;\n"
         "void main() { gl_FragColor = texture2D(picture, uv * 2.0) * gl_Color; }\n",
         false},
    };
    struct CV
    {
        float x, y, z;
        uint32_t c;
        float u, v;
    };
    // Alphas 0x80 down the left edge, 0xFF down the right.
    const CV quad[4] = {{10, 10, 0.5f, 0x80FFFFFF, 0, 0},
                        {30, 10, 0.5f, 0xFFFFFFFF, 1, 0},
                        {10, 20, 0.5f, 0x80FFFFFF, 0, 1},
                        {30, 20, 0.5f, 0xFFFFFFFF, 1, 1}};
    D3DMATRIX9 projection;
    _device->GetTransform(D3DTS_PROJECTION, &projection);
    std::vector<Bench::DrawRecord> records;
    for (const auto& c : cases)
    {
        Shader9* vs = Compile(ShaderStage9::Vertex, c.vertexProgram.c_str());
        Shader9* ps = c.pixelProgram ? Compile(ShaderStage9::Pixel, c.pixelProgram) : nullptr;
        ASSERT_NE(nullptr, vs);
        for (const ShaderConstant9& constant : vs->GetConstants())
            if (constant.name == "scale")
                _device->SetVertexShaderConstantF(uint32_t(constant.registerIndex), scale, 1);
            else if (constant.name == "mvp")
                _device->SetVertexShaderConstantF(uint32_t(constant.registerIndex), projection.m, 4);
        _device->SetVertexShader(vs);
        _device->SetPixelShader(ps);
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT));
        Bench::SetDrawRecording(*_device, &records);
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(CV));
        Bench::SetDrawRecording(*_device, nullptr);
        _device->SetVertexShader(nullptr);
        _device->SetPixelShader(nullptr);
        vs->Release();
        if (ps)
            ps->Release();
    }
    _device->SetTexture(0, nullptr);
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    picture->Release();
    ASSERT_EQ(sizeof cases / sizeof cases[0], records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const Bench::DrawRecord& r = records[i];
        ASSERT_FALSE(r.triangles.empty());
        ASSERT_EQ(r.triangles.size() / 3, r.alphas.size());
        for (size_t k = 0; k < r.alphas.size(); ++k)
            EXPECT_NEAR(r.triangles[k * 3] < 20 ? 128.0f / 255.0f : 1.0f, r.alphas[k], 1e-4f) << r.triangles[k * 3];
        if (!cases[i].held)
        {
            EXPECT_TRUE(r.coordinates.empty());
            continue;
        }
        ASSERT_EQ(r.triangles.size() / 3 * 2, r.coordinates.size());
        for (size_t k = 0; k < r.coordinates.size() / 2; ++k)
        {
            const float x = r.triangles[k * 3], y = r.triangles[k * 3 + 1];
            const float u = x < 20 ? 0.0f : 1.0f, v = y > HEIGHT - 15.0f ? 0.0f : 1.0f;
            EXPECT_NEAR(u * scale[0] + scale[2], r.coordinates[k * 2], 1e-4f) << x;
            EXPECT_NEAR(v * scale[1] + scale[3], r.coordinates[k * 2 + 1], 1e-4f) << y;
        }
    }
}

// A copy of one surface onto another is recorded with where it went and what it copied.
TEST_F(DepthClear9Test, TheBenchRecordHoldsEachCopy)
{
    Surface9* target = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateRenderTarget(64, 32, D3DFMT_A8R8G8B8, false, &target));
    Surface9* back = _device->GetBackBuffer();
    const struct
    {
        const char* name;
        Surface9 *from, *to;
        bool toBackBuffer, fromBackBuffer;
        uint32_t width, height, fromWidth, fromHeight;
    } cases[] = {
        {"a target onto the back buffer", target, back, true, false, WIDTH, HEIGHT, 64, 32},
        {"the back buffer onto a target", back, target, false, true, 64, 32, WIDTH, HEIGHT},
    };
    std::vector<Bench::DrawRecord> records;
    Bench::SetDrawRecording(*_device, &records);
    for (const auto& c : cases)
        EXPECT_EQ(D3D_OK, _device->StretchRect(c.from, c.to)) << c.name;
    Bench::SetDrawRecording(*_device, nullptr);
    target->Release();
    ASSERT_EQ(sizeof cases / sizeof cases[0], records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const Bench::DrawRecord& r = records[i];
        EXPECT_TRUE(r.isCopy);
        EXPECT_FALSE(r.isClear);
        EXPECT_EQ(cases[i].toBackBuffer, r.toBackBuffer);
        EXPECT_EQ(cases[i].width, r.targetWidth);
        EXPECT_EQ(cases[i].height, r.targetHeight);
        EXPECT_EQ(cases[i].fromBackBuffer, r.copyFromBackBuffer);
        EXPECT_EQ(cases[i].fromWidth, r.copyWidth);
        EXPECT_EQ(cases[i].fromHeight, r.copyHeight);
        EXPECT_EQ(uint64_t(cases[i].width) * cases[i].height, r.pixels);
    }
}

// The record file holds a line a record, each its fields, its vertices, fog, its stages' ten
// fields and texture environment each, the pixel and vertex programs as one word each, its triangles,
// its coordinates and its alpha runs, each after its count, in the order tank_floor reads them.
TEST_F(DepthClear9Test, TheBenchRecordFileHoldsALineARecord)
{
    Bench::DrawRecord clear;
    clear.isClear = true;
    clear.clearFlags = 3;
    clear.clearWidth = 7;
    Bench::DrawRecord draw;
    draw.count = 3;
    draw.vertices = 3;
    draw.fog = true;
    draw.stages.resize(2);
    draw.stages[0] = {0x8513, 32, 32, 1, 6, 0x8058, 0x2703, 0x2601, 0x812F, 0x2901};
    for (int k = 0; k < Bench::DrawRecord::Stage::COMBINE_FIELDS; ++k)
        draw.stages[0].combine[k] = uint32_t(100 + k);
    draw.pixelProgram = "#version 120\n// a 100% opaque - grey\nvoid main() { gl_FragColor = vec4(0.5); }\n";
    draw.vertexProgram = "#version 120\nvoid main() { gl_Position = ftransform(); }\n";
    draw.triangles = {1, 2, 0.5f, 3, 4, 0.5f, 5, 6, 0.25f};
    draw.coordinates = {0, 1, 0.5f, 0.75f, 1, 0};
    draw.alphaRuns = {3, 40, 2};
    draw.alphas = {1, 0.5f, 0.25f};
    draw.alphaFunc = 7;
    draw.alphaRef = 128;
    draw.alphaTexels = {3, 0, 42, 255};
    Bench::DrawRecord flush;
    flush.isFlush = true;
    Bench::DrawRecord copy;
    copy.isCopy = true;
    copy.targetWidth = 64;
    copy.copyFromBackBuffer = true;
    copy.copyWidth = 1024;
    copy.copyHeight = 768;
    const std::string path = ::testing::TempDir() + "depthclear9_records.txt";
    ASSERT_TRUE(Bench::WriteDrawRecords({clear, draw, flush, copy}, path));
    std::vector<std::vector<std::string>> lines;
    if (FILE* file = std::fopen(path.c_str(), "r"))
    {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, file))
        {
            lines.emplace_back();
            for (char* word = std::strtok(buffer, " \n"); word; word = std::strtok(nullptr, " \n"))
                lines.back().push_back(word);
        }
        std::fclose(file);
    }
    std::remove(path.c_str());
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("2", lines[2][0]) << "a flush";
    const std::vector<std::string> clearTail = {"0", "0", "0", "-", "-", "0", "0", "0",
                                                "0", "0", "0", "0", "0", "0", "0"};
    ASSERT_EQ(22u + clearTail.size(), lines[0].size());
    ASSERT_EQ(22u + clearTail.size(), lines[3].size()) << "a copy's fields as a clear's";
    EXPECT_EQ("3", lines[3][0]) << "a copy";
    EXPECT_EQ("64", lines[3][2]);
    EXPECT_EQ((std::vector<std::string>{"1", "1024", "768"}),
              std::vector<std::string>(lines[3].end() - 3, lines[3].end()));
    EXPECT_EQ("1", lines[0][0]);
    EXPECT_EQ("3", lines[0][14]);
    EXPECT_EQ("7", lines[0][20]);
    EXPECT_EQ(clearTail, std::vector<std::string>(lines[0].begin() + 22, lines[0].end()));
    const std::vector<std::string>& d = lines[1];
    const size_t stage = 10 + size_t(Bench::DrawRecord::Stage::COMBINE_FIELDS);
    ASSERT_EQ(22u + 3u + 2 * stage + 3u + 9u + 1u + 6u + 1u + 3u + 1u + 3u + 3u + 4u + 3u, d.size());
    EXPECT_EQ("3", d[22]) << "vertices";
    EXPECT_EQ("1", d[23]) << "fog";
    EXPECT_EQ("2", d[24]) << "stages";
    std::vector<std::string> first = {"34067", "32", "32", "1", "6", "32856", "9987", "9729", "33071", "10497"};
    for (int k = 0; k < Bench::DrawRecord::Stage::COMBINE_FIELDS; ++k)
        first.push_back(std::to_string(100 + k));
    EXPECT_EQ(first, std::vector<std::string>(d.begin() + 25, d.begin() + 25 + long(stage)));
    EXPECT_EQ(std::vector<std::string>(stage, "0"),
              std::vector<std::string>(d.begin() + 25 + long(stage), d.begin() + 25 + 2 * long(stage)));
    const size_t programs = 25 + 2 * stage;
    EXPECT_EQ(draw.pixelProgram, Bench::DecodeRecordWord(d[programs]));
    EXPECT_EQ(draw.vertexProgram, Bench::DecodeRecordWord(d[programs + 1]));
    EXPECT_EQ("9", d[programs + 2]);
    EXPECT_EQ("0.25", d[programs + 11]);
    const std::vector<std::string> tail = {"6",  "0", "1",  "0.5", "0.75", "1",    "0", "3",   "3",
                                           "40", "2", "3",  "1",   "0.5",  "0.25", "7", "128", "4",
                                           "3",  "0", "42", "255", "0",    "0",    "0"};
    EXPECT_EQ(tail, std::vector<std::string>(d.begin() + long(programs) + 12, d.end()));
}

TEST(DrawRecordWordTest, AnyTextIsOneWordAndComesBack)
{
    const std::string texts[] = {"", "-", "-1", "a-b", "100%", "%41", "two words", "line\nline\r\n", "\ttab",
                                 std::string("nul\0byte", 8), "\x7f\xff\x80", "void main() { }"};
    for (const std::string& text : texts)
    {
        SCOPED_TRACE(text);
        const std::string word = Bench::EncodeRecordWord(text);
        EXPECT_FALSE(word.empty());
        for (unsigned char c : word)
            EXPECT_TRUE(c > ' ' && c < 0x7F) << int(c);
        EXPECT_EQ(text, Bench::DecodeRecordWord(word));
    }
    EXPECT_EQ("-", Bench::EncodeRecordWord(""));
    EXPECT_EQ("%2D", Bench::EncodeRecordWord("-"));
}
