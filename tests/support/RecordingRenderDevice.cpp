/*
 * Plays a render device without drawing: device calls that act are logged as a name with text
 * arguments, while const getters answer from members or fixed values and leave no entry. Draws
 * that receive their vertices as arguments also pass through AddDraw, which stores them with the
 * colour, texture, blending and world matrix of that moment, so state must be set before the draw
 * it should affect. Matrices and their stacks are kept per mode; SetMatrixMode picks the pair that
 * load, multiply, push and pop work on. Tests then search the log by call name or inspect the
 * stored draws.
 */
#include "RecordingRenderDevice.h"

#include "render/scene/DeviceBuffer.h"

#include <boost/make_shared.hpp>

#include <cstdio>
#include <utility>

namespace TestSupport
{
// Both viewports span 0 to 1024 across and 0 to 768 down. Init, Reset and SetScreenSize change
// other members and leave these two as they are.
RecordingRenderDevice::RecordingRenderDevice()
    : _logicalViewport(0.0f, 1024.0f, 0.0f, 768.0f), _screenViewport(0.0f, 1024.0f, 0.0f, 768.0f)
{
}

// Entries are appended in call order, and IndexOf, Last and CallNamesBetween depend on that: a
// smaller index means an earlier call.
void RecordingRenderDevice::Record(const char* name, std::vector<std::string> args)
{
    _calls.push_back(Call{name, std::move(args)});
}

// Takes a snapshot, so later changes of colour, texture or matrix do not alter a stored draw. It
// adds nothing to the call log; the draw methods call Record themselves first.
void RecordingRenderDevice::AddDraw(const char* name, std::vector<Render::Vertex> vertices)
{
    Draw draw;
    draw.name = name;
    draw.vertices = std::move(vertices);
    draw.color = _color;
    // Goes through the getter rather than _currentTexture, so a texture that is remembered but
    // unbound is stored as null.
    draw.texture = GetCurrentTexture();
    draw.blendMode = _blendMode;
    draw.isAlphaBlendEnabled = _isAlphaBlendEnabled;
    draw.world = Matrix(Render::MATRIX_WORLD);
    _draws.push_back(std::move(draw));
}

// The lookup creates a default matrix the first time a mode is used, so the caller always gets
// something it can assign to or multiply.
math::Matrix4& RecordingRenderDevice::Selected()
{
    return _matrices[_matrixMode];
}

// Looks up with find because a const method cannot insert. A mode that was never touched yields
// the same default matrix that LoadIdentity stores.
math::Matrix4 RecordingRenderDevice::Matrix(int mode) const
{
    const auto it = _matrices.find(mode);
    return it == _matrices.end() ? math::Matrix4() : it->second;
}

std::vector<std::string> RecordingRenderDevice::CallNames() const
{
    std::vector<std::string> names;
    for (const Call& call : _calls)
    {
        names.push_back(call.name);
    }
    return names;
}

// Both ends are included. With the calls A, B, C, B, asking from A to B gives A, B. If the last
// name never follows, the result runs to the end of the log; if the first is missing, it is empty.
// Equal names give a single entry, since the end test also runs on the starting call.
std::vector<std::string> RecordingRenderDevice::CallNamesBetween(const std::string& first,
                                                                 const std::string& last) const
{
    std::vector<std::string> names;
    const int start = IndexOf(first);
    if (start < 0)
    {
        return names;
    }
    for (size_t i = static_cast<size_t>(start); i < _calls.size(); ++i)
    {
        names.push_back(_calls[i].name);
        if (_calls[i].name == last)
        {
            break;
        }
    }
    return names;
}

size_t RecordingRenderDevice::Count(const std::string& name) const
{
    size_t count = 0;
    for (const Call& call : _calls)
    {
        count += call.name == name ? 1 : 0;
    }
    return count;
}

// The search includes the index given, so to find the next match pass the previous result plus
// one. A start at or past the end gives -1.
int RecordingRenderDevice::IndexOf(const std::string& name, size_t from) const
{
    for (size_t i = from; i < _calls.size(); ++i)
    {
        if (_calls[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into the log itself. Use it before the next recorded call or ClearRecord, as
// either may leave it dangling.
const RecordingRenderDevice::Call* RecordingRenderDevice::Last(const std::string& name) const
{
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
    {
        if (it->name == name)
        {
            return &*it;
        }
    }
    return nullptr;
}

// Clears only what was logged. Colour, bindings, matrices, stacks, the frame count and
// _unbalancedPops carry over, so a test can set up state, clear, and then check just the calls
// that follow.
void RecordingRenderDevice::ClearRecord()
{
    _calls.clear();
    _draws.clear();
}

// Test set-up, so it is not logged. The logical size is separate and comes from Init or Reset.
void RecordingRenderDevice::SetScreenSize(int width, int height)
{
    _screenWidth = width;
    _screenHeight = height;
}

// The two flags are independent and are handed back as given by IsScreenWider and
// IsScreenNarrower; neither is worked out from the screen size.
void RecordingRenderDevice::SetLetterbox(bool wider, bool narrower)
{
    _isScreenWider = wider;
    _isScreenNarrower = narrower;
}

std::string RecordingRenderDevice::Arg(int value)
{
    return std::to_string(value);
}

std::string RecordingRenderDevice::Arg(unsigned value)
{
    return std::to_string(value);
}

// %g keeps six significant digits and drops trailing zeros: 1024.0 becomes "1024" and 1234567
// becomes "1.23457e+06". Values that differ only beyond the sixth digit therefore look equal in
// the log.
std::string RecordingRenderDevice::Arg(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(value));
    return buffer;
}

std::string RecordingRenderDevice::Arg(bool value)
{
    return value ? "true" : "false";
}

// Null gets a fixed word because the text of %p for null depends on the C library. Other addresses
// change from run to run, so compare with Arg of the same pointer, not with a literal.
std::string RecordingRenderDevice::Arg(const void* pointer)
{
    if (!pointer)
    {
        return "null";
    }
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%p", pointer);
    return buffer;
}

std::string RecordingRenderDevice::Arg(const std::string& text)
{
    return text;
}

std::string RecordingRenderDevice::Arg(const math::Vector3& v)
{
    return "(" + Arg(v.x) + "," + Arg(v.y) + "," + Arg(v.z) + ")";
}

// Writes the sixteen elements in storage order, with a comma before each one but the first.
std::string RecordingRenderDevice::Arg(const math::Matrix4& m)
{
    std::string text = "[";
    for (int i = 0; i < 16; ++i)
    {
        text += (i ? "," : "") + Arg(m.m[i]);
    }
    return text + "]";
}

// Red comes first and alpha last, unlike the packed ARGB values used elsewhere: red 255, green 0,
// blue 0, alpha 128 gives "#ff000080". With parts from 0 to 255 the text needs ten bytes,
// terminator included.
std::string RecordingRenderDevice::Arg(const Color& color)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "#%02x%02x%02x%02x", color.red, color.green, color.blue, color.alpha);
    return buffer;
}

std::string RecordingRenderDevice::Arg(const IRect& rect)
{
    return "(" + Arg(rect.x) + "," + Arg(rect.y) + "," + Arg(rect.width) + "," + Arg(rect.height) + ")";
}

std::string RecordingRenderDevice::Arg(const IPoint& point)
{
    return "(" + Arg(point.x) + "," + Arg(point.y) + ")";
}

// Only the number is logged, such as "3 matrices", so two lists of equal length cannot be told
// apart from the log.
std::string RecordingRenderDevice::Arg(const std::vector<math::Matrix4>& matrices)
{
    return std::to_string(matrices.size()) + " matrices";
}

void RecordingRenderDevice::SetViewport(int x, int y, int width, int height)
{
    Record("SetViewport", {Arg(x), Arg(y), Arg(width), Arg(height)});
    _viewport = IRect(x, y, width, height);
}

IRect RecordingRenderDevice::GetViewport() const
{
    return _viewport;
}

// Logged only: GetViewport goes on returning the rectangle of the last SetViewport.
void RecordingRenderDevice::ResetViewport()
{
    Record("ResetViewport", {});
}

// The projection becomes the default matrix whatever extents are passed; those are found only in
// the log. The write names the projection mode directly, so the selected mode does not matter and
// does not change.
void RecordingRenderDevice::SetScreenOrtho(float width, float height, float nearPlane, float farPlane)
{
    Record("SetScreenOrtho", {Arg(width), Arg(height), Arg(nearPlane), Arg(farPlane)});
    _currentNear = nearPlane;
    _currentFar = farPlane;
    _matrices[Render::MATRIX_PROJECTION] = math::Matrix4();
}

// The log holds the corners alone; corner colours and texture coordinates must be read from the
// stored draw. The vertices take c0 to c3, while the draw's own colour field is still the current
// colour.
void RecordingRenderDevice::DrawQuadTexCoords(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                              const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2,
                                              uint32_t c3, float u0, float v0, float u1, float v1, float u2, float v2,
                                              float u3, float v3)
{
    Record("DrawQuadTexCoords", {Arg(p0), Arg(p1), Arg(p2), Arg(p3)});
    AddDraw("DrawQuadTexCoords",
            {Render::Vertex(p0.x, p0.y, p0.z, c0, u0, v0), Render::Vertex(p1.x, p1.y, p1.z, c1, u1, v1),
             Render::Vertex(p2.x, p2.y, p2.z, c2, u2, v2), Render::Vertex(p3.x, p3.y, p3.z, c3, u3, v3)});
}

// Corners run in strip order, not around the edge: for u and v from 0 to 1, p0 to p3 get (0,0),
// (1,0), (0,1) and (1,1). Swapping p2 and p3 would flip the texture along the second edge.
void RecordingRenderDevice::DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                     const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3,
                                     float uStart, float uEnd, float vStart, float vEnd)
{
    Record("DrawQuad", {Arg(p0), Arg(p1), Arg(p2), Arg(p3)});
    AddDraw("DrawQuad",
            {Render::Vertex(p0.x, p0.y, p0.z, c0, uStart, vStart), Render::Vertex(p1.x, p1.y, p1.z, c1, uEnd, vStart),
             Render::Vertex(p2.x, p2.y, p2.z, c2, uStart, vEnd), Render::Vertex(p3.x, p3.y, p3.z, c3, uEnd, vEnd)});
}

// Both ends take the current colour. Unlike the triangle methods, a line is stored even when that
// colour has zero alpha.
void RecordingRenderDevice::DrawLine(const math::Vector3& from, const math::Vector3& to)
{
    Record("DrawLine", {Arg(from), Arg(to)});
    AddDraw("DrawLine",
            {Render::Vertex(from.x, from.y, from.z, _color, 0, 0), Render::Vertex(to.x, to.y, to.z, _color, 1, 1)});
}

// Logged only; _view is not computed from the eye and target, so GetViewMatrix does not follow
// this call.
void RecordingRenderDevice::SetLookAt(const math::Vector3& eye, const math::Vector3& target)
{
    Record("SetLookAt", {Arg(eye), Arg(target)});
}

// Sets the logical size alone. The screen size stays as SetScreenSize left it, so a test can make
// the two differ.
void RecordingRenderDevice::Init(Core::Window* window, int width, int height)
{
    Record("Init", {Arg(window), Arg(width), Arg(height)});
    _logicalWidth = width;
    _logicalHeight = height;
}

void RecordingRenderDevice::AddLight(const Render::LightPtr& light)
{
    Record("AddLight", {Arg(light)});
}

void RecordingRenderDevice::PrepareBufferDraw(int unused)
{
    Record("PrepareBufferDraw", {Arg(unused)});
}

// Buffer draws, here and in the next three methods, leave a log entry but no stored draw, because
// their vertices are not among the arguments. Look for them in the calls, not in the draws.
void RecordingRenderDevice::DrawVertexBuffer(Render::VertexBuffer* buffer, int count)
{
    Record("DrawVertexBuffer", {Arg(buffer), Arg(count)});
}

void RecordingRenderDevice::DrawIndexedVertexBuffer(Render::VertexBufferIndexed* buffer)
{
    Record("DrawIndexedVertexBuffer", {Arg(buffer)});
}

void RecordingRenderDevice::DrawVertexBufferStrip(Render::VertexBuffer* buffer)
{
    Record("DrawVertexBufferStrip", {Arg(buffer)});
}

void RecordingRenderDevice::DrawVertexBufferFan(Render::VertexBuffer* buffer)
{
    Record("DrawVertexBufferFan", {Arg(buffer)});
}

// The log takes the positions and the second set of coordinates, s and t. The first set, u and v,
// goes into the stored vertices, so a full check needs both records.
void RecordingRenderDevice::DrawTriangleMultiTex(float x0, float y0, float x1, float y1, float x2, float y2, float u0,
                                                 float v0, float u1, float v1, float u2, float v2, float s0, float t0,
                                                 float s1, float t1, float s2, float t2)
{
    Record("DrawTriangleMultiTex", {Arg(x0), Arg(y0), Arg(x1), Arg(y1), Arg(x2), Arg(y2), Arg(s0), Arg(t0), Arg(s1),
                                    Arg(t1), Arg(s2), Arg(t2)});
    // True when the alpha byte is zero: 0x00FFFFFF is skipped, while 0x01000000, with alpha 1, is
    // kept. The call was logged above, so there can be more logged triangles than stored ones.
    if (_color < 0x01000000)
    {
        return;
    }
    AddDraw("DrawTriangleMultiTex",
            {Render::Vertex(x0, y0, 0, _color, u0, v0), Render::Vertex(x1, y1, 0, _color, u1, v1),
             Render::Vertex(x2, y2, 0, _color, u2, v2)});
}

void RecordingRenderDevice::DrawTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float u0, float v0,
                                         float u1, float v1, float u2, float v2)
{
    Record("DrawTriangle", {Arg(x0), Arg(y0), Arg(x1), Arg(y1), Arg(x2), Arg(y2)});
    // The same zero-alpha test as in DrawTriangleMultiTex; after SetCurrentAlpha(0) the call is
    // logged but no draw is stored.
    if (_color < 0x01000000)
    {
        return;
    }
    AddDraw("DrawTriangle", {Render::Vertex(x0, y0, 0, _color, u0, v0), Render::Vertex(x1, y1, 0, _color, u1, v1),
                             Render::Vertex(x2, y2, 0, _color, u2, v2)});
}

// The create, upload and release calls from here on log their arguments and do nothing to the
// resource. They change no device state either.
void RecordingRenderDevice::CreateVertexBuffer(Render::VertexBuffer* buffer, int count)
{
    Record("CreateVertexBuffer", {Arg(buffer), Arg(count)});
}

void RecordingRenderDevice::CreateIndexBuffer(Render::VertexBufferIndexed* buffer, int count)
{
    Record("CreateIndexBuffer", {Arg(buffer), Arg(count)});
}

void RecordingRenderDevice::CreateShader(Render::ShaderProgram* program)
{
    Record("CreateShader", {Arg(program)});
}

void RecordingRenderDevice::UploadCubeTexture(Render::CubeTexture* texture)
{
    Record("UploadCubeTexture", {Arg(texture)});
}

void RecordingRenderDevice::UploadVolumeTexture(Render::VolumeTexture* texture)
{
    Record("UploadVolumeTexture", {Arg(texture)});
}

void RecordingRenderDevice::Upload(Render::Texture* texture)
{
    Record("Upload", {Arg(texture)});
}

void RecordingRenderDevice::UploadVertexBuffer(Render::VertexBuffer* buffer, int count)
{
    Record("UploadVertexBuffer", {Arg(buffer), Arg(count)});
}

void RecordingRenderDevice::UploadIndexBuffer(Render::VertexBufferIndexed* buffer)
{
    Record("UploadIndexBuffer", {Arg(buffer)});
}

void RecordingRenderDevice::ReleaseDevice()
{
    Record("ReleaseDevice", {});
}

void RecordingRenderDevice::ReleaseShader(Render::ShaderProgram* program)
{
    Record("ReleaseShader", {Arg(program)});
}

void RecordingRenderDevice::ReleaseCubeTexture(Render::CubeTexture* texture)
{
    Record("ReleaseCubeTexture", {Arg(texture)});
}

void RecordingRenderDevice::ReleaseVolumeTexture(Render::VolumeTexture* texture)
{
    Record("ReleaseVolumeTexture", {Arg(texture)});
}

// Does not unbind: a texture that was current stays current until another call replaces or unbinds
// it.
void RecordingRenderDevice::ReleaseTexture(Render::Texture* texture)
{
    Record("ReleaseTexture", {Arg(texture)});
}

void RecordingRenderDevice::ReleaseVertexBuffer(Render::VertexBuffer* buffer)
{
    Record("ReleaseVertexBuffer", {Arg(buffer)});
}

void RecordingRenderDevice::ReleaseIndexBuffer(Render::VertexBufferIndexed* buffer)
{
    Record("ReleaseIndexBuffer", {Arg(buffer)});
}

// Logs the address of the pixels, not their content, and reads nothing through it.
void RecordingRenderDevice::UpdateTextureRect(Render::Texture* texture, int x, int y, int width, int height,
                                              const uint8_t* pixels)
{
    Record("UpdateTextureRect", {Arg(texture), Arg(x), Arg(y), Arg(width), Arg(height), Arg(pixels)});
}

void RecordingRenderDevice::UpdateTexture(Render::Texture* texture)
{
    Record("UpdateTexture", {Arg(texture)});
}

// There is no memory to hand out, so the pixel pointer is set to null and the result is 0. Code
// under test must check the pointer before writing through it.
int RecordingRenderDevice::LockTexture(Render::Texture* texture, uint8_t*& pixels)
{
    Record("LockTexture", {Arg(texture)});
    pixels = nullptr;
    return 0;
}

void RecordingRenderDevice::UnlockTexture(Render::Texture* texture)
{
    Record("UnlockTexture", {Arg(texture)});
}

// Keeps the bare pointer without owning it, so the program must outlive its use through
// GetCurrentShader. Null means no shader.
void RecordingRenderDevice::SetShader(Render::ShaderProgram* program)
{
    Record("SetShader", {Arg(program)});
    _shader = program;
}

void RecordingRenderDevice::BindCubeTexture(Render::CubeTexture* texture, int stage, int combine)
{
    Record("BindCubeTexture", {Arg(texture), Arg(stage), Arg(combine)});
}

void RecordingRenderDevice::BindVolumeTexture(Render::VolumeTexture* texture, int stage, int combine)
{
    Record("BindVolumeTexture", {Arg(texture), Arg(stage), Arg(combine)});
}

void RecordingRenderDevice::BindRenderTarget(Render::Target* target, int stage, int combine)
{
    Record("BindRenderTarget", {Arg(target), Arg(stage), Arg(combine)});
    // Only stage 0 feeds the current bindings; other stages are just logged. A target pushes out
    // the texture and BindTexture does the reverse, so after either call at most one of the two is
    // bound. Null leaves neither.
    if (stage == 0)
    {
        _currentTexture = nullptr;
        _isCurrentTextureBound = false;
        _currentTarget = target;
        _isCurrentTargetBound = target != nullptr;
    }
}

void RecordingRenderDevice::BindTexture(Render::Texture* texture, int stage, int combine)
{
    Record("BindTexture", {Arg(texture), Arg(stage), Arg(combine)});
    if (stage == 0)
    {
        // Both the target pointer and its flag are dropped; with the pointer left in place,
        // UnbindTextures(true) could bring the old target back after a null texture is bound.
        _currentTarget = nullptr;
        _isCurrentTargetBound = false;
        _currentTexture = texture;
        _isCurrentTextureBound = texture != nullptr;
    }
}

// Logged only: GetCurrentTargetTexture answers from what BindRenderTarget stored.
void RecordingRenderDevice::SetCurrentTargetTexture(Render::Target* target)
{
    Record("SetCurrentTargetTexture", {Arg(target)});
}

// Replaces the texture but leaves the target binding alone, unlike BindTexture. After a target was
// bound at stage 0, both getters can thus return non-null.
void RecordingRenderDevice::SetCurrentTexture(Render::Texture* texture)
{
    Record("SetCurrentTexture", {Arg(texture)});
    _currentTexture = texture;
    _isCurrentTextureBound = texture != nullptr;
}

Render::ShaderProgram* RecordingRenderDevice::GetCurrentShader() const
{
    return _shader;
}

// The floats are logged as an address and a count, here and in the vertex version below, so their
// values cannot be checked from the log.
void RecordingRenderDevice::SetPixelShaderConstants(int firstRegister, const float* values, int floatCount)
{
    Record("SetPixelShaderConstants", {Arg(firstRegister), Arg(values), Arg(floatCount)});
}

void RecordingRenderDevice::SetVertexShaderConstants(int firstRegister, const float* values, int floatCount)
{
    Record("SetVertexShaderConstants", {Arg(firstRegister), Arg(values), Arg(floatCount)});
}

// The limit is inclusive: 83 bones are accepted and 84 are refused.
bool RecordingRenderDevice::CanSkin(int boneCount) const
{
    return boneCount <= 83;
}

// Logged only, whereas SetScreenOrtho also resets the projection matrix.
void RecordingRenderDevice::SetOrthoProjection(float left, float right, float bottom, float top, float nearPlane,
                                               float farPlane)
{
    Record("SetOrthoProjection", {Arg(left), Arg(right), Arg(bottom), Arg(top), Arg(nearPlane), Arg(farPlane)});
}

// The mode is not checked. It serves as a key, and a new value gets its own matrix and stack on
// first use.
void RecordingRenderDevice::SetMatrixMode(int mode)
{
    Record("SetMatrixMode", {Arg(mode)});
    _matrixMode = mode;
}

int RecordingRenderDevice::GetMatrixMode() const
{
    return _matrixMode;
}

void RecordingRenderDevice::LoadIdentity()
{
    Record("LoadIdentity", {});
    Selected() = math::Matrix4();
}

// The new matrix goes on the left, as in Translate, Rotate and Scale. In the world * view *
// projection order used below, the left factor acts on a point first, so the latest call applies
// before the earlier ones: Translate by 10, then Scale by 3, takes x = 2 to 2 * 3 + 10 = 16.
void RecordingRenderDevice::MultMatrix(const math::Matrix4& m)
{
    Record("MultMatrix", {Arg(m)});
    Selected() = m * Selected();
}

void RecordingRenderDevice::SetMatrix(const math::Matrix4& m)
{
    Record("SetMatrix", {Arg(m)});
    Selected() = m;
}

void RecordingRenderDevice::Translate(const math::Vector3& offset)
{
    Record("Translate", {Arg(offset)});
    math::Matrix4 t;
    t.Translation(offset);
    Selected() = t * Selected();
}

void RecordingRenderDevice::Rotate(const math::Vector3& axis, float degrees)
{
    Record("Rotate", {Arg(axis), Arg(degrees)});
    math::Matrix4 r;
    // RotationAxis is given radians: 90 degrees becomes about 1.5708.
    r.RotationAxis(axis, degrees * 3.14159265f / 180.0f);
    Selected() = r * Selected();
}

void RecordingRenderDevice::Scale(float x, float y, float z)
{
    Record("Scale", {Arg(x), Arg(y), Arg(z)});
    math::Matrix4 s;
    s.Scaling(x, y, z);
    Selected() = s * Selected();
}

void RecordingRenderDevice::ScaleUniform(float s)
{
    Record("ScaleUniform", {Arg(s)});
    math::Matrix4 m;
    m.Scaling(s, s, s);
    Selected() = m * Selected();
}

void RecordingRenderDevice::SetBlendMatrices(const std::vector<math::Matrix4>& matrices)
{
    Record("SetBlendMatrices", {Arg(matrices)});
}

// Saves a copy and leaves the selected matrix as it is. Since each mode has its own stack, the
// matching pop must run under the same mode.
void RecordingRenderDevice::PushMatrix()
{
    Record("PushMatrix", {});
    _stacks[_matrixMode].push_back(Selected());
}

void RecordingRenderDevice::PopMatrix()
{
    Record("PopMatrix", {});
    std::vector<math::Matrix4>& stack = _stacks[_matrixMode];
    if (stack.empty())
    {
        // Popping an empty vector would be undefined behaviour, so the extra pop is counted and
        // the matrix kept. A test can then check the balance at the end.
        ++_unbalancedPops;
        return;
    }
    // Copy first: back() refers to the element that pop_back destroys.
    Selected() = stack.back();
    stack.pop_back();
}

// Modes run from 1 to MATRIX_MODE_COUNT inclusive; others, and modes that were never pushed, give
// 0. Begin2D pushes on the same stacks, so it adds one to both the world and the projection depth.
int RecordingRenderDevice::GetMatrixStackDepth(int mode) const
{
    if (mode < 1 || mode > Render::MATRIX_MODE_COUNT)
    {
        return 0;
    }
    const auto it = _stacks.find(mode);
    return it == _stacks.end() ? 0 : static_cast<int>(it->second.size());
}

void RecordingRenderDevice::SaveProjectionState()
{
    Record("SaveProjectionState", {});
}

math::Matrix4 RecordingRenderDevice::GetWorldMatrix() const
{
    return Matrix(Render::MATRIX_WORLD);
}

// _view is kept apart from the matrices by mode, so SetMatrixMode and LoadIdentity never reach it;
// Begin2D resets it.
math::Matrix4 RecordingRenderDevice::GetViewProjectionMatrix() const
{
    return _view * Matrix(Render::MATRIX_PROJECTION);
}

math::Matrix4 RecordingRenderDevice::GetWorldViewProjectionMatrix() const
{
    return Matrix(Render::MATRIX_WORLD) * _view * Matrix(Render::MATRIX_PROJECTION);
}

math::Matrix4 RecordingRenderDevice::GetViewMatrix() const
{
    return _view;
}

math::Matrix4 RecordingRenderDevice::GetProjectionMatrix() const
{
    return Matrix(Render::MATRIX_PROJECTION);
}

// Ignores the matrices and the viewport, and drops z. The cast cuts toward zero, so (10.9, -3.7)
// becomes (10, -3), which lets a test choose screen positions directly.
IPoint RecordingRenderDevice::ProjectToScreen(const math::Vector3& point) const
{
    return IPoint(static_cast<int>(point.x), static_cast<int>(point.y));
}

// Clears or restores the flags but keeps the pointers. After BindTexture(t, 0), passing false
// makes GetCurrentTexture return null, and passing true later brings t back. When both pointers
// are set, the texture wins over the target.
void RecordingRenderDevice::UnbindTextures(bool keepCurrent)
{
    Record("UnbindTextures", {Arg(keepCurrent)});
    _isCurrentTextureBound = keepCurrent && _currentTexture;
    _isCurrentTargetBound = keepCurrent && !_currentTexture && _currentTarget;
}

void RecordingRenderDevice::SetCullingEnabled(bool enabled)
{
    Record("SetCullingEnabled", {Arg(enabled)});
}

// Copied into each later draw. Reset puts it back to 0.
void RecordingRenderDevice::SetBlendMode(int mode)
{
    Record("SetBlendMode", {Arg(mode)});
    _blendMode = mode;
}

int RecordingRenderDevice::GetBlendMode() const
{
    return _blendMode;
}

void RecordingRenderDevice::SetFogEnabled(bool enabled)
{
    Record("SetFogEnabled", {Arg(enabled)});
    _isFogEnabled = enabled;
}

bool RecordingRenderDevice::IsFogEnabled() const
{
    return _isFogEnabled;
}

void RecordingRenderDevice::SetAlphaBlendEnabled(bool enabled)
{
    Record("SetAlphaBlendEnabled", {Arg(enabled)});
    _isAlphaBlendEnabled = enabled;
}

void RecordingRenderDevice::SetColorWriteMask(bool red, bool green, bool blue, bool alpha)
{
    Record("SetColorWriteMask", {Arg(red), Arg(green), Arg(blue), Arg(alpha)});
}

void RecordingRenderDevice::SetLightingEnabled(bool enabled)
{
    Record("SetLightingEnabled", {Arg(enabled)});
    _isLightingEnabled = enabled;
}

bool RecordingRenderDevice::IsLightingEnabled() const
{
    return _isLightingEnabled;
}

// Also sets red, green and blue to full, so an earlier colour is lost. Only the low eight bits
// count: 128 gives 0x80FFFFFF, while 256 wraps to alpha 0, and later triangles are then not
// stored.
void RecordingRenderDevice::SetCurrentAlpha(int alpha)
{
    Record("SetCurrentAlpha", {Arg(alpha)});
    _color = static_cast<uint32_t>(alpha & 0xFF) << 24 | 0x00FFFFFFu;
}

void RecordingRenderDevice::SetAlphaTest(int reference)
{
    Record("SetAlphaTest", {Arg(reference)});
    _alphaTest = reference;
}

int RecordingRenderDevice::GetAlphaTest() const
{
    return _alphaTest;
}

// Shares _color with SetCurrentAlpha and SetCurrentColorARGB, so the last of the three to run
// decides the colour of later draws.
void RecordingRenderDevice::SetCurrentColor(const Color& color)
{
    Record("SetCurrentColor", {Arg(color)});
    _color = Render::PackARGB(color.red, color.green, color.blue, color.alpha);
}

Color RecordingRenderDevice::GetCurrentColor() const
{
    return Color(Render::RedOfARGB(_color), Render::GreenOfARGB(_color), Render::BlueOfARGB(_color),
                 Render::AlphaOfARGB(_color));
}

// The log shows the packed value in decimal, not hex: 0xFF000000 appears as "4278190080".
void RecordingRenderDevice::SetCurrentColorARGB(uint32_t argb)
{
    Record("SetCurrentColorARGB", {Arg(argb)});
    _color = argb;
}

uint32_t RecordingRenderDevice::GetCurrentColorARGB() const
{
    return _color;
}

// Logged without arguments, as are the next two quad methods; their corners are found in the
// stored draw.
void RecordingRenderDevice::DrawQuadMultiTex3(const Render::Vertex3UV& v0, const Render::Vertex3UV& v1,
                                              const Render::Vertex3UV& v2, const Render::Vertex3UV& v3)
{
    Record("DrawQuadMultiTex3", {});
    AddDraw("DrawQuadMultiTex3", {ToVertex(v0), ToVertex(v1), ToVertex(v2), ToVertex(v3)});
}

void RecordingRenderDevice::DrawQuadMultiTex(const Render::Vertex2UV& v0, const Render::Vertex2UV& v1,
                                             const Render::Vertex2UV& v2, const Render::Vertex2UV& v3)
{
    Record("DrawQuadMultiTex", {});
    AddDraw("DrawQuadMultiTex", {ToVertex(v0), ToVertex(v1), ToVertex(v2), ToVertex(v3)});
}

void RecordingRenderDevice::DrawQuadVertices(const Render::Vertex& v0, const Render::Vertex& v1,
                                             const Render::Vertex& v2, const Render::Vertex& v3)
{
    Record("DrawQuadVertices", {});
    AddDraw("DrawQuadVertices", {v0, v1, v2, v3});
}

// The log keeps the full count, but only whole triangles are stored: 8 vertices give 8 / 3 * 3 =
// 6. A count below 3 still stores a draw, with no vertices.
void RecordingRenderDevice::DrawTriangles(const Render::Vertex* vertices, unsigned count)
{
    Record("DrawTriangles", {Arg(static_cast<int>(count))});
    AddDraw("DrawTriangles", std::vector<Render::Vertex>(vertices, vertices + (count / 3) * 3));
}

// Saves projection and world before resetting them, on the same stacks PushMatrix uses, whatever
// mode was selected. The view is reset without being saved. World is the selected mode afterwards.
void RecordingRenderDevice::Begin2D()
{
    Record("Begin2D", {});
    _stacks[Render::MATRIX_PROJECTION].push_back(Matrix(Render::MATRIX_PROJECTION));
    _stacks[Render::MATRIX_WORLD].push_back(Matrix(Render::MATRIX_WORLD));
    _currentNear = _defaultNear;
    _currentFar = _defaultFar;
    _matrices[Render::MATRIX_PROJECTION] = math::Matrix4();
    _matrices[Render::MATRIX_WORLD] = math::Matrix4();
    _view = math::Matrix4();
    _matrixMode = Render::MATRIX_WORLD;
}

void RecordingRenderDevice::Begin2DViewport(int x, int y, int width, int height)
{
    Record("Begin2DViewport", {Arg(x), Arg(y), Arg(width), Arg(height)});
}

void RecordingRenderDevice::SetFullViewport()
{
    Record("SetFullViewport", {});
}

// Restores the top entry of both stacks, so any PushMatrix made since Begin2D on world or
// projection must be popped first; otherwise that inner matrix comes back and the outer one stays
// on the stack. The view and the near and far values are not restored.
void RecordingRenderDevice::End2D()
{
    Record("End2D", {});
    for (int mode : {Render::MATRIX_WORLD, Render::MATRIX_PROJECTION})
    {
        std::vector<math::Matrix4>& stack = _stacks[mode];
        if (stack.empty())
        {
            ++_unbalancedPops;
            // Goes on to the other mode, so one empty stack does not stop the other from being
            // restored. An End2D with both stacks empty counts as two unbalanced pops.
            continue;
        }
        _matrices[mode] = stack.back();
        stack.pop_back();
    }
    _matrixMode = Render::MATRIX_WORLD;
}

// This query is logged too, so code that polls it adds entries that affect indexes and the names
// CallNamesBetween returns.
bool RecordingRenderDevice::IsDeviceLost()
{
    Record("IsDeviceLost", {});
    return _isLost;
}

// _frames counts begun frames, whether or not EndScene or Present follows. The in-frame flag falls
// in EndScene; Present is only logged.
void RecordingRenderDevice::BeginFrame()
{
    Record("BeginFrame", {});
    _isInFrame = true;
    ++_frames;
}

void RecordingRenderDevice::ClearAndPresent()
{
    Record("ClearAndPresent", {});
}

void RecordingRenderDevice::SetDepthEnabled(bool enabled)
{
    Record("SetDepthEnabled", {Arg(enabled)});
}

void RecordingRenderDevice::ClearDepth()
{
    Record("ClearDepth", {});
}

void RecordingRenderDevice::EndScene()
{
    Record("EndScene", {});
    _isInFrame = false;
}

void RecordingRenderDevice::Present()
{
    Record("Present", {});
}

bool RecordingRenderDevice::UsesLogicalSize() const
{
    return false;
}

// Takes over the new logical size and clears the blend mode. Colour, bindings, matrices and stacks
// survive, so a test that needs them fresh must set them again.
void RecordingRenderDevice::Reset(bool windowed, int width, int height)
{
    Record("Reset", {Arg(windowed), Arg(width), Arg(height)});
    _logicalWidth = width;
    _logicalHeight = height;
    _blendMode = 0;
}

void RecordingRenderDevice::ApplyDeviceDefaults()
{
    Record("ApplyDeviceDefaults", {});
}

bool RecordingRenderDevice::NeedsPow2Textures() const
{
    return false;
}

// Logs the path but writes no file.
void RecordingRenderDevice::SaveTextureToFile(Render::Texture* texture, const std::string& path)
{
    Record("SaveTextureToFile", {Arg(texture), Arg(path)});
}

void RecordingRenderDevice::AddDynamicTexture(Render::Texture* texture)
{
    Record("AddDynamicTexture", {Arg(texture)});
}

void RecordingRenderDevice::RemoveDynamicTexture(Render::Texture* texture)
{
    Record("RemoveDynamicTexture", {Arg(texture)});
}

int RecordingRenderDevice::GetTextureMemoryUsedMB() const
{
    return 0;
}

// Logs the two addresses and leaves both rectangles unchanged, so the caller goes on with its own
// values.
void RecordingRenderDevice::ApplyTextureScale(FRect* rect, FRect* uv)
{
    Record("ApplyTextureScale", {Arg(rect), Arg(uv)});
}

void RecordingRenderDevice::LogAdapterInfo()
{
    Record("LogAdapterInfo", {});
}

bool RecordingRenderDevice::IsScreenWider() const
{
    return _isScreenWider;
}

bool RecordingRenderDevice::IsScreenNarrower() const
{
    return _isScreenNarrower;
}

FRect RecordingRenderDevice::GetLogicalViewport() const
{
    return _logicalViewport;
}

FRect RecordingRenderDevice::GetScreenViewport() const
{
    return _screenViewport;
}

int RecordingRenderDevice::GetScreenWidth() const
{
    return _screenWidth;
}

int RecordingRenderDevice::GetScreenHeight() const
{
    return _screenHeight;
}

int RecordingRenderDevice::GetLogicalWidth() const
{
    return _logicalWidth;
}

int RecordingRenderDevice::GetLogicalHeight() const
{
    return _logicalHeight;
}

float RecordingRenderDevice::GetNearPlane() const
{
    return 0;
}

float RecordingRenderDevice::GetFarPlane() const
{
    return 0;
}

IRect RecordingRenderDevice::GetDisplayModeSize(int, int) const
{
    return IRect();
}

// The flag decides, not the pointer, because UnbindTextures can leave a remembered texture that is
// no longer bound.
Render::Texture* RecordingRenderDevice::GetCurrentTexture() const
{
    return _isCurrentTextureBound ? _currentTexture : nullptr;
}

Render::Target* RecordingRenderDevice::GetCurrentTargetTexture() const
{
    return _isCurrentTargetBound ? _currentTarget : nullptr;
}

// Has the same effect on state as SetCurrentTexture; the different name in the log shows which one
// the code used.
void RecordingRenderDevice::MakeCurrentTexture(Render::Texture* texture)
{
    Record("MakeCurrentTexture", {Arg(texture)});
    _currentTexture = texture;
    _isCurrentTextureBound = texture != nullptr;
}

// Stores the rectangle as given, without cutting it to the one below. The four edge flags appear
// only in the log.
void RecordingRenderDevice::PushClipRect(const IRect& rect, bool clipLeft, bool clipTop, bool clipRight,
                                         bool clipBottom)
{
    Record("PushClipRect", {Arg(rect), Arg(clipLeft), Arg(clipTop), Arg(clipRight), Arg(clipBottom)});
    _clipRects.push_back(rect);
}

void RecordingRenderDevice::PopClipRect()
{
    Record("PopClipRect", {});
    if (_clipRects.empty())
    {
        // The same counter serves the matrix stacks, so a non-zero value does not tell which kind
        // of pop was unmatched; the log does.
        ++_unbalancedPops;
        return;
    }
    _clipRects.pop_back();
}

// Always gives null, so code under test must cope with having no target.
Render::Target* RecordingRenderDevice::CreateRenderTarget(int width, int height, bool alpha, bool multisample,
                                                          bool depth, int samples)
{
    Record("CreateRenderTarget", {Arg(width), Arg(height), Arg(alpha), Arg(multisample), Arg(depth), Arg(samples)});
    return nullptr;
}

// Logged before the pointer is cleared, so the entry shows the old address. The caller's own
// variable becomes null, but the object is not destroyed here.
void RecordingRenderDevice::DeleteRenderTarget(Render::Target*& target)
{
    Record("DeleteRenderTarget", {Arg(target)});
    target = nullptr;
}

// A single flag, not a depth: after two nested begins, the first EndRenderTo already clears it.
// SetRenderingIntoTarget does not touch it.
void RecordingRenderDevice::BeginRenderTo(Render::Target* target, const Color& clear)
{
    Record("BeginRenderTo", {Arg(target), Arg(clear)});
    _isRenderingIntoTarget = true;
}

void RecordingRenderDevice::EndRenderTo()
{
    Record("EndRenderTo", {});
    _isRenderingIntoTarget = false;
}

void RecordingRenderDevice::SetRenderingIntoTarget(Render::Target* target, const Color& clear)
{
    Record("SetRenderingIntoTarget", {Arg(target), Arg(clear)});
}

void RecordingRenderDevice::ClearRenderingIntoTarget()
{
    Record("ClearRenderingIntoTarget", {});
}

void RecordingRenderDevice::BeginColorPick()
{
    Record("BeginColorPick", {});
    _isColorPicking = true;
}

// Returns the preset _colorPickResult whatever the point; the point can be checked in the log.
uint32_t RecordingRenderDevice::EndColorPick(const IPoint& point)
{
    Record("EndColorPick", {Arg(point)});
    _isColorPicking = false;
    return _colorPickResult;
}

bool RecordingRenderDevice::IsColorPicking() const
{
    return _isColorPicking;
}

Render::Target* RecordingRenderDevice::GetColorPickTarget() const
{
    return nullptr;
}

void RecordingRenderDevice::ApplyColorFactor()
{
    Record("ApplyColorFactor", {});
}

void RecordingRenderDevice::SetFogParams(float start, float end, float density, int mode, int perVertex,
                                         const Color& color)
{
    Record("SetFogParams", {Arg(start), Arg(end), Arg(density), Arg(mode), Arg(perVertex), Arg(color)});
}

// Builds a real buffer object from the same arguments and hands it to the caller, as
// CreateMeshIndexBuffer does. The device keeps no reference, so the buffer lives only as long as
// its holders.
boost::shared_ptr<SceneGraph::VertexBufferD3D9> RecordingRenderDevice::CreateMeshVertexBuffer(int kind, int elementSize,
                                                                                              int count)
{
    Record("CreateMeshVertexBuffer", {Arg(kind), Arg(elementSize), Arg(count)});
    return boost::make_shared<SceneGraph::VertexBufferD3D9>(kind, elementSize, count);
}

boost::shared_ptr<SceneGraph::IndexBufferD3D9> RecordingRenderDevice::CreateMeshIndexBuffer(bool wide, int count)
{
    Record("CreateMeshIndexBuffer", {Arg(wide), Arg(count)});
    return boost::make_shared<SceneGraph::IndexBufferD3D9>(wide, count);
}

// Logs the buffer without storing a draw; this holds for DrawMeshBuffers too.
void RecordingRenderDevice::DrawMeshVertexBuffer(int primitiveKind,
                                                 boost::shared_ptr<SceneGraph::VertexBufferD3D9> vertices)
{
    Record("DrawMeshVertexBuffer", {Arg(primitiveKind), Arg(vertices)});
}

void RecordingRenderDevice::DrawMeshBuffers(int primitiveKind, boost::shared_ptr<SceneGraph::VertexBufferD3D9> vertices,
                                            boost::shared_ptr<SceneGraph::IndexBufferD3D9> indices)
{
    Record("DrawMeshBuffers", {Arg(primitiveKind), Arg(vertices), Arg(indices)});
}

void RecordingRenderDevice::ApplyMaterial(boost::shared_ptr<SceneGraph::Material> material)
{
    Record("ApplyMaterial", {Arg(material)});
}

void RecordingRenderDevice::SetVertexBlendEnabled(bool enabled)
{
    Record("SetVertexBlendEnabled", {Arg(enabled)});
}

// Reports failure and leaves the texture as it was, so callers take the path for a failed read.
bool RecordingRenderDevice::ReadRenderTarget(Render::Target* target, Render::Texture* texture)
{
    Record("ReadRenderTarget", {Arg(target), Arg(texture)});
    return false;
}

void RecordingRenderDevice::SetAntialiasLevel(int level)
{
    Record("SetAntialiasLevel", {Arg(level)});
}

void RecordingRenderDevice::SetVideoFlag(int interval)
{
    Record("SetVideoFlag", {Arg(interval)});
    _videoFlag = interval;
}

int RecordingRenderDevice::GetVideoFlag() const
{
    return _videoFlag;
}

// Shader, cube and volume support are all refused, and the texture count below is 0, so code that
// asks first takes its path for a device without them.
bool RecordingRenderDevice::SupportsVertexShader(int, int) const
{
    return false;
}

bool RecordingRenderDevice::SupportsPixelShader(int, int) const
{
    return false;
}

bool RecordingRenderDevice::SupportsCubeTextures() const
{
    return false;
}

bool RecordingRenderDevice::SupportsVolumeTextures() const
{
    return false;
}

int RecordingRenderDevice::GetMaxSimultaneousTextures() const
{
    return 0;
}

void RecordingRenderDevice::AcquireContext()
{
    Record("AcquireContext", {});
}

void RecordingRenderDevice::ReleaseContext()
{
    Record("ReleaseContext", {});
}

// Logged only; _isCurrentTextureBound keeps its value, and so GetCurrentTexture its answer.
void RecordingRenderDevice::ClearCurrentTextureFlag()
{
    Record("ClearCurrentTextureFlag", {});
}

// No native device exists behind this one, so callers must test for null before using it.
Platform::Device9* RecordingRenderDevice::GetNativeDevice() const
{
    return nullptr;
}

// Has no part in the blend flag stored with each draw; that one follows SetAlphaBlendEnabled
// alone.
void RecordingRenderDevice::SetSeparateAlphaBlendEnabled(bool enabled)
{
    Record("SetSeparateAlphaBlendEnabled", {Arg(enabled)});
}

} // namespace TestSupport
