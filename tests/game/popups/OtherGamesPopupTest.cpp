#include "PopupsTestKit.h"
#include "game/data/PlayerInfo.h"
#include "game/popups/OtherGamesPopupWidget.h"
#include "game/tank/BeautyMover.h"

#include <rapidxml.hpp>

#include <cstring>

namespace
{
const char* POPUPS = R"(<Popups>
  <OtherGamesPopup>
    <background textureId="Back"/>
    <button name="Try" textureBase="Btn" x="100" y="40"/>
    <button name="Cancel" textureBase="Btn" x="300" y="40"/>
    <offer_expires x="200" y="100"/>
    <banner x="20" y="120"/>
  </OtherGamesPopup>
  <FreeItemPopup>
    <background textureId="Back"/>
    <button name="Try" textureBase="Btn" x="100" y="40"/>
    <button name="Cancel" textureBase="Btn" x="300" y="40"/>
    <banner x="20" y="120"/>
    <itemPos x="300" y="200"/>
    <item_text_pos x="300" y="110"/>
    <xp_pos x="250" y="80"/>
    <smile_pos x="350" y="80"/>
  </FreeItemPopup>
</Popups>)";

// A decoration 270 pixels tall and one wide but low.
const char* DECORATIONS = "<Decorations>"
                          "<Decor_Tall t='beauty' price='100' minRank='0'><baseTex texId='TallPicture'/>"
                          "<States><State t='idle'><item t='static' texId='TallPicture'/></State></States>"
                          "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Tall>"
                          "<Decor_Wide t='beauty' price='50' minRank='0'><baseTex texId='WidePicture'/>"
                          "<States><State t='idle'><item t='static' texId='WidePicture'/></State></States>"
                          "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Wide>"
                          "</Decorations>";

// Banners "a", "b" and "d" have links; "img" is a picture only and "c" has no link.
const char* SETTINGS = R"(<Settings>
  <outer_link id="a" textureId="BannerA"/>
  <outer_link id="img" textureId="BannerI"/>
  <outer_link id="b"/>
  <outer_link id="c" textureId="BannerC"/>
  <outer_link id="d" textureId="BannerD"/>
</Settings>)";

class OtherGamesPopupTest : public PopupsTest::TankFixture
{
  protected:
    void SetUp() override
    {
        TankFixture::SetUp();
        for (const char* name : {"Back", "BtnUp", "BtnOver", "BtnDown", "BannerA", "BannerD"})
            AddTexture(name, 40, 40);
        folder.Write("EmptyPlayerInfo.xml", "<root><Player/></root>");
        info->SetDataFolder(folder.Path() + "/");
        info->AddNewPlayer("Ann");
        info->setActivePlayer("Ann");
        info->links = {{"a", "https://example.org/a"},
                       {"img", "image"},
                       {"b", "http://example.org/b"},
                       {"d", "file:///etc/passwd"}};
        info->setGlobalString("PopupsFilename", folder.Write("DEzeDuzari.xml", POPUPS));
        OtherGamesPopupWidget::SetSettingsPath(folder.Write("vorsk_settings.xml", SETTINGS));
        OtherGamesPopupWidget::SetLinkOpener(
            [this](const std::string& url)
            {
                opened.push_back(url);
                return true;
            });
        widget.reset(new OtherGamesPopupWidget("OtherGamesPopupWidget", Parse("<OtherGamesPopupWidget/>")));
        tank.clear();
    }
    void TearDown() override
    {
        widget.reset();
        OtherGamesPopupWidget::SetLinkOpener(nullptr);
        OtherGamesPopupWidget::SetTimeLeftSource(nullptr);
        OtherGamesPopupWidget::SetSettingsPath("../screenbranding/advertisement/vorsk_settings.xml");
        TankFixture::TearDown();
    }

    void Open(const std::string& link)
    {
        Message init("OtherGamesPopupWidget", "Init");
        init.getVariables().setString("name", "OtherGamesPopup");
        init.getVariables().setString("callingLayerName", "TankLayer");
        init.getVariables().setString("callingWidgetName", "TankWidget");
        init.getVariables().setString("link", link);
        widget->AcceptMessage(init);
        widget->Update(1.0f);
    }

    // The banner a slide leads to, after it has run.
    std::string SlideTo(const std::string& button)
    {
        widget->AcceptMessage(Message("OtherGamesPopup" + button, "up"));
        const std::string next = widget->GetNextLink();
        widget->Update(0.6f);
        return next;
    }

    std::unique_ptr<OtherGamesPopupWidget> widget;
    std::vector<std::string> opened;
};

// The store's free decoration: the popup shows it, and gives it once a banner's game was tried.
class FreeItemPopupTest : public OtherGamesPopupTest
{
  protected:
    void SetUp() override
    {
        OtherGamesPopupTest::SetUp();
        AddTexture("TallPicture", 100, 270);
        AddTexture("WidePicture", 400, 60);
        _buffer.assign(DECORATIONS, DECORATIONS + std::strlen(DECORATIONS) + 1);
        _document.parse<0>(_buffer.data());
        info->decorationsRoot = _document.first_node();
        for (const char* name : {"Decor_Tall", "Decor_Wide"})
        {
            DecorationDescription description;
            description.name = name;
            description.type = "beauty";
            description.theme = "reef";
            info->decorationDescriptions.push_back(description);
        }
        freeItem.reset(new OtherGamesPopupWidget("FreeItemPopupWidget", Parse("<OtherGamesPopupWidget/>")));
        tank.clear();
    }
    void TearDown() override
    {
        freeItem.reset();
        OtherGamesPopupTest::TearDown();
    }

    void OpenFree(const std::string& decoration)
    {
        Message init("FreeItemPopupWidget", "Init");
        init.getVariables().setString("name", "FreeItemPopup");
        init.getVariables().setString("callingLayerName", "TankLayer");
        init.getVariables().setString("callingWidgetName", "TankWidget");
        init.getVariables().setString("item_name", decoration);
        init.getVariables().setString("item_type", "beauty");
        init.getVariables().setString("link", "a");
        freeItem->AcceptMessage(init);
        freeItem->Update(1.0f);
    }

    std::vector<std::string> TankNames()
    {
        std::vector<std::string> names;
        for (const Message& m : tank)
            names.push_back(m.getPublisher() + (m.getData().empty() ? "" : " " + m.getData()));
        return names;
    }

    std::unique_ptr<OtherGamesPopupWidget> freeItem;

  private:
    std::vector<char> _buffer;
    rapidxml::xml_document<char> _document;
};

TEST_F(OtherGamesPopupTest, OnlyBannersWithALinkAreShownAndTheCarouselWraps)
{
    Open("a");
    ASSERT_TRUE(widget->IsShown());
    std::vector<std::string> ids;
    for (const auto& banner : widget->GetBanners())
        ids.push_back(banner->id);
    EXPECT_EQ(std::vector<std::string>({"a", "b", "d"}), ids);
    EXPECT_EQ("a", widget->GetCurrentBanner().id);
    EXPECT_EQ(FPoint(20.0f, 120.0f), widget->GetCurrentBanner().position);
    EXPECT_EQ("d", SlideTo("FreeLeft"));
    EXPECT_EQ("d", widget->GetCurrentBanner().id);
    EXPECT_EQ("a", SlideTo("FreeRight"));
    EXPECT_EQ("b", SlideTo("FreeRight"));
    // A click during a slide is ignored.
    widget->AcceptMessage(Message("OtherGamesPopupFreeRight", "up"));
    widget->AcceptMessage(Message("OtherGamesPopupFreeLeft", "up"));
    EXPECT_EQ("d", widget->GetNextLink());
    widget->Update(0.6f);
    // A link that names no banner: left goes to the last, right to the first.
    widget->AcceptMessage(Message("OtherGamesPopupOk", "up"));
    widget->AcceptMessage(Message("OtherGamesPopupCancel", "up"));
    ASSERT_FALSE(widget->IsShown());
    Open("none");
    EXPECT_EQ("d", SlideTo("FreeLeft"));
    widget->AcceptMessage(Message("OtherGamesPopupCancel", "up"));
    Open("none");
    EXPECT_EQ("a", SlideTo("FreeRight"));
}

TEST_F(OtherGamesPopupTest, TryOpensTheWebLinkClosesHalfASecondLaterAndHidingPaysOnce)
{
    Open("a");
    widget->AcceptMessage(Message("OtherGamesPopupTry", "up"));
    EXPECT_EQ(std::vector<std::string>({"https://example.org/a"}), opened);
    EXPECT_TRUE(widget->IsTried());
    EXPECT_FLOAT_EQ(0.5f, widget->GetCloseTimer());
    ASSERT_FALSE(tank.empty());
    EXPECT_TRUE(tank.front().is("DeactivateFreeCoinButton"));
    widget->Update(0.3f);
    EXPECT_TRUE(widget->IsShown());
    tank.clear();
    widget->Update(0.3f);
    EXPECT_FALSE(widget->IsShown());
    ASSERT_EQ(1u, tank.size());
    EXPECT_TRUE(tank[0].is("Close", "OtherGamesPopup"));
    EXPECT_EQ("Cancle", tank[0].getVariables().getString("result"));
    // The timer is off now: later updates close nothing again.
    widget->Update(0.3f);
    EXPECT_EQ(1u, tank.size());
    tank.clear();
    // The offer's time is this player's play time, not the whole game's (other players' too).
    info->GetCurrentPlayer()->totalPlayerTime = 300.0f;
    info->totalGameTime = 5000.0f;
    widget->AcceptMessage(Message("OnHideFreeItemWidget"));
    ASSERT_EQ(2u, tank.size());
    EXPECT_TRUE(tank[0].is("HideFreeCoinButton"));
    EXPECT_TRUE(tank[1].is("AddTankCoins"));
    EXPECT_EQ(2000, tank[1].getIntegerParam());
    EXPECT_FLOAT_EQ(300.0f + 1200.0f + 1.0f, info->GetCurrentPlayer()->getFloat("a", 0.0f));
    tank.clear();
    widget->AcceptMessage(Message("OnHideFreeItemWidget"));
    EXPECT_TRUE(tank.empty());
}

TEST_F(OtherGamesPopupTest, ALinkThatIsNoWebAddressIsNeverRunAndTheDesktopOpenerRefusesIt)
{
    // The project's own opener, not the recorder: a file address is refused without a shell.
    OtherGamesPopupWidget::SetLinkOpener(nullptr);
    Open("a");
    SlideTo("FreeLeft");
    ASSERT_EQ("d", widget->GetCurrentBanner().id);
    TestSupport::LogCapture log;
    widget->AcceptMessage(Message("OtherGamesPopupTry", "up"));
    EXPECT_TRUE(log.Contains("the link \"d\" was not opened"));
    // A banner without a link in the table is not offered at all; untried, hiding pays nothing.
    widget->AcceptMessage(Message("OtherGamesPopupCancel", "up"));
    Open("a");
    tank.clear();
    widget->AcceptMessage(Message("OnHideFreeItemWidget"));
    EXPECT_TRUE(tank.empty());
    EXPECT_FLOAT_EQ(0.0f, info->GetCurrentPlayer()->getFloat("a", 0.0f));
}

TEST_F(OtherGamesPopupTest, TheCountdownNamesOnlyTheUnitsItNeeds)
{
    Open("a");
    struct Case
    {
        int seconds;
        const char* text;
    };
    // The text ids are missing here, so the prefix and the unit words are empty.
    for (const Case c :
         {Case{3725, "1  02  05 "}, Case{45, "45 "}, Case{59, "59 "}, Case{3600, "1  00  00 "}, Case{61, "1  01 "}})
    {
        widget->BuildCountdown(c.seconds);
        EXPECT_EQ(c.text, widget->GetCountdownText()) << c.seconds;
    }
    widget->BuildCountdown(-5);
    EXPECT_EQ("1  01 ", widget->GetCountdownText());
}
// A build without the maker's branding folder: the popup opens with its page and no banner, and
// only an information line says why; a damaged file is an error.
TEST_F(OtherGamesPopupTest, AMissingSettingsFileMeansNoBannersButADamagedOneIsAnError)
{
    struct Case
    {
        bool present;
        bool error;
    };
    for (const Case c : {Case{false, false}, Case{true, true}})
    {
        OtherGamesPopupWidget::SetSettingsPath(c.present ? folder.Write("damaged.xml", "<Settings><outer_link")
                                                         : folder.Path() + "/absent/vorsk_settings.xml");
        TestSupport::LogCapture log;
        Open("a");
        EXPECT_TRUE(widget->IsShown());
        EXPECT_TRUE(widget->GetBanners().empty());
        EXPECT_TRUE(widget->GetCurrentBanner().id.empty());
        EXPECT_EQ(c.error, log.Contains("Other games:", Log::LEVEL_ERROR)) << log.All();
        EXPECT_EQ(!c.present, log.Contains("Other games: no settings file", Log::LEVEL_INFO)) << log.All();
        // Try on the empty carousel opens nothing and leaves the popup open.
        widget->AcceptMessage(Message("OtherGamesPopupTry", "up"));
        EXPECT_TRUE(opened.empty());
        widget->AcceptMessage(Message("OtherGamesPopupCancel", "up"));
    }
}
} // namespace

// During a slide both banners are cut to the window beside the arrows. The window goes through
// the matrix already moved to the page, so it is given in page coordinates: the banner's x less
// 3, 400 by 200, wherever the page stands.
TEST_F(OtherGamesPopupTest, TheSlidingBannersAreClippedToTheWindowOfThePage)
{
    Open("a");
    widget->AcceptMessage(Message("OtherGamesPopupFreeLeft", "up"));
    ASSERT_EQ("d", widget->GetNextLink());
    widget->Update(0.01f);
    device.ClearRecord();
    widget->Draw();
    ASSERT_GT(widget->GetTopPopup()->GetPosition().x, 0.0f);
    std::vector<std::string> clips;
    for (const auto& call : device.Calls())
        if (call.name == "PushClipRect")
            clips.push_back(call.args.at(0));
    EXPECT_EQ(std::vector<std::string>({TestSupport::RecordingRenderDevice::Arg(IRect(17, 0, 400, 200))}), clips);
    // With no slide running nothing is clipped.
    widget->Update(0.6f);
    device.ClearRecord();
    widget->Draw();
    for (const auto& call : device.Calls())
        EXPECT_NE("PushClipRect", call.name);
}

// Above 135 pixels the decoration is scaled to 135 pixels tall, its width not limited, and
// "itemPos" stays the picture's centre.
TEST_F(FreeItemPopupTest, ATallDecorationIsShownAt135PixelsAndAWideLowOneAtItsSize)
{
    struct Case
    {
        const char* decoration;
        float scale;
        FPoint point;
    };
    for (const Case c : {Case{"Decor_Tall", 0.5f, FPoint(300.0f - 25.0f, 200.0f - 67.5f)},
                         Case{"Decor_Wide", 1.0f, FPoint(300.0f - 200.0f, 200.0f - 30.0f)}})
    {
        SCOPED_TRACE(c.decoration);
        OpenFree(c.decoration);
        ASSERT_TRUE(freeItem->HasFreeItem());
        EXPECT_FLOAT_EQ(c.scale, freeItem->GetItemScale());
        EXPECT_FLOAT_EQ(c.point.x, freeItem->GetItemPoint().x);
        EXPECT_FLOAT_EQ(c.point.y, freeItem->GetItemPoint().y);
        freeItem->AcceptMessage(Message("FreeItemPopupCancel", "up"));
        freeItem->AcceptMessage(Message("OnHideFreeItemWidget"));
    }
}

// Tried: the tank gets the decoration shown, under its own unique id (no profile number is used
// up for it), design mode opens, and the player keeps that this gift and this banner were taken.
TEST_F(FreeItemPopupTest, ATriedOfferGivesTheDecorationShownUnderItsOwnIdOnce)
{
    const int counterBefore = info->NextUniqueId();
    OpenFree("Decor_Tall");
    ASSERT_TRUE(freeItem->HasFreeItem());
    const int shown = freeItem->GetFreeItem()->GetUniqueId();
    freeItem->AcceptMessage(Message("FreeItemPopupTry", "up"));
    EXPECT_EQ(std::vector<std::string>({"https://example.org/a"}), opened);
    ASSERT_TRUE(freeItem->IsTried());
    tank.clear();
    freeItem->AcceptMessage(Message("OnHideFreeItemWidget"));
    EXPECT_EQ(TankNames(), (std::vector<std::string>{"ActivateCursorMode", "AddFreeItem", "designMode up"}));
    ASSERT_EQ(3u, tank.size());
    const VariableSet& add = tank[1].getVariables();
    EXPECT_EQ("Decor_Tall", add.getString("item_name"));
    EXPECT_EQ("beauty", add.getString("item_type"));
    EXPECT_EQ(shown, add.getInt("item_unique"));
    EXPECT_EQ(counterBefore + 1, info->NextUniqueId());
    PlayerInfo* player = info->CurrentPlayerInfo();
    EXPECT_TRUE(player->getBool("FreeItemIsGet" + std::string("Decor_Tall"), false));
    EXPECT_TRUE(player->getBool("a", false));
    ASSERT_EQ(1u, player->buyingInfo.count("Decor_Tall"));
    EXPECT_EQ(1, player->buyingInfo.at("Decor_Tall").count);
    EXPECT_FALSE(freeItem->HasFreeItem());
    // Hidden again, the offer is settled already: nothing more is given.
    tank.clear();
    freeItem->AcceptMessage(Message("OnHideFreeItemWidget"));
    EXPECT_TRUE(tank.empty());
}

// Untried, hiding sends the player back to the store's previous bookmark and gives nothing.
TEST_F(FreeItemPopupTest, AnUntriedOfferReopensTheStoreAndGivesNothing)
{
    OpenFree("Decor_Wide");
    freeItem->AcceptMessage(Message("FreeItemPopupCancel", "up"));
    tank.clear();
    freeItem->AcceptMessage(Message("OnHideFreeItemWidget"));
    ASSERT_EQ(TankNames(), (std::vector<std::string>{"StoreLayer Open"}));
    EXPECT_EQ("Previous", tank[0].getVariables().getString("bookmark"));
    EXPECT_FALSE(freeItem->HasFreeItem());
    EXPECT_FALSE(info->CurrentPlayerInfo()->getBool("FreeItemIsGet" + std::string("Decor_Wide"), false));
    EXPECT_EQ(0u, info->CurrentPlayerInfo()->buyingInfo.count("Decor_Wide"));
}
