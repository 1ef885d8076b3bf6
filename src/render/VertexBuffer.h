#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/IRect.h"
#include "Core/math/Vector3.h"
#include "render/RenderDeviceInterface.h"

#include <cstdint>
#include <vector>

namespace Platform
{
class VertexBuffer9;
class IndexBuffer9;
} // namespace Platform

namespace Render
{

// Growable triangle list of Render::Vertex in memory, mirrored into a device buffer on request.
// Main thread.
class VertexBuffer
{
public:
    VertexBuffer() = default;
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;
    virtual ~VertexBuffer();

    virtual void Resize(int count);
    virtual void ResizeQuads(int quads);
    virtual void SetQuad(int i, const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                         const math::Vector3& p3, const Color& c0, const Color& c1, const Color& c2, const Color& c3,
                         float u0, float u1, float v0, float v1);
    // A width x height rectangle centred on (cx, cy), turned by angle (radians).
    virtual void SetRotatedQuad(int i, float cx, float cy, float width, float height, float angle,
                                const Color& color, float u0, float u1, float v0, float v1);
    // count <= 0 or above the vertex count: all.
    virtual void Upload(int count);
    virtual void Draw(int count);

    void SetQuadColor(int i, const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                      const math::Vector3& p3, const Color& color, float u0, float u1, float v0, float v1);
    void SetVertex(int i, const Vertex& vertex) { vertices[size_t(i)] = vertex; }
    void UploadAll();

    bool dirty = true;
    // The device that made the device objects below; it releases them when it goes, so a buffer
    // that outlives its device uploads afresh to the next one.
    RenderDeviceInterface* deviceOwner = nullptr;
    Platform::VertexBuffer9* deviceBuffer = nullptr;
    int deviceBufferCount = 0; // vertices the device buffer was made for
    bool useDeviceBuffer = true;
    int vertexCount = 0;
    std::vector<Vertex> vertices;
    int stripPrimitiveCount = 0;

protected:
    // The corners of a rotated and scaled rectangle, as written by both rotated-quad forms.
    void RotatedCorners(float cx, float cy, float width, float height, float scaleX, float scaleY, float angle,
                        float u0, float u1, float v0, float v1, const Color& color, Vertex out[4]) const;
};

// Four vertices and six 16-bit indices per quad.
class VertexBufferIndexed : public VertexBuffer
{
public:
    VertexBufferIndexed() = default;
    ~VertexBufferIndexed() override;

    void ResizeQuads(int quads) override;
    void SetQuad(int i, const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                 const math::Vector3& p3, const Color& c0, const Color& c1, const Color& c2, const Color& c3, float u0,
                 float u1, float v0, float v1) override;
    void SetRotatedQuad(int i, float cx, float cy, float width, float height, float angle, const Color& color,
                        float u0, float u1, float v0, float v1) override;
    void Upload(int count) override;
    void Draw(int count) override;
    // indexCount 0: (vertexCount / 2) x 3.
    virtual void ResizeIndexed(int vertexCount_, int indexCount_);
    virtual void Recreate(int vertexCount_, int indexCount_);
    virtual void SetScaledRotatedQuad(int i, float cx, float cy, float width, float height, float scaleX,
                                      float scaleY, float angle, const Color& color, float u0, float u1, float v0,
                                      float v1);

    void SetIndex(int i, uint16_t value);
    void UploadIndices();
    // Draws with the device's current alpha applied to the vertex alphas.
    void DrawWithColor();

    int indexCount = 0;
    Platform::IndexBuffer9* deviceIndexBuffer = nullptr;
    int deviceIndexBufferCount = 0;
    std::vector<uint16_t> indices;
    bool indicesDirty = true;
    bool isQuadPattern = false;
    int quadCount = 0;

private:
    void WriteQuadIndices(int i);
};

// A grid of columns x rows points over a rectangle, moved, coloured and re-textured point by
// point (distortion effects). Point (i, j) is column i of row j, vertex j x columns + i.
class GridMesh final : public VertexBufferIndexed
{
public:
    // 16-bit indices reach this many points at most.
    static constexpr int MAX_POINTS = 65536;
    // columns x rows points, at least 2 x 2; a grid of more than MAX_POINTS points is cut to 2 x 2.
    GridMesh(int columns_, int rows_, bool colorMode_);
    void SetRect(const IRect& rect, float u0, float u1, float v0, float v1);
    void SetRect(const IRect& rect, const FRect& uv);
    // mode 0: offset from the point at rest, 1: from the grid centre, other: relative to the rectangle.
    void SetPointPosition(int i, int j, float x, float y, int mode);
    FPoint GetPointOffset(int i, int j, int mode) const;
    void SetPointColor(int i, int j, uint32_t argb);
    void SetColor(uint32_t argb);
    void SetPointTexCoord(int i, int j, float u, float v);
    void Draw();
    void DrawPoints();

    int rows, columns;
    float cellWidth = 0, cellHeight = 0;
    IRect rect;
    float texU0 = 0, texU1 = 0, texV0 = 0, texV1 = 0;
    bool colorMode;

private:
    bool IsInside(int i, int j) const { return i >= 0 && j >= 0 && i < columns && j < rows; }
};

} // namespace Render
