// Draws small coloured, textured and indexed shapes through the Direct3D 9 style device, then
// reads back pixels, GL draw counts and GL enable bits to catch a draw made with state left over
// from an earlier one. The fixture sets plain states and clears to black; the tests then change
// something between draws, such as a uniform, the render target, a buffer, a texture or the device
// itself through a loss and reset. The tint shaders are compiled on first use and held until
// TearDown, so repeated UseTint calls hand the device the same program with other constants. The
// define must come before the GL headers, which declare extension prototypes only where it is set.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/Device9.h"

#include "GLTestContext.h"
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Platform;

// The device sends GL only what changed since the last draw (program, uniforms, vertex arrays,
// textures); what changes behind its back must not leave a draw with stale state.
namespace
{

// UseTint fills mProjection from the device's own projection transform through vertex registers 0
// to 3, so a quad in pixel coordinates lands where the fixed pipeline would put it.
const char* TINT_VS = R"(#version 120
uniform mat4 mProjection;
void main() { gl_Position = mProjection * vec4(gl_Vertex.xyz, 1.0); }
)";

// The vertex colour is ignored: tests draw white quads with it, so a red or blue pixel can only
// come from the uniform.
const char* TINT_PS = R"(#version 120
uniform vec4 tint;
void main() { gl_FragColor = tint; }
)";

// Laid out as D3DFVF_XYZ | D3DFVF_DIFFUSE reads it: 12 bytes of position, then 4 of colour, a
// stride of 16.
struct V
{
    float x, y, z;
    uint32_t c;
};

class StateCache9Test : public TestSupport::GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        if (!_device)
            return;
        SetStates();
    }

    // Tests call this again after Reset, which puts the states back to their defaults. The clear
    // at the end also wipes earlier quads to 0xFF000000, so a colour read after a reset comes from
    // a draw made after it.
    void SetStates()
    {
        _device->SetRenderState(D3DRS_LIGHTING, 0);
        _device->SetRenderState(D3DRS_ZENABLE, 0);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetPixelProjection();
        _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    // Checks with EXPECT, because gtest's ASSERT macros return without a value and cannot stand in
    // a function that returns one. The caller owns the shader; UseTint stores it for TearDown to
    // release.
    Shader9* Compile(ShaderStage9 stage, const char* source, std::vector<ShaderConstant9>* table = nullptr)
    {
        std::string code, errors;
        std::vector<ShaderConstant9> constants;
        EXPECT_TRUE(CompileShader9(source, stage, code, errors, constants)) << errors;
        if (table)
            *table = constants;
        Shader9* shader = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateShader(stage, code, &shader));
        return shader;
    }

    // The tint program with its projection the pixel one.
    void UseTint(uint32_t argb)
    {
        if (!_vs)
            _vs = Compile(ShaderStage9::Vertex, TINT_VS);
        if (!_ps)
            _ps = Compile(ShaderStage9::Pixel, TINT_PS);
        D3DMATRIX9 projection;
        _device->GetTransform(D3DTS_PROJECTION, &projection);
        _device->SetVertexShaderConstantF(0, projection.m, 4);
        // Splits the colour into channels from 0 to 1, with the alpha fixed at 1: 0xFF0000FF gives
        // {0, 0, 1, 1}.
        const float tint[4] = {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                               float(argb & 0xFF) / 255.0f, 1.0f};
        _device->SetPixelShaderConstantF(0, tint, 1);
        _device->SetVertexShader(_vs);
        _device->SetPixelShader(_ps);
    }

    // Goes back to the fixed pipeline. The shaders stay alive in _vs and _ps, so a later UseTint
    // sets them again without compiling.
    void NoProgram()
    {
        _device->SetVertexShader(nullptr);
        _device->SetPixelShader(nullptr);
    }

    // Corners run top left, top right, bottom left, bottom right, the order a strip of two
    // triangles needs. The caller releases the buffer. The managed pool lets it outlive a reset,
    // which the lost-device test depends on.
    VertexBuffer9* QuadBuffer(float x0, float y0, float x1, float y1, uint32_t color)
    {
        const V v[4] = {{x0, y0, 0, color}, {x1, y0, 0, color}, {x0, y1, 0, color}, {x1, y1, 0, color}};
        VertexBuffer9* buffer = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateVertexBuffer(sizeof v, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                                      &buffer));
        void* data = nullptr;
        EXPECT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
        std::memcpy(data, v, sizeof v);
        buffer->Unlock();
        return buffer;
    }

    // A 1 x 1 texture of the colour (the texture's one texel).
    Texture9* OneTexelTexture(uint32_t argb)
    {
        Texture9* t = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t));
        if (t)
            Fill(t, argb);
        return t;
    }

    // Writes the first texel only, which is the whole picture of a 1 x 1 texture. It returns void
    // so that the ASSERT macros may be used: a failed lock ends it before the copy.
    static void Fill(Texture9* t, uint32_t argb)
    {
        D3DLOCKED_RECT9 locked;
        ASSERT_EQ(D3D_OK, t->LockRect(0, &locked, nullptr, 0));
        std::memcpy(locked.pBits, &argb, 4);
        ASSERT_EQ(D3D_OK, t->UnlockRect(0));
    }

    // A square from x0 to x1 and y to y + 10 textured by stage 0.
    void DrawTextured(float x0, float x1, float y)
    {
        struct TV
        {
            float x, y, z;
            uint32_t c;
            float u, v;
        };
        const TV v[4] = {{x0, y, 0, 0xFFFFFFFF, 0, 0},
                         {x1, y, 0, 0xFFFFFFFF, 1, 0},
                         {x0, y + 10, 0, 0xFFFFFFFF, 0, 1},
                         {x1, y + 10, 0, 0xFFFFFFFF, 1, 1}};
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | (1 << D3DFVF_TEXCOUNT_SHIFT));
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TV));
    }

    // Sets the vertex format on each call because DrawTextured leaves one with texture coordinates
    // in force, which does not fit V.
    void DrawBuffer(VertexBuffer9* buffer)
    {
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        _device->SetStreamSource(0, buffer, 0, sizeof(V));
        _device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }

    // Runs also after an ASSERT has left a test early, so it first takes off a program that may
    // still be set, then releases the shaders ahead of the base fixture's teardown.
    void TearDown() override
    {
        if (_device)
        {
            NoProgram();
            if (_vs)
                _vs->Release();
            if (_ps)
                _ps->Release();
        }
        GLDeviceTest::TearDown();
    }

    Shader9* _vs = nullptr;
    Shader9* _ps = nullptr;
};

TEST_F(StateCache9Test, AUniformChangedBetweenDrawsOfOneProgramIsSent)
{
    UseTint(0xFFFF0000);
    DrawScreenQuad(0, 0, 10, 10, 0xFFFFFFFF);
    // Only pixel register 0 changes here. A device that compared the program alone would leave the
    // second quad red.
    UseTint(0xFF0000FF);
    DrawScreenQuad(10, 0, 20, 10, 0xFFFFFFFF);
    // Away to the fixed pipeline and back: the program keeps what it was sent.
    NoProgram();
    DrawScreenQuad(20, 0, 30, 10, 0xFF00FF00);
    UseTint(0xFF0000FF);
    DrawScreenQuad(30, 0, 40, 10, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFF0000u, Pixel(5, 5));
    EXPECT_EQ(0xFF0000FFu, Pixel(15, 5));
    EXPECT_EQ(0xFF00FF00u, Pixel(25, 5));
    EXPECT_EQ(0xFF0000FFu, Pixel(35, 5));
}

TEST_F(StateCache9Test, ARenderTargetSwitchTurnsTheProgramsRowsWithIt)
{
    // The window holds its rows bottom first, a target top first: the same program, unchanged
    // uniforms, must place the quad at the top of both.
    Surface9* target = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateRenderTarget(WIDTH, HEIGHT, D3DFMT_A8R8G8B8, true, &target));
    UseTint(0xFFFF0000);
    DrawScreenQuad(0, 0, 10, 10, 0xFFFFFFFF);
    _device->SetRenderTarget(0, target);
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawScreenQuad(0, 0, 10, 10, 0xFFFFFFFF);
    D3DLOCKED_RECT9 locked;
    ASSERT_EQ(D3D_OK, target->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    // Pitch counts bytes, so it is divided by 4 to step in texels: with a pitch of 256, (5, 2) is
    // element 2 * 256 / 4 + 5 = 133.
    auto at = [&](int x, int y) { return static_cast<const uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x]; };
    // Row 2 lies inside the quad; the second row from the bottom is where the quad would show if
    // it were drawn upside down.
    EXPECT_EQ(0xFFFF0000u, at(5, 2));
    EXPECT_EQ(0xFF000000u, at(5, int(HEIGHT) - 2));
    target->UnlockRect();
    // Back to the window with the program still set, so the rows have to turn a second time. The
    // next quad starts at x = 20, clear of the first one.
    _device->SetRenderTarget(0, _device->GetBackBuffer());
    DrawScreenQuad(20, 0, 30, 10, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFF0000u, Pixel(25, 2));
    EXPECT_EQ(0xFF000000u, Pixel(25, int(HEIGHT) - 2));
    NoProgram();
    target->Release();
}

TEST_F(StateCache9Test, AfterALostDeviceIsResetDrawsSendEverythingAgain)
{
    VertexBuffer9* buffer = QuadBuffer(0, 0, 10, 10, 0xFF00FF00);
    UseTint(0xFFFF0000);
    DrawScreenQuad(0, 0, 10, 10, 0xFFFFFFFF);
    NoProgram();
    DrawBuffer(buffer);
    EXPECT_EQ(0xFF00FF00u, Pixel(5, 5));

    _device->SimulateDeviceLoss();
    // The first query after the loss reports the device lost, the next one reports it ready for a
    // reset.
    EXPECT_EQ(D3DERR_DEVICELOST, _device->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICENOTRESET, _device->TestCooperativeLevel());
    ASSERT_EQ(D3D_OK, _device->Reset(WIDTH, HEIGHT, 0));
    // Pixel (5, 5) was green before the loss. The clear in SetStates makes it black, so the green
    // read below proves a new draw.
    SetStates();
    // The same buffer, the same program and the same registers as before the loss.
    DrawBuffer(buffer);
    EXPECT_EQ(0xFF00FF00u, Pixel(5, 5));
    // Asks for the very values the program had before the loss. A device that still took them for
    // sent could skip them and leave the uniforms unset.
    UseTint(0xFFFF0000);
    DrawScreenQuad(20, 0, 30, 10, 0xFFFFFFFF);
    EXPECT_EQ(0xFFFF0000u, Pixel(25, 5));
    NoProgram();
    buffer->Release();
}

TEST_F(StateCache9Test, ADeletedBufferOrTextureWhoseNameIsReusedIsBoundAnew)
{
    // GL hands the next buffer the freed name (and the allocator often the same address): the
    // arrays must not be taken for the old ones.
    VertexBuffer9* first = QuadBuffer(0, 0, 10, 10, 0xFFFF0000);
    DrawBuffer(first);
    // Released while still set as stream 0 and followed at once by a new buffer, which gives that
    // one the chance to take over the name or address.
    first->Release();
    VertexBuffer9* second = QuadBuffer(20, 0, 30, 10, 0xFF0000FF);
    DrawBuffer(second);
    EXPECT_EQ(0xFFFF0000u, Pixel(5, 5));
    EXPECT_EQ(0xFF0000FFu, Pixel(25, 5));
    second->Release();

    // The second half does the same with textures: stage 0 now shows the texture's colour alone,
    // and the squares start at row 20, below the buffers' quads.
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Texture9* red = OneTexelTexture(0xFFFF0000);
    _device->SetTexture(0, red);
    DrawTextured(0, 10, 20);
    red->Release();
    Texture9* green = OneTexelTexture(0xFF00FF00);
    _device->SetTexture(0, green);
    DrawTextured(20, 30, 20);
    EXPECT_EQ(0xFFFF0000u, Pixel(5, 25));
    EXPECT_EQ(0xFF00FF00u, Pixel(25, 25));
    _device->SetTexture(0, nullptr);
    green->Release();
}

TEST_F(StateCache9Test, ATextureMadeOrFilledBetweenDrawsLeavesTheStageItsTexture)
{
    // Making or filling a texture binds it on GL's active unit: the next draw of the stage's own
    // texture must bind that again, though the stage did not change.
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Texture9* red = OneTexelTexture(0xFFFF0000);
    _device->SetTexture(0, red);
    DrawTextured(0, 10, 0);
    // Never set on a stage: were it left bound by its making, the second square would be green.
    Texture9* green = OneTexelTexture(0xFF00FF00);
    DrawTextured(20, 30, 0);
    Texture9* blue = OneTexelTexture(0xFF0000FF);
    // The filling writes yellow, so a third square drawn with the wrong texture would be yellow,
    // which sets this case apart from the one above.
    Fill(green, 0xFFFFFF00);
    DrawTextured(40, 50, 0);
    EXPECT_EQ(0xFFFF0000u, Pixel(5, 5));
    EXPECT_EQ(0xFFFF0000u, Pixel(25, 5)) << "after a texture was made";
    EXPECT_EQ(0xFFFF0000u, Pixel(45, 5)) << "after a texture was filled";
    _device->SetTexture(0, nullptr);
    red->Release();
    green->Release();
    blue->Release();
}

TEST_F(StateCache9Test, MeshesInOneStateGoAsOneDrawAndLookAsDrawnApart)
{
    // Two lit quads of two indexed triangles each, in buffers of their own, under one world matrix
    // that turns them about the vertical axis (their normals turn with it).
    struct N
    {
        float x, y, z, nx, ny, nz;
    };
    auto quadBuffer = [&](float x, float y)
    {
        const N quad[4] = {{x, y, 0, 0, 0, -1}, {x + 8, y, 0, 0, 0, -1}, {x, y + 8, 0, 0, 0, -1},
                           {x + 8, y + 8, 0, 0, 0, -1}};
        VertexBuffer9* buffer = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateVertexBuffer(sizeof quad, 0, D3DFVF_XYZ | D3DFVF_NORMAL, D3DPOOL_MANAGED,
                                                      &buffer));
        void* data = nullptr;
        EXPECT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
        std::memcpy(data, quad, sizeof quad);
        buffer->Unlock();
        return buffer;
    };
    VertexBuffer9* left = quadBuffer(0, 0);
    VertexBuffer9* right = quadBuffer(20, 16);
    // Both triangles share the edge from 1 to 2 and wind the same way. The one index buffer serves
    // both meshes.
    const uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    IndexBuffer9* indices = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateIndexBuffer(sizeof triangles, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices));
    void* data = nullptr;
    ASSERT_EQ(D3D_OK, indices->Lock(0, 0, &data, 0));
    std::memcpy(data, triangles, sizeof triangles);
    indices->Unlock();

    // Depth squeezed into the clip range: the turned quads leave the screen plane.
    D3DMATRIX9 projection;
    _device->GetTransform(D3DTS_PROJECTION, &projection);
    // Depth becomes 0.01 * z + 0.5. Under the first matrix below, the right quad's far edge at x =
    // 28 turns to z = -28 * 2 * 0.479 = -26.8, a depth of 0.23.
    projection.m[10] = 0.01f;
    projection.m[14] = 0.5f;
    _device->SetTransform(D3DTS_PROJECTION, projection);
    _device->SetRenderState(D3DRS_LIGHTING, 1);
    D3DMATERIAL9 material;
    material.Diffuse = {1, 1, 1, 1};
    _device->SetMaterial(material);
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    // A unit vector, so the brightness is the cosine between its reverse and the turned normal:
    // 0.6 * 0.479 + 0.8 * 0.878, about 0.99, for a turn of 0.5, and about 0.23 for a turn of -0.7.
    // A mesh lit under the wrong matrix therefore shows in its shade too.
    light.Direction = {0.6f, 0.0f, 0.8f};
    _device->SetLight(0, light);
    _device->LightEnable(0, true);

    // Entries 12 and 13 hold the move, as for a row vector times the matrix. With scale 2, turn
    // 0.5 and a move of 4, x = 8 goes to 8 * 2 * 0.878 + 4, about 18.
    auto world = [](float scaleX, float turn, float x, float y)
    {
        D3DMATRIX9 m{};
        const float c = std::cos(turn), s = std::sin(turn);
        // scale x, then turn about y (row vectors), then move.
        m.m[0] = scaleX * c;
        m.m[2] = -scaleX * s;
        m.m[5] = 1.0f;
        m.m[8] = s;
        m.m[10] = c;
        m.m[12] = x;
        m.m[13] = y;
        m.m[15] = 1.0f;
        return m;
    };
    // apart: a state changed and changed back between the two meshes (a fog colour without fog)
    // sends the first on its own; second: the second mesh's world matrix.
    auto drawBoth = [&](const D3DMATRIX9& first, const D3DMATRIX9& second, bool apart)
    {
        _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
        _device->SetIndices(indices);
        _device->SetTransform(D3DTS_WORLD, first);
        _device->SetStreamSource(0, left, 0, sizeof(N));
        _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
        if (apart)
        {
            _device->SetRenderState(D3DRS_FOGCOLOR, 0xFF123456);
            _device->SetRenderState(D3DRS_FOGCOLOR, 0);
        }
        // Set even where it equals the first: setting a value already in force must not end the
        // gathering, and neither may the change of vertex buffer.
        _device->SetTransform(D3DTS_WORLD, second);
        _device->SetStreamSource(0, right, 0, sizeof(N));
        _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
        // The picture has to be complete here, so meshes still held back go to GL before the
        // caller reads the draw count.
        std::vector<uint32_t> pixels = _device->ReadBackBuffer();
        _device->SetTransform(D3DTS_WORLD, D3DMATRIX9{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}});
        return pixels;
    };
    const D3DMATRIX9 turned = world(2.0f, 0.5f, 4, 4), other = world(1.0f, -0.7f, 4, 4);
    // The counter keeps running, so each check compares it with its value just before the draws in
    // question.
    uint64_t before = _device->GetGLDrawCount();
    const std::vector<uint32_t> together = drawBoth(turned, turned, false);
    EXPECT_EQ(before + 1, _device->GetGLDrawCount()) << "one GL draw for both";
    before = _device->GetGLDrawCount();
    const std::vector<uint32_t> apart = drawBoth(turned, turned, true);
    EXPECT_EQ(before + 2, _device->GetGLDrawCount());
    ASSERT_EQ(together.size(), apart.size());
    // Counts the pixels that are not black. Each quad is about 8 * 2 * 0.878 = 14 pixels wide and
    // 8 high, some 112 pixels, so more than 150 needs both of them.
    int lit = 0;
    for (size_t i = 0; i < together.size(); ++i)
        lit += (apart[i] & 0xFFFFFF) != 0;
    EXPECT_GT(lit, 150) << "both quads are drawn and lit";
    EXPECT_TRUE(together == apart) << "to the last bit";
    // Another world matrix for the second mesh: two draws, each in its own place and light.
    before = _device->GetGLDrawCount();
    const std::vector<uint32_t> turnedApart = drawBoth(turned, other, false);
    EXPECT_EQ(before + 2, _device->GetGLDrawCount());
    // The second quad is narrower here, about 8 * 0.765 = 6.1 pixels by 8. The two make some 112 +
    // 49 = 161, so the limit of 150 still needs both.
    int turnedLit = 0;
    for (uint32_t p : turnedApart)
        turnedLit += (p & 0xFFFFFF) != 0;
    EXPECT_GT(turnedLit, 150);
    EXPECT_FALSE(turnedApart == together) << "the second mesh turned the other way";
    _device->LightEnable(0, false);
    _device->SetStreamSource(0, nullptr, 0, 0);
    _device->SetIndices(nullptr);
    left->Release();
    right->Release();
    indices->Release();
}

} // namespace

// An indexed draw whose indices reach past the vertex buffer's end is refused, also when the same
// run of indices was drawn before and has changed since (the device keeps each run's highest index
// until the buffer is locked again).
TEST_F(StateCache9Test, AnIndexedDrawReachingPastItsVerticesIsRefused)
{
    // Four vertices, so 3 is the highest one a draw may reach, base vertex included.
    const V quad[4] = {{0, 0, 0.5f, 0xFFFF0000}, {8, 0, 0.5f, 0xFFFF0000}, {0, 8, 0.5f, 0xFFFF0000},
                       {8, 8, 0.5f, 0xFFFF0000}};
    VertexBuffer9* vertices = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateVertexBuffer(sizeof quad, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                                  &vertices));
    void* data = nullptr;
    ASSERT_EQ(D3D_OK, vertices->Lock(0, 0, &data, 0));
    std::memcpy(data, quad, sizeof quad);
    vertices->Unlock();
    IndexBuffer9* indices = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices));
    _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    _device->SetStreamSource(0, vertices, 0, sizeof(V));
    _device->SetIndices(indices);
    // The order of the cases matters. Indices 3 to 5 are drawn with a highest index of 3, then 4,
    // then 3 again, so a maximum kept from before would give a wrong answer in either direction.
    // In between, indices 0 to 2 of the same contents pass, since only the run drawn counts.
    const struct
    {
        const char* name;
        uint16_t triangles[6];
        // Added to each index: {2, 1, 3} with a base of 1 reaches vertex 4 and is refused, while
        // {0, 1, 2} reaches 3 and is drawn.
        int baseVertex;
        uint32_t startIndex;
        HRESULT9 expected;
    } cases[] = {
        {"in the buffer", {0, 1, 2, 2, 1, 3}, 0, 0, D3D_OK},
        {"the second triangle", {0, 1, 2, 2, 1, 3}, 0, 3, D3D_OK},
        {"the second triangle, one index past", {0, 1, 2, 2, 1, 4}, 0, 3, D3DERR_INVALIDCALL},
        {"the first triangle of the same indices", {0, 1, 2, 2, 1, 4}, 0, 0, D3D_OK},
        {"the second triangle, its last index the last vertex again", {0, 1, 2, 2, 1, 3}, 0, 3, D3D_OK},
        {"moved by a base vertex past the end", {0, 1, 2, 2, 1, 3}, 1, 3, D3DERR_INVALIDCALL},
        {"moved by a base vertex, inside", {0, 1, 2, 0, 1, 2}, 1, 3, D3D_OK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Locking is what makes the device drop the highest index it kept for the run. The vertex
        // count passed to the draw stays 4 in all cases, so a refusal comes from the indices
        // themselves.
        ASSERT_EQ(D3D_OK, indices->Lock(0, 0, &data, 0));
        std::memcpy(data, c.triangles, sizeof c.triangles);
        indices->Unlock();
        // Twice: the second draw of the run checks it as the first did.
        for (int draw = 0; draw < 2; ++draw)
            EXPECT_EQ(c.expected, _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, c.baseVertex, 0, 4, c.startIndex, 1));
    }
    _device->SetStreamSource(0, nullptr, 0, 0);
    _device->SetIndices(nullptr);
    indices->Release();
    vertices->Release();
}

TEST_F(StateCache9Test, TheTextureUnitsFollowTheStagesFromDrawToDraw)
{
    // The device turns off only what it may have left on: after each draw, a unit has on the
    // target of its stage's texture (and camera-space coordinate generation) and nothing else.
    Texture9* flat = nullptr;
    Texture9* cube = nullptr;
    // Both textures are in the managed pool, so the step with the lost device can go on using them
    // after its reset. Their texels are not written, as only enable bits are checked.
    ASSERT_EQ(D3D_OK, _device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &flat));
    ASSERT_EQ(D3D_OK, _device->CreateCubeTexture(4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube));
    enum Bound
    {
        NONE,
        FLAT,
        CUBE
    };
    // Each step starts from what the one before left on, so the order of the table is part of the
    // test: a cube map follows a picture, one stage follows two, fixed function follows a program.
    struct Step
    {
        const char* name;
        Bound stage0, stage1;
        bool cameraSpace, program, lost;
        // What each unit has on after the draw.
        bool flat0, cube0, gen0, flat1, cube1;
    } steps[] = {
        {"a picture on stage 0", FLAT, NONE, false, false, false, true, false, false, false, false},
        {"a cube map on stage 0", CUBE, NONE, false, false, false, false, true, false, false, false},
        {"two stages", CUBE, FLAT, false, false, false, false, true, false, true, false},
        {"stage 0 untextured ends stage 1 too", NONE, FLAT, false, false, false, false, false, false, false, false},
        {"two pictures again", FLAT, FLAT, false, false, false, true, false, false, true, false},
        {"stage 1 dropped", FLAT, NONE, false, false, false, true, false, false, false, false},
        {"camera-space coordinates", FLAT, NONE, true, false, false, true, false, true, false, false},
        {"plain coordinates again", CUBE, NONE, false, false, false, false, true, false, false, false},
        {"a pixel program samples, nothing on", FLAT, CUBE, false, true, false, false, false, false, false, false},
        {"fixed function after the program", CUBE, FLAT, false, false, false, false, true, false, true, false},
        {"after a reset", FLAT, NONE, false, false, true, true, false, false, false, false},
    };
    auto texture = [&](Bound b) -> Texture9* { return b == FLAT ? flat : b == CUBE ? cube : nullptr; };
    // For texture targets glIsEnabled answers for the active unit, so the unit is selected first.
    // Unit 0 is made active again so that each probe leaves GL on the same one.
    auto on = [](int unit, GLenum cap)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        const bool enabled = glIsEnabled(cap) == GL_TRUE;
        glActiveTexture(GL_TEXTURE0);
        return enabled;
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.lost)
        {
            _device->SimulateDeviceLoss();
            EXPECT_EQ(D3DERR_DEVICELOST, _device->TestCooperativeLevel());
            ASSERT_EQ(D3D_OK, _device->Reset(WIDTH, HEIGHT, 0));
            SetStates();
        }
        const Bound stages[2] = {step.stage0, step.stage1};
        for (uint32_t st = 0; st < 2; ++st)
        {
            // An untextured stage gets D3DTOP_DISABLE, which in Direct3D also ends the stages
            // after it: with stage 0 at NONE, stage 1 has a texture and D3DTOP_MODULATE, yet its
            // unit must be off.
            _device->SetTexture(st, texture(stages[st]));
            _device->SetTextureStageState(st, D3DTSS_COLOROP, stages[st] == NONE ? uint32_t(D3DTOP_DISABLE) : uint32_t(D3DTOP_MODULATE));
        }
        // Set in each step, so generation asked for by one step is withdrawn by the next.
        _device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, step.cameraSpace ? uint32_t(D3DTSS_TCI_CAMERASPACEPOSITION) : 0u);
        if (step.program)
            UseTint(0xFFFF0000);
        DrawScreenQuad(0, 0, 10, 10, 0xFFFFFFFF);
        // The shaders come off before the checks, so the units must still be as the program's draw
        // left them: all off, although both stages have a texture set.
        if (step.program)
            NoProgram();
        EXPECT_EQ(step.flat0, on(0, GL_TEXTURE_2D));
        EXPECT_EQ(step.cube0, on(0, GL_TEXTURE_CUBE_MAP));
        EXPECT_EQ(step.gen0, on(0, GL_TEXTURE_GEN_S));
        EXPECT_EQ(step.gen0, on(0, GL_TEXTURE_GEN_Q));
        EXPECT_EQ(step.flat1, on(1, GL_TEXTURE_2D));
        EXPECT_EQ(step.cube1, on(1, GL_TEXTURE_CUBE_MAP));
        EXPECT_FALSE(on(1, GL_TEXTURE_GEN_S));
    }
    for (uint32_t st = 0; st < 2; ++st)
        _device->SetTexture(st, nullptr);
    flat->Release();
    cube->Release();
}
