#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Bench
{
class DrawRecorder;
}

// A Direct3D-9-shaped device over OpenGL 2.1 (compatibility profile): the subset of IDirect3DDevice9
// the render device uses, with D3D's numbers for states, formats and results, so that code above
// it keeps D3D's conventions (row-vector matrices, z 0..1, pixel centres on integers, row 0 of
// every surface at the top). One device per GL context; every call on the thread that made it,
// except object creation, locking and release between AcquireUploadContext and
// ReleaseUploadContext on a background thread.
namespace Platform
{

typedef int32_t HRESULT9;

constexpr HRESULT9 D3D_OK = 0;
constexpr HRESULT9 D3DERR_INVALIDCALL = int32_t(0x8876086C);
constexpr HRESULT9 D3DERR_DEVICELOST = int32_t(0x88760868);
constexpr HRESULT9 D3DERR_DEVICENOTRESET = int32_t(0x88760869);
constexpr HRESULT9 D3DERR_NOTAVAILABLE = int32_t(0x8876086A);
constexpr HRESULT9 D3DERR_OUTOFVIDEOMEMORY = int32_t(0x8876017C);
constexpr HRESULT9 D3DERR_WRONGTEXTUREFORMAT = int32_t(0x88760818);

// Render states (D3DRENDERSTATETYPE values).
enum RenderState9 : uint32_t
{
    D3DRS_ZENABLE = 7,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_FOGCOLOR = 34,
    D3DRS_FOGTABLEMODE = 35,
    D3DRS_FOGSTART = 36,
    D3DRS_FOGEND = 37,
    D3DRS_FOGDENSITY = 38,
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_FOGVERTEXMODE = 140,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_VERTEXBLEND = 151,
    D3DRS_CLIPPLANEENABLE = 152,
    D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,
    D3DRS_DESTBLENDALPHA = 208,
    D3DRS_MAX = 256
};

enum : uint32_t
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5,
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
    D3DFOG_NONE = 0,
    D3DFOG_EXP = 1,
    D3DFOG_EXP2 = 2,
    D3DFOG_LINEAR = 3,
    D3DVBF_DISABLE = 0,
    D3DVBF_3WEIGHTS = 3,
};

// Transform states.
enum TransformState9 : uint32_t
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_WORLD = 256,
};

constexpr uint32_t D3DTS_WORLDMATRIX(uint32_t index)
{
    return 256 + index;
}

// Texture stage states.
enum TextureStageState9 : uint32_t
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    D3DTSS_MAX = 33
};

enum : uint32_t
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_BLENDDIFFUSEALPHA = 12,
    D3DTOP_BLENDTEXTUREALPHA = 13,
    D3DTOP_BLENDFACTORALPHA = 14,
    D3DTA_DIFFUSE = 0,
    D3DTA_CURRENT = 1,
    D3DTA_TEXTURE = 2,
    D3DTA_TFACTOR = 3,
    D3DTA_COMPLEMENT = 0x10,
    D3DTA_ALPHAREPLICATE = 0x20,
    D3DTTFF_DISABLE = 0,
    D3DTTFF_COUNT2 = 2,
    D3DTTFF_COUNT3 = 3,
    D3DTTFF_PROJECTED = 256,
    D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000,
};

enum SamplerState9 : uint32_t
{
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    D3DSAMP_MAX = 14
};

enum : uint32_t
{
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_CLAMP = 3,
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
};

enum Format9 : uint32_t
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_A8B8G8R8 = 32,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_D16 = 80,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_DXT1 = 0x31545844,
    D3DFMT_DXT3 = 0x33545844,
    D3DFMT_DXT5 = 0x35545844,
};

enum Pool9 : uint32_t
{
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum : uint32_t
{
    D3DUSAGE_RENDERTARGET = 0x1,
    D3DUSAGE_WRITEONLY = 0x8,
    D3DUSAGE_SOFTWAREPROCESSING = 0x10,
    D3DUSAGE_DYNAMIC = 0x200,
    D3DLOCK_READONLY = 0x10,
    D3DLOCK_DISCARD = 0x2000,
    D3DCLEAR_TARGET = 0x1,
    D3DCLEAR_ZBUFFER = 0x2,
};

enum PrimitiveType9 : uint32_t
{
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits.
enum : uint32_t
{
    D3DFVF_XYZ = 0x002,
    D3DFVF_XYZB1 = 0x006,
    D3DFVF_XYZB3 = 0x00A,
    D3DFVF_XYZB4 = 0x00C,
    D3DFVF_XYZB5 = 0x00E,
    D3DFVF_POSITION_MASK = 0x400E,
    D3DFVF_NORMAL = 0x010,
    D3DFVF_DIFFUSE = 0x040,
    D3DFVF_SPECULAR = 0x080,
    D3DFVF_TEXCOUNT_MASK = 0xF00,
    D3DFVF_TEXCOUNT_SHIFT = 8,
    D3DFVF_LASTBETA_UBYTE4 = 0x1000,
};

enum LightType9 : uint32_t
{
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

struct D3DMATRIX9
{
    float m[16];
};

struct D3DVIEWPORT9
{
    uint32_t X = 0, Y = 0, Width = 0, Height = 0;
    float MinZ = 0.0f, MaxZ = 1.0f;
};

struct D3DCOLORVALUE9
{
    float r = 0, g = 0, b = 0, a = 0;
};

struct D3DVECTOR9
{
    float x = 0, y = 0, z = 0;
};

struct D3DLIGHT9
{
    uint32_t Type = 0;
    D3DCOLORVALUE9 Diffuse, Specular, Ambient;
    D3DVECTOR9 Position, Direction;
    float Range = 0, Falloff = 0, Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0, Theta = 0, Phi = 0;
};

struct D3DMATERIAL9
{
    D3DCOLORVALUE9 Diffuse, Ambient, Specular, Emissive;
    float Power = 0;
};

struct D3DLOCKED_RECT9
{
    int Pitch = 0;
    void* pBits = nullptr;
};

struct RECT9
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct D3DCAPS9
{
    uint32_t Caps2 = 0;
    uint32_t DevCaps = 0;
    uint32_t TextureCaps = 0;
    uint32_t MaxSimultaneousTextures = 0;
    uint32_t MaxUserClipPlanes = 0;
    uint32_t VertexShaderVersion = 0;
    uint32_t PixelShaderVersion = 0;
};

enum : uint32_t
{
    D3DCAPS2_DYNAMICTEXTURES = 0x20000000,
    D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000,
    D3DPTEXTURECAPS_POW2 = 0x2,
    D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100,
    D3DPTEXTURECAPS_CUBEMAP = 0x800,
    D3DPTEXTURECAPS_VOLUMEMAP = 0x2000,
};

struct D3DADAPTER_IDENTIFIER9
{
    std::string Driver;
    std::string Description;
    uint32_t DriverVersionHighPart = 0;
    uint32_t DriverVersionLowPart = 0;
};

class Device9;
struct FrameState9;

// Base of every device object. Release() frees it (from a background thread: at the device's next
// Present); the device frees what is left on destruction.
class Resource9
{
public:
    virtual ~Resource9();
    Resource9(const Resource9&) = delete;
    Resource9& operator=(const Resource9&) = delete;
    void Release();
    Pool9 GetPool() const { return _pool; }

protected:
    Resource9(Device9* device, Pool9 pool);
    friend class Device9;
    // The content's version (moves whenever the pixels or bytes change, from any thread) and a
    // number no other resource of the process had: what the frame's draw list compares between
    // frames. _frameUse: the frame whose draw list reads it (see Device9Frame.cpp).
    void Touch() { _version.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<uint32_t> _version{0};
    const uint64_t _uid;
    uint64_t _frameUse = 0;
    // Drops the GL objects; managed resources keep their memory copy and come back in Restore.
    virtual void DropGL() = 0;
    virtual void Restore() = 0;
    Device9* _device;
    Pool9 _pool;
};

class Texture9;

// A 2D surface: a level of a texture, a separate render or depth buffer, or plain memory.
class Surface9 final : public Resource9
{
public:
    ~Surface9() override;
    uint32_t GetWidth() const { return _width; }
    uint32_t GetHeight() const { return _height; }
    Format9 GetFormat() const { return _format; }
    // Samples of a multisampled colour or depth buffer; 0 for every other surface.
    uint32_t GetMultisampleType() const { return _samples; }
    // Render targets and memory surfaces only; rows top first, 32-bit BGRA for colour.
    HRESULT9 LockRect(D3DLOCKED_RECT9* locked, const RECT9* rect, uint32_t flags);
    HRESULT9 UnlockRect();

private:
    friend class Device9;
    friend class Texture9;
    enum class Kind
    {
        TextureLevel,
        ColorBuffer,
        DepthBuffer,
        Memory
    };
    Surface9(Device9* device, Kind kind, uint32_t width, uint32_t height, Format9 format, Pool9 pool,
             uint32_t samples = 0);
    void DropGL() override;
    void Restore() override;
    Kind _kind;
    uint32_t _width, _height;
    Format9 _format;
    uint32_t _samples;
    Texture9* _texture = nullptr; // owner, for texture levels
    uint32_t _renderbuffer = 0;
    std::vector<uint8_t> _memory;
    RECT9 _lockRect;
    bool _isLocked = false;
    // Depth buffers: the rectangle (rows top first) that may hold depth other than the cleared
    // 1.0; empty when right <= left. A new or restored buffer holds anything.
    RECT9 _written;
    // Depth-only clears not yet made: each rectangle is cleared when a draw that tests depth
    // reaches it, so that models apart on screen need no clear between them.
    std::vector<RECT9> _pendingClears;
    // A rectangle that meets none of them (the last area resolved): a model's small parts drawn
    // inside its body's area need no look at the list.
    RECT9 _apartFromPending;
};

// 2D, volume or cube texture. Managed ones keep their pixels in memory and survive a reset.
class Texture9 final : public Resource9
{
public:
    enum class Type
    {
        Texture2D,
        Volume,
        Cube
    };
    ~Texture9() override;
    Type GetType() const { return _type; }
    uint32_t GetWidth(uint32_t level = 0) const;
    uint32_t GetHeight(uint32_t level = 0) const;
    uint32_t GetDepth() const { return _depth; }
    uint32_t GetLevelCount() const { return uint32_t(_levels.size()); }
    Format9 GetFormat() const { return _format; }
    uint32_t GetUsage() const { return _usage; }
    // Rows top first at the returned pitch; compressed levels by block rows.
    HRESULT9 LockRect(uint32_t level, D3DLOCKED_RECT9* locked, const RECT9* rect, uint32_t flags);
    HRESULT9 UnlockRect(uint32_t level);
    // Render-target textures only: the level-0 surface the device draws into.
    Surface9* GetSurfaceLevel0();
    // Volume and cube data: one whole level 0 (cube: six faces +X -X +Y -Y +Z -Z after each other).
    HRESULT9 SetImageData(const uint8_t* data, size_t size);
    uint32_t GetGLName() const { return _name; }
    // The sampling parameters GL holds for the texture: minification and magnification filters,
    // then wrapping in s, t and r.
    static constexpr int SAMPLING_PARAMETERS = 5;

private:
    friend class Device9;
    friend class Surface9;
    Texture9(Device9* device, Type type, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
             uint32_t usage, Format9 format, Pool9 pool);
    void DropGL() override;
    void Restore() override;
    void CreateGL();
    void UploadLevel(uint32_t level);
    size_t LevelSize(uint32_t level) const;
    int LevelPitch(uint32_t level) const;
    Type _type;
    uint32_t _width, _height, _depth;
    uint32_t _usage;
    Format9 _format;
    std::vector<std::vector<uint8_t>> _levels;
    uint32_t _name = 0;
    int32_t _heldSampling[SAMPLING_PARAMETERS] = {};
    int _lockedLevel = -1;
    uint32_t _lockFlags = 0;
    std::unique_ptr<Surface9> _surface;
};

// Where the positions of a run of vertices lie (from a byte offset, at a stride), for the screen
// area of the draws that write depth: the box of all positions, and, when the vertices carry
// four weights that are never negative and add up to 1 with their bone indices, one box per bone
// of the positions it moves (a skinned position lies in the hull of its bones' moved boxes).
struct VertexBounds9
{
    uint32_t revision = ~0u, offset = 0, stride = 0, fvf = 0, count = 0;
    float box[6] = {};
    bool hasBox = false;
    bool isSkinnable = false;
    std::vector<float> boneBoxes; // min x, y, z, max x, y, z a bone; min > max for bones none uses
};

// The highest bone index that a run of vertices with UBYTE4 bone indices names (any of the four of
// each vertex, weighted or not; -1 without indices), for drawing meshes of one skinning program
// together under one palette of bones.
struct VertexBones9
{
    uint32_t revision = ~0u, offset = 0, stride = 0, fvf = 0, count = 0;
    int highest = -1;
};

// A vertex or index buffer: its bytes in memory (what draws and batches read) and their copy in a
// GL buffer object of the target (GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER).
class Buffer9 : public Resource9
{
public:
    uint32_t GetLength() const { return uint32_t(_memory.size()); }

protected:
    Buffer9(Device9* device, uint32_t length, uint32_t usage, Pool9 pool, uint32_t target);
    // Flushes the device's batch, which may still read the bytes, and deletes the GL buffer.
    void DropGL() override;
    void Restore() override;
    // Whether a lock of size bytes from offset (0: to the end) lies inside the buffer.
    bool IsInside(uint32_t offset, uint32_t size) const;
    // Sends size bytes from offset to the GL buffer.
    void Upload(uint32_t offset, uint32_t size);
    std::vector<uint8_t> _memory;
    uint32_t _usage;
    uint32_t _target;
    uint32_t _name = 0;
};

class VertexBuffer9 final : public Buffer9
{
public:
    ~VertexBuffer9() override;
    uint32_t GetFVF() const { return _fvf; }
    HRESULT9 Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    HRESULT9 Unlock();

private:
    friend class Device9;
    VertexBuffer9(Device9* device, uint32_t length, uint32_t usage, uint32_t fvf, Pool9 pool);
    void DropGL() override;
    uint32_t _fvf;
    uint32_t _lockOffset = 0, _lockSize = 0;
    bool _isLocked = false;
    uint32_t _revision = 0; // moves at every Unlock
    VertexBounds9 _bounds;
    VertexBones9 _bones;
};

class IndexBuffer9 final : public Buffer9
{
public:
    ~IndexBuffer9() override;
    Format9 GetFormat() const { return _format; }
    HRESULT9 Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    HRESULT9 Unlock();

private:
    friend class Device9;
    IndexBuffer9(Device9* device, uint32_t length, uint32_t usage, Format9 format, Pool9 pool);
    Format9 _format;
    // The highest index of each run of indices a draw read since the last Lock or Unlock (a mesh's
    // parts are drawn frame after frame): a draw checks its vertices against it alone.
    struct IndexRun
    {
        uint32_t start, count, highest;
    };
    std::vector<IndexRun> _runs;
    // The highest of count indices from start (in bounds).
    uint32_t HighestIndex(uint32_t start, uint32_t count);
};

// A uniform of a shader with the register the layer gave it: float registers are four floats
// each in declaration order; samplers count separately, as texture stages.
struct ShaderConstant9
{
    std::string name;
    bool isSampler = false;
    int registerIndex = 0;
    int registerCount = 1;
    int columns = 4; // 1..4 floats of a vector, or 16 for a 4 x 4 matrix
};

enum class ShaderStage9
{
    Vertex,
    Pixel
};

// Compiles GLSL 1.20 source for a stage in the current context (as D3DXCompileShader does for HLSL):
// true with the prepared code and its constant table, or false with the compiler's text.
bool CompileShader9(const std::string& source, ShaderStage9 stage, std::string& code, std::string& errors,
                    std::vector<ShaderConstant9>& constants);

class Shader9 final : public Resource9
{
public:
    ~Shader9() override;
    ShaderStage9 GetStage() const { return _stage; }
    const std::vector<ShaderConstant9>& GetConstants() const { return _constants; }
    // The GLSL as GL compiles it.
    const std::string& GetCode() const { return _code; }
    // A skinning program ("mBonesArray").
    bool IsSkinning() const { return _bones != nullptr; }

private:
    friend class Device9;
    Shader9(Device9* device, ShaderStage9 stage, const std::string& code);
    void DropGL() override;
    void Restore() override;
    ShaderStage9 _stage;
    std::string _code;
    std::vector<ShaderConstant9> _constants;
    uint32_t _name = 0;
    bool _isCompiled = false;
    // A vertex program whose one write of gl_Position is "mModelViewProj * vec4(gl_Vertex.xyz,
    // 1.0)": its draws' screen area is the box of their positions under that matrix. Null otherwise.
    const ShaderConstant9* _modelViewProj = nullptr;
    // A skinning program's bone rows ("mBonesArray") and its "mViewProj"; null where it has none.
    const ShaderConstant9* _bones = nullptr;
    const ShaderConstant9* _viewProj = nullptr;
};

// Reads an uncompressed 32-bit DDS file (A8R8G8B8 or X8R8G8B8) holding a volume or cube map, as
// D3DXCreateVolumeTextureFromFile / D3DXCreateCubeTextureFromFile do.
HRESULT9 CreateVolumeTextureFromFile9(Device9* device, const std::string& path, Texture9** texture);
HRESULT9 CreateCubeTextureFromFile9(Device9* device, const std::string& path, Texture9** texture);

// Watches the GL work of a device call by call (the benches' draw recorder, bench/recorder/); set
// from outside, none by default. Main thread.
class Device9Observer
{
public:
    virtual ~Device9Observer() = default;
    // A draw about to be made: count vertices, or indices (then indices holds them, indexSize bytes
    // each), whether the vertices come from a GL buffer, and draw, which makes it again (for a look
    // at it under GL's feedback mode, which draws no pixel).
    virtual void DrawPrepared(uint32_t count, bool fromBuffer, const std::function<void()>& draw, const void* indices,
                              uint32_t indexSize) = 0;
    // Right before the draw's GL call, and right after it with its primitive and count.
    virtual void DrawStarting() = 0;
    virtual void DrawDone(uint32_t mode, uint32_t count) = 0;
    // A clear of the current target: D3DCLEAR_TARGET and D3DCLEAR_ZBUFFER of what it cleared, the
    // rectangle in window coordinates of the target, and the pixels the device counts for it.
    virtual void Cleared(uint32_t flags, int x, int y, int width, int height, uint64_t pixels) = 0;
    // GL flushed at the device's interval.
    virtual void Flushed() = 0;
    // A copy of a whole surface onto a whole one.
    virtual void Copied(const Surface9* source, const Surface9* destination) = 0;
};

class Device9
{
public:
    // window: an SDL_Window* made with SDL_WINDOW_OPENGL. Makes the GL 2.1 context and a back
    // buffer of width x height. Null with the reason in error when no context can be made.
    static std::unique_ptr<Device9> Create(void* window, uint32_t width, uint32_t height, uint32_t interval,
                                           std::string& error);
    ~Device9();
    Device9(const Device9&) = delete;
    Device9& operator=(const Device9&) = delete;

    void GetDeviceCaps(D3DCAPS9* caps) const;
    void GetAdapterIdentifier(D3DADAPTER_IDENTIFIER9* identifier) const;
    HRESULT9 TestCooperativeLevel() const;
    // Default-pool resources must be released first, as in D3D; managed ones are restored.
    HRESULT9 Reset(uint32_t width, uint32_t height, uint32_t interval);
    // Test hook: the device reports lost, then not-reset on the next query, as after a mode switch.
    void SimulateDeviceLoss();
    // Test hook: the capabilities reported from now on (a device that needs power-of-two textures).
    void OverrideCaps(const D3DCAPS9& caps);
    // Test hook: with false, every draw goes to GL on its own (nothing is gathered), so that a
    // picture drawn with meshes gathered can be compared with the same drawn apart.
    void SetBatching(bool enabled);
    uint32_t GetAvailableTextureMem() const;

    HRESULT9 SetRenderState(RenderState9 state, uint32_t value);
    uint32_t GetRenderState(RenderState9 state) const;
    HRESULT9 SetTransform(uint32_t state, const D3DMATRIX9& matrix);
    HRESULT9 GetTransform(uint32_t state, D3DMATRIX9* matrix) const;
    // matrix x present (the argument applies first).
    HRESULT9 MultiplyTransform(uint32_t state, const D3DMATRIX9& matrix);
    HRESULT9 SetViewport(const D3DVIEWPORT9& viewport);
    HRESULT9 GetViewport(D3DVIEWPORT9* viewport) const;
    HRESULT9 Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);
    HRESULT9 BeginScene();
    HRESULT9 EndScene();
    HRESULT9 Present();
    // Present, but the swap that shows the frame waits for ShowPresented: the caller's work
    // between the two (the next frame's update) runs while the driver finishes the frame. A draw
    // or clear with the window as its colour target, a copy or read of the window, a present, a
    // reset, a partial-redraw switch and giving up the context show it first; work on other
    // targets leaves it waiting.
    HRESULT9 PresentLater();
    // Swaps in the frame PresentLater left (nothing when none waits, or on another thread than
    // the device's own).
    void ShowPresented();
    bool IsPresentPending() const;

    HRESULT9 SetFVF(uint32_t fvf);
    HRESULT9 DrawPrimitiveUP(PrimitiveType9 type, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    HRESULT9 DrawIndexedPrimitiveUP(PrimitiveType9 type, uint32_t minIndex, uint32_t vertexCount,
                                    uint32_t primitiveCount, const void* indices, Format9 indexFormat,
                                    const void* vertices, uint32_t stride);
    HRESULT9 SetStreamSource(uint32_t stream, VertexBuffer9* buffer, uint32_t offset, uint32_t stride);
    HRESULT9 SetIndices(IndexBuffer9* buffer);
    HRESULT9 DrawPrimitive(PrimitiveType9 type, uint32_t startVertex, uint32_t primitiveCount);
    HRESULT9 DrawIndexedPrimitive(PrimitiveType9 type, int baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                  uint32_t startIndex, uint32_t primitiveCount);

    HRESULT9 CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool9 pool, VertexBuffer9** buffer);
    HRESULT9 CreateIndexBuffer(uint32_t length, uint32_t usage, Format9 format, Pool9 pool, IndexBuffer9** buffer);
    HRESULT9 CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format9 format,
                           Pool9 pool, Texture9** texture);
    HRESULT9 CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, Format9 format, Pool9 pool,
                                 Texture9** texture);
    HRESULT9 CreateCubeTexture(uint32_t size, Format9 format, Pool9 pool, Texture9** texture);
    HRESULT9 CreateRenderTarget(uint32_t width, uint32_t height, Format9 format, bool lockable, Surface9** surface);
    HRESULT9 CreateDepthStencilSurface(uint32_t width, uint32_t height, Format9 format, Surface9** surface);
    // Multisampled colour and depth buffers (samples 0: none). A multisampled buffer is drawn into
    // and resolved by StretchRect; it is not lockable. D3DERR_NOTAVAILABLE when GL cannot make one
    // of that many samples (CheckDeviceMultiSampleType).
    HRESULT9 CreateRenderTarget(uint32_t width, uint32_t height, Format9 format, uint32_t samples, uint32_t quality,
                                bool lockable, Surface9** surface);
    HRESULT9 CreateDepthStencilSurface(uint32_t width, uint32_t height, Format9 format, uint32_t samples,
                                       uint32_t quality, Surface9** surface);
    // D3D_OK with the quality levels (1) when buffers of that format and sample count (2 or more) can
    // be made: GL's multisampled renderbuffers and framebuffer blits (GL 3.0, ARB_framebuffer_object
    // or EXT_framebuffer_multisample with EXT_framebuffer_blit), up to GL_MAX_SAMPLES.
    HRESULT9 CheckDeviceMultiSampleType(Format9 format, bool windowed, uint32_t samples, uint32_t* qualityLevels) const;
    HRESULT9 CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format9 format, Surface9** surface);

    HRESULT9 SetRenderTarget(uint32_t index, Surface9* surface);
    Surface9* GetRenderTarget(uint32_t index) const;
    Surface9* GetBackBuffer() const;
    HRESULT9 SetDepthStencilSurface(Surface9* surface);
    Surface9* GetDepthStencilSurface() const;
    Surface9* GetAutoDepthStencilSurface() const;
    HRESULT9 GetRenderTargetData(Surface9* renderTarget, Surface9* destination);
    HRESULT9 StretchRect(Surface9* source, Surface9* destination);

    HRESULT9 SetTexture(uint32_t stage, Texture9* texture);
    Texture9* GetTexture(uint32_t stage) const;
    HRESULT9 SetSamplerState(uint32_t stage, SamplerState9 state, uint32_t value);
    uint32_t GetSamplerState(uint32_t stage, SamplerState9 state) const;
    HRESULT9 SetTextureStageState(uint32_t stage, TextureStageState9 state, uint32_t value);
    uint32_t GetTextureStageState(uint32_t stage, TextureStageState9 state) const;

    HRESULT9 SetLight(uint32_t index, const D3DLIGHT9& light);
    HRESULT9 LightEnable(uint32_t index, bool enable);
    bool IsLightEnabled(uint32_t index) const;
    HRESULT9 SetMaterial(const D3DMATERIAL9& material);
    // Plane (a, b, c, d) in world space: points with a x + b y + c z + d >= 0 are kept.
    HRESULT9 SetClipPlane(uint32_t index, const float* plane);

    HRESULT9 CreateShader(ShaderStage9 stage, const std::string& code, Shader9** shader);
    HRESULT9 SetVertexShader(Shader9* shader);
    HRESULT9 SetPixelShader(Shader9* shader);
    Shader9* GetVertexShader() const { return _vertexShader; }
    Shader9* GetPixelShader() const { return _pixelShader; }
    HRESULT9 SetVertexShaderConstantF(uint32_t firstRegister, const float* data, uint32_t registerCount);
    HRESULT9 SetPixelShaderConstantF(uint32_t firstRegister, const float* data, uint32_t registerCount);
    const float* GetVertexShaderConstant(uint32_t index) const;
    const float* GetPixelShaderConstant(uint32_t index) const;

    // Back buffer rows top first as 32-bit BGRA (tests and screenshots).
    std::vector<uint32_t> ReadBackBuffer() const;
    // The part of the current depth buffer that draws wrote since it was last cleared (rows top
    // first; empty when right <= left): a depth-only clear to 1.0 clears no more than this.
    RECT9 GetDepthWrittenRect() const;
    // GL clears of depth alone made so far (a clear made late counts when it is made).
    uint64_t GetGLDepthClearCount() const;
    // The refresh rate of the display the window is on, in Hz; 0 when the system does not say.
    uint32_t GetDisplayRefreshRate() const;
    // GL draw calls made so far (meshes drawn together count once).
    uint64_t GetGLDrawCount() const;
    // Whether the back buffer is the window's own framebuffer (no copy at Present).
    bool IsBackBufferInWindow() const;
    // On: draws into the window's framebuffer cover the pixels they cover in a render target of
    // its size (a target's rows and fill rule; edges through pixel centres fall alike), so that
    // a scene drawn straight into the window matches the same scene drawn in a target and copied.
    // False, with nothing changed, where it cannot: GL cannot turn its clip origin (no
    // ARB_clip_control), the back buffer is not the window's, or the window's depth buffer is not
    // the 16 bits of the targets'.
    bool SetWindowDrawnAsTarget(bool on);
    bool CanDrawWindowAsTarget() const;

    // The caller's promise that the next draw covers the whole window opaquely in every channel
    // (so that what it drew before, and will leave out, shows nowhere). Refused (false, nothing
    // promised) while a draw would write depth now: what is left out might have written it. The
    // next draw, clear of colour, copy or present keeps the promise or breaks it: a draw keeps it
    // when it draws into the back buffer over the whole of it by one strip of two triangles
    // reaching past every pixel centre, under the full viewport, the full colour mask, no
    // blending, no alpha or depth test, no clip plane, no culling and no program.
    bool ExpectWindowCover();
    // Promises broken since the last call (and why the last one broke), then forgotten.
    int TakeBrokenWindowCovers(std::string* reason = nullptr);
    // From now on the observer sees every GL draw, clear, flush and copy (nullptr: none). Not owned.
    void SetObserver(Device9Observer* observer);
    // Off: a depth-only clear clears the viewport at once and draws keep no depth rectangle (to
    // weigh the rectangles' bookkeeping against the pixels it saves).
    void SetDepthTracking(bool on);
    // GL is flushed after every so many draws of a frame (DEFAULT_FLUSH_INTERVAL), so that a
    // rasteriser fills pixels while the frame is still being drawn; 0 leaves it to the present.
    // The pixels are the same either way.
    void SetFlushInterval(uint32_t draws);
    uint32_t GetFlushInterval() const;
    // Flushes made so far at the interval.
    uint64_t GetGLFlushCount() const;
    // Off: a picture drawn texel for texel on whole pixels keeps its bilinear filter (to weigh
    // point sampling against it; the pixels are the same).
    void SetExactTexelSampling(bool on);
    // On: each frame's draws into the window are kept as a list and drawn at Present, only where
    // they differ from the last frame's (the rest of the picture is the last frame's, kept across
    // the swap); a frame that draws into other targets, reads or changes what its draws read, or
    // differs over most of the window is drawn whole. Needs the window as the back buffer with 16
    // bits of depth (false, off, otherwise). The pixels are the same either way.
    bool SetPartialRedraw(bool on);
    bool IsPartialRedraw() const;
    // Test hook: each frame drawn in parts is also drawn whole from the same start, and the two
    // pictures are compared (slow: two read-backs a frame).
    void SetPartialRedrawCheck(bool on);
    struct RedrawStats
    {
        uint64_t frames = 0;        // presented while partial redraw was on
        uint64_t partialFrames = 0; // drawn only where they changed
        uint64_t stillFrames = 0;   // of them, nothing changed: nothing drawn
        uint64_t wholeFrames = 0;   // drawn whole from their list (first, or most of it changed)
        uint64_t directFrames = 0;  // drawn as they came (another target, a read, a change of a texture)
        uint64_t checkedFrames = 0; // drawn in parts and compared with the whole
        uint64_t differingFrames = 0;
        // The first differing pixel (window pixels, rows from the top) and its frame (frames count).
        int firstX = -1, firstY = -1;
        uint64_t firstFrame = 0;
        uint64_t redrawnPixels = 0; // pixels of the rectangles drawn in parts, summed
    };
    RedrawStats GetRedrawStats() const;
    // The frame's draw list and its draws (Device9Frame.h).
    struct Frame;
    struct FrameDraw;
    uint32_t GetBackBufferWidth() const { return _backWidth; }
    uint32_t GetBackBufferHeight() const { return _backHeight; }
    // Binds this device's context on the calling thread (on its window; none once the window is
    // destroyed), or unbinds it; the thread that asks it to bind becomes the device's own.
    void MakeCurrent(bool current);

    // Background uploads: on a thread other than the device's own, makes the device's second
    // context (made with the first, sharing its objects) current, for one thread at a time: a
    // second uploader waits. On the device's own thread nothing changes. Calls nest; false, with
    // nothing bound, when the device has no second context.
    bool AcquireUploadContext();
    // Finishes the GL work of the upload context, so that the device's own thread sees every object
    // complete, and unbinds it. Nothing on the device's own thread.
    void ReleaseUploadContext();
    bool HasUploadContext() const { return _uploadContext != nullptr; }
    // Whether the calling thread may make GL calls for this device: its own thread, or one that
    // holds the upload context.
    bool HasContextOnThisThread() const;

    static constexpr int MAX_STAGES = 8;
    static constexpr int MAX_LIGHTS = 8;
    static constexpr int MAX_CLIP_PLANES = 6;
    static constexpr int MAX_CONSTANTS = 256;
    // Draws between two flushes of GL within a frame, unless set otherwise.
    static constexpr uint32_t DEFAULT_FLUSH_INTERVAL = 32;
    // Draws between two flushes of a frame drawn whole: only long frames (a tank of a hundred fish
    // and more) reach it, and on llvmpipe they come sooner for the rasteriser's start on their
    // first part (at 100 fish 0.87 times the frame of one handed over at the present alone).
    static constexpr uint32_t LONG_FRAME_FLUSH_INTERVAL = 192;
    // Depth clears a clear of colour and depth leaves waiting at most (each is one more GL clear).
    static constexpr size_t MAX_CLEARS_LEFT_WAITING = 4;

private:
    // The benches' recorder reads the states a draw was made with.
    friend class ::Bench::DrawRecorder;
    friend class Resource9;
    friend class Surface9;
    friend class Texture9;
    friend class Buffer9;
    friend class VertexBuffer9;
    friend class IndexBuffer9;
    friend class Shader9;
    struct State;
    Device9();
    void Register(Resource9* resource);
    void Unregister(Resource9* resource);
    bool IsOwnerThread() const { return std::this_thread::get_id() == _ownerThread; }
    // Stage bindings are re-applied before the next draw; from a background thread, once its
    // work is finished.
    void MarkStagesDirty();
    void AddTextureBytes(int64_t bytes);
    // Frees what background threads released; the device's own thread only.
    void DeleteDeferred();
    void ApplyDefaults();
    void CreateBackBuffer();
    void ApplyRenderState(RenderState9 state);
    void ApplyBlend();
    void ApplyFog();
    void BindFramebuffer();
    // pointSampled: stage 0 samples by point for this draw in place of its bilinear filter (see
    // IsTexelExact).
    void PrepareDraw(uint32_t fvf, bool pointSampled = false);
    // Whether a fixed-function draw of count vertices from base at stride lays stage 0's one 2D
    // texture, filtered bilinearly without mipmaps, texel for texel onto pixels with each texel's
    // centre on a pixel's: an axis-aligned picture at its own size (mirrored or not) on whole
    // pixels, under an affine transform. Bilinear filtering then reads each pixel's own texel
    // with weights that round to nothing, the very colour point sampling gives, at a fraction of
    // the rasteriser's cost.
    bool IsTexelExact(const uint8_t* base, uint32_t count, uint32_t stride) const;
    // Settles a promised window cover at the draw of count vertices from base at stride (null:
    // not a draw that can cover, or not a draw at all).
    void JudgeWindowCover(PrimitiveType9 type, const uint8_t* base, uint32_t count, uint32_t stride);
    // Why a draw of those vertices does not cover the window (null when it does).
    const char* WindowCoverFault(PrimitiveType9 type, const uint8_t* base, uint32_t count, uint32_t stride) const;
    // The fixed-function vertices' matrix to clip space: world, then view, then projection.
    D3DMATRIX9 WorldViewProjection() const;
    void ApplyTransforms();
    void ApplyStages(uint32_t fvf);
    void ApplyProgram();
    // buffer: the GL buffer the arrays read (0 for the caller's memory).
    void SetupArrays(uint32_t fvf, const uint8_t* base, uint32_t stride, uint32_t buffer);
    // Gives the GL buffer name (made if 0), bound to target, new storage of the usage holding bytes
    // of data, and leaves it bound; or writes bytes of data at offset into the buffer bound to
    // target. Both in pieces GL's own thread, where the driver has one, takes without waiting.
    void FillBuffer(uint32_t target, uint32_t& name, const void* data, size_t bytes, uint32_t usage);
    void FillBufferPart(uint32_t target, size_t offset, const void* data, size_t bytes);
    // Meshes drawn one after another in the same states (the world matrix too) go to GL as one
    // draw. Appends this indexed draw when it can be (false: draw it now); FlushBatch draws what
    // was gathered, and every call that changes what a draw depends on calls it first. Under a
    // skinning program ("mBonesArray", three rows a bone) the meshes' bones may differ: each mesh
    // keeps the rows it was drawn with, and the gathered draw sends them one after another as one
    // palette, each mesh's bone indices moved along to its own rows.
    bool AppendToBatch(VertexBuffer9* vertices, uint32_t offset, IndexBuffer9* indices, uint32_t startIndex,
                       uint32_t indexCount, PrimitiveType9 type);
    void FlushBatch();
    // Whether meshes drawn with texture factors of their own can still go together in the
    // current states (each vertex then carries its mesh's factor).
    bool CanVaryFactor() const;
    // Whether unlit fixed-function meshes under other world matrices can go together in the
    // current states (the palette program made when first asked).
    bool CanDrawByPalette();
    // The projection GL is given: D3D's with the fix-up to GL's clip space for the current target.
    D3DMATRIX9 GLProjection() const;
    // Whether the current target's rows run top first for GL: every target, and the window while
    // it draws as a target does.
    bool TopFirstRows() const;
    // GL's clip origin for the current target and mode.
    void ApplyClipOrigin();
    // The bones the skinning program's draw of count vertices from offset in buffer names (the
    // highest index + 1), or -1 when its meshes cannot share a palette.
    int BonesOfDraw(VertexBuffer9* buffer, uint32_t offset, uint32_t count, uint32_t stride);
    // The part of viewport a draw of count vertices from base at stride reaches (from a buffer, its
    // bounds are kept): their box on screen under the fixed-function matrices, under a program's
    // one matrix, or under a skinning program's bones and view; the whole viewport where that is
    // not known.
    RECT9 DrawnArea(const uint8_t* base, uint32_t count, uint32_t stride, VertexBuffer9* buffer, uint32_t offset,
                    const RECT9& viewport);
    // For a draw that tests depth: clears the pending rectangles its screen area reaches, and adds
    // the area to what the current depth buffer holds when the draw writes depth. Vertices from
    // base at stride (count of them; from a buffer, its bounds are kept).
    void MarkDepthWritten(const uint8_t* base, uint32_t count, uint32_t stride, VertexBuffer9* buffer,
                          uint32_t offset);
    // Counts a GL draw made, and flushes GL after every so many.
    void CountDraw();
    // Clears a rectangle of the current depth buffer to 1.0 now.
    void ClearDepthRect(const RECT9& rect);
    // Makes the pending clears of the current depth buffer that meet the rectangle (all of them
    // for an empty one) and are not inside keep.
    void ResolvePendingClears(const RECT9& area, const RECT9& keep);
    uint32_t ProgramFor(Shader9* vs, Shader9* ps);
    uint32_t BindFramebufferFor(Surface9* color);
    void ReadSurface(Surface9* surface, const RECT9& rect, uint8_t* out, int pitch);
    // The back buffer when it is the window's own framebuffer.
    bool IsWindowSurface(const Surface9* surface) const;
    // Makes the upload context and where it binds (see the .cpp); leaves none when it binds nowhere.
    void MakeUploadContext();

    // The frame's draw list (Device9Frame.cpp). Whether this draw (or clear) goes into the list
    // instead of GL: true when it was kept (draws into another target end the list first).
    bool KeepFrameDraw(FrameDraw&& draw, const uint8_t* base, uint32_t count, uint32_t stride, VertexBuffer9* buffer,
                       uint32_t offset);
    bool IsKeepingFrame() const;
    // Shows a frame that waits for its swap before the current target's buffers are drawn into,
    // when they are the window's.
    void ShowBeforeWindowUse();
    // everything: every constant register (else those the bound programs read).
    void CaptureFrameState(FrameState9& state, bool everything) const;
    // Something the kept draws depend on is about to change (or be read): they are drawn now,
    // whole, and the rest of the frame goes to GL as it comes.
    void EndFrameList();
    // A resource about to change: ends the list when its draws read it.
    void WillChange(Resource9* resource);
    // At Present: draws the list where it differs from the last frame's, and keeps the picture
    // across the swap (Swap does the swap itself).
    void DrawFrameList();
    void SwapKeepingFrame();
    void DropFrameBuffers();
    // The scissor of a clear (null: none) inside the rectangle a partial redraw draws.
    void ScissorTo(const RECT9* rect);
    std::unique_ptr<Frame> _frame;

    // The window the device draws into, while it exists (null once its system window is destroyed:
    // a script's CloseApplication and the screensaver's end destroy it before the device goes).
    // The device holds the window's id and asks SDL each time, never a pointer SDL may have freed.
    void* LiveWindow() const;
    uint32_t _windowId = 0;
    void* _context = nullptr;
    void* _uploadContext = nullptr;
    // The hidden window the upload context is bound on (null without an upload context).
    void* _uploadWindow = nullptr;
    std::thread::id _ownerThread;
    std::unique_ptr<State> _s;
    Shader9* _vertexShader = nullptr;
    Shader9* _pixelShader = nullptr;
    uint32_t _backWidth = 0, _backHeight = 0;
    // Lock order: the upload lock (held from AcquireUploadContext to ReleaseUploadContext, and by
    // Reset), then the resource lock (around _resources and _deferred only).
    std::mutex _uploadLock;
    std::mutex _resourceLock;
    std::set<Resource9*> _resources;
    std::vector<Resource9*> _deferred;          // released off the device's thread, freed on it
    std::atomic<bool> _hasSharedChanges{false}; // set by a background thread for the next draw
};

} // namespace Platform
