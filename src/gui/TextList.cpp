/*
 * Shows a window of _rows items from a longer list and moves it one row at a time. _first is the
 * item in the top row and _current the selected row counted from it, so their sum is the selected
 * index. A scroll message starts a controller that slides the rows through _scrollOffset; when its
 * time is up, FinishScroll moves _first. Draw also prints a pulsing second pass over the selected
 * item, driven by one glow controller shared between lists.
 */
#include "gui/TextList.h"

#include "Core/ControllerManager.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Layer.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <tinyxml.h>

#include <algorithm>

namespace
{
// Returns a reference to the pointer so that GetOrCreate can fill it in while Get just reads it.
ActiveTextListItemController*& GlowInstance()
{
    static ActiveTextListItemController* instance = nullptr;
    return instance;
}

std::string ElementText(const TiXmlElement* element)
{
    const TiXmlNode* child = element ? element->FirstChild() : nullptr;
    return child && child->Value() ? child->Value() : "";
}
} // namespace

ActiveTextListItemController::ActiveTextListItemController() : IController("ActiveTextListItemController")
{
}

ActiveTextListItemController* ActiveTextListItemController::Get()
{
    return GlowInstance();
}

// Creates the controller on the first call and registers it for updates. In a list it is "Set"
// that calls this; until some list has received one, Get returns null and Draw leaves the glow
// out.
ActiveTextListItemController* ActiveTextListItemController::GetOrCreate()
{
    if (!GlowInstance())
    {
        GlowInstance() = new ActiveTextListItemController;
        Core::GetControllerManager().addController(GlowInstance());
    }
    return GlowInstance();
}

void ActiveTextListItemController::Update(float dt)
{
    // At 1.4 per second one rise or fall lasts about 0.71 seconds. Subtracting 1 instead of
    // resetting carries the surplus into the next half, so the pulse keeps its pace.
    _phase += 1.4f * dt;
    if (_phase >= 1.0f)
    {
        _phase -= 1.0f;
        _isRising = !_isRising;
    }
    // At e = 0.5 a rise gives 0 + 127 = 127, while a fall gives 255 - 127 = 128.
    const float e = ease(_phase, 0.3f, 0.3f);
    const int from = _isRising ? 0 : 255;
    const int to = _isRising ? 255 : 0;
    // The step is cut toward zero before it is added, so a falling glow stays a little brighter.
    _value = e <= 0.0f ? from : e >= 1.0f ? to : from + int(e * float(to - from));
}

namespace GUI
{
TextList::ScrollTextController::ScrollTextController(TextList* list, int direction)
    : IController("ScrollTextController"), _list(list), _direction(direction)
{
    // Set at once, not in the first Update, so that a second scroll message arriving before it is
    // already refused.
    _list->_isScrolling = true;
}

TextList::ScrollTextController::~ScrollTextController()
{
    // Covers a controller destroyed in the middle of a step. After a normal end _list is null and
    // nothing is left to clear.
    if (_list && _list->_scroll == this)
        _list->_scroll = nullptr;
}

void TextList::ScrollTextController::Update(float dt)
{
    if (!_list)
        return;
    const float share = _elapsed / _duration;
    // At least 1, because Draw takes an offset of 0 for a list at rest and would leave out the
    // extra row. With a step of 20 and half the time gone the offset is 10.
    int offset = std::max(1, int(share * float(_list->_step)));
    _list->_scrollAlpha = int(share * 255.0f);
    if (_direction == UP)
        offset = -offset;
    _list->_scrollOffset = offset;
    _elapsed += dt;
}

// Does more than answer: the call that finds the time used up also completes the step. _list is
// cleared before FinishScroll, so later calls return true without moving the list twice.
bool TextList::ScrollTextController::IsFinished()
{
    if (!_list)
        return true;
    if (_elapsed < _duration)
        return false;
    TextList* list = _list;
    _list = nullptr;
    list->_scroll = nullptr;
    list->FinishScroll(_direction);
    return true;
}

TextList::TextList(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    freeze = true;
    if (!element)
        return;
    Xml::ElemReadIntAttr(element, "width", width);
    Xml::ElemReadIntAttr(element, "step", _step);
    Xml::ElemReadIntAttr(element, "numOfItems", _rows);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        if (tag == "items")
        {
            for (const TiXmlElement* item = child->FirstChildElement("item"); item;
                 item = item->NextSiblingElement("item"))
            {
                const std::string itemText = ElementText(item);
                if (!itemText.empty())
                    _items.push_back(itemText);
            }
        }
        else if (tag == "font")
        {
            _normalFont = Xml::ElemStringAttrOr(child, "normal", _normalFont);
            _activeFont = Xml::ElemStringAttrOr(child, "active", _activeFont);
        }
        else if (tag == "buttonScrollUp")
            _scrollUpButton = ElementText(child);
        else if (tag == "buttonScrollDown")
            _scrollDownButton = ElementText(child);
    }
}

// A scroll step still running must not reach a list that is gone.
TextList::~TextList()
{
    if (_scroll)
        _scroll->DetachList();
}

// position.x is the centre of the rows, and they run towards smaller y. At position (100, 200)
// with width 80 and step 20, row 2 is x 60, y 160, 80 by 19; the missing pixel keeps neighbouring
// rows apart.
IRect TextList::GetRowRect(int row) const
{
    return IRect(position.x - width / 2, position.y - row * _step, width, _step - 1);
}

// Brings the item into the last row if enough items precede it. With 5 rows, index 7 gives _first
// 3 and _current 4; index 2 would give _first -2, so the window stays at 0 and _current becomes 2.
// An unknown text changes nothing, and among equal texts the first wins.
void TextList::SelectByText(const std::string& wanted)
{
    const auto found = std::find(_items.begin(), _items.end(), wanted);
    if (found == _items.end())
        return;
    const int k = int(found - _items.begin());
    _first = k - _rows + 1;
    _current = _rows - 1;
    if (_first < 0)
    {
        _first = 0;
        _current = k;
    }
}

void TextList::SelectAfterRemoval(size_t index)
{
    if (_items.empty())
        return;
    // Picks the item that moved into the gap, or the new last one: removing index 4 of 5 selects
    // index 3. The search goes by text, so an equal item further up is selected instead.
    SelectByText(_items[std::min(index, _items.size() - 1)]);
}

void TextList::RefreshScrollButtons()
{
    if (layerName.empty())
        return;
    Layer* layer = Core::GetGUIManager().getLayer(layerName);
    if (!layer)
        return;
    // With 10 items and 4 rows the down button is active while _first is below 6; the up button is
    // active unless _first is 0.
    const int count = int(_items.size());
    if (!_scrollDownButton.empty())
    {
        if (Widget* button = layer->getWidget(_scrollDownButton))
            button->AcceptMessage(Message("Active", _first < count - _rows ? 1 : 0));
    }
    if (!_scrollUpButton.empty())
    {
        if (Widget* button = layer->getWidget(_scrollUpButton))
            button->AcceptMessage(Message("Active", _first != 0 ? 1 : 0));
    }
}

void TextList::StartScroll(int direction)
{
    _scrollDirection = direction;
    _scroll = new ScrollTextController(this, direction);
    Core::GetControllerManager().addController(_scroll);
}

// Moves the window by one while the selection stays on its item: going down, _first 3 and _current
// 0 become 4 and -1, still index 3. A _current outside the rows means the selected item is out of
// sight. Going up, _current was already raised when the step began.
void TextList::FinishScroll(int direction)
{
    _scrollOffset = 0;
    if (direction == ScrollTextController::DOWN)
    {
        ++_first;
        --_current;
    }
    else
        --_first;
    _isScrolling = false;
    RefreshScrollButtons();
}

bool TextList::MouseDown(const IPoint& point)
{
    Widget::MouseDown(point);
    for (int i = 0; i < _rows; ++i)
    {
        if (!GetRowRect(i).Contains(point))
            continue;
        // A press on a row below the last item is not taken and leaves the selection alone.
        const int index = _first + i;
        if (index < 0 || index >= int(_items.size()))
            return false;
        _current = i;
        return true;
    }
    return false;
}

void TextList::MouseDoubleClick(const IPoint& point)
{
    // MouseDown selects the row first, so a receiver that asks for the current item gets the one
    // clicked.
    if (MouseDown(point))
        PutWidgetMessage(Message(name, "DoubleClick"));
}

void TextList::Draw()
{
    int start = _first;
    int rowStart = 0;
    int count = _rows;
    const bool isStepping = _isScrolling && _scrollOffset != 0;
    // A moving list shows one row more than usual: the one leaving and the one entering. Going up,
    // the extra row lies above the window, so drawing starts one item earlier; i then matches the
    // _current that "ScrollUp" has already raised.
    if (isStepping)
    {
        ++count;
        if (_scrollDirection == ScrollTextController::UP)
        {
            start = _first - 1;
            rowStart = -1;
        }
    }
    ActiveTextListItemController* glow = ActiveTextListItemController::Get();
    const float scrollShare = float(_scrollAlpha) / 255.0f;
    for (int i = 0; i < count; ++i)
    {
        const int index = start + i;
        if (index < 0 || index >= int(_items.size()))
            continue;
        // The first and last rows fade against each other. A quarter through a downward step the
        // top row has an alpha of about 0.75 and the entering bottom row about 0.25.
        float alpha = 1.0f;
        if (isStepping && i == 0)
            alpha = _scrollDirection == ScrollTextController::DOWN ? 1.0f - scrollShare : scrollShare;
        else if (isStepping && i == count - 1)
            alpha = _scrollDirection == ScrollTextController::DOWN ? scrollShare : 1.0f - scrollShare;
        const IPoint at(position.x, position.y - (rowStart + i) * _step + _scrollOffset);
        Render::BindFont(i == _current ? _activeFont : _normalFont);
        Render::BeginColor(color);
        Render::BeginAlpha(alpha);
        Render::PrintString(at, _items[size_t(index)], 1.0f, 2, 4, true);
        if (i == _current && glow && Render::device)
        {
            Render::device->SetBlendMode(2);
            // The glow is scaled by the widget's own alpha so that it fades along with the list:
            // alpha 128 and glow 200 give 100, or about 0.39. The blend mode returns to 0 before
            // the next row is printed.
            Render::BeginAlpha(float(int(float(color.alpha) / 255.0f * float(glow->GetValue()))) / 255.0f);
            Render::PrintString(at, _items[size_t(index)], 1.0f, 2, 4, true);
            Render::EndAlpha();
            Render::device->SetBlendMode(0);
        }
        Render::EndAlpha();
        Render::EndColor();
    }
}

void TextList::AcceptMessage(const Message& message)
{
    const std::string& command = message.getPublisher();
    const int count = int(_items.size());
    if (command == "ScrollUp")
    {
        // Scroll messages that arrive during a step are dropped, not queued.
        if (_first > 0 && !_isScrolling)
        {
            // Raised now rather than in FinishScroll, because Draw counts rows from the item above
            // the window during an upward step.
            ++_current;
            StartScroll(ScrollTextController::UP);
        }
        RefreshScrollButtons();
    }
    else if (command == "ScrollDown")
    {
        if (_first < count - _rows && !_isScrolling)
            StartScroll(ScrollTextController::DOWN);
        RefreshScrollButtons();
    }
    else if (command == "UpdateButtons")
        RefreshScrollButtons();
    else if (command == "Add")
    {
        _items.push_back(message.getData());
        RefreshScrollButtons();
    }
    else if (command == "UpdateCurrentItem")
    {
        // An index one past the end appends, so on a cleared list this message adds the first
        // item.
        const int index = _first + _current;
        if (index >= 0 && index < count)
            _items[size_t(index)] = message.getData();
        else if (index == count)
            _items.push_back(message.getData());
    }
    else if (command == "Set")
    {
        ActiveTextListItemController::GetOrCreate();
        SelectByText(message.getData());
        RefreshScrollButtons();
    }
    else if (command == "Clear")
    {
        _items.clear();
        _first = 0;
        _current = 0;
    }
    else if (command == "DeleteFromIndex")
    {
        const int index = message.getIntegerParam();
        if (index >= 0 && index < count)
        {
            _items.erase(_items.begin() + index);
            // Unlike "Delete", this leaves the scroll buttons as they are; "UpdateButtons" brings
            // them in line.
            SelectAfterRemoval(size_t(index));
        }
    }
    else if (command == "Delete")
    {
        const auto found = std::find(_items.begin(), _items.end(), message.getData());
        if (found != _items.end())
        {
            const size_t index = size_t(found - _items.begin());
            _items.erase(found);
            SelectAfterRemoval(index);
        }
        RefreshScrollButtons();
    }
}

Message TextList::QueryState(const Message& query)
{
    const int index = _first + _current;
    // The index can lie outside the list, for example when it is empty; "CurrentItem" then answers
    // with an empty text and "CurrentIndex" with -1 for an empty list.
    const bool isValid = index >= 0 && index < int(_items.size());
    if (query.getPublisher() == "CurrentItem")
        return Message(name, isValid ? _items[size_t(index)] : std::string());
    if (query.getPublisher() == "CurrentIndex")
        return Message(std::string(), _items.empty() ? -1 : index);
    return Message();
}
} // namespace GUI
