/*
 * Adapts registry textures to the picture interface that sprites draw through. The installed
 * function looks a name up at each request and wraps the texture it finds in a new picture object.
 */
#include "effects/RegistrySpritePicture.h"

#include "effects/SpritePicture.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>

namespace
{
// A registry texture seen as a sprite picture. The registry owns the texture and keeps it for
// the program's life; the sprite only borrows it.
class RegistryTexturePicture final : public SpritePicture
{
public:
    // The texture must not be null, since the methods use it unchecked; the lookup below tests it
    // first.
    explicit RegistryTexturePicture(Render::Texture* texture) : _texture(texture) {}

    IRect GetBitmapRect() const override { return _texture->GetBitmapRect(); }
    // True means a transparent pixel, thus a miss: Sprite2D negates the result.
    bool HitTest(const IPoint& point) const override { return _texture->IsTransparentAt(point.x, point.y); }
    void Bind(int stage) override { _texture->Bind(stage, 0); }
    void Draw() override { _texture->BindAndDrawAt(FPoint(0.0f, 0.0f), 0); }
    void ScaleRects(FRect& rect, FRect& uv) const override { _texture->ScaleRects(rect, uv); }
    // Set on the texture itself, so other pictures of the same texture are affected too.
    void SetRepeat(bool repeat) override { _texture->SetClampMode(!repeat); }
    Render::Texture* GetTexture() const override { return _texture; }

private:
    Render::Texture* _texture;
};
} // namespace

void InstallRegistrySpritePictures()
{
    SpritePicture::SetTextureSource([](const std::string& name) -> SpritePicturePtr {
        Render::Texture* texture = Core::ResourceRegistry::Instance().GetTexture(name, true);
        if (!texture)
        {
            return SpritePicturePtr();
        }
        return boost::make_shared<RegistryTexturePicture>(texture);
    });
}
