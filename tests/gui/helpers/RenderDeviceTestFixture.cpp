// Each runner compiles its own test folder only; the GL device fixture lives with the render tests.
#include "render/RenderDeviceTestFixture.cpp"
