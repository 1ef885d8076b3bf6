#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/KeyTrack.h"
#include "audio/AmbienceScheduler.h"
#include "game/screen/ScreenTank.h"
#include "game/tankscene/TankOwner.h"
#include "game/widgets/Panel.h"
#include "gui/ListedControls.h"
#include "gui/Widget.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

class TText;
namespace Render
{
class Texture;
}

class TiXmlElement;

// The tank screen: the widget "TankWidget" of the layer "TankLayer". It owns the aquarium scene,
// the panels of the panels file and the regimes, the named panel sets of which one is shown at a
// time ("MainMenu" at start, "Tank", "Design", "Backgrounds", "WithoutPanels"). It routes input
// to the tutorial, the store, the panels and the tank, handles the screen's messages and draws
// the whole screen. Main thread only.
class TankWidget : public GUI::Widget, public TankOwner, public GUI::ControlsLister
{
  public:
    typedef std::function<std::unique_ptr<ScreenTank>(TankWidget& owner)> TankMaker;

    struct Regime
    {
        bool active = false;
        float leaveTime = 0.0f;
        // -1: no activation pending.
        float activationTimer = -1.0f;
        // Game time left until the panels' appearance has played out since the regime showed;
        // negative once it has (or before it shows).
        float settleTimer = -1.0f;
    };

    // Built by the widget factory under the name "TankWidget".
    TankWidget(const std::string& widgetName, const TiXmlElement* element);
    // With the scene that the maker gives (tests give a recording one).
    TankWidget(const std::string& widgetName, const TankMaker& makeTank);
    ~TankWidget() override;

    // Store: what every tank screen builds as its store; none without a maker.
    typedef std::function<std::unique_ptr<ScreenStore>()> StoreMaker;
    static void SetDefaultStoreMaker(StoreMaker maker);

    bool MouseDown(const IPoint& point) override;
    // The controls it and its store and panels draw themselves, as its mouse handlers hand them
    // presses: the open store's; the tank chooser's tanks ("row" + the tank from 0), its "hideButton"
    // and the tank name's "myTanksButton" that opens it; the main menu's welcome line
    // ("ChangePlayerPanel", or "changePlayer" as the panels file names it), while the panel is not
    // leaving; what the tank draws over its water (the open decoration panel's "plusButton",
    // "minusButton", "rotateButton", "sellButton"; the developer editor's texts); the panels' own
    // (the tank's name, the food, the design mode's) while their regime shows, the layer takes the
    // input with no popup over it, the store is closed and the tutorial lets the press through; the
    // "New Achievement!" board in front; then the buttons of the panels of the regime showing, and the
    // panels themselves, by their names.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    bool IsFirstDrawCoveringWindow() const override;
    // The tank and the panels kept in the order their drawing would sort them in.
    void DrawCovered() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    // The hover-state answers of the mouse up and move slots (the engine's slots return nothing).
    int MouseUpState(const IPoint& point);
    int MouseMoveState(const IPoint& point);

    // The tank tutorial of this screen, loaded with its skip button.
    TankTutorialHooksPtr LoadTankTutorial() override;
    // The flying coins, shells and stars ask for the counters they fly to: the money panel (coins
    // and shells alike) and the experience bar; 0 without the panel.
    int GetCounterAppearanceState(const std::string& panel) const override;
    FPoint GetExperiencePanelShift() const override;

    void CreatePanels();
    bool IsStoreOpened() const { return _storeOpen; }
    // Whether the panels see the real mouse point: not while the store is open, nor where the
    // tutorial lets no press through. Controls laid over the screen ask it (QueryState
    // "PanelsSeePoint", data "x y": integer 1 or 0), so that they drop hover and press as the
    // panels do.
    bool PanelsSeePoint(const IPoint& point) const;
    // What the screen looks up once for the rest of the game: the decoration mover's "CancelToBuy"
    // text, the experience star's hint text "TankXpTextTutorial" with its size, and its pointer
    // "TutorialArrowUp" with half its size. Null (size 0) when the data lack them.
    TText* GetCancelToBuyText() const { return _cancelToBuyText; }
    TText* GetXpTutorialText() const { return _xpTutorialText; }
    const FPoint& GetXpTutorialTextSize() const { return _xpTutorialTextSize; }
    Render::Texture* GetTutorialArrow() const { return _tutorialArrow; }
    const FPoint& GetTutorialArrowHalfSize() const { return _tutorialArrowHalfSize; }
    bool IsPanelActive(const PanelPtr& panel) const;
    int UpdateHoverCursor(const IPoint& point);
    void HidePanelsAtOnce();
    static bool ComparePanelOrder(const PanelPtr& a, const PanelPtr& b);

    const std::string& GetWidgetState() const { return _widgetState; }
    const std::string& GetCursorMode() const { return _cursorMode; }
    const std::map<std::string, Regime>& GetRegimes() const { return _regimes; }
    // The regime shows and its panels have played their appearance out (in game time, so the
    // same on a slow machine): a still picture of it, not its fade-in.
    bool IsRegimeSettled(const std::string& regime) const;
    const std::list<PanelPtr>& GetPanels() const { return _panels; }
    // A panel that the panels file kept by its kind ("money", "sponge", "Design", ...), or null.
    PanelPtr GetNamedPanel(const std::string& kind) const;
    ScreenTank& GetTank() { return *_tank; }
    // The store, owned by the screen; none until a store is built.
    void SetStore(std::unique_ptr<ScreenStore> store) { _store = std::move(store); }
    ScreenStore* GetStore() const { return _store.get(); }
    float GetIdleTimer() const { return _idleTimer; }
    float GetHintTimer() const { return _hintTimer; }
    bool IsUserHidden() const { return _userHidden; }
    bool IsIdleHidden() const { return _idleHidden; }

  private:
    TText* _cancelToBuyText = nullptr;
    TText* _xpTutorialText = nullptr;
    FPoint _xpTutorialTextSize;
    Render::Texture* _tutorialArrow = nullptr;
    FPoint _tutorialArrowHalfSize;

    void Construct(const TankMaker& makeTank);
    void Send(const Message& message) { AcceptMessage(message); }
    void Send(const std::string& publisher, const std::string& data = std::string())
    {
        AcceptMessage(Message(publisher, data));
    }
    bool IsActive(const std::string& regime) const;
    bool IsActiveOrPending(const std::string& regime) const;
    // The last regime (in name order) that is active or pending; the count of those in count.
    std::string CurrentRegime(int* count = nullptr) const;
    void SwitchRegime(const std::string& data);
    void ActivateRegimes(float dt);
    void RetireRegimes();
    void CountDownRegimeSettling(float dt);
    void HideAfterIdling(float dt);
    void InputDetected(const std::string& data);
    void NotHidePanels(const Message& message);
    void ShowTutorial(const std::string& step);
    void FinishedGame();
    void SetCursorMode(const Message& message);
    void FadeFinished();
    void NewPlayerName(const Message& message);
    void DeveloperKey(int code);
    void UpdateStatistics(float dt);
    void UpdateHints(float dt);
    void CountFishClick(bool woke);
    // The panels as they stand, for walks whose handlers may change the list.
    std::vector<PanelPtr> PanelsCopy() const { return std::vector<PanelPtr>(_panels.begin(), _panels.end()); }
    bool TutorialShown(const std::string& step) const;
    void SetTutorialShown(const std::string& step);
    int CurrentFishCount() const;
    bool IsTopLayerTank() const;
    void Post(const Message& message);
    void OpenPopup(const std::string& popup);

    bool _userHidden = false;
    bool _idleHidden = false;
    AmbienceScheduler _ambience;
    float _hintTimer = 0.0f;
    float _tankGrowthHintTimer = 10.0f;
    std::unique_ptr<ScreenStore> _store;
    std::unique_ptr<ScreenTank> _tank;
    std::string _cursorMode = "CursorPanel";
    float _idleTimer = 0.0f;
    float _idleLimit = 20.0f;
    IPoint _lastMousePoint = IPoint(-1, -1);
    std::string _returnRegime;
    std::string _cursorModeToRestore;
    std::list<PanelPtr> _panels;
    std::map<std::string, PanelPtr> _namedPanels;
    bool _storeOpen = false;
    std::map<std::string, Regime> _regimes;
    float _iSpyStartDelay = 0.2f;
    float _iSpyStartTimer = 0.0f;
    float _bonusLevelsDelay = 0.3f;
    float _bonusLevelsCountdown = 0.0f;
    bool _iSpyStartPending = false;
    bool _iSpyRunning = false;
    bool _syntheticPress = false;
    bool _startZoomRunning = false;
    float _startZoomProgress = 0.0f;
    KeyTrack _startZoomCurve;
    bool _mouseOut = false;
    // The press now held went down in the tank itself: its release is the tank's. A press that a
    // panel, a board or a layer above took ends in the tank only for a decoration taken up while
    // it was held (the design strip hands one over); the one in hand before it stays there.
    bool _pressInTank = false;
    int _carriedAtPress = -1;
    std::string _widgetState = "MainMenu";
};
