/*
 * Holds the shared, non-owning pointer to the latest recording tank.
 */
#include "game/screen/ScreenTestKit.h"

namespace ScreenTest
{
RecordingTank*& CurrentTank()
{
    static RecordingTank* tank = nullptr;
    return tank;
}
} // namespace ScreenTest
