#pragma once

#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IRect.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

namespace Render
{
class Texture;
}

// A texture cut into a grid of cells whose corners can move, so that the picture bends. The
// vertices are in the texture's pixel space; the owner positions and turns the mesh around Draw.
class TextureMesh
{
  public:
    TextureMesh(Render::Texture* texture, unsigned cols, unsigned rows, float u1, float v1);
    TextureMesh(const TextureMesh&) = delete;
    TextureMesh& operator=(const TextureMesh&) = delete;

    void Build();
    // The rest position of vertex (i, j).
    FPoint GetGridPoint(unsigned i, unsigned j) const;
    void ResetGrid();
    void Draw();

    FPoint& Vertex(unsigned i, unsigned j) { return _vertices[i * (_rows + 1) + j]; }
    const FPoint& Vertex(unsigned i, unsigned j) const { return _vertices[i * (_rows + 1) + j]; }
    unsigned GetCols() const { return _cols; }
    unsigned GetRows() const { return _rows; }
    const IRect& GetPixelRect() const { return _pixelRect; }
    // The texture coordinates of cell (i, j): u from, u to, v from, v to.
    FRect CellUv(unsigned i, unsigned j) const;

  private:
    // Columns of rows + 1 entries each, allocated once per build.
    std::unique_ptr<FPoint[]> _vertices;
    std::unique_ptr<uint8_t[]> _alphas;
    unsigned _cols;
    unsigned _rows;
    float _u0 = 0.0f, _v0 = 0.0f, _u1, _v1;
    FRect _uvRect;
    IRect _pixelRect;
    Render::Texture* _texture;
};

typedef boost::shared_ptr<TextureMesh> TextureMeshPtr;

// The motion of one mesh vertex: a point running round a circle at a speed drawn afresh at every
// update from a range.
class SwayOscillator
{
  public:
    struct Range
    {
        float amplitudeLow, amplitudeHigh, speedLow, speedHigh;
    };
    explicit SwayOscillator(const Range& range);
    void Update(float dt);

    float GetAmplitude() const { return _amplitude; }
    float GetPhase() const { return _phase; }
    float GetOffsetX() const { return _offsetX; }
    float GetOffsetY() const { return _offsetY; }
    void SetPhase(float phase);

  private:
    float _amplitude;
    float _phase;
    float _speedMin;
    float _speedMax;
    float _offsetX;
    float _offsetY;
};
