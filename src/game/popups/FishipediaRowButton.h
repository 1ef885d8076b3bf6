#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/KeyTrack.h"
#include "Core/math/SmoothChangable.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/data/GameHelpers.h"
#include "game/fish/FishRig.h"

#include <boost/shared_ptr.hpp>

#include <string>

class FishPath;
class FishipediaPopupWidget;

namespace Render
{
class ModelAnimation;
class Texture;
} // namespace Render

// A small live fish of the encyclopedia: a rig of fish parts around the species' model, without
// a tank or fish scripts. It blinks and smiles when idle, beats its fins and hops once active,
// and turns towards the screen's middle. A member of its row button; main thread.
class FishipediaFishModel
{
  public:
    FishipediaFishModel();
    ~FishipediaFishModel();
    FishipediaFishModel(const FishipediaFishModel&) = delete;
    FishipediaFishModel& operator=(const FishipediaFishModel&) = delete;

    void CreateParts();
    void Update(float dt, const FPoint& screenOffset, float lookShift);
    void Excite();
    void Calm();
    // The rig path's placement and the model's animations for dt.
    void UpdateSwimAnimations(float dt);
    void Draw();
    bool HasModel() const;

    unsigned int speciesIndex = 0;
    std::string modelName;
    boost::shared_ptr<Render::ModelAnimation> model;
    boost::shared_ptr<FishPath> path;
    boost::shared_ptr<SmoothChangable<math::Vector3>> direction;
    FishRig rig;
    PeriodicEventPtr blinkEvent;
    PeriodicEvent finChangeEvent;
    PeriodicEvent directionChangeTrigger;
    SplinePath<math::Vector3> nodCurve;
    SplinePath<math::Vector3> hopCurve;
    boost::shared_ptr<SmoothChangable<float>> hopProgress;
    PeriodicEvent hopEvent;
    SplinePath<math::Vector3> turnCurve;
    bool active = false;
    math::Vector3 position;
    math::Vector3 screenOffset;
    // A new model counts as excited, so that a locked fish is calmed on its first update.
    bool excited = true;
    // Added to the rig's position only: the fish page keeps the model's position in page
    // coordinates and draws it on the screen.
    math::Vector3 drawShift;
    math::Vector3 eyeReference;
    math::Vector3 displayPoint;
    // Seconds since the facing direction last began to change (its ease lasts 2 s).
    float turnTime = 2.0f;
};

// One 128 x 128 button of the encyclopedia's grid with its species' live fish under a glass.
// Hovering an unlocked button excites the fish and asks for the species' tooltip; a press and
// its release call "FishipediaPopupLayerFunc" with "Down" and "Up". A locked button shows a
// padlock and the rank that unlocks it, keeps a sad still fish and shakes the padlock when
// clicked. Held by the encyclopedia through a shared pointer; main thread.
class FishipediaRowButton
{
  public:
    FishipediaRowButton(const std::string& textureBase, const std::string& name, const FPoint& gridPosition,
                        const FPoint& glassShift, int speciesId, int unlockRank);
    ~FishipediaRowButton();
    FishipediaRowButton(const FishipediaRowButton&) = delete;
    FishipediaRowButton& operator=(const FishipediaRowButton&) = delete;

    // The species' model and rig, when the model was not loaded yet (the layer may be built
    // before the models are); true when the fish has a model.
    bool LoadFish();
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);
    // scale: the popup's appearance scale.
    void Update(float dt, float scale);
    void Draw();

    float GetShakeProgress() const { return shakeProgress; }
    float GetHoverProgress() const { return hoverProgress; }
    // The padlock's turn in degrees and its scale at a shake progress.
    float ShakeRotation(float t) const;
    float ShakeScale(float t) const;

    FishipediaPopupWidget* owner = nullptr;
    Render::Texture* up = nullptr;
    Render::Texture* down = nullptr;
    Render::Texture* over = nullptr;
    Render::Texture* glass = nullptr;
    Render::Texture* lockedFace = nullptr;
    Render::Texture* lockDown = nullptr;
    Render::Texture* lockUp = nullptr;
    FPoint popupOrigin;
    FPoint gridPosition;
    FPoint glassShift;
    FPoint padlockPlace = FPoint(99.0f, -25.0f);
    FPoint padlockPivot = FPoint(15.0f, 39.0f);
    KeyTrack scaleShake;
    KeyTrack rotationShake;
    float shakeProgress = 1.0f;
    std::string name;
    int speciesId = 0;
    int unlockRank = 0;
    FishipediaFishModel fish;
    int funFactCount = 0;
    float hoverProgress = 0.0f;
    bool hovered = false;
    bool pressed = false;
    bool selected = false;
    bool locked = false;

  private:
    void Send(const std::string& data) const;
    void DrawPadlockPart(Render::Texture* texture);
};

typedef boost::shared_ptr<FishipediaRowButton> FishipediaRowButtonPtr;

// The active player's int "Rank", 0 without a player.
int FishipediaPlayerRank();
