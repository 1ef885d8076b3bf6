// The data check on a copy of a small whole data set (tests/fixtures/datacheck/whole: a data
// folder and the sources that ask it for names) with one name of each kind made to dangle: the
// check fails and names the file and line that asks for it.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
// A status of -1 means that the program could not be started or did not exit normally; it differs
// from 0, 1 and 2, the codes the tests expect.
struct CheckRun
{
    int status = -1;
    std::string output;
};

CheckRun RunCheck(const std::string& data, const std::string& source)
{
    CheckRun run;
    // The pipe carries standard output alone, so standard error is joined to it and a message is
    // found whichever stream it was written to. The single quotes keep a path with spaces in one
    // piece.
    const std::string command = std::string("'") + DATACHECK_PROGRAM + "' '" + data + "' '" + source + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t count = 0;
    // The output is read to its end before pclose waits for the program; otherwise a long report
    // could fill the pipe and block the program while it is being waited for.
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), count);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code, so it has to be unpacked first.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the fixture: data/ and src/ under a fresh folder.
class DataCheckCopy : public ::testing::Test
{
  protected:
    // Runs before each test, so every case edits a fresh copy and neither the committed fixture
    // nor another case sees the change.
    void SetUp() override
    {
        fs::copy(TestSupport::FixturePath("datacheck/whole"), _folder.Path(), fs::copy_options::recursive);
    }
    std::string Data() const { return _folder.File("data"); }
    std::string Source() const { return _folder.File("src"); }
    // Replaces the first "from" of the file by "to"; the line of "to" (1 first), 0 when absent.
    int Replace(const std::string& relative, const std::string& from, const std::string& to) const
    {
        const fs::path path = _folder.File(relative);
        std::string text = ReadFile(path);
        const size_t at = text.find(from);
        if (at == std::string::npos)
            return 0;
        text.replace(at, from.size(), to);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the check is run on it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        // Counts the line breaks before the match: with four of them the answer is 5. The
        // replacement starts at the same offset, so the number holds for the new text too, and for
        // a text of several lines it is the number of its first. A match gives at least 1, which
        // leaves 0 free for "absent".
        return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
    }

  private:
    TestSupport::TempDir _folder;
};

TEST_F(DataCheckCopy, TheWholeSetPasses)
{
    const CheckRun run = RunCheck(Data(), Source());
    EXPECT_EQ(run.status, 0) << run.output;
    // The closing message is asked for as well as the code, so a program that ends with 0 without
    // having reached its verdict does not pass.
    EXPECT_NE(run.output.find("every one is in data"), std::string::npos) << run.output;
}

// One edit of the copy and the report it must cause. A row is filled in by position, so the order
// of the members matters, and a row that leaves out the last one expects a single dangling name.
struct DanglingCase
{
    // Also becomes the name of the test, so two rows must still differ once their punctuation and
    // spaces have turned into underscores.
    const char* what;
    const char* file; // relative to the copy
    const char* from;
    const char* to;
    const char* report; // the kind and the name as the check prints them
    // Kept as text because it is joined into the phrase searched for in the output.
    const char* dangling = "1";
};

// Only the first match in the file is edited, so "from" has to be long enough to hit the intended
// place first. The report must belong to the line where the edit begins. Where one edit makes
// several names dangle, the row gives one of them and the total: the achievement with the new id 7
// lacks three texts, of which "Achievement7Name" is the one looked for. A texture literal's
// leading "#" is not part of the reported name: "#Logos" is reported as "Logos".
const DanglingCase CASES[] = {
    {"a text a code literal asks for", "src/Game.cpp", "GetText(\"Hello\")", "GetText(\"Goodbye\")",
     "text \"Goodbye\""},
    {"a text of the popup file", "data/DEzeDuzari.xml", "textId=\"OkText\"", "textId=\"OkTxt\"", "text \"OkTxt\""},
    {"a text a script asks for", "data/start.lua", "fish:Swim()", "fish:Swim() GetText(\"Farewell\")",
     "text \"Farewell\""},
    {"a texture a code literal asks for", "src/Game.cpp", "GetTexture(\"#Logo\"", "GetTexture(\"#Logos\"",
     "texture \"Logos\""},
    {"a texture of a layer", "data/layers.xml", "<texture name=\"Logo\"/>", "<texture name=\"Lgo\"/>",
     "texture \"Lgo\""},
    {"a button's look", "data/DEzeDuzari.xml", "textureBase=\"Btn\"", "textureBase=\"Knob\"", "button look \"Knob\""},
    {"a sound", "src/Game.cpp", "PlaySample(\"Click\"", "PlaySample(\"Clack\"", "sound \"Clack\""},
    {"a model", "src/Game.cpp", "GetModelAnimation(\"Fishy\")", "GetModelAnimation(\"Fish\")", "model \"Fish\""},
    {"a font of a text style", "data/text/Texts.xml", "<text:p>font=Small</text:p>", "<text:p>font=Tiny</text:p>",
     "font \"Tiny\""},
    {"a shader", "src/Game.cpp", "GetShader(\"Glow\")", "GetShader(\"Fog\")", "shader \"Fog\""},
    {"a particle effect", "src/Game.cpp", "AddEffect(\"Spark\")", "AddEffect(\"Foam\")", "effect \"Foam\""},
    {"a texture's file", "data/resources.xml", "path=\"textures/Logo\"", "path=\"textures/Lost\"",
     "file \"textures/Lost\""},
    {"a sound's file", "data/resources.xml", "path=\"Click.ogg\"", "path=\"Clock.ogg\"", "file \"sounds/Clock.ogg\""},
    {"a file the program opens", "src/Game.cpp", "LoadFromFileSystem(\"ISpyPanels.xml\")",
     "LoadFromFileSystem(\"Panels.xml\")", "file \"Panels.xml\""},
    {"a popup", "src/Game.cpp", "OpenPopup(\"OkPopup\")", "OpenPopup(\"RenamePopup\")", "popup \"RenamePopup\""},
    {"a layer a code literal asks for", "src/Game.cpp", "getLayer(\"Menu\")", "getLayer(\"Options\")",
     "layer \"Options\""},
    {"a layer a script pushes", "data/start.lua", "pushLayer(\"Menu\")", "pushLayer(\"Store\")", "layer \"Store\""},
    {"a panel kind of the panels file", "data/ISpyPanels.xml", "<panel name=\"cursor\"", "<panel name=\"Design\"",
     "panel kind \"Design\""},
    {"a panel kind the code asks for", "src/Game.cpp", "GetNamedPanel(\"cursor\")", "GetNamedPanel(\"Backgrounds\")",
     "panel kind \"Backgrounds\""},
    {"a widget type", "data/layers.xml", "<Panel name=\"logo\">\n        <texture name=\"Logo\"/>\n      </Panel>",
     "<Picture name=\"logo\"/>", "widget type \"Picture\""},
    {"a layer object type", "data/mults.xml", "<Texture name=\"sky\"/>", "<Sprite name=\"sky\"/>",
     "layer object type \"Sprite\""},
    {"a script function the program calls", "src/Game.cpp", "CallLuaFunction(\"OnStart\")",
     "CallLuaFunction(\"OnFinish\")", "script function \"OnFinish\""},
    {"a layer's handler", "data/layers.xml", "<Script>MenuHandler</Script>", "<Script>MenuFunc</Script>",
     "script function \"MenuFunc\""},
    {"a fish method a script calls", "data/start.lua", "fish:Swim()", "fish:Dive()", "fish method \"Dive\""},
    {"a behaviour's hooks", "data/start.lua", "SetBehaviour(\"BEHAVIOUR_IDLE\"", "SetBehaviour(\"BEHAVIOUR_REST\"",
     "script function \"Init_BEHAVIOUR_REST\"", "2"},
    {"a fish action", "data/start.lua", "AddActionToQueue(\"Action_Swim\"", "AddActionToQueue(\"Action_Dive\"",
     "script function \"Action_Dive\""},
    {"a fish species the program shows", "src/Game.cpp", "speciesIndex = 0;", "speciesIndex = 4;",
     "fish species \"4\""},
    // An achievement's texts are made of its id and its kind.
    {"the target text of a single target achievement", "data/EmptyPlayerInfo.xml",
     "<Achievement id=\"0\" progress=\"0\" intermediate=\"10\" advanced=\"50\" expert=\"200\" hasStage=\"1\"",
     "<Achievement id=\"0\" progress=\"0\" intermediate=\"10\" hasStage=\"0\"", "text \"Achievement0Accept\""},
    {"the stage texts of a staged achievement", "data/EmptyPlayerInfo.xml", "<Achievement id=\"2\" progress=\"0\"",
     "<Achievement id=\"2\" stage=\"1\" progress=\"0\"", "text \"Achievement2Accept1\"", "5"},
    {"the texts of a new achievement", "data/EmptyPlayerInfo.xml", "<Achievement id=\"2\"",
     "<Achievement id=\"7\"", "text \"Achievement7Name\"", "3"},
};

// The base fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DataCheckDangling : public DataCheckCopy, public ::testing::WithParamInterface<DanglingCase>
{
};

TEST_P(DataCheckDangling, FailsNamingTheAsker)
{
    const DanglingCase& c = GetParam();
    const int line = Replace(c.file, c.from, c.to);
    // A row whose text is no longer in the fixture stops here with a clear message instead of
    // running the check on an unchanged copy.
    ASSERT_GT(line, 0) << c.from << " is not in the fixture's " << c.file;
    const CheckRun run = RunCheck(Data(), Source());
    // 1 is the code for dangling names, apart from 0 for a whole set and 2 for wrong usage, so a
    // check that could not read its folders does not count as a find.
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string expected = std::string(c.file) + ":" + std::to_string(line) + ": " + c.report;
    EXPECT_NE(run.output.find(expected), std::string::npos) << c.what << ": no \"" << expected << "\" in\n"
                                                            << run.output;
    // Only the one name dangles (a behaviour's two hooks with it).
    EXPECT_NE(run.output.find(std::string(c.dangling) + " dangling names"), std::string::npos) << run.output;
}

// gtest takes only letters, digits and underscores in the name of a case, so "a button's look"
// becomes a_button_s_look and can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(OneOfEachKind, DataCheckDangling, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<DanglingCase>& param)
                         {
                             std::string name;
                             for (const char* c = param.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(DataCheckCopy, ANameBuiltAtRunTimeIsNotChecked)
{
    // "Tip" + a number: only the literal part is known, and it is no whole name.
    const CheckRun run = RunCheck(Data(), Source());
    // The quotes belong to the search: names are reported between them, so this finds "Tip" as a
    // whole name and not a longer name that starts with it.
    EXPECT_EQ(run.output.find("\"Tip\""), std::string::npos) << run.output;
}

TEST_F(DataCheckCopy, AMissingDataFolderIsAnUsageError)
{
    // The source folder stays valid, so the missing data folder is the only reason to fail.
    const CheckRun run = RunCheck(Data() + "/absent", Source());
    EXPECT_EQ(run.status, 2) << run.output;
}
} // namespace
