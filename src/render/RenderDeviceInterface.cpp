/*
 * Supplies empty bodies and neutral answers (zero, false, null, empty rectangles) for the optional
 * part of the drawing interface, so that a device overrides just what it supports and callers need
 * no test before a call. A few bodies do more: the near and far getters return protected fields,
 * the two render-into-target calls switch a protected flag, and PresentLater forwards to Present.
 * The global device pointer is defined here too.
 */
#include "render/RenderDeviceInterface.h"

namespace Render
{

// Null until start-up code stores a device, so nothing may draw through it before then.
RenderDeviceInterface* device = nullptr;

RenderDeviceInterface::~RenderDeviceInterface() = default;

void RenderDeviceInterface::SetViewport(int, int, int, int) {}
IRect RenderDeviceInterface::GetViewport() const
{
    return IRect();
}
void RenderDeviceInterface::ResetViewport() {}
void RenderDeviceInterface::SetScreenOrtho(float, float, float, float) {}
void RenderDeviceInterface::Init(Core::Window*, int, int) {}
void RenderDeviceInterface::DrawTriangleMultiTex(float, float, float, float, float, float, float, float, float, float,
                                                 float, float, float, float, float, float, float, float)
{
}
void RenderDeviceInterface::DrawTriangle(float, float, float, float, float, float, float, float, float, float, float,
                                         float)
{
}
void RenderDeviceInterface::CreateShader(ShaderProgram*) {}
void RenderDeviceInterface::ReleaseShader(ShaderProgram*) {}
void RenderDeviceInterface::UpdateTextureRect(Texture*, int, int, int, int, const uint8_t*) {}
void RenderDeviceInterface::SetShader(ShaderProgram*) {}
void RenderDeviceInterface::SetPixelShaderConstants(int, const float*, int) {}
void RenderDeviceInterface::SetVertexShaderConstants(int, const float*, int) {}
// 0 lies outside the matrix modes 1 to 10, so it cannot be mistaken for a selected stack.
int RenderDeviceInterface::GetMatrixMode() const
{
    return 0;
}
void RenderDeviceInterface::MultMatrix(const math::Matrix4&) {}
int RenderDeviceInterface::GetMatrixStackDepth(int) const
{
    return 0;
}
math::Matrix4 RenderDeviceInterface::GetWorldMatrix() const
{
    return math::Matrix4();
}
math::Matrix4 RenderDeviceInterface::GetWorldViewProjectionMatrix() const
{
    return math::Matrix4();
}
math::Matrix4 RenderDeviceInterface::GetViewMatrix() const
{
    return math::Matrix4();
}
math::Matrix4 RenderDeviceInterface::GetProjectionMatrix() const
{
    return math::Matrix4();
}
bool RenderDeviceInterface::IsFogEnabled() const
{
    return false;
}
int RenderDeviceInterface::GetAlphaTest() const
{
    return 0;
}
void RenderDeviceInterface::ClearDepth() {}
void RenderDeviceInterface::Present() {}
// Present is virtual, so a device that overrides Present alone still shows its frame from here,
// and the empty ShowPresented then has nothing left to swap.
void RenderDeviceInterface::PresentLater()
{
    Present();
}
void RenderDeviceInterface::ShowPresented() {}
// False declines the promise: the caller must still do the clears and draws it would otherwise
// leave out.
bool RenderDeviceInterface::ExpectWindowCover()
{
    return false;
}
bool RenderDeviceInterface::UsesLogicalSize() const
{
    return false;
}
bool RenderDeviceInterface::IsScreenWider() const
{
    return false;
}
bool RenderDeviceInterface::IsScreenNarrower() const
{
    return false;
}
FRect RenderDeviceInterface::GetLogicalViewport() const
{
    return FRect();
}
FRect RenderDeviceInterface::GetScreenViewport() const
{
    return FRect();
}
IRect RenderDeviceInterface::GetDisplayModeSize(int, int) const
{
    return IRect();
}
int RenderDeviceInterface::GetLogicalWidth() const
{
    return 0;
}
int RenderDeviceInterface::GetLogicalHeight() const
{
    return 0;
}
// Reads 0 until a derived class sets _currentNear; the field starts at 0, not at _defaultNear
// (-1000).
float RenderDeviceInterface::GetNearPlane() const
{
    return _currentNear;
}
float RenderDeviceInterface::GetFarPlane() const
{
    return _currentFar;
}
// Just records the state: target and clear colour are ignored, so nothing is bound or cleared
// here. ClearRenderingIntoTarget is the matching call.
void RenderDeviceInterface::SetRenderingIntoTarget(Target*, const Color&)
{
    _isRenderingIntoTarget = true;
}
void RenderDeviceInterface::ClearRenderingIntoTarget()
{
    _isRenderingIntoTarget = false;
}
Target* RenderDeviceInterface::GetColorPickTarget() const
{
    return nullptr;
}
void RenderDeviceInterface::SetFogParams(float, float, float, int, int, const Color&) {}
// The base draws nothing; the reference goes when the argument does.
void RenderDeviceInterface::DrawMeshVertexBuffer(int, boost::shared_ptr<SceneGraph::VertexBufferD3D9>) {}
// False tells the caller that no pixels were copied and the texture is as it was.
bool RenderDeviceInterface::ReadRenderTarget(Target*, Texture*)
{
    return false;
}
void RenderDeviceInterface::SetAntialiasLevel(int) {}
void RenderDeviceInterface::SetVideoFlag(int) {}
int RenderDeviceInterface::GetVideoFlag() const
{
    return 0;
}
bool RenderDeviceInterface::SupportsVertexShader(int, int) const
{
    return false;
}
bool RenderDeviceInterface::SupportsPixelShader(int, int) const
{
    return false;
}
bool RenderDeviceInterface::SupportsCubeTextures() const
{
    return false;
}
bool RenderDeviceInterface::SupportsVolumeTextures() const
{
    return false;
}
int RenderDeviceInterface::GetMaxSimultaneousTextures() const
{
    return 0;
}
void RenderDeviceInterface::ClearCurrentTextureFlag() {}
Platform::Device9* RenderDeviceInterface::GetNativeDevice() const
{
    return nullptr;
}
void RenderDeviceInterface::SetSeparateAlphaBlendEnabled(bool) {}

} // namespace Render
