// Sprite trees of background, level and popup files: SpriteLoader::ReadSpriteTree on each
// element under the document's root ("Presets" children become presets), then the trees updated and drawn once.
#include "Core/Xml.h"
#include "FuzzSupport.h"
#include "effects/SpriteTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    Fuzz::WriteFile("input.xml", data, size);
    Xml::TiXmlDocument document;
    if (!document.LoadFile("input.xml") || !document.RootElement())
        return 0;
    std::vector<Sprite2DPtr> trees;
    {
        SpriteLoader loader;
        for (const TiXmlElement* element = document.RootElement()->FirstChildElement(); element;
             element = element->NextSiblingElement())
        {
            if (element->ValueStr() != "Presets")
            {
                if (Sprite2DPtr tree = loader.ReadSpriteTree(element))
                    trees.push_back(tree);
                continue;
            }
            for (const TiXmlElement* preset = element->FirstChildElement(); preset;
                 preset = preset->NextSiblingElement())
            {
                if (preset->ValueStr() == "Sprite")
                    loader.AddSpritePreset(preset);
                else
                    loader.AddEffectPreset(preset);
            }
        }
    }
    for (const Sprite2DPtr& tree : trees)
    {
        tree->Update(0.1f);
        tree->Draw();
    }
    Fuzz::ResetDevice();
    return 0;
}
