#pragma once

#include "Core/math/ArcBall.h"
#include "Core/math/Matrix4.h"
#include "game/fish/FishRig.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>

struct FishDescription;

namespace Render
{
class ModelAnimation;
class ShaderProgram;
class Target;
} // namespace Render

// The full-screen viewer of one species (layer "FishipediaLayer"): the species' model drawn into
// a render target of the screen's size, turned by dragging (an arcball), sized by the adult and
// fry buttons and the "ScaleSlider"; a click on the fish (found by a colour pick of the model)
// plays the species' "onFishClick" animation. The species comes with "set-current-fish".
class FishipediaWidget : public GUI::Widget
{
  public:
    FishipediaWidget(const std::string& name, const TiXmlElement* element);
    ~FishipediaWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // "Size": the model's size factor (two decimals: the fry's, the adult's); "Trick": "true" while
    // the clicked fish plays its trick.
    Message QueryState(const Message& query) override;

    // Draws the model in the pick colour; the result is 1 when the mouse is over the fish.
    void PickFish();

    int GetPickResult() const { return _pickResult; }
    float GetSizeScale() const { return _sizeScale; }
    float GetUserScale() const { return _userScale; }
    bool IsClickAnimationPlaying() const { return _clickAnimation; }
    bool HasModel() const;

  private:
    void ShowSpecies(int index);
    void EnsureTarget();
    // The padding of the render target's texture below its used height.
    int Padding() const;

    math::Matrix4 _initialRotation;
    float _adultFactor = 3.0f;
    float _fryFactor = 1.0f;
    boost::shared_ptr<Render::ModelAnimation> _model;
    FishRig _rig;
    Core::ArcBall _arcBall;
    math::Matrix4 _rotation;
    math::Matrix4 _centreShift;
    float _sizeScale = 0.0f;
    float _userScale = 1.0f;
    Render::Target* _target = nullptr;
    Render::ShaderProgram* _pickShader = nullptr;
    int _pickResult = 0;
    const FishDescription* _description = nullptr;
    int _speciesIndex = -1;
    bool _pressedOnFish = false;
    bool _clickAnimation = false;
};
