/*
 * Holds the process's one window system pointer, which it never deletes.
 */
#include "platform/WindowSystem.h"

namespace Platform
{
namespace
{
WindowSystem* g_windowSystem = nullptr;
}

WindowSystem* GetWindowSystem()
{
    return g_windowSystem;
}

void SetWindowSystem(WindowSystem* system)
{
    g_windowSystem = system;
}
} // namespace Platform
