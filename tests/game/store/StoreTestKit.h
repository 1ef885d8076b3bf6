/*
 * Builds store files as XML text and supplies a fixture that runs a real store read from them
 * inside a tank screen. The element functions nest: prices and lists go into the common block, and
 * that block goes with the bookmarks into the whole file. The fixture registers the textures and a
 * store maker in SetUp; BuildStore then writes the file, builds the screen and hands back the
 * store. Tests send it messages through the screen and read what the recording tank received.
 */
#pragma once

#include "game/screen/ScreenTestKit.h"
#include "game/widgets/Price.h"
#include "game/store/StoreField.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"

#include <string>

namespace StoreTest
{
// Store file parts: a "common" block, a bookmark, and a file around them.
inline std::string PriceElement(const std::string& name)
{
    return "<" + name +
           "><startPrice textId=\"PriceFont\" x=\"10\" y=\"60\"/><endPrice textId=\"PriceFont\" x=\"300\" y=\"400\"/>"
           "<freeStartPrice textId=\"PriceFont\" x=\"10\" y=\"60\"/><freeEndPrice textId=\"PriceFont\" x=\"300\" "
           "y=\"400\"/><coins startCoinAnimationId=\"CoinSmall\" endCoinAnimationId=\"CoinBig\"/></" +
           name + ">";
}

inline std::string ListElement(const std::string& name)
{
    // The argument names the tag only; the name attribute is "StoreList" for both lists in the
    // common block.
    return "<" + name +
           " name=\"StoreList\" activeStatesNumber=\"5\"><clippingRect x=\"100\" y=\"100\" width=\"600\" "
           "height=\"300\"/>"
           "<shift x=\"120\" y=\"0\"/><firstScrollingObjectPos x=\"150\" y=\"300\"/>"
           "<scrollLeftButton x=\"60\" y=\"250\" textureIdBase=\"Arrow\"/>"
           "<scrollRightButton x=\"760\" y=\"250\" textureIdBase=\"Arrow\"/></" +
           name + ">";
}

inline std::string CommonElement()
{
    return "<common>" + ListElement("list") + ListElement("listBackgrounds") +
           "<shiftY x=\"0\" y=\"130\"/><firstBookmarkPos x=\"40\" y=\"20\"/><bookmarksShift x=\"110\" y=\"2\"/>"
           "<bookmarkButtonShift x=\"50.5\" y=\"20\"/><iconShift x=\"3\" y=\"4\"/>"
           "<contentButton textureIdBase=\"Slot\" textureBackgroundIdBase=\"SlotBackground\" fogTextureId=\"Fog\"/>"
           "<unlockRank textId=\"PriceFont\" x=\"0\" y=\"40\"/><unlockText textId=\"StoreUnlock\"/>"
           "<lock upTextureId=\"LockUp\" downTextureId=\"LockDown\" x=\"5\" y=\"6\" rotationX=\"10\" "
           "rotationY=\"12\"/>" +
           PriceElement("price") + PriceElement("shellPrice") + PriceElement("priceBackground") +
           "<tickSizeSpline duration=\"0.5\"><key time=\"0\" value=\"0\"/><key time=\"1\" "
           "value=\"1\"/></tickSizeSpline>"
           "<tickAngleSpline><key time=\"0\" value=\"0\"/><key time=\"1\" value=\"0\"/></tickAngleSpline>"
           "</common>";
}

// The children are inserted as they are after the tab's textures. Without them the bookmark has no
// contents of its own, like Plant in FullStoreFile.
inline std::string BookmarkElement(const std::string& name, const std::string& children = std::string())
{
    return "<bookmark name=\"" + name + "\"><bookmarkTex textureId=\"Tab\"/><button textureIdBase=\"TabButton\"/>" +
           children + "</bookmark>";
}

// Three cards that differ in one respect each: Guppy is plain, Tetra needs rank 3, and Puffer has
// a shell price of 3 beside its coin price.
inline std::string FishContents()
{
    return "<contents><contentButton id=\"0\" name=\"Guppy\" price=\"100\" minRank=\"0\"/>"
           "<contentButton id=\"1\" name=\"Tetra\" price=\"250\" minRank=\"3\"/>"
           "<contentButton id=\"2\" name=\"Puffer\" price=\"550\" minRank=\"0\" shellPrice=\"3\"/></contents>";
}

inline std::string TankChildren()
{
    return "<tankIdText x=\"10\" y=\"10\" textId=\"PriceFont\"/>"
           "<textures maxUpgradedIconTextureId=\"TankBought\" notBoughtIconTextureId=\"TankNotBought\"/>";
}

// The "All" category has an empty theme, and only the WildWest one has an icon, so both forms are
// covered.
inline std::string BeautyChildren()
{
    return "<themeIconShift x=\"1\" y=\"2\"/><categories x=\"200\" y=\"500\" shift=\"60\">"
           "<category textureBase=\"Cat\" theme=\"\" tooltip=\"All\"/>"
           "<category textureBase=\"Cat\" theme=\"WildWest\" tooltip=\"West\" icon=\"WestIcon\"/>"
           "<category textureBase=\"Cat\" theme=\"FairyTale\" tooltip=\"Fairy\"/></categories>";
}

inline std::string StoreFileText(const std::string& bookmarks, const std::string& start = "Fish")
{
    return "<Store startBookmark=\"" + start +
           "\"><panel x=\"20\" y=\"30\"><rect x=\"0\" y=\"0\" width=\"900\" height=\"700\"/></panel>"
           "<leftBorder textureId=\"Border\" x=\"0\" y=\"0\"/><rightBorder textureId=\"Border\" x=\"880\" y=\"0\"/>"
           "<categoriesBack textureId=\"CatBack\" x=\"180\" y=\"480\"/><bottom textureId=\"StoreBody\" x=\"0\" "
           "y=\"0\"/>"
           "<closeButton name=\"CloseStoreButton\" textureIdBase=\"Close\" x=\"850\" y=\"600\"/>" +
           CommonElement() + bookmarks + "</Store>";
}

// Fish is the start bookmark but stands second, so the start cannot be mistaken for the first tab.
inline std::string FullStoreFile()
{
    return StoreFileText(BookmarkElement("Tank", TankChildren()) + BookmarkElement("Fish", FishContents()) +
                         BookmarkElement("Beauty", BeautyChildren()) + BookmarkElement("Plant"));
}

// A tank screen over a recording tank whose store is a real store read from the file given to
// BuildStore; the textures the file names exist (opaque) in the registry.
class StoreFixture : public ScreenTest::ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The file gives only base names; the face is appended, so "Slot" needs SlotUp, SlotOver,
        // SlotDown and SlotInactive.
        for (const char* base : {"Slot", "SlotBackground", "TabButton", "Close", "Arrow", "Cat"})
            for (const char* face : {"Up", "Over", "Down", "Inactive"})
                AddTexture(std::string(base) + face, 100, 100);
        for (const char* name : {"Tab", "Border", "CatBack", "Fog", "LockUp", "LockDown", "StarXP", "TankBought",
                                 "TankNotBought", "WestIcon", "StoreContentBackgroundButtonOK"})
            AddTexture(name, 20, 20);
        AddTexture("StoreBody", 900, 600);
        TankWidget::SetDefaultStoreMaker(
            [this]
            {
                std::unique_ptr<StoreWidget> widget(new StoreWidget("StoreWidget"));
                // The plain pointer is taken before the widget moves into the StoreScreen, because
                // the local unique_ptr is empty afterwards.
                store = widget.get();
                return std::unique_ptr<ScreenStore>(new StoreScreen(std::move(widget)));
            });
    }
    void TearDown() override
    {
        // The maker captures this fixture and is set on the class, so it has to be removed before
        // the fixture goes away.
        TankWidget::SetDefaultStoreMaker(nullptr);
        store = nullptr;
        ScreenFixture::TearDown();
    }

    StoreWidget& BuildStore(const std::string& storeFile)
    {
        // The file name has to be set before Build, during which the maker runs and the store
        // reads its file.
        IGameInfo::Instance()->setGlobalString("StoreFilename", dir.Write("Store.xml", storeFile));
        Build("");
        EXPECT_NE(store, nullptr);
        // Messages and events from building are dropped, so tests count only what they cause
        // themselves.
        tank->messages.clear();
        ScreenTest::Events().clear();
        return *store;
    }

    // Sends the request through the screen and runs no frames; a test that needs the store to move
    // on calls Frames afterwards.
    void Open(const std::string& bookmark = "Fish")
    {
        Message open("StoreLayer", "Open");
        open.getVariables().setString("bookmark", bookmark);
        screen->AcceptMessage(open);
    }

    // Store frames of dt through the tank screen.
    void Frames(float seconds, float dt = 0.01f) { Run(seconds, dt); }

    // The messages the tank saw of that name.
    int TankGot(const std::string& name) const
    {
        int n = 0;
        for (const Message& m : tank->messages)
            if (m.getPublisher() == name)
                ++n;
        return n;
    }

    // Not owned: the StoreScreen holds the widget. It is null until the maker has run and again
    // after TearDown.
    StoreWidget* store = nullptr;
};
} // namespace StoreTest
