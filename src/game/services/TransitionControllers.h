#pragma once

#include "Core/Color.h"
#include "Core/IController.h"

#include <string>

class Layer;
class VariableSet;
namespace GUI
{
class Widget;
}

// The per-frame controllers with which the scripts switch screens, made by class name from a
// VariableSet through the controller factory. Main thread.

// Fades a widget and its direct children to a colour in 0.5 s; then may pop layers and call an
// end handler.
class Fader final : public IController
{
  public:
    explicit Fader(const VariableSet& parameters);
    void Update(float dt) override;
    bool IsFinished() override;

  private:
    void SetColor(const Color& color);

    GUI::Widget* _widget = nullptr;
    Color _from;
    Color _to;
    bool _popLayer = false;
    bool _popBlockLayer = false;
    bool _hasEndHandler = false;
    bool _hasLayer = false;
    std::string _endHandler;
    std::string _layer;
    float _t = 0.0f;
    float _speed = 2.0f;
};

// Fades the screen to black through the layer "Cross", swaps the whole layer stack while black
// (one frame held black first) and fades back.
class CrossFade final : public IController
{
  public:
    explicit CrossFade(const VariableSet& parameters);
    void Update(float dt) override;
    bool IsFinished() override;

  private:
    Layer* _layers[3] = {nullptr, nullptr, nullptr};
    GUI::Widget* _blackScreen = nullptr;
    std::string _endHandler;
    std::string _crossHandler;
    bool _finished = false;
    bool _crossed = false;
    bool _blackHeld = false;
    float _t = 0.0f;
};

// Swaps the layer stack at once and fades out the movie widget of the layer "MoviePlayer" over
// the new screen in one second.
class MultCrossFade final : public IController
{
  public:
    explicit MultCrossFade(const VariableSet& parameters);
    void Update(float dt) override;
    bool IsFinished() override;

  private:
    Layer* _layers[3] = {nullptr, nullptr, nullptr};
    GUI::Widget* _movie = nullptr;
    std::string _endHandler;
    std::string _crossHandler;
    bool _finished = false;
    float _t = 0.0f;
};

// Shows a layer for a fixed time and removes it; without a layer it never finishes.
class TimedBlockController final : public IController
{
  public:
    explicit TimedBlockController(const VariableSet& parameters);
    void Update(float dt) override;
    bool IsFinished() override;

  private:
    Layer* _layer = nullptr;
    float _lifeTime = 0.0f;
    float _t = 0.0f;
    bool _finished = false;
};
