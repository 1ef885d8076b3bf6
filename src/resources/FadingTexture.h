#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "resources/BitmapFont.h"

#include <deque>
#include <string>

class TText;

namespace Render
{
class Texture;

// A button face that cross-fades to the faces queued after it: a texture with an optional
// caption or text block over it. Owned by its widget; main thread only.
class FadingTexture
{
  public:
    struct Face
    {
        Texture* texture = nullptr;
        TText* drawable = nullptr;
        IPoint offset;
        std::string caption;
        FontId font;
        float scale = 1.0f;
        Color color = Color(255, 255, 255, 255);
        bool hasOverlay = false;
    };

    // Draws a face's text block; without one set, TText::Draw at the point.
    typedef void (*DrawableDrawer)(TText* drawable, const FPoint& position);
    static void SetDrawableDrawer(DrawableDrawer drawer);

    explicit FadingTexture(Texture* texture);

    void SetAlpha(float alpha) { _alpha = alpha; }
    // How fast a face fades into the next: the share of the fade per second (7 unless set).
    void SetFadeSpeed(float speed) { _fadeSpeed = speed; }
    void SetTexture(Texture* texture);
    void SetText(const std::string& caption, const std::string& fontName, const IPoint& offset, float scale,
                 const Color& color);
    void SetDrawable(TText* drawable, const IPoint& offset);
    void FadeTo(Texture* texture);
    void FadeTo(Texture* texture, TText* drawable, const IPoint& offset);
    void Update(float dt);
    void Draw(const IPoint& position);

    float GetAlpha() const { return _alpha; }
    float GetFadeFactor() const { return _fadeFactor; }
    const Face& GetCurrent() const { return _current; }
    const std::deque<Face>& GetPending() const { return _pending; }

  private:
    void Queue(const Face& face, bool matchTexture);
    void DrawFace(const Face& face, const IPoint& position, float alpha) const;

    float _alpha = 1.0f;
    float _fadeSpeed = 7.0f;
    Face _current;
    float _fadeFactor = 1.0f;
    std::deque<Face> _pending;
};
} // namespace Render
