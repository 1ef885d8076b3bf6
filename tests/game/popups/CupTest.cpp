/*
 * Drives a CupWidget through its states (3 before any message, 0 appearing, 1 shown, 2 hiding)
 * with messages, clicks and small time steps. The fixture writes a layout into a data folder,
 * loads it, hands over a recording audio manager and only then builds the widget. The tests judge
 * the result by the widget's getters, the queued messages, the samples played and, in the last
 * test, the effects created. Audio and effect source are set outside the widget's constructor, so
 * each is cleared once the widget is gone and before its recorder dies.
 */
#include "PopupsTestKit.h"
#include "audio/AudioManagerInterface.h"
#include "game/popups/CupWidget.h"
#include "gui/EffectBase.h"

namespace
{
// The three big cups stand at different places so that a test can tell which one was picked: cup 1
// is the one at (500, 440). Visible heights of 100 and 50 give the cross-fade its factors, 100 /
// 50 = 2 for the small cup and 50 / 100 = 0.5 for the big one. The hide points start at (0, 0) and
// end at (600, 0), away from both cup and end point, so an unfitted path would show.
const char* LAYOUT = R"(<Descriptions><info name="CupWidget" time_scale_appear="2" time_scale_hide="1">
  <CupBack id="Back" x="200" y="150"/>
  <CupItemBig id="Big" x="512" y="450" visible_height="100"/>
  <CupItemBig id="Big" x="500" y="440" visible_height="100"/>
  <CupItemBig id="Big" x="490" y="430" visible_height="100"/>
  <CupItemSmall id="Small" x="0" y="0" visible_height="50"/>
  <CupItemSmall id="Small" x="0" y="0" visible_height="50"/>
  <CupItemSmall id="Small" x="0" y="0" visible_height="50"/>
  <Fish id="Fish" x="512" y="250"/>
  <appearSplinePanel><key scale="0.2" x="512" y="0" z="0"/><key scale="1" x="512" y="386" z="0"/></appearSplinePanel>
  <appearSplineCup><key scale="0.1" x="512" y="800" z="0"/><key scale="1" x="512" y="450" z="0"/></appearSplineCup>
  <hideSplineCup><key x="0" y="0"/><key x="300" y="200"/><key x="600" y="0"/></hideSplineCup>
</info></Descriptions>)";

// Keeps the order of calls instead of making sound. A sample's id is the number of samples played
// so far, so the first gets 1 and no id repeats within a test.
class Audio final : public MM::AudioManagerInterface
{
  public:
    int PlaySample(const std::string& name, bool, float, float, bool) override
    {
        played.push_back(name);
        return static_cast<int>(played.size());
    }
    void SetSampleVolume(int, float) override {}
    void SetSamplePan(int id, float pan) override { pans.emplace_back(id, pan); }
    void FadeSample(int id, float, float) override { faded.push_back(id); }
    void LoadSample(const std::string&) override {}
    void UnloadSample(const std::string&) override {}

    std::vector<std::string> played;
    std::vector<std::pair<int, float>> pans;
    std::vector<int> faded;
};

class CupTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name : {"Back", "Big", "Small", "Fish"})
            AddTexture(name, 60, 40);
        folder.Write("TankMatch3Settings.xml", LAYOUT);
        info->SetDataFolder(folder.Path() + "/");
        info->LoadDescriptionInfo();
        // The callback reads stillPlaying through the fixture at each call, so a test may change
        // the value after SetUp.
        CupWidget::SetAudio(&audio, [this](int channel) { return channel == stillPlaying; });
        widget.reset(new CupWidget("CupWidget", Parse("<CupWidget name='CupWidget'/>")));
    }
    void TearDown() override
    {
        // The widget goes while its audio is still set. The audio setting is static and the
        // callback captures this fixture, so both must be cleared before the fixture is destroyed.
        widget.reset();
        CupWidget::SetAudio(nullptr, nullptr);
        Fixture::TearDown();
    }

    void Show(int cup)
    {
        // The second argument picks the cup, and "end_pos" is where the hide path has to finish.
        Message show("InitShowCupWidget", cup);
        show.getVariables().setFPoint("end_pos", FPoint(900.0f, 700.0f));
        widget->AcceptMessage(show);
    }

    size_t CountHides()
    {
        size_t n = 0;
        // TakeMessages empties the queue, so each call counts just the messages queued since the
        // last one. The rfind from position 0 is a prefix test, which lets a line carry parameters
        // after the name.
        for (const std::string& line : TakeMessages())
            n += line.rfind("HideCupWidget", 0) == 0 ? 1 : 0;
        return n;
    }

    Audio audio;
    // PlaySample never returns -2, so by default every channel counts as ended and a shot's burst
    // need not wait for real sound.
    int stillPlaying = -2;
    std::unique_ptr<CupWidget> widget;
};

// Appearing, shown, a click ignored during the first two seconds, then hiding; "HideCupWidget"
// is queued once per hiding.
TEST_F(CupTest, TimelineFromShowingToTheSingleHideMessage)
{
    EXPECT_EQ(3, widget->GetScreenState());
    // Cup 7 is past the end of the three in the layout and comes out as 2, the last one.
    Show(7);
    EXPECT_EQ(2, widget->GetCupNumber());
    EXPECT_EQ(0, widget->GetScreenState());
    EXPECT_EQ(1u, CountSamples("NewPulchThumb"));
    widget->MouseDown(IPoint(10, 10));
    EXPECT_EQ(0, widget->GetScreenState());
    for (int i = 0; i < 6; ++i)
        widget->Update(0.1f);
    EXPECT_EQ(1, widget->GetScreenState());
    // The early click is still reported as handled, though it leaves the state alone.
    EXPECT_TRUE(widget->MouseDown(IPoint(10, 10)));
    EXPECT_EQ(1, widget->GetScreenState());
    // With the six steps before, this makes 21 x 0.1 = 2.1 s since Show, just past the time in
    // which clicks are ignored.
    for (int i = 0; i < 15; ++i)
        widget->Update(0.1f);
    widget->Draw();
    EXPECT_GT(widget->GetShownTime(), 0.0f);
    widget->MouseDown(IPoint(10, 10));
    EXPECT_EQ(2, widget->GetScreenState());
    EXPECT_TRUE(widget->GetFireworks().empty());
    // Drops what was queued before the hiding, so that the loop counts only its own messages. Its
    // 3 s run well past the end of the hiding, where a repeated message would raise the count
    // above 1.
    TakeMessages();
    size_t hides = 0;
    for (int i = 0; i < 30; ++i)
    {
        widget->Update(0.1f);
        hides += CountHides();
    }
    EXPECT_EQ(1u, hides);
    EXPECT_EQ(2, widget->GetScreenState());
    widget->Draw();
}

// The hide path keeps the shape of the hide points but starts at the big cup and ends at the end
// point; with the small cup half as high the big one shrinks to 0.5 as the small one goes from 2
// to 1.
TEST_F(CupTest, HidePathRunsFromTheBigCupToTheEndPointAndTheCupsCrossFadeAtOneHeight)
{
    Show(1);
    const SplinePath<FPoint>& path = widget->GetHidePath();
    EXPECT_NEAR(500.0f, path.getGlobalFrame(0.0f).x, 1e-3f);
    EXPECT_NEAR(440.0f, path.getGlobalFrame(0.0f).y, 1e-3f);
    EXPECT_NEAR(900.0f, path.getGlobalFrame(1.0f).x, 1e-3f);
    EXPECT_NEAR(700.0f, path.getGlobalFrame(1.0f).y, 1e-3f);
    // Unlike a click, the message starts the hiding at once, even with the cup still appearing.
    widget->AcceptMessage(Message("OnHideCupWidget"));
    EXPECT_EQ(2, widget->GetScreenState());
    // Both cups start at one visible height, 100 x 1 = 50 x 2, and end at one, 100 x 0.5 = 50 x 1.
    EXPECT_FLOAT_EQ(1.0f, widget->CupScale());
    EXPECT_FLOAT_EQ(2.0f, widget->SmallCupScale());
    for (int i = 0; i < 20; ++i)
        widget->Update(0.1f);
    EXPECT_FLOAT_EQ(0.5f, widget->CupScale());
    EXPECT_FLOAT_EQ(1.0f, widget->SmallCupScale());
    EXPECT_NEAR(900.0f, widget->CupPosition().x, 1e-3f);
}

// Fireworks start during the first four seconds; each shot is followed by its burst once the shot
// has ended, panned to its side: left of the middle below 0, right of it above.
TEST_F(CupTest, FireworksBurstAfterTheirShotPannedToTheirSide)
{
    Show(0);
    size_t started = 0;
    // Six seconds leave room after the last start for every shot to burst. The list is empty again
    // by then, so its largest size is noted along the way.
    for (int i = 0; i < 60; ++i)
    {
        widget->Update(0.1f);
        started = std::max(started, widget->GetFireworks().size());
    }
    EXPECT_GT(started, 0u);
    EXPECT_TRUE(widget->GetFireworks().empty());
    size_t shots = 0, bursts = 0;
    for (const std::string& name : audio.played)
    {
        shots += name.rfind("GameFireworkShot", 0) == 0 ? 1 : 0;
        bursts += name.rfind("GameFireworkExplode", 0) == 0 ? 1 : 0;
    }
    EXPECT_GT(shots, 5u);
    EXPECT_EQ(shots, bursts);
    // One pan for each burst means that the shots themselves are not panned.
    ASSERT_EQ(bursts, audio.pans.size());
    for (const auto& pan : audio.pans)
        EXPECT_TRUE(pan.second >= -1.0f && pan.second <= 1.0f && pan.second != 0.0f);
    EXPECT_TRUE(std::any_of(audio.pans.begin(), audio.pans.end(), [](const auto& p) { return p.second < 0.0f; }));
    EXPECT_TRUE(std::any_of(audio.pans.begin(), audio.pans.end(), [](const auto& p) { return p.second > 0.0f; }));
}
// Records the effects the screen starts; they run until stopped.
class RecordingEffects final : public EffectSourceInterface
{
  public:
    // Finish is the only thing that sets isFinished here, so a finished effect proves that the
    // widget stopped it.
    struct Endless final : EffectBase
    {
        void Reset() override { ++resets; }
        void Update(float) override {}
        void Draw(EffectBatch*) override {}
        void Finish() override { isFinished = true; }
        bool HasEndlessSystem() const override { return true; }
        int resets = 0;
    };
    std::unique_ptr<EffectBase> CreateEffect(const std::string& name) override
    {
        std::unique_ptr<Endless> effect(new Endless);
        // The caller owns the effect and the list keeps a plain pointer, valid only while that
        // owner keeps the effect alive.
        created.emplace_back(name, effect.get());
        return effect;
    }
    boost::shared_ptr<EffectBatch> CreateBatch() override { return boost::shared_ptr<EffectBatch>(); }
    size_t Count(const std::string& prefix) const
    {
        size_t n = 0;
        for (const auto& entry : created)
            n += entry.first.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::pair<std::string, Endless*>> created;
};

// The cup rises over "CupAppearBottom", every firework bursts as one of "fireworks1" to
// "fireworks3", and the end of the hiding stops them all.
TEST_F(CupTest, TheCupsEffectAndTheFireworksRunUntilTheHidingEnds)
{
    RecordingEffects effects;
    SetEffectSource(&effects);
    Show(1);
    ASSERT_EQ(1u, effects.created.size());
    EXPECT_EQ("CupAppearBottom", effects.created[0].first);
    EXPECT_EQ(1u, widget->GetCupEffects().Count());
    for (int i = 0; i < 60; ++i)
        widget->Update(0.1f);
    widget->Draw();
    size_t shots = 0;
    for (const std::string& name : audio.played)
        shots += name.rfind("GameFireworkShot", 0) == 0 ? 1 : 0;
    const size_t bursts = effects.Count("fireworks");
    EXPECT_EQ(shots, bursts);
    EXPECT_EQ(bursts, widget->GetFireworkEffects().Count());
    EXPECT_EQ(bursts, effects.Count("fireworks1") + effects.Count("fireworks2") + effects.Count("fireworks3"));
    for (const auto& entry : effects.created)
    {
        EXPECT_FALSE(entry.second->isFinished) << entry.first;
        // Each effect must have been reset at least once by the time it runs.
        EXPECT_GE(entry.second->resets, 1) << entry.first;
    }
    widget->MouseDown(IPoint(10, 10));
    ASSERT_EQ(2, widget->GetScreenState());
    // Half a second into the hiding the cup's effect still runs; the ten steps after it reach 1.5
    // s, past the end.
    widget->Update(0.5f);
    EXPECT_FALSE(effects.created[0].second->isFinished);
    for (int i = 0; i < 10; ++i)
        widget->Update(0.1f);
    for (const auto& entry : effects.created)
        EXPECT_TRUE(entry.second->isFinished) << entry.first;
    // The entries in created must be read before this, as the widget may take its effects with it.
    // The source is a local, so it is unset before the test returns.
    widget.reset();
    SetEffectSource(nullptr);
}
} // namespace
