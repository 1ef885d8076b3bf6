/*
 * Drives a movie widget the way its owner would, by sending it messages and stepping Update with
 * fixed time steps, then compares the messages it posts, the sounds it asks for and its reported
 * times. The fixture puts a recorder in place of the sound system and empties the message queue,
 * which is shared by the whole process, around each test. Expected step counts rest on the
 * "harbour" clip: scenes 1 and 2 start at 2 s and 4 s, and the clip ends at 6 s.
 */
#include "effects/MoviePlayerWidget.h"

#include "Core/MessageManager.h"
#include "effects/MoviePlayerObject.h"
#include "MovieTestKit.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>

namespace
{
// Writes each sound request down as text, in call order, so a test can compare a whole sequence at
// once. Fade lengths and volumes are dropped and so are never compared.
class RecordingMovieSounds final : public MovieSoundsInterface
{
  public:
    void PlayTrack(const std::string& name) override { calls.push_back("track " + name); }
    void FadeOutTrack(float) override { calls.push_back("fade tracks"); }
    int PlaySample(const std::string& name) override
    {
        // Every sample gets channel 0, which the subtitle test can tell apart from the -1 of a
        // subtitle whose sound has not started.
        calls.push_back("sample " + name);
        return 0;
    }
    void FadeSample(int channel, float, float) override { calls.push_back("fade " + std::to_string(channel)); }

    std::vector<std::string> calls;
};

class MoviePlayerWidgetTest : public MovieTest::DataFolderTest
{
  protected:
    void SetUp() override
    {
        MovieTest::DataFolderTest::SetUp();
        EnterFolder(TestSupport::FixturePath("effects/movies"));
        SetMovieSounds(&_sounds);
        Core::GetMessageManager().ClearAll();
        _widget.reset(new GUI::MoviePlayerWidget("Movie", nullptr));
    }
    void TearDown() override
    {
        // The widget goes first, while the recorder is still installed, so nothing its destructor
        // does can reach a missing sound system or leave messages for the next test.
        _widget.reset();
        SetMovieSounds(nullptr);
        Core::GetMessageManager().ClearAll();
        MovieTest::DataFolderTest::TearDown();
    }

    // "Name data integer" of every queued message, oldest first.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> names;
        // Popping empties the queue, so each call reports only what was posted since the last one.
        while (Core::GetMessageManager().HasMessages())
        {
            Message message = Core::GetMessageManager().PopMessage();
            names.push_back(message.getPublisher() + " " + message.getData() + " " +
                            std::to_string(message.getIntegerParam()));
        }
        return names;
    }

    // Updates and draws until the widget stops or the step limit is reached.
    int PlayToStop(float dt, int limit = 1000)
    {
        // A return value equal to the limit usually means that the widget never stopped; the limit
        // keeps such a failure from hanging the run.
        int steps = 0;
        while (_widget->GetState() != GUI::MoviePlayerWidget::STOPPED && steps < limit)
        {
            _widget->Update(dt);
            _widget->Draw();
            ++steps;
        }
        return steps;
    }

    RecordingMovieSounds _sounds;
    std::unique_ptr<GUI::MoviePlayerWidget> _widget;
};

TEST_F(MoviePlayerWidgetTest, ThreeScenesPostNextSceneThenFinished)
{
    _widget->AcceptMessage(Message("Play", "harbour"));
    ASSERT_EQ(_widget->GetScenePlayers().size(), 3u);
    EXPECT_EQ(_widget->GetState(), GUI::MoviePlayerWidget::PLAYING);
    // Scenes of one clip share resources by id: the second "boat" is not read again.
    EXPECT_EQ(_widget->GetScenePlayers()[0]->GetResources()->TextureCount(), 1u);

    std::vector<std::string> messages;
    float clipTimeAtLastScene = -1;
    // The queue is drained after every step, so the clip time read below belongs to the very
    // update that posted the message. The 6 s clip needs about 24 of the 100 steps.
    for (int step = 0; step < 100 && _widget->GetState() != GUI::MoviePlayerWidget::STOPPED; ++step)
    {
        _widget->Update(0.25f);
        _widget->Draw();
        for (const std::string& m : TakeMessages())
        {
            messages.push_back(m);
            if (m == "NextScene harbour 2")
                clipTimeAtLastScene = _widget->GetClipTime();
        }
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"NextScene harbour 1", "NextScene harbour 2", "Finished harbour 0"}));
    EXPECT_FLOAT_EQ(clipTimeAtLastScene, 4.0f);
    // The widget counts as stopped as soon as the last scene ends, while the closing photo is
    // still to be shown and no scene is current.
    EXPECT_TRUE(_widget->IsPhotoMode());
    EXPECT_EQ(_widget->GetSceneIndex(), -1);
}

TEST_F(MoviePlayerWidgetTest, PlayFromSceneKeepsClipTimeAndTimeScaleIsPerScene)
{
    _widget->AcceptMessage(Message("Play", "clips/harbour.xml"));
    _widget->AcceptMessage(Message("SetTimeScale", "2"));
    EXPECT_EQ(_widget->GetTimeScale(), 2.0f);
    // Four updates of 0.25 s at scale 2 make 2 s, just the length of scene 0. The scale falls back
    // to 1 once scene 1 begins.
    for (int i = 0; i < 4; ++i)
        _widget->Update(0.25f);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"NextScene clips/harbour.xml 1"}));
    EXPECT_EQ(_widget->GetTimeScale(), 1.0f);

    // The text "looped" makes the scene repeat and the integer picks the scene. Clip time jumps to
    // that scene's start, 2 s + 2 s = 4 s, however little of scene 1 was played.
    _widget->AcceptMessage(Message("PlayFromScene", "looped", 2));
    EXPECT_EQ(_widget->GetSceneIndex(), 2);
    EXPECT_FLOAT_EQ(_widget->GetClipTime(), 4.0f);
    EXPECT_TRUE(_widget->GetCurrentPlayer()->IsLooped());
    // Pause then Play resumes the scene, no longer looped.
    _widget->AcceptMessage(Message("Pause"));
    EXPECT_EQ(_widget->GetState(), GUI::MoviePlayerWidget::PAUSED);
    _widget->AcceptMessage(Message("Play", "clips/harbour.xml"));
    EXPECT_EQ(_widget->GetState(), GUI::MoviePlayerWidget::PLAYING);
    EXPECT_FALSE(_widget->GetCurrentPlayer()->IsLooped());
}

TEST_F(MoviePlayerWidgetTest, PauseOnFinishPostsPlayedToFinishAndHoldsTheLastFrame)
{
    _widget->AcceptMessage(Message("SetToPauseOnFinish", 1));
    _widget->AcceptMessage(Message("Play", "harbour"));
    // 24 updates of 0.25 s cover the 6 s of the clip exactly, so the last one reaches the end and
    // pauses there.
    for (int i = 0; i < 24; ++i)
        _widget->Update(0.25f);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"NextScene harbour 1", "NextScene harbour 2",
                                                        "PlayedToFinish harbour 0"}));
    EXPECT_EQ(_widget->GetState(), GUI::MoviePlayerWidget::PAUSED);
    // While paused, updates neither repeat the message nor move the scene time off its last frame.
    for (int i = 0; i < 5; ++i)
        _widget->Update(0.25f);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_FLOAT_EQ(_widget->GetCurrentPlayer()->GetTime(), 2.0f);

    // Play resumes the held scene instead of restarting the clip, so the next update meets the end
    // again and posts the message a second time.
    _widget->AcceptMessage(Message("Play", "harbour"));
    _widget->Update(0.25f);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"PlayedToFinish harbour 0"}));
    EXPECT_FLOAT_EQ(_widget->GetCurrentPlayer()->GetTime(), 2.0f);
}

TEST_F(MoviePlayerWidgetTest, ClosingPhotoFliesInAndEndsAfterThreePhotoSeconds)
{
    // The sideways position and the angle have settled by 0.5, while height and zoom are still
    // moving; from 1.0 on everything holds still. These functions depend on the time passed in, so
    // no clip has to be playing.
    struct Case
    {
        float t;
        FPoint position;
        float zoom, angle;
    } cases[] = {{0.0f, FPoint(640, 40), 0.34f, 15.0f}, {0.5f, FPoint(400, 330), 0.73f, 0.0f},
                 {1.0f, FPoint(400, 300), 1.0f, 0.0f}, {2.5f, FPoint(400, 300), 1.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(_widget->PhotoPosition(c.t).x, c.position.x, 1e-3f);
        EXPECT_NEAR(_widget->PhotoPosition(c.t).y, c.position.y, 1e-3f);
        EXPECT_NEAR(_widget->PhotoZoom(c.t), c.zoom, 1e-4f);
        EXPECT_NEAR(_widget->PhotoAngle(c.t), c.angle, 1e-4f);
    }

    // Without a clip, skipping posts nothing. During scene 0 it ends the whole clip at once, with
    // no NextScene on the way.
    _widget->AcceptMessage(Message("SkipScene"));
    EXPECT_TRUE(TakeMessages().empty());
    _widget->AcceptMessage(Message("Play", "harbour"));
    _widget->Update(0.25f);
    _widget->AcceptMessage(Message("SkipScene"));
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Finished harbour 0"}));
    int updates = 0;
    // The loop condition itself takes the message that marks the end of the photo, so only its
    // arrival is checked, not its text.
    while (TakeMessages().empty() && updates < 100)
    {
        _widget->Update(0.5f);
        _widget->Draw();
        ++updates;
    }
    // Photo time grows at half the frame time: 3 photo seconds are 6 s of frames.
    EXPECT_EQ(updates, 12);
    EXPECT_FLOAT_EQ(_widget->GetPhotoTime(), 3.0f);
    // The end of the photo is reported once; later updates stay silent.
    _widget->Update(0.5f);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(MoviePlayerWidgetTest, BackgroundSoundsStartOnScaledClipTime)
{
    _widget->AcceptMessage(Message("Play", "harbour"));
    // The first background sound starts within Play itself, before any update.
    EXPECT_EQ(_sounds.calls, (std::vector<std::string>{"track HarbourTheme"}));
    _widget->AcceptMessage(Message("SetTimeScale", "2"));
    // Scene 0 takes 4 updates at double speed and the other two take 8 each, so the clip ends
    // after 20, below the cap of 30.
    for (int step = 0; step < 30 && _widget->GetState() == GUI::MoviePlayerWidget::PLAYING; ++step)
    {
        _widget->Update(0.25f);
        SCOPED_TRACE(_widget->GetClipTime());
        const bool isDue = _widget->GetClipTime() >= 5.0f;
        EXPECT_EQ(_widget->GetBackgroundSounds()[1].started, isDue);
    }
    // Scene 0 ran at twice its speed: 5 s of clip time came after 4 + 12 updates of 0.25 s.
    EXPECT_TRUE(_widget->GetBackgroundSounds()[1].started);
}

TEST_F(MoviePlayerWidgetTest, SubtitleSoundStartsFromDrawingAndFadesOnFinish)
{
    _widget->AcceptMessage(Message("Play", "harbour"));
    _widget->Update(0.25f);
    _widget->Draw();
    // At 0.25 s the subtitle's sound is not yet due, and at 0.5 s it is. Draw has to follow
    // Update, since drawing is what starts the sound.
    EXPECT_EQ(_widget->GetSubtitles()[0].soundChannel, -1);
    _widget->Update(0.25f);
    _widget->Draw();
    EXPECT_EQ(_widget->GetSubtitles()[0].soundChannel, 0);
    // Forgets the sounds started so far, leaving only the fades that Stop causes.
    _sounds.calls.clear();
    _widget->AcceptMessage(Message("Stop"));
    // Channel 0 is faded too.
    EXPECT_EQ(_sounds.calls, (std::vector<std::string>{"fade 0", "fade tracks", "fade tracks"}));
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Stopped harbour 0"}));
}

TEST_F(MoviePlayerWidgetTest, MiddleScenesFadeFromAndToBlack)
{
    _widget->AcceptMessage(Message("Play", "harbour"));
    float alpha = 0;
    EXPECT_FALSE(_widget->FadeAlpha(alpha));
    _widget->AcceptMessage(Message("PlayFromScene", 1));
    // A middle scene opens fully black, alpha 1, and is clear again by 0.25 s. The return value
    // tells whether there is a fade to draw at all.
    ASSERT_TRUE(_widget->FadeAlpha(alpha));
    EXPECT_FLOAT_EQ(alpha, 1.0f);
    _widget->Update(0.25f);
    EXPECT_FALSE(_widget->FadeAlpha(alpha));
    _widget->AcceptMessage(Message("PlayFromScene", 2));
    // Seven updates bring the last scene to 1.75 s of its 2 s, and still no closing fade shows.
    for (int i = 0; i < 7; ++i)
        _widget->Update(0.25f);
    EXPECT_FALSE(_widget->FadeAlpha(alpha));
}

TEST_F(MoviePlayerWidgetTest, MovieScriptOffsetsItsObject)
{
    _widget->setPosition(IPoint(10, 0));
    _widget->AcceptMessage(Message("Play", "harbour"));
    _widget->AcceptMessage(Message("PlayFromScene", 2));
    MoviePlayer* dock = _widget->GetCurrentPlayer();
    EXPECT_TRUE(dock->IsScriptReady());
    _widget->Update(0.25f);
    Message answer = _widget->QueryState(Message("GetObjPosition", "boat"));
    EXPECT_TRUE(answer.is("Position"));
    EXPECT_EQ(answer.getVariables().getFPoint("pos"), FPoint(35, 30));
    // An unknown object answers with plain zero, without the widget's own offset of 10.
    Message none = _widget->QueryState(Message("GetObjPosition", "nobody"));
    EXPECT_EQ(none.getVariables().getFPoint("pos"), FPoint(0, 0));

    // A scene without a script never calls one.
    _widget->AcceptMessage(Message("PlayFromScene", 0));
    // 0.25 s of a 2 s scene is progress 0.125, so x is 4 + 4.5 + 10 = 18.5, the last 10 being the
    // widget's position.
    _widget->Update(0.25f);
    EXPECT_EQ(_widget->QueryState(Message("GetObjPosition", "boat")).getVariables().getFPoint("pos").x,
              4.0f + 36.0f * 0.125f + 10.0f);
}

TEST_F(MoviePlayerWidgetTest, MissingFilesAreLoggedAndSkipped)
{
    TestSupport::LogCapture log;
    _widget->AcceptMessage(Message("Play", "lost"));
    EXPECT_TRUE(log.Contains("nowhere.xml"));
    ASSERT_EQ(_widget->GetScenePlayers().size(), 3u);
    // The missing scenes play as empty scenes of no length.
    EXPECT_EQ(PlayToStop(0.25f), 10);
    // Scenes whose file is missing still count, so the indices in the messages match the clip's
    // list.
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{"NextScene lost 1", "NextScene lost 2", "Finished lost 0"}));

    // Here the clip itself is missing, so there is no current player, and every call below has to
    // cope with that.
    GUI::MoviePlayerWidget other("Other", nullptr);
    other.AcceptMessage(Message("Play", "absent"));
    EXPECT_TRUE(log.Contains("absent.xml"));
    EXPECT_EQ(other.GetCurrentPlayer(), nullptr);
    other.Update(0.25f);
    other.Draw();
    other.AcceptMessage(Message("PlayFromScene", 0));
    EXPECT_EQ(other.GetCurrentPlayer(), nullptr);

    _widget->AcceptMessage(Message("ReleaseResource"));
    EXPECT_EQ(_widget->GetCurrentPlayer(), nullptr);
    EXPECT_TRUE(_widget->GetScenePlayers().empty());
}

TEST_F(MoviePlayerWidgetTest, DescriptionTimingEndsOneAdvanceLate)
{
    std::unique_ptr<TiXmlDocument> document(new TiXmlDocument);
    document->Parse(R"(<movie duration="2" frameCount="11"/>)");
    for (bool looped : {false, true})
    {
        SCOPED_TRACE(looped);
        MoviePlayer player(boost::make_shared<MoviePlayer::ResourceManager>());
        player.Load(document->RootElement());
        player.paused = false;
        player.SetLooped(looped);
        // Four steps of 0.5 s land exactly on the duration of 2 s, and the player still shows its
        // last frame. Only the fifth step ends it: a looped player goes on at 0.5, a plain one
        // turns inactive at 0. Halves are exact in binary, so comparing with == is fine.
        for (int i = 0; i < 4; ++i)
            player.Update(0.5f);
        EXPECT_EQ(player.GetTime(), 2.0f);
        EXPECT_EQ(player.GetProgress(), 1.0f);
        player.Update(0.5f);
        EXPECT_EQ(player.IsActive(), looped);
        EXPECT_EQ(player.GetTime(), looped ? 0.5f : 0.0f);
    }
}
} // namespace
