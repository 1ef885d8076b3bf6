#pragma once

#include "Core/IPoint.h"
#include "gui/CheckButton.h"
#include "gui/SmoothButton.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>
#include <string>

namespace Render
{
class Texture;
}

// An icon of the bonus-levels screen: a smooth button that slides with its page.
class BonusIcon : public GUI::SmoothButton
{
  public:
    BonusIcon(const std::string& name, const TiXmlElement* element, const IPoint& offset);
    ~BonusIcon() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    float GetStartX() const { return _startX; }
    float GetTargetX() const { return _targetX; }

  protected:
    float _startX = 0.0f;
    float _targetX = 0.0f;
    IPoint _home;
    std::string _moveCommand;
};

// One bonus level's icon: its number and up to three earned stars; locked levels play
// "LockClick" and start nothing.
class BonusContentIcon : public BonusIcon
{
  public:
    BonusContentIcon(const std::string& name, const TiXmlElement* element, const IPoint& offset, int level);
    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int GetLevel() const { return _level; }
    float GetHoverProgress() const { return _hover; }

  private:
    float _hover = 0.0f;
    int _level = 1;
};

// A page button of the bonus-levels screen; only the current page's is on.
class BonusCheckButton : public GUI::CheckButton
{
  public:
    BonusCheckButton(const std::string& name, const TiXmlElement* element);
    ~BonusCheckButton() override;
    bool MouseDown(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
};

// The bonus-levels screen ("Bonuses"): fifteen level icons a page in three rows of five, pages
// that slide for a second, page buttons, the star total; only the levels up to one past the last
// level with a star are open. A press on an open icon stores the level in the player's values
// and calls the script function "StartBonusLevel". "OnShowBonuses" with "Money" pays that
// amount once through the screen's coin counter. Main thread.
class MoneyPanel;

class Bonuses : public GUI::Widget
{
  public:
    Bonuses(const std::string& name, const TiXmlElement* element);
    ~Bonuses() override;

    void MouseWheel(int steps) override;
    void Draw() override {}
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    void DrawTree() override;

    int GetCurrentPage() const { return _currentPage; }
    int GetLastPage() const { return _lastPage; }
    int GetLevelCount() const { return _levelCount; }
    int GetTotalStars() const { return _totalStars; }
    // The progress of the current page move; 1 while none runs.
    static float GetMoveProgress();
    // The coin counter that books and shows the coins won.
    MoneyPanel& GetMoneyPanel() const { return *_moneyPanel; }
    // The data's "BonusMoneyPanel" description made the counter (it is updated and drawn).
    bool IsMoneyPanelLoaded() const { return _moneyPanelLoaded; }

  private:
    void Turn(int page);

    Render::Texture* _starText = nullptr;
    IPoint _textStars;
    int _currentPage = 0;
    int _lastPage = 1;
    int _levelCount = 0;
    int _totalStars = 0;
    boost::shared_ptr<MoneyPanel> _moneyPanel;
    // Whether the description "BonusMoneyPanel" gave the counter its look.
    bool _moneyPanelLoaded = false;
};
