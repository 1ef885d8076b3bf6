#include "game/fish/Face.h"

#include "PartAnimationTestKit.h"

#include <functional>

using namespace FishPartsTest;

namespace
{
struct Sample
{
    float time;
    int phase;
    int state;
    float smile;
    float sad;
    int smilePlay;
};

class FaceTest : public Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        model = MakeModel(FullFishAnimations());
        face.reset(new Face());
        face->Init(model);
    }

    // Face first, then the model's animations, as the fish does in one frame.
    void Frame()
    {
        face->Update(DT);
        model->Update(DT);
        time += DT;
    }

    std::vector<Sample> Record(float seconds)
    {
        std::vector<Sample> samples;
        for (float end = time + seconds; time < end;)
        {
            Frame();
            samples.push_back({time, face->GetPhase(), face->GetState(), Weight(model, "smile"), Weight(model, "sad"),
                               Anim(model, "smile").GetState()});
        }
        return samples;
    }

    // The first recorded time at which the condition holds; -1 when it never does.
    static float FirstTime(const std::vector<Sample>& samples, const std::function<bool(const Sample&)>& condition)
    {
        for (const Sample& s : samples)
            if (condition(s))
                return s.time;
        return -1.0f;
    }

    Render::ModelAnimationPtr model;
    std::unique_ptr<Face> face;
    float time = 0.0f;
};

TEST_F(FaceTest, SmilePlaysHoldsFadesAndReturnsToNormalWithTenSecondsOfRest)
{
    Frame();
    // An expression from before: the smile's play phase fades it out.
    Anim(model, "sad").SetWeight(1.0f);
    face->Set_STATE_SMILE(2.0f, 1.0f, 0.0f, -1.0f);
    time = 0.0f;
    const std::vector<Sample> s = Record(3.0f);

    for (const Sample& x : s)
    {
        SCOPED_TRACE(x.time);
        if (x.time < 0.59f)
        {
            EXPECT_EQ(0, x.phase);
            EXPECT_FLOAT_EQ(1.0f, x.smile);
            EXPECT_NEAR(1.0f - x.time / 0.6f, x.sad, 1e-4f);
        }
        else if (x.time > 0.63f && x.time < 1.58f)
        {
            EXPECT_EQ(1, x.phase);
            EXPECT_FLOAT_EQ(1.0f, x.smile);
            EXPECT_FLOAT_EQ(0.0f, x.sad);
            // Loop mode 1: the smile holds its last pose.
            EXPECT_NE(SceneGraph::ANIMATION_PLAYING, x.smilePlay);
        }
        else if (x.time > 1.66f && x.time < 2.2f)
        {
            EXPECT_EQ(2, x.phase);
            EXPECT_GT(x.smile, 0.0f);
            EXPECT_LT(x.smile, 1.0f);
        }
    }
    const float hold = FirstTime(s, [](const Sample& x) { return x.phase == 1; });
    const float fade = FirstTime(s, [](const Sample& x) { return x.phase == 2; });
    const float normal = FirstTime(s, [](const Sample& x) { return x.state == Face::STATE_NORMAL; });
    EXPECT_NEAR(0.6f, hold, 2 * DT);
    EXPECT_NEAR(1.6f, fade, 3 * DT);
    EXPECT_NEAR(2.2f, normal, 4 * DT);
    // The fade runs linearly to 0 over 0.6 s and stops the smile.
    for (const Sample& x : s)
    {
        if (x.phase == 2 && x.state == Face::STATE_SMILE)
        {
            EXPECT_NEAR(1.0f - (x.time - fade) / 0.6f, x.smile, 2 * DT / 0.6f) << x.time;
        }
    }
    EXPECT_FLOAT_EQ(0.0f, s.back().smile);
    EXPECT_EQ(SceneGraph::ANIMATION_STOPPED, s.back().smilePlay);
    EXPECT_EQ(Face::STATE_NORMAL, face->GetState());
    EXPECT_EQ(3, face->GetPhase());
    EXPECT_EQ(1u, face->GetQueueSize());
    EXPECT_TRUE(face->IsMimicFinished());
}

TEST_F(FaceTest, InitialNormalEntryEndsInTheFirstUpdateAndRestsTenSeconds)
{
    EXPECT_EQ(Face::STATE_NORMAL, face->GetState());
    EXPECT_EQ(1u, face->GetQueueSize());
    face->Add_STATE_SMILE(1.0f, 0.0f, 0.0f, 0.5f);
    Frame();
    // The zero-length first entry ends at once and the queued smile starts.
    EXPECT_EQ(Face::STATE_SMILE, face->GetState());
    face->Set_STATE_NORMAL(0.0f, 10.0f);
    Frame();
    face->Add_STATE_SMILE(1.0f, 0.0f, 0.0f, 0.5f);
    Record(9.9f);
    EXPECT_EQ(Face::STATE_NORMAL, face->GetState()) << "the rest of the normal entry runs first";
    Record(0.2f);
    EXPECT_EQ(Face::STATE_SMILE, face->GetState());
}

TEST_F(FaceTest, SetOfTheRunningStateKeepsItAndDropsTheQueue)
{
    face->Set_STATE_SMILE(1.0f, 2.0f, 0.0f, -1.0f);
    Record(0.5f);
    face->Add_STATE_SAD(1.0f, 0.0f, 0.0f, -1.0f);
    face->Add_STATE_ANGER(1.0f, 0.0f, 0.0f, -1.0f);
    EXPECT_EQ(3u, face->GetQueueSize());
    face->Set_STATE_SMILE(3.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(1u, face->GetQueueSize());
    EXPECT_EQ(Face::STATE_SMILE, face->GetState());
    EXPECT_EQ(0, face->GetPhase()) << "the running smile goes on, not restarted";
    // Its own play time of 1.2 s ends, then its hold of 2 s runs.
    Record(0.8f);
    EXPECT_EQ(1, face->GetPhase());
}

TEST_F(FaceTest, BlinkAndClosedEyesCountAsClosedBeforeTheyStart)
{
    face->Add_STATE_BLINK(1.0f, 0.0f);
    Frame();
    EXPECT_EQ(Face::STATE_BLINK, face->GetState());
    EXPECT_FALSE(face->AreEyesOpen());
    face->Set_STATE_NORMAL(0.0f, 0.0f);
    EXPECT_TRUE(face->AreEyesOpen());
    face->Set_STATE_EYES_CLOSED(1.0f, 0.5f, 0.0f, -1.0f);
    EXPECT_FALSE(face->AreEyesOpen());
    // The blink is held at its middle (0.12 s of 0.24 s) through the hold.
    Record(0.3f);
    auto& blink = static_cast<SceneGraph::KeyFramedAnimation&>(Anim(model, "blink"));
    EXPECT_EQ(1, face->GetPhase());
    EXPECT_NEAR(0.12f, blink.GetCurrentTime(), 1e-4f);
    EXPECT_EQ(SceneGraph::ANIMATION_PAUSED, blink.GetState());
    EXPECT_FLOAT_EQ(1.0f, blink.GetWeight());
    Record(0.35f);
    EXPECT_EQ(2, face->GetPhase());
    Record(0.2f);
    EXPECT_TRUE(face->IsNormal());
    EXPECT_FLOAT_EQ(0.0f, blink.GetWeight());
}

// The eyes shut at the middle of the blink at any speed: the animation's own clock lands on half its
// length (0.12 s of 0.24 s) however fast it plays, and stays there through the hold.
TEST_F(FaceTest, ClosedEyesHoldTheBlinksMiddleAtEverySpeed)
{
    for (float speed : {0.5f, 1.0f, 2.0f, 3.0f})
    {
        SCOPED_TRACE(speed);
        face->Set_STATE_NORMAL(0.0f, 0.0f);
        Frame();
        face->Set_STATE_EYES_CLOSED(speed, 1.0f, 0.0f, -1.0f);
        auto& blink = static_cast<SceneGraph::KeyFramedAnimation&>(Anim(model, "blink"));
        // Play time is half the blink at this speed; a little more reaches the hold.
        Record(0.12f / speed + 2 * DT);
        ASSERT_EQ(1, face->GetPhase());
        EXPECT_NEAR(0.12f, blink.GetCurrentTime(), 1e-4f);
        EXPECT_EQ(SceneGraph::ANIMATION_PAUSED, blink.GetState());
        Record(0.5f);
        EXPECT_NEAR(0.12f, blink.GetCurrentTime(), 1e-4f) << "held through the hold";
    }
}

TEST_F(FaceTest, SuspendFadesEverythingAndResumeRestsNormal)
{
    face->Set_STATE_SMILE(1.0f, 5.0f, 0.0f, -1.0f);
    Record(1.5f);
    ASSERT_FLOAT_EQ(1.0f, Weight(model, "smile"));
    face->Suspend(0.5f);
    EXPECT_TRUE(face->IsSuspended());
    Record(0.25f);
    EXPECT_NEAR(0.5f, Weight(model, "smile"), 1e-4f);
    Record(0.3f);
    EXPECT_FLOAT_EQ(0.0f, Weight(model, "smile"));
    EXPECT_EQ(SceneGraph::ANIMATION_STOPPED, Anim(model, "smile").GetState());
    // Suspended, the face takes no request to play.
    face->Resume();
    EXPECT_FALSE(face->IsSuspended());
    EXPECT_TRUE(face->IsNormal());
    EXPECT_EQ(1u, face->GetQueueSize());
}

TEST_F(FaceTest, SwitchedOffAnimationsLeaveTheModelAlone)
{
    info->setGlobalBool("fish:TurnOffAllAnimations", true);
    auto fresh = MakeModel(FullFishAnimations());
    Face off;
    off.Init(fresh);
    EXPECT_TRUE(off.GetAnimations().empty());
    off.Set_STATE_SMILE(1.0f, 1.0f, 0.0f, -1.0f);
    off.Update(DT);
    EXPECT_EQ(0u, off.GetQueueSize());
    EXPECT_FLOAT_EQ(1.0f, Weight(fresh, "smile")) << "the default weight is untouched";
    EXPECT_TRUE(off.IsNormal());
    EXPECT_TRUE(off.IsSad());
    EXPECT_TRUE(off.AreEyesOpen());
    EXPECT_TRUE(off.IsMimicFinished());
}

TEST_F(FaceTest, StatesWhoseAnimationsTheModelLacksAreSkipped)
{
    auto bare = MakeModel({{"blink", 0.24f}});
    Face sparse;
    sparse.Init(bare);
    sparse.Set_STATE_SURPRISE(1.0f, 0.2f, 0.0f, -1.0f);
    for (int i = 0; i < 64; ++i)
        sparse.Update(DT);
    EXPECT_TRUE(sparse.IsNormal());
}
} // namespace
