/*
 * Reads an XML resource description and registers what it lists in the ResourceRegistry.
 * LoadDescriptionFile loads the bytes, takes the registry lock, parses the text and hands each
 * section to a reader chosen by the section's tag. Most readers follow one path: take defaults
 * from the section, let attributes of the element override them, have the resource factory build
 * the object, add it to a table under its id and group, and upload it when the rules for that kind
 * call for it. Sections are handled in document order, and a texture looks for its frame among the
 * sheets registered so far, so a sheet has to come before the textures cut from it.
 */
#include "resources/ResourceDescription.h"

#include "Core/DiskAccess.h"
#include "Core/FileReader.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextureSheet.h"

#include <boost/thread/locks.hpp>
#include <rapidxml.hpp>

#include <cstring>
#include <thread>

// Fills bytes with the file plus one extra byte for the terminator the XML parser needs, so a file
// of 100 bytes gives a vector of 101. A plain file is tried first and the archives second. On
// failure the vector is left empty; an empty file counts as a failure too.
bool ReadResourceFile(const std::string& name, std::vector<char>& bytes)
{
    bytes.clear();
    int32_t size = 0;
    std::unique_ptr<unsigned char[]> data = ReadWholeFile(name, &size, 1);
    if (data && size > 0)
    {
        // Copies size + 1 bytes, which relies on ReadWholeFile having allocated the one extra byte
        // asked for by its last argument.
        bytes.assign(data.get(), data.get() + size + 1);
        return true;
    }
    // Data shipped inside the packed archives is read from there.
    Core::FileReader reader(name, false);
    if (!reader.IsOpen() || reader.GetSize() <= 0)
    {
        return false;
    }
    bytes.resize(static_cast<size_t>(reader.GetSize()) + 1, 0);
    const int32_t read = reader.Read(bytes.data(), reader.GetSize());
    // A partial read is dropped whole, so a caller is not handed a truncated description.
    if (read != reader.GetSize())
    {
        bytes.clear();
        return false;
    }
    bytes.back() = 0;
    return true;
}

// The value starts as the fallback and is replaced only if the attribute reader writes to it, so a
// caller needs no separate test for a missing attribute.
int32_t DescriptionIntAttrOr(const rapidxml::xml_node<char>* node, const char* name, int32_t fallback)
{
    int32_t value = fallback;
    Xml::NodeReadIntAttr(node, name, value);
    return value;
}

// Stream is 1, cache is 2 and both together are 3. The match is exact and case-sensitive; any
// other text, the empty one included, gives the fallback. ReadSoundsSection uses this to let a
// sample inherit the mode of its section.
int SoundModeFromString(const std::string& text, int fallback)
{
    if (text == "stream")
    {
        return 1;
    }
    if (text == "cache")
    {
        return 2;
    }
    if (text == "stream+cache")
    {
        return 3;
    }
    return fallback;
}

// Unlike the sound mode this has no fallback parameter: text other than the two names gives 0, so
// a section cannot set a default for its samples.
int VolumeModeFromString(const std::string& text)
{
    if (text == "music")
    {
        return 1;
    }
    if (text == "ambience")
    {
        return 2;
    }
    return 0;
}

namespace Core
{
namespace
{
typedef rapidxml::xml_node<char> Node;
// The mutex is recursive, so a thread that already holds the registry lock can take it again
// without blocking itself.
typedef boost::lock_guard<boost::recursive_mutex> Guard;

// Removes one leading '#', so "#logo" and "logo" name the same texture; "##logo" becomes "#logo".
// Both ids and alias targets of texture elements go through it, which keeps the two sides
// matching.
std::string DropHash(const std::string& name)
{
    return (!name.empty() && name[0] == '#') ? name.substr(1) : name;
}

// Writes basePath + path back into the element, so the factory reads the full path.
std::string WriteFullPath(Node* element, const std::string& basePath)
{
    // Must run before the element goes to the factory, and only once per element: with base path
    // "ui/", "a.png" becomes "ui/a.png", and a second call would make it "ui/ui/a.png".
    const std::string full = basePath + Xml::NodeStringAttr(element, "path");
    rapidxml::xml_attribute<char>* attribute = element->first_attribute("path");
    if (attribute && !basePath.empty())
    {
        // rapidxml stores only a pointer to an attribute value, so the text is copied into the
        // document's own pool; pointing at the local string would leave the attribute dangling
        // after the return.
        attribute->value(element->document()->allocate_string(full.c_str()), full.size());
    }
    return full;
}

// A group in use keeps its count, and what is registered into it goes to the device at once;
// dropping the count to 0 would let one layer's release take textures another still shows.
template <class Table, class Operation>
void ResetCountForRegistration(Table& table, const std::string& id, const std::string& group, Operation upload)
{
    // A reference into the table, so the assignment below changes the stored count. The resource
    // must already have been added under id, because a group in use uploads it by that id right
    // here.
    int& count = table.Count(group);
    if (count > 0)
    {
        table.UploadOne(id, upload);
    }
    else
    {
        // Reached for 0 and for negative counts; a negative one is brought back to 0.
        count = 0;
    }
}
} // namespace

// A file that cannot be read is passed over without a log entry from here. Sections add to the
// registry's existing tables, so several description files can be loaded one after another, with
// later ones using sheets from earlier ones.
void ResourceRegistry::LoadDescriptionFile(const std::string& path)
{
    // Declared before the document so that it is destroyed after it: the parsed nodes keep
    // pointers into this buffer.
    std::vector<char> bytes;
    if (!ReadResourceFile(path, bytes))
    {
        return;
    }
    // Taken after the file has been read, so disk access for the description does not hold up
    // other threads. It is then held until every section is done, including the creation and
    // upload of resources.
    Guard guard(_lock);
    rapidxml::xml_document<char> document;
    try
    {
        Xml::ParseDocument(document, bytes.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        // The whole text is parsed before any section is read, so a syntax error registers nothing
        // from this file.
        LogWarning("Resource file \"" + path + "\": " + error.what());
        return;
    }
    for (Node* resources = document.first_node("Resources"); resources;
         resources = resources->next_sibling("Resources"))
    {
        for (Node* section = resources->first_node(); section; section = section->next_sibling())
        {
            // Text between elements also appears as nodes, with an empty name; without this test
            // it would be logged as an unknown resource.
            if (section->type() != rapidxml::node_element)
            {
                continue;
            }
            const std::string name = section->name();
            if (name == "Fonts")
                ReadFontsSection(section);
            else if (name == "Sheets")
                ReadSheetsSection(section);
            else if (name == "Textures")
                ReadTexturesSection(section);
            else if (name == "Textures2D")
                ReadTextures2DSection(section);
            else if (name == "Textures3D")
                ReadTextures3DSection(section);
            else if (name == "TexturesCube")
                ReadTexturesCubeSection(section);
            else if (name == "Animations")
                ReadAnimationsSection(section);
            else if (name == "StreamingAnimations")
                ReadStreamingAnimationsSection(section);
            else if (name == "ModelAnimations")
                ReadModelAnimationsSection(section);
            else if (name == "Shaders")
                ReadShadersSection(section);
            else if (name == "Sounds")
                ReadSoundsSection(section);
            else
                LogWarning("Unknown resource: " + name);
        }
    }
}

// Shares its reader with the Textures2D section; the last argument leaves out the hit mask setup
// for textures taken from a sheet.
void ResourceRegistry::ReadTexturesSection(Section* section)
{
    ReadTextureElements(section, "texture", false);
}

void ResourceRegistry::ReadTextures2DSection(Section* section)
{
    ReadTextureElements(section, "texture2D", true);
}

// For each element it first looks for a matching frame in the sheets of the texture's group and
// only then has the factory create a texture of its own. Group and upload come from the element,
// then the section, then the defaults "Common" and true.
void ResourceRegistry::ReadTextureElements(Section* section, const char* elementName, bool is2D)
{
    const std::string sectionGroup = Xml::NodeStringAttrOr(section, "group", "Common");
    const bool sectionUpload = Xml::NodeBoolAttrOr(section, "upload", true);
    const std::string basePath = Xml::NodeStringAttr(section, "basePath");
    for (Node* element = section->first_node(elementName); element; element = element->next_sibling(elementName))
    {
        if (!Xml::NodeHasAttr(element, "id"))
        {
            Tick();
            continue;
        }
        const std::string id = DropHash(Xml::NodeStringAttr(element, "id"));
        // Tested before the path, because an alias only points to another id and needs no path,
        // group or upload of its own.
        if (Xml::NodeHasAttr(element, "aliasOf"))
        {
            AddAlias(id, DropHash(Xml::NodeStringAttr(element, "aliasOf")));
            continue;
        }
        if (!Xml::NodeHasAttr(element, "path"))
        {
            Tick();
            continue;
        }
        const std::string group = Xml::NodeStringAttrOr(element, "group", sectionGroup);
        const bool upload = Xml::NodeBoolAttrOr(element, "upload", sectionUpload);
        const std::string fullPath = WriteFullPath(element, basePath);

        // Frames are looked up by full path without extension, so "ui/" plus "button.png" searches
        // for "ui/button". Base path and slashes therefore have to agree with the names used in
        // the sheet.
        const std::string key = NormalizeSlashes(RemoveExtension(fullPath));
        TexturePtr texture;
        // Only sheets of the texture's own group are searched: a texture in "Menu" does not find
        // its frame in a sheet registered under "Common". The first sheet that has the key ends
        // the search, so registration order decides between duplicates.
        for (const SheetPtr& sheet : _sheetsByGroup[group])
        {
            if (sheet->HasFrame(key))
            {
                texture = sheet->GetFrameTexture(key);
                if (texture)
                {
                    TextureOps::SetPath(texture.get(), fullPath);
                    if (is2D)
                    {
                        // A frame comes from the sheet and never sees this element, so its alpha
                        // limit has to be passed on here. Without the attribute the mask is set
                        // with false and a limit of 1.
                        int32_t alphaLimit = 1;
                        const bool hasLimit = Xml::NodeReadIntAttr(element, "alphaLimit", alphaLimit);
                        TextureOps::SetHitMask(texture.get(), hasLimit, hasLimit ? alphaLimit : 1);
                    }
                }
                break;
            }
        }
        // Covers both a path that no sheet holds and a sheet that has the key but returned no
        // texture.
        if (!texture)
        {
            texture = GetResourceFactory().CreateTextureFromElement(element);
        }
        if (texture)
        {
            TextureOps::SetNameAndGroup(texture.get(), id, group);
            _textures.Add(id, texture, fullPath, group);
            ResetCountForRegistration(_textures, id, group, &ResourceFactory::UploadTexture);
            // Works apart from the group count: with upload on, the texture goes to the device
            // even when its group has a count of 0.
            if (upload)
            {
                _textures.UploadOne(id, &ResourceFactory::UploadTexture);
            }
        }
        Tick();
    }
}

// Both id and path are required, and an element lacking either is skipped. Ids are used as
// written, so a leading '#' stays part of the id here, and neither aliases nor sheets are
// considered.
void ResourceRegistry::ReadTextures3DSection(Section* section)
{
    const std::string sectionGroup = Xml::NodeStringAttrOr(section, "group", "Common");
    const bool sectionUpload = Xml::NodeBoolAttrOr(section, "upload", true);
    const std::string basePath = Xml::NodeStringAttr(section, "basePath");
    for (Node* element = section->first_node("texture3D"); element; element = element->next_sibling("texture3D"))
    {
        if (Xml::NodeHasAttr(element, "id") && Xml::NodeHasAttr(element, "path"))
        {
            const std::string id = Xml::NodeStringAttr(element, "id");
            const std::string fullPath = WriteFullPath(element, basePath);
            const std::string group = Xml::NodeStringAttrOr(element, "group", sectionGroup);
            VolumeTexturePtr texture = GetResourceFactory().CreateVolumeTexture(element);
            if (texture)
            {
                TextureOps::SetVolumeNameAndGroup(texture.get(), id, group);
                _volumeTextures.Add(id, texture, fullPath, group);
                ResetCountForRegistration(_volumeTextures, id, group, &ResourceFactory::UploadVolumeTexture);
                if (Xml::NodeBoolAttrOr(element, "upload", sectionUpload))
                {
                    _volumeTextures.UploadOne(id, &ResourceFactory::UploadVolumeTexture);
                }
            }
        }
        Tick();
    }
}

// Follows the same steps as the volume textures, with the cube table and cube factory calls; a
// change to the registration order in one usually belongs in the other as well.
void ResourceRegistry::ReadTexturesCubeSection(Section* section)
{
    const std::string sectionGroup = Xml::NodeStringAttrOr(section, "group", "Common");
    const bool sectionUpload = Xml::NodeBoolAttrOr(section, "upload", true);
    const std::string basePath = Xml::NodeStringAttr(section, "basePath");
    for (Node* element = section->first_node("textureCube"); element; element = element->next_sibling("textureCube"))
    {
        if (Xml::NodeHasAttr(element, "id") && Xml::NodeHasAttr(element, "path"))
        {
            const std::string id = Xml::NodeStringAttr(element, "id");
            const std::string fullPath = WriteFullPath(element, basePath);
            const std::string group = Xml::NodeStringAttrOr(element, "group", sectionGroup);
            CubeTexturePtr texture = GetResourceFactory().CreateCubeTexture(element);
            if (texture)
            {
                TextureOps::SetCubeNameAndGroup(texture.get(), id, group);
                _cubeTextures.Add(id, texture, fullPath, group);
                ResetCountForRegistration(_cubeTextures, id, group, &ResourceFactory::UploadCubeTexture);
                if (Xml::NodeBoolAttrOr(element, "upload", sectionUpload))
                {
                    _cubeTextures.UploadOne(id, &ResourceFactory::UploadCubeTexture);
                }
            }
        }
        Tick();
    }
}

// Animations are only registered: there is no upload and the group count is left alone. The table
// gets "None" in place of a path.
void ResourceRegistry::ReadAnimationsSection(Section* section)
{
    const std::string sectionGroup = Xml::NodeStringAttrOr(section, "group", "Common");
    for (Node* element = section->first_node("animation"); element; element = element->next_sibling("animation"))
    {
        if (Xml::NodeHasAttr(element, "id"))
        {
            AnimationPtr animation = GetResourceFactory().CreateAnimation(element);
            if (animation)
            {
                _animations.Add(Xml::NodeStringAttr(element, "id"), animation, "None",
                                Xml::NodeStringAttrOr(element, "group", sectionGroup));
            }
        }
        Tick();
    }
}

void ResourceRegistry::ReadStreamingAnimationsSection(Section* section)
{
    const std::string sectionGroup = Xml::NodeStringAttrOr(section, "group", "Common");
    for (Node* element = section->first_node("animation"); element; element = element->next_sibling("animation"))
    {
        if (Xml::NodeHasAttr(element, "id"))
        {
            StreamingAnimationPtr animation = GetResourceFactory().CreateStreamingAnimation(element);
            if (animation)
            {
                const std::string id = Xml::NodeStringAttr(element, "id");
                const std::string group = Xml::NodeStringAttrOr(element, "group", sectionGroup);
                _streamingAnimations.Add(id, animation, Xml::NodeStringAttr(element, "path"), group);
                // "Common" is uploaded at once even with a count of 0. In another group, say
                // "Level", the animation is uploaded here only if that group's count is already
                // above 0; otherwise it is just registered.
                if (_streamingAnimations.Count(group) > 0 || group == "Common")
                {
                    _streamingAnimations.UploadOne(id, &ResourceFactory::UploadStreamingAnimation);
                }
            }
        }
        Tick();
    }
}

// Uses the same upload rule as streaming animations, but registers "None" instead of the element's
// path.
void ResourceRegistry::ReadModelAnimationsSection(Section* section)
{
    const std::string sectionGroup = Xml::NodeStringAttrOr(section, "group", "Common");
    for (Node* element = section->first_node("animation"); element; element = element->next_sibling("animation"))
    {
        if (Xml::NodeHasAttr(element, "id"))
        {
            ModelAnimationPtr animation = GetResourceFactory().CreateModelAnimation(element);
            if (animation)
            {
                const std::string id = Xml::NodeStringAttr(element, "id");
                const std::string group = Xml::NodeStringAttrOr(element, "group", sectionGroup);
                _modelAnimations.Add(id, animation, "None", group);
                if (_modelAnimations.Count(group) > 0 || group == "Common")
                {
                    _modelAnimations.UploadOne(id, &ResourceFactory::UploadModelAnimation);
                }
            }
        }
        Tick();
    }
}

void ResourceRegistry::ReadShadersSection(Section* section)
{
    // Without both shader kinds (or without a device) nothing of the section is read or ticked.
    if (!Render::device || !Render::device->SupportsPixelShader(0, 0) || !Render::device->SupportsVertexShader(0, 0))
    {
        return;
    }
    const std::string sectionGroup = Xml::NodeStringAttrOr(section, "group", "Common");
    // Children are taken whatever their tag, unlike in the other sections, so the tag is left for
    // the factory to interpret. This is why text nodes have to be filtered out by hand.
    for (Node* element = section->first_node(); element; element = element->next_sibling())
    {
        if (element->type() != rapidxml::node_element)
        {
            continue;
        }
        if (Xml::NodeHasAttr(element, "id"))
        {
            ShaderProgramPtr shader = GetResourceFactory().CreateShaderProgram(element);
            if (shader)
            {
                const std::string id = Xml::NodeStringAttr(element, "id");
                const std::string group = Xml::NodeStringAttrOr(element, "group", sectionGroup);
                _shaders.Add(id, shader, "None", group);
                if (_shaders.Count(group) > 0 || group == "Common")
                {
                    _shaders.UploadOne(id, &ResourceFactory::UploadShader);
                }
            }
        }
        Tick();
    }
}

void ResourceRegistry::ReadSheetsSection(Section* section)
{
    const std::string sectionGroup = Xml::NodeStringAttrOr(section, "group", "Common");
    for (Node* element = section->first_node("sheet"); element; element = element->next_sibling("sheet"))
    {
        SheetPtr sheet(Render::TextureSheet::CreateFromElement(element, sectionGroup));
        if (sheet)
        {
            // Filed under the same group rule that textures use, since ReadTextureElements
            // searches this list by group. The order of insertion is the order of that search.
            _sheetsByGroup[Xml::NodeStringAttrOr(element, "group", sectionGroup)].push_back(sheet);
        }
        Tick();
    }
}

// Builds a font in a fixed order: its texture is registered and loaded, the glyph description is
// read, and the element's own metrics are applied on top before the font is added.
void ResourceRegistry::ReadFontsSection(Section* section)
{
    for (Node* element = section->first_node("font"); element; element = element->next_sibling("font"))
    {
        if (!Xml::NodeHasAttr(element, "name"))
        {
            Tick();
            continue;
        }
        const std::string name = Xml::NodeStringAttr(element, "name");
        if (Xml::NodeHasAttr(element, "aliasOf"))
        {
            Render::AliasFont(name, Xml::NodeStringAttr(element, "aliasOf"));
            Tick();
            continue;
        }
        // A font named "title" without a path reads from "font/title"; the same base name serves
        // both the texture and the glyph description.
        const std::string path = Xml::NodeStringAttrOr(element, "path", "font/" + name);
        const float scale = Xml::NodeFloatAttrOr(element, "scale", 1.0f);
        const int32_t track = DescriptionIntAttrOr(element, "track", 0);
        const int32_t spaceSize = DescriptionIntAttrOr(element, "spaceSize", -1);
        const bool useKerning = Xml::NodeBoolAttrOr(element, "useKerning", true);
        const bool upload = Xml::NodeBoolAttrOr(element, "upload", true);
        // Neither the section nor "Common" stands in for a missing group here, unlike for
        // textures.
        const std::string group = Xml::NodeStringAttr(element, "group");
        const float spaceCoefficient = Xml::NodeFloatAttrOr(element, "spaceCoeff", 0.0f);
        bool convert = true;
        const int pixelType = Render::ReadPixelType(Xml::NodeStringAttr(element, "pixelType"), convert);
        const bool cocosFont = Xml::NodeBoolAttrOr(element, "cocosFont", false);

        Render::BitmapFontData font;
        font.name = name;

        TexturePtr texture = GetResourceFactory().CreateTexture(path);
        if (texture)
        {
            TextureOps::SetNameAndGroup(texture.get(), name, group);
            // The font's texture shares one table with ordinary textures and uses the font name as
            // its id, so font names and texture ids must not clash.
            _textures.Add(name, texture, path, group);
            if (_textures.Count(group) > 0)
            {
                _textures.UploadOne(name, &ResourceFactory::UploadTexture);
            }
        }
        // Lets other threads run between fonts, but the registry lock taken in LoadDescriptionFile
        // stays held, so threads waiting for it do not get in.
        std::this_thread::yield();
        Render::Texture* fontTexture = GetTextureLocked(name, true);
        if (fontTexture)
        {
            // The pixel type is set ahead of the upload or image load that follows.
            TextureOps::SetPixelType(fontTexture, pixelType, convert);
            if (upload)
            {
                GetResourceFactory().UploadTexture(fontTexture);
            }
            else
            {
                TextureOps::LoadImage(fontTexture, path);
            }
            font.textureWidth = fontTexture->GetNominalWidth();
            font.textureHeight = fontTexture->GetNominalHeight();
        }
        font.texture = fontTexture;
        font.useKerning = useKerning;

        // An XML description beside the texture wins over the other formats, even when cocosFont
        // is set: "font/title.xml" is used if it exists. The text format is the last choice.
        if (FileExists(path + ".xml"))
        {
            font.LoadXml(path, upload);
        }
        else if (cocosFont)
        {
            font.LoadFnt(path, upload);
        }
        else
        {
            font.LoadTxt(path, upload);
        }
        // Applied after the glyph description is loaded, so the element's values replace whatever
        // the loader put in these fields.
        font.track = track;
        // The default of -1, and 0 as well, keep the space width the font already has; only a
        // positive size overrides it.
        if (spaceSize > 0)
        {
            font.spaceWidth = spaceSize;
        }
        font.spaceCoefficient = spaceCoefficient;
        font.scale = scale;
        Render::AddFont(font);
        Tick();
    }
}

// Samples go to the sound system rather than into a registry table. The section's group defaults
// to its plain attribute, not to "Common".
void ResourceRegistry::ReadSoundsSection(Section* section)
{
    const int sectionMode = SoundModeFromString(Xml::NodeStringAttr(section, "mode"), 0);
    const std::string basePath = Xml::NodeStringAttr(section, "basePath");
    const std::string sectionGroup = Xml::NodeStringAttr(section, "group");
    for (Node* element = section->first_node("sample"); element; element = element->next_sibling("sample"))
    {
        // With section mode "stream", a sample whose mode matches no known name gets 1, while one
        // marked "stream+cache" gets 3. The volume mode does not inherit in this way and falls to
        // 0.
        Sounds().AddSample(Xml::NodeStringAttr(element, "id"), basePath + Xml::NodeStringAttr(element, "path"),
                           Xml::NodeStringAttrOr(element, "group", sectionGroup),
                           SoundModeFromString(Xml::NodeStringAttr(element, "mode"), sectionMode),
                           DescriptionIntAttrOr(element, "mix", 2), Xml::NodeFloatAttrOr(element, "volumeFactor", 1.0f),
                           VolumeModeFromString(Xml::NodeStringAttr(element, "volumeMode")),
                           Xml::NodeFloatAttrOr(element, "pan", 0.0f), Xml::NodeBoolAttrOr(element, "pausable", true));
        Tick();
    }
}
} // namespace Core
