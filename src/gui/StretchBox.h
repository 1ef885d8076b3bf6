#pragma once

#include "Core/IRect.h"
#include "gui/Widget.h"

#include <vector>

class TiXmlElement;

namespace Render
{
class Texture;
}

// One texture drawn as a box of any size: bands marked fixed keep their pixels, stretched bands
// share the rest; each cell is stretched or tiled. A value filled once; the texture belongs to
// the resource registry and must outlive the box. Main thread.
class StretchBox
{
  public:
    struct Stripe
    {
        int size = 0; // texture pixels
        bool isStretched = false;
    };

    void Load(const TiXmlElement* element);
    void BuildVerticalStripes(int top, int bottom);
    void BuildHorizontalStripes(int left, int right);
    void Draw(float xStart, float xEnd, float yStart, float yEnd) const;
    void Draw(const IRect& rect) const;
    // True when the point (relative to the start corner) misses: no texture, no cell, a skipped
    // centre cell or a transparent pixel; the sense of Render::Texture transparency tests.
    bool HitTest(float x, float y, float width, float height) const;

    Render::Texture* GetTexture() const { return _texture; }
    void SetTexture(Render::Texture* texture) { _texture = texture; }
    void SetNoCenter(bool noCenter) { _isNoCenter = noCenter; }
    const std::vector<Stripe>& GetVerticalStripes() const { return _verticalStripes; }
    const std::vector<Stripe>& GetHorizontalStripes() const { return _horizontalStripes; }

  private:
    static float Factor(const std::vector<Stripe>& stripes, float extent);
    bool IsSkipped(size_t column, size_t row) const;
    void DrawCell(float x0, float y0, float w, float h, int tx, int ty, int tw, int th) const;

    Render::Texture* _texture = nullptr;
    bool _isTile = false;
    bool _isNoCenter = false;
    std::vector<Stripe> _verticalStripes;
    std::vector<Stripe> _horizontalStripes;
};

namespace GUI
{
// A widget showing one stretch box in its rectangle; with "mouse_active" it reports "down" and
// "click". Never dragged.
class StretchBoxPanel final : public Widget
{
  public:
    StretchBoxPanel(const std::string& name, const TiXmlElement* element);
    ~StretchBoxPanel() override;

    bool HitTest(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Draw() override;

  private:
    StretchBox _box;
};
} // namespace GUI
