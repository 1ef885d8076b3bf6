#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/widgets/Panel.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Render
{
class Target;
class Texture;
}

namespace Render
{
class GridMesh;
class Texture;
} // namespace Render

// The animated logo of another game on the main menu (panels-file kind "Pelagor3D"): letters fly
// in one by one from two effect points inside fading bubble rings and settle on a waving line,
// water bubbles rise below them, a small logo aquarium with a fish of animated parts flies in
// and bobs, and in the collector's edition the logo picture is revealed by a sweeping wedge with
// a sparkle. The letters' base layer is drawn directly (the program's low-quality path), so no
// render targets are needed. No input. Main thread only.
class Pelagor3DPanel : public Panel
{
  public:
    struct Letter
    {
        int phase = 1;
        Render::Texture* baseTexture = nullptr;
        Render::Texture* frontTexture = nullptr;
        Render::Texture* backTexture = nullptr;
        IPoint baseOffset = IPoint(0, 0);
        IPoint frontPosition = IPoint(0, 0);
        IPoint backOffset = IPoint(0, 0);
        IRect frontRect = IRect(0, 0, 0, 0);
        SplinePath<FPoint> flightPath;
        SplinePath<float> sizeCurve;
        SplinePath<float> swingCurve;
        float wobbleLength = 0.0f;
        float wobbleDepth = 1.0f;
        float wobbleTime = 0.0f;
        float progress = 0.0f;
        float pause = 0.0f;
        float timeScale = 0.0f;
        float clock = 0.0f;
        bool startAlpha = false;
        int number = 0;

        void Update(float dt);
        void Wobble(float length, float depth);
        // layer 1 back, 2 base, 3 front.
        void Draw(int layer, float waterTime) const;
    };

    struct WaterBubble
    {
        float x = 0.0f, y = 0.0f, baseX = 0.0f, baseY = 0.0f, scale = 0.0f, progress = 0.0f, baseAlpha = 0.0f,
              phase = 0.0f;
        bool finished = false;
        void Update(float a, float waterTime);
    };

    struct FishPart
    {
        Render::Texture* texture = nullptr;
        FPoint position;
        FPoint shift;
        std::string type;
        boost::shared_ptr<Render::GridMesh> grid;
        float phase = 0.0f, angle = 0.0f, timer = 0.0f, speed = 1.0f;
    };

    struct LogoTank
    {
        Render::Texture* backTexture = nullptr;
        Render::Texture* frontTexture = nullptr;
        FPoint backOffset, frontOffset;
        FPoint fishPosition;
        std::vector<FishPart> fish;
        SplinePath<FPoint> path;
        SplinePath<FPoint> scalePath;
        FPoint position;
        float delay = 0.0f, delayTimer = 0.0f, progress = 0.0f, timeScale = 0.0f;
        bool signal = false;
        int phase = 0;

        void Update(float dt);
        void Draw(float waterTime);
        void DrawFish() const;
    };

    explicit Pelagor3DPanel(int drawPriority);
    ~Pelagor3DPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint&) override { return false; }
    bool HitTest(const IPoint&) override { return false; }
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint&) override { return 0; }

    bool IsRunning() const { return _running != 0; }
    const std::vector<Letter>& GetLetters() const { return _letters; }
    const std::vector<WaterBubble>& GetBubbles() const { return _bubbles; }
    const LogoTank& GetLogoTank() const { return _tank; }
    float GetVisibility() const { return _visibility; }
    float GetWaterTime() const { return _waterTime; }

  private:
    void Start(const Message& message);
    void DrawSweep();
    // The letters' base layer and the water over it, drawn into their targets each update.
    void DrawIntoTargets();
    void DrawBubbles() const;
    void DrawWaterLayer();
    void FreeTargets();

    bool _lowQuality = false;
    Render::Texture* _waterTexture = nullptr;
    Render::Target* _baseTarget = nullptr;
    Render::Target* _waterTarget = nullptr;

    int _running = 0;
    int _soundChannel = -1;
    float _shadowAlpha = -0.5f;
    float _visibility = 1.0f;
    float _bubbleTimer = -2.0f;
    std::vector<WaterBubble> _bubbles;
    float _waterTime = 0.0f;
    Render::Texture* _shadowTexture = nullptr;
    math::Vector3 _shadowPosition = math::Vector3(0.0f, 0.0f, 0.0f);
    EffectHolder _sparkleEffects;
    EffectBase* _sparkle = nullptr;
    Render::Texture* _logoTexture = nullptr;
    IPoint _logoPosition = IPoint(0, 0);
    IRect _logoRect = IRect(0, 0, 0, 0);
    std::vector<Letter> _letters;
    LogoTank _tank;
    float _animationTime = 100.0f;
    float _collectPause = 0.0f, _collectTimeScale = 0.0f, _effectPause = 0.0f, _effectScale = 0.0f,
          _effectLength = 0.0f, _effectOffset = 0.0f, _wedge = 0.0f, _globalScale = 1.0f;
};
