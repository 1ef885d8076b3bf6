#pragma once

#include "render/Image.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Render
{
// What "GfxFileInfo.xml" says about one image; shared by every key of that image.
struct GfxFileInfo
{
    enum Kind : uint8_t
    {
        KIND_NONE = 0,
        KIND_PNG = 1,
        KIND_JPEG = 2,
        KIND_PVRTC = 3,
        KIND_DDS = 4
    };

    uint8_t kind = KIND_NONE;
    uint16_t width = 0;
    uint16_t height = 0;
    bool hasAlpha = false;

    // Empties the variant table and fills it from "GfxFileInfo.xml" on disk; a missing or
    // malformed file leaves it empty. Called once at start-up.
    static void Load();
    // The first entry of the key with that kind; kind 0 takes the key's first entry.
    static boost::shared_ptr<GfxFileInfo> Find(const std::string& key, uint8_t kind);
    static void Add(const std::string& key, const boost::shared_ptr<GfxFileInfo>& info);
    static void Clear();
};

typedef boost::shared_ptr<GfxFileInfo> GfxFileInfoPtr;

// Decodes one image name into an image: finds the variant that exists, then reads it.
class ImageLoader
{
  public:
    ImageLoader(Image* image, const std::string& name) : _image(image), _name(name) {}
    void Load();

  private:
    Image* _image;
    std::string _name;
};

// Finds the file of an image: the variant table first, then the archives and the disk in the
// order dds, _pb.jpg (+ _pa.jpg), _b.jpg, .jpg, _tb.jpg (+ _ta.jpg), .png. name becomes the
// file found (without extension when none is); alphaName the alpha file or empty.
uint8_t ResolveImageFile(std::string& name, std::string& alphaName);

// Decoders. With an info record they fill only its width, height and alpha. On any failure
// they log one line and leave the image as it was; they return whether they succeeded.
bool ReadPng(Image& image, const std::string& file, GfxFileInfo* info);
bool ReadJpeg(Image& image, const std::string& file, GfxFileInfo* info);
bool ReadJpegWithAlpha(Image& image, const std::string& colorFile, const std::string& alphaFile);
bool ReadDds(Image& image, const std::string& file, GfxFileInfo* info);

// Decodes PNG bytes held in memory (the same rules as ReadPng); name is used in messages.
bool DecodePng(Image& image, const uint8_t* data, size_t size, const std::string& name, GfxFileInfo* info);

// FourCC of a DDS "DXT1" block format, as read little-endian.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

} // namespace Render
