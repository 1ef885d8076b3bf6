// XML documents as every loader reads them: Xml::TiXmlDocument::LoadFromFileSystem, then the
// attribute readers over each element.
#include "Core/Xml.h"
#include "FuzzSupport.h"

namespace
{
void ReadAttributes(const TiXmlElement* element, int depth)
{
    for (; element && depth < 64; element = element->NextSiblingElement())
    {
        Xml::ElemIntAttr(element, "a");
        Xml::ElemFloatAttr(element, "b");
        Xml::ElemBoolAttr(element, "c");
        int32_t value = 0;
        Xml::ElemReadIntAttr(element, "d", value);
        ReadAttributes(element->FirstChildElement(), depth + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.xml", data, size);
    Xml::TiXmlDocument document;
    if (document.LoadFile("input.xml"))
        ReadAttributes(document.RootElement(), 0);
    return 0;
}
