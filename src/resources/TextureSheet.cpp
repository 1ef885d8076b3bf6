/*
 * Builds a texture sheet in two steps: get the atlas texture, then read the frames file into a map
 * from name to rectangle. The atlas is either made by the resource factory for this sheet or
 * registered under a group and shared with the registry. Frames are cut from it on request as
 * PartialTexture objects. The index functions rely on the sorted order of the map, and the vector
 * of indexed textures is sized once the frames have been read.
 */
#include "resources/TextureSheet.h"

#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "render/Image.h"
#include "resources/PartialTexture.h"
#include "resources/ResourceDescription.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>
#include <rapidxml.hpp>

#include <strings.h>

namespace Render
{
// As the map's ordering it also decides which names are the same: "Hero" and "hero" share one
// entry, which keeps the spelling that came first and the rectangle that came last.
bool TextureSheet::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

int ReadPixelType(const std::string& text, bool& convert)
{
    std::string name = text;
    convert = true;
    // The empty test must come first, since back() on an empty string is undefined. One trailing
    // '-' is taken off, so "a--" looks up "a-".
    if (!name.empty() && name.back() == '-')
    {
        name.pop_back();
        convert = false;
    }
    return PixelTypeFromString(name.c_str());
}

// The sheet comes from a plain new, so the caller takes ownership. It is returned even if the
// atlas or the frames could not be had: GetAtlas() is then null or GetFrameCount() zero.
TextureSheet* TextureSheet::CreateFromElement(rapidxml::xml_node<char>* element, const std::string& defaultGroup)
{
    if (!Xml::NodeHasAttr(element, "path") || !Xml::NodeHasAttr(element, "xml"))
    {
        return nullptr;
    }
    const std::string path = Xml::NodeStringAttr(element, "path");
    const std::string group = Xml::NodeStringAttrOr(element, "group", defaultGroup);
    const bool upload = Xml::NodeBoolAttrOr(element, "upload", true);
    const bool hitMask = Xml::NodeBoolAttrOr(element, "biteMask", false);
    // The compression attribute is read only together with a hit mask. Left at 0, it skips the
    // calls that set it below.
    int compression = 0;
    if (hitMask)
    {
        compression = DescriptionIntAttrOr(element, "alphaMaskCompress", 1);
    }
    bool convert = true;
    const int pixelType = ReadPixelType(Xml::NodeStringAttr(element, "pixelType"), convert);

    TextureSheet* sheet = new TextureSheet();
    sheet->_path = path;
    sheet->_id = Xml::NodeStringAttr(element, "id");
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // An empty group takes this branch even when upload is false, because the other one registers
    // the texture under a group name.
    if (upload || group.empty())
    {
        sheet->_atlas = GetResourceFactory().CreateTexture(path);
        if (sheet->_atlas)
        {
            // The hit mask, pixel type and name are set before UploadTexture, so they are in place
            // when the upload runs.
            TextureOps::SetHitMask(sheet->_atlas.get(), hitMask, 1);
            TextureOps::SetPixelType(sheet->_atlas.get(), pixelType, convert);
            if (compression > 0)
            {
                TextureOps::SetHitMaskCompression(sheet->_atlas.get(), compression);
            }
            TextureOps::SetNameAndGroup(sheet->_atlas.get(), path, group);
            GetResourceFactory().UploadTexture(sheet->_atlas.get());
        }
    }
    else
    {
        registry.AddTexture(path, path, group, false, hitMask);
        // Guards the registry's texture map during the lookup, and stays held while the texture is
        // set up and its image loaded.
        boost::lock_guard<boost::recursive_mutex> guard(registry.Lock());
        sheet->_atlas = registry.Textures().GetPtr(path);
        registry.GetTexture(path, true);
        if (sheet->_atlas)
        {
            TextureOps::SetPixelType(sheet->_atlas.get(), pixelType, convert);
            if (compression > 0)
            {
                TextureOps::SetHitMaskCompression(sheet->_atlas.get(), compression);
            }
            TextureOps::LoadImage(sheet->_atlas.get(), path);
        }
    }
    sheet->_isLoaded = true;
    sheet->ReadFrames(Xml::NodeStringAttr(element, "xml"));
    return sheet;
}

// Here the group alone chooses between a registered atlas and one made for this sheet. The id
// stays empty and no hit mask compression is set. The caller owns the result.
TextureSheet* TextureSheet::Create(const std::string& framesPath, const std::string& atlasPath,
                                   const std::string& group, bool hitMask, int pixelType, bool convert)
{
    TextureSheet* sheet = new TextureSheet();
    sheet->_path = atlasPath;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (!group.empty())
    {
        registry.AddTexture(atlasPath, atlasPath, group, false, hitMask);
        boost::lock_guard<boost::recursive_mutex> guard(registry.Lock());
        sheet->_atlas = registry.Textures().GetPtr(atlasPath);
        registry.GetTexture(atlasPath, true);
        if (sheet->_atlas)
        {
            TextureOps::SetPixelType(sheet->_atlas.get(), pixelType, convert);
            TextureOps::LoadImage(sheet->_atlas.get(), atlasPath);
        }
    }
    else
    {
        sheet->_atlas = GetResourceFactory().CreateTexture(atlasPath);
        if (sheet->_atlas)
        {
            TextureOps::SetHitMask(sheet->_atlas.get(), hitMask, 1);
            TextureOps::SetPixelType(sheet->_atlas.get(), pixelType, convert);
            TextureOps::SetNameAndGroup(sheet->_atlas.get(), atlasPath, "");
            GetResourceFactory().UploadTexture(sheet->_atlas.get());
        }
    }
    sheet->_isLoaded = true;
    sheet->ReadFrames(framesPath);
    return sheet;
}

// Both factories call this last. A file that cannot be read or has another root element simply
// yields no frames, while a parse error is also logged.
void TextureSheet::ReadFrames(const std::string& framesPath)
{
    // Zero stands for an unknown atlas size, which is what remains if the file or its attributes
    // are missing.
    _atlasWidth = 0;
    _atlasHeight = 0;
    std::vector<char> bytes;
    if (ReadResourceFile(framesPath, bytes))
    {
        rapidxml::xml_document<char> document;
        try
        {
            Xml::ParseDocument(document, bytes.data());
            rapidxml::xml_node<char>* root = document.first_node();
            if (root && std::string(root->name()) == "Frames")
            {
                const int defaultWidth = Xml::NodeIntAttrOr(root, "frameWidth", 0);
                const int defaultHeight = Xml::NodeIntAttrOr(root, "frameHeight", 0);
                _atlasWidth = Xml::NodeIntAttrOr(root, "atlasWidth", 0);
                _atlasHeight = Xml::NodeIntAttrOr(root, "atlasHeight", 0);
                for (rapidxml::xml_node<char>* node = root->first_node("frame"); node;
                     node = node->next_sibling("frame"))
                {
                    Frame frame;
                    // These six attributes are required, and a frame lacking one is skipped. The
                    // frame size is optional: it falls back to the root's values and then to 0.
                    if (!Xml::NodeReadIntAttr(node, "x", frame.x) || !Xml::NodeReadIntAttr(node, "y", frame.y) ||
                        !Xml::NodeReadIntAttr(node, "width", frame.width) ||
                        !Xml::NodeReadIntAttr(node, "height", frame.height) ||
                        !Xml::NodeReadIntAttr(node, "innerX", frame.innerX) ||
                        !Xml::NodeReadIntAttr(node, "innerY", frame.innerY))
                    {
                        continue;
                    }
                    frame.frameWidth = Xml::NodeIntAttrOr(node, "frameWidth", defaultWidth);
                    frame.frameHeight = Xml::NodeIntAttrOr(node, "frameHeight", defaultHeight);
                    // A frame without "path" is named after the number of frames stored so far, so
                    // the first one is "0". Skipped frames do not use up a number.
                    const std::string name = Xml::NodeHasAttr(node, "path")
                                                 ? RemoveExtension(Xml::NodeStringAttr(node, "path"))
                                                 : IntToString(static_cast<int32_t>(_frames.size()));
                    if (!name.empty())
                    {
                        _frames[name] = frame;
                    }
                }
            }
        }
        catch (const rapidxml::parse_error& error)
        {
            LogWarning("Frames file \"" + framesPath + "\": " + error.what());
        }
    }
    // Keeps one slot per frame, so the range check in GetFrame also bounds its walk through the
    // map.
    _byIndex.resize(_frames.size());
}

Texture* TextureSheet::GetFrame(int index)
{
    if (index < 0 || index >= static_cast<int>(_byIndex.size()))
    {
        return nullptr;
    }
    if (!_byIndex[index])
    {
        // Indexes follow the sorted names, not the file. With frames "0" to "10" the order is "0",
        // "1", "10", "2", so index 2 is the frame "10".
        auto frame = _frames.begin();
        std::advance(frame, index);
        _byIndex[index] = MakeFrameTexture(frame->second, 0, 0);
    }
    return _byIndex[index].get();
}

bool TextureSheet::HasFrame(const std::string& name) const
{
    return _frames.count(name) != 0;
}

// The pointer refers to the map's own entry. A std::map does not move its entries, so it stays
// valid as long as the entry exists.
const TextureSheet::Frame* TextureSheet::FindFrame(const std::string& name) const
{
    auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : &found->second;
}

// Counts in the same map order as GetFrame, so the same index gives the matching name and texture.
std::string TextureSheet::GetFrameName(int index) const
{
    if (index < 0 || index >= static_cast<int>(_frames.size()))
    {
        return std::string();
    }
    auto frame = _frames.begin();
    std::advance(frame, index);
    return frame->first;
}

TexturePtr TextureSheet::GetFrameTexture(const std::string& name) const
{
    auto found = _frames.find(name);
    if (found == _frames.end())
    {
        return TexturePtr();
    }
    // Unlike GetFrame, this passes on the atlas size stated in the frames file and keeps no copy
    // in the sheet.
    TexturePtr texture = MakeFrameTexture(found->second, _atlasWidth, _atlasHeight);
    if (texture)
    {
        TextureOps::SetPath(texture.get(), name);
    }
    return texture;
}

// The part receives a plain pointer to the atlas, which _atlas keeps alive for as long as the
// sheet exists.
TexturePtr TextureSheet::MakeFrameTexture(const Frame& frame, int atlasWidth, int atlasHeight) const
{
    return boost::make_shared<PartialTexture>(_atlas.get(), frame.x, frame.y, frame.width, frame.height, frame.innerX,
                                              frame.innerY, frame.frameWidth, frame.frameHeight, atlasWidth,
                                              atlasHeight);
}
} // namespace Render
