#pragma once

#include "Core/IPoint.h"
#include "Core/math/Vector3.h"
#include "effects/VisualObject.h"
#include "game/tank/BaseTankItem.h"
#include "game/tank/TankFloorGrid.h"
#include "game/tankscene/TankOwner.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class BeautyMover;
class EffectHolder;
class Eyes;
namespace MM
{
class AudioManagerInterface;
}
class Fish;
class FoodPiece;
class GregariousGroup;
class Message;
class PeriodicEvent;
class TankBackground;
class TankCoin;
class TankInfo;
class TankShell;
class XpStar;
template <class T> class SmoothChangable;

namespace Render
{
class ModelAnimation;
class ShaderProgram;
class Target;
} // namespace Render

// The aquarium scene of one tank: owns every item that lives in it (fish, decorations, food,
// bubbles, coins, shells, stars), its background and the schools of gregarious fish, and hands the
// scripts five typed lists of plain pointers rebuilt every update. Owned by the tank screen's
// widget or the screensaver view; main thread, script calls under the script lock.
class Tank : public VisualObject
{
  public:
    // The script lists: plain pointers into the tank's items, rebuilt on every update.
    template <class T> class ItemList : public std::vector<T*>
    {
      public:
        int size() const { return static_cast<int>(std::vector<T*>::size()); }
    };
    class Fishes : public ItemList<Fish>
    {
      public:
        // The first fish with that dialog index; logs an assertion and answers the first fish
        // (null on an empty list) when none has it.
        Fish* getByDialogIndex(int index);
        // Shares an amount of satiety among the fish.
        void Feed(float amount);
    };
    class FoodPieces : public ItemList<FoodPiece>
    {
    };
    class Decorations : public ItemList<BeautyMover>
    {
    };
    class XpStars : public ItemList<XpStar>
    {
    };
    class TankCoins : public ItemList<TankCoin>
    {
    };
    class TankShells : public ItemList<TankShell>
    {
    };

    typedef std::list<BaseTankItemPtr> Items;

    static constexpr int FLOOR_COLUMNS = TankFloorGrid::COLUMNS;
    static constexpr int FLOOR_ROWS = TankFloorGrid::ROWS;

    Tank(bool itemEvents, TankOwner* owner);
    ~Tank() override;

    void Draw() override;
    // Whether Draw's first draw, from the device's state now, covers the whole window opaquely:
    // the plain path (no water program, not into a target) with the background's first picture
    // opaque over the whole frame.
    bool IsFirstDrawCoveringWindow() const;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseHover(const IPoint& /*point*/) override {}
    bool IsMouseOver(const IPoint& point) override;
    int GetHoverState(const IPoint& point) override;
    // Mouse-wheel steps, signed.
    void KeyPress(int steps) override;
    bool IsFinished() override { return false; }
    void UploadResources() override {}
    void ReleaseResources() override {}

    // Filling and saving.
    void InitializeTank(bool first);
    void InitializeForScreensaver(TankInfo tankInfo, bool preview, bool skipScript);
    void WriteTankInfo(bool skip);

    void SetBackground(const std::string& name);
    void SetWidgetLink(const TankInventoryPtr& inventory);
    void ClearContents();
    void BindListsToLua();
    std::string GetTutorialStep() const;
    void UploadDecorationResources();

    // Drawing.
    void DrawItems();
    // The items in their drawing order (by depth), as DrawItems sorts them: they update in it.
    void SortItems();
    void DrawOverlay();
    void DrawAppearingBackground();
    void DrawDisappearingXpStars(bool onlyDisappearing);
    void DrawDisappearingTankCoins();
    void DrawDisappearingTankShells();
    bool IsPositionVisible(const math::Vector3& position);
    void RenderToTexture();
    void EnsureRenderTargets(bool release);

    // The floor grid where falling collectibles land: a free cell away from the decorations and
    // plants of the tank, with halfWidth cells each side of it in its row, searched over the last
    // `rows` rows; (-1, -1) when none is free.
    IPoint ReserveFloorCell(float height, int halfWidth, int rows);
    // Frees the cell and its radius neighbours in the row, columns clamped into the grid; a cell
    // outside the grid or a negative radius frees nothing.
    void FreeFloorCell(const IPoint& cell, int radius);
    math::Vector3 FloorCellToTankPos(const IPoint& cell, float height) const
    {
        return TankFloorGrid::FloorCellToTankPos(cell, height);
    }
    math::Vector3 RandomFloorPoint(float height) const { return TankFloorGrid::RandomFloorPoint(height); }
    bool IsFloorCellTaken(int column, int row) const;

    // Appends an item; the tank owns it from now on.
    void AddItem(const BaseTankItemPtr& item);
    const Items& GetItems() const { return _items; }
    const Fishes& GetFishes() const { return _fishes; }
    const FoodPieces& GetFoodPieces() const { return _foodPieces; }
    const Decorations& GetDecorations() const { return _decorations; }
    const XpStars& GetXpStars() const { return _xpStars; }
    const TankCoins& GetTankCoins() const { return _tankCoins; }
    const TankShells& GetTankShells() const { return _tankShells; }
    const boost::shared_ptr<TankBackground>& GetBackground() const { return _background; }
    int GetState() const { return _state; }
    bool IsStaticMode() const { return _staticMode; }
    TankTutorialHooks& GetTutorial() const { return *_tutorial; }
    TankOwner* GetOwner() const { return _owner; }

    // The tank of the tank screen (null without one).
    static Tank* GetCurrentTank();
    static void SetCurrentTank(Tank* tank);
    // The name of the background the tank shows.
    static const std::string& GetCurrentBackgroundName();
    static void SetCurrentBackgroundName(const std::string& name);
    // The developer edit switch.
    static bool IsDeveloperEditOn();
    static void SetDeveloperEdit(bool on);
    // Where the developer editor's texts "SAVE SELECTED DECORATION" (drawn while the selected
    // decoration has changed) and "RESET DECORATION" take a press, in the tank's points.
    static bool OnDeveloperSaveButton(const IPoint& point);
    static bool OnDeveloperResetButton(const IPoint& point);
    // The audio the tank plays through; null puts the program's audio manager back (tests).
    static void SetAudio(MM::AudioManagerInterface* audio);
    static MM::AudioManagerInterface& GetAudio();
    static int PlayTankSample(const std::string& name, bool loop, float volume);

    bool IsWaterDragging() const { return _isWaterDragging; }
    // How many presses the water itself took (a click on the glass, handed to the scripts).
    int GetWaterClicks() const { return _waterClicks; }
    int GetRippleChannel() const { return _rippleChannel; }
    float GetAfterGameSoundTimer() const { return _afterGameSoundTimer; }
    // The decoration the developer editor works on.
    void SetSelectedDecoration(const boost::shared_ptr<BeautyMover>& decoration) { _selectedDecoration = decoration; }
    bool IsSelectedDecorationChanged() const { return _selectedDecorationChanged; }
    int GetSelectedFishPoint() const { return _selectedFishPoint; }
    const Items& GetPendingItems() const { return _pendingItems; }
    EffectHolder& GetFrontEffects() const { return *_frontEffects; }
    EffectHolder& GetDistortionEffects() const { return *_distortionEffects; }
    const IPoint& GetLastMousePoint() const { return _lastMousePoint; }
    Render::ShaderProgram* GetWaterShader() const { return _waterShader; }
    // Off: still water too goes through "Ripple" and the distortion target (to compare the two).
    void SetStillWaterAllowed(bool allowed) { _isStillWaterAllowed = allowed; }
    // Off: still water goes through the scene target and the still program, never straight into
    // the frame (to compare the two).
    void SetStraightStillWaterAllowed(bool allowed) { _isStraightStillWaterAllowed = allowed; }
    // Whether the last frame's water was still (no ripple): drawn straight or by the still program.
    bool IsWaterStill() const { return _isWaterStill; }
    // Whether the last Tank::Draw drew the scene straight into the frame, without the targets.
    bool DrewStraight() const { return _drewStraight; }
    const std::map<int, boost::shared_ptr<GregariousGroup>>& GetSchools() const { return _schools; }
    // The decoration the store has sold and the tank still has to take in.
    struct PendingPurchase
    {
        boost::shared_ptr<BeautyMover> decoration;
        float sizeMultiplier = 1.0f;
        boost::shared_ptr<void> extra;
    };
    static PendingPurchase& GetPendingPurchase();

    // Splits an amount over a number of pieces (at least 1); the pieces add up to the amount.
    static std::vector<int> SplitAmount(int amount, int count);

  private:
    void SendToScreen(const Message& message);
    void RebuildLists(std::vector<FoodPiece*>& availableFood);
    void RunPickPass();
    void UpdateDeveloperEditor(float dt);
    void ClearFloorGrid();
    bool IsKnownSpecies(int index) const;
    void MakeSchools();
    boost::shared_ptr<GregariousGroup> SchoolOf(int species) const;
    void FillItems(const TankInfo& record, bool interactive);
    void DrawFishPoints();
    // The water pass's parts: whether the frame's space is the scene target's, the scene straight
    // into the frame, the scene (and the ripples) into the targets.
    bool StraightFitsFrame() const;
    void DrawStraight();
    void FillTargets();

    // Messages, by their step of the handling order.
    bool AcceptStageTwo(const Message& message);
    void AcceptStageThree(const Message& message);
    bool AcceptItemMessage(const Message& message);
    bool AcceptItemMessageLate(const Message& message);
    void OnCloseDesignMode();
    void OnCloseBackgrounds();
    void OnSaveTankInfo(const Message& message);
    void OnLoadTank();
    void OnReturnFromGame(const Message& message);
    void OnKeyPress(const Message& message);
    void AddTankCoins(const Message& message);
    void AddShells(const Message& message);
    void AddStar(const Message& message);
    void AddFood(const Message& message);
    void AddBubble(const Message& message);
    void CheckMoney();
    void TurnFood();
    void AddRipple();
    void RunAnimations(int count);
    void StoreBuyButtonPressed(const Message& message);
    void BuyFish(const Message& message);
    void SetState(int state);
    BaseTankItemPtr FindItem(int uniqueId) const;

    // Input.
    bool PressDeveloperButtons(const IPoint& point);
    void SaveSelectedDecoration();
    void ResetSelectedDecoration();
    void DeveloperWheel(int steps);

    TankTutorialHooksPtr _tutorial;
    boost::shared_ptr<Fish> _tutorialTurtle;
    boost::shared_ptr<TankBackground> _background;
    Items _items;
    Items _pendingItems;
    std::map<int, boost::shared_ptr<GregariousGroup>> _schools;
    TankInventoryPtr _inventory;
    IPoint _lastMousePoint = IPoint(-1, -1);
    boost::shared_ptr<BeautyMover> _hoveredDecoration;
    Fishes _fishes;
    FoodPieces _foodPieces;
    Decorations _decorations;
    XpStars _xpStars;
    TankCoins _tankCoins;
    TankShells _tankShells;
    int _state = 3;
    TankFloorGrid _floorGrid;
    boost::shared_ptr<EffectHolder> _frontEffects;
    Render::ShaderProgram* _waterShader = nullptr;
    // The water pass while no ripple runs ("RippleStill"), and whether this frame takes it.
    Render::ShaderProgram* _stillWaterShader = nullptr;
    bool _isWaterStill = false;
    bool _isStillWaterAllowed = true;
    // Still water draws the scene straight into the frame, where the frame's space is the scene
    // target's (no zoom or offset around the tank): no target, no copy.
    bool _isStraightStillWaterAllowed = true;
    // The scene target holds the scene of this frame (filled since the last update).
    bool _isSceneInTarget = false;
    // What the last Tank::Draw found: whether the frame's space fits a straight drawing; the next
    // update fills the target only when it did not.
    bool _straightFitsFrame = false;
    bool _drewStraight = false;
    boost::shared_ptr<EffectHolder> _distortionEffects;
    bool _isWaterDragging = false;
    int _waterClicks = 0;
    int _rippleChannel = -1;
    float _dragDistance = 0.0f;
    Render::Target* _sceneTarget = nullptr;
    Render::Target* _distortionTarget = nullptr;
    bool _isDrawingIntoTarget = false;
    boost::shared_ptr<TankBackground> _appearingBackground;
    boost::shared_ptr<SmoothChangable<float>> _appearingBackgroundProgress;
    boost::shared_ptr<TankBackground> _appearingTank;
    boost::shared_ptr<SmoothChangable<float>> _appearingTankProgress;
    bool _itemEvents;
    float _firstBannerTime = 0.0f;
    float _secondBannerTime = 0.0f;
    float _afterGameSoundTimer = 0.0f;
    boost::shared_ptr<BeautyMover> _selectedDecoration;
    boost::shared_ptr<PeriodicEvent> _developerKeyRepeat;
    bool _selectedDecorationChanged = false;
    boost::shared_ptr<Render::ModelAnimation> _previewModel;
    boost::shared_ptr<Eyes> _previewEyes;
    int _selectedFishPoint = 0;
    bool _previewMode = false;
    bool _staticMode = false;
    TankOwner* _owner;
};

typedef boost::shared_ptr<Tank> TankPtr;
