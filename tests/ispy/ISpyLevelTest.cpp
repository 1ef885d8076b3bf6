#include "Core/DiskAccess.h"
#include "Core/Message.h"
#include "ISpyTestKit.h"
#include "game/data/RapidXmlDocument.h"
#include "ispy/ISpyFishFlocks.h"
#include "ispy/ISpyItemMemory.h"
#include "ispy/ISpyLabels.h"
#include "ispy/ISpyPlayKit.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace
{
using ISpyTest::Item;

class LevelListTest : public ISpyTest::Fixture
{
  protected:
    ISpyLevelList Read(const std::string& xml)
    {
        dir.Write("Levels.xml", xml);
        Xml::RapidXmlDocument document("Levels.xml");
        ISpyLevelList list;
        list.Read(document.Root());
        return list;
    }
};

TEST_F(LevelListTest, LevelsVariantsAndTheirChoice)
{
    ISpyLevelList list = Read("<Levels><LevelMap>"
                              "<level id=\"b\" path=\"p/b.xml\" soundFile=\"s\" count=\"x\" water=\"False\"/>"
                              "<level id=\"a\" path=\"p/a.xml\" soundFile=\"s\" water=\"false\" needComplex=\"1\"/>"
                              "<level id=\"b\" path=\"p/b2.xml\" soundFile=\"s2\" bonus=\"true\"/>"
                              "</LevelMap><LevelVariant>"
                              "<Level id=\"one\" first=\"b\" second=\"a\" goldrush=\"g\"/>"
                              "<Level id=\"two\" first=\"a\"/>"
                              "<Level id=\"one\" first=\"zzz\"/>"
                              "</LevelVariant></Levels>");
    // A later element overwrites the record field by field and both keep their ordinal.
    ASSERT_EQ(2u, list.levels.size());
    EXPECT_EQ("p/b2.xml", list.levels["b"].path);
    EXPECT_EQ(20, list.levels["b"].count);
    EXPECT_TRUE(list.levels["b"].bonus);
    EXPECT_EQ(3u, list.ordinals.size());
    EXPECT_EQ(2, list.OrdinalOf("b"));
    // Only the exact "false" means no water.
    EXPECT_TRUE(list.HasWater("b"));
    EXPECT_FALSE(list.HasWater("a"));
    EXPECT_EQ(std::vector<std::string>{"p/a.xml"}, list.needComplex);

    // Even passes play "first", odd ones "second"; gold rush its own level; the first record of a
    // name stays.
    EXPECT_EQ("b", list.LevelIdOf("one", 0, 2));
    EXPECT_EQ("a", list.LevelIdOf("one", 0, 3));
    EXPECT_EQ("g", list.LevelIdOf("one", 2, 0));
    EXPECT_EQ(1, list.variants["two"].variantCount);
    // A variant without "second" or "goldrush" gives no id, which starts the smallest level.
    EXPECT_EQ("", list.LevelIdOf("two", 0, 1));
    EXPECT_EQ("", list.LevelIdOf("two", 2, 0));
    EXPECT_EQ("a", list.Find("")->id);
    EXPECT_EQ("a", list.Find("nowhere")->id);
    // An unknown name gets an empty variant.
    EXPECT_EQ("", list.LevelIdOf("unknown", 0, 0));
    EXPECT_TRUE(list.variants.count("unknown"));

    // Designer stepping wraps once.
    EXPECT_EQ(2, list.WrapOrdinal(-1));
    EXPECT_EQ(0, list.WrapOrdinal(3));
    EXPECT_EQ(1, list.WrapOrdinal(1));
}

TEST_F(LevelListTest, PurchaseListsInFileOrder)
{
    dir.Write("p.xml", "<r><Level level=\"2\" id=\"a\"><item id=\"x\"/><item id=\"y\"/></Level>"
                       "<Other/><Level level=\"bad\" id=\"b\"/></r>");
    Xml::RapidXmlDocument document("p.xml");
    std::vector<ISpyPlayRecord> records = ReadPurchaseLists(document.Root());
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(2, records[0].level);
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), records[0].itemIds);
    EXPECT_EQ(0, records[1].level);
    EXPECT_EQ("b", records[1].id);
}

// The shuffle of the items to find: element i swaps with rand() mod (i + 1), i = 1 .. n - 1.
TEST_F(LevelListTest, TheShuffleOfTheItemsToFind)
{
    ISpyItemList items;
    for (int i = 0; i < 6; ++i)
    {
        ISpyItemPtr item(new ISpyItem(DisplayObject2DPtr(), nullptr, 1));
        item->id = std::to_string(i);
        items.push_back(item);
    }
    Platform::SeedRandom(1);
    std::vector<int> expected = {0, 1, 2, 3, 4, 5};
    for (size_t i = 1; i < expected.size(); ++i)
        std::swap(expected[i], expected[Platform::Random() % (i + 1)]);
    Platform::SeedRandom(1);
    ISpyField::ShuffleItems(items);
    std::vector<int> got;
    for (const ISpyItemPtr& item : items)
        got.push_back(std::stoi(item->id));
    EXPECT_EQ(expected, got);
    // Seed 1 gives 41, 18467, 6334, 26500, 19169: the order is pinned.
    EXPECT_EQ((std::vector<int>{4, 1, 3, 2, 0, 5}), got);
}

class LoadTest : public ISpyTest::Fixture
{
  protected:
    std::vector<Item> SixItems()
    {
        return {{"i1", "Anchor", "", 100, 500},  {"i2", "Bottle", "", 200, 500},  {"i3", "Key", "", 300, 500},
                {"i4", "Compass", "", 400, 500}, {"i5", "Lantern", "", 500, 500}, {"i6", "Hook", "", 600, 500}};
    }
};

TEST_F(LoadTest, LoadsTheLevelAndChoosesTheItemsToFind)
{
    SetParameters(4);
    ISpyLevelRecord record = WriteLevel("reef", SixItems());
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    EXPECT_EQ(7u, scene->sceneObjects.size());
    EXPECT_EQ(6u, scene->findables.size());
    EXPECT_EQ(1u, scene->others.size());
    // Four of the six are to be found; the panel shows them, nothing waits.
    EXPECT_EQ(4u, scene->toFind.size());
    EXPECT_EQ(4, scene->toFindCount);
    EXPECT_EQ(4u, scene->panel.size());
    EXPECT_TRUE(scene->waiting.empty());
    EXPECT_FALSE(scene->levelOver);
    EXPECT_NEAR(1.0f / 7.0f, scene->complexity["i1"], 1e-6);
    for (const ISpyItemPtr& item : scene->toFind)
    {
        EXPECT_EQ(10, item->money);
        ASSERT_EQ(1u, item->pointsInTexture.size());
        EXPECT_EQ(IPoint(20, 20), item->pointsInTexture[0]);
        // Each item shown is counted in the player's memory of the level.
        EXPECT_EQ(1, scene->itemMemory.GetItemCount(item->id));
    }
    // A second load replaces the scene.
    ASSERT_TRUE(scene->LoadLevel(&record, 0, true));
    EXPECT_EQ(7u, scene->sceneObjects.size());
}

// A level without its complexity file is refused with a log line naming the file, instead of an
// empty scene that silently never starts.
TEST_F(LoadTest, ALevelWithoutItsComplexityFileIsRefusedWithALogLine)
{
    SetParameters(4);
    ISpyLevelRecord record = WriteLevel("reef", SixItems(), false);
    ISpyFieldPtr scene = MakeField();
    TestSupport::LogCapture log;
    EXPECT_FALSE(scene->LoadLevel(&record, 0, false));
    EXPECT_TRUE(
        log.Contains("ISpy/Levels/complex/reef_complex.xml cannot be read; the level is not loaded", Log::LEVEL_ERROR));
    EXPECT_TRUE(scene->sceneObjects.empty());
    EXPECT_EQ(0, scene->toFindCount);

    ISpyLevelRecord missing;
    missing.id = "gone";
    missing.path = "ISpy/Levels/gone.xml";
    EXPECT_FALSE(scene->LoadLevel(&missing, 0, false));
    EXPECT_TRUE(log.Contains("the level file ISpy/Levels/gone.xml cannot be read", Log::LEVEL_ERROR));
}

// The item memory's file name is made of the player's unique name from the saved game: a name
// that would lead out of the user folder is cleaned first.
TEST_F(LoadTest, TheItemMemoryPathOfAProfileNameIsCleaned)
{
    EXPECT_EQ("/u/levels/UN-3_7.dat", ISpyItemMemoryPath("/u/", "UN-3", "7"));
    const std::string path = ISpyItemMemoryPath("/u/", "../../etc/x", "../7");
    EXPECT_EQ(0u, path.find("/u/levels/"));
    EXPECT_EQ(std::string::npos, path.find(".."));
    EXPECT_EQ(std::string::npos, path.substr(std::string("/u/levels/").size()).find('/'));

    info->setLocalString("uniqueName", "../../evil");
    SetParameters(4);
    ISpyLevelRecord record = WriteLevel("reef", SixItems());
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    const std::string memory = scene->itemMemory.GetPath();
    EXPECT_EQ(0u, memory.find(dir.Path() + "/user/levels/"));
    EXPECT_EQ(std::string::npos, memory.find(".."));
}

TEST_F(LoadTest, GroupsNumeralsAndTheTwoMemberGroup)
{
    SetParameters(3);
    std::vector<Item> items = SixItems();
    items[4].group = "pair";
    items[5].group = "pair";
    ISpyLevelRecord record =
        WriteLevel("reef", items, true,
                   "<Group name=\"pair\"><numeral value=\"A\" value2=\"one\"/><numeral value=\"B\"/></Group>");
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), scene->groupNumerals[0]["pair"]);
    EXPECT_EQ((std::vector<std::string>{"one", ""}), scene->groupNumerals[1]["pair"]);
    // Never offered before: the first member stays as an ordinary item named by the first
    // numeral; the second leaves the scene; the group is counted in the memory.
    EXPECT_TRUE(scene->groups.empty());
    EXPECT_EQ(6u, scene->sceneObjects.size());
    auto kept = std::find_if(scene->findables.begin(), scene->findables.end(),
                             [](const ISpyItemPtr& item) { return item->id == "i5"; });
    ASSERT_NE(kept, scene->findables.end());
    EXPECT_FALSE((*kept)->hasGroup);
    EXPECT_EQ("one", (*kept)->name);
    EXPECT_EQ(1, scene->itemMemory.GetGroupCount("pair"));
}

TEST_F(LoadTest, AGroupOfThreeIsOneThingWithItsNumeral)
{
    SetParameters(3);
    std::vector<Item> items = SixItems();
    for (int i = 3; i < 6; ++i)
        items[i].group = "bells";
    ISpyLevelRecord record =
        WriteLevel("reef", items, true,
                   "<Group name=\"bells\"><numeral value=\"1\" value2=\"1\"/><numeral value=\"2\" value2=\"2\"/>"
                   "<numeral value=\"3\" value2=\"3 bells\"/></Group>");
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    ASSERT_EQ(1u, scene->groups.size());
    EXPECT_EQ(3u, scene->groups["bells"].size());
    // Three things: two single items and the group.
    EXPECT_EQ(3, scene->toFindCount);
    EXPECT_EQ(5u, scene->toFind.size());
    ISpyItemPtr member = scene->groups["bells"][0];
    EXPECT_EQ("3 bells", scene->PanelText(member));
}

// The panel of a level with a group: one stripe stands under every numeral text of the group and
// ends on the first; the count of things waiting sees a group as one thing and leaves out names
// that are already leaving; a found member lowers the group's numeral.
TEST_F(LoadTest, AGroupsStripeServesEveryNumeralAndAFoundMemberLowersItsCount)
{
    SetParameters(3);
    std::vector<Item> items = SixItems();
    for (int i = 3; i < 6; ++i)
        items[i].group = "bells";
    ISpyLevelRecord record =
        WriteLevel("reef", items, true,
                   "<Group name=\"bells\"><numeral value=\"1\" value2=\"one bell\"/>"
                   "<numeral value=\"2\" value2=\"two bells\"/><numeral value=\"3\" value2=\"3 bells\"/></Group>");
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    ASSERT_EQ(3u, scene->groups["bells"].size());
    const ISpyStringStripePtr stripe = ISpyScene::stripes["3 bells"];
    ASSERT_TRUE(stripe);
    EXPECT_EQ(stripe, ISpyScene::stripes["two bells"]);
    EXPECT_EQ(stripe, ISpyScene::stripes["one bell"]);
    EXPECT_EQ("one bell", stripe->GetText());
    EXPECT_TRUE(ISpyScene::itemStrings.count("bells"));

    // Two members of the group and a single item wait: two things.
    std::vector<ISpyItemPtr> bells = scene->groups["bells"];
    ISpyItemPtr single;
    for (const ISpyItemPtr& item : scene->toFind)
        if (!item->hasGroup)
            single = item;
    ASSERT_TRUE(single);
    const ISpyItemList panel = scene->panel;
    const ISpyItemList waiting = scene->waiting;
    scene->panel.clear();
    scene->waiting = {bells[0], bells[1], single};
    EXPECT_EQ(2, scene->CountThings(scene->waiting));
    EXPECT_TRUE(scene->HasWaitingThings());
    // Two panel names already leaving use both of them up.
    scene->panel = {single, bells[0]};
    ISpyScene::stripes[single->name]->state = 3;
    stripe->state = 3;
    EXPECT_FALSE(scene->HasWaitingThings());
    ISpyScene::stripes[single->name]->state = 0;
    stripe->state = 0;
    scene->panel = panel;
    scene->waiting = waiting;

    // A member found: the group's entry shows the numeral of the two left, and the group's name is
    // not found yet.
    ASSERT_NE(std::find(scene->panel.begin(), scene->panel.end(), bells[0]), scene->panel.end());
    bells[0]->state = 4;
    scene->DrawItemList();
    EXPECT_EQ(2u, scene->groups["bells"].size());
    EXPECT_EQ("two bells", scene->PanelText(bells[1]));
    EXPECT_FALSE(ISpyScene::itemStrings["bells"]->found);
    EXPECT_EQ(0, stripe->state);
}
} // namespace

namespace
{
TEST_F(LoadTest, AClickOnAnItemFindsIt)
{
    SetParameters(6);
    ISpyLevelRecord record = WriteLevel("reef", SixItems());
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    ISpyItemPtr first = scene->panel.front();
    const IPoint at = first->displayObject->GetGlobalPosition().Rounded();
    EXPECT_FALSE(scene->OnMouseDown(IPoint(at.x + 100, at.y + 100)));
    EXPECT_TRUE(scene->OnMouseDown(at));
    EXPECT_EQ(0, first->state);
    EXPECT_EQ(1, scene->foundCount);
}
} // namespace

namespace
{
// The diamonds come back after four plays without them: below 5 plays they leave the scene and
// the count goes on, from 5 on they are offered with "Diamonds_On_Level" of them and the count
// starts again.
TEST_F(LoadTest, TheDiamondsAreOfferedOnlyAfterFourPlaysWithoutThem)
{
    struct Case
    {
        int notShown;
        int after;
        bool offered;
    };
    for (const Case& c : {Case{3, 4, false}, Case{4, 5, false}, Case{5, 0, true}, Case{9, 0, true}})
    {
        SCOPED_TRACE(c.notShown);
        SetParameters(3);
        parameters["groupsOnLevel"] = 2;
        parameters["Diamonds_On_Level"] = 2;
        ApplyParameters();
        std::vector<Item> items = SixItems();
        items.push_back({"d1", "Diamond", "diamonds", 700, 500});
        items.push_back({"d2", "Diamond", "diamonds", 750, 500});
        items.push_back({"d3", "Diamond", "diamonds", 800, 500});
        ISpyLevelRecord record = WriteLevel(
            "reef", items, true, "<Group name=\"diamonds\"><numeral value=\"D\" value2=\"D\"/></Group>");
        info->setLocalInt("DiamondsNotShown", c.notShown);
        ISpyFieldPtr scene = MakeField();
        ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
        EXPECT_EQ(c.after, info->getLocalInt("DiamondsNotShown", -1));
        int diamonds = 0;
        for (const ISpySpritePtr& object : scene->sceneObjects)
            diamonds += object->id[0] == 'd';
        EXPECT_EQ(c.offered ? 2 : 0, diamonds);
    }
}

// Three shells stay in a level's scene, none on the player's first level.
TEST_F(LoadTest, ThreeShellsStayButNoneOnTheFirstLevel)
{
    for (int level : {0, 1, 4})
    {
        SCOPED_TRACE(level);
        SetParameters(3);
        std::vector<Item> items = SixItems();
        for (int s = 0; s < 5; ++s)
            items.push_back({"s" + std::to_string(s), "Shell", "shells", 650 + 30 * s, 300});
        ISpyLevelRecord record =
            WriteLevel("reef", items, true, "<Group name=\"shells\"><numeral value=\"S\" value2=\"S\"/></Group>");
        info->setLocalInt("AbsoluteLevelNumber", level);
        ISpyFieldPtr scene = MakeField();
        ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
        int shells = 0;
        for (const ISpySpritePtr& object : scene->sceneObjects)
            shells += object->id[0] == 's';
        EXPECT_EQ(level == 0 ? 0 : 3, shells);
    }
}

// The items to find are chosen in bands of attempts: below 500 the items offered more than once
// leave, up to 1000 those offered at all, up to 1500 those outside the complexity range, then any.
// A memory that holds as many records as there are items starts at 1500.
TEST_F(LoadTest, TheItemsToFindLeaveByTheirBandOfAttempts)
{
    struct Case
    {
        const char* name;
        std::vector<int> counts; // times i1..i6 were offered; -1: no record
        bool i123OutOfRange;     // i1..i3 lie outside the complexity range
        bool anyOfThem;          // the three left may be any three
    };
    const Case cases[] = {{"offered twice", {2, 2, 2, 1, -1, -1}, false, false},
                          {"offered once", {1, 1, 1, -1, -1, -1}, false, false},
                          {"too simple or too hard", {-1, -1, -1, -1, -1, -1}, true, false},
                          {"five records", {2, 2, 2, 1, 1, -1}, false, false},
                          {"six records", {2, 2, 2, 1, 1, 1}, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::set<std::vector<std::string>> results;
        for (unsigned seed = 1; seed <= 6; ++seed)
        {
            SetParameters(3);
            const std::vector<Item> items = SixItems();
            ISpyLevelRecord record = WriteLevel("reef", items);
            std::string complexXml = "<root>";
            for (int i = 0; i < 6; ++i)
                complexXml += "<Sprite name=\"" + items[i].id + "\" complex=\"" +
                              (c.i123OutOfRange && i < 3 ? "2" : "0.5") + "\"><PointInTex x=\"20\" y=\"20\"/></Sprite>";
            dir.Write("ISpy/Levels/complex/reef_complex.xml", complexXml + "</root>");
            const std::string memoryPath = ISpyItemMemoryPath(info->GetUserFolder(), info->GetUniqueName(), record.id);
            CreateDirectoryPath(info->GetUserFolder() + "levels");
            ISpyItemMemory memory;
            memory.Load(memoryPath, 0);
            memory.ClearRecords();
            for (int i = 0; i < 6; ++i)
                for (int n = 0; n < c.counts[i]; ++n)
                    memory.CountItem(items[i].id);
            if (!memory.GetRecords().empty())
                ASSERT_TRUE(memory.Save());
            else
                std::remove(memoryPath.c_str());
            Platform::SeedRandom(seed);
            ISpyFieldPtr scene = MakeField();
            ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
            std::vector<std::string> left;
            for (const ISpyItemPtr& item : scene->toFind)
                left.push_back(item->id);
            std::sort(left.begin(), left.end());
            ASSERT_EQ(3u, left.size());
            results.insert(left);
        }
        if (c.anyOfThem)
            EXPECT_LT(1u, results.size()); // six seeds do not all leave the same three
        else
            EXPECT_EQ((std::set<std::vector<std::string>>{{"i4", "i5", "i6"}}), results);
    }
}

// Shells outside the shell complexity range leave in file order until three stay; the tutorial's
// shell stays on the third level (number 2) while neither of its two tutorial steps is disabled.
TEST_F(LoadTest, TheTutorialsShellStaysOnlyOnItsLevelWhileItsStepsAreOn)
{
    struct Case
    {
        int level;
        int disabledStep;
        bool kept;
    };
    for (const Case& c : {Case{2, 0, true}, Case{2, 14, false}, Case{2, 15, false}, Case{3, 0, false},
                          Case{1, 0, false}})
    {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.disabledStep));
        SetParameters(3);
        parameters["shellComplexMin"] = 2; // every shell lies outside the range
        parameters["shellComplexMax"] = 3;
        ApplyParameters();
        std::vector<Item> items = SixItems();
        items.push_back({"Shell_3_c21", "Shell", "shells", 620, 300});
        for (int s = 0; s < 4; ++s)
            items.push_back({"s" + std::to_string(s), "Shell", "shells", 650 + 30 * s, 300});
        ISpyLevelRecord record =
            WriteLevel("reef", items, true, "<Group name=\"shells\"><numeral value=\"S\" value2=\"S\"/></Group>");
        info->setLocalInt("AbsoluteLevelNumber", c.level);
        ISpyPlay::SetHelperDisabled(14, c.disabledStep == 14);
        ISpyPlay::SetHelperDisabled(15, c.disabledStep == 15);
        ISpyFieldPtr scene = MakeField();
        ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
        std::vector<std::string> shells;
        for (const ISpySpritePtr& object : scene->sceneObjects)
            if (object->id[0] == 's' || object->id[0] == 'S')
                shells.push_back(object->id);
        const std::vector<std::string> expected =
            c.kept ? std::vector<std::string>{"Shell_3_c21", "s2", "s3"} : std::vector<std::string>{"s1", "s2", "s3"};
        EXPECT_EQ(expected, shells);
    }
}
} // namespace

namespace
{
// A level's flocks take their textures from the first source present: their own "Texture"
// children, else the named group of "FishFloks_Settings.xml" (every group of that name, in file
// order), else "textureId", with each entry's minFish and maxFish.
TEST_F(LoadTest, AFlocksTexturesComeFromItsFirstSourceAndItsGroupsCounts)
{
    for (const char* id : {"t1", "t2", "t3", "g1", "g2", "g3", "other"})
        AddTexture(id, 16, 8);
    dir.Write("FishFloks_Settings.xml",
              "<root><Fishgroup name=\"g\"><fish id=\"g1\" minFish=\"3\" maxFish=\"6\"/>"
              "<fish id=\"g2\" minFish=\"4\" maxFish=\"4\"/></Fishgroup>"
              "<Fishgroup name=\"h\"><fish id=\"other\" minFish=\"1\" maxFish=\"2\"/></Fishgroup>"
              "<Fishgroup name=\"g\"><other id=\"g3\" minFish=\"2\" maxFish=\"x\"/></Fishgroup></root>");
    std::string level = "<Fishes><Fish textureId=\"t1\" fishgroup=\"g\"><Texture id=\"t2\"/><Texture id=\"t3\"/></Fish>"
                        "<Fish textureId=\"t1\" fishgroup=\"g\" invisibleRnd1=\"5\"/><Fish textureId=\"t1\"/></Fishes>";
    rapidxml::xml_document<char> document;
    document.parse<0>(&level[0]);
    ISpyFieldPtr scene = MakeField();
    struct Expected
    {
        std::vector<std::string> ids;
        std::vector<int> minFish, maxFish;
        float invisibleRnd1;
    };
    const Expected expected[] = {{{"t2", "t3"}, {0, 0}, {0, 0}, 40.0f},
                                 {{"g1", "g2", "g3"}, {3, 4, 2}, {6, 4, 0}, 5.0f},
                                 {{"t1"}, {0}, {0}, 40.0f}};
    for (int round = 0; round < 20; ++round)
    {
        scene->ReadFishFlocks(document.first_node("Fishes"));
        ASSERT_EQ(3u, scene->flocks.size());
        for (size_t f = 0; f < 3; ++f)
        {
            SCOPED_TRACE(f);
            const FishFlockSettings& flock = *scene->flocks[f];
            ASSERT_EQ(expected[f].ids.size(), flock.textures.size());
            for (size_t t = 0; t < flock.textures.size(); ++t)
            {
                EXPECT_EQ(expected[f].ids[t], flock.textures[t].id);
                EXPECT_EQ(expected[f].minFish[t], flock.textures[t].minFish);
                EXPECT_EQ(expected[f].maxFish[t], flock.textures[t].maxFish);
            }
            EXPECT_FLOAT_EQ(expected[f].invisibleRnd1, flock.invisibleRnd1);
            EXPECT_FLOAT_EQ(70.0f, flock.invisibleRnd2);
            EXPECT_FALSE(flock.flock) << "no track, no flock";
            ASSERT_TRUE(flock.texture);
        }
    }
}

// A pass's fish count runs from minFish up to below maxFish, is minFish when the two are equal,
// and counts down from minFish when maxFish is below it (a group file's "maxFish" that is no
// number reads 0).
TEST_F(LoadTest, APassesFishCountRunsFromMinFishTowardsMaxFish)
{
    AddTexture("g", 16, 8);
    const struct
    {
        int minFish, maxFish;
        std::set<int> counts;
    } cases[] = {{3, 6, {3, 4, 5}}, {4, 4, {4}}, {2, 0, {1, 2}}, {5, 2, {3, 4, 5}}, {0, 0, {0}}};
    Platform::SeedRandom(7);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.minFish) + " to " + std::to_string(c.maxFish));
        FishFlockSettings flock;
        flock.textures.push_back({"g", c.minFish, c.maxFish});
        std::set<int> counts;
        for (int pass = 0; pass < 200; ++pass)
        {
            flock.ChooseTexture();
            counts.insert(flock.fishCount);
        }
        EXPECT_EQ(c.counts, counts);
        EXPECT_EQ(Core::ResourceRegistry::Instance().GetTexture("g", true), flock.texture);
    }
}
} // namespace
