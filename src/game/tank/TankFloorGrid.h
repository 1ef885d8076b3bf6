#pragma once

#include "Core/IPoint.h"
#include "Core/math/Vector3.h"
#include "game/tank/BaseTankItem.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

// The landing cells of the tank floor where coins, shells and stars come to rest: 20 columns by
// 12 rows laid out in perspective, far row 0 to near row 11, odd rows shifted by half a column.
// A cell is reserved with the cells around it in its row and freed when its collectible goes.
// The tank holds one; main thread.
class TankFloorGrid
{
  public:
    static constexpr int COLUMNS = 20;
    static constexpr int ROWS = 12;

    // The tank-space point of a cell at height y.
    static math::Vector3 FloorCellToTankPos(const IPoint& cell, float y);
    // The point of a random cell (rand() mod 20, then rand() mod 12), not reserved.
    static math::Vector3 RandomFloorPoint(float y);

    // Reserves a free cell away from decorations, with halfSpan cells on each side of it in its
    // row, searching from a random cell over the last `rows` rows; (-1, -1) when none is free.
    // onDecoration answers whether a screen point lies on a decoration.
    IPoint ReserveFloorCell(float y, int halfSpan, int rows, const std::function<bool(const IPoint&)>& onDecoration);
    // The same over the tank's items: a point on a decoration or plant (its border rectangle)
    // refuses the cell.
    IPoint ReserveFloorCell(float y, int halfSpan, int rows, const std::list<BaseTankItemPtr>& items);
    // Frees a cell and its halfSpan neighbours in the row; cells outside the grid are ignored.
    void Free(const IPoint& cell, int halfSpan = 0);
    void Clear();

    bool IsTaken(const IPoint& cell) const;
    void SetTaken(const IPoint& cell, bool taken);
    int TakenCount() const;

  private:
    bool SpanTaken(int column, int row, int halfSpan) const;
    void MarkSpan(int column, int row, int halfSpan, uint8_t value);

    // Indexed column + 20 x row; 1 = taken.
    std::array<uint8_t, COLUMNS* ROWS> _cells = {};
};

// The screen pixel of a tank-space point in the tank's view space.
IPoint TankScreenPixel(const math::Vector3& p);
