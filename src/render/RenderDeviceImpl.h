#pragma once

#include "render/RenderDeviceInterface.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Platform
{
class Device9;
class Surface9;
class Texture9;
struct D3DVIEWPORT9;
} // namespace Platform

namespace Render
{

class ShaderProgramDX9;

// Where the screen picture sits in the back buffer (full screen only; windowed never letterboxes).
struct Letterbox
{
    bool isWider = false;     // bars above and below
    bool isNarrower = false;  // bars left and right
    FRect screenViewport;     // in back-buffer pixels
    FRect logicalViewport;    // in screen units
};

// screen W x H (design size), back buffer Wb x Hb.
Letterbox ComputeLetterbox(int screenWidth, int screenHeight, int backWidth, int backHeight, bool windowed);

// Turns one level of DXT1, DXT3 or DXT5 data (FOURCC code) upside down in place: block rows of pitch
// bytes trade places, and when the level is at least 4 x 4 the rows inside every block are reversed.
void FlipCompressedLevel(uint8_t* data, uint32_t fourcc, int width, int height, int pitch);

// The render device on the D3D9-shaped GL device. The global device; main thread, and uploader
// threads between AcquireContext and ReleaseContext (they upload and release textures in the GL
// device's second context). The lists that uploads add to have a lock; others are main-thread.
class RenderDeviceImpl final : public RenderDeviceInterface
{
public:
    RenderDeviceImpl();
    ~RenderDeviceImpl() override;

    // The window's native handle (an SDL window made for OpenGL); full screen uses the desktop size.
    bool InitNative(void* window, bool windowed, int width, int height);
    // The application's design size (1024 x 768 unless told).
    void SetDesignSize(int width, int height);
    // The desktop mode the letterbox arithmetic uses in full screen.
    void SetDesktopSize(int width, int height);
    // Test hook: the GL device reports the loss of the device on the next IsDeviceLost.
    void SimulateDeviceLoss();
    Platform::Device9* GetDevice9() const { return _device.get(); }

    void SetViewport(int x, int y, int width, int height) override;
    IRect GetViewport() const override;
    void ResetViewport() override;
    void SetScreenOrtho(float width, float height, float nearPlane, float farPlane) override;
    void DrawQuadTexCoords(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                           const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u0,
                           float v0, float u1, float v1, float u2, float v2, float u3, float v3) override;
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                  uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float uStart, float uEnd, float vStart,
                  float vEnd) override;
    void DrawLine(const math::Vector3& from, const math::Vector3& to) override;
    void SetLookAt(const math::Vector3& eye, const math::Vector3& target) override;
    void Init(Core::Window* window, int width, int height) override;
    void AddLight(const LightPtr& light) override;
    void PrepareBufferDraw(int unused) override;
    void DrawVertexBuffer(VertexBuffer* buffer, int count) override;
    void DrawIndexedVertexBuffer(VertexBufferIndexed* buffer) override;
    void DrawVertexBufferStrip(VertexBuffer* buffer) override;
    void DrawVertexBufferFan(VertexBuffer* buffer) override;
    void DrawTriangleMultiTex(float x0, float y0, float x1, float y1, float x2, float y2, float u0, float v0, float u1,
                              float v1, float u2, float v2, float s0, float t0, float s1, float t1, float s2,
                              float t2) override;
    void DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float u0, float v0, float u1,
                      float v1, float u2, float v2) override;
    void CreateVertexBuffer(VertexBuffer* buffer, int count) override;
    void CreateIndexBuffer(VertexBufferIndexed* buffer, int count) override;
    void CreateShader(ShaderProgram* program) override;
    void UploadCubeTexture(CubeTexture* texture) override;
    void UploadVolumeTexture(VolumeTexture* texture) override;
    void Upload(Texture* texture) override;
    void UploadVertexBuffer(VertexBuffer* buffer, int count) override;
    void UploadIndexBuffer(VertexBufferIndexed* buffer) override;
    void ReleaseDevice() override;
    void ReleaseShader(ShaderProgram* program) override;
    void ReleaseCubeTexture(CubeTexture* texture) override;
    void ReleaseVolumeTexture(VolumeTexture* texture) override;
    void ReleaseTexture(Texture* texture) override;
    void ReleaseVertexBuffer(VertexBuffer* buffer) override;
    void ReleaseIndexBuffer(VertexBufferIndexed* buffer) override;
    void UpdateTextureRect(Texture* texture, int x, int y, int width, int height, const uint8_t* pixels) override;
    void UpdateTexture(Texture* texture) override;
    int LockTexture(Texture* texture, uint8_t*& pixels) override;
    void UnlockTexture(Texture* texture) override;
    void SetShader(ShaderProgram* program) override;
    void BindCubeTexture(CubeTexture* texture, int stage, int combine) override;
    void BindVolumeTexture(VolumeTexture* texture, int stage, int combine) override;
    void BindRenderTarget(Target* target, int stage, int combine) override;
    void BindTexture(Texture* texture, int stage, int combine) override;
    void SetCurrentTargetTexture(Target* target) override;
    void SetCurrentTexture(Texture* texture) override;
    ShaderProgram* GetCurrentShader() const override;
    void SetPixelShaderConstants(int firstRegister, const float* values, int floatCount) override;
    void SetVertexShaderConstants(int firstRegister, const float* values, int floatCount) override;
    bool CanSkin(int boneCount) const override;
    void SetOrthoProjection(float left, float right, float bottom, float top, float nearPlane,
                            float farPlane) override;
    void SetMatrixMode(int mode) override;
    int GetMatrixMode() const override;
    void LoadIdentity() override;
    void MultMatrix(const math::Matrix4& m) override;
    void SetMatrix(const math::Matrix4& m) override;
    void Translate(const math::Vector3& offset) override;
    void Rotate(const math::Vector3& axis, float degrees) override;
    void Scale(float x, float y, float z) override;
    void ScaleUniform(float s) override;
    void SetBlendMatrices(const std::vector<math::Matrix4>& matrices) override;
    void PushMatrix() override;
    void PopMatrix() override;
    int GetMatrixStackDepth(int mode) const override;
    void SaveProjectionState() override;
    math::Matrix4 GetWorldMatrix() const override;
    math::Matrix4 GetViewProjectionMatrix() const override;
    math::Matrix4 GetWorldViewProjectionMatrix() const override;
    math::Matrix4 GetViewMatrix() const override;
    math::Matrix4 GetProjectionMatrix() const override;
    IPoint ProjectToScreen(const math::Vector3& point) const override;
    void UnbindTextures(bool keepCurrent) override;
    void SetCullingEnabled(bool enabled) override;
    void SetBlendMode(int mode) override;
    int GetBlendMode() const override;
    void SetFogEnabled(bool enabled) override;
    bool IsFogEnabled() const override;
    void SetAlphaBlendEnabled(bool enabled) override;
    void SetColorWriteMask(bool red, bool green, bool blue, bool alpha) override;
    bool CanDrawWindowAsTarget() const override;
    bool SetWindowDrawnAsTarget(bool on) override;
    void SetLightingEnabled(bool enabled) override;
    bool IsLightingEnabled() const override;
    void SetCurrentAlpha(int alpha) override;
    void SetAlphaTest(int reference) override;
    int GetAlphaTest() const override;
    void SetCurrentColor(const Color& color) override;
    Color GetCurrentColor() const override;
    void SetCurrentColorARGB(uint32_t argb) override;
    uint32_t GetCurrentColorARGB() const override;
    void DrawQuadMultiTex3(const Vertex3UV& v0, const Vertex3UV& v1, const Vertex3UV& v2,
                           const Vertex3UV& v3) override;
    void DrawQuadMultiTex(const Vertex2UV& v0, const Vertex2UV& v1, const Vertex2UV& v2, const Vertex2UV& v3) override;
    void DrawQuadVertices(const Vertex& v0, const Vertex& v1, const Vertex& v2, const Vertex& v3) override;
    void DrawTriangles(const Vertex* vertices, unsigned count) override;
    void Begin2D() override;
    void Begin2DViewport(int x, int y, int width, int height) override;
    void SetFullViewport() override;
    void End2D() override;
    bool IsDeviceLost() override;
    void BeginFrame() override;
    void ClearAndPresent() override;
    void SetDepthEnabled(bool enabled) override;
    void ClearDepth() override;
    void EndScene() override;
    void Present() override;
    void PresentLater() override;
    void ShowPresented() override;
    bool ExpectWindowCover() override;
    bool UsesLogicalSize() const override;
    void Reset(bool windowed, int width, int height) override;
    void ApplyDeviceDefaults() override;
    bool NeedsPow2Textures() const override;
    void SaveTextureToFile(Texture* texture, const std::string& path) override;
    void AddDynamicTexture(Texture* texture) override;
    void RemoveDynamicTexture(Texture* texture) override;
    int GetTextureMemoryUsedMB() const override;
    void ApplyTextureScale(FRect* rect, FRect* uv) override;
    void LogAdapterInfo() override;
    bool IsScreenWider() const override;
    bool IsScreenNarrower() const override;
    FRect GetLogicalViewport() const override;
    FRect GetScreenViewport() const override;
    int GetScreenWidth() const override;
    int GetScreenHeight() const override;
    int GetLogicalWidth() const override;
    int GetLogicalHeight() const override;
    IRect GetDisplayModeSize(int width, int height) const override;
    Texture* GetCurrentTexture() const override;
    Target* GetCurrentTargetTexture() const override;
    void MakeCurrentTexture(Texture* texture) override;
    void PushClipRect(const IRect& rect, bool clipLeft, bool clipTop, bool clipRight, bool clipBottom) override;
    void PopClipRect() override;
    Target* CreateRenderTarget(int width, int height, bool alpha, bool multisample, bool depth,
                               int samples) override;
    void DeleteRenderTarget(Target*& target) override;
    void BeginRenderTo(Target* target, const Color& clear) override;
    void EndRenderTo() override;
    void BeginColorPick() override;
    uint32_t EndColorPick(const IPoint& point) override;
    bool IsColorPicking() const override;
    Target* GetColorPickTarget() const override;
    void ApplyColorFactor() override;
    void SetFogParams(float start, float end, float density, int mode, int perVertex, const Color& color) override;
    boost::shared_ptr<SceneGraph::VertexBufferD3D9> CreateMeshVertexBuffer(int kind, int elementSize,
                                                                           int count) override;
    boost::shared_ptr<SceneGraph::IndexBufferD3D9> CreateMeshIndexBuffer(bool wide, int count) override;
    void DrawMeshVertexBuffer(int primitiveKind, boost::shared_ptr<SceneGraph::VertexBufferD3D9> vertices) override;
    void DrawMeshBuffers(int primitiveKind, boost::shared_ptr<SceneGraph::VertexBufferD3D9> vertices,
                         boost::shared_ptr<SceneGraph::IndexBufferD3D9> indices) override;
    void ApplyMaterial(boost::shared_ptr<SceneGraph::Material> material) override;
    void SetVertexBlendEnabled(bool enabled) override;
    bool ReadRenderTarget(Target* target, Texture* texture) override;
    void SetAntialiasLevel(int level) override;
    void SetVideoFlag(int interval) override;
    int GetVideoFlag() const override;
    // The display's refresh rate in Hz, 0 when unknown (no device, or the system does not say).
    int GetDisplayRefreshRate() const;
    bool SupportsVertexShader(int major, int minor) const override;
    bool SupportsPixelShader(int major, int minor) const override;
    bool SupportsCubeTextures() const override;
    bool SupportsVolumeTextures() const override;
    int GetMaxSimultaneousTextures() const override;
    void AcquireContext() override;
    void ReleaseContext() override;
    void ClearCurrentTextureFlag() override;
    Platform::Device9* GetNativeDevice() const override;
    void SetSeparateAlphaBlendEnabled(bool enabled) override;

    // One ERROR line for the D3D codes it knows, nothing for others.
    static void LogD3DError(const std::string& context, int32_t code);
    // The stage combine rules of the bind operations.
    void SetStageCombine(int stage, int code);

private:
    // Logs, once, a promise of a window cover that a presented frame broke.
    void LogBrokenCovers();
    uint32_t TransformOfMode(int mode) const;
    // Writes a projection of the caller's: into a render target it is followed by the target's
    // row flip (see BeginRenderTo), so that 2D and 3D drawing land on the same rows.
    void WriteProjection(const math::Matrix4& m);
    bool IsTextureMode() const { return _matrixMode >= 3 && _matrixMode <= 10; }
    std::vector<math::Matrix4>* StackOfMode(int mode);
    void UnbindAllStages();
    // Turns the colour of stage 0 back on when an untextured draw left it off.
    void RestoreStageColour();
    void DefaultCombine(int stage, bool modulate);
    void SetStageTransformFlags(int stage, int code, bool honourBit16);
    void BindSampledTexture(int stage, Platform::Texture9* deviceTexture, bool isClamped, bool isLinear, uint32_t mipFilter,
                            int code);
    void CreateTargetObjects(Target* target, bool multisample, int samples);
    // The sample count for an antialias level (0: none): level k tries k + 1 samples, then fewer
    // down to 2; none when the device takes none of them. The quality is the highest it offers.
    uint32_t PickMultisampleType(bool windowed, uint32_t format, int level, uint32_t* quality) const;
    void DrawUP(uint32_t fvf, int primitive, unsigned count, const void* data, uint32_t stride);
    void UploadCompressed(Texture* texture);
    // The GL objects of mesh buffers go with the device; the buffers then have none.
    void OrphanMeshBuffers();
    // Releases the device objects of the vertex and index buffers still listed (their owners
    // keep the buffers and upload them again to the next device).
    void ReleaseBufferObjects();
    void ListBuffer(VertexBuffer* buffer);
    void UnlistBufferIfEmpty(VertexBuffer* buffer);

    std::unique_ptr<Platform::Device9> _device;
    void* _window = nullptr;
    bool _separateAlphaBlend = true;
    // A broken window cover was logged (once a run).
    bool _isBrokenCoverLogged = false;
    int _desktopWidth = 1024, _desktopHeight = 768;
    int _designWidth = 1024, _designHeight = 768;
    int _windowed = 0;
    int _width = 0, _height = 0;
    uint32_t _initialTextureMemory = 0;
    std::vector<math::Matrix4> _stacks[10]; // world, texture stages 0-7, projection
    std::vector<math::Matrix4>* _currentStack;
    math::Matrix4 _savedProjection, _savedView, _savedWorld;
    IRect _savedViewport;
    int _matrixMode = 1;
    uint32_t _currentColor = 0xFFFFFFFF;
    // The diffuse colour of the untextured material applied last while unlit, for the next draw.
    uint32_t _materialTint = 0xFFFFFFFF;
    Texture* _currentTexture = nullptr;
    int _usedStages = 0;
    VolumeTexture* _currentVolume = nullptr;
    CubeTexture* _currentCube = nullptr;
    ShaderProgramDX9* _currentShader = nullptr;
    bool _needsPow2 = false;
    int _lightCount = 0;
    // Around _dynamicTextures, _shaders and _meshBuffers: group uploads add to them from uploaders.
    std::mutex _listsLock;
    std::set<Texture*> _dynamicTextures;
    int _clipPlaneCount = 0;
    std::deque<int> _clipStack;
    std::list<Target*> _targets;
    Target* _colorPickTarget = nullptr;
    bool _isColorPicking = false;
    std::set<ShaderProgramDX9*> _shaders;
    Target* _currentRenderTarget = nullptr;
    // BeginRenderTo pushed the projection and world matrices that EndRenderTo pops (not after a
    // target without a surface, which draws nothing).
    bool _hasTargetMatrices = false;
    // Clip space of the window to the rows of the current target: y mirrored about the middle of
    // the target's used height, the half-pixel shift kept as the window has it.
    math::Matrix4 _targetRowFlip;
    Target* _currentTargetTexture = nullptr;
    int _antialiasLevel = 0;
    uint32_t _presentInterval = 0x80000000u;
    int _blendMode = 0;
    int _alphaReference = 1;
    int _lastBindStage = -1, _lastBindCode = 0;
    // Native parts of the live mesh buffers (MeshNative, RenderDeviceImpl.cpp); each removes itself.
    std::set<void*> _meshBuffers;
    // The vertex buffers holding a device vertex or index buffer of this device.
    std::set<VertexBuffer*> _buffers;
};

} // namespace Render
