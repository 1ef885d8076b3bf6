#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "game/popups/RankUpIcon.h"
#include "game/widgets/PopupGroupWidget.h"
#include "game/widgets/TextPrinter.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class SmoothScrollableList;

namespace Render
{
class Texture;
}

// What the experience and rank-up popups share: the tank icon and number label of the store
// file's "Tank" bookmark, the icons of the items a rank unlocks and the scrolling strip that
// shows them. Main thread.
class RankUpStrip
{
  public:
    RankUpStrip();
    ~RankUpStrip();
    RankUpStrip(const RankUpStrip&) = delete;
    RankUpStrip& operator=(const RankUpStrip&) = delete;

    // The "Tank" bookmark of the store file ("StoreFilename"); a missing part is logged.
    void ReadStore();
    // The icons of what the rank unlocks: its tanks, then the store items, sorted by kind.
    void BuildIcons(int rank);
    // The strip from the page's list element, at the page's position, centred when it has more
    // slots than icons.
    void BuildList(const TiXmlElement* list, const FPoint& pagePosition);
    // The icon at an index, the tank icons moved by tankShift.
    void DrawIcon(size_t index, const FPoint& pagePosition, const FPoint& tankShift);
    void ClearIcons();

    // The strip's share of its popup's input and update: nothing without icons or a list.
    void MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseWheel(int steps);
    // Where the strip stands, for the log: "strip at <first> of <icons> (<slots> shown)", or
    // "no strip".
    std::string Where() const;
    // The popup's own hover state, or the strip's when it is higher.
    int GetHoverState(const IPoint& point, int popupState) const;
    void Update(float dt, const FPoint& pagePosition);

    Render::Texture* tankIcon = nullptr;
    boost::shared_ptr<TextPrinter> tankNumber;
    FPoint tankNumberOffset;
    std::vector<RankUpIconPtr> icons;
    boost::shared_ptr<SmoothScrollableList> list;
    bool hasItems = false;
};

// The popup that the tank screen's experience bar opens (layer "ExperiencePanelPopupLayer"): the
// experience still missing to the next rank, in one centred row, and a strip of what the next
// rank unlocks; the page "ExperiencePanelPopup2" when it unlocks nothing. Main thread.
class ExperiencePanelPopupWidget : public PopupGroupWidget
{
  public:
    ExperiencePanelPopupWidget(const std::string& name, const TiXmlElement* element);
    ~ExperiencePanelPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    int GetHoverState(const IPoint& point) override;
    void DrawPopups() override;

    const RankUpStrip& GetStrip() const { return _strip; }
    const IPoint& GetRowPoint() const { return _rowPoint; }
    const std::string& GetAmountText() const { return _amount.text; }

  private:
    RankUpStrip _strip;
    IPoint _rowPoint;
    TText _first;
    TextPrinter _amount;
    Render::Texture* _rowIcon = nullptr;
    TextPrinter _spacer;
    TText _last;
};
