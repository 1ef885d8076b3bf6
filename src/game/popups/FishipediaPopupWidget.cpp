/*
 * Builds the encyclopedia's grid and page from two XML files and keeps them in step while the
 * popup is open. The popup file gives positions and pictures, and the store file gives the order
 * of the species and the ranks that unlock them. Presses on buttons go to the page while it is
 * shown and otherwise to the grid, and the buttons' messages come back through AcceptMessage to
 * open, slide or close the page. UpdatePopup advances the page before it reads slider drags, and
 * DrawPopups paints from the grid up to the tooltips. The page borrows its fish from the row
 * buttons, so those must live as long as it uses them.
 */
#include "game/popups/FishipediaPopupWidget.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameInfo.h"
#include "game/popups/PopupsFile.h"
#include "game/popups/TooltipManager.h"
#include "game/widgets/Button.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "render/Texture.h"

#include <cstdio>

namespace
{
// Both the key of the layout in the popup file and the prefix of the page buttons' names, which
// AcceptMessage puts together again to recognise them.
const char* const POPUP = "FishipediaPopup";
const int KEY_R = 82;

FPoint ElementPoint(const TiXmlElement* element, const char* x = "x", const char* y = "y")
{
    return FPoint(Xml::ElemFloatAttrOr(element, x, 0.0f), Xml::ElemFloatAttrOr(element, y, 0.0f));
}

// Stands in for the message the tank screen would send, so that UpdatePopup can reload the popup
// without one.
Message InitFromTank()
{
    Message init("FishipediaPopupLayer", "Init");
    init.getVariables().setString("name", POPUP);
    init.getVariables().setString("callingLayerName", "TankLayer");
    init.getVariables().setString("callingWidgetName", "TankWidget");
    return init;
}

// Whole pixels, as the hit masks are read.
IPoint Local(const IPoint& p, const FPoint& a, const FPoint& b)
{
    // The offsets are rounded one by one: 10.4 and 20.4 give 10 + 20 = 30, while their sum would
    // round to 31. ListControls rounds the same way, so both find the same pixel.
    return p - GameWidgets::RoundPoint(a) - GameWidgets::RoundPoint(b);
}
} // namespace

// The page needs its owner to reach the row buttons. It is a member of this widget, so the back
// pointer cannot outlive its target.
FishipediaPopupWidget::FishipediaPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
    _popupName = POPUP;
    _page.owner = this;
    LoadLayout();
}

FishipediaPopupWidget::~FishipediaPopupWidget() = default;

void FishipediaPopupWidget::LoadLayout()
{
    _popupName = POPUP;
    PopupsFile file;
    const TiXmlElement* layout = file.FindPage(_popupName);
    const TiXmlElement* content = layout ? layout->FirstChildElement("content") : nullptr;
    // Leaving here keeps the page's button pointers null and the grid empty, which is why later
    // code tests each page button before use. Past this point layout is not null either, since
    // content came from it.
    if (!content)
    {
        WriteError("Fishipedia: the popup file has no \"FishipediaPopup\" with its \"content\"; the encyclopedia "
                   "stays empty");
        return;
    }
    const TiXmlElement* plate = content->FirstChildElement("BackToContentBg");
    _page.backPlate = GameWidgets::GetTexture(Xml::ElemStringAttrOr(plate, "texture", ""));
    _page.backPlatePosition = ElementPoint(plate);
    // The two arrays run in parallel, so an entry added to one needs its partner at the same place
    // in the other.
    boost::shared_ptr<UsualButton>* buttons[] = {&_page.back, &_page.clearRotate, &_page.right, &_page.left};
    const char* names[] = {"BackToContent", "ClearRotate", "Right", "Left"};
    for (int i = 0; i < 4; ++i)
    {
        const TiXmlElement* b = content->FirstChildElement(names[i]);
        if (!b)
        {
            WriteError(std::string("Fishipedia: the page lacks its button \"") + names[i] + "\"");
            continue;
        }
        // The button's name is the popup name plus the layout's name attribute. AcceptMessage
        // compares it with fixed endings such as "BackToContent", so renaming a button in the
        // layout cuts it off from its action.
        buttons[i]->reset(new UsualButton(_popupName + Xml::ElemStringAttrOr(b, "name", names[i]),
                                          IPoint(Xml::ElemIntAttrOr(b, "x", 0), Xml::ElemIntAttrOr(b, "y", 0)), 3.0f,
                                          Xml::ElemStringAttrOr(b, "textureBase", ""), false, 0));
    }
    _page.pagePosition = ElementPoint(content);
    _page.fishPosition = ElementPoint(content, "fish_x", "fish_y");
    const TiXmlElement* facts = content->FirstChildElement("FunFacts");
    _page.funFactPosition = ElementPoint(facts);
    _page.funFactMargin = Xml::ElemFloatAttrOr(facts, "margin", 50.0f);
    _page.starShift = ElementPoint(facts, "starfish_x", "starfish_y");
    const TiXmlElement* h = content->FirstChildElement("HSlider");
    _page.hSliderPosition = ElementPoint(h);
    _page.hKnobShift = ElementPoint(h, "buttonShift_x", "buttonShift_y");
    _page.hStart = Xml::ElemFloatAttrOr(h, "start", 0.0f);
    _page.width = Xml::ElemFloatAttrOr(h, "width", 0.0f);
    const TiXmlElement* v = content->FirstChildElement("VSlider");
    _page.vSliderPosition = ElementPoint(v);
    _page.vKnobShift = ElementPoint(v, "buttonShift_x", "buttonShift_y");
    _page.vStart = Xml::ElemFloatAttrOr(v, "start", 0.0f);
    _page.height = Xml::ElemFloatAttrOr(v, "height", 0.0f);
    _page.rotateIconPosition = ElementPoint(content->FirstChildElement("RotateIcon"));
    _page.photoPosition = ElementPoint(content->FirstChildElement("FishPhoto"));
    for (const TiXmlElement* t = content->FirstChildElement("Text"); t; t = t->NextSiblingElement("Text"))
    {
        const std::string which = Xml::ElemStringAttrOr(t, "name", "");
        FishipediaContentPage::PlacedText* target = which == "FishName"        ? &_page.name
                                                    : which == "Origin"        ? &_page.origin
                                                    : which == "OriginContent" ? &_page.originContent
                                                    : which == "Size"          ? &_page.size
                                                    : which == "SizeContent"   ? &_page.sizeContent
                                                    : which == "FunFacts"      ? &_page.funFacts
                                                                               : nullptr;
        // Texts with other names are skipped, so the layout may hold entries the page does not
        // use.
        if (!target)
            continue;
        target->position = ElementPoint(t);
        // Only these two margins are read, by SizePushDown and FunFactsPushDown.
        if (target == &_page.originContent || target == &_page.sizeContent)
            target->bottomMargin = Xml::ElemFloatAttrOr(t, "botMargin", 10.0f);
    }
    // Has to come after the slider lengths are read, because the resting values are fractions of
    // them.
    _page.ResetSliders();

    GameInfo* game = GameInfo::Current();
    const int count = game ? game->GetFishDescriptionCount() : 0;
    // The store file gives the grid's order and the unlock ranks.
    Xml::TiXmlDocument store;
    const std::string storePath = game ? game->getGlobalString("StoreFilename", "") : std::string();
    const TiXmlElement* entry = nullptr;
    if (store.LoadFromFileSystem(storePath.c_str()) && store.RootElement())
    {
        // Stops at the first "Fish" bookmark that holds a button. entry points into the store
        // document, which therefore has to stay alive until the grid is built.
        for (const TiXmlElement* b = store.RootElement()->FirstChildElement("bookmark"); b && !entry;
             b = b->NextSiblingElement("bookmark"))
        {
            if (Xml::ElemStringAttrOr(b, "name", "") != "Fish")
                continue;
            const TiXmlElement* contents = b->FirstChildElement("contents");
            entry = contents ? contents->FirstChildElement("contentButton") : nullptr;
        }
    }
    // Without game data count is 0 and an empty grid is expected, so no error is written.
    if (!entry && count > 0)
        WriteError("Fishipedia: the store file \"" + storePath + "\" lists no fish; the grid stays empty");
    int placed = 0;
    // The store entries run on from row to row, at most six in each: 14 fish fill rows of 6, 6 and
    // 2. The grid ends when the rows, the entries or the known species run out.
    for (const TiXmlElement* row = layout->FirstChildElement("row"); row && entry; row = row->NextSiblingElement("row"))
    {
        FPoint at = ElementPoint(row);
        const FPoint glass = ElementPoint(row, "glassShift_x", "glassShift_y");
        const std::string base = Xml::ElemStringAttrOr(row, "textureBase", "");
        for (int i = 0; i < 6 && placed < count && entry; ++i)
        {
            int id = Xml::ElemIntAttrOr(entry, "id", 0);
            // Pulls an id outside the table to its nearest end: with 30 species, 40 becomes 29 and
            // -1 becomes 0. count is above 0 here, because the loop needs placed < count.
            if (id >= count)
                id = count - 1;
            if (id < 0)
                id = 0;
            const int rank = Xml::ElemIntAttrOr(entry, "minRank", 0);
            FishipediaRowButtonPtr button(new FishipediaRowButton(base, "FishipediaRowButton", at, glass, id, rank));
            button->owner = this;
            _rowButtons.push_back(button);
            entry = entry->NextSiblingElement("contentButton");
            at.x += Xml::ElemFloatAttrOr(row, "shift", 100.0f);
            ++placed;
        }
    }
    // Runs after the grid is built, since the counts are stored in the buttons. A species without
    // a button is passed over, and one without an entry keeps the count its button started with.
    for (const TiXmlElement* f = layout->FirstChildElement("Fish"); f; f = f->NextSiblingElement("Fish"))
    {
        const int id = Xml::ElemIntAttrOr(f, "id", 0);
        if (id < 0 || id >= count)
            continue;
        if (FishipediaRowButton* button = FindButton(static_cast<unsigned int>(id)))
            button->funFactCount = Xml::ElemIntAttrOr(f, "FunFactsNum", 0);
    }
    for (const TiXmlElement* i = layout->FirstChildElement("image"); i; i = i->NextSiblingElement("image"))
    {
        Image image;
        image.texture = GameWidgets::GetTexture(Xml::ElemStringAttrOr(i, "textureId", ""));
        image.x = Xml::ElemFloatAttrOr(i, "x", 0.0f);
        image.y = Xml::ElemFloatAttrOr(i, "y", 0.0f);
        _images.push_back(image);
    }
}

// Returns the first match, or null when the species has no cell; callers have to test for that.
FishipediaRowButton* FishipediaPopupWidget::FindButton(unsigned int id) const
{
    for (const auto& button : _rowButtons)
        if (button->speciesId == static_cast<int>(id))
            return button.get();
    return nullptr;
}

// Gives a place in the grid, which follows the store's order and so need not equal the species id.
// The result is -1 when the current species has no cell.
int FishipediaPopupWidget::CurrentIndex() const
{
    for (size_t i = 0; i < _rowButtons.size(); ++i)
        if (_rowButtons[i]->speciesId == static_cast<int>(_page.currentId))
            return static_cast<int>(i);
    return -1;
}

// Indexes stay inside the row buttons, which may be fewer than the species.
int FishipediaPopupWidget::PreviousIndex(int i) const
{
    const int count = static_cast<int>(_rowButtons.size());
    if (count == 0)
        return -1;
    // No lock is tested on the way back: this relies on the cells before an open one being open
    // too, as when the unlock ranks rise along the grid.
    if (i > 0)
        return i - 1;
    // From the first cell the search wraps to the last open one: with five cells and the last two
    // locked, it gives 2. Reaching cell 0 means there is no other page, and -1 tells StartSwitch
    // to do nothing.
    int j = count - 1;
    while (j > 0 && _rowButtons[j]->locked)
        --j;
    return j == 0 ? -1 : j;
}

// Past the last cell, or at a locked one, the way leads back to cell 0. With cells 3 and 4 of five
// locked, 2 is followed by 0.
int FishipediaPopupWidget::NextIndex(int i) const
{
    const int count = static_cast<int>(_rowButtons.size());
    if (count == 0)
        return -1;
    int next = i < count - 1 ? i + 1 : 0;
    if (_rowButtons[next]->locked)
    {
        // A locked cell 1 was reached from cell 0, so wrapping would lead back to the same page;
        // -1 prevents the slide.
        if (next == 1)
            return -1;
        next = 0;
    }
    return next;
}

// Page update, row buttons and page drawing all take this one value, so fish and page scale
// together while the popup appears.
float FishipediaPopupWidget::AppearanceScale() const
{
    return _scaleSpline.getGlobalFrame(_progress);
}

void FishipediaPopupWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    // Read after the base class has loaded the popup. The position is copied into the page and
    // each button, whose drawing and hit tests use the copies, so a popup moved later would need
    // them set again.
    const FPoint origin = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
    for (const auto& button : _rowButtons)
    {
        button->popupOrigin = origin;
        button->LoadFish();
    }
    _page.popupOrigin = origin;
}

// A species opens at exactly its unlock rank: rank 5 opens a cell that asks for 5 and leaves one
// that asks for 6 locked.
void FishipediaPopupWidget::UpdateLocks()
{
    const int rank = FishipediaPlayerRank();
    for (const auto& button : _rowButtons)
        button->locked = rank < button->unlockRank;
}

void FishipediaPopupWidget::OpenPage(int id)
{
    _page.shown = true;
    // Blocks the grid until the page has closed completely; Deselect lifts this.
    _page.rowsEnabled = false;
    FishipediaRowButton* button = FindButton(static_cast<unsigned int>(id));
    if (!button)
        return;
    button->selected = true;
    // Row buttons get no mouse moves while the page is shown, so the hover mark has to be cleared
    // by hand.
    button->hovered = false;
    // The cell's centre, half of 128 points from its corner, is where the page grows from and
    // later shrinks to.
    _page.clickCentre = button->popupOrigin + button->gridPosition + FPoint(64.0f, 64.0f);
    // Points into the button itself. The button list is filled in LoadLayout, and removing a
    // button while its page is open would leave this dangling.
    _page.currentModel = &button->fish;
    _page.currentId = static_cast<unsigned int>(id);
    _page.SetSpecies(_page.currentId);
    // Each opening starts from the resting angles, whatever the last fish was turned to.
    _page.ResetSliders();
}

void FishipediaPopupWidget::StartSwitch(int direction)
{
    const int i = CurrentIndex();
    if (i < 0)
        return;
    const int target = direction == FishipediaContentPage::LEFT ? PreviousIndex(i) : NextIndex(i);
    if (target < 0)
        return;
    // A second press during a slide swaps the arriving species. The page's Update had marked the
    // first one's button as selected, so the mark is taken back here unless that button is the
    // current one.
    if (_page.switching && _page.nextModel)
        if (FishipediaRowButton* replaced = FindButton(_page.nextModel->speciesIndex))
            if (replaced->speciesId != static_cast<int>(_page.currentId))
                replaced->selected = false;
    FishipediaRowButton& button = *_rowButtons[target];
    _page.switching = true;
    // The page finds its target again from this direction when the slide ends, so direction,
    // offset and next model have to be set together.
    _page.switchDirection = direction;
    // The new page waits on the side opposite to the movement: LEFT starts it at -896 while the
    // old page moves right.
    _page.nextOffset = FPoint(direction == FishipediaContentPage::LEFT ? -896.0f : 896.0f, 0.0f);
    _page.nextModel = &button.fish;
    _page.nextPhoto = GameWidgets::GetTexture("FishipediaFishPhoto" + std::to_string(button.speciesId));
    GameWidgets::PlaySample("PanelMove");
}

void FishipediaPopupWidget::AcceptMessage(const Message& message)
{
    // Read before the base class sees the message, because handling Init there may already change
    // _shown.
    const bool wasShown = _shown;
    PopupGroupWidget::AcceptMessage(message);
    const std::string popup = _popupName;
    if (message.is("FishipediaPopupLayer", "Init"))
    {
        // An Init for a popup that is already open is ignored here, so the page in view is not
        // thrown back to the grid.
        if (wasShown)
            return;
        Load(message);
        _opening = true;
        // Ranks are compared at each opening, so species unlocked since the last visit become
        // available.
        UpdateLocks();
        _page.progress = 0.0f;
        _page.shown = false;
        return;
    }
    // This only starts the closing; the page shrinks over the next half second and Deselect then
    // frees the grid. Until that happens, a grid button's "Up" is refused through rowsEnabled.
    if (message.is(popup + "BackToContent", "up"))
        _page.shown = false;
    else if (message.is(popup + "ClearRotate", "up"))
        _page.ResetSliders();
    else if (message.is(popup + "Left", "up"))
        StartSwitch(FishipediaContentPage::LEFT);
    else if (message.is(popup + "Right", "up"))
        StartSwitch(FishipediaContentPage::RIGHT);
    else if (message.is("FishipediaRowButton", "Up") && _shown && _page.rowsEnabled)
        OpenPage(message.getVariables().getInt("id"));
}

// The order decides who gets a press. The fish picture comes before the page's buttons, so a
// button beneath it is not pressed. The base class sees only presses that nothing here took, and a
// shown popup swallows the rest.
bool FishipediaPopupWidget::MouseDown(const IPoint& p)
{
    bool handled = false;
    const IPoint q = Local(p, _page.fishPosition, _page.popupOrigin);
    const bool overFish = GameWidgets::IsOpaqueAt(_page.fishBackground, q);
    if (overFish && _page.shown)
    {
        _page.rotateByDrag = true;
        handled = true;
    }
    const IPoint inPage = Local(p, _page.pagePosition, _page.popupOrigin);
    if (_page.shown)
    {
        if (!handled)
            for (const auto& button : {_page.back, _page.clearRotate, _page.right, _page.left})
                if (button && button->MouseDown(inPage))
                {
                    handled = true;
                    break;
                }
    }
    else
    {
        for (const auto& button : _rowButtons)
            if (button->MouseDown(p))
            {
                handled = true;
                break;
            }
    }
    // A press on the track counts as well as one on the knob, and UpdatePopup then brings the
    // slider to the cursor. The flag stays up until MouseUp, so the drag continues when the cursor
    // leaves the track.
    if (!_page.hDrag)
    {
        const IPoint s = inPage - GameWidgets::RoundPoint(_page.hSliderPosition);
        const IPoint knob = s - GameWidgets::RoundPoint(_page.hKnobShift) -
                            IPoint(static_cast<int>(_page.hValue) + static_cast<int>(_page.hStart), 0);
        if (GameWidgets::IsOpaqueAt(_page.hSliderBackground, s) || GameWidgets::IsOpaqueAt(_page.sliderKnob, knob))
        {
            _page.hDrag = true;
            handled = true;
        }
    }
    if (!_page.vDrag)
    {
        const IPoint s = inPage - GameWidgets::RoundPoint(_page.vSliderPosition);
        const IPoint knob = s - GameWidgets::RoundPoint(_page.vKnobShift) -
                            IPoint(0, static_cast<int>(_page.vValue) + static_cast<int>(_page.vStart));
        if (GameWidgets::IsOpaqueAt(_page.vSliderBackground, s) || GameWidgets::IsOpaqueAt(_page.sliderKnob, knob))
        {
            _page.vDrag = true;
            handled = true;
        }
    }
    if (!handled)
        PopupGroupWidget::MouseDown(p);
    // Asked only after the base class had the press, since it may have closed the popup.
    if (!_shown)
        return false;
    if (handled)
        return true;
    // A press outside the popup acts as its "Ok" button, by sending the same message.
    if (!HitTestPopup(p))
        if (Popup* top = GetTopPopup())
            AcceptMessage(Message(top->GetName() + "Ok", "up"));
    return true;
}

// Lists what can be clicked, with tests that follow MouseDown. The tests keep pointers to the row
// buttons, the page's buttons and the page, so a list must not be used after this widget is gone.
void FishipediaPopupWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    FishipediaContentPage& page = _page;
    const bool placed = GameWidgets::Placed(*this);
    for (size_t place = 0; place < _rowButtons.size(); ++place)
    {
        FishipediaRowButton* row = _rowButtons[place].get();
        if (!row)
            continue;
        const FPoint corner = row->popupOrigin + row->gridPosition;
        controls.push_back(GameWidgets::Listed(
            {std::to_string(row->speciesId), "cell" + std::to_string(place)},
            [row](const IPoint& point)
            {
                // Worked out at each call rather than when the list is made, so a new popup origin
                // is taken into account.
                const FPoint at = row->popupOrigin + row->gridPosition;
                return GameWidgets::IsOpaqueAt(row->up, GameWidgets::RoundPoint(FPoint(point) - at));
            },
            GameWidgets::RoundPoint(corner + FPoint(64.0f, 64.0f)), context.origin,
            placed && !page.shown && page.rowsEnabled));
    }
    // Captured by value below, so unlike the cells, the page's buttons keep the position they had
    // at listing time.
    const IPoint area = GameWidgets::RoundPoint(page.pagePosition) + GameWidgets::RoundPoint(page.popupOrigin);
    // The page's buttons count as usable only when the page is fully grown and not sliding.
    const bool still = placed && page.shown && !(page.progress < 1.0f) && !page.switching;
    const std::pair<UsualButton*, const char*> buttons[] = {{page.back.get(), "BackToContent"},
                                                            {page.clearRotate.get(), "ClearRotate"},
                                                            {page.right.get(), "Right"},
                                                            {page.left.get(), "Left"}};
    for (const auto& entry : buttons)
        if (UsualButton* button = entry.first)
            controls.push_back(GameWidgets::Listed(
                {button->GetName(), entry.second},
                [&page, button, area](const IPoint& point)
                {
                    const IPoint fish =
                        point - GameWidgets::RoundPoint(page.fishPosition) - GameWidgets::RoundPoint(page.popupOrigin);
                    // The fish picture wins over a button here as it does in MouseDown.
                    if (page.shown && GameWidgets::IsOpaqueAt(page.fishBackground, fish))
                        return false;
                    return button->HitTest(point - area);
                },
                GameWidgets::RoundPoint(button->GetPosition()) + area, context.origin, still && !button->IsInactive()));
}

void FishipediaPopupWidget::MouseUp(const IPoint& p)
{
    PopupGroupWidget::MouseUp(p);
    if (!_shown)
        return;
    // Releasing the mouse ends every drag, wherever the cursor is.
    _page.rotateByDrag = _page.hDrag = _page.vDrag = false;
    // Grid buttons hear of the release even when the page is shown, so one pressed earlier is not
    // left waiting for it.
    for (const auto& button : _rowButtons)
        button->MouseUp(p);
    if (_page.shown)
    {
        const IPoint inPage = Local(p, _page.pagePosition, _page.popupOrigin);
        for (const auto& button : {_page.back, _page.clearRotate, _page.right, _page.left})
            if (button)
                button->MouseUp(inPage);
    }
}

void FishipediaPopupWidget::MouseMove(const IPoint& p)
{
    PopupGroupWidget::MouseMove(p);
    if (!_shown)
        return;
    // The grid rests while the page is shown, so cells underneath do not light up or start
    // tooltips.
    if (!_page.shown)
        for (const auto& button : _rowButtons)
            button->MouseMove(p);
    const IPoint inPage = Local(p, _page.pagePosition, _page.popupOrigin);
    for (const auto& button : {_page.back, _page.clearRotate, _page.right, _page.left})
        if (button)
            button->MouseMove(inPage);
    // The first move has no earlier point to measure from, so one is taken from the input system.
    if (!_hasPreviousMouse)
    {
        _previousMouse = Core::GetInputSystem().GetMousePos();
        _hasPreviousMouse = true;
    }
    if (_page.rotateByDrag)
    {
        // One pixel of mouse travel is one unit of slider: at 100 of 200, moving 30 right gives
        // 130, and moving 150 right stops at 200.
        _page.hValue = math::Clamp(0.0f, _page.width, _page.hValue + static_cast<float>(p.x - _previousMouse.x));
        _page.vValue = math::Clamp(0.0f, _page.height, _page.vValue + static_cast<float>(p.y - _previousMouse.y));
    }
    // Kept up to date without a drag too, so that a new drag starts from the cursor and does not
    // jump.
    _previousMouse = p;
}

int FishipediaPopupWidget::GetHoverState(const IPoint& point)
{
    int h = PopupGroupWidget::GetHoverState(point);
    if (_page.shown)
        return std::max(h, _page.GetHoverState(Local(point, _page.pagePosition, _page.popupOrigin)));
    // Locked cells give no hover state; an open one gives 1, or 2 while pressed.
    for (const auto& button : _rowButtons)
        if (button->hovered && !button->locked)
            h = std::max(h, button->pressed ? 2 : 1);
    return h;
}

void FishipediaPopupWidget::UpdatePopup(float dt)
{
    PopupGroupWidget::UpdatePopup(dt);
    const float scale = AppearanceScale();
    _page.Update(dt, scale);
    // The grid rests once the page covers it and wakes as soon as the page begins to shrink.
    if (_page.progress < 1.0f)
        for (const auto& button : _rowButtons)
            button->Update(dt, scale);
    const FPoint pageArea = _page.popupOrigin + _page.pagePosition;
    for (const auto& button : {_page.back, _page.clearRotate, _page.right, _page.left})
        if (button)
            button->Update(dt);
    // The grid's tooltips run here while the encyclopedia lies over the tank screen.
    GetTooltipManager().Update(dt);
    // Calls Load directly and not through AcceptMessage, so locks and page state stay as they are.
    if (Core::GetInputSystem().GetKeyState(KEY_R))
        Load(InitFromTank());
    const IPoint m = Core::GetInputSystem().GetMousePos();
    // Unlike the drag on the fish, this sets the value from the cursor's place on the track: with
    // the page at 66, the track at 100 and a start of 10, a cursor at 226 gives 50. The page was
    // updated above, so the fish follows on the next update.
    if (_page.hDrag)
        _page.hValue = math::Clamp(0.0f, _page.width,
                                   static_cast<float>(m.x) - pageArea.x - _page.hSliderPosition.x - _page.hStart);
    if (_page.vDrag)
        _page.vValue = math::Clamp(0.0f, _page.height,
                                   static_cast<float>(m.y) - pageArea.y - _page.vSliderPosition.y - _page.vStart);
}

// Later calls paint over earlier ones: pictures, grid, page, and the tooltips on top. The page is
// drawn even when closed, with an alpha of 0.
void FishipediaPopupWidget::DrawPopups()
{
    PopupGroupWidget::DrawPopups();
    const FPoint top = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
    for (const Image& image : _images)
        if (image.texture)
            image.texture->DrawIPoint(GameWidgets::RoundPoint(top + FPoint(image.x, image.y)));
    if (_page.progress < 1.0f)
        for (const auto& button : _rowButtons)
            button->Draw();
    _page.Draw(AppearanceScale());
    GetTooltipManager().Draw();
}

// Answers with "sliding", "grid" or a species such as "fish 3". A closing page already reports
// "grid", although it is still shrinking.
Message FishipediaPopupWidget::QueryState(const Message& query)
{
    if (query.getPublisher() == "Page")
    {
        if (_page.switching)
            return Message(getName(), "sliding");
        return Message(getName(), _page.shown ? "fish " + std::to_string(_page.currentId) : "grid");
    }
    if (query.getPublisher() == "Yaw")
    {
        char shown[32];
        // The angle is in radians with two decimals, so a quarter turn reads 1.57.
        std::snprintf(shown, sizeof shown, "%.2f", _page.yaw);
        return Message(getName(), shown);
    }
    return PopupGroupWidget::QueryState(query);
}
