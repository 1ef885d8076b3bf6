#pragma once

#include "render/RenderDeviceInterface.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>

// Points the global device at a recording device for the length of a test.
class RecordingDeviceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        _previous = Render::device;
        Render::device = &_device;
    }
    void TearDown() override { Render::device = _previous; }

    const TestSupport::RecordingRenderDevice::Draw& LastDraw() const { return _device.Draws().back(); }

    TestSupport::RecordingRenderDevice _device;

  private:
    Render::RenderDeviceInterface* _previous = nullptr;
};
