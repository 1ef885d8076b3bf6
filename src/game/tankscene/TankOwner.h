#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Fish;
class Message;
class BeautyMover;

// What a tank needs of the tutorial that runs over it. The tank screen supplies the real one;
// the tank's own default is never active, so the screensaver's tank behaves as without one.
class TankTutorialHooks
{
  public:
    virtual ~TankTutorialHooks() = default;

    virtual void Update(float /*dt*/) {}
    // A step runs or the tutorial waits to start.
    virtual bool IsActive() const { return false; }
    virtual bool IsTurtleActing() const { return false; }
    virtual std::string GetStepName() const { return std::string(); }
    // The message's data is the step name.
    virtual void StartStep(const Message& /*message*/) {}
    virtual void ShowTutorial(const std::string& /*stepName*/) {}
    virtual void FinishStep() {}
    virtual void ClearStep() {}
    virtual void StartStepReactions() {}
    virtual void AcceptMessage(const Message& /*message*/) {}
    // True when the press is the tutorial's.
    virtual bool MouseDown(const IPoint& /*point*/) { return false; }
    virtual void OnClick(const IPoint& /*point*/) {}
    virtual void MouseMove(const IPoint& /*point*/) {}
    virtual void DrawArrow() {}
    virtual void SetTurtle(const boost::shared_ptr<Fish>& /*turtle*/) {}
    // Loads the tutorial again without a widget (the developer's restart).
    virtual void Reload() {}
};

typedef boost::shared_ptr<TankTutorialHooks> TankTutorialHooksPtr;

// The widget that owns a tank (the tank screen's TankWidget derives from it). The tank asks it
// once, in its constructor, for the tutorial loaded for that owner.
class TankOwner
{
  public:
    virtual ~TankOwner() = default;
    // The tutorial loaded with this owner; null keeps the tank's inactive default.
    virtual TankTutorialHooksPtr LoadTankTutorial() { return TankTutorialHooksPtr(); }
    // The appearance state of a counter panel of the screen ("MoneyPanel", "JewelryPanel",
    // "ExperienceProgressPanel"): 2 shown, 1 appearing, others hidden.
    virtual int GetCounterAppearanceState(const std::string& /*panel*/) const { return 2; }
    // The experience panel's current slide.
    virtual FPoint GetExperiencePanelShift() const { return FPoint(); }
};

// The decoration inventory of the design mode, handed to the tank by the tank screen.
class TankInventory
{
  public:
    virtual ~TankInventory() = default;
    // Puts a decoration taken out of the tank into the inventory.
    virtual void PutInventoryItem(const boost::shared_ptr<BeautyMover>& decoration) = 0;
    // The decoration the player drags out of the inventory, prepared for the tank (or null).
    virtual boost::shared_ptr<BeautyMover> TakeInventoryItem() = 0;
};

typedef boost::shared_ptr<TankInventory> TankInventoryPtr;
