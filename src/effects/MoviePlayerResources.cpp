/*
 * Reads the textures, particle effects and frame animations that clips name in XML and keeps them
 * by id. Load picks a reader by element name and files the result in the map of its kind, so a
 * texture and an effect may share an id. Animation frames are cut from one sheet image or read
 * from numbered files. GetTexture lends a bare pointer, GetEffect gives a copy and GetAnimation
 * shares ownership, which decides what outlives ReleaseAll.
 */
#include "effects/MoviePlayerResources.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "render/Image.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <boost/make_shared.hpp>

#include <cstring>

namespace
{
// Without a render device the texture object is still made, only not uploaded, so resources can be
// loaded with no device present.
void UploadIfDevice(Render::Texture* texture)
{
    if (Render::device)
        texture->Upload(true);
}

void ReleaseIfDevice(Render::Texture* texture)
{
    if (Render::device)
        texture->Release();
}

std::string StringAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

int IntAttribute(const TiXmlElement* element, const char* name)
{
    int value = 0;
    element->QueryIntAttribute(name, &value);
    return value;
}
} // namespace

MoviePlayerAnimationResource::~MoviePlayerAnimationResource()
{
    // The vector holds bare pointers, so each frame is released from the device and then deleted
    // here; copying is disabled because a copy would delete them again.
    for (Render::Texture* frame : frames)
    {
        ReleaseIfDevice(frame);
        delete frame;
    }
}

// The fields change only after the checks have passed, so a failed call leaves earlier contents
// alone. Frames are numbered left to right, with row 0 at the end of the stored rows. In a 256 x
// 128 image with 64 x 64 frames, frame 5 is column 1 of row 1: firstRow is 128 - 64 * 2 = 0 and,
// at 4 bytes a pixel, its rows start 256 bytes in. Frame 0 has firstRow 64.
bool MoviePlayerTextureCutter::Cut(const Render::Image& image, int frame, int frameWidth, int frameHeight)
{
    if (frameWidth <= 0 || frameHeight <= 0 || frame < 0)
        return false;
    const int columns = image.width / frameWidth;
    const int rows = image.height / frameHeight;
    if (columns <= 0 || rows <= 0 || frame >= columns * rows || image.pixels.size() < image.ExpectedSize())
        return false;
    width = frameWidth;
    height = frameHeight;
    bytesPerPixel = image.bytesPerPixel;
    pixelType = image.pixelType;
    hasAlpha = image.hasAlpha;
    const int column = frame % columns;
    const int row = frame / columns;
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    const size_t imageRowBytes = size_t(image.width) * bytesPerPixel;
    const size_t firstRow = size_t(image.height - frameHeight * (row + 1));
    pixels.resize(rowBytes * height);
    for (int i = 0; i < height; ++i)
    {
        std::memcpy(&pixels[rowBytes * i], &image.pixels[(firstRow + i) * imageRowBytes + column * rowBytes],
                    rowBytes);
    }
    return true;
}

Render::Texture* MoviePlayerTextureCutter::MakeTexture() const
{
    Render::Image frame;
    frame.width = uint16_t(width);
    frame.height = uint16_t(height);
    frame.bytesPerPixel = uint8_t(bytesPerPixel);
    frame.pixelType = pixelType;
    frame.hasAlpha = hasAlpha;
    frame.pixels = pixels;
    Render::Texture* texture = new Render::Texture;
    texture->SetImage(frame);
    UploadIfDevice(texture);
    return texture;
}

MoviePlayer::ResourceManager::~ResourceManager()
{
    ReleaseAll();
}

void MoviePlayer::ResourceManager::Load(const TiXmlElement* element)
{
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string id = StringAttribute(child, "id");
        const std::string kind = child->ValueStr();
        if (kind == "texture")
        {
            if (!textures.count(id))
                textures[id].reset(ReadTextureResource(child));
        }
        else if (kind == "Effect")
        {
            if (!effects.count(id))
                ReadEffectResource(child, effects[id]);
        }
        else if (kind == "Animation" || kind == "FrameAnimation")
        {
            // An animation that yields no frames is stored too, as an empty resource rather than
            // null, so its id counts as held.
            if (!animations.count(id))
                animations[id] = kind == "Animation" ? ReadCutAnimation(child) : ReadFrameFileAnimation(child);
        }
    }
}

Render::Texture* MoviePlayer::ResourceManager::ReadTextureResource(const TiXmlElement* element)
{
    Render::Texture* texture = new Render::Texture(StringAttribute(element, "path"), false, 1, 1);
    UploadIfDevice(texture);
    return texture;
}

void MoviePlayer::ResourceManager::ReadEffectResource(const TiXmlElement* element, ParticleEffect& stored)
{
    ParticleEffect effect;
    ParticleEffect::SetLoadingGroup("MultResourceManegerEffect");
    // Read as the effects files' systems are: any other kind would leave the effect without
    // particles, and a movie's effect object would never show one.
    effect.ReadXml(element, PARTICLE_SYSTEM_KIND);
    effect.Upload();
    stored = effect;
}

MovieAnimationPtr MoviePlayer::ResourceManager::ReadCutAnimation(const TiXmlElement* element)
{
    MovieAnimationPtr result = boost::make_shared<MoviePlayerAnimationResource>();
    const std::string path = StringAttribute(element, "path");
    const int width = IntAttribute(element, "width");
    const int height = IntAttribute(element, "height");
    const int first = IntAttribute(element, "first");
    const int last = IntAttribute(element, "last");
    // Both ends count: first 2 and last 5 give 4 frames. With neither attribute both are 0 and
    // frame 0 alone is read.
    const int count = last - first + 1;
    if (count < 1 || width <= 0 || height <= 0)
        return result;
    Render::Image image;
    image.Read(path);
    if (image.width < width || image.height < height)
    {
        LogWarning("Movie animation \"" + path + "\": frames of " + std::to_string(width) + " x " +
                   std::to_string(height) + " do not fit the image; no frames");
        return result;
    }
    std::vector<MoviePlayerTextureCutter> cutters(static_cast<size_t>(count));
    // Cutting stops at the first frame that fails and keeps those before it. With 8 frames in the
    // sheet, first 6 and last 9, frames 6 and 7 are kept and k = 2 fails.
    for (int k = 0; k < count; ++k)
    {
        if (!cutters[size_t(k)].Cut(image, first + k, width, height))
        {
            LogWarning("Movie animation \"" + path + "\": frame " + std::to_string(first + k) +
                       " lies outside the image; frames from there are skipped");
            cutters.resize(size_t(k));
            break;
        }
    }
    for (const MoviePlayerTextureCutter& cutter : cutters)
        result->frames.push_back(cutter.MakeTexture());
    return result;
}

std::vector<std::string> MoviePlayer::ResourceManager::FrameFileNames(const TiXmlElement* element)
{
    const std::string path = StringAttribute(element, "path");
    const std::string prefix = StringAttribute(element, "prefix");
    const std::string extension = StringAttribute(element, "extension");
    const int count = IntAttribute(element, "count");
    const int start = IntAttribute(element, "start");
    const int step = IntAttribute(element, "step");
    // Numbers are padded to the length of start + count, not of the last number: start 1 and count
    // 9 give 10, so with step 1 they run from 01 to 09.
    const size_t digits = std::to_string(start + count).size();
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
    {
        std::string number = std::to_string(start + i * step);
        if (number.size() < digits)
            number.insert(0, digits - number.size(), '0');
        // Nothing is put between path and prefix, so path must bring its own closing separator.
        names.push_back(path + prefix + number + "." + extension);
    }
    return names;
}

MovieAnimationPtr MoviePlayer::ResourceManager::ReadFrameFileAnimation(const TiXmlElement* element)
{
    MovieAnimationPtr result = boost::make_shared<MoviePlayerAnimationResource>();
    for (const std::string& name : FrameFileNames(element))
    {
        Render::Texture* texture = new Render::Texture(name, false, 1, 1);
        UploadIfDevice(texture);
        result->frames.push_back(texture);
    }
    return result;
}

Render::Texture* MoviePlayer::ResourceManager::GetTexture(const std::string& id) const
{
    auto found = textures.find(id);
    return found == textures.end() ? nullptr : found->second.get();
}

ParticleEffect MoviePlayer::ResourceManager::GetEffect(const std::string& id)
{
    // operator[] adds an empty effect for an unknown id, and Load then takes that id as held, so
    // loading has to come before asking.
    return effects[id];
}

MovieAnimationPtr MoviePlayer::ResourceManager::GetAnimation(const std::string& id) const
{
    auto found = animations.find(id);
    return found == animations.end() ? MovieAnimationPtr() : found->second;
}

// Pointers from GetTexture are dead afterwards, while an animation lives on as long as a movie
// object still shares it. Device data is released before the maps drop their entries.
void MoviePlayer::ResourceManager::ReleaseAll()
{
    for (auto& texture : textures)
    {
        if (texture.second)
            ReleaseIfDevice(texture.second.get());
    }
    for (auto& effect : effects)
        effect.second.Release();
    textures.clear();
    effects.clear();
    animations.clear();
}
