#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "game/widgets/HandButton.h"
#include "game/widgets/PopupGroupWidget.h"
#include "gui/ListedControls.h"
#include "resources/TText.h"

#include <string>
#include <vector>

namespace Render
{
class Texture;
}

// The player chooser (layer "ChangePlayerPopupLayer"): a scrolling list of the players with the
// active one highlighted, and buttons to switch, create, rename and delete, the last three
// through a second popup on top. Typed names are cleaned of path characters before they reach
// the game state. Main thread.
class ChangePlayerPopupWidget : public PopupGroupWidget, public GUI::ControlsLister
{
  public:
    struct Row
    {
        FPoint namePosition;
        boost::shared_ptr<HandButtonSimple> button;
        std::string name;
        bool visible = false;
    };

    ChangePlayerPopupWidget(const std::string& widgetName, const TiXmlElement* element);
    ~ChangePlayerPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    // Its rows ("row" + the row from 0, or the player's name), taking presses while in the list's window
    // with no question over the chooser.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    void DrawPopups() override;
    bool HitTestPopup(const IPoint& point) override;

    const std::vector<Row>& GetRows() const { return _rows; }
    int GetSelectedRow() const { return _selectedRow; }
    int GetFirstRowShown() const { return _firstRowShown; }
    bool CanScrollUp() const;
    bool CanScrollDown() const;
    bool IsWarningWanted() const { return _nameExistsShown; }
    // The point the k-th visible row's button takes for a point of the chooser: the rows' buttons
    // stand at (0, 0) and are drawn moved to their stripe.
    IPoint OnStripe(const IPoint& point, int k) const;

  private:
    // Where the k-th visible row's stripe button is drawn, and a point taken there.
    FPoint StripePosition(int k) const;
    void BuildRows();
    void UpdateVisibility();
    bool ChooserOnTop() const;
    void PushPopup(const std::string& page, const std::string& newName, bool withName);
    void StartClosingTop();
    // The top popup's "NewName" text, cleaned and with its double spaces collapsed.
    std::string TypedName() const;
    std::string SelectedName() const;

    bool _nameExistsShown = false;
    TText _nameExistsText;
    IPoint _nameExistsPosition;
    float _warningAlpha = 0.0f;
    float _warningClock = 0.0f;
    FPoint _topNamePosition;
    FPoint _rowStep;
    int _firstRowShown = 0;
    int _maxActiveNames = 5;
    std::string _nameFont;
    float _nameScale = 1.0f;
    std::string _selectedNameFont;
    float _selectedNameScale = 1.0f;
    int _selectedRow = 0;
    std::vector<Row> _rows;
    Render::Texture* _backgroundTop = nullptr;
    FPoint _backgroundTopPosition;
    Render::Texture* _backgroundBottom = nullptr;
    FPoint _backgroundBottomPosition;
    Render::Texture* _stripe = nullptr;
    FPoint _stripePosition;
    Render::Texture* _scrollUpInactive = nullptr;
    Render::Texture* _scrollDownInactive = nullptr;
    boost::shared_ptr<HandButtonSimple> _scrollUp;
    FPoint _scrollUpPosition;
    boost::shared_ptr<HandButtonSimple> _scrollDown;
    FPoint _scrollDownPosition;
    std::string _renamePopup;
    std::string _deletePopup;
    std::string _newPopup;
    std::string _cannotDeletePopup;
};
