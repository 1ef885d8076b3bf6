#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "game/widgets/Button.h"
#include "game/widgets/PopupGroupWidget.h"
#include "gui/ListedControls.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Achievement;
class GameInfo;

namespace Render
{
class Target;
class Texture;
} // namespace Render

// The active player's trophies (layer "TrophiesPopupLayer"): a scrolling page of achievements
// with stars, progress and icons, and a page of statistics, chosen by two tabs and drawn into a
// render target each frame. Main thread.
class TrophiesPopupWidget : public PopupGroupWidget, public GUI::ControlsLister
{
  public:
    struct StatEntry
    {
        std::string name;
        TText text;
        std::string value;
    };
    struct Image
    {
        Render::Texture* texture = nullptr;
        float x = 0.0f;
        float y = 0.0f;
    };

    TrophiesPopupWidget(const std::string& widgetName, const TiXmlElement* element);
    ~TrophiesPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    // Its tabs ("Achievements", "Statistics"): the tab of the page not showing, taking presses while the
    // trophies stand open.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    int GetHoverState(const IPoint& point) override;
    void DrawPopups() override;
    void UpdatePopup(float dt) override;
    bool HitTestPopup(const IPoint& point) override;

    // The plural form (1, 2 or 3) of a count in the named language.
    static int PluralForm(const std::string& language, int n);
    // Days, hours and minutes of a number of seconds in the text table's words.
    static std::string FormatDuration(int seconds, const std::string& language);
    // The shown value of a statistics row of the player.
    static std::string StatValue(const std::string& statName, const GameInfo& game);
    // Whether a row shows the achievement as earned (its icon and its stage's description) and
    // whether it shows a progress bar: as its announcements tell it.
    static bool ShowsEarned(const Achievement& achievement);
    static bool ShowsProgressBar(const Achievement& achievement);

    const std::vector<boost::shared_ptr<StatEntry>>& GetStatEntries() const { return _statEntries; }
    int GetCurrentPage() const { return _currentPage; }
    int GetScrollOffset() const { return _scrollOffset; }
    // The tabs that choose the achievements page and the statistics page.
    UsualButton* GetAchievementsButton() const { return _achievementsButton.get(); }
    UsualButton* GetStatisticsButton() const { return _statisticsButton.get(); }
    // The y of the first achievement row on the page for the current scroll.
    int GetFirstRowY() const;

  private:
    void ReadLayout(const TiXmlElement* page);
    void RebuildStatEntries(const TiXmlElement* page);
    void EnsureTarget();
    void ReleaseTarget();
    void DrawAchievementsPage();
    void DrawStatisticsPage();
    bool InScrollTrack(const IPoint& point) const;
    bool OnThumb(const IPoint& point) const;
    void CountStat(const std::string& statName) const;
    int AchievementCount() const;

    bool _layoutLoaded = false;
    std::vector<boost::shared_ptr<StatEntry>> _statEntries;
    Render::Target* _pageTarget = nullptr;
    IPoint _listPosition;
    Render::Texture* _lockedIcon = nullptr;
    IPoint _iconPosition;
    IPoint _backgroundBandPosition;
    FPoint _descriptionPosition;
    float _rowSpacing = 50.0f;
    int _statisticsRowHeight = 0;
    int _statisticsDescriptionX = 0;
    int _statisticsValueX = 0;
    FPoint _scrollBackgroundPosition;
    Render::Texture* _scrollThumb = nullptr;
    Render::Texture* _scrollBackground = nullptr;
    IPoint _scrollButtonOffset;
    IPoint _scrollTrackPosition;
    int _scrollTrackBegin = 0;
    int _scrollTrackHeight = 0;
    int _scrollOffset = 0;
    bool _dragging = false;
    Render::Texture* _progressBack = nullptr;
    Render::Texture* _progressFront = nullptr;
    Render::Texture* _star = nullptr;
    Render::Texture* _emptyStar = nullptr;
    IPoint _starPosition;
    float _starSpacing = 20.0f;
    IPoint _starsPosition;
    IPoint _progressBarPosition;
    IPoint _progressFrontOffset;
    IPoint _namePosition;
    std::vector<Image> _images;
    int _currentPage = 0;
    UsualButtonPtr _achievementsButton;
    UsualButtonPtr _statisticsButton;
    Render::Texture* _achievementsTabBack = nullptr;
    Render::Texture* _statisticsTabBack = nullptr;
    FPoint _achievementsTabBackPosition;
    FPoint _statisticsTabBackPosition;
    Render::Texture* _coin = nullptr;
    Render::Texture* _shell = nullptr;
    std::string _statisticsFont;
};
