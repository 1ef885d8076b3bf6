/*
 * Runs the tutorial steps of the tank screen as a small state machine over records read from an
 * XML file. Load fills the step map; StartStep makes a step current and waits, StartStepReactions
 * sets it running, and a click or a message then leads through Advance to the successor or through
 * FinishStep back to idle, by way of a timed finish if the record asks for one. Meanwhile the
 * mouse methods and the two Allows methods judge input by the state and the current record. The
 * timers move in Update, so it has to run each frame.
 */
#include "game/screen/TankTutorial.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/fish/Fish.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/HandButton.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <cmath>

namespace
{
// While "StartStore" is current, AllowsClickAt lets a click in this rectangle through whatever the
// state, even before the step is running.
const IRect STORE_BUTTON(947, 733, 100, 100);

// A missing attribute gives the fallback. A present one is true for "true" or "1" and false for
// other text, so sendClick="yes" reads as false although its fallback is true.
bool ReadFlag(const TiXmlElement* element, const char* name, bool fallback)
{
    const char* text = element->Attribute(name);
    if (!text)
        return fallback;
    const std::string value(text);
    return value == "true" || value == "1";
}

// Also false when there is no game or no current player, so "not set" and "nobody playing" look
// the same to the caller.
bool PlayerBool(const std::string& name)
{
    GameInfo* game = GameInfo::Current();
    return game && game->GetCurrentPlayer() ? game->getLocalBool(name, false) : false;
}

void SetPlayerBool(const std::string& name, bool value)
{
    GameInfo* game = GameInfo::Current();
    if (game && game->GetCurrentPlayer())
        game->setLocalBool(name, value);
}

void SetShown(const std::string& step)
{
    if (GameInfo* game = GameInfo::Current())
        game->TutorialSetShow(step, true);
}

bool WasShown(const std::string& step)
{
    GameInfo* game = GameInfo::Current();
    return game && game->TutorialWasShow(step);
}

void Send(const char* name)
{
    SendToTankScreen(Message(name, ""));
}
} // namespace

bool TutorialStep::IsInside(const IPoint& point) const
{
    // With a rectangle at x 100 and a width of 50 the points 101 to 149 are inside. A width or
    // height of zero takes no point at all.
    const int dx = point.x - mouseRect.x, dy = point.y - mouseRect.y;
    return 0 < dx && dx < mouseRect.width && 0 < dy && dy < mouseRect.height;
}

TankTutorial::TankTutorial() = default;

// Defined here because the header just forward-declares the button's type, and unique_ptr needs
// the full type to delete it.
TankTutorial::~TankTutorial()
{
    _skipButton.reset();
    _turtle.reset();
}

void TankTutorial::Load(GUI::Widget* owner, const std::string& fileName)
{
    _fileName = fileName;
    // The old records go before anything can fail, so a screensaver run or an unreadable file
    // leaves no steps, and StartStep then refuses each id as missing.
    _steps.clear();
    GameInfo* game = GameInfo::Current();
    if (game && game->IsScreensaver())
        return;
    // Without an owner a button made earlier stays as it is; Reload relies on that.
    if (owner)
        _skipButton.reset(new HandButtonSimple(
            "SkipTutorial", owner, 77, 670, GameWidgets::GetTexture("SkipTutorialUp"),
            GameWidgets::GetTexture("SkipTutorialOver"), GameWidgets::GetTexture("SkipTutorialDown")));
    _arrowTexture = GameWidgets::GetTexture("TutorialArrowUp");
    Xml::TiXmlDocument document;
    if (!document.LoadFromFileSystem(fileName.c_str()) || !document.RootElement())
    {
        WriteError("Tank tutorial: " + fileName + " cannot be read: " +
                   (document.Error() ? std::string(document.ErrorDesc()) : std::string("no root element")));
        return;
    }
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Tutorial"); element;
         element = element->NextSiblingElement("Tutorial"))
    {
        TutorialStep step;
        step.id = Xml::ElemStringAttrOr(element, "id", "");
        // Of two records with the same id the first one wins.
        if (step.id.empty() || _steps.count(step.id))
            continue;
        step.nextId = Xml::ElemStringAttrOr(element, "nextId", "");
        const char* skipOnClick = element->Attribute("skipOnClick");
        // Here "1" does not count, unlike in ReadFlag.
        step.skipOnClick = skipOnClick && std::string(skipOnClick) == "true";
        step.sendClick = ReadFlag(element, "sendClick", true);
        step.skip = ReadFlag(element, "skip", false);
        step.finishTutorialTime = Xml::ElemFloatAttrOr(element, "finishTutorialTime", 0.0f);
        if (const TiXmlElement* rect = element->FirstChildElement("MouseRect"))
            step.mouseRect = IRect(Xml::ElemIntAttrOr(rect, "x", 0), Xml::ElemIntAttrOr(rect, "y", 0),
                                   Xml::ElemIntAttrOr(rect, "width", 0), Xml::ElemIntAttrOr(rect, "height", 0));
        if (const TiXmlElement* arrow = element->FirstChildElement("Arrow"))
        {
            step.hasArrow = true;
            step.arrowAngle = Xml::ElemIntAttrOr(arrow, "angle", 0);
            step.arrowScale = Xml::ElemFloatAttrOr(arrow, "scale", 1.0f);
            const TiXmlElement* pos = arrow->FirstChildElement("Pos");
            step.arrowPos =
                pos ? IPoint(Xml::ElemIntAttrOr(pos, "x", 0), Xml::ElemIntAttrOr(pos, "y", 0)) : IPoint(0, 0);
        }
        _steps[step.id] = step;
    }
    WriteMessage("Tank tutorial: " + std::to_string(_steps.size()) + " steps from " + fileName);
}

void TankTutorial::Reload()
{
    SetPlayerBool("TutorialSkiped", false);
    // Before Load, because FinishStep looks up the finish time in the records that Load clears.
    FinishStep();
    if (GameInfo* game = GameInfo::Current())
        game->ClearTankTutorials();
    Load(nullptr, _fileName);
}

TutorialStep& TankTutorial::Step(const std::string& id)
{
    // The reference points into the map, which does not move its records when others are added; it
    // ends when Load clears the map.
    auto found = _steps.find(id);
    if (found != _steps.end())
        return found->second;
    // A step the file lacks is an empty record: no rectangle, no arrow, no flags, no waits.
    TutorialStep& step = _steps[id];
    step = TutorialStep();
    step.id = id;
    step.sendClick = false;
    step.arrowPos = IPoint(0, 0);
    return step;
}

bool TankTutorial::IsTurtleActing() const
{
    return _turtle && !_turtle->GetCurrentActionInitFunctionName().empty();
}

void TankTutorial::StartStep(const Message& message)
{
    _successorPending = false;
    // A step that is still finishing also blocks a new one, since its id stays set until the
    // finish time has run out.
    if (!_currentStep.empty())
        return;
    const std::string id = message.getData();
    // Marked before the checks below, so a step that turns out to be missing or skipped counts as
    // shown too, and a hint that asks for it is not repeated.
    SetShown(id);
    if (!_steps.count(id))
    {
        // A step the file lacks would hold the screen with a record that lets no click through.
        LogWarning("Tank tutorial: no step \"" + id + "\" in " + _fileName + "; not shown");
        return;
    }
    TutorialStep& step = Step(id);
    _skipButtonShown = step.skip;
    if (step.skip && PlayerBool("TutorialSkiped"))
    {
        _skipButtonShown = false;
        return;
    }
    _successorPending = !step.nextId.empty();
    // Showing one of these marks the other as shown, so it is not offered again. The first two
    // pairs work both ways; "InventarMyTanks" marks "ItemChangeTank" but not the reverse.
    static const std::map<std::string, std::string> twins = {{"BuyNewTank", "MyTanks"},
                                                             {"MyTanks", "BuyNewTank"},
                                                             {"ExitBackgrounds", "ExitInventar"},
                                                             {"ExitInventar", "ExitBackgrounds"},
                                                             {"InventarMyTanks", "ItemChangeTank"}};
    auto twin = twins.find(id);
    if (twin != twins.end())
        SetShown(twin->second);
    _state = WaitingForTurtle;
    _currentStep = id;
    _stepTimer = 0.0f;
    const VariableSet& variables = message.getVariables();
    // The values from the message are written into the stored record, so they also hold for later
    // showings until the file is read again.
    if (variables.findName("pos_arrow"))
        step.arrowPos = variables.getPoint("pos_arrow");
    if (variables.findName("scale_arrow"))
        step.arrowScale = variables.getFloat("scale_arrow");
    CallLuaFunctionMessage("FishStartTutorial", message);
}

void TankTutorial::ShowTutorial(const std::string& stepName)
{
    StartStep(Message("ShowTutorial", stepName));
}

// Ends the wait that StartStep began. Zeroing the step timer starts the first second, in which
// MouseDown refuses presses.
void TankTutorial::StartStepReactions()
{
    _arrowClock = 0.0f;
    _stepTimer = 0.0f;
    _state = Running;
    if (_currentStep == "NoMoney")
        Send("StartTutorialBlick");
    else if (_currentStep == "FirstPlay")
        Send("PushPlayButton");
}

void TankTutorial::Advance()
{
    const std::string next = Step(_currentStep).nextId;
    if (next.empty())
    {
        FinishStep();
        return;
    }
    // StartStep returns at once while a step is current, so the id has to go first. With a
    // successor FinishStep is not called, and no finish time is waited for.
    _currentStep.clear();
    ShowTutorial(next);
}

void TankTutorial::OnClick(const IPoint& point)
{
    if (_state != Idle && _skipAlpha == 1.0f && _skipButton && _skipButton->MouseUp(point))
        return;
    if (_state != Running)
        return;
    if (!Step(_currentStep).ClickCounts(point))
        return;
    // "DirtyTank" and "StartStore" do not end on a click: they wait for "StartDirtyTank2" and
    // "StartBuyFish", which AcceptMessage turns into Advance.
    if (_currentStep == "NoMoney")
        Send("EndTutorialBlick");
    else if (_currentStep == "NewPlayer")
        Send("BackUpPanel");
    else if (_currentStep == "DirtyTank" || _currentStep == "StartStore")
        return;
    Advance();
}

void TankTutorial::AcceptMessage(const Message& message)
{
    if (message.is("HideButtonSkip"))
    {
        _skipButtonShown = false;
    }
    else if (message.is("StartDirtyTank2") || message.is("StartBuyFish"))
    {
        Advance();
    }
    else if (message.is("FinishTutorial") && message.getData() == _currentStep)
    {
        if (!_currentStep.empty())
            FinishStep();
    }
    else if (message.is("RunSkipTutorial"))
    {
        SetPlayerBool("FirstStars", true);
        _skipButtonShown = false;
        GameInfo* game = GameInfo::Current();
        // Has to come before "TutorialSkiped" is set below: that flag is what stops a second skip
        // from adding another 30.
        if (game && !PlayerBool("TutorialSkiped") && !WasShown("NoMoney") && game->experienceTable.size() > 1)
            game->experienceTable[1].experience += 30;
        SetPlayerBool("TutorialSkiped", true);
        SetShown("FeedFish");
        if ((_state == WaitingForTurtle || _state == Running) && !_currentStep.empty())
        {
            if (_currentStep == "NoMoney")
                Send("EndTutorialBlick");
            else if (_currentStep == "NewPlayer")
                Send("BackUpPanel");
            // Copied, because FinishStep may clear the current id before the script gets it.
            const std::string left = _currentStep;
            FinishStep();
            GameWidgets::CallLuaFunctionStdString("OnSkipTutorial", left);
        }
    }
}

void TankTutorial::FinishStep()
{
    // The button outlasts "NewPlayer", so the steps after it can still be skipped. Other steps
    // take it away, and so does a call with no step current.
    if (_currentStep != "NewPlayer")
        _skipButtonShown = false;
    if (_currentStep.empty())
        return;
    // A finish time of 2 keeps the step current in Finishing for two seconds while Update counts
    // down; zero goes straight to idle.
    _stepTimer = Step(_currentStep).finishTutorialTime;
    if (_stepTimer > 0.0f)
    {
        _state = Finishing;
    }
    else
    {
        _state = Idle;
        _currentStep.clear();
    }
    _successorPending = false;
    GameWidgets::CallLuaFunctionStdString("FishFinishTutorial", _currentStep);
}

// Drops the step without a finish time and without the script call of FinishStep.
void TankTutorial::ClearStep()
{
    _state = Idle;
    _stepTimer = 0.0f;
    _currentStep.clear();
}

void TankTutorial::Update(float dt)
{
    if (_skipButton)
        _skipButton->Update(dt);
    // Fades at 2 per second, so in or out takes half a second. The clamp ends on exactly 1.0, the
    // value the mouse methods compare with before the button takes input.
    if (_skipButtonShown && _skipAlpha < 1.0f)
        _skipAlpha = std::min(1.0f, _skipAlpha + 2.0f * dt);
    else if (!_skipButtonShown && _skipAlpha > 0.0f)
        _skipAlpha = std::max(0.0f, _skipAlpha - 2.0f * dt);
    if (_state == Running)
    {
        _stepTimer += dt;
        if (Step(_currentStep).hasArrow)
            _arrowClock += dt;
    }
    else if (_state == Finishing)
    {
        _stepTimer -= dt;
        if (_stepTimer < 0.0f)
        {
            _state = Idle;
            _currentStep.clear();
        }
    }
}

bool TankTutorial::MouseDown(const IPoint& point)
{
    if (_skipAlpha == 1.0f && _skipButton && _skipButton->MouseDown(point))
        return true;
    // True lets the press pass: at any point when idle, nowhere while waiting or finishing, and in
    // a running step after its first second where the click counts.
    if (_state == Idle)
        return true;
    if (_state == Running)
        return _stepTimer > 1.0f && Step(_currentStep).ClickCounts(point);
    return false;
}

bool TankTutorial::MoveAllowed(const IPoint& point)
{
    if (_skipAlpha == 1.0f && _skipButton)
        _skipButton->MouseMove(point);
    switch (_state)
    {
    case Idle:
    case Finishing:
        return true;
    case WaitingForTurtle:
        return false;
    default:
        break;
    }
    // A query with a side effect: moving with the left button held ends this step.
    if (_stepTimer > 1.0f && _currentStep == "DirtyTank2" && Core::GetInputSystem().IsLeftButtonDown())
    {
        FinishStep();
        return true;
    }
    return Step(_currentStep).IsInside(point);
}

bool TankTutorial::AllowsClickAt(const IPoint& point)
{
    if (STORE_BUTTON.Contains(point) && _currentStep == "StartStore")
        return true;
    switch (_state)
    {
    case Running:
        return Step(_currentStep).ClickCounts(point);
    case WaitingForTurtle:
        return false;
    default:
        return true;
    }
}

bool TankTutorial::AllowsInput()
{
    return _state == Idle || Step(_currentStep).sendClick;
}

void TankTutorial::DrawArrow()
{
    if (_state == Running && Render::device && _arrowTexture)
    {
        const TutorialStep& step = Step(_currentStep);
        if (step.hasArrow)
        {
            const float t = _arrowClock;
            // One swing takes 4/3 s. k runs from 0.9 to 1.0 while the height factor 2 - k runs
            // from 1.1 to 1.0, so the arrow is tallest when it is shortest.
            const float wave = std::sin(1.5f * 3.1415927f * t);
            const float k = 0.95f + 0.05f * wave;
            Render::RenderDeviceInterface& device = *Render::device;
            device.PushMatrix();
            device.Translate(
                math::Vector3(static_cast<float>(step.arrowPos.x), static_cast<float>(step.arrowPos.y), 0.0f));
            device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), static_cast<float>(step.arrowAngle));
            device.Translate(math::Vector3(10.0f, 0.0f, 0.0f));
            device.Scale(step.arrowScale * k, step.arrowScale * (2.0f - k), step.arrowScale);
            // At scale 1 the tip swings from 10 units beyond arrowPos (wave -1) to 10 units short
            // of it (wave 1), along the arrow's own direction.
            device.Translate(math::Vector3(-10.0f * (1.0f + wave), 0.0f, 0.0f));
            const int width = _arrowTexture->GetNominalWidth(), height = _arrowTexture->GetNominalHeight();
            // Puts the middle of the picture's right edge on the origin, so the arrow turns and
            // scales about its tip.
            _arrowTexture->DrawIPoint(IPoint(-width, -(height / 2)));
            device.PopMatrix();
        }
    }
    if (_skipAlpha > 0.0f && _skipButton)
    {
        Render::BeginAlpha(_skipAlpha);
        _skipButton->Draw(IPoint(0, 0), 1.0f);
        Render::EndAlpha();
    }
}
