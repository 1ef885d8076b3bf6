/*
 * Builds a grid of vertices over a texture and draws it as one quad per cell, and supplies a
 * circular motion for swaying such vertices. Build fixes the pixel rectangle and the texture
 * coordinates; the owner then moves corners through Vertex, and Draw reads them as they stand.
 * ResetGrid puts the corners back in place, while Build also reallocates them, so a reference
 * taken from Vertex must not be kept across it.
 */
#include "game/tank/TextureMesh.h"

#include "Core/math/MathUtils.h"
#include "Core/math/Vector3.h"
#include "game/data/GameHelpers.h"
#include "render/DrawFunctions.h"
#include "render/Texture.h"

#include <algorithm>

#include <cmath>

namespace
{
const float TWO_PI = 6.2831855f;
}

// At least one column and one row are kept, since GetGridPoint and CellUv divide by these counts.
TextureMesh::TextureMesh(Render::Texture* texture, unsigned cols, unsigned rows, float u1, float v1)
    : _cols(std::max(1u, cols)), _rows(std::max(1u, rows)), _u1(u1), _v1(v1), _texture(texture)
{
    Build();
}

void TextureMesh::Build()
{
    _uvRect = FRect(_u0, _u1, _v0, _v1);
    _pixelRect = _texture ? _texture->GetImageRect() : IRect(0, 0, 0, 0);
    if (_texture)
    {
        // ScaleRects gets a copy of the pixel rectangle, so _pixelRect stays as GetImageRect gave
        // it and only the change to _uvRect is kept.
        FRect rect(_pixelRect);
        _texture->ScaleRects(rect, _uvRect);
    }
    // Corners outnumber cells by one in each direction: 4 columns by 3 rows need 20 vertices.
    // ResetGrid reads _pixelRect, so the rectangle has to be set before this point.
    const size_t count = size_t(_cols + 1) * size_t(_rows + 1);
    _vertices.reset(new FPoint[count]);
    ResetGrid();
    _alphas.reset(new uint8_t[count]);
    std::fill(_alphas.get(), _alphas.get() + count, uint8_t(255));
}

FPoint TextureMesh::GetGridPoint(unsigned i, unsigned j) const
{
    // With a picture 200 wide, u1 = 1 and 4 columns, column 1 rests 50 to the right of the
    // rectangle's x. A larger u1 widens the whole grid.
    const float x =
        (_u1 - _u0) * (static_cast<float>(_pixelRect.width) / static_cast<float>(_cols)) * static_cast<float>(i) +
        static_cast<float>(_pixelRect.x);
    const float y =
        (_v1 - _v0) * static_cast<float>(j) * (static_cast<float>(_pixelRect.height) / static_cast<float>(_rows)) +
        static_cast<float>(_pixelRect.y);
    return FPoint(x, y);
}

void TextureMesh::ResetGrid()
{
    for (unsigned i = 0; i <= _cols; ++i)
        for (unsigned j = 0; j <= _rows; ++j)
            Vertex(i, j) = GetGridPoint(i, j);
}

// The coordinates follow the cell's index and not its moved corners, which is what makes the
// picture stretch with the vertices.
FRect TextureMesh::CellUv(unsigned i, unsigned j) const
{
    const float cols = static_cast<float>(_cols);
    const float rows = static_cast<float>(_rows);
    return FRect(math::Lerp(_uvRect.xStart, _uvRect.xEnd, static_cast<float>(i) / cols),
                 math::Lerp(_uvRect.xStart, _uvRect.xEnd, static_cast<float>(i + 1) / cols),
                 math::Lerp(_uvRect.yStart, _uvRect.yEnd, static_cast<float>(j) / rows),
                 math::Lerp(_uvRect.yStart, _uvRect.yEnd, static_cast<float>(j + 1) / rows));
}

void TextureMesh::Draw()
{
    if (_texture)
        _texture->Bind(0, 0);
    const size_t stride = _rows + 1;
    for (unsigned i = 0; i < _cols; ++i)
    {
        for (unsigned j = 0; j < _rows; ++j)
        {
            const FPoint& a = Vertex(i, j);
            const FPoint& b = Vertex(i + 1, j);
            const FPoint& c = Vertex(i, j + 1);
            const FPoint& d = Vertex(i + 1, j + 1);
            const FRect uv = CellUv(i, j);
            // The alphas share the column-by-column layout of the vertices, so both are found at i
            // * (rows + 1) + j.
            Render::DrawQuadColored(
                math::Vector3(a.x, a.y, 0.0f), math::Vector3(b.x, b.y, 0.0f), math::Vector3(c.x, c.y, 0.0f),
                math::Vector3(d.x, d.y, 0.0f), Color(255, 255, 255, _alphas[i * stride + j]),
                Color(255, 255, 255, _alphas[(i + 1) * stride + j]), Color(255, 255, 255, _alphas[i * stride + j + 1]),
                Color(255, 255, 255, _alphas[(i + 1) * stride + j + 1]), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
        }
    }
}

SwayOscillator::SwayOscillator(const Range& range)
{
    _phase = RandomUnit() * TWO_PI;
    // A high bound below the low one collapses the range, and the amplitude is then simply the low
    // value.
    _amplitude =
        range.amplitudeLow + RandomUnit() * (std::max(range.amplitudeLow, range.amplitudeHigh) - range.amplitudeLow);
    _speedMin = range.speedLow;
    _speedMax = range.speedHigh;
    _offsetX = -std::sin(_phase) * _amplitude;
    _offsetY = std::cos(_phase) * _amplitude;
}

void SwayOscillator::SetPhase(float phase)
{
    _phase = phase;
    _offsetX = -std::sin(_phase) * _amplitude;
    _offsetY = std::cos(_phase) * _amplitude;
}

void SwayOscillator::Update(float dt)
{
    // A new speed is drawn at each call, so the path of the phase depends on the number of updates
    // as well as on the time passed.
    const float speed = _speedMin + RandomUnit() * (_speedMax - _speedMin);
    _phase += speed * dt;
    _offsetX = -std::sin(_phase) * _amplitude;
    _offsetY = std::cos(_phase) * _amplitude;
    // Taking off a turn after the offsets are set does not spoil them, because sine and cosine
    // repeat every turn. One subtraction is enough while a single step stays below a full turn.
    if (_phase > TWO_PI)
        _phase -= TWO_PI;
}
