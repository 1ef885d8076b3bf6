#pragma once

#include "gui/Widget.h"

namespace Render
{
class Texture;
}

namespace GUI
{
// A texture bar showing a value 0..1 that moves toward its target at a set speed. The front
// texture is read in three parts: pixels up to "from" always shown, from..to filled in
// proportion, and the cap after "to" that follows the filled end. Main thread.
class ProgressBar final : public Widget
{
  public:
    ProgressBar(const std::string& name, const TiXmlElement* element);

    void Draw() override;
    void Update(float dt) override;
    // "SetProgress": the data string is the new value in percent.
    void AcceptMessage(const Message& message) override;

    float GetValue() const { return _value; }
    float GetTarget() const { return _target; }

  private:
    int _from = 0;
    int _to = 0;
    float _value = 0;
    float _target = 0;
    float _speed = 0; // value units per second; 0 is immediate
    Render::Texture* _back = nullptr;
    Render::Texture* _front = nullptr;
};
} // namespace GUI
