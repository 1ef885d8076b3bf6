#pragma once

#include "effects/MoviePlayer.h"
#include "effects/ParticleEffect.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Render
{
struct Image;
class Texture;
} // namespace Render

// The frame textures of one movie frame animation, in frame order; released and deleted with it.
class MoviePlayerAnimationResource
{
  public:
    MoviePlayerAnimationResource() = default;
    ~MoviePlayerAnimationResource();
    MoviePlayerAnimationResource(const MoviePlayerAnimationResource&) = delete;
    MoviePlayerAnimationResource& operator=(const MoviePlayerAnimationResource&) = delete;

    std::vector<Render::Texture*> frames;
};
typedef boost::shared_ptr<MoviePlayerAnimationResource> MovieAnimationPtr;

// The pixels of one frame cut out of a bigger image.
class MoviePlayerTextureCutter
{
  public:
    // Rows are counted from the end of the image's stored rows; false (nothing cut) when the
    // frame does not lie inside the image.
    bool Cut(const Render::Image& image, int frame, int frameWidth, int frameHeight);
    // A new uploaded texture of the frame; the caller owns it.
    Render::Texture* MakeTexture() const;

    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    int bytesPerPixel = 4;
    uint8_t pixelType = 0;
    bool hasAlpha = true;
};

// The script's view of a movie object ("Object" in a movie's script state): offsets the object
// for the current frame.
struct MoviePlayerLuaObject
{
    float x = 0, y = 0;
    float xZoom = 1, yZoom = 1;
    float angle = 0;
    std::string id;
};

// Textures, particle effects and frame animations of one clip by resource id, shared by its
// scenes. Main thread.
class MoviePlayer::ResourceManager
{
  public:
    ResourceManager() = default;
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The children of a "Resources" element; ids already held are not read again.
    void Load(const TiXmlElement* element);
    // Null for an id that is not held.
    Render::Texture* GetTexture(const std::string& id) const;
    // An unknown id stores and gives an empty effect.
    ParticleEffect GetEffect(const std::string& id);
    MovieAnimationPtr GetAnimation(const std::string& id) const;
    void ReleaseAll();

    size_t TextureCount() const { return textures.size(); }
    size_t EffectCount() const { return effects.size(); }

    // The file names a "FrameAnimation" element reads, in frame order.
    static std::vector<std::string> FrameFileNames(const TiXmlElement* element);

  private:
    Render::Texture* ReadTextureResource(const TiXmlElement* element);
    void ReadEffectResource(const TiXmlElement* element, ParticleEffect& effect);
    MovieAnimationPtr ReadCutAnimation(const TiXmlElement* element);
    MovieAnimationPtr ReadFrameFileAnimation(const TiXmlElement* element);

    std::map<std::string, std::unique_ptr<Render::Texture>> textures;
    std::map<std::string, ParticleEffect> effects;
    std::map<std::string, MovieAnimationPtr> animations;
};
