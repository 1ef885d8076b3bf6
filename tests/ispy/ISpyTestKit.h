#pragma once

#include "Core/DiskAccess.h"
#include "effects/RegistrySpritePicture.h"
#include "game/data/GameInfo.h"
#include "gui/WidgetTestKit.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyLevels.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace ISpyTest
{
// One item of a generated level: id, name, group and place.
struct Item
{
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
        xml += "<Sprite id=\"" + item.id + "\" name=\"" + item.name + "\" texture=\"tex_" + item.id + "\" x=\"" +
               std::to_string(item.x) + "\" y=\"" + std::to_string(item.y) + "\"";
        if (!item.group.empty())
            xml += " group=\"" + item.group + "\"";
        xml += "><text0 value=\"" + item.name + "\"/><text1 value=\"" + item.name + "\"/></Sprite>";
    }
    return xml + "</Items></Level>";
}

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
        _oldDir = GetCurrentDirectoryUtf8();
        SetCurrentDir(dir.Path());
        dir.Write("ISpySettings.xml", "<ISpySettings><GoldRushStringPos x=\"10\" y=\"20\"/></ISpySettings>");
        Platform::SeedRandom(7);
        info.reset(new GameInfo());
        info->SetUserFolder(dir.Path() + "/user/");
        AddTexture("tex_back", 1024, 768);
    }
    void TearDown() override
    {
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

    void SetParameters(int itemsToFind, int moneyBase = 10, int moneyRandom = 0)
    {
        VariableSet params = info->GetISpyParametersMap();
        params.setInt("itemsToFind", itemsToFind);
        params.setInt("Money_Base", moneyBase);
        params.setInt("Money_Random", moneyRandom);
        params.setInt("groupsOnLevel", 1);
        params.setFloat("complexMin", 0.0f);
        params.setFloat("complexMax", 1.0f);
        params.setInt("interestingCount", 0);
        params.setFloat("Group_Coeff", 1.0f);
        params.setInt("Diamonds_On_Level", 0);
        params.setFloat("timedHintDelay", 30.0f);
        params.setFloat("randomHintDelay", 40.0f);
        info->SetISpyParametersMap(params);
    }

    ISpyFieldPtr MakeField()
    {
        field.reset(new ISpyField());
        return field;
    }

    TestSupport::TempDir dir;
    std::unique_ptr<GameInfo> info;
    ISpyFieldPtr field;

  private:
    std::string _oldDir;
};
} // namespace ISpyTest
