#pragma once

namespace Core
{
// Connects the screen, the layers, the widgets and the particle effects to the resource registry,
// the effect library and the audio manager, and installs the frame's resources service (the
// widget types, textures, layer tables and the effect observer). Called once by
// InstallEngineServices; main thread.
void InstallEngineResources();
} // namespace Core
