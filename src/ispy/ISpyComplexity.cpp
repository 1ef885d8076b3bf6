/*
 * Works out which texture points of a level's sprites show on the 1024 by 768 screen and writes
 * some of them, with a complexity value, as XML. Compute loads the masks through the loader,
 * collects the sprites as records and gives each screen pixel to one record at most. Write turns
 * the named records into the document text, and Save puts that text on disk. Compute has to run
 * first, since the other two work from the records and the named count it leaves behind.
 */
#include "ispy/ISpyComplexity.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "ispy/ISpyField.h"
#include "platform/FileSystemPosix.h"
#include "platform/Random.h"
#include "render/Image.h"

#include <algorithm>
#include <rapidxml.hpp>

#include <sstream>

namespace
{
typedef rapidxml::xml_node<char> Node;

// The name is compared by its size because rapidxml does not promise a closing zero.
bool NameIs(const Node* node, const char* name)
{
    return node->type() == rapidxml::node_element && std::string(node->name(), node->name_size()) == name;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
} // namespace

// After the conversion a pixel takes four bytes with alpha as the fourth, so pixel i has its alpha
// at i * 4 + 3. A compressed image or one without pixels gives null without a log line; an
// exception gives null and is logged.
ISpyAlphaMaskPtr ISpyComplexity::LoadMask(const std::string& path, int alphaLimit)
{
    try
    {
        Render::Image image;
        image.Read(path);
        if (!image.HasPixels() || image.compressedFormat != 0)
            return ISpyAlphaMaskPtr();
        image.ConvertTo(Render::PIXEL_8888, false);
        ISpyAlphaMaskPtr mask(new ISpyAlphaMask());
        mask->width = image.width;
        mask->height = image.height;
        mask->opaque.resize(static_cast<size_t>(image.width) * image.height);
        for (size_t i = 0; i < mask->opaque.size(); ++i)
            mask->opaque[i] = image.pixels[i * 4 + 3] >= alphaLimit;
        return mask;
    }
    catch (const std::exception& error)
    {
        WriteError("CalcObjectComplexes: " + path + ": " + error.what());
        return ISpyAlphaMaskPtr();
    }
}

bool ISpyComplexity::Compute(const rapidxml::xml_node<char>* levelRoot)
{
    records.clear();
    namedCount = 0;
    if (!levelRoot)
    {
        WriteError("CalcObjectComplexes: the level has no root element");
        return false;
    }
    std::map<std::string, ISpyAlphaMaskPtr> textures;
    if (const Node* resources = levelRoot->first_node("Resources"))
        if (const Node* list = resources->first_node("Textures2D"))
            for (const Node* texture = list->first_node("texture2D"); texture;
                 texture = texture->next_sibling("texture2D"))
            {
                std::string id = Xml::NodeStringAttrOr(texture, "id", "");
                std::string path = Xml::NodeStringAttrOr(texture, "path", "");
                // The first texture with a given id wins; a later duplicate is not even loaded.
                if (id.empty() || path.empty() || textures.count(id))
                    continue;
                textures[id] = _loader(path, Xml::NodeIntAttrOr(texture, "alphaLimit", 1));
            }
    if (const Node* items = levelRoot->first_node("Items"))
        for (const Node* sprite = items->first_node(); sprite; sprite = sprite->next_sibling())
        {
            if (!NameIs(sprite, "Sprite"))
                continue;
            Record record;
            record.named = !Xml::NodeStringAttrOr(sprite, "name", "").empty();
            // Counted before the sprite can be left out, so the divisor in Write covers left-out
            // named sprites too. With 4 named sprites of which 1 is left out, the three written
            // get 1/5, 2/5 and 3/5.
            if (record.named)
                ++namedCount;
            record.position = IPoint(static_cast<int>(Xml::NodeFloatAttrOr(sprite, "x", 0.0f)),
                                     static_cast<int>(Xml::NodeFloatAttrOr(sprite, "y", 0.0f)));
            record.id = Xml::NodeStringAttrOr(sprite, "id", "");
            auto texture = textures.find(Xml::NodeStringAttrOr(sprite, "texture", ""));
            if (texture != textures.end())
                record.texture = texture->second;
            const Node* attributes = sprite->first_node("attributes");
            bool leftOut = false;
            if (attributes)
            {
                // A fish_anchor attribute replaces the Overlay test here, and one on the sprite
                // itself replaces the opaque test below. A sprite left out by either neither gets
                // points nor hides the sprites before it.
                if (Xml::NodeHasAttr(attributes, "fish_anchor"))
                    leftOut = Xml::NodeStringAttr(attributes, "fish_anchor") == "true";
                else
                    leftOut = Xml::NodeStringAttrOr(attributes, "type", "") == "Overlay";
            }
            if (Xml::NodeHasAttr(sprite, "fish_anchor"))
                leftOut = leftOut || Xml::NodeStringAttr(sprite, "fish_anchor") == "true";
            else
                leftOut = leftOut || Xml::NodeStringAttrOr(sprite, "opaque", "") == "false";
            if (!leftOut)
                records.push_back(record);
        }
    ISpyAlphaMaskPtr frame = _loader("Textures\\ISpy\\Interface\\ComplexFrame.png", 128);
    for (int x = 0; x < 1024; ++x)
        for (int y = 0; y < 768; ++y)
        {
            // Pixels under the opaque part of the frame belong to no object. Without a frame mask
            // the whole screen counts.
            if (frame && frame->IsOpaque(x, y))
                continue;
            // Later records win over earlier ones, so the walk starts at the end and stops at the
            // first opaque hit. It ends at index 1: with 3 records, 2 and then 1 are tested, and
            // record 0 gets no points.
            for (size_t i = records.size(); i-- > 1;)
            {
                Record& record = records[i];
                if (!record.texture)
                    continue;
                if (record.texture->IsOpaque(x - record.position.x, y - record.position.y))
                {
                    // Stored relative to the sprite's position: screen point (300, 200) on a
                    // sprite at (280, 150) becomes (20, 50).
                    record.points.push_back(IPoint(x - record.position.x, y - record.position.y));
                    break;
                }
            }
        }
    return true;
}

// Shuffles the points inside the records, so a second call picks other points. The sequence number
// i rises for named records only, which makes the complexity grow with the place in the level.
std::string ISpyComplexity::Write()
{
    TiXmlDocument document;
    TiXmlElement root("root");
    int i = 0;
    for (Record& record : records)
    {
        if (!record.named)
            continue;
        TiXmlElement sprite("Sprite");
        sprite.SetAttribute("name", record.id.c_str());
        std::ostringstream value;
        value << static_cast<float>(i + 1) / static_cast<float>(namedCount + 1);
        sprite.SetAttribute("complex", value.str().c_str());
        // One point per 500 visible pixels, held between 4 and 12 and then to what exists: 3000
        // pixels give 6, 10000 give 12, and 3 give 3.
        int k = std::min(12, std::max(4, static_cast<int>(record.points.size()) / 500));
        k = std::min(k, static_cast<int>(record.points.size()));
        for (size_t j = 1; j < record.points.size(); ++j)
        {
            // The C library's shuffle over rand().
            uint32_t r = static_cast<uint32_t>(Platform::Random()) & 0x7FFF;
            // m is the largest value r can hold so far. One draw reaches 32767, so for longer
            // lists another 15 bits are added to both until r can reach index j.
            uint32_t m = 0x7FFF;
            while (m < j + 1 && m != 0xFFFFFFFFu)
            {
                r = (r << 15) | (static_cast<uint32_t>(Platform::Random()) & 0x7FFF);
                m = (m << 15) | 0x7FFF;
            }
            std::swap(record.points[j], record.points[r % (j + 1)]);
        }
        for (int p = 0; p < k; ++p)
        {
            TiXmlElement point("PointInTex");
            point.SetAttribute("x", record.points[p].x);
            point.SetAttribute("y", record.points[p].y);
            sprite.InsertEndChild(point);
        }
        root.InsertEndChild(sprite);
        ++i;
    }
    document.InsertEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.CStr();
}

bool ISpyComplexity::Save(const std::string& path)
{
    // The text is complete before the folder or the file is touched.
    const std::string text = Write();
    CreateDirectoryPath(FolderOf(path));
    std::string error;
    if (!Platform::WriteFileAtomically(path, text.data(), text.size(), &error))
    {
        WriteError("CalcObjectComplexes: " + path + " cannot be written: " + error);
        return false;
    }
    return true;
}
