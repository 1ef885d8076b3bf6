// Reads arbitrary bytes as the store file: the store is built from it, opened on each of its
// bookmarks, updated, drawn, clicked, scrolled and closed on the recording device, then read
// again. Must never crash or hang.
#include "Core/IGameInfo.h"
#include "Core/Message.h"
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"
#include "game/store/StoreField.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
GameInfo& Game()
{
    // A game state with one player of some rank: tank records, ranks and free items are read.
    static GameInfo* game = []
    {
        GameInfo* info = new GameInfo();
        info->AddNewPlayer("Fuzz");
        info->setActivePlayer("Fuzz");
        info->setLocalInt("Rank", 3);
        info->tankTable = {{0, 6, 1}, {1500, 9, 3}, {4000, 12, 5}};
        return info;
    }();
    return *game;
}

void Frames(StoreWidget& store, int count)
{
    bool tooltips = true;
    for (int i = 0; i < count; ++i)
        store.Update(0.05f, &tooltips);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Game();
    Fuzz::WriteFile("Store.xml", data, size);
    IGameInfo::Instance()->setGlobalString("StoreFilename", "Store.xml");
    StoreWidget store("StoreWidget");
    std::vector<std::string> names;
    for (auto& entry : store.GetBookmarks())
        names.push_back(entry.first);
    names.push_back("Previous");
    for (const std::string& name : names)
    {
        Message open("StoreLayer", "Open");
        open.getVariables().setString("bookmark", name);
        store.AcceptMessage(open);
        Frames(store, 8);
        store.DrawTankContent();
        const IPoint points[] = {IPoint(150, 250), IPoint(512, 384), IPoint(-5, 900)};
        for (const IPoint& p : points)
        {
            store.MouseMove(p);
            store.MouseDown(p);
            store.MouseUp(p);
        }
        store.MouseWheel(2);
        store.AcceptMessage(Message("CatButton1", "up"));
        store.AcceptMessage(Message("bookmark" + name, "up"));
        Frames(store, 2);
        store.DrawTankContent();
        store.AcceptMessage(Message("CloseStoreButton", "up"));
        Frames(store, 8);
    }
    store.AcceptMessage(Message("Store", "ReloadPanel"));
    Fuzz::ResetDevice();
    return 0;
}
