/*
 * Fills the controller and widget factories with creators keyed by name, and plugs popup classes
 * into the hooks that the screen classes offer. RegisterGameTypes does both in one pass;
 * afterwards objects are made by name through the factories, while the store, tooltips and fly
 * texts are reached through the installed callbacks and adapters. The tooltip hooks end in the one
 * manager that GetTooltipManager returns. The two name lists are separate data that the
 * registration does not read, so a new type has to be entered in both places.
 */
#include "app/GameFactories.h"

#include "Core/ControllerFactory.h"
#include "Core/Log.h"
#include "app/LoadScreens.h"
#include "game/popups/PopupsRegistration.h"
#include "game/screen/ScreenPanelKinds.h"
#include "game/services/TransitionControllers.h"
// The money panel's gain texts.
#include "game/popups/DesignPanel.h"
#include "game/popups/FlyText.h"
#include "game/popups/FreemiumPanel.h"
#include "game/popups/TooltipManager.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/MoneyPanel.h"
// End of the money panel's gain texts.
#include "game/popups/PopupsRegistration.h"
// The other-games popup's countdown.
#include "game/popups/OtherGamesPopupWidget.h"
#include "game/screen/FreeCoinButton.h"
// End of the other-games popup's countdown.
#include "game/popups/BackgroundUpgradeBuyPopup.h"
#include "game/screen/BackgroundsPanel.h"
#include "game/screen/TankWidget.h"
#include "game/store/StoreBuyPopup.h"
#include "game/store/StoreField.h"
#include "game/widgets/GameWidgetRegistration.h"
#include "gui/WidgetFactory.h"
#include "ispy/ISpyPopups.h"
#include "ispy/ISpyTutorialWidget.h"
#include "ispy/ISpyWidget.h"
#include "ispy/editor/EditItemList.h"
#include "ispy/editor/GroupEditorWidget.h"
#include "ispy/editor/LocalEditorWidget.h"

namespace
{
// Gives every controller class a creator of the same signature, so that a plain function pointer
// can stand for it in the factory. T has to derive from IController and be constructible from a
// VariableSet. The object comes from new and is not recorded here, so releasing it falls to
// whoever receives the pointer.
template <class T> IController* CreateController(const VariableSet& parameters)
{
    return new T(parameters);
}
} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Its four strings match the controller names registered in RegisterGameTypes.
const std::vector<std::string>& GameControllerNames()
{
    static const std::vector<std::string> names = {"Fader", "CrossFade", "MultCrossFade", "TimedBlockController"};
    return names;
}

// Lists the names registered one by one in RegisterGameTypes together with others, such as
// "OptionsPopupWidget", that have no Register call of their own there.
const std::vector<std::string>& GameWidgetNames()
{
    static const std::vector<std::string> names = {"BackgroundUpgradeBuyPopupWidget",
                                                   "OptionsPopupWidget",
                                                   "ScreensaverOptionsWidget",
                                                   "TrophiesPopupWidget",
                                                   "FishipediaPopupWidget",
                                                   "GameMenuPopupWidget",
                                                   "LoseLifePopupWidget",
                                                   "ChangePlayerPopupWidget",
                                                   "RankUpPopupWidget",
                                                   "ExperiencePanelPopupWidget",
                                                   "SplashesWidget",
                                                   "LoadScreenWidget",
                                                   "HelpWidget",
                                                   "PopupGroupWidget",
                                                   "TankWidget",
                                                   "StoreWidget",
                                                   "FishipediaWidget",
                                                   "SwitchGroupWidget",
                                                   "SellFishPopupWidget",
                                                   "OtherGamesPopupWidget",
                                                   "PriceErrorPopupWidget",
                                                   "ExtrasWidget",
                                                   "ScreensaverTankWidget",
                                                   "ConceptArtWidget",
                                                   "Texture",
                                                   "Bonuses",
                                                   "CreditsWidget",
                                                   "CupWidget",
                                                   "EndMoviePlayerWidget",
                                                   "ISpyWidget",
                                                   "ISpyTutorialWidget",
                                                   "GroupEditorWidget",
                                                   "Combobox",
                                                   "ComboboxEditable",
                                                   "LocalEditorWidget",
                                                   "ISpyHelpWidget",
                                                   "ISpyLoseWidget"};
    return names;
}

// Has to run before the first object is asked for by one of these names. None of the lambdas
// installed here captures anything, so they stay valid after the function returns.
void RegisterGameTypes()
{
    TControllerFactory& controllers = Core::GetControllerFactory();
    controllers.Register("Fader", &CreateController<Fader>);
    controllers.Register("CrossFade", &CreateController<CrossFade>);
    controllers.Register("MultCrossFade", &CreateController<MultCrossFade>);
    controllers.Register("TimedBlockController", &CreateController<TimedBlockController>);

    WidgetFactory::Register("SplashesWidget", &WidgetFactory::CreatorOf<SplashesWidget>);
    WidgetFactory::Register("LoadScreenWidget", &WidgetFactory::CreatorOf<LoadScreenWidget>);
    WidgetFactory::Register("BackgroundUpgradeBuyPopupWidget",
                            &WidgetFactory::CreatorOf<BackgroundUpgradeBuyPopupWidget>);
    // The toolkit's classes ("HelpWidget", "PopupGroupWidget", "SwitchGroupWidget", "Texture", ...).
    RegisterGameWidgets();
    // The popups of every screen ("OptionsPopupWidget", ...).
    RegisterPopupWidgets();
    // The hidden-object mode.
    WidgetFactory::Register("ISpyWidget", &WidgetFactory::CreatorOf<ISpyWidget>);
    WidgetFactory::Register("ISpyLoseWidget", &WidgetFactory::CreatorOf<ISpyLoseWidget>);
    WidgetFactory::Register("GameMenuPopupWidget", &WidgetFactory::CreatorOf<GameMenuPopupWidget>);
    WidgetFactory::Register("ISpyTutorialWidget", &WidgetFactory::CreatorOf<ISpyTutorialWidget>);
    WidgetFactory::Register("ISpyHelpWidget", &WidgetFactory::CreatorOf<ISpyHelpWidget>);
    // The hidden-object level editor's layers.
    WidgetFactory::Register("Combobox", &WidgetFactory::CreatorOf<Combobox>);
    WidgetFactory::Register("ComboboxEditable", &WidgetFactory::CreatorOf<ComboboxEditable>);
    WidgetFactory::Register("GroupEditorWidget", &WidgetFactory::CreatorOf<GroupEditorWidget>);
    WidgetFactory::Register("LocalEditorWidget", &WidgetFactory::CreatorOf<LocalEditorWidget>);
    // The tank screen and the panel kinds of its panels file.
    WidgetFactory::Register("TankWidget", &WidgetFactory::CreatorOf<TankWidget>);
    // The two panels are passed as makers, not as objects: nothing is built here, and each call of
    // a maker yields a new panel owned by the returned PanelPtr.
    RegisterScreenPanelKinds([] { return PanelPtr(new DesignPanel); }, [] { return PanelPtr(new FreemiumPanel); });
    // The store: a widget class of its own and the one every tank screen holds.
    WidgetFactory::Register("StoreWidget", &WidgetFactory::CreatorOf<StoreWidget>);
    // Store buying: every bookmark's buy popup.
    InstallStoreBuyPopups();
    TankWidget::SetDefaultStoreMaker(
        []
        {
            // Ownership nests: the StoreScreen takes the StoreWidget, and the caller takes the
            // StoreScreen as a ScreenStore. The widget is constructed directly, without a lookup
            // in the factory.
            return std::unique_ptr<ScreenStore>(
                new StoreScreen(std::unique_ptr<StoreWidget>(new StoreWidget("StoreWidget"))));
        });
    // The tank screen's hover tooltips are the popups' tooltip board.
    {
        // Adapter from the screen's tooltip interface to the popups' manager. Its only state of
        // its own serves the log; whether and where a tooltip appears is left to the manager.
        struct Tooltips final : ScreenTooltips
        {
            void Show(const std::string& id, const std::string& textId, float showDelay) override
            {
                // Only the log line depends on the id. The request itself is forwarded on every
                // call, repeated or not.
                if (id != lastId)
                    WriteMessage("Tank screen: tooltip " + id);
                lastId = id;
                // Tells the next Update that a request arrived since the one before.
                asked = true;
                GetTooltipManager().ShowTooltip(id, textId, showDelay);
            }
            void ShowAt(const std::string& textId, const IPoint& anchor, int direction, float showDelay,
                        const std::string& group, const IPoint& extraSize, float scale) override
            {
                // Compares the text id with the same lastId that Show fills with its id. The
                // anchor takes no part, so a tooltip that follows a moving object is logged with
                // its first position only.
                if (textId != lastId)
                    WriteMessage("Tooltip: " + textId + " at " + std::to_string(anchor.x) + ", " +
                                 std::to_string(anchor.y));
                lastId = textId;
                asked = true;
                // Built anew on each call, so a changed anchor or scale reaches the manager even
                // when the log line was skipped.
                TooltipRequest request;
                request.textId = textId;
                request.anchor = anchor;
                request.direction = direction;
                request.showDelay = showDelay;
                request.group = group;
                request.extraSize = extraSize;
                request.scale = scale;
                GetTooltipManager().SetTooltip(request);
            }
            // The log names a tooltip once while it is asked for frame after frame, even while a
            // tutorial keeps it hidden; a frame that asks for none ends that.
            void Update(float dt) override
            {
                // Asked for in frames 1 and 2 but not in 3, a tooltip is logged in frame 1,
                // skipped in 2 and forgotten by the Update of 3, so a later request logs it again.
                // This relies on one Update per frame.
                if (!asked)
                    lastId.clear();
                // Reset only after the test above; the other way round, every Update would clear
                // lastId and each frame would log again.
                asked = false;
                GetTooltipManager().Update(dt);
            }
            // Leaves lastId alone, so a tooltip still asked for after hiding is not logged a
            // second time.
            void Hide() override { GetTooltipManager().Hide(); }
            void HideUnder() override
            {
                GetTooltipManager().HideUnlessRunAbove();
                // Unlike Hide, this forgets the name, so the next request is logged even if it is
                // for the same tooltip.
                lastId.clear();
            }
            void Draw() override { GetTooltipManager().Draw(); }
            // Id or text id of the latest request; empty at the start and after an Update without
            // requests.
            std::string lastId;
            bool asked = false;
        };
        // The board is handed over as a unique_ptr, and this function keeps no pointer to it.
        ScreenTooltips::Set(std::unique_ptr<ScreenTooltips>(new Tooltips));
        // The backgrounds panel's list buttons name their backgrounds on the same board.
        BackgroundsListButton::SetTooltipAsker(
            [](const std::string& textId, const IPoint& anchor, int direction, float showDelay,
               const std::string& group, const IPoint& extraSize, float scale)
            {
                // Looked up on each call and not captured, so the board in place at that moment is
                // used; with none, the request is dropped.
                if (ScreenTooltips* tooltips = ScreenTooltips::Get())
                    tooltips->ShowAt(textId, anchor, direction, showDelay, group, extraSize, scale);
            });
    }
    // The other-games popup counts down the free-coin button's offer.
    OtherGamesPopupWidget::SetTimeLeftSource([] { return FreeCoinButton::GetTimeLeft(); });
    // The money panel's gain texts are the popups' fly texts.
    MoneyPanel::SetFlyTextMaker(
        [](const FPoint& start, int amount, const FPoint& direction, const std::string& icon, float delay, bool coins)
        {
            // Wraps a FlyText so that the money panel can drive it through ScreenFlyText.
            struct Text : ScreenFlyText
            {
                Text(const FPoint& a, int n, const FPoint& d, const std::string& i, float w, bool c)
                    : text(a, n, d, i, w, c)
                {
                }
                void Update(float dt) override { text.Update(dt); }
                void Draw() override { text.Draw(); }
                // Passes on the FlyText's own answer; the wrapper keeps no timer.
                bool IsFinished() const override { return text.IsFinished(); }
                // Held by value, so it is destroyed together with the wrapper.
                FlyText text;
            };
            // Each call makes a separate text and gives it to the caller; nothing here tracks
            // those still in flight.
            return ScreenFlyTextPtr(new Text(start, amount, direction, icon, delay, coins));
        });
}
