// Reads arbitrary bytes as a hidden-object level file (with a complexity file written from the
// first part of the input, split at "\n--complex--\n"): the scene loads it in every mode, then
// clicks, updates and draws it. Must never crash or hang.
#include "Core/Message.h"
#include "FuzzSupport.h"
#include "effects/RegistrySpritePicture.h"
#include "game/data/GameInfo.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyLevels.h"
#include "platform/Random.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// Loads one level record into a single ISpyField under six mode numbers in turn and plays each
// load that succeeds. Textures and game parameters are set up once per process, while the files,
// the record, the random seed and the field are renewed for each input.
void RegisterTextures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InstallRegistrySpritePictures();
    for (const char* id : {"Base", "Item", "Shell"})
    {
        auto texture = boost::make_shared<Render::Texture>(32, 32, uint8_t(255));
        texture->SetName(id);
        Core::ResourceRegistry::Instance().RegisterTexture(id, texture, id, "fuzz");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    RegisterTextures();
    static GameInfo* info = nullptr;
    // Built on the first input and kept for the process, so later inputs meet the same level
    // parameters.
    if (!info)
    {
        info = new GameInfo();
        info->SetUserFolder("user/");
        VariableSet params;
        params.setInt("itemsToFind", 4);
        params.setInt("Money_Base", 10);
        params.setInt("Money_Random", 3);
        params.setInt("groupsOnLevel", 2);
        params.setInt("Diamonds_On_Level", 2);
        params.setFloat("Group_Coeff", 1.5f);
        params.setFloat("complexMin", 0.1f);
        params.setFloat("complexMax", 0.9f);
        params.setInt("interestingCount", 2);
        info->SetISpyParametersMap(params);
    }
    Fuzz::WriteFile("ISpySettings.xml", "<s><GoldRushStringPos x=\"1\" y=\"2\"/></s>");
    // The part before the separator becomes the level and the part after it the complexity file.
    // Without a separator the whole input is the level and the complexity file is an empty root.
    std::vector<std::string> parts = Fuzz::Split(data, size, "\n--complex--\n", 2);
    Fuzz::WriteFile("ISpy/Levels/level.xml", parts.empty() ? std::string() : parts[0]);
    Fuzz::WriteFile("ISpy/Levels/complex/level_complex.xml", parts.size() > 1 ? parts[1] : std::string("<root/>"));
    ISpyLevelRecord record;
    record.id = "fuzz";
    record.path = "ISpy/Levels/level.xml";
    // Seeding from the input's length restarts the random sequence, so it does not depend on which
    // inputs ran earlier.
    Platform::SeedRandom(static_cast<unsigned>(size));
    boost::shared_ptr<ISpyField> field(new ISpyField());
    for (int mode : {0, 2, 3, 4, 5, 6})
    {
        // The last argument is true for mode 2 alone. A mode that refuses the level is skipped,
        // and the same field goes on to the next one.
        if (!field->LoadLevel(&record, mode, mode == 2))
            continue;
        // Clicks are aimed at each item's own position, rounded to whole coordinates; an item
        // without a display object has no position to aim at.
        for (const ISpyItemPtr& item : field->findables)
            if (item->displayObject)
                field->OnMouseDown(item->displayObject->GetGlobalPosition().Rounded());
        field->Update(0.5f);
        field->DrawScene();
        field->DrawItemList();
        field->OnMessage(Message("ShowHint"));
    }
    // The field is destroyed only when the function returns, after the device reset, so it is
    // cleared explicitly before that.
    field->Clear();
    Fuzz::ResetDevice();
    return 0;
}
