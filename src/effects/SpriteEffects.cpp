/*
 * Supplies neutral results for the effect families, so a subclass overrides just the values or
 * events it changes: alpha and scale default to one, rotation and position to zero, and mouse
 * events do nothing. The one working algorithm is the distortion pass, which walks the grid and
 * calls the point hooks chosen by flags. A linked mouse distortion is stepped inside that same
 * walk, and the two meet in the offsets stored in the shared grid.
 */
#include "effects/SpriteEffects.h"

#include "platform/Random.h"
#include "render/VertexBuffer.h"

float SpriteRandomUnit()
{
    return float(Platform::Random()) / 32768.0f;
}

float SpriteRandomBetween(float min, float max)
{
    // A draw of 16384 is half the range, so bounds 2 and 4 give 3. The result stays below max when
    // max is the larger bound.
    return min + float(Platform::Random()) / 32768.0f * (max - min);
}

int SpriteRandomInt(int min, int max)
{
    // An empty or reversed range must leave here, since a zero span would divide by zero in the
    // remainder. Bounds 3 and 7 give 3 to 6, so max itself is not drawn.
    if (max <= min)
        return min;
    return min + Platform::Random() % (max - min);
}

SE_RotationAnim::~SE_RotationAnim() = default;
void SE_RotationAnim::Update(float)
{
}
float SE_RotationAnim::GetRotation()
{
    return 0.0f;
}

void SE_RotationMouse::MouseMove(const IPoint&)
{
}
void SE_RotationMouse::OnMouseLeave()
{
}
void SE_RotationMouse::OnMousePress()
{
}
void SE_RotationMouse::OnMouseHover()
{
}
void SE_RotationMouse::OnMouseOutside()
{
}

SE_ScaleAnim::~SE_ScaleAnim() = default;
void SE_ScaleAnim::Update(float)
{
}
FPoint SE_ScaleAnim::GetScale()
{
    return FPoint(1, 1);
}

SE_AlphaScale::~SE_AlphaScale() = default;
void SE_AlphaScale::Update(float)
{
}
float SE_AlphaScale::GetAlpha()
{
    return 1.0f;
}
FPoint SE_AlphaScale::GetScale()
{
    return FPoint(1, 1);
}

SE_PosAlphaScale::~SE_PosAlphaScale() = default;
void SE_PosAlphaScale::Update(float)
{
}
float SE_PosAlphaScale::GetAlpha()
{
    return 1.0f;
}
FPoint SE_PosAlphaScale::GetScale()
{
    return FPoint(1, 1);
}
FPoint SE_PosAlphaScale::GetPosition()
{
    return FPoint(0, 0);
}
float SE_PosAlphaScale::GetRotation()
{
    return 0.0f;
}

SE_AlphaAnim::~SE_AlphaAnim() = default;

void SE_AlphaMouse::MouseMove(const IPoint&)
{
}
void SE_AlphaMouse::OnMouseLeave()
{
}
void SE_AlphaMouse::OnMousePress()
{
}
void SE_AlphaMouse::OnMouseHover()
{
}
void SE_AlphaMouse::OnMouseOutside()
{
}

SE_PositionAnim::~SE_PositionAnim() = default;

SE_Full::~SE_Full() = default;
void SE_Full::Update(float)
{
}
float SE_Full::GetAlpha()
{
    return 1.0f;
}
FPoint SE_Full::GetScale()
{
    return FPoint(1, 1);
}
FPoint SE_Full::GetPosition()
{
    return FPoint(0, 0);
}
float SE_Full::GetRotation()
{
    return 0.0f;
}
void SE_Full::MouseMove(const IPoint&)
{
}
void SE_Full::OnMouseLeave()
{
}
void SE_Full::OnMousePress()
{
}
void SE_Full::OnMouseHover()
{
}
void SE_Full::OnMouseOutside()
{
}

SE_DistortionAnim::SE_DistortionAnim(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement*)
    : _grid(grid), _globalX(globalPosition.x), _globalY(globalPosition.y)
{
    // The counts are copied once. Without a grid both stay 0 and the loops in Update visit no
    // point.
    if (_grid)
    {
        _columns = _grid->columns;
        _rows = _grid->rows;
    }
}

SE_DistortionAnim::~SE_DistortionAnim()
{
    _linkedMouse.reset();
    _isLinked = false;
}

void SE_DistortionAnim::Update(float dt)
{
    // Locking once keeps the mouse distortion alive for the whole walk; an expired link yields
    // null and is skipped.
    const boost::shared_ptr<SE_DistortionMouse> mouse = _isLinked ? _linkedMouse.lock() : nullptr;
    for (int i = 0; i < _columns; ++i)
        for (int j = 0; j < _rows; ++j)
        {
            if (_positionsEveryFrame || _positionsOnce)
            {
                // The own offset has to be written first, because a link target reads it back in
                // WriteOffset and adds to it.
                UpdatePointPosition(dt, i, j);
                if (mouse && mouse->HasPositionsEveryFrame())
                    mouse->UpdatePointPosition(dt, i, j);
            }
            if (_colorsEveryFrame || _colorsOnce)
                UpdatePointColor(dt, i, j);
            if (_texCoordsEveryFrame)
                UpdatePointTexCoord(dt, i, j);
        }
    // Cleared after the loops, not inside them, so that a one-time request reaches every point of
    // the grid.
    _positionsOnce = false;
    _colorsOnce = false;
}

void SE_DistortionAnim::UpdatePointPosition(float, int, int)
{
}
void SE_DistortionAnim::UpdatePointColor(float, int, int)
{
}
void SE_DistortionAnim::UpdatePointTexCoord(float, int, int)
{
}
void SE_DistortionAnim::DrawDebug()
{
}

void SE_DistortionAnim::SetGlobalPosition(const FPoint& position)
{
    _globalX = position.x;
    _globalY = position.y;
}

void SE_DistortionAnim::LinkTo(const boost::shared_ptr<SE_DistortionMouse>& mouse)
{
    // A null pointer unlinks.
    _linkedMouse = mouse;
    _isLinked = bool(mouse);
}

float SE_DistortionAnim::U(int i) const
{
    // With 5 columns, index 2 gives 0.5 and index 4 gives 1. A single column returns 0 instead of
    // dividing by zero.
    return _columns > 1 ? float(i) / float(_columns - 1) : 0.0f;
}

float SE_DistortionAnim::V(int j) const
{
    return _rows > 1 ? float(j) / float(_rows - 1) : 0.0f;
}

void SE_DistortionMouse::MouseMove(const IPoint&)
{
}
void SE_DistortionMouse::OnMouseLeave()
{
}
void SE_DistortionMouse::OnMousePress()
{
}
void SE_DistortionMouse::OnMouseHover()
{
}
void SE_DistortionMouse::OnMouseOutside()
{
}
float SE_DistortionMouse::GetChildRotation()
{
    return 0.0f;
}
FPoint SE_DistortionMouse::GetChildOffset()
{
    return FPoint(0, 0);
}
float SE_DistortionMouse::GetChildAlpha()
{
    return 1.0f;
}

void SE_DistortionMouse::RunOwnPass(float dt)
{
    // A link target already gets its points from the other distortion's walk. The qualified call
    // bypasses virtual dispatch, so an Update override can call this method without recursing.
    if (!_isLinkTarget)
        SE_DistortionAnim::Update(dt);
}

void SE_DistortionMouse::WriteOffset(int i, int j, FPoint offset)
{
    if (!_grid)
        return;
    // If the grid holds (2, 1) and this effect adds (3, 0), the point ends at (5, 1). An effect
    // that is no link target overwrites the stored offset.
    if (_isLinkTarget)
        offset = offset + _grid->GetPointOffset(i, j, 0);
    _grid->SetPointPosition(i, j, offset.x, offset.y, 0);
}
