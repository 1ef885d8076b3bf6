#pragma once

#include "Core/math/Vector3.h"

// Draws of the process-wide 15-bit generator, each scaled by 1/32768 into [0, 1). Main thread.
namespace math
{

// lo + int(r * (hi - lo)): a whole number in [lo, hi); one draw.
int RandomInt(int lo, int hi);

// Each component uniform between the components of a and b, one draw for x, y and z in turn.
Vector3 RandomVector3(const Vector3& a, const Vector3& b);

} // namespace math
