#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IRect.h"

namespace math
{
class Vector3;
}

// 2D drawing with the bound texture in the device's current colour (nothing is drawn at alpha 0),
// and the colour stack of nested colour and transparency scopes. y-up screen space; quad corners
// in the order bottom-left, bottom-right, top-left, top-right. Main thread only.
namespace Render
{
class Texture;

void DrawRect(int x, int y, int width, int height, const FRect& uv);
void DrawRect(const IRect& rect, float u0, float u1, float v0, float v1);
void DrawRect(const IRect& rect, const FRect& uv);
void DrawRect(const IRect& rect);
void DrawRect(const FRect& rect, const FRect& uv);
void DrawRect(float x, float y, float width, float height);
void DrawRect(float x, float y, float width, float height, float u0, float u1, float v0, float v1);

void DrawQuad(const math::Vector3& c1, const math::Vector3& c2, const math::Vector3& c3, const math::Vector3& c4,
              float u0, float u1, float v0, float v1);
// Quarter turns of the texture rectangle on the screen rectangle; modes outside 0-3 draw nothing.
void DrawRectRotated(const FRect& rect, const FRect& uv, int mode);
// Corner colours modulated by the top of the colour stack; drawn even at alpha 0.
void DrawQuadColored(const math::Vector3& c1, const math::Vector3& c2, const math::Vector3& c3,
                     const math::Vector3& c4, const Color& color1, const Color& color2, const Color& color3,
                     const Color& color4, float u0, float u1, float v0, float v1);
void DrawRectTexCoords(float x, float y, float width, float height, float u0, float u1, float v0, float v1, float s0,
                       float s1, float t0, float t1);
// Stage-0 (u, v) of the four corners, then stage-1 (u, v) of the four corners.
void DrawRectVertices(float x, float y, float width, float height, const float stage0[8], const float stage1[8]);
// Through the pixel centres.
void DrawLine(const FPoint& from, const FPoint& to);
void DrawRectFrame(int x, int y, int width, int height);

// Progress bars: the texture shown up to a fraction, with a soft edge fade width long.
void DrawTexturePart(Texture* texture, float x, float y, float fraction, float fadeWidth);
void DrawTexturePartFromRight(Texture* texture, float x, float y, float fraction, float fadeWidth);
void DrawTexturePartVertical(Texture* texture, float x, float y, float fraction, float fadeWidth);
// A light band sweeping diagonally over the texture, drawn additively in cells.
void DrawTextureCells(Texture* texture, int columns, int rows, float band, float position, float maximumAlpha,
                      uint32_t color, bool drawBaseFirst);

// Colour scopes multiply into the device's current colour; each Begin is closed in the same frame.
void BeginColor(const Color& color);
void EndColor();
void BeginAlpha(float alpha);
void EndAlpha();
// Depth of the stack (tests and diagnostics).
size_t GetColorStackDepth();
} // namespace Render
