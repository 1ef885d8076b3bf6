// Every XML file of the data set parses, every script compiles, and the tables the start-up reads
// have the elements it looks for.
#include "ContentPaths.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <dirent.h>
#include <sys/stat.h>

namespace
{
// Walks the folder depth first and appends to files without clearing it. Paths stay relative to
// the data folder, so they can go straight back into DataPath and ReadData. Folders are entered
// but not listed themselves, and the order is whatever readdir gives, so callers must not rely on
// it.
void ListFiles(const std::string& relative, std::vector<std::string>& files)
{
    const std::string folder = ContentTest::DataPath(relative);
    DIR* dir = opendir(folder.c_str());
    // A folder that does not open adds nothing and reports nothing; the callers' minimum counts
    // are what turn an empty listing into a failure.
    if (!dir)
        return;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        // Entering "." would list the same folder again and again, and ".." would climb out of the
        // data set.
        if (name == "." || name == "..")
            continue;
        // The root is the empty string and gets no slash: "" and "font" give "font", then "font"
        // and "a.xml" give "font/a.xml".
        const std::string child = relative.empty() ? name : relative + "/" + name;
        struct stat info;
        // An entry whose stat fails is listed as a file rather than dropped.
        if (stat(ContentTest::DataPath(child).c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            ListFiles(child, files);
        else
            files.push_back(child);
    }
    closedir(dir);
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than its ending. For "a.xml" and ".xml" the comparison starts at 5 - 4 = 1. Case matters.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ContentFilesTest, EveryXmlParsesAndEveryScriptCompiles)
{
    std::vector<std::string> files;
    ListFiles("", files);
    int xml = 0, lua = 0;
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        if (EndsWith(file, ".xml"))
        {
            // The parser writes into this buffer and its nodes point into it, so the text must be
            // a modifiable copy and outlive the document.
            std::string text = ContentTest::ReadData(file);
            rapidxml::xml_document<char> document;
            EXPECT_NO_THROW(document.parse<0>(&text[0]));
            // An empty file parses without throwing but leaves no node, so it is caught here.
            EXPECT_TRUE(document.first_node());
            ++xml;
        }
        else if (EndsWith(file, ".lua"))
        {
            lua_State* state = luaL_newstate();
            // Loading only compiles the chunk and does not run it, so the script needs none of the
            // game's functions. On an error Lua leaves its message on top of the stack, which is
            // printed. Each file gets its own state, closed even after a failed check.
            EXPECT_EQ(LUA_OK, luaL_loadfile(state, ContentTest::DataPath(file).c_str())) << lua_tostring(state, -1);
            lua_close(state);
            ++lua;
        }
    }
    // Minimums, so that new files need no change here while a missing or wrong data folder still
    // fails.
    EXPECT_GT(xml, 20);
    EXPECT_GE(lua, 4);
}

// Child element names of the root of a data file.
std::vector<std::string> RootChildren(const std::string& file)
{
    // The names are copied into strings before the text and document go out of scope. Repeated
    // elements are kept, in file order; comments are not listed, since parse<0> makes no nodes for
    // them.
    std::string text = ContentTest::ReadData(file);
    rapidxml::xml_document<char> document;
    document.parse<0>(&text[0]);
    std::vector<std::string> names;
    for (auto* child = document.first_node()->first_node(); child; child = child->next_sibling())
        names.push_back(child->name());
    return names;
}

TEST(ContentFilesTest, StartUpTablesHoldWhatIsReadFromThem)
{
    // The lists are exact: twelve "Link" entries mean twelve elements, and a reordered, added or
    // missing child fails the case.
    const struct
    {
        const char* file;
        std::vector<std::string> children;
    } cases[] = {
        {"GameInfo.xml", {"GameInfo", "Players", "ActivePlayer", "Screensaver"}},
        {"EmptyPlayerInfo.xml", {"PlayerISpy", "Player"}},
        {"ISpyLoadScreen.xml", {"background", "tank", "progressBar", "loading", "clickToContinue", "introPoint", "ce"}},
        {"TankUpgrades.xml", {"tank", "tank", "tank", "tank"}},
        {"ISpyLevelBonus.xml", {"Level", "Level", "Level", "Level"}},
        {"vorsk_links.xml", std::vector<std::string>(12, "Link")},
        {"KeyMap.xml", {"Key"}},
        {"ISpyFishes.xml", std::vector<std::string>(14, "fish")},
        {"ISpyStore.xml",
         {"panel", "leftBorder", "rightBorder", "categoriesBack", "bottom", "closeButton", "common", "bookmark",
          "bookmark", "bookmark", "bookmark", "bookmark"}},
        {"ISpyTankBackgrounds.xml", {"BackgroundsList", "Presets", "WildWest", "DeepReef"}},
        {"CommonDescriptions.xml", {"decorationPanel", "upgradeBuyPopup", "tankBackgroundUpgradePanel"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.children, RootChildren(c.file));
    }
    // Ranks may be added freely above two, but the number of decorations is fixed, so a new
    // decoration has to be counted here too.
    const std::vector<std::string> ranks = RootChildren("ISpyExperience.xml");
    EXPECT_GE(ranks.size(), 2u);
    EXPECT_EQ(10u, RootChildren("ISpyDecorations.xml").size());

    // Settings: the first element carries the attributes; "path" keeps data/ the working folder.
    std::string settings = ContentTest::ReadData("Settings.xml");
    rapidxml::xml_document<char> document;
    document.parse<0>(&settings[0]);
    const auto* root = document.first_node();
    int attributes = 0;
    for (auto* a = root->first_attribute(); a; a = a->next_attribute())
        ++attributes;
    // An exact count: adding or removing a setting means changing this number as well.
    EXPECT_EQ(31, attributes);
    EXPECT_STREQ(".", root->first_attribute("path")->value());
    EXPECT_STREQ("English", root->first_attribute("locale")->value());
}

// Every background of the profile template lists "Default" and each of its upgrades.
TEST(ContentFilesTest, ProfileTemplateListsEveryBackgroundWithItsUpgrades)
{
    std::string text = ContentTest::ReadData("EmptyPlayerInfo.xml");
    rapidxml::xml_document<char> document;
    document.parse<0>(&text[0]);
    for (const char* element : {"PlayerISpy", "Player"})
    {
        SCOPED_TRACE(element);
        const auto* backgrounds = document.first_node()->first_node(element)->first_node("backgrounds");
        ASSERT_TRUE(backgrounds);
        std::vector<std::string> seen;
        for (auto* b = backgrounds->first_node(); b; b = b->next_sibling())
        {
            ASSERT_TRUE(b->first_node("Default")) << b->name();
            // "Default" is counted with the rest, so three means "Default" and two upgrades. Each
            // of them, "Default" included, must carry "bought".
            int upgrades = 0;
            for (auto* u = b->first_node(); u; u = u->next_sibling())
            {
                ASSERT_TRUE(u->first_attribute("bought"));
                ++upgrades;
            }
            EXPECT_EQ(3, upgrades) << b->name();
            seen.push_back(b->name());
        }
        // Compared in file order, so swapping the two backgrounds in the template fails as well.
        EXPECT_EQ((std::vector<std::string>{"DeepReef", "WildWest"}), seen);
        const auto* fish = document.first_node()->first_node(element)->first_node("FishIsBuyOnce");
        int count = 0;
        // Steps by name, so other elements beside "Fish" do not count.
        for (auto* f = fish->first_node("Fish"); f; f = f->next_sibling("Fish"))
            ++count;
        EXPECT_EQ(18, count);
    }
}

// Every engine slider of the layer files names its track ("inactive"): without one the slider
// has no full length, so neither its track nor its fill is drawn (the fish view's scale slider
// once showed only its thumb).
TEST(ContentFilesTest, EverySliderOfTheLayersHasATrack)
{
    int sliders = 0;
    for (const char* file : {"layers.xml", "TankLayers.xml", "Extras_GUI.xml", "Transitions_GUI.xml"})
    {
        SCOPED_TRACE(file);
        std::string text = ContentTest::ReadData(file);
        rapidxml::xml_document<char> document;
        document.parse<0>(&text[0]);
        for (auto* layer = document.first_node()->first_node("Layer"); layer; layer = layer->next_sibling("Layer"))
        {
            auto* controls = layer->first_node("Controls");
            // A layer without controls gives a null slider and is passed over. Only sliders
            // directly under "Controls" are seen, not ones nested deeper.
            for (auto* slider = controls ? controls->first_node("Slider") : nullptr; slider;
                 slider = slider->next_sibling("Slider"))
            {
                ++sliders;
                SCOPED_TRACE(slider->first_attribute("name") ? slider->first_attribute("name")->value() : "");
                auto* state = slider->first_node("state");
                ASSERT_NE(nullptr, state);
                EXPECT_NE(nullptr, state->first_attribute("inactive"));
            }
        }
    }
    // Without this a renamed element would leave the loops with nothing to check, and the test
    // would pass.
    EXPECT_GE(sliders, 1);
}

// The scenarios' showcase menu (tests/app/showcase) brings its layer, script, texts and music popup
// into a run's copy of the data; the game's own data names none of them.
TEST(ContentFilesTest, TheGameDataHoldsNothingOfTheScenariosShowcase)
{
    std::vector<std::string> files;
    ListFiles("", files);
    // Searched as plain substrings anywhere in a file, its comments included. "DemoQuit" stands
    // with its tags, so that only a paragraph holding exactly that word matches.
    const char* names[] = {"DemoMenu",           "DemoWelcome", "<text:p>DemoQuit</text:p>", "ToolkitCaption",
                           "ToolkitButtonLabel", "MusicPopup",  "ShowcaseLayers",            "Showcase.lua"};
    for (const std::string& file : files)
    {
        if (!EndsWith(file, ".xml") && !EndsWith(file, ".lua"))
            continue;
        const std::string text = ContentTest::ReadData(file);
        for (const char* name : names)
            EXPECT_EQ(text.find(name), std::string::npos) << name << " in " << file;
    }
    // Guards against an empty listing, in which no name could be found.
    EXPECT_GT(files.size(), 100u);
}
} // namespace
