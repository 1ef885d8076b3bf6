/*
 * Drives a Device9, an object with the Direct3D 9 interface that works over GL, for the engine's
 * drawing code. InitNative makes the device and ApplyDeviceDefaults sets its states; from then on
 * the device holds the current matrices, while the stacks here keep only pushed copies. Draws take
 * their vertices from memory or from device buffers, and the objects holding such buffers are
 * listed in sets guarded by _listsLock. Reset lets go of targets and dynamic textures before it
 * resets the device, and the destructor and ReleaseDevice let go of targets and buffers before the
 * device goes.
 */
#include "render/RenderDeviceImpl.h"

#include "Core/Log.h"
#include "Core/Window.h"
#include "Core/math/MathUtils.h"
#include "platform/gl/Device9.h"
#include "platform/gl/RasterThreads.h"
#include "render/Light.h"
#include "render/ShaderProgram.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "render/VolumeTexture.h"
#include "render/scene/DeviceBuffer.h"
#include "render/scene/Mesh.h"
#include "render/scene/SceneResources.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include <cmath>
#include <cstring>

namespace Render
{

using namespace Platform;

namespace
{

// Both matrix types keep their elements in the same row-major order, with the translation at 12 to
// 14, so copying the array is enough.
D3DMATRIX9 ToD3D(const math::Matrix4& m)
{
    D3DMATRIX9 r;
    std::memcpy(r.m, m.m, sizeof(r.m));
    return r;
}

math::Matrix4 FromD3D(const D3DMATRIX9& m)
{
    return math::Matrix4(m.m);
}

// Float-valued states pass through SetRenderState as their raw bits: 1.0f must arrive as
// 0x3F800000, not as the integer 1.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The world stack is slot 0, the texture modes 3 to 10 take slots 1 to 8, and the projection has
// slot 9. StackOfMode relies on this layout.
constexpr int STACK_WORLD = 0;
constexpr int STACK_PROJECTION = 9;

// Right-handed view matrix for row vectors: z points from the target back to the eye, x and y come
// from cross products, and the last row moves the eye to the origin. The eye must differ from the
// target, and the line between them must not run along up, or an axis would have no length.
math::Matrix4 LookAtRH(const math::Vector3& eye, const math::Vector3& at, const math::Vector3& up)
{
    math::Vector3 z = eye - at;
    z.Normalize();
    math::Vector3 x;
    up.Cross(x, z);
    x.Normalize();
    math::Vector3 y;
    z.Cross(y, x);
    return math::Matrix4(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -x.Dot(eye), -y.Dot(eye), -z.Dot(eye),
                         1);
}

// Right-handed perspective for row vectors; the four edges are measured on the near plane. Depth
// runs from 0 at z = -zn to 1 at z = -zf, and w receives -z. Opposite edges must differ, and so
// must zn and zf, because their differences are divisors.
math::Matrix4 PerspectiveOffCenterRH(float l, float r, float b, float t, float zn, float zf)
{
    return math::Matrix4(2 * zn / (r - l), 0, 0, 0, 0, 2 * zn / (t - b), 0, 0, (l + r) / (r - l), (t + b) / (t - b),
                         zf / (zn - zf), -1, 0, 0, zn * zf / (zn - zf), 0);
}

} // namespace

// Fits a picture of the screen's aspect into the back buffer. screenViewport is the picture's area
// in back buffer pixels; logicalViewport is the screen's range in screen units, shifted by the
// size of one bar. In a window, or when the aspects differ by less than 0.005, both rectangles
// cover their full size. Both heights must be non-zero.
Letterbox ComputeLetterbox(int screenWidth, int screenHeight, int backWidth, int backHeight, bool windowed)
{
    Letterbox l;
    float W = float(screenWidth), H = float(screenHeight), Wb = float(backWidth), Hb = float(backHeight);
    float A = W / H, B = Wb / Hb;
    if (!windowed && std::fabs(A - B) >= 0.005f)
    {
        l.isWider = A > B;
        l.isNarrower = A < B;
    }
    // Bars stand left and right. An 800 x 600 screen on a 1920 x 1080 buffer has A 1.333 and B
    // 1.778: s is 1440 and m is 240, so the picture spans x 240 to 1680. In screen units one bar
    // is lm = (1066.7 - 800) / 2 = 133.3 wide.
    if (l.isNarrower)
    {
        float s = Hb * A, m = (Wb - s) / 2;
        l.screenViewport = FRect(m, m + s, 0, Hb);
        float lm = (H * B - W) / 2;
        l.logicalViewport = FRect(lm, W + lm, 0, H);
    }
    else if (l.isWider)
    {
        // Bars lie above and below. A 1920 x 1080 screen on a 1024 x 768 buffer gives t = 576 and
        // m = 96, so the picture spans y 96 to 672, and lm is (1440 - 1080) / 2 = 180.
        float t = Wb / A, m = (Hb - t) / 2;
        l.screenViewport = FRect(0, Wb, m, m + t);
        float lm = (W / B - H) / 2;
        l.logicalViewport = FRect(0, W, lm, H + lm);
    }
    else
    {
        l.screenViewport = FRect(0, Wb, 0, Hb);
        l.logicalViewport = FRect(0, W, 0, H);
    }
    return l;
}

RenderDeviceImpl::RenderDeviceImpl()
{
    _stacks[STACK_WORLD].reserve(32);
    _stacks[1].reserve(32);
    _stacks[STACK_PROJECTION].reserve(32);
    _currentStack = &_stacks[STACK_WORLD];
}

RenderDeviceImpl::~RenderDeviceImpl()
{
    if (_colorPickTarget)
        DeleteRenderTarget(_colorPickTarget);
    // The targets still listed belong to their users; their device objects go with the device.
    for (Target* t : _targets)
        t->ReleaseDeviceObjects();
    // Mesh and vertex buffers can outlive this object, so their device pointers and their links
    // back to it are cut while the device still exists.
    OrphanMeshBuffers();
    ReleaseBufferObjects();
    _device.reset();
}

void RenderDeviceImpl::SetDesignSize(int width, int height)
{
    _designWidth = width;
    _designHeight = height;
}

void RenderDeviceImpl::SetDesktopSize(int width, int height)
{
    _desktopWidth = width;
    _desktopHeight = height;
}

void RenderDeviceImpl::Init(Core::Window* window, int width, int height)
{
    if (!window || !window->GetHandle())
    {
        WriteError("RenderDeviceImpl::Init: the window has no native handle");
        return;
    }
    InitNative(window->GetHandle(), window->IsWindowed(), width, height);
}

bool RenderDeviceImpl::InitNative(void* window, bool windowed, int width, int height)
{
    _window = window;
    _width = width;
    _height = height;
    // Has to be stored before the device is made: the logical size passed to Create is the
    // window's or the desktop's depending on this flag.
    _windowed = windowed ? 1 : 0;
    std::string error;
    _device = Device9::Create(window, uint32_t(GetLogicalWidth()), uint32_t(GetLogicalHeight()),
                              _presentInterval == 0x80000000u ? 0 : _presentInterval, error);
    if (!_device)
    {
        WriteError("RenderDeviceImpl::Init: " + error);
        return false;
    }
    // The baseline from which GetTextureMemoryUsedMB subtracts the memory still available.
    _initialTextureMemory = _device->GetAvailableTextureMem();
    ApplyDeviceDefaults();
    SetFullViewport();
    return true;
}

void RenderDeviceImpl::SimulateDeviceLoss()
{
    if (_device)
        _device->SimulateDeviceLoss();
}

// Brings the device into the state the other methods start from. It runs after creation and again
// after a reset, which loses the render states. Separate alpha blending and the alpha reference
// are restored from members; the blend mode goes back to 0.
void RenderDeviceImpl::ApplyDeviceDefaults()
{
    D3DCAPS9 caps;
    _device->GetDeviceCaps(&caps);
    bool pow2 = caps.TextureCaps & D3DPTEXTURECAPS_POW2;
    bool conditional = caps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    // Conditional support is enough to use other sizes: the pow2 flag alone gives true, pow2
    // together with conditional gives false.
    _needsPow2 = pow2 && !conditional;
    WriteMessage(std::string("Textures pow2: ") + (pow2 ? "true" : "false") +
                 " conditional non-pow2: " + (conditional ? "true" : "false"));
    _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    _device->SetRenderState(D3DRS_LIGHTING, 0);
    _device->SetRenderState(D3DRS_ZENABLE, 0);
    _device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    _device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, _separateAlphaBlend ? 1 : 0);
    SetAlphaTest(_alphaReference);
    _device->SetRenderState(D3DRS_FOGENABLE, 0);
    _device->SetRenderState(D3DRS_FOGSTART, FloatBits(0.0f));
    _device->SetRenderState(D3DRS_FOGEND, FloatBits(1.0f));
    _device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    _device->SetRenderState(D3DRS_FOGCOLOR, 0xFF012F8D);
    _blendMode = 0;
    // Mode 0 also writes the blend operation, so the subtraction of an earlier mode 5 does not
    // linger.
    SetBlendMode(0);
}

void RenderDeviceImpl::ReleaseDevice()
{
    // Targets still alive lose their device objects with the device, not after it.
    for (Target* t : _targets)
        t->ReleaseDeviceObjects();
    OrphanMeshBuffers();
    ReleaseBufferObjects();
    _device.reset();
}

// More than a query: a device that is ready to be restored is reset here at its logical size, and
// false is returned so drawing can go on. True means there is no device or it is still lost.
bool RenderDeviceImpl::IsDeviceLost()
{
    if (!_device)
        return true;
    HRESULT9 state = _device->TestCooperativeLevel();
    if (state == D3DERR_DEVICELOST)
        return true;
    if (state == D3DERR_DEVICENOTRESET)
        Reset(_windowed != 0, GetLogicalWidth(), GetLogicalHeight());
    return false;
}

// Direct3D 9 cannot be reset while objects of its default pool exist, so targets and dynamic
// textures are released first and rebuilt afterwards. States and matrices do not survive either,
// hence the defaults, the identity transforms and the viewport are written between the two halves.
void RenderDeviceImpl::Reset(bool windowed, int width, int height)
{
    if (_colorPickTarget)
        DeleteRenderTarget(_colorPickTarget);
    for (Target* t : _targets)
        if (t->isLive)
            t->ReleaseDeviceObjects();
    if (!_window || !_device)
        return;
    std::vector<Texture*> dynamics;
    {
        // The set is copied so the lock is not held while textures are released and uploaded, and
        // so the loop after the reset visits the same textures as the one before it.
        std::lock_guard<std::mutex> lock(_listsLock);
        dynamics.assign(_dynamicTextures.begin(), _dynamicTextures.end());
    }
    for (Texture* t : dynamics)
        t->Release();
    _device->SetStreamSource(0, nullptr, 0, 0);
    // Size and mode are stored before the device is reset, since the logical size handed to it is
    // worked out from them.
    _width = width;
    _height = height;
    _windowed = windowed ? 1 : 0;
    _device->Reset(uint32_t(GetLogicalWidth()), uint32_t(GetLogicalHeight()),
                   _presentInterval == 0x80000000u ? 0 : _presentInterval);
    ApplyDeviceDefaults();
    D3DMATRIX9 identity = ToD3D(math::Matrix4());
    _device->SetTransform(D3DTS_WORLD, identity);
    _device->SetTransform(D3DTS_PROJECTION, identity);
    _device->SetTransform(D3DTS_TEXTURE0, identity);
    SetFullViewport();
    for (Texture* t : dynamics)
    {
        Upload(t);
        t->filled = false;
    }
    for (Target* t : _targets)
    {
        CreateTargetObjects(t, t->multisample, t->multisampleType);
        t->isLive = true;
        t->isFresh = true;
    }
    // The record of which stages are in use starts over, because the bindings made before the
    // reset are gone.
    _usedStages = 0;
    _lastBindStage = -1;
}

// ---- viewports and letterbox

int RenderDeviceImpl::GetScreenWidth() const
{
    // While drawing into a target, the target itself counts as the screen, so viewports and 2D
    // projections follow its size. Otherwise the screen is the design size, whatever the window
    // measures.
    if (_isRenderingIntoTarget && _device && _device->GetRenderTarget(0))
        return int(_device->GetRenderTarget(0)->GetWidth());
    return _designWidth;
}

int RenderDeviceImpl::GetScreenHeight() const
{
    if (_isRenderingIntoTarget && _device && _device->GetRenderTarget(0))
        return int(_device->GetRenderTarget(0)->GetHeight());
    return _designHeight;
}

int RenderDeviceImpl::GetLogicalWidth() const
{
    // In a window this is the requested size; in full screen it is the desktop size and the
    // requested one has no effect.
    return _windowed ? _width : _desktopWidth;
}

int RenderDeviceImpl::GetLogicalHeight() const
{
    return _windowed ? _height : _desktopHeight;
}

bool RenderDeviceImpl::UsesLogicalSize() const
{
    return _windowed != 0;
}

bool RenderDeviceImpl::IsScreenWider() const
{
    return ComputeLetterbox(GetScreenWidth(), GetScreenHeight(), GetLogicalWidth(), GetLogicalHeight(), _windowed)
        .isWider;
}

bool RenderDeviceImpl::IsScreenNarrower() const
{
    return ComputeLetterbox(GetScreenWidth(), GetScreenHeight(), GetLogicalWidth(), GetLogicalHeight(), _windowed)
        .isNarrower;
}

FRect RenderDeviceImpl::GetScreenViewport() const
{
    return ComputeLetterbox(GetScreenWidth(), GetScreenHeight(), GetLogicalWidth(), GetLogicalHeight(), _windowed)
        .screenViewport;
}

FRect RenderDeviceImpl::GetLogicalViewport() const
{
    return ComputeLetterbox(GetScreenWidth(), GetScreenHeight(), GetLogicalWidth(), GetLogicalHeight(), _windowed)
        .logicalViewport;
}

// Takes a rectangle in screen units and maps it into the letterboxed picture, or one to one into a
// target. With an 800 x 600 screen on a 1920 x 1080 buffer the picture spans x 240 to 1680, so x =
// 400 becomes 1440 * 400 / 800 + 240 = 960 and a width of 400 becomes 720. Fractions are cut off.
void RenderDeviceImpl::SetViewport(int x, int y, int width, int height)
{
    float W = float(GetScreenWidth()), H = float(GetScreenHeight());
    FRect r = _isRenderingIntoTarget ? FRect(0, W, 0, H) : GetScreenViewport();
    D3DVIEWPORT9 vp;
    vp.X = uint32_t(int((r.xEnd - r.xStart) * float(x) / W + r.xStart));
    vp.Y = uint32_t(int((r.yEnd - r.yStart) * float(y) / H + r.yStart));
    vp.Width = uint32_t(int((r.xEnd - r.xStart) * float(width) / W));
    vp.Height = uint32_t(int((r.yEnd - r.yStart) * float(height) / H));
    vp.MinZ = 0.0f;
    vp.MaxZ = 1.0f;
    _device->SetViewport(vp);
}

IRect RenderDeviceImpl::GetViewport() const
{
    D3DVIEWPORT9 vp;
    _device->GetViewport(&vp);
    return IRect(int(vp.X), int(vp.Y), int(vp.Width), int(vp.Height));
}

// Covers the whole back buffer, bars included, whereas SetFullViewport stops at the edges of the
// letterboxed picture.
void RenderDeviceImpl::ResetViewport()
{
    D3DVIEWPORT9 vp{0, 0, uint32_t(GetLogicalWidth()), uint32_t(GetLogicalHeight()), 0.0f, 1.0f};
    _device->SetViewport(vp);
}

void RenderDeviceImpl::SetFullViewport()
{
    SetViewport(0, 0, GetScreenWidth(), GetScreenHeight());
}

IRect RenderDeviceImpl::GetDisplayModeSize(int width, int height) const
{
    // GL gives no list of modes here: the desktop mode when the aspect differs, else the size asked.
    float aspect = float(width) / float(height), desktop = float(_desktopWidth) / float(_desktopHeight);
    if (std::fabs(aspect - desktop) > 0.005f)
        return IRect(0, 0, _desktopWidth, _desktopHeight);
    return IRect(0, 0, width, height);
}

// ---- render states

void RenderDeviceImpl::SetBlendMode(int mode)
{
    // Recorded before the range and device checks, so GetBlendMode reports the mode even when
    // nothing was sent to the device.
    _blendMode = mode;
    struct Factors
    {
        uint32_t src, dst;
    };
    // Indexed by mode: 0 mixes by source alpha, 1 multiplies, 2 adds scaled by source alpha, 3
    // replaces, 4 darkens by the inverse source colour. Mode 5, with its reversed subtraction,
    // gives destination minus source.
    static const Factors MODES[6] = {{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO},
                                     {D3DBLEND_SRCALPHA, D3DBLEND_ONE},         {D3DBLEND_ONE, D3DBLEND_ZERO},
                                     {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},     {D3DBLEND_ONE, D3DBLEND_ONE}};
    if (mode < 0 || mode > 5 || !_device)
        return;
    _device->SetRenderState(D3DRS_SRCBLEND, MODES[mode].src);
    _device->SetRenderState(D3DRS_DESTBLEND, MODES[mode].dst);
    // These factors count only while separate alpha blending is on. The resulting alpha is source
    // * (1 - destination) + destination, so 0.5 drawn over 0.5 gives 0.75: coverage in a target
    // builds up.
    _device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_INVDESTALPHA);
    _device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_ONE);
    // Modes 1-4 keep the blend operation: after mode 5 they still subtract.
    if (mode == 0)
        _device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    else if (mode == 5)
        _device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT);
}

int RenderDeviceImpl::GetBlendMode() const
{
    return _blendMode;
}

void RenderDeviceImpl::SetCullingEnabled(bool enabled)
{
    _device->SetRenderState(D3DRS_CULLMODE, enabled ? D3DCULL_CW : D3DCULL_NONE);
}

void RenderDeviceImpl::SetFogEnabled(bool enabled)
{
    _device->SetRenderState(D3DRS_FOGENABLE, enabled);
}

bool RenderDeviceImpl::IsFogEnabled() const
{
    return _device && _device->GetRenderState(D3DRS_FOGENABLE);
}

void RenderDeviceImpl::SetAlphaBlendEnabled(bool enabled)
{
    _device->SetRenderState(D3DRS_ALPHABLENDENABLE, enabled);
}

void RenderDeviceImpl::SetColorWriteMask(bool red, bool green, bool blue, bool alpha)
{
    // Direct3D's mask has red in bit 0, green in bit 1, blue in bit 2 and alpha in bit 3: red and
    // alpha alone give 9.
    _device->SetRenderState(D3DRS_COLORWRITEENABLE,
                            uint32_t(red) | uint32_t(green) << 1 | uint32_t(blue) << 2 | uint32_t(alpha) << 3);
}

bool RenderDeviceImpl::CanDrawWindowAsTarget() const
{
    return _device->CanDrawWindowAsTarget();
}

bool RenderDeviceImpl::SetWindowDrawnAsTarget(bool on)
{
    return _device->SetWindowDrawnAsTarget(on);
}

void RenderDeviceImpl::SetLightingEnabled(bool enabled)
{
    _device->SetRenderState(D3DRS_LIGHTING, enabled);
}

bool RenderDeviceImpl::IsLightingEnabled() const
{
    return _device && _device->GetRenderState(D3DRS_LIGHTING);
}

void RenderDeviceImpl::SetAlphaTest(int reference)
{
    // Pixels whose alpha is at least the reference are kept: with 128, alpha 127 is rejected and
    // 128 drawn. Zero turns the test off. The reference is remembered so ApplyDeviceDefaults can
    // set it again after a reset.
    if (reference)
    {
        _device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        _device->SetRenderState(D3DRS_ALPHAREF, uint32_t(reference));
        _device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }
    else
        _device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    _alphaReference = reference;
}

int RenderDeviceImpl::GetAlphaTest() const
{
    return _alphaReference;
}

void RenderDeviceImpl::SetDepthEnabled(bool enabled)
{
    _device->SetRenderState(D3DRS_ZENABLE, enabled);
    _device->SetRenderState(D3DRS_ZWRITEENABLE, enabled);
}

void RenderDeviceImpl::SetSeparateAlphaBlendEnabled(bool enabled)
{
    // Kept even without a device, because ApplyDeviceDefaults reads it when one is made.
    _separateAlphaBlend = enabled;
    if (_device)
        _device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, enabled);
}

// Modes 1, 2 and 3 are exponential, squared exponential and linear fog; other values mean none.
// Only the vertex or the table mode is written, depending on perVertex, and the other keeps its
// value. The colour is packed opaque: red 255, green 128, blue 0 gives 0xFFFF8000.
void RenderDeviceImpl::SetFogParams(float start, float end, float density, int mode, int perVertex, const Color& color)
{
    _device->SetRenderState(D3DRS_FOGDENSITY, FloatBits(density));
    _device->SetRenderState(D3DRS_FOGSTART, FloatBits(start));
    _device->SetRenderState(D3DRS_FOGEND, FloatBits(end));
    uint32_t fog = mode == 1 ? D3DFOG_EXP : mode == 2 ? D3DFOG_EXP2 : mode == 3 ? D3DFOG_LINEAR : D3DFOG_NONE;
    _device->SetRenderState(perVertex == 1 ? D3DRS_FOGVERTEXMODE : D3DRS_FOGTABLEMODE, fog);
    _device->SetRenderState(D3DRS_FOGCOLOR,
                            0xFF000000u | uint32_t(color.red) << 16 | uint32_t(color.green) << 8 | color.blue);
}

void RenderDeviceImpl::SetCurrentAlpha(int alpha)
{
    // The colour part becomes white as well: alpha 128 gives 0x80FFFFFF. To keep a tint, set
    // colour and alpha together through SetCurrentColor. The alpha has to lie in 0 to 255.
    _currentColor = uint32_t(alpha) << 24 | 0x00FFFFFF;
}

void RenderDeviceImpl::SetCurrentColor(const Color& color)
{
    _currentColor = ColorToARGB(color);
}

Color RenderDeviceImpl::GetCurrentColor() const
{
    return ARGBToColor(_currentColor);
}

void RenderDeviceImpl::SetCurrentColorARGB(uint32_t argb)
{
    _currentColor = argb;
}

uint32_t RenderDeviceImpl::GetCurrentColorARGB() const
{
    return _currentColor;
}

// ---- matrices

uint32_t RenderDeviceImpl::TransformOfMode(int mode) const
{
    // Modes 1 and 2 are world and projection; 3 to 10 are the texture stages 0 to 7. Zero names no
    // Direct3D transform, so the matrix methods take it as an unknown mode and leave the device
    // alone.
    if (mode == 1)
        return D3DTS_WORLD;
    if (mode == 2)
        return D3DTS_PROJECTION;
    if (mode >= 3 && mode <= 10)
        return D3DTS_TEXTURE0 + uint32_t(mode - 3);
    return 0;
}

std::vector<math::Matrix4>* RenderDeviceImpl::StackOfMode(int mode)
{
    if (mode == 1)
        return &_stacks[STACK_WORLD];
    if (mode == 2)
        return &_stacks[STACK_PROJECTION];
    // Mode 3 lands in slot 1 and mode 10 in slot 8, between the world and projection stacks.
    if (mode >= 3 && mode <= 10)
        return &_stacks[mode - 2];
    return nullptr;
}

// An unknown mode is stored but keeps the stack chosen before, so _currentStack never becomes
// null.
void RenderDeviceImpl::SetMatrixMode(int mode)
{
    _matrixMode = mode;
    if (std::vector<math::Matrix4>* stack = StackOfMode(mode))
        _currentStack = stack;
}

int RenderDeviceImpl::GetMatrixMode() const
{
    return _matrixMode;
}

// A target needs its rows flipped, which is done by one more matrix after the projection.
// Projections built here have to pass through this method, or the picture in a target would miss
// the flip.
void RenderDeviceImpl::WriteProjection(const math::Matrix4& m)
{
    _device->SetTransform(D3DTS_PROJECTION, ToD3D(_isRenderingIntoTarget ? m * _targetRowFlip : m));
}

void RenderDeviceImpl::LoadIdentity()
{
    SetMatrix(math::Matrix4());
}

void RenderDeviceImpl::SetMatrix(const math::Matrix4& m)
{
    const uint32_t t = TransformOfMode(_matrixMode);
    if (t == D3DTS_PROJECTION)
        WriteProjection(m);
    else if (t)
        _device->SetTransform(t, ToD3D(m));
}

// As in Direct3D, the new matrix takes effect before the present one: after Translate and then
// Scale, a point is first scaled and then moved. In projection mode the row flip of a target
// therefore stays last.
void RenderDeviceImpl::MultMatrix(const math::Matrix4& m)
{
    if (uint32_t t = TransformOfMode(_matrixMode))
        _device->MultiplyTransform(t, ToD3D(m));
}

void RenderDeviceImpl::Translate(const math::Vector3& v)
{
    const float eps = 1e-5f;
    if (math::IsEqual(v.x, 0, eps) && math::IsEqual(v.y, 0, eps) && math::IsEqual(v.z, 0, eps))
        return;
    uint32_t t = TransformOfMode(_matrixMode);
    if (!t)
        return;
    // The texture matrix is replaced here, not multiplied, so an earlier scale is lost. For a
    // texture both moved and scaled, call Translate first and ScaleUniform second, since the
    // latter keeps the offset.
    if (IsTextureMode())
    {
        // Two-component texture coordinates translate through row 2.
        math::Matrix4 m;
        m.m[8] = v.x;
        m.m[9] = v.y;
        _device->SetTransform(t, ToD3D(m));
        return;
    }
    math::Matrix4 m;
    m.Translation(v.x, v.y, v.z);
    _device->MultiplyTransform(t, ToD3D(m));
}

void RenderDeviceImpl::Rotate(const math::Vector3& axis, float degrees)
{
    if (math::IsEqual(degrees, 0, 1e-5f))
        return;
    if (uint32_t t = TransformOfMode(_matrixMode))
    {
        math::Matrix4 m;
        // Degrees become radians: 90 gives a quarter of 2 pi. Angles next to zero were left out
        // above, as they would not change the matrix.
        m.RotationAxis(axis, degrees / 360.0f * 2.0f * math::PI);
        _device->MultiplyTransform(t, ToD3D(m));
    }
}

void RenderDeviceImpl::Scale(float x, float y, float z)
{
    const float eps = 1e-5f;
    if (math::IsEqual(x, 1, eps) && math::IsEqual(y, 1, eps) && math::IsEqual(z, 1, eps))
        return;
    if (uint32_t t = TransformOfMode(_matrixMode))
    {
        math::Matrix4 m;
        m.Scaling(x, y, z);
        _device->MultiplyTransform(t, ToD3D(m));
    }
}

void RenderDeviceImpl::ScaleUniform(float s)
{
    if (math::IsEqual(s, 1, 1e-5f))
        return;
    uint32_t t = TransformOfMode(_matrixMode);
    if (!t)
        return;
    // Writes a new diagonal and carries over only the offset set by Translate. The scale is thus
    // absolute in the texture modes: two calls with 2 leave a scale of 2, not 4, while in the
    // other modes they multiply.
    if (IsTextureMode())
    {
        D3DMATRIX9 present;
        _device->GetTransform(t, &present);
        math::Matrix4 m;
        m.m[0] = m.m[5] = m.m[10] = m.m[15] = s;
        m.m[8] = present.m[8];
        m.m[9] = present.m[9];
        _device->SetTransform(t, ToD3D(m));
        return;
    }
    math::Matrix4 m;
    m.Scaling(s, s, s);
    _device->MultiplyTransform(t, ToD3D(m));
}

void RenderDeviceImpl::SetBlendMatrices(const std::vector<math::Matrix4>& matrices)
{
    // Blend matrix 0 is the same device slot as the world transform, so a non-empty list
    // overwrites the world matrix. Push it first if it is needed afterwards.
    for (size_t i = 0; i < matrices.size(); ++i)
        _device->SetTransform(D3DTS_WORLDMATRIX(uint32_t(i)), ToD3D(matrices[i]));
}

// Saves the matrix as read back from the device, since no other copy of the current one is kept.
// An unknown mode pushes an identity, so the matching PopMatrix has an entry to remove.
void RenderDeviceImpl::PushMatrix()
{
    uint32_t t = TransformOfMode(_matrixMode);
    D3DMATRIX9 m;
    if (t)
        _device->GetTransform(t, &m);
    else
        m = ToD3D(math::Matrix4());
    _currentStack->push_back(FromD3D(m));
}

void RenderDeviceImpl::PopMatrix()
{
    // A pop without a push leaves the matrix as it is.
    if (_currentStack->empty())
        return;
    // Goes straight to the device and not through WriteProjection: the copy was read from the
    // device and already contains the row flip of a target, which would otherwise be applied
    // twice.
    if (uint32_t t = TransformOfMode(_matrixMode))
        _device->SetTransform(t, ToD3D(_currentStack->back()));
    _currentStack->pop_back();
}

int RenderDeviceImpl::GetMatrixStackDepth(int mode) const
{
    std::vector<math::Matrix4>* stack = const_cast<RenderDeviceImpl*>(this)->StackOfMode(mode);
    return stack ? int(stack->size()) : 0;
}

// The camera goes into the world transform, whatever the matrix mode, and the view transform is
// left alone. Model transforms are then multiplied onto it in mode 1. Up is fixed to the y axis,
// so the view direction must not be vertical.
void RenderDeviceImpl::SetLookAt(const math::Vector3& eye, const math::Vector3& target)
{
    _device->SetTransform(D3DTS_WORLD, ToD3D(LookAtRH(eye, target, math::Vector3(0, 1, 0))));
}

// The matrix written is a perspective one, with the four edges given on the near plane. It
// replaces the projection whatever the matrix mode, and the two planes are recorded as the current
// ones.
void RenderDeviceImpl::SetOrthoProjection(float left, float right, float bottom, float top, float nearPlane,
                                          float farPlane)
{
    WriteProjection(PerspectiveOffCenterRH(left, right, bottom, top, nearPlane, farPlane));
    _currentNear = nearPlane;
    _currentFar = farPlane;
}

// Maps x from 0 to w and y from 0 to h, growing upwards, onto the clip square, and z from
// nearPlane to farPlane onto depth 0 to 1. The extra 1 / w and 1 / h shift the picture half a
// pixel left and up, because Direct3D 9 puts pixel centres on whole coordinates. With w = 800, x =
// 400 lands at -0.00125, half of a pixel's 0.0025.
void RenderDeviceImpl::SetScreenOrtho(float w, float h, float nearPlane, float farPlane)
{
    math::Matrix4 m(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (farPlane - nearPlane), 0, -(w + 1) / w, (1 - h) / h,
                    nearPlane / (nearPlane - farPlane), 1);
    WriteProjection(m);
    _currentNear = nearPlane;
    _currentFar = farPlane;
}

math::Matrix4 RenderDeviceImpl::GetWorldMatrix() const
{
    D3DMATRIX9 m;
    _device->GetTransform(D3DTS_WORLD, &m);
    return FromD3D(m);
}

math::Matrix4 RenderDeviceImpl::GetViewMatrix() const
{
    D3DMATRIX9 m;
    _device->GetTransform(D3DTS_VIEW, &m);
    return FromD3D(m);
}

math::Matrix4 RenderDeviceImpl::GetProjectionMatrix() const
{
    D3DMATRIX9 m;
    _device->GetTransform(D3DTS_PROJECTION, &m);
    return FromD3D(m);
}

// Vertices are row vectors, so the product reads from left to right: world, then view, then
// projection.
math::Matrix4 RenderDeviceImpl::GetViewProjectionMatrix() const
{
    return GetViewMatrix() * GetProjectionMatrix();
}

math::Matrix4 RenderDeviceImpl::GetWorldViewProjectionMatrix() const
{
    return GetWorldMatrix() * GetViewProjectionMatrix();
}

// Takes the snapshot that ProjectToScreen works with. Call it while the 3D matrices and viewport
// are set; later changes, such as Begin2D, then do not disturb the projection of points.
void RenderDeviceImpl::SaveProjectionState()
{
    _savedWorld = GetWorldMatrix();
    _savedView = GetViewMatrix();
    _savedProjection = GetProjectionMatrix();
    _savedViewport = GetViewport();
}

IPoint RenderDeviceImpl::ProjectToScreen(const math::Vector3& v) const
{
    // Multiplies the point as a row vector with w = 1 by the saved matrices. The z result is not
    // needed for a screen position and is left out.
    math::Matrix4 m = _savedWorld * _savedView * _savedProjection;
    float x = v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8] + m.m[12];
    float y = v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9] + m.m[13];
    float w = v.x * m.m[3] + v.y * m.m[7] + v.z * m.m[11] + m.m[15];
    // A zero w has no finite projection, so x and y are then used undivided.
    if (w != 0.0f)
    {
        x /= w;
        y /= w;
    }
    // Clip coordinates -1 to 1 become viewport pixels, with y turned over because pixels count
    // downwards. In an 800 x 600 viewport at the origin, x = 0 and y = 0.5 give (400, 150).
    // Fractions are cut off.
    float sx = float(_savedViewport.x) + (1.0f + x) * float(_savedViewport.width) / 2.0f;
    float sy = float(_savedViewport.y) + (1.0f - y) * float(_savedViewport.height) / 2.0f;
    return IPoint(int(sx), int(sy));
}

// Switches to screen coordinates, saving the projection first and the world matrix second; End2D
// restores both. The view transform has no stack here, so it remains identity after End2D, and the
// near and far planes remain the defaults.
void RenderDeviceImpl::Begin2D()
{
    SetMatrixMode(2);
    PushMatrix();
    SetMatrixMode(1);
    PushMatrix();
    _currentNear = _defaultNear;
    _currentFar = _defaultFar;
    SetScreenOrtho(float(GetScreenWidth()), float(GetScreenHeight()), _currentNear, _currentFar);
    D3DMATRIX9 identity = ToD3D(math::Matrix4());
    _device->SetTransform(D3DTS_WORLD, identity);
    _device->SetTransform(D3DTS_VIEW, identity);
}

void RenderDeviceImpl::Begin2DViewport(int x, int y, int width, int height)
{
    // The viewport is given in screen units, and the projection then spans just width by height,
    // so coordinates inside it start again from 0. End2D restores the matrices but not this
    // viewport.
    SetViewport(x, y, width, height);
    SetMatrixMode(2);
    PushMatrix();
    SetMatrixMode(1);
    PushMatrix();
    _currentNear = _defaultNear;
    _currentFar = _defaultFar;
    SetScreenOrtho(float(width), float(height), _currentNear, _currentFar);
    D3DMATRIX9 identity = ToD3D(math::Matrix4());
    _device->SetTransform(D3DTS_WORLD, identity);
    _device->SetTransform(D3DTS_VIEW, identity);
}

void RenderDeviceImpl::End2D()
{
    // Pops in the reverse order of the pushes, selecting for each the mode it was pushed in, since
    // PopMatrix writes to the transform of the current mode. World mode is left selected.
    SetMatrixMode(1);
    PopMatrix();
    SetMatrixMode(2);
    PopMatrix();
    SetMatrixMode(1);
}

// ---- frame

void RenderDeviceImpl::BeginFrame()
{
    _isInFrame = true;
    // Depth is cleared only when a depth surface is attached; Direct3D rejects a clear that names
    // a missing depth buffer, and the colour would then stay uncleared too.
    _device->Clear(_device->GetDepthStencilSurface() ? D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER : D3DCLEAR_TARGET, 0xFF000000,
                   1.0f, 0);
    _device->BeginScene();
    // AddLight numbers its lights from 0 without gaps, so switching off the first _lightCount ones
    // covers the last frame's lights.
    for (int i = 0; i < _lightCount; ++i)
        _device->LightEnable(uint32_t(i), false);
    _lightCount = 0;
}

void RenderDeviceImpl::EndScene()
{
    _isInFrame = false;
    _device->EndScene();
}

void RenderDeviceImpl::Present()
{
    _device->Present();
    LogBrokenCovers();
}

void RenderDeviceImpl::PresentLater()
{
    if (!_device)
        return;
    _device->PresentLater();
    LogBrokenCovers();
}

void RenderDeviceImpl::ShowPresented()
{
    // Called by the main loop whatever the device's state: a device that was never made has
    // nothing to show.
    if (_device)
        _device->ShowPresented();
}

void RenderDeviceImpl::LogBrokenCovers()
{
    std::string reason;
    // The device's record is taken at each call, also once the message has been written; only the
    // message is limited to one for the life of this object.
    if (_device->TakeBrokenWindowCovers(&reason) > 0 && !_isBrokenCoverLogged)
    {
        _isBrokenCoverLogged = true;
        WriteError("Render device: the draw promised to cover the window did not cover it (" + reason +
                   "): what was left out under it may show");
    }
}

bool RenderDeviceImpl::ExpectWindowCover()
{
    return _device && _device->ExpectWindowCover();
}

void RenderDeviceImpl::ClearAndPresent()
{
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    _device->Present();
}

void RenderDeviceImpl::ClearDepth()
{
    // Without a depth surface there is nothing to clear, and the device call would fail.
    if (_device->GetDepthStencilSurface())
        _device->Clear(D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
}

// ---- queries

bool RenderDeviceImpl::NeedsPow2Textures() const
{
    return _needsPow2;
}

int RenderDeviceImpl::GetTextureMemoryUsedMB() const
{
    // Bytes used since the device was made, as whole megabytes: 5,000,000 bytes shifted right by
    // 20 bits give 4.
    return _device ? int((_initialTextureMemory - _device->GetAvailableTextureMem()) >> 20) : 0;
}

bool RenderDeviceImpl::SupportsVertexShader(int major, int minor) const
{
    if (!_device)
        return false;
    D3DCAPS9 caps;
    _device->GetDeviceCaps(&caps);
    // Direct3D packs a vertex shader version as 0xFFFE in the high word, then major and minor
    // bytes. Version 2.0 is 0xFFFE0200, so a plain comparison orders versions correctly.
    return caps.VertexShaderVersion >= (0xFFFE0000u | uint32_t(major) << 8 | uint32_t(minor));
}

bool RenderDeviceImpl::SupportsPixelShader(int major, int minor) const
{
    if (!_device)
        return false;
    D3DCAPS9 caps;
    _device->GetDeviceCaps(&caps);
    // Pixel shader versions have 0xFFFF in the high word: 2.0 is 0xFFFF0200.
    return caps.PixelShaderVersion >= (0xFFFF0000u | uint32_t(major) << 8 | uint32_t(minor));
}

bool RenderDeviceImpl::SupportsCubeTextures() const
{
    if (!_device)
        return false;
    D3DCAPS9 caps;
    _device->GetDeviceCaps(&caps);
    return caps.TextureCaps & D3DPTEXTURECAPS_CUBEMAP;
}

bool RenderDeviceImpl::SupportsVolumeTextures() const
{
    if (!_device)
        return false;
    D3DCAPS9 caps;
    _device->GetDeviceCaps(&caps);
    return caps.TextureCaps & D3DPTEXTURECAPS_VOLUMEMAP;
}

int RenderDeviceImpl::GetMaxSimultaneousTextures() const
{
    if (!_device)
        return 0;
    D3DCAPS9 caps;
    _device->GetDeviceCaps(&caps);
    return int(caps.MaxSimultaneousTextures);
}

void RenderDeviceImpl::SetAntialiasLevel(int level)
{
    _antialiasLevel = level;
}

void RenderDeviceImpl::SetVideoFlag(int interval)
{
    // Zero, meaning no wait for the display, is stored as Direct3D's immediate interval 0x80000000
    // and turned back to 0 in GetVideoFlag and for the device. The value takes effect when a
    // device is next made or reset.
    _presentInterval = interval == 0 ? 0x80000000u : uint32_t(interval);
}

int RenderDeviceImpl::GetDisplayRefreshRate() const
{
    return _device ? int(_device->GetDisplayRefreshRate()) : 0;
}

int RenderDeviceImpl::GetVideoFlag() const
{
    return _presentInterval == 0x80000000u ? 0 : int(_presentInterval);
}

void RenderDeviceImpl::LogAdapterInfo()
{
    D3DADAPTER_IDENTIFIER9 id;
    _device->GetAdapterIdentifier(&id);
    WriteMessage("D3D Driver: " + id.Driver);
    WriteMessage("Description: " + id.Description);
    if (id.Description.find("llvmpipe") != std::string::npos)
        WriteMessage("Software rasteriser threads: " + Platform::DescribeSoftwareRasterThreads());
    WriteMessage("Mesa's GL thread: " + Platform::DescribeDriverGLThread());
    // The driver version is four 16-bit numbers in two words: a high part of 0x00060001 prints as
    // 6.1.
    uint32_t hi = id.DriverVersionHighPart, lo = id.DriverVersionLowPart;
    WriteMessage("Version: " + std::to_string(hi >> 16) + "." + std::to_string(hi & 0xFFFF) + "." +
                 std::to_string(lo >> 16) + "." + std::to_string(lo & 0xFFFF) + ".");
}

void RenderDeviceImpl::AcquireContext()
{
    // A background thread works in the GL device's second context, which shares its objects with
    // the main one. Without it, device objects made here fail and textures upload on first bind.
    if (_device && !_device->AcquireUploadContext())
        WriteError("RenderDeviceImpl::AcquireContext: no upload context on this thread");
}

void RenderDeviceImpl::ReleaseContext()
{
    if (_device)
        _device->ReleaseUploadContext();
}

Platform::Device9* RenderDeviceImpl::GetNativeDevice() const
{
    return _device.get();
}

void RenderDeviceImpl::LogD3DError(const std::string& context, int32_t code)
{
    struct Name
    {
        uint32_t code;
        const char* name;
    };
    static const Name NAMES[] = {
        {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"},
        {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"},
        {0x88760819, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
        {0x8876081A, "D3DERR_UNSUPPORTEDCOLORARG"},
        {0x8876081B, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
        {0x8876081C, "D3DERR_UNSUPPORTEDALPHAARG"},
        {0x8876081D, "D3DERR_TOOMANYOPERATIONS"},
        {0x8876081E, "D3DERR_CONFLICTINGTEXTUREFILTER"},
        {0x8876081F, "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {0x88760821, "D3DERR_CONFLICTINGRENDERSTATE"},
        {0x88760822, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
        {0x88760826, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {0x88760827, "D3DERR_DRIVERINTERNALERROR"},
        {0x88760866, "D3DERR_NOTFOUND"},
        {0x88760867, "D3DERR_MOREDATA"},
        {0x88760868, "D3DERR_DEVICELOST"},
        {0x88760869, "D3DERR_DEVICENOTRESET"},
        {0x8876086A, "D3DERR_NOTAVAILABLE"},
        {0x8876086B, "D3DERR_INVALIDDEVICE"},
        {0x8876086C, "D3DERR_INVALIDCALL"},
        {0x8876086D, "D3DERR_DRIVERINVALIDCALL"},
    };
    // Failure codes have the top bit set and arrive as negative numbers, hence the unsigned
    // comparison: -2005530520 is 0x88760868, a lost device. A code that is not in the table writes
    // nothing.
    for (const Name& n : NAMES)
        if (n.code == uint32_t(code))
        {
            WriteError(context + " : " + n.name);
            return;
        }
}

// ---- immediate drawing

void RenderDeviceImpl::DrawUP(uint32_t fvf, int primitive, unsigned count, const void* data, uint32_t stride)
{
    // The vertex format and the stride have to describe the same structure, because the device
    // steps through data by stride and picks the fields by fvf.
    _device->SetFVF(fvf);
    _device->DrawPrimitiveUP(PrimitiveType9(primitive), count, data, stride);
}

// The corners go in strip order, a zigzag and not a walk round the edge: p0 and p1 share vStart,
// p2 and p3 share vEnd. The two triangles are p0 p1 p2 and p1 p2 p3; corners listed round the
// outline would leave a notch and an overlap.
void RenderDeviceImpl::DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                                float uStart, float uEnd, float vStart, float vEnd)
{
    const Vertex v[4] = {Vertex(p0.x, p0.y, p0.z, c0, uStart, vStart), Vertex(p1.x, p1.y, p1.z, c1, uEnd, vStart),
                         Vertex(p2.x, p2.y, p2.z, c2, uStart, vEnd), Vertex(p3.x, p3.y, p3.z, c3, uEnd, vEnd)};
    DrawUP(FVF_VERTEX, D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
}

void RenderDeviceImpl::DrawQuadTexCoords(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                         const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                                         float u0, float v0, float u1, float v1, float u2, float v2, float u3, float v3)
{
    const Vertex v[4] = {Vertex(p0.x, p0.y, p0.z, c0, u0, v0), Vertex(p1.x, p1.y, p1.z, c1, u1, v1),
                         Vertex(p2.x, p2.y, p2.z, c2, u2, v2), Vertex(p3.x, p3.y, p3.z, c3, u3, v3)};
    DrawUP(FVF_VERTEX, D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
}

void RenderDeviceImpl::DrawQuadVertices(const Vertex& v0, const Vertex& v1, const Vertex& v2, const Vertex& v3)
{
    const Vertex v[4] = {v0, v1, v2, v3};
    DrawUP(FVF_VERTEX, D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
}

void RenderDeviceImpl::DrawQuadMultiTex(const Vertex2UV& v0, const Vertex2UV& v1, const Vertex2UV& v2,
                                        const Vertex2UV& v3)
{
    const Vertex2UV v[4] = {v0, v1, v2, v3};
    DrawUP(FVF_VERTEX2UV, D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex2UV));
}

void RenderDeviceImpl::DrawQuadMultiTex3(const Vertex3UV& v0, const Vertex3UV& v1, const Vertex3UV& v2,
                                         const Vertex3UV& v3)
{
    const Vertex3UV v[4] = {v0, v1, v2, v3};
    DrawUP(FVF_VERTEX3UV, D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex3UV));
}

void RenderDeviceImpl::DrawTriangles(const Vertex* vertices, unsigned count)
{
    // Vertices beyond the last full triangle are ignored: 8 vertices draw 2 triangles.
    if (count >= 3)
        DrawUP(FVF_VERTEX, D3DPT_TRIANGLELIST, count / 3, vertices, sizeof(Vertex));
}

void RenderDeviceImpl::DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float u0, float v0,
                                    float u1, float v1, float u2, float v2)
{
    // The alpha is the top byte, so a value below 0x01000000 means alpha 0 and the triangle is
    // skipped before any device call.
    if (_currentColor < 0x01000000)
        return;
    const Vertex v[3] = {Vertex(x0, y0, 0, _currentColor, u0, v0), Vertex(x1, y1, 0, _currentColor, u1, v1),
                         Vertex(x2, y2, 0, _currentColor, u2, v2)};
    DrawUP(FVF_VERTEX, D3DPT_TRIANGLESTRIP, 1, v, sizeof(Vertex));
}

void RenderDeviceImpl::DrawTriangleMultiTex(float x0, float y0, float x1, float y1, float x2, float y2, float u0,
                                            float v0, float u1, float v1, float u2, float v2, float s0, float t0,
                                            float s1, float t1, float s2, float t2)
{
    if (_currentColor < 0x01000000)
        return;
    const Vertex2UV v[3] = {{x0, y0, 0, _currentColor, u0, v0, s0, t0},
                            {x1, y1, 0, _currentColor, u1, v1, s1, t1},
                            {x2, y2, 0, _currentColor, u2, v2, s2, t2}};
    DrawUP(FVF_VERTEX2UV, D3DPT_TRIANGLESTRIP, 1, v, sizeof(Vertex2UV));
}

void RenderDeviceImpl::DrawLine(const math::Vector3& from, const math::Vector3& to)
{
    const Vertex v[2] = {Vertex(from.x, from.y, from.z, _currentColor, 0, 0),
                         Vertex(to.x, to.y, to.z, _currentColor, 1, 1)};
    DrawUP(FVF_VERTEX, D3DPT_LINESTRIP, 1, v, sizeof(Vertex));
}

void RenderDeviceImpl::PrepareBufferDraw(int) {}

// ---- engine vertex buffers

void RenderDeviceImpl::DrawVertexBuffer(VertexBuffer* vb, int n)
{
    // A count of zero or less, or one beyond the buffer, means the whole buffer. The division by 3
    // below drops an incomplete triangle.
    if (n <= 0 || n > vb->vertexCount)
        n = vb->vertexCount;
    _device->SetFVF(FVF_VERTEX);
    if (vb->useDeviceBuffer && vb->deviceBuffer)
    {
        _device->SetStreamSource(0, vb->deviceBuffer, 0, sizeof(Vertex));
        _device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, uint32_t(n / 3));
        // The stream is cleared so the device does not stay attached to a buffer that may be
        // released before the next draw.
        _device->SetStreamSource(0, nullptr, 0, sizeof(Vertex));
    }
    else if (n >= 3)
        _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(n / 3), vb->vertices.data(), sizeof(Vertex));
}

// Draws from the device only when both the vertex and the index buffer exist, otherwise from
// memory. Indices are 16 bits wide on both paths, so they reach vertices 0 to 65535. Nothing is
// uploaded here; changed data has to go through the upload methods first.
void RenderDeviceImpl::DrawIndexedVertexBuffer(VertexBufferIndexed* vb)
{
    _device->SetFVF(FVF_VERTEX);
    if (vb->useDeviceBuffer && vb->deviceBuffer && vb->deviceIndexBuffer)
    {
        _device->SetStreamSource(0, vb->deviceBuffer, 0, sizeof(Vertex));
        _device->SetIndices(vb->deviceIndexBuffer);
        _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, uint32_t(vb->vertexCount), 0,
                                      uint32_t(vb->indexCount / 3));
        _device->SetStreamSource(0, nullptr, 0, sizeof(Vertex));
        _device->SetIndices(nullptr);
    }
    else if (vb->indexCount >= 3 && !vb->indices.empty())
        _device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, uint32_t(vb->vertexCount), uint32_t(vb->indexCount / 3),
                                        vb->indices.data(), D3DFMT_INDEX16, vb->vertices.data(), sizeof(Vertex));
}

void RenderDeviceImpl::DrawVertexBufferStrip(VertexBuffer* vb)
{
    // The depth test is switched on for the draw and stays on afterwards, so 2D drawing that
    // follows has to turn it off.
    _device->SetRenderState(D3DRS_ZENABLE, 1);
    _device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    // A strip of n triangles needs n + 2 vertices: 4 triangles read 6. A count the vector cannot
    // supply draws nothing.
    if (vb->stripPrimitiveCount > 0 && size_t(vb->stripPrimitiveCount + 2) <= vb->vertices.size())
        DrawUP(FVF_VERTEX, D3DPT_TRIANGLESTRIP, unsigned(vb->stripPrimitiveCount), vb->vertices.data(), sizeof(Vertex));
}

// Works like DrawVertexBufferStrip, with the same n + 2 vertices and the same lasting depth
// states, but each triangle joins vertex 0 to the next two neighbours.
void RenderDeviceImpl::DrawVertexBufferFan(VertexBuffer* vb)
{
    _device->SetRenderState(D3DRS_ZENABLE, 1);
    _device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    if (vb->stripPrimitiveCount > 0 && size_t(vb->stripPrimitiveCount + 2) <= vb->vertices.size())
        DrawUP(FVF_VERTEX, D3DPT_TRIANGLEFAN, unsigned(vb->stripPrimitiveCount), vb->vertices.data(), sizeof(Vertex));
}

// Makes sure the device buffer fits n vertices. One that is unwanted or too small is released; one
// that is large enough is kept. A new one is sized for the whole vector, to spare later growth:
// with room for 100, n = 150 and 200 vertices in memory, the new buffer holds 200.
void RenderDeviceImpl::CreateVertexBuffer(VertexBuffer* vb, int n)
{
    if (vb->deviceBuffer && (!vb->useDeviceBuffer || vb->deviceBufferCount < n))
        ReleaseVertexBuffer(vb);
    if (!vb->deviceBuffer && vb->useDeviceBuffer && n > 0 && _device)
    {
        int count = std::max(n, int(vb->vertices.size()));
        VertexBuffer9* buffer = nullptr;
        HRESULT9 result =
            _device->CreateVertexBuffer(uint32_t(count) * sizeof(Vertex), 0, FVF_VERTEX, D3DPOOL_MANAGED, &buffer);
        if (result != D3D_OK)
        {
            WriteError("couldn't create vertex buffer: " + std::to_string(result));
            // deviceBuffer stays null on failure, which makes DrawVertexBuffer fall back to the
            // vertices in memory.
            return;
        }
        vb->deviceBuffer = buffer;
        vb->deviceBufferCount = count;
        ListBuffer(vb);
    }
}

// Follows the rules of CreateVertexBuffer with 2 bytes per index. On failure the pointer stays
// null without a message, and DrawIndexedVertexBuffer draws from memory.
void RenderDeviceImpl::CreateIndexBuffer(VertexBufferIndexed* vb, int n)
{
    if (vb->deviceIndexBuffer && (!vb->useDeviceBuffer || vb->deviceIndexBufferCount < n))
        ReleaseIndexBuffer(vb);
    if (!vb->deviceIndexBuffer && vb->useDeviceBuffer && n > 0 && _device)
    {
        int count = std::max(n, int(vb->indices.size()));
        IndexBuffer9* buffer = nullptr;
        if (_device->CreateIndexBuffer(uint32_t(count) * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer) == D3D_OK)
        {
            vb->deviceIndexBuffer = buffer;
            vb->deviceIndexBufferCount = count;
            ListBuffer(vb);
        }
    }
}

void RenderDeviceImpl::UploadVertexBuffer(VertexBuffer* vb, int n)
{
    // As in DrawVertexBuffer, a count outside 1 to vertexCount stands for the whole buffer.
    if (n <= 0 || n > vb->vertexCount)
        n = vb->vertexCount;
    // May replace deviceBuffer or leave it null, so the pointer has to be tested after this call
    // and not before.
    CreateVertexBuffer(vb, n);
    if (!vb->useDeviceBuffer || !vb->deviceBuffer || n <= 0)
        return;
    void* data = nullptr;
    if (vb->deviceBuffer->Lock(0, uint32_t(n) * sizeof(Vertex), &data, 0) != D3D_OK)
        return;
    std::memcpy(data, vb->vertices.data(), size_t(n) * sizeof(Vertex));
    vb->deviceBuffer->Unlock();
}

void RenderDeviceImpl::UploadIndexBuffer(VertexBufferIndexed* vb)
{
    CreateIndexBuffer(vb, vb->indexCount);
    if (!vb->useDeviceBuffer || !vb->deviceIndexBuffer || vb->indexCount <= 0)
        return;
    // indexCount is a separate field and may exceed the vector, so the copy is limited to the
    // indices that exist.
    size_t count = std::min(size_t(vb->indexCount), vb->indices.size());
    void* data = nullptr;
    if (vb->deviceIndexBuffer->Lock(0, uint32_t(count) * 2, &data, 0) != D3D_OK)
        return;
    std::memcpy(data, vb->indices.data(), count * 2);
    vb->deviceIndexBuffer->Unlock();
}

// Without a device the buffer object no longer exists, so only the pointer is dropped. Clearing
// the pointer and the capacity before unlisting matters, because UnlistBufferIfEmpty looks at
// them.
void RenderDeviceImpl::ReleaseVertexBuffer(VertexBuffer* vb)
{
    if (vb->deviceBuffer && _device)
        vb->deviceBuffer->Release();
    vb->deviceBuffer = nullptr;
    vb->deviceBufferCount = 0;
    UnlistBufferIfEmpty(vb);
}

void RenderDeviceImpl::ReleaseIndexBuffer(VertexBufferIndexed* vb)
{
    if (vb->deviceIndexBuffer && _device)
        vb->deviceIndexBuffer->Release();
    vb->deviceIndexBuffer = nullptr;
    vb->deviceIndexBufferCount = 0;
    UnlistBufferIfEmpty(vb);
}

// Runs once for the vertex object and once for the index object of an indexed buffer; the set
// holds the buffer only once.
void RenderDeviceImpl::ListBuffer(VertexBuffer* vb)
{
    vb->deviceOwner = this;
    std::lock_guard<std::mutex> lock(_listsLock);
    _buffers.insert(vb);
}

void RenderDeviceImpl::UnlistBufferIfEmpty(VertexBuffer* vb)
{
    // Called from the buffers' destructors too, where an indexed buffer is already a plain one.
    auto* indexed = dynamic_cast<VertexBufferIndexed*>(vb);
    // An indexed buffer stays listed until both of its device objects are gone, or
    // ReleaseBufferObjects would miss the remaining one.
    if (vb->deviceBuffer || (indexed && indexed->deviceIndexBuffer))
        return;
    if (vb->deviceOwner == this)
        vb->deviceOwner = nullptr;
    std::lock_guard<std::mutex> lock(_listsLock);
    _buffers.erase(vb);
}

void RenderDeviceImpl::ReleaseBufferObjects()
{
    // The list is swapped out under the lock and worked through without it. Both dirty flags are
    // raised because the contents on the device are lost and have to be uploaded again, and the
    // owner is cleared so the buffer no longer points at this object.
    std::set<VertexBuffer*> buffers;
    {
        std::lock_guard<std::mutex> lock(_listsLock);
        buffers.swap(_buffers);
    }
    for (VertexBuffer* vb : buffers)
    {
        if (vb->deviceBuffer && _device)
            vb->deviceBuffer->Release();
        vb->deviceBuffer = nullptr;
        vb->deviceBufferCount = 0;
        vb->dirty = true;
        if (auto* indexed = dynamic_cast<VertexBufferIndexed*>(vb))
        {
            if (indexed->deviceIndexBuffer && _device)
                indexed->deviceIndexBuffer->Release();
            indexed->deviceIndexBuffer = nullptr;
            indexed->deviceIndexBufferCount = 0;
            indexed->indicesDirty = true;
        }
        vb->deviceOwner = nullptr;
    }
}

// ---- lights, material, blending, clipping

void RenderDeviceImpl::AddLight(const LightPtr& light)
{
    // A null or disabled light takes no slot. The others get the next index, counted from 0 again
    // after BeginFrame, so lights have to be added after that call in each frame.
    if (!light || !light->enabled)
        return;
    D3DLIGHT9 l;
    l.Diffuse = {light->diffuse.red, light->diffuse.green, light->diffuse.blue, light->diffuse.alpha};
    l.Specular = {light->specular.red, light->specular.green, light->specular.blue, light->specular.alpha};
    l.Ambient = {light->ambient.red, light->ambient.green, light->ambient.blue, light->ambient.alpha};
    l.Position = {light->position.x, light->position.y, light->position.z};
    l.Direction = {light->direction.x, light->direction.y, light->direction.z};
    switch (light->GetKind())
    {
    case 0:
    case 1:
        l.Type = light->GetKind() == 0 ? D3DLIGHT_POINT : D3DLIGHT_SPOT;
        l.Range = light->range;
        l.Attenuation0 = light->attenuation0;
        l.Attenuation1 = light->attenuation1;
        l.Attenuation2 = light->attenuation2;
        if (light->GetKind() == 1)
        {
            l.Theta = light->theta;
            l.Phi = light->phi;
            l.Falloff = light->falloff;
        }
        break;
    // A directional light has no position to fade from, so range and attenuation are left at the
    // structure's own values.
    case 2:
        l.Type = D3DLIGHT_DIRECTIONAL;
        break;
    default:
        break;
    }
    _device->SetLight(uint32_t(_lightCount), l);
    _device->LightEnable(uint32_t(_lightCount), true);
    ++_lightCount;
}

namespace
{
uint8_t ToByte(float channel)
{
    // Clamps to 0 to 1 before scaling, so brighter values do not wrap round in the byte: 1.5 gives
    // 255, and 0.5 is 127.5, rounded to 128.
    return uint8_t(std::lround(std::min(1.0f, std::max(0.0f, channel)) * 255.0f));
}

// Two colours multiplied channel by channel, as the texture stage's modulate does.
uint32_t ModulateARGB(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const uint32_t x = (a >> shift) & 0xFF, y = (b >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value. 255 leaves the other channel as it is, and 128
        // times 128 gives 64.
        result |= ((x * y + 127) / 255) << shift;
    }
    return result;
}
} // namespace

void RenderDeviceImpl::ApplyMaterial(boost::shared_ptr<SceneGraph::Material> material)
{
    if (!material || !_device)
        return;
    D3DMATERIAL9 m;
    const auto color = [](const SceneGraph::MaterialColor& c)
    {
        D3DCOLORVALUE9 v;
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
        return v;
    };
    m.Diffuse = color(material->GetDiffuse());
    m.Ambient = color(material->GetAmbient());
    m.Specular = color(material->GetSpecular());
    m.Emissive = color(material->GetEmissive());
    m.Power = material->GetPower();
    _device->SetMaterial(m);
    Texture* texture = material->GetTexture().get();
    if (!texture)
    {
        // A material without a picture draws in its own colours: the texture an earlier mesh left
        // on the stage (a fish's skin under its eyes) would otherwise be sampled over it. The stage
        // is emptied once; the untextured parts after it keep the same states, so the device
        // gathers them. Unlit, the diffuse colour tints the draw that follows (ApplyColorFactor);
        // lit, the lights use it.
        if (_usedStages > 0 || _device->GetTexture(0))
            UnbindTextures(false);
        // Converted to one packed colour that ApplyColorFactor multiplies into the next draw; with
        // lighting on, the diffuse colour has already reached the device through SetMaterial.
        if (!IsLightingEnabled())
            _materialTint =
                ColorToARGB(Color(ToByte(m.Diffuse.r), ToByte(m.Diffuse.g), ToByte(m.Diffuse.b), ToByte(m.Diffuse.a)));
        return;
    }
    // A shader may sample its picture from a register other than 0, so the stage is looked up by
    // the parameter's name when the shader has it.
    int stage = 0;
    if (_currentShader && _currentShader->HasPSParam("diffuseTexture"))
        stage = _currentShader->GetPSRegister("diffuseTexture");
    texture->Bind(stage, 0);
}

void RenderDeviceImpl::SetVertexBlendEnabled(bool enabled)
{
    // Three weights are stored per vertex and Direct3D derives the fourth as 1 minus their sum, so
    // four matrices take part. The indexed state lets the vertex itself name the matrices it uses.
    _device->SetRenderState(D3DRS_VERTEXBLEND, enabled ? D3DVBF_3WEIGHTS : D3DVBF_DISABLE);
    _device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, enabled);
}

bool RenderDeviceImpl::CanSkin(int boneCount) const
{
    // The vertex program holds 83 bones of three constants each within its 256 registers.
    return boneCount <= 83 && SupportsVertexShader(2, 0) &&
           SceneGraph::GetSceneResources().HasShader(SceneGraph::SKINNING_SHADER_NAME);
}

void RenderDeviceImpl::ApplyColorFactor()
{
    // The tint of an untextured material applies to the one draw that follows it.
    _device->SetRenderState(D3DRS_TEXTUREFACTOR, ModulateARGB(_currentColor, _materialTint));
    // Back to white, which leaves the current colour unchanged when multiplied.
    _materialTint = 0xFFFFFFFF;
    // With no picture bound, stage 0 multiplies the factor by CURRENT, which at the first stage is
    // the vertex colour. With a picture, the operation and second argument stay as they were set,
    // and only the first argument changes.
    if (!GetCurrentTexture() && !_currentTargetTexture)
    {
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        _device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        _device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        _device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }
    _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    _device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
}

// Clips drawing to a rectangle given in the current world space, using one device plane for each
// requested edge. Corners pass through the world matrix first, so a rotated rectangle is clipped
// along its rotated edges. Nested calls add planes to those in force, and PopClipRect has to undo
// each call.
void RenderDeviceImpl::PushClipRect(const IRect& rect, bool clipLeft, bool clipTop, bool clipRight, bool clipBottom)
{
    D3DMATRIX9 w;
    _device->GetTransform(D3DTS_WORLD, &w);
    float px[4] = {float(rect.x), float(rect.x), float(rect.x + rect.width), float(rect.x + rect.width)};
    float py[4] = {float(rect.y), float(rect.y + rect.height), float(rect.y + rect.height), float(rect.y)};
    float X[4], Y[4];
    for (int i = 0; i < 4; ++i)
    {
        X[i] = px[i] * w.m[0] + py[i] * w.m[4] + w.m[12];
        Y[i] = px[i] * w.m[1] + py[i] * w.m[5] + w.m[13];
    }
    // The count before this call is saved, also when no edge is requested, so each push has one
    // entry for its pop.
    _clipStack.push_back(_clipPlaneCount);
    const bool flags[4] = {clipLeft, clipTop, clipRight, clipBottom};
    for (int e = 0; e < 4; ++e)
    {
        // Edge e joins corners e and e + 1: left, y + height, right, then y. The flags follow that
        // order, with top at y + height because y grows upwards in SetScreenOrtho.
        int p = e, q = (e + 1) % 4, opposite = (e + 2) % 4;
        // The line through both corners: it gives 0 on the edge. For a rectangle at (10, 20) of
        // size 100 x 50 the left edge gives 50x - 500, zero at x = 10. The device keeps points
        // where the value is not negative.
        float plane[4] = {Y[q] - Y[p], X[p] - X[q], 0.0f, Y[p] * X[q] - Y[q] * X[p]};
        // The opposite corner must lie on the kept side. A mirroring world matrix reverses the
        // corner order, and without this change of sign everything inside would be cut away.
        if (plane[0] * X[opposite] + plane[1] * Y[opposite] + plane[3] < 0)
            for (float& f : plane)
                f = -f;
        if (flags[e])
        {
            // Beyond the device's planes the edge is not clipped.
            if (_device->SetClipPlane(uint32_t(_clipPlaneCount), plane) == D3D_OK)
                ++_clipPlaneCount;
        }
    }
    // Sets one bit per plane from bit 0 up: three planes give 7, none gives 0, which switches
    // clipping off.
    _device->SetRenderState(D3DRS_CLIPPLANEENABLE, (1u << _clipPlaneCount) - 1);
}

void RenderDeviceImpl::PopClipRect()
{
    if (_clipStack.empty())
        return;
    // Planes below the restored count still hold the outer rectangles, since a push writes only
    // from its starting count upwards; setting the mask is enough.
    _clipPlaneCount = _clipStack.back();
    _clipStack.pop_back();
    _device->SetRenderState(D3DRS_CLIPPLANEENABLE, (1u << _clipPlaneCount) - 1);
}

// ---- mesh buffers (the scene graph's objects)

namespace
{

// What a mesh buffer holds of the device: its managed buffer object and the buffer revision last
// copied into it. Null buffer once the device is gone.
struct MeshNative
{
    // Held through the common base; SyncMeshBuffer casts it back to the vertex or index type.
    Platform::Resource9* buffer = nullptr;
    unsigned uploadedRevision = 0;
    // The device's set that lists this object, with the lock that guards it. Null once
    // OrphanMeshBuffers has cut the link, since set and lock may then be gone.
    std::set<void*>* owner = nullptr;
    std::mutex* ownerLock = nullptr;
};

void DeleteMeshNative(void* p)
{
    MeshNative* native = static_cast<MeshNative*>(p);
    // The entry leaves the set before the memory is freed, so OrphanMeshBuffers cannot come upon a
    // deleted object. An orphan has neither owner nor buffer, and only its own memory is freed.
    if (native->owner)
    {
        std::lock_guard<std::mutex> lock(*native->ownerLock);
        native->owner->erase(native);
    }
    if (native->buffer)
        native->buffer->Release();
    delete native;
}

// The buffer's bytes reach the device object when they changed since the last draw.
template <typename Buffer9> Buffer9* SyncMeshBuffer(SceneGraph::DeviceBuffer& buffer)
{
    // The cast to Buffer9 below is unchecked, so the template type has to match the kind of buffer
    // passed in.
    MeshNative* native = static_cast<MeshNative*>(buffer.GetNative());
    if (!native || !native->buffer)
        return nullptr;
    Buffer9* object = static_cast<Buffer9*>(native->buffer);
    if (native->uploadedRevision != buffer.GetRevision())
    {
        void* memory = nullptr;
        if (object->Lock(0, 0, &memory, 0) == D3D_OK)
        {
            std::memcpy(memory, buffer.GetBytes(), std::min<size_t>(buffer.GetByteSize(), object->GetLength()));
            object->Unlock();
            // Recorded only after a successful copy, so a failed lock is tried again at the next
            // draw.
            native->uploadedRevision = buffer.GetRevision();
        }
    }
    return object;
}

// Direct3D primitive and primitive count of a mesh primitive kind over n elements.
bool MeshPrimitive(int kind, int n, PrimitiveType9& type, uint32_t& count)
{
    static const PrimitiveType9 TYPES[5] = {D3DPT_POINTLIST, D3DPT_LINELIST, D3DPT_LINESTRIP, D3DPT_TRIANGLELIST,
                                            D3DPT_TRIANGLESTRIP};
    if (kind < 0 || kind > 4)
        return false;
    // Six elements make 6 points, 3 lines, 5 strip lines, 2 triangles or 4 strip triangles. Too
    // few for a strip would give a negative count, which is raised to 0 below.
    const int counts[5] = {n, n / 2, n - 1, n / 3, n - 2};
    type = TYPES[kind];
    count = uint32_t(std::max(counts[kind], 0));
    return true;
}

// Only kinds in this range have their vertex format asked for; for others the buffer is made with
// format 0 and a draw keeps the format set on the device.
bool IsKnownMeshKind(int kind)
{
    return kind >= SceneGraph::VERTEX_KIND_MESH && kind <= SceneGraph::VERTEX_KIND_BLEND4;
}

} // namespace

// Run just before the device goes away. The pointers are dropped without a Release, and the owner
// links are cut because the meshes may delete their native objects after this set no longer
// exists.
void RenderDeviceImpl::OrphanMeshBuffers()
{
    std::lock_guard<std::mutex> lock(_listsLock);
    for (void* p : _meshBuffers)
    {
        MeshNative* native = static_cast<MeshNative*>(p);
        native->buffer = nullptr;
        native->owner = nullptr;
    }
    _meshBuffers.clear();
}

// Makes the buffer in memory together with its device object, and returns an empty pointer when
// the sizes are not positive or the device refuses. No data is sent here; SyncMeshBuffer copies it
// when the buffer is drawn.
boost::shared_ptr<SceneGraph::VertexBufferD3D9> RenderDeviceImpl::CreateMeshVertexBuffer(int kind, int elementSize,
                                                                                         int count)
{
    if (!_device || elementSize <= 0 || count <= 0)
        return boost::shared_ptr<SceneGraph::VertexBufferD3D9>();
    D3DCAPS9 caps;
    _device->GetDeviceCaps(&caps);
    // A device without hardware transform needs its buffers marked for software processing.
    const bool hardware = caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    auto buffer = boost::make_shared<SceneGraph::VertexBufferD3D9>(kind, elementSize, count);
    const uint32_t fvf = IsKnownMeshKind(kind) ? buffer->GetFVF() : 0;
    VertexBuffer9* object = nullptr;
    if (_device->CreateVertexBuffer(uint32_t(elementSize) * uint32_t(count),
                                    hardware ? D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING,
                                    fvf, D3DPOOL_MANAGED, &object) != D3D_OK ||
        !object)
        return boost::shared_ptr<SceneGraph::VertexBufferD3D9>();
    MeshNative* native = new MeshNative;
    native->buffer = object;
    native->owner = &_meshBuffers;
    native->ownerLock = &_listsLock;
    {
        std::lock_guard<std::mutex> lock(_listsLock);
        _meshBuffers.insert(native);
    }
    // From here the buffer owns the native object and is given DeleteMeshNative to free it with.
    buffer->SetNative(native, DeleteMeshNative);
    return buffer;
}

boost::shared_ptr<SceneGraph::IndexBufferD3D9> RenderDeviceImpl::CreateMeshIndexBuffer(bool wide, int count)
{
    if (!_device || count <= 0)
        return boost::shared_ptr<SceneGraph::IndexBufferD3D9>();
    D3DCAPS9 caps;
    _device->GetDeviceCaps(&caps);
    const bool hardware = caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    IndexBuffer9* object = nullptr;
    // Wide indices take 4 bytes and others 2; size and format have to agree, since the device
    // reads the buffer by format.
    if (_device->CreateIndexBuffer(uint32_t(wide ? 4 : 2) * uint32_t(count),
                                   hardware ? D3DUSAGE_WRITEONLY : D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING,
                                   wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16, D3DPOOL_MANAGED, &object) != D3D_OK ||
        !object)
        return boost::shared_ptr<SceneGraph::IndexBufferD3D9>();
    auto buffer = boost::make_shared<SceneGraph::IndexBufferD3D9>(wide, count);
    MeshNative* native = new MeshNative;
    native->buffer = object;
    native->owner = &_meshBuffers;
    native->ownerLock = &_listsLock;
    {
        std::lock_guard<std::mutex> lock(_listsLock);
        _meshBuffers.insert(native);
    }
    buffer->SetNative(native, DeleteMeshNative);
    return buffer;
}

void RenderDeviceImpl::DrawMeshVertexBuffer(int primitiveKind, boost::shared_ptr<SceneGraph::VertexBufferD3D9> vertices)
{
    if (!_device || !vertices)
        return;
    // Uploads changed bytes before the draw, and yields null for a buffer whose device object is
    // gone, which then draws nothing.
    VertexBuffer9* object = SyncMeshBuffer<VertexBuffer9>(*vertices);
    PrimitiveType9 type;
    uint32_t count;
    if (!object || !MeshPrimitive(primitiveKind, vertices->GetCount(), type, count))
        return;
    if (IsKnownMeshKind(vertices->GetKind()))
        _device->SetFVF(vertices->GetFVF());
    _device->SetStreamSource(0, object, 0, uint32_t(vertices->GetElementSize()));
    _device->DrawPrimitive(type, 0, count);
    // The mesh can be deleted once its draw is done, so the device is not left attached to its
    // buffer.
    _device->SetStreamSource(0, nullptr, 0, 0);
}

void RenderDeviceImpl::DrawMeshBuffers(int primitiveKind, boost::shared_ptr<SceneGraph::VertexBufferD3D9> vertices,
                                       boost::shared_ptr<SceneGraph::IndexBufferD3D9> indices)
{
    if (!_device || !vertices || !indices)
        return;
    VertexBuffer9* vertexObject = SyncMeshBuffer<VertexBuffer9>(*vertices);
    IndexBuffer9* indexObject = SyncMeshBuffer<IndexBuffer9>(*indices);
    PrimitiveType9 type;
    uint32_t count;
    // The primitive count follows from the number of indices, not of vertices: 36 indices make 12
    // triangles however many vertices they share.
    if (!vertexObject || !indexObject || !MeshPrimitive(primitiveKind, indices->GetCount(), type, count))
        return;
    if (IsKnownMeshKind(vertices->GetKind()))
        _device->SetFVF(vertices->GetFVF());
    _device->SetIndices(indexObject);
    _device->SetStreamSource(0, vertexObject, 0, uint32_t(vertices->GetElementSize()));
    _device->DrawIndexedPrimitive(type, 0, 0, uint32_t(vertices->GetCount()), 0, count);
    _device->SetStreamSource(0, nullptr, 0, 0);
    _device->SetIndices(nullptr);
}

// ---- shaders

ShaderProgram* RenderDeviceImpl::GetCurrentShader() const
{
    return _currentShader;
}

void RenderDeviceImpl::SetPixelShaderConstants(int firstRegister, const float* values, int floatCount)
{
    // A shader register holds four floats and only whole registers are sent: 10 values starting at
    // register 5 fill registers 5 and 6, and the last two are ignored.
    if (firstRegister >= 0 && floatCount >= 4)
        _device->SetPixelShaderConstantF(uint32_t(firstRegister), values, uint32_t(floatCount / 4));
}

void RenderDeviceImpl::SetVertexShaderConstants(int firstRegister, const float* values, int floatCount)
{
    if (firstRegister >= 0 && floatCount >= 4)
        _device->SetVertexShaderConstantF(uint32_t(firstRegister), values, uint32_t(floatCount / 4));
}

// Creates whichever stage is still missing and has code, so a repeated call keeps the shaders
// already made. Programs that are null or of another class are ignored.
void RenderDeviceImpl::CreateShader(ShaderProgram* program)
{
    ShaderProgramDX9* p = dynamic_cast<ShaderProgramDX9*>(program);
    if (!p || !_device)
        return;
    if (!p->vertexShader && p->vertexCode.size() > 3)
        _device->CreateShader(ShaderStage9::Vertex, p->vertexCode, &p->vertexShader);
    if (!p->pixelShader && p->pixelCode.size() > 3)
        _device->CreateShader(ShaderStage9::Pixel, p->pixelCode, &p->pixelShader);
    std::lock_guard<std::mutex> lock(_listsLock);
    _shaders.insert(p);
}

void RenderDeviceImpl::ReleaseShader(ShaderProgram* program)
{
    ShaderProgramDX9* p = dynamic_cast<ShaderProgramDX9*>(program);
    if (!p || !_device)
        return;
    // A program in use is taken off the device before its shaders are released, and _currentShader
    // is cleared so ApplyMaterial does not ask a released program for its registers.
    if (_currentShader == p)
    {
        _device->SetVertexShader(nullptr);
        _device->SetPixelShader(nullptr);
        _currentShader = nullptr;
    }
    if (p->vertexShader)
        p->vertexShader->Release();
    if (p->pixelShader)
        p->pixelShader->Release();
    p->vertexShader = nullptr;
    p->pixelShader = nullptr;
    std::lock_guard<std::mutex> lock(_listsLock);
    _shaders.erase(p);
}

// A null program, or one of another class, returns both stages to the fixed pipeline. A program
// with only one stage leaves the other one fixed, because its null pointer is passed on as it is.
void RenderDeviceImpl::SetShader(ShaderProgram* program)
{
    ShaderProgramDX9* p = dynamic_cast<ShaderProgramDX9*>(program);
    if (!p)
    {
        _device->SetVertexShader(nullptr);
        _device->SetPixelShader(nullptr);
        _currentShader = nullptr;
        return;
    }
    _device->SetVertexShader(p->vertexShader);
    _device->SetPixelShader(p->pixelShader);
    _currentShader = p;
}

} // namespace Render
