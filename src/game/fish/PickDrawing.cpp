/*
 * Sets up a flat-colour device state around a single model draw and undoes it afterwards; without
 * a device it draws nothing.
 */
#include "game/fish/PickDrawing.h"

#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/ShaderProgram.h"
#include "render/scene/ModelAnimation.h"

namespace FishPick
{
void DrawModelInColour(Render::ModelAnimation& model, Render::ShaderProgram* pickShader, const Color& colour)
{
    if (!Render::device)
        return;
    Render::device->UnbindTextures(false);
    Render::BeginColor(colour);
    if (pickShader)
    {
        // Colour bytes become shader values from 0 to 1, so 51 gives 0.2; alpha is 1 whatever the
        // colour holds.
        const float rgba[4] = {colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 1.0f};
        pickShader->Bind();
        pickShader->SetPSConstant("mColor", rgba, 4);
        model.Draw();
        pickShader->Unbind();
    }
    else
    {
        model.Draw();
    }
    Render::EndColor();
    Render::device->UnbindTextures(true);
}
} // namespace FishPick
