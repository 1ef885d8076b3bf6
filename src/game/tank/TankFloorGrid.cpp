/*
 * Keeps track of which resting places on the tank floor are occupied and turns a cell into a point
 * in tank space. ReserveFloorCell picks a random start, walks the permitted rows until a cell
 * passes both the occupancy and the decoration test, and marks its span; Free clears that span
 * again. The grid stores only taken or not taken and no owner, so a caller must free with the same
 * halfSpan it reserved with.
 */
#include "game/tank/TankFloorGrid.h"

#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/tank/BeautyMover.h"
#include "platform/Random.h"

#include <algorithm>

// Without a game the point's own x and y serve as pixels and z is dropped. The casts cut towards
// zero.
IPoint TankScreenPixel(const math::Vector3& p)
{
    GameInfo* info = GameInfo::Current();
    const FPoint screen = info ? info->threeD.Get2DScreenPosFrom3DSpacePos(p) : FPoint(p.x, p.y);
    return IPoint(int(screen.x), int(screen.y));
}

math::Vector3 TankFloorGrid::FloorCellToTankPos(const IPoint& cell, float y)
{
    float u = float(cell.x) / 19.0f;
    // Half of a column step, 1/38, so cell (0, 1) sits at u = 0.026 instead of 0.
    if (cell.y % 2 != 0)
        u += 0.02631579f;
    const float v = float(cell.y) / 11.0f;
    // The far and near edges are each linear in u, and v blends between them: cell (0, 0) lands at
    // x = -512, z = -1800, and cell (0, 11), shifted and on the near edge, at about x = -48, z =
    // -300.
    const float farX = 1948.0f * u - 512.0f, farZ = -1800.0f;
    const float nearX = 1076.0f * u - 76.0f, nearZ = -300.0f;
    return math::Vector3(farX + (nearX - farX) * v, y, farZ + (nearZ - farZ) * v);
}

math::Vector3 TankFloorGrid::RandomFloorPoint(float y)
{
    const int column = Platform::Random() % COLUMNS;
    const int row = Platform::Random() % ROWS;
    return FloorCellToTankPos(IPoint(column, row), y);
}

bool TankFloorGrid::SpanTaken(int column, int row, int halfSpan) const
{
    // The span is cut at the ends of the row instead of running on into the next one: column 1
    // with halfSpan 3 covers columns 0 to 4.
    const int from = std::max(0, column - halfSpan), to = std::min(COLUMNS - 1, column + halfSpan);
    for (int c = from; c <= to; ++c)
        if (_cells[size_t(c + COLUMNS * row)] == 1)
            return true;
    return false;
}

void TankFloorGrid::MarkSpan(int column, int row, int halfSpan, uint8_t value)
{
    const int from = std::max(0, column - halfSpan), to = std::min(COLUMNS - 1, column + halfSpan);
    for (int c = from; c <= to; ++c)
        _cells[size_t(c + COLUMNS * row)] = value;
}

IPoint TankFloorGrid::ReserveFloorCell(float y, int halfSpan, int rows,
                                       const std::function<bool(const IPoint&)>& onDecoration)
{
    const int c0 = Platform::Random() % COLUMNS;
    const int r0 = Platform::Random() % ROWS;
    // With rows = 5 the search covers rows 7 to 11; 12 or more opens the whole floor, and zero or
    // less leaves nothing to search.
    const int minRow = math::ClampInt(0, ROWS, ROWS - rows);
    if (minRow >= ROWS)
        return IPoint(-1, -1);
    halfSpan = std::max(0, halfSpan);
    // A random row outside the permitted band is pulled to its first row, so with rows = 5 any
    // draw from 0 to 7 starts at row 7.
    const int startColumn = c0, startRow = std::max(minRow, r0);
    int column = startColumn, row = startRow;
    do
    {
        // The costlier decoration test comes last, after both grid tests. A halfSpan of 0 needs no
        // span test because the cell itself has just been read.
        const bool refused =
            _cells[size_t(column + COLUMNS * row)] == 1 || (halfSpan != 0 && SpanTaken(column, row, halfSpan)) ||
            (onDecoration && onDecoration(TankScreenPixel(FloorCellToTankPos(IPoint(column, row), y))));
        if (!refused)
        {
            MarkSpan(column, row, halfSpan, 1);
            return IPoint(column, row);
        }
        // The walk wraps from the last row to minRow, so it meets each permitted cell once before
        // it is back at the start and gives up.
        if (++column == COLUMNS)
        {
            column = 0;
            if (++row == ROWS)
                row = minRow;
        }
    } while (column != startColumn || row != startRow);
    return IPoint(-1, -1);
}

IPoint TankFloorGrid::ReserveFloorCell(float y, int halfSpan, int rows, const std::list<BaseTankItemPtr>& items)
{
    return ReserveFloorCell(y, halfSpan, rows,
                            [&items](const IPoint& p)
                            {
                                for (const BaseTankItemPtr& item : items)
                                {
                                    const std::string type = item->GetType();
                                    if (type != "beauty" && type != "plant")
                                        continue;
                                    if (auto* mover = dynamic_cast<BeautyMover*>(item.get()))
                                        if (mover->IsInBorderRect(p))
                                            return true;
                                }
                                return false;
                            });
}

void TankFloorGrid::Free(const IPoint& cell, int halfSpan)
{
    if (cell.x < 0 || cell.x >= COLUMNS || cell.y < 0 || cell.y >= ROWS)
        return;
    MarkSpan(cell.x, cell.y, std::max(0, halfSpan), 0);
}

void TankFloorGrid::Clear()
{
    _cells.fill(0);
}

bool TankFloorGrid::IsTaken(const IPoint& cell) const
{
    if (cell.x < 0 || cell.x >= COLUMNS || cell.y < 0 || cell.y >= ROWS)
        return false;
    return _cells[size_t(cell.x + COLUMNS * cell.y)] == 1;
}

void TankFloorGrid::SetTaken(const IPoint& cell, bool taken)
{
    if (cell.x < 0 || cell.x >= COLUMNS || cell.y < 0 || cell.y >= ROWS)
        return;
    _cells[size_t(cell.x + COLUMNS * cell.y)] = taken ? 1 : 0;
}

int TankFloorGrid::TakenCount() const
{
    return int(std::count(_cells.begin(), _cells.end(), uint8_t(1)));
}
