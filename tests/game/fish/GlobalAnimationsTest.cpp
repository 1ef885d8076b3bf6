/*
 * Plays tricks such as "laughs" over a fish's face, fins, tail and eyes, and checks how
 * GlobalAnimations suspends those parts and hands control back. The parts and the trick drive one
 * shared model, so the blending is read off the weights of its animations. A typical test sets a
 * trick, steps time with Run, then compares weights, suspension and Finished.
 */
#include "game/fish/GlobalAnimations.h"

#include "PartAnimationTestKit.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"

using namespace FishPartsTest;

namespace
{
// A fish's five animated parts on one model, initialised and updated in the fish's order.
class GlobalAnimationsTest : public Fixture
{
  protected:
    void SetUp() override
    {
        // Creates the GameInfo behind info, so it has to run before the species is added to it.
        Fixture::SetUp();
        FishDescription species;
        species.animationId = "Fish_Sunstripe";
        species.specificAnimations = {{"Laugh", "laughs"}, {"Scare", "big_scare"}};
        info->fishDescriptions.push_back(species);

        model = MakeModel(FullFishAnimations());
        face.reset(new Face());
        face->Init(model);
        fins.reset(new Fins());
        fins->Init(model, "Fish_Sunstripe");
        tail.reset(new Tail());
        tail->Init(model, "Fish_Sunstripe");
        eyes.reset(new Eyes(model, math::Vector3(0, 0, 1), "Fish_Sunstripe"));
        global.reset(new GlobalAnimations());
        // Needs the four parts already built, and its default state changes them, so the states
        // the tests start from are set after this call.
        global->Init(model, face, fins, tail, eyes, 0);
        // The tail rests after the default state resumed it; swim as a fish would.
        tail->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
        fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
        face->Set_STATE_SMILE(1.0f, 10.0f, 0.0f, -1.0f);
        eyes->Set_STATE_EYES_TURNING(0.1f, math::Vector3(0.5f, 0.5f, 0.7f).Normalize(), 0.1f, -1.0f);
    }

    void Run(float seconds)
    {
        // A span that is no multiple of DT rounds up to whole steps: Run(0.3f) makes 20 steps,
        // 0.3125 s, while Run(DT) makes exactly one.
        for (float end = time + seconds; time < end;)
        {
            face->Update(DT);
            fins->Update(DT);
            tail->Update(DT);
            eyes->Update(math::Vector3(0, 0, 1), math::Vector3(0, 0, 0), DT);
            global->Update(DT);
            model->Update(DT);
            time += DT;
        }
    }

    bool AllPartsSuspended() const
    {
        return face->IsSuspended() && fins->IsSuspended() && tail->IsSuspended() && eyes->IsSuspended();
    }
    // Not the opposite of AllPartsSuspended: with only some parts suspended both return false, so
    // a partial resume fails the tests.
    bool NoPartSuspended() const
    {
        return !face->IsSuspended() && !fins->IsSuspended() && !tail->IsSuspended() && !eyes->IsSuspended();
    }

    float PartWeights() const
    {
        float sum = 0.0f;
        for (const char* name : {"smile", "plavnik_normal_move", "normal_move", "eyes_left", "eyes_up"})
            sum += Weight(model, name);
        return sum;
    }

    Render::ModelAnimationPtr model;
    boost::shared_ptr<Face> face;
    boost::shared_ptr<Fins> fins;
    boost::shared_ptr<Tail> tail;
    boost::shared_ptr<Eyes> eyes;
    boost::shared_ptr<GlobalAnimations> global;
    float time = 0.0f;
};

TEST_F(GlobalAnimationsTest, LaughsSuspendsThePartsAndItsEndResumesThem)
{
    Run(1.5f);
    // Smile, fins and tail at full weight add up to 3, so a larger sum needs the eyes as well.
    ASSERT_GT(PartWeights(), 3.0f);
    EXPECT_EQ(2u, global->GetAnimations().size()) << "only the species' own tricks are collected";
    EXPECT_TRUE(global->Finished());

    global->SetState("laughs", 0.5f, 1.0f);
    EXPECT_TRUE(AllPartsSuspended());
    EXPECT_FALSE(global->Finished());
    Run(0.25f);
    // 16 steps are 0.25 s, half of the 0.5 s fade-in, so the trick and the smile cross at 0.5.
    EXPECT_NEAR(0.5f, Weight(model, "laughs"), 1e-4f);
    EXPECT_NEAR(0.5f, Weight(model, "smile"), 1e-4f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(1.0f, Weight(model, "laughs"));
    EXPECT_FLOAT_EQ(0.0f, PartWeights()) << "the trick shows alone";
    EXPECT_TRUE(AllPartsSuspended());
    // The parts take no script requests meanwhile.
    eyes->Set_STATE_LOOKING_AT_THE_CURSOR(0.1f, 1.0f);
    EXPECT_EQ(Eyes::STATE_EYES_TURNING, eyes->GetCurrentState());

    // "laughs" lasts 2 s from its start: it then holds its last pose and the parts resume.
    Run(1.4f);
    // 16 + 20 + 90 steps make 126, about 1.97 s and just short of the end; the 7 steps of the next
    // Run reach 2.08 s.
    EXPECT_FALSE(global->Finished());
    Run(0.1f);
    EXPECT_TRUE(global->Finished());
    EXPECT_TRUE(NoPartSuspended());
    EXPECT_TRUE(face->IsNormal());
    EXPECT_EQ(Fins::STATE_PARALLEL_TO_THE_BODY, fins->GetState());
    EXPECT_EQ(Tail::STATE_NORMAL, tail->GetState());
    // The fade-out may already be about five steps old, some 0.08 of the weight, so the value is
    // sampled instead of taken as 1.
    const float atEnd = Weight(model, "laughs");
    EXPECT_GT(atEnd, 0.9f);
    Run(0.5f);
    EXPECT_NEAR(atEnd - 0.5f, Weight(model, "laughs"), 0.05f) << "fades out over the fade-out time of 1 s";
    Run(0.6f);
    EXPECT_FLOAT_EQ(0.0f, Weight(model, "laughs"));
    EXPECT_EQ(SceneGraph::ANIMATION_STOPPED, Anim(model, "laughs").GetState());
}

TEST_F(GlobalAnimationsTest, SameTrickAgainKeepsItRunningAndFullWeightTricksStartAtOnce)
{
    Run(1.0f);
    global->SetState("big_scare", 0.5f, 0.2f);
    Run(DT);
    EXPECT_FLOAT_EQ(1.0f, Weight(model, "big_scare")) << "big_scare takes full weight in the first update";
    EXPECT_GT(Weight(model, "smile") + Weight(model, "normal_move"), 0.0f) << "the parts fade over 0.5 s";
    Run(0.5f);
    auto& scare = static_cast<SceneGraph::KeyFramedAnimation&>(Anim(model, "big_scare"));
    const float before = scare.GetCurrentTime();
    global->SetState("big_scare", 0.5f, 0.2f);
    Run(DT);
    // A restart would put the time back to one step, far below the 33 steps played before the
    // second request.
    EXPECT_GT(scare.GetCurrentTime(), before) << "not restarted";
    EXPECT_TRUE(AllPartsSuspended());
}

TEST_F(GlobalAnimationsTest, UnknownAndUnlistedTricks)
{
    // Not in the table: the parts are suspended and nothing resumes them but the default.
    global->SetState("backflip", 0.2f, 0.2f);
    EXPECT_TRUE(AllPartsSuspended());
    // Finished does not tell whether the parts are free: here it is true while they stay
    // suspended.
    EXPECT_TRUE(global->Finished());
    Run(0.5f);
    EXPECT_TRUE(AllPartsSuspended());
    global->Set_STATE_DEFAULT(0.3f);
    EXPECT_TRUE(NoPartSuspended());

    // In the table but not the species': the trick ends at once.
    global->SetState("dancing", 0.2f, 0.2f);
    EXPECT_FALSE(global->Finished());
    Run(DT);
    EXPECT_TRUE(global->Finished());
    EXPECT_TRUE(NoPartSuspended());
}

TEST_F(GlobalAnimationsTest, SwitchedOffAnimationsAreAlwaysFinished)
{
    // Set before the Init of a second GlobalAnimations on the same parts, so the face shows
    // whether that object suspended anything.
    info->setGlobalBool("fish:TurnOffAllAnimations", true);
    GlobalAnimations off;
    off.Init(model, face, fins, tail, eyes, 0);
    EXPECT_TRUE(off.GetAnimations().empty());
    off.SetState("laughs", 0.5f, 0.5f);
    EXPECT_TRUE(off.Finished());
    EXPECT_FALSE(face->IsSuspended());
}
} // namespace
