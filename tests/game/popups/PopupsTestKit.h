#pragma once

#include "game/data/GameInfo.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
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
// Stands in for the tank screen ("TankWidget" of "TankLayer"): records what it is handed.
class TankStandIn final : public GUI::Widget
{
  public:
    explicit TankStandIn(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element) {}
    void AcceptMessage(const Message& message) override
    {
        if (Received())
            Received()->push_back(message);
    }
    static std::vector<Message>*& Received()
    {
        static std::vector<Message>* messages = nullptr;
        return messages;
    }
    static GUI::Widget* Create(const TiXmlElement* element) { return new TankStandIn(element); }
};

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

// The fixture with the tank screen's layer loaded; what its widget is handed lands in tank.
class TankFixture : public Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        WidgetFactory::Register("TankStandIn", &TankStandIn::Create);
        TankStandIn::Received() = &tank;
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("game/tank/tank_layer.xml"));
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        TankStandIn::Received() = nullptr;
        Fixture::TearDown();
    }

    std::vector<Message> tank;
};
} // namespace PopupsTest
