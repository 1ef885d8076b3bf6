#include "resources/ResourceFactory.h"

namespace
{
ResourceFactory g_defaultFactory;
ResourceFactory* g_factory = &g_defaultFactory;
} // namespace

ResourceFactory& GetResourceFactory()
{
    return *g_factory;
}

void SetResourceFactory(ResourceFactory* factory)
{
    g_factory = factory ? factory : &g_defaultFactory;
}

void ResourceFactory::BeginGroupUpload(const std::string&)
{
}

void ResourceFactory::EndGroupUpload()
{
}

// TODO: the creators and forwarders below wait for the texture, shader and model classes of
// the render libraries; until then the default factory makes nothing.
AnimationPtr ResourceFactory::CreateAnimation(Element*)
{
    return AnimationPtr();
}

TexturePtr ResourceFactory::CreateTexture(const std::string&)
{
    return TexturePtr();
}

TexturePtr ResourceFactory::CreateTextureFromElement(Element*)
{
    return TexturePtr();
}

VolumeTexturePtr ResourceFactory::CreateVolumeTexture(Element*)
{
    return VolumeTexturePtr();
}

CubeTexturePtr ResourceFactory::CreateCubeTexture(Element*)
{
    return CubeTexturePtr();
}

StreamingAnimationPtr ResourceFactory::CreateStreamingAnimation(Element*)
{
    return StreamingAnimationPtr();
}

ModelAnimationPtr ResourceFactory::CreateModelAnimation(Element*)
{
    return ModelAnimationPtr();
}

ShaderProgramPtr ResourceFactory::CreateShaderProgram(Element*)
{
    return ShaderProgramPtr();
}

void ResourceFactory::UploadShader(Render::ShaderProgram*)
{
}

void ResourceFactory::UploadModelAnimation(Render::ModelAnimation*)
{
}

void ResourceFactory::UploadStreamingAnimation(Render::StreamingAnimation*)
{
}

void ResourceFactory::UploadCubeTexture(Render::CubeTexture*)
{
}

void ResourceFactory::UploadVolumeTexture(Render::VolumeTexture*)
{
}

void ResourceFactory::UploadTexture(Render::Texture*)
{
}

void ResourceFactory::ReleaseShader(Render::ShaderProgram*)
{
}

void ResourceFactory::ReleaseModelAnimation(Render::ModelAnimation*)
{
}

void ResourceFactory::ReleaseStreamingAnimation(Render::StreamingAnimation*)
{
}

void ResourceFactory::ReleaseCubeTexture(Render::CubeTexture*)
{
}

void ResourceFactory::ReleaseVolumeTexture(Render::VolumeTexture*)
{
}

void ResourceFactory::ReleaseTexture(Render::Texture*)
{
}

void TextureOps::SetFilter(Render::Texture*, bool)
{
}

void TextureOps::SetCubeFilter(Render::CubeTexture*, bool)
{
}

void TextureOps::SetNameAndGroup(Render::Texture*, const std::string&, const std::string&)
{
}

void TextureOps::SetPath(Render::Texture*, const std::string&)
{
}

void TextureOps::SetHitMask(Render::Texture*, bool, int)
{
}

void TextureOps::SetPixelType(Render::Texture*, int, bool)
{
}

void TextureOps::LoadImage(Render::Texture*, const std::string&)
{
}

TexturePtr TextureOps::MakeFromPath(const std::string& path)
{
    return GetResourceFactory().CreateTexture(path);
}

TexturePtr TextureOps::MakeParticleTexture(const std::string& path, const std::string&)
{
    return GetResourceFactory().CreateTexture(path);
}

void TextureOps::UploadDroppingPixels(Render::Texture* texture)
{
    if (texture)
    {
        GetResourceFactory().UploadTexture(texture);
    }
}

bool TextureOps::IsEmpty(const Render::Texture*)
{
    return true;
}

int64_t TextureOps::Memory(const Render::Texture*, const std::string&)
{
    return 0;
}

int64_t TextureOps::VolumeMemory(const Render::VolumeTexture*)
{
    return 0;
}

int64_t TextureOps::CubeMemory(const Render::CubeTexture*)
{
    return 0;
}

int64_t TextureOps::StreamingMemory(const Render::StreamingAnimation*)
{
    return 0;
}

AnimationPtr TextureOps::CloneAnimation(const Render::Animation*)
{
    return AnimationPtr();
}

ModelAnimationPtr TextureOps::CloneModelAnimation(const Render::ModelAnimation*)
{
    return ModelAnimationPtr();
}

std::string TextureOps::PathOf(const Render::Texture*, const std::string& fallback)
{
    return fallback;
}
