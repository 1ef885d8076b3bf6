/*
 * Runs one fish tank: it fills the item list from a saved record, updates and draws the items, and
 * writes them back. _items owns everything in the tank, and the lists by type are plain pointers
 * into it that Update rebuilds after the items have moved and before scripts, feeding and schools
 * use them. Drawing goes straight to the screen or, with the water shader, through a scene target
 * that Update fills and Draw shows. The current tank and the background name are shared by all
 * tanks, so loading one affects what the others see.
 */
#include "game/tankscene/Tank.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/math/SmoothChangable.h"
#include "audio/AudioManager.h"
#include "effects/ParticleEffect.h"
#include "game/data/Achievement.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/data/TankInfo.h"
#include "game/data/ThreeD.h"
#include "game/fish/Eyes.h"
#include "game/fish/Fish.h"
#include "game/fish/FoodPiece.h"
#include "game/fish/GregariousGroup.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/TankBackground.h"
#include "game/tank/TankServices.h"
#include "game/tankscene/TankBackgroundLink.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/TankScriptCalls.h"
#include "game/tankscene/XpStar.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "platform/Deterministic.h"
#include "platform/VirtualKeys.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/ShaderProgram.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/scene/ModelAnimation.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>

namespace
{
// Not owned. SetCurrentTank sets it, and the destructor clears it when it still points to the tank
// being destroyed.
Tank* currentTank = nullptr;
// Names the background whose resource group is to be released at the next change, so it has to be
// updated together with the loaded group.
std::string currentBackgroundName;
// Null means that sounds go to the ordinary audio manager.
MM::AudioManagerInterface* audioOverride = nullptr;

const Color RED(255, 0, 0, 255);
const Color GREEN(0, 255, 0, 255);

MM::AudioManagerInterface& Audio()
{
    return audioOverride ? *audioOverride : MM::AudioManager::Instance();
}

int PlaySound(const std::string& name, bool loop = false, float volume = 1.0f)
{
    return Audio().PlaySample(name, loop, volume, 1.0f, false);
}

GameInfo* Game()
{
    return GameInfo::Current();
}

PlayerInfo* Player()
{
    GameInfo* game = Game();
    return game ? game->CurrentPlayerInfo() : nullptr;
}

// Null when there is no game, no current player or no current tank, so callers test it before use.
TankInfo* Record()
{
    PlayerInfo* player = Player();
    return player ? player->GetCurrentTankInfo() : nullptr;
}

bool GlobalBool(const std::string& name, bool fallback)
{
    GameInfo* game = Game();
    return game ? game->getGlobalBool(name, fallback) : fallback;
}

std::string GlobalString(const std::string& name, const std::string& fallback)
{
    GameInfo* game = Game();
    return game ? game->getGlobalString(name, fallback) : fallback;
}

bool IsDevMode()
{
    return GlobalBool("devMode", false);
}

bool TutorialWasShown(const std::string& name)
{
    GameInfo* game = Game();
    return game && game->TutorialWasShow(name);
}

bool KeyHeld(int key)
{
    return Core::GetInputSystem().GetKeyState(key);
}

// Items of both types are cast to BeautyMover without a check elsewhere in this file, so a new
// type may be added here only if its class derives from BeautyMover.
bool IsDecorationType(const std::string& type)
{
    return type == "beauty" || type == "plant";
}

// The widget of a layer, or null when the layer is not loaded.
GUI::Widget* FindWidget(const std::string& layerName, const std::string& widgetName)
{
    Core::GUIManager& manager = Core::GetGUIManager();
    if (!manager.isLayerLoaded(layerName))
        return nullptr;
    Layer* layer = manager.getLayer(layerName);
    return layer ? layer->getWidget(widgetName) : nullptr;
}

// The item list as it stands, so that handlers may add or remove items while it is walked.
std::vector<BaseTankItemPtr> Snapshot(const Tank::Items& items)
{
    return std::vector<BaseTankItemPtr>(items.begin(), items.end());
}

} // namespace

// _tutorial starts with default hooks and is replaced only by a non-null result from the owner, so
// the other methods call it without a test.
Tank::Tank(bool itemEvents, TankOwner* owner)
    : _tutorial(new TankTutorialHooks()), _frontEffects(new EffectHolder()), _distortionEffects(new EffectHolder()),
      _itemEvents(itemEvents), _developerKeyRepeat(new PeriodicEvent(0.01f, 0.01f, 0.01f)), _owner(owner)
{
    GameInfo* game = Game();
    // The globals are multiplied by 60: the default of 40 becomes 2400 and the default of 90
    // becomes 5400.
    _firstBannerTime = (game ? game->getGlobalFloat("BannerTimerFirst", 40.0f) : 40.0f) * 60.0f;
    _secondBannerTime = (game ? game->getGlobalFloat("BannerTimerSecond", 90.0f) : 90.0f) * 60.0f;
    if (Render::ModelAnimationPtr prototype = Core::ResourceRegistry::Instance().GetModelAnimation("batfish"))
    {
        // The editor's preview works on a clone, so setting all its animation weights to zero does
        // not disturb the shared prototype in the registry.
        _previewModel = prototype->Clone();
        if (_previewModel && !_previewModel->IsEmpty())
            for (auto& animation : _previewModel->GetModel()->GetAnimations())
                if (animation.second)
                    animation.second->SetWeight(0.0f);
        _previewEyes.reset(new Eyes(_previewModel, math::Vector3(0.0f, 0.0f, 1.0f), "batfish"));
        _previewEyes->Set_STATE_LOOKING_AT_THE_POINT(0.0f, math::Vector3(0.0f, 0.0f, 1.0f), 0.1f, -1.0f);
    }
    if (owner)
    {
        if (TankTutorialHooksPtr tutorial = owner->LoadTankTutorial())
            _tutorial = tutorial;
    }
    BindListsToLua();
}

Tank::~Tank()
{
    if (Render::device)
    {
        if (_sceneTarget)
            Render::device->DeleteRenderTarget(_sceneTarget);
        if (_distortionTarget)
            Render::device->DeleteRenderTarget(_distortionTarget);
    }
    // The items go while GetCurrentTank can still return this tank; the shared pointer is cleared
    // only afterwards.
    ClearContents();
    if (currentTank == this)
        currentTank = nullptr;
}

// The lists by type are emptied before _items because they hold bare pointers to its objects. The
// schools go too, so MakeSchools has to run again before new fish are filled in.
void Tank::ClearContents()
{
    _fishes.clear();
    _foodPieces.clear();
    _decorations.clear();
    _xpStars.clear();
    _tankCoins.clear();
    _tankShells.clear();
    _items.clear();
    _schools.clear();
}

std::string Tank::GetTutorialStep() const
{
    return _tutorial->IsActive() ? _tutorial->GetStepName() : std::string();
}

void Tank::SetWidgetLink(const TankInventoryPtr& inventory)
{
    _inventory = inventory;
}

// A null item is ignored. A new item reaches the lists by type only at the next RebuildLists, so
// scripts do not see it there before that.
void Tank::AddItem(const BaseTankItemPtr& item)
{
    if (item)
        _items.push_back(item);
}

void Tank::SendToScreen(const Message& message)
{
    SendToTankWidget(message);
}

// ---------------------------------------------------------------------------------------------
// Background

void Tank::SetBackground(const std::string& name)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // Preview mode reloads even for an equal name, because a preview does not record its name
    // below and the comparison says nothing about what it loaded last.
    if (name != currentBackgroundName || _previewMode)
    {
        if (!currentBackgroundName.empty())
            registry.ReleaseGroup("Background" + currentBackgroundName);
        registry.UploadGroup("Background" + name);
    }
    GameInfo* game = Game();
    // Only the player's own tank writes the choice into the record; a preview or a screensaver
    // tank must leave the save as it is.
    if (!_staticMode && !_previewMode)
        if (TankInfo* record = Record())
            record->SetBackground(name, false);
    // The area of the screen used by the 3D view depends on the background, so it is set again
    // with each named one.
    if (game && !name.empty())
        game->threeD.SetScreenRect(game->FindBackground(name).allowedPlacementHeight);
    if (_appearingTank)
    {
        // A bought tank that has finished its flight hands over the very background object that
        // flew in, instead of a new one being made. Update has already put its name into
        // currentBackgroundName. Clearing the two flight members ends the flight; otherwise Update
        // would run the landing again on the next call.
        _background = _appearingTank;
        _appearingTank.reset();
        _appearingTankProgress.reset();
    }
    else
    {
        _background = TankBackgroundLink::Make(name);
        if (!_previewMode)
            currentBackgroundName = name;
    }
    if (!name.empty())
        for (const BaseTankItemPtr& item : _items)
            item->SetBackground(name);
}

// ---------------------------------------------------------------------------------------------
// Update

void Tank::Update(float dt)
{
    GameInfo* game = Game();
    // 1. Tutorial.
    _tutorial->Update(dt);
    // The turtle is not in _items, so the item loop below does not reach it and it needs its own
    // update here.
    if (_tutorial->IsTurtleActing() && _tutorialTurtle)
        _tutorialTurtle->Update(dt);

    // 2. A bought background flying in.
    if (_appearingBackground && _appearingBackgroundProgress)
    {
        _appearingBackgroundProgress->Update(dt);
        if (_appearingBackgroundProgress->GetValue() >= 1.0f)
        {
            // The old group has to be released while currentBackgroundName still holds its name,
            // since the next line overwrites it.
            Core::ResourceRegistry::Instance().ReleaseGroup("Background" + currentBackgroundName);
            currentBackgroundName = TankBackgroundLink::GetName(_appearingBackground);
            if (TankInfo* record = Record())
                record->SetBackground(currentBackgroundName, false);
            if (game && !currentBackgroundName.empty())
                game->threeD.SetScreenRect(game->FindBackground(currentBackgroundName).allowedPlacementHeight);
            // The flown-in object becomes the background itself, and dropping the flight members
            // keeps this landing from repeating.
            _background = _appearingBackground;
            _appearingBackground.reset();
            _appearingBackgroundProgress.reset();
            if (TankInfo* record = Record())
                record->SetBackground("", true);
            TankBackgroundLink::RestartAppearance(_background);
            TankScript::Call("FishBuyNewBackground");
        }
        else
        {
            // While the background is in flight, its picture is drawn into its own target,
            // together with the tank's present items and dirt, so the player sees the tank as it
            // will look. Each pop of the matrix is matched by a push, which leaves the stack as
            // deep at EndRenderTo as it was after BeginRenderTo.
            TankBackgroundLink::Update(_appearingBackground, dt);
            if (Render::Target* target = TankBackgroundLink::GetRenderTarget(_appearingBackground))
            {
                if (Render::device)
                {
                    Render::device->BeginRenderTo(target, Color(0, 0, 0, 0));
                    Render::device->PopMatrix();
                    Render::device->PushMatrix();
                    TankBackgroundLink::Draw(_appearingBackground);
                    DrawItems();
                    SendToScreen(Message("DrawPollution"));
                    TankBackgroundLink::DrawPreview(_appearingBackground, _appearingBackgroundProgress->GetValue());
                    Render::device->PopMatrix();
                    Render::device->PushMatrix();
                    Render::device->EndRenderTo();
                }
            }
        }
    }

    // 3. A bought tank flying in.
    if (_appearingTank && _appearingTankProgress)
    {
        _appearingTankProgress->Update(dt);
        if (_appearingTankProgress->GetValue() >= 1.0f)
        {
            PlayerInfo* player = Player();
            // Switching the name here lets SetBackground find it unchanged when the new tank shows
            // this background, so it does not release and upload the group a second time.
            if (player && currentBackgroundName != player->newTankBackground)
            {
                Core::ResourceRegistry::Instance().ReleaseGroup("Background" + currentBackgroundName);
                currentBackgroundName = player->newTankBackground;
            }
            AcceptMessage(Message("BlockDirtUpdate"));
            // Record follows the player's current tank, so the number has to change before the
            // LoadTank message; in the other order the old tank would be loaded again.
            if (player && game)
                player->SetCurrentTankNumber(game->boughtTankNumber);
            AcceptMessage(Message("LoadTank"));
            SendToScreen(Message("ResetPulchritude"));
            TankBackgroundLink::RestartAppearance(_background);
            if (!TutorialWasShown("MyTanks"))
                SendToScreen(Message("ShowTutorial", "MyTanks"));
        }
        else
        {
            TankBackgroundLink::Update(_appearingTank, dt);
            if (Render::Target* target = TankBackgroundLink::GetRenderTarget(_appearingTank))
            {
                if (Render::device)
                {
                    Render::device->BeginRenderTo(target, Color(0, 0, 0, 0));
                    Render::device->PopMatrix();
                    Render::device->PushMatrix();
                    // Unlike a bought background, a bought tank is drawn without items, since the
                    // present fish do not belong to it.
                    TankBackgroundLink::Draw(_appearingTank);
                    Render::device->PopMatrix();
                    Render::device->PushMatrix();
                    Render::device->EndRenderTo();
                }
            }
        }
    }

    // 4. Background.
    TankBackgroundLink::Update(_background, dt);

    // 5. Items.
    for (const BaseTankItemPtr& item : Snapshot(_items))
    {
        // The loop walks a snapshot, so an item added by a handler gets its first update on the
        // next call. Finished items stay in the list until RebuildLists takes them out.
        item->Update(dt);
        if (_itemEvents)
            item->UpdateIdleReaction(dt);
    }

    // 6. Type lists.
    std::vector<FoodPiece*> availableFood;
    // The pointers in availableFood point into _items and are good only for this call. The lists
    // are rebuilt after the item updates, so nothing that finished just now is offered to scripts
    // or hungry fish.
    RebuildLists(availableFood);

    // 7. Scripts, feeding and schools.
    if (!_staticMode)
    {
        // The lists are bound again after their rebuild and before UpdateBehaviour, so the script
        // works on this update's fish and food.
        BindListsToLua();
        TankScript::CallFloat("UpdateBehaviour", dt);
        bool anyHungry = false;
        for (Fish* fish : std::vector<Fish*>(_fishes.begin(), _fishes.end()))
        {
            if (!fish->IsHungry())
                continue;
            anyHungry = true;
            if (!availableFood.empty())
            {
                // Three pieces and a RandomUnit of 0.5 give index 1. The min in the next line
                // covers a RandomUnit of exactly 1, which would give 3, one past the end.
                const size_t index = static_cast<size_t>(RandomUnit() * static_cast<float>(availableFood.size()));
                fish->NoticeFood(availableFood[std::min(index, availableFood.size() - 1)]);
            }
        }
        // In the feeding step of the tutorial, once no fish is hungry, the cursor goes back to the
        // panel. The local flag makes this happen once, and the CursorMode test leaves a cursor
        // alone that is already there.
        if (!anyHungry && game && TutorialWasShown("FeedFish") && !game->getLocalBool("FoodBasketThrowed", false) &&
            GlobalString("CursorMode", "") != "CursorPanel" && _tutorial->GetStepName() == "FeedFish")
        {
            game->setLocalBool("FoodBasketThrowed", true);
            Message cursor("SetCursorMode", "CursorPanel");
            cursor.getVariables().setInt("drawPriority", 0);
            SendToScreen(cursor);
        }
        for (auto& school : _schools)
            if (school.second)
                school.second->Update(dt, _items);
    }

    // 8. The sound after a finished game.
    if (_afterGameSoundTimer > 0.0f)
    {
        // Zero means no sound is pending. The timer is set back to exactly zero after firing, so
        // the sound plays once for each time it is set.
        _afterGameSoundTimer -= dt;
        if (_afterGameSoundTimer <= 0.0f)
        {
            _afterGameSoundTimer = 0.0f;
            PlaySound("TankAfterGame");
        }
    }

    // 9. Picking.
    GUI::Widget* owner = game && game->IsScreensaver() ? FindWidget("ScreensaverLayer", "ScreensaverWidget")
                                                       : FindWidget("TankLayer", "TankWidget");
    // If the layer is not loaded or the widget is in another state, the pick pass does not run,
    // and so does not reset the picked id either.
    if (owner)
    {
        const std::string state = owner->QueryState(Message("GetWidgetState")).getData();
        if (state == "Tank" || state == "Backgrounds")
            RunPickPass();
    }

    // 10. Developer editor.
    if (IsDeveloperEditOn() && IsDevMode())
        UpdateDeveloperEditor(dt);

    // 11. The water effect's targets.
    RenderToTexture();
}

// Sorts the live items into the lists by type and drops the finished ones. The casts trust the
// string from GetType, so a class that returns one of these names has to be, or derive from, the
// class it is cast to. The pointers stay good only as long as their items remain in _items.
void Tank::RebuildLists(std::vector<FoodPiece*>& availableFood)
{
    _fishes.clear();
    _foodPieces.clear();
    _decorations.clear();
    _xpStars.clear();
    _tankCoins.clear();
    _tankShells.clear();
    GameInfo* game = Game();
    // Reset on each rebuild and set again below only while a decoration is being dragged, so the
    // index does not outlive the drag.
    if (game)
        game->SetPendingDecorationIndex(-1);
    int savesNeeded = 0;
    for (auto it = _items.begin(); it != _items.end();)
    {
        // This has to be a copy of the pointer and not a reference: erase destroys the list node,
        // and the copy keeps the item until the end of the pass.
        const BaseTankItemPtr item = *it;
        const std::string type = item->GetType();
        if (item->IsFinished())
        {
            // erase already returns the next position, so the continue below must skip the ++it,
            // or the following item would be missed.
            it = _items.erase(it);
            if (type == "fish")
                if (TankInfo* record = Record())
                    --record->fishCount;
            // Fish and decorations are what WriteTankInfo stores, so only their loss calls for a
            // save; a vanished coin or piece of food does not.
            if (type == "fish" || IsDecorationType(type))
                ++savesNeeded;
            continue;
        }
        ++it;
        if (type == "fish")
        {
            _fishes.push_back(static_cast<Fish*>(item.get()));
        }
        else if (type == "foodPiece")
        {
            FoodPiece* food = static_cast<FoodPiece*>(item.get());
            _foodPieces.push_back(food);
            if (food->IsEdibleBy(-1))
                availableFood.push_back(food);
        }
        else if (IsDecorationType(type))
        {
            BeautyMover* decoration = static_cast<BeautyMover*>(item.get());
            _decorations.push_back(decoration);
            if (decoration->GetState() == BeautyMover::STATE_DRAGGING && game)
                game->SetPendingDecorationIndex(decoration->GetUniqueId());
        }
        else if (type == "xpStar")
        {
            _xpStars.push_back(static_cast<XpStar*>(item.get()));
        }
        else if (type == "tankCoin")
        {
            _tankCoins.push_back(static_cast<TankCoin*>(item.get()));
        }
        else if (type == "tankShell")
        {
            _tankShells.push_back(static_cast<TankShell*>(item.get()));
        }
    }
    // The record is written after the walk, so it never sees the list half rebuilt.
    for (int i = 0; i < savesNeeded; ++i)
        AcceptMessage(Message("SaveTankInfo", "no_turn"));
}

void Tank::RunPickPass()
{
    // Cleared first, so that a click on empty water finds no item picked from the previous pass.
    BaseTankItem::SetPickedItemId(BaseTankItem::NO_PICKED_ITEM);
    GameInfo* game = Game();
    if (game)
        game->threeD.BeginProjection();
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    // The first item that accepts the mouse wins. The list stands in the order left by the last
    // SortItems, with later additions at the end, so a change to the drawing order changes picking
    // as well.
    for (const BaseTankItemPtr& item : _items)
        if (item->PickTest(mouse))
            break;
    if (game)
        game->threeD.EndProjection();
}

void Tank::UpdateDeveloperEditor(float dt)
{
    // n is the number of key repeats due in this update and may be 0. The timer runs even with
    // nothing selected, so the time spent without a selection does not burst out as repeats later.
    const int n = _developerKeyRepeat->Update(dt);
    if (!_selectedDecoration)
        return;
    using namespace Platform;
    // arrows, borders and the turns below share one index order of up, down, left, right, which is
    // what lets heldArrow return a plain index.
    const int arrows[4] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
    const char* borders[4] = {"UpBorder", "DownBorder", "LeftBorder", "RightBorder"};
    auto heldArrow = [&]() -> int
    {
        for (int i = 0; i < 4; ++i)
            if (KeyHeld(arrows[i]))
                return i;
        return -1;
    };
    // Home and End rows.
    if (KeyHeld(VK_HOME) || KeyHeld(VK_END))
    {
        // Home wins when both keys are held. It marks the decoration as changed even when no
        // repeat is due, while End marks it only after at least one step was sent.
        const bool increase = KeyHeld(VK_HOME);
        const int arrow = heldArrow();
        if (arrow >= 0)
        {
            if (increase)
                _selectedDecorationChanged = true;
            for (int i = 0; i < n; ++i)
                _selectedDecoration->AcceptMessage(Message(borders[arrow], increase ? "Increase" : "Decrease"));
            if (!increase && n > 0)
                _selectedDecorationChanged = true;
        }
    }
    // Rows 6, 7, 8 and 1 to 5.
    const math::Vector3 moves[6] = {math::Vector3(0, 1, 0), math::Vector3(0, -1, 0), math::Vector3(-1, 0, 0),
                                    math::Vector3(1, 0, 0), math::Vector3(0, 0, -1), math::Vector3(0, 0, 1)};
    // The keys match moves by index: the arrows shift in x and y, Home and End in z. Row 8 passes
    // a count of 4 and so leaves depth out.
    const int moveKeys[6] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END};
    const FPoint turns[4] = {FPoint(0, -1), FPoint(0, 1), FPoint(-1, 0), FPoint(1, 0)};
    // The message is taken by value, so the index of the selected point can be added without
    // touching the caller's. It is sent once per due repeat, and a changed mark is set only if
    // something was sent.
    auto deliver = [&](Message message)
    {
        message.getVariables().setInt("index", _selectedFishPoint);
        for (int i = 0; i < n; ++i)
            _selectedDecoration->AcceptMessage(message);
        if (n > 0)
            _selectedDecorationChanged = true;
    };
    // The first row whose leading key is held acts, also when it delivers nothing.
    auto move = [&](const char* name, int keyCount)
    {
        for (int i = 0; i < keyCount; ++i)
        {
            if (!KeyHeld(moveKeys[i]))
                continue;
            Message message(name);
            message.getVariables().setVector3("posShift", moves[i]);
            deliver(message);
            // Only the first held key in table order acts, so a point moves along one axis at a
            // time.
            break;
        }
    };
    if (KeyHeld('6'))
    {
        move("MoveFishPoint", 6);
    }
    else if (KeyHeld('7'))
    {
        const int arrow = heldArrow();
        if (arrow >= 0)
        {
            Message message("RotateFishPoint");
            message.getVariables().setFPoint("angleShift", turns[arrow]);
            deliver(message);
        }
    }
    else if (KeyHeld('8'))
    {
        move("MoveLookTo", 4);
    }
    else
    {
        for (int i = 0; i < 5; ++i)
        {
            // Keys 1 to 5 stand for points 0 to 4: holding 3 selects point 2, and only if the
            // decoration has at least three points.
            if (!KeyHeld('1' + i))
                continue;
            if (_selectedDecoration->GetFishPointDescriptionsSize() > i)
                _selectedFishPoint = i;
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Population and saving

void Tank::ClearFloorGrid()
{
    _floorGrid.Clear();
}

// Has to be asked before GetFishDescription with an index from outside. It is also false without a
// game, so a true answer lets the caller use the game pointer.
bool Tank::IsKnownSpecies(int index) const
{
    GameInfo* game = Game();
    return game && index >= 0 && index < game->GetFishDescriptionCount();
}

// Makes one school for each gregarious species, keyed by species index. It has to run before
// FillItems, since a fish receives its school only when it is created.
void Tank::MakeSchools()
{
    GameInfo* game = Game();
    if (!game)
        return;
    for (int i = 0; i < game->GetFishDescriptionCount(); ++i)
        if (game->GetFishDescription(i).gregarious)
            _schools[i] = GregariousGroupPtr(new GregariousGroup(i));
}

GregariousGroupPtr Tank::SchoolOf(int species) const
{
    // find is used instead of the index operator, which would add an empty school for a species
    // that has none.
    auto it = _schools.find(species);
    return it != _schools.end() ? it->second : GregariousGroupPtr();
}

// Creates an item for each fish, plant and decoration of the record; entries of other types are
// passed over. The new items are added to what is there, so the callers empty the tank first.
void Tank::FillItems(const TankInfo& record, bool interactive)
{
    GameInfo* game = Game();
    if (!game)
        return;
    for (const TankInfo::ItemInfoPtr& info : record.items)
    {
        if (!info)
            continue;
        if (IsDecorationType(info->type))
        {
            // A decoration missing from the table is still created, with a default description
            // carrying only its name, so it is not lost from the tank.
            const DecorationDescription* found = game->FindDecorationDescription(info->name);
            DecorationDescription description;
            if (found)
                description = *found;
            else
                description.name = info->name;
            _items.push_back(
                BaseTankItemPtr(new BeautyMover(description, currentBackgroundName, info->position, false, info->type,
                                                info->name, info->sizeMultiplier, info->mirrored, interactive)));
        }
        else if (info->type == "fish")
        {
            // The species index comes from the save: an unknown one is skipped, not read past the table.
            if (!IsKnownSpecies(info->id))
            {
                WriteError("Tank: fish \"" + info->name + "\" has an unknown species index " +
                           std::to_string(info->id) + "; skipped");
                continue;
            }
            const FishDescription& species = game->GetFishDescription(info->id);
            // The position is drawn at random each time, so a fish does not return to where it was
            // when the tank was saved.
            _items.push_back(BaseTankItemPtr(new Fish(
                info->id, false, game->threeD.GetRandomFishPos(), info->sex, info->fishName, species.animationId,
                info->satiety, info->age, info->stage, species.gregarious ? SchoolOf(info->id) : GregariousGroupPtr(),
                info->name, currentBackgroundName, false)));
        }
    }
}

// Loads the player's current tank. The steps before the record test run in any case, so without a
// record the tank is left empty but in a defined state, with the script's own initialisation done.
void Tank::InitializeTank(bool first)
{
    GameInfo* game = Game();
    _frontEffects->StopAll();
    _staticMode = false;
    ClearFloorGrid();

    // The tutorial turtle is the seventeenth species; a table without it has no turtle.
    const int turtleSpecies = 16;
    if (IsKnownSpecies(turtleSpecies))
    {
        // game needs no test here, because IsKnownSpecies is true only when there is one.
        const FishDescription& species = game->GetFishDescription(turtleSpecies);
        _tutorialTurtle.reset(new Fish(turtleSpecies, false, FPoint(-400.0f, 400.0f).ToVector3(), "Male",
                                       "tutorialTurtle", species.animationId, 1.0f, 1000000.0f, 1, GregariousGroupPtr(),
                                       "tutorialTurtle", currentBackgroundName, false));
        _tutorialTurtle->SetTutorialFish(true);
        _tutorial->SetTurtle(_tutorialTurtle);
    }
    else
    {
        _tutorialTurtle.reset();
    }

    // The turtle lives outside _items, so emptying the tank does not remove the one just made.
    ClearContents();
    TankScript::Call("InitializeTank");
    TankInfo* record = Record();
    if (!record || !game)
        return;
    // A record that was never stamped (0, a new player's tank) or stamped ahead of the clock has
    // no time to age by; aging it by the whole epoch would turn a new fish into an old, starved one.
    const int64_t now = Platform::WallClockNow();
    if (!game->IsScreensaver() && record->timeStamp > 0 && record->timeStamp <= now)
        record->AdvanceTime(static_cast<int>(now - record->timeStamp), false);
    // The order matters from here on. The record has been aged already, so fish are created with
    // their present age and hunger; the background comes first because FillItems hands its name to
    // each item; and the schools have to exist before the fish that join them.
    SetBackground(record->GetShownBackground());
    MakeSchools();
    FillItems(*record, !game->IsScreensaver());
    if (!first)
        SendToScreen(Message("ShowPollution"));
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    if (registry.HasShader("Ripple") && game->getGlobalBool("ShowPostEffect", false))
    {
        _waterShader = registry.GetShader("Ripple");
        // Without the still program this stays null, RenderToTexture then never treats the water
        // as still, and the ripple program is used for each frame.
        _stillWaterShader = registry.HasShader("RippleStill") ? registry.GetShader("RippleStill") : nullptr;
    }
    WriteMessage(_waterShader ? "Tank: the water effect is on" : "Tank: the water effect is off");
    // Runs after FillItems because it only reaches items that are already in the list.
    UploadDecorationResources();
}

// Shows a given tank without making it the player's own: the record is passed by value, no time is
// made up for, and neither turtle nor water effect is set up. A call that is not a preview sets
// static mode, in which Update leaves out the behaviour script, feeding and schools.
void Tank::InitializeForScreensaver(TankInfo tankInfo, bool preview, bool skipScript)
{
    // Both modes have to be set before SetBackground, which reads them to decide whether the
    // player's record may be written.
    _previewMode = preview;
    _staticMode = !preview;
    ClearFloorGrid();
    ClearContents();
    if (!skipScript)
        TankScript::Call("InitializeTank");
    SetBackground(tankInfo.GetShownBackground());
    MakeSchools();
    // Decorations can be handled only when this is no preview and the script was not skipped.
    FillItems(tankInfo, !preview && !skipScript);
    UploadDecorationResources();
}

// Writes the tank into the player's record by building its item list anew. Decorations are
// described here, each fish is asked to save itself, and food, coins, shells and stars are left
// out.
void Tank::WriteTankInfo(bool skip)
{
    if (skip)
        return;
    GameInfo* game = Game();
    TankInfo* record = Record();
    if (!record || !game)
        return;
    // InitializeTank measures the time away from this stamp, so it has to be renewed with each
    // save, or the same hours would be counted twice.
    record->timeStamp = Platform::WallClockNow();
    record->items.clear();
    for (const BaseTankItemPtr& item : Snapshot(_items))
    {
        const std::string type = item->GetType();
        if (IsDecorationType(type))
        {
            BeautyMover* decoration = static_cast<BeautyMover*>(item.get());
            // A decoration can decline to be saved, and since the list was emptied above, leaving
            // it out removes it from the record.
            if (!decoration->BelongsInSave())
                continue;
            TankInfo::ItemInfo info;
            info.position = decoration->GetPosition();
            info.name = decoration->GetName();
            info.type = type;
            info.sizeMultiplier = decoration->GetSizeMultiplier();
            info.pulchritude = game->PriceToPulch(decoration->GetCoinPrice());
            info.mirrored = decoration->IsMirrored();
            info.id = 0;
            info.satiety = 0.0f;
            info.age = 0.0f;
            info.stage = 0;
            record->AddItem(info);
        }
        else if (type == "fish")
        {
            static_cast<Fish*>(item.get())->SaveToTankInfo();
        }
    }
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes no arguments. The snapshot also turns the list into the vector that function expects.
void Tank::UploadDecorationResources()
{
    ::UploadDecorationResources(Snapshot(_items));
}

// ---------------------------------------------------------------------------------------------
// The floor grid

IPoint Tank::ReserveFloorCell(float height, int halfWidth, int rows)
{
    return _floorGrid.ReserveFloorCell(height, halfWidth, rows, _items);
}

void Tank::FreeFloorCell(const IPoint& cell, int radius)
{
    // A negative radius means there is nothing to free. The test is needed because the grid itself
    // would treat it as 0 and free the cell.
    if (radius >= 0)
        _floorGrid.Free(cell, radius);
}

bool Tank::IsFloorCellTaken(int column, int row) const
{
    return _floorGrid.IsTaken(IPoint(column, row));
}

// ---------------------------------------------------------------------------------------------
// Drawing

void Tank::Draw()
{
    if (!Render::device)
        return;
    if (_waterShader && !_isDrawingIntoTarget)
    {
        // Measured on each pass through here and read by the next RenderToTexture, which uses it
        // to predict whether the scene target can be left out.
        _straightFitsFrame = StraightFitsFrame();
        // A scene already in the target is shown from there, so the tank is not drawn twice in one
        // frame.
        _drewStraight = _isWaterStill && _straightFitsFrame && !_isSceneInTarget && _isStraightStillWaterAllowed;
        if (_drewStraight)
        {
            DrawStraight();
            return;
        }
        if (!_isSceneInTarget)
        {
            // The frame's space changed since the update (a zoom began): the scene goes into the
            // target now, in the target's own space (which leaves the full viewport, the frame's).
            Render::device->PushMatrix();
            Render::device->SetMatrix(math::Matrix4());
            FillTargets();
            Render::device->PopMatrix();
        }
        if (!_sceneTarget)
            return;
        const float w = static_cast<float>(_sceneTarget->width);
        const float h = static_cast<float>(_sceneTarget->height);
        Render::device->PushMatrix();
        // Maps the target onto the 1024 by 768 design screen and turns it upside down: a point at
        // y = 0 ends at 768 and one at y = h ends at 0. The minus sign and the shift by -h belong
        // together, since either alone would move the picture off the screen.
        Render::device->Scale(1024.0f / w, -768.0f / h, 1.0f);
        Render::device->Translate(math::Vector3(0.0f, -h, 0.0f));
        // Read only after the scale and shift are in place, because the shader takes its whole
        // transform from this constant.
        const math::Matrix4 wvp = Render::device->GetWorldViewProjectionMatrix();
        // With no ripple in the water the distortion target is empty and "Ripple" would take each
        // pixel from where it stands: the still program draws the same without reading the target.
        Render::ShaderProgram* shader = _isWaterStill ? _stillWaterShader : _waterShader;
        shader->SetVSConstant("mModelViewProj", wvp.m, 16);
        if (!_isWaterStill)
        {
            // The size of one texel. It comes from the texture's size and not the target's, as the
            // two are kept separately.
            const float offsets[4] = {1.0f / static_cast<float>(_sceneTarget->textureWidth),
                                      1.0f / static_cast<float>(_sceneTarget->textureHeight), 0.0f, 0.0f};
            _waterShader->SetPSConstant("tcOffsets", offsets, 4);
        }
        Render::device->SetShader(shader);
        _sceneTarget->Bind(0, 0);
        if (_distortionTarget && !_isWaterStill)
            _distortionTarget->Bind(1, 0);
        // The target holds the finished scene, so it replaces what lies beneath it instead of
        // being blended. Both states are put back after the rectangle.
        Render::device->SetAlphaBlendEnabled(false);
        Render::device->SetAlphaTest(0);
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        // Narrows the full 0 to 1 range to the part of the texture that the target uses.
        _sceneTarget->ScaleTexCoords(uv);
        Render::DrawRect(FRect(0.0f, w, 0.0f, h), uv);
        Render::device->SetAlphaTest(1);
        Render::device->SetAlphaBlendEnabled(true);
        Render::device->SetShader(nullptr);
        Render::device->PopMatrix();
        return;
    }
    Render::device->PushMatrix();
    if (_isDrawingIntoTarget)
    {
        // EnsureRenderTargets makes both targets the same size, so the distortion target's size
        // serves for the scene target too. At 1440 by 1080 the background is enlarged 1.40625
        // times.
        if (_distortionTarget)
            Render::device->Scale(static_cast<float>(_distortionTarget->width) / 1024.0f,
                                  static_cast<float>(_distortionTarget->height) / 768.0f, 1.0f);
    }
    else
    {
        Render::device->Scale(static_cast<float>(Render::device->GetScreenWidth()) / 1024.0f,
                              static_cast<float>(Render::device->GetScreenHeight()) / 768.0f, 1.0f);
    }
    TankBackgroundLink::Draw(_background);
    // The scale applies to the background alone. The items come after the pop and are placed by
    // the projection of game->threeD.
    Render::device->PopMatrix();
    DrawItems();
}

// Tells whether the first thing Draw puts on the screen hides the whole window. The water path, a
// set shader or a colour that is not fully opaque rule it out at once; otherwise the background
// decides. The scale has to stay equal to the one in Draw, or the answer would be about a
// different picture.
bool Tank::IsFirstDrawCoveringWindow() const
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || _waterShader || _isDrawingIntoTarget || device->GetCurrentShader() ||
        (device->GetCurrentColorARGB() >> 24) != 255)
        return false;
    // The world matrix Draw sets for the background.
    const int width = device->GetScreenWidth(), height = device->GetScreenHeight();
    math::Matrix4 scale;
    scale.Scaling(static_cast<float>(width) / 1024.0f, static_cast<float>(height) / 768.0f, 1.0f);
    return TankBackgroundLink::IsFirstDrawCoveringFrame(_background, scale * device->GetWorldMatrix(), width, height);
}

void Tank::SortItems()
{
    // Sorting a std::list only relinks its nodes and keeps equal items in their order, so pointers
    // in the lists by type stay good and items of equal rank do not swap from frame to frame.
    if (!_items.empty())
        _items.sort(&CompareItemsForDrawing);
}

// Draws in layers: each item with its own additions, then the parts of the fish that go over all
// items, then the decoration panels and the editor's marks. The front effects come after the
// projection has ended, and so on top of everything else.
void Tank::DrawItems()
{
    SortItems();
    GameInfo* game = Game();
    if (game)
        game->threeD.BeginProjection();
    // Taken after the sort, so both passes use the same order even if drawing an item changes the
    // list.
    const std::vector<BaseTankItemPtr> items = Snapshot(_items);
    for (const BaseTankItemPtr& item : items)
    {
        item->Draw();
        if (Fish* fish = item->GetType() == "fish" ? dynamic_cast<Fish*>(item.get()) : nullptr)
        {
            fish->DrawExtras();
        }
        else
        {
            item->DrawAfter();
            item->DrawLast();
        }
    }
    for (const BaseTankItemPtr& item : items)
        if (item->GetType() == "fish")
            if (Fish* fish = dynamic_cast<Fish*>(item.get()))
                fish->DrawOverItems();
    BeautyMover::DrawPanelsOverItems();
    if (IsDeveloperEditOn() && _selectedDecoration && IsDevMode())
        DrawFishPoints();
    if (game)
        game->threeD.EndProjection();
    _frontEffects->Draw();
}

// Uses _selectedDecoration without a test, so it may be called only when one is selected, as
// DrawItems makes sure.
void Tank::DrawFishPoints()
{
    Render::Texture* shadow = GameWidgets::GetTexture("FishShadow");
    GameInfo* game = Game();
    for (int i = 0; i < _selectedDecoration->GetFishPointDescriptionsSize(); ++i)
    {
        // Holding 0 hides the marks and the preview fish, while the decoration's own frame below
        // is still drawn.
        if (KeyHeld('0'))
            break;
        const Beauty::FishPointDescription d = _selectedDecoration->GetFishPointDescription(i);
        const Color& colour = i == _selectedFishPoint ? RED : GREEN;
        Render::device->PushMatrix();
        // The shift by 10 centres the square of 20 by 20 on the point.
        Render::device->Translate(d.GetPos() - math::Vector3(10.0f, 10.0f, 0.0f));
        Render::BeginColor(colour);
        Render::DrawRect(0.0f, 0.0f, 20.0f, 20.0f);
        Render::EndColor();
        Render::device->PopMatrix();
        if (shadow)
        {
            Render::device->PushMatrix();
            Render::device->Translate(Vector3XZ(d.GetPos()) +
                                      math::Vector3(-static_cast<float>(GameWidgets::TextureWidth(shadow)) / 2.0f,
                                                    -static_cast<float>(GameWidgets::TextureHeight(shadow)) / 2.0f,
                                                    0.0f));
            shadow->DrawXY(0, 0);
            Render::device->PopMatrix();
        }
        if (_previewModel && !_previewModel->IsEmpty())
        {
            math::Matrix4 shift, turn, scale, move;
            shift.Translation(0.0f, -11.0f, 3.0f);
            turn.RotationY(3.14159265f);
            scale.Scaling(5.0f, 5.0f, 5.0f);
            move.Translation(d.GetPos());
            const math::Matrix4 turns = turn * MatrixForDirection(d.GetDirection());
            // The matrices apply from left to right: the model is shifted about its own origin,
            // turned, enlarged and only then moved to the point. As the shift comes before the
            // scale, its 11 units end as 55.
            _previewModel->GetModel()->SetLocalTransform(shift * turns * scale * move);
            if (_previewEyes)
            {
                _previewEyes->SetPointToLookAt(d.GetLookTo());
                // The eyes' offset is turned by the same matrix as the body, so they stay in the
                // head whichever way the point faces.
                _previewEyes->Update(d.GetDirection(),
                                     d.GetPos() + math::Vector3(0.0f, 5.0f, -35.0f).TransformCoord(turns), 1.0f);
            }
            // A step of zero time keeps the model from moving on in its animation.
            _previewModel->Update(0.0f);
            _previewModel->Draw();
        }
        if (game)
        {
            // The label shows i + 1, which is the number of the key that selects the point.
            const FPoint label = game->threeD.Get2DScreenPosFrom3DSpacePos(d.GetPos()) + FPoint(0.0f, 50.0f);
            Render::BindFont("a_FuturaRound14");
            Render::BeginColor(colour);
            Render::PrintString(static_cast<int>(label.x), static_cast<int>(label.y), std::to_string(i + 1), 1.0f, 2,
                                4);
            Render::EndColor();
        }
    }
    _selectedDecoration->DrawDeveloperFrame();
}

void Tank::DrawOverlay()
{
    _tutorial->DrawArrow();
    GameInfo* game = Game();
    // The turtle is drawn here and not in DrawItems, as it is not among the items. It therefore
    // needs a projection of its own.
    if (_tutorial->IsTurtleActing() && _tutorialTurtle && game)
    {
        game->threeD.BeginProjection();
        _tutorialTurtle->Draw();
        _tutorialTurtle->DrawExtras();
        _tutorialTurtle->DrawOverItems();
        game->threeD.EndProjection();
    }
    if (!IsDevMode() || !game || !Render::device)
        return;
    Render::BeginColor(Color(255, 255, 255, 255));
    Render::BindFont("Floraless12_green");
    TankInfo* record = Record();
    Render::PrintString(1024, 620, "pollution: " + std::to_string(record ? static_cast<int>(record->pollution) : 0),
                        1.0f, 1, 4);
    Render::PrintString(1024, 640,
                        "maxPollution: " + std::to_string(static_cast<int>(game->getGlobalFloat("maxPollution", 0.0f))),
                        1.0f, 1, 4);
    // Q and W share one line on the screen, so only one distance is shown, and Q goes first.
    if (KeyHeld('Q'))
        Render::PrintString(1024, 600, "Z_NEAR: " + std::to_string(static_cast<int>(game->threeD.GetNearDistance())),
                            1.0f, 1, 4);
    else if (KeyHeld('W'))
        Render::PrintString(1024, 600, "Z_FAR: " + std::to_string(static_cast<int>(game->threeD.GetFarDistance())),
                            1.0f, 1, 4);
    Render::EndColor();
    if (!IsDeveloperEditOn())
        return;
    Render::BindFont("Floraless12_green");
    if (_selectedDecorationChanged)
        Render::PrintString(10, 300, "SAVE SELECTED DECORATION", 1.0f, 0, 4);
    Render::BeginColor(RED);
    Render::PrintString(10, 500, "RESET DECORATION", 1.0f, 0, 4);
    Render::EndColor();
    if (_selectedDecoration)
        _selectedDecoration->DrawEditorInfo();
}

void Tank::DrawAppearingBackground()
{
    GameInfo* game = Game();
    if (!game || !Render::device)
        return;
    auto draw = [&](const boost::shared_ptr<TankBackground>& picture,
                    const boost::shared_ptr<SmoothChangable<float>>& progress, const SplinePath<FPoint>& path,
                    bool isTank)
    {
        if (!picture || !progress)
            return;
        // The path and the picture's own appearance use the value held within 0 to 1, while the
        // size below takes the raw one. At 0.5 the picture is half its size and at path position
        // 0.5.
        const float t = std::max(0.0f, std::min(progress->GetValue(), 1.0f));
        const FPoint at = path.getGlobalFrame(t);
        Render::device->PushMatrix();
        // The move comes before the scale, so the picture grows around its point on the path and
        // does not drift away from it.
        Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
        Render::device->ScaleUniform(progress->GetValue());
        if (isTank)
            TankBackgroundLink::DrawNewTankAppearing(picture, t);
        else
            TankBackgroundLink::DrawAppearing(picture, t);
        Render::device->PopMatrix();
    };
    draw(_appearingBackground, _appearingBackgroundProgress, game->newBackgroundPath, false);
    draw(_appearingTank, _appearingTankProgress, game->newTankAppearancePath, true);
}

void Tank::DrawDisappearingXpStars(bool onlyDisappearing)
{
    // The same message serves both cases, and its text tells the star whether only vanishing stars
    // are wanted.
    const Message message("DrawDisappearingXpStars", onlyDisappearing ? "disappear" : "");
    for (const BaseTankItemPtr& item : Snapshot(_items))
        if (item->GetType() == "xpStar")
            item->AcceptMessage(message);
}

void Tank::DrawDisappearingTankCoins()
{
    for (const BaseTankItemPtr& item : Snapshot(_items))
        if (item->GetType() == "tankCoin")
            item->AcceptMessage(Message("DrawDisappearingTankCoins"));
}

void Tank::DrawDisappearingTankShells()
{
    for (const BaseTankItemPtr& item : Snapshot(_items))
        if (item->GetType() == "tankShell")
            item->AcceptMessage(Message("DrawDisappearingTankCoins"));
}

// Tells whether a collectible at this position can be seen. The first decoration, star or coin in
// the list that covers its pixel decides, and a larger z is nearer to the viewer.
bool Tank::IsPositionVisible(const math::Vector3& position)
{
    const IPoint screen = CollectibleView().Get2DScreenPosFrom3DSpacePos(position).Rounded();
    for (const BaseTankItemPtr& item : _items)
    {
        const std::string type = item->GetType();
        if (IsDecorationType(type))
        {
            if (item->IsMouseOver(screen))
                return position.z > item->GetPosition().z;
        }
        else if (type == "xpStar" || type == "tankCoin")
        {
            if (item->IsMouseOver(screen))
                return position.z > item->GetPosition().z + 10.0f;
        }
    }
    return true;
}

bool Tank::StraightFitsFrame() const
{
    // The scene target spans the screen's height at 4:3; the frame takes the scene as the target
    // would only where it is that size and nothing moves or scales the tank in it.
    const int height = Render::device->GetScreenHeight();
    // The multiplication comes first so that the whole-number division loses little: a height of
    // 1080 asks for a width of 1440, and a screen of 1920 by 1080 does not fit.
    if (Render::device->GetScreenWidth() != height * 1024 / 768 || !Render::device->CanDrawWindowAsTarget())
        return false;
    const math::Matrix4 world = Render::device->GetWorldMatrix();
    static const math::Matrix4 identity;
    for (int i = 0; i < 16; ++i)
        if (world.m[i] != identity.m[i])
            return false;
    return true;
}

void Tank::DrawStraight()
{
    // The scene as the target takes it, then what the still program makes of it: the background
    // and the items' colours where they fall, the frame's alpha left opaque (the frame is cleared
    // opaque black, as the target's colour is black under the opaque background).
    Render::device->SetColorWriteMask(true, true, true, false);
    // This and the colour mask are states of the shared device, so both are put back once the
    // items are drawn; otherwise later drawing would leave the frame's alpha unwritten.
    Render::device->SetWindowDrawnAsTarget(true);
    Render::device->PushMatrix();
    Render::device->Scale(static_cast<float>(Render::device->GetScreenWidth()) / 1024.0f,
                          static_cast<float>(Render::device->GetScreenHeight()) / 768.0f, 1.0f);
    TankBackgroundLink::Draw(_background);
    Render::device->PopMatrix();
    DrawItems();
    Render::device->SetWindowDrawnAsTarget(false);
    Render::device->SetColorWriteMask(true, true, true, true);
    // The states the water pass leaves behind it.
    Render::device->SetAlphaTest(1);
    Render::device->SetAlphaBlendEnabled(true);
    Render::device->SetShader(nullptr);
}

void Tank::RenderToTexture()
{
    if (!_waterShader || !Render::device)
        return;
    // Still water (no distortion effect running) leaves the distortion target out of the frame
    // and, where the last frame's space fitted, the scene target too: Tank::Draw draws the scene
    // straight. A ripple brings both back from its first frame.
    _isWaterStill = _stillWaterShader && _isStillWaterAllowed && _distortionEffects->IsEmpty();
    // Cleared on each update, so Draw can tell a scene filled for this frame from one left over
    // from before.
    _isSceneInTarget = false;
    // _straightFitsFrame comes from the last Draw. If the view has changed since, Draw notices and
    // fills the targets itself.
    if (_isWaterStill && _straightFitsFrame && _isStraightStillWaterAllowed)
        return;
    FillTargets();
}

void Tank::FillTargets()
{
    EnsureRenderTargets(false);
    if (!_sceneTarget)
        return;
    // Sends the nested Draw down its plain branch. Without the flag, Draw would take the water
    // path again and could call this method without end.
    _isDrawingIntoTarget = true;
    Render::device->BeginRenderTo(_sceneTarget, Color(0, 0, 0, 0));
    Draw();
    Render::device->EndRenderTo();
    _isDrawingIntoTarget = false;
    _isSceneInTarget = true;
    // With still water the distortion target keeps its old content, which does no harm because
    // Draw does not bind it in that case.
    if (_distortionTarget && !_isWaterStill)
    {
        Render::device->BeginRenderTo(_distortionTarget, Color(0, 0, 0, 0));
        Render::device->PushMatrix();
        Render::device->Scale(static_cast<float>(_distortionTarget->width) / 1024.0f,
                              static_cast<float>(_distortionTarget->height) / 768.0f, 1.0f);
        _distortionEffects->Draw();
        Render::device->PopMatrix();
        Render::device->EndRenderTo();
    }
}

// Makes both targets fit the window, or only deletes them when release is set. Draw and
// FillTargets both allow for a scene target that could not be made.
void Tank::EnsureRenderTargets(bool release)
{
    if (!Render::device)
        return;
    if (release)
    {
        if (_sceneTarget)
            Render::device->DeleteRenderTarget(_sceneTarget);
        if (_distortionTarget)
            Render::device->DeleteRenderTarget(_distortionTarget);
        return;
    }
    // As high as the window's picture in pixels (not the 768 of the design screen), at 4:3, so
    // that a rippled or zoomed frame is as sharp as a still one at any window size.
    const int height = Render::device->GetLogicalHeight();
    // A height of 1080 gives a width of 1440.
    const int width = static_cast<int>(static_cast<float>(height) / 768.0f * 1024.0f);
    auto ensure = [&](Render::Target*& target, bool alpha, bool depth)
    {
        // A target of the wrong size is deleted and made again. Creation runs only for a null
        // pointer, so a resize counts on DeleteRenderTarget clearing the reference it is given.
        if (target && (target->width != width || target->height != height))
            Render::device->DeleteRenderTarget(target);
        if (!target)
            target = Render::device->CreateRenderTarget(width, height, alpha, true, depth, 0);
        // Upright, the scene in its target covers the pixels it covers drawn straight.
        if (target)
            target->upright = true;
    };
    // The scene: no alpha (the water program takes its colours only), with depth for the items.
    ensure(_sceneTarget, false, true);
    // The ripples: no alpha and no depth; "Ripple" reads the rings' coverage from their colour.
    ensure(_distortionTarget, false, false);
}

// ---------------------------------------------------------------------------------------------
// Hover

bool Tank::IsMouseOver(const IPoint& point)
{
    for (const BaseTankItemPtr& item : _items)
        if (item->IsMouseOver(point))
            return true;
    return TankBackgroundLink::IsMouseOver(_background, point);
}

// The highest state among the items, an open decoration panel and the background wins, so the
// order in which they are asked does not matter. Zero means that nothing responds.
int Tank::GetHoverState(const IPoint& point)
{
    int state = 0;
    for (const BaseTankItemPtr& item : _items)
        state = std::max(state, item->GetHoverState(point));
    if (DecorationPanel* panel = DecorationPanel::GetOpenPanel())
        state = std::max(state, panel->GetHoverState(point));
    return std::max(state, TankBackgroundLink::GetHoverState(_background, point));
}

// ---------------------------------------------------------------------------------------------
// Program-wide values

Tank* Tank::GetCurrentTank()
{
    return currentTank;
}
// The caller keeps ownership, and null is allowed.
void Tank::SetCurrentTank(Tank* tank)
{
    currentTank = tank;
}
const std::string& Tank::GetCurrentBackgroundName()
{
    return currentBackgroundName;
}
// Changes the name only and loads nothing. The next SetBackground releases the group of this name,
// so it should match what is loaded.
void Tank::SetCurrentBackgroundName(const std::string& name)
{
    currentBackgroundName = name;
}
// The switch lives in the game state, where the decorations' own layer editor reads it too.
bool Tank::IsDeveloperEditOn()
{
    GameInfo* game = GameInfo::Current();
    return game && game->decorationEditMode;
}
void Tank::SetDeveloperEdit(bool on)
{
    if (GameInfo* game = GameInfo::Current())
        game->decorationEditMode = on;
}
// The object is not owned and has to live as long as it is set; null brings back the ordinary
// manager.
void Tank::SetAudio(MM::AudioManagerInterface* audio)
{
    audioOverride = audio;
}

int Tank::PlayTankSample(const std::string& name, bool loop, float volume)
{
    return PlaySound(name, loop, volume);
}

MM::AudioManagerInterface& Tank::GetAudio()
{
    return Audio();
}

// ---------------------------------------------------------------------------------------------
// The script lists

Fish* Tank::Fishes::getByDialogIndex(int index)
{
    // An unknown index is logged and answered with the first fish, so a script still gets someone
    // to speak. The result is null only when there are no fish.
    for (Fish* fish : *this)
        if (fish && fish->GetDialogIndex() == index)
            return fish;
    GameInfo::LogAssertion(false, "No fish with index = " + std::to_string(index), "src\\Tank", 58);
    return empty() ? nullptr : front();
}

// The amount is cut to whole units, so 25.9 feeds 25. An empty list is fine, as ShareFood returns
// at once for no fish.
void Tank::Fishes::Feed(float amount)
{
    // Each fish takes about an even share; what a full fish leaves goes on to the next ones.
    ShareFood(static_cast<int>(size()), static_cast<int>(amount),
              [this](int index, int share) { return (*this)[index]->AddSatiety(share); });
}
