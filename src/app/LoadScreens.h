#pragma once

#include "Core/FPoint.h"
#include "Core/IRect.h"
#include "Core/Timer.h"
#include "frame/Application.h"
#include "gui/Widget.h"
#include "resources/TText.h"

#include <memory>
#include <string>
#include <vector>

class LoadScreenProgress;
namespace Render
{
class Texture;
}

// The application's load-screen hook: after every loaded resource it tells the load screen's
// widget and, at most every 0.05 s once the splashes are done, draws a frame with only that
// widget. Main thread, inside resource loading.
class CoreLoadScreen final : public Core::LoadScreen
{
  public:
    void Draw() override {}
    void Tick() override;

  private:
    float _accumulated = 0.0f;
    Core::Timer _timer;
};

// The splashes are done: the load screen may draw (set by the splash widget).
bool AreSplashesDone();
void SetSplashesDone(bool done);

// The splash images of the splash phase (layer "Splashes"): the two fixed files
// "../fsdata/splash2.jpg" and "../fsdata/splash1.jpg" first when present, then at most the splash
// limit of the branding images "../screenbranding/*.jpg"; each fades in, shows 3.5 s, fades out.
class SplashesWidget final : public GUI::Widget
{
  public:
    SplashesWidget(const std::string& name, const TiXmlElement* element);
    ~SplashesWidget() override;

    void Draw() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;

    int GetState() const { return _state; }
    int GetIndex() const { return _index; }
    int GetCount() const { return _count; }
    float GetPhase() const { return _q; }
    const std::vector<std::string>& GetFiles() const { return _files; }
    // Splash widgets alive now; the splash phase runs only while one exists.
    static int LiveCount();

  private:
    std::vector<std::string> _files;
    std::vector<IRect> _rects;
    std::vector<Render::Texture*> _textures;
    bool _lastSplash = false;
    int _index = 0;
    int _count = 0;
    int _state = 1;
    float _q = 0.0f;
};

// The load screen (widget "LoadScreenWidget" of the layer "LoadScreen"): the tank picture, the
// progress bar that follows the loaded resources, the loading text and a tip; then the
// click-to-continue text; a click zooms into the tank and hands over to the scripts.
class LoadScreenWidget final : public GUI::Widget
{
  public:
    LoadScreenWidget(const std::string& name, const TiXmlElement* element);
    ~LoadScreenWidget() override;

    void Draw() override;
    // At rest (before the click's zoom), while its background picture is opaque and spans the
    // screen.
    bool IsCoveringScreen() const override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;

    float GetProgressTarget() const;
    float GetProgressShown() const;
    const std::string& GetTipId() const { return _tipId; }
    int GetTipCount() const { return _tipCount; }
    int GetExpectedTotal() const { return _expectedTotal; }
    int GetState() const { return _state; }
    bool IsActive() const { return _active; }
    bool IsFading() const { return _fading; }
    bool IsWaiting() const { return _waiting; }

  private:
    void CalculateTips();
    void SendLoadScreenMessage(const std::string& data);

    std::string _tipBase = "LoadScreenTips";
    int _tipCount = 0;
    int _tipCounter = 0;
    std::string _tipId;
    TText _tip;
    float _timerA = 0.0f;
    float _timerB = 0.0f;
    int _state = 0;
    Render::Texture* _background = nullptr;
    Render::Texture* _tank = nullptr;
    Render::Texture* _ce = nullptr;
    FPoint _tankPosition;
    FPoint _cePosition;
    int _expectedTotal = 0;
    bool _waiting = false;
    float _waitingTime = 0.0f;
    TText _loading;
    FPoint _loadingPosition;
    TText _clickToContinue;
    FPoint _clickPosition;
    float _pulsePhase = 0.0f;
    float _pulseScale = 1.0f;
    std::unique_ptr<LoadScreenProgress> _progress;
    FPoint _introPoint;
    bool _active = true;
    bool _fading = false;
    float _fade = 0.0f;
    bool _handedOver = false;
};
