/*
 * Takes the place of a real device in tests: rendering code calls it through the interface, and
 * the test then reads back what was asked for. Calls are kept as a name with text arguments, which
 * the Arg overloads make, and draws as vertices together with the state and world matrix that go
 * with them. Answers a real device would take from its window or hardware, such as a lost device,
 * the screen size or a picked color, are set up by the test beforehand. Matrices, color, blending
 * and current texture form one running state, so the order of calls matters.
 */
#pragma once

#include "Core/Color.h"
#include "Core/FRect.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/Matrix4.h"
#include "render/RenderDeviceInterface.h"

#include <map>
#include <string>
#include <vector>

namespace TestSupport
{
// A render device that draws nothing and records what it was asked: every call with its arguments
// (queries are not recorded), the states it would hold, the matrices of each mode and the vertices
// of every draw. Its screen is the 1024 x 768 design size in a window of the same size.
class RecordingRenderDevice : public Render::RenderDeviceInterface
{
  public:
    // Arguments are kept as text, so calls with quite different parameters fit in one list and can
    // be compared as strings. Build an expected value with the same Arg overload where possible,
    // because the formatting then matches by construction.
    struct Call
    {
        std::string name;
        std::vector<std::string> args;
    };

    // One draw with the state that goes with it. The state is held per draw because the device's
    // own fields move on: after a draw in blend mode 1 and a switch to mode 2, the entry still has
    // to say 1.
    struct Draw
    {
        std::string name;
        // Held by value, so the entry does not depend on the array the drawing code passed in,
        // which may be a local that is gone when the test looks.
        std::vector<Render::Vertex> vertices;
        uint32_t color = 0;
        // Not owned. Comparing it with a known texture's address is fine at any time, but follow
        // it only while that texture is still alive.
        Render::Texture* texture = nullptr;
        int blendMode = 0;
        bool isAlphaBlendEnabled = false;
        math::Matrix4 world;
    };

    RecordingRenderDevice();

    void SetViewport(int x, int y, int width, int height) override;
    IRect GetViewport() const override;
    void ResetViewport() override;
    void SetScreenOrtho(float width, float height, float nearPlane, float farPlane) override;
    // Each corner has its own u/v pair, so the picture can be turned or skewed on the quad.
    // DrawQuad takes one u range and one v range instead, which can only describe an upright
    // rectangle of the texture.
    void DrawQuadTexCoords(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                           const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u0,
                           float v0, float u1, float v1, float u2, float v2, float u3, float v3) override;
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                  uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float uStart, float uEnd, float vStart,
                  float vEnd) override;
    void DrawLine(const math::Vector3& from, const math::Vector3& to) override;
    void SetLookAt(const math::Vector3& eye, const math::Vector3& target) override;
    void Init(Core::Window* window, int width, int height) override;
    void AddLight(const Render::LightPtr& light) override;
    void PrepareBufferDraw(int unused) override;
    void DrawVertexBuffer(Render::VertexBuffer* buffer, int count) override;
    void DrawIndexedVertexBuffer(Render::VertexBufferIndexed* buffer) override;
    void DrawVertexBufferStrip(Render::VertexBuffer* buffer) override;
    void DrawVertexBufferFan(Render::VertexBuffer* buffer) override;
    void DrawTriangleMultiTex(float x0, float y0, float x1, float y1, float x2, float y2, float u0, float v0, float u1,
                              float v1, float u2, float v2, float s0, float t0, float s1, float t1, float s2,
                              float t2) override;
    void DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float u0, float v0, float u1,
                      float v1, float u2, float v2) override;
    void CreateVertexBuffer(Render::VertexBuffer* buffer, int count) override;
    void CreateIndexBuffer(Render::VertexBufferIndexed* buffer, int count) override;
    void CreateShader(Render::ShaderProgram* program) override;
    void UploadCubeTexture(Render::CubeTexture* texture) override;
    void UploadVolumeTexture(Render::VolumeTexture* texture) override;
    void Upload(Render::Texture* texture) override;
    void UploadVertexBuffer(Render::VertexBuffer* buffer, int count) override;
    void UploadIndexBuffer(Render::VertexBufferIndexed* buffer) override;
    void ReleaseDevice() override;
    void ReleaseShader(Render::ShaderProgram* program) override;
    void ReleaseCubeTexture(Render::CubeTexture* texture) override;
    void ReleaseVolumeTexture(Render::VolumeTexture* texture) override;
    void ReleaseTexture(Render::Texture* texture) override;
    void ReleaseVertexBuffer(Render::VertexBuffer* buffer) override;
    void ReleaseIndexBuffer(Render::VertexBufferIndexed* buffer) override;
    void UpdateTextureRect(Render::Texture* texture, int x, int y, int width, int height,
                           const uint8_t* pixels) override;
    void UpdateTexture(Render::Texture* texture) override;
    // The pixel pointer comes back through the reference and the int is a separate result, so the
    // caller has to pass a pointer variable of its own.
    int LockTexture(Render::Texture* texture, uint8_t*& pixels) override;
    void UnlockTexture(Render::Texture* texture) override;
    void SetShader(Render::ShaderProgram* program) override;
    void BindCubeTexture(Render::CubeTexture* texture, int stage, int combine) override;
    void BindVolumeTexture(Render::VolumeTexture* texture, int stage, int combine) override;
    void BindRenderTarget(Render::Target* target, int stage, int combine) override;
    void BindTexture(Render::Texture* texture, int stage, int combine) override;
    void SetCurrentTargetTexture(Render::Target* target) override;
    void SetCurrentTexture(Render::Texture* texture) override;
    Render::ShaderProgram* GetCurrentShader() const override;
    void SetPixelShaderConstants(int firstRegister, const float* values, int floatCount) override;
    void SetVertexShaderConstants(int firstRegister, const float* values, int floatCount) override;
    bool CanSkin(int boneCount) const override;
    void SetOrthoProjection(float left, float right, float bottom, float top, float nearPlane, float farPlane) override;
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
    // Push and pop name no mode, so they depend on the mode selected before them.
    // GetMatrixStackDepth does take a mode and can ask about one that is not selected.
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
    void SetLightingEnabled(bool enabled) override;
    bool IsLightingEnabled() const override;
    void SetCurrentAlpha(int alpha) override;
    void SetAlphaTest(int reference) override;
    int GetAlphaTest() const override;
    void SetCurrentColor(const Color& color) override;
    Color GetCurrentColor() const override;
    void SetCurrentColorARGB(uint32_t argb) override;
    uint32_t GetCurrentColorARGB() const override;
    void DrawQuadMultiTex3(const Render::Vertex3UV& v0, const Render::Vertex3UV& v1, const Render::Vertex3UV& v2,
                           const Render::Vertex3UV& v3) override;
    void DrawQuadMultiTex(const Render::Vertex2UV& v0, const Render::Vertex2UV& v1, const Render::Vertex2UV& v2,
                          const Render::Vertex2UV& v3) override;
    void DrawQuadVertices(const Render::Vertex& v0, const Render::Vertex& v1, const Render::Vertex& v2,
                          const Render::Vertex& v3) override;
    // The array belongs to the caller and its length is known only from `count`. A draw entry
    // needs its own copy of the vertices, which is why Draw holds a vector and not this pointer.
    void DrawTriangles(const Render::Vertex* vertices, unsigned count) override;
    void Begin2D() override;
    void Begin2DViewport(int x, int y, int width, int height) override;
    void SetFullViewport() override;
    void End2D() override;
    // The answer is prepared with SetLost, so a test can play through a device loss without
    // causing one.
    bool IsDeviceLost() override;
    void BeginFrame() override;
    void ClearAndPresent() override;
    void SetDepthEnabled(bool enabled) override;
    void ClearDepth() override;
    void EndScene() override;
    void Present() override;
    bool UsesLogicalSize() const override;
    void Reset(bool windowed, int width, int height) override;
    void ApplyDeviceDefaults() override;
    bool NeedsPow2Textures() const override;
    void SaveTextureToFile(Render::Texture* texture, const std::string& path) override;
    void AddDynamicTexture(Render::Texture* texture) override;
    void RemoveDynamicTexture(Render::Texture* texture) override;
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
    float GetNearPlane() const override;
    float GetFarPlane() const override;
    IRect GetDisplayModeSize(int width, int height) const override;
    Render::Texture* GetCurrentTexture() const override;
    Render::Target* GetCurrentTargetTexture() const override;
    void MakeCurrentTexture(Render::Texture* texture) override;
    void PushClipRect(const IRect& rect, bool clipLeft, bool clipTop, bool clipRight, bool clipBottom) override;
    void PopClipRect() override;
    Render::Target* CreateRenderTarget(int width, int height, bool alpha, bool multisample, bool depth,
                                       int samples) override;
    // Takes the caller's pointer by reference, which lets the call change that variable itself. A
    // temporary, such as the direct result of a getter, cannot be passed.
    void DeleteRenderTarget(Render::Target*& target) override;
    void BeginRenderTo(Render::Target* target, const Color& clear) override;
    void EndRenderTo() override;
    void SetRenderingIntoTarget(Render::Target* target, const Color& clear) override;
    void ClearRenderingIntoTarget() override;
    void BeginColorPick() override;
    // Nothing is rasterized, so the picked color cannot come from what was drawn; the test chooses
    // it with SetColorPickResult before the code under test gets here.
    uint32_t EndColorPick(const IPoint& point) override;
    bool IsColorPicking() const override;
    Render::Target* GetColorPickTarget() const override;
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
    bool ReadRenderTarget(Render::Target* target, Render::Texture* texture) override;
    void SetAntialiasLevel(int level) override;
    void SetVideoFlag(int interval) override;
    int GetVideoFlag() const override;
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

    // What was recorded.
    const std::vector<Call>& Calls() const { return _calls; }
    // Refers to the live list: later draws show up in it, and growth may move the entries. Copy an
    // entry that has to outlast the next draw.
    const std::vector<Draw>& Draws() const { return _draws; }
    // Builds a new list, so the result is a snapshot that later calls do not change, unlike the
    // reference from Calls().
    std::vector<std::string> CallNames() const;
    // The names of the calls from the first of `first` on, up to and including the next `last`.
    std::vector<std::string> CallNamesBetween(const std::string& first, const std::string& last) const;
    size_t Count(const std::string& name) const;
    // Position of the first call of that name at or after `from`; -1 when there is none.
    int IndexOf(const std::string& name, size_t from = 0) const;
    // Use the result before the next recorded call: the calls sit in a vector, which may move its
    // elements when it grows.
    const Call* Last(const std::string& name) const;
    void ClearRecord();
    int Frames() const { return _frames; }
    // A pop too many is counted and left for the test to judge, so a test of balanced code can
    // expect 0 here at its end.
    int UnbalancedPops() const { return _unbalancedPops; }
    // Not part of the interface, which has only the setter among this class's overrides. Tests
    // must therefore hold the device by its concrete type to ask.
    bool IsAlphaBlendEnabled() const { return _isAlphaBlendEnabled; }
    bool IsInFrame() const { return _isInFrame; }
    const std::vector<IRect>& ClipRects() const { return _clipRects; }
    // Returns a copy, so a matrix taken before a transform can be compared with the one after it.
    math::Matrix4 Matrix(int mode) const;

    // Set up what the device reports.
    void SetLost(bool lost) { _isLost = lost; }
    void SetScreenSize(int width, int height);
    // Stores this rectangle alone: screen size, screen viewport and letterbox flags do not follow.
    // A test that needs them to agree has to set each one.
    void SetLogicalViewport(const FRect& viewport) { _logicalViewport = viewport; }
    void SetScreenViewport(const FRect& viewport) { _screenViewport = viewport; }
    void SetLetterbox(bool wider, bool narrower);
    void SetColorPickResult(uint32_t rgb) { _colorPickResult = rgb; }

    // The overload is picked by the argument's static type, so 1, 1u, 1.0f and true each take a
    // different one. A double or a 64-bit integer matches none of them best and does not compile
    // without a cast.
    static std::string Arg(int value);
    static std::string Arg(unsigned value);
    static std::string Arg(float value);
    static std::string Arg(bool value);
    // Textures, buffers and other raw pointers convert to this one, so objects are told apart by
    // address and not by content. A string literal also prefers this overload to the std::string
    // one; wrap it in std::string to record its text.
    static std::string Arg(const void* pointer);
    static std::string Arg(const std::string& text);
    static std::string Arg(const math::Vector3& v);
    static std::string Arg(const math::Matrix4& m);
    static std::string Arg(const Color& color);
    static std::string Arg(const IRect& rect);
    static std::string Arg(const IPoint& point);
    // Uses the address of the object held, so two shared pointers to one object give the same text
    // as its raw pointer, and an empty one is treated as a null pointer. The cast to void needs no
    // full definition of T, so forward-declared types work.
    template <typename T> static std::string Arg(const boost::shared_ptr<T>& pointer)
    {
        return Arg(static_cast<const void*>(pointer.get()));
    }
    static std::string Arg(const std::vector<math::Matrix4>& matrices);

  private:
    // Takes the arguments by value, so a list built in the call can be moved on into the record
    // without copying its strings.
    void Record(const char* name, std::vector<std::string> args);
    void AddDraw(const char* name, std::vector<Render::Vertex> vertices);
    // Returns a reference, so a transform can change the matrix in place. It is not const, so
    // const queries such as GetWorldMatrix cannot go through it.
    math::Matrix4& Selected();
    // Brings vertices with several texture coordinate pairs down to the one type that Draw stores.
    // Only u1 and v1 are carried over: with u1 = 0.25 and v1 = 0.5 the result gets 0.25 and 0.5,
    // and further pairs are left out. V may be any type that has these six members.
    template <typename V> static Render::Vertex ToVertex(const V& v)
    {
        return Render::Vertex(v.x, v.y, v.z, v.color, v.u1, v.v1);
    }

    std::vector<Call> _calls;
    std::vector<Draw> _draws;
    // Keyed by matrix mode. Looking up a mode with [] adds an entry when there is none, so const
    // methods have to use find or at.
    std::map<int, math::Matrix4> _matrices;
    // One list per mode, so saving a matrix in one mode leaves the depth of the others alone.
    std::map<int, std::vector<math::Matrix4>> _stacks;
    // Kept outside _matrices, so no mode number leads to it there.
    math::Matrix4 _view;
    int _matrixMode = Render::MATRIX_WORLD;
    // Opaque white in ARGB: each of the four channels starts at 0xFF.
    uint32_t _color = 0xFFFFFFFF;
    int _blendMode = 0;
    bool _isAlphaBlendEnabled = false;
    bool _isFogEnabled = false;
    bool _isLightingEnabled = false;
    int _alphaTest = 1;
    int _videoFlag = 0;
    // The device owns neither this texture nor the target and shader below. Whoever set them must
    // keep them alive for as long as they may be used through the device.
    Render::Texture* _currentTexture = nullptr;
    Render::Target* _currentTarget = nullptr;
    // Being current and being bound are held apart, for target and texture alike, because the
    // pointer alone cannot tell the two conditions from each other.
    bool _isCurrentTargetBound = false;
    bool _isCurrentTextureBound = false;
    Render::ShaderProgram* _shader = nullptr;
    IRect _viewport;
    std::vector<IRect> _clipRects;
    bool _isLost = false;
    bool _isColorPicking = false;
    uint32_t _colorPickResult = 0xFFFFFF;
    bool _isScreenWider = false;
    bool _isScreenNarrower = false;
    // Screen and logical size start equal, so the scale between them is 1024 / 1024 = 1 and
    // positions agree in both. Set a different screen size to test code that converts between
    // them.
    int _screenWidth = 1024;
    int _screenHeight = 768;
    int _logicalWidth = 1024;
    int _logicalHeight = 768;
    FRect _logicalViewport;
    FRect _screenViewport;
    int _frames = 0;
    int _unbalancedPops = 0;
};
} // namespace TestSupport
