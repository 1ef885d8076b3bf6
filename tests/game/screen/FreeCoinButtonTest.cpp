/*
 * Follows a free coin offer from its start through its popup and countdown to its expiry or
 * removal. The offer lives in the player's stored values: the current link, a start time kept
 * under the link's own name, and a flag that the button is shown. The tests write these values,
 * build the button, then send messages and run frames. Popups are caught by a Lua function that
 * stands in for the tank widget and appends each request to a string. Time left is measured in
 * played seconds out of 1200.
 */
#include "game/screen/FreeCoinButton.h"

#include "Core/Script.h"
#include "game/screen/ScreenTestKit.h"
#include "support/LuaTestState.h"

#include <lua.hpp>

using namespace ScreenTest;

namespace
{
// The button sits at 910, 600 on the screen, the panel's position plus its own x of 10.
const char* BUTTON = "<panel name=\"FreeCoinButton\" stateName=\"Tank\" x=\"900\" y=\"600\">"
                     "<button name=\"freeCoin\" x=\"10\" y=\"0\"/></panel>";

class FreeCoinButtonTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        TestSupport::EnsureLuaState();
        // Each request adds its publisher, data and link, closed by a semicolon, so a second popup
        // would show up as a second entry. The call returns 0 when the chunk ran without error.
        ASSERT_EQ(luaL_dostring(MainLuaState(),
                                "popups = ''\n"
                                "function TankWidgetFunc(m) popups = popups .. m:getPublisher() .. ' '"
                                " .. m:getData() .. ' ' .. m:getVariables():getString('link') .. ';' end"),
                  0);
        for (const char* face : {"Up", "Over", "Down", "Inactive"})
            AddTexture(std::string("FreeCoinButtonBase") + face, 40, 40);
        info->TutorialSetShow("MoreQuorvel", true);
        player = info->CurrentPlayerInfo();
        // The played time that start times are measured against: an offer begun at 450 has used 50
        // s.
        player->totalPlayerTime = 500.0f;
    }
    void TearDown() override
    {
        // Takes the stub out of the Lua state, so code run after this test does not call it.
        luaL_dostring(MainLuaState(), "TankWidgetFunc = nil");
        ScreenFixture::TearDown();
    }

    // Reading also empties the record, so each call returns only the popups since the previous
    // one.
    std::string Popups()
    {
        lua_State* L = MainLuaState();
        lua_getglobal(L, "popups");
        // lua_tostring gives null for a value that is not a string, which std::string must not
        // receive. The text is copied before the pop, because Lua keeps the pointer valid only
        // while the value is on the stack.
        const std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        luaL_dostring(L, "popups = ''");
        return out;
    }

    // An offer as the tank starts it.
    void StartOffer(const std::string& link)
    {
        info->setLocalString("CurrentFreeCoinLink", link);
        // The link doubles as the key of its start time; -1 marks a clock that has not started.
        info->setLocalFloat(link, -1.0f);
    }

    FreeCoinButton* BuildButton()
    {
        // A panel of its own keeps the regime while the button is off.
        Build(std::string(BUTTON) + RecordingElement("rec", "stateName=\"Tank\""));
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        return PanelOf<FreeCoinButton>();
    }

    PlayerInfo* player = nullptr;
};

TEST_F(FreeCoinButtonTest, TheCountdownReadsMinutesAndSecondsButSecondsAloneBelowAMinute)
{
    // Fractions are cut, so 59.9 reads 0:59. Seconds get a leading zero only from one minute up:
    // 65 reads 1:05, but 5.2 reads 0:5. A negative time leaves the seconds empty.
    const std::pair<float, const char*> cases[] = {{59.9f, "0:59"},   {5.2f, "0:5"}, {65.0f, "1:05"},
                                                   {600.0f, "10:00"}, {0.4f, "0:0"}, {-1.0f, "0:"}};
    for (const auto& c : cases)
        EXPECT_EQ(FreeCoinButton::CountdownText(c.first), c.second) << c.first;
}

TEST_F(FreeCoinButtonTest, AnOfferOpensItsPopupAfterADelayAndStartsItsClockOnce)
{
    StartOffer("skerrowin");
    FreeCoinButton* button = BuildButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetOfferState(), FreeCoinButton::OFF);
    screen->AcceptMessage(Message("SetFreeCoinButton"));
    EXPECT_TRUE(button->IsOfferSet());
    // The play button waits while the popup is pending.
    screen->AcceptMessage(Message("PlayButtonPressed"));
    EXPECT_NE(screen->GetWidgetState(), "WithoutPanels");
    // The popup is still pending after 0.6 s and has opened by 0.8 s.
    Run(0.6f);
    EXPECT_EQ(Popups(), "");
    Run(0.2f);
    EXPECT_EQ(Popups(), "OtherGamesPopupWidget Init skerrowin;");
    EXPECT_EQ(info->getLocalFloat("skerrowin", 0.0f), 500.0f);
    // The clock has just started, so slightly under 1200 s remain, and the whole seconds read
    // 1199.
    EXPECT_EQ(FreeCoinButton::GetTimeLeft(), 1199);
    // The popup shows the button; a click reopens the popup without restarting the clock.
    screen->AcceptMessage(Message("ShowFreeCoinButton"));
    EXPECT_EQ(button->GetOfferState(), FreeCoinButton::SHOWN);
    // Played time moves on by 100 s so that a restarted clock would show: the stored start would
    // become 600 instead of staying 500.
    player->totalPlayerTime = 600.0f;
    button->AcceptMessage(Message("freeCoin", "up"));
    EXPECT_EQ(Popups(), "OtherGamesPopupWidget Init skerrowin;");
    EXPECT_EQ(info->getLocalFloat("skerrowin", 0.0f), 500.0f);
    // Shown again: nothing changes.
    screen->AcceptMessage(Message("ShowFreeCoinButton"));
    EXPECT_EQ(button->GetOfferState(), FreeCoinButton::SHOWN);
}

TEST_F(FreeCoinButtonTest, TheOfferExpiresAfterTwentyMinutesOfPlayAndHidesTheButton)
{
    StartOffer("thornvale-2");
    player->totalPlayerTime = 1500.0f;
    // Starts the offer at 301, so 1199 of the 1200 s are used and one second is left.
    info->setLocalFloat("thornvale-2", 1500.0f - 1199.0f);
    // With this flag stored before the build, the button comes up already shown, without any
    // message.
    info->setLocalBool("ShowFreeCoinButton", true);
    FreeCoinButton* button = BuildButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetOfferState(), FreeCoinButton::SHOWN);
    EXPECT_GT(button->GetTimeLeftValue(), 0.0f);
    EXPECT_LE(button->GetTimeLeftValue(), 1.0f);
    // Played time is set by hand and the frames run for the same 1.1 s, which passes the last
    // second.
    player->totalPlayerTime += 1.1f;
    Run(1.1f);
    EXPECT_EQ(FreeCoinButton::GetTimeLeft(), -1);
    EXPECT_EQ(button->GetLinkId(), "");
    // The defaults here and on the next line differ from the expected values, so a missing key
    // would fail as well.
    EXPECT_EQ(info->getLocalString("CurrentFreeCoinLink", "x"), "");
    EXPECT_FALSE(info->getLocalBool("ShowFreeCoinButton", true));
    EXPECT_EQ(button->GetAppearanceState(), Panel::STATE_DISAPPEARANCE);
}

TEST_F(FreeCoinButtonTest, WithoutTheFreeCoinSwitchAShownButtonHasNoLinkAndNoTime)
{
    StartOffer("skerrowin");
    // With the switch on, this start would leave 1100 s; the -1 below therefore comes from the
    // switch alone.
    info->setLocalFloat("skerrowin", 400.0f);
    info->setLocalBool("ShowFreeCoinButton", true);
    IGameInfo::Instance()->setGlobalBool("need_free_coin", false);
    FreeCoinButton* button = BuildButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLinkId(), "");
    EXPECT_EQ(FreeCoinButton::GetTimeLeft(), -1);
    // The global value belongs to the shared game info, so it is put back for whatever runs next.
    IGameInfo::Instance()->setGlobalBool("need_free_coin", true);
}

TEST_F(FreeCoinButtonTest, TheTimeLeftIsNeverReadFromAButtonThatIsGone)
{
    StartOffer("skerrowin");
    info->setLocalFloat("skerrowin", 450.0f);
    info->setLocalBool("ShowFreeCoinButton", true);
    {
        // Two buttons are alive at once. The static time left answers from the latest, and once
        // that is destroyed it reports -1 rather than falling back to the older one.
        FreeCoinButton older(0);
        TiXmlElement element("panel");
        older.Load(&element);
        std::unique_ptr<FreeCoinButton> latest(new FreeCoinButton(1));
        latest->Load(&element);
        // 1200 - (500 - 450) = 1150.
        EXPECT_EQ(FreeCoinButton::GetTimeLeft(), 1150);
        latest.reset();
        EXPECT_EQ(FreeCoinButton::GetTimeLeft(), -1);
    }
    EXPECT_EQ(FreeCoinButton::GetTimeLeft(), -1);
}

TEST_F(FreeCoinButtonTest, DeactivationDropsTheButtonAtOnce)
{
    StartOffer("skerrowin");
    info->setLocalBool("ShowFreeCoinButton", true);
    FreeCoinButton* button = BuildButton();
    ASSERT_NE(button, nullptr);
    screen->AcceptMessage(Message("DeactivateFreeCoinButton"));
    // Checked with no frame run after the message, so the state must change within the message
    // itself.
    EXPECT_EQ(button->GetOfferState(), FreeCoinButton::OFF);
    IPoint onButton(910, 600);
    EXPECT_FALSE(button->MouseDown(onButton));
}
} // namespace
