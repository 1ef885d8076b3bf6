/*
 * Lets scene tests drive an ISpyField without a real screen or graphics device. The fixture
 * installs a recording device and a recording outlet as globals, then builds the field, so
 * whatever the play code sends out lands in lists the test can compare. A test adds items,
 * advances time with Wait, and reads the outlet. The scene's static state outlives a field, so it
 * is reset around each test.
 */
#pragma once

#include "Core/Message.h"
#include "effects/Sprite2D.h"
#include "game/data/GameDataTestKit.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyPlayKit.h"
#include "render/RenderDeviceInterface.h"
#include "support/RecordingRenderDevice.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace ISpySceneTest
{
// A picture of a fixed size centred on its position: pressed inside its rectangle, opaque where
// the test says.
class RectSprite final : public Sprite2D
{
  public:
    RectSprite(const FPoint& at, float w, float h, bool opaque) : Sprite2D("rect", at), _w(w), _h(h), _opaque(opaque) {}
    bool MouseDown(const IPoint& p) override
    {
        // Both edges count as inside: a 40 px wide picture at x = 100 is pressed from 80 to 120
        // inclusive.
        return std::fabs(static_cast<float>(p.x) - position.x) <= _w / 2.0f &&
               std::fabs(static_cast<float>(p.y) - position.y) <= _h / 2.0f;
    }
    bool HitTestLocal(const IPoint&) override { return _opaque; }
    FRect GetBounds() const override { return FRect(-_w / 2.0f, _w / 2.0f, -_h / 2.0f, _h / 2.0f); }
    IRect GetRect() const override { return IRect(0, 0, static_cast<int>(_w), static_cast<int>(_h)); }

  private:
    float _w, _h;
    bool _opaque;
};

// Everything the play code tells the outside world, in order.
class RecordingOutlet final : public ISpyPlay::Outlet
{
  public:
    void SendToScreen(const Message& message) override
    {
        // Amounts go to their own list and "StringsOffset" is dropped, so neither shows up when a
        // test compares the messages.
        if (message.is("ISpyField", "AddMoney"))
            money.push_back(message.getIntegerParam());
        else if (!message.is("ISpyField", "StringsOffset"))
            messages.push_back(Name(message));
    }
    void Queue(const Message& message) override { queued.push_back(Name(message)); }
    void PlaySample(const std::string& name) override { samples.push_back(name); }
    // An unknown id returns false and leaves the caller's text untouched.
    bool FindText(const std::string& id, std::string& text) override
    {
        const auto it = texts.find(id);
        if (it == texts.end())
            return false;
        text = it->second;
        return true;
    }
    bool IsTutorialStep(int step) override { return steps.count(step) != 0; }
    bool IsTutorialActive() override { return tutorialActive; }
    void HideTutorial() override { messages.push_back("HideTutorial"); }
    void HideTutorialNow() override { messages.push_back("HideTutorialNow"); }
    // The step numbers accumulate over calls, but only the last call's points are kept.
    void ShowTutorialStep(int helper, const std::map<std::string, IPoint>& points) override
    {
        shownSteps.push_back(helper);
        shownPoints = points;
    }

    static std::string Name(const Message& message)
    {
        // The integer parameter is left out: publisher "ISpyField" with data "TakeShell" becomes
        // "ISpyField:TakeShell", and a message without data is its publisher alone.
        return message.getData().empty() ? message.getPublisher() : message.getPublisher() + ":" + message.getData();
    }
    // Empties four of the records. The shown steps and points stay, as do the answers the test has
    // set up.
    void Clear()
    {
        messages.clear();
        queued.clear();
        samples.clear();
        money.clear();
    }
    int Money() const
    {
        int sum = 0;
        for (int m : money)
            sum += m;
        return sum;
    }

    std::vector<std::string> messages;
    std::vector<std::string> queued;
    std::vector<std::string> samples;
    std::vector<int> money;
    // Not a record but an answer supplied by the test, like the steps and the tutorial flag below;
    // left empty, no text is found.
    std::map<std::string, std::string> texts;
    std::set<int> steps;
    bool tutorialActive = false;
    std::vector<int> shownSteps;
    std::map<std::string, IPoint> shownPoints;
};

// A hidden-object field with a handful of items on a recording device, the play code's outlet
// recorded and a loaded game state with an active player.
class SceneTest : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameDataTest::GameStateTest::SetUp();
        info->Load();
        // The device and outlet are installed as plain pointers to fixture members before the
        // field exists, so they are in place during its construction.
        Render::device = &device;
        ISpyPlay::SetOutlet(&outlet);
        ISpyScene::diverPause = false;
        ISpyScene::diverPauseTimer = 2.5f;
        ISpyScene::gameTimeAccumulator = 0.0f;
        ISpyScene::itemStrings.clear();
        ISpyScene::stripes.clear();
        ISpyScene::silhouettes.clear();
        ISpyScene::shellCount = 0;
        field.reset(new ISpyField());
        field->levelOver = false;
        field->screenLevelFlag = true;
    }

    void TearDown() override
    {
        // The field goes first, while the outlet and device it may still call are installed. Both
        // pointers are cleared before the fixture's members die, so none is left dangling for the
        // next test.
        field.reset();
        ISpyScene::ItemEffects().StopAll();
        ISpyScene::HintEffects().StopAll();
        ISpyScene::itemStrings.clear();
        ISpyScene::stripes.clear();
        ISpyScene::silhouettes.clear();
        ISpyScene::diverBubbles.reset();
        ISpyScene::goldRush.reset();
        ISpyPlay::SetOutlet(nullptr);
        Render::device = nullptr;
        GameDataTest::GameStateTest::TearDown();
    }

    // An item of the active list at the point, 40 x 40 px.
    ISpyItemPtr AddItem(const std::string& id, int x, int y, const std::string& group = "", bool opaque = true)
    {
        auto picture =
            boost::make_shared<RectSprite>(FPoint(static_cast<float>(x), static_cast<float>(y)), 40.0f, 40.0f, opaque);
        ISpyItemPtr item = boost::make_shared<ISpyItem>(picture, nullptr, 1);
        item->id = id;
        item->name = id;
        item->group = group;
        item->hasGroup = !group.empty();
        // The four lists share one item, so a change through the returned pointer is seen in all
        // of them. The count is taken again after every addition.
        field->sceneObjects.push_back(item);
        field->toFind.push_back(item);
        field->findables.push_back(item);
        field->panel.push_back(item);
        field->toFindCount = field->CountThings(field->panel);
        return item;
    }

    // Frames of at most 0.1 s.
    void Wait(float seconds)
    {
        // Wait(0.25f) updates with 0.1, 0.1 and 0.05. The small threshold keeps a rounding
        // remainder from causing an extra frame, and zero or less runs no frame at all.
        while (seconds > 1e-4f)
        {
            const float dt = std::min(seconds, 0.1f);
            field->Update(dt);
            seconds -= dt;
        }
    }

    // The device and outlet are declared before the field, so they are destroyed after it.
    TestSupport::RecordingRenderDevice device;
    RecordingOutlet outlet;
    std::unique_ptr<ISpyField> field;
};
} // namespace ISpySceneTest
