#pragma once

#include "Core/IPoint.h"
#include "Core/math/KeyTrack.h"
#include "audio/AmbienceScheduler.h"
#include "game/tankscene/Tank.h"
#include "gui/Widget.h"

#include <string>
#include <utility>
#include <vector>

namespace Render
{
class Texture;
}

// The screensaver's screen (layer "ScreensaverLayer"): one tank of one player living on its own,
// with the tank's ambience and the description's logos; it zooms in when it starts and ends at
// the first key press, click or fast mouse movement. As the program's screensaver ending closes
// the window; as the options popup's preview it queues ("ScreensaverLayer", "Close"). Main thread.
class ScreensaverTankWidget : public GUI::Widget
{
  public:
    ScreensaverTankWidget(const std::string& name, const TiXmlElement* element);
    ~ScreensaverTankWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsTankReady() const { return _tankReady; }
    bool IsZooming() const { return _zooming; }
    bool IsClosingArmed() const { return _closingArmed; }
    float GetZoomProgress() const { return _zoomProgress; }
    float GetZoomScale() const { return _zoomCurve.GetValue(_zoomProgress); }
    const Tank& GetTank() const { return _tank; }
    const std::string& GetBackgroundName() const { return _backgroundName; }

  private:
    void StartGame();
    void StartPreview(int tankIndex);
    void Started();
    void RequestClosing();

    float _sinceMouseMove = 0.0f;
    Tank _tank;
    std::string _backgroundName;
    bool _tankReady = false;
    IPoint _lastMousePoint;
    bool _mouseSeen = false;
    KeyTrack _zoomCurve;
    bool _zooming = false;
    float _zoomProgress = 0.0f;
    AmbienceScheduler _ambience;
    bool _closingArmed = false;
    std::vector<std::pair<Render::Texture*, IPoint>> _logos;
};
