#pragma once

#include "Catalogue.h"

#include <string>

// The children of a decoration's element in ISpyDecorations.xml: its base picture, states with
// their layers (a plant's picture sways on a mesh), events, border and fish points.
namespace Content
{
std::string DecorationLook(const DecorationSpec& d);
} // namespace Content
