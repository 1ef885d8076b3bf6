#pragma once

#include "Core/math/SmoothChangable.h"
#include "effects/DisplayObject2D.h"
#include "effects/SpriteTree.h"
#include "effects/VisualObject.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class TiXmlElement;
namespace Render
{
class Target;
}

// One sprite layer of a tank background: the sprites of one section of the backgrounds file,
// read with the file's shared presets. The root element is valid only while the owner reads the
// file. Sprites carry the name of the upgrade that replaces them ("upgrade"); the filtered forms
// skip those whose name is in a list. Main thread.
class BackgroundBasic : public VisualObject
{
  public:
    // More sprites than this from one element are refused (logged).
    static constexpr int MAX_SPRITE_COUNT = 256;

    BackgroundBasic(const TiXmlElement* root, const std::string& backgroundName, const std::string& sectionName);
    ~BackgroundBasic() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& /*message*/) override {}
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseHover(const IPoint& /*point*/) override {}
    bool IsMouseOver(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;
    // Wheel steps.
    void KeyPress(int steps) override;
    void MouseWheel(int steps) { KeyPress(steps); }
    bool IsFinished() override { return false; }
    void UploadResources() override {}
    void ReleaseResources() override {}
    virtual std::string GetName() const { return _backgroundName; }
    virtual void Load();

    void UpdateExcept(float dt, const std::vector<std::string>& hidden);
    void DrawExcept(const std::vector<std::string>& hidden);
    bool MouseDownExcept(const IPoint& point, const std::vector<std::string>& hidden);
    void MouseUpExcept(const IPoint& point, const std::vector<std::string>& hidden);
    void MouseMoveExcept(const IPoint& point, const std::vector<std::string>& hidden);
    bool IsMouseOverExcept(const IPoint& point, const std::vector<std::string>& hidden);
    int GetHoverStateExcept(const IPoint& point, const std::vector<std::string>& hidden);
    void MouseWheelExcept(int steps, const std::vector<std::string>& hidden);

    // A sprite with a non-empty upgrade name that is in the list.
    static bool IsHidden(const std::string& upgradeName, const std::vector<std::string>& hidden);

    const std::vector<DisplayObject2DPtr>& GetSprites() const { return _sprites; }
    const std::string& GetBackgroundName() const { return _backgroundName; }

  protected:
    // The sprites of the "Sprite" children of an element, each "count" times.
    void ReadSprites(const TiXmlElement* element);
    // root > background element > child, or null (logged when the background element is missing).
    const TiXmlElement* BackgroundElement() const;

    std::string _backgroundName;
    const TiXmlElement* _root;
    std::string _sectionName;
    boost::shared_ptr<SpriteLoader> _loader;
    std::vector<DisplayObject2DPtr> _sprites;
};

// The layer of one purchasable upgrade: invisible until previewed or bought; a preview fades in
// over 0.5 s and then breathes between 75 % and 125 % brightness; a purchase flashes the
// upgrade's own picture in twice over 3 s; a bought upgrade is drawn plainly.
class BackgroundUpgrades : public BackgroundBasic
{
  public:
    BackgroundUpgrades(const TiXmlElement* root, const std::string& backgroundName, const std::string& upgradeName);
    ~BackgroundUpgrades() override;

    void Draw() override;
    void Update(float dt) override;
    std::string GetName() const override { return _upgradeName; }
    void Load() override;

    void StartAppear();
    void StartBoughtFlash();
    void FadeOutUnlessBought();

    bool IsFront() const { return _front; }
    bool IsBought() const { return _bought; }
    float GetAppear() const { return _appear->GetValue(); }
    float GetGlow() const { return _glow; }

  private:
    bool ReadBought() const;
    void DeleteFlashTarget();

    std::string _upgradeName;
    boost::shared_ptr<SmoothChangable<float>> _appear;
    boost::shared_ptr<SmoothChangable<float>> _flash;
    Render::Target* _flashTarget = nullptr;
    bool _bought = false;
    float _phase = 0.0f;
    float _glow = 0.0f;
    bool _front = false;
};

typedef boost::shared_ptr<BackgroundBasic> BackgroundBasicPtr;
typedef boost::shared_ptr<BackgroundUpgrades> BackgroundUpgradesPtr;
