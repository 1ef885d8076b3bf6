// The hidden-object items' pictures, drawn by name.
#pragma once

#include "ContentKit.h"

#include <string>

namespace Content
{
constexpr int ITEM_PICTURE_SIZE = 80;

// The picture of an item of that name (a grey disc for a name without a drawing); golden: the
// same shapes in gold, for the treasure level of the gold rush. Scaled and turned (degrees,
// clockwise) about its middle, so that the scene shows it centred on its place as it is.
Picture ItemDrawing(const std::string& name, bool golden = false, float scale = 1.0f, float degrees = 0.0f);
bool HasItemDrawing(const std::string& name);
} // namespace Content
