/*
 * Holds a movie's current picture in a dynamic texture: pixels are written between Lock and
 * Unlock, and Draw stretches the whole texture over the given rectangle.
 */
#include "audio/video/TextureFrameSink.h"

#include "Core/FRect.h"
#include "render/Texture.h"

TextureFrameSink::TextureFrameSink(int width, int height)
    : _width(width), _height(height), _texture(std::make_unique<Render::Texture>(width, height, 0))
{
    _texture->SetPixelType(0);
    _texture->SetDynamic(true);
    _texture->Upload(false);
}

TextureFrameSink::~TextureFrameSink()
{
    _texture->Release();
}

unsigned char* TextureFrameSink::Lock(int& pitch)
{
    uint8_t* pixels = nullptr;
    pitch = _texture->Lock(pixels);
    return pixels;
}

void TextureFrameSink::Unlock()
{
    _texture->Unlock();
}

void TextureFrameSink::Draw(float x, float y, float width, float height)
{
    // FRect takes both x edges before both y edges: x 10 and width 20 give 10, 30.
    _texture->BindAndDraw(FRect(x, x + width, y, y + height), FRect(0, 1, 0, 1));
}
