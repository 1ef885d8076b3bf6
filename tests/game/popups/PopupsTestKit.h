#pragma once

#include "game/data/GameInfo.h"
#include "gui/WidgetTestKit.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace PopupsTest
{
// The widget kit (recording device, registry, queue, sample recorder, font "Fixed"), a game
// state with a player, a temporary folder for settings files and the 15-bit generator seeded.
class Fixture : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetTest::WidgetFixture::SetUp();
        Platform::SeedRandom(7);
        info.reset(new GameInfo());
    }
    void TearDown() override
    {
        info.reset();
        WidgetTest::WidgetFixture::TearDown();
    }

    size_t CountSamples(const std::string& name) const
    {
        return static_cast<size_t>(std::count(samples.begin(), samples.end(), name));
    }

    std::unique_ptr<GameInfo> info;
    TestSupport::TempDir folder;
};
} // namespace PopupsTest
