/*
 * Fills vertex and index arrays in memory with quads, rotated rectangles and point grids, then
 * hands them to the render device for upload and drawing. A buffer is sized first, then filled,
 * uploaded and drawn: the quad and vertex setters don't check the index, and the plain draw calls
 * upload nothing. The plain buffer spends six vertices on a quad, the indexed one four vertices
 * and six indices. Setters leave the dirty flag alone, so a caller that changes vertices after an
 * upload raises it or uploads again. Indices have their own flag, so unchanged ones are not sent
 * again.
 */
#include "render/VertexBuffer.h"

#include "render/DrawFunctions.h"

#include <cmath>

namespace Render
{

VertexBuffer::~VertexBuffer()
{
    // The device that made the buffer takes precedence over the current one, since the device
    // object belongs to it. With neither, nothing is released.
    if (RenderDeviceInterface* owner = deviceOwner ? deviceOwner : device)
        owner->ReleaseVertexBuffer(this);
}

void VertexBuffer::Resize(int count)
{
    vertexCount = count;
    vertices.resize(size_t(std::max(count, 0)));
}

void VertexBuffer::ResizeQuads(int quads)
{
    Resize(6 * quads);
}

// Quad i takes vertices 6i to 6i + 5, so quad 2 fills 12 to 17. Corners run p0 (u0, v0), p1 (u1,
// v0), p2 (u0, v1), p3 (u1, v1), and the two triangles share the edge p1-p2. Passing the corners
// around the outline instead would fold the quad.
void VertexBuffer::SetQuad(int i, const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                           const math::Vector3& p3, const Color& c0, const Color& c1, const Color& c2,
                           const Color& c3, float u0, float u1, float v0, float v1)
{
    const Vertex corners[4] = {Vertex(p0.x, p0.y, p0.z, ColorToARGB(c0), u0, v0),
                               Vertex(p1.x, p1.y, p1.z, ColorToARGB(c1), u1, v0),
                               Vertex(p2.x, p2.y, p2.z, ColorToARGB(c2), u0, v1),
                               Vertex(p3.x, p3.y, p3.z, ColorToARGB(c3), u1, v1)};
    static const int ORDER[6] = {0, 1, 2, 2, 1, 3};
    for (int k = 0; k < 6; ++k)
        vertices[size_t(6 * i + k)] = corners[ORDER[k]];
}

void VertexBuffer::SetQuadColor(int i, const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                const math::Vector3& p3, const Color& color, float u0, float u1, float v0, float v1)
{
    SetQuad(i, p0, p1, p2, p3, color, color, color, color, u0, u1, v0, v1);
}

void VertexBuffer::RotatedCorners(float cx, float cy, float width, float height, float scaleX, float scaleY,
                                  float angle, float u0, float u1, float v0, float v1, const Color& color,
                                  Vertex out[4]) const
{
    FRect r(cx - width / 2, cx + width / 2, cy - height / 2, cy + height / 2);
    FRect uv(u0, u1, v0, v1);
    // The texture scale may change both rectangles, so it has to come before the corners are taken
    // from them. The pivot stays (cx, cy) whatever it does to the rectangle.
    device->ApplyTextureScale(&r, &uv);
    float s = 0.0f, c = 1.0f;
    if (angle != 0.0f)
    {
        s = std::sin(angle);
        c = std::cos(angle);
    }
    const float xs[4] = {r.xStart, r.xEnd, r.xStart, r.xEnd};
    const float ys[4] = {r.yStart, r.yStart, r.yEnd, r.yEnd};
    const float us[4] = {uv.xStart, uv.xEnd, uv.xStart, uv.xEnd};
    const float vs[4] = {uv.yStart, uv.yStart, uv.yEnd, uv.yEnd};
    uint32_t argb = ColorToARGB(color);
    for (int k = 0; k < 4; ++k)
    {
        // Scaling the offset before turning it stretches the rectangle along its own sides, not
        // along the screen axes. With centre (100, 50), size 20 x 10, scale 1 and a quarter turn,
        // the corner at offset (10, 5) lands at (95, 60).
        float dx = (xs[k] - cx) * scaleX, dy = (ys[k] - cy) * scaleY;
        out[k] = Vertex(cx + dx * c - dy * s, cy + dy * c + dx * s, 0.0f, argb, us[k], vs[k]);
    }
}

void VertexBuffer::SetRotatedQuad(int i, float cx, float cy, float width, float height, float angle,
                                  const Color& color, float u0, float u1, float v0, float v1)
{
    Vertex corners[4];
    RotatedCorners(cx, cy, width, height, 1.0f, 1.0f, angle, u0, u1, v0, v1, color, corners);
    static const int ORDER[6] = {0, 1, 2, 2, 1, 3};
    for (int k = 0; k < 6; ++k)
        vertices[size_t(6 * i + k)] = corners[ORDER[k]];
}

void VertexBuffer::Upload(int count)
{
    device->UploadVertexBuffer(this, count);
    dirty = false;
}

// Not virtual: on an indexed buffer this sends the vertices alone, without the indices. It also
// leaves the dirty flag as it was.
void VertexBuffer::UploadAll()
{
    device->UploadVertexBuffer(this, 0);
}

void VertexBuffer::Draw(int count)
{
    device->DrawVertexBuffer(this, count);
}

VertexBufferIndexed::~VertexBufferIndexed()
{
    // Only the index buffer goes here; the base destructor runs next and releases the vertex
    // buffer.
    if (RenderDeviceInterface* owner = deviceOwner ? deviceOwner : device)
        owner->ReleaseIndexBuffer(this);
}

void VertexBufferIndexed::ResizeIndexed(int vertexCount_, int indexCount_)
{
    vertexCount = vertexCount_;
    // Three indices for every two vertices equals six per quad: 8 vertices give 12 indices.
    indexCount = indexCount_ ? indexCount_ : (vertexCount_ / 2) * 3;
    vertices.resize(size_t(std::max(vertexCount_, 0)));
    device->CreateVertexBuffer(this, vertexCount_);
    // Growing keeps the old indices and sets the added ones to zero.
    if (indexCount > 0)
        indices.resize(size_t(indexCount), 0);
    indicesDirty = true;
    // Without the pattern flag, the quad setters write the indices of their quad themselves.
    isQuadPattern = false;
    quadCount = 0;
}

// Both device buffers are released before the new size is set. The vertices in memory survive up
// to the new count.
void VertexBufferIndexed::Recreate(int vertexCount_, int indexCount_)
{
    device->ReleaseVertexBuffer(this);
    device->ReleaseIndexBuffer(this);
    ResizeIndexed(vertexCount_, indexCount_);
}

// Quad 2 has base 8 and gets 8, 9, 10, 9, 11, 10, which winds the same way as the plain buffer's
// order. Indices are 16-bit, so the last quad that fits is 16383, with vertices 65532 to 65535.
void VertexBufferIndexed::WriteQuadIndices(int q)
{
    const uint16_t base = uint16_t(4 * q);
    const uint16_t pattern[6] = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 1),
                                 uint16_t(base + 3), uint16_t(base + 2)};
    for (int k = 0; k < 6; ++k)
        indices[size_t(6 * q + k)] = pattern[k];
}

void VertexBufferIndexed::ResizeQuads(int quads)
{
    ResizeIndexed(4 * quads, 0);
    for (int q = 0; q < quads; ++q)
        WriteQuadIndices(q);
    quadCount = quads;
    indicesDirty = true;
    // Set last, because ResizeIndexed clears it. From here on the quad setters touch vertices
    // only.
    isQuadPattern = true;
}

void VertexBufferIndexed::SetQuad(int i, const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2,
                                  const math::Vector3& p3, const Color& c0, const Color& c1, const Color& c2,
                                  const Color& c3, float u0, float u1, float v0, float v1)
{
    vertices[size_t(4 * i)] = Vertex(p0.x, p0.y, p0.z, ColorToARGB(c0), u0, v0);
    vertices[size_t(4 * i + 1)] = Vertex(p1.x, p1.y, p1.z, ColorToARGB(c1), u1, v0);
    vertices[size_t(4 * i + 2)] = Vertex(p2.x, p2.y, p2.z, ColorToARGB(c2), u0, v1);
    vertices[size_t(4 * i + 3)] = Vertex(p3.x, p3.y, p3.z, ColorToARGB(c3), u1, v1);
    if (!isQuadPattern)
    {
        WriteQuadIndices(i);
        indicesDirty = true;
    }
}

void VertexBufferIndexed::SetRotatedQuad(int i, float cx, float cy, float width, float height, float angle,
                                         const Color& color, float u0, float u1, float v0, float v1)
{
    SetScaledRotatedQuad(i, cx, cy, width, height, 1.0f, 1.0f, angle, color, u0, u1, v0, v1);
}

void VertexBufferIndexed::SetScaledRotatedQuad(int i, float cx, float cy, float width, float height, float scaleX,
                                               float scaleY, float angle, const Color& color, float u0, float u1,
                                               float v0, float v1)
{
    Vertex corners[4];
    RotatedCorners(cx, cy, width, height, scaleX, scaleY, angle, u0, u1, v0, v1, color, corners);
    for (int k = 0; k < 4; ++k)
        vertices[size_t(4 * i + k)] = corners[k];
    if (!isQuadPattern)
    {
        WriteQuadIndices(i);
        indicesDirty = true;
    }
}

// One index set by hand ends the quad pattern: the next upload sends indexCount indices, and a
// later quad setter rewrites the six of its own quad.
void VertexBufferIndexed::SetIndex(int i, uint16_t value)
{
    indices[size_t(i)] = value;
    isQuadPattern = false;
    indicesDirty = true;
}

void VertexBufferIndexed::UploadIndices()
{
    if (!indicesDirty)
        return;
    if (isQuadPattern)
    {
        // The device takes the count from this object, so indexCount is lowered or raised for the
        // call and then restored. After ResizeQuads both agree: 5 quads make 20 vertices and 30
        // indices.
        int kept = indexCount;
        indexCount = quadCount * 6;
        device->UploadIndexBuffer(this);
        indexCount = kept;
    }
    else
        device->UploadIndexBuffer(this);
    indicesDirty = false;
}

// The count is ignored; the whole vertex array is sent.
void VertexBufferIndexed::Upload(int)
{
    UploadIndices();
    device->UploadVertexBuffer(this, 0);
    dirty = false;
}

void VertexBufferIndexed::Draw(int)
{
    device->DrawIndexedVertexBuffer(this);
}

void VertexBufferIndexed::DrawWithColor()
{
    int alpha = device->GetCurrentColor().alpha;
    if (alpha == 255)
    {
        if (dirty)
            Upload(0);
        Draw(0);
        return;
    }
    // The faded colours must not stay in memory, or each draw would fade them further. A copy is
    // kept and swapped back after the draw.
    std::vector<Vertex> kept = vertices;
    for (Vertex& v : vertices)
    {
        // Vertex alpha 200 under current alpha 128 gives 25600 / 255 = 100, rounded down.
        uint32_t a = ((v.color >> 24) * uint32_t(alpha)) / 255;
        v.color = (v.color & 0x00FFFFFF) | a << 24;
    }
    UploadIndices();
    device->UploadVertexBuffer(this, 0);
    Draw(0);
    vertices.swap(kept);
    // The device still holds the faded colours, so the next draw at full alpha has to upload the
    // restored ones.
    dirty = true;
}

GridMesh::GridMesh(int columns_, int rows_, bool colorMode_) : rows(rows_), columns(columns_), colorMode(colorMode_)
{
    // The product is taken in 64 bits so that large sizes cannot overflow before the comparison.
    // At the limit the last index is 65535.
    if (columns < 2 || rows < 2 || int64_t(columns) * rows > MAX_POINTS)
        columns = rows = 2;
    ResizeIndexed(columns * rows, 6 * (columns - 1) * (rows - 1));
    for (Vertex& v : vertices)
        v = Vertex(0, 0, 0, 0xFFFFFFFF, 0, 0);
    size_t n = 0;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c)
        {
            // k is the first point of the cell. With 3 columns, the cell at row 1, column 0 gets
            // 3, 4, 6, 4, 7, 6.
            uint16_t k = uint16_t(r * columns + c);
            const uint16_t cell[6] = {k, uint16_t(k + 1), uint16_t(k + columns), uint16_t(k + 1),
                                      uint16_t(k + columns + 1), uint16_t(k + columns)};
            for (uint16_t index : cell)
                indices[n++] = index;
        }
    UploadIndices();
}

// Puts every point back at rest, dropping earlier moves and texture coordinates but keeping
// colours. Five columns over a width of 100 give cells of 25, so column 2 rests at rect.x + 50,
// halfway between u0 and u1.
void GridMesh::SetRect(const IRect& rect_, float u0, float u1, float v0, float v1)
{
    rect = rect_;
    texU0 = u0;
    texU1 = u1;
    texV0 = v0;
    texV1 = v1;
    cellWidth = float(rect.width) / float(columns - 1);
    cellHeight = float(rect.height) / float(rows - 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            Vertex& v = vertices[size_t(j * columns + i)];
            v.x = float(rect.x) + float(i) * cellWidth;
            v.y = float(rect.y) + float(j) * cellHeight;
            v.u = u0 + float(i) * (u1 - u0) / float(columns - 1);
            v.v = v0 + float(j) * (v1 - v0) / float(rows - 1);
        }
}

void GridMesh::SetRect(const IRect& rect_, const FRect& uv)
{
    SetRect(rect_, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

// Points outside the grid are ignored. In mode 0, with cells 25 wide and rect.x = 10, column 2
// moved by x = 3 ends at 63.
void GridMesh::SetPointPosition(int i, int j, float x, float y, int mode)
{
    if (!IsInside(i, j))
        return;
    if (mode == 0)
    {
        x += float(i) * cellWidth;
        y += float(j) * cellHeight;
    }
    else if (mode == 1)
    {
        x += cellWidth * float(columns - 1) * 0.5f;
        y += cellHeight * float(rows - 1) * 0.5f;
    }
    Vertex& v = vertices[size_t(j * columns + i)];
    v.x = float(rect.x) + x;
    v.y = float(rect.y) + y;
}

// The inverse of SetPointPosition for the same mode; a point outside the grid gives (0, 0).
FPoint GridMesh::GetPointOffset(int i, int j, int mode) const
{
    if (!IsInside(i, j))
        return FPoint(0, 0);
    const Vertex& v = vertices[size_t(j * columns + i)];
    float x = v.x - float(rect.x), y = v.y - float(rect.y);
    if (mode == 0)
    {
        x -= float(i) * cellWidth;
        y -= float(j) * cellHeight;
    }
    else if (mode == 1)
    {
        x -= cellWidth * float(columns - 1) * 0.5f;
        y -= cellHeight * float(rows - 1) * 0.5f;
    }
    return FPoint(x, y);
}

void GridMesh::SetPointColor(int i, int j, uint32_t argb)
{
    if (IsInside(i, j))
        vertices[size_t(j * columns + i)].color = argb;
}

void GridMesh::SetColor(uint32_t argb)
{
    for (Vertex& v : vertices)
        v.color = argb;
}

void GridMesh::SetPointTexCoord(int i, int j, float u, float v)
{
    if (!IsInside(i, j))
        return;
    vertices[size_t(j * columns + i)].u = u;
    vertices[size_t(j * columns + i)].v = v;
}

void GridMesh::Draw()
{
    // Colour mode sends the vertices at each draw, since the point setters don't raise the dirty
    // flag. Below full alpha DrawWithColor uploads anyway, so nothing is sent here.
    if (colorMode && device->GetCurrentColor().alpha == 255)
        UploadAll();
    DrawWithColor();
}

void GridMesh::DrawPoints()
{
    device->UnbindTextures(false);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            const Vertex& v = vertices[size_t(j * columns + i)];
            // The matrix is saved and restored around each point, otherwise the translations would
            // add up.
            device->PushMatrix();
            device->Translate(math::Vector3(v.x, v.y, 0.0f));
            // A 2 x 2 square in the current colour (none at alpha 0).
            DrawRect(0.0f, 0.0f, 2.0f, 2.0f, 0.0f, 1.0f, 0.0f, 1.0f);
            device->PopMatrix();
        }
    device->UnbindTextures(true);
}

} // namespace Render
