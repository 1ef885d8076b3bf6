#include "resources/ResourceFactory.h"

#include "Core/Xml.h"
#include "render/Texture.h"
#include "resources/Animation.h"
#include "resources/StreamingAnimation.h"

#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <stdexcept>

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

void ResourceFactory::BeginGroupUpload(const std::string&) {}

void ResourceFactory::EndGroupUpload() {}

// TODO: the volume, cube, shader and model creators and forwarders wait for those classes of
// the render libraries; until then the default factory makes nothing.
AnimationPtr ResourceFactory::CreateAnimation(Element* element)
{
    return element ? boost::make_shared<Render::Animation>(element) : AnimationPtr();
}

TexturePtr ResourceFactory::CreateTexture(const std::string& path)
{
    TexturePtr texture = boost::make_shared<Render::Texture>();
    texture->SetPath(path);
    return texture;
}

TexturePtr ResourceFactory::CreateTextureFromElement(Element* element)
{
    if (!Xml::NodeHasAttr(element, "path"))
    {
        return TexturePtr();
    }
    TexturePtr texture = CreateTexture(Xml::NodeStringAttr(element, "path"));
    if (texture)
    {
        // The texture description reader takes TinyXML elements: hand it a copy of the node.
        Xml::TiXmlElement copy(element->name());
        for (rapidxml::xml_attribute<char>* attribute = element->first_attribute(); attribute;
             attribute = attribute->next_attribute())
        {
            copy.SetAttribute(attribute->name(), attribute->value());
        }
        Render::ReadTextureDescription(texture.get(), &copy);
    }
    return texture;
}

VolumeTexturePtr ResourceFactory::CreateVolumeTexture(Element*)
{
    return VolumeTexturePtr();
}

CubeTexturePtr ResourceFactory::CreateCubeTexture(Element*)
{
    return CubeTexturePtr();
}

StreamingAnimationPtr ResourceFactory::CreateStreamingAnimation(Element* element)
{
    if (!element)
    {
        return StreamingAnimationPtr();
    }
    try
    {
        return boost::make_shared<Render::StreamingAnimation>(element);
    }
    catch (const std::exception&)
    {
        // The provider has logged why its description cannot be read; the animation is skipped.
        return StreamingAnimationPtr();
    }
}

ModelAnimationPtr ResourceFactory::CreateModelAnimation(Element*)
{
    return ModelAnimationPtr();
}

ShaderProgramPtr ResourceFactory::CreateShaderProgram(Element*)
{
    return ShaderProgramPtr();
}

void ResourceFactory::UploadShader(Render::ShaderProgram*) {}

void ResourceFactory::UploadModelAnimation(Render::ModelAnimation*) {}

void ResourceFactory::UploadStreamingAnimation(Render::StreamingAnimation* animation)
{
    if (!animation)
    {
        return;
    }
    try
    {
        animation->Upload();
    }
    catch (const std::exception&)
    {
        // Logged by the provider; the animation stays without frame data.
    }
}

void ResourceFactory::UploadCubeTexture(Render::CubeTexture*) {}

void ResourceFactory::UploadVolumeTexture(Render::VolumeTexture*) {}

void ResourceFactory::UploadTexture(Render::Texture* texture)
{
    if (texture)
    {
        texture->Load("");
        texture->Upload(true);
    }
}

void ResourceFactory::ReleaseShader(Render::ShaderProgram*) {}

void ResourceFactory::ReleaseModelAnimation(Render::ModelAnimation*) {}

void ResourceFactory::ReleaseStreamingAnimation(Render::StreamingAnimation* animation)
{
    if (animation)
    {
        animation->Release();
    }
}

void ResourceFactory::ReleaseCubeTexture(Render::CubeTexture*) {}

void ResourceFactory::ReleaseVolumeTexture(Render::VolumeTexture*) {}

void ResourceFactory::ReleaseTexture(Render::Texture* texture)
{
    if (texture)
    {
        texture->Release();
    }
}

void TextureOps::SetFilter(Render::Texture* texture, bool bilinear)
{
    if (texture)
    {
        texture->SetFilter(bilinear);
    }
}

void TextureOps::SetCubeFilter(Render::CubeTexture*, bool) {}

void TextureOps::SetNameAndGroup(Render::Texture* texture, const std::string& name, const std::string& group)
{
    if (texture)
    {
        texture->SetName(name);
        texture->SetGroup(group);
    }
}

void TextureOps::SetPath(Render::Texture* texture, const std::string& path)
{
    if (texture)
    {
        texture->SetPath(path);
    }
}

void TextureOps::SetHitMask(Render::Texture* texture, bool enabled, int alphaLimit)
{
    if (texture)
    {
        texture->SetMask(enabled, static_cast<uint8_t>(alphaLimit));
    }
}

void TextureOps::SetPixelType(Render::Texture* texture, int pixelType, bool convert)
{
    if (texture)
    {
        texture->SetPixelType(static_cast<uint8_t>(pixelType));
        texture->SetConvertFlag(convert);
    }
}

void TextureOps::LoadImage(Render::Texture* texture, const std::string& path)
{
    if (texture)
    {
        texture->LoadImage(path);
    }
}

TexturePtr TextureOps::MakeFromPath(const std::string& path)
{
    return boost::make_shared<Render::Texture>(path, false, 1, 1);
}

TexturePtr TextureOps::MakeParticleTexture(const std::string& path, const std::string& group)
{
    TexturePtr texture = boost::make_shared<Render::Texture>();
    texture->SetPath(path);
    texture->SetName(path);
    texture->SetGroup(group);
    texture->LoadImage(path);
    texture->SetMask(false, texture->GetAlphaLimit());
    texture->SetMipmaps(1);
    return texture;
}

void TextureOps::UploadDroppingPixels(Render::Texture* texture)
{
    if (texture)
    {
        texture->Upload(true);
    }
}

bool TextureOps::IsEmpty(const Render::Texture* texture)
{
    return !texture || texture->IsEmpty();
}

int64_t TextureOps::Memory(const Render::Texture* texture, const std::string& group)
{
    return texture ? texture->GetMemoryInUse(group) : 0;
}

int64_t TextureOps::VolumeMemory(const Render::VolumeTexture*)
{
    return 0;
}

int64_t TextureOps::CubeMemory(const Render::CubeTexture*)
{
    return 0;
}

int64_t TextureOps::StreamingMemory(const Render::StreamingAnimation* animation)
{
    return animation ? animation->GetMemoryInUse() : 0;
}

AnimationPtr TextureOps::CloneAnimation(const Render::Animation* animation)
{
    return animation ? animation->Clone() : AnimationPtr();
}

ModelAnimationPtr TextureOps::CloneModelAnimation(const Render::ModelAnimation*)
{
    return ModelAnimationPtr();
}

std::string TextureOps::PathOf(const Render::Texture* texture, const std::string& fallback)
{
    return texture ? texture->GetPath() : fallback;
}
