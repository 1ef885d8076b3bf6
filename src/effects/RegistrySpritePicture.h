#pragma once

// Gives sprite scenes their pictures from the resource registry: a texture name becomes the
// registry's texture. Installed once at start-up, main thread.
void InstallRegistrySpritePictures();
