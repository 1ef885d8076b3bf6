/*
 * Cross-fades a button face into the ones waiting behind it, one at a time. Update lowers a fade
 * factor from 1 to 0 and then makes the front of the queue current, while Draw blends those two
 * faces by the same factor. Drawing goes through colour scopes, so a face also takes on the colour
 * of any scope open around it. The text-block drawer is one setting shared by all instances.
 */
#include "resources/FadingTexture.h"

#include "render/DrawFunctions.h"
#include "render/Texture.h"
#include "resources/TText.h"
#include "resources/TextPrinting.h"

namespace Render
{
namespace
{
FadingTexture::DrawableDrawer& Drawer()
{
    static FadingTexture::DrawableDrawer drawer = nullptr;
    return drawer;
}
} // namespace

void FadingTexture::SetDrawableDrawer(DrawableDrawer drawer)
{
    Drawer() = drawer;
}

FadingTexture::FadingTexture(Texture* texture)
{
    _current.texture = texture;
}

void FadingTexture::SetTexture(Texture* texture)
{
    _pending.clear();
    _current = Face();
    _current.texture = texture;
    _fadeFactor = 1.0f;
}

void FadingTexture::SetText(const std::string& caption, const std::string& fontName, const IPoint& offset, float scale,
                            const Color& color)
{
    _current.hasOverlay = true;
    _current.drawable = nullptr;
    _current.caption = caption;
    _current.offset = offset;
    _current.scale = scale;
    _current.color = color;
    _current.font.Set(fontName);
}

void FadingTexture::SetDrawable(TText* drawable, const IPoint& offset)
{
    _current.drawable = drawable;
    _current.offset = offset;
    _current.hasOverlay = true;
}

// Faces are matched by texture alone. A match already waiting cuts the queue from there on and is
// added again: with A, B, C waiting, queueing B leaves A, B. The fade factor is untouched, so a
// running fade goes on.
void FadingTexture::Queue(const Face& face, bool matchTexture)
{
    if (matchTexture && _pending.empty() && face.texture == _current.texture)
        return;
    if (matchTexture)
    {
        for (auto it = _pending.begin(); it != _pending.end(); ++it)
            if (it->texture == face.texture)
            {
                _pending.erase(it, _pending.end());
                break;
            }
    }
    _pending.push_back(face);
}

void FadingTexture::FadeTo(Texture* texture)
{
    Face face;
    face.texture = texture;
    Queue(face, true);
}

void FadingTexture::FadeTo(Texture* texture, TText* drawable, const IPoint& offset)
{
    Face face;
    face.texture = texture;
    face.drawable = drawable;
    face.offset = offset;
    face.hasOverlay = true;
    // Faces without a texture cannot be told apart by it, so they are queued unmatched.
    Queue(face, texture != nullptr);
}

void FadingTexture::Update(float dt)
{
    if (_pending.empty())
        return;
    _fadeFactor -= _fadeSpeed * dt;
    // At speed 7 and steps of 0.05 s the factor goes 1, 0.65, 0.3, then below 0. The excess is
    // dropped, so one call advances by at most one face.
    if (_fadeFactor <= 0)
    {
        _current = _pending.front();
        _pending.pop_front();
        _fadeFactor = 1.0f;
    }
}

void FadingTexture::Draw(const IPoint& position)
{
    const float a = _alpha, f = _fadeFactor;
    if (_pending.empty())
    {
        DrawFace(_current, position, a);
        return;
    }
    const Face& next = _pending.front();
    // One face stays at full alpha underneath, so opaque pictures do not let the background
    // through. They swap at 0.5, where either order gives the same even mix.
    if (f >= 0.5f)
    {
        DrawFace(_current, position, a);
        DrawFace(next, position, (1 - f) * a);
    }
    else
    {
        DrawFace(next, position, a);
        DrawFace(_current, position, f * a);
    }
}

void FadingTexture::DrawFace(const Face& face, const IPoint& position, float alpha) const
{
    if (face.texture)
    {
        BeginAlpha(alpha);
        face.texture->DrawIPoint(position);
        EndAlpha();
    }
    if (!face.hasOverlay)
        return;
    const IPoint at(position.x + face.offset.x, position.y + face.offset.y);
    if (face.drawable)
    {
        BeginAlpha(alpha);
        if (Drawer())
            Drawer()(face.drawable, FPoint(float(at.x), float(at.y)));
        else
            face.drawable->Draw(float(at.x), float(at.y));
        EndAlpha();
        return;
    }
    Color color = face.color;
    // Relies on alpha lying between 0 and 1; 255 at alpha 0.5 gives 127.
    color.alpha = uint8_t(float(color.alpha) * alpha);
    BeginColor(color);
    BindFont(face.font);
    PrintString(at, face.caption, face.scale, 2, 2, true);
    EndColor();
}
} // namespace Render
