#pragma once

#include "gui/Widget.h"

namespace Render
{
class Texture;
}

namespace GUI
{
// One texture, optionally mirrored, that can be dragged; only its opaque pixels take the mouse.
// Owned by its layer or parent; the texture belongs to the registry. Main thread.
class Panel : public Widget
{
  public:
    Panel(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    Render::Texture* GetTexture() const { return _texture; }
    bool IsFlippedHorizontally() const { return _isFlippedHor; }

  private:
    void SetTexture(Render::Texture* texture);
    bool IsOpaqueAt(const IPoint& point) const;

    Render::Texture* _texture = nullptr;
    float _mirrorWidth = 0;
    bool _isFlippedHor = false;
    bool _isMirrored = false;
};
} // namespace GUI
