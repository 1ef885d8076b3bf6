#pragma once

namespace Core
{
// Connects the application frame to the libraries above the foundation: the Lua runtime and
// the engine's script interface, the audio manager, the time factor, the screen and its layers
// over the resource registry, the effect library. Called once by the entry
// point before the application starts; main thread.
void InstallEngineServices();
} // namespace Core
