/*
 * Runs the trophies popup: it draws the player's achievements or statistics into an off-screen
 * page and shows that page together with two tabs and a scroll bar. An Init message leads to Load,
 * which reads positions and textures from the popups file the first time and takes fresh
 * statistics values on each load. After that UpdatePopup redraws the current page into the render
 * target and DrawPopups puts the target on the screen, so a change shows once an update has run.
 * Tab messages and mouse input change the current page and the scroll offset, which the drawing
 * methods read back. The page's y grows upward, so later rows have a smaller y.
 */
#include "game/popups/TrophiesPopupWidget.h"

#include "Core/InputSystemImpl.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/popups/PopupsFile.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>

namespace
{
// Passes null through, so nested lookups such as Child(Child(page, "Statistics"), "Stat") need no
// check at each level.
const TiXmlElement* Child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

// An attribute that is missing from the child counts as 0, so a position given with x alone lies
// at y 0.
IPoint ChildIPoint(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = Child(element, name);
    return IPoint(Xml::ElemIntAttrOr(child, "x", 0), Xml::ElemIntAttrOr(child, "y", 0));
}

FPoint ChildFPoint(const TiXmlElement* element, const char* name)
{
    const TiXmlElement* child = Child(element, name);
    return FPoint(Xml::ElemFloatAttrOr(child, "x", 0.0f), Xml::ElemFloatAttrOr(child, "y", 0.0f));
}

std::string Text(const std::string& id)
{
    TText text = Core::ResourceRegistry::Instance().GetText(id);
    return text.ToString();
}

// Looks the text up by its id again on each call, so the rows hold no text objects of their own
// between frames.
void DrawTextAt(const std::string& id, const IPoint& at)
{
    TText text = Core::ResourceRegistry::Instance().GetText(id);
    text.Draw(static_cast<float>(at.x), static_cast<float>(at.y));
}

// A plain coloured rectangle for row backgrounds and their edge lines; x and y are its corner with
// the smallest coordinates. Does nothing without a render device.
void Band(int x, int y, int width, int height, const Color& color)
{
    if (!Render::device)
        return;
    // The rectangle must take its colour alone; a texture still bound from an earlier draw would
    // be mixed into it.
    Render::device->UnbindTextures(false);
    Render::BeginColor(color);
    Render::DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                     static_cast<float>(height));
    Render::EndColor();
}
} // namespace

TrophiesPopupWidget::TrophiesPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
    // The button names are the ones AcceptMessage compares with in its "up" messages, so the two
    // places must change together.
    _achievementsButton.reset(
        new UsualButton("Achievements", IPoint(186, 643), 3.0f, "AchievementsAchievePage", true, 0));
    _statisticsButton.reset(new UsualButton("Statistics", IPoint(569, 643), 3.0f, "AchievementsStatsPage", true, 0));
    // The popup starts on page 0, and the tab of the page being shown is kept inactive;
    // AcceptMessage keeps this rule at each switch.
    _achievementsButton->Deactivate();
    _achievementsTabBack = GameWidgets::GetTexture("AchievementsAchievePageBack");
    _statisticsTabBack = GameWidgets::GetTexture("AchievementsStatsPageBack");
    _coin = GameWidgets::GetTexture("TrophiesCoin");
    _shell = GameWidgets::GetTexture("JewelryPanelShell");
}

// The device frees its targets at shutdown, before the layers: only a live popup releases its own.
TrophiesPopupWidget::~TrophiesPopupWidget() = default;

// The result is the number put after "Day_Form", "Hour_Form" or "Minute_Form" to build a text id,
// so the text table needs an entry for each form that can come back. A language without a rule of
// its own gets form 2 for every count.
int TrophiesPopupWidget::PluralForm(const std::string& language, int n)
{
    if (language == "English")
        return n == 1 ? 1 : 2;
    if (language == "Russian")
    {
        // Counts ending in 11 to 14 take the many-form, as Russian grammar has it.
        const int lastTwo = n % 100;
        if (lastTwo >= 11 && lastTwo <= 14)
            return 3;
        // Outside 11 to 14 the last digit decides: 21 gives form 1, 23 gives form 2, 25 and 30
        // give form 3, while 112 has already left above with form 3.
        const int d = n % 10;
        if (d == 1)
            return 1;
        if (d >= 2 && d <= 4)
            return 2;
        return 3;
    }
    return 2;
}

// Days and hours are left out when they are zero, minutes are written even then, and left-over
// seconds are dropped. 90061 seconds make 1 day, 1 hour and 1 minute; 59 seconds make 0 minutes.
std::string TrophiesPopupWidget::FormatDuration(int seconds, const std::string& language)
{
    const int days = seconds / 86400;
    // Each unit is taken from what the larger one leaves: 90061 % 86400 is 3661, and 3661 / 3600
    // gives 1 hour.
    const int hours = (seconds % 86400) / 3600;
    const int minutes = (seconds % 3600) / 60;
    std::string result;
    if (days > 0)
        result += std::to_string(days) + " " + Text("Day_Form" + std::to_string(PluralForm(language, days))) + ", ";
    if (hours > 0)
        result += std::to_string(hours) + " " + Text("Hour_Form" + std::to_string(PluralForm(language, hours))) + ", ";
    result += std::to_string(minutes) + " " + Text("Minute_Form" + std::to_string(PluralForm(language, minutes)));
    return result;
}

// Two statistics have a format of their own; every other name is shown as its bare number.
std::string TrophiesPopupWidget::StatValue(const std::string& statName, const GameInfo& game)
{
    // This value is looked up with a second key, the current value of the "NotSpecialLevel"
    // statistic, and gets a unit from the text table.
    if (statName == "ISpyFindTime")
        return std::to_string(game.GetStatValue("ISpyFindTime", game.GetStat("NotSpecialLevel"))) +
               Text("mini_seconds");
    if (statName == "TotalGameTime")
        return FormatDuration(game.GetStat("TotalGameTime"), Core::Localization::GetLanguage());
    return std::to_string(game.GetStat(statName));
}

// Adds one to the named counter. Without a current game, or with statistics switched off, the call
// leaves the counters alone, so callers need no check.
void TrophiesPopupWidget::CountStat(const std::string& statName) const
{
    // The statistics store of the player, kept only while the recording is switched on.
    GameInfo* game = GameInfo::Current();
    if (game && game->IsStatisticsEnabled())
        PlayerStatistics::Global().values.IncreaseInt(statName, 1);
}

// Load calls this for the first load alone, so the values set here stay for the life of the
// widget. Margins that are missing fall back to 50 for rows and 20 for stars, the same numbers as
// the members' initial values.
void TrophiesPopupWidget::ReadLayout(const TiXmlElement* page)
{
    // The list is filled by appending, so it has to be emptied first or a second reading would
    // double the images.
    _images.clear();
    for (const TiXmlElement* image = Child(page, "image"); image; image = image->NextSiblingElement("image"))
    {
        Image entry;
        entry.texture = GameWidgets::GetTexture(Xml::ElemStringAttrOr(image, "textureId", ""));
        entry.x = Xml::ElemFloatAttrOr(image, "x", 0.0f);
        entry.y = Xml::ElemFloatAttrOr(image, "y", 0.0f);
        _images.push_back(entry);
    }
    _listPosition = ChildIPoint(page, "AchievementsList");
    const TiXmlElement* achievements = Child(page, "Achievements");
    _iconPosition = ChildIPoint(achievements, "Achievement");
    _rowSpacing = Xml::ElemFloatAttrOr(Child(achievements, "Achievement"), "margin", 50.0f);
    _descriptionPosition = ChildFPoint(achievements, "AchievementDescription");
    _namePosition = ChildIPoint(achievements, "AchievementName");
    _starsPosition = ChildIPoint(achievements, "Stars");
    _starSpacing = Xml::ElemFloatAttrOr(Child(achievements, "Stars"), "margin", 20.0f);
    _starPosition = ChildIPoint(achievements, "Star");
    _progressBarPosition = ChildIPoint(achievements, "ProgressBar");
    _progressFrontOffset = ChildIPoint(achievements, "ProgressBarFront");
    _backgroundBandPosition = ChildIPoint(achievements, "AchievementBack");
    _scrollTrackPosition = ChildIPoint(achievements, "ScrollBack");
    _scrollTrackBegin = Xml::ElemIntAttrOr(Child(achievements, "ScrollBack"), "begin", 0);
    _scrollTrackHeight = Xml::ElemIntAttrOr(Child(achievements, "ScrollBack"), "height", 0);
    // The height is the range of the scroll offset and a divisor in GetFirstRowY, so zero or less
    // means a list that stays at its first rows.
    if (_scrollTrackHeight <= 0)
        LogWarning("Trophies popup: the scroll track has no height; the achievements list does not scroll");
    _scrollButtonOffset = ChildIPoint(achievements, "ScrollButton");
    _scrollBackgroundPosition = ChildFPoint(achievements, "ScrollBackground");
    _achievementsTabBackPosition = ChildFPoint(achievements, "ButtonBack");
    const TiXmlElement* statistics = Child(page, "Statistics");
    const TiXmlElement* entry = Child(statistics, "Entry");
    _statisticsRowHeight = Xml::ElemIntAttrOr(entry, "height", 0);
    _statisticsDescriptionX = Xml::ElemIntAttrOr(entry, "descX", 0);
    _statisticsValueX = Xml::ElemIntAttrOr(entry, "valueX", 0);
    _statisticsFont = Xml::ElemStringAttrOr(entry, "font", "");
    _statisticsTabBackPosition = ChildFPoint(statistics, "ButtonBack");
    // The scroll offset is reset here and not in Load, so a popup that is closed and opened again
    // comes back at the place where it was left. The current page is kept in the same way.
    _scrollOffset = 0;
    _dragging = false;
    _lockedIcon = GameWidgets::GetTexture("AchivementsPopupAchivement");
    _scrollThumb = GameWidgets::GetTexture("AchivementsPopupScrollButton");
    _scrollBackground = GameWidgets::GetTexture("AchievementsPopupScrollBack");
    _progressBack = GameWidgets::GetTexture("AchievementsPopupProgressBarBack");
    _progressFront = GameWidgets::GetTexture("AchievementsPopupProgressBarFront");
    _star = GameWidgets::GetTexture("AchievementsPopupStar");
    _emptyStar = GameWidgets::GetTexture("AchievementsPopupEmptyStar");
}

// Values are turned into strings once per load and not read again while the popup is open; without
// a current game each row shows "0".
void TrophiesPopupWidget::RebuildStatEntries(const TiXmlElement* page)
{
    _statEntries.clear();
    GameInfo* game = GameInfo::Current();
    for (const TiXmlElement* stat = Child(Child(page, "Statistics"), "Stat"); stat;
         stat = stat->NextSiblingElement("Stat"))
    {
        boost::shared_ptr<StatEntry> entry(new StatEntry);
        entry->name = Xml::ElemStringAttrOr(stat, "name", "");
        entry->text = Core::ResourceRegistry::Instance().GetText(Xml::ElemStringAttrOr(stat, "textId", ""));
        entry->value = game ? StatValue(entry->name, *game) : "0";
        _statEntries.push_back(entry);
    }
}

// The page is counted under the name of the tab it opens on, for example
// "Show_TrophyWidget:Achievements" for page 0.
void TrophiesPopupWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    CountStat(std::string("Show_TrophyWidget:") + (_currentPage == 1 ? "Statistics" : "Achievements"));
    PopupsFile file;
    const TiXmlElement* page = file.FindPage(_popupName);
    // Positions and textures are kept from the first load, but the statistics below are rebuilt on
    // each one, since the player's numbers change between openings.
    if (!_layoutLoaded)
        ReadLayout(page);
    _layoutLoaded = true;
    RebuildStatEntries(page);
}

// Can be called at any time: it keeps a target that exists and waits for a later call while there
// is no device. That is why update and draw both call it first.
void TrophiesPopupWidget::EnsureTarget()
{
    if (!_pageTarget && Render::device)
        _pageTarget = Render::device->CreateRenderTarget(743, 599, false, false, false, 0);
}

// The pointer is cleared in every case, so a second call deletes nothing and EnsureTarget can make
// a new target afterwards.
void TrophiesPopupWidget::ReleaseTarget()
{
    if (_pageTarget && Render::device)
        Render::device->DeleteRenderTarget(_pageTarget);
    _pageTarget = nullptr;
}

void TrophiesPopupWidget::AcceptMessage(const Message& message)
{
    // Taken before the base class sees the message, because its handling may change _shown; the
    // tests below need the state from before.
    const bool wasShown = _shown;
    PopupGroupWidget::AcceptMessage(message);
    // An Init for a popup that is already open does not load again. The early return keeps the
    // opening message away from the tab handling below.
    if (message.is("TrophiesPopupLayer", "Init") && !wasShown)
    {
        Load(message);
        _opening = true;
        EnsureTarget();
        return;
    }
    if (message.is("TrophiesPopupLayer", "Deinit") && wasShown)
        ReleaseTarget();
    // The target follows the device messages too: Release gives it back and Upload makes it again.
    // The page's content returns with the next update that draws it.
    if (message.is("Upload"))
        EnsureTarget();
    else if (message.is("Release"))
        ReleaseTarget();
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    // Exactly one tab stays active after a switch: the pressed one is switched off and the other
    // is switched on with the current mouse position.
    if (message.is("Achievements", "up"))
    {
        _achievementsButton->Deactivate();
        _statisticsButton->Activate(mouse);
        _currentPage = 0;
        CountStat("ButtonClick_Achievements");
    }
    else if (message.is("Statistics", "up"))
    {
        _statisticsButton->Deactivate();
        _achievementsButton->Activate(mouse);
        _currentPage = 1;
        CountStat("ButtonClick_Statistics");
    }
    if (message.is(_popupName + "Cancel"))
        SendToTankWidget(Message("SetWidgetState", "Tank"));
}

// A strip of the track in its own coordinates: x from 2 to 16 and y from 1 to 569, ends included.
bool TrophiesPopupWidget::InScrollTrack(const IPoint& point) const
{
    const int px = point.x - _scrollTrackPosition.x;
    const int py = point.y - _scrollTrackPosition.y;
    return 2 <= px && px <= 16 && 0 < py && py < 570;
}

bool TrophiesPopupWidget::OnThumb(const IPoint& point) const
{
    // The same sum as the one that places the thumb in DrawPopups; if one changes, the other must
    // follow, or presses miss the drawn thumb. Offset 0 puts the thumb at the upper end, and a
    // growing offset moves it down.
    const int x = _scrollTrackPosition.x + _scrollButtonOffset.x;
    const int y =
        _scrollTrackPosition.y + _scrollButtonOffset.y + _scrollTrackHeight + _scrollTrackBegin - _scrollOffset;
    return GameWidgets::IsOpaqueAt(_scrollThumb, IPoint(point.x - x, point.y - y));
}

// The tabs are asked first, then the scroll bar, and the base popup last, and that one only if no
// tab took the press.
bool TrophiesPopupWidget::MouseDown(const IPoint& point)
{
    if (!_shown)
        return false;
    bool buttonTook = _achievementsButton->MouseDown(point);
    if (!buttonTook)
        buttonTook = _statisticsButton->MouseDown(point);
    if (_currentPage == 0 && (InScrollTrack(point) || OnThumb(point)))
    {
        // A press starts the drag, but the offset itself is worked out in UpdatePopup from the
        // mouse position, so a press on the track makes the thumb jump there.
        _dragging = true;
        return true;
    }
    // A press taken by the base popup closes the trophies through the "TrophiesPopupOk" message.
    // The tank widget is sent back to its "Tank" state first, unless it is in the main menu.
    if (!buttonTook && PopupGroupWidget::MouseDown(point))
    {
        if (GetTankWidgetState() != "MainMenu")
            SendToTankWidget(Message("SetWidgetState", "Tank"));
        AcceptMessage(Message("TrophiesPopupOk", "up"));
    }
    return buttonTook;
}

// A tab is listed even when it cannot be pressed; the last argument is true when the popup is in
// place and the tab is not the inactive one of the current page.
void TrophiesPopupWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    for (UsualButton* tab : {_achievementsButton.get(), _statisticsButton.get()})
        if (tab)
            controls.push_back(
                GameWidgets::ListedButton(*tab, context.origin, GameWidgets::Placed(*this) && !tab->IsInactive()));
}

void TrophiesPopupWidget::MouseUp(const IPoint& point)
{
    PopupGroupWidget::MouseUp(point);
    _achievementsButton->MouseUp(point);
    _statisticsButton->MouseUp(point);
    // Ends the drag wherever the button is let go, also far away from the track.
    _dragging = false;
}

void TrophiesPopupWidget::MouseMove(const IPoint& point)
{
    PopupGroupWidget::MouseMove(point);
    _achievementsButton->MouseMove(point);
    _statisticsButton->MouseMove(point);
}

void TrophiesPopupWidget::MouseWheel(int steps)
{
    // A positive step moves towards the first rows, 12 units at a time, held between 0 and the
    // track height: from offset 5, one step gives -7 and so 0. The max keeps the range valid when
    // the height is negative.
    _scrollOffset = math::ClampInt(0, std::max(_scrollTrackHeight, 0), _scrollOffset - 12 * steps);
}

// The scroll bar reports 1 on the achievements page alone; elsewhere the highest state among the
// base popup and the two tabs wins.
int TrophiesPopupWidget::GetHoverState(const IPoint& point)
{
    if (_currentPage == 0 && (InScrollTrack(point) || OnThumb(point)))
        return 1;
    return std::max(PopupGroupWidget::GetHoverState(point),
                    std::max(_achievementsButton->GetHoverState(point), _statisticsButton->GetHoverState(point)));
}

// The tabs count as part of the popup, also at points where the base popup does not see a hit.
bool TrophiesPopupWidget::HitTestPopup(const IPoint& point)
{
    return PopupGroupWidget::HitTestPopup(point) || _achievementsButton->HitTest(point) ||
           _statisticsButton->HitTest(point);
}

// Zero without a game or a player, which leaves GetFirstRowY with no hidden rows to scroll
// through.
int TrophiesPopupWidget::AchievementCount() const
{
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    return player ? static_cast<int>(player->achievements.size()) : 0;
}

int TrophiesPopupWidget::GetFirstRowY() const
{
    // A track without height cannot be divided by: the list stays at its top.
    if (_scrollTrackHeight <= 0)
        return 589;
    // Five rows count as visible, so five achievements or fewer do not scroll. With 8
    // achievements, a spacing of 50 and the offset at half the track, 0.5 * 3 * 50 = 75 moves the
    // first row from 589 up to 664.
    const int hidden = std::max(AchievementCount() - 5, 0);
    return 589 + math::Round(static_cast<float>(_scrollOffset) / static_cast<float>(_scrollTrackHeight) *
                             static_cast<float>(hidden) * _rowSpacing);
}

void TrophiesPopupWidget::UpdatePopup(float dt)
{
    PopupGroupWidget::UpdatePopup(dt);
    _achievementsButton->Update(dt);
    _statisticsButton->Update(dt);
    // The tabs are updated even while the popup is hidden; the page is drawn for an open popup
    // only.
    if (!_shown)
        return;
    EnsureTarget();
    if (_pageTarget && Render::device)
    {
        Render::device->BeginRenderTo(_pageTarget, Color(30, 135, 205, 255));
        // The shift of 3 to the right holds for the page alone: the matrix is pushed after the
        // target is begun and popped before it ends, so later drawing is not moved.
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(3.0f, 0.0f, 0.0f));
        if (_currentPage == 1)
            DrawStatisticsPage();
        else
            DrawAchievementsPage();
        Render::device->PopMatrix();
        Render::device->EndRenderTo();
    }
    if (_dragging && _currentPage == 0)
    {
        const IPoint mouse = Core::GetInputSystem().GetMousePos();
        // The mouse height along the track is turned round, since y grows upward while the offset
        // grows downward. With a height of 400, a mouse 100 above the track's beginning gives 300.
        // The page was drawn above, so its rows take the new offset at the next update.
        _scrollOffset = _scrollTrackHeight - math::ClampInt(0, std::max(_scrollTrackHeight, 0),
                                                            mouse.y - _scrollTrackBegin - _scrollTrackPosition.y);
    }
}

// Stage 1 is still being worked on and counts as not earned whatever the status is; stage 2 and
// higher count as earned. The row's icon, texts and opacity follow from this answer.
bool TrophiesPopupWidget::ShowsEarned(const Achievement& achievement)
{
    // A staged achievement is earned from its first stage on; one of a single target (stage 0)
    // once it is complete, when its board has said "done".
    const int S = achievement.GetStage();
    return (S != 0 && S != 1) || (S == 0 && achievement.GetStatus() == 2);
}

bool TrophiesPopupWidget::ShowsProgressBar(const Achievement& achievement)
{
    // Every achievement shows how far it has come: the staged ones towards the stage being worked
    // on, one of a single target towards its target.
    return achievement.HasStages() || achievement.GetStageTarget() > 0;
}

// Draws every achievement, also those scrolled out of the page, walking down from the y that
// GetFirstRowY gives. Without a player the page stays empty.
void TrophiesPopupWidget::DrawAchievementsPage()
{
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    if (!player)
        return;
    IPoint row(0, GetFirstRowY());
    int index = 0;
    for (const auto& entry : player->achievements)
    {
        const Achievement& achievement = *entry.second;
        const int H = achievement.HasStages() ? 1 : 0;
        const int S = achievement.GetStage();
        const int P = achievement.GetProgress();
        // Every second row, beginning with the second one, gets a band 118 high with a thin line
        // along its lower and upper edge.
        if (index % 2 == 1)
        {
            const IPoint band(_backgroundBandPosition.x + row.x, _backgroundBandPosition.y + row.y);
            Band(band.x, band.y, 720, 118, Color(186, 246, 250, 50));
            Band(band.x, band.y + 117, 720, 1, Color(101, 224, 238, 50));
            Band(band.x, band.y, 720, 1, Color(97, 223, 238, 50));
        }
        if (ShowsProgressBar(achievement) && _progressBack)
        {
            const int T = achievement.GetStageTarget();
            const IPoint back(_progressBarPosition.x + row.x, _progressBarPosition.y + row.y);
            _progressBack->DrawIPoint(back);
            // A target of 0 gives an empty bar instead of a division by zero; the text then reads,
            // for example, "3/0".
            const float q = T > 0 ? static_cast<float>(P) / static_cast<float>(T) : 0.0f;
            if (_progressFront)
            {
                const IPoint front = back + _progressFrontOffset;
                const int w = GameWidgets::TextureWidth(_progressFront);
                // The width and the part of the texture are cut by the same fraction, so the bar
                // is uncovered and not squeezed: 3 of 12 on a texture 200 wide draws its first
                // quarter, 50 wide.
                _progressFront->DrawRect(IRect(front.x, front.y, static_cast<int>(q * static_cast<float>(w)),
                                               GameWidgets::TextureHeight(_progressFront)),
                                         0.0f, q, 0.0f, 1.0f);
            }
            Render::BindFont("a_FuturaRound14");
            Render::PrintString(static_cast<float>(back.x + GameWidgets::TextureWidth(_progressBack) / 2),
                                static_cast<float>(back.y + GameWidgets::TextureHeight(_progressBack) / 2),
                                std::to_string(P) + "/" + std::to_string(T), 1.0f, 2, 2);
        }
        if (S != 0)
        {
            const IPoint stars(_starsPosition.x + row.x, _starsPosition.y + row.y);
            if (H == 0)
                Render::BeginAlpha(0.5f);
            for (int k = 0; k < 3; ++k)
                if (_emptyStar)
                    _emptyStar->DrawFPoint(FPoint(stars) + FPoint(_starSpacing * static_cast<float>(k), 0.0f));
            if (H == 0)
                Render::EndAlpha();
            // Stage 1 means that no stage is finished yet, so the stars lag one behind: stage 1
            // fills none, stage 3 fills two, and stage 4 or higher fills all three.
            const int filled = std::min(std::max(S - 1, 0), 3);
            for (int k = 0; k < filled; ++k)
                if (_star)
                    _star->DrawFPoint(FPoint(stars + _starPosition) +
                                      FPoint(_starSpacing * static_cast<float>(k), 0.0f));
        }
        const std::string id = std::to_string(achievement.GetId());
        const bool earned = ShowsEarned(achievement);
        Render::Texture* icon = earned ? GameWidgets::GetTexture(achievement.GetIconId()) : _lockedIcon;
        // The layout position is the middle of the icon's upper edge, so icons of different sizes
        // hang from the same point.
        if (icon)
            icon->DrawIPoint(IPoint(_iconPosition.x + row.x - GameWidgets::TextureWidth(icon) / 2,
                                    _iconPosition.y + row.y - GameWidgets::TextureHeight(icon)));
        const IPoint namePoint(_namePosition.x + row.x, _namePosition.y + row.y);
        const IPoint description = GameWidgets::RoundPoint(_descriptionPosition + FPoint(row));
        if (earned)
        {
            DrawTextAt("Achievement" + id + "Name", namePoint);
            // The text follows the stage that was reached: stage 2 takes "Description2", stage 3
            // and higher "Description3". A finished achievement with stage 0 keeps the plain
            // "Description", which rows not yet earned use as well.
            const std::string suffix = S == 2 ? "Description2" : (S >= 3 ? "Description3" : "Description");
            DrawTextAt("Achievement" + id + suffix, description);
        }
        else
        {
            Render::BeginAlpha(0.5f);
            DrawTextAt("Achievement" + id + "Name", namePoint);
            DrawTextAt("Achievement" + id + "Description", description);
            Render::EndAlpha();
        }
        // The step is cut to a whole number, so a spacing of 50.5 moves the next row down by 50.
        row.y -= static_cast<int>(_rowSpacing);
        ++index;
    }
}

void TrophiesPopupWidget::DrawStatisticsPage()
{
    const int h = _statisticsRowHeight;
    for (size_t i = 0; i < _statEntries.size(); ++i)
    {
        const StatEntry& entry = *_statEntries[i];
        // Rows hang down from 589 and y is the lower edge of the row: with a height of 40 the
        // first row starts at 549 and the second at 509.
        const int y = 589 - static_cast<int>(i + 1) * h;
        if (i % 2 == 0)
        {
            Band(0, y, 735, h, Color(186, 246, 250, 50));
            Band(0, y + h - 1, 735, 1, Color(100, 224, 238, 50));
            Band(0, y, 735, 1, Color(100, 224, 238, 50));
        }
        // The entry is const here, so the caption is drawn from a copy of its text.
        TText caption = entry.text;
        caption.Draw(static_cast<float>(_statisticsDescriptionX), static_cast<float>(y + h / 2));
        Render::BindFont(_statisticsFont);
        Render::Texture* icon = entry.name == "MoneyEarned" ? _coin : (entry.name == "FoundShells" ? _shell : nullptr);
        const float middle = static_cast<float>(y + h / 2);
        if (icon)
        {
            const int w = GameWidgets::TextureWidth(icon);
            const int valueWidth = Render::GetStringWidth(entry.value, Render::FontId(_statisticsFont));
            // Icon, gap of 8 and value are centred as one group on the value column. An icon 30
            // wide and a value 42 wide make 80, so the group starts 40 left of the column and the
            // value follows 38 further on.
            const float left = static_cast<float>(_statisticsValueX) - static_cast<float>(w + 8 + valueWidth) / 2.0f;
            icon->DrawFPoint(FPoint(left, middle - static_cast<float>(GameWidgets::TextureHeight(icon)) / 2.0f));
            // The icon's draw bound its own texture: the font's goes back before the value.
            Render::BindFont(_statisticsFont);
            Render::PrintString(left + static_cast<float>(w + 8), middle, entry.value, 1.0f, 0, 2);
        }
        else
        {
            Render::PrintString(static_cast<float>(_statisticsValueX), middle, entry.value, 1.0f, 2, 2);
        }
    }
}

// The order gives the depth: the page lies lowest, then the tab that is not current, the popup
// itself, the current tab, and last the images and the scroll bar.
void TrophiesPopupWidget::DrawPopups()
{
    EnsureTarget();
    if (_pageTarget)
        _pageTarget->Draw(IPoint(_listPosition.x - 1, _listPosition.y + 30));
    const FPoint popupPosition = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint();
    const auto drawTab = [&](bool current)
    {
        // Chooses the tab from page and role at once: on page 1, drawTab(false) compares false
        // with false and draws the achievements tab, dimmed behind the popup.
        const bool achievements = (_currentPage == 0) == current;
        Render::Texture* back = achievements ? _achievementsTabBack : _statisticsTabBack;
        const FPoint at = (achievements ? _achievementsTabBackPosition : _statisticsTabBackPosition) + popupPosition;
        if (back)
        {
            if (!current)
                Render::BeginColor(Color(200, 200, 200, 255));
            // The tint must be on for the back picture alone; EndColor comes before the button is
            // drawn, so the button keeps its own colours.
            back->DrawFPoint(at);
            if (!current)
                Render::EndColor();
        }
        UsualButton& button = achievements ? *_achievementsButton : *_statisticsButton;
        button.SetShift(popupPosition);
        button.Draw();
    };
    drawTab(false);
    PopupGroupWidget::DrawPopups();
    drawTab(true);
    for (const Image& image : _images)
        if (image.texture)
            image.texture->DrawIPoint(GameWidgets::RoundPoint(FPoint(image.x, image.y) + popupPosition));
    if (_currentPage == 0)
    {
        if (_scrollBackground)
            _scrollBackground->DrawFPoint(_scrollBackgroundPosition + popupPosition);
        // The thumb is placed in the coordinates that OnThumb and InScrollTrack test, without the
        // popup position that the images and the scroll background add.
        if (_scrollThumb)
            _scrollThumb->DrawIPoint(IPoint(_scrollTrackPosition.x + _scrollButtonOffset.x,
                                            _scrollTrackPosition.y + _scrollButtonOffset.y + _scrollTrackHeight +
                                                _scrollTrackBegin - _scrollOffset));
    }
}
