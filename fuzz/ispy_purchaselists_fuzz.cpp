// The hidden-object purchase lists: the input as "ISpyLevelPurchaseLists.xml", read by
// ReadPurchaseLists as the hidden-object screen reads it.
#include "FuzzSupport.h"
#include "game/data/RapidXmlDocument.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyLevels.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("ISpyLevelPurchaseLists.xml", data, size);
    try
    {
        Xml::RapidXmlDocument document("ISpyLevelPurchaseLists.xml");
        const std::vector<ISpyPlayRecord> records = ReadPurchaseLists(document.Root());
        (void)records;
    }
    catch (const std::exception&)
    {
        // A file that does not parse is refused with its error, as the screen logs it.
    }
    return 0;
}
