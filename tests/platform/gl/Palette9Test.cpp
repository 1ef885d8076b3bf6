#include "platform/gl/Device9.h"

#include "GLTestContext.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace Platform;

// Meshes drawn one after another under a skinning program, each with bones of its own, go to GL as
// one draw whose palette holds every mesh's bone rows; the picture is the one the meshes make drawn
// apart, to the last bit (overlaps, depth ties and blending included).
namespace
{

// As the models' programs: four bones a vertex, three rows of "mBonesArray" a bone, "mViewProj",
// the normal and eye position through GL's matrices, and a vertex constant of its own.
const char* SKINNING_VS = R"(#version 120
uniform mat4 mViewProj;
uniform vec4 mBonesArray[249];
uniform vec4 shade;
attribute vec4 blendWeights;
attribute vec4 blendIndices;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
void main()
{
    vec4 p = vec4(gl_Vertex.xyz, 1.0);
    vec3 skinned = vec3(0.0);
    vec3 normal = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int bone = int(blendIndices[i] + 0.5);
        skinned += blendWeights[i] * vec3(dot(p, mBonesArray[bone * 3]), dot(p, mBonesArray[bone * 3 + 1]),
                                          dot(p, mBonesArray[bone * 3 + 2]));
        normal += blendWeights[i] * vec3(dot(gl_Normal, mBonesArray[bone * 3].xyz),
                                         dot(gl_Normal, mBonesArray[bone * 3 + 1].xyz),
                                         dot(gl_Normal, mBonesArray[bone * 3 + 2].xyz));
    }
    eyeNormal = gl_NormalMatrix * normal * shade.x;
    eyePosition = (gl_ModelViewMatrix * vec4(skinned, 1.0)).xyz;
    uv = gl_MultiTexCoord0.xy;
    gl_Position = mViewProj * vec4(skinned, 1.0);
}
)";

const char* SKINNING_PS = R"(#version 120
uniform vec4 tint;
varying vec3 eyeNormal;
varying vec3 eyePosition;
varying vec2 uv;
void main()
{
    float lambert = abs(normalize(eyeNormal).z);
    vec3 colour = clamp(vec3(uv, fract(eyePosition.x * 0.37)) * lambert + tint.rgb, 0.0, 1.0);
    gl_FragColor = vec4(colour, 0.75);
}
)";

struct SkinnedVertex
{
    float x, y, z;
    float w[4];
    uint8_t bones[4];
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(SkinnedVertex) == 52, "the models' blend vertex");

const uint32_t FVF = D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL | (1u << D3DFVF_TEXCOUNT_SHIFT);

// What changes between the meshes besides their bones.
enum class Between
{
    Nothing,
    VertexConstant,
    PixelConstant
};

struct Case
{
    const char* name;
    int meshes;
    int bonesEach;
    Between between;
    int draws; // GL draws when nothing forces the meshes apart
};

// A case's meshes drawn gathered (together draws, picture batched) and one at a time (separate
// draws, picture apart): the draws it expects, a picture with at least minDrawn pixels of the
// meshes, the same pixels both ways.
void ExpectAsDrawnApart(uint64_t expectedDraws, uint64_t meshes, uint64_t together, uint64_t separate,
                        const std::vector<uint32_t>& batched, const std::vector<uint32_t>& apart, int minDrawn)
{
    EXPECT_EQ(expectedDraws, together);
    EXPECT_EQ(meshes, separate);
    ASSERT_EQ(batched.size(), apart.size());
    int drawn = 0;
    for (uint32_t p : apart)
        drawn += (p & 0xFFFFFF) != 0x102030;
    EXPECT_GT(drawn, minDrawn) << "the meshes are drawn";
    size_t differing = 0;
    for (size_t i = 0; i < batched.size(); ++i)
        differing += batched[i] != apart[i];
    EXPECT_EQ(0u, differing) << "pixels other than drawn apart";
}

class Palette9Test : public TestSupport::GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        if (!_device)
            return;
        _device->SetRenderState(D3DRS_LIGHTING, 0);
        _device->SetRenderState(D3DRS_ZENABLE, 1);
        _device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        _device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        _device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        _device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        SetPixelProjection();
        // The pixel projection with depth kept in the clip range.
        D3DMATRIX9 projection;
        _device->GetTransform(D3DTS_PROJECTION, &projection);
        projection.m[10] = 0.5f;
        projection.m[14] = 0.25f;
        _device->SetTransform(D3DTS_PROJECTION, projection);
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

    static int RegisterOf(Shader9* shader, const char* name)
    {
        for (const ShaderConstant9& c : shader->GetConstants())
            if (c.name == name)
                return c.registerIndex;
        ADD_FAILURE() << "no constant " << name;
        return 0;
    }

    // Mesh k: a strip of 5 x 2 vertices; column c on bones c and c + 1 (of its own), three quarters
    // and one quarter, and naming its last bone with no weight.
    VertexBuffer9* MeshBuffer(int k, int bonesEach)
    {
        std::vector<SkinnedVertex> v;
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < 5; ++c)
            {
                SkinnedVertex s{};
                s.x = float(c) * 6.0f;
                s.y = float(row) * 9.0f;
                s.z = 0.1f * float(c % 3);
                s.w[0] = 0.75f;
                s.w[1] = 0.25f;
                s.bones[0] = uint8_t(c % bonesEach);
                s.bones[1] = uint8_t((c + 1) % bonesEach);
                s.bones[2] = uint8_t(bonesEach - 1);
                s.nx = 0.3f * float(c - 2);
                s.ny = 0.2f;
                s.nz = -1.0f;
                s.u = float(c) / 4.0f;
                s.v = float(row + k) / 4.0f;
                v.push_back(s);
            }
        VertexBuffer9* buffer = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateVertexBuffer(uint32_t(v.size() * sizeof v[0]), 0, FVF, D3DPOOL_MANAGED,
                                                      &buffer));
        void* data = nullptr;
        EXPECT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
        std::memcpy(data, v.data(), v.size() * sizeof v[0]);
        buffer->Unlock();
        return buffer;
    }

    // Bone j of mesh k: turned about z and moved, so that the meshes overlap on the screen.
    static std::vector<float> BoneRows(int k, int bonesEach)
    {
        std::vector<float> rows;
        for (int j = 0; j < bonesEach; ++j)
        {
            const float a = 0.35f * float(k) + 0.07f * float(j);
            const float c = std::cos(a), s = std::sin(a);
            const float tx = 8.0f + 7.0f * float(k) + 0.5f * float(j % 5), ty = 6.0f + 4.0f * float(k % 3);
            const float z = 0.05f * float(k % 2) + 0.01f * float(j % 3);
            const float m[12] = {c, -s, 0, tx, s, c, 0, ty, 0, 0, 1, z};
            rows.insert(rows.end(), m, m + 12);
        }
        return rows;
    }

    // The meshes in a row; apart: a state changed and changed back between them sends each on its own.
    std::vector<uint32_t> DrawMeshes(const Case& test, bool apart, uint64_t& draws)
    {
        const uint64_t before = _device->GetGLDrawCount();
        _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
        D3DMATRIX9 viewProj;
        _device->GetTransform(D3DTS_PROJECTION, &viewProj);
        _device->SetVertexShader(_vs);
        _device->SetPixelShader(_ps);
        _device->SetFVF(FVF);
        _device->SetIndices(_indices);
        for (int k = 0; k < test.meshes; ++k)
        {
            if (apart && k > 0)
            {
                _device->SetRenderState(D3DRS_FOGCOLOR, 0xFF123456);
                _device->SetRenderState(D3DRS_FOGCOLOR, 0);
            }
            // Set for every mesh, as the models do; only the bones differ unless the case says so.
            _device->SetVertexShaderConstantF(uint32_t(RegisterOf(_vs, "mViewProj")), viewProj.m, 4);
            const std::vector<float> rows = BoneRows(k, test.bonesEach);
            _device->SetVertexShaderConstantF(uint32_t(RegisterOf(_vs, "mBonesArray")), rows.data(),
                                              uint32_t(rows.size() / 4));
            const bool varies = test.between != Between::Nothing;
            const float shade[4] = {test.between == Between::VertexConstant ? 1.0f + 0.5f * float(k) : 1.0f, 0, 0, 0};
            _device->SetVertexShaderConstantF(uint32_t(RegisterOf(_vs, "shade")), shade, 1);
            const float tint[4] = {0.0f, varies && test.between == Between::PixelConstant ? 0.1f * float(k) : 0.0f,
                                   0.0f, 0.0f};
            _device->SetPixelShaderConstantF(uint32_t(RegisterOf(_ps, "tint")), tint, 1);
            _device->SetStreamSource(0, _buffers[size_t(k)], 0, sizeof(SkinnedVertex));
            _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 8);
        }
        std::vector<uint32_t> pixels = _device->ReadBackBuffer();
        draws = _device->GetGLDrawCount() - before;
        _device->SetVertexShader(nullptr);
        _device->SetPixelShader(nullptr);
        _device->SetStreamSource(0, nullptr, 0, 0);
        _device->SetIndices(nullptr);
        return pixels;
    }

    // Pixels of two pictures of one size that differ.
    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        size_t differing = 0;
        for (size_t i = 0; i < a.size(); ++i)
            differing += a[i] != b[i];
        return differing;
    }

    // The programs bound with their constants other than the bones, as DrawMeshes sets them.
    void UsePrograms()
    {
        D3DMATRIX9 viewProj;
        _device->GetTransform(D3DTS_PROJECTION, &viewProj);
        _device->SetVertexShader(_vs);
        _device->SetPixelShader(_ps);
        _device->SetVertexShaderConstantF(uint32_t(RegisterOf(_vs, "mViewProj")), viewProj.m, 4);
        const float shade[4] = {1, 0, 0, 0}, tint[4] = {0, 0, 0, 0};
        _device->SetVertexShaderConstantF(uint32_t(RegisterOf(_vs, "shade")), shade, 1);
        _device->SetPixelShaderConstantF(uint32_t(RegisterOf(_ps, "tint")), tint, 1);
    }

    void Prepare(const Case& test)
    {
        _vs = Compile(ShaderStage9::Vertex, SKINNING_VS);
        _ps = Compile(ShaderStage9::Pixel, SKINNING_PS);
        for (int k = 0; k < test.meshes; ++k)
            _buffers.push_back(MeshBuffer(k, test.bonesEach));
        std::vector<uint16_t> triangles;
        for (uint16_t c = 0; c < 4; ++c)
        {
            const uint16_t a = c, b = uint16_t(c + 1), d = uint16_t(c + 5), e = uint16_t(c + 6);
            triangles.insert(triangles.end(), {a, b, d, d, b, e});
        }
        ASSERT_EQ(D3D_OK, _device->CreateIndexBuffer(uint32_t(triangles.size() * 2), 0, D3DFMT_INDEX16,
                                                     D3DPOOL_MANAGED, &_indices));
        void* data = nullptr;
        ASSERT_EQ(D3D_OK, _indices->Lock(0, 0, &data, 0));
        std::memcpy(data, triangles.data(), triangles.size() * 2);
        _indices->Unlock();
    }

    void TearDown() override
    {
        if (_device)
        {
            for (VertexBuffer9* b : _buffers)
                b->Release();
            if (_indices)
                _indices->Release();
            if (_vs)
                _vs->Release();
            if (_ps)
                _ps->Release();
        }
        GLDeviceTest::TearDown();
    }

    Shader9* _vs = nullptr;
    Shader9* _ps = nullptr;
    std::vector<VertexBuffer9*> _buffers;
    IndexBuffer9* _indices = nullptr;
};

TEST_F(Palette9Test, SkinnedMeshesWithBonesOfTheirOwnGoAsFewDrawsAndLookAsDrawnApart)
{
    const Case cases[] = {
        {"five meshes of three bones", 5, 3, Between::Nothing, 1},
        // The program's 249 rows hold 83 bones: two meshes of 30 a draw.
        {"a palette filled up", 5, 30, Between::Nothing, 3},
        {"one mesh alone", 1, 4, Between::Nothing, 1},
        {"another vertex constant a mesh", 4, 2, Between::VertexConstant, 4},
        {"another pixel constant a mesh", 4, 2, Between::PixelConstant, 4},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Prepare(test);
        if (HasFatalFailure())
            return;
        uint64_t together = 0, separate = 0;
        const std::vector<uint32_t> batched = DrawMeshes(test, false, together);
        const std::vector<uint32_t> apart = DrawMeshes(test, true, separate);
        ExpectAsDrawnApart(uint64_t(test.draws), uint64_t(test.meshes), together, separate, batched, apart, 150);
        TearDown();
        _buffers.clear();
        _indices = nullptr;
        _vs = _ps = nullptr;
        SetUp();
    }
}

TEST_F(Palette9Test, AMeshDrawnAfterTheCallerMovedOnKeepsItsOwnBones)
{
    // The rows of the first mesh are overwritten by the second's before anything is drawn; a draw
    // that cannot join (a plain draw) then sends the gathered mesh with the rows it was given.
    const Case test{"two meshes", 2, 3, Between::Nothing, 1};
    Prepare(test);
    uint64_t draws = 0;
    const std::vector<uint32_t> reference = DrawMeshes(Case{"first alone", 1, 3, Between::Nothing, 1}, false, draws);
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    UsePrograms();
    const std::vector<float> first = BoneRows(0, 3), second = BoneRows(1, 3);
    _device->SetVertexShaderConstantF(uint32_t(RegisterOf(_vs, "mBonesArray")), first.data(), 9);
    _device->SetFVF(FVF);
    _device->SetIndices(_indices);
    _device->SetStreamSource(0, _buffers[0], 0, sizeof(SkinnedVertex));
    _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 8);
    _device->SetVertexShaderConstantF(uint32_t(RegisterOf(_vs, "mBonesArray")), second.data(), 9);
    const float* bone0 = _device->GetVertexShaderConstant(uint32_t(RegisterOf(_vs, "mBonesArray")));
    EXPECT_EQ(second[3], bone0[3]) << "the caller reads back what it set";
    // A triangle strip is drawn at once: the gathered mesh goes first.
    _device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 0);
    const std::vector<uint32_t> pixels = _device->ReadBackBuffer();
    EXPECT_EQ(second[3], _device->GetVertexShaderConstant(uint32_t(RegisterOf(_vs, "mBonesArray")))[3]);
    _device->SetVertexShader(nullptr);
    _device->SetPixelShader(nullptr);
    _device->SetStreamSource(0, nullptr, 0, 0);
    _device->SetIndices(nullptr);
    EXPECT_EQ(0u, Differing(pixels, reference)) << "the first mesh where its own bones put it";
}

TEST_F(Palette9Test, AProgramReleasedWhileItsMeshesAreGatheredDrawsThemFirst)
{
    // The caller lets the skinning program go right after its last mesh (a model unloaded):
    // the gathered mesh still goes to GL with the program and the bones it was drawn with.
    const Case test{"one mesh", 1, 3, Between::Nothing, 1};
    Prepare(test);
    uint64_t draws = 0;
    const std::vector<uint32_t> reference = DrawMeshes(test, false, draws);
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    UsePrograms();
    const std::vector<float> rows = BoneRows(0, 3);
    _device->SetVertexShaderConstantF(uint32_t(RegisterOf(_vs, "mBonesArray")), rows.data(), 9);
    _device->SetFVF(FVF);
    _device->SetIndices(_indices);
    _device->SetStreamSource(0, _buffers[0], 0, sizeof(SkinnedVertex));
    const uint64_t before = _device->GetGLDrawCount();
    _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 8);
    ASSERT_EQ(before, _device->GetGLDrawCount()) << "the mesh was not gathered";
    _vs->Release();
    _vs = nullptr;
    const std::vector<uint32_t> pixels = _device->ReadBackBuffer();
    _device->SetPixelShader(nullptr);
    _device->SetStreamSource(0, nullptr, 0, 0);
    _device->SetIndices(nullptr);
    EXPECT_EQ(0u, Differing(pixels, reference));
}

TEST_F(Palette9Test, AMeshOfMoreBonesAfterOneOfFewerGetsEveryBone)
{
    // A draw sends the rows of the bones its vertices name, no more; a later draw of the same rows
    // that names more bones must still send the rest.
    Prepare(Case{"six bones", 1, 6, Between::Nothing, 1});
    if (HasFatalFailure())
        return;
    _buffers.push_back(MeshBuffer(1, 2));
    uint64_t draws = 0;
    const std::vector<uint32_t> reference = DrawMeshes(Case{"six bones alone", 1, 6, Between::Nothing, 1}, false, draws);
    UsePrograms();
    _device->SetFVF(FVF);
    _device->SetIndices(_indices);
    const int bonesRegister = RegisterOf(_vs, "mBonesArray");
    // Six bones of other rows sent, then the reference's rows for a mesh of two: the program holds
    // the new rows of two bones and the old of four.
    const std::vector<float> other = BoneRows(3, 6), rows = BoneRows(0, 6);
    _device->SetVertexShaderConstantF(uint32_t(bonesRegister), other.data(), 18);
    _device->SetStreamSource(0, _buffers[0], 0, sizeof(SkinnedVertex));
    _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 8);
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    _device->SetVertexShaderConstantF(uint32_t(bonesRegister), rows.data(), 18);
    _device->SetStreamSource(0, _buffers[1], 0, sizeof(SkinnedVertex));
    _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 8);
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    // The same rows for the six-bone mesh: the four the last draw did not send go now.
    _device->SetStreamSource(0, _buffers[0], 0, sizeof(SkinnedVertex));
    _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 8);
    const std::vector<uint32_t> pixels = _device->ReadBackBuffer();
    _device->SetVertexShader(nullptr);
    _device->SetPixelShader(nullptr);
    _device->SetStreamSource(0, nullptr, 0, 0);
    _device->SetIndices(nullptr);
    ASSERT_EQ(reference.size(), pixels.size());
    EXPECT_EQ(0u, Differing(pixels, reference)) << "the six-bone mesh where all its bones put it";
}

// Unlit fixed-function meshes, each under a world matrix and with a material of its own, through a
// dividing projection, textured through a texture matrix and fogged: one GL draw computes what fixed
// function computes for each alone, to the last bit.
struct PlainVertex
{
    float x, y, z;
    uint32_t c;
    float u, v;
};

// How the stages combine the texture, the vertex colour and the texture factor.
enum class Stages
{
    TextureByColour,    // texture x diffuse
    TextureByFactor,    // texture x factor, as a model's textured parts
    FactorByColour,     // no texture: factor x current, as a model's untextured parts
    FactorInSecondStage // texture, then + factor and the factor's alpha blending towards the current
};

struct PlainCase
{
    const char* name;
    int meshes;
    bool lit;
    bool dividing; // a perspective projection; else an affine one
    int draws;
    bool oneWorld = false;   // every mesh under the first one's world matrix
    bool ownFactors = false; // each mesh drawn with a texture factor of its own
    bool colourless = false; // vertices without a colour of their own
    Stages stages = Stages::TextureByColour;
};

class PlainPalette9Test : public TestSupport::GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        if (!_device)
            return;
        _device->SetRenderState(D3DRS_ZENABLE, 1);
        _device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        _device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        _device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        _device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        _device->SetRenderState(D3DRS_FOGENABLE, 1);
        _device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
        _device->SetRenderState(D3DRS_FOGCOLOR, 0xFF3080A0);
        const float start = 60.0f, end = 140.0f;
        uint32_t bits;
        std::memcpy(&bits, &start, 4);
        _device->SetRenderState(D3DRS_FOGSTART, bits);
        std::memcpy(&bits, &end, 4);
        _device->SetRenderState(D3DRS_FOGEND, bits);
        // A noisy texture through a texture matrix that stretches, shears and moves it.
        ASSERT_EQ(D3D_OK, _device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &_texture));
        D3DLOCKED_RECT9 locked;
        ASSERT_EQ(D3D_OK, _texture->LockRect(0, &locked, nullptr, 0));
        uint32_t seed = 12345;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                seed = seed * 1103515245u + 12345u;
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                    0xC0000000u | (seed >> 8);
            }
        _texture->UnlockRect(0);
        _device->SetTexture(0, _texture);
        _device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        _device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        _device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        _device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        _device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        _device->SetTransform(D3DTS_TEXTURE0, D3DMATRIX9{{1.7f, 0.3f, 0, 0, -0.2f, 1.3f, 0, 0, 0.11f, 0.37f, 1, 0,
                                                          0, 0, 0, 1}});
    }

    void Project(bool dividing)
    {
        D3DMATRIX9 p{};
        if (dividing)
        {
            // Looking down +z from the origin; near 10, far 400.
            const float zf = 400.0f, zn = 10.0f;
            p.m[0] = 1.3f;
            p.m[5] = 1.3f * float(WIDTH) / float(HEIGHT);
            p.m[10] = zf / (zf - zn);
            p.m[11] = 1.0f;
            p.m[14] = -zn * zf / (zf - zn);
        }
        else
        {
            p.m[0] = 2.0f / 90.0f;
            p.m[5] = 2.0f / 70.0f;
            p.m[10] = 1.0f / 400.0f;
            p.m[15] = 1.0f;
        }
        _device->SetTransform(D3DTS_PROJECTION, p);
    }

    // Without colours the vertices keep position and uv (the colour's bytes left out).
    VertexBuffer9* MeshBuffer(int k, bool colourless)
    {
        std::vector<uint8_t> bytes;
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < 5; ++c)
            {
                const PlainVertex v{float(c) * 9.0f - 18.0f, float(row) * 15.0f - 7.0f, float(c % 2) * 6.0f,
                                    0xE0FFFFFFu - uint32_t(k) * 0x00050A10u, float(c) / 4.0f, float(row + k) / 3.0f};
                const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
                bytes.insert(bytes.end(), p, p + 12);
                if (!colourless)
                    bytes.insert(bytes.end(), p + 12, p + 16);
                bytes.insert(bytes.end(), p + 16, p + 24);
            }
        VertexBuffer9* buffer = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateVertexBuffer(uint32_t(bytes.size()), 0, FvfOf(colourless), D3DPOOL_MANAGED,
                                                      &buffer));
        void* data = nullptr;
        EXPECT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
        std::memcpy(data, bytes.data(), bytes.size());
        buffer->Unlock();
        return buffer;
    }

    static uint32_t FvfOf(bool colourless) { return colourless ? PLAIN_FVF & ~uint32_t(D3DFVF_DIFFUSE) : PLAIN_FVF; }

    // Mesh k's texture factor: colours and alphas apart from one another.
    static uint32_t FactorOf(int k)
    {
        return (0xFFu - uint32_t(k) * 0x13u) << 24 | (0x40u + uint32_t(k) * 0x21u) << 16 |
               (0xF0u - uint32_t(k) * 0x1Bu) << 8 | (0x90u + uint32_t(k) * 0x0Du);
    }

    // Mesh k turned about y and z and placed in front of the eye at its own depth.
    static D3DMATRIX9 World(int k)
    {
        const float a = 0.45f * float(k), b = 0.3f - 0.17f * float(k);
        const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        D3DMATRIX9 m{};
        // Rows: turn about z by a, then about y by b (row vectors), then move.
        m.m[0] = ca * cb;
        m.m[1] = sa;
        m.m[2] = -ca * sb;
        m.m[4] = -sa * cb;
        m.m[5] = ca;
        m.m[6] = sa * sb;
        m.m[8] = sb;
        m.m[10] = cb;
        m.m[12] = -24.0f + 3.1f * float(k % 16);
        m.m[13] = -10.0f + 2.3f * float(k % 9);
        m.m[14] = 50.0f + 9.7f * float(k % 11);
        m.m[15] = 1.0f;
        return m;
    }

    std::vector<uint32_t> DrawMeshes(const PlainCase& test, bool apart, uint64_t& draws)
    {
        const uint64_t before = _device->GetGLDrawCount();
        _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
        _device->SetFVF(FvfOf(test.colourless));
        _device->SetIndices(_indices);
        _device->SetBatching(!apart);
        for (int k = 0; k < test.meshes; ++k)
        {
            if (test.ownFactors)
                _device->SetRenderState(D3DRS_TEXTUREFACTOR, FactorOf(k));
            // A material of its own, as a model's parts have: unlit meshes do not read it.
            D3DMATERIAL9 material;
            material.Diffuse = {1.0f - 0.1f * float(k % 5), 1.0f, 0.6f + 0.05f * float(k % 7), 1.0f};
            material.Ambient = {0.3f, 0.2f + 0.03f * float(k % 4), 0.3f, 1.0f};
            _device->SetMaterial(material);
            _device->SetTransform(D3DTS_WORLD, World(test.oneWorld ? 0 : k));
            _device->SetStreamSource(0, _buffers[size_t(k)], 0, test.colourless ? 20 : sizeof(PlainVertex));
            _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 10, 0, 8);
        }
        std::vector<uint32_t> pixels = _device->ReadBackBuffer();
        draws = _device->GetGLDrawCount() - before;
        _device->SetBatching(true);
        _device->SetStreamSource(0, nullptr, 0, 0);
        _device->SetIndices(nullptr);
        return pixels;
    }

    void Prepare(const PlainCase& test)
    {
        _device->SetRenderState(D3DRS_LIGHTING, test.lit ? 1 : 0);
        if (test.lit)
        {
            D3DMATERIAL9 material;
            material.Diffuse = {1, 1, 1, 1};
            material.Ambient = {0.3f, 0.3f, 0.3f, 1};
            _device->SetMaterial(material);
            D3DLIGHT9 light;
            light.Type = D3DLIGHT_DIRECTIONAL;
            light.Diffuse = {1, 1, 1, 1};
            light.Direction = {0.3f, -0.2f, 0.9f};
            _device->SetLight(0, light);
            _device->LightEnable(0, true);
        }
        Project(test.dividing);
        switch (test.stages)
        {
        case Stages::TextureByColour:
            break;
        case Stages::TextureByFactor:
            _device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
            _device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
            _device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
            break;
        case Stages::FactorByColour:
            _device->SetTexture(0, nullptr);
            _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
            _device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
            _device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
            _device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
            break;
        case Stages::FactorInSecondStage:
            _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            _device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
            _device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            _device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDFACTORALPHA);
            _device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
            _device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
            _device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            _device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
            _device->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
            break;
        }
        for (int k = 0; k < test.meshes; ++k)
            _buffers.push_back(MeshBuffer(k, test.colourless));
        std::vector<uint16_t> triangles;
        for (uint16_t c = 0; c < 4; ++c)
        {
            const uint16_t a = c, b = uint16_t(c + 1), d = uint16_t(c + 5), e = uint16_t(c + 6);
            triangles.insert(triangles.end(), {a, b, d, d, b, e});
        }
        ASSERT_EQ(D3D_OK, _device->CreateIndexBuffer(uint32_t(triangles.size() * 2), 0, D3DFMT_INDEX16,
                                                     D3DPOOL_MANAGED, &_indices));
        void* data = nullptr;
        ASSERT_EQ(D3D_OK, _indices->Lock(0, 0, &data, 0));
        std::memcpy(data, triangles.data(), triangles.size() * 2);
        _indices->Unlock();
    }

    // The case's meshes drawn gathered and one at a time: the GL draws it names, the same pixels.
    void ExpectCaseAsDrawnApart(const PlainCase& test)
    {
        SCOPED_TRACE(test.name);
        Prepare(test);
        if (HasFatalFailure())
            return;
        uint64_t together = 0, separate = 0;
        const std::vector<uint32_t> batched = DrawMeshes(test, false, together);
        const std::vector<uint32_t> apart = DrawMeshes(test, true, separate);
        ExpectAsDrawnApart(uint64_t(test.draws), uint64_t(test.meshes), together, separate, batched, apart, 200);
        TearDown();
        SetUp();
    }

    void TearDown() override
    {
        if (_device)
        {
            _device->SetTexture(0, nullptr);
            for (VertexBuffer9* b : _buffers)
                b->Release();
            if (_indices)
                _indices->Release();
            if (_texture)
                _texture->Release();
        }
        _buffers.clear();
        _indices = nullptr;
        _texture = nullptr;
        GLDeviceTest::TearDown();
    }

    static constexpr uint32_t PLAIN_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT);
    std::vector<VertexBuffer9*> _buffers;
    IndexBuffer9* _indices = nullptr;
    Texture9* _texture = nullptr;
};

TEST_F(PlainPalette9Test, UnlitMeshesUnderTheirOwnWorldMatricesAndMaterialsGoAsOneDrawAndLookAsDrawnApart)
{
    const PlainCase cases[] = {
        {"six unlit meshes", 6, false, true, 1},
        // The palette holds 24 meshes.
        {"thirty unlit meshes", 30, false, true, 2},
        {"lit meshes each on its own", 4, true, true, 4},
        {"an affine projection: each on its own", 4, false, false, 4},
        // Lit meshes read their material: one world matrix does not gather them.
        {"lit meshes of one world matrix", 4, true, true, 4, true},
        {"unlit meshes of one world matrix", 4, false, true, 1, true},
    };
    for (const PlainCase& test : cases)
        ExpectCaseAsDrawnApart(test);
}

// Unlit meshes of vertices without colours, each with a texture factor of its own (a model's parts
// in their materials' colours): one GL draw carries each mesh's factor, to the last bit of drawing
// each alone. Vertices with colours, or lighting, keep the factor one a draw.
TEST_F(PlainPalette9Test, UnlitMeshesWithTextureFactorsOfTheirOwnGoAsOneDrawAndLookAsDrawnApart)
{
    const PlainCase cases[] = {
        {"textured by their factors", 6, false, true, 1, false, true, true, Stages::TextureByFactor},
        {"untextured, in their factors", 6, false, true, 1, false, true, true, Stages::FactorByColour},
        {"untextured under one world matrix", 6, false, true, 1, true, true, true, Stages::FactorByColour},
        {"the factor read in the second stage", 6, false, true, 1, false, true, true, Stages::FactorInSecondStage},
        {"an affine projection, one world matrix", 4, false, false, 1, true, true, true, Stages::FactorByColour},
        {"vertices of colours of their own", 4, false, true, 4, false, true, false, Stages::TextureByFactor},
        {"lit", 4, true, true, 4, false, true, true, Stages::FactorByColour},
    };
    for (const PlainCase& test : cases)
        ExpectCaseAsDrawnApart(test);
}

// A frame that gathers what the last one did draws from the buffers GL kept of it; a mesh whose
// vertices moved in between, or a texture factor that changed, is drawn where and as it is now.
TEST_F(PlainPalette9Test, FramesGatheringTheSameMeshesAgainDrawThemAsTheyAreNow)
{
    const PlainCase test{"textured by their factors", 6, false, true, 1, false, true, true, Stages::TextureByFactor};
    Prepare(test);
    ASSERT_FALSE(HasFatalFailure());
    uint64_t together = 0, separate = 0;
    const std::vector<uint32_t> first = DrawMeshes(test, false, together);
    _device->Present();
    const std::vector<uint32_t> again = DrawMeshes(test, false, together);
    _device->Present();
    EXPECT_EQ(first, again) << "the same frame again from the kept buffers";
    // The third mesh moves right by a few units.
    void* data = nullptr;
    ASSERT_EQ(D3D_OK, _buffers[2]->Lock(0, 0, &data, 0));
    const uint32_t stride = 20;
    for (uint32_t v = 0; v < 10; ++v)
    {
        float x = 0.0f;
        std::memcpy(&x, static_cast<uint8_t*>(data) + v * stride, sizeof x);
        x += 4.0f;
        std::memcpy(static_cast<uint8_t*>(data) + v * stride, &x, sizeof x);
    }
    _buffers[2]->Unlock();
    const std::vector<uint32_t> moved = DrawMeshes(test, false, together);
    _device->Present();
    const std::vector<uint32_t> movedApart = DrawMeshes(test, true, separate);
    _device->Present();
    EXPECT_NE(first, moved) << "the moved mesh shows where it is now";
    ExpectAsDrawnApart(1, 6, together, separate, moved, movedApart, 200);
}

} // namespace
