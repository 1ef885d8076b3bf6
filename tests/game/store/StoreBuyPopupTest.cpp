/*
 * Drives a store buy popup through its states without a screen: a bookmark is made with one item,
 * the popup is opened on it, and time passes only through Update. The tests read the popup's
 * progress, timers and offsets directly, and click its buttons by handing the bookmark their
 * messages. They cover opening and closing, the warnings for missing coins and shells, and the sex
 * and name choice that only fish have.
 */
#include "StoreBuyTestKit.h"
#include "game/widgets/Price.h"
#include "game/store/StoreFishPreview.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/TextPrinter.h"

#include <set>

using namespace StoreBuyTest;

namespace
{
class StoreBuyPopupFrame : public StoreBuyFixture
{
  protected:
    // Makes a fresh bookmark and opens its popup on a single item priced 50. The earlier bookmark
    // is destroyed with its popup, so a reference from Popup() must be fetched again after each
    // call.
    Bookmark::ContentButtonPtr OpenOn(const std::string& kind, const std::string& id = "Shell")
    {
        MakeBookmark(kind);
        StoreContent content;
        content.kind = kind;
        content.id = id;
        content.price = 50;
        // Only fish get a species, number 0; other kinds keep -1.
        const Bookmark::ContentButtonPtr item = AddContent(content, kind == "Fish" ? 0 : -1);
        bookmark->buyPopup->Open(item, 0);
        return item;
    }
};
} // namespace

TEST_F(StoreBuyPopupFrame, OpensAndClosesOverFourTenthsOfASecond)
{
    OpenOn("Beauty");
    StoreBuyPopup& popup = Popup();
    EXPECT_EQ(popup.GetState(), Bookmark::POPUP_OPENING);
    // 0.39 s is just short of the 0.4 s the opening takes; the next 0.02 s carries it past the
    // end, where the eased progress stops at 1.
    popup.Update(0.39f);
    EXPECT_EQ(popup.GetState(), Bookmark::POPUP_OPENING);
    popup.Update(0.02f);
    EXPECT_EQ(popup.GetState(), Bookmark::POPUP_OPEN);
    EXPECT_FLOAT_EQ(popup.easedProgress, 1.0f);
    EXPECT_FLOAT_EQ(popup.content->previewScaleMultiplier, 1.3f);
    popup.StartClosing();
    popup.Update(0.39f);
    EXPECT_EQ(popup.GetState(), Bookmark::POPUP_CLOSING);
    popup.Update(0.02f);
    EXPECT_EQ(popup.GetState(), Bookmark::POPUP_CLOSED);
    // Closed, the content is back in the list: no offset, no enlargement, no content index.
    EXPECT_EQ(popup.contentIndex, -1);
    // The popup still holds its content after closing, although its index is already -1.
    EXPECT_FLOAT_EQ(popup.content->previewScaleMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(popup.content->previewOffset.Length(), 0.0f);
    EXPECT_FLOAT_EQ(popup.content->price->GetTransition(), 0.0f);
}

// A popup turns round where it is: requested states keep the progress between 0 and 1, and the
// state it already has changes nothing.
TEST_F(StoreBuyPopupFrame, TurnsRoundFromWhereItIs)
{
    OpenOn("Plant", "Seaweed");
    StoreBuyPopup& popup = Popup();
    // 0.12 s of the 0.4 s is a progress of 0.3.
    popup.Update(0.12f);
    EXPECT_NEAR(popup.progress, 0.3f, 1e-5f);
    popup.SetState(Bookmark::POPUP_CLOSING);
    EXPECT_NEAR(popup.progress, 0.3f, 1e-5f);
    // Written directly, so that the next turn starts from a value other than 0.3.
    popup.progress = 0.6f;
    popup.SetState(Bookmark::POPUP_OPENING);
    EXPECT_NEAR(popup.progress, 0.6f, 1e-5f);
    popup.SetState(Bookmark::POPUP_OPENING);
    EXPECT_NEAR(popup.progress, 0.6f, 1e-5f);
    // Reopened while closing, through Open as the bookmark does it.
    popup.StartClosing();
    popup.Update(0.08f);
    // Read after part of the closing has run, so the check below shows that Open neither restarts
    // at 0 nor jumps to the end.
    const float before = popup.progress;
    bookmark->buyPopup->Open(bookmark->contents[0], 0);
    EXPECT_EQ(popup.GetState(), Bookmark::POPUP_OPENING);
    EXPECT_NEAR(popup.progress, before, 1e-5f);
}

TEST_F(StoreBuyPopupFrame, MissingCoinsWarnFirstThenMissingShells)
{
    OpenOn("Beauty");
    StoreBuyPopup& popup = Popup();
    // Both warnings are due at once. The shells timer stands still until the coins timer has run
    // out.
    popup.noMoneyTimer = 1.0f;
    popup.noShellsTimer = 1.0f;
    popup.Update(0.5f);
    // The timer falls by 0.75 a second, so 0.5 s takes off 0.375 and a full warning lasts about
    // 1.33 s.
    EXPECT_NEAR(popup.noMoneyTimer, 1.0f - 0.375f, 1e-5f);
    EXPECT_FLOAT_EQ(popup.noShellsTimer, 1.0f);
    // Half-way the warning is at its strongest and the price fades out.
    popup.noMoneyTimer = 0.5f;
    // A zero step works out the warning values again without moving the timers.
    popup.Update(0.0f);
    EXPECT_FLOAT_EQ(popup.warningValue, 1.0f);
    EXPECT_FLOAT_EQ(popup.warningFade, 0.0f);
    // 0.5 - 0.75 = -0.25 ends the coins warning, so the next 0.1 s goes to the shells timer and
    // takes off 0.075.
    popup.Update(1.0f);
    EXPECT_LE(popup.noMoneyTimer, 0.0f);
    popup.Update(0.1f);
    EXPECT_NEAR(popup.noShellsTimer, 1.0f - 0.075f, 1e-5f);
    popup.noShellsTimer = 0.0f;
    popup.Update(0.1f);
    // With neither timer running the price is back at full strength.
    EXPECT_FLOAT_EQ(popup.warningFade, 1.0f);
}

TEST_F(StoreBuyPopupFrame, SeahorseIsLiftedTwentyLess)
{
    const Bookmark::ContentButtonPtr item = OpenOn("Fish", "0");
    // A full second completes the opening, so the offset has reached its final place.
    Popup().Update(1.0f);
    const float other = item->previewOffset.y;
    // Only the kind changes before the zero step, so the difference of 20 comes from it alone.
    item->fishKind = "seahorse";
    Popup().Update(0.0f);
    EXPECT_FLOAT_EQ(item->previewOffset.y - other, 20.0f);
    EXPECT_FLOAT_EQ(item->previewOffset.z, -400.0f);
}

TEST_F(StoreBuyPopupFrame, FishPopupOpensWithOneSexAndANameLeftFromThePool)
{
    AddText("FishNameMale1", "Bubbles");
    AddText("FishNameMale2", "Finn");
    AddText("FishNameFemale1", "Pearl");
    // The popup draws from FishNameMale1 up to this number, so the counts must match the texts
    // added above.
    info->setGlobalInt("NumberOfMaleFishNames", 2);
    info->setGlobalInt("NumberOfFemaleFishNames", 1);
    // Either sex may come up on opening, so it is repeated and the checks hold for both.
    for (int i = 0; i < 6; ++i)
    {
        OpenOn("Fish", "0");
        StoreBuyPopup& popup = Popup();
        EXPECT_NE(popup.maleButton->IsInactive(), popup.femaleButton->IsInactive());
        // The button of the chosen sex is the inactive one.
        EXPECT_EQ(popup.maleButton->IsInactive(), popup.sex == "Male");
        EXPECT_FALSE(popup.nameEditBox->GetText().empty());
    }
    // Each male name once, in some order, then nothing is left until the pool is filled again.
    StoreBuyPopup& popup = Popup();
    popup.sex = "Male";
    // Opening has already drawn a name; emptying the pool makes the next draw fill it again with
    // both names.
    popup.namePool.clear();
    std::set<std::string> names{popup.GetRandomFishName(), popup.GetRandomFishName()};
    EXPECT_EQ(names, (std::set<std::string>{"Bubbles", "Finn"}));
    info->setGlobalInt("NumberOfMaleFishNames", 0);
    EXPECT_EQ(popup.GetRandomFishName(), "");
    // Choosing a sex draws from that sex's list.
    Click(popup.femaleButton);
    EXPECT_EQ(popup.sex, "Female");
    // The only female name, so the draw has one possible result.
    EXPECT_EQ(popup.nameEditBox->GetText(), "Pearl");
    EXPECT_TRUE(popup.femaleButton->IsInactive());
    EXPECT_FALSE(popup.maleButton->IsInactive());
}

TEST_F(StoreBuyPopupFrame, DeveloperModeCountsTheNamesUpToTheFirstGap)
{
    // Must be set before MakeBookmark, because the names are counted while the popup is built.
    info->setGlobalBool("devMode", true);
    for (const char* id : {"FishNameMale1", "FishNameMale2", "FishNameMale3", "FishNameMale5"})
        AddText(id, id);
    MakeBookmark("Fish");
    // The default of -1 tells a count of 0 that was stored from one that was never set.
    EXPECT_EQ(info->getGlobalInt("NumberOfMaleFishNames", -1), 3);
    EXPECT_EQ(info->getGlobalInt("NumberOfFemaleFishNames", -1), 0);
}

TEST_F(StoreBuyPopupFrame, TextsAndExperienceFollowTheKind)
{
    AddText("DecorationName_Cactus", "Cactus");
    AddText("NameBackground_Reef", "Reef");
    OpenOn("Beauty", "Cactus");
    // Both items cost 50, so the 7 here and the 40 below come from the kind. The name's text id
    // also depends on it: DecorationName_ or NameBackground_ before the item's id.
    EXPECT_EQ(Popup().experienceLabel->text, " 7");
    EXPECT_EQ(Popup().nameText.ToString(), "Cactus");
    OpenOn("Background", "Reef");
    EXPECT_EQ(Popup().experienceLabel->text, " 40");
    EXPECT_EQ(Popup().nameText.ToString(), "Reef");
    // A popup element without "smile" has no smile picture.
    EXPECT_EQ(Popup().smileTexture, nullptr);
}

TEST_F(StoreBuyPopupFrame, OnlyFishPopupsRouteTheSexAndRenameButtons)
{
    OpenOn("Beauty");
    // The buy and no buttons alone; a fish popup adds male, female and rename, which makes five.
    // The pointers to those three stay empty for other kinds.
    EXPECT_EQ(Popup().Children().size(), 2u);
    EXPECT_FALSE(Popup().maleButton);
    OpenOn("Fish", "0");
    EXPECT_EQ(Popup().Children().size(), 5u);
}
