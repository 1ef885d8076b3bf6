#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/SmoothChangable.h"
#include "Core/math/SplinePath.h"
#include "game/screen/ScreenTank.h"
#include "game/screen/TankDirt.h"
#include "game/widgets/Button.h"
#include "game/screen/ToolCursor.h"
#include "game/widgets/Panel.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class EffectHolder;
class ParticleEffect;

namespace Render
{
class GridMesh;
class Target;
class Texture;
} // namespace Render

// The cleaning tool and the owner of the tank's dirt: a film over the glass whose strength
// follows the pollution, and blots laid out at random so that their weights add up to it. A
// press on its button makes the mouse the sponge, which wipes the blots' pixels wherever it
// goes, squeezes and foams as it moves, squeaks along the stroke and earns experience stars;
// when the last blot is gone the film fades, "TankClean" plays and the plain cursor returns.
// Main thread.
class SpongePanel : public Panel, public ScreenPanelExtras, public ToolCursor
{
  public:
    explicit SpongePanel(int drawPriority);
    ~SpongePanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    void DrawToolCursor() override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;
    // The dirt lies over the tank and under the panels.
    void DrawUnderPanels() override { DrawPollution(); }

    // The dirt: drawn, and wiped along the mouse's way while the sponge is the mouse.
    void DrawPollution();
    // Lays the blots out for the current tank's pollution.
    void PlacePollution();
    // The one blot of the first dirty tank, where the script "GetPollutionPos" wants it.
    void PlaceFirstPollution();
    void WipeAt(const IPoint& point);
    void SetFoamTarget(bool release);
    void FreeFoamTarget();

    bool IsSpongeMode() const { return _spongeMode; }
    bool IsDirtBlocked() const { return _dirtBlocked; }
    const std::vector<DirtBlot>& GetBlots() const { return _blots; }
    const std::vector<DirtBlot>& GetBlotKinds() const { return _blotKinds; }
    float GetCleaned() const { return _cleaned; }
    float GetTotalDirt() const { return _totalDirt; }
    float GetPollutionRatio() const { return _pollutionRatio; }
    float GetDisappearanceProgress() const { return _disappearanceProgress; }
    float GetStarPixels() const { return _starPixels; }
    bool IsAllCleanAnnounced() const { return _allCleanAnnounced; }
    const std::vector<float>& GetSqueezeValues() const { return _squeezeValues; }
    float GetStrokeSlope() const { return _strokeSlope; }
    float GetStrokeSide() const { return _strokeSide; }
    float GetLeftVolume() const { return _leftVolume; }
    float GetRightVolume() const { return _rightVolume; }
    const FPoint& GetSpongePosition() const { return _spongePosition->GetValue(); }
    float GetSpongeScale() const { return _spongeScale->GetValue(); }

  private:
    void SwitchOn();
    void ReadBlotKinds(const TiXmlElement* element);
    void ClearBlots();
    void UpdateDirt(float dt);
    void Deform();
    void Squeak(float dt);
    float TankPollution() const;
    void SetTankPollution(float pollution);

    int _leftChannel = -1;
    int _rightChannel = -1;
    float _leftVolume = 0.0f;
    float _rightVolume = 0.0f;
    IPoint _soundPoint = IPoint(-1, -1);
    Render::Target* _foamTarget = nullptr;
    IPoint _foamTargetSize = IPoint(1, 1);
    std::unique_ptr<ParticleEffect> _foamEffect;
    boost::shared_ptr<UsualButton> _button;
    std::string _buttonName;
    Render::Texture* _spongeTexture = nullptr;
    float _spongeAngle = 0.0f;
    boost::shared_ptr<Render::GridMesh> _spongeGrid;
    IRect _spongeRect = IRect(0, 0, 0, 0);
    boost::shared_ptr<Render::GridMesh> _foamGrid;
    float _foamAmount = 0.0f;
    float _previousFoamAmount = 0.0f;
    bool _still = true;
    float _strokeSlope = 0.0f;
    float _strokeIntercept = 0.0f;
    float _strokeSide = 0.0f;
    std::vector<float> _squeezeValues;
    std::vector<float> _squeezeTargets;
    float _squeezeBlend = 0.0f;
    IPoint _strokeSamplePoint = IPoint(0, 0);
    IPoint _previousWipePoint = IPoint(-1, -1);
    int _moveCounter = 0;
    Render::Texture* _bigDirtTexture = nullptr;
    float _cleaned = 0.0f;
    float _previousCleaned = 0.0f;
    float _totalDirt = 0.0f;
    float _timeOfDisappearance = 1.0f;
    float _disappearanceProgress = 0.0f;
    float _placedPollution = 0.0f;
    float _lowestBlotY = 0.0f;
    float _highestBlotY = 0.0f;
    float _pollutionRatio = 0.0f;
    boost::shared_ptr<SmoothChangable<float>> _spongeScale;
    boost::shared_ptr<SmoothChangable<FPoint>> _spongePosition;
    float _pixelsPerStar = 0.0f;
    float _starPixels = 0.0f;
    std::unique_ptr<EffectHolder> _effects;
    float _strokeLength = 0.0f;
    bool _allCleanAnnounced = false;
    float _pathProgress = 1.0f;
    ParticleEffect* _allCleanEffect = nullptr;
    SplinePath<FPoint> _allCleanPath;
    DirtBlot _lightestBlot;
    DirtBlot _secondBlot;
    std::vector<DirtBlot> _blotKinds;
    std::vector<DirtBlot> _blots;
    bool _dirtBlocked = true;
    bool _spongeMode = false;
};
