#include "Core/math/RandomDraws.h"

#include "platform/Random.h"

namespace math
{

namespace
{
float Unit()
{
    return static_cast<float>(Platform::Random()) / 32768.0f;
}

float Between(float a, float b)
{
    return a + Unit() * (b - a);
}
} // namespace

int RandomInt(int lo, int hi)
{
    return lo + static_cast<int>(Unit() * static_cast<float>(hi - lo));
}

Vector3 RandomVector3(const Vector3& a, const Vector3& b)
{
    // Three statements keep the draws in x, y, z order.
    const float x = Between(a.x, b.x);
    const float y = Between(a.y, b.y);
    const float z = Between(a.z, b.z);
    return Vector3(x, y, z);
}

} // namespace math
