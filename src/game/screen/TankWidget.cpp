/*
 * Directs the tank screen: it holds the tank, the store and the panels, and decides which of them
 * get the mouse, the messages, the frame and the drawing. Panels belong to named regimes; a switch
 * makes the old regime's panels leave while the new regime waits on a timer that Update runs down.
 * Messages pass through AcceptMessage in fixed stages, and handlers often answer by sending
 * further messages. The tutorial is asked before the mouse goes further, and the open store takes
 * the mouse in place of the panels. Where handlers run, the panels are walked over a copy, because
 * the list may change under them.
 */
#include "game/screen/TankWidget.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "frame/Application.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/screen/ButtonPanels.h"
#include "game/screen/ChangePlayerPanel.h"
#include "game/screen/ChooseTankPanel.h"
#include "game/screen/CursorModePanels.h"
#include "game/screen/ExperienceProgressPanel.h"
#include "game/screen/FreeCoinButton.h"
#include "game/screen/PanelsFile.h"
#include "game/screen/PrequelPanel.h"
#include "game/screen/SceneTank.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/TankNamePanel.h"
#include "game/screen/TankTutorial.h"
#include "game/screen/ToolCursor.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/DecorationPanel.h"
#include "game/tankscene/Tank.h"
#include "game/widgets/Button.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/ScreenOverlays.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "platform/Deterministic.h"
#include "render/RenderDeviceInterface.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <algorithm>
#include <lua.hpp>

#include <ctime>
#include <sstream>

namespace
{
// Construct pairs these names by index with its leave times, and the first one starts active.
// CreatePanels hands the same names to the file reader as the known regimes.
const char* const REGIME_NAMES[] = {"MainMenu", "Tank", "Design", "Backgrounds", "WithoutPanels"};

// Store: the maker that the game's start-up installs.
TankWidget::StoreMaker& DefaultStoreMaker()
{
    // Built at the first call, so a maker can be installed however early in the start-up that
    // happens.
    static TankWidget::StoreMaker maker;
    return maker;
}

GameInfo* Info()
{
    return GameInfo::Current();
}

// Null when there is no game or no current player, so callers test it before use.
PlayerInfo* Player()
{
    GameInfo* info = Info();
    return info ? info->CurrentPlayerInfo() : nullptr;
}

int64_t Now()
{
    return Platform::WallClockNow();
}

IPoint MousePos()
{
    return Core::GetInputSystem().GetMousePos();
}

// Calls a global script function without arguments; a failing call is logged and play goes on.
void CallScript(const std::string& functionName)
{
    // Held over the call and the reading of its error text. The mutex is recursive, so a script
    // that leads back here on the same thread does not block itself.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
        return;
    // Remembered so that the last line can drop whatever the call left on the stack, an error text
    // included, on either path.
    const int top = lua_gettop(state);
    int status = LuaGetGlobalProtected(state, functionName.c_str());
    if (status == LUA_OK)
        status = lua_pcall(state, 0, 0, 0);
    if (status != LUA_OK)
    {
        WriteError(FailedLuaCallText(functionName, LuaErrorText(state, "lua runtime error")));
    }
    lua_settop(state, top);
}

// Adds the achievement's progress; a reached stage goes into the statistics log as label + stage.
void AddAchievementProgress(int id, int delta, const std::string& label)
{
    PlayerInfo* player = Player();
    if (!player)
        return;
    Achievement* achievement = player->GetAchievement(id);
    if (!achievement)
        return;
    // Zero means that the step reached no new stage, and then nothing is logged.
    const int stage = achievement->AddProgress(delta);
    if (stage == 0)
        return;
    // Entries are joined with a comma: after stage 1 of one achievement and stage 2 of another the
    // log may read "clicks on fishes_1, wake up fish_2".
    DataStore& statistics = PlayerStatistics::Global().values;
    std::string log = statistics.getString("Achievements", "");
    if (!log.empty())
        log += ", ";
    statistics.setString("Achievements", log + label + std::to_string(stage));
}

// Seconds of play not yet counted into "TotalGameTime"; one for the process.
float g_playingTimeAccumulator = 0.0f;
} // namespace

TankWidget::TankWidget(const std::string& widgetName, const TiXmlElement* element) : GUI::Widget(widgetName, element)
{
    // An empty maker makes Construct fall back to its own tank.
    Construct(TankMaker());
}

TankWidget::TankWidget(const std::string& widgetName, const TankMaker& makeTank) : GUI::Widget(widgetName)
{
    Construct(makeTank);
}

TankTutorialHooksPtr TankWidget::LoadTankTutorial()
{
    boost::shared_ptr<TankTutorial> tutorial(new TankTutorial());
    // Passing this widget makes Load create the skip button too.
    tutorial->Load(this);
    return tutorial;
}

// Store: installed once by the game's start-up.
void TankWidget::SetDefaultStoreMaker(StoreMaker maker)
{
    DefaultStoreMaker() = std::move(maker);
}

void TankWidget::Construct(const TankMaker& makeTank)
{
    // The maker may be empty or return null; both cases end in a SceneTank, so the code below can
    // use _tank without a test.
    if (makeTank)
        _tank = makeTank(*this);
    if (!_tank)
        _tank.reset(new SceneTank(this));
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    _cancelToBuyText = registry.GetTextPtr("CancelToBuy").get();
    // The mode is a global value that outlives this screen, so it is put back to the plain cursor
    // here.
    IGameInfo::Instance()->setGlobalString("CursorMode", "CursorPanel");
    _tutorialArrow = GameWidgets::GetTexture("TutorialArrowUp");
    _tutorialArrowHalfSize = FPoint(float(GameWidgets::TextureWidth(_tutorialArrow)) / 2.0f,
                                    float(GameWidgets::TextureHeight(_tutorialArrow)) / 2.0f);
    _xpTutorialText = registry.GetTextPtr("TankXpTextTutorial").get();
    if (_xpTutorialText)
    {
        const IPoint size = _xpTutorialText->GetSize();
        _xpTutorialTextSize = FPoint(float(size.x), float(size.y));
    }

    // In the order of REGIME_NAMES: how long the next regime waits once this one begins to leave.
    // After "MainMenu" that is 0.5 s, after "WithoutPanels" 0.01 s, about one frame.
    const float leaveTimes[] = {0.5f, 0.4f, 0.4f, 0.4f, 0.01f};
    for (int i = 0; i < 5; ++i)
    {
        Regime regime;
        regime.active = i == 0;
        regime.leaveTime = leaveTimes[i];
        _regimes[REGIME_NAMES[i]] = regime;
    }
    // Names the regime last asked for, which may still be on its way in; the active flags tell
    // what is showing.
    _widgetState = "MainMenu";
    if (GameInfo* info = Info())
    {
        info->tankRegimes.clear();
        info->tankRegimes.insert("MainMenu");
    }

    // Time away: the tanks age by the time since the game was last saved.
    if (PlayerInfo* player = Player())
    {
        const int64_t exitTime = player->GetExitTime();
        // Zero means no saved time; ageing from it would count the whole span since the clock's
        // own start.
        if (exitTime > 0)
        {
            const int64_t now = Now();
            WriteMessage("Time away: " + std::to_string(now - exitTime) + " s (now " + std::to_string(now) +
                         ", saved at " + std::to_string(exitTime) + ")");
            for (TankInfo& tank : player->tanks)
                tank.ApplyTimeAway(now - exitTime);
        }
    }

    // After the ageing above, so the tank is set up from records that are already up to date.
    _tank->InitializeTank(true);
    // Store: built once, before the panels that ask for it.
    if (DefaultStoreMaker())
        _store = DefaultStoreMaker()();
    CreatePanels();

    _ambience.Load("TankAmbience.txt");
    _ambience.LoadSounds();
    _ambience.Start();

    // The scale over the progress of the start zoom: 0.4 at first, full size from 0.6 to the end.
    // Update moves the progress by 1.3 per second, so full size comes after about 0.46 s and the
    // end after about 0.77 s.
    _startZoomCurve.AddKey(0.0f, 0.4f);
    _startZoomCurve.AddKey(0.6f, 1.0f);
    _startZoomCurve.AddKey(1.0f, 1.0f);
    _startZoomCurve.CalculateGradient(false);
}

TankWidget::~TankWidget()
{
    // The other tanks' fish age by the time this screen lived; their pollution does not grow.
    if (PlayerInfo* player = Player())
    {
        TankInfo* current = player->GetCurrentTankInfo();
        // A record that was never stamped (0) would age the other tanks by the whole epoch.
        if (current && current->timeStamp > 0 && current->timeStamp <= Now())
        {
            // Cannot be negative: the test above refuses a stamp that lies in the future, as after
            // the clock was set back. The current tank is passed over below.
            const int seconds = static_cast<int>(Now() - current->timeStamp);
            for (size_t i = 0; i < player->tanks.size(); ++i)
                if (static_cast<int>(i) != current->index)
                    player->tanks[i].AdvanceTime(seconds, false);
        }
    }
    // The panels were made last and go first, while the tank and the store still exist.
    _panels.clear();
    _namedPanels.clear();
    _tank.reset();
    _store.reset();
}

void TankWidget::CreatePanels()
{
    std::set<std::string> known(std::begin(REGIME_NAMES), std::end(REGIME_NAMES));
    const std::string fileName = IGameInfo::Instance()->getGlobalString("PanelsFilename", "ISpyPanels.xml");
    const std::vector<PanelsFile::Entry> entries = PanelsFile::Read(fileName, known, this);
    for (const PanelsFile::Entry& entry : entries)
    {
        // The kind is the key for GetNamedPanel, and a later entry of the same kind replaces the
        // earlier one there. Just the listed entries join _panels, the list that drawing, updates,
        // input and messages walk.
        _namedPanels[entry.kind] = entry.panel;
        if (entry.listed)
            _panels.push_back(entry.panel);
    }
    WriteMessage("Tank screen: " + std::to_string(entries.size()) + " panels from " + fileName);
}

PanelPtr TankWidget::GetNamedPanel(const std::string& kind) const
{
    auto found = _namedPanels.find(kind);
    return found == _namedPanels.end() ? PanelPtr() : found->second;
}

int TankWidget::GetCounterAppearanceState(const std::string& panel) const
{
    // Any name other than "ExperienceProgressPanel" means the money counter. A missing panel
    // answers 0.
    const PanelPtr counter = GetNamedPanel(panel == "ExperienceProgressPanel" ? "experienceProgress" : "money");
    return counter ? counter->GetAppearanceState() : 0;
}

FPoint TankWidget::GetExperiencePanelShift() const
{
    // The cast of a null pointer gives null, so a missing panel and one of another type both end
    // in the default shift.
    const auto* bar = dynamic_cast<const ExperienceProgressPanel*>(GetNamedPanel("experienceProgress").get());
    return bar ? bar->GetShift() : FPoint();
}

bool TankWidget::ComparePanelOrder(const PanelPtr& a, const PanelPtr& b)
{
    // Lower priorities come first, so higher ones are drawn later and lie on top.
    return a->GetDrawPriority() < b->GetDrawPriority();
}

bool TankWidget::IsActive(const std::string& regime) const
{
    auto found = _regimes.find(regime);
    return found != _regimes.end() && found->second.active;
}

bool TankWidget::IsActiveOrPending(const std::string& regime) const
{
    // A positive timer means that the regime is still waiting to come in; ActivateRegimes sets it
    // to -1 when it shows.
    auto found = _regimes.find(regime);
    return found != _regimes.end() && (found->second.active || found->second.activationTimer > 0.0f);
}

std::string TankWidget::CurrentRegime(int* count) const
{
    std::string current;
    int n = 0;
    // During a switch two regimes count, the leaving and the coming one, and the name returned is
    // the last one met. A caller that has to tell them apart asks for the count.
    for (const auto& regime : _regimes)
        if (regime.second.active || regime.second.activationTimer > 0.0f)
        {
            current = regime.first;
            ++n;
        }
    if (count)
        *count = n;
    return current;
}

bool TankWidget::IsPanelActive(const PanelPtr& panel) const
{
    // One active regime is enough, so a panel that belongs to both the leaving and the coming
    // regime goes on without a break.
    for (const auto& regime : _regimes)
        if (regime.second.active && panel->GetModes().count(regime.first))
            return true;
    return false;
}

bool TankWidget::TutorialShown(const std::string& step) const
{
    GameInfo* info = Info();
    return info && info->TutorialWasShow(step);
}

void TankWidget::SetTutorialShown(const std::string& step)
{
    if (GameInfo* info = Info())
        info->TutorialSetShow(step, true);
}

int TankWidget::CurrentFishCount() const
{
    PlayerInfo* player = Player();
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    return tank ? tank->fishCount : 0;
}

bool TankWidget::IsTopLayerTank() const
{
    return Core::GetScreenImpl().getMainLayerName() == "TankLayer";
}

void TankWidget::Post(const Message& message)
{
    Core::GetMessageManager().putMessage(message);
}

void TankWidget::OpenPopup(const std::string& popup)
{
    // The result comes back to AcceptMessage as a "Close" message with the popup's name as its
    // data, for example "NewPlayerNamePopup".
    Message request("PopupGroupLayer", "Init");
    request.getVariables().setString("name", popup);
    request.getVariables().setString("callingLayerName", "TankLayer");
    request.getVariables().setString("callingWidgetName", "TankWidget");
    Post(request);
}

// Regimes.

void TankWidget::SwitchRegime(const std::string& data)
{
    // Starts the change and leaves its end to Update: the old regime's panels are told to go and
    // the new regime gets a timer. From "MainMenu" to "Tank" that is 0.5 s; then ActivateRegimes
    // shows the tank's panels, and RetireRegimes drops "MainMenu" once its own panels are gone.
    std::string target = data;
    // Hiding at the player's own wish. The flag makes InputDetected ignore plain mouse moves, so
    // the panels do not return at once.
    if (target == "Eye")
    {
        target = "WithoutPanels";
        _userHidden = true;
    }
    if (!_regimes.count(target))
    {
        LogWarning("TankWidget: no regime \"" + target + "\"");
        return;
    }
    if (target != "WithoutPanels")
        _idleHidden = false;
    // Sent before the early returns, so it reaches the tank even when the main menu is already the
    // current regime.
    if (target == "MainMenu")
        _tank->AcceptMessage(Message("HideButtonSkip"));
    if (_returnRegime.empty())
        _returnRegime = "Tank";
    // Without this a repeated request would restart the timer of a regime that is already showing
    // or coming in.
    if (IsActiveOrPending(target))
        return;
    int count = 0;
    const std::string current = CurrentRegime(&count);
    // Two regimes mean that a switch is still under way; the new request is dropped, not kept for
    // later.
    if (count > 1)
        return;
    if (count == 1)
    {
        // RetireRegimes passes over "WithoutPanels", so it has to be turned off by hand here.
        if (current == "WithoutPanels")
            _regimes[current].active = false;
        if (target == "WithoutPanels")
            Send("ActivateCursorMode");
        // Panels that belong to both regimes are not told to leave and stay where they are.
        for (const PanelPtr& panel : PanelsCopy())
            if (panel->GetModes().count(current) && !panel->GetModes().count(target))
                panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
        // A regime still on its way in (the panels hid for idling in the frame the tank was asked
        // back) never comes: else its panels would show under the new regime.
        if (!_regimes[current].active)
            _regimes[current].activationTimer = -1.0f;
        _regimes[target].activationTimer = _regimes[current].leaveTime;
    }
    else
    {
        // Nothing is shown (a regime without panels of its own has retired): the target comes
        // on the next update, else no regime would ever be active again.
        _regimes[target].activationTimer = 0.01f;
    }
    // Set while the new regime is still waiting: Draw and ListControls go by it from now on.
    _widgetState = target;
    if (target == "Tank")
    {
        CallScript("CheckForRunBackupTutorial");
    }
    else if (target == "MainMenu")
    {
        // A step still in progress does not carry over into the main menu.
        if (_tank->IsTutorialActive() && !_tank->GetTutorialStep().empty())
            _tank->FinishTutorialStep();
        if (IGameInfo::Instance()->getGlobalBool("need_vorsk", true) && !TutorialShown("MoreQuorvel"))
            Send("ShowTutorial", "MoreQuorvel");
    }
}

void TankWidget::ActivateRegimes(float dt)
{
    for (auto& regime : _regimes)
    {
        Regime& r = regime.second;
        if (!(r.activationTimer > 0.0f))
            continue;
        r.activationTimer -= dt;
        // With 0.5 s to wait and frames of 0.2 s the third update shows the regime (0.3, 0.1, then
        // -0.1). "WithoutPanels" does not wait for the leaving panels and comes at the first
        // update.
        if (r.activationTimer <= 0.0f || regime.first == "WithoutPanels")
        {
            r.activationTimer = -1.0f;
            r.active = true;
            WriteMessage("Tank screen: regime " + regime.first + " shows");
            // Ends up as the longest appearance among the regime's panels, so the regime counts as
            // settled when the slowest one is in.
            r.settleTimer = 0.0f;
            for (const PanelPtr& panel : PanelsCopy())
                if (panel->GetModes().count(regime.first))
                {
                    panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
                    r.settleTimer = std::max(r.settleTimer, panel->GetAppearanceLength());
                }
        }
    }
}

void TankWidget::CountDownRegimeSettling(float dt)
{
    for (auto& regime : _regimes)
    {
        Regime& r = regime.second;
        // Counting goes on until the value is below zero, which is what IsRegimeSettled asks for;
        // a regime whose panels need no time settles with the first countdown.
        if (r.active && r.settleTimer >= 0.0f)
            r.settleTimer -= dt;
    }
}

bool TankWidget::IsRegimeSettled(const std::string& regime) const
{
    const auto found = _regimes.find(regime);
    return found != _regimes.end() && found->second.active && found->second.activationTimer < 0.0f &&
           found->second.settleTimer < 0.0f;
}

void TankWidget::RetireRegimes()
{
    // A regime stays active while one of its own panels has yet to finish leaving. Panels shared
    // with another regime that shows or is coming in do not count, because SwitchRegime did not
    // send them away. A regime with no other panels is dropped at once.
    for (auto& regime : _regimes)
    {
        if (!regime.second.active)
            continue;
        bool stays = false;
        for (const PanelPtr& panel : PanelsCopy())
        {
            if (!panel->GetModes().count(regime.first))
                continue;
            bool own = true;
            for (const auto& other : _regimes)
                if (other.first != regime.first && panel->GetModes().count(other.first) &&
                    (other.second.active || other.second.activationTimer > 0.0f))
                    own = false;
            if (own && !panel->IsDisappearanceFinished())
            {
                stays = true;
                break;
            }
        }
        if (stays || regime.first == "WithoutPanels")
            continue;
        // The design panel lets go of its resources when it has left the screen, not when it
        // starts to leave.
        if (regime.first == "Design")
            if (PanelPtr design = GetNamedPanel("Design"))
                design->AcceptMessage(Message("ReleaseResources"));
        regime.second.active = false;
    }
}

void TankWidget::HidePanelsAtOnce()
{
    Send("ActivateCursorMode");
    const std::string current = CurrentRegime();
    // "Set_DISAPPEARED" in place of SwitchRegime's "Set_STATE_DISAPPEARANCE": these panels do not
    // play their way out. Panels that also belong to "WithoutPanels" stay.
    for (const PanelPtr& panel : PanelsCopy())
        if (panel->GetModes().count(current) && !panel->GetModes().count("WithoutPanels"))
            panel->AcceptMessage(Message("Set_DISAPPEARED"));
    _regimes["WithoutPanels"].activationTimer = 0.0f;
    _widgetState = "WithoutPanels";
    _returnRegime = "Tank";
    _idleTimer = 0.0f;
}

void TankWidget::HideAfterIdling(float dt)
{
    if (IsActive("WithoutPanels"))
        return;
    _idleTimer += dt;
    if (!(_idleTimer > _idleLimit))
        return;
    // An open store, another layer on top or a tutorial step starts the wait over, so the panels
    // do not vanish the moment it ends.
    if (_storeOpen || !IsTopLayerTank() || _tank->IsTutorialActive())
    {
        _idleTimer = 0.0f;
        return;
    }
    // If this stays empty, nothing is hidden. That is so in "MainMenu", and in "Backgrounds" and
    // "Design" until the step that shows how to leave them has been seen.
    _returnRegime.clear();
    _cursorModeToRestore.clear();
    if (_widgetState == "Tank")
    {
        _returnRegime = "Tank";
        // Saved before the switch, because going to "WithoutPanels" sends "ActivateCursorMode".
        // InputDetected gives the tool back.
        _cursorModeToRestore = IGameInfo::Instance()->getGlobalString("CursorMode", "CursorPanel");
    }
    else if (_widgetState == "Backgrounds")
    {
        if (TutorialShown("ExitBackgrounds"))
            _returnRegime = "Backgrounds";
    }
    else if (_widgetState == "Design")
    {
        if (TutorialShown("ExitInventar"))
            _returnRegime = "Design";
    }
    if (!_returnRegime.empty())
    {
        WriteMessage("Tank screen: the panels hide after idling");
        Send("SetWidgetState", "WithoutPanels");
        _idleHidden = true;
        _idleTimer = 0.0f;
    }
}

void TankWidget::InputDetected(const std::string& data)
{
    // A negative timer is a pause granted by NotHidePanels, and input does not cut it short.
    if (_idleTimer > 0.0f)
        _idleTimer = 0.0f;
    // Panels the player hid stay hidden under mere moves; a press, a release or a wheel step goes
    // on to the checks below.
    if (data == "move" && _userHidden)
        return;
    if (!_idleHidden && !_userHidden)
        return;
    // From the play button until FinishedGame the panels are to stay away, whatever the player
    // does.
    if (_iSpyStartPending || _iSpyRunning)
        return;
    if (!IsActive("WithoutPanels") || IsActive(_returnRegime))
        return;
    if (_tank->GetTutorialStep() == "NewPlayer")
        return;
    _userHidden = false;
    Send("SetWidgetState", _returnRegime);
    if (!_cursorModeToRestore.empty())
    {
        // A saved "FoodPanel" sends "FoodPanelRestore". The saved name is cleared first, so the
        // next input does not send it again.
        const std::string restore = _cursorModeToRestore + "Restore";
        _cursorModeToRestore.clear();
        Send(restore);
    }
}

void TankWidget::NotHidePanels(const Message& message)
{
    const VariableSet& variables = message.getVariables();
    const int pause = variables.findName("pause") ? variables.getInt("pause") : 0;
    // With a limit of 60 s and a pause of 100 s the timer starts at -40, and the panels hide 100 s
    // from now. A pause within the limit just starts the normal wait over.
    _idleTimer = pause > _idleLimit ? _idleLimit - static_cast<float>(pause) : 0.0f;
    if (_iSpyStartPending || _iSpyRunning)
        return;
    if (IsActive("WithoutPanels") && !IsActive(_returnRegime) && _tank->GetTutorialStep() != "NewPlayer")
        Send("SetWidgetState", _returnRegime);
}

int TankWidget::UpdateHoverCursor(const IPoint& point)
{
    int hover = 0;
    // Where the tutorial forbids the mouse the panels are asked about (-1, -1), as if the pointer
    // were away; the tank below still gets the real point.
    const IPoint seen = _tank->TutorialAllowsMouse(point) ? point : IPoint(-1, -1);
    for (const PanelPtr& panel : PanelsCopy())
        if (IsPanelActive(panel))
            hover = std::max(hover, panel->GetHoverState(seen));
    if (IsActive("Tank") || IsActive("Design"))
        hover = std::max(hover, _tank->GetHoverState(point));
    // The highest answer wins: one 2 gives the pressed cursor even if others say 1, and 0 leaves
    // the cursor as it is.
    if (hover == 1)
        GameWidgets::SetCursorActive();
    else if (hover == 2)
        GameWidgets::SetCursorPressed();
    return hover;
}

Message TankWidget::QueryState(const Message& query)
{
    if (query.is("GetWidgetState"))
        return Message("GetWidgetState", _widgetState);
    if (query.is("StoreOpened"))
        return Message("StoreOpened", _storeOpen ? 1 : 0);
    if (query.is("PanelsSeePoint"))
    {
        IPoint point(-1, -1);
        // The data holds the two coordinates with a space between them, as in "120 45". Empty data
        // leaves the point at (-1, -1).
        std::istringstream(query.getData()) >> point.x >> point.y;
        return Message("PanelsSeePoint", PanelsSeePoint(point) ? 1 : 0);
    }
    if (query.is("IsSpongeCursor"))
        return Message(_cursorMode == "SpongePanel" ? "true" : "false");
    return GUI::Widget::QueryState(query);
}

// Input.

bool TankWidget::PanelsSeePoint(const IPoint& point) const
{
    return !_storeOpen && _tank->TutorialAllowsInput() && _tank->TutorialAllowsClick(point);
}

// Offers a press in a fixed order: tutorial, achievement board, store, the tank regime's panels,
// the tank, then the panels of other active regimes. True means that it was taken, or that the
// tutorial is holding the input back.
bool TankWidget::MouseDown(const IPoint& point)
{
    IPoint at = point;
    _pressInTank = false;
    // MouseUpState compares with this to tell a decoration picked up by this press from one that
    // was in hand before.
    _carriedAtPress = BeautyMover::GetDraggedDecorationId();
    const bool allowed = _tank->TutorialAllowsClick(point);
    const bool tutorial = _tank->IsTutorialActive();
    if (tutorial)
        _tank->MouseDown(point);
    if (!_tank->TutorialAllowsInput())
        return true;
    // A press on an achievement board sends it away; the store sees the press all the same.
    ScreenOverlays* overlays = ScreenOverlays::Get();
    const bool onBoard = overlays && overlays->AchievementMouseDown(point);
    if (_storeOpen)
    {
        if (allowed && _store)
            _store->MouseDown(point);
        // False even if the store has used the press: nothing under the open store gets to see it.
        return false;
    }
    Send("InputDetected");
    IPoint hidden(-1, -1);
    const bool tankActive = IsActive("Tank");
    if (onBoard && !tankActive)
        return true;
    const std::vector<PanelPtr> panels = PanelsCopy();
    if (tankActive)
    {
        // A board over the tank covers the point: the press goes to the panels, never to the tank.
        // A tool's own panel does not cover the water it works on; the plain cursor's button is a
        // button like the others.
        bool covered = onBoard;
        for (const PanelPtr& panel : panels)
            if (panel->GetModes().count("Tank") && (panel->GetName() != _cursorMode || _cursorMode == "CursorPanel") &&
                panel->HitTest(point))
                covered = true;
        const bool rightDown = Core::GetInputSystem().IsRightButtonDown();
        const bool plain = _cursorMode == "CursorPanel";
        bool taken = false;
        for (const PanelPtr& panel : panels)
        {
            if (!panel->GetModes().count("Tank"))
                continue;
            // With the plain cursor each panel of the tank regime gets the press. With a tool in
            // hand the tool's own panel gets it over open water, and the other panels get it where
            // one of them covers the point. A right press reaches them all.
            bool gets = plain;
            if (!plain)
            {
                if (panel->GetName() == _cursorMode)
                    gets = !covered || rightDown;
                else
                    gets = covered || rightDown;
            }
            if (!gets)
                continue;
            if (allowed)
            {
                // Copied anew for each panel, since MouseDown takes the point by reference and may
                // change it. The loop does not stop at a taker, so the remaining panels hear of
                // the press too.
                at = point;
                if (panel->MouseDown(at))
                    taken = true;
            }
            else
            {
                // The tutorial forbids this click: the panels get a press at (-1, -1), and their
                // answer is not used.
                panel->MouseDown(hidden);
                hidden = IPoint(-1, -1);
            }
        }
        if (taken)
            return true;
        // With another tool in hand the tank gets no press from here; that tool's own panel had it
        // above.
        if (!covered &&
            (_cursorMode == "CursorPanel" || _cursorMode == "LandingNetPanel" || _cursorMode == "MoveDecorationPanel"))
        {
            _pressInTank = true;
            _tank->MouseDown(point);
        }
    }
    else if (IsActive("Design") && !tutorial)
    {
        PanelPtr design = GetNamedPanel("Design");
        // A press on the design panel itself is not one on the tank behind it.
        if (!design || !design->HitTest(point))
        {
            _pressInTank = true;
            _tank->MouseDown(point);
        }
    }
    for (const PanelPtr& panel : panels)
    {
        // The tank regime's panels had their turn above. Here, unlike there, the first taker ends
        // the round.
        if (!IsPanelActive(panel) || (tankActive && panel->GetModes().count("Tank")))
            continue;
        if (allowed)
        {
            at = point;
            if (panel->MouseDown(at))
                return true;
        }
        else
        {
            panel->MouseDown(hidden);
            hidden = IPoint(-1, -1);
        }
    }
    return false;
}

namespace
{
// Whether a press on the tank screen reaches the tank now (Tank::MouseDown): the tank regime
// showing with the store closed, no tutorial taking the presses, the plain cursor, the landing net
// or the decoration mover in hand.
bool PressesReachTank(TankWidget& screen)
{
    const std::string& cursor = screen.GetCursorMode();
    return screen.GetWidgetState() == "Tank" && !screen.IsStoreOpened() && !screen.GetTank().IsTutorialActive() &&
           screen.GetTank().TutorialAllowsInput() &&
           (cursor == "CursorPanel" || cursor == "LandingNetPanel" || cursor == "MoveDecorationPanel");
}

// Whether a panel of the tank regime lies over the tank's point, which keeps the press from the
// tank (a tool's own panel does not cover the water it works on). One whose hit test asks where the
// pointer is now (the money panel) is asked at the press, where the pointer then stands: not here.
bool CoveredOnTank(TankWidget& screen, const IPoint& point)
{
    const std::string& cursor = screen.GetCursorMode();
    for (const PanelPtr& panel : screen.GetPanels())
        if (panel && panel->GetModes().count("Tank") && (panel->GetName() != cursor || cursor == "CursorPanel") &&
            GameWidgets::TestsThePoint(*panel) && panel->HitTest(point))
            return true;
    return false;
}
} // namespace

void TankWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    using GameWidgets::Listed;
    using GameWidgets::ListedButton;
    // The hit functions made below hold plain pointers to panels and buttons, so they can be
    // called as long as those live; a rebuild of the panels, as in DeveloperKey, makes an older
    // list useless.
    if (_store)
        _store->ListControls(controls);
    // Goes by the regime asked for and not by the active flags, so panels of a regime on its way
    // in are listed already and those of the leaving one no longer.
    auto regime = [this](Panel& panel) { return panel.GetModes().count(_widgetState) > 0; };
    // The tank chooser and the welcome line.
    for (const PanelPtr& held : _panels)
    {
        if (!held || !regime(*held))
            continue;
        auto* chooser = dynamic_cast<ChooseTankPanel*>(held.get());
        if (auto* tankName = dynamic_cast<TankNamePanel*>(held.get()))
        {
            // The name panel keeps a chooser of its own, which the cast above cannot find; it may
            // be null.
            chooser = tankName->GetChooser();
            if (UsualButton* myTanks = tankName->GetMyTanksButton().get())
                controls.push_back(ListedButton(*myTanks, FPoint(), !myTanks->IsInactive()));
        }
        if (!chooser || !chooser->GetList())
            continue;
        if (UsualButton* hide = chooser->GetHideButton().get())
            controls.push_back(Listed(
                {hide->GetName()},
                [chooser, hide](const IPoint& point) { return chooser->HitTest(point) && hide->HitTest(point); },
                GameWidgets::RoundPoint(hide->GetPosition()), FPoint(), true));
        // The list's clipping rectangle is relative to the chooser: at x 10 in a chooser at x 300
        // it starts at 310 on the screen. Rows scrolled out of it take no press, whatever their
        // button's own test says.
        IRect clip = chooser->GetList()->GetClippingRect();
        clip.x += chooser->GetPosition().x;
        clip.y += chooser->GetPosition().y;
        for (size_t row = 0; row < chooser->GetSlots().size(); ++row)
        {
            UsualButton* button = chooser->GetSlots()[row].button.get();
            if (!button)
                continue;
            // Listed under the row number as well, so that rows whose buttons share a name can be
            // told apart.
            controls.push_back(Listed(
                {"row" + std::to_string(row), button->GetName()},
                [chooser, button, clip](const IPoint& point)
                { return chooser->HitTest(point) && clip.Contains(point) && button->HitTest(point); },
                GameWidgets::RoundPoint(button->GetPosition()), FPoint(), true));
        }
    }
    for (const PanelPtr& held : _panels)
        if (auto* line = held && regime(*held) ? dynamic_cast<ChangePlayerPanel*>(held.get()) : nullptr)
        {
            const IRect& rect = line->GetClickRect();
            const int state = line->GetAppearanceState();
            controls.push_back(Listed(
                {line->GetName(), "changePlayer"}, [line](const IPoint& point) { return line->OnTexts(point); },
                IPoint(rect.x + rect.width / 2, rect.y + rect.height / 2), FPoint(),
                state != Panel::STATE_DISAPPEARANCE && state != Panel::STATE_BACKWARDS));
        }
    // Over the tank's water.
    const bool reaches = PressesReachTank(*this);
    // Adds to a hit test that no panel of the tank regime may lie over the point. This is asked
    // when the test is called, since the cursor mode and the panels may have changed by then.
    auto onTank = [this](std::function<bool(const IPoint&)> hit) {
        return [this, hit = std::move(hit)](const IPoint& point) { return hit(point) && !CoveredOnTank(*this, point); };
    };
    // Taking no press while no decoration panel is open.
    DecorationPanel* decoration = DecorationPanel::GetOpenPanel();
    const std::pair<const char*, UsualButton*> buttons[] = {
        {"plusButton", decoration ? decoration->GetPlusButton() : nullptr},
        {"minusButton", decoration ? decoration->GetMinusButton() : nullptr},
        {"rotateButton", decoration ? decoration->GetRotateButton() : nullptr},
        {"sellButton", decoration ? decoration->GetSellButton() : nullptr}};
    // PressesReachTank also holds for the landing net, with which these buttons take no press,
    // hence the extra test.
    const bool open = decoration && reaches && _cursorMode != "LandingNetPanel" &&
                      decoration->GetAppearanceState() == Panel::STATE_SHOWN;
    for (const auto& [buttonName, button] : buttons)
    {
        if (!button)
        {
            // The name stays in the list even though there is no button to press.
            controls.push_back(GameWidgets::Absent({buttonName}));
            continue;
        }
        // Where the screen's origin lies for the panel; subtracting it turns a place in the panel
        // into one on the screen. If it is (-200, -100), a button at (30, 40) is pressed at (230,
        // 140).
        const IPoint toPanel = decoration->Local(IPoint());
        const IPoint at = GameWidgets::RoundPoint(button->GetPosition());
        controls.push_back(
            Listed({buttonName, button->GetName()},
                   onTank([decoration, button = button](const IPoint& point)
                          { return !decoration->Hidden() && button->HitTest(decoration->Local(point)); }),
                   IPoint(at.x - toPanel.x, at.y - toPanel.y), context.origin, open && !button->IsInactive()));
    }
    GameInfo* game = GameInfo::Current();
    // The two developer buttons are listed in any case, but take a press just while editing;
    // saving also needs a selected decoration that has changed.
    const bool editing = reaches && Tank::IsDeveloperEditOn() && game && game->getGlobalBool("devMode", false);
    const Tank* tank = Tank::GetCurrentTank();
    controls.push_back(Listed({"SaveSelectedDecoration"}, onTank(&Tank::OnDeveloperSaveButton), IPoint(10, 300),
                              context.origin, editing && tank && tank->IsSelectedDecorationChanged()));
    controls.push_back(
        Listed({"ResetDecoration"}, onTank(&Tank::OnDeveloperResetButton), IPoint(10, 500), context.origin, editing));
    // The panels' own, let through where the tank's tutorial step allows a click.
    const bool input = context.mainLayer && !context.popupShown;
    // Marks where the panels' own controls begin. The loop below narrows those and leaves the
    // entries before them alone.
    const size_t first = controls.size();
    for (const PanelPtr& held : _panels)
    {
        if (!held)
            continue;
        const int state = held->GetAppearanceState();
        held->ListControls(input && !_storeOpen && regime(*held) && state != Panel::STATE_DISAPPEARANCE &&
                               state != Panel::STATE_BACKWARDS,
                           controls);
    }
    ScreenTank* screen = _tank.get();
    const bool tutorialAllows = screen->TutorialAllowsInput();
    for (size_t index = first; index < controls.size(); ++index)
    {
        GUI::ListedControl& control = controls[index];
        control.takesPress = control.takesPress && tutorialAllows;
        // The old test is moved into the new function before the result is assigned, so it is not
        // lost. The tutorial is asked at each call and not once now.
        control.hit = [screen, hit = std::move(control.hit)](const IPoint& point)
        { return screen->TutorialAllowsClick(point) && hit(point); };
    }
    // The board offers no press while the tutorial holds the input.
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        overlays->ListAchievementBoard(context.origin, tutorialAllows && context.layerTakesInput, controls);
    // The plain buttons of the regime's panels, then the panels.
    for (const PanelPtr& held : _panels)
    {
        if (!held || !regime(*held))
            continue;
        Panel* panel = held.get();
        // Four kinds of panel have a plain button to offer. A prequel panel that holds no buttons
        // is not asked for its shown one.
        Button* button = nullptr;
        if (auto* buttonPanel = dynamic_cast<ButtonPanel*>(panel))
            button = buttonPanel->GetButton().get();
        else if (auto* tool = dynamic_cast<IconToolPanel*>(panel))
            button = tool->GetButton().get();
        else if (auto* cursor = dynamic_cast<CursorPanel*>(panel))
            button = cursor->GetButton().get();
        else if (auto* prequel = dynamic_cast<PrequelPanel*>(panel))
            button = prequel->GetButtonCount() ? prequel->GetShown().get() : nullptr;
        if (button)
            controls.push_back(GameWidgets::HeldButton(*button, false));
    }
    for (const PanelPtr& held : _panels)
        if (held && regime(*held))
            controls.push_back(GameWidgets::HeldPanel(*held));
}

void TankWidget::MouseDoubleClick(const IPoint& point)
{
    if (!_tank->TutorialAllowsInput())
        return;
    if (_storeOpen)
    {
        if (_store)
            _store->MouseDoubleClick(_tank->TutorialAllowsClick(point) ? point : IPoint(-1, -1));
        return;
    }
    Send("InputDetected");
    // Notes a press with the input system on behalf of the double click. The flag makes Update
    // follow it with OnLeftButtonUp as soon as the button no longer reads as down.
    Core::GetInputSystem().OnLeftButtonDown();
    _syntheticPress = true;
}

void TankWidget::MouseUp(const IPoint& point)
{
    MouseUpState(point);
}

int TankWidget::MouseUpState(const IPoint& point)
{
    const int carried = BeautyMover::GetDraggedDecorationId();
    // The release is the tank's if the press was, or if a decoration was picked up since. With
    // nothing in hand at the press (-1) and decoration 17 now, the tank gets the release, even
    // though the press went to a panel.
    const bool inTank = _pressInTank || (carried != -1 && carried != _carriedAtPress);
    _pressInTank = false;
    const bool allowed = _tank->TutorialAllowsClick(point);
    const bool tutorial = _tank->IsTutorialActive();
    // Told before the input test below, so a release reaches the tank even in a step that holds
    // the input back.
    if (tutorial)
        _tank->MouseUp(point);
    if (!_tank->TutorialAllowsInput())
        return 0;
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        overlays->AchievementMouseUp(point);
    const IPoint seen = allowed ? point : IPoint(-1, -1);
    if (_storeOpen)
        return _store ? _store->MouseUp(seen) : 0;
    Send("InputDetected");
    // The release of a press that a button took is the button's: a decoration in hand is not put
    // down under it.
    if ((IsActive("Tank") || IsActive("Design")) && !tutorial && inTank)
        _tank->MouseUp(point);
    // Each active panel gets the release, with no early end, so a button pressed earlier can let
    // go wherever the pointer is now.
    for (const PanelPtr& panel : PanelsCopy())
        if (IsPanelActive(panel))
            panel->MouseUp(seen);
    return UpdateHoverCursor(point);
}

void TankWidget::MouseMove(const IPoint& point)
{
    MouseMoveState(point);
}

int TankWidget::MouseMoveState(const IPoint& point)
{
    // Both coordinates below zero mean that the pointer has left. The message goes out once and
    // then waits for it to come back; a single negative coordinate still counts as inside.
    if (point.x < 0 && point.y < 0)
    {
        if (!_mouseOut)
        {
            _mouseOut = true;
            Send("OnMoveOutDetected");
        }
    }
    else if (point.x >= 0 || point.y >= 0)
    {
        _mouseOut = false;
    }
    const bool allowed = _tank->TutorialAllowsClick(point);
    const bool tutorial = _tank->IsTutorialActive();
    if (tutorial)
        _tank->MouseMove(point);
    if (!_tank->TutorialAllowsInput())
        return 0;
    if (_storeOpen)
        return _store ? _store->MouseMove(allowed ? point : IPoint(-1, -1)) : 0;
    // "TankMouseMove" repeats the position of a resting pointer. That must not count as input, or
    // it would bring back panels hidden for idling.
    if (point.x != _lastMousePoint.x || point.y != _lastMousePoint.y)
        Send("InputDetected", "move");
    // With the decoration mover the tank follows the pointer even through a tutorial step and
    // whatever the regime.
    if ((!tutorial && (IsActive("Tank") || IsActive("Design") || IsActive("Backgrounds"))) ||
        IGameInfo::Instance()->getGlobalString("CursorMode", "") == "MoveDecorationPanel")
        _tank->MouseMove(point);
    for (const PanelPtr& panel : PanelsCopy())
    {
        if (allowed)
        {
            if (IsPanelActive(panel))
                panel->MouseMove(point);
        }
        else
        {
            // Inactive panels are told as well that the pointer is away, so no button keeps its
            // hover where the tutorial forbids a click.
            panel->MouseMove(IPoint(-1, -1));
        }
    }
    _lastMousePoint = point;
    return UpdateHoverCursor(point);
}

void TankWidget::MouseWheel(int steps)
{
    if (_storeOpen)
    {
        if (!_tank->IsTutorialActive() && _store)
            _store->MouseWheel(steps);
        return;
    }
    if (GameInfo* info = Info())
        info->StepTimeSpeed(steps);
    Send("InputDetected");
    if (IGameInfo::Instance()->getGlobalBool("devMode", false))
    {
        // With 'L' held each step moves the frame-rate cap by 5.
        Core::Application* application = Core::GetApplicationFrame();
        // Held between 10 and 1000: from 60 three steps up give 75, and steps down end at 10.
        if (application && Core::GetInputSystem().GetKeyState('L'))
            application->SetMaxFps(std::max(10, std::min(1000, application->GetMaxFps() + 5 * steps)));
        if (GameInfo* info = Info())
            info->threeD.StepCamera(steps);
    }
    bool overPanel = false;
    const IPoint mouse = MousePos();
    for (const PanelPtr& panel : PanelsCopy())
        if (IsPanelActive(panel))
        {
            panel->MouseWheel(steps);
            if (panel->HitTest(mouse))
                overPanel = true;
        }
    // The tank receives the wheel as a key press with the step count as its code. A panel under
    // the pointer keeps it from the tank.
    if (!overPanel && (IsActive("Tank") || IsActive("Design")))
        _tank->KeyPress(steps);
}

// Update.

void TankWidget::UpdateStatistics(float dt)
{
    g_playingTimeAccumulator += dt;
    // The remainder is carried over: at 1.02 s one second is counted and 0.02 s stays. A frame of
    // 3 s is counted one second at a time over the updates that follow.
    if (g_playingTimeAccumulator >= 1.0f)
    {
        if (GameInfo* info = Info())
            info->IncreaseStat("TotalGameTime", 1);
        g_playingTimeAccumulator -= 1.0f;
    }
    if (PlayerInfo* player = Player())
    {
        // Whole hours, so 7300 s give 2. Adding just the difference brings the progress up to that
        // count, and later frames add nothing until the next hour is full.
        const int hours = static_cast<int>(player->totalPlayerTime / 3600.0f);
        if (Achievement* achievement = player->GetAchievement(10))
            if (achievement->GetProgress() < hours)
                AddAchievementProgress(10, hours - achievement->GetProgress(), "stay playing (hours)_");
    }
}

void TankWidget::UpdateHints(float dt)
{
    const std::string cursorMode = IGameInfo::Instance()->getGlobalString("CursorMode", "CursorPanel");
    // The feeding hints run from the moment "BuyFish" has been seen until both "FeedFish" and
    // "UpgradeTank" have been. They share _hintTimer with the other hints here, except the growth
    // hints further down, and ShowTutorial sets it back to zero.
    const bool feeding = _widgetState == "Tank" && cursorMode != "MoveDecorationPanel" &&
                         !(TutorialShown("FeedFish") && TutorialShown("UpgradeTank")) && TutorialShown("BuyFish");
    if (feeding)
    {
        if (CurrentFishCount() >= 1 && !TutorialShown("FeedFish"))
        {
            _hintTimer += dt;
            if (_hintTimer > 7.0f)
            {
                _hintTimer = 0.0f;
                Send("ShowTutorial", "FeedFish");
            }
        }
        else if (!TutorialShown("NoMoney"))
        {
            _hintTimer += dt;
            // Held back while the lesson about stars has begun ("ThisIsStarBegining" seen) but is
            // not finished ("ThisIsStar" not seen).
            if (_hintTimer > 7.0f && !(!TutorialShown("ThisIsStar") && TutorialShown("ThisIsStarBegining")))
            {
                _hintTimer = 0.0f;
                Send("ShowTutorial", "NoMoney");
            }
        }
    }
    else if (_cursorMode != "CursorPanel" && !TutorialShown("ExitRegim") && !Core::GetInputSystem().IsLeftButtonDown())
    {
        _hintTimer += dt;
        // With the food in hand the hint waits 30 s, with another tool 20 s.
        if (_hintTimer > 30.0f || (_hintTimer > 20.0f && _cursorMode != "FoodPanel"))
            Send("ShowTutorial", "ExitRegim");
    }
    else if (!TutorialShown("StartStore") && _hintTimer < 0.0f)
    {
        // Runs up from the -2 that "BackUpPanel" sets, so the step comes two seconds after that
        // message.
        _hintTimer += dt;
        if (_hintTimer >= 0.0f)
        {
            // Brings in the tank regime by hand, without the checks of SwitchRegime: the hidden
            // regime ends, its own panels leave, and "Tank" follows after the 0.01 s that
            // "WithoutPanels" takes to leave.
            _regimes["WithoutPanels"].active = false;
            for (const PanelPtr& panel : PanelsCopy())
                if (panel->GetModes().count("WithoutPanels") && !panel->GetModes().count("Tank"))
                    panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
            _regimes["Tank"].activationTimer = _regimes["WithoutPanels"].leaveTime;
            _widgetState = "Tank";
            Send("ShowTutorial", "StartStore");
        }
    }

    // "NeedShowSpeshialTutorials" sets this to -5, and it counts while the tank regime is the one
    // asked for. At zero one hint may show, and then the timer rests until it is set again.
    if (_tankGrowthHintTimer < 0.0f && _widgetState == "Tank")
    {
        _tankGrowthHintTimer += dt;
        if (_tankGrowthHintTimer >= 0.0f)
        {
            PlayerInfo* player = Player();
            TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
            const int fish = CurrentFishCount();
            // Exactly twelve fish bring the hint for a new tank. If that one has been seen, or the
            // count differs, reaching the tank's cup level value brings the upgrade hint.
            if (fish == 12 && !TutorialShown("BuyNewTank"))
                Send("ShowTutorial", "BuyNewTank");
            else if (tank && fish >= tank->GetCupLevelValue() && !TutorialShown("UpgradeTank"))
                Send("ShowTutorial", "UpgradeTank");
        }
    }

    if (_widgetState == "Backgrounds")
    {
        if (!TutorialShown("ExitBackgrounds"))
        {
            _hintTimer += dt;
            // Not zeroed here: ShowTutorial does that when the message reaches it.
            if (_hintTimer > 25.0f)
                Send("ShowTutorial", "ExitBackgrounds");
        }
    }
    else if (_widgetState == "Design")
    {
        if (!TutorialShown("ExitInventar"))
        {
            _hintTimer += dt;
            if (_hintTimer > 25.0f)
                Send("ShowTutorial", "ExitInventar");
        }
    }
    else if (!TutorialShown("ClickOnPlayButton") && !_tank->IsTutorialActive() && IsActive("Tank") &&
             TutorialShown("FirstPlay"))
    {
        _hintTimer += dt;
        if (_hintTimer > 10.0f)
        {
            _hintTimer = 0.0f;
            Send("ShowTutorial", "ClickOnPlayButton");
        }
    }
}

void TankWidget::Update(float dt)
{
    // The zoom ends on exactly 1 and then turns itself off, after which Draw leaves the picture
    // unscaled.
    if (_startZoomRunning)
    {
        _startZoomProgress += 1.3f * dt;
        if (_startZoomProgress >= 1.0f)
        {
            _startZoomProgress = 1.0f;
            _startZoomRunning = false;
        }
    }
    UpdateStatistics(dt);
    if (ScreenTooltips* tooltips = ScreenTooltips::Get())
    {
        if (IsTopLayerTank())
            tooltips->Update(dt);
        else
            tooltips->HideUnder();
        if (_tank->IsTutorialActive())
            tooltips->Hide();
    }
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        if (IsTopLayerTank())
            overlays->UpdateAchievements(dt);
    for (const PanelPtr& panel : PanelsCopy())
        panel->UpdateContent(dt);
    _ambience.Update(dt);
    // With the store open, the panels still appearing run here, and the panels' pass below leaves
    // them for this frame; the tutorial runs once, in the tank's own update.
    std::set<Panel*> updatedUnderStore;
    if (_storeOpen)
    {
        {
            const ScreenTooltips::Covered covered(true);
            for (const PanelPtr& panel : PanelsCopy())
                if (panel->GetModes().count("Tank") && panel->GetAppearanceState() == Panel::STATE_APPEARANCE)
                {
                    panel->Update(dt);
                    updatedUnderStore.insert(panel.get());
                }
        }
        _tank->RenderToTexture();
        if (_store)
            _store->Update(dt, _tank->TutorialAllowsClick(MousePos()));
    }
    _tank->Update(dt);
    // Set anew at each update, because a rebuild of the panels puts another design panel in its
    // place.
    _tank->SetWidgetLink(GetNamedPanel("Design"));
    // Copied before the regimes change below, so readers of tankRegimes learn of a change one
    // update later.
    if (GameInfo* info = Info())
    {
        info->tankRegimes.clear();
        for (const auto& regime : _regimes)
            if (regime.second.active)
                info->tankRegimes.insert(regime.first);
    }
    if (_syntheticPress && !Core::GetInputSystem().IsLeftButtonDown())
    {
        _syntheticPress = false;
        Core::GetInputSystem().OnLeftButtonUp();
    }
    if (IsTopLayerTank() && !_storeOpen)
        UpdateHints(dt);
    // Idling may start a switch, which the next two calls then carry on. The settling countdown
    // comes last and so already takes this frame off a regime that has just been shown.
    HideAfterIdling(dt);
    ActivateRegimes(dt);
    RetireRegimes();
    CountDownRegimeSettling(dt);
    if (_iSpyStartPending)
    {
        // "PlayButtonPressed" set the flag and zeroed the timer; the delay gives the panels time
        // to leave before the game begins.
        _iSpyStartTimer += dt;
        // The tank's panels may have finished leaving before the delay ran out (a slow frame),
        // which retires the "Tank" regime; the hidden regime that replaced it starts the game too.
        if (_iSpyStartTimer > _iSpyStartDelay &&
            (IsActive("Tank") || (_widgetState == "WithoutPanels" && IsActive("WithoutPanels"))))
        {
            _iSpyStartPending = false;
            _iSpyRunning = true;
            Send("ActivateCursorMode");
            Post(Message("PlayISpy"));
            // The destructor ages the other tanks by the time since this stamp.
            if (PlayerInfo* player = Player())
                if (TankInfo* tank = player->GetCurrentTankInfo())
                    tank->timeStamp = Now();
        }
    }
    if (_bonusLevelsCountdown > 0.0f)
    {
        // "ToBonusLevels" starts the countdown. It ends at or below zero, where the test above
        // fails, so the message goes out once.
        _bonusLevelsCountdown -= dt;
        if (_bonusLevelsCountdown <= 0.0f)
            Post(Message("ShowBonusLevels"));
    }
    {
        // The open store covers the panels: a button under it explains nothing.
        const ScreenTooltips::Covered covered(_storeOpen);
        for (const PanelPtr& panel : PanelsCopy())
            if (IsPanelActive(panel) && !updatedUnderStore.count(panel.get()))
                panel->Update(dt);
    }
    // These two get this call whatever regime is active, and even under the open store.
    for (const char* kind : {"experienceStar", "money"})
        if (auto* extras = dynamic_cast<ScreenPanelExtras*>(GetNamedPanel(kind).get()))
            extras->UpdateOverPanels(dt);
}

// Drawing.

void TankWidget::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    const bool zoom = _startZoomRunning && device;
    if (zoom)
    {
        device->PushMatrix();
        const float p = _startZoomProgress;
        // The picture grows about a point that slides from (615, 502) to (512, 384), the first
        // values being those at progress 0; halfway it is (563.5, 443). Moving to the point,
        // scaling and moving back keeps that point still.
        const math::Vector3 centre(615.0f + (512.0f - 615.0f) * p, 502.0f + (384.0f - 502.0f) * p, 0.0f);
        device->Translate(centre);
        device->ScaleUniform(_startZoomCurve.GetValue(p));
        device->Translate(math::Vector3(-centre.x, -centre.y, 0.0f));
    }
    _tank->Draw();
    // The sponge's share is drawn over the tank but before any panel, so the panels cover it.
    if (auto* sponge = dynamic_cast<ScreenPanelExtras*>(GetNamedPanel("sponge").get()))
        sponge->DrawUnderPanels();
    _tank->DrawAppearingBackground();
    PanelPtr star = GetNamedPanel("experienceStar");
    _tank->DrawDisappearingXpStars(!star || star->GetAppearanceState() != Panel::STATE_SHOWN);
    _tank->DrawDisappearingTankCoins();
    _tank->DrawDisappearingTankShells();

    // Sorted at each drawing, because SetCursorMode exchanges priorities. Input walks the same
    // list, so this order also decides which panel is asked first.
    _panels.sort(&TankWidget::ComparePanelOrder);
    std::vector<PanelPtr> aside;
    IPoint offset(0, 0);
    for (const PanelPtr& panel : PanelsCopy())
    {
        if (!IsPanelActive(panel))
            continue;
        // Panels of the regime asked for are kept back and drawn last, over those of a regime that
        // is still leaving, whatever their priorities.
        if (panel->GetModes().count(_widgetState))
            aside.push_back(panel);
        else
            panel->BeginDraw(offset, 1.0f);
    }
    for (const PanelPtr& panel : aside)
        panel->BeginDraw(offset, 1.0f);

    for (const char* kind : {"experienceStar", "money"})
        if (auto* extras = dynamic_cast<ScreenPanelExtras*>(GetNamedPanel(kind).get()))
            extras->DrawOverPanels();
    if (_storeOpen && _store)
        _store->DrawTankContent();
    // Drops the depth values left by the drawing so far, so the overlay is not hidden behind them.
    if (device)
        device->ClearDepth();
    _tank->DrawOverlay();
    // The achievement boards lie over the tank and the store alike; the open store draws the
    // tooltips it asks for itself (a tank button's, hidden under it, must not show), and the
    // encyclopedia over the tank has tooltips of its own.
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        overlays->DrawAchievements();
    if (ScreenTooltips* tooltips = ScreenTooltips::Get())
    {
        Core::ScreenImpl& screen = Core::GetScreenImpl();
        if (!_tank->IsTutorialActive() && !_storeOpen && !screen.isLayerOnScreen("StoreLayer") &&
            !screen.isLayerOnScreen("FishipediaLayer"))
            tooltips->Draw();
    }
    // Goes by the value fixed at the top, so each push has its pop.
    if (zoom)
        device->PopMatrix();
    // The tool in hand follows the pointer over every panel and button.
    for (const PanelPtr& panel : PanelsCopy())
        if (IsPanelActive(panel))
            if (auto* tool = dynamic_cast<ToolCursor*>(panel.get()))
                tool->DrawToolCursor();
}

bool TankWidget::IsFirstDrawCoveringWindow() const
{
    // The tank draws first; the start's zoom would move its picture.
    return !_startZoomRunning && _tank && _tank->IsFirstDrawCoveringWindow();
}

void TankWidget::DrawCovered()
{
    _tank->DrawCovered();
    // Sorted as in Draw, because input goes through the panels in this order even when a frame is
    // not drawn.
    _panels.sort(&TankWidget::ComparePanelOrder);
}

// Messages.

void TankWidget::CountFishClick(bool woke)
{
    // A click that wakes a fish counts towards both achievements.
    if (woke)
        AddAchievementProgress(13, 1, "wake up fish_");
    AddAchievementProgress(12, 1, "clicks on fishes_");
    if (GameInfo* info = Info())
        info->IncreaseStat("FishClicks", 1);
}

void TankWidget::ShowTutorial(const std::string& step)
{
    // Both waits start over, so the panels do not hide and no other hint comes just after the step
    // has begun.
    _idleTimer = 0.0f;
    _hintTimer = 0.0f;
    if (!_iSpyStartPending && !_iSpyRunning && IsActive("WithoutPanels") && step != "NewPlayer")
    {
        // The regime to return to may still be leaving. Then its panels are sent back in and the
        // hidden regime ends without a wait.
        if (IsActive(_returnRegime))
        {
            Regime& back = _regimes[_returnRegime];
            back.activationTimer = -1.0f;
            for (const PanelPtr& panel : PanelsCopy())
                if (panel->GetModes().count(_returnRegime))
                    panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
            _regimes["WithoutPanels"].active = false;
        }
        if (!_returnRegime.empty())
            Send("SetWidgetState", _returnRegime);
    }
    const Message message("ShowTutorial", step);
    // The store is put on its start bookmark before the step leads the player there.
    if (step == "StartStore")
    {
        if (_store)
            _store->AcceptMessage(Message("SetStartBookmark"));
        _tank->AcceptMessage(message);
    }
    else if (step == "Beauty")
    {
        // Outside the tank regime this step is dropped and not kept for later.
        if (IsActive("Tank"))
            _tank->AcceptMessage(message);
    }
    else
    {
        _tank->AcceptMessage(message);
    }
}

void TankWidget::FinishedGame()
{
    // Turned off first: SwitchRegime ignores a request for a regime that is still active, and the
    // tank's panels would then not be told to appear.
    _regimes["Tank"].active = false;
    if (CurrentRegime() != "MainMenu")
        Send("SetWidgetState", "Tank");
    _iSpyRunning = false;
    _tank->AcceptMessage(Message("FastFinishTutorial"));
}

void TankWidget::SetCursorMode(const Message& message)
{
    // Looks at the mode being left, so it has to run before _cursorMode is overwritten. Putting
    // the food away brings "NoMoney", unless the lesson about stars has begun and is not finished.
    if (_cursorMode == "FoodPanel" && !TutorialShown("NoMoney") &&
        (TutorialShown("ThisIsStar") || !TutorialShown("ThisIsStarBegining")))
        Send("ShowTutorial", "NoMoney");
    _hintTimer = 0.0f;
    _cursorMode = message.getData();
    // The tutorial stays in "DirtyTank" through clicks and moves on with this message, that is,
    // when the player changes the cursor mode.
    if (_tank->GetTutorialStep() == "DirtyTank")
        _tank->AcceptMessage(Message("StartDirtyTank2"));
    if (_cursorMode == "FoodPanel")
        SetTutorialShown("FeedFish");
    IGameInfo::Instance()->setGlobalString("CursorMode", _cursorMode);
    const int priority = message.getVariables().getInt("drawPriority");
    for (const PanelPtr& panel : PanelsCopy())
    {
        if (!panel->GetModes().count("Tank"))
            continue;
        // Exchanges two places in the drawing order: with the plain cursor at 0 and a tool at 5, a
        // message with 5 puts the tool at 0 and the plain cursor at 5.
        if (panel->GetDrawPriority() == priority)
            panel->SetDrawPriority(0);
        else if (panel->GetDrawPriority() == 0)
            panel->SetDrawPriority(priority);
    }
}

void TankWidget::FadeFinished()
{
    PlayerInfo* player = Player();
    // "DefaultPlayer" marks a player who has not chosen a name yet; NewPlayerName clears it.
    if (player && player->getBool("DefaultPlayer", false))
        OpenPopup("NewPlayerNamePopup");
    else
        Send("Init", "Pelagor3DPanel");
    if (IGameInfo::Instance()->getGlobalBool("need_vorsk", true) && !TutorialShown("MoreQuorvel") && player)
    {
        // The first two fades are just counted (0 to 1, 1 to 2). From the third on the step is
        // sent, until it has been shown.
        const int n = player->getInt("numOfMainMenu", 0);
        if (n < 2)
            player->setInt("numOfMainMenu", n + 1);
        else
            Send("ShowTutorial", "MoreQuorvel");
    }
}

void TankWidget::NewPlayerName(const Message& message)
{
    GameInfo* info = Info();
    if (!info)
        return;
    const std::string newName = GameInfo::CollapseDoubleSpaces(message.getVariables().getString("NewName"));
    // A name already in use is refused before anything changes. "DefaultPlayer" stays set, so
    // FadeFinished asks for a name again.
    if (info->isPlayerExist(newName))
        return;
    if (PlayerInfo* player = Player())
        player->setBool("DefaultPlayer", false);
    if (info->RenamePlayer(info->getName(), newName))
        info->SaveProgress("a new player name");
    if (_store)
        _store->AcceptMessage(Message("SetStartBookmark"));
}

void TankWidget::DeveloperKey(int code)
{
    if (code == -122)
    {
        // Both containers have to be emptied: a panel left in either would live on beside its
        // replacement.
        _panels.clear();
        _namedPanels.clear();
        Send("Store", "ReloadPanel");
        CreatePanels();
        Send("Init", "Pelagor3DPanel");
    }
    else if (code == 117)
    {
        LuaDoFile("ISpyLogic.lua");
        WriteMessage("========================================================");
        PlayerInfo* player = Player();
        if (!player)
            return;
        // The order is tied to the numbers below: own = 2 means the third entry,
        // "LevelsAfterDiver". The first entry has no such number; it goes back to zero with each
        // of the four special modes.
        const char* counters[] = {"LevelsAfterNormal", "LevelsAfterGoldRush", "LevelsAfterDiver",
                                  "LevelsAfterSilhouette", "LevelsAfterDark"};
        for (const char* counter : counters)
            player->setInt(counter, 0);
        // Asks the script for the parameters of 200 levels in a row and logs each mode, keeping
        // the counters as if the levels had been played. This writes to the current player's own
        // values.
        for (int pass = 0; pass < 200; ++pass)
        {
            player->setInt("LevelMode", -1);
            int gameMode = -1;
            {
                boost::recursive_mutex::scoped_lock lock(LuaLock());
                lua_State* state = CurrentLuaState();
                if (state)
                {
                    const int top = lua_gettop(state);
                    if (LuaGetGlobalProtected(state, "GetISpyParameters") == LUA_OK)
                    {
                        lua_pushinteger(state, pass);
                        if (lua_pcall(state, 1, 1, 0) == LUA_OK && lua_istable(state, -1))
                        {
                            // Without a number in "gameMode" the value stays -1, and the pass is
                            // logged as "ERROR" and changes no counter.
                            lua_getfield(state, -1, "gameMode");
                            if (lua_isnumber(state, -1))
                                gameMode = static_cast<int>(lua_tointeger(state, -1));
                        }
                        else if (lua_isstring(state, -1))
                        {
                            WriteError(FailedLuaCallText("GetISpyParameters", lua_tostring(state, -1)));
                        }
                    }
                    // Drops the result table, the field or the error text in one step, so the
                    // stack does not grow over the passes.
                    lua_settop(state, top);
                }
            }
            std::string mode = "ERROR";
            int own = -1;
            switch (gameMode)
            {
            case 0:
                mode = "NORMAL";
                break;
            case 2:
                mode = "GOLDRUSH";
                own = 1;
                break;
            case 3:
                mode = "DIVER";
                own = 2;
                break;
            case 4:
                mode = "SILHOUETTE";
                own = 3;
                break;
            case 5:
                mode = "DARK";
                own = 4;
                break;
            default:
                break;
            }
            if (mode == "NORMAL")
            {
                // A normal level lengthens each of the five counts.
                for (const char* counter : counters)
                    player->setInt(counter, player->getInt(counter, 0) + 1);
            }
            else if (own > 0)
            {
                // A special mode zeroes its own count and the first one and lengthens the other
                // three: from 3, 3, 3, 3, 3 "GOLDRUSH" leads to 0, 0, 4, 4, 4.
                for (int i = 0; i < 5; ++i)
                {
                    if (i == 0 || i == own)
                        player->setInt(counters[i], 0);
                    else
                        player->setInt(counters[i], player->getInt(counters[i], 0) + 1);
                }
            }
            WriteMessage(std::to_string(pass) + ": " + mode);
        }
    }
}

void TankWidget::AcceptMessage(const Message& message)
{
    // The stages below run in a fixed order, and a return keeps the message from those that
    // follow. The panels, for example, do not see "AddRipple", which ends with the tank in stage
    // 3.
    const std::string& publisher = message.getPublisher();
    const std::string& data = message.getData();

    // 1. The store first.
    if (_storeOpen)
    {
        // An open store hears each message that comes here, in addition to the stages below.
        if (_store)
            _store->AcceptMessage(message);
        if (publisher == "AddStoreShiftForBackground" && _widgetState == "Tank")
            Send("SetWidgetState", "Backgrounds");
    }
    else if (message.is("Store", "ReloadPanel") || publisher == "AddStoreShift" || message.is("StoreOk", "up") ||
             publisher == "AddStoreShiftForBackground" || message.is("StoreLayer", "Open"))
    {
        // A closed store hears just these. "StoreLayer" with "Open" comes this way because
        // _storeOpen is still false; stage 6 sets it, after the store, the tank and the panels
        // have had the message.
        if (_store)
            _store->AcceptMessage(message);
    }

    // 2. Statistics.
    if (publisher == "FishWoke")
        CountFishClick(true);
    else if (message.is("moreQuorvelGames", "press"))
        _tank->FinishTutorialStep();
    else if (publisher == "FishClick")
        CountFishClick(false);

    // 3. The tank's own messages.
    static const std::set<std::string> tankOnly = {"DrawDisappearingTankCoins",
                                                   "DrawDisappearingXpStars",
                                                   "AddRipple",
                                                   "AddStar",
                                                   "AddTankCoins",
                                                   "AddBubble",
                                                   "AddFood",
                                                   "FinishFishDialog",
                                                   "GetNewAchievment",
                                                   "CheckTankCoinsForStoreBlink",
                                                   "EndWaitTurtle",
                                                   "ReleaseResource"};
    if (tankOnly.count(publisher))
    {
        _tank->AcceptMessage(message);
        return;
    }

    // 4. The first group.
    static const std::set<std::string> moneyOnly = {"StartTutorialBlick", "EndTutorialBlick", "AddMoneyText",
                                                    "TankCoinArrived",    "AddMoney",         "TankShellArrived",
                                                    "AddShells"};
    if (publisher == "OnMoveOutDetected")
    {
        Send("ActivateCursorMode");
        Send("SetState", "NORMAL");
    }
    else if (publisher == "NeedShowSpeshialTutorials")
    {
        // -5 lets UpdateHints show a growth hint after five seconds. A positive value turns that
        // timer off, as there is nothing left to show.
        _tankGrowthHintTimer = TutorialShown("BuyNewTank") && TutorialShown("UpgradeTank") ? 10.0f : -5.0f;
    }
    else if (publisher == "ShowTutorial")
    {
        // The method passes the step on to the tank itself; going on to stage 5 would deliver it a
        // second time.
        ShowTutorial(data);
        return;
    }
    else if (publisher == "StartNewGame")
    {
        Send("ShowPollution");
        HidePanelsAtOnce();
    }
    else if (publisher == "AddSomeBeauty")
    {
        if (_store)
            _store->AcceptMessage(message);
    }
    else if (publisher == "BackUpPanel")
    {
        // The tutorial sends this when "NewPlayer" is left by a click or a skip. The negative
        // value makes UpdateHints bring "StartStore" two seconds later.
        _hintTimer = -2.0f;
    }
    else if (publisher == "StopTutorialTimer")
    {
        _hintTimer = 0.0f;
    }
    else if (moneyOnly.count(publisher))
    {
        // The two blink messages come from the tutorial's "NoMoney" step, at its start and its
        // end.
        if (PanelPtr money = GetNamedPanel("money"))
            money->AcceptMessage(message);
        return;
    }
    else if (publisher == "PushPlayButton")
    {
        // Sent when the tutorial's "FirstPlay" step starts to run. The panel is found by its name
        // here, not by its kind.
        for (const PanelPtr& panel : PanelsCopy())
            if (panel->GetName() == "PlayPanel")
                panel->AcceptMessage(Message("PushMe"));
        return;
    }
    else if (publisher == "DrawPollution")
    {
        if (PanelPtr sponge = GetNamedPanel("sponge"))
            sponge->AcceptMessage(message);
        return;
    }
    else if (publisher == "NotHidePanels")
    {
        NotHidePanels(message);
        return;
    }
    else if (publisher == "InputDetected")
    {
        InputDetected(data);
        return;
    }
    else if (publisher == "SetWidgetState")
    {
        SwitchRegime(data);
        return;
    }
    else if (publisher == "ToBonusLevels")
    {
        Send("SetWidgetState", "WithoutPanels");
        // The panels leave first; Update posts "ShowBonusLevels" when this time has run out.
        _bonusLevelsCountdown = _bonusLevelsDelay;
    }
    else if (publisher == "CalculateParameters")
    {
        if (PanelPtr money = GetNamedPanel("money"))
            money->AcceptMessage(Message("InitPlayer"));
    }
    else if (publisher == "GiveDecorationToDesignPanel")
    {
        if (IsActive("Design"))
            _tank->AcceptMessage(message);
        return;
    }
    else if (publisher == "StartGame")
    {
        // Starts the zoom that Draw applies. For a player without a chosen name the panels go away
        // at once, and FadeFinished opens the name popup by the same flag.
        _startZoomProgress = 0.0f;
        _startZoomRunning = true;
        _tank->AcceptMessage(message);
        PlayerInfo* player = Player();
        if (player && player->getBool("DefaultPlayer", false))
            HidePanelsAtOnce();
        return;
    }
    else if (message.is("Close", "TankUpgradePopup"))
    {
        SetTutorialShown("UpgradeTank");
    }
    else if (publisher == "FromGameToTank" || publisher == "ISpyFinished")
    {
        // No return here: the tank and the panels still get the message in stage 5.
        FinishedGame();
    }
    else if (publisher == "ShowVORSK")
    {
        // The main menu's more-games bubble: the maker's other games in the browser.
        if (GameInfo* info = GameInfo::Current())
        {
            WriteMessage("Tank screen: more games at " + info->GetLink("moregames"));
            info->OpenLink("moregames");
        }
        return;
    }

    // 5. The tank and every panel; the list may change under the handlers.
    _tank->AcceptMessage(message);
    for (const PanelPtr& panel : PanelsCopy())
        panel->AcceptMessage(message);
    if (publisher == "PanelOnTop")
        return;

    // 6. The second group.
    if (publisher == "SetCursorMode")
    {
        SetCursorMode(message);
    }
    else if (publisher == "PlayButtonPressed")
    {
        // A free-coin offer with its popup pending holds the start.
        if (auto* freeCoin = dynamic_cast<FreeCoinButton*>(GetNamedPanel("FreeCoinButton").get()))
            if (freeCoin->IsOfferSet())
                return;
        // Ends the step, the ambience and the regime in turn; Update then starts the game when the
        // delay has passed.
        _tank->FinishTutorialStep();
        _ambience.Stop();
        _ambience.UnloadSounds();
        Send("SetWidgetState", "WithoutPanels");
        _iSpyStartTimer = 0.0f;
        _iSpyStartPending = true;
        // With these marks UpdateHints no longer brings "NoMoney" or "ClickOnPlayButton".
        SetTutorialShown("NoMoney");
        SetTutorialShown("FirstPlay");
        SetTutorialShown("ClickOnPlayButton");
        if (_store)
            _store->AcceptMessage(Message("ClearBookmarks"));
    }
    else if (publisher == "Match3Complete")
    {
        Core::GUIManager& layers = Core::GetGUIManager();
        // Loaded is asked first, then the layer and the widget are tested, so without that game
        // the message is simply dropped.
        if (layers.isLayerLoaded("RifGameFieldLayer"))
            if (Layer* layer = layers.getLayer("RifGameFieldLayer"))
                if (GUI::Widget* field = layer->getWidget("RifGameFieldWidget"))
                    field->AcceptMessage(Message("NeedIncLevel"));
    }
    else if (publisher == "KeyPress")
    {
        // Keys typed into an edit box are not taken for developer keys.
        if (IGameInfo::Instance()->getGlobalBool("devMode", false) && !HandEditBox::IsTyping())
            DeveloperKey(std::atoi(data.c_str()));
        // Escape leaves the design and backgrounds modes as their close buttons do.
        if (data == "27" && !_storeOpen && IsTopLayerTank() && !_tank->IsTutorialActive())
        {
            // A direct call and not a sent message, so all the stages have run for it before this
            // one goes on.
            if (_widgetState == "Design" && IsActive("Design"))
                AcceptMessage(Message("closeDesignMode", "up"));
            else if (_widgetState == "Backgrounds" && IsActive("Backgrounds"))
                AcceptMessage(Message("closeDesignBackgroundMode", "up"));
        }
    }
    else if (message.is("StoreLayer", "Open"))
    {
        _storeOpen = true;
        // The button that opened the store goes under it, and its tooltip with it at once.
        if (ScreenTooltips* tooltips = ScreenTooltips::Get())
            tooltips->Hide();
        // This is what moves "StartStore" on; the tutorial's own click handling leaves that step
        // standing.
        if (_tank->GetTutorialStep() == "StartStore")
            _tank->AcceptMessage(Message("StartBuyFish"));
    }
    else if (publisher == "StoreClose")
    {
        _storeOpen = false;
    }
    else if (publisher == "TankMouseMove")
    {
        // Runs the hover tests again for a pointer that may not have moved, for when something has
        // changed beneath it.
        MouseMoveState(MousePos());
    }
    else if (publisher == "DecorationDraggingStarted")
    {
        GameWidgets::PlaySample("beauty_take");
        _hintTimer = 0.0f;
    }
    else if (publisher == "DecorationDraggingFinished")
    {
        if (PlayerInfo* player = Player())
            player->setInt("numOfMoveItem", player->getInt("numOfMoveItem", 0) + 1);
        _hintTimer = 0.0f;
    }
    else if ((message.is("Close", "SSExitPopup") || message.is("Close", "ExitPopup")) &&
             message.getVariables().getString("result") == "Ok")
    {
        // Saved before the script runs, since that call belongs to leaving the game.
        if (GameInfo* info = Info())
            info->Save();
        CallScript("OnExitFromGame");
    }
    else if (publisher == "FadeFinished")
    {
        FadeFinished();
    }
    else if (message.is("Close", "NewPlayerNamePopup") && message.getVariables().getString("result") == "Ok")
    {
        NewPlayerName(message);
    }
    else if (message.is("Close", "GameModePopup"))
    {
        Send("ShowTutorial", "NewPlayer");
        GameWidgets::PlaySample("TutorialFishAppear");
    }
    else if (publisher == "ChooseGameMode")
    {
        OpenPopup("GameModePopup");
    }
}
