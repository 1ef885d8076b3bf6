/*
 * Keeps the global pointers through which callers reach the application, display and screen.
 * Nothing here deletes them, so an installed object must outlive its use.
 */
#include "Core/ApplicationInterface.h"
#include "Core/DisplayInterface.h"
#include "Core/ScreenInterface.h"

namespace Core
{
namespace
{
ApplicationInterface* g_application = nullptr;
DisplayInterface* g_display = nullptr;
ScreenInterface* g_screen = nullptr;
} // namespace

ApplicationInterface* GetApplication()
{
    return g_application;
}

void SetApplication(ApplicationInterface* application)
{
    g_application = application;
}

DisplayInterface* GetDisplay()
{
    return g_display;
}

void SetDisplay(DisplayInterface* display)
{
    g_display = display;
}

ScreenInterface& GetScreen()
{
    // Serves while no screen is set, so callers need no null test.
    static NullScreen nullScreen;
    return g_screen ? *g_screen : nullScreen;
}

void SetScreen(ScreenInterface* screen)
{
    g_screen = screen;
}
} // namespace Core
