#pragma once

#include "Core/IPoint.h"
#include "Core/Message.h"
#include "Core/math/KeyTrack.h"
#include "audio/AmbienceScheduler.h"
#include "gui/ListedControls.h"
#include "gui/Widget.h"
#include "ispy/ISpyComplexity.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyLevels.h"
#include "ispy/ISpyPanels.h"
#include "ispy/ISpyStatistics.h"
#include "ispy/ISpyTimer.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace Render
{
class Texture;
}
namespace Xml
{
class RapidXmlDocument;
}

// The play screen of the hidden-object mode (widget "ISpyWidget" of the layer "ISpyLayer"): it
// owns the scene, the level timer, the money and menu panels and the bottom panel, reads the
// level list, prepares, starts and settles each level, and is the mode's message hub. Main thread.
class ISpyWidget : public GUI::Widget, public GUI::ControlsLister
{
  public:
    // The animated bottom panel: slides up into place growing through 1.05 (state 0 appearing,
    // 1 disappearing, 2 shown, 3 hidden).
    class PanelManager
    {
      public:
        PanelManager(const TiXmlElement* element, bool direction);
        void MoveInStep(float dt);
        void MoveOutStep(float dt);
        void Step(float dt);
        void Draw();
        void PushTransform();
        void PopTransform();

        Render::Texture* texture = nullptr;
        bool direction = false;
        KeyTrack positionTrack;
        KeyTrack scaleTrack;
        float progress = 0.0f;
        float scale = 1.0f;
        int state = 3;
        float x = 0.0f;
        float y = 0.0f;
        float restX = 0.0f;
        float restY = 0.0f;
        IPoint size;

      private:
        void Apply();
    };

    ISpyWidget(const std::string& name, const TiXmlElement* element);
    ~ISpyWidget() override;

    bool MouseDown(const IPoint& point) override;
    // While a level is played, its menu panel's button ("ISpyMenuPanel", the panel's name in the
    // panels file) and the field's timed hint button ("TimedHintButton", taking a press while it is
    // ready); the level editor's controls; the "New Achievement!" board in front ("AchievementBoard").
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int delta) override;
    void Draw() override;
    // While its field's scene covers the screen (a level in play, the editor).
    bool IsCoveringScreen() const override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    void CreateField();
    void CreatePanels();
    void ReadLevels();
    void ReadPurchaseLists();
    void ChooseLevelName(bool notNormal);
    std::string ChooseLevelId(int levelMode);
    void PrepareLevel(bool keepLevelId);
    void StartLevel(const std::string& levelId);
    void StartDesignerLevel(const std::string& levelId);
    void NextDesignerLevel();
    void FinishLevel(bool lost, bool force);
    int TimeBonus(float remainingFraction) const;
    int NoHintBonus() const;
    // Writes "ISpy/Levels/complex/<stem>_complex.xml" under the user folder from the level file;
    // false (logged) when there is no user folder, the level cannot be read or the file not written.
    bool WriteComplexityFile(const std::string& levelPath);
    void OnDevKey(int key);
    void SetCursorShown(bool shown);
    void PushStringsTransform(int tx, int ty);
    // The reward of a settled level is due in the player's profile until the statistics screen
    // hands it to the tank as coins; a reward still due when the game is saved at exit or the
    // next level is prepared goes straight into the player's money and shells. Once, never twice.
    void KeepDueReward(const std::string& why);

    const ISpyFieldPtr& GetField() const { return field; }
    const ISpyMoneyPanelPtr& GetMoneyPanel() const { return moneyPanel; }
    const std::vector<PanelPtr>& GetPanels() const { return panels; }
    ISpyTimer& GetTimer() { return *timer; }
    const Message& GetResult() const { return resultMessage; }
    PanelManager& GetBottomPanel() { return *bottomPanel; }
    int GetMode() const { return mode; }
    const std::string& GetLevelId() const { return currentLevelId; }
    ISpyLevelList& GetLevelList() { return levelList; }

    int resultChannel = -1;
    float statisticsMusicVolume = 1.0f;
    bool waterFlag = true;
    Render::Texture* clickDisallowed = nullptr;
    IPoint mousePoint;
    Message resultMessage;
    // A settled level shows its statistics screen until the next level is prepared.
    bool resultsShown = false;
    ISpyStatisticsPtr statistics;
    boost::shared_ptr<Xml::RapidXmlDocument> settings;
    std::string currentLevelId;
    ISpyLevelList levelList;
    int designerIndex = -1;
    bool designerStartPending = true;
    bool editorReturn = true;
    bool skipLevel = false;
    // The level settled last was lost: closing its statistics opens the lose popup.
    bool settledLost = false;
    // A level that cannot be loaded leaves the screen for the tank on the next update.
    bool leaveUnplayable = false;
    ISpyFieldPtr field;
    AmbienceScheduler ambience;
    std::string musicName;
    float musicDelay = 0.0f;
    std::vector<PanelPtr> panels;
    ISpyMoneyPanelPtr moneyPanel;
    boost::shared_ptr<PanelManager> bottomPanel;
    boost::shared_ptr<ISpyTimer> timer;
    int timeLimit = 0;
    bool timeOut = false;
    // The first level's clock hint, held back while a mode's start popup is up.
    bool timerHintAfterStartPopup = false;
    float loseCountdown = -1.0f;
    float endCountdown = -1.0f;
    bool keepMemory = false;
    bool cursorHidden = false;
    int mode = 0;

  private:
    void HandleScreenMessage(const Message& message);
    void BottomPanelForStart();
    void HandOnToPanels(const Message& message);
    void FieldMessage(const Message& message);

    // Fields replaced while one of their own handlers runs stay alive until the outermost call
    // into the scene has returned.
    int _fieldDepth = 0;
    std::vector<ISpyFieldPtr> _retiredFields;
    friend struct FieldCall;
};

class GameInfo;

// Puts a settled level's reward still due in the active player's profile into the money and
// shells (once): at the next level's start, at the save at exit, and at the game's start for a
// profile saved while the reward was due by a game that then ended without its exit (a crash).
void ISpyKeepDueReward(GameInfo& game, const std::string& why);
