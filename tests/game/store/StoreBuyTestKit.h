/*
 * Gives buy popup tests a small store without its screen: a player, a recording render device, one
 * bookmark with a popup built from XML, and a tank screen that only writes down its messages. A
 * test calls MakeBookmark, adds contents, opens the popup and clicks its buttons, then uses
 * DeliverQueued to pass on what the popup queued. Much of the state lives in global singletons, so
 * SetUp and TearDown both clear it to keep one test from affecting the next.
 */
#pragma once

#include "Core/InputSystemImpl.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "game/data/GameDataTestKit.h"
#include "game/store/StoreBuyPopup.h"
#include "game/store/StoreField.h"
#include "game/tank/BeautyMover.h"
#include "game/tankscene/Tank.h"
#include "game/widgets/Button.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "resources/ResourceRegistry.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace StoreBuyTest
{
// The messages handed to the tank screen, in order.
inline std::vector<Message>& TankScreenMessages()
{
    // One list for the whole program, because the widget is created by the factory and a test
    // holds no pointer to it. The fixture empties it before and after each test.
    static std::vector<Message> messages;
    return messages;
}

// Takes the tank screen's place under the name "TankWidget". It keeps each message and acts on
// none, so a test sees what was sent without a tank being changed.
class RecordingTankScreen final : public GUI::Widget
{
  public:
    explicit RecordingTankScreen(const std::string& widgetName) : GUI::Widget(widgetName) {}
    void AcceptMessage(const Message& message) override { TankScreenMessages().push_back(message); }
};

// The buy popup elements of the store file, one per kind; names as the demo data uses them.
inline std::string PopupElement(const std::string& kind)
{
    // For "Fish" this gives the name StoreBuyFishPopup inside the element popupFish.
    const std::string name = "StoreBuy" + kind + "Popup";
    // Stays empty for other kinds, whose popups then have no sex buttons, rename button or name
    // box.
    std::string fish;
    if (kind == "Fish")
        fish = "<maleButton name=\"FishMale\" x=\"60\" y=\"200\"/><femaleButton name=\"FishFemale\" x=\"100\" "
               "y=\"200\"/><renameButton name=\"FishRename\" x=\"140\" y=\"200\"/>"
               "<buyNewTankPopup name=\"BuyNewTankPopup\"/><nameEditBox name=\"FishNameBox\" textId=\"Style\" "
               "limit=\"12\"/><editBoxBackground x=\"50\" y=\"190\"/>";
    return "<popup" + kind + " name=\"" + name + "\">" + fish + "<buyButton name=\"" + kind +
           "Buy\" x=\"200\" y=\"60\"/><noButton name=\"" + kind +
           "No\" x=\"300\" y=\"60\"/><xpStar textureId=\"StarXP\"/><background textureId=\"Plate\" x=\"312\" "
           "y=\"184\"/><contentBackground textureId=\"Cell\" x=\"450\" y=\"400\"/><nameText x=\"400\" y=\"500\"/>"
           "<descriptionText x=\"400\" y=\"450\"/><price x=\"500\" y=\"250\"/><experience textId=\"Style\" x=\"420\" "
           "y=\"300\"/><backgroundIconPos x=\"480\" y=\"420\"/></popup" +
           kind + ">";
}

// A game state with a player "Ada", the recording device, a "TankLayer" whose "TankWidget"
// records what it is handed, and one bookmark with its buy popup.
class StoreBuyFixture : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        // Kept so that TearDown can put it back; the recording device is a member and dies with
        // the fixture.
        _previousDevice = Render::device;
        Render::device = &device;
        // The singletons may still hold textures, messages or input from an earlier test.
        Core::ResourceRegistry::Instance().Clear();
        Core::GetMessageManager().ClearAll();
        Core::GetInputSystem().Clear();
        info->Load();
        ASSERT_TRUE(info->AddNewPlayer("Ada"));
        info->setActivePlayer("Ada");
        // Registered before the layers are loaded, because the layer file names this element and
        // the factory must know how to make it.
        WidgetFactory::Register("RecordingTankScreen",
                                [](const TiXmlElement* element) -> GUI::Widget*
                                { return new RecordingTankScreen(WidgetFactory::ElementName(element)); });
        Core::GetGUIManager().LoadLayers(dir.Write(
            "layers.xml", "<Layers><Layer name=\"TankLayer\"><Controls><RecordingTankScreen name=\"TankWidget\"/>"
                          "</Controls></Layer></Layers>"));
        // Emptied after loading, so that anything sent while the layers were built does not count.
        TankScreenMessages().clear();
        opened.clear();
        // Installs the maker that MakeBookmark fetches through GetBuyPopupMaker, so it must run
        // before any bookmark is made.
        InstallStoreBuyPopups();
    }

    void TearDown() override
    {
        // The layers go first, while the registry and the render device are still in place for
        // their widgets.
        Core::GetGUIManager().ClearLayers();
        Core::GetInputSystem().Clear();
        Core::GetMessageManager().ClearAll();
        Core::ResourceRegistry::Instance().Clear();
        TankScreenMessages().clear();
        // The pending purchase and the carried decoration are global and outlive the fixture, so
        // they are set back to their default values.
        Tank::GetPendingPurchase() = Tank::PendingPurchase();
        GetStoreCarriedDecoration() = StoreCarriedDecoration();
        // Releases the looks chosen for a new tank, which would otherwise stay in the game state.
        for (boost::shared_ptr<void>& slot : info->newTankAppearance)
            slot.reset();
        info->newBackground.reset();
        // A test may have switched developer mode on, and that changes how later popups are built.
        IGameInfo::Instance()->setGlobalBool("devMode", false);
        Render::device = _previousDevice;
        GameStateTest::TearDown();
    }

    PlayerInfo& Player() { return *info->CurrentPlayerInfo(); }

    void AddText(const std::string& id, const std::string& text)
    {
        Core::ResourceRegistry::Instance().AddText(id, TText(text));
    }

    // The bookmark of that kind with its popup built from PopupElement.
    Bookmark& MakeBookmark(const std::string& kind)
    {
        // Destroys the previous bookmark with its contents and popup, so references to them end
        // here.
        bookmark.reset(new Bookmark(kind, true));
        // Held as a member, so the element the popup is built from stays alive after this call.
        popupDocument.reset(new TiXmlDocument());
        popupDocument->Parse(PopupElement(kind).c_str());
        bookmark->buyPopup = GetBuyPopupMaker()(popupDocument->RootElement(), kind, IPoint(10, 20));
        bookmark->buyPopupName = Xml::ElemStringAttr(popupDocument->RootElement(), "name");
        return *bookmark;
    }

    // A content of the bookmark, appended to its contents.
    Bookmark::ContentButtonPtr AddContent(const StoreContent& content, int fishSpecies = -1,
                                          const boost::shared_ptr<BeautyMover>& decoration = {})
    {
        // The price element belongs to this document, which the next AddContent replaces.
        priceDocument.reset(new TiXmlDocument());
        priceDocument->Parse("<price><startPrice textId=\"Style\" x=\"0\" y=\"0\"/><endPrice textId=\"Style\" "
                             "x=\"0\" y=\"0\"/><coins/></price>");
        // The position in the list sets both name and place: the third item of a fish bookmark is
        // FishContentButton2 at x 100 + 150 * 2 = 400.
        const int n = int(bookmark->contents.size());
        boost::shared_ptr<UsualButton> button(new UsualButton(bookmark->name + "ContentButton" + std::to_string(n),
                                                              IPoint(100 + 150 * n, 300), 3.0f, "Cell", true, -1));
        Bookmark::ContentButtonPtr made(new Bookmark::ContentButton(priceDocument->RootElement(), button, content,
                                                                    decoration, 1.0f, IPoint(20, 20), 1.015f));
        // Set after construction, as the constructor takes no species; -1 stands for an item that
        // has none.
        made->fishSpeciesId = fishSpecies;
        bookmark->contents.push_back(made);
        return made;
    }

    // Needs MakeBookmark first, and the reference lasts only until the next one.
    StoreBuyPopup& Popup() { return *AsStoreBuyPopup(bookmark->buyPopup); }

    // Hands the queued messages to the bookmark, as the tank layer's handler passes them back to
    // the tank screen and the store; returns their names.
    std::vector<std::string> DeliverQueued()
    {
        std::vector<std::string> names;
        Core::MessageManagerImpl& queue = Core::GetMessageManager();
        // Runs until the queue is empty, so messages queued while others are being handled are
        // delivered in the same call.
        while (queue.HasMessages())
        {
            const Message message = queue.PopMessage();
            // The publisher, then a space and the data if there is any: a clicked male button
            // reads "FishMale up".
            names.push_back(message.getPublisher() + (message.getData().empty() ? "" : " " + message.getData()));
            // Requests to the popup layer are not handed to the bookmark; the name of the popup
            // they ask for goes into opened.
            if (message.getPublisher() != "PopupGroupLayer")
                bookmark->AcceptMessage(message);
            else
                opened.push_back(message.getVariables().getString("name"));
        }
        return names;
    }

    // Written in the same form as the names from DeliverQueued, so both can be compared with the
    // same strings.
    std::vector<std::string> TankScreenNames() const
    {
        std::vector<std::string> names;
        for (const Message& message : TankScreenMessages())
            names.push_back(message.getPublisher() + (message.getData().empty() ? "" : " " + message.getData()));
        return names;
    }

    // The popup's button clicked: its (name, "up") message.
    void Click(const boost::shared_ptr<UsualButton>& button)
    {
        // Goes straight to the bookmark, with no mouse position or hit test, so it also works
        // while the button is inactive.
        bookmark->AcceptMessage(Message(button->GetName(), "up"));
    }

    TestSupport::TempDir dir;
    TestSupport::RecordingRenderDevice device;
    std::unique_ptr<Bookmark> bookmark;
    std::unique_ptr<TiXmlDocument> popupDocument;
    std::unique_ptr<TiXmlDocument> priceDocument;
    // Names of the popups requested through PopupGroupLayer, in order. They add up over several
    // DeliverQueued calls within one test.
    std::vector<std::string> opened;

  private:
    Render::RenderDeviceInterface* _previousDevice = nullptr;
};
} // namespace StoreBuyTest
