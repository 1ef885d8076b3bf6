/*
 * Moves the game from one layer stack to another over several frames. Each controller collects its
 * layers and handler names in the constructor, advances its own clock in Update and reports the
 * end through IsFinished. CrossFade and MultCrossFade share SwapLayers, which rebuilds the stack
 * and puts their overlay on top, so that the closing popLayer takes off the overlay. In the three
 * fading controllers IsFinished may also call the end handler, so it should not be asked again
 * once it has returned true.
 */
#include "game/services/TransitionControllers.h"

#include "Core/VariableSet.h"
#include "game/data/GameHelpers.h"
#include "game/services/ScriptCallsGame.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

namespace
{
// Null for an empty name or a layer that is not loaded; callers skip such entries.
Layer* FindLayer(const VariableSet& parameters, const std::string& key)
{
    const std::string name = parameters.getString(key);
    if (name.empty() || !Core::GetGUIManager().isLayerLoaded(name))
        return nullptr;
    return Core::GetGUIManager().getLayer(name);
}

void ReadLayers(const VariableSet& parameters, Layer* (&layers)[3])
{
    layers[0] = FindLayer(parameters, "Layer1");
    layers[1] = FindLayer(parameters, "Layer2");
    layers[2] = FindLayer(parameters, "Layer3");
}

// The swap of the whole layer stack, with the overlay layer pushed on top again.
void SwapLayers(Layer* (&layers)[3], const std::string& crossHandler, const std::string& overlay)
{
    // The order matters: the stack is emptied and the first layer's groups are uploaded before the
    // cross handler runs, and only then are layers pushed. Layer1 ends up lowest, with Layer2,
    // Layer3 and the overlay above it.
    CallLuaFunction("ResetFadeScreens");
    Core::ScreenImpl& screen = Core::GetScreenImpl();
    screen.Clear();
    if (layers[0])
        layers[0]->UploadGroups();
    if (!crossHandler.empty())
        CallLuaFunction(crossHandler);
    if (layers[0])
        screen.pushLayer(layers[0]);
    for (int i = 1; i < 3; ++i)
    {
        if (layers[i])
        {
            layers[i]->UploadGroups();
            screen.pushLayer(layers[i]);
        }
    }
    if (Core::GetGUIManager().isLayerLoaded(overlay))
        screen.pushLayer(overlay);
}
} // namespace

Fader::Fader(const VariableSet& parameters) : IController("Fader varset")
{
    _widget = parameters.getWidget("Widget");
    if (_widget)
        _from = _widget->getColor();
    _to = parameters.getColor("To");
    _popLayer = parameters.getBool("PopLayer");
    _popBlockLayer = parameters.getBool("PopBlockLayer");
    _hasEndHandler = parameters.findName("EndHandler");
    _endHandler = parameters.getString("EndHandler");
    _hasLayer = parameters.findName("Layer");
    _layer = parameters.getString("Layer");
}

void Fader::SetColor(const Color& color)
{
    if (!_widget)
        return;
    _widget->setColor(color);
    for (GUI::Widget* child : _widget->GetChildren())
        child->setColor(color);
}

// Sets the colour for the current _t before advancing it. With dt 0.25, two updates show _t 0 and
// 0.5, and _t then stands at 1.
void Fader::Update(float dt)
{
    SetColor(LerpColor(_from, _to, _t));
    _t += _speed * dt;
}

bool Fader::IsFinished()
{
    if (_t < 1.0f)
        return false;
    // The blocking layer goes first, so that the scale reset and the second pop reach the layer
    // beneath it.
    Core::ScreenImpl& screen = Core::GetScreenImpl();
    if (_popBlockLayer)
        screen.popLayer();
    if (Layer* top = screen.GetTopLayer())
        top->scale = 1.0f;
    if (_popLayer)
    {
        if (_hasLayer)
            screen.RemoveLayer(_layer);
        else
            screen.popLayer();
    }
    if (_hasEndHandler)
        CallLuaFunction(_endHandler);
    // Update never gets to show the end colour itself, as it advances _t after colouring; this
    // sets it exactly.
    SetColor(_to);
    return true;
}

CrossFade::CrossFade(const VariableSet& parameters) : IController("CrossFade")
{
    ReadLayers(parameters, _layers);
    _endHandler = parameters.getString("EndHandler");
    _crossHandler = parameters.getString("CrossHandler");
    if (Core::GetGUIManager().isLayerLoaded("Cross"))
    {
        Core::GetScreenImpl().pushLayer("Cross");
        if (Layer* cross = Core::GetGUIManager().getLayer("Cross"))
            _blackScreen = cross->getWidget("BlackScreen");
    }
    if (_blackScreen)
        _blackScreen->setColor(Color(0, 0, 0, 0));
}

void CrossFade::Update(float dt)
{
    // Runs from 0 to 2 in one second: below 1 the screen darkens, above 1 it clears.
    _t += 2.0f * dt;
    if (_t >= 1.0f && !_crossed)
    {
        // The first update at or past 1 only sets full black and returns, which leaves a frame to
        // be drawn black before the swap. With dt 0.125, update 4 holds black, update 5 swaps at
        // 1.25 and update 8 finishes at 2.
        if (!_blackHeld)
        {
            _blackHeld = true;
            if (_blackScreen)
                _blackScreen->setColor(Color(0, 0, 0, 255));
            return;
        }
        _crossed = true;
        SwapLayers(_layers, _crossHandler, "Cross");
    }
    // Comes after the swap, so even a very long frame cannot end the fade with the old layers
    // still in place.
    if (_t >= 2.0f)
    {
        _finished = true;
        Core::GetScreenImpl().popLayer();
        return;
    }
    if (_blackScreen)
    {
        _blackScreen->setColor(_t < 1.0f ? LerpColor(Color(0, 0, 0, 0), Color(0, 0, 0, 255), _t)
                                         : LerpColor(Color(0, 0, 0, 255), Color(0, 0, 0, 0), _t - 1.0f));
    }
}

bool CrossFade::IsFinished()
{
    if (_finished && !_endHandler.empty())
        CallLuaFunction(_endHandler);
    return _finished;
}

MultCrossFade::MultCrossFade(const VariableSet& parameters) : IController("MultCrossFade")
{
    ReadLayers(parameters, _layers);
    _endHandler = parameters.getString("EndHandler");
    _crossHandler = parameters.getString("CrossHandler");
    if (Core::GetGUIManager().isLayerLoaded("MoviePlayer"))
    {
        if (Layer* movie = Core::GetGUIManager().getLayer("MoviePlayer"))
            _movie = movie->getWidget("MoviePlayerWidget");
    }
    // Swaps already in the constructor; the new screen lies under the movie widget from the start,
    // and Update only fades that widget's alpha from 255 to 0.
    SwapLayers(_layers, _crossHandler, "MoviePlayer");
}

void MultCrossFade::Update(float dt)
{
    _t += dt;
    if (_t >= 1.0f)
    {
        _finished = true;
        Core::GetScreenImpl().popLayer();
        return;
    }
    if (_movie)
        _movie->setColor(LerpColor(Color(255, 255, 255, 255), Color(255, 255, 255, 0), _t));
}

bool MultCrossFade::IsFinished()
{
    if (_finished && !_endHandler.empty())
        CallLuaFunction(_endHandler);
    return _finished;
}

TimedBlockController::TimedBlockController(const VariableSet& parameters) : IController("TimedBlockController")
{
    _layer = FindLayer(parameters, "Layer");
    if (_layer)
        Core::GetScreenImpl().pushLayer(_layer);
    _lifeTime = parameters.getFloat("LifeTime");
}

void TimedBlockController::Update(float dt)
{
    _t += dt;
    // _finished keeps the pop to a single time. popLayer takes whatever is on top, so the layer
    // pushed by the constructor has to be on top still.
    if (_t > _lifeTime && _layer && !_finished)
    {
        Core::GetScreenImpl().popLayer();
        _finished = true;
    }
}

bool TimedBlockController::IsFinished()
{
    return _finished;
}
