/*
 * Fixes the numeric locale before GoogleTest starts and runs the tests.
 */
#include "platform/Locale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Platform::ForceNumericLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
