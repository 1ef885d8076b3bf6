#pragma once

#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "game/tankscene/TankOwner.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>
#include <string>

class Fish;
class HandButtonSimple;

namespace GUI
{
class Widget;
}

namespace Render
{
class Texture;
}

// One step of the tank tutorial as "TankTutorial.xml" gives it.
struct TutorialStep
{
    std::string id;
    std::string nextId;
    IRect mouseRect = IRect(0, 0, 0, 0);
    bool skipOnClick = false;
    bool sendClick = true;
    bool skip = false;
    bool hasArrow = false;
    int arrowAngle = 0;
    float arrowScale = 0.0f;
    IPoint arrowPos = IPoint(-1, -1);
    float finishTutorialTime = 0.0f;

    // Strictly inside the mouse rectangle: its edges do not count.
    bool IsInside(const IPoint& point) const;
    bool ClickCounts(const IPoint& point) const { return skipOnClick || IsInside(point); }
};

// The guided steps that teach the tank screen. At most one step is current; it shows a pulsing
// arrow, limits where the player may click, and ends on a click in its rectangle, on a message or
// when its owner says so; a successor starts at once. The tank owns it and feeds it the mouse,
// the frame and its messages; the skip button lets the player leave the first steps.
// Main thread.
class TankTutorial : public TankTutorialHooks
{
  public:
    enum State
    {
        Idle = 0,
        WaitingForTurtle = 1,
        Running = 2,
        Finishing = 3
    };

    TankTutorial();
    ~TankTutorial() override;

    // Reads the step file; with a widget also makes the skip button, owned by that widget.
    void Load(GUI::Widget* owner, const std::string& fileName = "TankTutorial.xml");

    void Update(float dt) override;
    bool IsActive() const override { return _state != Idle || _successorPending; }
    bool IsTurtleActing() const override;
    std::string GetStepName() const override { return _currentStep; }
    void StartStep(const Message& message) override;
    void ShowTutorial(const std::string& stepName) override;
    void FinishStep() override;
    void ClearStep() override;
    void StartStepReactions() override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void OnClick(const IPoint& point) override;
    void MouseMove(const IPoint& point) override { MoveAllowed(point); }
    void DrawArrow() override;
    void SetTurtle(const boost::shared_ptr<Fish>& turtle) override { _turtle = turtle; }
    void Reload() override;

    // Whether a move may act at the point (finishes "DirtyTank2" once the player wipes).
    bool MoveAllowed(const IPoint& point);
    bool AllowsClickAt(const IPoint& point);
    // Input reaches the tank: always when idle, else only when the current step lets clicks through.
    bool AllowsInput();

    int GetState() const { return _state; }
    float GetStepTimer() const { return _stepTimer; }
    float GetSkipAlpha() const { return _skipAlpha; }
    bool IsSkipButtonShown() const { return _skipButtonShown; }
    bool IsSuccessorPending() const { return _successorPending; }
    bool HasSkipButton() const { return _skipButton != nullptr; }
    // The record of the id; an id the file lacks gets an empty one.
    TutorialStep& Step(const std::string& id);
    const std::map<std::string, TutorialStep>& GetSteps() const { return _steps; }

  private:
    void Advance();

    boost::shared_ptr<Fish> _turtle;
    bool _successorPending = false;
    bool _skipButtonShown = false;
    std::unique_ptr<HandButtonSimple> _skipButton;
    float _skipAlpha = 0.0f;
    std::map<std::string, TutorialStep> _steps;
    std::string _currentStep;
    int _state = Idle;
    float _stepTimer = 0.0f;
    float _arrowClock = 0.0f;
    Render::Texture* _arrowTexture = nullptr;
    std::string _fileName = "TankTutorial.xml";
};
