#pragma once

#include "support/RecordingRenderDevice.h"
#include "render/RenderDeviceInterface.h"

#include <gtest/gtest.h>

namespace SceneTest
{

inline math::Matrix4 Translation(float x, float y, float z)
{
    math::Matrix4 m;
    m.Translation(x, y, z);
    return m;
}

inline void ExpectVectorNear(const math::Vector3& actual, const math::Vector3& expected, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

inline void ExpectMatrixNear(const math::Matrix4& actual, const math::Matrix4& expected, float eps = 1e-4f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], eps) << "element " << i;
}

// Points the engine's device at a recording device for one test.
class RecordingDeviceScope
{
public:
    RecordingDeviceScope() : _previous(Render::device) { Render::device = &device; }
    ~RecordingDeviceScope() { Render::device = _previous; }
    RecordingDeviceScope(const RecordingDeviceScope&) = delete;
    RecordingDeviceScope& operator=(const RecordingDeviceScope&) = delete;

    TestSupport::RecordingRenderDevice device;

private:
    Render::RenderDeviceInterface* _previous;
};

} // namespace SceneTest
