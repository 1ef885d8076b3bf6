/*
 * Wraps the render classes for the resource registry: the create functions turn rapidxml
 * description nodes into shared render objects, and the upload and release functions forward to
 * those objects and ignore null. Volume textures, cube textures, shader programs and the settings
 * of a texture element go through Copy first, since those readers take TinyXML elements;
 * animations read the rapidxml node directly. The registry reaches the factory through
 * GetResourceFactory, so a subclass set with SetResourceFactory is used from the next call on.
 * TextureOps calls the render objects directly and is not affected by that choice.
 */
#include "resources/ResourceFactory.h"

#include "Core/Xml.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "render/VolumeTexture.h"
#include "render/scene/ModelAnimation.h"
#include "resources/Animation.h"
#include "resources/StreamingAnimation.h"

#include <boost/make_shared.hpp>
#include <rapidxml.hpp>

#include <stdexcept>

namespace
{
// g_factory starts at the default object and SetResourceFactory turns null back into it, so
// GetResourceFactory can dereference it without a check.
ResourceFactory g_defaultFactory;
ResourceFactory* g_factory = &g_defaultFactory;

// The render classes read TinyXML elements: the description node copied with its attributes and
// child elements (shader programs keep their predefined registers in children).
void CopyInto(Xml::TiXmlElement& copy, const rapidxml::xml_node<char>* element)
{
    for (const rapidxml::xml_attribute<char>* attribute = element->first_attribute(); attribute;
         attribute = attribute->next_attribute())
    {
        copy.SetAttribute(attribute->name(), attribute->value());
    }
    // Text, comment and data nodes are passed over, so only attributes and nested elements reach
    // the render readers.
    for (const rapidxml::xml_node<char>* child = element->first_node(); child; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_element)
        {
            Xml::TiXmlElement childCopy(child->name());
            // The child is filled before it is inserted because InsertEndChild stores a clone;
            // attributes or children added to childCopy afterwards would not reach the parent.
            CopyInto(childCopy, child);
            copy.InsertEndChild(childCopy);
        }
    }
}

Xml::TiXmlElement Copy(const rapidxml::xml_node<char>* element)
{
    Xml::TiXmlElement copy(element->name());
    CopyInto(copy, element);
    return copy;
}
} // namespace

ResourceFactory& GetResourceFactory()
{
    return *g_factory;
}

// The factory is borrowed, not owned: it must outlive its use here or be replaced first, for which
// null brings back the default. The pointer changes without a lock, so no other thread may be
// using the factory at that moment.
void SetResourceFactory(ResourceFactory* factory)
{
    g_factory = factory ? factory : &g_defaultFactory;
}

// The registry calls this pair around the uploads of UploadGroup and AutoUploadGroup. The base
// class does nothing; a subclass can override both to treat a group's uploads as one batch.
void ResourceFactory::BeginGroupUpload(const std::string&) {}

void ResourceFactory::EndGroupUpload() {}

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
    // CreateTexture is virtual, so an overriding factory also decides what is made here and may
    // return nothing, which the check below allows for.
    TexturePtr texture = CreateTexture(Xml::NodeStringAttr(element, "path"));
    if (texture)
    {
        Xml::TiXmlElement copy = Copy(element);
        Render::ReadTextureDescription(texture.get(), &copy);
    }
    return texture;
}

VolumeTexturePtr ResourceFactory::CreateVolumeTexture(Element* element)
{
    // The copied element is a temporary that dies at the end of this statement, so the created
    // object has to take what it needs from it during the call. The same holds for cube textures
    // and shader programs.
    return element ? VolumeTexturePtr(Render::CreateVolumeTexture(Copy(element))) : VolumeTexturePtr();
}

CubeTexturePtr ResourceFactory::CreateCubeTexture(Element* element)
{
    return element ? CubeTexturePtr(Render::CreateCubeTexture(Copy(element))) : CubeTexturePtr();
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

// An unreadable model still gives an (empty) animation, which draws nothing.
ModelAnimationPtr ResourceFactory::CreateModelAnimation(Element* element)
{
    return element ? boost::make_shared<Render::ModelAnimation>(element) : ModelAnimationPtr();
}

ShaderProgramPtr ResourceFactory::CreateShaderProgram(Element* element)
{
    return element ? ShaderProgramPtr(Render::CreateShaderProgram(Copy(element))) : ShaderProgramPtr();
}

void ResourceFactory::UploadShader(Render::ShaderProgram* shader)
{
    if (shader)
    {
        shader->Upload();
    }
}

// Model animations have no upload or release step here, yet the registry still flags and counts
// them like the other kinds.
void ResourceFactory::UploadModelAnimation(Render::ModelAnimation*) {}

void ResourceFactory::UploadStreamingAnimation(Render::StreamingAnimation* animation)
{
    if (!animation)
    {
        return;
    }
    // The registry marks an entry uploaded before it calls this, so after a swallowed failure the
    // entry still counts as uploaded and is tried again only once it has been released.
    try
    {
        animation->Upload();
    }
    catch (const std::exception&)
    {
        // Logged by the provider; the animation stays without frame data.
    }
}

void ResourceFactory::UploadCubeTexture(Render::CubeTexture* texture)
{
    if (texture)
    {
        texture->Upload();
    }
}

void ResourceFactory::UploadVolumeTexture(Render::VolumeTexture* texture)
{
    if (texture)
    {
        texture->Upload();
    }
}

void ResourceFactory::UploadTexture(Render::Texture* texture)
{
    if (texture)
    {
        // Load has to come first: Upload sends the image that is in memory, and passing true drops
        // that copy afterwards.
        texture->Load("");
        texture->Upload(true);
    }
}

void ResourceFactory::ReleaseShader(Render::ShaderProgram* shader)
{
    if (shader)
    {
        shader->Release();
    }
}

void ResourceFactory::ReleaseModelAnimation(Render::ModelAnimation*) {}

void ResourceFactory::ReleaseStreamingAnimation(Render::StreamingAnimation* animation)
{
    if (animation)
    {
        animation->Release();
    }
}

void ResourceFactory::ReleaseCubeTexture(Render::CubeTexture* texture)
{
    if (texture)
    {
        texture->Release();
    }
}

void ResourceFactory::ReleaseVolumeTexture(Render::VolumeTexture* texture)
{
    if (texture)
    {
        texture->Release();
    }
}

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

void TextureOps::SetCubeFilter(Render::CubeTexture* texture, bool bilinear)
{
    if (texture)
    {
        texture->SetFilter(bilinear ? 1 : 0);
    }
}

void TextureOps::SetVolumeNameAndGroup(Render::VolumeTexture* texture, const std::string& name,
                                       const std::string& group)
{
    if (texture)
    {
        texture->name = name;
        texture->group = group;
    }
}

void TextureOps::SetCubeNameAndGroup(Render::CubeTexture* texture, const std::string& name, const std::string& group)
{
    if (texture)
    {
        texture->name = name;
        texture->group = group;
    }
}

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
        // Only the low byte of the limit is kept: 255 stays 255, but 256 becomes 0 and 300 becomes
        // 44.
        texture->SetMask(enabled, static_cast<uint8_t>(alphaLimit));
    }
}

void TextureOps::SetHitMaskCompression(Render::Texture* texture, int cellSize)
{
    if (texture)
    {
        // The zero test comes after the cast, so it also catches multiples of 256: 4 stays 4, 260
        // becomes 4, and both 0 and 256 give 1.
        const uint8_t cell = static_cast<uint8_t>(cellSize);
        texture->SetMaskCellSize(cell ? cell : 1);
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
    // SetMask sets the switch and the limit together, so the current limit is read back and passed
    // in to leave it unchanged while the mask is turned off.
    texture->SetMask(false, texture->GetAlphaLimit());
    texture->SetMipmaps(1);
    return texture;
}

void TextureOps::UploadDroppingPixels(Render::Texture* texture)
{
    if (texture)
    {
        // Unlike ResourceFactory::UploadTexture, nothing is loaded here, so the pixels must
        // already be in the texture.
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

int64_t TextureOps::VolumeMemory(const Render::VolumeTexture* texture)
{
    return texture ? texture->GetMemoryInUse() : 0;
}

int64_t TextureOps::CubeMemory(const Render::CubeTexture* texture)
{
    return texture ? texture->GetMemoryInUse() : 0;
}

int64_t TextureOps::StreamingMemory(const Render::StreamingAnimation* animation)
{
    return animation ? animation->GetMemoryInUse() : 0;
}

AnimationPtr TextureOps::CloneAnimation(const Render::Animation* animation)
{
    return animation ? animation->Clone() : AnimationPtr();
}

ModelAnimationPtr TextureOps::CloneModelAnimation(const Render::ModelAnimation* animation)
{
    return animation ? animation->Clone() : ModelAnimationPtr();
}

std::string TextureOps::PathOf(const Render::Texture* texture, const std::string& fallback)
{
    return texture ? texture->GetPath() : fallback;
}
