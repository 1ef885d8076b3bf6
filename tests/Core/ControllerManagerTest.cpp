/*
 * Runs a controller manager with scripted controllers that log their calls to one shared journal,
 * so a test can compare the exact order of calls. A controller goes from addController to a
 * pending list; ApplyPending gives it Update(0) and moves it to the running list, and from then on
 * the manager's Update asks whether it is finished before passing on the frame time. Tests empty
 * the journal between steps, so an expectation covers just the calls since the last Take. The last
 * tests cover the factory that creates controllers by name and the defaults of a bare controller.
 */
#include "Core/ControllerManager.h"

#include "Core/ControllerFactory.h"
#include "Core/VariableSet.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Writes every call into a shared journal as "name:Update(dt)", "name:IsFinished" or
// "name:deleted"; finishes when told to.
class ScriptedController final : public IController
{
  public:
    ScriptedController(const std::string& controllerName, std::vector<std::string>& journal)
        : IController(controllerName), _journal(journal)
    {
    }
    // The base part, and with it the name, still exists while this body runs. The journal must
    // outlive the controller, because deletion writes to it.
    ~ScriptedController() override { _journal.push_back(name + ":deleted"); }

    void Update(float dt) override
    {
        // Seconds become whole milliseconds so that the entry is a stable text: 0.016f is logged
        // as Update(16), and the flush's zero step as Update(0).
        _journal.push_back(name + ":Update(" + std::to_string(static_cast<int>(dt * 1000)) + ")");
        if (onUpdate)
        {
            // Runs after the entry is written, so whatever the hook causes appears later in the
            // journal than the update that caused it.
            onUpdate();
        }
    }
    bool IsFinished() override
    {
        _journal.push_back(name + ":IsFinished");
        return isDone;
    }

    // The answer IsFinished gives. It is separate from the base class's finished flag, which the
    // manager reads without calling the controller.
    bool isDone = false;
    std::function<void()> onUpdate;

  private:
    std::vector<std::string>& _journal;
};

class ControllerManagerTest : public ::testing::Test
{
  protected:
    ScriptedController* Add(const std::string& name)
    {
        // The manager takes ownership. The returned pointer is for setting flags and hooks, and
        // must not be used once the manager has deleted the controller.
        auto* controller = new ScriptedController(name, journal);
        manager.addController(controller);
        return controller;
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        // Swapping empties the same vector the controllers hold a reference to, so they go on
        // writing to it.
        taken.swap(journal);
        return taken;
    }

    // Must stay declared before the manager: members are destroyed in reverse order, and the
    // manager's destructor deletes controllers that still write here.
    std::vector<std::string> journal;
    Core::ControllerManager manager;
};

typedef std::vector<std::string> Calls;
} // namespace

TEST_F(ControllerManagerTest, FlushGivesUpdateZeroInOrderThenAppends)
{
    Add("a");
    EXPECT_TRUE(manager.IsDirty());
    manager.ApplyPending();
    EXPECT_FALSE(manager.IsDirty());
    EXPECT_EQ(Calls({"a:Update(0)"}), Take());

    Add("b");
    Add("c");
    // Only "a" is running here; "b" and "c" wait in the pending list, so the following Update does
    // not reach them.
    EXPECT_EQ(1u, manager.GetControllerCount());
    EXPECT_EQ(2u, manager.GetPendingCount());
    manager.Update(0.016f);
    EXPECT_EQ(Calls({"a:IsFinished", "a:Update(16)"}), Take());

    manager.ApplyPending();
    EXPECT_EQ(Calls({"b:Update(0)", "c:Update(0)"}), Take());
    manager.Update(0.02f);
    EXPECT_EQ(Calls({"a:IsFinished", "a:Update(20)", "b:IsFinished", "b:Update(20)", "c:IsFinished", "c:Update(20)"}),
              Take());
}

TEST_F(ControllerManagerTest, FinishedOnFirstUpdateIsDeletedWithoutAnotherUpdate)
{
    ScriptedController* quick = Add("quick");
    // Set before the flush to show that the flush does not ask IsFinished: "quick" still gets its
    // Update(0).
    quick->isDone = true;
    Add("other");
    manager.ApplyPending();
    EXPECT_EQ(Calls({"quick:Update(0)", "other:Update(0)"}), Take());

    manager.Update(0.016f);
    // The finished controller gets no Update(16), and its deletion comes after "other" has been
    // updated, not in the middle of the pass.
    EXPECT_EQ(Calls({"quick:IsFinished", "other:IsFinished", "other:Update(16)", "quick:deleted"}), Take());
    EXPECT_EQ(1u, manager.GetControllerCount());
}

TEST_F(ControllerManagerTest, FinishedFlagSetElsewhereDeletesBeforeTheUpdate)
{
    ScriptedController* flagged = Add("flagged");
    manager.ApplyPending();
    Take();
    flagged->finished = true;
    manager.Update(0.016f);
    // With the flag already set, neither IsFinished nor Update is called before the deletion.
    EXPECT_EQ(Calls({"flagged:deleted"}), Take());
    EXPECT_EQ(0u, manager.GetControllerCount());
}

TEST_F(ControllerManagerTest, PausedControllerKeepsItsPlaceUntilFinished)
{
    Add("first");
    ScriptedController* paused = Add("paused");
    Add("last");
    manager.ApplyPending();
    Take();
    paused->paused = true;

    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        manager.Update(0.01f);
        // A paused controller is still asked whether it is finished but gets no update, and it
        // stays between its neighbours frame after frame.
        EXPECT_EQ(
            Calls({"first:IsFinished", "first:Update(10)", "paused:IsFinished", "last:IsFinished", "last:Update(10)"}),
            Take());
        EXPECT_EQ(3u, manager.GetControllerCount());
    }

    paused->isDone = true;
    manager.Update(0.01f);
    EXPECT_EQ(Calls({"first:IsFinished", "first:Update(10)", "paused:IsFinished", "last:IsFinished", "last:Update(10)",
                     "paused:deleted"}),
              Take());
    EXPECT_EQ(2u, manager.GetControllerCount());
}

TEST_F(ControllerManagerTest, ControllersAddedDuringUpdatesWaitForTheNextFlush)
{
    ScriptedController* spawner = Add("spawner");
    spawner->onUpdate = [this, spawner]
    {
        spawner->onUpdate = nullptr;
        Add("child");
    };
    // The child is added from the spawner's Update(0) inside the flush.
    manager.ApplyPending();
    // The flush handles what was pending when it began: the child gets no Update(0) yet and leaves
    // the manager dirty.
    EXPECT_EQ(Calls({"spawner:Update(0)"}), Take());
    EXPECT_TRUE(manager.IsDirty());
    EXPECT_EQ(1u, manager.GetPendingCount());

    manager.Update(0.01f);
    EXPECT_EQ(Calls({"spawner:IsFinished", "spawner:Update(10)"}), Take());
    manager.ApplyPending();
    EXPECT_EQ(Calls({"child:Update(0)"}), Take());
    EXPECT_EQ(2u, manager.GetControllerCount());
}

TEST_F(ControllerManagerTest, DestructionFreesBothLists)
{
    {
        // The inner block ends the manager's life before the journal is read, while the journal
        // itself lives on in the fixture.
        Core::ControllerManager local;
        local.addController(new ScriptedController("running", journal));
        local.ApplyPending();
        local.addController(new ScriptedController("pending", journal));
        // A null controller is ignored, so the pending count stays at 1.
        local.addController(nullptr);
        EXPECT_EQ(1u, local.GetPendingCount());
        // Drops the Update(0) entry of "running", leaving just the deletions to compare.
        Take();
    }
    Calls calls = Take();
    // Sorted because the test does not fix which list is freed first.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(Calls({"pending:deleted", "running:deleted"}), calls);
}

TEST(ControllerFactoryTest, CreatesByRegisteredNameOnly)
{
    std::vector<std::string> journal;
    TControllerFactory factory;
    std::string seenName;
    EXPECT_TRUE(factory.Register("Fader",
                                 [&](const VariableSet& variables) -> IController*
                                 {
                                     seenName = variables.getString("layer");
                                     return new ScriptedController("fader", journal);
                                 }));
    // A second registration under a taken name is refused and the first creator stays, as the
    // Create call below shows.
    EXPECT_FALSE(factory.Register("Fader", [](const VariableSet&) -> IController* { return nullptr; }));
    EXPECT_FALSE(factory.Register("Empty", TControllerFactory::Creator()));

    VariableSet variables;
    variables.setString("layer", "MainMenu");
    IController* created = factory.Create("Fader", variables);
    ASSERT_NE(nullptr, created);
    EXPECT_EQ("fader", created->name);
    EXPECT_EQ("MainMenu", seenName);
    // The caller owns what Create returns.
    delete created;

    EXPECT_EQ(nullptr, factory.Create("CrossFade", variables));
    // Names are case-sensitive: "fader" is the name of the created controller, while the
    // registered key is "Fader".
    EXPECT_EQ(nullptr, factory.Create("fader", variables));
    EXPECT_EQ(nullptr, factory.Create("Empty", variables));
}

TEST(IControllerTest, DefaultsToNonameWithFlagsClear)
{
    struct Plain final : IController
    {
        void Update(float) override {}
        bool IsFinished() override { return false; }
    } plain;
    EXPECT_EQ("noname", plain.name);
    EXPECT_FALSE(plain.finished);
    EXPECT_FALSE(plain.paused);
}
