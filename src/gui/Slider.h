#pragma once

#include "gui/Widget.h"

#include <memory>

namespace Render
{
class FadingTexture;
class Texture;
} // namespace Render

namespace GUI
{
// A horizontal or vertical slider: a track, a fill and a manipulator with four looks. The value is
// kept in pixels along the track; every percent it reports is derived from it and the range.
// Owned by its layer or parent; main thread.
class Slider : public Widget
{
  public:
    Slider(const std::string& name, const TiXmlElement* element);
    ~Slider() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // "GetPos": the rounded percent in the data.
    Message QueryState(const Message& query) override;

    int GetValue() const { return _value; }
    int GetRange() const { return _range; }
    bool IsVertical() const { return _isVertical; }
    bool HasJumped() const { return _hasJumped; }
    // The manipulator's rectangle at its place on the track.
    IRect GetManipulatorRect() const;
    // Truncated percent; 0 for a slider without range.
    int GetPercent() const;

  private:
    IPoint TrackOrigin() const;
    void PutPercent(const std::string& data);
    void FadeManipulator(Render::Texture* texture);

    bool _isVertical = false;
    int _value = 0;
    int _valueAtPress = 0;
    int _range = 0;
    int _fullLength = 0;
    int _limitMin = 0;
    int _limitMax = 0;
    IPoint _manipulatorOffset;
    Render::Texture* _active = nullptr;
    Render::Texture* _inactive = nullptr;
    Render::Texture* _manipulator = nullptr;
    Render::Texture* _manipulatorActive = nullptr;
    Render::Texture* _manipulatorPressed = nullptr;
    Render::Texture* _manipulatorShadow = nullptr;
    std::unique_ptr<Render::FadingTexture> _face;
    IRect _manipulatorRect;
    std::string _mouseDownSample;
    std::string _mouseUpSample;
    bool _hasJumped = false;
};
} // namespace GUI
