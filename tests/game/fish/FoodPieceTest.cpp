#include "game/fish/FoodPiece.h"

#include <gtest/gtest.h>

TEST(FoodPiece, WithdrawHandsOverTheSatietyOnce)
{
    FoodPiece food(FPoint(100.0f, 100.0f), "FoodPiece1", 3, "");
    EXPECT_EQ(food.GetType(), "foodPiece");
    EXPECT_TRUE(food.IsEdibleBy(-1));
    EXPECT_EQ(food.Withdraw(), 3);
    EXPECT_EQ(food.Withdraw(), 0);
    EXPECT_TRUE(food.IsFinished());
    EXPECT_FALSE(food.IsEdibleBy(-1));
}
