#include "game/tank/TankFloorGrid.h"

#include "TankTestKit.h"
#include "game/tank/TankServices.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace
{
class TankFloorTest : public TankTest::Fixture
{
};

void ExpectPoint(const math::Vector3& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-3f);
    EXPECT_NEAR(p.y, y, 1e-6f);
    EXPECT_NEAR(p.z, z, 1e-3f);
}

TEST_F(TankFloorTest, CellsLieInPerspectiveWithOddRowsShiftedByHalfAColumn)
{
    struct Case
    {
        IPoint cell;
        float x, z;
    } cases[] = {
        {IPoint(0, 0), -512.0f, -1800.0f},
        {IPoint(19, 0), 1436.0f, -1800.0f},
        {IPoint(0, 10), -512.0f + (-76.0f + 512.0f) * 10.0f / 11.0f, -1800.0f + 1500.0f * 10.0f / 11.0f},
        // Row 11, the nearest, is odd: u + 1/38 at v = 1.
        {IPoint(0, 11), 1076.0f / 38.0f - 76.0f, -300.0f},
        {IPoint(19, 11), 1076.0f * (1.0f + 1.0f / 38.0f) - 76.0f, -300.0f},
        // Row 1: u = 1/38, v = 1/11.
        {IPoint(0, 1), (1948.0f / 38.0f - 512.0f) + ((1076.0f / 38.0f - 76.0f) - (1948.0f / 38.0f - 512.0f)) / 11.0f,
         -1800.0f + 1500.0f / 11.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.cell.x << "," << c.cell.y);
        ExpectPoint(TankFloorGrid::FloorCellToTankPos(c.cell, 7.5f), c.x, 7.5f, c.z);
    }
    // A random point is the point of some cell.
    Platform::SeedRandom(3);
    const int column = Platform::Random() % 20, row = Platform::Random() % 12;
    Platform::SeedRandom(3);
    const math::Vector3 random = TankFloorGrid::RandomFloorPoint(2.0f);
    const math::Vector3 expected = TankFloorGrid::FloorCellToTankPos(IPoint(column, row), 2.0f);
    ExpectPoint(random, expected.x, 2.0f, expected.z);
}

TEST_F(TankFloorTest, SearchVisitsEveryAllowedCellOnceAndAFullGridHasNoCell)
{
    TankFloorGrid grid;
    for (int rows : {12, 3})
    {
        SCOPED_TRACE(rows);
        std::set<std::pair<int, int>> visited;
        int calls = 0;
        const IPoint found = grid.ReserveFloorCell(0.0f, 0, rows,
                                                   [&](const IPoint& p)
                                                   {
                                                       ++calls;
                                                       visited.insert({p.x, p.y});
                                                       return true; // every cell on a decoration
                                                   });
        EXPECT_EQ(found, IPoint(-1, -1));
        EXPECT_EQ(calls, 20 * rows);
        EXPECT_EQ(int(visited.size()), 20 * rows);
        EXPECT_EQ(grid.TakenCount(), 0);
    }
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 12; ++r)
            grid.SetTaken(IPoint(c, r), true);
    int calls = 0;
    EXPECT_EQ(grid.ReserveFloorCell(0.0f, 0, 12, [&](const IPoint&) { return ++calls, false; }), IPoint(-1, -1));
    EXPECT_EQ(calls, 0); // taken cells are refused before the decoration test
    // No rows at all: nothing to search.
    grid.Clear();
    EXPECT_EQ(grid.ReserveFloorCell(0.0f, 0, 0, nullptr), IPoint(-1, -1));
}

TEST_F(TankFloorTest, ReservationsTakeTheirSpanAndFreeingGivesItBack)
{
    TankFloorGrid grid;
    // Only columns 0 and 1 of row 5 are free: a star (half span 1) fits only at column 0.
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 12; ++r)
            grid.SetTaken(IPoint(c, r), !(r == 5 && c < 2));
    const IPoint star = grid.ReserveFloorCell(10.0f, 1, 12, nullptr);
    EXPECT_EQ(star, IPoint(0, 5));
    EXPECT_TRUE(grid.IsTaken(IPoint(1, 5)));
    EXPECT_EQ(grid.TakenCount(), 240);
    grid.Free(star, 1);
    EXPECT_EQ(grid.TakenCount(), 238);
    grid.Free(IPoint(-1, -1));
    grid.Free(IPoint(20, 3));
    EXPECT_EQ(grid.TakenCount(), 238);

    // Coins fill the last rows first asked for, one cell each, all distinct.
    grid.Clear();
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < 40; ++i)
    {
        const IPoint coin = grid.ReserveFloorCell(0.0f, 0, 2, nullptr);
        ASSERT_GE(coin.y, 10);
        cells.insert({coin.x, coin.y});
    }
    EXPECT_EQ(cells.size(), 40u);
    EXPECT_EQ(grid.ReserveFloorCell(0.0f, 0, 2, nullptr), IPoint(-1, -1));
}

TEST_F(TankFloorTest, FoodIsSharedAroundTheAverageAndCapped)
{
    for (unsigned seed : {1u, 5u, 9u, 77u})
    {
        SCOPED_TRACE(seed);
        Platform::SeedRandom(seed);
        std::vector<int> shares;
        ShareFood(4, 100, [&](int, int share) { return shares.push_back(share), float(share); });
        ASSERT_FALSE(shares.empty());
        int given = 0;
        for (size_t i = 0; i < shares.size(); ++i)
        {
            // While more than the average of 25 remains a share is 25 - 4 + 0..7.
            if (100 - given > 25)
            {
                EXPECT_GE(shares[i], 21);
                EXPECT_LE(shares[i], 28);
            }
            else
                EXPECT_EQ(shares[i], 100 - given); // the rest
            given += shares[i];
        }
        EXPECT_LE(given, 100);
    }
    // A fish that takes less leaves the rest to the next ones.
    std::vector<int> shares;
    Platform::SeedRandom(2);
    ShareFood(4, 100, [&](int index, int share) { return shares.push_back(share), index == 0 ? 0.0f : float(share); });
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_GE(shares[3], 21); // still more than the average left for the last fish
    EXPECT_LE(shares[3], 28);
    // No share above 100; nothing without fish.
    shares.clear();
    ShareFood(2, 1000, [&](int, int share) { return shares.push_back(share), float(share); });
    EXPECT_EQ(shares, (std::vector<int>{100, 100}));
    int calls = 0;
    ShareFood(0, 50, [&](int, int) { return ++calls, 0.0f; });
    EXPECT_EQ(calls, 0);
}
} // namespace
