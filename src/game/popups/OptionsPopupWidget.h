#pragma once

#include "Core/FPoint.h"
#include "Core/IRect.h"
#include "Core/math/Vector3.h"
#include "effects/Sprite2D.h"
#include "game/popups/DisplayFish.h"
#include "game/widgets/PopupGroupWidget.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class HandSlider;

namespace Render
{
class Target;
class Texture;
} // namespace Render

// What the options change outside the game state: the window mode, the cursor and the two
// volumes (0..100). The program's is the application frame's window and the audio manager;
// tests put their own in place with SetOptionsOutputs.
class OptionsOutputs
{
  public:
    virtual ~OptionsOutputs();
    virtual void SetFullScreen(bool fullScreen);
    virtual void SetCustomCursor(bool custom);
    virtual float GetSoundVolume();
    virtual void SetSoundVolume(float volume);
    virtual float GetMusicVolume();
    virtual void SetMusicVolume(float volume);
};
OptionsOutputs& GetOptionsOutputs();
void SetOptionsOutputs(OptionsOutputs* outputs);

// A picture of the popup page drawn at an offset.
struct OptionsPicture
{
    Render::Texture* texture = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};

// The game's options dialog (layer "OptionsPopupLayer"): sound and music sliders, check boxes
// for full screen, custom cursor, hints, relaxed mode and tips, screensaver and credits buttons
// and a small aquarium. Every change applies at once; Cancel (or a click outside) restores the
// values of the opening, Ok keeps them. Main thread.
class OptionsPopupWidget : public PopupGroupWidget
{
  public:
    OptionsPopupWidget(const std::string& widgetName, const TiXmlElement* element);
    ~OptionsPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    int GetHoverState(const IPoint& point) override;
    bool HitTestPopup(const IPoint& point) override;
    void DrawPopups() override;
    void UpdatePopup(float dt) override;

    HandSlider* GetSoundSlider() const { return _soundSlider.get(); }
    HandSlider* GetMusicSlider() const { return _musicSlider.get(); }
    const IRect& GetFishClipping() const { return _fishClipping; }
    const std::vector<OptionsPicture>& GetImages() const { return _images; }
    const Sprite2DPtr& GetFrontGrass() const { return _frontGrass; }
    const Sprite2DPtr& GetBackGrass() const { return _backGrass; }

    const DisplayFish& GetOrangeFish() const { return _orangeFish; }
    const DisplayFish& GetBlueFish() const { return _blueFish; }

  private:
    void RestoreSavedValues();
    void DrawAquariumFish();
    void MakeAquariumFish();
    void ReleaseAquarium();
    void ApplyCheckbox(const std::string& checkbox);

    DisplayFish _orangeFish;
    math::Vector3 _orangeFishDirection;
    math::Vector3 _orangeFishPosition;
    DisplayFish _blueFish;
    math::Vector3 _blueFishDirection;
    math::Vector3 _blueFishPosition;
    // The aquarium's grass: sprite trees of the page, shifted by the aquarium's position.
    Sprite2DPtr _frontGrass;
    Sprite2DPtr _backGrass;
    Render::Texture* _aquariumBackground = nullptr;
    FPoint _aquariumPosition;
    std::vector<OptionsPicture> _images;
    bool _savedFullScreen = false;
    bool _savedRelax = false;
    bool _savedTips = false;
    bool _savedHints = true;
    bool _savedCustomCursor = false;
    int _savedSound = 100;
    int _savedMusic = 100;
    boost::shared_ptr<HandSlider> _soundSlider;
    boost::shared_ptr<HandSlider> _musicSlider;
    Render::Target* _aquariumTarget = nullptr;
    IRect _fishClipping;
    bool _fishPending = false;
};
