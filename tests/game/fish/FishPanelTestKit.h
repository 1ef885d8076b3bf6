/*
 * Gives the fish panel tests a source they can move by hand, and a fixture that builds a panels
 * manager on it. The test and the manager share the source, so a change to its fields is seen by
 * the manager when it next asks. The fixture's clock advances in fixed steps through Run.
 */
#pragma once

#include "game/data/GameInfo.h"
#include "game/fish/FishPanel.h"
#include "gui/WidgetTestKit.h"
#include "platform/Random.h"

#include <boost/make_shared.hpp>

#include <memory>

namespace FishPanelTest
{
// A swim path the test moves by hand.
class TestSource final : public FishPanelSource
{
  public:
    FishPanelPoint GetCurrentPoint() override { return point; }
    math::Vector3 GetPosition() override { return point.position; }
    // Derived from the point, so moving the fish carries the mouth along.
    math::Vector3 GetMouthPosition() override { return point.position + mouthShift; }
    math::Vector3 GetBalloonShift() override { return balloonShift; }
    math::Matrix4 GetOrientation() override { return math::Matrix4(); }

    FishPanelPoint point{math::Vector3(512.0f, 384.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f)};
    math::Vector3 mouthShift{-20.0f, 0.0f, 0.0f};
    math::Vector3 balloonShift{0.0f, 60.0f, 0.0f};
};

// The widget kit (recording device, registry, sample log), a game state with a player, the
// balloons' textures and a fish path.
class Fixture : public WidgetTest::WidgetFixture
{
  protected:
    // A power of two, so sums of steps are exact in a float and Run(DT) makes exactly one update.
    static constexpr float DT = 1.0f / 64.0f;

    // The base fixture comes first, since AddTexture works on what it sets up. The fixed seed
    // makes random choices repeat from run to run.
    void SetUp() override
    {
        WidgetTest::WidgetFixture::SetUp();
        Platform::SeedRandom(5);
        info.reset(new GameInfo());
        info->AddNewPlayer("Tester");
        info->setActivePlayer("Tester");
        for (const char* name : {"SpeakingBalloonRUCorner", "SpeakingBalloonRDCorner", "SpeakingBalloonLUCorner",
                                 "SpeakingBalloonLDCorner", "SpeakingBalloonRBorder", "SpeakingBalloonUBorder",
                                 "SpeakingBalloonLBorder", "SpeakingBalloonBody"})
            AddTexture(name, 10, 10);
        AddTexture("SpeakingBalloonDBorder", 10, 8);
        AddTexture("SpeakingBalloonPointerTop", 30, 8);
        AddTexture("SpeakingBalloonPointerBottom", 20, 16);
        AddTexture("NextClickMouse", 24, 24);
        AddTexture("NextClickButton", 24, 24);
        AddTexture("TestBalloon", 120, 80);
        AddTexture("ThinkingBalloonLittleRound", 8, 8);
        AddTexture("ThinkingBalloonBigRound", 16, 16);
        AddTexture("Picture", 100, 40);
        AddTexture("Tiny", 10, 12);
        source.reset(new TestSource());
        manager.reset(new FishPanelsManager(FishPanelSourcePtr(source)));
    }

    void TearDown() override
    {
        // Released before the game state and the base fixture, so the manager goes while what it
        // was built on still stands.
        manager.reset();
        info.reset();
        WidgetTest::WidgetFixture::TearDown();
    }

    // Steps until the clock reaches the end, rounding up: from 0, Run(0.6f) makes 39 updates and
    // stops at 0.609 s.
    void Run(float seconds)
    {
        for (float end = time + seconds; time < end; time += DT)
            manager->Update(DT);
    }

    std::unique_ptr<GameInfo> info;
    boost::shared_ptr<TestSource> source;
    boost::shared_ptr<FishPanelsManager> manager;
    // Runs on through the whole test. A test that updates the manager itself must add to it too if
    // it reads the time.
    float time = 0.0f;
};
} // namespace FishPanelTest
