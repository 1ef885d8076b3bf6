#pragma once

#include "Core/Color.h"

namespace Render
{
class ModelAnimation;
class ShaderProgram;
} // namespace Render

namespace FishPick
{
// Draws a fish model in one flat colour, as the colour pick reads it back: the skinned body by the
// pick program (null where the device cannot run it) in the colour, the model's unskinned parts
// (fins, eyes, lips), which draw by fixed function, untextured in the device's colour. No texture
// bound before stays on its stage meanwhile: textured, a fin would come out in the texture's
// colours and not count as the fish. The texture stage is given back afterwards.
void DrawModelInColour(Render::ModelAnimation& model, Render::ShaderProgram* pickShader, const Color& colour);
} // namespace FishPick
