/*
 * Gives pictures harmless defaults and routes picture creation through two replaceable functions.
 * The setters store a function and the static lookups call it, so a source must be installed
 * before sprites that need pictures are built.
 */
#include "effects/SpritePicture.h"

namespace
{
SpritePicture::TextureSource& TextureSourceSlot()
{
    // A function-local static is constructed on first use, so the slot is ready even for a caller
    // running during static initialization.
    static SpritePicture::TextureSource source;
    return source;
}

SpritePicture::AnimationSource& AnimationSourceSlot()
{
    static SpritePicture::AnimationSource source;
    return source;
}
} // namespace

SpritePicture::~SpritePicture() = default;

void SpritePicture::ScaleRects(FRect&, FRect&) const
{
}

void SpritePicture::Update(float)
{
}

void SpritePicture::SetRepeat(bool)
{
}

bool SpritePicture::IsAnimation() const
{
    return false;
}

Render::Texture* SpritePicture::GetTexture() const
{
    return nullptr;
}

void SpritePicture::SetTextureSource(TextureSource source)
{
    TextureSourceSlot() = std::move(source);
}

void SpritePicture::SetAnimationSource(AnimationSource source)
{
    AnimationSourceSlot() = std::move(source);
}

SpritePicturePtr SpritePicture::FindTexture(const std::string& textureName)
{
    const TextureSource& source = TextureSourceSlot();
    // Calling an empty std::function would throw, so a missing source becomes an empty pointer.
    return source ? source(textureName) : SpritePicturePtr();
}

SpritePicturePtr SpritePicture::MakeAnimation(const TiXmlElement* animation)
{
    const AnimationSource& source = AnimationSourceSlot();
    return source ? source(animation) : SpritePicturePtr();
}
