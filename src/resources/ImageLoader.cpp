/*
 * Finds the file behind an image name and decodes it into an Image. A table filled from an XML
 * list is asked first, and the disk is probed when it has no answer. Two functions registered with
 * the image code are the way in: one loads the pixels, the other gives just size and alpha, taken
 * from the table if the name is there and from the file's header otherwise. Picture files are read
 * whole into memory, and a DDS header is checked against the data before the image is touched.
 */
#include "resources/ImageLoader.h"

#include "Core/DiskAccess.h"
#include "Core/FileReader.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "resources/ImageFileBytes.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <cstring>
#include <mutex>
#include <set>

namespace Render
{
namespace
{
// A missing picture asked for again and again (a font's texture every frame) is told once for its
// name in a run.
void TellMissingImage(const std::string& text)
{
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        // The lock covers the set alone, so the message is written without holding up other
        // threads.
        std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(text).second)
            return;
    }
    WriteError(text);
}
} // namespace

namespace
{
// A multimap, because one path can be listed in several formats under the same key.
typedef std::multimap<std::string, GfxFileInfoPtr> VariantTable;

// Filled at start-up, grown by ReadInfo; callers keep uses on one thread at a time.
VariantTable& Table()
{
    static VariantTable table;
    return table;
}

// Ties an XML attribute to the suffix it adds to the path and to the file kind. An element with
// path "ui/button" and the attribute pngHD is entered under "ui/buttonHD".
struct VariantAttribute
{
    const char* attribute;
    const char* suffix;
    uint8_t kind;
};

const VariantAttribute VARIANTS[] = {
    {"png", "", GfxFileInfo::KIND_PNG},
    {"pngHD", "HD", GfxFileInfo::KIND_PNG},
    {"png2x", "@2x", GfxFileInfo::KIND_PNG},
    {"pngHD2x", "HD@2x", GfxFileInfo::KIND_PNG},
    {"jpg", "", GfxFileInfo::KIND_JPEG},
    {"jpgHD", "HD", GfxFileInfo::KIND_JPEG},
    {"jpg2x", "@2x", GfxFileInfo::KIND_JPEG},
    {"jpgHD2x", "HD@2x", GfxFileInfo::KIND_JPEG},
    {"jpg_pb", "_pb", GfxFileInfo::KIND_JPEG},
    {"jpg_pbHD", "HD_pb", GfxFileInfo::KIND_JPEG},
    {"jpg_pb2x", "@2x_pb", GfxFileInfo::KIND_JPEG},
    {"jpg_pa", "_pa", GfxFileInfo::KIND_JPEG},
    {"jpg_paHD", "HD_pa", GfxFileInfo::KIND_JPEG},
    {"jpg_pa2x", "@2x_pa", GfxFileInfo::KIND_JPEG},
    {"jpg_paHD2x", "HD@2x_pa", GfxFileInfo::KIND_JPEG},
    {"dds", "", GfxFileInfo::KIND_DDS},
    {"ddsHD", "HD", GfxFileInfo::KIND_DDS},
    {"dds2x", "@2x", GfxFileInfo::KIND_DDS},
    {"ddsHD2x", "HD@2x", GfxFileInfo::KIND_DDS},
    {"pvrtc", "", GfxFileInfo::KIND_PVRTC},
    {"pvrtcHD", "HD", GfxFileInfo::KIND_PVRTC},
    {"pvrtc2x", "@2x", GfxFileInfo::KIND_PVRTC},
    {"pvrtcHD2x", "HD@2x", GfxFileInfo::KIND_PVRTC},
};

// The length 0 makes the library measure the name itself, and the match is case-sensitive. Gives
// null when the attribute is absent.
const rapidxml::xml_attribute<char>* Attribute(const rapidxml::xml_node<char>* node, const char* name)
{
    return node->first_attribute(name, 0, true);
}

uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Bytes of the mip chain of a block-compressed picture: 8 bytes per 4 x 4 block for DXT1,
// 16 for the others.
uint64_t DdsChainSize(uint32_t width, uint32_t height, uint32_t levels, uint32_t blockBytes)
{
    // Each level halves both sides down to 1, and partial blocks count as whole ones. An 8 x 8
    // picture with 4 levels at 8 bytes per block takes 32 + 8 + 8 + 8 = 56 bytes. Levels must stay
    // below 32 for the shifts to be valid.
    uint64_t total = 0;
    for (uint32_t level = 0; level < levels; ++level)
    {
        const uint64_t w = width >> level ? width >> level : 1;
        const uint64_t h = height >> level ? height >> level : 1;
        total += ((w + 3) / 4) * ((h + 3) / 4) * blockBytes;
    }
    return total;
}
} // namespace

void GfxFileInfo::Clear()
{
    Table().clear();
}

void GfxFileInfo::Add(const std::string& key, const GfxFileInfoPtr& info)
{
    Table().emplace(key, info);
}

// KIND_NONE accepts any kind and gives the entry added first under the key. The result is null
// when nothing matches.
GfxFileInfoPtr GfxFileInfo::Find(const std::string& key, uint8_t kind)
{
    auto range = Table().equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        if (kind == KIND_NONE || it->second->kind == kind)
            return it->second;
    return GfxFileInfoPtr();
}

void GfxFileInfo::Load()
{
    // Start-up comes here first: from now on textures decode through these readers.
    InstallImageReaders();
    // Emptied before the list is read, so loading again does not double the entries. If the list
    // is absent the table stays empty and names are looked up on disk.
    Clear();
    int32_t size = 0;
    std::unique_ptr<unsigned char[]> data = ReadWholeFile("GfxFileInfo.xml", &size, 1);
    if (!data)
        return;
    // The parsed nodes point into the text buffer, so the buffer has to live as long as the
    // document; being declared earlier, it is destroyed later.
    rapidxml::xml_document<char> document;
    try
    {
        Xml::ParseDocument(document, reinterpret_cast<char*>(data.get()));
    }
    catch (const rapidxml::parse_error& error)
    {
        LogWarning(std::string("GfxFileInfo.xml: Error while parsing XML-file: ") + error.what());
        Clear();
        return;
    }
    const rapidxml::xml_node<char>* root = document.first_node();
    if (!root)
        return;
    for (const rapidxml::xml_node<char>* node = root->first_node(); node; node = node->next_sibling())
    {
        if (node->type() != rapidxml::node_element)
            continue;
        const auto* path = Attribute(node, "path");
        const auto* width = Attribute(node, "width");
        const auto* height = Attribute(node, "height");
        if (!path || !width || !height)
        {
            LogWarning(std::string("GfxFileInfo.xml: element <") + node->name() +
                       "> without path, width or height skipped");
            continue;
        }
        auto info = boost::make_shared<GfxFileInfo>();
        info->width = uint16_t(ScanInt(width->value()));
        info->height = uint16_t(ScanInt(height->value()));
        // An element counts as having alpha unless it carries alphaChannel, whatever value that
        // attribute has.
        info->hasAlpha = Attribute(node, "alphaChannel") == nullptr;
        for (const VariantAttribute& variant : VARIANTS)
        {
            if (!Attribute(node, variant.attribute))
                continue;
            info->kind = variant.kind;
            Add(std::string(path->value()) + variant.suffix, info);
        }
    }
}

// Takes a name with or without extension and drops it, so "a.png" may well resolve to "a.dds". On
// success the name becomes the file to open, and alphaName is filled when a separate alpha picture
// goes with it. On KIND_NONE the name stays without its extension and alphaName is empty.
uint8_t ResolveImageFile(std::string& name, std::string& alphaName)
{
    name = RemoveExtension(name);
    alphaName.clear();
    if (GfxFileInfo::Find(name, GfxFileInfo::KIND_DDS))
    {
        name += ".dds";
        return GfxFileInfo::KIND_DDS;
    }
    if (GfxFileInfo::Find(name + "_pb", GfxFileInfo::KIND_JPEG))
    {
        // Must come before the name is extended, because both file names are built from the bare
        // one: "ui/panel" gives "ui/panel_pb.jpg" and "ui/panel_pa.jpg".
        if (GfxFileInfo::Find(name + "_pa", GfxFileInfo::KIND_JPEG))
            alphaName = name + "_pa.jpg";
        name += "_pb.jpg";
        return GfxFileInfo::KIND_JPEG;
    }
    if (GfxFileInfo::Find(name, GfxFileInfo::KIND_JPEG))
    {
        name += ".jpg";
        return GfxFileInfo::KIND_JPEG;
    }
    if (GfxFileInfo::Find(name, GfxFileInfo::KIND_PNG))
    {
        name += ".png";
        return GfxFileInfo::KIND_PNG;
    }

    // The table had no match, so the disk is asked, in an order that again puts DDS first and PNG
    // last.
    if (FileExists(name + ".dds"))
    {
        name += ".dds";
        return GfxFileInfo::KIND_DDS;
    }
    if (FileExists(name + "_pb.jpg"))
    {
        if (FileExists(name + "_pa.jpg"))
            alphaName = name + "_pa.jpg";
        name += "_pb.jpg";
        return GfxFileInfo::KIND_JPEG;
    }
    // The "_b" file wins over the plain one when both exist.
    for (const char* suffix : {"_b.jpg", ".jpg"})
    {
        if (FileExists(name + suffix))
        {
            name += suffix;
            return GfxFileInfo::KIND_JPEG;
        }
    }
    if (FileExists(name + "_tb.jpg"))
    {
        if (FileExists(name + "_ta.jpg"))
            alphaName = name + "_ta.jpg";
        name += "_tb.jpg";
        return GfxFileInfo::KIND_JPEG;
    }
    if (FileExists(name + ".png"))
    {
        name += ".png";
        return GfxFileInfo::KIND_PNG;
    }
    return GfxFileInfo::KIND_NONE;
}

// Passing null as the info argument asks the readers for pixels, not just the header. The readers'
// results are not passed on, so callers have to look at the image itself to see whether anything
// was loaded.
void ImageLoader::Load()
{
    std::string file = _name;
    std::string alphaFile;
    switch (ResolveImageFile(file, alphaFile))
    {
    case GfxFileInfo::KIND_PNG:
        ReadPng(*_image, file, nullptr);
        break;
    case GfxFileInfo::KIND_JPEG:
        if (!alphaFile.empty())
            ReadJpegWithAlpha(*_image, file, alphaFile);
        else
        {
            _image->hasAlpha = false;
            ReadJpeg(*_image, file, nullptr);
        }
        break;
    case GfxFileInfo::KIND_DDS:
        ReadDds(*_image, file, nullptr);
        break;
    case GfxFileInfo::KIND_PVRTC:
        break;
    default:
        TellMissingImage("Image file " + file + " not found");
        break;
    }
}

namespace
{
// The source path is the name as asked for, not the resolved file, and it is set even when loading
// failed.
void ReadImage(Image& image, const std::string& name)
{
    ImageLoader(&image, name).Load();
    image.sourcePath = name;
}

// A name found in the table is answered without opening a file. When the file is missing or its
// header is unreadable, the function returns before setting the image's size and alpha.
void ReadImageInfo(Image& image, const std::string& name)
{
    if (GfxFileInfoPtr known = GfxFileInfo::Find(name, GfxFileInfo::KIND_NONE))
    {
        image.width = known->width;
        image.height = known->height;
        image.hasAlpha = known->hasAlpha;
        return;
    }
    std::string file = name;
    std::string alphaFile;
    auto info = boost::make_shared<GfxFileInfo>();
    info->kind = ResolveImageFile(file, alphaFile);
    bool isRead = false;
    switch (info->kind)
    {
    case GfxFileInfo::KIND_PNG:
        isRead = ReadPng(image, file, info.get());
        break;
    case GfxFileInfo::KIND_JPEG:
        isRead = ReadJpeg(image, file, info.get());
        // The colour file has no alpha of its own, so the answer depends on whether an alpha
        // picture was found. Set after the read so that it overrides whatever the reader put
        // there.
        info->hasAlpha = !alphaFile.empty();
        break;
    case GfxFileInfo::KIND_DDS:
        isRead = ReadDds(image, file, info.get());
        break;
    case GfxFileInfo::KIND_PVRTC:
        isRead = true;
        break;
    default:
        TellMissingImage("Image file " + name + ".* not found");
        return;
    }
    // A header that could not be read is not remembered, so a repaired file is read again.
    if (!isRead)
        return;
    GfxFileInfo::Add(file, info);
    if (!alphaFile.empty())
        GfxFileInfo::Add(alphaFile, info);
    image.width = info->width;
    image.height = info->height;
    image.hasAlpha = info->hasAlpha;
}

// Installed before main: images read through the resources library from the first texture on.
const struct ReadersInstaller
{
    ReadersInstaller() { InstallImageReaders(); }
} installer;
} // namespace

// Registers the same two functions each time, so calling it again is harmless.
void InstallImageReaders()
{
    ImageFileReaders readers;
    readers.read = ReadImage;
    readers.readInfo = ReadImageInfo;
    SetImageFileReaders(readers);
}

bool ReadFileBytes(const std::string& file, std::vector<uint8_t>& bytes)
{
    Core::FileReader reader(file, false);
    if (!reader.IsOpen())
        return false;
    const int32_t size = reader.GetSize();
    bytes.resize(size > 0 ? size_t(size) : 0);
    // A negative result counts as nothing read. The buffer is then cut to what arrived, so that
    // the loop below appends straight after it: with 60 bytes of an announced 100 read, the next
    // chunk starts at 60.
    size_t filled = bytes.empty() ? 0 : size_t(std::max(0, reader.Read(bytes.data(), int32_t(bytes.size()))));
    bytes.resize(filled);
    // A size the reader could not tell: read on to the end.
    uint8_t chunk[65536];
    for (int32_t count; (count = reader.Read(chunk, int32_t(sizeof(chunk)))) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + count);
    return true;
}

// With info given, the function stops after the header checks and leaves the image alone. Without
// it, the image's fields are set after the last check, so a failed read keeps the old contents.
bool ReadDds(Image& image, const std::string& file, GfxFileInfo* info)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes))
    {
        WriteError("Failed to open the file: " + file);
        return false;
    }
    constexpr size_t HEADER = 128;
    if (bytes.size() < HEADER || std::memcmp(bytes.data(), "DDS ", 4) != 0)
    {
        WriteError("Not a DDS file: " + file);
        return false;
    }
    // Little-endian fields at fixed offsets counted from the start of the file, with height before
    // width.
    const uint32_t height = ReadLE32(&bytes[12]);
    const uint32_t width = ReadLE32(&bytes[16]);
    const uint32_t linearSize = ReadLE32(&bytes[20]);
    const uint32_t mipmaps = ReadLE32(&bytes[28]);
    const uint32_t fourCC = ReadLE32(&bytes[84]);
    const bool isDxt1 = fourCC == FourCC('D', 'X', 'T', '1');
    if (!isDxt1 && fourCC != FourCC('D', 'X', 'T', '3') && fourCC != FourCC('D', 'X', 'T', '5'))
    {
        WriteError("DDS file " + file + ": unsupported pixel format");
        return false;
    }
    // These limits let the sizes fit in 16 bits and keep the shifts in DdsChainSize valid. A side
    // of 16384 has exactly 15 levels, down to 1.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || mipmaps > 15)
    {
        WriteError("DDS file " + file + ": bad size in the header");
        return false;
    }
    // The pixel data has not been measured yet, so success here does not promise that a full read
    // will succeed.
    if (info)
    {
        info->width = uint16_t(width);
        info->height = uint16_t(height);
        info->hasAlpha = !isDxt1;
        return true;
    }
    // For a mip chain this is a generous upper bound, cut to what the file holds. An 8 x 8 DXT1
    // picture with 4 levels has a linear size of 32, doubled to 64; with 56 bytes after the header
    // it becomes 56, just what the chain needs.
    uint64_t compressed = mipmaps < 2 ? linearSize : uint64_t(linearSize) * (isDxt1 ? 2 : 4);
    const uint64_t available = bytes.size() - HEADER;
    if (compressed > available)
        compressed = available;
    // The upload walks every level by the sizes that width and height give: the data must hold
    // them all, whatever the header's linear size says.
    const uint64_t needed = DdsChainSize(width, height, mipmaps ? mipmaps : 1, isDxt1 ? 8 : 16);
    if (compressed < needed)
    {
        WriteError("DDS file " + file + ": the data is shorter than its header says");
        return false;
    }
    image.compressedFormat = fourCC;
    // A count of 0 in the header means the main picture alone, so it is stored as one level.
    image.mipCount = int(mipmaps ? mipmaps : 1);
    image.compressedSize = int32_t(compressed);
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    // Compressed data has no bytes per pixel. ConvertTo and PadToPow2 go by the non-zero
    // compressedFormat and leave such an image as it is.
    image.bytesPerPixel = 0;
    image.pixelType = PIXEL_DEFAULT;
    image.hasAlpha = !isDxt1;
    image.pixels.assign(bytes.begin() + HEADER, bytes.begin() + HEADER + ptrdiff_t(compressed));
    return true;
}

} // namespace Render
