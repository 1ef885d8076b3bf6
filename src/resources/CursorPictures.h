#pragma once

namespace Render
{
// Gives the engine's textured cursor (Core::Cursor) its looks as engine textures: each look's
// picture is loaded and uploaded at once, bound to stage 0 and drawn whole at its nominal size.
// A look whose picture is missing is logged (a warning) and left without a picture.
void InstallCursorPictures();
} // namespace Render
