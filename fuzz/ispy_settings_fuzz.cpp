// The hidden-object settings: the input as "ISpySettings.xml", read as the hidden-object screen
// reads it: the start popup of every mode and the level-complete statistics (won and lost) are
// built from it, then updated, drawn and clicked; the editor's sections are looked up.
#include "Core/Message.h"
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"
#include "game/data/RapidXmlDocument.h"
#include "ispy/ISpyStartPopup.h"
#include "ispy/ISpyStatistics.h"
#include "ispy/editor/EditItemList.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace
{
void RegisterTextures()
{
    for (const char* id : {"Match3StatisticsBackground", "Match3StatisticsStripeSmall", "Icon", "Match3StatisticsCoin"})
    {
        auto texture = boost::make_shared<Render::Texture>(32, 32, uint8_t(255));
        texture->SetName(id);
        Core::ResourceRegistry::Instance().RegisterTexture(id, texture, id, "fuzz");
    }
}

Message Result(int seed)
{
    Message result("StatisticsInformation");
    VariableSet& v = result.getVariables();
    v.setInt("totalItemsMoney", 100 + seed);
    v.setInt("timeBonus", seed % 2 ? -1 : 30);
    v.setInt("levelBonus", 40);
    v.setInt("noHintBonus", seed % 3 ? 20 : 0);
    v.setInt("allFoundBonus", 10);
    v.setInt("shellsFound", seed % 4);
    v.setInt("ItemsToFind", 8);
    v.setInt("ItemsFound", 7);
    return result;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static GameInfo* info = []
    {
        RegisterTextures();
        GameInfo* game = new GameInfo();
        game->setGlobalString("thousand_separator", ",");
        return game;
    }();
    (void)info;
    Fuzz::WriteFile("ISpySettings.xml", data, size);
    std::unique_ptr<Xml::RapidXmlDocument> document;
    try
    {
        document.reset(new Xml::RapidXmlDocument("ISpySettings.xml"));
    }
    catch (const std::exception&)
    {
        // Refused with its error, as the screen logs it; the screen goes on without settings.
    }
    const rapidxml::xml_node<char>* root = document ? document->Root() : nullptr;
    for (int mode : {0, 2, 3, 4, 5, 6})
    {
        ISpyStartPopup popup(root, mode, mode + 1);
        for (int step = 0; step < 4; ++step)
        {
            popup.Update(0.4f);
            popup.Draw();
        }
    }
    for (bool lost : {false, true})
    {
        ISpyStatistics statistics(root, Result(static_cast<int>(size)), lost);
        for (int step = 0; step < 6; ++step)
        {
            statistics.Update(0.5f);
            statistics.Draw();
        }
        statistics.OnMouseDown(IPoint(512, 384));
        statistics.Update(0.5f);
        statistics.Draw();
    }
    ISpyEditorSettings editor;
    for (const char* section : {"Editor", "ComboboxEditable", "GroupEditor", "LocalizationEditor"})
        (void)editor.Section(section);
    LoadEditListCells(editor.Section("EditList"));
    SharedEditListCells().clear();
    Fuzz::ResetDevice();
    return 0;
}
