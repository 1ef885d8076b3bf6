#pragma once

#include "Core/Color.h"

// Each of the four channels a + rand()/32768 * (b - a), truncated; red, green, blue, alpha in turn.
void RandomColorBetween(Color& out, const Color& a, const Color& b);
