#pragma once

#include "game/data/Achievement.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "platform/Random.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace GameDataTest
{
// The small data set of the game data tests.
inline std::string DataSetFolder()
{
    return TestSupport::FixturePath("game/data/set") + "/";
}

inline std::string ReadFixture(const std::string& name)
{
    std::ifstream in(DataSetFolder() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A game state over the fixture data set with a user folder of its own, texts from a table and
// the achievement announcements recorded.
class GameStateTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Platform::SeedRandom(1);
        SetGameTextLookup(
            [this](const std::string& id, std::string& text)
            {
                auto it = texts.find(id);
                if (it == texts.end())
                    return false;
                text = it->second;
                return true;
            });
        Achievement::SetAnnouncer([this](const std::string& text, const std::string& icon)
                                  { announced.emplace_back(text, icon); });
        PlayerStatistics::Global() = PlayerStatistics();
        PlayerStatistics::SetFolder(user.Path() + "/Stat/");
        InstallSave(ReadFixture("GameInfo.xml"));
        info.reset(new GameInfo());
        Prepare(*info);
    }

    // The saved game in the user folder.
    void InstallSave(const std::string& text) const { user.Write("GameInfo.xml", text); }
    std::string SavedText() const { return user.Read("GameInfo.xml"); }

    void TearDown() override
    {
        info.reset();
        Achievement::SetAnnouncer(nullptr);
        SetGameTextLookup(nullptr);
        PlayerStatistics::Global() = PlayerStatistics();
        PlayerStatistics::SetFolder("");
    }

    void Prepare(GameInfo& state) const
    {
        state.SetUserFolder(user.Path() + "/");
        state.SetDataFolder(DataSetFolder());
        state.SetTextSpeed(1.0f);
    }

    // A fresh game state that loads what the first one saved.
    std::unique_ptr<GameInfo> Reload()
    {
        info.reset();
        std::unique_ptr<GameInfo> state(new GameInfo());
        Prepare(*state);
        state->Load();
        return state;
    }

    std::map<std::string, std::string> texts;
    std::vector<std::pair<std::string, std::string>> announced;
    TestSupport::TempDir user;
    std::unique_ptr<GameInfo> info;
};
} // namespace GameDataTest
