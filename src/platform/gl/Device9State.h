// What the device's source files share: the helpers of its arithmetic and bookkeeping, and the
// device's state (what the D3D-shaped calls set and what GL is believed to hold). Included only by
// the device's own files, after GL_GLEXT_PROTOTYPES.
#pragma once

#include "platform/gl/Device9.h"

#include "platform/gl/Device9Frame.h"
#include "platform/gl/GLTables.h"

#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <regex>

namespace Platform
{
namespace Device9Detail
{

inline D3DMATRIX9 Identity()
{
    D3DMATRIX9 m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

// a x b in the row-vector convention: a applies first.
inline D3DMATRIX9 Multiply(const D3DMATRIX9& a, const D3DMATRIX9& b)
{
    D3DMATRIX9 r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = sum;
        }
    return r;
}

// The product of two GL (column-major) matrices, a x b, as GL's own implementation forms it for the
// model-view-projection matrix of its fixed-function transform (row by row, each sum from the first
// term on): a program given this product places vertices to the last bit where fixed function does.
inline void MultiplyGL(float* product, const float* a, const float* b)
{
    for (int i = 0; i < 4; ++i)
    {
        const float ai0 = a[i], ai1 = a[4 + i], ai2 = a[8 + i], ai3 = a[12 + i];
        for (int j = 0; j < 4; ++j)
            product[j * 4 + i] = ai0 * b[j * 4] + ai1 * b[j * 4 + 1] + ai2 * b[j * 4 + 2] + ai3 * b[j * 4 + 3];
    }
}

// Unlit fixed-function meshes under world matrices of their own, drawn together: each vertex's mesh
// picks its model-view-projection matrix (four columns) and the third row of its model-view matrix
// (the fog's eye depth) from the palette. Written as GL's fixed-function program computes them
// (columns times the position summed in order; the depth a dot product), so that every output is
// the same to the last bit; the fragments stay fixed function.
constexpr int PALETTE_MESHES = 24;
constexpr const char* PALETTE_VS = R"(#version 120
uniform vec4 brine_Palette[120];
attribute float brine_Mesh;
void main()
{
    int m = int(brine_Mesh + 0.5) * 5;
    mat4 mvp = mat4(brine_Palette[m], brine_Palette[m + 1], brine_Palette[m + 2], brine_Palette[m + 3]);
    gl_Position = mvp * gl_Vertex;
    gl_FogFragCoord = abs(dot(gl_Vertex, brine_Palette[m + 4]));
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_TextureMatrix[1] * gl_MultiTexCoord1;
    gl_FrontColor = gl_Color;
    gl_FrontSecondaryColor = gl_SecondaryColor;
}
)";

inline float FloatOf(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline void ColorOf(uint32_t argb, float* out)
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

inline bool IsCompressed(Format9 format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

inline uint32_t TexCount(uint32_t fvf)
{
    return (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
}

// Byte offsets of the parts of a flexible vertex format.
struct FvfLayout
{
    int normal = -1, diffuse = -1, tex = -1;
    // Blend weights follow the position; with LASTBETA_UBYTE4 the last beta is four index bytes.
    int weights = -1, weightCount = 0, blendIndices = -1;
    uint32_t size = 0;
};

inline FvfLayout LayoutOf(uint32_t fvf)
{
    FvfLayout l;
    uint32_t offset = 12;
    uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5)
    {
        // XYZB1 0x6 ... XYZB5 0xE: one to five betas of four bytes.
        const int betas = int(position - D3DFVF_XYZB1) / 2 + 1;
        l.weightCount = (fvf & D3DFVF_LASTBETA_UBYTE4) ? betas - 1 : betas;
        if (l.weightCount > 0)
            l.weights = int(offset);
        if (fvf & D3DFVF_LASTBETA_UBYTE4)
            l.blendIndices = int(offset) + 4 * l.weightCount;
        offset += 4 * uint32_t(betas);
    }
    if (fvf & D3DFVF_NORMAL)
    {
        l.normal = int(offset);
        offset += 12;
    }
    if (fvf & D3DFVF_DIFFUSE)
    {
        l.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR)
        offset += 4;
    l.tex = int(offset);
    offset += 8 * TexCount(fvf);
    l.size = offset;
    return l;
}

inline bool IsEmpty(const RECT9& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT9 Intersect(const RECT9& a, const RECT9& b)
{
    return RECT9{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

inline RECT9 Union(const RECT9& a, const RECT9& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT9{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

inline bool Contains(const RECT9& outer, const RECT9& inner)
{
    return IsEmpty(inner) || (outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
                              outer.bottom >= inner.bottom);
}

inline void ExtendBox(float* box, const float* p)
{
    for (int c = 0; c < 3; ++c)
    {
        box[c] = std::min(box[c], p[c]);
        box[3 + c] = std::max(box[3 + c], p[c]);
    }
}

inline void ResetBox(float* box)
{
    box[0] = box[1] = box[2] = std::numeric_limits<float>::max();
    box[3] = box[4] = box[5] = -std::numeric_limits<float>::max();
}

// The positions of count vertices from base; with four weights and UBYTE4 bone indices, the box of
// each bone's vertices too, as long as every vertex's weights (as a program reads them: a vec4 of
// fewer floats ends in 0, 0, 1) are never negative and add up to 1.
inline void BuildBounds(const uint8_t* base, uint32_t count, uint32_t stride, uint32_t fvf, VertexBounds9& bounds)
{
    const FvfLayout layout = LayoutOf(fvf);
    ResetBox(bounds.box);
    bounds.hasBox = count > 0;
    bounds.isSkinnable = layout.weights >= 0 && layout.blendIndices >= 0 && layout.weightCount <= 4;
    bounds.boneBoxes.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* v = base + size_t(i) * stride;
        float p[3];
        std::memcpy(p, v, sizeof p);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        {
            bounds.hasBox = false;
            bounds.isSkinnable = false;
            return;
        }
        ExtendBox(bounds.box, p);
        if (!bounds.isSkinnable)
            continue;
        float w[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        std::memcpy(w, v + layout.weights, size_t(layout.weightCount) * 4);
        const uint8_t* bones = v + layout.blendIndices;
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            if (!(w[k] >= 0.0f))
                bounds.isSkinnable = false;
            sum += w[k];
        }
        if (std::fabs(sum - 1.0f) > 1e-3f)
            bounds.isSkinnable = false;
        if (!bounds.isSkinnable)
        {
            bounds.boneBoxes.clear();
            continue;
        }
        for (int k = 0; k < 4; ++k)
        {
            if (w[k] == 0.0f)
                continue;
            const size_t bone = bones[k];
            if (bounds.boneBoxes.size() < (bone + 1) * 6)
            {
                const size_t from = bounds.boneBoxes.size();
                bounds.boneBoxes.resize((bone + 1) * 6);
                for (size_t b = from; b < bounds.boneBoxes.size(); b += 6)
                    ResetBox(&bounds.boneBoxes[b]);
            }
            ExtendBox(&bounds.boneBoxes[bone * 6], p);
        }
    }
}

// A mesh's indices moved along by the vertices before it in a batch.
template <typename Index>
void OffsetIndices(uint32_t* __restrict out, const Index* __restrict in, uint32_t count, uint32_t offset)
{
    for (uint32_t i = 0; i < count; ++i)
        out[i] = offset + in[i];
}

// Screen bounds (pixels of the viewport's surface, rows top first) of points taken by the row-vector
// matrix m to D3D clip space. False when a point lies at or behind the eye: its picture may reach
// anywhere.
struct ScreenBounds
{
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = -std::numeric_limits<float>::max(), maxY = -std::numeric_limits<float>::max();

    // A point already in clip space (its x, y and w).
    bool AddClip(float x, float y, float w, const D3DVIEWPORT9& vp)
    {
        if (!(w > 1e-6f))
            return false;
        const float sx = float(vp.X) + (x / w + 1.0f) * 0.5f * float(vp.Width);
        const float sy = float(vp.Y) + (1.0f - y / w) * 0.5f * float(vp.Height);
        if (!std::isfinite(sx) || !std::isfinite(sy))
            return false;
        minX = std::min(minX, sx);
        maxX = std::max(maxX, sx);
        minY = std::min(minY, sy);
        maxY = std::max(maxY, sy);
        return true;
    }

    // The box's eight corners: the near one under m, then a step along each edge (the rounding
    // differs from the corners taken one by one by far less than the margin).
    bool AddBox(const float* box, const float* m, const D3DVIEWPORT9& vp)
    {
        const float base[3] = {box[0] * m[0] + box[1] * m[4] + box[2] * m[8] + m[12],
                               box[0] * m[1] + box[1] * m[5] + box[2] * m[9] + m[13],
                               box[0] * m[3] + box[1] * m[7] + box[2] * m[11] + m[15]};
        const float ex = box[3] - box[0], ey = box[4] - box[1], ez = box[5] - box[2];
        const float edge[3][3] = {{ex * m[0], ex * m[1], ex * m[3]},
                                  {ey * m[4], ey * m[5], ey * m[7]},
                                  {ez * m[8], ez * m[9], ez * m[11]}};
        for (int c = 0; c < 8; ++c)
        {
            float q[3] = {base[0], base[1], base[2]};
            for (int e = 0; e < 3; ++e)
                if (c & (1 << e))
                    for (int k = 0; k < 3; ++k)
                        q[k] += edge[e][k];
            if (!AddClip(q[0], q[1], q[2], vp))
                return false;
        }
        return true;
    }

    // Two pixels of margin cover the half-pixel shift and the rasteriser's rounding.
    RECT9 Rect() const
    {
        if (maxX < minX)
            return RECT9{};
        const float limit = 1e6f;
        return RECT9{int(std::floor(std::max(-limit, minX))) - 2, int(std::floor(std::max(-limit, minY))) - 2,
                     int(std::ceil(std::min(limit, maxX))) + 2, int(std::ceil(std::min(limit, maxY))) + 2};
    }
};

inline const ShaderConstant9* FindConstant(const Shader9* shader, const char* name)
{
    for (const ShaderConstant9& c : shader->GetConstants())
        if (c.name == name)
            return &c;
    return nullptr;
}

constexpr const char* POS_FIXUP = "brine_PosFixup";

// A texture unit's enables as ApplyStages keeps them: its targets, then coordinate generation.
constexpr int UNIT_BITS = 7;
constexpr uint8_t UNIT_2D = 1, UNIT_3D = 2, UNIT_CUBE = 4, UNIT_TARGETS = 7, UNIT_GEN = 0x78, UNIT_ALL = 0x7F;

// What GL holds of a texture unit, so that a draw sends only what changed: the texture bound to
// each target (2D, 3D, cube map; ~0u unknown), the texture environment (by slot, -1 unknown: the
// mode, the combine operations, the scales in 256ths, then the sources and operands), the
// environment colour, the texture matrix, and whether its coordinate array is on (-1 unknown).
struct HeldTextureUnit
{
    static constexpr int ENV_SLOTS = 17;
    HeldTextureUnit() { std::fill(std::begin(env), std::end(env), -1); }
    GLuint bound[3] = {~0u, ~0u, ~0u};
    GLint env[ENV_SLOTS];
    bool isEnvColorKnown = false;
    float envColor[4] = {};
    bool isMatrixKnown = false;
    float matrix[16] = {};
    int texCoordArray = -1;
};

// Generic attribute slots of a vertex program's blend inputs; 6 and 7 alias no fixed-function
// array on any driver.
constexpr GLuint BLEND_WEIGHTS_ATTRIBUTE = 6;
constexpr GLuint BLEND_INDICES_ATTRIBUTE = 7;
// The palette program's mesh index shares the blend weights' slot: no fixed-function draw uses it.
constexpr GLuint PALETTE_MESH_ATTRIBUTE = BLEND_WEIGHTS_ATTRIBUTE;

// The device whose upload context this thread holds, and how deep its acquisitions nest.
struct HeldUploadContext
{
    const Device9* device = nullptr;
    int depth = 0;
};
extern thread_local HeldUploadContext t_heldUpload;


// A GLSL shader of the stage compiled from code; 0 when GL refused it (errors, when given, get
// its log).
GLuint CompileGL(const std::string& code, ShaderStage9 stage, std::string* errors);
// The GL target of a texture (2D for none), and GL's filters and wrapping for a stage's sampler
// states (texture: the one bound, null for none).
GLenum TargetOf(const Texture9* texture);
GLint MinFilterOf(const Texture9* texture, const uint32_t* samp);
GLint MagFilterOf(const uint32_t* samp);
GLint WrapOf(uint32_t address);
// Gives the texture bound to target on the active unit the sampling parameters (in the order of
// Texture9's SAMPLING_PARAMETERS) it does not hold yet; held: what GL holds for it.
void SetSampling(GLint* held, GLenum target, const GLint* wanted);
} // namespace Device9Detail

using namespace Device9Detail;

struct Device9::State
{
    uint32_t renderStates[D3DRS_MAX] = {};
    // Each transform state's matrix (view, projection, the stages' and the world matrices), the
    // identity until set.
    struct Transforms
    {
        static constexpr uint32_t COUNT = 512;
        D3DMATRIX9 table[COUNT];
        Transforms() { Clear(); }
        void Clear() { std::fill(std::begin(table), std::end(table), Identity()); }
        D3DMATRIX9& operator[](uint32_t state) { return table[state]; }
    } transforms;
    // The view matrix times the projection, while neither changes.
    D3DMATRIX9 viewProjection;
    bool isViewProjectionKnown = false;
    D3DVIEWPORT9 viewport;
    uint32_t fvf = 0;
    VertexBuffer9* stream = nullptr;
    uint32_t streamOffset = 0, streamStride = 0;
    IndexBuffer9* indices = nullptr;
    Texture9* textures[MAX_STAGES] = {};
    uint32_t samplers[MAX_STAGES][D3DSAMP_MAX] = {};
    uint32_t stages[MAX_STAGES][D3DTSS_MAX] = {};
    D3DLIGHT9 lights[MAX_LIGHTS];
    bool lightEnabled[MAX_LIGHTS] = {};
    D3DMATERIAL9 material;
    float clipPlanes[MAX_CLIP_PLANES][4] = {};
    float vsConstants[MAX_CONSTANTS][4] = {};
    float psConstants[MAX_CONSTANTS][4] = {};
    Surface9* renderTarget = nullptr;
    Surface9* depthSurface = nullptr;
    Surface9* backBuffer = nullptr;
    Surface9* autoDepth = nullptr;
    GLuint fbo = 0, readFbo = 0;
    // The back buffer is the window's own framebuffer (rows bottom first) when the window has its
    // size, a depth buffer and alpha; otherwise a renderbuffer blitted into the window by Present.
    bool isWindowBackBuffer = false;
    // A frame PresentLater left to swap.
    bool isSwapPending = false;
    bool drawsToWindow = false; // the current target is the window's framebuffer
    // A window cover promised for the next draw (ExpectWindowCover), and the promises broken.
    bool isCoverExpected = false;
    int brokenCovers = 0;
    std::string brokenCoverReason;
    // Draws into the window take a target's rows and fill rule (GL's clip origin at the top), so
    // that a scene drawn straight into the window covers the pixels it covers in a target.
    bool targetRowsInWindow = false;
    int windowDepthBits = 0;
    GLenum clipOrigin = GL_LOWER_LEFT; // what GL holds
    PFNGLCLIPCONTROLPROC clipControl = nullptr; // null without ARB_clip_control
    // Multisampled renderbuffers (null without them, or without framebuffer blits to resolve them)
    // and the most samples one may have.
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC storageMultisample = nullptr;
    GLint maxSamples = 0;
    GLuint attachedColor = 0, attachedDepth = ~0u;
    bool attachedColorIsTexture = false;
    GLuint whiteTexture = 0;
    bool transformsDirty = true, stagesDirty = true, lightsDirty = true;
    // The material alone changed (mesh after mesh): only it is sent, not the lights.
    bool materialDirty = true;
    int boundUnits = 0;
    // What ApplyStages left enabled on each unit (UNIT_* bits), of the bits GL is known to hold
    // (unitEnablesKnown): only what differs, or is not known, reaches GL.
    uint8_t unitEnables[MAX_STAGES];
    uint8_t unitEnablesKnown[MAX_STAGES] = {};
    // Stage 0's texture samples by point in GL (its own filter is bilinear), for a texel-exact
    // draw; ApplyStages sets the sampler states' filters again.
    bool stage0Point = false;
    bool exactTexelSampling = true;
    // What GL holds now, so that a draw sends only what changed: the program in use (~0 unknown),
    // the vertex arrays as the last draw set them up, the colour-material switch (-1 unknown).
    GLuint currentProgram = ~0u;
    struct Arrays
    {
        bool isValid = false;
        uint32_t fvf = 0, stride = 0;
        const uint8_t* base = nullptr;
        GLuint buffer = 0;
        bool programTexCoords = false;
        int units = 0;
        uint32_t texCoordIndex[MAX_STAGES] = {};
    } arrays;
    int colorMaterial = -1;
    // What GL holds of each texture unit. A texture's own sampling parameters are its own.
    HeldTextureUnit heldUnits[MAX_STAGES];
    GLint whiteSampling[Texture9::SAMPLING_PARAMETERS] = {};
    // And of the transform: viewport and depth range, projection, each light on (1), off (0) or
    // unknown (-1), the ambient light and the material (diffuse, ambient, specular, emission,
    // shininess).
    bool isViewportKnown = false;
    GLint heldViewport[4] = {};
    float heldDepthRange[2] = {};
    bool isProjectionKnown = false;
    float heldProjection[16] = {};
    int8_t heldLightOn[MAX_LIGHTS] = {};
    bool isAmbientKnown = false;
    float heldAmbient[4] = {};
    bool isMaterialKnown = false;
    float heldMaterial[17] = {};
    // Forgets the texture bound on each unit: a texture filled on this context is bound on the
    // active unit, a deleted one leaves its units (and its name may come back), and a texture
    // another context changed is bound anew for this one to see its pixels.
    void ForgetBindings()
    {
        for (HeldTextureUnit& unit : heldUnits)
            std::fill(std::begin(unit.bound), std::end(unit.bound), ~0u);
    }
    struct Batch
    {
        bool isOpen = false;
        uint32_t fvf = 0, stride = 0;
        D3DMATRIX9 world;
        // One indexed draw: its buffers, the byte offset of its base vertex, its index range.
        struct Part
        {
            VertexBuffer9* vertices;
            IndexBuffer9* indices;
            uint32_t offset, startIndex, indexCount;
            // Under a skinning program: the first of the mesh's bones in the palette, and how many.
            uint32_t boneBase = 0, boneCount = 0;
            // The texture factor the mesh was drawn with.
            uint32_t factor = 0xFFFFFFFF;
        };
        std::vector<Part> parts;
        std::vector<uint8_t> vertices;
        std::vector<uint32_t> indices;
        // A skinning program's batch (null for fixed function): its bone rows, and the palette of
        // the meshes' rows one after another (four floats a register, three registers a bone).
        Shader9* program = nullptr;
        const ShaderConstant9* bones = nullptr;
        std::vector<float> palette;
        uint32_t paletteBones = 0;
        std::vector<float> savedRows;
        // Fixed function: the world matrix of each part (they may differ when the meshes can be
        // drawn by the palette program), and each vertex's mesh for it.
        std::vector<D3DMATRIX9> worlds;
        bool hasOtherWorlds = false;
        std::vector<float> meshOfVertex;
        std::vector<uint32_t> partFirstVertex;
        // Whether the parts' texture factors differ (see CanVaryFactor), and each vertex's factor.
        bool hasOtherFactors = false;
        std::vector<float> factorOfVertex;
    } batch;
    // The gathered draws' vertices and indices kept in GL buffers, one pair for each gathered draw
    // of a frame in its order: a frame that gathers what the last one did (the same meshes, their
    // vertices unchanged) draws from them as they stand, and GL neither copies the vertices nor
    // reads the indices through again.
    struct BatchBuffers
    {
        GLuint vertexName = 0, indexName = 0;
        // What the buffers hold: the vertices, each vertex's factor colour, each vertex's mesh.
        std::vector<uint8_t> vertices;
        std::vector<float> factors, meshes;
        std::vector<uint32_t> indices;
    };
    std::vector<BatchBuffers> batchBuffers;
    // The buffers a draw of vertices (and indices) from the caller's memory reads them from: filled
    // afresh for each such draw (GL gives the buffer new storage, so no draw before waits on it).
    GLuint userVertexName = 0, userIndexName = 0;
    // The gathered draws since the last present.
    size_t batchesThisFrame = 0;
    // The stages read the texture factor from the vertices' colour, and the colour (white) from
    // the factor: a gathered draw of meshes with factors of their own.
    bool isFactorPerVertex = false;
    // The bone rows of the draw being prepared and how many of its registers its vertices reach
    // (null: every register of every uniform is the draw's): a fish's 249 rows hold its few bones.
    const ShaderConstant9* drawnBones = nullptr;
    uint32_t drawnBoneRegisters = 0;
    // The palette program (0 until first needed, ~0u when GL refused it) and its palette's place.
    bool isBatching = true;
    GLuint paletteProgram = 0;
    GLint paletteLocation = -1;
    uint64_t drawCount = 0, depthClearCount = 0, flushCount = 0;
    // GL is flushed after every so many draws (0: at the present alone); the draws since.
    uint32_t flushInterval = DEFAULT_FLUSH_INTERVAL, drawsSinceFlush = 0;
    // What watches the GL work (nullptr: nothing).
    Device9Observer* observer = nullptr;
    bool depthTracking = true;
    // Forgets what GL is believed to hold: after a reset, a deleted object or another context's
    // changes.
    void ForgetGLState()
    {
        currentProgram = ~0u;
        clipOrigin = 0;
        arrays.isValid = false;
        colorMaterial = -1;
        for (HeldTextureUnit& unit : heldUnits)
            unit = HeldTextureUnit();
        std::fill(std::begin(unitEnablesKnown), std::end(unitEnablesKnown), uint8_t(0));
        std::fill(std::begin(whiteSampling), std::end(whiteSampling), -1);
        isViewportKnown = isProjectionKnown = isAmbientKnown = isMaterialKnown = false;
        std::fill(std::begin(heldLightOn), std::end(heldLightOn), int8_t(-1));
        for (auto& entry : programs)
            entry.second.isSent = false;
    }
    enum class Cooperative
    {
        Ok,
        Lost,
        NotReset
    } cooperative = Cooperative::Ok;
    uint32_t interval = 0;
    D3DCAPS9 caps;
    bool hasCapsOverride = false;
    std::atomic<uint64_t> textureBytes{0}; // also changed by background uploads

    struct Program
    {
        GLuint name = 0;
        struct Uniform
        {
            GLint location;
            const ShaderConstant9* constant;
            bool isVertex;
        };
        std::vector<Uniform> uniforms;
        GLint posFixup = -1;
        // The values last sent to each uniform (floats of its registers, in uniform order), and to
        // the position fix-up; isSent false: nothing is known to be sent.
        std::vector<float> sent;
        float sentFixup[4] = {};
        bool isSent = false;
    };
    std::map<std::pair<Shader9*, Shader9*>, Program> programs;
};
} // namespace Platform
