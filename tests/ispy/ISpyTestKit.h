/*
 * Builds hidden-object levels out of plain item lists and prepares the surroundings in which a
 * test can load them. The string builders turn the items into level and complexity XML, and the
 * fixture writes that XML into its temporary folder and registers one picture per item under the
 * name the XML refers to. Level parameters are kept in one map and published both to the game
 * state and to Lua. Paths are relative, so they hold only between SetUp and TearDown, while the
 * temporary folder is the working one.
 */
#pragma once

#include "Core/DiskAccess.h"
#include "Core/Script.h"
#include "effects/RegistrySpritePicture.h"
#include "game/data/GameInfo.h"
#include "gui/WidgetTestKit.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyLevels.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ISpyTest
{
// One item of a generated level: id, name, group and place.
struct Item
{
    // Ties the outputs together: the sprite's id, the suffix of its texture and its key in the
    // complexity file.
    std::string id;
    std::string name;
    std::string group;
    int x = 0;
    int y = 0;
};

// A level file with a background and the items, each with an opaque 40 x 40 picture "tex_<id>".
inline std::string LevelXml(const std::vector<Item>& items, const std::string& groups = "")
{
    std::string xml = "<Level><Groups>" + groups + "</Groups><Items><Sprite id=\"back\" texture=\"tex_back\"/>";
    for (const Item& item : items)
    {
        // Values are pasted in unescaped, so an id, name or group must not contain XML special
        // characters such as & or a double quote.
        xml += "<Sprite id=\"" + item.id + "\" name=\"" + item.name + "\" texture=\"tex_" + item.id + "\" x=\"" +
               std::to_string(item.x) + "\" y=\"" + std::to_string(item.y) + "\"";
        if (!item.group.empty())
            xml += " group=\"" + item.group + "\"";
        xml += "><text0 value=\"" + item.name + "\"/><text1 value=\"" + item.name + "\"/></Sprite>";
    }
    return xml + "</Items></Level>";
}

// Spreads complexity evenly in list order, strictly between 0 and 1: three items get 0.25, 0.5 and
// 0.75. The point 20, 20 is the middle of a 40 x 40 picture.
inline std::string ComplexXml(const std::vector<Item>& items)
{
    std::string xml = "<root>";
    for (size_t i = 0; i < items.size(); ++i)
        xml += "<Sprite name=\"" + items[i].id + "\" complex=\"" + std::to_string((i + 1.0) / (items.size() + 1.0)) +
               "\"><PointInTex x=\"20\" y=\"20\"/></Sprite>";
    return xml + "</root>";
}

// The widget kit in a temporary working folder, a game state with one player, the 15-bit
// generator seeded, and "ISpySettings.xml" in place.
class Fixture : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetTest::WidgetFixture::SetUp();
        InstallRegistrySpritePictures();
        // Must be read before the folder changes, since TearDown returns to it.
        _oldDir = GetCurrentDirectoryUtf8();
        SetCurrentDir(dir.Path());
        dir.Write("ISpySettings.xml", "<ISpySettings><GoldRushStringPos x=\"10\" y=\"20\"/></ISpySettings>");
        Platform::SeedRandom(7);
        info.reset(new GameInfo());
        info->SetUserFolder(dir.Path() + "/user/");
        info->AddNewPlayer("Tester");
        info->setActivePlayer("Tester");
        AddTexture("tex_back", 1024, 768);
    }
    void TearDown() override
    {
        // The field goes first, while the game state, the temporary folder and the widget kit are
        // still there.
        field.reset();
        info.reset();
        SetCurrentDir(_oldDir);
        WidgetTest::WidgetFixture::TearDown();
    }

    // Writes the level and (unless told not to) its complexity file; registers the pictures.
    ISpyLevelRecord WriteLevel(const std::string& id, const std::vector<Item>& items, bool withComplexity = true,
                               const std::string& groups = "")
    {
        ISpyLevelRecord record;
        record.id = id;
        record.path = "ISpy/Levels/" + id + ".xml";
        dir.Write(record.path, LevelXml(items, groups));
        if (withComplexity)
            dir.Write("ISpy/Levels/complex/" + id + "_complex.xml", ComplexXml(items));
        for (const Item& item : items)
            AddTexture("tex_" + item.id, 40, 40);
        return record;
    }

    // The level scripts' parameters: kept by the game state and returned by "GetISpyParameters".
    void SetParameters(int itemsToFind, int moneyBase = 10, int moneyRandom = 0)
    {
        parameters["itemsToFind"] = itemsToFind;
        parameters["Money_Base"] = moneyBase;
        parameters["Money_Random"] = moneyRandom;
        parameters["groupsOnLevel"] = 1;
        // The range 0 to 1 takes in every value ComplexXml can produce.
        parameters["complexMin"] = 0;
        parameters["complexMax"] = 1;
        parameters["interestingCount"] = 0;
        parameters["Group_Coeff"] = 1;
        parameters["Diamonds_On_Level"] = 0;
        parameters["timedHintDelay"] = 30;
        parameters["randomHintDelay"] = 40;
        parameters["gameMode"] = 0;
        parameters["Level_Time_Limit"] = 300;
        parameters["Money_Max_Time_Bonus"] = 100;
        parameters["Money_Quantum_Time_Bonus"] = 10;
        parameters["Money_Hint"] = 20;
        ApplyParameters();
    }

    // Call this again after editing the map directly, otherwise the game state and the script keep
    // the earlier values.
    void ApplyParameters()
    {
        VariableSet set;
        std::string table;
        for (const auto& entry : parameters)
        {
            set.setInt(entry.first, entry.second);
            // The comma left after the last entry is valid in a Lua table.
            table += entry.first + " = " + std::to_string(entry.second) + ", ";
        }
        info->SetISpyParametersMap(set);
        TestSupport::EnsureLuaState();
        // Defining the function again replaces the previous one; its level argument is ignored, so
        // every level gets the same table.
        LuaDoString("function GetISpyParameters(level) return { " + table + "} end");
    }

    std::map<std::string, int> parameters;

    ISpyFieldPtr MakeField()
    {
        // The new field is constructed before the previous one is released, so both exist for a
        // moment.
        field.reset(new ISpyField());
        return field;
    }

    // Declared before the game state and the field, hence destroyed after them.
    TestSupport::TempDir dir;
    std::unique_ptr<GameInfo> info;
    ISpyFieldPtr field;

  private:
    std::string _oldDir;
};
} // namespace ISpyTest
