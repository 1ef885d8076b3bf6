#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl/Device9.h"

#include "platform/gl/GLTables.h"

#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <regex>

namespace Platform
{

namespace
{

D3DMATRIX9 Identity()
{
    D3DMATRIX9 m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

// a x b in the row-vector convention: a applies first.
D3DMATRIX9 Multiply(const D3DMATRIX9& a, const D3DMATRIX9& b)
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
void MultiplyGL(float* product, const float* a, const float* b)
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
const int PALETTE_MESHES = 24;
const char* PALETTE_VS = R"(#version 120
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

float FloatOf(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

void ColorOf(uint32_t argb, float* out)
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

bool IsCompressed(Format9 format)
{
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

uint32_t TexCount(uint32_t fvf)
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

FvfLayout LayoutOf(uint32_t fvf)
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

bool IsEmpty(const RECT9& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT9 Intersect(const RECT9& a, const RECT9& b)
{
    return RECT9{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

RECT9 Union(const RECT9& a, const RECT9& b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT9{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT9& outer, const RECT9& inner)
{
    return IsEmpty(inner) || (outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
                              outer.bottom >= inner.bottom);
}

void ExtendBox(float* box, const float* p)
{
    for (int c = 0; c < 3; ++c)
    {
        box[c] = std::min(box[c], p[c]);
        box[3 + c] = std::max(box[3 + c], p[c]);
    }
}

void ResetBox(float* box)
{
    box[0] = box[1] = box[2] = std::numeric_limits<float>::max();
    box[3] = box[4] = box[5] = -std::numeric_limits<float>::max();
}

// The positions of count vertices from base; with four weights and UBYTE4 bone indices, the box of
// each bone's vertices too, as long as every vertex's weights (as a program reads them: a vec4 of
// fewer floats ends in 0, 0, 1) are never negative and add up to 1.
void BuildBounds(const uint8_t* base, uint32_t count, uint32_t stride, uint32_t fvf, VertexBounds9& bounds)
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

const ShaderConstant9* FindConstant(const Shader9* shader, const char* name)
{
    for (const ShaderConstant9& c : shader->GetConstants())
        if (c.name == name)
            return &c;
    return nullptr;
}

const char* POS_FIXUP = "brine_PosFixup";

// A texture unit's enables as ApplyStages keeps them: its targets, then coordinate generation.
constexpr int UNIT_BITS = 7;
constexpr uint8_t UNIT_2D = 1, UNIT_3D = 2, UNIT_CUBE = 4, UNIT_TARGETS = 7, UNIT_GEN = 0x78, UNIT_ALL = 0x7F;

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
thread_local HeldUploadContext t_heldUpload;

} // namespace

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
    // What ApplyStages may have left enabled on each unit (UNIT_* bits): only those are disabled.
    uint8_t unitEnables[MAX_STAGES];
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
    // Bench mode's record (nullptr: off) and its pixel query.
    std::vector<Device9::DrawRecord>* records = nullptr;
    GLuint recordQuery = 0;
    std::vector<float> recordTriangles, recordCoordinates, recordAlphas;
    bool recordFromBuffer = false;
    uint32_t recordVertices = 0;
    bool depthTracking = true;
    // Forgets what GL is believed to hold: after a reset, a deleted object or another context's
    // changes.
    void ForgetGLState()
    {
        currentProgram = ~0u;
        clipOrigin = 0;
        arrays.isValid = false;
        colorMaterial = -1;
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

// ---- resources

Resource9::Resource9(Device9* device, Pool9 pool) : _device(device), _pool(pool)
{
    _device->Register(this);
}

Resource9::~Resource9()
{
    if (_device)
        _device->Unregister(this);
}

void Resource9::Release()
{
    // Freeing touches the device's own bindings: a background thread leaves it to the device's thread.
    if (!_device->IsOwnerThread())
    {
        std::lock_guard<std::mutex> lock(_device->_resourceLock);
        _device->_deferred.push_back(this);
        return;
    }
    delete this;
}

Surface9::Surface9(Device9* device, Kind kind, uint32_t width, uint32_t height, Format9 format, Pool9 pool,
                   uint32_t samples)
    : Resource9(device, pool), _kind(kind), _width(width), _height(height), _format(format), _samples(samples)
{
    Restore();
}

Surface9::~Surface9()
{
    DropGL();
}

void Surface9::DropGL()
{
    _device->FlushBatch();
    if (_renderbuffer)
    {
        glDeleteRenderbuffers(1, &_renderbuffer);
        _renderbuffer = 0;
    }
}

void Surface9::Restore()
{
    if (_kind == Kind::DepthBuffer)
    {
        _written = RECT9{0, 0, int(_width), int(_height)};
        _pendingClears.clear();
    }
    if (_kind == Kind::Memory)
    {
        _memory.assign(size_t(_width) * _height * 4, 0);
        return;
    }
    if (_kind == Kind::TextureLevel || _renderbuffer)
        return;
    glGenRenderbuffers(1, &_renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _renderbuffer);
    const GLenum storage = _kind == Kind::DepthBuffer ? GL_DEPTH_COMPONENT16 : GL_RGBA8;
    if (_samples)
        _device->_s->storageMultisample(GL_RENDERBUFFER, GLsizei(_samples), storage, GLsizei(_width), GLsizei(_height));
    else
        glRenderbufferStorage(GL_RENDERBUFFER, storage, GLsizei(_width), GLsizei(_height));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

HRESULT9 Surface9::LockRect(D3DLOCKED_RECT9* locked, const RECT9* rect, uint32_t)
{
    if (_isLocked || _kind == Kind::DepthBuffer || _samples || !locked)
        return D3DERR_INVALIDCALL;
    RECT9 r = rect ? *rect : RECT9{0, 0, int(_width), int(_height)};
    if (r.left < 0 || r.top < 0 || r.right > int(_width) || r.bottom > int(_height) || r.left >= r.right ||
        r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    _lockRect = r;
    _isLocked = true;
    if (_kind == Kind::Memory)
    {
        locked->Pitch = int(_width) * 4;
        locked->pBits = _memory.data() + size_t(r.top) * _width * 4 + size_t(r.left) * 4;
        return D3D_OK;
    }
    // Read-only view of a render target: what the GPU drew, rows top first.
    int w = r.right - r.left, h = r.bottom - r.top;
    _memory.assign(size_t(w) * h * 4, 0);
    _device->ReadSurface(this, r, _memory.data(), w * 4);
    locked->Pitch = w * 4;
    locked->pBits = _memory.data();
    return D3D_OK;
}

HRESULT9 Surface9::UnlockRect()
{
    if (!_isLocked)
        return D3DERR_INVALIDCALL;
    _isLocked = false;
    return D3D_OK;
}

Texture9::Texture9(Device9* device, Type type, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                   uint32_t usage, Format9 format, Pool9 pool)
    : Resource9(device, pool), _type(type), _width(width), _height(height), _depth(depth), _usage(usage),
      _format(format)
{
    if (levels == 0)
    {
        levels = 1;
        while ((width >> levels) > 0 || (height >> levels) > 0)
            ++levels;
    }
    _levels.resize(levels);
    if (!(usage & D3DUSAGE_RENDERTARGET))
        for (uint32_t i = 0; i < levels; ++i)
            _levels[i].assign(LevelSize(i), 0);
    CreateGL();
    if (usage & D3DUSAGE_RENDERTARGET)
        _surface.reset(new Surface9(device, Surface9::Kind::TextureLevel, width, height, format, pool));
    if (_surface)
        _surface->_texture = this;
}

Texture9::~Texture9()
{
    _surface.reset();
    DropGL();
}

uint32_t Texture9::GetWidth(uint32_t level) const
{
    return std::max(1u, _width >> level);
}

uint32_t Texture9::GetHeight(uint32_t level) const
{
    return std::max(1u, _height >> level);
}

int Texture9::LevelPitch(uint32_t level) const
{
    const FormatEntry* f = FindFormat(_format);
    if (!f)
        return 0;
    if (f->blockBytes)
        return int((GetWidth(level) + 3) / 4) * f->blockBytes;
    return int(GetWidth(level)) * f->bytesPerPixel;
}

size_t Texture9::LevelSize(uint32_t level) const
{
    const FormatEntry* f = FindFormat(_format);
    size_t rows = f && f->blockBytes ? (GetHeight(level) + 3) / 4 : GetHeight(level);
    size_t faces = _type == Type::Cube ? 6 : 1;
    size_t slices = _type == Type::Volume ? std::max(1u, _depth >> level) : 1;
    return size_t(LevelPitch(level)) * rows * faces * slices;
}

void Texture9::CreateGL()
{
    glGenTextures(1, &_name);
    GLenum target = _type == Type::Volume ? GL_TEXTURE_3D : _type == Type::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    glBindTexture(target, _name);
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(_levels.size()) - 1);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    for (uint32_t i = 0; i < _levels.size(); ++i)
        UploadLevel(i);
    glBindTexture(target, 0);
    _device->AddTextureBytes(int64_t(LevelSize(0)));
    _device->MarkStagesDirty();
}

void Texture9::UploadLevel(uint32_t level)
{
    const FormatEntry* f = FindFormat(_format);
    if (!f)
        return;
    const void* data = _levels[level].empty() ? nullptr : _levels[level].data();
    GLsizei w = GLsizei(GetWidth(level)), h = GLsizei(GetHeight(level));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_type == Type::Texture2D)
    {
        glBindTexture(GL_TEXTURE_2D, _name);
        if (f->blockBytes)
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), f->internalFormat, w, h, 0,
                                   GLsizei(LevelSize(level)), data);
        else
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GLint(f->internalFormat), w, h, 0, f->format_, f->type, data);
    }
    else if (_type == Type::Volume)
    {
        glBindTexture(GL_TEXTURE_3D, _name);
        glTexImage3D(GL_TEXTURE_3D, GLint(level), GLint(f->internalFormat), w, h,
                     GLsizei(std::max(1u, _depth >> level)), 0, f->format_, f->type, data);
    }
    else
    {
        glBindTexture(GL_TEXTURE_CUBE_MAP, _name);
        size_t face = LevelSize(level) / 6;
        for (int i = 0; i < 6; ++i)
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), GLint(level), GLint(f->internalFormat), w, h, 0,
                         f->format_, f->type, data ? static_cast<const uint8_t*>(data) + face * size_t(i) : nullptr);
    }
}

void Texture9::DropGL()
{
    _device->FlushBatch();
    if (_name)
    {
        for (int s = 0; s < Device9::MAX_STAGES; ++s)
            if (_device->_s->textures[s] == this)
                _device->_s->textures[s] = nullptr;
        glDeleteTextures(1, &_name);
        _name = 0;
        _device->AddTextureBytes(-int64_t(LevelSize(0)));
        _device->MarkStagesDirty();
    }
}

void Texture9::Restore()
{
    if (!_name)
        CreateGL();
}

HRESULT9 Texture9::LockRect(uint32_t level, D3DLOCKED_RECT9* locked, const RECT9* rect, uint32_t flags)
{
    if (_type != Type::Texture2D || (_usage & D3DUSAGE_RENDERTARGET) || level >= _levels.size() || !locked ||
        _lockedLevel >= 0)
        return D3DERR_INVALIDCALL;
    const FormatEntry* f = FindFormat(_format);
    int pitch = LevelPitch(level);
    size_t offset = 0;
    if (rect)
    {
        if (rect->left < 0 || rect->top < 0 || rect->right > int(GetWidth(level)) ||
            rect->bottom > int(GetHeight(level)) || rect->left > rect->right || rect->top > rect->bottom)
            return D3DERR_INVALIDCALL;
        if (f->blockBytes)
            offset = size_t(rect->top / 4) * pitch + size_t(rect->left / 4) * f->blockBytes;
        else
            offset = size_t(rect->top) * pitch + size_t(rect->left) * f->bytesPerPixel;
    }
    _lockedLevel = int(level);
    _lockFlags = flags;
    locked->Pitch = pitch;
    locked->pBits = _levels[level].data() + offset;
    return D3D_OK;
}

HRESULT9 Texture9::UnlockRect(uint32_t level)
{
    _device->FlushBatch();
    if (_lockedLevel != int(level))
        return D3DERR_INVALIDCALL;
    _lockedLevel = -1;
    if (!(_lockFlags & D3DLOCK_READONLY) && _name)
    {
        UploadLevel(level);
        _device->MarkStagesDirty();
    }
    return D3D_OK;
}

HRESULT9 Texture9::SetImageData(const uint8_t* data, size_t size)
{
    _device->FlushBatch();
    if (_levels.empty() || size != _levels[0].size())
        return D3DERR_INVALIDCALL;
    std::memcpy(_levels[0].data(), data, size);
    if (_name)
        UploadLevel(0);
    _device->MarkStagesDirty();
    return D3D_OK;
}

Surface9* Texture9::GetSurfaceLevel0()
{
    return _surface.get();
}

VertexBuffer9::VertexBuffer9(Device9* device, uint32_t length, uint32_t usage, uint32_t fvf, Pool9 pool)
    : Resource9(device, pool), _memory(length, 0), _usage(usage), _fvf(fvf)
{
    Restore();
}

VertexBuffer9::~VertexBuffer9()
{
    if (_device->_s->stream == this)
        _device->_s->stream = nullptr;
    DropGL();
}

void VertexBuffer9::DropGL()
{
    _device->FlushBatch();
    if (_name)
    {
        // GL unhooks the arrays from a deleted buffer, and a new buffer may get its name.
        if (_device->_s->arrays.buffer == _name)
            _device->_s->arrays.isValid = false;
        glDeleteBuffers(1, &_name);
    }
    _name = 0;
    _bounds.revision = ~0u;
    _bones.revision = ~0u;
}

void VertexBuffer9::Restore()
{
    if (_name)
        return;
    glGenBuffers(1, &_name);
    glBindBuffer(GL_ARRAY_BUFFER, _name);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_memory.size()), _memory.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

HRESULT9 VertexBuffer9::Lock(uint32_t offset, uint32_t size, void** data, uint32_t)
{
    _device->FlushBatch();
    if (_isLocked || offset > _memory.size() || (size && offset + size > _memory.size()) || !data)
        return D3DERR_INVALIDCALL;
    _isLocked = true;
    _lockOffset = offset;
    _lockSize = size ? size : uint32_t(_memory.size()) - offset;
    *data = _memory.data() + offset;
    return D3D_OK;
}

HRESULT9 VertexBuffer9::Unlock()
{
    if (!_isLocked)
        return D3DERR_INVALIDCALL;
    _isLocked = false;
    ++_revision;
    // Only the locked bytes go to GL: a batch that fills its buffer run by run sends each run once.
    glBindBuffer(GL_ARRAY_BUFFER, _name);
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(_lockOffset), GLsizeiptr(_lockSize), _memory.data() + _lockOffset);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return D3D_OK;
}

IndexBuffer9::IndexBuffer9(Device9* device, uint32_t length, uint32_t usage, Format9 format, Pool9 pool)
    : Resource9(device, pool), _memory(length, 0), _usage(usage), _format(format)
{
    Restore();
}

IndexBuffer9::~IndexBuffer9()
{
    if (_device->_s->indices == this)
        _device->_s->indices = nullptr;
    DropGL();
}

void IndexBuffer9::DropGL()
{
    _device->FlushBatch();
    if (_name)
        glDeleteBuffers(1, &_name);
    _name = 0;
}

void IndexBuffer9::Restore()
{
    if (_name)
        return;
    glGenBuffers(1, &_name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_memory.size()), _memory.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

HRESULT9 IndexBuffer9::Lock(uint32_t offset, uint32_t size, void** data, uint32_t)
{
    _device->FlushBatch();
    if (offset > _memory.size() || (size && offset + size > _memory.size()) || !data)
        return D3DERR_INVALIDCALL;
    *data = _memory.data() + offset;
    _runs.clear();
    return D3D_OK;
}

HRESULT9 IndexBuffer9::Unlock()
{
    _runs.clear();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _name);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(_memory.size()), _memory.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return D3D_OK;
}

uint32_t IndexBuffer9::HighestIndex(uint32_t start, uint32_t count)
{
    for (const IndexRun& run : _runs)
        if (run.start == start && run.count == count)
            return run.highest;
    uint32_t highest = 0;
    if (_format == D3DFMT_INDEX32)
    {
        const uint32_t* indices = reinterpret_cast<const uint32_t*>(_memory.data()) + start;
        for (uint32_t i = 0; i < count; ++i)
            highest = std::max(highest, indices[i]);
    }
    else
    {
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(_memory.data()) + start;
        for (uint32_t i = 0; i < count; ++i)
            highest = std::max(highest, uint32_t(indices[i]));
    }
    if (_runs.size() >= 64)
        _runs.clear();
    _runs.push_back(IndexRun{start, count, highest});
    return highest;
}

// ---- shaders

namespace
{

// Whether the name occurs as a whole word after the declaration ending at from.
bool IsReferenced(const std::string& source, const std::string& name, size_t from)
{
    for (size_t at = source.find(name, from); at != std::string::npos; at = source.find(name, at + 1))
    {
        const auto isWord = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
        const bool startsWord = at == 0 || !isWord(source[at - 1]);
        const size_t end = at + name.size();
        if (startsWord && (end >= source.size() || !isWord(source[end])))
            return true;
    }
    return false;
}

// Float registers in declaration order, four floats each (a mat4 takes four); samplers are numbered
// apart, as texture stages.
std::vector<ShaderConstant9> ParseConstants(const std::string& source)
{
    static const std::regex uniform(R"(uniform\s+(\w+)\s+(\w+)\s*(\[\s*(\d+)\s*\])?\s*;)");
    std::vector<ShaderConstant9> constants;
    int floatRegister = 0, samplerRegister = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), uniform); it != std::sregex_iterator(); ++it)
    {
        const std::smatch& m = *it;
        ShaderConstant9 c;
        std::string type = m[1];
        c.name = m[2];
        if (c.name.compare(0, 6, "brine_") == 0)
            continue;
        int count = m[4].matched ? std::max(1, std::stoi(m[4])) : 1;
        // As the HLSL compiler does, a float constant the code never reads takes no register:
        // 83 bones (249 registers) and a matrix then fit the 256 of a vertex program.
        if (type.compare(0, 7, "sampler") != 0 && !IsReferenced(source, c.name, size_t(m.position(0) + m.length(0))))
            continue;
        if (type.compare(0, 7, "sampler") == 0)
        {
            c.isSampler = true;
            c.registerIndex = samplerRegister;
            c.registerCount = 1;
            samplerRegister += 1;
        }
        else
        {
            int perElement = 1;
            if (type == "float")
                c.columns = 1;
            else if (type == "vec2")
                c.columns = 2;
            else if (type == "vec3")
                c.columns = 3;
            else if (type == "vec4")
                c.columns = 4;
            else if (type == "mat4")
            {
                c.columns = 16;
                perElement = 4;
            }
            else
                continue;
            c.registerIndex = floatRegister;
            c.registerCount = perElement * count;
            floatRegister += c.registerCount;
        }
        constants.push_back(c);
    }
    return constants;
}

// The D3D clip space of a vertex shader becomes GL's: z 0..1 to -1..1, the half-pixel offset and
// the flip to top-first rows, with the values the device keeps in brine_PosFixup.
std::string PrepareSource(const std::string& source, ShaderStage9 stage)
{
    std::string body = source;
    size_t version = body.find("#version");
    if (version != std::string::npos)
    {
        size_t end = body.find('\n', version);
        body.replace(version, end == std::string::npos ? std::string::npos : end - version, "");
    }
    std::string out = "#version 120\n";
    if (stage == ShaderStage9::Vertex)
    {
        out += "uniform vec4 brine_PosFixup;\n#define main brine_main\n";
        out += body;
        out += "\n#undef main\nvoid main()\n{\n    brine_main();\n"
               "    gl_Position = vec4(gl_Position.x + brine_PosFixup.x * gl_Position.w,\n"
               "                       gl_Position.y * brine_PosFixup.y + brine_PosFixup.z * gl_Position.w,\n"
               "                       2.0 * gl_Position.z - gl_Position.w, gl_Position.w);\n}\n";
    }
    else
        out += body;
    return out;
}

GLuint CompileGL(const std::string& code, ShaderStage9 stage, std::string* errors)
{
    GLuint shader = glCreateShader(stage == ShaderStage9::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        if (errors)
        {
            GLint length = 0;
            glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
            std::string log(size_t(std::max(length, 1)), '\0');
            glGetShaderInfoLog(shader, length, nullptr, &log[0]);
            log.resize(std::strlen(log.c_str()));
            *errors = log.empty() ? "compile failed" : log;
        }
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool CompileShader9(const std::string& source, ShaderStage9 stage, std::string& code, std::string& errors,
                    std::vector<ShaderConstant9>& constants)
{
    errors.clear();
    if (!SDL_GL_GetCurrentContext())
    {
        errors = "no GL context on this thread";
        return false;
    }
    std::string prepared = PrepareSource(source, stage);
    GLuint shader = CompileGL(prepared, stage, &errors);
    if (!shader)
        return false;
    glDeleteShader(shader);
    code = prepared;
    constants = ParseConstants(prepared);
    return true;
}

namespace
{

// The matrix constant a vertex program places its vertices by, when the program's own code (the
// device's fix-up aside) writes gl_Position once, as that matrix times the stored position.
const ShaderConstant9* ModelViewProjOf(const std::string& code, const std::vector<ShaderConstant9>& constants)
{
    const size_t from = code.find("#define main brine_main");
    const size_t to = code.find("#undef main");
    if (from == std::string::npos || to == std::string::npos || to < from)
        return nullptr;
    const std::string body = code.substr(from, to - from);
    static const std::regex placed(R"(\bgl_Position\s*=\s*mModelViewProj\s*\*\s*vec4\s*\(\s*gl_Vertex\s*\.\s*xyz\s*,\s*1\.0\s*\)\s*;)");
    size_t writes = 0;
    for (size_t at = body.find("gl_Position"); at != std::string::npos; at = body.find("gl_Position", at + 1))
        ++writes;
    if (writes != 1 || !std::regex_search(body, placed))
        return nullptr;
    for (const ShaderConstant9& c : constants)
        if (c.name == "mModelViewProj" && !c.isSampler && c.columns == 16 && c.registerCount == 4 &&
            c.registerIndex + 4 <= Device9::MAX_CONSTANTS)
            return &c;
    return nullptr;
}

} // namespace

Shader9::Shader9(Device9* device, ShaderStage9 stage, const std::string& code)
    : Resource9(device, D3DPOOL_MANAGED), _stage(stage), _code(code), _constants(ParseConstants(code))
{
    if (stage == ShaderStage9::Vertex)
    {
        _modelViewProj = ModelViewProjOf(_code, _constants);
        _bones = FindConstant(this, "mBonesArray");
        _viewProj = FindConstant(this, "mViewProj");
    }
    Restore();
}

Shader9::~Shader9()
{
    if (_device->_vertexShader == this)
        _device->_vertexShader = nullptr;
    if (_device->_pixelShader == this)
        _device->_pixelShader = nullptr;
    DropGL();
}

void Shader9::DropGL()
{
    for (auto it = _device->_s->programs.begin(); it != _device->_s->programs.end();)
    {
        if (it->first.first == this || it->first.second == this)
        {
            // A new program may get the deleted one's name.
            if (_device->_s->currentProgram == it->second.name)
                _device->_s->currentProgram = ~0u;
            glDeleteProgram(it->second.name);
            it = _device->_s->programs.erase(it);
        }
        else
            ++it;
    }
    if (_name)
        glDeleteShader(_name);
    _name = 0;
}

void Shader9::Restore()
{
    if (!_name)
        _name = CompileGL(_code, _stage, nullptr);
    _isCompiled = _name != 0;
}

// ---- device

Device9::Device9() : _s(new State) {}

std::unique_ptr<Device9> Device9::Create(void* window, uint32_t width, uint32_t height, uint32_t interval,
                                         std::string& error)
{
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    if (!sdlWindow)
    {
        error = "no window";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context)
    {
        error = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21)
    {
        error = std::string("OpenGL 2.1 is needed, the context offers ") + (version ? version : "nothing");
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    std::unique_ptr<Device9> device(new Device9);
    device->_window = sdlWindow;
    device->_context = context;
    device->_ownerThread = std::this_thread::get_id();
    device->MakeUploadContext();
    device->_backWidth = width;
    device->_backHeight = height;
    device->_s->interval = interval;
    SDL_GL_SetSwapInterval(interval == 1 ? 1 : 0);

    GLint units = 0, planes = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    D3DCAPS9& caps = device->_s->caps;
    caps.Caps2 = D3DCAPS2_DYNAMICTEXTURES;
    caps.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.TextureCaps = D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP;
    caps.MaxSimultaneousTextures = uint32_t(std::min(units, int(MAX_STAGES)));
    caps.MaxUserClipPlanes = uint32_t(std::min(planes, int(MAX_CLIP_PLANES)));
    caps.VertexShaderVersion = 0xFFFE0200;
    caps.PixelShaderVersion = 0xFFFF0200;

    if (SDL_GL_ExtensionSupported("GL_ARB_clip_control"))
        device->_s->clipControl = reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
    if (major >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))
        device->_s->storageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            SDL_GL_GetProcAddress("glRenderbufferStorageMultisample"));
    else if (SDL_GL_ExtensionSupported("GL_EXT_framebuffer_multisample") &&
             SDL_GL_ExtensionSupported("GL_EXT_framebuffer_blit"))
        device->_s->storageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC>(
            SDL_GL_GetProcAddress("glRenderbufferStorageMultisampleEXT"));
    if (device->_s->storageMultisample)
        glGetIntegerv(GL_MAX_SAMPLES, &device->_s->maxSamples);

    glGenFramebuffers(1, &device->_s->fbo);
    glGenFramebuffers(1, &device->_s->readFbo);
    glGenTextures(1, &device->_s->whiteTexture);
    const uint32_t white = 0xFFFFFFFF;
    glBindTexture(GL_TEXTURE_2D, device->_s->whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    device->CreateBackBuffer();
    device->ApplyDefaults();
    return device;
}

namespace
{

// A context made with the main one's objects shared, for the given window; the main context is
// bound again after.
SDL_GLContext MakeSharedContext(SDL_Window* window, SDL_Window* mainWindow, SDL_GLContext mainContext)
{
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext shared = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(mainWindow, mainContext);
    return shared;
}

// Whether a thread of its own binds the context on the window and gets GL in it. GL is asked, not
// SDL alone: some drivers report a binding that GL never got.
bool BindsOnAnotherThread(SDL_Window* window, SDL_GLContext context)
{
    bool bound = false;
    std::thread probe(
        [&]
        {
            if (SDL_GL_MakeCurrent(window, context) != 0)
                return;
            bound = glGetString(GL_VERSION) != nullptr;
            SDL_GL_MakeCurrent(window, nullptr);
        });
    probe.join();
    return bound;
}

} // namespace

void Device9::MakeUploadContext()
{
    // The uploader's context shares textures, buffers and programs with the main one. It is bound
    // on the window where a second thread may bind the window's drawable too (GLX). EGL (SDL's
    // Wayland and offscreen drivers) binds a surface to one thread at a time: there it draws on a
    // hidden window of its own. Failing both, there is no uploader, and textures upload on the
    // main thread.
    SDL_Window* window = static_cast<SDL_Window*>(_window);
    SDL_GLContext mainContext = static_cast<SDL_GLContext>(_context);
    SDL_GLContext upload = MakeSharedContext(window, window, mainContext);
    if (upload && BindsOnAnotherThread(window, upload))
    {
        _uploadContext = upload;
        return;
    }
    if (upload)
        SDL_GL_DeleteContext(upload);
    SDL_Window* own = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GL_MakeCurrent(window, mainContext);
    upload = own ? MakeSharedContext(own, window, mainContext) : nullptr;
    if (upload && BindsOnAnotherThread(own, upload))
    {
        _uploadContext = upload;
        _uploadWindow = own;
        return;
    }
    if (upload)
        SDL_GL_DeleteContext(upload);
    if (own)
        SDL_DestroyWindow(own);
    SDL_GL_MakeCurrent(window, mainContext);
}

Device9::~Device9()
{
    _s->batch.isOpen = false;
    if (_context)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
    while (!_resources.empty())
    {
        Resource9* r = *_resources.begin();
        // Texture-level surfaces belong to their texture.
        if (Surface9* s = dynamic_cast<Surface9*>(r); s && s->_kind == Surface9::Kind::TextureLevel && s->_texture)
            r = s->_texture;
        delete r;
    }
    _deferred.clear();
    if (_context)
    {
        glDeleteFramebuffers(1, &_s->fbo);
        glDeleteFramebuffers(1, &_s->readFbo);
        glDeleteTextures(1, &_s->whiteTexture);
        if (_s->paletteProgram && _s->paletteProgram != ~0u)
            glDeleteProgram(_s->paletteProgram);
        if (_uploadContext)
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_uploadContext));
        if (_uploadWindow)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_uploadWindow));
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
}

void Device9::Register(Resource9* resource)
{
    std::lock_guard<std::mutex> lock(_resourceLock);
    _resources.insert(resource);
}

void Device9::Unregister(Resource9* resource)
{
    {
        std::lock_guard<std::mutex> lock(_resourceLock);
        _resources.erase(resource);
    }
    if (_s->renderTarget == resource)
        _s->renderTarget = nullptr;
    if (_s->depthSurface == resource)
        _s->depthSurface = nullptr;
}

void Device9::CreateBackBuffer()
{
    delete _s->backBuffer;
    delete _s->autoDepth;
    _s->backBuffer = new Surface9(this, Surface9::Kind::ColorBuffer, _backWidth, _backHeight, D3DFMT_X8R8G8B8,
                                  D3DPOOL_DEFAULT);
    _s->autoDepth = new Surface9(this, Surface9::Kind::DepthBuffer, _backWidth, _backHeight, D3DFMT_D16,
                                 D3DPOOL_DEFAULT);
    _s->renderTarget = _s->backBuffer;
    _s->depthSurface = _s->autoDepth;
    _s->attachedColor = 0;
    _s->attachedDepth = ~0u;
    // Drawing straight into the window saves a copy a frame; it needs the window's size, a depth
    // buffer and an alpha channel (kept as in the renderbuffer, which blending reads).
    int w = 0, h = 0, depthBits = 0, alphaBits = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &w, &h);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &alphaBits);
    _s->isWindowBackBuffer = uint32_t(w) == _backWidth && uint32_t(h) == _backHeight && depthBits > 0 && alphaBits >= 8;
    _s->windowDepthBits = depthBits;
    _s->drawsToWindow = false;
    _s->transformsDirty = true;
}

// D3D's defaults after creation and after every reset.
void Device9::ApplyDefaults()
{
    State& s = *_s;
    s.ForgetGLState();
    ApplyClipOrigin();
    std::fill(std::begin(s.renderStates), std::end(s.renderStates), 0u);
    s.renderStates[D3DRS_ZENABLE] = 1;
    s.renderStates[D3DRS_ZWRITEENABLE] = 1;
    s.renderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    s.renderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    s.renderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    s.renderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    s.renderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    s.renderStates[D3DRS_FOGEND] = 0x3F800000;
    s.renderStates[D3DRS_FOGDENSITY] = 0x3F800000;
    s.renderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
    s.renderStates[D3DRS_LIGHTING] = 1;
    s.renderStates[D3DRS_COLORWRITEENABLE] = 0xF;
    s.renderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    s.renderStates[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    s.renderStates[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    for (uint32_t rs = 0; rs < D3DRS_MAX; ++rs)
        ApplyRenderState(RenderState9(rs));
    s.transforms.Clear();
    s.isViewProjectionKnown = false;
    for (int st = 0; st < MAX_STAGES; ++st)
    {
        s.textures[st] = nullptr;
        std::fill(std::begin(s.stages[st]), std::end(s.stages[st]), 0u);
        s.stages[st][D3DTSS_COLOROP] = st == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s.stages[st][D3DTSS_ALPHAOP] = st == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s.stages[st][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s.stages[st][D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s.stages[st][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s.stages[st][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s.stages[st][D3DTSS_TEXCOORDINDEX] = uint32_t(st);
        std::fill(std::begin(s.samplers[st]), std::end(s.samplers[st]), 0u);
        s.samplers[st][D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        s.samplers[st][D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        s.samplers[st][D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        s.samplers[st][D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        s.samplers[st][D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    }
    for (int i = 0; i < MAX_LIGHTS; ++i)
    {
        s.lights[i] = D3DLIGHT9();
        s.lightEnabled[i] = false;
    }
    s.material = D3DMATERIAL9();
    std::memset(s.clipPlanes, 0, sizeof(s.clipPlanes));
    s.fvf = 0;
    s.stream = nullptr;
    s.indices = nullptr;
    _vertexShader = nullptr;
    _pixelShader = nullptr;
    s.viewport = D3DVIEWPORT9{0, 0, _backWidth, _backHeight, 0.0f, 1.0f};
    s.transformsDirty = s.stagesDirty = s.lightsDirty = s.materialDirty = true;
    std::fill(std::begin(s.unitEnables), std::end(s.unitEnables), UNIT_ALL);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glFrontFace(GL_CCW);
    GLfloat zero[4] = {0, 0, 0, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glShadeModel(GL_SMOOTH);
    glHint(GL_FOG_HINT, GL_NICEST);
}

void Device9::GetDeviceCaps(D3DCAPS9* caps) const
{
    *caps = _s->caps;
}

void Device9::GetAdapterIdentifier(D3DADAPTER_IDENTIFIER9* identifier) const
{
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    identifier->Driver = std::string("OpenGL ") + (version ? version : "");
    identifier->Description = std::string(vendor ? vendor : "") + " " + (renderer ? renderer : "");
    int a = 0, b = 0, c = 0, d = 0;
    if (version)
    {
        std::sscanf(version, "%d.%d", &a, &b);
        const char* mesa = std::strstr(version, "Mesa ");
        if (mesa)
            std::sscanf(mesa + 5, "%d.%d", &c, &d);
    }
    identifier->DriverVersionHighPart = uint32_t(a) << 16 | uint32_t(b & 0xFFFF);
    identifier->DriverVersionLowPart = uint32_t(c) << 16 | uint32_t(d & 0xFFFF);
}

HRESULT9 Device9::TestCooperativeLevel() const
{
    switch (_s->cooperative)
    {
    case State::Cooperative::Lost:
        // The next query finds the device ready to be reset, as when the window comes back.
        _s->cooperative = State::Cooperative::NotReset;
        return D3DERR_DEVICELOST;
    case State::Cooperative::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        return D3D_OK;
    }
}

void Device9::SimulateDeviceLoss()
{
    _s->cooperative = State::Cooperative::Lost;
}

void Device9::SetBatching(bool enabled)
{
    FlushBatch();
    _s->isBatching = enabled;
}

void Device9::OverrideCaps(const D3DCAPS9& caps)
{
    _s->caps = caps;
    _s->hasCapsOverride = true;
}

HRESULT9 Device9::Reset(uint32_t width, uint32_t height, uint32_t interval)
{
    FlushBatch();
    // No background upload runs while the objects are re-made.
    std::lock_guard<std::mutex> uploads(_uploadLock);
    DeleteDeferred();
    std::vector<Resource9*> managed;
    {
        std::lock_guard<std::mutex> lock(_resourceLock);
        managed.assign(_resources.begin(), _resources.end());
    }
    for (Resource9* r : managed)
    {
        if (r == _s->backBuffer || r == _s->autoDepth)
            continue;
        Surface9* surface = dynamic_cast<Surface9*>(r);
        if (surface && surface->_kind == Surface9::Kind::Memory)
            continue;
        if (r->_pool == D3DPOOL_DEFAULT)
            return D3DERR_INVALIDCALL;
    }
    // GL keeps its objects; re-make the managed ones from their memory copies all the same, so
    // that what D3D's runtime restores is restored here too.
    for (Resource9* r : managed)
        if (r->_pool == D3DPOOL_MANAGED)
            r->DropGL();
    for (Resource9* r : managed)
        if (r->_pool == D3DPOOL_MANAGED)
            r->Restore();
    _backWidth = width;
    _backHeight = height;
    _s->interval = interval;
    SDL_GL_SetSwapInterval(interval == 1 ? 1 : 0);
    CreateBackBuffer();
    ApplyDefaults();
    _s->cooperative = State::Cooperative::Ok;
    return D3D_OK;
}

uint32_t Device9::GetAvailableTextureMem() const
{
    const uint64_t total = 512ull << 20;
    return uint32_t(total - std::min(total, _s->textureBytes.load()));
}

void Device9::AddTextureBytes(int64_t bytes)
{
    uint64_t now = _s->textureBytes.load();
    uint64_t next;
    do
        next = bytes >= 0 ? now + uint64_t(bytes) : now - std::min(now, uint64_t(-bytes));
    while (!_s->textureBytes.compare_exchange_weak(now, next));
}

void Device9::MarkStagesDirty()
{
    if (IsOwnerThread())
    {
        FlushBatch();
        _s->stagesDirty = true;
    }
    else
        _hasSharedChanges = true;
}

void Device9::DeleteDeferred()
{
    std::vector<Resource9*> released;
    {
        std::lock_guard<std::mutex> lock(_resourceLock);
        released.swap(_deferred);
    }
    for (Resource9* r : released)
        delete r;
}

bool Device9::HasContextOnThisThread() const
{
    return IsOwnerThread() || t_heldUpload.device == this;
}

bool Device9::AcquireUploadContext()
{
    if (IsOwnerThread())
        return true;
    if (t_heldUpload.device == this)
    {
        ++t_heldUpload.depth;
        return true;
    }
    if (!_uploadContext || t_heldUpload.device)
        return false;
    _uploadLock.lock();
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_uploadWindow ? _uploadWindow : _window),
                           static_cast<SDL_GLContext>(_uploadContext)) != 0)
    {
        _uploadLock.unlock();
        return false;
    }
    t_heldUpload.device = this;
    t_heldUpload.depth = 1;
    return true;
}

void Device9::ReleaseUploadContext()
{
    if (IsOwnerThread() || t_heldUpload.device != this || --t_heldUpload.depth > 0)
        return;
    // Everything made here is complete before the main context first binds it.
    glFinish();
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), nullptr);
    t_heldUpload.device = nullptr;
    _hasSharedChanges = true;
    _uploadLock.unlock();
}

// ---- render states

HRESULT9 Device9::SetRenderState(RenderState9 state, uint32_t value)
{
    if (state >= D3DRS_MAX)
        return D3DERR_INVALIDCALL;
    // GL holds every state as the table does (all are applied at creation and reset).
    if (_s->renderStates[state] == value)
        return D3D_OK;
    // Unlit fixed-function meshes may each keep their own texture factor (an untextured material's
    // colour): AppendToBatch tells whether the next mesh's can go with those gathered so far.
    const State::Batch& batch = _s->batch;
    if (state != D3DRS_TEXTUREFACTOR || !batch.isOpen || batch.program || _s->renderStates[D3DRS_LIGHTING])
        FlushBatch();
    _s->renderStates[state] = value;
    ApplyRenderState(state);
    return D3D_OK;
}

uint32_t Device9::GetRenderState(RenderState9 state) const
{
    return state < D3DRS_MAX ? _s->renderStates[state] : 0;
}

void Device9::ApplyRenderState(RenderState9 state)
{
    const uint32_t* rs = _s->renderStates;
    uint32_t value = rs[state];
    if (const EnableStateEntry* e = FindEnableState(state))
    {
        if (value)
            glEnable(e->capability);
        else
            glDisable(e->capability);
        if (state == D3DRS_LIGHTING)
            _s->lightsDirty = true;
        return;
    }
    switch (state)
    {
    case D3DRS_ZWRITEENABLE:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case D3DRS_ZFUNC:
        if (GLenum f = MapValue(COMPARE_FUNCS, COMPARE_FUNC_COUNT, value))
            glDepthFunc(f);
        break;
    case D3DRS_ALPHAREF:
    case D3DRS_ALPHAFUNC:
        if (GLenum f = MapValue(COMPARE_FUNCS, COMPARE_FUNC_COUNT, rs[D3DRS_ALPHAFUNC]))
            glAlphaFunc(f, float(rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
        break;
    case D3DRS_CULLMODE:
        // Rows drawn top first turn D3D's clockwise into GL's counter-clockwise; the window's
        // bottom-first rows keep it.
        if (value == D3DCULL_CW || value == D3DCULL_CCW)
        {
            glEnable(GL_CULL_FACE);
            glCullFace((value == D3DCULL_CW) == TopFirstRows() ? GL_FRONT : GL_BACK);
        }
        else
            glDisable(GL_CULL_FACE);
        break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA:
    case D3DRS_SEPARATEALPHABLENDENABLE:
    case D3DRS_BLENDOP:
        ApplyBlend();
        break;
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
        ApplyFog();
        break;
    case D3DRS_COLORWRITEENABLE:
        glColorMask(value & 1 ? GL_TRUE : GL_FALSE, value & 2 ? GL_TRUE : GL_FALSE, value & 4 ? GL_TRUE : GL_FALSE,
                    value & 8 ? GL_TRUE : GL_FALSE);
        break;
    case D3DRS_CLIPPLANEENABLE:
        for (int i = 0; i < MAX_CLIP_PLANES; ++i)
        {
            if (value & (1u << i))
                glEnable(GLenum(GL_CLIP_PLANE0 + i));
            else
                glDisable(GLenum(GL_CLIP_PLANE0 + i));
        }
        break;
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_AMBIENT:
    case D3DRS_SPECULARENABLE:
        _s->stagesDirty = true;
        _s->lightsDirty = true;
        break;
    default:
        break;
    }
}

void Device9::ApplyBlend()
{
    const uint32_t* rs = _s->renderStates;
    GLenum src = MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, rs[D3DRS_SRCBLEND]);
    GLenum dst = MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, rs[D3DRS_DESTBLEND]);
    GLenum srcA = MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, rs[D3DRS_SRCBLENDALPHA]);
    GLenum dstA = MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, rs[D3DRS_DESTBLENDALPHA]);
    // GL_ZERO is 0, so "unknown" is told apart by the D3D value.
    if (!rs[D3DRS_SRCBLEND] || !rs[D3DRS_DESTBLEND])
        return;
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE] && rs[D3DRS_SRCBLENDALPHA] && rs[D3DRS_DESTBLENDALPHA])
        glBlendFuncSeparate(src, dst, srcA, dstA);
    else
        glBlendFunc(src, dst);
    if (GLenum op = MapValue(BLEND_OPS, BLEND_OP_COUNT, rs[D3DRS_BLENDOP]))
        glBlendEquation(op);
}

void Device9::ApplyFog()
{
    const uint32_t* rs = _s->renderStates;
    float color[4];
    ColorOf(rs[D3DRS_FOGCOLOR], color);
    glFogfv(GL_FOG_COLOR, color);
    uint32_t mode = rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRS_FOGTABLEMODE] : rs[D3DRS_FOGVERTEXMODE];
    GLenum glMode = MapValue(FOG_MODES, FOG_MODE_COUNT, mode);
    glFogi(GL_FOG_MODE, glMode ? GLint(glMode) : GL_LINEAR);
    glFogf(GL_FOG_START, FloatOf(rs[D3DRS_FOGSTART]));
    glFogf(GL_FOG_END, FloatOf(rs[D3DRS_FOGEND]));
    glFogf(GL_FOG_DENSITY, FloatOf(rs[D3DRS_FOGDENSITY]));
}

// ---- transforms and viewport

HRESULT9 Device9::SetTransform(uint32_t state, const D3DMATRIX9& matrix)
{
    if (state >= State::Transforms::COUNT)
        return D3DERR_INVALIDCALL;
    // The same matrix again (a model's texture matrix, model after model) changes nothing.
    if (std::memcmp(_s->transforms[state].m, matrix.m, sizeof matrix.m) == 0)
        return D3D_OK;
    // The batch takes each mesh's world matrix into its vertices.
    if (state != D3DTS_WORLD)
        FlushBatch();
    _s->transforms[state] = matrix;
    _s->transformsDirty = true;
    if (state == D3DTS_VIEW || state == D3DTS_PROJECTION)
        _s->isViewProjectionKnown = false;
    if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + MAX_STAGES)
        _s->stagesDirty = true;
    if (state == D3DTS_VIEW)
        _s->lightsDirty = true;
    return D3D_OK;
}

HRESULT9 Device9::GetTransform(uint32_t state, D3DMATRIX9* matrix) const
{
    *matrix = state < State::Transforms::COUNT ? _s->transforms[state] : Identity();
    return D3D_OK;
}

HRESULT9 Device9::MultiplyTransform(uint32_t state, const D3DMATRIX9& matrix)
{
    D3DMATRIX9 present;
    GetTransform(state, &present);
    return SetTransform(state, Multiply(matrix, present));
}

HRESULT9 Device9::SetViewport(const D3DVIEWPORT9& viewport)
{
    FlushBatch();
    _s->viewport = viewport;
    _s->transformsDirty = true;
    return D3D_OK;
}

HRESULT9 Device9::GetViewport(D3DVIEWPORT9* viewport) const
{
    *viewport = _s->viewport;
    return D3D_OK;
}

D3DMATRIX9 Device9::GLProjection() const
{
    const State& s = *_s;
    const D3DVIEWPORT9& vp = s.viewport;
    const bool toWindow = !TopFirstRows();
    D3DMATRIX9 projection;
    GetTransform(D3DTS_PROJECTION, &projection);
    // D3D clip space to GL's: half-pixel shift (D3D samples pixel centres at integers), top-first
    // rows (y negated; the window keeps GL's bottom-first rows) and z from 0..1 to -1..1.
    D3DMATRIX9 fix{};
    fix.m[0] = 1.0f;
    fix.m[5] = toWindow ? 1.0f : -1.0f;
    fix.m[10] = 2.0f;
    fix.m[12] = vp.Width ? 1.0f / float(vp.Width) : 0.0f;
    fix.m[13] = vp.Height ? (toWindow ? -1.0f : 1.0f) / float(vp.Height) : 0.0f;
    fix.m[14] = -1.0f;
    fix.m[15] = 1.0f;
    return Multiply(projection, fix);
}

void Device9::ApplyTransforms()
{
    State& s = *_s;
    const D3DVIEWPORT9& vp = s.viewport;
    const bool toWindow = s.drawsToWindow;
    const bool transforms = s.transformsDirty, lights = s.lightsDirty;
    // A material of its own (mesh after mesh) needs neither the matrices nor the lights again.
    if (transforms)
    {
        glViewport(GLint(vp.X), toWindow ? GLint(_backHeight) - GLint(vp.Y + vp.Height) : GLint(vp.Y),
                   GLsizei(vp.Width), GLsizei(vp.Height));
        glDepthRange(vp.MinZ, vp.MaxZ);
    }
    D3DMATRIX9 world, view;
    GetTransform(D3DTS_WORLD, &world);
    GetTransform(D3DTS_VIEW, &view);
    if (transforms)
    {
        const D3DMATRIX9 p = GLProjection();
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(p.m);
    }
    glMatrixMode(GL_MODELVIEW);
    if (s.lightsDirty)
    {
        // Lights and clip planes are given in world space: GL takes them through the modelview.
        glLoadMatrixf(view.m);
        const uint32_t enabled = s.renderStates[D3DRS_CLIPPLANEENABLE];
        for (int i = 0; i < MAX_CLIP_PLANES; ++i)
            if (enabled & (1u << i))
            {
                GLdouble plane[4] = {s.clipPlanes[i][0], s.clipPlanes[i][1], s.clipPlanes[i][2], s.clipPlanes[i][3]};
                glClipPlane(GLenum(GL_CLIP_PLANE0 + i), plane);
            }
        float ambient[4];
        ColorOf(s.renderStates[D3DRS_AMBIENT], ambient);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        for (int i = 0; i < MAX_LIGHTS; ++i)
        {
            GLenum light = GLenum(GL_LIGHT0 + i);
            if (!s.lightEnabled[i] || s.lights[i].Type == 0)
            {
                glDisable(light);
                continue;
            }
            const D3DLIGHT9& l = s.lights[i];
            glEnable(light);
            glLightfv(light, GL_DIFFUSE, &l.Diffuse.r);
            float noSpecular[4] = {0, 0, 0, 0};
            glLightfv(light, GL_SPECULAR, s.renderStates[D3DRS_SPECULARENABLE] ? &l.Specular.r : noSpecular);
            glLightfv(light, GL_AMBIENT, &l.Ambient.r);
            if (l.Type == D3DLIGHT_DIRECTIONAL)
            {
                float position[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0.0f};
                glLightfv(light, GL_POSITION, position);
                glLightf(light, GL_SPOT_CUTOFF, 180.0f);
                glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
                glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
                glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
            }
            else
            {
                float position[4] = {l.Position.x, l.Position.y, l.Position.z, 1.0f};
                glLightfv(light, GL_POSITION, position);
                glLightf(light, GL_CONSTANT_ATTENUATION, l.Attenuation0);
                glLightf(light, GL_LINEAR_ATTENUATION, l.Attenuation1);
                glLightf(light, GL_QUADRATIC_ATTENUATION, l.Attenuation2);
                if (l.Type == D3DLIGHT_SPOT)
                {
                    glLightfv(light, GL_SPOT_DIRECTION, &l.Direction.x);
                    glLightf(light, GL_SPOT_CUTOFF, std::min(90.0f, l.Phi * 0.5f * 57.29578f));
                    glLightf(light, GL_SPOT_EXPONENT, std::min(128.0f, std::max(0.0f, l.Falloff)));
                }
                else
                    glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            }
        }
        s.lightsDirty = false;
        s.materialDirty = true;
    }
    if (s.materialDirty)
    {
        const D3DMATERIAL9& m = s.material;
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
        float noSpecular[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s.renderStates[D3DRS_SPECULARENABLE] ? &m.Specular.r : noSpecular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.0f, std::max(0.0f, m.Power)));
        s.materialDirty = false;
    }
    // The lights were given through the view alone.
    if (transforms || lights)
    {
        const D3DMATRIX9 modelView = Multiply(world, view);
        glLoadMatrixf(modelView.m);
    }
    s.transformsDirty = false;
}

// ---- texture stages

HRESULT9 Device9::SetTexture(uint32_t stage, Texture9* texture)
{
    if (stage >= MAX_STAGES)
        return D3DERR_INVALIDCALL;
    // A deleted texture leaves its stages (and marks them dirty), so the same pointer is the same
    // GL texture.
    if (_s->textures[stage] != texture)
    {
        FlushBatch();
        _s->stagesDirty = true;
    }
    _s->textures[stage] = texture;
    return D3D_OK;
}

Texture9* Device9::GetTexture(uint32_t stage) const
{
    return stage < MAX_STAGES ? _s->textures[stage] : nullptr;
}

HRESULT9 Device9::SetSamplerState(uint32_t stage, SamplerState9 state, uint32_t value)
{
    if (stage >= MAX_STAGES || state >= D3DSAMP_MAX)
        return D3DERR_INVALIDCALL;
    if (_s->samplers[stage][state] != value)
    {
        FlushBatch();
        _s->stagesDirty = true;
    }
    _s->samplers[stage][state] = value;
    return D3D_OK;
}

uint32_t Device9::GetSamplerState(uint32_t stage, SamplerState9 state) const
{
    return stage < MAX_STAGES && state < D3DSAMP_MAX ? _s->samplers[stage][state] : 0;
}

HRESULT9 Device9::SetTextureStageState(uint32_t stage, TextureStageState9 state, uint32_t value)
{
    if (stage >= MAX_STAGES || state >= D3DTSS_MAX)
        return D3DERR_INVALIDCALL;
    if (_s->stages[stage][state] != value)
    {
        FlushBatch();
        _s->stagesDirty = true;
    }
    _s->stages[stage][state] = value;
    return D3D_OK;
}

uint32_t Device9::GetTextureStageState(uint32_t stage, TextureStageState9 state) const
{
    return stage < MAX_STAGES && state < D3DTSS_MAX ? _s->stages[stage][state] : 0;
}

namespace
{

// factorPerVertex: the texture factor comes as the primary colour, and the vertex colour (white,
// as for vertices without one unlit) as the constant, which is white then.
GLenum SourceOf(GLenum source, int stage, bool factorPerVertex)
{
    if (!factorPerVertex)
        return source;
    if (source == GL_CONSTANT)
        return GL_PRIMARY_COLOR;
    // The first unit's previous result is the primary colour.
    if (source == GL_PRIMARY_COLOR || (source == GL_PREVIOUS && stage == 0))
        return GL_CONSTANT;
    return source;
}

void SetCombineArg(bool alpha, int index, uint32_t arg, int stage, bool factorPerVertex)
{
    GLenum source = MapValue(STAGE_ARGS, STAGE_ARG_COUNT, arg & 0xF);
    if (!source)
        source = GL_PREVIOUS;
    source = SourceOf(source, stage, factorPerVertex);
    GLenum operand;
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        operand = arg & D3DTA_COMPLEMENT ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        operand = arg & D3DTA_COMPLEMENT ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    glTexEnvi(GL_TEXTURE_ENV, GLenum((alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB) + index), GLint(source));
    glTexEnvi(GL_TEXTURE_ENV, GLenum((alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + index), GLint(operand));
}

void SetCombine(bool alpha, uint32_t op, uint32_t arg1, uint32_t arg2, int stage, bool factorPerVertex)
{
    const StageOpEntry* e = FindStageOp(op);
    if (!e)
    {
        // A disabled or unknown operation passes the previous result on.
        e = FindStageOp(D3DTOP_SELECTARG1);
        arg1 = D3DTA_CURRENT;
    }
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, GLint(e->combine));
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, e->scale);
    SetCombineArg(alpha, 0, e->source0 == 1 ? arg1 : arg2, stage, factorPerVertex);
    if (e->source1)
        SetCombineArg(alpha, 1, e->source1 == 1 ? arg1 : arg2, stage, factorPerVertex);
    if (e->interpolator)
    {
        glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB,
                  GLint(SourceOf(e->interpolator, stage, factorPerVertex)));
        glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB, GL_SRC_ALPHA);
    }
}

GLenum TargetOf(const Texture9* texture)
{
    if (!texture)
        return GL_TEXTURE_2D;
    switch (texture->GetType())
    {
    case Texture9::Type::Volume:
        return GL_TEXTURE_3D;
    case Texture9::Type::Cube:
        return GL_TEXTURE_CUBE_MAP;
    default:
        return GL_TEXTURE_2D;
    }
}

// GL's filters and wrapping for a stage's sampler states (texture: the one bound, null for none).
GLint MinFilterOf(const Texture9* texture, const uint32_t* samp)
{
    const GLint filter = samp[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    if (!texture || texture->GetLevelCount() <= 1 || samp[D3DSAMP_MIPFILTER] == D3DTEXF_NONE)
        return filter;
    return samp[D3DSAMP_MINFILTER] == D3DTEXF_LINEAR
               ? (samp[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
               : (samp[D3DSAMP_MIPFILTER] == D3DTEXF_LINEAR ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
}

GLint MagFilterOf(const uint32_t* samp)
{
    return samp[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
}

GLint WrapOf(uint32_t address)
{
    return address == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

} // namespace

void Device9::ApplyStages(uint32_t)
{
    State& s = *_s;
    int used = 0;
    bool shaderTexturing = _pixelShader != nullptr;
    int active = -1;
    const auto activate = [&active](int st)
    {
        if (active != st)
            glActiveTexture(GLenum(GL_TEXTURE0 + st));
        active = st;
    };
    // Turns off what the unit may have on of the mask.
    const auto disable = [&s, &activate](int st, uint8_t mask)
    {
        static const GLenum caps[UNIT_BITS] = {GL_TEXTURE_2D,    GL_TEXTURE_3D,    GL_TEXTURE_CUBE_MAP,
                                               GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                               GL_TEXTURE_GEN_Q};
        const uint8_t on = s.unitEnables[st] & mask;
        for (int b = 0; b < UNIT_BITS; ++b)
            if (on & (1u << b))
            {
                activate(st);
                glDisable(caps[b]);
            }
        s.unitEnables[st] = uint8_t(s.unitEnables[st] & ~mask);
    };
    for (int st = 0; st < MAX_STAGES; ++st)
    {
        const uint32_t* tss = s.stages[st];
        bool enabled = shaderTexturing ? s.textures[st] != nullptr : tss[D3DTSS_COLOROP] != D3DTOP_DISABLE;
        if (!shaderTexturing && st > 0 && s.stages[st - 1][D3DTSS_COLOROP] == D3DTOP_DISABLE)
            enabled = false;
        disable(st, UNIT_ALL);
        if (!enabled)
        {
            // A program's sampler on a stage without a texture reads white, so an untextured
            // material shows its own colour.
            if (shaderTexturing)
            {
                activate(st);
                glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
            }
            if (st >= s.boundUnits && !shaderTexturing)
                break;
            continue;
        }
        activate(st);
        used = st + 1;
        Texture9* texture = s.textures[st] && s.textures[st]->GetGLName() ? s.textures[st] : nullptr;
        GLenum target = TargetOf(texture);
        glBindTexture(target, texture ? texture->GetGLName() : s.whiteTexture);
        if (!shaderTexturing)
        {
            glEnable(target);
            s.unitEnables[st] |= target == GL_TEXTURE_3D ? UNIT_3D : target == GL_TEXTURE_CUBE_MAP ? UNIT_CUBE : UNIT_2D;
        }
        const uint32_t* samp = s.samplers[st];
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, MinFilterOf(texture, samp));
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, MagFilterOf(samp));
        glTexParameteri(target, GL_TEXTURE_WRAP_S, WrapOf(samp[D3DSAMP_ADDRESSU]));
        glTexParameteri(target, GL_TEXTURE_WRAP_T, WrapOf(samp[D3DSAMP_ADDRESSV]));
        glTexParameteri(target, GL_TEXTURE_WRAP_R, WrapOf(samp[D3DSAMP_ADDRESSV]));
        if (shaderTexturing)
            continue;

        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        float factor[4];
        ColorOf(s.isFactorPerVertex ? 0xFFFFFFFFu : s.renderStates[D3DRS_TEXTUREFACTOR], factor);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        SetCombine(false, tss[D3DTSS_COLOROP], tss[D3DTSS_COLORARG1], tss[D3DTSS_COLORARG2], st, s.isFactorPerVertex);
        SetCombine(true, tss[D3DTSS_ALPHAOP], tss[D3DTSS_ALPHAARG1], tss[D3DTSS_ALPHAARG2], st, s.isFactorPerVertex);

        // Texture coordinates: D3D feeds 2D coordinates as (u, v, 1, 0) through the stage matrix,
        // GL as (s, t, 0, 1): swap rows 2 and 3, and keep q = 1 unless the stage projects.
        bool cameraSpace = (tss[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000) == D3DTSS_TCI_CAMERASPACEPOSITION;
        if (cameraSpace)
        {
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glLoadIdentity();
            const GLfloat planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
            const GLenum coords[4] = {GL_S, GL_T, GL_R, GL_Q};
            const GLenum gens[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
            for (int c = 0; c < 4; ++c)
            {
                glTexGeni(coords[c], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
                glTexGenfv(coords[c], GL_EYE_PLANE, planes[c]);
                glEnable(gens[c]);
            }
            s.unitEnables[st] |= UNIT_GEN;
            glPopMatrix();
        }
        uint32_t flags = tss[D3DTSS_TEXTURETRANSFORMFLAGS];
        glMatrixMode(GL_TEXTURE);
        if ((flags & 0xFF) == D3DTTFF_DISABLE || _vertexShader)
            glLoadIdentity();
        else
        {
            D3DMATRIX9 m;
            GetTransform(D3DTS_TEXTURE0 + uint32_t(st), &m);
            D3DMATRIX9 t = m;
            if (!cameraSpace)
                for (int c = 0; c < 4; ++c)
                    std::swap(t.m[8 + c], t.m[12 + c]);
            uint32_t count = flags & 0xFF;
            for (int r = 0; r < 4; ++r)
            {
                float q = (flags & D3DTTFF_PROJECTED) && count >= 1 ? t.m[r * 4 + int(count) - 1] : (r == 3 ? 1.0f : 0.0f);
                t.m[r * 4 + 3] = q;
            }
            glLoadMatrixf(t.m);
        }
        glMatrixMode(GL_MODELVIEW);
    }
    for (int st = used; st < s.boundUnits; ++st)
        disable(st, UNIT_TARGETS);
    s.boundUnits = shaderTexturing ? MAX_STAGES : used;
    activate(0);
    s.stagesDirty = false;
    s.stage0Point = false;
}

// ---- lights, material, clip planes

HRESULT9 Device9::SetLight(uint32_t index, const D3DLIGHT9& light)
{
    if (index >= MAX_LIGHTS)
        return D3DERR_INVALIDCALL;
    if (std::memcmp(&_s->lights[index], &light, sizeof light) == 0)
        return D3D_OK;
    FlushBatch();
    _s->lights[index] = light;
    _s->lightsDirty = true;
    return D3D_OK;
}

HRESULT9 Device9::LightEnable(uint32_t index, bool enable)
{
    if (index >= MAX_LIGHTS)
        return D3DERR_INVALIDCALL;
    if (_s->lightEnabled[index] == enable)
        return D3D_OK;
    FlushBatch();
    _s->lightEnabled[index] = enable;
    _s->lightsDirty = true;
    return D3D_OK;
}

bool Device9::IsLightEnabled(uint32_t index) const
{
    return index < MAX_LIGHTS && _s->lightEnabled[index];
}

HRESULT9 Device9::SetMaterial(const D3DMATERIAL9& material)
{
    // Meshes of one model mostly share their material: the same one again changes nothing.
    if (std::memcmp(&_s->material, &material, sizeof material) == 0)
        return D3D_OK;
    // Unlit fixed-function meshes do not read the material: such meshes gathered so far stay
    // gathered (a switch of lighting or of program draws them first).
    const State::Batch& batch = _s->batch;
    if (!batch.isOpen || batch.program || _s->renderStates[D3DRS_LIGHTING])
        FlushBatch();
    _s->material = material;
    _s->materialDirty = true;
    return D3D_OK;
}

HRESULT9 Device9::SetClipPlane(uint32_t index, const float* plane)
{
    FlushBatch();
    if (index >= _s->caps.MaxUserClipPlanes)
        return D3DERR_INVALIDCALL;
    std::memcpy(_s->clipPlanes[index], plane, sizeof(float) * 4);
    _s->lightsDirty = true;
    return D3D_OK;
}

// ---- shaders

HRESULT9 Device9::CreateShader(ShaderStage9 stage, const std::string& code, Shader9** shader)
{
    if (!HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    std::unique_ptr<Shader9> made(new Shader9(this, stage, code));
    if (!made->_isCompiled)
        return D3DERR_INVALIDCALL;
    *shader = made.release();
    return D3D_OK;
}

HRESULT9 Device9::SetVertexShader(Shader9* shader)
{
    if (shader && shader->_stage != ShaderStage9::Vertex)
        return D3DERR_INVALIDCALL;
    if (_vertexShader != shader)
    {
        FlushBatch();
        _s->stagesDirty = true;
    }
    _vertexShader = shader;
    return D3D_OK;
}

HRESULT9 Device9::SetPixelShader(Shader9* shader)
{
    if (shader && shader->_stage != ShaderStage9::Pixel)
        return D3DERR_INVALIDCALL;
    if (_pixelShader != shader)
    {
        FlushBatch();
        _s->stagesDirty = true;
    }
    _pixelShader = shader;
    return D3D_OK;
}

HRESULT9 Device9::SetVertexShaderConstantF(uint32_t firstRegister, const float* data, uint32_t registerCount)
{
    if (firstRegister + registerCount > MAX_CONSTANTS)
        return D3DERR_INVALIDCALL;
    State& s = *_s;
    if (s.batch.isOpen && s.batch.bones)
    {
        // The meshes gathered under a skinning program keep their own bone rows; any other
        // constant they read must stay as they were drawn with.
        const uint32_t bonesFrom = uint32_t(s.batch.bones->registerIndex);
        const uint32_t bonesTo = bonesFrom + uint32_t(s.batch.bones->registerCount);
        for (uint32_t r = firstRegister; r < firstRegister + registerCount; ++r)
            if ((r < bonesFrom || r >= bonesTo) &&
                std::memcmp(s.vsConstants[r], data + size_t(r - firstRegister) * 4, 16) != 0)
            {
                FlushBatch();
                break;
            }
    }
    std::memcpy(s.vsConstants[firstRegister], data, registerCount * 16);
    return D3D_OK;
}

HRESULT9 Device9::SetPixelShaderConstantF(uint32_t firstRegister, const float* data, uint32_t registerCount)
{
    if (firstRegister + registerCount > MAX_CONSTANTS)
        return D3DERR_INVALIDCALL;
    State& s = *_s;
    if (s.batch.isOpen && s.batch.bones && std::memcmp(s.psConstants[firstRegister], data, registerCount * 16) != 0)
        FlushBatch();
    std::memcpy(s.psConstants[firstRegister], data, registerCount * 16);
    return D3D_OK;
}

const float* Device9::GetVertexShaderConstant(uint32_t index) const
{
    return index < MAX_CONSTANTS ? _s->vsConstants[index] : nullptr;
}

const float* Device9::GetPixelShaderConstant(uint32_t index) const
{
    return index < MAX_CONSTANTS ? _s->psConstants[index] : nullptr;
}

uint32_t Device9::ProgramFor(Shader9* vs, Shader9* ps)
{
    auto key = std::make_pair(vs, ps);
    auto it = _s->programs.find(key);
    if (it != _s->programs.end())
        return it->second.name;
    State::Program program;
    program.name = glCreateProgram();
    if (vs && vs->_name)
        glAttachShader(program.name, vs->_name);
    if (ps && ps->_name)
        glAttachShader(program.name, ps->_name);
    glBindAttribLocation(program.name, BLEND_WEIGHTS_ATTRIBUTE, "blendWeights");
    glBindAttribLocation(program.name, BLEND_INDICES_ATTRIBUTE, "blendIndices");
    glLinkProgram(program.name);
    GLint ok = 0;
    glGetProgramiv(program.name, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        glDeleteProgram(program.name);
        program.name = 0;
    }
    else
    {
        glUseProgram(program.name);
        _s->currentProgram = program.name;
        program.posFixup = glGetUniformLocation(program.name, POS_FIXUP);
        for (Shader9* shader : {vs, ps})
        {
            if (!shader)
                continue;
            for (const ShaderConstant9& c : shader->_constants)
            {
                GLint location = glGetUniformLocation(program.name, c.name.c_str());
                if (location < 0)
                    continue;
                if (c.isSampler)
                    glUniform1i(location, c.registerIndex);
                else
                    program.uniforms.push_back({location, &c, shader == vs});
            }
        }
        size_t floats = 0;
        for (const State::Program::Uniform& u : program.uniforms)
            floats += size_t(u.constant->registerCount) * 4;
        program.sent.assign(floats, 0.0f);
    }
    _s->programs[key] = program;
    return program.name;
}

void Device9::ApplyProgram()
{
    State& s = *_s;
    if (!_vertexShader && !_pixelShader)
    {
        if (s.currentProgram != 0)
            glUseProgram(0);
        s.currentProgram = 0;
        return;
    }
    GLuint name = ProgramFor(_vertexShader, _pixelShader);
    if (s.currentProgram != name)
        glUseProgram(name);
    s.currentProgram = name;
    if (!name)
        return;
    State::Program& program = s.programs[std::make_pair(_vertexShader, _pixelShader)];
    const D3DVIEWPORT9& vp = s.viewport;
    if (program.posFixup >= 0)
    {
        const bool topFirst = TopFirstRows();
        const float fixup[4] = {vp.Width ? 1.0f / float(vp.Width) : 0.0f, topFirst ? -1.0f : 1.0f,
                                vp.Height ? (topFirst ? 1.0f : -1.0f) / float(vp.Height) : 0.0f, 0.0f};
        if (!program.isSent || std::memcmp(fixup, program.sentFixup, sizeof fixup) != 0)
        {
            glUniform4f(program.posFixup, fixup[0], fixup[1], fixup[2], fixup[3]);
            std::memcpy(program.sentFixup, fixup, sizeof fixup);
        }
    }
    // Uniforms live in the program: one whose registers did not change since it was last sent keeps
    // its value (the bones of a model are sent once for all its meshes).
    float* sent = program.sent.data();
    for (const State::Program::Uniform& u : program.uniforms)
    {
        float* previous = sent;
        sent += size_t(u.constant->registerCount) * 4;
        if (u.constant->registerIndex + u.constant->registerCount > MAX_CONSTANTS)
            continue;
        // Rows past the bones the draw's vertices name keep whatever they held: no vertex reads them.
        const uint32_t registers = u.constant == s.drawnBones
                                       ? std::min(uint32_t(u.constant->registerCount), s.drawnBoneRegisters)
                                       : uint32_t(u.constant->registerCount);
        const size_t floats = size_t(registers) * 4;
        if (!registers)
            continue;
        const float* r = (u.isVertex ? s.vsConstants : s.psConstants)[u.constant->registerIndex];
        if (program.isSent && std::memcmp(previous, r, floats * sizeof(float)) == 0)
            continue;
        std::memcpy(previous, r, floats * sizeof(float));
        switch (u.constant->columns)
        {
        case 1:
            glUniform1f(u.location, r[0]);
            break;
        case 2:
            glUniform2f(u.location, r[0], r[1]);
            break;
        case 3:
            glUniform3f(u.location, r[0], r[1], r[2]);
            break;
        case 16:
            // Sixteen floats of a D3D matrix, as they are: GLSL multiplies it as "m * v".
            glUniformMatrix4fv(u.location, u.constant->registerCount / 4, GL_FALSE, r);
            break;
        default:
            glUniform4fv(u.location, GLsizei(registers), r);
            break;
        }
    }
    program.isSent = true;
}

// ---- framebuffers

void Device9::BindFramebuffer()
{
    State& s = *_s;
    Surface9* color = s.renderTarget ? s.renderTarget : s.backBuffer;
    const bool toWindow = IsWindowSurface(color) && (!s.depthSurface || s.depthSurface == s.autoDepth);
    if (toWindow != s.drawsToWindow)
    {
        // The rows run the other way: projection, viewport and culling follow.
        s.drawsToWindow = toWindow;
        s.transformsDirty = true;
        ApplyRenderState(D3DRS_CULLMODE);
        ApplyClipOrigin();
    }
    if (toWindow)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    bool isTexture = color->_kind == Surface9::Kind::TextureLevel;
    GLuint colorName = isTexture ? color->_texture->GetGLName() : color->_renderbuffer;
    if (colorName != s.attachedColor || isTexture != s.attachedColorIsTexture)
    {
        if (isTexture)
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorName, 0);
        }
        else
        {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorName);
        }
        s.attachedColor = colorName;
        s.attachedColorIsTexture = isTexture;
    }
    GLuint depthName = s.depthSurface ? s.depthSurface->_renderbuffer : 0;
    if (depthName != s.attachedDepth)
    {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthName);
        s.attachedDepth = depthName;
    }
}

uint32_t Device9::BindFramebufferFor(Surface9* color)
{
    glBindFramebuffer(GL_FRAMEBUFFER, _s->readFbo);
    if (color->_kind == Surface9::Kind::TextureLevel)
    {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color->_texture->GetGLName(), 0);
    }
    else
    {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color->_renderbuffer);
    }
    return _s->readFbo;
}

void Device9::ReadSurface(Surface9* surface, const RECT9& rect, uint8_t* out, int pitch)
{
    FlushBatch();
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / 4);
    if (IsWindowSurface(surface))
    {
        // The window's rows run bottom first: read them from the bottom, then turn them over.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glReadPixels(rect.left, int(surface->_height) - rect.bottom, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
        std::vector<uint8_t> row(size_t(width) * 4);
        for (int y = 0; y < height / 2; ++y)
        {
            uint8_t* a = out + size_t(y) * size_t(pitch);
            uint8_t* b = out + size_t(height - 1 - y) * size_t(pitch);
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
    }
    else if (surface->_samples)
    {
        // Samples cannot be read: they are resolved into a plain buffer of the surface's size first.
        GLuint resolved = 0, fbo = 0;
        glGenRenderbuffers(1, &resolved);
        glBindRenderbuffer(GL_RENDERBUFFER, resolved);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(surface->_width), GLsizei(surface->_height));
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &fbo);
        BindFramebufferFor(surface);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved);
        const GLint w = GLint(surface->_width), h = GLint(surface->_height);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glReadPixels(rect.left, rect.top, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &resolved);
    }
    else
    {
        BindFramebufferFor(surface);
        // Surfaces hold their rows top first, as D3D's do.
        glReadPixels(rect.left, rect.top, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out);
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    BindFramebuffer();
}

bool Device9::IsBackBufferInWindow() const
{
    return _s->isWindowBackBuffer;
}

bool Device9::SetWindowDrawnAsTarget(bool on)
{
    State& s = *_s;
    if (on && !CanDrawWindowAsTarget())
        return false;
    if (on == s.targetRowsInWindow)
        return true;
    FlushBatch();
    s.targetRowsInWindow = on;
    if (s.drawsToWindow)
    {
        s.transformsDirty = true;
        ApplyRenderState(D3DRS_CULLMODE);
        ApplyClipOrigin();
    }
    return true;
}

bool Device9::CanDrawWindowAsTarget() const
{
    // Depth as deep as the targets' (16 bits) makes the same draws pass the same depth tests.
    return _s->clipControl && _s->isWindowBackBuffer && _s->windowDepthBits == 16;
}

bool Device9::TopFirstRows() const
{
    return !_s->drawsToWindow || _s->targetRowsInWindow;
}

void Device9::ApplyClipOrigin()
{
    State& s = *_s;
    // The window's rows stay bottom first in memory: turning the clip origin over with the
    // projection's flip puts the same pixels where they were, under a target's fill rule.
    const GLenum origin = s.drawsToWindow && s.targetRowsInWindow ? GL_UPPER_LEFT : GL_LOWER_LEFT;
    if (!s.clipControl || origin == s.clipOrigin)
        return;
    s.clipControl(origin, GL_NEGATIVE_ONE_TO_ONE);
    s.clipOrigin = origin;
}

bool Device9::IsWindowSurface(const Surface9* surface) const
{
    return surface && surface == _s->backBuffer && _s->isWindowBackBuffer;
}

HRESULT9 Device9::CreateRenderTarget(uint32_t width, uint32_t height, Format9 format, bool lockable, Surface9** surface)
{
    return CreateRenderTarget(width, height, format, 0, 0, lockable, surface);
}

HRESULT9 Device9::CreateRenderTarget(uint32_t width, uint32_t height, Format9 format, uint32_t samples, uint32_t,
                                     bool lockable, Surface9** surface)
{
    if (!width || !height || (samples && lockable))
        return D3DERR_INVALIDCALL;
    if (samples && CheckDeviceMultiSampleType(format, true, samples, nullptr) != D3D_OK)
        return D3DERR_NOTAVAILABLE;
    *surface = new Surface9(this, Surface9::Kind::ColorBuffer, width, height, format, D3DPOOL_DEFAULT, samples);
    return D3D_OK;
}

HRESULT9 Device9::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format9 format, Surface9** surface)
{
    return CreateDepthStencilSurface(width, height, format, 0, 0, surface);
}

HRESULT9 Device9::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format9 format, uint32_t samples, uint32_t,
                                            Surface9** surface)
{
    if (!width || !height || format != D3DFMT_D16)
        return D3DERR_INVALIDCALL;
    if (samples && CheckDeviceMultiSampleType(format, true, samples, nullptr) != D3D_OK)
        return D3DERR_NOTAVAILABLE;
    *surface = new Surface9(this, Surface9::Kind::DepthBuffer, width, height, format, D3DPOOL_DEFAULT, samples);
    return D3D_OK;
}

HRESULT9 Device9::CheckDeviceMultiSampleType(Format9 format, bool, uint32_t samples, uint32_t* qualityLevels) const
{
    const bool isColor = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
    if (!_s->storageMultisample || (!isColor && format != D3DFMT_D16) || samples < 2 ||
        samples > uint32_t(std::max(_s->maxSamples, 0)))
        return D3DERR_NOTAVAILABLE;
    if (qualityLevels)
        *qualityLevels = 1;
    return D3D_OK;
}

HRESULT9 Device9::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format9 format, Surface9** surface)
{
    if (!width || !height)
        return D3DERR_INVALIDCALL;
    *surface = new Surface9(this, Surface9::Kind::Memory, width, height, format, D3DPOOL_SYSTEMMEM);
    return D3D_OK;
}

HRESULT9 Device9::SetRenderTarget(uint32_t index, Surface9* surface)
{
    FlushBatch();
    if (index != 0 || !surface || surface->_kind == Surface9::Kind::DepthBuffer ||
        surface->_kind == Surface9::Kind::Memory)
        return D3DERR_INVALIDCALL;
    _s->renderTarget = surface;
    // As in D3D, the viewport becomes the whole new target.
    _s->viewport = D3DVIEWPORT9{0, 0, surface->_width, surface->_height, 0.0f, 1.0f};
    _s->transformsDirty = true;
    return D3D_OK;
}

Surface9* Device9::GetRenderTarget(uint32_t index) const
{
    return index == 0 ? _s->renderTarget : nullptr;
}

Surface9* Device9::GetBackBuffer() const
{
    return _s->backBuffer;
}

HRESULT9 Device9::SetDepthStencilSurface(Surface9* surface)
{
    FlushBatch();
    if (surface && surface->_kind != Surface9::Kind::DepthBuffer)
        return D3DERR_INVALIDCALL;
    _s->depthSurface = surface;
    return D3D_OK;
}

Surface9* Device9::GetDepthStencilSurface() const
{
    return _s->depthSurface;
}

Surface9* Device9::GetAutoDepthStencilSurface() const
{
    return _s->autoDepth;
}

HRESULT9 Device9::GetRenderTargetData(Surface9* renderTarget, Surface9* destination)
{
    if (!renderTarget || !destination || destination->_kind != Surface9::Kind::Memory ||
        renderTarget->_width != destination->_width || renderTarget->_height != destination->_height)
        return D3DERR_INVALIDCALL;
    ReadSurface(renderTarget, RECT9{0, 0, int(renderTarget->_width), int(renderTarget->_height)},
                destination->_memory.data(), int(destination->_width) * 4);
    return D3D_OK;
}

HRESULT9 Device9::StretchRect(Surface9* source, Surface9* destination)
{
    FlushBatch();
    JudgeWindowCover(D3DPT_TRIANGLESTRIP, nullptr, 0, 0);
    if (!source || !destination || source->_kind == Surface9::Kind::Memory ||
        destination->_kind == Surface9::Kind::Memory)
        return D3DERR_INVALIDCALL;
    GLuint draw = 0;
    glGenFramebuffers(1, &draw);
    if (IsWindowSurface(source))
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    else
        BindFramebufferFor(source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, IsWindowSurface(destination) ? 0 : draw);
    if (!IsWindowSurface(destination))
    {
        if (destination->_kind == Surface9::Kind::TextureLevel)
            glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   destination->_texture->GetGLName(), 0);
        else
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      destination->_renderbuffer);
    }
    // The window's rows run the other way round from every other surface's.
    const bool isTurned = IsWindowSurface(source) != IsWindowSurface(destination);
    const GLint top = isTurned ? GLint(destination->_height) : 0, bottom = isTurned ? 0 : GLint(destination->_height);
    glBlitFramebuffer(0, 0, GLint(source->_width), GLint(source->_height), 0, top, GLint(destination->_width), bottom,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (_s->records)
    {
        DrawRecord record;
        record.isCopy = true;
        record.toBackBuffer = destination == _s->backBuffer;
        record.targetWidth = destination->_width;
        record.targetHeight = destination->_height;
        record.copyFromBackBuffer = source == _s->backBuffer;
        record.copyWidth = source->_width;
        record.copyHeight = source->_height;
        record.pixels = uint64_t(destination->_width) * uint64_t(destination->_height);
        _s->records->push_back(record);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &draw);
    BindFramebuffer();
    return D3D_OK;
}

// ---- object creation

HRESULT9 Device9::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool9 pool,
                                     VertexBuffer9** buffer)
{
    if (!length || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    *buffer = new VertexBuffer9(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT9 Device9::CreateIndexBuffer(uint32_t length, uint32_t usage, Format9 format, Pool9 pool,
                                    IndexBuffer9** buffer)
{
    if (!length || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32) || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer9(this, length, usage, format, pool);
    return D3D_OK;
}

HRESULT9 Device9::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format9 format,
                                Pool9 pool, Texture9** texture)
{
    if (!width || !height || !FindFormat(format) || width > 8192 || height > 8192 || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) && pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && IsCompressed(format))
        return D3DERR_INVALIDCALL;
    if (uint64_t(width) * height * 4 > GetAvailableTextureMem())
        return D3DERR_OUTOFVIDEOMEMORY;
    *texture = new Texture9(this, Texture9::Type::Texture2D, width, height, 1, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT9 Device9::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, Format9 format, Pool9 pool,
                                      Texture9** texture)
{
    if (!width || !height || !depth || !FindFormat(format) || IsCompressed(format) || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    *texture = new Texture9(this, Texture9::Type::Volume, width, height, depth, 1, 0, format, pool);
    return D3D_OK;
}

HRESULT9 Device9::CreateCubeTexture(uint32_t size, Format9 format, Pool9 pool, Texture9** texture)
{
    if (!size || !FindFormat(format) || IsCompressed(format) || !HasContextOnThisThread())
        return D3DERR_INVALIDCALL;
    *texture = new Texture9(this, Texture9::Type::Cube, size, size, 1, 1, 0, format, pool);
    return D3D_OK;
}

// ---- frame

HRESULT9 Device9::Clear(uint32_t flags, uint32_t color, float z, uint32_t)
{
    FlushBatch();
    // A depth clear leaves the colours alone (and what the cover hides wrote no depth).
    if (flags & D3DCLEAR_TARGET)
        JudgeWindowCover(D3DPT_TRIANGLESTRIP, nullptr, 0, 0);
    BindFramebuffer();
    const D3DVIEWPORT9& vp = _s->viewport;
    // D3D clears the viewport, not the whole surface, and ignores the write masks. A viewport over
    // the whole target needs no scissor, which lets GL clear the surface at once.
    const Surface9* target = _s->renderTarget ? _s->renderTarget : _s->backBuffer;
    RECT9 rect{int(vp.X), int(vp.Y), int(vp.X + vp.Width), int(vp.Y + vp.Height)};
    Surface9* depth = (flags & D3DCLEAR_ZBUFFER) ? _s->depthSurface : nullptr;
    // A depth-only clear to 1.0 needs to reach only what draws wrote since the last clear: a
    // model's few hundred pixels, not the screen. It is made when a draw that tests depth reaches
    // that rectangle: a model apart from the last one on screen needs none.
    if (depth && !(flags & D3DCLEAR_TARGET) && z == 1.0f && _s->depthTracking)
    {
        rect = Intersect(rect, depth->_written);
        if (IsEmpty(rect))
            return D3D_OK;
        if (Contains(rect, depth->_written))
        {
            std::vector<RECT9>& pending = depth->_pendingClears;
            if (pending.size() >= 64)
            {
                const RECT9 oldest = pending.front();
                pending.erase(pending.begin());
                ClearDepthRect(oldest);
            }
            pending.push_back(depth->_written);
            if (!IsEmpty(Intersect(depth->_apartFromPending, depth->_written)))
                depth->_apartFromPending = RECT9{};
            depth->_written = RECT9{};
            return D3D_OK;
        }
    }
    // A clear of the colour and of depth to 1.0 where no draw wrote depth since the last one (a
    // frame's first clear, each model having cleared its own) clears the colour alone while a few
    // clears wait (MAX_CLEARS_LEFT_WAITING) over less than a quarter of it: depth is 1.0 already
    // but there, and those are made where a draw that tests depth reaches them. For more (many
    // models last frame), one clear of the whole is cheaper than one for each of them.
    if (depth && (flags & D3DCLEAR_TARGET) && z == 1.0f && _s->depthTracking && IsEmpty(depth->_written) &&
        depth->_pendingClears.size() <= MAX_CLEARS_LEFT_WAITING)
    {
        int64_t waiting = 0;
        for (const RECT9& r : depth->_pendingClears)
            waiting += int64_t(r.right - r.left) * int64_t(r.bottom - r.top);
        if (4 * waiting < int64_t(rect.right - rect.left) * int64_t(rect.bottom - rect.top))
            depth = nullptr;
    }
    // What this clear does not cover whole must be cleared to 1.0 before it, not after.
    if (depth)
        ResolvePendingClears(rect, rect);
    const bool isWhole =
        rect.left <= 0 && rect.top <= 0 && rect.right >= int(target->_width) && rect.bottom >= int(target->_height);
    if (!isWhole)
    {
        rect = Intersect(rect, RECT9{0, 0, int(target->_width), int(target->_height)});
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(rect.left), _s->drawsToWindow ? GLint(_backHeight) - GLint(rect.bottom) : GLint(rect.top),
                  GLsizei(std::max(0, rect.right - rect.left)), GLsizei(std::max(0, rect.bottom - rect.top)));
    }
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        float c[4];
        ColorOf(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (depth)
    {
        glClearDepth(z);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
        if (z != 1.0f)
            depth->_written = Union(depth->_written, rect);
        else if (Contains(rect, depth->_written))
            depth->_written = RECT9{};
        // Those left are inside this clear.
        depth->_pendingClears.clear();
        if (!(flags & D3DCLEAR_TARGET))
            ++_s->depthClearCount;
    }
    glClear(mask);
    if (_s->records)
    {
        DrawRecord record = RecordTarget();
        record.isClear = true;
        record.clearFlags = (flags & D3DCLEAR_TARGET) | (depth ? uint32_t(D3DCLEAR_ZBUFFER) : 0u);
        const RECT9 cleared = isWhole ? RECT9{0, 0, int(target->_width), int(target->_height)} : rect;
        record.clearX = cleared.left;
        record.clearY = _s->drawsToWindow ? int(_backHeight) - cleared.bottom : cleared.top;
        record.clearWidth = std::max(0, cleared.right - cleared.left);
        record.clearHeight = std::max(0, cleared.bottom - cleared.top);
        record.pixels = uint64_t(std::max(0, rect.right - rect.left)) * uint64_t(std::max(0, rect.bottom - rect.top));
        _s->records->push_back(record);
    }
    glDisable(GL_SCISSOR_TEST);
    ApplyRenderState(D3DRS_COLORWRITEENABLE);
    ApplyRenderState(D3DRS_ZWRITEENABLE);
    return D3D_OK;
}

HRESULT9 Device9::BeginScene()
{
    return D3D_OK;
}

HRESULT9 Device9::EndScene()
{
    return D3D_OK;
}

HRESULT9 Device9::Present()
{
    FlushBatch();
    JudgeWindowCover(D3DPT_TRIANGLESTRIP, nullptr, 0, 0);
    DeleteDeferred();
    if (_s->cooperative != State::Cooperative::Ok)
        return D3DERR_DEVICELOST;
    SDL_Window* window = static_cast<SDL_Window*>(_window);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (!_s->isWindowBackBuffer)
    {
        BindFramebufferFor(_s->backBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // The back buffer holds its rows top first; the window wants them bottom first. The blit
        // fills the whole window, so nothing is cleared first.
        glBlitFramebuffer(0, 0, GLint(_backWidth), GLint(_backHeight), 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    SDL_GL_SwapWindow(window);
    _s->drawsSinceFlush = 0;
    // A window that changed its size without a reset gets the back buffer's picture scaled from
    // the next frame on.
    if (_s->isWindowBackBuffer && (uint32_t(w) != _backWidth || uint32_t(h) != _backHeight))
        _s->isWindowBackBuffer = false;
    BindFramebuffer();
    return D3D_OK;
}

std::vector<uint32_t> Device9::ReadBackBuffer() const
{
    std::vector<uint32_t> pixels(size_t(_backWidth) * _backHeight);
    const_cast<Device9*>(this)->ReadSurface(_s->backBuffer, RECT9{0, 0, int(_backWidth), int(_backHeight)},
                                            reinterpret_cast<uint8_t*>(pixels.data()), int(_backWidth) * 4);
    return pixels;
}

void Device9::MakeCurrent(bool current)
{
    FlushBatch();
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), current ? static_cast<SDL_GLContext>(_context) : nullptr);
    if (current)
        _ownerThread = std::this_thread::get_id();
}

uint32_t Device9::GetDisplayRefreshRate() const
{
    SDL_DisplayMode mode;
    SDL_Window* window = static_cast<SDL_Window*>(_window);
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0)
        return 0;
    return uint32_t(mode.refresh_rate);
}

uint64_t Device9::GetGLDrawCount() const
{
    return _s->drawCount;
}

int Device9::BonesOfDraw(VertexBuffer9* buffer, uint32_t offset, uint32_t count, uint32_t stride)
{
    const uint32_t fvf = _s->fvf;
    const FvfLayout layout = LayoutOf(fvf);
    if (layout.blendIndices < 0 || stride < layout.size)
        return -1;
    VertexBones9& bones = buffer->_bones;
    if (bones.revision != buffer->_revision || bones.offset != offset || bones.stride != stride ||
        bones.fvf != fvf || bones.count != count)
    {
        int highest = -1;
        const uint8_t* v = buffer->_memory.data() + offset + layout.blendIndices;
        for (uint32_t i = 0; i < count; ++i, v += stride)
            highest = std::max({highest, int(v[0]), int(v[1]), int(v[2]), int(v[3])});
        bones.revision = buffer->_revision;
        bones.offset = offset;
        bones.stride = stride;
        bones.fvf = fvf;
        bones.count = count;
        bones.highest = highest;
    }
    return bones.highest + 1;
}

bool Device9::CanDrawByPalette()
{
    State& s = *_s;
    // Unlit, unclipped, no coordinates generated, at most two texture stages.
    if (s.renderStates[D3DRS_LIGHTING] || s.renderStates[D3DRS_CLIPPLANEENABLE] ||
        s.stages[2][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        return false;
    for (int st = 0; st < MAX_STAGES; ++st)
        if (s.stages[st][D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u)
            return false;
    // A projection that divides: GL then forms the product of its matrices the one way
    // MultiplyGL does (another for two affine ones). GL's projection keeps the last column of D3D's.
    const D3DMATRIX9& p = s.transforms[D3DTS_PROJECTION];
    if (p.m[3] == 0.0f && p.m[7] == 0.0f && p.m[11] == 0.0f && p.m[15] == 1.0f)
        return false;
    if (!s.paletteProgram)
    {
        s.paletteProgram = ~0u;
        if (GLuint shader = CompileGL(PALETTE_VS, ShaderStage9::Vertex, nullptr))
        {
            GLuint program = glCreateProgram();
            glAttachShader(program, shader);
            glBindAttribLocation(program, PALETTE_MESH_ATTRIBUTE, "brine_Mesh");
            glLinkProgram(program);
            glDeleteShader(shader);
            GLint ok = 0;
            glGetProgramiv(program, GL_LINK_STATUS, &ok);
            s.paletteLocation = ok ? glGetUniformLocation(program, "brine_Palette") : -1;
            if (s.paletteLocation >= 0)
                s.paletteProgram = program;
            else
                glDeleteProgram(program);
        }
    }
    return s.paletteProgram != ~0u;
}

bool Device9::CanVaryFactor() const
{
    // Unlit vertices without a colour of their own are white: the stages may read the factor from
    // that colour in its place, when the first stage combines at all (off, GL's fragments would
    // take the colour as it stands).
    const State& s = *_s;
    return !_vertexShader && !_pixelShader && !s.renderStates[D3DRS_LIGHTING] && LayoutOf(s.fvf).diffuse < 0 &&
           s.stages[0][D3DTSS_COLOROP] != D3DTOP_DISABLE;
}

bool Device9::AppendToBatch(VertexBuffer9* vertices, uint32_t offset, IndexBuffer9* indices, uint32_t startIndex,
                            uint32_t indexCount, PrimitiveType9 type)
{
    State& s = *_s;
    const uint32_t fvf = s.fvf, stride = s.streamStride;
    if (!s.isBatching || type != D3DPT_TRIANGLELIST || s.renderStates[D3DRS_VERTEXBLEND] != D3DVBF_DISABLE ||
        stride < LayoutOf(fvf).size || !indexCount)
        return false;
    // Fixed-function triangles of plain positions, or a skinning program's: any other program may
    // read a constant per mesh that the batch would not keep.
    const ShaderConstant9* bones = nullptr;
    int boneCount = 0;
    if (_vertexShader || _pixelShader)
    {
        if (!_vertexShader)
            return false;
        bones = _vertexShader->_bones;
        if (!bones || bones->columns != 4 || bones->registerIndex + bones->registerCount > MAX_CONSTANTS)
            return false;
        boneCount = BonesOfDraw(vertices, offset, uint32_t((vertices->GetLength() - offset) / stride), stride);
        if (boneCount < 0 || boneCount * 3 > bones->registerCount)
            return false;
    }
    else if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ)
        return false;
    D3DMATRIX9 world;
    GetTransform(D3DTS_WORLD, &world);
    // Only meshes under the very same world matrix go together: GL then computes every vertex as
    // it would have drawn it alone, to the last bit (depth ties between a model's parts included).
    // Unlit fixed-function meshes under other world matrices go together through the palette
    // program, which computes what fixed function does. A skinning program's meshes need room for
    // their bones in the palette.
    const bool isOtherWorld = s.batch.isOpen && std::memcmp(s.batch.world.m, world.m, sizeof world.m) != 0;
    // Meshes of unlit vertices without colours go together whatever their texture factors.
    const uint32_t factor = s.renderStates[D3DRS_TEXTUREFACTOR];
    const bool isOtherFactor = s.batch.isOpen && s.batch.parts.front().factor != factor;
    if (s.batch.isOpen &&
        (s.batch.fvf != fvf || s.batch.stride != stride || s.batch.program != _vertexShader ||
         (isOtherFactor && !CanVaryFactor()) ||
         ((isOtherWorld || s.batch.hasOtherWorlds) &&
          (bones || s.batch.worlds.size() >= size_t(PALETTE_MESHES) || !CanDrawByPalette())) ||
         (bones && int(s.batch.paletteBones) + boneCount > bones->registerCount / 3)))
        FlushBatch();
    if (!s.batch.isOpen)
    {
        s.batch.isOpen = true;
        s.batch.fvf = fvf;
        s.batch.stride = stride;
        s.batch.world = world;
        s.batch.parts.clear();
        s.batch.program = _vertexShader;
        s.batch.bones = bones;
        s.batch.palette.clear();
        s.batch.paletteBones = 0;
        s.batch.worlds.clear();
        s.batch.hasOtherWorlds = false;
        s.batch.hasOtherFactors = false;
    }
    else if (isOtherFactor)
        s.batch.hasOtherFactors = true;
    if (!bones)
    {
        if (!s.batch.worlds.empty() && std::memcmp(s.batch.worlds.back().m, world.m, sizeof world.m) != 0)
            s.batch.hasOtherWorlds = true;
        s.batch.worlds.push_back(world);
    }
    // The buffers are read at the flush: locking or dropping one flushes first.
    State::Batch::Part part{vertices, indices, offset, startIndex, indexCount};
    part.factor = factor;
    if (bones)
    {
        // The rows this mesh is drawn with: the caller sets the next mesh's bones over them.
        part.boneBase = s.batch.paletteBones;
        part.boneCount = uint32_t(boneCount);
        const float* rows = s.vsConstants[bones->registerIndex];
        s.batch.palette.insert(s.batch.palette.end(), rows, rows + size_t(boneCount) * 12);
        s.batch.paletteBones += uint32_t(boneCount);
    }
    s.batch.parts.push_back(part);
    return true;
}

void Device9::FlushBatch()
{
    State& s = *_s;
    if (!IsOwnerThread() || !s.batch.isOpen)
        return;
    s.batch.isOpen = false;
    // The world matrix may have moved on since (a new one is what ended the batch).
    D3DMATRIX9 world;
    GetTransform(D3DTS_WORLD, &world);
    const bool isOtherWorld = std::memcmp(world.m, s.batch.world.m, sizeof world.m) != 0;
    if (isOtherWorld)
    {
        s.transforms[D3DTS_WORLD] = s.batch.world;
        s.transformsDirty = true;
    }
    // So may the texture factor; meshes of factors of their own carry them in their vertices.
    const uint32_t factor = s.renderStates[D3DRS_TEXTUREFACTOR];
    const bool isOtherFactor = factor != s.batch.parts.front().factor || s.batch.hasOtherFactors;
    if (isOtherFactor)
    {
        s.renderStates[D3DRS_TEXTUREFACTOR] = s.batch.parts.front().factor;
        s.isFactorPerVertex = s.batch.hasOtherFactors;
        s.stagesDirty = true;
    }
    // A skinning program's meshes draw with the palette of their rows in place of the bones set now.
    const ShaderConstant9* bones = s.batch.bones;
    float* boneRows = bones ? s.vsConstants[bones->registerIndex] : nullptr;
    if (bones)
    {
        s.batch.savedRows.assign(boneRows, boneRows + s.batch.palette.size());
        std::copy(s.batch.palette.begin(), s.batch.palette.end(), boneRows);
        s.drawnBones = bones;
        s.drawnBoneRegisters = s.batch.paletteBones * 3;
    }
    PrepareDraw(s.batch.fvf);
    s.drawnBones = nullptr;
    size_t batchIndices = 0;
    for (const State::Batch::Part& part : s.batch.parts)
        batchIndices += part.indexCount;
    if (s.batch.parts.size() == 1)
    {
        // One mesh: straight from its buffers, as it would have been drawn alone.
        const State::Batch::Part& part = s.batch.parts.front();
        const uint32_t indexSize = part.indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
        glBindBuffer(GL_ARRAY_BUFFER, part.vertices->_name);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, part.indices->_name);
        SetupArrays(s.batch.fvf, reinterpret_cast<const uint8_t*>(uintptr_t(part.offset)), s.batch.stride,
                    part.vertices->_name);
        const auto draw = [&]
        {
            glDrawElements(GL_TRIANGLES, GLsizei(part.indexCount),
                           indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(uintptr_t(part.startIndex * indexSize)));
        };
        if (s.records)
            RecordGeometry(part.indexCount, true, draw,
                           part.indices->_memory.data() + size_t(part.startIndex) * indexSize, indexSize);
        BeginDrawRecord();
        draw();
    }
    else
    {
        // The meshes' vertices one after another, their indices (and bone indices) moved along.
        s.batch.vertices.clear();
        s.batch.partFirstVertex.clear();
        const int blendIndices = bones ? LayoutOf(s.batch.fvf).blendIndices : -1;
        // The index list keeps its longest size: every index is written before it is read.
        if (s.batch.indices.size() < batchIndices)
            s.batch.indices.resize(batchIndices);
        uint32_t vertexCount = 0;
        size_t first = 0;
        for (const State::Batch::Part& part : s.batch.parts)
        {
            const uint8_t* indexBytes = part.indices->_memory.data();
            const uint32_t highest = part.indices->HighestIndex(part.startIndex, part.indexCount);
            uint32_t* out = s.batch.indices.data() + first;
            first += part.indexCount;
            if (part.indices->GetFormat() == D3DFMT_INDEX32)
                OffsetIndices(out, reinterpret_cast<const uint32_t*>(indexBytes) + part.startIndex, part.indexCount,
                              vertexCount);
            else
                OffsetIndices(out, reinterpret_cast<const uint16_t*>(indexBytes) + part.startIndex, part.indexCount,
                              vertexCount);
            s.batch.partFirstVertex.push_back(vertexCount);
            const size_t from = s.batch.vertices.size();
            const uint8_t* source = part.vertices->_memory.data() + part.offset;
            s.batch.vertices.insert(s.batch.vertices.end(), source, source + size_t(highest + 1) * s.batch.stride);
            if (blendIndices >= 0 && part.boneBase)
            {
                // Every index stays below the palette's bones, which the registers bound to 255.
                uint8_t* v = s.batch.vertices.data() + from + blendIndices;
                for (uint32_t i = 0; i <= highest; ++i, v += s.batch.stride)
                    for (int k = 0; k < 4; ++k)
                        v[k] = uint8_t(v[k] + part.boneBase);
            }
            vertexCount += highest + 1;
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        SetupArrays(s.batch.fvf, s.batch.vertices.data(), s.batch.stride, 0);
        if (s.batch.hasOtherFactors)
        {
            // Each vertex's colour is its mesh's factor, as the stages read it (ApplyStages).
            s.batch.factorOfVertex.resize(size_t(vertexCount) * 4);
            for (size_t k = 0; k < s.batch.parts.size(); ++k)
            {
                const uint32_t next = k + 1 < s.batch.parts.size() ? s.batch.partFirstVertex[k + 1] : vertexCount;
                float color[4];
                ColorOf(s.batch.parts[k].factor, color);
                for (uint32_t v = s.batch.partFirstVertex[k]; v < next; ++v)
                    std::copy(color, color + 4, s.batch.factorOfVertex.begin() + ptrdiff_t(v) * 4);
            }
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, s.batch.factorOfVertex.data());
            s.arrays.isValid = false;
        }
        const bool byPalette = !bones && s.batch.hasOtherWorlds && s.batch.worlds.size() == s.batch.parts.size();
        if (byPalette)
        {
            // Each mesh's model-view-projection matrix and model-view depth row, and each vertex's
            // mesh; the rest of the transform (texture matrices, fog) is GL's own state.
            D3DMATRIX9 view;
            GetTransform(D3DTS_VIEW, &view);
            const D3DMATRIX9 projection = GLProjection();
            s.batch.palette.clear();
            s.batch.meshOfVertex.clear();
            for (size_t k = 0; k < s.batch.parts.size(); ++k)
            {
                const D3DMATRIX9 modelView = Multiply(s.batch.worlds[k], view);
                float mvp[16];
                MultiplyGL(mvp, projection.m, modelView.m);
                s.batch.palette.insert(s.batch.palette.end(), mvp, mvp + 16);
                const float depthRow[4] = {modelView.m[2], modelView.m[6], modelView.m[10], modelView.m[14]};
                s.batch.palette.insert(s.batch.palette.end(), depthRow, depthRow + 4);
            }
            for (size_t k = 0; k < s.batch.parts.size(); ++k)
            {
                const uint32_t next = k + 1 < s.batch.parts.size() ? s.batch.partFirstVertex[k + 1] : vertexCount;
                s.batch.meshOfVertex.insert(s.batch.meshOfVertex.end(), next - s.batch.partFirstVertex[k], float(k));
            }
            glUseProgram(s.paletteProgram);
            glUniform4fv(s.paletteLocation, GLsizei(s.batch.palette.size() / 4), s.batch.palette.data());
            glEnableVertexAttribArray(PALETTE_MESH_ATTRIBUTE);
            glVertexAttribPointer(PALETTE_MESH_ATTRIBUTE, 1, GL_FLOAT, GL_FALSE, 0, s.batch.meshOfVertex.data());
        }
        const auto draw = [&]
        { glDrawElements(GL_TRIANGLES, GLsizei(batchIndices), GL_UNSIGNED_INT, s.batch.indices.data()); };
        if (s.records)
            RecordGeometry(uint32_t(batchIndices), false, draw, s.batch.indices.data(), 4);
        BeginDrawRecord();
        draw();
        if (byPalette)
        {
            glDisableVertexAttribArray(PALETTE_MESH_ATTRIBUTE);
            glUseProgram(0);
            s.currentProgram = 0;
            s.arrays.isValid = false;
        }
    }
    EndDrawRecord(GL_TRIANGLES, uint32_t(batchIndices));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CountDraw();
    s.batch.parts.clear();
    if (bones)
        std::copy(s.batch.savedRows.begin(), s.batch.savedRows.end(), boneRows);
    if (isOtherFactor)
    {
        s.renderStates[D3DRS_TEXTUREFACTOR] = factor;
        s.isFactorPerVertex = false;
        s.stagesDirty = true;
    }
    if (isOtherWorld)
    {
        s.transforms[D3DTS_WORLD] = world;
        s.transformsDirty = true;
    }
}

RECT9 Device9::GetDepthWrittenRect() const
{
    return _s->depthSurface ? _s->depthSurface->_written : RECT9{};
}

uint64_t Device9::GetGLDepthClearCount() const
{
    return _s->depthClearCount;
}

void Device9::SetDrawRecording(std::vector<DrawRecord>* records)
{
    FlushBatch();
    _s->records = records;
    if (records && !_s->recordQuery)
        glGenQueries(1, &_s->recordQuery);
}

void Device9::CountDraw()
{
    State& s = *_s;
    ++s.drawCount;
    // A software rasteriser (llvmpipe) starts on what it was given only at a flush: handing it the
    // frame in parts lets its threads fill the first draws' pixels while this one prepares the
    // next draws, where with the present alone the two would take turns. Parts of a few dozen
    // draws keep both busy; much smaller ones cost more in each part's own setup than they gain.
    // A GPU's driver takes the flush as a hint.
    if (!s.flushInterval || ++s.drawsSinceFlush < s.flushInterval)
        return;
    s.drawsSinceFlush = 0;
    glFlush();
    ++s.flushCount;
    if (s.records)
    {
        DrawRecord record = RecordTarget();
        record.isFlush = true;
        s.records->push_back(record);
    }
}

void Device9::SetFlushInterval(uint32_t draws)
{
    _s->flushInterval = draws;
    _s->drawsSinceFlush = 0;
}

uint32_t Device9::GetFlushInterval() const
{
    return _s->flushInterval;
}

uint64_t Device9::GetGLFlushCount() const
{
    return _s->flushCount;
}

void Device9::SetDepthTracking(bool on)
{
    FlushBatch();
    if (!on && _s->depthSurface)
    {
        // What waits to be cleared is cleared now; nothing is tracked from here on.
        ResolvePendingClears(RECT9{}, RECT9{});
        _s->depthSurface->_written = RECT9{};
    }
    // Untracked draws may have written depth anywhere.
    if (on && !_s->depthTracking && _s->depthSurface)
        _s->depthSurface->_written = RECT9{0, 0, int(_s->depthSurface->_width), int(_s->depthSurface->_height)};
    _s->depthTracking = on;
}

bool Device9::IsDepthTracking() const
{
    return _s->depthTracking;
}

Device9::DrawRecord Device9::RecordTarget() const
{
    DrawRecord record;
    const Surface9* target = _s->renderTarget ? _s->renderTarget : _s->backBuffer;
    record.toBackBuffer = target == _s->backBuffer;
    record.targetWidth = target ? target->_width : 0;
    record.targetHeight = target ? target->_height : 0;
    return record;
}

bool Device9::WriteDrawRecords(const std::vector<DrawRecord>& records, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    for (const DrawRecord& r : records)
    {
        std::fprintf(file, "%d %d %u %u %u %u %d %d %d %d %d %d %u %u %u %llu %d %d %d %d %d %d",
                     r.isFlush  ? 2
                     : r.isCopy ? 3
                                : int(r.isClear),
                     int(r.toBackBuffer), r.targetWidth, r.targetHeight, r.mode, r.count, int(r.blend),
                     int(r.depthTest), int(r.depthWrite), int(r.alphaTest), int(r.textured), int(r.program), r.srcBlend,
                     r.destBlend, r.clearFlags, (unsigned long long)r.pixels, int(r.fromBuffer), int(r.skinned),
                     r.clearX, r.clearY, r.clearWidth, r.clearHeight);
        std::fprintf(file, " %u %d %zu", r.vertices, int(r.fog), r.stages.size());
        for (const DrawRecord::Stage& t : r.stages)
        {
            std::fprintf(file, " %u %u %u %u %u %u %u %u %u %u", t.target, t.width, t.height, t.depth, t.levels,
                         t.internalFormat, t.minFilter, t.magFilter, t.wrapS, t.wrapT);
            for (uint32_t value : t.combine)
                std::fprintf(file, " %u", value);
        }
        std::fprintf(file, " %s %s %zu", EncodeRecordWord(r.pixelProgram).c_str(),
                     EncodeRecordWord(r.vertexProgram).c_str(), r.triangles.size());
        for (float f : r.triangles)
            std::fprintf(file, " %.9g", f);
        std::fprintf(file, " %zu", r.coordinates.size());
        for (float f : r.coordinates)
            std::fprintf(file, " %.9g", f);
        std::fprintf(file, " %zu", r.alphaRuns.size());
        for (uint32_t run : r.alphaRuns)
            std::fprintf(file, " %u", run);
        std::fprintf(file, " %zu", r.alphas.size());
        for (float f : r.alphas)
            std::fprintf(file, " %.9g", f);
        std::fprintf(file, " %u %u %zu", r.alphaFunc, r.alphaRef, r.alphaTexels.size());
        for (uint32_t value : r.alphaTexels)
            std::fprintf(file, " %u", value);
        std::fprintf(file, " %d %u %u", int(r.copyFromBackBuffer), r.copyWidth, r.copyHeight);
        std::fputc('\n', file);
    }
    return std::fclose(file) == 0;
}

std::string Device9::EncodeRecordWord(const std::string& text)
{
    if (text.empty())
        return "-";
    static const char HEX[] = "0123456789ABCDEF";
    std::string word;
    word.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const unsigned char c = (unsigned char)text[i];
        if (c <= ' ' || c >= 0x7F || c == '%' || (i == 0 && c == '-'))
        {
            word += '%';
            word += HEX[c >> 4];
            word += HEX[c & 15];
        }
        else
            word += char(c);
    }
    return word;
}

std::string Device9::DecodeRecordWord(const std::string& word)
{
    if (word == "-")
        return std::string();
    auto digit = [](char c) { return c >= 'A' ? (c & ~0x20) - 'A' + 10 : c - '0'; };
    std::string text;
    text.reserve(word.size());
    for (size_t i = 0; i < word.size(); ++i)
        if (word[i] == '%' && i + 2 < word.size())
        {
            text += char(digit(word[i + 1]) * 16 + digit(word[i + 2]));
            i += 2;
        }
        else
            text += word[i];
    return text;
}

namespace
{
// Bench mode: every uniform of one program (but GL's own) as another of the same uniforms holds it.
void CopyUniforms(GLuint from, GLuint to)
{
    glUseProgram(to);
    GLint count = 0;
    glGetProgramiv(from, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u)
    {
        char name[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(from, GLuint(u), sizeof name, nullptr, &size, &type, name);
        if (std::strncmp(name, "gl_", 3) == 0)
            continue;
        std::string base = name;
        if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0)
            base.resize(base.size() - 3);
        for (GLint k = 0; k < size; ++k)
        {
            const std::string element = size > 1 ? base + "[" + std::to_string(k) + "]" : base;
            const GLint source = glGetUniformLocation(from, element.c_str());
            const GLint target = glGetUniformLocation(to, element.c_str());
            if (source < 0 || target < 0)
                continue;
            GLfloat f[16] = {};
            GLint i[4] = {};
            switch (type)
            {
            case GL_FLOAT:
                glGetUniformfv(from, source, f);
                glUniform1fv(target, 1, f);
                break;
            case GL_FLOAT_VEC2:
                glGetUniformfv(from, source, f);
                glUniform2fv(target, 1, f);
                break;
            case GL_FLOAT_VEC3:
                glGetUniformfv(from, source, f);
                glUniform3fv(target, 1, f);
                break;
            case GL_FLOAT_VEC4:
                glGetUniformfv(from, source, f);
                glUniform4fv(target, 1, f);
                break;
            case GL_FLOAT_MAT2:
                glGetUniformfv(from, source, f);
                glUniformMatrix2fv(target, 1, GL_FALSE, f);
                break;
            case GL_FLOAT_MAT3:
                glGetUniformfv(from, source, f);
                glUniformMatrix3fv(target, 1, GL_FALSE, f);
                break;
            case GL_FLOAT_MAT4:
                glGetUniformfv(from, source, f);
                glUniformMatrix4fv(target, 1, GL_FALSE, f);
                break;
            case GL_INT_VEC2:
                glGetUniformiv(from, source, i);
                glUniform2iv(target, 1, i);
                break;
            case GL_INT_VEC3:
                glGetUniformiv(from, source, i);
                glUniform3iv(target, 1, i);
                break;
            case GL_INT_VEC4:
                glGetUniformiv(from, source, i);
                glUniform4iv(target, 1, i);
                break;
            default:
                glGetUniformiv(from, source, i);
                glUniform1iv(target, 1, i);
                break;
            }
        }
    }
}
} // namespace

void Device9::RecordGeometry(uint32_t count, bool fromBuffer, const std::function<void()>& draw,
                             const void* indices, uint32_t indexSize)
{
    State& s = *_s;
    s.recordFromBuffer = fromBuffer;
    s.recordVertices = count;
    if (indices)
    {
        std::vector<uint32_t> distinct(count);
        for (uint32_t i = 0; i < count; ++i)
            distinct[i] = indexSize == 4 ? static_cast<const uint32_t*>(indices)[i]
                                         : uint32_t(static_cast<const uint16_t*>(indices)[i]);
        std::sort(distinct.begin(), distinct.end());
        s.recordVertices = uint32_t(std::unique(distinct.begin(), distinct.end()) - distinct.begin());
    }
    s.recordTriangles.clear();
    s.recordCoordinates.clear();
    s.recordAlphas.clear();
    // A vertex program's coordinates come back only where they are gl_TexCoord[0]'s.
    const GLuint coordinateProgram = _vertexShader ? RecordCoordinateProgram() : 0;
    if (coordinateProgram && coordinateProgram != ~0u)
    {
        CopyUniforms(s.currentProgram, coordinateProgram);
        glUseProgram(coordinateProgram);
    }
    // Clipping adds at most a vertex a plane to a triangle: room for every triangle as a polygon of
    // twelve vertices, each its place, colour and unit 0's coordinates.
    constexpr GLint VERTEX_FLOATS = 3 + 4 + 4;
    std::vector<GLfloat> feedback(size_t(count) * 4 * VERTEX_FLOATS + 64);
    glFeedbackBuffer(GLsizei(feedback.size()), GL_3D_COLOR_TEXTURE, feedback.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint size = glRenderMode(GL_RENDER);
    if (coordinateProgram && coordinateProgram != ~0u)
    {
        glUseProgram(s.currentProgram);
        glDeleteProgram(coordinateProgram);
    }
    const bool coordinatesFedBack = coordinateProgram != ~0u;
    for (GLint i = 0; i < size;)
    {
        const GLenum token = GLenum(feedback[size_t(i++)]);
        if (token == GL_POLYGON_TOKEN && i < size)
        {
            const GLint corners = GLint(feedback[size_t(i++)]);
            if (i + corners * VERTEX_FLOATS > size)
                break;
            const GLfloat* v = &feedback[size_t(i)];
            // Where the clip origin is turned over (the window drawn as a target), GL (Mesa) feeds a
            // polygon back from its last corner on; the rasteriser took the corners from the first,
            // and where it puts the depths between them follows their order: the record holds
            // them as drawn.
            const GLint first = s.clipOrigin == GL_UPPER_LEFT ? 1 : 0;
            for (GLint k = 1; k + 1 < corners; ++k)
                for (GLint corner : {0, k, k + 1})
                {
                    const GLfloat* vertex = v + (corner + first) % corners * VERTEX_FLOATS;
                    s.recordTriangles.insert(s.recordTriangles.end(), vertex, vertex + 3);
                    s.recordAlphas.push_back(vertex[6]);
                    const GLfloat* st = vertex + 7;
                    const GLfloat q = st[3] != 0.0f ? st[3] : 1.0f;
                    if (coordinatesFedBack)
                        s.recordCoordinates.insert(s.recordCoordinates.end(), {st[0] / q, st[1] / q});
                }
            i += corners * VERTEX_FLOATS;
        }
        else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                 token == GL_COPY_PIXEL_TOKEN)
            i += VERTEX_FLOATS;
        else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN)
            i += 2 * VERTEX_FLOATS;
        else if (token == GL_PASS_THROUGH_TOKEN)
            i += 1;
        else
            break;
    }
}

void Device9::BeginDrawRecord()
{
    if (_s->records && _s->recordQuery)
        glBeginQuery(GL_SAMPLES_PASSED, _s->recordQuery);
}

void Device9::EndDrawRecord(uint32_t mode, uint32_t count)
{
    State& s = *_s;
    if (!s.records || !s.recordQuery)
        return;
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint pixels = 0;
    glGetQueryObjectuiv(s.recordQuery, GL_QUERY_RESULT, &pixels);
    DrawRecord record = RecordTarget();
    record.mode = mode;
    record.count = count;
    record.blend = s.renderStates[D3DRS_ALPHABLENDENABLE] != 0;
    record.srcBlend = s.renderStates[D3DRS_SRCBLEND];
    record.destBlend = s.renderStates[D3DRS_DESTBLEND];
    record.depthTest = s.depthSurface && s.renderStates[D3DRS_ZENABLE];
    record.depthWrite = record.depthTest && s.renderStates[D3DRS_ZWRITEENABLE];
    record.alphaTest = s.renderStates[D3DRS_ALPHATESTENABLE] != 0;
    record.textured = s.textures[0] != nullptr;
    record.program = _vertexShader != nullptr || _pixelShader != nullptr;
    record.pixels = pixels;
    record.fromBuffer = s.recordFromBuffer;
    record.vertices = s.recordVertices;
    record.skinned = _vertexShader && _vertexShader->_bones;
    record.triangles.swap(s.recordTriangles);
    s.recordTriangles.clear();
    record.coordinates.swap(s.recordCoordinates);
    s.recordCoordinates.clear();
    record.alphas.swap(s.recordAlphas);
    s.recordAlphas.clear();
    // The units the pixels read: a pixel program's samplers (a unit without a texture reads white),
    // or the fixed-function stages up to the first disabled one.
    int units = 0;
    if (_pixelShader)
    {
        for (const ShaderConstant9& c : _pixelShader->_constants)
            if (c.isSampler)
                units = std::max(units, std::min(c.registerIndex + 1, int(MAX_STAGES)));
    }
    else
        while (units < MAX_STAGES && s.stages[units][D3DTSS_COLOROP] != D3DTOP_DISABLE)
            ++units;
    std::vector<bool> read(size_t(units), !_pixelShader);
    if (_pixelShader)
        for (const ShaderConstant9& c : _pixelShader->_constants)
            if (c.isSampler && c.registerIndex < units)
                read[size_t(c.registerIndex)] = true;
    for (int st = 0; st < units; ++st)
    {
        DrawRecord::Stage stage;
        if (read[size_t(st)])
        {
            const Texture9* texture = s.textures[st] && s.textures[st]->GetGLName() ? s.textures[st] : nullptr;
            const uint32_t* samp = s.samplers[st];
            const FormatEntry* format = texture ? FindFormat(texture->GetFormat()) : nullptr;
            stage.target = TargetOf(texture);
            stage.width = texture ? texture->GetWidth(0) : 1;
            stage.height = texture ? texture->GetHeight(0) : 1;
            stage.depth = texture && texture->GetType() == Texture9::Type::Volume ? texture->GetDepth() : 1;
            stage.levels = texture ? texture->GetLevelCount() : 1;
            stage.internalFormat = format ? uint32_t(format->internalFormat) : uint32_t(GL_RGBA8);
            const bool point = st == 0 && s.stage0Point;
            stage.minFilter = uint32_t(point ? GL_NEAREST : MinFilterOf(texture, samp));
            stage.magFilter = uint32_t(point ? GL_NEAREST : MagFilterOf(samp));
            stage.wrapS = uint32_t(WrapOf(samp[D3DSAMP_ADDRESSU]));
            stage.wrapT = uint32_t(WrapOf(samp[D3DSAMP_ADDRESSV]));
            if (!_pixelShader)
                RecordTextureEnvironment(st, stage);
        }
        record.stages.push_back(stage);
    }
    record.fog = !_pixelShader && s.renderStates[D3DRS_FOGENABLE] != 0;
    if (_pixelShader)
        record.pixelProgram = _pixelShader->_code;
    if (_vertexShader)
        record.vertexProgram = _vertexShader->_code;
    if (record.alphaTest && !record.stages.empty() && record.stages[0].target == GL_TEXTURE_2D &&
        record.stages[0].internalFormat == uint32_t(GL_RGBA8))
        RecordAlphaRuns(record);
    if (record.alphaTest)
    {
        record.alphaFunc = s.renderStates[D3DRS_ALPHAFUNC];
        record.alphaRef = s.renderStates[D3DRS_ALPHAREF] & 0xFF;
    }
    s.records->push_back(std::move(record));
}

void Device9::RecordAlphaRuns(DrawRecord& record) const
{
    const uint32_t* rs = _s->renderStates;
    GLint active = GL_TEXTURE0, packAlignment = 4;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glActiveTexture(GL_TEXTURE0);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> alpha(size_t(std::max(0, width)) * size_t(std::max(0, height)));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!alpha.empty())
        glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glActiveTexture(GLenum(active));
    const uint32_t reference = rs[D3DRS_ALPHAREF] & 0xFF;
    auto passes = [&](uint32_t a)
    {
        switch (rs[D3DRS_ALPHAFUNC])
        {
        case D3DCMP_NEVER:
            return false;
        case D3DCMP_LESS:
            return a < reference;
        case D3DCMP_EQUAL:
            return a == reference;
        case D3DCMP_LESSEQUAL:
            return a <= reference;
        case D3DCMP_GREATER:
            return a > reference;
        case D3DCMP_NOTEQUAL:
            return a != reference;
        case D3DCMP_GREATEREQUAL:
            return a >= reference;
        default:
            return true;
        }
    };
    std::vector<uint32_t>& runs = record.alphaRuns;
    runs.assign(1, 0);
    bool passing = false;
    std::vector<uint32_t>& texels = record.alphaTexels;
    texels.clear();
    for (uint8_t a : alpha)
    {
        if (passes(a) != passing)
        {
            passing = !passing;
            runs.push_back(0);
        }
        ++runs.back();
        if (texels.empty() || texels.back() != a)
            texels.insert(texels.end(), {0u, uint32_t(a)});
        ++texels[texels.size() - 2];
    }
}

uint32_t Device9::RecordCoordinateProgram() const
{
    const State& s = *_s;
    // Fixed-function pixels read gl_TexCoord[0] as the vertex program wrote it.
    if (!_pixelShader)
        return 0;
    std::string sampler;
    for (const ShaderConstant9& c : _pixelShader->_constants)
        if (c.isSampler && c.registerIndex == 0)
            sampler = c.name;
    std::smatch read;
    const std::regex reading(R"(texture2D\s*\(\s*)" + sampler + R"(\s*,\s*(\w+)\s*(\[\s*0\s*\])?\s*(\.xy|\.st)?\s*\))");
    if (sampler.empty() || !std::regex_search(_pixelShader->_code, read, reading) || !s.currentProgram ||
        s.currentProgram == ~0u)
        return ~0u;
    const std::string name = read[1];
    if (name == "gl_TexCoord")
        return read[2].matched ? 0 : ~0u;
    std::smatch declared;
    const std::regex declaring(R"(varying\s+(vec2|vec4)\s+)" + name + R"(\s*;)");
    if (!std::regex_search(_vertexShader->_code, declared, declaring) || (declared[1] == "vec4" && !read[3].matched))
        return ~0u;
    // The draw's program, writing the varying into gl_TexCoord[0] as well once its own main is done.
    std::string code = _vertexShader->_code;
    const std::string call = "    brine_main();\n";
    const size_t at = code.rfind(call);
    if (at == std::string::npos)
        return ~0u;
    code.insert(at + call.size(),
                "    gl_TexCoord[0] = vec4(" + name + (declared[1] == "vec4" ? ".xy" : "") + ", 0.0, 1.0);\n");
    const GLuint shader = CompileGL(code, ShaderStage9::Vertex, nullptr);
    if (!shader)
        return ~0u;
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    // Each attribute where the draw's program reads it.
    GLint attributes = 0;
    glGetProgramiv(s.currentProgram, GL_ACTIVE_ATTRIBUTES, &attributes);
    for (GLint a = 0; a < attributes; ++a)
    {
        char attribute[256];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(s.currentProgram, GLuint(a), sizeof attribute, nullptr, &size, &type, attribute);
        const GLint location = glGetAttribLocation(s.currentProgram, attribute);
        if (location >= 0 && std::strncmp(attribute, "gl_", 3) != 0)
            glBindAttribLocation(program, GLuint(location), attribute);
    }
    glLinkProgram(program);
    glDeleteShader(shader);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        glDeleteProgram(program);
        return ~0u;
    }
    return program;
}

void Device9::RecordTextureEnvironment(int unit, DrawRecord::Stage& stage) const
{
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    const GLenum names[] = {GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,    GL_COMBINE_ALPHA,  GL_SRC0_RGB,       GL_SRC1_RGB,
                            GL_SRC2_RGB,         GL_OPERAND0_RGB,   GL_OPERAND1_RGB,   GL_OPERAND2_RGB,   GL_SRC0_ALPHA,
                            GL_SRC1_ALPHA,       GL_SRC2_ALPHA,     GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA};
    static_assert(sizeof names / sizeof names[0] + 3 == DrawRecord::Stage::COMBINE_FIELDS, "every field recorded");
    int field = 0;
    for (GLenum name : names)
    {
        GLint value = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
        stage.combine[field++] = uint32_t(value);
    }
    for (GLenum name : {GL_RGB_SCALE, GL_ALPHA_SCALE})
    {
        GLfloat value = 1.0f;
        glGetTexEnvfv(GL_TEXTURE_ENV, name, &value);
        stage.combine[field++] = uint32_t(std::lround(value));
    }
    stage.combine[field] = _s->renderStates[D3DRS_TEXTUREFACTOR];
    glActiveTexture(GLenum(active));
}

void Device9::ClearDepthRect(const RECT9& rect)
{
    FlushBatch();
    BindFramebuffer();
    const Surface9* target = _s->renderTarget ? _s->renderTarget : _s->backBuffer;
    const RECT9 r = Intersect(rect, RECT9{0, 0, int(target->_width), int(target->_height)});
    if (IsEmpty(r))
        return;
    const bool isWhole = r.left == 0 && r.top == 0 && r.right == int(target->_width) && r.bottom == int(target->_height);
    if (!isWhole)
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(r.left), _s->drawsToWindow ? GLint(_backHeight) - GLint(r.bottom) : GLint(r.top),
                  GLsizei(r.right - r.left), GLsizei(r.bottom - r.top));
    }
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (_s->records)
    {
        DrawRecord record = RecordTarget();
        record.isClear = true;
        record.clearFlags = D3DCLEAR_ZBUFFER;
        record.clearX = r.left;
        record.clearY = _s->drawsToWindow ? int(_backHeight) - r.bottom : r.top;
        record.clearWidth = r.right - r.left;
        record.clearHeight = r.bottom - r.top;
        record.pixels = uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top);
        _s->records->push_back(record);
    }
    glDisable(GL_SCISSOR_TEST);
    ApplyRenderState(D3DRS_ZWRITEENABLE);
    ++_s->depthClearCount;
}

void Device9::ResolvePendingClears(const RECT9& area, const RECT9& keep)
{
    Surface9* depth = _s->depthSurface;
    if (!depth)
        return;
    std::vector<RECT9>& pending = depth->_pendingClears;
    if (pending.empty())
        return;
    // Clearing leaves the rest apart from the area; keeping some inside the area does not.
    const bool isWhole = IsEmpty(area);
    const bool isApart = !isWhole && IsEmpty(keep);
    if (isApart && Contains(depth->_apartFromPending, area))
        return;
    for (size_t i = 0; i < pending.size();)
    {
        const bool meets = isWhole || !IsEmpty(Intersect(pending[i], area));
        if (!meets || (!IsEmpty(keep) && Contains(keep, pending[i])))
        {
            ++i;
            continue;
        }
        const RECT9 rect = pending[i];
        pending.erase(pending.begin() + long(i));
        ClearDepthRect(rect);
    }
    if (isApart)
        depth->_apartFromPending = area;
}

void Device9::MarkDepthWritten(const uint8_t* base, uint32_t count, uint32_t stride, VertexBuffer9* buffer,
                               uint32_t offset)
{
    State& s = *_s;
    Surface9* depth = s.depthSurface;
    if (!depth || !s.depthTracking || !s.renderStates[D3DRS_ZENABLE] || !count ||
        (!s.renderStates[D3DRS_ZWRITEENABLE] && depth->_pendingClears.empty()))
        return;
    const D3DVIEWPORT9& vp = s.viewport;
    const RECT9 viewport{int(vp.X), int(vp.Y), int(vp.X + vp.Width), int(vp.Y + vp.Height)};
    VertexBounds9 local;
    VertexBounds9* bounds = &local;
    if (buffer)
    {
        bounds = &buffer->_bounds;
        if (bounds->revision != buffer->_revision || bounds->offset != offset || bounds->stride != stride ||
            bounds->fvf != s.fvf || bounds->count != count)
        {
            BuildBounds(base, count, stride, s.fvf, *bounds);
            bounds->revision = buffer->_revision;
            bounds->offset = offset;
            bounds->stride = stride;
            bounds->fvf = s.fvf;
            bounds->count = count;
        }
    }
    else
        BuildBounds(base, count, stride, s.fvf, local);

    // Unless the vertices' screen area is known, the draw may have reached the whole viewport.
    RECT9 area = viewport;
    ScreenBounds screen;
    if (!_vertexShader && bounds->hasBox)
    {
        const D3DMATRIX9 m = WorldViewProjection();
        if (screen.AddBox(bounds->box, m.m, vp))
            area = Intersect(viewport, screen.Rect());
    }
    else if (_vertexShader && _vertexShader->_modelViewProj && bounds->hasBox)
    {
        // A program that places the stored positions by one matrix: the box under it.
        if (screen.AddBox(bounds->box, s.vsConstants[_vertexShader->_modelViewProj->registerIndex], vp))
            area = Intersect(viewport, screen.Rect());
    }
    else if (_vertexShader && bounds->isSkinnable)
    {
        // A skinning program as the models' own: four bones a vertex, each bone three rows of
        // "mBonesArray" taking the position to world space, then "mViewProj" to clip space.
        const ShaderConstant9* bones = _vertexShader->_bones;
        const ShaderConstant9* viewProj = _vertexShader->_viewProj;
        if (bones && viewProj && bones->columns == 4 && viewProj->columns == 16 &&
            size_t(bones->registerCount) * 2 >= bounds->boneBoxes.size() &&
            bones->registerIndex + bones->registerCount <= MAX_CONSTANTS &&
            viewProj->registerIndex + 4 <= MAX_CONSTANTS)
        {
            const float* m = s.vsConstants[viewProj->registerIndex];
            bool known = true;
            for (size_t b = 0; known && b < bounds->boneBoxes.size(); b += 6)
            {
                const float* box = &bounds->boneBoxes[b];
                if (box[0] > box[3])
                    continue;
                // The bone's rows and then the matrix as one (row-vector) matrix, for the box.
                const float* rows = s.vsConstants[bones->registerIndex + int(b / 6) * 3];
                float boneToClip[16];
                for (int col = 0; col < 4; ++col)
                {
                    for (int k = 0; k < 4; ++k)
                        boneToClip[k * 4 + col] =
                            rows[k] * m[col] + rows[4 + k] * m[4 + col] + rows[8 + k] * m[8 + col];
                    boneToClip[12 + col] += m[12 + col];
                }
                known = screen.AddBox(box, boneToClip, vp);
            }
            if (known)
                area = Intersect(viewport, screen.Rect());
        }
    }
    area = Intersect(area, RECT9{0, 0, int(depth->_width), int(depth->_height)});
    if (IsEmpty(area))
        return;
    ResolvePendingClears(area, RECT9{});
    if (s.renderStates[D3DRS_ZWRITEENABLE])
        depth->_written = Union(depth->_written, area);
}

// ---- drawing

HRESULT9 Device9::SetFVF(uint32_t fvf)
{
    _s->fvf = fvf;
    return D3D_OK;
}

HRESULT9 Device9::SetStreamSource(uint32_t stream, VertexBuffer9* buffer, uint32_t offset, uint32_t stride)
{
    if (stream != 0)
        return buffer ? D3DERR_INVALIDCALL : D3D_OK;
    _s->stream = buffer;
    _s->streamOffset = offset;
    _s->streamStride = stride;
    return D3D_OK;
}

HRESULT9 Device9::SetIndices(IndexBuffer9* buffer)
{
    _s->indices = buffer;
    return D3D_OK;
}

D3DMATRIX9 Device9::WorldViewProjection() const
{
    State& s = *_s;
    if (!s.isViewProjectionKnown)
    {
        s.viewProjection = Multiply(s.transforms[D3DTS_VIEW], s.transforms[D3DTS_PROJECTION]);
        s.isViewProjectionKnown = true;
    }
    return Multiply(s.transforms[D3DTS_WORLD], s.viewProjection);
}

bool Device9::IsTexelExact(const uint8_t* base, uint32_t count, uint32_t stride) const
{
    const State& s = *_s;
    // A sprite's quad or a few triangles: the check costs less than the pixels it saves.
    constexpr uint32_t MOST_VERTICES = 64;
    if (!s.exactTexelSampling || _vertexShader || _pixelShader || !base || count < 3 || count > MOST_VERTICES)
        return false;
    const uint32_t fvf = s.fvf;
    if ((fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || TexCount(fvf) < 1)
        return false;
    const FvfLayout layout = LayoutOf(fvf);
    if (layout.tex < 0 || stride < layout.size)
        return false;
    const uint32_t* tss = s.stages[0];
    if (tss[D3DTSS_COLOROP] == D3DTOP_DISABLE || s.stages[1][D3DTSS_COLOROP] != D3DTOP_DISABLE ||
        tss[D3DTSS_TEXCOORDINDEX] != 0)
        return false;
    // The stage's matrix takes 2D coordinates as (u, v, 1, 0) to the two it keeps, unprojected.
    D3DMATRIX9 coordinates{};
    coordinates.m[0] = coordinates.m[5] = 1.0f;
    if (tss[D3DTSS_TEXTURETRANSFORMFLAGS] == D3DTTFF_COUNT2)
        GetTransform(D3DTS_TEXTURE0, &coordinates);
    else if (tss[D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_DISABLE)
        return false;
    const Texture9* texture = s.textures[0];
    if (!texture || !texture->GetGLName() || texture->GetType() != Texture9::Type::Texture2D)
        return false;
    const uint32_t* samp = s.samplers[0];
    if (MinFilterOf(texture, samp) != GL_LINEAR || MagFilterOf(samp) != GL_LINEAR)
        return false;
    const D3DMATRIX9 m = WorldViewProjection();
    const D3DVIEWPORT9& vp = s.viewport;
    const float width = float(texture->GetWidth(0)), height = float(texture->GetHeight(0));
    // Bilinear weights under 1/512 of a texel round away in 8 bits; the placement's own rounding
    // stays far below this.
    constexpr float TOLERANCE = 1.0f / 1024.0f;
    float x[MOST_VERTICES], y[MOST_VERTICES], u[MOST_VERTICES], v[MOST_VERTICES];
    float w0 = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        float p[3], t[2];
        std::memcpy(p, base + size_t(i) * stride, sizeof p);
        std::memcpy(t, base + size_t(i) * stride + layout.tex, sizeof t);
        const float cx = p[0] * m.m[0] + p[1] * m.m[4] + p[2] * m.m[8] + m.m[12];
        const float cy = p[0] * m.m[1] + p[1] * m.m[5] + p[2] * m.m[9] + m.m[13];
        const float cw = p[0] * m.m[3] + p[1] * m.m[7] + p[2] * m.m[11] + m.m[15];
        if (i == 0)
            w0 = cw;
        // Texture coordinates run linearly across the screen only where every vertex has one w.
        if (!(cw > 1e-6f) || std::fabs(cw - w0) > 1e-6f * w0)
            return false;
        // D3D's pixel coordinates: pixel centres at whole numbers.
        x[i] = float(vp.X) + (cx / cw + 1.0f) * 0.5f * float(vp.Width);
        y[i] = float(vp.Y) + (1.0f - cy / cw) * 0.5f * float(vp.Height);
        const float* c = coordinates.m;
        u[i] = (t[0] * c[0] + t[1] * c[4] + c[8]) * width;
        v[i] = (t[0] * c[1] + t[1] * c[5] + c[9]) * height;
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(u[i]) || !std::isfinite(v[i]))
            return false;
    }
    // Texel coordinate = offset +- pixel coordinate at every vertex (so everywhere between them),
    // with each pixel centre on a texel's centre: offset - 1/2 whole.
    const auto fits = [&](const float* screen, const float* texel)
    {
        for (const float sign : {1.0f, -1.0f})
        {
            const float offset = texel[0] - sign * screen[0];
            bool fit = true;
            for (uint32_t i = 1; fit && i < count; ++i)
                fit = std::fabs(texel[i] - sign * screen[i] - offset) <= TOLERANCE;
            if (fit)
                return std::fabs(offset - 0.5f - std::round(offset - 0.5f)) <= TOLERANCE;
        }
        return false;
    };
    return fits(x, u) && fits(y, v);
}

bool Device9::ExpectWindowCover()
{
    State& s = *_s;
    if (s.depthSurface && s.renderStates[D3DRS_ZENABLE] && s.renderStates[D3DRS_ZWRITEENABLE])
        return false;
    s.isCoverExpected = true;
    return true;
}

int Device9::TakeBrokenWindowCovers(std::string* reason)
{
    State& s = *_s;
    const int broken = s.brokenCovers;
    if (reason)
        *reason = s.brokenCoverReason;
    s.brokenCovers = 0;
    s.brokenCoverReason.clear();
    return broken;
}

void Device9::JudgeWindowCover(PrimitiveType9 type, const uint8_t* base, uint32_t count, uint32_t stride)
{
    State& s = *_s;
    if (!s.isCoverExpected)
        return;
    s.isCoverExpected = false;
    if (const char* fault = base ? WindowCoverFault(type, base, count, stride) : "not a drawn strip of vertices")
    {
        ++s.brokenCovers;
        s.brokenCoverReason = fault;
    }
}

const char* Device9::WindowCoverFault(PrimitiveType9 type, const uint8_t* base, uint32_t count, uint32_t stride) const
{
    const State& s = *_s;
    const Surface9* target = s.renderTarget ? s.renderTarget : s.backBuffer;
    if (target != s.backBuffer)
        return "drawn into another target";
    const D3DVIEWPORT9& vp = s.viewport;
    if (vp.X != 0 || vp.Y != 0 || vp.Width != _backWidth || vp.Height != _backHeight)
        return "not under the full viewport";
    if (s.renderStates[D3DRS_ALPHABLENDENABLE])
        return "blended";
    if (s.renderStates[D3DRS_ALPHATESTENABLE])
        return "alpha tested";
    if (s.depthSurface && s.renderStates[D3DRS_ZENABLE])
        return "depth tested";
    if ((s.renderStates[D3DRS_COLORWRITEENABLE] & 0xF) != 0xF)
        return "not every colour channel written";
    if (s.renderStates[D3DRS_CLIPPLANEENABLE])
        return "clipped by a plane";
    if (s.renderStates[D3DRS_CULLMODE] != D3DCULL_NONE)
        return "culled";
    if (_vertexShader || _pixelShader)
        return "drawn by a program";
    if (type != D3DPT_TRIANGLESTRIP || count != 4 || (s.fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ ||
        stride < 3 * sizeof(float))
        return "not one strip of two triangles";
    // The corners in D3D's pixel coordinates (pixel centres at whole numbers): a strip covers its
    // rectangle when its first and last vertices are opposite corners, and so the other two.
    const D3DMATRIX9 m = WorldViewProjection();
    float x[4], y[4];
    for (uint32_t i = 0; i < 4; ++i)
    {
        float p[3];
        std::memcpy(p, base + size_t(i) * stride, sizeof p);
        const float cx = p[0] * m.m[0] + p[1] * m.m[4] + p[2] * m.m[8] + m.m[12];
        const float cy = p[0] * m.m[1] + p[1] * m.m[5] + p[2] * m.m[9] + m.m[13];
        const float cz = p[0] * m.m[2] + p[1] * m.m[6] + p[2] * m.m[10] + m.m[14];
        const float cw = p[0] * m.m[3] + p[1] * m.m[7] + p[2] * m.m[11] + m.m[15];
        if (!(cw > 1e-6f) || !(cz >= 0.0f && cz <= cw))
            return "a corner outside the depth range";
        x[i] = float(vp.X) + (cx / cw + 1.0f) * 0.5f * float(vp.Width);
        y[i] = float(vp.Y) + (1.0f - cy / cw) * 0.5f * float(vp.Height);
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            return "a corner outside the depth range";
    }
    constexpr float SAME = 1.0f / 1024.0f;
    const auto same = [&](float a, float b) { return std::fabs(a - b) <= SAME; };
    const bool isRectangle = (same(x[0], x[1]) && same(x[2], x[3]) && same(y[0], y[2]) && same(y[1], y[3])) ||
                             (same(y[0], y[1]) && same(y[2], y[3]) && same(x[0], x[2]) && same(x[1], x[3]));
    if (!isRectangle)
        return "not an upright rectangle";
    // Clear of the pixel centres on every side, by more than the corners' spread.
    constexpr float MARGIN = 1.0f / 16.0f;
    const float left = std::max(std::min(x[0], x[3]), std::min(x[1], x[2]));
    const float right = std::min(std::max(x[0], x[3]), std::max(x[1], x[2]));
    const float top = std::max(std::min(y[0], y[3]), std::min(y[1], y[2]));
    const float bottom = std::min(std::max(y[0], y[3]), std::max(y[1], y[2]));
    if (left > -MARGIN || top > -MARGIN || right < float(vp.Width) - 1.0f + MARGIN ||
        bottom < float(vp.Height) - 1.0f + MARGIN)
        return "some pixel centres left uncovered";
    return nullptr;
}

void Device9::SetExactTexelSampling(bool on)
{
    _s->exactTexelSampling = on;
}

void Device9::PrepareDraw(uint32_t fvf, bool pointSampled)
{
    // A texture changed by an upload context is bound anew, so that this context sees its pixels.
    if (_hasSharedChanges.load(std::memory_order_relaxed) && _hasSharedChanges.exchange(false))
        _s->stagesDirty = true;
    BindFramebuffer();
    if (_s->transformsDirty || _s->lightsDirty || _s->materialDirty)
        ApplyTransforms();
    if (_s->stagesDirty)
        ApplyStages(fvf);
    if (pointSampled != _s->stage0Point)
    {
        // Stage 0's texture is the one ApplyStages bound (a new one makes the stages dirty).
        const uint32_t* samp = _s->samplers[0];
        glActiveTexture(GL_TEXTURE0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        pointSampled ? GL_NEAREST : MinFilterOf(_s->textures[0], samp));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, pointSampled ? GL_NEAREST : MagFilterOf(samp));
        _s->stage0Point = pointSampled;
    }
    ApplyProgram();
    // D3D takes the diffuse material from the vertex colour when the vertices have one.
    const int colorMaterial = (fvf & D3DFVF_DIFFUSE) && _s->renderStates[D3DRS_LIGHTING] ? 1 : 0;
    if (colorMaterial != _s->colorMaterial)
    {
        if (colorMaterial)
        {
            glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
            glEnable(GL_COLOR_MATERIAL);
        }
        else
            glDisable(GL_COLOR_MATERIAL);
        _s->colorMaterial = colorMaterial;
    }
}

void Device9::SetupArrays(uint32_t fvf, const uint8_t* base, uint32_t stride, uint32_t buffer)
{
    // The arrays of the last draw serve again when nothing they depend on changed: the meshes of a
    // model drawn from one buffer set them up once.
    State::Arrays key;
    key.isValid = true;
    key.fvf = fvf;
    key.stride = stride;
    key.base = base;
    key.buffer = buffer;
    key.programTexCoords = _vertexShader != nullptr;
    key.units = std::max(_s->boundUnits, 1);
    for (int st = 0; st < MAX_STAGES; ++st)
        key.texCoordIndex[st] = _s->stages[st][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
    const State::Arrays& last = _s->arrays;
    if (last.isValid && last.fvf == key.fvf && last.stride == key.stride && last.base == key.base &&
        last.buffer == key.buffer && last.programTexCoords == key.programTexCoords && last.units == key.units &&
        std::equal(std::begin(last.texCoordIndex), std::end(last.texCoordIndex), std::begin(key.texCoordIndex)))
        return;
    _s->arrays = key;
    FvfLayout layout = LayoutOf(fvf);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, GLsizei(stride), base);
    if (layout.normal >= 0)
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, GLsizei(stride), base + layout.normal);
    }
    else
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        glNormal3f(0.0f, 0.0f, 0.0f);
    }
    if (layout.diffuse >= 0)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(stride), base + layout.diffuse);
    }
    else
    {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (layout.weights >= 0)
    {
        glEnableVertexAttribArray(BLEND_WEIGHTS_ATTRIBUTE);
        glVertexAttribPointer(BLEND_WEIGHTS_ATTRIBUTE, layout.weightCount, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              base + layout.weights);
    }
    else
    {
        glDisableVertexAttribArray(BLEND_WEIGHTS_ATTRIBUTE);
        glVertexAttrib4f(BLEND_WEIGHTS_ATTRIBUTE, 1.0f, 0.0f, 0.0f, 0.0f);
    }
    if (layout.blendIndices >= 0)
    {
        // UBYTE4: four bytes in memory order, read as the integers 0..255.
        glEnableVertexAttribArray(BLEND_INDICES_ATTRIBUTE);
        glVertexAttribPointer(BLEND_INDICES_ATTRIBUTE, 4, GL_UNSIGNED_BYTE, GL_FALSE, GLsizei(stride),
                              base + layout.blendIndices);
    }
    else
    {
        glDisableVertexAttribArray(BLEND_INDICES_ATTRIBUTE);
        glVertexAttrib4f(BLEND_INDICES_ATTRIBUTE, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    uint32_t sets = TexCount(fvf);
    for (int st = 0; st < MAX_STAGES; ++st)
    {
        glClientActiveTexture(GLenum(GL_TEXTURE0 + st));
        uint32_t index = _s->stages[st][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        if (_vertexShader && uint32_t(st) < sets)
            index = uint32_t(st);
        if (index < sets && st < std::max(_s->boundUnits, 1))
        {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, GLsizei(stride), base + layout.tex + 8 * index);
        }
        else
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
}

HRESULT9 Device9::DrawPrimitiveUP(PrimitiveType9 type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    FlushBatch();
    const PrimitiveEntry* p = FindPrimitive(type);
    if (!p || !vertices || !primitiveCount)
        return p ? D3D_OK : D3DERR_INVALIDCALL;
    const uint32_t count = p->perPrimitive * primitiveCount + p->extra;
    JudgeWindowCover(type, static_cast<const uint8_t*>(vertices), count, stride);
    PrepareDraw(_s->fvf, IsTexelExact(static_cast<const uint8_t*>(vertices), count, stride));
    MarkDepthWritten(static_cast<const uint8_t*>(vertices), count, stride, nullptr, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    SetupArrays(_s->fvf, static_cast<const uint8_t*>(vertices), stride, 0);
    if (_s->records)
        RecordGeometry(count, false, [&] { glDrawArrays(p->mode, 0, GLsizei(count)); });
    BeginDrawRecord();
    glDrawArrays(p->mode, 0, GLsizei(count));
    EndDrawRecord(p->mode, count);
    CountDraw();
    return D3D_OK;
}

HRESULT9 Device9::DrawIndexedPrimitiveUP(PrimitiveType9 type, uint32_t, uint32_t, uint32_t primitiveCount,
                                         const void* indices, Format9 indexFormat, const void* vertices,
                                         uint32_t stride)
{
    FlushBatch();
    const PrimitiveEntry* p = FindPrimitive(type);
    if (!p || !vertices || !indices)
        return D3DERR_INVALIDCALL;
    if (!primitiveCount)
        return D3D_OK;
    JudgeWindowCover(type, nullptr, 0, 0);
    PrepareDraw(_s->fvf);
    const uint32_t count = p->perPrimitive * primitiveCount + p->extra;
    if (_s->depthSurface && _s->renderStates[D3DRS_ZENABLE])
    {
        // The vertices the indices reach.
        uint32_t highest = 0;
        for (uint32_t i = 0; i < count; ++i)
            highest = std::max(highest, indexFormat == D3DFMT_INDEX32 ? static_cast<const uint32_t*>(indices)[i]
                                                                     : static_cast<const uint16_t*>(indices)[i]);
        MarkDepthWritten(static_cast<const uint8_t*>(vertices), highest + 1, stride, nullptr, 0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    SetupArrays(_s->fvf, static_cast<const uint8_t*>(vertices), stride, 0);
    const auto draw = [&]
    {
        glDrawElements(p->mode, GLsizei(count), indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                       indices);
    };
    if (_s->records)
        RecordGeometry(count, false, draw, indices, indexFormat == D3DFMT_INDEX32 ? 4 : 2);
    BeginDrawRecord();
    draw();
    EndDrawRecord(p->mode, count);
    CountDraw();
    return D3D_OK;
}

HRESULT9 Device9::DrawPrimitive(PrimitiveType9 type, uint32_t startVertex, uint32_t primitiveCount)
{
    FlushBatch();
    const PrimitiveEntry* p = FindPrimitive(type);
    if (!p || !_s->stream || !_s->streamStride)
        return D3DERR_INVALIDCALL;
    uint32_t count = p->perPrimitive * primitiveCount + p->extra;
    if (!primitiveCount)
        return D3D_OK;
    if (_s->streamOffset + uint64_t(startVertex + count) * _s->streamStride > _s->stream->GetLength())
        return D3DERR_INVALIDCALL;
    JudgeWindowCover(type, nullptr, 0, 0);
    PrepareDraw(_s->fvf);
    {
        const uint32_t first = _s->streamOffset + startVertex * _s->streamStride;
        MarkDepthWritten(_s->stream->_memory.data() + first, count, _s->streamStride, _s->stream, first);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _s->stream->_name);
    SetupArrays(_s->fvf, reinterpret_cast<const uint8_t*>(uintptr_t(_s->streamOffset)), _s->streamStride,
                _s->stream->_name);
    if (_s->records)
        RecordGeometry(count, true, [&] { glDrawArrays(p->mode, GLint(startVertex), GLsizei(count)); });
    BeginDrawRecord();
    glDrawArrays(p->mode, GLint(startVertex), GLsizei(count));
    EndDrawRecord(p->mode, count);
    CountDraw();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return D3D_OK;
}

HRESULT9 Device9::DrawIndexedPrimitive(PrimitiveType9 type, int baseVertex, uint32_t, uint32_t vertexCount,
                                       uint32_t startIndex, uint32_t primitiveCount)
{
    const PrimitiveEntry* p = FindPrimitive(type);
    if (!p || !_s->stream || !_s->indices || !_s->streamStride)
        return D3DERR_INVALIDCALL;
    if (!primitiveCount)
        return D3D_OK;
    uint32_t count = p->perPrimitive * primitiveCount + p->extra;
    uint32_t indexSize = _s->indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
    if (uint64_t(startIndex + count) * indexSize > _s->indices->GetLength() || baseVertex < 0)
        return D3DERR_INVALIDCALL;
    (void)vertexCount;
    const uint64_t first = _s->streamOffset + uint64_t(baseVertex) * _s->streamStride;
    const uint64_t length = _s->stream->GetLength();
    if (first >= length)
        return D3DERR_INVALIDCALL;
    // Every vertex from the base to the end of the buffer: the indices reach no further.
    MarkDepthWritten(_s->stream->_memory.data() + first, uint32_t((length - first) / _s->streamStride),
                     _s->streamStride, _s->stream, uint32_t(first));
    // No index reaches past the buffer's end.
    if (first + (uint64_t(_s->indices->HighestIndex(startIndex, count)) + 1) * _s->streamStride > length)
        return D3DERR_INVALIDCALL;
    JudgeWindowCover(type, nullptr, 0, 0);
    if (AppendToBatch(_s->stream, uint32_t(first), _s->indices, startIndex, count, type))
        return D3D_OK;
    FlushBatch();
    PrepareDraw(_s->fvf);
    glBindBuffer(GL_ARRAY_BUFFER, _s->stream->_name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _s->indices->_name);
    SetupArrays(_s->fvf,
                reinterpret_cast<const uint8_t*>(uintptr_t(_s->streamOffset + uint32_t(baseVertex) * _s->streamStride)),
                _s->streamStride, _s->stream->_name);
    const auto draw = [&]
    {
        glDrawElements(p->mode, GLsizei(count), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(uintptr_t(startIndex * indexSize)));
    };
    if (_s->records)
        RecordGeometry(count, true, draw, _s->indices->_memory.data() + size_t(startIndex) * indexSize, indexSize);
    BeginDrawRecord();
    draw();
    EndDrawRecord(p->mode, count);
    CountDraw();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return D3D_OK;
}

} // namespace Platform
