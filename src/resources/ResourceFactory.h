#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

namespace rapidxml
{
template <class Ch> class xml_node;
}

namespace Render
{
class Texture;
class VolumeTexture;
class CubeTexture;
class ShaderProgram;
class Animation;
class StreamingAnimation;
class ModelAnimation;
} // namespace Render

typedef boost::shared_ptr<Render::Texture> TexturePtr;
typedef boost::shared_ptr<Render::VolumeTexture> VolumeTexturePtr;
typedef boost::shared_ptr<Render::CubeTexture> CubeTexturePtr;
typedef boost::shared_ptr<Render::ShaderProgram> ShaderProgramPtr;
typedef boost::shared_ptr<Render::Animation> AnimationPtr;
typedef boost::shared_ptr<Render::StreamingAnimation> StreamingAnimationPtr;
typedef boost::shared_ptr<Render::ModelAnimation> ModelAnimationPtr;

// Turns description elements into render resources and uploads and releases them for the
// resource registry, which never talks to the device itself. One global instance; called on the
// main thread or on the layer loader thread under the registry lock. Created objects belong to
// the caller (the registry keeps them); an empty pointer means nothing was made.
class ResourceFactory
{
  public:
    typedef rapidxml::xml_node<char> Element;

    ResourceFactory() = default;
    virtual ~ResourceFactory() = default;
    ResourceFactory(const ResourceFactory&) = delete;
    ResourceFactory& operator=(const ResourceFactory&) = delete;

    virtual void BeginGroupUpload(const std::string& group);
    virtual void EndGroupUpload();
    virtual AnimationPtr CreateAnimation(Element* element);
    // A texture whose path is set; nothing is read yet.
    virtual TexturePtr CreateTexture(const std::string& path);
    // None without a "path" attribute.
    virtual TexturePtr CreateTextureFromElement(Element* element);
    virtual VolumeTexturePtr CreateVolumeTexture(Element* element);
    virtual CubeTexturePtr CreateCubeTexture(Element* element);
    virtual StreamingAnimationPtr CreateStreamingAnimation(Element* element);
    virtual ModelAnimationPtr CreateModelAnimation(Element* element);
    // None when the program does not load.
    virtual ShaderProgramPtr CreateShaderProgram(Element* element);
    virtual void UploadShader(Render::ShaderProgram* shader);
    virtual void UploadModelAnimation(Render::ModelAnimation* animation);
    virtual void UploadStreamingAnimation(Render::StreamingAnimation* animation);
    virtual void UploadCubeTexture(Render::CubeTexture* texture);
    virtual void UploadVolumeTexture(Render::VolumeTexture* texture);
    // Loads the texture's own path, uploads it and drops the memory copy of the image.
    virtual void UploadTexture(Render::Texture* texture);
    virtual void ReleaseShader(Render::ShaderProgram* shader);
    virtual void ReleaseModelAnimation(Render::ModelAnimation* animation);
    virtual void ReleaseStreamingAnimation(Render::StreamingAnimation* animation);
    virtual void ReleaseCubeTexture(Render::CubeTexture* texture);
    virtual void ReleaseVolumeTexture(Render::VolumeTexture* texture);
    virtual void ReleaseTexture(Render::Texture* texture);
};

// The program's factory; the application sets it once at start-up, tests point it at their own.
ResourceFactory& GetResourceFactory();
void SetResourceFactory(ResourceFactory* factory);

// The few operations the registry and its loaders need of the resource objects themselves.
class TextureOps
{
  public:
    static void SetFilter(Render::Texture* texture, bool bilinear);
    static void SetCubeFilter(Render::CubeTexture* texture, bool bilinear);
    static void SetVolumeNameAndGroup(Render::VolumeTexture* texture, const std::string& name,
                                      const std::string& group);
    static void SetCubeNameAndGroup(Render::CubeTexture* texture, const std::string& name, const std::string& group);
    static void SetNameAndGroup(Render::Texture* texture, const std::string& name, const std::string& group);
    static void SetPath(Render::Texture* texture, const std::string& path);
    static void SetHitMask(Render::Texture* texture, bool enabled, int alphaLimit);
    // The side in pixels of the square cell that one hit-mask bit covers (the low byte; 0 counts as 1).
    static void SetHitMaskCompression(Render::Texture* texture, int cellSize);
    static void SetPixelType(Render::Texture* texture, int pixelType, bool convert);
    static void LoadImage(Render::Texture* texture, const std::string& path);
    // A texture loaded from the name used as its path: hit mask off, alpha limit 1.
    static TexturePtr MakeFromPath(const std::string& path);
    // An empty texture with path, name and group set and its image size read, not uploaded.
    static TexturePtr MakeParticleTexture(const std::string& path, const std::string& group);
    static void UploadDroppingPixels(Render::Texture* texture);
    static bool IsEmpty(const Render::Texture* texture);
    static int64_t Memory(const Render::Texture* texture, const std::string& group);
    static int64_t VolumeMemory(const Render::VolumeTexture* texture);
    static int64_t CubeMemory(const Render::CubeTexture* texture);
    static int64_t StreamingMemory(const Render::StreamingAnimation* animation);
    static AnimationPtr CloneAnimation(const Render::Animation* animation);
    static ModelAnimationPtr CloneModelAnimation(const Render::ModelAnimation* animation);
    // The texture's path, or fallback when there is no texture.
    static std::string PathOf(const Render::Texture* texture, const std::string& fallback);
};
