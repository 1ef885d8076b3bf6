#pragma once

#include "gui/Widget.h"

#include <memory>

class EffectBase;
class EffectHolder;

namespace Render
{
class Texture;
}

namespace GUI
{
// A circular button drawn from layers (board, core, fill, text, shadows, particle glows) with a
// spring-like press animation. Never dragged. Owned by its layer or parent; main thread.
class RoundButton : public Widget
{
  public:
    // A texture drawn at its nominal size with the matching part of its image.
    struct Quad
    {
        Render::Texture* texture = nullptr;
        float width = 0;
        float height = 0;
        float xStart = 0;
        float xEnd = 0;
        float yStart = 0;
        float yEnd = 0;

        void Set(Render::Texture* t);
        // Binds the texture and draws it at (x, y) in the world matrix; nothing without a texture.
        void Draw(float x, float y, float heightFactor = 1.0f) const;
    };

    RoundButton(const std::string& name, const TiXmlElement* element);
    ~RoundButton() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsInside(const IPoint& point) const;
    float GetPressProgress() const { return _pressProgress; }
    float GetPressOffsetX() const { return _pressOffsetX; }
    float GetPressOffsetY() const { return _pressOffsetY; }
    int GetPressAlpha() const { return _pressAlpha; }
    float GetGlow() const { return _glow; }
    float GetFillFactor() const { return _fillFactor; }
    bool IsAnimating() const { return _isAnimating; }
    int GetRadius() const { return _radius; }

  protected:
    Quad _shadowNormal;
    Quad _shadowPressed;
    Quad _text;
    Quad _shadowText;
    Quad _board;
    Quad _core;
    Quad _fill;
    IPoint _boardOffset;
    int _radius = 0;
    IPoint _center;
    bool _isActive = true;
    float _pressProgress = 0;
    float _pressOffsetX = 0;
    float _pressOffsetY = 0;
    int _pressAlpha = 0;
    float _angle = 0;
    bool _isRotated = false;
    bool _isAnimating = false;
    float _phase = 0;
    std::unique_ptr<EffectHolder> _holder;
    EffectBase* _magic = nullptr;       // owned by the effect observer
    EffectBase* _activeMagic = nullptr; // owned by the effect observer
    float _glow = 0;
    float _fillFactor = 0;
    IPoint _textOffset;
    IPoint _pressOffset;
};
} // namespace GUI
