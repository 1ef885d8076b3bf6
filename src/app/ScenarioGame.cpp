#include "app/ScenarioGame.h"

#include "Core/DisplayInterface.h"
#include "Core/TimeFactor.h"
#include "Core/FRect.h"
#include "Core/Message.h"
#include "Core/Window.h"
#include "app/LoadScreens.h"
#include "app/MyApplication.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/fish/Balloons.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPanel.h"
#include "game/fish/GlobalAnimations.h"
#include "game/popups/AchievementPopups.h"
#include "game/popups/Bonuses.h"
#include "game/popups/TooltipManager.h"
#include "game/popups/ConceptArtWidget.h"
#include "game/popups/CreditsWidget.h"
#include "game/popups/ScreensaverTankWidget.h"
#include "game/screen/TankWidget.h"
#include "game/tank/BeautyMover.h"
#include "game/tankscene/Tank.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/XpStar.h"
#include "game/widgets/Popup.h"
#include "game/widgets/PopupGroupWidget.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "ispy/ISpyField.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyLevels.h"
#include "ispy/ISpyStatistics.h"
#include "ispy/ISpySprite.h"
#include "ispy/ISpyTutorialWidget.h"
#include "ispy/ISpyWidget.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/ISpyEditWindow.h"

#include <algorithm>
#include <cmath>

namespace ScenarioGame
{
namespace
{
Layer* OnScreenLayer(const std::string& name)
{
    for (Layer* layer : Core::GetScreenImpl().GetLayers())
        if (layer && layer->getName() == name)
            return layer;
    return nullptr;
}

// Every widget of the layer, children after their parents.
template <class Visit> void EachWidget(GUI::Widget* widget, Visit& visit)
{
    visit(widget);
    for (GUI::Widget* child : widget->GetChildren())
        EachWidget(child, visit);
}

template <class Visit> void EachWidgetOnScreen(Visit visit)
{
    const std::vector<Layer*>& layers = Core::GetScreenImpl().GetLayers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        if (*layer)
            for (GUI::Widget* widget : (*layer)->GetWidgets())
                if (!widget->GetParent())
                    EachWidget(widget, visit);
}

PlayerInfo* Player()
{
    GameInfo* info = GameInfo::Current();
    return info ? info->CurrentPlayerInfo() : nullptr;
}
} // namespace

Point DesignToWindow(float x, float y)
{
    const Core::DisplayInterface* display = Core::GetDisplay();
    Point point;
    if (!display || display->GetScreenWidth() <= 0 || display->GetScreenHeight() <= 0)
    {
        point.x = int(std::lround(x));
        point.y = int(std::lround(767.0f - y));
        return point;
    }
    // The input system's mapping turned round: the pointer at this pixel reads the design point.
    const FRect viewport = display->GetScreenViewport();
    const float width = viewport.xEnd - viewport.xStart;
    const float height = viewport.yEnd - viewport.yStart;
    const float windowX = viewport.xStart + x * width / float(display->GetScreenWidth());
    const float fromBottom = y * height / float(display->GetScreenHeight());
    point.x = int(std::floor(windowX + 0.5f));
    point.y = int(std::floor(viewport.yEnd - 1.0f - fromBottom + 0.5f));
    return point;
}

std::vector<std::string> Layers()
{
    std::vector<std::string> names;
    for (Layer* layer : Core::GetScreenImpl().GetLayers())
        if (layer)
            names.push_back(layer->getName());
    return names;
}

bool WidgetCentre(const std::string& layerName, const std::string& widgetName, Point& centre, bool& visible)
{
    Layer* layer = OnScreenLayer(layerName);
    GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
    if (!widget)
        return false;
    visible = true;
    for (const GUI::Widget* w = widget; w; w = w->GetParent())
        visible = visible && w->isVisible();
    // The hit rectangle lies in the parent's space; the layer's origin is its position.
    const IRect& r = widget->getClientRect();
    const IPoint parent = widget->getParentPosition();
    const math::Vector3 origin = layer->position;
    centre = DesignToWindow(origin.x + float(parent.x) + float(r.x) + float(r.width) / 2.0f,
                            origin.y + float(parent.y) + float(r.y) + float(r.height) / 2.0f);
    return true;
}

bool WidgetState(const std::string& layerName, const std::string& widgetName, const std::string& query,
                 const std::string& data, std::string& answer)
{
    Layer* layer = OnScreenLayer(layerName);
    GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
    if (!widget)
        return false;
    answer = widget->QueryState(Message(query, data)).getData();
    return true;
}

bool OpenPopup(std::string& name, bool& inPlace)
{
    bool found = false;
    EachWidgetOnScreen(
        [&](GUI::Widget* widget)
        {
            auto* group = dynamic_cast<PopupGroupWidget*>(widget);
            if (found || !group || !group->IsShown() || !group->GetTopPopup())
                return;
            found = true;
            name = group->GetTopPopup()->GetName();
            inPlace = group->IsOpening() && !(group->GetProgress() < 1.0f);
        });
    return found;
}

bool Money(int& money)
{
    return PlayerInt("Money", money);
}

bool PlayerName(std::string& name)
{
    GameInfo* info = GameInfo::Current();
    if (!info || !Player())
        return false;
    name = info->getName();
    return true;
}

bool PlayerInt(const std::string& name, int& value)
{
    PlayerInfo* player = Player();
    if (!player)
        return false;
    value = player->getInt(name, 0);
    return true;
}

std::vector<FishOnScreen> Fish()
{
    std::vector<FishOnScreen> list;
    Tank* tank = Tank::GetCurrentTank();
    GameInfo* info = GameInfo::Current();
    if (!tank || !info)
        return list;
    for (::Fish* fish : tank->GetFishes())
    {
        if (!fish)
            continue;
        FishOnScreen seen;
        seen.name = fish->GetFishName();
        seen.type = fish->GetType();
        seen.behaviour = fish->GetBehaviour();
        const math::Vector3 p = fish->GetPosition();
        seen.x = p.x;
        seen.y = p.y;
        seen.z = p.z;
        seen.satiety = fish->GetSatiety();
        const FPoint at = info->threeD.Get2DScreenPosFrom3DSpacePos(p);
        seen.place = DesignToWindow(at.x, at.y);
        const FPoint floor = info->threeD.Get2DScreenPosFrom3DSpacePos(math::Vector3(p.x, 0.0f, p.z));
        seen.shadow = DesignToWindow(floor.x, floor.y);
        list.push_back(seen);
    }
    return list;
}

namespace
{
template <class Item> ItemOnScreen Seen(Item& item, GameInfo& info)
{
    ItemOnScreen seen;
    seen.name = item.GetName();
    seen.type = item.GetType();
    const FPoint at = info.threeD.Get2DScreenPosFrom3DSpacePos(item.GetPosition());
    seen.place = DesignToWindow(at.x, at.y);
    return seen;
}

// The collectibles of one of the shown tank's lists that are not collected yet.
template <class List> std::vector<ItemOnScreen> Uncollected(const List& (Tank::*items)() const)
{
    std::vector<ItemOnScreen> list;
    Tank* tank = Tank::GetCurrentTank();
    GameInfo* info = GameInfo::Current();
    if (!tank || !info)
        return list;
    for (auto* item : (tank->*items)())
        if (item && item->IsUncollected())
            list.push_back(Seen(*item, *info));
    return list;
}
} // namespace

std::vector<ItemOnScreen> Coins()
{
    return Uncollected(&Tank::GetTankCoins);
}

std::vector<ItemOnScreen> Stars()
{
    return Uncollected(&Tank::GetXpStars);
}

std::vector<ItemOnScreen> Decorations()
{
    std::vector<ItemOnScreen> list;
    Tank* tank = Tank::GetCurrentTank();
    GameInfo* info = GameInfo::Current();
    if (!tank || !info)
        return list;
    for (BeautyMover* decoration : tank->GetDecorations())
        if (decoration)
            list.push_back(Seen(*decoration, *info));
    return list;
}

std::string Regime(bool* settled)
{
    std::string regime;
    EachWidgetOnScreen(
        [&](GUI::Widget* widget)
        {
            auto* tank = dynamic_cast<TankWidget*>(widget);
            if (!tank || !regime.empty())
                return;
            regime = tank->QueryState(Message("GetWidgetState")).getData();
            if (settled)
                *settled = tank->IsRegimeSettled(regime);
        });
    return regime;
}

std::string LoadScreen()
{
    Layer* layer = OnScreenLayer("LoadScreen");
    if (!layer)
        return "none";
    auto* widget = dynamic_cast<LoadScreenWidget*>(layer->getWidget("LoadScreenWidget"));
    if (!widget)
        return "none";
    if (widget->IsFading())
        return "fading";
    // A press leads on from here.
    if (widget->IsActive() && widget->GetState() == 1)
        return "ready";
    return widget->IsWaiting() ? "waiting" : "loading";
}
std::string Splash()
{
    Layer* layer = OnScreenLayer("Splashes");
    auto* widget = layer ? dynamic_cast<SplashesWidget*>(layer->getWidget("Splashes")) : nullptr;
    if (!widget)
        return "none";
    switch (widget->GetState())
    {
    case 1:
        return "fading in";
    case 2:
        return "showing";
    case 6:
        return "none";
    default:
        return "fading out";
    }
}
std::string Store()
{
    std::string state = "none";
    EachWidgetOnScreen(
        [&](GUI::Widget* widget)
        {
            auto* tank = dynamic_cast<TankWidget*>(widget);
            if (tank && state == "none")
                state = tank->QueryState(Message("StoreOpened")).getIntegerParam() ? "open" : "closed";
        });
    return state;
}

// ---- hidden-object mode ----
namespace
{
ISpyWidget* HiddenObjectWidget()
{
    Layer* layer = OnScreenLayer("ISpyLayer");
    return layer ? dynamic_cast<ISpyWidget*>(layer->getWidget("ISpyWidget")) : nullptr;
}
} // namespace

bool HiddenObject(HiddenObjectState& state)
{
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget)
        return false;
    state = HiddenObjectState();
    state.mode = widget->GetMode();
    state.level = widget->GetLevelId();
    if (const ISpyFieldPtr& field = widget->GetField())
    {
        if (field->levelRecord)
            state.level = field->levelRecord->id;
        state.items = field->toFindCount;
        state.found = field->foundCount;
        state.over = field->levelOver;
    }
    EachWidgetOnScreen(
        [&](GUI::Widget* candidate)
        {
            auto* tutorial = dynamic_cast<ISpyTutorialWidget*>(candidate);
            if (tutorial && state.tutorialStep == -1)
                state.tutorialStep = tutorial->QueryState(Message("Id")).getVariables().getInt("Id");
        });
    if (widget->statistics)
    {
        const ISpyStatistics& statistics = *widget->statistics;
        state.statistics = true;
        state.total = statistics.total;
        const VariableSet& result = widget->GetResult().getVariables();
        state.shells = result.findName("shellsFound") ? result.getInt("shellsFound") : 0;
        state.lines = static_cast<int>(statistics.Lines().size());
        state.counted = statistics.progress > statistics.clickStart;
        state.closing = statistics.closing;
    }
    state.lost = widget->settledLost;
    return true;
}

std::vector<HiddenObjectItem> HiddenObjectItems()
{
    std::vector<HiddenObjectItem> items;
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget || !widget->GetField())
        return items;
    const ISpyField& field = *widget->GetField();
    for (const ISpyItemPtr& item : field.toFind)
    {
        if (!item)
            continue;
        HiddenObjectItem entry;
        entry.id = item->id;
        const FPoint at = item->GetPosition();
        entry.place = DesignToWindow(at.x, at.y);
        // 3: still in the scene, waiting to be found.
        entry.found = item->state != 3;
        entry.asked = std::find(field.panel.begin(), field.panel.end(), item) != field.panel.end();
        entry.listed = !(item->hasGroup && item->group == "shells") || field.mode == 6;
        entry.text = field.PanelText(item);
        items.push_back(entry);
    }
    return items;
}
// ---- end of hidden-object mode ----
// ---- hidden-object hints ----
bool HiddenObjectHintState(HiddenObjectHint& state)
{
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget || !widget->GetField())
        return false;
    const ISpyField& field = *widget->GetField();
    state = HiddenObjectHint();
    state.ready = field.hintButton && field.hintButton->ready;
    state.flying = field.hint && field.hint->IsFlying();
    return true;
}
// ---- end of hidden-object hints ----
bool GlobalInt(const std::string& name, int fallback, int& value)
{
    GameInfo* info = GameInfo::Current();
    if (!info)
        return false;
    value = info->getGlobalInt(name, fallback);
    return true;
}

bool GlobalBool(const std::string& name, bool fallback, bool& value)
{
    GameInfo* info = GameInfo::Current();
    if (!info)
        return false;
    value = info->getGlobalBool(name, fallback);
    return true;
}

std::vector<std::string> Players()
{
    std::vector<std::string> names;
    GameInfo* info = GameInfo::Current();
    if (!info)
        return names;
    for (int i = 0; i < info->getNumberOfPlayers(); ++i)
        names.push_back(info->getPlayerName(i));
    return names;
}

bool SetPlayerInt(const std::string& name, int value)
{
    PlayerInfo* player = Player();
    if (!player)
        return false;
    player->setInt(name, value);
    return true;
}

std::string AchievementBoard()
{
    const AchievementPopups& boards = GetAchievementPopups();
    if (boards.GetLeaving())
        return "leaving";
    return boards.GetQueue().empty() ? "none" : "shown";
}

std::string Tooltip(bool& shown)
{
    const TooltipManager& tooltips = GetTooltipManager();
    shown = tooltips.IsShown();
    return tooltips.GetCurrentTextId();
}
} // namespace ScenarioGame

// ---- the tank screen's scenarios ----
namespace ScenarioGame
{
bool TankPollution(float& pollution)
{
    PlayerInfo* player = Player();
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    if (!tank)
        return false;
    pollution = tank->pollution;
    return true;
}

bool TankPressState(TankPresses& state)
{
    Tank* tank = Tank::GetCurrentTank();
    if (!tank)
        return false;
    state = TankPresses();
    state.waterClicks = tank->GetWaterClicks();
    const int carried = BeautyMover::GetDraggedDecorationId();
    for (BeautyMover* decoration : tank->GetDecorations())
        if (decoration && carried != -1 && decoration->GetUniqueId() == carried)
            state.carried = decoration->GetName();
    return true;
}

bool WindowSize(int& width, int& height)
{
    MyApplication* application = GetGameApplication();
    const Core::Window* window = application ? application->GetWindow() : nullptr;
    if (!window)
        return false;
    const IRect client = window->GetClientRect();
    width = client.width;
    height = client.height;
    return true;
}

bool IsLoading()
{
    MyApplication* application = GetGameApplication();
    return !application || application->IsLoading() || application->IsPreloading();
}
} // namespace ScenarioGame

// ---- extras screens ----
namespace ScenarioGame
{
namespace
{
template <class Kind> Kind* ExtrasWidget(const char* layerName, const char* widgetName)
{
    Layer* layer = OnScreenLayer(layerName);
    return layer ? dynamic_cast<Kind*>(layer->getWidget(widgetName)) : nullptr;
}
} // namespace

ExtrasState Extras()
{
    ExtrasState state;
    if (auto* credits = ExtrasWidget<CreditsWidget>("CreditsLayer", "CreditsWidget"))
    {
        state.credits = true;
        const std::vector<CreditsPage>& pages = credits->GetPages();
        for (size_t i = 0; i < pages.size() && state.creditsPage == 0; ++i)
            if (pages[i].state == 1 || pages[i].state == 2)
                state.creditsPage = int(i) + 1;
    }
    if (auto* art = ExtrasWidget<ConceptArtWidget>("ConceptArtLayer", "ConceptArtWidget"))
    {
        static const char* const viewers[] = {"pages", "opening", "open", "closing"};
        state.conceptArt = true;
        state.conceptPage = art->GetCurrentPage() + 1;
        state.conceptMoving = art->IsMoving();
        const int screen = art->GetScreenState();
        state.viewer = screen >= 0 && screen < 4 ? viewers[screen] : std::to_string(screen);
        state.sketch = art->GetViewerSketch();
    }
    if (auto* bonuses = ExtrasWidget<Bonuses>("BonusesLayer", "Bonuses"))
    {
        state.bonuses = true;
        state.bonusesPage = bonuses->GetCurrentPage() + 1;
        state.bonusesMoving = Bonuses::GetMoveProgress() < 1.0f;
    }
    if (auto* preview = ExtrasWidget<ScreensaverTankWidget>("ScreensaverLayer", "ScreensaverTankWidget"))
    {
        state.preview = true;
        state.previewReady = preview->IsTankReady();
        state.previewZooming = preview->IsZooming();
        state.previewArmed = preview->IsClosingArmed();
    }
    return state;
}
} // namespace ScenarioGame
// ---- end of extras screens ----
// ---- hidden-object play faults ----
namespace ScenarioGame
{
bool HiddenObjectPlayState(HiddenObjectPlay& state)
{
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget)
        return false;
    state = HiddenObjectPlay();
    if (const ISpyFieldPtr& field = widget->GetField())
    {
        state.startPopup = field->startPopupShown;
        state.mouseBlocked = field->mouseBlocked;
        state.misses = field->missCount;
        state.hintTimer = field->randomHintTimer;
        state.editor = field->IsEditorMode();
        state.selected = field->selectedIndex;
    }
    state.sparkles = static_cast<int>(ISpyScene::HintEffects().Count());
    state.designerIndex = widget->designerIndex;
    state.timeLeft = widget->GetTimer().remaining;
    state.timeFactor = Core::TimeFactor::Get();
    return true;
}

std::vector<HoverItem> HoverItems()
{
    std::vector<HoverItem> items;
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget || !widget->GetField())
        return items;
    for (const ISpySpritePtr& sprite : widget->GetField()->sceneObjects)
    {
        const auto* item = dynamic_cast<const ISpyItem*>(sprite.get());
        if (!item || item->hoverEffectName.empty())
            continue;
        HoverItem entry;
        entry.id = item->id;
        const FPoint at = item->GetPosition();
        entry.place = DesignToWindow(at.x, at.y);
        entry.active = item->hoverActive;
        items.push_back(entry);
    }
    return items;
}
} // namespace ScenarioGame
// ---- end of hidden-object play faults ----
// ---- hidden-object level editor ----
namespace ScenarioGame
{
bool HiddenObjectEditor(EditorState& state)
{
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget || !widget->GetField())
        return false;
    const ISpyField& field = *widget->GetField();
    state = EditorState();
    state.on = field.IsEditorMode();
    if (field.levelRecord)
        state.level = field.levelRecord->id;
    state.windowShown = ISpyScene::showGeneralWindow;
    state.moveMode = ISpyScene::moveObjectMode;
    state.centreShown = ISpyScene::cellEffectCenter;
    state.window = DesignToWindow(ISpyEditWindow::origin.x, ISpyEditWindow::origin.y);
    for (const ISpySpritePtr& object : field.sceneObjects)
    {
        if (!object)
            continue;
        EditorObject seen;
        seen.id = object->id;
        // The name the level's save writes (the first language's).
        seen.name = object->GetNameCount() > 0 ? object->GetLocalName(0) : std::string();
        const IPoint at = object->GetPosition().Rounded();
        seen.x = at.x;
        seen.y = at.y;
        state.objects.push_back(seen);
    }
    const int count = static_cast<int>(field.sceneObjects.size());
    if (field.selectedIndex >= 0 && field.selectedIndex < count)
    {
        const size_t index = static_cast<size_t>(field.selectedIndex);
        state.selected = field.selectedIndex;
        if (const ISpySpritePtr& object = field.sceneObjects[index])
        {
            state.selectedId = object->id;
            state.swing = object->hasPivot;
            const IPoint offset = object->pivotOffset.Rounded();
            state.swingX = offset.x;
            state.swingY = offset.y;
        }
        if (index < field.editWindows.size() && field.editWindows[index])
            for (const EditRow& row : field.editWindows[index]->rows)
                state.rows.emplace_back(row.attribute.name, row.attribute.value);
    }
    if (field.questionBox && field.questionBox->shown)
    {
        // "Yes" stands on the box's first quarter, 10 to 30 above its foot.
        const IRect& box = field.questionBox->box;
        state.question = true;
        state.yes = DesignToWindow(float(box.x + box.width / 4), float(box.y + 20));
    }
    return true;
}
} // namespace ScenarioGame
// ---- end of hidden-object level editor ----

// ---- fish talk ----
namespace ScenarioGame
{
bool FishDoes(const std::string& name, FishDoings& acts)
{
    Tank* tank = Tank::GetCurrentTank();
    if (!tank)
        return false;
    for (::Fish* fish : tank->GetFishes())
    {
        if (!fish || fish->GetFishName() != name)
            continue;
        acts = FishDoings();
        acts.action = fish->GetCurrentActionInitFunctionName();
        if (const GlobalAnimationsPtr& tricks = fish->GetGlobalAnimations())
            if (const char* trick = GlobalAnimations::TrickName(tricks->GetState()))
                acts.trick = trick;
        acts.taps = fish->GetCountClick();
        acts.dialog = fish->InDialog();
        const FishPanelsManagerPtr& panels = fish->GetFishPanelsManager();
        if (panels && !panels->GetMouthQueue().empty())
        {
            const FishPanelPtr& front = panels->GetMouthQueue().front();
            const std::string kind = front->GetKind();
            acts.panel = kind == "SpeechBalloon"          ? "speech"
                         : kind == "ThinkBalloon"         ? "thought"
                         : kind == "Fish2DParticleEffect" ? "effect"
                                                          : "pause";
            const char* const states[] = {"hidden", "waiting", "appearing", "shown", "disappearing"};
            const int state = front->GetState();
            acts.panelState = state >= 0 && state <= FishPanel::STATE_DISAPPEARING ? states[state] : "hidden";
            acts.content = front->GetContent();
            if (const auto* speech = dynamic_cast<const SpeechBalloon*>(front.get()))
                acts.hint = speech->IsHintOn();
        }
        return true;
    }
    return false;
}
} // namespace ScenarioGame
// ---- end of fish talk ----
