#pragma once

#include "Core/Message.h"
#include "Core/Script.h"
#include "audio/AudioManagerInterface.h"
#include "game/data/GameDataTestKit.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/fish/Fish.h"
#include "game/tankscene/Tank.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "gui/WidgetTestKit.h"
#include "support/FakeWindowSystem.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TankSceneTest
{
// What the tank screen's widget was handed, in order.
inline std::vector<Message>& ScreenMessages()
{
    // A static local of an inline function is one object for the whole program, so the widget can
    // reach the list without knowing the fixture. It grows until SetUp or TakeScreenMessages
    // empties it.
    static std::vector<Message> messages;
    return messages;
}

// The tank screen's answers to the collectibles' queries.
struct ScreenAnswers
{
    std::string widgetState = "Tank";
    int storeOpened = 0;
};

inline ScreenAnswers& Answers()
{
    static ScreenAnswers answers;
    return answers;
}

// Stands in for "TankWidget": records what it is handed and, as the tank screen does, hands the
// collectibles' messages on to the current tank.
class TankWidgetStandIn final : public GUI::Widget
{
  public:
    explicit TankWidgetStandIn(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element)
    {
    }
    void AcceptMessage(const Message& message) override
    {
        // Recorded before it is forwarded, so if the tank reacts by sending the screen another
        // message, the list still shows the cause before the effect.
        ScreenMessages().push_back(message);
        // The target is the global current tank, not the fixture's member. A test that replaces
        // the tank must call SetCurrentTank again, and with no current tank a message is recorded
        // and goes no further.
        if (Tank* tank = Tank::GetCurrentTank())
            if (message.is("StarFallen") || message.is("StarExploded") || message.is("CheckTankCoinsForStoreBlink") ||
                message.is("FreeFieldGridPosition"))
                tank->AcceptMessage(message);
    }
    Message QueryState(const Message& query) override
    {
        if (query.is("StoreOpened"))
            return Message("StoreOpened", Answers().storeOpened);
        // This is the reply to any query other than StoreOpened, whatever its name.
        return Message("GetWidgetState", Answers().widgetState);
    }
};

inline GUI::Widget* CreateTankWidgetStandIn(const TiXmlElement* element)
{
    return new TankWidgetStandIn(element);
}

// The owner widget of a tank in the tests, with the counters' states it reports.
class OwnerStandIn final : public TankOwner
{
  public:
    TankTutorialHooksPtr LoadTankTutorial() override { return tutorial; }
    // A panel reports 0 when its name equals hiddenPanel exactly and 2 otherwise, so one panel at
    // a time can be hidden.
    int GetCounterAppearanceState(const std::string& panel) const override { return panel == hiddenPanel ? 0 : 2; }
    FPoint GetExperiencePanelShift() const override { return shift; }
    std::string hiddenPanel;
    FPoint shift;
    // The tutorial a tank made for this owner takes; null keeps the tank's inactive one.
    TankTutorialHooksPtr tutorial;
};

// Records the samples the tank plays with their volume and pan.
class RecordingAudio final : public MM::AudioManagerInterface
{
  public:
    struct Play
    {
        std::string name;
        bool loop;
        float volume;
        float pan = 0.0f;
    };
    int PlaySample(const std::string& name, bool loop, float volume, float, bool) override
    {
        plays.push_back(Play{name, loop, volume});
        // The id handed back is the index into plays: the first sample gets 0, the second 1.
        // SetSamplePan relies on this, so clearing plays while the tank still holds an id would
        // send a later pan to the wrong entry.
        return static_cast<int>(plays.size()) - 1;
    }
    void SetSampleVolume(int, float) override {}
    void SetSamplePan(int id, float pan) override
    {
        // Ids that match no recorded play, negative ones included, are ignored.
        if (id >= 0 && id < static_cast<int>(plays.size()))
            plays[static_cast<size_t>(id)].pan = pan;
    }
    void FadeSample(int id, float time, float target) override { fades.push_back({id, time, target}); }
    void LoadSample(const std::string&) override {}
    void UnloadSample(const std::string&) override {}

    struct Fade
    {
        int id;
        float time;
        float target;
    };
    std::vector<Play> plays;
    std::vector<Fade> fades;
};

// An item that records the operations it receives into a shared log, with a depth and a type.
class RecordingItem : public BaseTankItem
{
  public:
    // The log is borrowed and must outlive the item. A null log is allowed and turns recording
    // off.
    RecordingItem(const std::string& type, const std::string& name, float z, std::vector<std::string>* log)
        : BaseTankItem(type, name, ""), _z(z), _log(log)
    {
    }
    void Draw() override { Log("Draw"); }
    // Leaves no entry, which lets a test expect an empty log after updating the tank.
    void Update(float) override {}
    void AcceptMessage(const Message& message) override
    {
        // Data follows the message name after a slash when there is any, so an item named "bubble"
        // logs "bubble Message SaveTankInfo/no_turn".
        Log("Message " + message.getPublisher() + (message.getData().empty() ? "" : "/" + message.getData()));
    }
    bool MouseDown(const IPoint&) override
    {
        Log("MouseDown");
        // The press is logged before the answer is given, so a refused press appears in the log
        // too.
        return takesPress;
    }
    void MouseUp(const IPoint&) override { Log("MouseUp"); }
    void MouseMove(const IPoint&) override { Log("MouseMove"); }
    void MouseHover(const IPoint&) override { Log("MouseHover"); }
    bool IsMouseOver(const IPoint&) override { return isOver; }
    int GetHoverState(const IPoint&) override { return hoverState; }
    bool IsFinished() override { return isFinished; }
    math::Vector3 GetPosition() override { return math::Vector3(0.0f, 0.0f, _z); }
    // The logged words here and in DrawLast differ from the method names; expectations must use
    // "DrawExtras" and "DrawOverItems".
    void DrawAfter() override { Log("DrawExtras"); }
    void DrawLast() override { Log("DrawOverItems"); }

    bool takesPress = false;
    bool isOver = false;
    int hoverState = 0;
    bool isFinished = false;

  private:
    void Log(const std::string& what)
    {
        if (_log)
            _log->push_back(GetName() + " " + what);
    }
    float _z;
    std::vector<std::string>* _log;
};

// A fish the test can finish.
class FinishingFish final : public Fish
{
  public:
    FinishingFish(int species, const std::string& name)
        : Fish(species, false, math::Vector3(100.0f, 100.0f, -500.0f), "male", name, "Guppy", 1.0f, 0.0f, 0,
               boost::shared_ptr<GregariousGroup>(), name, "", false)
    {
    }
    // The flag alone decides, so nothing that happens to the fish during an update can remove it
    // before the test asks for it.
    bool IsFinished() override { return isFinished; }
    bool isFinished = false;
};

// A game state over the data fixtures with one player "Ada", the tank layer with its stand-in
// widget, a recording device, fonts and audio, the 15-bit generator seeded, and a tank.
class Fixture : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetTest::WidgetFixture::SetUp();
        WidgetTest::AddFixedFont("Floraless12_green");
        WidgetTest::AddFixedFont("Floraless22_white");
        WidgetTest::AddFixedFont("a_FuturaRound14");
        // A fixed seed makes random choices repeat from run to run.
        Platform::SeedRandom(3);
        ScreenMessages().clear();
        Answers() = ScreenAnswers();
        Tank::SetAudio(&audio);
        Tank::SetDeveloperEdit(false);
        Tank::SetCurrentBackgroundName("");
        // The fixture is copied into a temporary folder, which then becomes the user folder, so
        // the game state does not work on the shared fixture file itself. The copy has to be in
        // place before Load.
        user.Write("GameInfo.xml", GameDataTest::ReadFixture("GameInfo.xml"));
        info.reset(new GameInfo());
        info->SetUserFolder(user.Path() + "/");
        info->SetDataFolder(GameDataTest::DataSetFolder());
        info->Load();
        // A fatal failure here leaves SetUp early, and the test framework still runs TearDown,
        // which therefore has to cope with a tank that was never made.
        ASSERT_TRUE(info->AddNewPlayer("Ada"));
        info->setActivePlayer("Ada");
        // The type has to be registered before the layer is loaded, because the factory can build
        // only the widgets it knows.
        WidgetFactory::Register("TankStandIn", &CreateTankWidgetStandIn);
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("game/tank/tank_layer.xml"));
        ASSERT_TRUE(Core::GetGUIManager().isLayerLoaded("TankLayer"));
        tank.reset(new Tank(true, &owner));
        Tank::SetCurrentTank(tank.get());
    }
    void TearDown() override
    {
        // Cleared before the tank is destroyed, so a message that reaches the widget during the
        // rest of the teardown is not forwarded to a dead object.
        Tank::SetCurrentTank(nullptr);
        tank.reset();
        Core::GetGUIManager().ClearLayers();
        info.reset();
        // The audio pointer is static and refers to a member of this fixture, so it must not
        // survive the test.
        Tank::SetAudio(nullptr);
        Tank::SetDeveloperEdit(false);
        WidgetTest::WidgetFixture::TearDown();
    }

    // Looked up at each call and returned by reference, so tests edit the active player's real
    // record through it. It needs the player that SetUp activates.
    TankInfo& Record() { return *info->CurrentPlayerInfo()->GetCurrentTankInfo(); }

    // Names of the messages the screen was handed, oldest first; the list is emptied.
    std::vector<std::string> TakeScreenMessages()
    {
        std::vector<std::string> names;
        for (const Message& message : ScreenMessages())
            names.push_back(message.getPublisher() + (message.getData().empty() ? "" : "/" + message.getData()));
        ScreenMessages().clear();
        return names;
    }

    size_t CountScreen(const std::string& name) const
    {
        // Compares names and ignores data. The list is not emptied, so repeated calls give running
        // totals.
        size_t n = 0;
        for (const Message& message : ScreenMessages())
            n += message.is(name) ? 1 : 0;
        return n;
    }

    BaseTankItemPtr AddRecording(const std::string& type, const std::string& name, float z)
    {
        BaseTankItemPtr item(new RecordingItem(type, name, z, &log));
        tank->AddItem(item);
        return item;
    }

    // Script functions that append their name (and first argument) to the Lua table "calls".
    void DefineRecordingScripts(const std::vector<std::string>& names)
    {
        TestSupport::EnsureLuaState();
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        lua_State* L = CurrentLuaState();
        // Starting a new table drops the calls recorded so far.
        std::string code = "calls = {}\n";
        // For "UpdateBehaviour", a call with the string "x" is stored as "UpdateBehaviour:x", and
        // a call with a number or no argument as "UpdateBehaviour". The names are pasted into Lua
        // source, so each must be a valid Lua identifier.
        for (const std::string& name : names)
            code += "function " + name + "(a) table.insert(calls, '" + name +
                    "' .. (type(a) == 'string' and (':' .. a) or '')) end\n";
        luaL_dostring(L, code.c_str());
    }

    std::vector<std::string> ScriptCalls()
    {
        std::vector<std::string> out;
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        lua_State* L = CurrentLuaState();
        luabind::object calls = luabind::globals(L)["calls"];
        // Without the table the result is empty as well, so an empty list means something only
        // after DefineRecordingScripts.
        if (luabind::type(calls) != LUA_TTABLE)
            return out;
        for (luabind::iterator it(calls), end; it != end; ++it)
            out.push_back(luabind::object_cast<std::string>(*it));
        return out;
    }

    TestSupport::FakeWindowSystem windows;
    TestSupport::TempDir user;
    std::unique_ptr<GameInfo> info;
    OwnerStandIn owner;
    RecordingAudio audio;
    std::unique_ptr<Tank> tank;
    // Declared after the tank, so it would be destroyed before items that still point at it;
    // TearDown releases the tank while the log exists.
    std::vector<std::string> log;
};
} // namespace TankSceneTest
