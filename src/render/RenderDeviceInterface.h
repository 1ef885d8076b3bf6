#pragma once

#include "Core/Color.h"
#include "Core/FRect.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/Matrix4.h"
#include "Core/math/Vector3.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Core
{
class Window;
}

namespace SceneGraph
{
class Material;
class VertexBufferD3D9;
class IndexBufferD3D9;
} // namespace SceneGraph

namespace Platform
{
class Device9;
}

namespace Render
{

class Light;
class ShaderProgram;
class Texture;
class Target;
class VolumeTexture;
class CubeTexture;
class VertexBuffer;
class VertexBufferIndexed;

typedef boost::shared_ptr<Light> LightPtr;

// Matrix modes of SetMatrixMode: world, projection, then the uv matrices of stages 0 to 7.
constexpr int MATRIX_WORLD = 1;
constexpr int MATRIX_PROJECTION = 2;
constexpr int MATRIX_TEXTURE0 = 3;
constexpr int MATRIX_MODE_COUNT = 10;

// Blend modes of SetBlendMode. Alpha always blends with inverse destination alpha and one.
constexpr int BLEND_ALPHA = 0;
constexpr int BLEND_MULTIPLY = 1;
constexpr int BLEND_ADD = 2;
constexpr int BLEND_REPLACE = 3;
constexpr int BLEND_DARKEN = 4;
constexpr int BLEND_REVERSE_SUBTRACT = 5;

// Packed colours are D3DCOLOR: alpha << 24 | red << 16 | green << 8 | blue.
constexpr uint32_t PackARGB(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
}

constexpr uint8_t AlphaOfARGB(uint32_t argb)
{
    return uint8_t(argb >> 24);
}

constexpr uint8_t RedOfARGB(uint32_t argb)
{
    return uint8_t(argb >> 16);
}

constexpr uint8_t GreenOfARGB(uint32_t argb)
{
    return uint8_t(argb >> 8);
}

constexpr uint8_t BlueOfARGB(uint32_t argb)
{
    return uint8_t(argb);
}

inline uint32_t ColorToARGB(const Color& color)
{
    return PackARGB(color.red, color.green, color.blue, color.alpha);
}

inline Color ARGBToColor(uint32_t argb)
{
    return Color(RedOfARGB(argb), GreenOfARGB(argb), BlueOfARGB(argb), AlphaOfARGB(argb));
}

// Position, packed ARGB colour, one uv set; 24 bytes (D3DFVF_XYZ | DIFFUSE | TEX1).
struct Vertex
{
    float x = 0, y = 0, z = 0;
    uint32_t color = 0;
    float u = 0, v = 0;

    Vertex() = default;
    Vertex(float x_, float y_, float z_, uint32_t color_, float u_, float v_)
        : x(x_), y(y_), z(z_), color(color_), u(u_), v(v_)
    {
    }
};

// Two uv sets; 32 bytes (D3DFVF_XYZ | DIFFUSE | TEX2).
struct Vertex2UV
{
    float x = 0, y = 0, z = 0;
    uint32_t color = 0;
    float u1 = 0, v1 = 0;
    float u2 = 0, v2 = 0;
};

// Three uv sets; 40 bytes (D3DFVF_XYZ | DIFFUSE | TEX3).
struct Vertex3UV
{
    float x = 0, y = 0, z = 0;
    uint32_t color = 0;
    float u1 = 0, v1 = 0;
    float u2 = 0, v2 = 0;
    float u3 = 0, v3 = 0;
};

static_assert(sizeof(Vertex) == 24, "Vertex must match D3DFVF_XYZ | DIFFUSE | TEX1");
static_assert(sizeof(Vertex2UV) == 32, "Vertex2UV must match D3DFVF_XYZ | DIFFUSE | TEX2");
static_assert(sizeof(Vertex3UV) == 40, "Vertex3UV must match D3DFVF_XYZ | DIFFUSE | TEX3");

constexpr uint32_t FVF_VERTEX = 0x142;
constexpr uint32_t FVF_VERTEX2UV = 0x242;
constexpr uint32_t FVF_VERTEX3UV = 0x342;

// The engine's one drawing interface: a fixed-function state machine with a current colour, a
// current texture and matrix stacks. One global instance (the device), main thread only; a
// background uploader brackets its work with AcquireContext / ReleaseContext.
// 2D space: x right, y up from the bottom; viewports are measured from the top-left corner.
class RenderDeviceInterface
{
public:
    RenderDeviceInterface() = default;
    RenderDeviceInterface(const RenderDeviceInterface&) = delete;
    RenderDeviceInterface& operator=(const RenderDeviceInterface&) = delete;
    virtual ~RenderDeviceInterface();

    // Rectangle in screen units from the top-left corner, mapped into the screen picture.
    virtual void SetViewport(int x, int y, int width, int height);
    virtual IRect GetViewport() const;
    virtual void ResetViewport();
    // y-up orthographic projection 0..width x 0..height with the half-pixel shift.
    virtual void SetScreenOrtho(float width, float height, float nearPlane, float farPlane);
    virtual void DrawQuadTexCoords(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                   const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                                   float u0, float v0, float u1, float v1, float u2, float v2, float u3,
                                   float v3) = 0;
    virtual void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                          const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float uStart,
                          float uEnd, float vStart, float vEnd) = 0;
    // Drawn in the current colour, also at alpha 0.
    virtual void DrawLine(const math::Vector3& from, const math::Vector3& to) = 0;
    virtual void SetLookAt(const math::Vector3& eye, const math::Vector3& target) = 0;
    virtual void Init(Core::Window* window, int width, int height);
    // An enabled light becomes the next device light; a disabled one is ignored.
    virtual void AddLight(const LightPtr& light) = 0;
    virtual void PrepareBufferDraw(int unused) = 0;
    // count <= 0 or above the vertex count draws all vertices.
    virtual void DrawVertexBuffer(VertexBuffer* buffer, int count) = 0;
    virtual void DrawIndexedVertexBuffer(VertexBufferIndexed* buffer) = 0;
    virtual void DrawVertexBufferStrip(VertexBuffer* buffer) = 0;
    virtual void DrawVertexBufferFan(VertexBuffer* buffer) = 0;
    // Both triangle draws use the current colour and draw nothing at alpha 0.
    virtual void DrawTriangleMultiTex(float x0, float y0, float x1, float y1, float x2, float y2, float u0, float v0,
                                      float u1, float v1, float u2, float v2, float s0, float t0, float s1, float t1,
                                      float s2, float t2);
    virtual void DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float u0, float v0, float u1,
                              float v1, float u2, float v2);
    // Makes the device buffer, or re-makes it when it is too small.
    virtual void CreateVertexBuffer(VertexBuffer* buffer, int count) = 0;
    virtual void CreateIndexBuffer(VertexBufferIndexed* buffer, int count) = 0;
    virtual void CreateShader(ShaderProgram* program);
    virtual void UploadCubeTexture(CubeTexture* texture) = 0;
    virtual void UploadVolumeTexture(VolumeTexture* texture) = 0;
    virtual void Upload(Texture* texture) = 0;
    virtual void UploadVertexBuffer(VertexBuffer* buffer, int count) = 0;
    virtual void UploadIndexBuffer(VertexBufferIndexed* buffer) = 0;
    virtual void ReleaseDevice() = 0;
    virtual void ReleaseShader(ShaderProgram* program);
    virtual void ReleaseCubeTexture(CubeTexture* texture) = 0;
    virtual void ReleaseVolumeTexture(VolumeTexture* texture) = 0;
    virtual void ReleaseTexture(Texture* texture) = 0;
    virtual void ReleaseVertexBuffer(VertexBuffer* buffer) = 0;
    virtual void ReleaseIndexBuffer(VertexBufferIndexed* buffer) = 0;
    // Copies a block of pixel rows into level 0.
    virtual void UpdateTextureRect(Texture* texture, int x, int y, int width, int height, const uint8_t* pixels);
    virtual void UpdateTexture(Texture* texture) = 0;
    // Locks level 0 for writing; returns the pitch in bytes.
    virtual int LockTexture(Texture* texture, uint8_t*& pixels) = 0;
    virtual void UnlockTexture(Texture* texture) = 0;
    // Null unbinds both shaders.
    virtual void SetShader(ShaderProgram* program);
    // combine 0: texture times current colour; else low byte alpha rule, second byte colour rule,
    // bit 16 uv from the camera-space position.
    virtual void BindCubeTexture(CubeTexture* texture, int stage, int combine) = 0;
    virtual void BindVolumeTexture(VolumeTexture* texture, int stage, int combine) = 0;
    virtual void BindRenderTarget(Target* target, int stage, int combine) = 0;
    virtual void BindTexture(Texture* texture, int stage, int combine) = 0;
    virtual void SetCurrentTargetTexture(Target* target) = 0;
    virtual void SetCurrentTexture(Texture* texture) = 0;
    virtual ShaderProgram* GetCurrentShader() const = 0;
    // floatCount / 4 registers from firstRegister on.
    virtual void SetPixelShaderConstants(int firstRegister, const float* values, int floatCount);
    virtual void SetVertexShaderConstants(int firstRegister, const float* values, int floatCount);
    virtual bool CanSkin(int boneCount) const = 0;
    // Despite its name an off-centre perspective frustum (right-handed).
    virtual void SetOrthoProjection(float left, float right, float bottom, float top, float nearPlane,
                                    float farPlane) = 0;
    virtual void SetMatrixMode(int mode) = 0;
    virtual int GetMatrixMode() const;
    virtual void LoadIdentity() = 0;
    // Selected matrix = m x selected (m applies first).
    virtual void MultMatrix(const math::Matrix4& m);
    virtual void SetMatrix(const math::Matrix4& m) = 0;
    virtual void Translate(const math::Vector3& offset) = 0;
    virtual void Rotate(const math::Vector3& axis, float degrees) = 0;
    virtual void Scale(float x, float y, float z) = 0;
    virtual void ScaleUniform(float s) = 0;
    virtual void SetBlendMatrices(const std::vector<math::Matrix4>& matrices) = 0;
    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    // 0 for modes outside 1..10.
    virtual int GetMatrixStackDepth(int mode) const;
    // Remembers world, view, projection and viewport for ProjectToScreen.
    virtual void SaveProjectionState() = 0;
    virtual math::Matrix4 GetWorldMatrix() const;
    virtual math::Matrix4 GetViewProjectionMatrix() const = 0;
    virtual math::Matrix4 GetWorldViewProjectionMatrix() const;
    virtual math::Matrix4 GetViewMatrix() const;
    virtual math::Matrix4 GetProjectionMatrix() const;
    virtual IPoint ProjectToScreen(const math::Vector3& point) const = 0;
    // Unbinds every used stage; with keepCurrent the current texture goes back to stage 0.
    virtual void UnbindTextures(bool keepCurrent) = 0;
    // Clockwise faces are culled.
    virtual void SetCullingEnabled(bool enabled) = 0;
    virtual void SetBlendMode(int mode) = 0;
    virtual int GetBlendMode() const = 0;
    virtual void SetFogEnabled(bool enabled) = 0;
    virtual bool IsFogEnabled() const;
    virtual void SetAlphaBlendEnabled(bool enabled) = 0;
    virtual void SetColorWriteMask(bool red, bool green, bool blue, bool alpha) = 0;
    // On: what is drawn into the window covers the pixels it covers in a render target of the
    // window's size (rows, fill rule and depth alike), so that a scene drawn straight into the
    // window shows as the same scene drawn in a target and copied. False where the device can't.
    virtual bool CanDrawWindowAsTarget() const { return false; }
    virtual bool SetWindowDrawnAsTarget(bool on)
    {
        (void)on;
        return false;
    }
    virtual void SetLightingEnabled(bool enabled) = 0;
    virtual bool IsLightingEnabled() const = 0;
    // Current colour = white with that alpha.
    virtual void SetCurrentAlpha(int alpha) = 0;
    // Passes pixels whose alpha is at least the reference; 0 switches the test off.
    virtual void SetAlphaTest(int reference) = 0;
    virtual int GetAlphaTest() const;
    virtual void SetCurrentColor(const Color& color) = 0;
    virtual Color GetCurrentColor() const = 0;
    virtual void SetCurrentColorARGB(uint32_t argb) = 0;
    virtual uint32_t GetCurrentColorARGB() const = 0;
    virtual void DrawQuadMultiTex3(const Vertex3UV& v0, const Vertex3UV& v1, const Vertex3UV& v2,
                                   const Vertex3UV& v3) = 0;
    virtual void DrawQuadMultiTex(const Vertex2UV& v0, const Vertex2UV& v1, const Vertex2UV& v2,
                                  const Vertex2UV& v3) = 0;
    virtual void DrawQuadVertices(const Vertex& v0, const Vertex& v1, const Vertex& v2, const Vertex& v3) = 0;
    // count / 3 triangles.
    virtual void DrawTriangles(const Vertex* vertices, unsigned count) = 0;
    // Saves projection and world; screen projection, world and view identity.
    virtual void Begin2D() = 0;
    virtual void Begin2DViewport(int x, int y, int width, int height) = 0;
    virtual void SetFullViewport() = 0;
    virtual void End2D() = 0;
    // True while lost; resets the device from here once it can be reset.
    virtual bool IsDeviceLost() = 0;
    // Clears to opaque black, begins the scene, switches last frame's lights off.
    virtual void BeginFrame() = 0;
    virtual void ClearAndPresent() = 0;
    virtual void SetDepthEnabled(bool enabled) = 0;
    virtual void ClearDepth();
    virtual void EndScene() = 0;
    virtual void Present();
    // Present, with the swap that shows the frame left to ShowPresented (or to the next draw into
    // the window, present, reset or window change): what the caller does between the two runs
    // while the driver finishes the frame.
    virtual void PresentLater();
    virtual void ShowPresented();
    // The caller's promise that the next draw covers the whole window opaquely in every channel:
    // true when the device takes it (what the caller then leaves out would have written nothing
    // that shows or that a later draw reads). The device checks the draw, and logs an error once
    // if a promise was broken.
    virtual bool ExpectWindowCover();
    virtual bool UsesLogicalSize() const;
    virtual void Reset(bool windowed, int width, int height) = 0;
    virtual void ApplyDeviceDefaults() = 0;
    virtual bool NeedsPow2Textures() const = 0;
    // Writes the texture as a PNG file, uploading it first when needed.
    virtual void SaveTextureToFile(Texture* texture, const std::string& path) = 0;
    virtual void AddDynamicTexture(Texture* texture) = 0;
    virtual void RemoveDynamicTexture(Texture* texture) = 0;
    virtual int GetTextureMemoryUsedMB() const = 0;
    // Lets the current texture scale a screen rectangle and its uv rectangle.
    virtual void ApplyTextureScale(FRect* rect, FRect* uv) = 0;
    virtual void LogAdapterInfo() = 0;
    // Full screen only: bars above and below.
    virtual bool IsScreenWider() const;
    // Full screen only: bars left and right.
    virtual bool IsScreenNarrower() const;
    // Where the screen picture lies in the back buffer: in screen units, then in pixels.
    virtual FRect GetLogicalViewport() const;
    virtual FRect GetScreenViewport() const;
    // Design size of the back buffer's picture, or the size of the target being drawn into.
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    // Back buffer size in pixels.
    virtual int GetLogicalWidth() const;
    virtual int GetLogicalHeight() const;
    virtual float GetNearPlane() const;
    virtual float GetFarPlane() const;
    virtual IRect GetDisplayModeSize(int width, int height) const;
    // The current texture while it is flagged bound, else null.
    virtual Texture* GetCurrentTexture() const = 0;
    // The render target bound to stage 0 as the current texture while it is flagged bound, else null.
    virtual Target* GetCurrentTargetTexture() const = 0;
    // Makes a texture current (flagged bound) without touching the device.
    virtual void MakeCurrentTexture(Texture* texture) = 0;
    // Edges in the order left (x), top (y + height), right (x + width), bottom (y).
    virtual void PushClipRect(const IRect& rect, bool clipLeft, bool clipTop, bool clipRight, bool clipBottom) = 0;
    virtual void PopClipRect() = 0;
    // The device owns the target (its target list).
    virtual Target* CreateRenderTarget(int width, int height, bool alpha, bool multisample, bool depth,
                                       int samples) = 0;
    // Deletes the target and nulls the caller's pointer.
    virtual void DeleteRenderTarget(Target*& target) = 0;
    virtual void BeginRenderTo(Target* target, const Color& clear) = 0;
    virtual void EndRenderTo() = 0;
    virtual void SetRenderingIntoTarget(Target* target, const Color& clear);
    virtual void ClearRenderingIntoTarget();
    virtual void BeginColorPick() = 0;
    // The RGB under the point, 0xFFFFFF where nothing was drawn.
    virtual uint32_t EndColorPick(const IPoint& point) = 0;
    virtual bool IsColorPicking() const = 0;
    virtual Target* GetColorPickTarget() const;
    // Current colour becomes the texture factor of stage 0.
    virtual void ApplyColorFactor() = 0;
    virtual void SetFogParams(float start, float end, float density, int mode, int perVertex, const Color& color);
    virtual boost::shared_ptr<SceneGraph::VertexBufferD3D9> CreateMeshVertexBuffer(int kind, int elementSize,
                                                                                   int count) = 0;
    virtual boost::shared_ptr<SceneGraph::IndexBufferD3D9> CreateMeshIndexBuffer(bool wide, int count) = 0;
    virtual void DrawMeshVertexBuffer(int primitiveKind, boost::shared_ptr<SceneGraph::VertexBufferD3D9> vertices);
    virtual void DrawMeshBuffers(int primitiveKind, boost::shared_ptr<SceneGraph::VertexBufferD3D9> vertices,
                                 boost::shared_ptr<SceneGraph::IndexBufferD3D9> indices) = 0;
    virtual void ApplyMaterial(boost::shared_ptr<SceneGraph::Material> material) = 0;
    virtual void SetVertexBlendEnabled(bool enabled) = 0;
    // Copies the target's pixels into the texture's image.
    virtual bool ReadRenderTarget(Target* target, Texture* texture);
    virtual void SetAntialiasLevel(int level);
    // Presentation interval of the next Init / Reset: 0 immediate, 1 vertical retrace.
    virtual void SetVideoFlag(int interval);
    virtual int GetVideoFlag() const;
    virtual bool SupportsVertexShader(int major, int minor) const;
    virtual bool SupportsPixelShader(int major, int minor) const;
    virtual bool SupportsCubeTextures() const;
    virtual bool SupportsVolumeTextures() const;
    virtual int GetMaxSimultaneousTextures() const;
    // A background thread brackets its device work with these.
    virtual void AcquireContext() = 0;
    virtual void ReleaseContext() = 0;
    virtual void ClearCurrentTextureFlag();
    virtual Platform::Device9* GetNativeDevice() const;
    virtual void SetSeparateAlphaBlendEnabled(bool enabled);

protected:
    bool _isRenderingIntoTarget = false;
    bool _isInFrame = false;
    float _defaultNear = -1000.0f;
    float _defaultFar = 1000.0f;
    float _currentNear = 0.0f;
    float _currentFar = 0.0f;
};

// The device, set once at start-up.
extern RenderDeviceInterface* device;

} // namespace Render
