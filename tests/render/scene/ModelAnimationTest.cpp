/*
 * Loads fish models through small XML descriptions and checks which file is read, how a placement
 * is composed, that copies keep their own time and what state a draw leaves behind. A test writes
 * the model files into a temporary directory, wraps the path with Described and passes the text to
 * Make, whose result it then updates or draws. Drawing goes to a recording device, so it is judged
 * by the calls made and not by pixels.
 */
#include "render/scene/ModelAnimation.h"

#include "ModelFixtures.h"
#include "SceneTestHelpers.h"
#include "render/scene/KeyFramedAnimation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <vector>

using SceneTest::ExpectVectorNear;

namespace
{
class ModelAnimationTest : public ::testing::Test
{
  protected:
    // A description element; the text lives as long as the test.
    Render::ModelAnimationPtr Make(const std::string& description)
    {
        _texts.emplace_back(description.begin(), description.end());
        // rapidxml parses a zero-terminated text in place, so the copy has to be writable and
        // needs its own terminator.
        _texts.back().push_back('\0');
        _documents.emplace_back(new rapidxml::xml_document<char>);
        _documents.back()->parse<0>(_texts.back().data());
        return Render::ModelAnimationPtr(new Render::ModelAnimation(_documents.back()->first_node("animation")));
    }
    // The children go in as raw markup, so a test can add placement elements such as rotation or
    // scaling.
    std::string Described(const std::string& path, const std::string& children = "")
    {
        return "<animation id=\"fish\" path=\"" + path + "\">" + children + "</animation>";
    }

    SceneTest::RecordingDeviceScope scope;
    SceneTest::TestSceneResources resources;
    TestSupport::TempDir dir;

  private:
    // Parsed nodes point into these texts, so they are declared before the documents and destroyed
    // after them. Growing the outer vector moves the inner ones without moving their characters,
    // which keeps earlier documents valid.
    std::vector<std::vector<char>> _texts;
    // Held by pointer because a document cannot be copied and its nodes live in its own memory
    // pool.
    std::vector<std::unique_ptr<rapidxml::xml_document<char>>> _documents;
};
} // namespace

TEST_F(ModelAnimationTest, BinaryFileIsPreferredOverXml)
{
    const std::string binary = SceneTest::TwoBoneModelBinary();
    const std::string xml = std::string(SceneTest::TwoBoneModelXml());
    std::string renamed = xml;
    // The searched text is 11 characters long and first occurs in the model element. With the XML
    // renamed and the binary not, the model's name tells which file was read.
    renamed.replace(renamed.find("name=\"fish\""), 11, "name=\"xmlfish\"");

    dir.Write("both", renamed);
    dir.Write("both.bin", binary);
    dir.Write("xmlonly", renamed);
    // A decoy: were an extension added to the path, the name would come out as "fish".
    dir.Write("xmlonly.xml", xml);

    Render::ModelAnimationPtr both = Make(Described(dir.File("both")));
    ASSERT_FALSE(both->IsEmpty());
    EXPECT_EQ(both->GetModel()->GetName(), "fish");
    // Only the exact name is read as XML; no extension is added.
    Render::ModelAnimationPtr xmlOnly = Make(Described(dir.File("xmlonly")));
    ASSERT_FALSE(xmlOnly->IsEmpty());
    EXPECT_EQ(xmlOnly->GetModel()->GetName(), "xmlfish");

    // A path without a file gives an empty object, not a null pointer. Updating, drawing and
    // cloning it must all be harmless.
    Render::ModelAnimationPtr missing = Make(Described(dir.File("none")));
    EXPECT_TRUE(missing->IsEmpty());
    missing->Update(0.1f);
    missing->Draw();
    EXPECT_TRUE(missing->Clone()->IsEmpty());
    // No depth call on the device shows that Draw returned before setting up any state.
    EXPECT_EQ(scope.device.Count("SetDepthEnabled"), 0u);
}

TEST_F(ModelAnimationTest, PlacementScalesThenRotatesThenTranslates)
{
    dir.Write("fish.bin", SceneTest::TwoBoneModelBinary());
    Render::ModelAnimationPtr turned = Make(Described(dir.File("fish"), "<rotation x=\"0\" y=\"1.5707964\" z=\"0\"/>"));
    turned->Update(0.0f);
    // The tail at (1, 0, 0) turns about Y (yaw) into the z axis.
    const math::Vector3 tail = turned->GetModel()->GetNodeByName("tail")->GetWorldTransform().GetTranslation();
    EXPECT_NEAR(tail.x, 0.0f, 1e-5f);
    EXPECT_NEAR(tail.y, 0.0f, 1e-5f);
    // Only the axis is tested; the sign of z, the direction of the turn, is left open.
    EXPECT_NEAR(std::fabs(tail.z), 1.0f, 1e-5f);

    // The translation element comes first in the text, yet scaling applies first: the tail goes to
    // 1 * 2 + 10 = 12. Translating first would give (1 + 10) * 2 = 22, and 20 for the model
    // itself.
    Render::ModelAnimationPtr placed =
        Make(Described(dir.File("fish"), "<translation x=\"10\" y=\"0\" z=\"0\"/><scaling x=\"2\" y=\"2\" z=\"2\"/>"));
    placed->Update(0.0f);
    ExpectVectorNear(placed->GetModel()->GetWorldTransform().GetTranslation(), math::Vector3(10, 0, 0));
    ExpectVectorNear(placed->GetModel()->GetNodeByName("tail")->GetWorldTransform().GetTranslation(),
                     math::Vector3(12, 0, 0));
}

TEST_F(ModelAnimationTest, CopiesAnimateIndependently)
{
    dir.Write("fish.bin", SceneTest::TwoBoneModelBinary());
    Render::ModelAnimationPtr registered = Make(Described(dir.File("fish")));
    Render::ModelAnimationPtr first = registered->Clone();
    Render::ModelAnimationPtr second = registered->Clone();
    first->GetModel()->GetAnimations()["swim"]->Play();
    second->GetModel()->GetAnimations()["swim"]->Play();
    first->Update(0.25f);
    second->Update(0.25f);
    // Pausing one copy between two equal steps leaves it at 0.25 while the other reaches 0.5. A
    // clock shared between the copies would make the two times equal.
    first->GetModel()->GetAnimations()["swim"]->Pause();
    first->Update(0.25f);
    second->Update(0.25f);
    // The cast is valid because the fixture's "swim" is a key-framed animation.
    auto time = [](const Render::ModelAnimationPtr& m)
    { return static_cast<SceneGraph::KeyFramedAnimation*>(m->GetModel()->GetAnimations()["swim"].get())->GetTime(); };
    EXPECT_FLOAT_EQ(time(first), 0.25f);
    EXPECT_FLOAT_EQ(time(second), 0.5f);
    // Playing the copies must not start the model they were cloned from.
    EXPECT_EQ(registered->GetModel()->GetAnimations()["swim"]->GetState(), SceneGraph::ANIMATION_STOPPED);
}

TEST_F(ModelAnimationTest, DrawFlipsVWithDepthOnAndLeavesWorldModeAndDepthOff)
{
    dir.Write("fish.bin", SceneTest::TwoBoneModelBinary());
    Render::ModelAnimationPtr model = Make(Described(dir.File("fish")));
    model->Update(0.0f);
    // Starting in another mode shows that Draw itself selects the world mode. The record is
    // cleared after this call, so the first call in it is Draw's own.
    scope.device.SetMatrixMode(Render::MATRIX_PROJECTION);
    scope.device.ClearRecord();
    model->Draw();
    const auto names = scope.device.CallNames();
    // Stops the test here when fewer calls were made, as the range of five below would run past
    // the end.
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"SetMatrixMode", "PushMatrix", "Translate", "Scale", "SetDepthEnabled"}));
    EXPECT_EQ(scope.device.Calls()[0].args[0], "3");
    EXPECT_EQ(scope.device.Count("DrawMeshBuffers"), 1u);
    EXPECT_EQ(scope.device.Last("SetDepthEnabled")->args[0], TestSupport::RecordingRenderDevice::Arg(false));
    EXPECT_EQ(scope.device.GetMatrixMode(), Render::MATRIX_WORLD);
    EXPECT_EQ(scope.device.UnbalancedPops(), 0);
}
