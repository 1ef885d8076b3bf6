/*
 * Passes presses, releases, moves and wheel steps in the tank to the tutorial, the decoration
 * panel, the tank's items and the background, and holds the developer tools that edit decorations,
 * fish and camera. A press walks the item list from its end, so the last item gets the first
 * chance. MouseDown picks the selected decoration, on which saving and resetting work, while
 * MouseMove picks the hovered one, to which KeyPress gives the wheel. Moves also drive the sound
 * and ripples of a water drag; a release clears the drag flag and the next move that gets past the
 * tutorial fades the sound out.
 */
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "audio/AudioManagerInterface.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/RapidXmlDocument.h"
#include "game/data/TankInfo.h"
#include "game/fish/Fish.h"
#include "game/fish/GregariousGroup.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/DecorationPanel.h"
#include "game/tankscene/Tank.h"
#include "game/tankscene/TankBackgroundLink.h"
#include "game/tankscene/TankScriptCalls.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "platform/VirtualKeys.h"
#include "render/DrawFunctions.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
GameInfo* Game()
{
    return GameInfo::Current();
}

bool IsDevMode()
{
    GameInfo* game = Game();
    return game && game->getGlobalBool("devMode", false);
}

std::string CursorMode()
{
    GameInfo* game = Game();
    return game ? game->getGlobalString("CursorMode", "") : std::string();
}

bool KeyHeld(int key)
{
    return Core::GetInputSystem().GetKeyState(key);
}

bool IsDecorationType(const std::string& type)
{
    return type == "beauty" || type == "plant";
}

float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// A button of the developer editor: the text's width in the green font, the white font's height.
bool InDeveloperButton(const IPoint& p, int x, int y, const std::string& text)
{
    Render::BindFont("Floraless12_green");
    const int width = Render::GetStringWidth(text);
    Render::BindFont("Floraless22_white");
    const int height = Render::GetCurrentFontHeight();
    // The left and top edges belong to the button, the right and bottom ones do not. The white
    // font is still bound on return.
    return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height;
}

// Copies the smart pointers, so an item's handler can add or remove tank items during a loop
// without breaking its iterators. An item removed meanwhile stays alive until the copy goes, and
// may still be called in that loop.
std::vector<BaseTankItemPtr> Snapshot(const Tank::Items& items)
{
    return std::vector<BaseTankItemPtr>(items.begin(), items.end());
}
} // namespace

// Tries the receivers in a fixed order, and several of them end the press by returning early. True
// means the press was used; when nothing in the tank took it, the background's answer is returned.
bool Tank::MouseDown(const IPoint& point)
{
    // 1. The tutorial takes every press while it runs.
    if (_tutorial->IsActive())
        return _tutorial->MouseDown(point);
    // 2. The developer editor's buttons.
    if (IsDeveloperEditOn() && IsDevMode())
        PressDeveloperButtons(point);
    // Copied after the developer buttons, because a reset replaces an item and the walk below must
    // see the new one.
    const std::vector<BaseTankItemPtr> items = Snapshot(_items);
    const std::string cursorMode = CursorMode();
    // 3. The landing net catches fish and decorations, and nothing else happens.
    if (cursorMode == "LandingNetPanel")
    {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
        {
            const std::string type = (*it)->GetType();
            if ((type == "fish" || IsDecorationType(type)) && (*it)->MouseDown(point))
                break;
        }
        // True even when nothing was caught, so in this mode a press reaches neither the other
        // items nor the background.
        return true;
    }
    // 4. The open decoration panel.
    if (DecorationPanel* panel = DecorationPanel::GetOpenPanel())
    {
        // The panel works on its own copy, so the steps below still see the original point when it
        // declines the press.
        IPoint p = point;
        if (panel->MouseDown(p))
            return true;
    }
    // 5. Moving decorations.
    if (cursorMode == "MoveDecorationPanel")
    {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (IsDecorationType((*it)->GetType()) && (*it)->MouseDown(point))
                break;
        return true;
    }
    // 6. The normal press, front to back.
    bool isFishHit = false;
    // Kept apart from isFishHit because step 8 looks at this flag alone: a press on a fish still
    // counts as a click on the water, one taken by another item does not.
    bool isTaken = false;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        const BaseTankItemPtr& item = *it;
        if (item->GetType() == "fish")
        {
            // A fish is only hit-tested here and its MouseDown is not called. A hit ends the walk,
            // so items earlier in the list get nothing; a miss goes on to the next item.
            if (item->IsMouseOver(point))
            {
                isFishHit = true;
                break;
            }
            continue;
        }
        if (item->MouseDown(point))
        {
            isTaken = true;
            // While the selected decoration has unsaved changes the selection stays on it, so that
            // the save button writes the decoration that was changed. Saving or resetting clears
            // the flag and frees the selection.
            if (IsDecorationType(item->GetType()) && !_selectedDecorationChanged && IsDevMode())
            {
                // The cast is unchecked: it relies on items of type "beauty" and "plant" being
                // BeautyMover objects.
                _selectedDecoration = boost::static_pointer_cast<BeautyMover>(item);
                if (IsDeveloperEditOn())
                    WriteMessage("Tank: the developer editor selects " + item->GetName());
            }
            break;
        }
    }
    // 7. Sounds, or the decoration panel closes.
    if (isFishHit)
        PlayTankSample("ClickOnFish", false, 1.0f);
    else if (!isTaken)
        AcceptMessage(Message("RemoveDecorationPanel", "Decoration"));
    // 8. A click on the water.
    if (Core::GetInputSystem().IsLeftButtonDown() && !isTaken && !(IsDevMode() && KeyHeld(Platform::VK_DELETE)))
    {
        ++_waterClicks;
        // The script decides by its result whether the click is heard; the click is counted either
        // way.
        if (TankScript::CallPointBool("LeftMouseClick", point))
        {
            // Clicks get quieter further down: volume 1.0 at y 0, 0.65 at y 384 and 0.3 from y 768
            // on.
            const float volume = 1.0f - 0.7f * Clamp01(static_cast<float>(point.y) / 768.0f);
            // Maps x to a pan from -1 at the left to 1 at the right: x 256 gives -0.5 and x 512
            // gives 0.
            const float pan = -1.0f + 2.0f * Clamp01(static_cast<float>(point.x) / 1024.0f);
            const int channel = PlayTankSample("TankClick", false, volume);
            GetAudio().SetSamplePan(channel, pan);
        }
    }
    // 9. Result.
    if (isFishHit || isTaken)
        return true;
    return TankBackgroundLink::MouseDown(_background, point);
}

bool Tank::OnDeveloperSaveButton(const IPoint& point)
{
    return InDeveloperButton(point, 10, 300, "SAVE SELECTED DECORATION");
}

bool Tank::OnDeveloperResetButton(const IPoint& point)
{
    return InDeveloperButton(point, 10, 500, "RESET DECORATION");
}

// The save button answers only while there are unsaved changes, the reset button at any time.
// MouseDown does not use the result, so the same press goes on to the steps after it.
bool Tank::PressDeveloperButtons(const IPoint& point)
{
    bool pressed = false;
    if (_selectedDecorationChanged && OnDeveloperSaveButton(point))
    {
        SaveSelectedDecoration();
        _selectedDecorationChanged = false;
        pressed = true;
    }
    if (OnDeveloperResetButton(point))
    {
        ResetSelectedDecoration();
        _selectedDecorationChanged = false;
        pressed = true;
    }
    return pressed;
}

void Tank::SaveSelectedDecoration()
{
    GameInfo* game = Game();
    if (!_selectedDecoration || !game)
        return;
    // The loaded document names the file; the "Decorations" game string serves when no document is
    // loaded.
    const std::string fileName =
        game->decorationsDocument ? game->decorationsDocument->GetFileName() : game->getGlobalString("Decorations", "");
    // Written through a temporary file and a rename; a failure is logged and changes nothing.
    if (SaveDecorationToFile(*_selectedDecoration, fileName))
        WriteMessage("Tank: the developer editor saves " + _selectedDecoration->GetName() + " into " + fileName);
}

// Replaces the selected decoration by a new one built from a freshly read description, keeping its
// position, type, name, size multiplier and mirroring.
void Tank::ResetSelectedDecoration()
{
    GameInfo* game = Game();
    if (!_selectedDecoration || !game)
        return;
    // Holds the old item after it leaves the list, since its properties are still read to build
    // the new one.
    const boost::shared_ptr<BeautyMover> old = _selectedDecoration;
    const int id = old->GetUniqueId();
    _items.remove_if([id](const BaseTankItemPtr& item) { return item->GetUniqueId() == id; });
    if (game->decorationsDocument)
    {
        try
        {
            game->decorationsDocument->Reload();
            // Taken only after a successful reload. If Reload throws, this line is skipped, the
            // error is logged and the reset goes on with the descriptions at hand.
            game->decorationsRoot = game->decorationsDocument->Root();
        }
        catch (const std::exception& error)
        {
            WriteError(std::string("Decorations not read: ") + error.what());
        }
    }
    // Looked up after the reload and copied by value. A decoration without a description gets a
    // default one that carries just its name.
    const DecorationDescription* found = game->FindDecorationDescription(old->GetName());
    DecorationDescription description;
    if (found)
        description = *found;
    else
        description.name = old->GetName();
    boost::shared_ptr<BeautyMover> fresh(new BeautyMover(description, game->getGlobalString("DefaultBackground", ""),
                                                         old->GetPosition(), false, old->GetType(), old->GetName(),
                                                         old->GetSizeMultiplier(), old->IsMirrored(), true));
    // The end of the list is where a press starts its walk, so the new decoration is tried first.
    _items.push_back(fresh);
    _selectedDecoration = fresh;
    WriteMessage("Tank: the developer editor reads " + fresh->GetName() + " again");
}

void Tank::MouseUp(const IPoint& point)
{
    _tutorial->OnClick(point);
    TankBackgroundLink::MouseUp(_background, point);
    for (const BaseTankItemPtr& item : Snapshot(_items))
    {
        item->MouseUp(point);
        const std::string type = item->GetType();
        // Tested after the item's own MouseUp, so the cursor follows the state the release left
        // behind.
        if ((type == "fish" || IsDecorationType(type)) && item->IsMouseOver(point))
            GameWidgets::SetCursorActive();
    }
    _isWaterDragging = false;
}

// Hovering reaches the items even during the tutorial, which then keeps the rest of the move for
// itself, including the update of _lastMousePoint.
void Tank::MouseMove(const IPoint& point)
{
    const std::vector<BaseTankItemPtr> items = Snapshot(_items);
    for (const BaseTankItemPtr& item : items)
        item->MouseHover(point);
    if (_tutorial->IsActive())
    {
        _tutorial->MouseMove(point);
        return;
    }
    if (DecorationPanel* panel = DecorationPanel::GetOpenPanel())
        panel->MouseMove(point);
    for (const BaseTankItemPtr& item : items)
        item->MouseMove(point);
    TankBackgroundLink::MouseMove(_background, point);
    // The hovered decoration is searched again only when the mouse has moved; a call at the same
    // point keeps the earlier result.
    if (point != _lastMousePoint)
    {
        _hoveredDecoration.reset();
        for (const BaseTankItemPtr& item : _items)
        {
            if (IsDecorationType(item->GetType()) && item->IsMouseOver(point))
            {
                _hoveredDecoration = boost::static_pointer_cast<BeautyMover>(item);
                break;
            }
        }
    }
    if (_isWaterDragging)
    {
        const float fraction = static_cast<float>(point.x) / 1024.0f;
        const float pan = fraction <= 0.0f ? -1.0f : (fraction >= 1.0f ? 1.0f : 2.0f * fraction - 1.0f);
        // A channel of -1 means no ripple sound is playing. The sound starts silent and is faded
        // up, so the drag begins without a jump in volume.
        if (_rippleChannel == -1)
        {
            _rippleChannel = PlayTankSample("Riple", true, 0.0f);
            GetAudio().FadeSample(_rippleChannel, 0.5f, 1.0f);
        }
        GetAudio().SetSamplePan(_rippleChannel, pan);
        const float dx = static_cast<float>(point.x - _lastMousePoint.x);
        const float dy = static_cast<float>(point.y - _lastMousePoint.y);
        // Path length adds up over several moves until it exceeds 20. Moves of 3 by 4 pixels add 5
        // each: four reach exactly 20 and do nothing, the fifth makes 25 and sets off a ripple.
        // The surplus is dropped, and one call makes at most one ripple however far the mouse
        // went.
        _dragDistance += std::sqrt(dx * dx + dy * dy);
        if (_dragDistance > 20.0f)
        {
            EffectBase* effect = _distortionEffects->AddEffect("RippleNormalMove");
            // Only a particle effect takes a position. The cast also yields null for a null
            // effect, so both cases pass.
            if (ParticleEffect* particles = dynamic_cast<ParticleEffect*>(effect))
                particles->SetPosition(FPoint(point));
            if (effect)
                effect->Reset();
            _dragDistance = 0.0f;
            TankScript::CallPoint("LeftMouseClick", point);
        }
    }
    else if (_rippleChannel != -1)
    {
        GetAudio().FadeSample(_rippleChannel, 0.5f, 0.0f);
        // Forgetting the channel makes the fade-out run once and lets the next drag start a new
        // sound.
        _rippleChannel = -1;
    }
    // Set last, because the hover search and the drag distance above compare with the previous
    // point.
    _lastMousePoint = point;
}

void Tank::KeyPress(int steps)
{
    TankBackgroundLink::KeyPress(_background, steps);
    if (_hoveredDecoration)
    {
        _hoveredDecoration->MouseWheel(steps);
    }
    else
    {
        // With nothing hovered, the wheel goes to the first "beauty" item being dragged; plants
        // are not considered here.
        for (const BaseTankItemPtr& item : Snapshot(_items))
        {
            if (item->GetType() != "beauty")
                continue;
            BeautyMover* decoration = static_cast<BeautyMover*>(item.get());
            if (decoration->GetState() == BeautyMover::STATE_DRAGGING)
            {
                decoration->MouseWheel(steps);
                break;
            }
        }
    }
    if (IsDevMode())
        DeveloperWheel(steps);
}

// The held keys are tested in order and one branch runs per call: with F and B both down, only F
// acts.
void Tank::DeveloperWheel(int steps)
{
    GameInfo* game = Game();
    if (!game)
        return;
    TankInfo* record = game->CurrentPlayerInfo() ? game->CurrentPlayerInfo()->GetCurrentTankInfo() : nullptr;
    if (KeyHeld('F'))
    {
        // A turn up adds one fish whatever the number of steps, while a turn down removes one per
        // step: 3 adds one, -3 removes up to three. The species is checked before its description
        // is fetched.
        if (steps > 0 && IsKnownSpecies(0))
        {
            // Clears the mark on the fish already there, so that of the tank's fish just the new
            // one carries it.
            for (const BaseTankItemPtr& item : _items)
                if (item->GetType() == "fish")
                    static_cast<Fish*>(item.get())->SetLastBuy(false);
            const FishDescription& species = game->GetFishDescription(0);
            // With both random values at 0.5 the fish starts at x 512, height 1000 and z -200.
            const math::Vector3 at(1024.0f * RandomUnit(), 1000.0f, -100.0f - 200.0f * RandomUnit());
            boost::shared_ptr<Fish> fish(new Fish(0, true, at, "male", "VK_UP_fish", "batfish", 0.0f, 0.0f, 0,
                                                  species.gregarious ? SchoolOf(0) : GregariousGroupPtr(),
                                                  "VK_UP_fish0", GetCurrentBackgroundName(), false));
            _items.push_back(fish);
            if (record)
                ++record->fishCount;
            fish->SetLastBuy(true);
            game->SetVariable("local:NewFish", "VK_UP_fish0");
            // This list holds plain pointers to fish that the item list keeps alive, so both lists
            // must change together.
            _fishes.push_back(fish.get());
            fish->SetBehaviour("BEHAVIOUR_APPEARANCE", VariableSet());
        }
        else if (steps < 0)
        {
            for (int i = 0; i < -steps; ++i)
            {
                auto it = std::find_if(_items.begin(), _items.end(),
                                       [](const BaseTankItemPtr& item) { return item->GetType() == "fish"; });
                if (it == _items.end())
                    break;
                Fish* removed = static_cast<Fish*>(it->get());
                // The plain pointer goes first, since erasing the item may destroy the fish and
                // would leave it dangling here.
                _fishes.erase(std::remove(_fishes.begin(), _fishes.end(), removed), _fishes.end());
                _items.erase(it);
                if (record)
                    --record->fishCount;
            }
        }
    }
    else if (KeyHeld('B'))
    {
        if (steps > 0)
            SendToScreen(Message("AddSomeBeauty"));
    }
    else if (KeyHeld('Z'))
    {
        float coefficient = game->getGlobalFloat("DecorationSizeCoefficient", 0.0f);
        // Each step scales by 1.05, so three steps up multiply by about 1.158 and three down undo
        // it, apart from rounding. A coefficient of 0 stays 0.
        for (int i = 0; i < std::abs(steps); ++i)
            coefficient = steps > 0 ? coefficient * 1.05f : coefficient / 1.05f;
        game->setGlobalFloat("DecorationSizeCoefficient", coefficient);
    }
    else if (KeyHeld('Q'))
    {
        game->threeD.UpdateCamera(10.0f * static_cast<float>(steps), 0.0f);
    }
    else if (KeyHeld('W'))
    {
        game->threeD.UpdateCamera(0.0f, 10.0f * static_cast<float>(steps));
    }
}
