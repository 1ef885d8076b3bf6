/*
 * Forwards texture uploads, texture binding and blend factors to a native Device9, and answers the
 * rest of the device interface with empty bodies or fixed values. A texture goes through Upload,
 * which creates and fills a native texture and stores its handle in the Texture; BindTexture
 * passes that handle on, and ReleaseTexture drops it and clears the upload flag. The current
 * colour, blend mode and stage 0 texture are kept in members for the getters to report.
 * Transforms, clipping and the draw calls have no effect here, so geometry becomes visible only
 * when it is sent through GetNativeDevice.
 */
#pragma once

#include "platform/gl/Device9.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <cstring>

namespace Render
{
// Just enough of a render device over the D3D9-shaped GL device for the sprite batch benchmark:
// texture upload and binding, blend modes, the current colour, the native device. Everything
// else does nothing.
class BenchDevice final : public RenderDeviceInterface
{
  public:
    // The native device is borrowed: it is neither retained nor released here, so it must outlive
    // this object.
    explicit BenchDevice(Platform::Device9* native) : _native(native) {}

    Platform::Device9* GetNativeDevice() const override { return _native; }
    // Needs an image with four bytes per pixel and rows without padding. If the native texture
    // cannot be created, the Texture is left as it was.
    void Upload(Texture* texture) override
    {
        const Image& image = texture->GetImage();
        Platform::Texture9* handle = nullptr;
        // Asks for a single mip level. A8R8G8B8 lies in memory as B, G, R, A on a little-endian
        // machine, and the copy below does no reordering, so the image must already hold its bytes
        // in that order.
        if (_native->CreateTexture(image.width, image.height, 1, 0, Platform::D3DFMT_A8R8G8B8,
                                   Platform::D3DPOOL_MANAGED, &handle) != Platform::D3D_OK)
            return;
        Platform::D3DLOCKED_RECT9 locked;
        if (handle->LockRect(0, &locked, nullptr, 0) == Platform::D3D_OK)
        {
            // Copied row by row because the locked rows may be wider than the image's. With a
            // width of 100 and a pitch of 512, row 2 is read from byte 800 and written to byte
            // 1024.
            for (int row = 0; row < image.height; ++row)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch,
                            image.pixels.data() + size_t(row) * image.width * 4, size_t(image.width) * 4);
            handle->UnlockRect(0);
        }
        // The reference obtained from CreateTexture stays with the Texture until ReleaseTexture
        // gives it up.
        texture->SetDeviceTexture(handle);
        texture->SetUploaded(true);
    }
    void ReleaseTexture(Texture* texture) override
    {
        // A texture without a handle is skipped, and the handle is cleared after the release, so a
        // second call does not release it again.
        if (Platform::Texture9* handle = texture->GetDeviceTexture())
            handle->Release();
        texture->SetDeviceTexture(nullptr);
        texture->SetUploaded(false);
    }
    // A null texture unbinds the stage. Only stage 0 counts as the current texture, so binding to
    // a higher stage leaves GetCurrentTexture unchanged; the last argument is ignored.
    void BindTexture(Texture* texture, int stage, int) override
    {
        _native->SetTexture(uint32_t(stage), texture ? texture->GetDeviceTexture() : nullptr);
        if (stage == 0)
            _current = texture;
    }
    Texture* GetCurrentTexture() const override { return _current; }
    // Every mode other than BLEND_ADD gets ordinary alpha blending. A source of 0.8 at alpha 0.5
    // over 0.4 gives 0.8 when adding and 0.6 otherwise. Only the factors are set:
    // SetAlphaBlendEnabled does nothing here, so blending must be switched on through the native
    // device.
    void SetBlendMode(int mode) override
    {
        _blendMode = mode;
        _native->SetRenderState(Platform::D3DRS_SRCBLEND, Platform::D3DBLEND_SRCALPHA);
        _native->SetRenderState(Platform::D3DRS_DESTBLEND,
                                mode == BLEND_ADD ? Platform::D3DBLEND_ONE : Platform::D3DBLEND_INVSRCALPHA);
    }
    int GetBlendMode() const override { return _blendMode; }
    // Both colour setters write the same packed value, so either getter reports whatever was set
    // last, in whichever form.
    void SetCurrentColor(const Color& color) override { _color = ColorToARGB(color); }
    Color GetCurrentColor() const override { return ARGBToColor(_color); }
    void SetCurrentColorARGB(uint32_t argb) override { _color = argb; }
    uint32_t GetCurrentColorARGB() const override { return _color; }
    // The size is fixed, whatever the window measures and whatever is passed to Reset.
    int GetScreenWidth() const override { return 1024; }
    int GetScreenHeight() const override { return 768; }
    // Matches Upload, which passes the image's width and height on without rounding them up.
    bool NeedsPow2Textures() const override { return false; }

    // Quads drawn through the interface are dropped and never reach the native device.
    void DrawQuadTexCoords(const math::Vector3&, const math::Vector3&, const math::Vector3&, const math::Vector3&,
                           uint32_t, uint32_t, uint32_t, uint32_t, float, float, float, float, float, float, float,
                           float) override
    {
    }
    void DrawQuad(const math::Vector3&, const math::Vector3&, const math::Vector3&, const math::Vector3&, uint32_t,
                  uint32_t, uint32_t, uint32_t, float, float, float, float) override
    {
    }
    void DrawLine(const math::Vector3&, const math::Vector3&) override {}
    void SetLookAt(const math::Vector3&, const math::Vector3&) override {}
    void AddLight(const LightPtr&) override {}
    void PrepareBufferDraw(int) override {}
    void DrawVertexBuffer(VertexBuffer*, int) override {}
    void DrawIndexedVertexBuffer(VertexBufferIndexed*) override {}
    void DrawVertexBufferStrip(VertexBuffer*) override {}
    void DrawVertexBufferFan(VertexBuffer*) override {}
    void CreateVertexBuffer(VertexBuffer*, int) override {}
    void CreateIndexBuffer(VertexBufferIndexed*, int) override {}
    void UploadCubeTexture(CubeTexture*) override {}
    void UploadVolumeTexture(VolumeTexture*) override {}
    void UploadVertexBuffer(VertexBuffer*, int) override {}
    void UploadIndexBuffer(VertexBufferIndexed*) override {}
    void ReleaseDevice() override {}
    void ReleaseCubeTexture(CubeTexture*) override {}
    void ReleaseVolumeTexture(VolumeTexture*) override {}
    void ReleaseVertexBuffer(VertexBuffer*) override {}
    void ReleaseIndexBuffer(VertexBufferIndexed*) override {}
    void UpdateTexture(Texture*) override {}
    // Returns 0 and leaves the pointer argument untouched, so a caller must not write through it.
    int LockTexture(Texture*, uint8_t*&) override { return {}; }
    void UnlockTexture(Texture*) override {}
    void BindCubeTexture(CubeTexture*, int, int) override {}
    void BindVolumeTexture(VolumeTexture*, int, int) override {}
    void BindRenderTarget(Target*, int, int) override {}
    void SetCurrentTargetTexture(Target*) override {}
    // Has no effect on GetCurrentTexture, which follows BindTexture alone.
    void SetCurrentTexture(Texture*) override {}
    ShaderProgram* GetCurrentShader() const override { return {}; }
    bool CanSkin(int) const override { return {}; }
    void SetOrthoProjection(float, float, float, float, float, float) override {}
    void SetMatrixMode(int) override {}
    void LoadIdentity() override {}
    void SetMatrix(const math::Matrix4&) override {}
    void Translate(const math::Vector3&) override {}
    void Rotate(const math::Vector3&, float) override {}
    void Scale(float, float, float) override {}
    void ScaleUniform(float) override {}
    void SetBlendMatrices(const std::vector<math::Matrix4>&) override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void SaveProjectionState() override {}
    // Does not reflect any matrix set earlier, as the transform setters discard their arguments.
    math::Matrix4 GetViewProjectionMatrix() const override { return {}; }
    IPoint ProjectToScreen(const math::Vector3&) const override { return {}; }
    void UnbindTextures(bool) override {}
    void SetCullingEnabled(bool) override {}
    void SetFogEnabled(bool) override {}
    void SetAlphaBlendEnabled(bool) override {}
    void SetColorWriteMask(bool, bool, bool, bool) override {}
    void SetLightingEnabled(bool) override {}
    bool IsLightingEnabled() const override { return {}; }
    // Leaves the stored colour alone; alpha changes only through the two colour setters.
    void SetCurrentAlpha(int) override {}
    void SetAlphaTest(int) override {}
    void DrawQuadMultiTex3(const Vertex3UV&, const Vertex3UV&, const Vertex3UV&, const Vertex3UV&) override {}
    void DrawQuadMultiTex(const Vertex2UV&, const Vertex2UV&, const Vertex2UV&, const Vertex2UV&) override {}
    void DrawQuadVertices(const Vertex&, const Vertex&, const Vertex&, const Vertex&) override {}
    void DrawTriangles(const Vertex*, unsigned) override {}
    void Begin2D() override {}
    void Begin2DViewport(int, int, int, int) override {}
    void SetFullViewport() override {}
    void End2D() override {}
    // Reports false, so code that checks for a lost device carries on drawing.
    bool IsDeviceLost() override { return {}; }
    void BeginFrame() override {}
    void ClearAndPresent() override {}
    void SetDepthEnabled(bool) override {}
    void EndScene() override {}
    void Reset(bool, int, int) override {}
    void ApplyDeviceDefaults() override {}
    void SaveTextureToFile(Texture*, const std::string&) override {}
    void AddDynamicTexture(Texture*) override {}
    void RemoveDynamicTexture(Texture*) override {}
    int GetTextureMemoryUsedMB() const override { return {}; }
    void ApplyTextureScale(FRect*, FRect*) override {}
    void LogAdapterInfo() override {}
    void MakeCurrentTexture(Texture*) override {}
    void PushClipRect(const IRect&, bool, bool, bool, bool) override {}
    void PopClipRect() override {}
    // Returns null, so code that needs a render target cannot run on this device.
    Target* CreateRenderTarget(int, int, bool, bool, bool, int) override { return {}; }
    void DeleteRenderTarget(Target*&) override {}
    void BeginRenderTo(Target*, const Color&) override {}
    void EndRenderTo() override {}
    void BeginColorPick() override {}
    uint32_t EndColorPick(const IPoint&) override { return {}; }
    bool IsColorPicking() const override { return {}; }
    void ApplyColorFactor() override {}
    // Mesh buffers come back as empty pointers, and DrawMeshBuffers ignores what it is given.
    boost::shared_ptr<SceneGraph::VertexBufferD3D9> CreateMeshVertexBuffer(int, int, int) override { return {}; }
    boost::shared_ptr<SceneGraph::IndexBufferD3D9> CreateMeshIndexBuffer(bool, int) override { return {}; }
    void DrawMeshBuffers(int, boost::shared_ptr<SceneGraph::VertexBufferD3D9>,
                         boost::shared_ptr<SceneGraph::IndexBufferD3D9>) override
    {
    }
    void ApplyMaterial(boost::shared_ptr<SceneGraph::Material>) override {}
    void SetVertexBlendEnabled(bool) override {}
    void AcquireContext() override {}
    void ReleaseContext() override {}

  private:
    Platform::Device9* _native;
    // Not owned. ReleaseTexture does not reset it.
    Texture* _current = nullptr;
    // The constructor sets no render state, so the native blend factors match this value only
    // after the first SetBlendMode.
    int _blendMode = 0;
    // Opaque white, so sprites keep their texture's own colours until a colour is set.
    uint32_t _color = 0xFFFFFFFF;
};
} // namespace Render
