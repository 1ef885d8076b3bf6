#include "render/Light.h"

namespace Render
{

Light::~Light() = default;

} // namespace Render
