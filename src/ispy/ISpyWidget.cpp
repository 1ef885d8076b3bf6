/*
 * Runs the hidden-object screen from the choice of a level to the payment for it. Messages drive
 * it: a start builds the panels, prepares mode, clock and hints, and loads the level into the
 * scene object; Update then runs the clock and turns an expired clock or an "EndLevel" into a
 * short countdown before FinishLevel. The reward settled there stays due in the profile until the
 * tank or the next level's start takes it, and whoever takes it sets it to zero first. The methods
 * share mode, currentLevelId and ISpyScene::screenState, where 3 is play and 4 a finished level. A
 * message may replace the scene while it is running, which is what FieldCall is for.
 */
#include "ispy/ISpyWidget.h"

#include "Core/Cursor.h"
#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "audio/AudioManager.h"
#include "frame/Application.h"
#include "game/data/Achievement.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/data/RapidXmlDocument.h"
#include "game/widgets/Button.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/ScreenOverlays.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "ispy/ISpyCommon.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyPanels.h"
#include "ispy/ISpyPopups.h"
#include "ispy/ISpyTutorial.h"
#include "platform/Random.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <rapidxml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Counts the calls into the scene that are on the stack, so that a scene replaced meanwhile is
// released only after they have returned.
struct FieldCall
{
    // keep holds the scene the call began with. After CreateField has run inside the call,
    // widget.field is already another object, so code that must go on with the same scene uses
    // call.keep.
    explicit FieldCall(ISpyWidget& widget_) : widget(widget_), keep(widget_.field) { ++widget._fieldDepth; }
    ~FieldCall()
    {
        // Calls nest when the scene sends a message that comes back into the widget: an inner call
        // takes the depth from 2 to 1 and releases nothing. The outermost one clears the list, and
        // its own keep goes after this body.
        if (--widget._fieldDepth == 0)
            widget._retiredFields.clear();
    }
    ISpyWidget& widget;
    ISpyFieldPtr keep;
};

namespace
{
GameInfo* Game()
{
    return GameInfo::Current();
}

void Play(const char* sample)
{
    MM::AudioManager::Instance().PlaySample(sample, false, 1.0f, 1.0f, false);
}

bool DevMode()
{
    IGameInfo* info = IGameInfo::Instance();
    return info && info->getGlobalBool("devMode", false);
}

// Without a current game reads give the fallback and SetLocalInt writes nothing, so callers need
// no check of their own.
int LocalInt(const char* name, int fallback)
{
    GameInfo* game = Game();
    return game ? game->getLocalInt(name, fallback) : fallback;
}

void SetLocalInt(const char* name, int value)
{
    if (GameInfo* game = Game())
        game->setLocalInt(name, value);
}

// Progress + 1 on the active player's achievement; a profile without it counts nothing. A new
// stage is written down: the text and the stage go to the finished level's statistics record
// (some texts only with statistics on), or, without a level text, to the player's own
// achievement line.
void CountAchievement(int id, const char* levelText = nullptr, bool statisticsOnly = false)
{
    GameInfo* game = Game();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    Achievement* achievement = player ? player->GetAchievement(id) : nullptr;
    if (!achievement)
        return;
    const int stage = achievement->AddProgress(1);
    // Progress that reaches no new stage is counted but not written down.
    if (stage == 0)
        return;
    if (!levelText)
        PlayerStatistics::Global().AppendAchievement("stages per one game session_" + std::to_string(stage));
    else if (!statisticsOnly || game->IsStatisticsEnabled())
    {
        // Outside mode 6 FinishLevel has already raised AbsoluteLevelNumber when it counts
        // achievements, so the finished level's record is one lower.
        LevelStat& stat = PlayerStatistics::Global().GetLevelStat(LocalInt("AbsoluteLevelNumber", 0) - 1);
        // Added to what the record already holds: stage 2 of " found gold_" appends " found gold_2
        // | ".
        stat.SetValue("Achievements", stat.GetValue("Achievements") + levelText + std::to_string(stage) + " | ");
    }
}

bool RelaxMode()
{
    GameInfo* game = Game();
    return game && game->IsRelaxMode();
}
} // namespace

// ---------------------------------------------------------------- bottom panel

ISpyWidget::PanelManager::PanelManager(const TiXmlElement* element, bool direction_) : direction(direction_)
{
    if (element)
    {
        std::string textureName = Xml::ElemStringAttrOr(element, "texture", "");
        if (!textureName.empty())
            texture = Core::ResourceRegistry::Instance().GetTexture(textureName, true);
        restX = Xml::ElemFloatAttrOr(element, "x", 0.0f);
        restY = Xml::ElemFloatAttrOr(element, "y", 0.0f);
    }
    if (texture)
    {
        IRect rect = texture->GetBitmapRect();
        size = IPoint(rect.width, rect.height);
    }
    // The sign chooses the side the panel comes from. The bottom panel passes false, so with restY
    // 0 its y runs through -150, -12 and 0, while the scale goes 0.8, 1.05 and 1 and so swells a
    // little before it settles.
    const float sign = direction ? 1.0f : -1.0f;
    positionTrack.AddKey(0.0f, restY + sign * 150.0f);
    positionTrack.AddKey(0.6f, restY + sign * 12.0f);
    positionTrack.AddKey(1.0f, restY);
    positionTrack.CalculateGradient(false);
    scaleTrack.AddKey(0.0f, 0.8f);
    scaleTrack.AddKey(0.6f, 1.05f);
    scaleTrack.AddKey(1.0f, 1.0f);
    scaleTrack.CalculateGradient(false);
    x = restX;
    y = restY;
}

void ISpyWidget::PanelManager::Apply()
{
    // Progress may overshoot its range by a part of a frame, for example to 1.02; only the value
    // used for the tracks is clamped.
    const float e = ease(std::min(1.0f, std::max(0.0f, progress)), 0.2f, 0.8f);
    x = restX;
    y = positionTrack.GetValue(e);
    scale = scaleTrack.GetValue(e);
}

void ISpyWidget::PanelManager::MoveInStep(float dt)
{
    // At 1.4 per second the whole way takes about 0.71 seconds.
    progress += dt * 1.4f;
    Apply();
    if (progress >= 1.0f)
        state = 2;
}

void ISpyWidget::PanelManager::MoveOutStep(float dt)
{
    progress -= dt * 1.4f;
    Apply();
    if (progress <= 0.0f)
        state = 3;
}

// State 0 slides in and ends as 2, at rest; state 1 slides out and ends as 3, gone. In 2 and 3
// nothing moves until someone sets the state. Setting it leaves progress alone, so a panel turned
// round halfway goes on from where it is.
void ISpyWidget::PanelManager::Step(float dt)
{
    if (state == 0)
        MoveInStep(dt);
    else if (state == 1)
        MoveOutStep(dt);
}

void ISpyWidget::PanelManager::PushTransform()
{
    if (!Render::device)
        return;
    Render::device->PushMatrix();
    float cx = x, cy = y, s = scale;
    // At rest the exact rest place and scale 1 are used instead of the last values from the
    // tracks.
    if (state == 2)
    {
        cx = restX;
        cy = restY;
        s = 1.0f;
    }
    Render::device->Translate(math::Vector3(cx + size.x / 2.0f, cy + size.y / 2.0f, 0.0f));
    Render::device->Scale(s, s, 1.0f);
    Render::device->Translate(math::Vector3(-size.x / 2.0f, -size.y / 2.0f, 0.0f));
}

void ISpyWidget::PanelManager::PopTransform()
{
    if (Render::device)
        Render::device->PopMatrix();
}

void ISpyWidget::PanelManager::Draw()
{
    // This leaves out the panel's own picture only; the contents that ISpyWidget::Draw puts under
    // the same transform are still drawn, at the panel's moved position.
    if (!texture || state == 3)
        return;
    PushTransform();
    texture->Bind(0, 0);
    texture->DrawIPoint(IPoint(0, 0));
    PopTransform();
}

// ---------------------------------------------------------------- construction

ISpyWidget::ISpyWidget(const std::string& widgetName, const TiXmlElement* element) : GUI::Widget(widgetName, element)
{
    clickDisallowed = Core::ResourceRegistry::Instance().GetTexture("ISpyClickDisallowed", true);
    try
    {
        // If this throws, settings stays null and FinishLevel hands the statistics a null root.
        settings.reset(new Xml::RapidXmlDocument("ISpySettings.xml"));
    }
    catch (const std::exception& error)
    {
        WriteError(std::string("ISpyWidget: ISpySettings.xml cannot be read: ") + error.what());
    }
    timer.reset(new ISpyTimer(0, FPoint(62.0f, 0.0f)));
    bottomPanel.reset(new PanelManager(element ? element->FirstChildElement("BotPanel") : nullptr, false));
    CreateField();
}

ISpyWidget::~ISpyWidget()
{
    if (field)
        field->Clear();
}

void ISpyWidget::CreateField()
{
    // A scene with calls on the stack is parked until the outermost FieldCall ends, even if it is
    // replaced several times within one call. With no call running, the widget lets go of it here.
    if (field && _fieldDepth > 0)
        _retiredFields.push_back(field);
    field.reset();
    field.reset(new ISpyField());
    // ReadLevels fills both the level list and the new scene's level map, so the scene must exist
    // before it and is reset after it.
    levelList.levels.clear();
    ReadLevels();
    field->Reset();
}

void ISpyWidget::ReadLevels()
{
    try
    {
        Xml::RapidXmlDocument document("Levels.xml");
        levelList.Read(document.Root());
        // The result is not used: a level whose complexity cannot be computed does not stop the
        // reading of the others.
        for (const std::string& path : levelList.needComplex)
            WriteComplexityFile(path);
        field->ReadLevelMap(document.Root());
    }
    catch (const std::exception& error)
    {
        WriteError(std::string("ISpyWidget: Levels.xml cannot be read: ") + error.what());
    }
    ReadPurchaseLists();
}

void ISpyWidget::ReadPurchaseLists()
{
    // Emptied first, so a file that cannot be read leaves no records.
    field->playRecords.clear();
    try
    {
        Xml::RapidXmlDocument document("ISpyLevelPurchaseLists.xml");
        // The leading :: is needed: inside the class the member of the same name hides the free
        // function that parses the document.
        field->playRecords = ::ReadPurchaseLists(document.Root());
    }
    catch (const std::exception& error)
    {
        WriteError(std::string("ISpyWidget: ISpyLevelPurchaseLists.xml cannot be read: ") + error.what());
    }
}

void ISpyWidget::CreatePanels()
{
    panels.clear();
    IGameInfo* info = IGameInfo::Instance();
    // The screen's element of the panels file; the mode's own panels file serves while the game's
    // panels file holds none.
    std::vector<std::string> names;
    // The game's own panels file comes first, and only when it is named and exists; the loop below
    // stops at the first file that holds the screen's element.
    const std::string fileName = info ? info->getGlobalString("PanelsFilename", "") : "";
    if (!fileName.empty() && FileExists(fileName))
        names.push_back(fileName);
    names.push_back("ISpy/ISpyPanels.xml");
    // Declared outside the loop because screen points into its tree, which must live until the
    // panels are loaded.
    Xml::TiXmlDocument document;
    const TiXmlElement* screen = nullptr;
    for (const std::string& path : names)
    {
        if (!document.LoadFromFileSystem(path.c_str()))
            continue;
        const TiXmlElement* root = document.RootElement();
        screen = root ? root->FirstChildElement("ISpyWidget") : nullptr;
        if (screen)
            break;
    }
    if (!screen)
    {
        WriteError("ISpyWidget: no panels file holds the element ISpyWidget");
        return;
    }
    for (const TiXmlElement* element = screen ? screen->FirstChildElement("panel") : nullptr; element;
         element = element->NextSiblingElement("panel"))
    {
        const std::string panelName = Xml::ElemStringAttrOr(element, "name", "");
        PanelPtr panel;
        if (panelName == "ISpyMenuPanel")
            panel.reset(new ISpyMenuPanel());
        else if (panelName == "ISpyMoneyPanel")
        {
            // One object under two pointers: in panels it gets mouse, messages and updates like
            // the others, and through moneyPanel the widget adds money and draws it separately.
            moneyPanel.reset(new ISpyMoneyPanel());
            panel = moneyPanel;
        }
        else
            break;
        panel->Load(element);
        if (panel == moneyPanel)
            moneyPanel->Reset();
        panels.push_back(panel);
    }
}

// ---------------------------------------------------------------- level choice

void ISpyWidget::ChooseLevelName(bool notNormal)
{
    GameInfo* game = Game();
    if (!game)
        return;
    std::string level = game->GetNextISpyLevel(notNormal);
    if (mode == 4 && notNormal)
    {
        // The fourth digit of "ISpyModes" decides. While it is '0', levels are drawn again until
        // one has water; a string shorter than four characters skips this.
        std::string modes = game->getLocalString("ISpyModes", "0000");
        // The pool may hold no level with water: the re-draw is bounded.
        for (int tries = 0; modes.size() > 3 && modes[3] == '0' && tries < 100; ++tries)
        {
            // A level without a variant entry cannot be checked for water and is taken as it is.
            // After 100 tries the last one drawn stays.
            auto variant = levelList.variants.find(level);
            if (variant == levelList.variants.end() || levelList.HasWater(variant->second.first))
                break;
            level = game->GetNextISpyLevel(notNormal);
        }
    }
    game->setLocalString("LevelName", level);
}

std::string ISpyWidget::ChooseLevelId(int levelMode)
{
    // The choice travels through the game's "LevelName", which is read back below. ChooseLevelName
    // also looks at mode, so mode must be set before this call.
    ChooseLevelName(levelMode != 0);
    GameInfo* game = Game();
    std::string level = game ? game->getLocalString("LevelName", "") : "";
    IGameInfo* info = IGameInfo::Instance();
    const bool collectors = game && game->collectorsEdition;
    const bool publisher = info && info->getGlobalString("publisher", "") == "quillomark";
    if ((collectors || publisher) && game)
    {
        // A bonus level replaces the drawn one in the id only; "LevelName" keeps the drawn name.
        std::string bonus = game->getLocalString("BonusLevel", "");
        if (!bonus.empty())
            level = bonus;
    }
    // Stays 0 without a player or the player's hidden-object record.
    int pass = 0;
    if (game && game->CurrentPlayerInfo() && game->CurrentPlayerInfo()->iSpyInfo)
        pass = game->CurrentPlayerInfo()->iSpyInfo->iter;
    return levelList.LevelIdOf(level, levelMode, pass);
}

void ISpyWidget::PrepareLevel(bool keepLevelId)
{
    GameInfo* game = Game();
    // Must run before the new level can settle, as FinishLevel overwrites both due amounts and an
    // unpaid reward would be lost.
    KeepDueReward("a new level starts");
    settledLost = false;
    leaveUnplayable = false;
    resultsShown = false;
    statistics.reset();
    // A new message, so that no totals of the last level are carried into this one's results.
    resultMessage = Message("StatisticsInformation");
    // The idle hints count afresh on every level.
    field->tutorialTimer.reset(new ISpyTutorialTimer);
    // Loaded before the map is read: the mode, the time limit and the choice of the level below
    // all depend on it.
    if (game)
        game->LoadISpyParameters();
    VariableSet params = game ? game->GetISpyParametersMap() : VariableSet();
    mode = ISpyScene::ParamInt(params, "gameMode", 0);
    // A restart passes true and plays the same level again; false draws a new one for the mode
    // just read.
    if (!keepLevelId)
        currentLevelId = ChooseLevelId(mode);
    const int n = LocalInt("AbsoluteLevelNumber", 0);
    if (mode == 0 && n == 0)
        ShowISpyTutorialStep(0);
    timeLimit = static_cast<int>(ISpyScene::ParamFloat(params, "Level_Time_Limit", 300.0f));
    waterFlag = levelList.HasWater(currentLevelId);
    if (mode == 3 && game)
    {
        std::string modes = game->getLocalString("ISpyModes", "0000");
        if (modes.size() > 1 && modes[1] == '0')
            for (float multiplier : {1.5f, 2.0f, 2.0f, 3.0f})
                timer->timeMultipliers.push_back(multiplier);
    }
    timer->Reset(timeLimit, mode, waterFlag);
    timeOut = false;
    field->screenLevelFlag = waterFlag;
    // Stays -1 until FinishLevel writes the limit less the time remaining.
    SetLocalInt("passTime", -1);
    SetLocalInt("OldLevelTime", timeLimit);
    // The clock's hint: a mode with a start popup slides the bottom panel with the clock in once
    // the popup has gone, so the hint waits for it.
    const bool timerHint = n == 1 && !RelaxMode() && mode != 3;
    timerHintAfterStartPopup = timerHint && mode != 0 && mode != 6;
    if (timerHint && !timerHintAfterStartPopup)
        ShowISpyTutorialStep(3);
    loseCountdown = -1.0f;
    endCountdown = -1.0f;
    timeOut = false;
    // Loads the scene; the lines below then stop the clock and start the shells hint on the loaded
    // level.
    StartLevel(currentLevelId);
    // In these modes the clock stands still after loading. A "ResumeTimer" message releases both
    // the clock and levelOver.
    if (mode != 0 && mode != 6)
    {
        timer->state = 3;
        field->levelOver = true;
    }
    if (n == 2)
        field->StartShellsTutorial();
    SetLocalInt("LastLevelMode", mode);
    // The last level may have ended with the cursor hidden by too many misses.
    SetCursorShown(true);
}

void ISpyWidget::StartLevel(const std::string& levelId)
{
    if (IGameInfo* info = IGameInfo::Instance())
        info->setGlobalString("ISpyLevel", currentLevelId);
    if (GameInfo* game = Game())
        game->setLocalBool("LastLevelLoose", false);
    // Null for an id the list does not know. The code below allows for that: no ambience, a random
    // track, and the plain id in the error text.
    const ISpyLevelRecord* record = levelList.Find(levelId);
    // The clock does not run until a message such as "SetStateGame" brings this to 3.
    ISpyScene::screenState = 0;
    if (record && !record->soundFile.empty())
    {
        ambience.Load(record->soundFile);
        ambience.Start();
    }
    bool loaded = false;
    {
        // The scene's loading may send messages back here; the block ends the call before field is
        // used again.
        FieldCall call(*this);
        loaded = call.keep->LoadLevel(record, mode, keepMemory);
    }
    // Without its files the level has nothing to find and could never end: the player goes
    // back to the tank. The editor stays on such a level to mend it.
    if (!loaded && mode != 6 && !field->IsEditorMode())
    {
        WriteError("ISpy: the level " + (record ? record->id : levelId) +
                   " cannot be played; back to the tank");
        // Only a mark: this runs inside a message handler that still has panels to set up, so the
        // next Update does the leaving.
        leaveUnplayable = true;
    }
    MM::AudioManager::Instance().StopTrack();
    musicName = record ? record->musicFile : std::string();
    // An index of 2, for example, gives "ISpyTrack3".
    if (musicName.empty())
        musicName = "ISpyTrack" + std::to_string(ISpyScene::RandomIndex(5) + 1);
    // Update counts this down before it fades the track in, so the start sound is heard without
    // music.
    musicDelay = 5.5f;
    Play("ispy_level_start");
    if (record && record->bonus)
        field->OnMessage(Message("ShowBLEffect"));
    // Serves one load; a key that wants the memory kept sets it again before its restart.
    keepMemory = false;
}

void ISpyWidget::StartDesignerLevel(const std::string& levelId)
{
    if (IGameInfo* info = IGameInfo::Instance())
        info->setGlobalString("ISpyLevel", currentLevelId);
    mode = 6;
    ISpyScene::screenState = 0;
    // The index operator adds an empty record for an unknown id, so LoadLevel gets a record here
    // in any case, unlike in StartLevel.
    ISpyLevelRecord& record = levelList.levels[levelId];
    FieldCall call(*this);
    call.keep->LoadLevel(&record, 6, false);
}

void ISpyWidget::NextDesignerLevel()
{
    loseCountdown = -1.0f;
    endCountdown = -1.0f;
    timer->Reset(timeLimit, mode, true);
    timeOut = false;
    // The first start opens the current level, or the first of the list when there is none. Later
    // calls go one level on.
    if (designerStartPending)
    {
        if (!currentLevelId.empty())
            designerIndex = levelList.OrdinalOf(currentLevelId);
        else
        {
            designerIndex = 0;
            currentLevelId = levelList.ordinals.empty() ? std::string() : levelList.ordinals.begin()->second;
        }
        designerStartPending = false;
    }
    else
    {
        // It always steps forward, so a caller that wants another level shifts designerIndex
        // first: from 5, taking off 2 leads to 4, and taking off 1 loads 5 again.
        designerIndex = levelList.WrapOrdinal(designerIndex + 1);
        currentLevelId = levelList.ordinals[designerIndex];
        WriteMessage("ISpy: designer mode goes on to level " + std::to_string(designerIndex) + " of " +
                     std::to_string(levelList.ordinals.size()) + ", " + currentLevelId);
    }
    StartDesignerLevel(currentLevelId);
}

// ---------------------------------------------------------------- completion

void ISpyWidget::KeepDueReward(const std::string& why)
{
    if (GameInfo* game = Game())
        ISpyKeepDueReward(*game, why);
}

// Credits what FinishLevel left due to the profile's money and shells. Without a current player it
// does nothing and the amounts stay due; negative amounts count as 0.
void ISpyKeepDueReward(GameInfo& game, const std::string& why)
{
    if (!game.GetCurrentPlayer())
        return;
    const int due = std::max(0, game.getLocalInt("ISpyRewardDue", 0));
    const int shells = std::max(0, game.getLocalInt("ISpyShellsDue", 0));
    if (due == 0 && shells == 0)
        return;
    // Set to zero before the credit, so a second call, or the way back to the tank, finds nothing
    // more to pay.
    game.setLocalInt("ISpyRewardDue", 0);
    game.setLocalInt("ISpyShellsDue", 0);
    // The bounds of the tank's money and shell counters.
    const long long sum = static_cast<long long>(game.getLocalInt("Money", 0)) + due;
    // Summed in 64 bits, so the addition cannot overflow before the cap. With room for 40 coins
    // and 100 due, 40 are added and 60 are reported as not added.
    const long long money = std::min<long long>(GameInfo::MAX_MONEY, sum);
    if (sum > money)
        WriteMessage("ISpy: the money counter holds at most " + std::to_string(GameInfo::MAX_MONEY) + " coins; " +
                     std::to_string(sum - money) + " coins of the level's reward are not added");
    game.setLocalInt("Money", static_cast<int>(money));
    game.setLocalInt("Shells", static_cast<int>(std::min<long long>(
                                   999999999LL, static_cast<long long>(game.getLocalInt("Shells", 0)) + shells)));
    // Counts the whole amount due, including coins the cap kept out.
    game.IncreaseStat("MoneyEarned", due);
    WriteMessage("ISpy: the level's reward of " + std::to_string(due) + " coins and " + std::to_string(shells) +
                 " shells is kept (" + why + "), money now " + std::to_string(game.getLocalInt("Money", 0)));
}

// The part of the maximum bonus that matches the time left, rounded up to whole quanta: with a
// maximum of 100, a quantum of 10 and 0.42 of the time left, 4.2 becomes 5 and the bonus is 50. A
// quantum of 0 means no bonus and would otherwise divide by zero.
int ISpyWidget::TimeBonus(float remainingFraction) const
{
    GameInfo* game = Game();
    VariableSet params = game ? game->GetISpyParametersMap() : VariableSet();
    const int maximum = ISpyScene::ParamInt(params, "Money_Max_Time_Bonus", 0);
    const int quantum = ISpyScene::ParamInt(params, "Money_Quantum_Time_Bonus", 0);
    if (quantum == 0)
        return 0;
    // Narrowed to float before rounding up, which drops tiny excesses. A fraction of 0.1 is stored
    // slightly above a tenth, and 100 * 0.1 / 10 would come out a hair over 1 and be rounded up to
    // 2.
    const float v = static_cast<float>(static_cast<long double>(maximum) * remainingFraction / quantum);
    const float c = static_cast<float>(std::ceil(static_cast<double>(v)));
    return static_cast<int>(std::lround(quantum * c));
}

int ISpyWidget::NoHintBonus() const
{
    if (!field || !field->noHintUsed)
        return 0;
    GameInfo* game = Game();
    return game ? ISpyScene::ParamInt(game->GetISpyParametersMap(), "Money_Hint", 0) : 0;
}

// Ends the level. lost means the clock ran out, and force comes from the developer's keys. If
// nothing calls for settling (items left, not lost, not forced, mode not 3), the level is only
// stopped, with no counters and no reward.
void ISpyWidget::FinishLevel(bool lost, bool force)
{
    GameInfo* game = Game();
    if (IGameInfo* info = IGameInfo::Instance())
        info->setGlobalString("ISpyLevel", "");
    currentLevelId.clear();
    if (game)
        game->setLocalString("BonusLevel", "");
    SetLocalInt("DebugLevelMode", -1);
    // Set before the tutorial is cleared: the tutorial widget answers "Clear" with "ResumeTimer",
    // which HandleScreenMessage ignores only in state 4.
    ISpyScene::screenState = 4;
    // The level's clock stops as the game menu's pause stops it: a lost level's scene has no timed
    // hints left and no more once-a-second "ResumeTimer" starting the clock again.
    timer->state = 3;
    field->levelOver = true;
    // "Clear" also empties the queue of waiting steps, so none appears over the results.
    Message clear("ISpyTutorial", std::string("Clear"));
    clear.setTargetLayer("ISpyLayer");
    if (Core::GetGUIManager().isLayerLoaded("ISpyLayer"))
        Core::GetScreenImpl().ProcessMessage(clear);
    HideISpyTutorialNow();
    VariableSet params = game ? game->GetISpyParametersMap() : VariableSet();
    if (field->AllFound() || lost || force || mode == 3)
    {
        field->SaveItemMemory();
        if (game && game->CurrentPlayerInfo())
            game->CurrentPlayerInfo()->AddPollutionToAllTanks(ISpyScene::ParamFloat(params, "Level_Time_Limit", 0.0f));
        // Designer levels in mode 6 leave the player's level counters alone.
        if (mode != 6 && game)
        {
            SetLocalInt("AbsoluteLevelNumber", LocalInt("AbsoluteLevelNumber", 0) + 1);
            if (PlayerInfo* player = game->CurrentPlayerInfo())
                player->setInt("LevelWithoutBuy", player->getInt("LevelWithoutBuy", 0) + 1);
            if (mode == 0)
                SetLocalInt("LevelNumber", LocalInt("LevelNumber", 0) + 1);
            static const char* const counters[] = {"LevelsAfterNormal", "LevelsAfterGoldRush", "LevelsAfterDiver",
                                                   "LevelsAfterSilhouette", "LevelsAfterDark"};
            // Gives the counter that belongs to a mode. After a level in mode 4 the columns 0 and
            // 3 go to zero and the other three rise by one; after mode 0 all five rise. The
            // condition below keeps mode within the table and leaves out mode 1.
            static const int modeColumn[] = {-1, -1, 1, 2, 3, 4};
            if (mode == 0 || (mode >= 2 && mode <= 5))
                for (int column = 0; column < 5; ++column)
                {
                    const bool zero = mode != 0 && (column == 0 || column == modeColumn[mode]);
                    SetLocalInt(counters[column], zero ? 0 : LocalInt(counters[column], 0) + 1);
                }
            if (mode == 2 && field->AllFound() && !lost)
                CountAchievement(8, " found gold_");
            if (mode == 4 && !lost)
                CountAchievement(5, " rentgen_");
            if (mode == 5 && !lost)
                CountAchievement(6, " lightray_");
            if (mode == 2)
            {
                const int ordered = game->GetStat("OrderedGold");
                // The share of ordered gold found so far, 30 of 40 giving 0.75, or 0 while none
                // was ordered.
                game->setLocalFloat("GoldComplex", ordered == 0 ? 0.0f
                                                                : static_cast<float>(game->GetStat("FoundGold")) /
                                                                      static_cast<float>(ordered));
            }
            else if (mode == 3)
            {
                game->IncreaseStat("DiverLevels", 1);
                // Read after the increase, so it includes this level. With 24 found after 3 levels
                // the value is 24 / 10 / 3 = 0.8.
                const int levels = game->GetStat("DiverLevels");
                game->setLocalFloat("DiverComplex", levels == 0 ? 0.0f
                                                                : static_cast<float>(game->GetStat("DiverFound")) /
                                                                      10.0f / static_cast<float>(levels));
            }
            else if (mode == 4)
                game->IncreaseStat("SilhouetteLevels", 1);
            else if (mode == 5)
                game->IncreaseStat("FlashlightLevels", 1);
        }
        // Has no level text, so a new stage goes to the player's achievement line. It counts lost
        // and forced levels too.
        CountAchievement(9);
        if (field->noHintUsed && !lost && mode != 2)
            CountAchievement(14, " level without hints_", true);
        if (game)
        {
            const int after = LocalInt("LevelAfterEndGame", 0);
            // Counts down to 0 and stays there.
            if (after > 0)
                SetLocalInt("LevelAfterEndGame", after - 1);
            if (mode != 2)
            {
                // The name is handed to SetCostLevel before it is emptied. Mode 2 leaves both the
                // record and the name as they are.
                std::string levelName = game->getLocalString("LevelName", "");
                if (game->CurrentPlayerInfo() && game->CurrentPlayerInfo()->iSpyInfo)
                    game->CurrentPlayerInfo()->iSpyInfo->SetCostLevel(levelName);
                game->setLocalString("LevelName", "");
            }
        }
        SetLocalInt("passTime", timer->GetLimit() - timer->GetRemaining());
        if (mode != 2 && mode != 3 && !lost && timer->GetRemaining() < 10)
            CountAchievement(16, " completed level at the last moment_", true);
        // The developer's skip settles no reward and opens no results: it clears its mark and
        // loads the next level through "Reload".
        if (skipLevel)
        {
            skipLevel = false;
            currentLevelId = ChooseLevelId(0);
            HandleScreenMessage(Message("Reload"));
        }
        else
        {
            const float fraction = timer->GetRemainingFraction();
            if (game)
                game->setLocalFloat("LostTimeInLastISpy", fraction);
            MM::AudioManager::Instance().SetTrackVolume(0.4f);
            // Remembered because Update raises the music from here back to full once the sample on
            // resultChannel has ended.
            statisticsMusicVolume = 0.4f;
            resultChannel = MM::AudioManager::Instance().PlaySample("ispy_level_complete", false, 1.0f, 1.0f, false);
            VariableSet& result = resultMessage.getVariables();
            const int itemsMoney = moneyPanel ? moneyPanel->GetMoney() : 0;
            const int shells = moneyPanel ? moneyPanel->GetShells() : 0;
            result.setInt("totalItemsMoney", itemsMoney);
            result.setInt("shellsFound", shells);
            if (mode != 2 && mode != 3 && game)
            {
                const int found = field->foundCount;
                // Seconds spent for each find: a limit of 300 with 120 left and 12 found gives 15.
                // With no finds there is nothing to divide by.
                if (found != 0)
                    game->IncreaseStat("ISpyFindTime", (timer->GetLimit() - timer->GetRemaining()) / found);
                game->IncreaseStat("NotSpecialLevel", 1);
            }
            result.setInt("ItemsToFind", mode == 2 ? field->toFindCount : (mode == 3 ? 10 : 0));
            // In mode 3 three finds make one counted item out of ten, so 17 finds show as 5.
            result.setInt("ItemsFound", mode == 2 ? field->foundCount : (mode == 3 ? field->foundCount / 3 : 0));
            // A lost level gets neither a time bonus nor the bonuses for all found and no hints;
            // the level bonus and the money picked up still count.
            const int timeBonus = (mode == 2 || mode == 3 || lost) ? 0 : TimeBonus(fraction);
            const int allFound =
                ((mode == 2 || mode == 3) && !lost) ? ISpyScene::ParamInt(params, "allFoundBonus", 0) : 0;
            const int rank = game && game->CurrentPlayerInfo() ? game->CurrentPlayerInfo()->getInt("Rank", 0) : 0;
            const int levelBonus = game ? game->GetISpyLevelBonus(rank) : 0;
            const int noHint = (mode == 2 || lost) ? 0 : NoHintBonus();
            result.setInt("timeBonus", timeBonus);
            result.setInt("allFoundBonus", allFound);
            result.setInt("levelBonus", levelBonus);
            result.setInt("noHintBonus", noHint);
            result.setInt("gameTotal", levelBonus + noHint + itemsMoney + timeBonus + allFound);
            const int total = levelBonus + noHint + itemsMoney + timeBonus + allFound;
            WriteMessage("ISpy level settled: gameTotal " + std::to_string(total));
            // The level counters above are already raised: the reward is due from now on, so a
            // quit before the statistics screen is closed keeps it.
            SetLocalInt("ISpyRewardDue", std::max(0, total));
            SetLocalInt("ISpyShellsDue", std::max(0, shells));
            // Makes the closing of the statistics open the lose popup instead of leading to the
            // tank.
            settledLost = lost;
            // The level's counters and its reward live only in memory until a save.
            if (game)
                game->SaveProgress("a level is settled");
            // The save above comes first, so the reward and the raised counters are kept before
            // the results appear.
            if (game && game->IsStatisticsEnabled())
            {
                LevelStat& stat = PlayerStatistics::Global().GetLevelStat(LocalInt("AbsoluteLevelNumber", 0) - 1);
                stat.SetIntValue("MoneyOnLevel", result.getInt("gameTotal"));
                // The share of time used in percent: a quarter left gives 100 - 25 = 75.
                stat.SetIntValue("SpentTime", 100 - static_cast<int>(fraction * 100.0f));
                stat.SetIntValue("Restarts", LocalInt("Restarts", 0));
                stat.SetIntValue("ShellsFound", shells);
                stat.SetValue("GameMode", RelaxMode() ? "relaxed" : "normal");
                // Starting a level adds 1, so the next one begins its count at 0.
                SetLocalInt("Restarts", -1);
            }
            resultsShown = true;
            // While this exists, MouseDown gives it the clicks that the achievement board does not
            // take, and the scene gets none.
            statistics.reset(new ISpyStatistics(settings ? settings->Root() : nullptr, resultMessage, lost));
            Play("PanelMoveOut");
            bottomPanel->state = 1;
            timer->StopEffects();
        }
        if (game)
        {
            game->setLocalBool("LastRelaxed", RelaxMode());
            SetLocalInt("LastMode", mode);
        }
    }
    // Outside the condition, so the background sound stops even when nothing was settled.
    ambience.Stop();
}

// ---------------------------------------------------------------- complexity file

bool ISpyWidget::WriteComplexityFile(const std::string& levelPath)
{
    WriteMessage("CalcObjectComplexes file: " + levelPath);
    // Into the user folder: the data folder of an installed game may be read-only, and the data's
    // own copy stays as it was shipped.
    GameInfo* game = Game();
    const std::string output = game ? ISpyComputedComplexityPath(game->GetUserFolder(), levelPath) : "";
    if (output.empty())
    {
        WriteError("CalcObjectComplexes: no user folder to write the complexity file of " + levelPath + " to");
        return false;
    }
    std::unique_ptr<Xml::RapidXmlDocument> level;
    try
    {
        level.reset(new Xml::RapidXmlDocument(levelPath));
    }
    catch (const std::exception& error)
    {
        WriteError("CalcObjectComplexes: " + std::string(error.what()));
        level.reset();
    }
    ISpyComplexity complexity;
    // A level that cannot be read, computed or saved falls through to the removal below.
    if (level && complexity.Compute(level->Root()) && complexity.Save(output))
        return true;
    // A copy computed from an older level file would be read before the data's own.
    std::remove(output.c_str());
    return false;
}

// ---------------------------------------------------------------- input

bool ISpyWidget::MouseDown(const IPoint& point)
{
    // Receivers are asked from the top down: achievement board, results, clock, panels and last
    // the scene. The first that takes the click ends the chain, so a press on a panel does not
    // count as a miss in the scene.
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        if (overlays->AchievementMouseDown(point))
            return true;
    if (statistics)
        return statistics->OnMouseDown(point);
    // A click puts an open tutorial step away, unless the scene marks a tutorial target as active.
    if (!field->tutorialTargetActive)
    {
        HideISpyTutorial();
        if (mode == 5)
            field->SwitchFlashlightOn();
    }
    if (!field->IsEditorMode())
    {
        if (timer->MouseDown(point))
            return true;
        for (const PanelPtr& panel : panels)
        {
            IPoint p = point;
            if (panel->MouseDown(p))
                return true;
        }
    }
    // Between the end of the time and the results the scene takes no more clicks, so no item can
    // be found after the loss. The clock and the panels above still react.
    if (timeOut)
        return false;
    FieldCall call(*this);
    return call.keep->OnMouseDown(point);
}

// The hit tests hold plain pointers to panels and buttons, so the list may be used only until
// CreatePanels or CreateField replaces them.
void ISpyWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    // In the editor the panels and the hint button are still listed, but not as usable.
    const bool playing = field && !field->IsEditorMode();
    for (const PanelPtr& panel : panels)
        if (auto* menu = dynamic_cast<ISpyMenuPanel*>(panel.get()))
            if (menu->button)
                controls.push_back(GameWidgets::Listed(
                    {menu->GetName()}, [menu](const IPoint& point) { return menu->HitTest(point); },
                    GameWidgets::RoundPoint(menu->button->GetPosition()), context.origin, playing));
    if (ISpyHintButton* hint = field ? field->hintButton.get() : nullptr)
        if (UsualButton* button = hint->button.get())
            controls.push_back(GameWidgets::Listed(
                {button->GetName()}, [button](const IPoint& point) { return button->HitTest(point); }, hint->centre,
                context.origin, playing && hint->ready));
    if (field)
        field->ListEditorControls(context.origin, context.layerTakesInput, controls);
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        overlays->ListAchievementBoard(context.origin, context.layerTakesInput, controls);
}

// The system makes the second of two quick presses a double click instead of a press. Outside
// the editor it is a press like the first, so that quick finds and quick misses all count (five
// quick misses block the mouse and may cost the fine).
void ISpyWidget::MouseDoubleClick(const IPoint& point)
{
    {
        // The block ends this call before the press below starts its own, and field is read afresh
        // there because the scene may have been replaced.
        FieldCall call(*this);
        call.keep->OnMouseDoubleClick(point);
    }
    if (!field->IsEditorMode())
        MouseDown(point);
}

void ISpyWidget::MouseUp(const IPoint& point)
{
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        overlays->AchievementMouseUp(point);
    // Unlike a press, a release goes to all receivers, so a button pressed earlier learns of it
    // wherever the mouse is now.
    for (const PanelPtr& panel : panels)
        panel->MouseUp(point);
    FieldCall call(*this);
    call.keep->OnMouseUp(point);
}

void ISpyWidget::MouseMove(const IPoint& point)
{
    // Noted before the early return: Draw puts the "ISpyClickDisallowed" picture at this point.
    mousePoint = point;
    if (statistics)
        return;
    bool onPanel = false;
    for (const PanelPtr& panel : panels)
    {
        panel->MouseMove(point);
        if (panel->HitTest(point))
        {
            onPanel = true;
            // Panels can be used even while the scene blocks the mouse, so the cursor comes back
            // over them. The check at the end hides it again once the mouse leaves them.
            if (cursorHidden)
                SetCursorShown(true);
        }
    }
    {
        FieldCall call(*this);
        call.keep->OnMouseMove(point);
    }
    if (!onPanel && field->mouseBlocked && !cursorHidden)
        SetCursorShown(false);
}

void ISpyWidget::MouseWheel(int delta)
{
    {
        FieldCall call(*this);
        call.keep->OnMouseWheel(delta);
    }
    // Outside the editor the wheel is also the developer's game speed (Ctrl in developer mode).
    if (!field->IsEditorMode())
        if (GameInfo* game = Game())
            game->StepTimeSpeed(delta);
}

// Hidden, the mouse shows only the "ISpyClickDisallowed" picture. Without the player's textured
// cursor the system's one goes too, and the application's flag tells that it is hidden.
void ISpyWidget::SetCursorShown(bool shown)
{
    // Draw and MouseMove go by this flag, so cursor changes should pass through here.
    cursorHidden = !shown;
    IGameInfo* info = IGameInfo::Instance();
    const bool customCursor = info && info->getGlobalBool("OptionsCustomCursor", false);
    Core::Application* application = Core::GetApplicationFrame();
    if (!customCursor)
    {
        if (application)
            application->SetDrawCustomCursor(!shown);
        if (shown)
            Core::ShowSystemCursor();
        else
            Core::HideSystemCursor();
    }
    if (Core::Cursor* cursor = application ? application->GetCursor() : nullptr)
    {
        if (shown)
            cursor->Show();
        else
            cursor->Hide();
    }
}

// ---------------------------------------------------------------- update and draw

void ISpyWidget::Update(float dt)
{
    // Handled before everything else, and the frame ends here, so neither the clock nor the
    // countdowns run on a level that could not be loaded.
    if (leaveUnplayable)
    {
        leaveUnplayable = false;
        currentLevelId.clear();
        bottomPanel->state = 1;
        ambience.Stop();
        HideISpyTutorialNow();
        CallLuaFunctionMessage("ISpyGoToTank", Message("ISpyFinished", std::string("unplayable")));
        return;
    }
    // Held for the whole frame: a countdown or the scene itself may lead to a message that
    // replaces the scene, and the old one must last until this returns.
    FieldCall call(*this);
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        if (Core::GetScreenImpl().getMainLayerName() != "Cross")
            overlays->UpdateAchievements(dt);
    for (const PanelPtr& panel : panels)
        panel->Update(dt);
    bottomPanel->Step(dt);
    if (!field->IsEditorMode() && mode != 6)
    {
        // The clock runs only in play: no tutorial step, items still to find, and no start popup.
        if (!ISpyTutorialActive && !field->AllFound() && ISpyScene::screenState == 3 && !field->startPopupShown)
            timer->Update(dt);
        // The clock's hint is for play: while the start popup is up, the clock is neither drawn
        // nor running.
        if (timerHintAfterStartPopup && !field->startPopupShown && ISpyScene::screenState == 3)
        {
            timerHintAfterStartPopup = false;
            ShowISpyTutorialStep(3);
        }
        // Asked on each frame below half the time, for example with 149 of 300 seconds left; the
        // tutorial widget's ShowStep drops a step already recorded as seen.
        if (timer->GetRemainingFraction() < 0.5f && !RelaxMode() && mode != 3 && ISpyScene::screenState == 3 &&
            !field->startPopupShown)
            ShowISpyTutorialStep(3);
        // timeOut lets this happen once. It also makes "EndLevel" ineffective, so a level that has
        // run out of time cannot be won during the half second before FinishLevel.
        if (!timer->HasTimeLeft() && !timeOut)
        {
            timeOut = true;
            loseCountdown = 0.5f;
        }
        if (loseCountdown > 0.0f)
        {
            loseCountdown -= dt;
            if (loseCountdown <= 0.0f)
            {
                if (GameInfo* game = Game())
                    game->setLocalBool("LastLevelLoose", true);
                FinishLevel(true, false);
                // Negative means idle. Set after FinishLevel, it keeps the countdown from ending
                // twice.
                loseCountdown = -1.0f;
            }
        }
        if (endCountdown > 0.0f)
        {
            endCountdown -= dt;
            if (endCountdown <= 0.0f)
            {
                FinishLevel(false, false);
                endCountdown = -1.0f;
            }
        }
    }
    // Runs in the editor and after the end of the level as well, since the scene has its own
    // animations.
    field->Update(dt);
    ambience.Update(dt);
    if (!musicName.empty())
    {
        musicDelay -= dt;
        if (musicDelay < 0.0f)
        {
            MM::AudioManager::Instance().FadeInTrack(musicName, 1.0f, true);
            musicDelay = 0.0f;
            // An empty name marks the music as started, so this block runs once for a level.
            musicName.clear();
        }
    }
    if (statistics)
        statistics->Update(dt);
    if (resultsShown && !MM::AudioManager::Instance().IsPlaying(resultChannel) && statisticsMusicVolume != 1.0f)
    {
        // Waits for the end of the level-complete sample, then goes from 0.4 to 1 in about 0.86
        // seconds. The minimum makes the last value exactly 1, which ends the comparison above.
        statisticsMusicVolume = std::min(1.0f, statisticsMusicVolume + dt * 0.7f);
        MM::AudioManager::Instance().SetTrackVolume(statisticsMusicVolume);
    }
}

bool ISpyWidget::IsCoveringScreen() const
{
    return field && field->IsCoveringScreen();
}

// Draws from back to front, so the order of the calls decides what covers what. Each PushTransform
// needs its PopTransform, or everything after it would move with the bottom panel.
void ISpyWidget::Draw()
{
    FieldCall call(*this);
    // The scene decides whether its effects lie under the panels or, when this is true, over the
    // panels and the shells.
    const bool effectsLater = field->DrawScene();
    if (!effectsLater)
        field->DrawSceneEffects();
    for (const PanelPtr& panel : panels)
        if (panel->GetName() != "ISpyMoneyPanel")
        {
            IPoint origin(0, 0);
            panel->BeginDraw(origin, 1.0f);
        }
    // Left out of the loop above and drawn after it, so the money panel lies over the other
    // panels.
    if (moneyPanel)
    {
        moneyPanel->DrawBackground();
        moneyPanel->DrawContent();
    }
    field->DrawShellItems();
    if (effectsLater)
        field->DrawSceneEffects();
    if (bottomPanel->state == 0 || bottomPanel->state == 1 || bottomPanel->state == 2)
        bottomPanel->Draw();
    if (!field->IsEditorMode())
    {
        if (mode == 2)
        {
            bottomPanel->PushTransform();
            field->DrawGoldRushPanel();
            bottomPanel->PopTransform();
        }
        else if (mode == 3)
        {
            // Drawn outside the panel's transform, so it does not slide with the panel.
            field->DrawDiverStrings();
            bottomPanel->PushTransform();
            field->DrawDiverPanel();
            bottomPanel->PopTransform();
        }
        else if (mode == 4)
        {
            bottomPanel->PushTransform();
            field->DrawSilhouettes();
            bottomPanel->PopTransform();
            field->DrawFoundCounter();
        }
        else
        {
            field->DrawItemList();
            field->DrawFoundCounter();
        }
        // A relaxed game shows no clock, except in mode 3.
        if (!RelaxMode() || mode == 3)
        {
            bottomPanel->PushTransform();
            timer->Draw();
            bottomPanel->PopTransform();
            timer->DrawOverlay();
        }
    }
    bottomPanel->PushTransform();
    field->DrawHintButton();
    bottomPanel->PopTransform();
    field->Draw();
    if (field->startPopupShown && field->startPopup)
        field->DrawStartPopup();
    if (statistics)
        statistics->Draw();
    if (ScreenOverlays* overlays = ScreenOverlays::Get())
        overlays->DrawAchievements();
    // Last of all, so it covers everything, and centred on the mouse: a 64 by 64 picture with the
    // mouse at 500, 300 starts at 468, 268.
    if (field->mouseBlocked && cursorHidden && clickDisallowed)
    {
        IRect rect = clickDisallowed->GetBitmapRect();
        clickDisallowed->Bind(0, 0);
        clickDisallowed->DrawIPoint(IPoint(mousePoint.x - rect.width / 2, mousePoint.y - rect.height / 2));
    }
}

// Leaves the matrix pushed for the drawing that follows; whoever sends "StringsOffset" has to pop
// it. A ty of 20 moves the drawing by 60 - 20 = 40.
void ISpyWidget::PushStringsTransform(int tx, int ty)
{
    bottomPanel->PushTransform();
    if (Render::device)
        Render::device->Translate(math::Vector3(static_cast<float>(tx), static_cast<float>(60 - ty), 0.0f));
}

// ---------------------------------------------------------------- messages

void ISpyWidget::FieldMessage(const Message& message)
{
    FieldCall call(*this);
    call.keep->OnMessage(message);
}

void ISpyWidget::HandOnToPanels(const Message& message)
{
    // A panel may answer with a message that runs CreatePanels, which clears the list. The copy
    // keeps the loop valid and the panels alive until it ends.
    std::vector<PanelPtr> copy = panels;
    for (const PanelPtr& panel : copy)
        panel->AcceptMessage(message);
}

void ISpyWidget::BottomPanelForStart()
{
    bottomPanel->progress = 0.0f;
    if (mode == 0)
        bottomPanel->state = 0;
    else
    {
        bottomPanel->state = 1;
        // From progress 0 a step of 0.01 gives -0.014, so the state goes straight to 3: the panel
        // starts out of sight and waits for "ShowItemPanel".
        bottomPanel->Step(0.01f);
    }
}

void ISpyWidget::AcceptMessage(const Message& message)
{
    static const char* const fieldMessages[] = {"Command",         "OnSelectInCombobox", "EnableEditorMode",
                                                "InitGroupEditor", "ShowHint",           "ItemSetNextShellPos",
                                                "RemoveStartPopup"};
    if (message.is("ShowHint") && Game() && Game()->IsStatisticsEnabled())
    {
        // No -1 here: the level is still being played and its number has not been raised yet.
        LevelStat& stat = PlayerStatistics::Global().GetLevelStat(LocalInt("AbsoluteLevelNumber", 0));
        stat.SetIntValue("Hints", stat.GetIntValue("Hints") + 1);
    }
    // These kinds are meant for the scene alone and reach neither HandleScreenMessage nor the
    // panels.
    for (const char* kind : fieldMessages)
        if (message.is(kind))
        {
            FieldMessage(message);
            return;
        }
    // Runs before the panels get the message, so after a "Reload" it is the new panels that
    // receive it.
    HandleScreenMessage(message);
    if (message.is("ISpyField"))
    {
        if (message.getData() == "AddMoney")
        {
            if (moneyPanel)
                moneyPanel->AddMoney(message.getIntegerParam());
        }
        else if (message.getData() == "StringsOffset")
            PushStringsTransform(message.getVariables().findName("tx") ? message.getVariables().getInt("tx") : 0,
                                 message.getVariables().findName("ty") ? message.getVariables().getInt("ty") : 0);
        else if (message.getData() == "AddShell")
        {
            if (moneyPanel)
                moneyPanel->AddShell();
        }
        else
            FieldMessage(message);
    }
    HandOnToPanels(message);
}

void ISpyWidget::HandleScreenMessage(const Message& message)
{
    GameInfo* game = Game();
    if (message.is("KeyPress"))
    {
        // The developer's key goes first; if it replaces the scene, the new scene gets the key
        // press.
        OnDevKey(std::atoi(message.getData().c_str()));
        FieldMessage(message);
    }
    else if (message.is("Reload"))
    {
        // A profile that has just become the active one (or been renamed) is checked once for
        // the unique name that tells its files apart.
        PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
        if (player && player->activated)
        {
            if (game->getLocalString("uniqueName", "").empty())
                game->setLocalString("uniqueName", "UN-" + std::to_string(game->NextUniqueId()));
            player->activated = false;
        }
        // Before PrepareLevel, so the money panel starts from zero when the level loads.
        CreatePanels();
        if (moneyPanel)
        {
            moneyPanel->Reset();
            moneyPanel->SetStage(LocalInt("AbsoluteLevelNumber", 0) + 1);
        }
        PrepareLevel(false);
        BottomPanelForStart();
        // The fallback of -1 makes the first start count as 0 restarts.
        SetLocalInt("Restarts", LocalInt("Restarts", -1) + 1);
    }
    else if (message.is("RestartLevel"))
    {
        CreatePanels();
        if (moneyPanel)
        {
            moneyPanel->Reset();
            moneyPanel->SetStage(LocalInt("AbsoluteLevelNumber", 0) + 1);
        }
        // The level, its mode and its time limit stay as they are: this path goes round
        // PrepareLevel and only starts the clock and the scene again.
        timer->Reset(timeLimit, mode, waterFlag);
        StartLevel(currentLevelId);
        BottomPanelForStart();
        SetLocalInt("Restarts", LocalInt("Restarts", -1) + 1);
    }
    else if (message.is("Close", "GameModePopup") && message.getVariables().findName("result") &&
             message.getVariables().getString("result") == "Ok")
        ISpyScene::screenState = 3;
    else if (message.is("RestartScene"))
    {
        // Unlike "RestartLevel", this builds a new scene and reads the level files again before it
        // prepares the same level.
        CreateField();
        for (const PanelPtr& panel : panels)
        {
            panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
            panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
        }
        if (moneyPanel)
            moneyPanel->Reset();
        PrepareLevel(true);
        bottomPanel->progress = 0.0f;
        if (mode == 0)
        {
            Play("PanelMoveIn");
            bottomPanel->state = 0;
        }
        else
        {
            bottomPanel->state = 1;
            bottomPanel->Step(0.01f);
        }
    }
    else if (message.is("Match3Menu", "up"))
    {
        // The menu's pause applies only to a level in play; one that is ending or has ended must
        // keep its state, or the results could be missed.
        if (!(endCountdown > 0.0f) && ISpyScene::screenState != 4 && !field->AllFound())
        {
            // The clock needs state 3 to run, so this pauses it until "GameMenuPopup" closes.
            ISpyScene::screenState = 2;
            bottomPanel->state = 1;
            Play("PanelMoveOut");
        }
    }
    else if (message.is("Close", "GameMenuPopup"))
    {
        ISpyScene::screenState = 3;
        Play("PanelMoveIn");
        bottomPanel->state = 0;
    }
    else if (message.is("StartDesignerMode"))
    {
        CreateField();
        Play("PanelMoveIn");
        bottomPanel->progress = 0.0f;
        bottomPanel->state = 0;
        for (const PanelPtr& panel : panels)
        {
            panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
            panel->AcceptMessage(Message("Set_STATE_APPEARANCE"));
        }
        if (moneyPanel)
            moneyPanel->Reset();
        NextDesignerLevel();
    }
    else if (message.is("RefreshEditWindowPos") || message.is("RefreshEditWindowOffPos"))
    {
        // The editor moved its selection (the property window's "x" and "y" rows follow) or its
        // swing point (the rows "off_x" and "off_y" of the object's type).
        const bool offset = message.is("RefreshEditWindowOffPos");
        const IPoint at =
            message.getVariables().findName("pos") ? message.getVariables().getFPoint("pos").Rounded() : IPoint();
        // Sends one message for each axis: a position of 100, 250 sets "x" to 100 and then "y" to
        // 250.
        for (const std::pair<const char*, int>& axis :
             {std::make_pair(offset ? "off_x" : "x", at.x), std::make_pair(offset ? "off_y" : "y", at.y)})
        {
            Message set("SetEValue", std::string(offset ? "" : "only_general"));
            set.getVariables().setString("name", axis.first);
            set.getVariables().setString("value", std::to_string(axis.second));
            FieldMessage(set);
        }
        if (offset)
            WriteMessage("ISpy Editor: the swing point moves to " + std::to_string(at.x) + ", " + std::to_string(at.y));
    }
    else if (message.is("EditorInitLevel"))
    {
        // An empty name keeps the current level.
        if (!message.getData().empty())
            currentLevelId = message.getData();
        PrepareLevel(true);
    }
    else if (message.is("FromGameToTank"))
    {
        bottomPanel->state = 1;
        const std::string type =
            message.getVariables().findName("ExitToTankType") ? message.getVariables().getString("ExitToTankType") : "";
        VariableSet& result = resultMessage.getVariables();
        // Leaving through the menu gives up an unfinished level: its total goes to the statistics
        // record and nothing is paid. Any other type follows a settled level and pays what is due.
        if (type == "menu")
        {
            if (game)
            {
                game->setLocalBool("FastFinishLevel", true);
                game->setLocalInt("remainingItems", field->GetRemaining());
            }
            const int rank = game && game->CurrentPlayerInfo() ? game->CurrentPlayerInfo()->getInt("Rank", 0) : 0;
            result.setInt("gameTotal", TimeBonus(timer->GetRemainingFraction()) +
                                           (game ? game->GetISpyLevelBonus(rank) : 0) + NoHintBonus() +
                                           (moneyPanel ? moneyPanel->GetMoney() : 0));
            if (game && game->IsStatisticsEnabled())
            {
                // The abandoned level has not raised the number, so its record is found without
                // the -1 used in FinishLevel.
                LevelStat& stat = PlayerStatistics::Global().GetLevelStat(LocalInt("AbsoluteLevelNumber", 0));
                stat.SetIntValue("MoneyOnLevel", result.getInt("gameTotal"));
                stat.SetIntValue("SpentTime", 100 - static_cast<int>(timer->GetRemainingFraction() * 100.0f));
                stat.SetIntValue("Restarts", LocalInt("Restarts", 0));
                stat.SetIntValue("ShellsFound", moneyPanel ? moneyPanel->GetShells() : 0);
                stat.SetIntValue("Exits", stat.GetIntValue("Exits") + 1);
            }
            currentLevelId.clear();
            if (game)
                game->setLocalString("BonusLevel", "");
            Message clear("ISpyTutorial", std::string("Clear"));
            clear.setTargetLayer("ISpyLayer");
            if (Core::GetGUIManager().isLayerLoaded("ISpyLayer"))
                Core::GetScreenImpl().ProcessMessage(clear);
            HideISpyTutorialNow();
        }
        Message toTank;
        if (type == "menu")
            toTank = Message("ISpyFinished", std::string("menu"));
        else
        {
            // What is still due: a reward already kept in the profile is not paid again.
            const int due = LocalInt("ISpyRewardDue", 0);
            const int shells = LocalInt("ISpyShellsDue", 0);
            // Set to zero before the message that pays, so KeepDueReward cannot credit the same
            // reward again.
            SetLocalInt("ISpyRewardDue", 0);
            SetLocalInt("ISpyShellsDue", 0);
            toTank = Message("AddTankCoins", std::max(0, due));
            if (shells > 0)
                toTank.getVariables().setInt("AddShells", shells);
        }
        CallLuaFunctionMessage("ISpyGoToTank", toTank);
        ambience.Stop();
    }
    else if (message.is("FirstStartLayer") || message.is("ReloadTutorial"))
        CreateField();
    else if (message.is("ReleaseISpyData"))
    {
        // Sent by the way back to the tank once the level's payment is there.
        if (game)
            game->SaveProgress("a level's payment");
        CreateField();
    }
    else if (message.is("EndLevel"))
    {
        // A level already lost to the clock is not also won. Update counts the second down and
        // then calls FinishLevel.
        if (!timeOut)
            endCountdown = 1.0f;
    }
    else if (message.is("SetStateGame"))
    {
        ISpyScene::screenState = 3;
        if (mode != 0 && mode != 6 && !field->IsEditorMode())
        {
            Play("PanelMoveOut");
            bottomPanel->state = 1;
        }
    }
    else if (message.is("ShowItemPanel"))
    {
        Play("PanelMoveIn");
        bottomPanel->state = 0;
    }
    else if (message.is("ResetTimer"))
    {
        VariableSet params = game ? game->GetISpyParametersMap() : VariableSet();
        // Mode 3 has limits of its own for relaxed and normal play; the others share the level's
        // limit.
        float limit = mode == 3 ? ISpyScene::ParamFloat(params, RelaxMode() ? "Diver_Relax_Time" : "Diver_Normal_Time")
                                : ISpyScene::ParamFloat(params, "Level_Time_Limit");
        timer->SetLimit(limit);
    }
    else if (message.is("PauseTimer"))
    {
        // The tutorial widget sends this when it shows a step and "ResumeTimer" when it hides one.
        timer->state = 3;
        field->levelOver = true;
    }
    else if (message.is("ResumeTimer"))
    {
        // A finished level's clock stays stopped: the tutorial's hiding at the level's end and
        // any pulse still on its way would start it again under the statistics.
        if (ISpyScene::screenState != 4)
        {
            timer->Resume();
            field->levelOver = false;
        }
    }
    else if (message.is("Statistics", "Close") && settledLost)
    {
        // A lost level: the lose popup offers the level again or the way back to the tank.
        settledLost = false;
        statistics.reset();
        Message lose("ISpyLoseLayer", std::string("Init"));
        lose.getVariables().setString("name", "ISpyLosePopup");
        WriteMessage("ISpy: the lose popup opens");
        SendToLayer("ISpyLayer", lose);
    }
    else if (message.is("SaveISpyInfo"))
    {
        // Moves a reward still due into the money, so the save holds it as coins.
        KeepDueReward("the game is saved at exit");
        // An editor still open at exit gives back the editor switch it held, so the save keeps
        // the value from before the editor.
        if (field->devModeHold)
        {
            field->devModeHold.reset();
            WriteMessage("ISpy Editor: DevMode is " +
                         std::string(IGameInfo::Instance() && IGameInfo::Instance()->getGlobalBool("DevMode", false)
                                         ? "on"
                                         : "off") +
                         " in the save");
        }
    }
    else if (message.is("Statistics", "Close"))
    {
        // Closing a won level's results takes the payment branch above, since the type is not
        // "menu".
        Message exit("FromGameToTank");
        exit.getVariables().setString("ExitToTankType", "stat");
        HandleScreenMessage(exit);
    }
    else if (message.is("ISpyTutorial", "Visible"))
    {
        if (field->tutorialTimer)
        {
            field->tutorialTimer->Restart(message.getIntegerParam() != 0);
            WriteMessage(std::string("ISpy: the tutorial's timers start again, hints ") +
                         (message.getIntegerParam() != 0 ? "shown" : "hidden"));
        }
    }
    else if (message.is("MissClicking"))
    {
        ShowISpyTutorialStep(5);
        ShowISpyTutorialStep(4);
        // The cursor stays hidden until "ShowCursor", a new level or a move over a panel.
        SetCursorShown(false);
    }
    else if (message.is("ShowCursor"))
        SetCursorShown(true);
    else if (message.is("TutItemFocus"))
        field->FocusTutorialItem();
    else if (message.is("SetupTutItem"))
        field->SetupTutorialItem();
    else if (message.is("GlowTutItem"))
        FieldMessage(message);
}

Message ISpyWidget::QueryState(const Message& query)
{
    Message reply("State");
    if (query.is("Game"))
        reply.getVariables().setString("State",
                                       (endCountdown < 0.0f && ISpyScene::screenState != 4) ? "Game" : "EndLevel");
    return reply;
}

void ISpyWidget::OnDevKey(int key)
{
    // Without developer mode the key does nothing here; the caller still hands it to the scene.
    if (!DevMode())
        return;
    const bool editor = field->IsEditorMode();
    if (key == 42)
    {
        if (!editor && ISpyScene::screenState == 3)
        {
            // In mode 6 this goes on to the next level; in play it settles the level as forced
            // and, through skipLevel, loads another at once.
            if (mode == 6)
                AcceptMessage(Message("StartDesignerMode"));
            else if (!timeOut)
            {
                skipLevel = true;
                FinishLevel(false, true);
            }
        }
    }
    else if (key == 43)
    {
        if (!editor && !field->AllFound())
        {
            FieldCall call(*this);
            call.keep->FindNextItem();
        }
    }
    else if (key == 47)
    {
        if (!editor && ISpyScene::screenState == 3 && mode == 6)
        {
            // NextDesignerLevel adds 1, so taking off 2 goes back one level.
            designerIndex -= 2;
            AcceptMessage(Message("StartDesignerMode"));
        }
    }
    else if (key == -119)
    {
        // Between designer mode and the level editor.
        if (mode == 6 && !editorReturn)
        {
            WriteMessage("ISpy: F8, from designer mode back to the editor");
            field->SetEditorMode(true);
            for (const PanelPtr& panel : panels)
                panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
            bottomPanel->state = 1;
            CreateField();
            // CreateField has put a new scene in place, so the switch set on the old one has to be
            // set again.
            field->SetEditorMode(true);
            // The new field was reset while no editor held the editor switch: it reads the
            // editor's cells now.
            field->LoadEditorSettings();
            PrepareLevel(false);
            FieldMessage(Message("EnableEditorMode"));
            editorReturn = true;
        }
        else if (mode == 6)
        {
            currentLevelId.clear();
            keepMemory = true;
            AcceptMessage(Message("RestartScene"));
        }
        else
        {
            WriteMessage(std::string("ISpy: F8, designer mode from ") + (editor ? "the editor" : "play"));
            if (editor)
            {
                field->SetEditorMode(false);
                editorReturn = false;
            }
            timer->Reset(300, 0, true);
            // Makes NextDesignerLevel open the current level instead of the one after it.
            designerStartPending = true;
            AcceptMessage(Message("StartDesignerMode"));
        }
    }
    else if (key == -115)
    {
        if (!timeOut)
            FinishLevel(false, true);
    }
    else if (key == -114)
    {
        if (mode == 6 && !editor)
        {
            // Cancels the step forward, so the same designer level is loaded again.
            designerIndex -= 1;
            AcceptMessage(Message("StartDesignerMode"));
        }
        else
        {
            if (editor)
                mode = 0;
            keepMemory = true;
            AcceptMessage(Message("RestartScene"));
        }
    }
    else if (key == -120)
    {
        if (mode == 6)
            return;
        // Repeated presses go from mode 0 through 4, 5, 3 and 2 back to 0. A mode outside the
        // table leaves the setting alone and only restarts the scene.
        static const std::map<int, int> next = {{0, 4}, {4, 5}, {5, 3}, {3, 2}, {2, 0}};
        auto found = next.find(mode);
        if (found != next.end())
        {
            if (mode == 2)
            {
                mode = 0;
                currentLevelId.clear();
            }
            SetLocalInt("DebugLevelMode", found->second);
        }
        keepMemory = true;
        AcceptMessage(Message("RestartScene"));
    }
    else if (key == -112)
        Core::GetMessageManager().putMessage(Message("ISpyHelpLayerInit"));
    else if (key == -113)
    {
        // The level editor's switch.
        field->SetEditorMode(!editor);
        // editor holds the state from before the switch, so true means the editor has just been
        // left and play starts afresh.
        if (editor)
        {
            keepMemory = true;
            AcceptMessage(Message("RestartScene"));
            return;
        }
        mode = 0;
        SetLocalInt("DebugLevelMode", 0);
        keepMemory = true;
        for (const PanelPtr& panel : panels)
            panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
        // Slides the item panel away, so it does not cover the part of the level being edited.
        bottomPanel->state = 1;
        FieldMessage(Message("EnableEditorMode"));
    }
}
