// The hidden-object level list: the input as "Levels.xml", read by ISpyLevelList::Read as the
// hidden-object screen reads it, then every level name and id looked up in every mode and pass.
#include "FuzzSupport.h"
#include "game/data/RapidXmlDocument.h"
#include "ispy/ISpyLevels.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("Levels.xml", data, size);
    try
    {
        Xml::RapidXmlDocument document("Levels.xml");
        ISpyLevelList list;
        list.Read(document.Root());
        for (const std::string& name : list.variantOrder)
            for (int mode : {0, 2, 3})
                for (int pass = 0; pass < 2; ++pass)
                {
                    const std::string id = list.LevelIdOf(name, mode, pass);
                    (void)list.HasWater(id);
                    (void)list.OrdinalOf(id);
                    (void)list.Find(id);
                }
        for (int index : {-1000000, -1, 0, 1, 7, 1000000})
            (void)list.WrapOrdinal(index);
        (void)list.Find("");
    }
    catch (const std::exception&)
    {
        // A file that does not parse is refused with its error, as the screen logs it.
    }
    return 0;
}
