#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "gui/EffectHolder.h"
#include "gui/Widget.h"

#include <rapidxml/rapidxml.hpp>

#include <functional>
#include <string>
#include <vector>

class TText;

namespace MM
{
class AudioManagerInterface;
}

namespace Render
{
class Texture;
}

// The full-screen award of one of three cups ("CupWidget"; its layout is the description "info"
// named like the widget). "InitShowCupWidget" (integer: the cup, "end_pos") brings in the panel
// and the big cup with fireworks on both sides; after two seconds a click (or "OnHideCupWidget")
// sends the cup to the end point, where it turns into the small cup, and "HideCupWidget" is
// queued once. Screen states 0 appearing, 1 shown, 2 hiding, 3 never shown. Main thread.
class CupWidget : public GUI::Widget
{
  public:
    struct Picture
    {
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        Render::Texture* texture = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        float visibleHeight = 1.0f;
        void Read(const rapidxml::xml_node<>* node, bool centred);
        void Draw() const;
    };
    struct Text
    {
        TText* text = nullptr;
        IPoint position;
        void Read(const rapidxml::xml_node<>* node, const std::string& suffix);
        void Draw() const;
    };
    // A firework's shot and burst sounds: the shot after a short delay, the burst once the shot
    // has ended, panned to the side of the screen it is on.
    struct Firework
    {
        float delay = 0.0f;
        int channel = -1;
        float x = 0.0f;
        // True on the burst.
        bool Update(float dt);
    };

    // The sounds go to audio, and isPlaying tells whether a channel still plays; null puts the
    // program's audio manager back (tests).
    static void SetAudio(MM::AudioManagerInterface* audio, std::function<bool(int)> isPlaying);

    CupWidget(const std::string& name, const TiXmlElement* element);
    ~CupWidget() override;

    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int GetScreenState() const { return _state; }
    float GetProgress() const { return _progress; }
    int GetCupNumber() const { return _cup; }
    const SplinePath<FPoint>& GetHidePath() const { return _hidePath; }
    const std::vector<Firework>& GetFireworks() const { return _fireworks; }
    const EffectHolder& GetCupEffects() const { return _cupEffects; }
    const EffectHolder& GetFireworkEffects() const { return _fireworkEffects; }
    float GetShownTime() const { return _shownTime; }
    const std::string& GetFishInfo() const { return _fishInfo; }
    // The cup's position and scale and the small cup's scale as drawn now.
    FPoint CupPosition() const;
    float CupScale() const;
    float SmallCupScale() const;

  private:
    void Show(int cup, const FPoint& endPoint);
    void StartHiding();

    std::string _fishInfo;
    std::vector<Firework> _fireworks;
    // "CupAppearBottom" under the cup, and the bursts of the fireworks.
    EffectHolder _cupEffects;
    EffectHolder _fireworkEffects;
    float _fireworkTime = 0.0f;
    float _nextFirework = 0.0f;
    FPoint _endPoint;
    SplinePath<FPoint> _hidePath;
    Picture _back;
    Picture _bigCups[3];
    Picture _smallCups[3];
    Text _descriptions[3];
    Text _captions[3];
    Text _clickText;
    Render::Texture* _fish = nullptr;
    IPoint _fishCentre;
    IPoint _fishPoint;
    IPoint _infoPoint;
    float _progress = 0.0f;
    int _cup = 0;
    int _state = 3;
    float _shownTime = 0.0f;
    SplinePath<float> _panelScale;
    SplinePath<float> _cupScale;
    SplinePath<math::Vector3> _panelPath;
    SplinePath<math::Vector3> _cupPath;
    float _appearSpeed = 1.0f;
    float _hideSpeed = 1.0f;
    std::vector<FPoint> _hidePoints;
};
