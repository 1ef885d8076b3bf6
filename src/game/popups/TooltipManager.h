#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "resources/TText.h"

#include <map>
#include <string>

namespace Render
{
class Texture;
}

// One entry of "Tooltip_Settings.xml": where a named tooltip points, and how.
struct TooltipInfo
{
    IPoint Pos;
    int dir = 3;
    std::string group;
};

// A tooltip asked for by a caller for one frame.
struct TooltipRequest
{
    std::string textId;
    IPoint anchor;
    int direction = 3;
    float showDelay = 1.5f;
    std::string group;
    IPoint extraSize;
    float scale = 1.0f;
};

// The one hover tooltip of the game's screens: a board with a text and an arrow that points at
// an anchor. Callers request it every frame while hovered; it shows after a delay, fades in
// with "tip_show" and fades out shortly after the requests stop. Reached through
// GetTooltipManager; main thread only.
class TooltipManager
{
  public:
    // Reads the settings file ("Tooltip_Settings.xml" in the working folder by default).
    explicit TooltipManager(const std::string& settingsPath = "Tooltip_Settings.xml");

    void LoadSettings();
    void ShowTooltip(const std::string& id, const std::string& textId, float showDelay);
    void SetTooltip(TooltipRequest request);
    void Update(float dt);
    void Hide();
    // The hide of a screen that lies under the one in front: it leaves the tooltip alone while a
    // screen in front runs it (updated since the last such hide), so the encyclopedia's and the
    // extras' tooltips live over the tank screen, which calls this every frame they are open.
    void HideUnlessRunAbove();
    void Draw();

    bool IsShown() const { return _shown; }
    float GetAlpha() const { return _alpha; }
    const std::string& GetCurrentTextId() const { return _currentTextId; }
    const FPoint& GetBoardPosition() const { return _boardPosition; }
    const FPoint& GetArrowOffset() const { return _arrowOffset; }
    float GetArrowAngle() const { return _arrowAngle; }
    // The horizontal shift that Draw applies to keep the board on the screen.
    float GetEdgeShift() const;
    const std::map<std::string, TooltipInfo>& GetSettings() const { return _settings; }

    static constexpr float FADE_SPEED = 4.0f;
    static constexpr float HIDE_DELAY = 0.2f;

  private:
    void LayoutText(const std::string& textId, const IPoint& anchor, int direction, const std::string& group);
    IPoint InnerSize() const;

    std::string _settingsPath;
    int _direction = 0;
    std::map<std::string, TooltipInfo> _settings;
    bool _soundPlayed = false;
    float _alpha = 0.0f;
    float _hoverTime = 0.0f;
    float _hideTime = 0.0f;
    bool _shown = false;
    FPoint _anchor;
    FPoint _boardPosition;
    FPoint _arrowOffset;
    float _arrowAngle = 0.0f;
    IPoint _textSize;
    IPoint _currentAdditionalSize;
    IPoint _textAdditionalSize;
    std::string _currentTextId;
    std::string _currentTooltipId;
    std::string _currentGroup;
    TText _text;
    bool _requested = false;
    bool _updatedSinceHide = false;

    Render::Texture* _board = nullptr;
    Render::Texture* _arrow = nullptr;
    FPoint _arrowSize;
    int _leftCornersWidth = 0;
    int _rightCornersWidth = 0;
    int _topCornersHeight = 0;
    int _bottomCornersHeight = 0;
    float _showDelay = 1.5f;
    float _scale = 1.0f;
};

// The program's tooltip manager, made on first use; SetTooltipManager replaces it (tests, the
// tank screen) and null returns to the lazily made one.
TooltipManager& GetTooltipManager();
void SetTooltipManager(TooltipManager* manager);
