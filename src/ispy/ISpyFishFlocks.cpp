/*
 * Turns the "Fish" elements of a level into flock records and starts those that have tracks. The
 * textures of a record come from "Texture" children, from a named group in a shared settings file
 * or from a single attribute, and the first source present wins. ChooseTexture then draws one
 * entry, which must happen before StartFishFlock, because the flock is made for the record's
 * texture. Finished records go into flocks, whose former content is dropped at the start of a
 * read.
 */
#include "ispy/ISpyFishFlocks.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyField.h"
#include "platform/Random.h"
#include "resources/ResourceRegistry.h"

#include <rapidxml.hpp>

#include <cstdio>

namespace
{
typedef rapidxml::xml_node<char> Node;

// An absent attribute is scanned as an empty string; sscanf then does not return 1 and the result
// is 0. Text after the digits is ignored, so "12abc" gives 12.
int ScanInt(const Node* node, const char* name)
{
    int value = 0;
    if (std::sscanf(Xml::NodeStringAttrOr(node, name, "").c_str(), "%d", &value) != 1)
        return 0;
    return value;
}
} // namespace

void FishFlockSettings::ChooseTexture()
{
    // With no entries, texture and fishCount keep their former values and no index is drawn from
    // an empty range.
    if (textures.empty())
        return;
    const TextureEntry& entry = textures[ISpyScene::RandomIndex(static_cast<int>(textures.size()))];
    texture = Core::ResourceRegistry::Instance().GetTexture(entry.id, true);
    // A maxFish below minFish counts down from minFish (a negative count makes an empty pass).
    fishCount = entry.minFish + ISpyScene::RandomIndex(entry.maxFish - entry.minFish);
}

std::vector<FishFlockSettings::TextureEntry> ReadFishGroup(const rapidxml::xml_node<char>* root,
                                                           const std::string& name)
{
    std::vector<FishFlockSettings::TextureEntry> entries;
    if (!root)
        return entries;
    for (const Node* group = root->first_node("Fishgroup"); group; group = group->next_sibling("Fishgroup"))
    {
        if (Xml::NodeStringAttrOr(group, "name", "") != name)
            continue;
        for (const Node* child = group->first_node(); child; child = child->next_sibling())
        {
            // Comments and text between the entries are nodes too and are passed over. The
            // element's own name is not checked, so any child element becomes an entry, even one
            // without an id.
            if (child->type() != rapidxml::node_element)
                continue;
            FishFlockSettings::TextureEntry entry;
            entry.id = Xml::NodeStringAttrOr(child, "id", "");
            entry.minFish = ScanInt(child, "minFish");
            entry.maxFish = ScanInt(child, "maxFish");
            entries.push_back(entry);
        }
    }
    return entries;
}

void ISpyField::ReadFishFlocks(const rapidxml::xml_node<char>* fishesElement)
{
    flocks.clear();
    if (!fishesElement)
        return;
    for (const Node* fish = fishesElement->first_node("Fish"); fish; fish = fish->next_sibling("Fish"))
    {
        boost::shared_ptr<FishFlockSettings> record(new FishFlockSettings());
        // A flock with "Texture" children ignores "fishgroup" and "textureId", even when the group
        // would have given fish counts.
        if (const Node* texture = fish->first_node("Texture"))
        {
            for (; texture; texture = texture->next_sibling("Texture"))
                record->textures.push_back({Xml::NodeStringAttrOr(texture, "id", ""), 0, 0});
        }
        else if (Xml::NodeHasAttr(fish, "fishgroup"))
        {
            int32_t size = 0;
            std::unique_ptr<unsigned char[]> buffer = ReadWholeFile("FishFloks_Settings.xml", &size, 1);
            if (buffer)
            {
                rapidxml::xml_document<char> document;
                try
                {
                    // rapidxml nodes can point into the text they were parsed from, so buffer is
                    // declared before document and outlives it. ReadFishGroup copies the ids into
                    // strings, which lets the entries outlast both.
                    Xml::ParseDocument(document, reinterpret_cast<char*>(buffer.get()));
                    record->textures = ReadFishGroup(document.first_node(), Xml::NodeStringAttr(fish, "fishgroup"));
                }
                catch (const std::exception&)
                {
                    WriteError("FishFloks_Settings.xml: Error while parsing XML-file");
                }
            }
        }
        else if (Xml::NodeHasAttr(fish, "textureId"))
            record->textures.push_back({Xml::NodeStringAttr(fish, "textureId"), 0, 0});
        // A missing settings file, a parse error and an unknown group name all end here with an
        // empty list. That costs this one flock; the loop goes on with the next.
        if (record->textures.empty())
        {
            WriteError("ISpy level: a fish flock without textures is skipped");
            continue;
        }
        record->ChooseTexture();
        record->invisibleRnd1 = Xml::NodeFloatAttrOr(fish, "invisibleRnd1", 40.0f);
        record->invisibleRnd2 = Xml::NodeFloatAttrOr(fish, "invisibleRnd2", 70.0f);
        // A flock without tracks is still stored with its texture chosen, but it is not started
        // and its invisibleTime stays 0.
        if (fish->first_node("FishTrack"))
        {
            for (const Node* track = fish->first_node("FishTrack"); track; track = track->next_sibling("FishTrack"))
                record->tracks.push_back(ReadFishFlockTrack(track));
            // Picks a point between the two bounds: with 40 and 70, a random value of 16384 gives
            // 40 + 0.5 * 30 = 55.
            record->invisibleTime =
                record->invisibleRnd1 + Platform::Random() / 32768.0f * (record->invisibleRnd2 - record->invisibleRnd1);
            int index = ISpyScene::RandomIndex(static_cast<int>(record->tracks.size()));
            float delay = Platform::Random() / 32768.0f * 30.0f + 40.0f;
            StartFishFlock(*record, index, delay);
        }
        flocks.push_back(record);
    }
}
