// Reads arbitrary bytes as a decorations file: every decoration under the root is built, then
// drawn, updated, clicked and saved back without a device. Must never crash or hang.
#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/tank/Beauty.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Builds decorations straight from rapidxml nodes and drives each through updates, clicks, events,
// a message and saving. The textures go into the shared registry once, the input is parsed in a
// local buffer, and up to eight elements under the root each become a separate FuzzBeauty, a
// Beauty whose mouse-up does nothing and whose hover and finished answers are constants.
class FuzzBeauty : public Beauty
{
  public:
    using Beauty::Beauty;
    void MouseUp(const IPoint&) override {}
    int GetHoverState(const IPoint&) override { return 0; }
    bool IsFinished() override { return false; }
};

void RegisterTextures()
{
    static bool done = false;
    // The registry outlives a single input, so the three textures are registered on the first call
    // only.
    if (done)
        return;
    done = true;
    const struct
    {
        const char* id;
        int width, height;
    } textures[] = {{"Base", 64, 32}, {"Layer", 16, 16}, {"Mask", 8, 8}};
    for (const auto& t : textures)
    {
        auto texture = boost::make_shared<Render::Texture>(t.width, t.height, uint8_t(255));
        texture->SetName(t.id);
        Core::ResourceRegistry::Instance().RegisterTexture(t.id, texture, t.id, "fuzz");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegisterTextures();
    static GameInfo info;
    // rapidxml parses in place and its nodes point into this buffer, so it must be writable, end
    // in a zero and stay alive and unresized while the document is used.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    try
    {
        document.parse<0>(text.data());
    }
    catch (const rapidxml::parse_error&)
    {
        // Malformed XML is an expected outcome, reported by exception, and simply ends the run.
        return 0;
    }
    const Xml::Node* root = document.first_node();
    if (!root)
        return 0;
    int count = 0;
    for (const Xml::Node* element = root->first_node(); element && count < 8; element = element->next_sibling())
    {
        // The root's children can include text nodes; they are passed over before the count, so
        // they do not use up the limit of eight.
        if (element->type() != rapidxml::node_element)
            continue;
        ++count;
        FuzzBeauty beauty(element, "beauty", std::string(element->name(), element->name_size()), "");
        if (!beauty.IsUsable())
            continue;
        for (int i = 0; i < 4; ++i)
            beauty.Update(0.7f);
        beauty.MouseMove(IPoint(10, 10));
        beauty.MouseDown(IPoint(10, 10));
        beauty.MouseDown(IPoint(-5, 3));
        beauty.PlayClickReaction();
        beauty.StartEvent("EVENT_NONE");
        beauty.Update(0.1f);
        beauty.StartEvent("NoSuch");
        beauty.Update(0.1f);
        // The message carries this decoration's own id, so it is addressed to the object that
        // receives it.
        Message arrived("FishArrived");
        arrived.getVariables().setInt("uniqueId", beauty.GetUniqueId());
        arrived.getVariables().setString("eName", "Open");
        beauty.AcceptMessage(arrived);
        beauty.Update(100.0f);
        TiXmlElement copy("Copy");
        copy.InsertEndChild(TiXmlElement("States"));
        copy.InsertEndChild(TiXmlElement("border"));
        copy.InsertEndChild(TiXmlElement("fPoints"));
        beauty.SaveToElement(&copy);
    }
    return 0;
}
