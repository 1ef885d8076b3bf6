/*
 * Answers a scenario script's questions about the running game and carries the answers to Lua.
 * ReadScenarioArguments copies a call's Lua arguments into ScenarioArguments, an Ask function
 * reads the game's state and builds a ScenarioValue from it, and PushScenarioValue puts that value
 * on the Lua stack. The table in ScenarioQueryGroups ties each Ask function to a name, an argument
 * notation and a description; the README's markdown and the argument names in error texts come
 * from the same table. An argument of the wrong type throws nothing here: the first complaint is
 * kept in the ScenarioArguments and a neutral value is returned in its place. A missing screen,
 * player or tank is an ordinary answer, such as nil, an empty list or "none".
 */
#include "harness/ScenarioQueries.h"

#include "Core/DiskAccess.h"
#include "Core/Message.h"
#include "Core/TimeFactor.h"
#include "Core/Window.h"
#include "Core/Xml.h"
#include "app/LoadScreens.h"
#include "app/MyApplication.h"
#include "harness/ScenarioGame.h"
#include "harness/ScenarioLogLines.h"
#include "effects/Interpolator.h"
#include "effects/LayeredAnimation.h"
#include "effects/LayeredAnimationObjects.h"
#include "effects/MoviePlayer.h"
#include "effects/MoviePlayerObject.h"
#include "effects/MoviePlayerWidget.h"
#include "effects/ParticleSystem.h"
#include "game/services/SaveNotice.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceInterface.h"
#include "game/data/Achievement.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/SaveFiles.h"
#include "game/fish/Balloons.h"
#include "game/fish/Fish.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/Face.h"
#include "game/fish/Eyes.h"
#include "game/fish/FishPanel.h"
#include "game/fish/GlobalAnimations.h"
#include "game/popups/AchievementPopups.h"
#include "game/popups/Bonuses.h"
#include "game/popups/ConceptArtWidget.h"
#include "game/popups/CreditsWidget.h"
#include "game/popups/DisplayFish.h"
#include "game/popups/ScreensaverTankWidget.h"
#include "game/popups/TooltipManager.h"
#include "game/screen/MoneyPanel.h"
#include "game/screen/TankWidget.h"
#include "game/services/SaveNotice.h"
#include "game/store/StoreBuyPopup.h"
#include "game/store/StoreField.h"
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
#include "platform/Deterministic.h"

#include <boost/filesystem.hpp>
#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

// ---- values ----
ScenarioValue ScenarioValue::Bool(bool value)
{
    // Like the other factories below, it starts from a nil value, sets the kind and fills the one
    // member which that kind uses. PushOne later chooses the member to read by the kind alone, so
    // the two must be set together.
    ScenarioValue v;
    v._kind = Kind::Boolean;
    v._boolean = value;
    return v;
}

// Kept apart from Num because PushOne sends the two through different Lua calls, lua_pushinteger
// and lua_pushnumber. Window coordinates go out as Int, places in the tank as Num.
ScenarioValue ScenarioValue::Int(long long value)
{
    ScenarioValue v;
    v._kind = Kind::Integer;
    v._integer = value;
    return v;
}

ScenarioValue ScenarioValue::Num(double value)
{
    ScenarioValue v;
    v._kind = Kind::Number;
    v._number = value;
    return v;
}

// The text goes to Lua with its length, so zero bytes in it (a file read by FolderFile may hold
// some) do not cut it short. An empty text is still a String and not nil; TextOrNil is the helper
// that leaves it out.
ScenarioValue ScenarioValue::Text(const std::string& value)
{
    ScenarioValue v;
    v._kind = Kind::String;
    v._text = value;
    return v;
}

// An empty list is a value of its own: it becomes an empty Lua table, which a script can measure
// or loop over, where nil would give it nothing to index.
ScenarioValue ScenarioValue::List()
{
    ScenarioValue v;
    v._kind = Kind::List;
    return v;
}

ScenarioValue ScenarioValue::Record()
{
    ScenarioValue v;
    v._kind = Kind::Record;
    return v;
}

// Several return values of one Lua call, not one table: Results({Int(3), Int(4)}) lets a script
// write `local x, y = ...`. Only PushScenarioValue spreads the items, and only at the top of an
// answer; a Results value inside a list or a record is pushed by PushOne as a plain table.
ScenarioValue ScenarioValue::Results(std::vector<ScenarioValue> values)
{
    ScenarioValue v;
    v._kind = Kind::Results;
    v._items = std::move(values);
    return v;
}

// Returns the object itself so that calls can be chained. On a temporary such as Record() the
// chain ends in a reference to that temporary, so the result has to be copied within the same
// expression: returned by value, passed on or stored in a ScenarioValue. A reference kept longer
// would dangle.
ScenarioValue& ScenarioValue::Add(ScenarioValue item)
{
    _items.push_back(std::move(item));
    return *this;
}

// Field names stay unique and keep the order in which they were first set; setting a name again
// replaces its value in place. Setting nil removes the field, or does nothing when there is none,
// as assigning nil to a key of a Lua table does. That is how optional fields, such as the
// decoration carried, stay out of a record.
ScenarioValue& ScenarioValue::Set(const std::string& name, ScenarioValue value)
{
    auto field = std::find_if(_fields.begin(), _fields.end(), [&](const auto& f) { return f.first == name; });
    if (value.IsNil())
    {
        if (field != _fields.end())
            _fields.erase(field);
        return *this;
    }
    if (field != _fields.end())
        field->second = std::move(value);
    else
        _fields.emplace_back(name, std::move(value));
    return *this;
}

// Null means the field was never set, or was set to nil. The pointer aims into this record's own
// storage, so use it before the next Set, which may move or erase the field.
const ScenarioValue* ScenarioValue::Field(const std::string& name) const
{
    for (const auto& field : _fields)
        if (field.first == name)
            return &field.second;
    return nullptr;
}

namespace
{
// Pushes exactly one Lua value.
void PushOne(lua_State* L, const ScenarioValue& value)
{
    // Lists and records recurse. At each level the new table stays on the stack while an element
    // is built above it, so the table is at -2 when lua_rawseti or lua_setfield stores the element
    // and pops it. Each case has to leave the stack exactly one value higher, for
    // PushScenarioValue reports its number of results on that basis.
    switch (value.GetKind())
    {
    case ScenarioValue::Kind::Nil:
        lua_pushnil(L);
        break;
    case ScenarioValue::Kind::Boolean:
        lua_pushboolean(L, value.GetBool() ? 1 : 0);
        break;
    case ScenarioValue::Kind::Integer:
        lua_pushinteger(L, static_cast<lua_Integer>(value.GetInt()));
        break;
    case ScenarioValue::Kind::Number:
        lua_pushnumber(L, static_cast<lua_Number>(value.GetNum()));
        break;
    case ScenarioValue::Kind::String:
        lua_pushlstring(L, value.GetText().data(), value.GetText().size());
        break;
    case ScenarioValue::Kind::List:
    case ScenarioValue::Kind::Results:
    {
        // The size is only a hint that saves Lua from growing the table. Positions count from 1,
        // and a nil item still uses up its number: the items a, nil, b put b at 3 and leave a hole
        // at 2. TankList drops nil records before they get this far, so its lists have no holes.
        lua_createtable(L, static_cast<int>(value.GetItems().size()), 0);
        int index = 0;
        for (const ScenarioValue& item : value.GetItems())
        {
            PushOne(L, item);
            lua_rawseti(L, -2, ++index);
        }
        break;
    }
    case ScenarioValue::Kind::Record:
        lua_createtable(L, 0, static_cast<int>(value.GetFields().size()));
        for (const auto& field : value.GetFields())
        {
            PushOne(L, field.second);
            lua_setfield(L, -2, field.first.c_str());
        }
        break;
    }
}
} // namespace

// Returns the number of results, in the way a Lua C function reports them. Plain nil gives 0,
// which is no result at all; a Results value gives one for each item, nil items included, so
// Results of nil, nil, false gives 3; any other kind gives 1.
int PushScenarioValue(lua_State* L, const ScenarioValue& value)
{
    if (value.IsNil())
        return 0;
    if (value.GetKind() != ScenarioValue::Kind::Results)
    {
        PushOne(L, value);
        return 1;
    }
    // Lua promises a C function only a small number of free stack slots, so room for the results
    // is asked for before the first push. If the stack cannot grow, luaL_checkstack raises a Lua
    // error with this text and does not return.
    luaL_checkstack(L, static_cast<int>(value.GetItems().size()), "too many results");
    for (const ScenarioValue& item : value.GetItems())
        PushOne(L, item);
    return static_cast<int>(value.GetItems().size());
}

// ---- arguments ----
namespace
{
// "layer, name, query[, data]": the argument's name.
std::string ArgumentName(const char* arguments, size_t index)
{
    // Splits at commas and drops brackets and blanks: "text[, after]" gives "text" and "after", so
    // index 1 is named "after". The list starts with one empty name, so an empty notation gives ""
    // for index 0, as does an index past the end. The argument texts in ScenarioQueryGroups have
    // to keep to this notation, or an error would name the wrong argument.
    std::vector<std::string> names(1);
    for (const char* c = arguments ? arguments : ""; *c; ++c)
    {
        if (*c == ',')
            names.emplace_back();
        else if (*c != '[' && *c != ']' && *c != ' ')
            names.back() += *c;
    }
    return index < names.size() ? names[index] : std::string();
}
} // namespace

ScenarioArguments::ScenarioArguments(const ScenarioQuery& query, std::vector<Given> given, const ScenarioLogLines* log)
    : _query(query), _given(std::move(given)), _log(log)
{
}

bool ScenarioArguments::Absent(size_t index) const
{
    // An argument past the end and an explicit nil count alike, so a script may pass nil to skip
    // an optional argument. "no value" is the name luaL_typename gives to an index that holds
    // nothing.
    return index >= _given.size() || _given[index].type == "nil" || _given[index].type == "no value";
}

void ScenarioArguments::Wrong(size_t index, const char* wanted) const
{
    // The first complaint stays. After it the readers go on returning neutral values, and later
    // complaints may be mere consequences of the first.
    if (!_error.empty())
        return;
    const std::string type = index < _given.size() ? _given[index].type : "no value";
    const std::string name = ArgumentName(_query.arguments, index);
    // The code counts arguments from 0, the message from 1. Calling log_line("x") gives:
    // log_line(number): argument 1 (number) wants an integer, not string. Without a name in the
    // notation the part in parentheses is left out.
    _error = std::string(_query.name) + "(" + _query.arguments + "): argument " + std::to_string(index + 1) +
             (name.empty() ? std::string() : " (" + name + ")") + " wants " + wanted + ", not " + type;
}

std::string ScenarioArguments::Text(size_t index) const
{
    // A number passes as text as well, since ReadScenarioArguments fills isText for both. With a
    // boolean, a table, nil or nothing the error is recorded and "" returned, so a query that must
    // not act on that empty string checks GetError() first.
    if (index < _given.size() && _given[index].isText)
        return _given[index].text;
    Wrong(index, "a string");
    return std::string();
}

std::string ScenarioArguments::Text(size_t index, const std::string& fallback) const
{
    // The fallback covers an absent argument only. One that is present but of a wrong type still
    // goes through Text(index) and is recorded as an error: a table as the fourth argument of
    // widget_state complains instead of counting as "".
    return Absent(index) ? fallback : Text(index);
}

long long ScenarioArguments::Integer(size_t index) const
{
    // The fraction is cut off toward zero: 2.9 gives 2 and -0.5 gives 0. A string such as "12"
    // counts as a number, because lua_tonumberx converts it. Infinity and NaN were marked as no
    // number when the arguments were read, for casting them to an integer has no defined result.
    if (index < _given.size() && _given[index].isNumber)
        return static_cast<long long>(_given[index].number);
    Wrong(index, "an integer");
    return 0;
}

long long ScenarioArguments::Integer(size_t index, long long fallback) const
{
    return Absent(index) ? fallback : Integer(index);
}

void ScenarioArguments::Refuse(const std::string& message) const
{
    // For an argument of the right type whose value the query cannot take, such as a negative line
    // number. It shares _error with Wrong and gives way to an earlier complaint, so a caller need
    // not check for one before calling it.
    if (_error.empty())
        _error = message;
}

bool ScenarioArguments::Flag(size_t index) const
{
    // Lua's own idea of truth: false, nil and a missing argument give false, anything else gives
    // true, 0 and "" included. Unlike the other readers it records no error, since each Lua value
    // has a truth.
    return index < _given.size() && _given[index].truth;
}

ScenarioArguments ReadScenarioArguments(lua_State* L, const ScenarioQuery& query, const ScenarioLogLines* log)
{
    // The arguments are copied off the Lua stack before a query runs, so the Ask functions work on
    // plain C++ values and need no lua_State. The stack ends at the height it had: the one push in
    // the loop is popped again.
    std::vector<ScenarioArguments::Given> given;
    const int count = lua_gettop(L);
    for (int index = 1; index <= count; ++index)
    {
        ScenarioArguments::Given argument;
        argument.type = luaL_typename(L, index);
        argument.truth = lua_toboolean(L, index) != 0;
        int isNumber = 0;
        // Success is reported through isNumber, because the returned 0 alone could be a real 0 or
        // a failed conversion.
        const lua_Number number = lua_tonumberx(L, index, &isNumber);
        argument.isNumber = isNumber != 0 && std::isfinite(number);
        argument.number = number;
        // A copy, so that the number on the stack stays a number.
        if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER)
        {
            lua_pushvalue(L, index);
            size_t length = 0;
            const char* text = lua_tolstring(L, -1, &length);
            argument.isText = true;
            // The text has to be copied before lua_pop: the pointer belongs to the Lua string,
            // which may be collected once it has left the stack. Assigning with the length keeps
            // zero bytes inside the text.
            argument.text.assign(text, length);
            lua_pop(L, 1);
        }
        given.push_back(std::move(argument));
    }
    return ScenarioArguments(query, std::move(given), log);
}

// ---- the list in markdown ----
std::string ScenarioQueriesMarkdown()
{
    // Each group becomes its title and one markdown table, with a blank line before the next
    // group's title to end the table. The answer's text goes into its cell as it stands, so it may
    // hold neither a line break nor a vertical bar, which would split the row.
    std::string text;
    for (const ScenarioQueryGroup& group : ScenarioQueryGroups())
    {
        if (!text.empty())
            text += "\n";
        text += std::string(group.title) + "\n\n| function | answer |\n| --- | --- |\n";
        for (const ScenarioQuery& query : group.queries)
            text += std::string("| `") + query.name + "(" + query.arguments + ")` | " + query.answer + " |\n";
    }
    return text;
}

// ---- the queries ----
namespace
{
using ScenarioGame::Point;

ScenarioValue Int(long long value)
{
    return ScenarioValue::Int(value);
}
ScenarioValue Num(double value)
{
    return ScenarioValue::Num(value);
}
ScenarioValue Bool(bool value)
{
    return ScenarioValue::Bool(value);
}
ScenarioValue Text(const std::string& value)
{
    return ScenarioValue::Text(value);
}
// A string field that a record leaves out when it is empty.
ScenarioValue TextOrNil(const std::string& value)
{
    return value.empty() ? ScenarioValue() : ScenarioValue::Text(value);
}
ScenarioValue TextList(const std::vector<std::string>& texts)
{
    ScenarioValue list = ScenarioValue::List();
    for (const std::string& text : texts)
        list.Add(Text(text));
    return list;
}
// A point's x and y as a record's fields.
void SetPoint(ScenarioValue& record, const char* x, const char* y, const Point& point)
{
    // The caller chooses the field names, so one record can hold several places: fish_shadows has
    // x, y for the shadow and fx, fy for the fish.
    record.Set(x, Int(point.x)).Set(y, Int(point.y));
}

PlayerInfo* ActivePlayer()
{
    // Null in two cases that the callers need not tell apart: the game's data does not exist yet,
    // or it has no current player. The queries ask anew at each call and keep no pointer, so a
    // change of player between two calls is seen.
    GameInfo* info = GameInfo::Current();
    return info ? info->CurrentPlayerInfo() : nullptr;
}

std::vector<std::string> LayerNames()
{
    // Keeps the order of the screen's own list, told to scripts as bottom first; AskTopLayer
    // depends on it when it takes the last name. Null entries are skipped.
    std::vector<std::string> names;
    for (Layer* layer : Core::GetScreenImpl().GetLayers())
        if (layer)
            names.push_back(layer->getName());
    return names;
}

TankWidget* TankScreen()
{
    // The walk over the widgets is not stopped at a match, so the first hit is kept and later
    // widgets are ignored. The widget is found by its type, whatever its name or layer is; null
    // means that none is on the screen.
    TankWidget* found = nullptr;
    ScenarioGame::EachWidgetOnScreen(
        [&](GUI::Widget* widget)
        {
            if (!found)
                found = dynamic_cast<TankWidget*>(widget);
        });
    return found;
}

ISpyWidget* HiddenObjectWidget()
{
    // A layer that is not on the screen, a widget that is not in it and a widget of another type
    // all end in null, since dynamic_cast of null is null too. Callers need a single test.
    Layer* layer = ScenarioGame::OnScreenLayer("ISpyLayer");
    return layer ? dynamic_cast<ISpyWidget*>(layer->getWidget("ISpyWidget")) : nullptr;
}

template <class Kind> Kind* WidgetOf(const char* layerName, const char* widgetName)
{
    // The same lookup as HiddenObjectWidget, with type and names from the caller. Kind has to be a
    // class derived from what getWidget returns, or the cast does not compile.
    Layer* layer = ScenarioGame::OnScreenLayer(layerName);
    return layer ? dynamic_cast<Kind*>(layer->getWidget(widgetName)) : nullptr;
}

// ---- the screens and their widgets ----
// ---- partial_redraw ----
ScenarioValue AskPartialRedraw(const ScenarioArguments&)
{
    // Without a device and with partial redraw switched off the answer is nil and not a record of
    // zeros, so a script can tell "not measured" from "nothing drawn".
    Platform::Device9* device = Render::device ? Render::device->GetNativeDevice() : nullptr;
    if (!device || !device->IsPartialRedraw())
        return ScenarioValue();
    // One copy for the whole record, so the counts below belong to the same moment.
    const Platform::Device9::RedrawStats r = device->GetRedrawStats();
    ScenarioValue seen = ScenarioValue::Record();
    seen.Set("frames", Num(double(r.frames))).Set("partial", Num(double(r.partialFrames)));
    seen.Set("still", Num(double(r.stillFrames))).Set("whole", Num(double(r.wholeFrames)));
    seen.Set("direct", Num(double(r.directFrames))).Set("checked", Num(double(r.checkedFrames)));
    seen.Set("differing", Num(double(r.differingFrames)));
    // A negative firstX means that no differing pixel is recorded. The three fields then stay out
    // of the record, and a script reads nil instead of a place such as -1.
    if (r.firstX >= 0)
        seen.Set("first_x", Num(r.firstX)).Set("first_y", Num(r.firstY)).Set("first_frame", Num(double(r.firstFrame)));
    return seen;
}

ScenarioValue AskLayers(const ScenarioArguments&)
{
    return TextList(LayerNames());
}

ScenarioValue AskTopLayer(const ScenarioArguments&)
{
    const std::vector<std::string> layers = LayerNames();
    return layers.empty() ? ScenarioValue() : Text(layers.back());
}

ScenarioValue AskOnScreen(const ScenarioArguments& arguments)
{
    // The whole name has to match, capitals included. This looks only at the layers the screen
    // holds now, while layer_loaded asks the GUI manager, which can also know layers that are not
    // shown.
    const std::vector<std::string> layers = LayerNames();
    return Bool(std::find(layers.begin(), layers.end(), arguments.Text(0)) != layers.end());
}

ScenarioValue AskLayerLoaded(const ScenarioArguments& arguments)
{
    return Bool(Core::GetGUIManager().isLayerLoaded(arguments.Text(0)));
}

ScenarioValue AskWidget(const ScenarioArguments& arguments)
{
    // INT_MIN marks a centre that WidgetCentre left untouched; 0 would not do, as it is a real
    // coordinate. Three outcomes follow: no result for an unknown widget, nil, nil, false for one
    // that was found without a place, and x, y, visible otherwise. The flag is third in both of
    // the latter, so a script can unpack them alike.
    Point centre;
    centre.x = centre.y = INT_MIN;
    bool visible = false;
    if (!ScenarioGame::WidgetCentre(arguments.Text(0), arguments.Text(1), centre, visible))
        return ScenarioValue();
    // A game control that takes no press now has no place to tell.
    if (centre.x == INT_MIN)
        return ScenarioValue::Results({ScenarioValue(), ScenarioValue(), Bool(false)});
    return ScenarioValue::Results({Int(centre.x), Int(centre.y), Bool(visible)});
}

ScenarioValue AskWidgetAt(const ScenarioArguments& arguments)
{
    std::string layer, widget;
    // The point is in the window's pixels, the space in which records give an x and y that went
    // through DesignToWindow. A place told by fish_place or coins can be passed in as it is.
    if (!ScenarioGame::WidgetAt(int(arguments.Integer(0)), int(arguments.Integer(1)), layer, widget))
        return ScenarioValue();
    return ScenarioValue::Results({Text(layer), Text(widget)});
}

ScenarioValue AskWidgetState(const ScenarioArguments& arguments)
{
    // The widget is looked up before the query text is read, so without the widget the answer is
    // nil whatever the third argument is. The optional fourth argument becomes the message's data,
    // "" unless given.
    Layer* layer = ScenarioGame::OnScreenLayer(arguments.Text(0));
    GUI::Widget* widget = layer ? layer->getWidget(arguments.Text(1)) : nullptr;
    if (!widget)
        return ScenarioValue();
    return Text(widget->QueryState(Message(arguments.Text(2), arguments.Text(3, ""))).getData());
}

// The top popup of the topmost popup group that shows one, and whether it has scaled in to its
// full size.
ScenarioValue AskPopup(const ScenarioArguments&)
{
    // Being nil doubles as the sign that no group has matched yet, so the first group that shows a
    // popup gives the answer. The second result needs both IsOpening() and a progress of at least
    // 1: a popup whose group is not opening gives false even at full progress.
    ScenarioValue answer;
    ScenarioGame::EachWidgetOnScreen(
        [&](GUI::Widget* widget)
        {
            auto* group = dynamic_cast<PopupGroupWidget*>(widget);
            if (!answer.IsNil() || !group || !group->IsShown() || !group->GetTopPopup())
                return;
            answer = ScenarioValue::Results({Text(group->GetTopPopup()->GetName()),
                                             Bool(group->IsOpening() && !(group->GetProgress() < 1.0f))});
        });
    return answer;
}

ScenarioValue AskLoadScreen(const ScenarioArguments&)
{
    // The order of the tests decides the word. A fading screen tells "fading" whatever else holds,
    // and "ready" is tested before "waiting", so an active screen in state 1 is not told as
    // waiting. "none" means that the layer or its widget is not there.
    auto* widget = WidgetOf<LoadScreenWidget>("LoadScreen", "LoadScreenWidget");
    if (!widget)
        return Text("none");
    if (widget->IsFading())
        return Text("fading");
    // A press leads on from here.
    if (widget->IsActive() && widget->GetState() == 1)
        return Text("ready");
    return Text(widget->IsWaiting() ? "waiting" : "loading");
}

ScenarioValue AskSplash(const ScenarioArguments&)
{
    auto* widget = WidgetOf<SplashesWidget>("Splashes", "Splashes");
    if (!widget)
        return Text("none");
    // State 6 reads "none" although the widget still exists, so a script need not care when the
    // layer itself goes. States without a case of their own all read "fading out".
    switch (widget->GetState())
    {
    case 1:
        return Text("fading in");
    case 2:
        return Text("showing");
    case 6:
        return Text("none");
    default:
        return Text("fading out");
    }
}

ScenarioValue AskLoading(const ScenarioArguments&)
{
    MyApplication* application = GetGameApplication();
    // No application counts as loading. A scenario that waits for this to turn false therefore
    // cannot run ahead of the start.
    return Bool(!application || application->IsLoading() || application->IsPreloading());
}

ScenarioValue AskWindow(const ScenarioArguments&)
{
    MyApplication* application = GetGameApplication();
    const Core::Window* window = application ? application->GetWindow() : nullptr;
    if (!window)
        return ScenarioValue();
    const IRect client = window->GetClientRect();
    return ScenarioValue::Results({Int(client.width), Int(client.height)});
}

ScenarioValue AskCustomCursor(const ScenarioArguments&)
{
    MyApplication* application = GetGameApplication();
    return Bool(application && application->UsesCustomCursor());
}

ScenarioValue AskRegime(const ScenarioArguments&)
{
    // An empty regime also means "not found yet": a tank widget that answers with an empty text is
    // passed over and the next one is asked. Without any, the script gets the two results "" and
    // false, not nil.
    std::string regime;
    bool settled = false;
    ScenarioGame::EachWidgetOnScreen(
        [&](GUI::Widget* widget)
        {
            auto* tank = dynamic_cast<TankWidget*>(widget);
            if (!tank || !regime.empty())
                return;
            regime = tank->QueryState(Message("GetWidgetState")).getData();
            settled = tank->IsRegimeSettled(regime);
        });
    return ScenarioValue::Results({Text(regime), Bool(settled)});
}

ScenarioValue AskStore(const ScenarioArguments&)
{
    TankWidget* tank = TankScreen();
    if (!tank)
        return Text("none");
    // The widget gives this answer in the message's integer parameter, where 0 reads as closed,
    // and not in the data text that AskRegime reads.
    return Text(tank->QueryState(Message("StoreOpened")).getIntegerParam() ? "open" : "closed");
}

ScenarioValue AskStoreBuyPopups(const ScenarioArguments&)
{
    TankWidget* tank = TankScreen();
    // GetStore may give no store or one of another type; the cast turns both into null, and so
    // into the nil answer.
    auto* screen = tank ? dynamic_cast<StoreScreen*>(tank->GetStore()) : nullptr;
    if (!screen)
        return ScenarioValue();
    StoreWidget& store = screen->GetWidget();
    // The counters of all tabs are added up, so a script compares the sum before and after an
    // action: 4, then 5, means that one buy popup opened, on whichever tab, even if it has closed
    // again since. Tabs for which AsStoreBuyPopup gives null add nothing.
    long long opened = 0;
    for (auto& entry : store.GetBookmarks())
        if (const StoreBuyPopup* popup = AsStoreBuyPopup(entry.second.buyPopup))
            opened += popup->openings;
    std::string shown;
    // Only the current tab can be named here, and only while its popup's state is not
    // POPUP_CLOSED; a popup on its way in or out still counts as shown. In other cases the text
    // stays empty and TextOrNil leaves the field out.
    if (Bookmark* current = store.GetCurrent())
        if (current->GetBuyPopupState() != Bookmark::POPUP_CLOSED)
            shown = current->name;
    ScenarioValue popups = ScenarioValue::Record();
    popups.Set("opened", Int(opened)).Set("shown", TextOrNil(shown));
    return popups;
}

ScenarioValue AskNotice(const ScenarioArguments&)
{
    // Without a notice one nil result, not none: `tostring(notice())` reads "nil".
    return SaveNotice::IsShown() ? Text(SaveNotice::GetText()) : ScenarioValue::Results({ScenarioValue()});
}

ScenarioValue AskAchievementBoard(const ScenarioArguments&)
{
    // The board sent away is tested before the queue, because both can exist at once. A script
    // that wants to press the next board waits until "leaving" has passed.
    const AchievementPopups& boards = GetAchievementPopups();
    if (boards.GetLeaving())
        return Text("leaving");
    return Text(boards.GetQueue().empty() ? "none" : "shown");
}

ScenarioValue AskTooltip(const ScenarioArguments&)
{
    const TooltipManager& tooltips = GetTooltipManager();
    return ScenarioValue::Results({Text(tooltips.GetCurrentTextId()), Bool(tooltips.IsShown())});
}

// ---- the player and the game's records ----
ScenarioValue AskMoney(const ScenarioArguments&)
{
    PlayerInfo* player = ActivePlayer();
    return player ? Int(player->getInt("Money", 0)) : ScenarioValue();
}

ScenarioValue AskPlayer(const ScenarioArguments&)
{
    GameInfo* info = GameInfo::Current();
    return info && ActivePlayer() ? Text(info->getName()) : ScenarioValue();
}

ScenarioValue AskPlayerString(const ScenarioArguments& arguments)
{
    PlayerInfo* player = ActivePlayer();
    // The name is read before the player is tested, so a wrong argument is recorded even when
    // there is no player. The test of GetError() keeps the records from being asked for the empty
    // name that Text returns after a mistake.
    const std::string name = arguments.Text(0);
    if (!player || !arguments.GetError().empty())
        return ScenarioValue();
    return Text(player->getString(name, ""));
}

ScenarioValue AskPlayerFloat(const ScenarioArguments& arguments)
{
    PlayerInfo* player = ActivePlayer();
    const std::string name = arguments.Text(0);
    if (!player || !arguments.GetError().empty())
        return ScenarioValue();
    return Num(player->getFloat(name, 0.0f));
}

ScenarioValue AskPlayerInt(const ScenarioArguments& arguments)
{
    const std::string name = arguments.Text(0);
    PlayerInfo* player = ActivePlayer();
    return player ? Int(player->getInt(name, 0)) : ScenarioValue();
}

ScenarioValue AskPlayers(const ScenarioArguments&)
{
    std::vector<std::string> names;
    if (GameInfo* info = GameInfo::Current())
        for (int i = 0; i < info->getNumberOfPlayers(); ++i)
            names.push_back(info->getPlayerName(i));
    return TextList(names);
}

ScenarioValue AskSavedGame(const ScenarioArguments&)
{
    // Tells what is on the disk and not what the game holds in memory, so a script can set
    // saved_game().money against money(). The file is read into a document and a PlayerInfo of
    // this function's own; the active player serves only to know which save and which name to look
    // for.
    GameInfo* info = GameInfo::Current();
    if (!info || info->GetUserFolder().empty() || !ActivePlayer())
        return ScenarioValue();
    const std::string path = info->GetSavePath();
    boost::system::error_code error;
    // The overloads with an error_code report through it instead of throwing. A missing file fails
    // here; the test that follows also rules out a path that exists but is no regular file, such
    // as a folder.
    const boost::uintmax_t size = boost::filesystem::file_size(path, error);
    if (error || !boost::filesystem::is_regular_file(path, error))
        return ScenarioValue();
    ScenarioValue saved = ScenarioValue::Record();
    saved.Set("file", Text(boost::filesystem::path(path).filename().string()));
    saved.Set("size", Int(static_cast<long long>(size)));
    // Read back as the start reads it: parsed, decoded, mended to what the game holds, then the
    // player's record.
    Xml::TiXmlDocument document;
    // From here on a failure returns the record with `file` and `size` only. That tells a save
    // which exists but cannot be read from no save at all, which is nil. The root element is
    // looked at only after a successful load, since || stops at the first true.
    if (!document.LoadFromFileSystem(path.c_str()) || !HasGameInfoSection(document.RootElement()))
        return saved;
    DecodeControlCharacters(document);
    SaveLimits limits;
    limits.fishPerTank = 0;
    CheckSavedGame(document, limits);
    const TiXmlElement* players = document.RootElement()->FirstChildElement("Players");
    const std::string name = info->getName();
    // Goes through the Player elements until one bears the active player's name. If the Players
    // element or the name is missing, the loop ends without a match, and `player`, `money`, `rank`
    // and `experience` stay nil in the record.
    for (const TiXmlElement* element = players ? players->FirstChildElement("Player") : nullptr; element;
         element = element->NextSiblingElement("Player"))
    {
        if (Xml::ElemStringAttr(element, "name") != name)
            continue;
        // A temporary object filled from the element, read with the same getInt calls that the
        // queries use on the live player. It is gone when the block ends, so the values are copied
        // into the record first.
        PlayerInfo player("");
        player.Read(element, false);
        saved.Set("player", Text(name));
        saved.Set("money", Int(player.getInt("Money", 0)));
        saved.Set("rank", Int(player.getInt("Rank", 0)));
        saved.Set("experience", Int(player.getInt("Experience", 0)));
        break;
    }
    return saved;
}

ScenarioValue AskGlobalInt(const ScenarioArguments& arguments)
{
    const std::string name = arguments.Text(0);
    // Without a second argument the fallback is 0. An argument of a wrong type also gives 0, but
    // with the error recorded.
    const long long fallback = arguments.Integer(1, 0);
    GameInfo* info = GameInfo::Current();
    return info ? Int(info->getGlobalInt(name, static_cast<int>(fallback))) : ScenarioValue();
}

ScenarioValue AskGlobalBool(const ScenarioArguments& arguments)
{
    const std::string name = arguments.Text(0);
    GameInfo* info = GameInfo::Current();
    // Flag gives false for a missing second argument, so a switch falls back to false unless the
    // script passes a true value.
    return info ? Bool(info->getGlobalBool(name, arguments.Flag(1))) : ScenarioValue();
}

ScenarioValue AskClock(const ScenarioArguments&)
{
    return Num(static_cast<double>(Platform::WallClockNow()));
}

// ---- the tank ----
// A record for each thing of one of the shown tank's lists (a nil record leaves the thing out);
// an empty list without a tank.
template <class List, class Describe>
ScenarioValue TankList(const List& (Tank::*things)() const, Describe describe)
{
    // `things` is a pointer to a member function: &Tank::GetFishes or &Tank::GetTankCoins picks
    // the list, and `describe` makes a record of one element. It gets references, as a null tank,
    // null game data and null elements have been sorted out before the call. The GameInfo goes
    // along for its threeD, which projects a place in the tank onto the screen.
    ScenarioValue list = ScenarioValue::List();
    Tank* tank = Tank::GetCurrentTank();
    GameInfo* info = GameInfo::Current();
    if (!tank || !info)
        return list;
    for (auto* thing : (tank->*things)())
        if (thing)
        {
            ScenarioValue seen = describe(*thing, *info);
            if (!seen.IsNil())
                list.Add(std::move(seen));
        }
    return list;
}

ScenarioValue AskFish(const ScenarioArguments&)
{
    return TankList(&Tank::GetFishes,
                    [](::Fish& fish, GameInfo& info)
                    {
                        // The record holds the fish's place twice. `x`, `y` are projected from the
                        // tank's space to design coordinates and then turned into window pixels,
                        // fit for a pointer; `px`, `py`, `pz` are the tank's own coordinates,
                        // unchanged.
                        const math::Vector3 p = fish.GetPosition();
                        const FPoint at = info.threeD.Get2DScreenPosFrom3DSpacePos(p);
                        ScenarioValue seen = ScenarioValue::Record();
                        seen.Set("name", Text(fish.GetFishName()))
                            .Set("type", Text(fish.GetType()))
                            .Set("behaviour", Text(fish.GetBehaviour()));
                        SetPoint(seen, "x", "y", ScenarioGame::DesignToWindow(at.x, at.y));
                        seen.Set("px", Num(p.x)).Set("py", Num(p.y)).Set("pz", Num(p.z));
                        seen.Set("satiety", Num(fish.GetSatiety()));
                        return seen;
                    });
}

ScenarioValue AskFishPlace(const ScenarioArguments& arguments)
{
    const std::string name = arguments.Text(0);
    // Builds the whole list and picks from it, so the place is the one fish() tells at this
    // moment. The fields are used without a null test because AskFish sets `name`, `x` and `y` in
    // each record and Set drops nil values only. Of two fish with the same name, the first in the
    // tank's order is taken.
    const ScenarioValue fishes = AskFish(arguments);
    for (const ScenarioValue& fish : fishes.GetItems())
        if (fish.Field("name")->GetText() == name)
            return ScenarioValue::Results({*fish.Field("x"), *fish.Field("y")});
    return ScenarioValue();
}

ScenarioValue AskFishShadows(const ScenarioArguments&)
{
    return TankList(&Tank::GetFishes,
                    [](::Fish& fish, GameInfo& info)
                    {
                        const math::Vector3 p = fish.GetPosition();
                        const FPoint at = info.threeD.Get2DScreenPosFrom3DSpacePos(p);
                        // Where its shadow lies: the floor under it.
                        const FPoint floor = info.threeD.Get2DScreenPosFrom3DSpacePos(math::Vector3(p.x, 0.0f, p.z));
                        ScenarioValue seen = ScenarioValue::Record();
                        // For a fish at (2, 3, 1) the height is 3 and the shadow is projected from
                        // (2, 0, 1). Here `x`, `y` belong to the shadow and `fx`, `fy` to the
                        // fish, whereas in fish() `x`, `y` are the fish's own place.
                        seen.Set("name", Text(fish.GetFishName())).Set("height", Num(p.y));
                        SetPoint(seen, "x", "y", ScenarioGame::DesignToWindow(floor.x, floor.y));
                        SetPoint(seen, "fx", "fy", ScenarioGame::DesignToWindow(at.x, at.y));
                        return seen;
                    });
}

ScenarioValue AskFishDoes(const ScenarioArguments& arguments)
{
    const std::string name = arguments.Text(0);
    Tank* tank = Tank::GetCurrentTank();
    if (!tank)
        return ScenarioValue();
    for (::Fish* fish : tank->GetFishes())
    {
        if (!fish || fish->GetFishName() != name)
            continue;
        // These keep their empty values where the fish has no such part or its mouth queue is
        // empty. They are set as texts all the same, so a script reads "" and not nil.
        std::string trick, panel, panelState, content;
        bool hint = false;
        // TrickName is tested for null before the assignment, as making a std::string from a null
        // pointer is undefined.
        if (const GlobalAnimationsPtr& tricks = fish->GetGlobalAnimations())
            if (const char* playing = GlobalAnimations::TrickName(tricks->GetState()))
                trick = playing;
        const FishPanelsManagerPtr& panels = fish->GetFishPanelsManager();
        if (panels && !panels->GetMouthQueue().empty())
        {
            // Only the front of the mouth queue is told; panels queued behind it do not show in
            // the answer. A kind other than the three named below reads "pause", while an empty
            // queue reads "".
            const FishPanelPtr& front = panels->GetMouthQueue().front();
            const std::string kind = front->GetKind();
            panel = kind == "SpeechBalloon"          ? "speech"
                    : kind == "ThinkBalloon"         ? "thought"
                    : kind == "Fish2DParticleEffect" ? "effect"
                                                     : "pause";
            // Indexed by the panel's state number, so the order has to follow the states of
            // FishPanel. A state numbered past STATE_DISAPPEARING reads "hidden" until both this
            // list and the bound below are extended.
            const char* const states[] = {"hidden", "waiting", "appearing", "shown", "disappearing"};
            const int state = front->GetState();
            panelState = state >= 0 && state <= FishPanel::STATE_DISAPPEARING ? states[state] : "hidden";
            content = front->GetContent();
            // The cast fails for a panel that is no SpeechBalloon, and `hint` then stays false.
            if (const auto* speech = dynamic_cast<const SpeechBalloon*>(front.get()))
                hint = speech->IsHintOn();
        }
        ScenarioValue acts = ScenarioValue::Record();
        acts.Set("action", Text(fish->GetCurrentActionInitFunctionName()))
            .Set("trick", Text(trick))
            .Set("panel", Text(panel))
            .Set("panel_state", Text(panelState))
            .Set("content", Text(content))
            .Set("taps", Int(fish->GetCountClick()))
            .Set("dialog", Bool(fish->InDialog()))
            .Set("hint", Bool(hint));
        return acts;
    }
    return ScenarioValue();
}

// A coin's, a star's or a decoration's record: name, type and where the pointer finds it.
template <class Item> ScenarioValue Seen(Item& item, GameInfo& info)
{
    // The template asks an item only for GetName, GetType and GetPosition, so coins, stars and
    // decorations share one layout of record and a script can treat the three lists alike.
    ScenarioValue seen = ScenarioValue::Record();
    seen.Set("name", Text(item.GetName())).Set("type", Text(item.GetType()));
    const FPoint at = info.threeD.Get2DScreenPosFrom3DSpacePos(item.GetPosition());
    SetPoint(seen, "x", "y", ScenarioGame::DesignToWindow(at.x, at.y));
    return seen;
}

// The collectibles not collected yet.
template <class Item> ScenarioValue SeenUncollected(Item& item, GameInfo& info)
{
    // The nil value is what TankList leaves out, so a collected coin or star is gone from the list
    // and the ones after it move up.
    return item.IsUncollected() ? Seen(item, info) : ScenarioValue();
}

ScenarioValue AskCoins(const ScenarioArguments&)
{
    return TankList(&Tank::GetTankCoins, SeenUncollected<TankCoin>);
}

ScenarioValue AskStars(const ScenarioArguments&)
{
    return TankList(&Tank::GetXpStars, SeenUncollected<XpStar>);
}

ScenarioValue AskDecorations(const ScenarioArguments&)
{
    return TankList(&Tank::GetDecorations, Seen<BeautyMover>);
}

ScenarioValue AskPollution(const ScenarioArguments&)
{
    PlayerInfo* player = ActivePlayer();
    // The figure comes from the player's TankInfo and not from the Tank object that the lists
    // above use, so it needs a player with a current tank record.
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    return tank ? Num(tank->pollution) : ScenarioValue();
}

// ---- tank_info ----
// The shown tank's record as the profile holds it (what the save writes and a start reads back),
// with the player's inventory and the background upgrades bought.
ScenarioValue AskTankInfo(const ScenarioArguments&)
{
    PlayerInfo* player = ActivePlayer();
    TankInfo* tank = player ? player->GetCurrentTankInfo() : nullptr;
    if (!tank)
        return ScenarioValue();
    // One description for both lists, so an item in the tank and one in the inventory can be
    // compared field by field. Positions stay as stored and are not projected to the window.
    // `fish_name` and `sex` are set even when empty and then read "", not nil.
    auto describe = [](const TankInfo::ItemInfo& item)
    {
        ScenarioValue seen = ScenarioValue::Record();
        seen.Set("name", Text(item.name)).Set("type", Text(item.type));
        seen.Set("x", Num(item.position.x)).Set("y", Num(item.position.y)).Set("z", Num(item.position.z));
        seen.Set("size", Num(item.sizeMultiplier)).Set("mirrored", Bool(item.mirrored));
        seen.Set("fish_name", Text(item.fishName)).Set("sex", Text(item.sex));
        return seen;
    };
    ScenarioValue items = ScenarioValue::List();
    for (const TankInfo::ItemInfoPtr& item : tank->items)
        if (item)
            items.Add(describe(*item));
    ScenarioValue inventory = ScenarioValue::List();
    for (const TankInfo::ItemInfoPtr& item : player->itemInfosBuffer)
        if (item)
            inventory.Add(describe(*item));
    std::vector<std::string> upgrades;
    // Each background has upgrades with a flag, and those whose flag is false are left out. A
    // background "b" with "u" true and "v" false gives the single text "b u".
    for (const auto& background : player->backgroundsBought)
        for (const auto& upgrade : background.second)
            if (upgrade.second)
                upgrades.push_back(background.first + " " + upgrade.first);
    ScenarioValue record = ScenarioValue::Record();
    record.Set("name", Text(tank->name)).Set("background", Text(tank->background));
    record.Set("items", std::move(items)).Set("inventory", std::move(inventory));
    record.Set("upgrades", TextList(upgrades));
    return record;
}
// ---- end of tank_info ----

// ---- achievement ----
ScenarioValue AskAchievement(const ScenarioArguments& arguments)
{
    const long long id = arguments.Integer(0);
    PlayerInfo* player = ActivePlayer();
    Achievement* achievement = player ? player->GetAchievement(static_cast<int>(id)) : nullptr;
    if (!achievement)
        return ScenarioValue();
    ScenarioValue record = ScenarioValue::Record();
    record.Set("progress", Int(achievement->GetProgress())).Set("stage", Int(achievement->GetStage()));
    record.Set("status", Int(achievement->GetStatus()));
    return record;
}
// ---- end of achievement ----

ScenarioValue AskTankPresses(const ScenarioArguments&)
{
    Tank* tank = Tank::GetCurrentTank();
    if (!tank)
        return ScenarioValue();
    std::string carried;
    // -1 stands for nothing in hand. The id is looked for among the shown tank's decorations only;
    // if it is not there, `carried` stays empty and is left out of the record.
    const int dragged = BeautyMover::GetDraggedDecorationId();
    for (BeautyMover* decoration : tank->GetDecorations())
        if (decoration && dragged != -1 && decoration->GetUniqueId() == dragged)
            carried = decoration->GetName();
    ScenarioValue presses = ScenarioValue::Record();
    presses.Set("water_clicks", Int(tank->GetWaterClicks())).Set("carried", TextOrNil(carried));
    return presses;
}

// ---- the hidden-object screen ----
ScenarioValue AskISpy(const ScenarioArguments&)
{
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget)
        return ScenarioValue();
    // The widget's own level id is a fallback, replaced below when the field has a level record.
    std::string level = widget->GetLevelId();
    int items = 0, found = 0;
    // Without a field there is no play going on, so `over` starts as true and the counts at 0. A
    // script that waits for the end of a level is then not left waiting for one that is not there.
    bool over = true;
    if (const ISpyFieldPtr& field = widget->GetField())
    {
        if (field->levelRecord)
            level = field->levelRecord->id;
        items = field->toFindCount;
        found = field->foundCount;
        over = field->levelOver;
    }
    // -1 means that no step is showing. It is also the sign that no tutorial widget has answered
    // yet, so the walk keeps the first step number that is not -1.
    int tutorialStep = -1;
    ScenarioGame::EachWidgetOnScreen(
        [&](GUI::Widget* candidate)
        {
            auto* tutorial = dynamic_cast<ISpyTutorialWidget*>(candidate);
            if (tutorial && tutorialStep == -1)
                tutorialStep = tutorial->QueryState(Message("Id")).getVariables().getInt("Id");
        });
    int total = 0, shells = 0, lines = 0;
    bool counted = false, closing = false;
    // While there are no statistics, the figures stay at 0 and false, and the `statistics` field
    // tells a script that they mean nothing yet. "shellsFound" is read only after findName has
    // found it; a result without it counts as 0 shells.
    if (widget->statistics)
    {
        const ISpyStatistics& statistics = *widget->statistics;
        total = statistics.total;
        const VariableSet& result = widget->GetResult().getVariables();
        shells = result.findName("shellsFound") ? result.getInt("shellsFound") : 0;
        lines = static_cast<int>(statistics.Lines().size());
        // True only once the progress has gone past clickStart; while the two are equal it is
        // still false.
        counted = statistics.progress > statistics.clickStart;
        closing = statistics.closing;
    }
    ScenarioValue state = ScenarioValue::Record();
    state.Set("level", Text(level))
        .Set("mode", Int(widget->GetMode()))
        .Set("items", Int(items))
        .Set("found", Int(found))
        .Set("tutorial_step", Int(tutorialStep))
        .Set("total", Int(total))
        .Set("shells", Int(shells))
        .Set("lines", Int(lines))
        .Set("over", Bool(over))
        .Set("statistics", Bool(widget->statistics != nullptr))
        .Set("counted", Bool(counted))
        .Set("closing", Bool(closing))
        .Set("lost", Bool(widget->settledLost));
    return state;
}

ScenarioValue AskISpyItems(const ScenarioArguments&)
{
    ScenarioValue list = ScenarioValue::List();
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget || !widget->GetField())
        return list;
    const ISpyField& field = *widget->GetField();
    // Found items stay in the list, so a script can follow one by its position. `found` and
    // `asked` are answered separately: the first from the item's state, the second from whether
    // this very item, compared by pointer, is on the panel now.
    for (const ISpyItemPtr& item : field.toFind)
    {
        if (!item)
            continue;
        ScenarioValue entry = ScenarioValue::Record();
        entry.Set("id", Text(item->id));
        const FPoint at = item->GetPosition();
        SetPoint(entry, "x", "y", ScenarioGame::DesignToWindow(at.x, at.y));
        // 3: still in the scene, waiting to be found.
        entry.Set("found", Bool(item->state != 3));
        entry.Set("asked", Bool(std::find(field.panel.begin(), field.panel.end(), item) != field.panel.end()));
        // A shell is listed in the shells-and-diamonds variant only.
        if (!(item->hasGroup && item->group == "shells") || field.mode == 6)
            entry.Set("text", Text(field.PanelText(item)));
        list.Add(std::move(entry));
    }
    return list;
}

ScenarioValue AskISpyPlay(const ScenarioArguments&)
{
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget)
        return ScenarioValue();
    // These are the answers while the widget has no field yet: nothing shown, blocked or selected.
    // `time_left` and `designer` come from the widget, `sparkles` from the scene's common hint
    // effects and `speed` from the game clock, so they are told even then.
    bool startPopup = false, mouseBlocked = false, editor = false;
    int misses = 0, selected = -1;
    float hintTimer = 0.0f;
    if (const ISpyFieldPtr& field = widget->GetField())
    {
        startPopup = field->startPopupShown;
        mouseBlocked = field->mouseBlocked;
        misses = field->missCount;
        hintTimer = field->randomHintTimer;
        editor = field->IsEditorMode();
        selected = field->selectedIndex;
    }
    ScenarioValue state = ScenarioValue::Record();
    state.Set("start_popup", Bool(startPopup))
        .Set("mouse_blocked", Bool(mouseBlocked))
        .Set("misses", Int(misses))
        .Set("sparkles", Int(static_cast<long long>(ISpyScene::HintEffects().Count())))
        .Set("hint_timer", Num(hintTimer))
        .Set("time_left", Num(widget->GetTimer().remaining))
        .Set("editor", Bool(editor))
        .Set("selected", Int(selected))
        .Set("designer", Int(widget->designerIndex))
        .Set("speed", Num(Core::TimeFactor::Get()));
    return state;
}

ScenarioValue AskISpyHoverItems(const ScenarioArguments&)
{
    ScenarioValue list = ScenarioValue::List();
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget || !widget->GetField())
        return list;
    for (const ISpySpritePtr& sprite : widget->GetField()->sceneObjects)
    {
        // Scene objects that are no ISpyItem, and null ones, fail the cast and are skipped. The
        // walk covers all the scene's objects and not just the items to find, so a thing with a
        // hover effect is listed whether or not the level asks for it.
        const auto* item = dynamic_cast<const ISpyItem*>(sprite.get());
        if (!item || item->hoverEffectName.empty())
            continue;
        ScenarioValue entry = ScenarioValue::Record();
        entry.Set("id", Text(item->id));
        const FPoint at = item->GetPosition();
        SetPoint(entry, "x", "y", ScenarioGame::DesignToWindow(at.x, at.y));
        entry.Set("active", Bool(item->hoverActive));
        list.Add(std::move(entry));
    }
    return list;
}

ScenarioValue AskISpyHint(const ScenarioArguments&)
{
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget || !widget->GetField())
        return ScenarioValue();
    const ISpyField& field = *widget->GetField();
    ScenarioValue hint = ScenarioValue::Record();
    // Without a button or a hint the fields are false, not nil, so a script can use them directly
    // as conditions.
    hint.Set("ready", Bool(field.hintButton && field.hintButton->ready))
        .Set("flying", Bool(field.hint && field.hint->IsFlying()));
    return hint;
}

ScenarioValue AskISpyEditor(const ScenarioArguments&)
{
    ISpyWidget* widget = HiddenObjectWidget();
    if (!widget || !widget->GetField())
        return ScenarioValue();
    const ISpyField& field = *widget->GetField();
    // The switches are told even while the editor is off, with `on` false. Only `swing_x`,
    // `swing_y`, `yes_x` and `yes_y` can be missing from the record, since they are set under a
    // condition.
    ScenarioValue state = ScenarioValue::Record();
    state.Set("on", Bool(field.IsEditorMode()))
        .Set("window", Bool(ISpyScene::showGeneralWindow))
        .Set("move_mode", Bool(ISpyScene::moveObjectMode))
        .Set("centre", Bool(ISpyScene::cellEffectCenter))
        .Set("level", Text(field.levelRecord ? field.levelRecord->id : std::string()));
    SetPoint(state, "window_x", "window_y",
             ScenarioGame::DesignToWindow(ISpyEditWindow::origin.x, ISpyEditWindow::origin.y));
    ScenarioValue objects = ScenarioValue::List();
    for (const ISpySpritePtr& object : field.sceneObjects)
    {
        if (!object)
            continue;
        // The name and place the level's save writes (the first language's name; y up).
        const IPoint at = object->GetPosition().Rounded();
        // `selected` counts from 0 and a Lua list from 1, so selected 4 is objects[5]. That holds
        // as long as no null object was skipped before it; `selected_id` finds the entry in either
        // case. The places here are the level's own, rounded, and not window pixels as in
        // ispy_items.
        ScenarioValue seen = ScenarioValue::Record();
        seen.Set("id", Text(object->id))
            .Set("name", Text(object->GetNameCount() > 0 ? object->GetLocalName(0) : std::string()))
            .Set("x", Int(at.x))
            .Set("y", Int(at.y));
        objects.Add(std::move(seen));
    }
    int selected = -1;
    std::string selectedId;
    ScenarioValue rows = ScenarioValue::Record();
    const int count = static_cast<int>(field.sceneObjects.size());
    // A negative index and one past the end of the list are both told as no selection: -1, an
    // empty id and an empty `rows`.
    if (field.selectedIndex >= 0 && field.selectedIndex < count)
    {
        const size_t index = static_cast<size_t>(field.selectedIndex);
        selected = field.selectedIndex;
        if (const ISpySpritePtr& object = field.sceneObjects[index])
        {
            selectedId = object->id;
            // The swing fields are set only for an object that has a pivot, so a swing point of 0,
            // 0 can be told from none.
            if (object->hasPivot)
            {
                const IPoint offset = object->pivotOffset.Rounded();
                state.Set("swing_x", Int(offset.x)).Set("swing_y", Int(offset.y));
            }
        }
        // editWindows runs parallel to sceneObjects: the same index means the same object. It is
        // tested for itself, as it may be shorter or hold null at this place, and `rows` then
        // stays empty.
        if (index < field.editWindows.size() && field.editWindows[index])
            for (const EditRow& row : field.editWindows[index]->rows)
                // A name twice (a type's row named like a general one): the general row's value.
                if (!rows.Field(row.attribute.name))
                    rows.Set(row.attribute.name, Text(row.attribute.value));
    }
    state.Set("selected", Int(selected)).Set("selected_id", Text(selectedId));
    const bool question = field.questionBox && field.questionBox->shown;
    state.Set("question", Bool(question));
    if (question)
    {
        // "Yes" stands on the box's first quarter, 10 to 30 above its foot.
        const IRect& box = field.questionBox->box;
        // A box at x 300 and y 250 that is 200 wide gives the design point (350, 270): a quarter
        // of the width in, and 20 up, the middle of the 10 to 30. DesignToWindow then makes it a
        // point that can be clicked.
        SetPoint(state, "yes_x", "yes_y",
                 ScenarioGame::DesignToWindow(float(box.x + box.width / 4), float(box.y + 20)));
    }
    state.Set("rows", std::move(rows)).Set("objects", std::move(objects));
    return state;
}

// ---- the extra screens ----
ScenarioValue AskExtras(const ScenarioArguments&)
{
    // Each screen found adds a nested record under its own key, and an absent one adds nothing.
    // With none of them showing, the answer is an empty table and not nil, so a script can ask for
    // extras().credits without a test.
    ScenarioValue state = ScenarioValue::Record();
    if (auto* credits = WidgetOf<CreditsWidget>("CreditsLayer", "CreditsWidget"))
    {
        // Pages are told from 1, so 0 is free to mean that no page is in state 1 or 2. The loop
        // stops at the first that is: page states 0, 3, 1 give page 3.
        int page = 0;
        const std::vector<CreditsPage>& pages = credits->GetPages();
        for (size_t i = 0; i < pages.size() && page == 0; ++i)
            if (pages[i].state == 1 || pages[i].state == 2)
                page = int(i) + 1;
        state.Set("credits", ScenarioValue::Record().Set("page", Int(page)));
    }
    if (auto* art = WidgetOf<ConceptArtWidget>("ConceptArtLayer", "ConceptArtWidget"))
    {
        static const char* const viewers[] = {"pages", "opening", "open", "closing"};
        // Indexes the viewer names. A state outside 0 to 3 is told as its number in text, so it
        // shows up in a failed test instead of passing for a known one.
        const int screen = art->GetScreenState();
        ScenarioValue concept = ScenarioValue::Record();
        concept.Set("page", Int(art->GetCurrentPage() + 1))
            .Set("moving", Bool(art->IsMoving()))
            .Set("viewer", Text(screen >= 0 && screen < 4 ? viewers[screen] : std::to_string(screen)))
            .Set("sketch", Int(art->GetViewerSketch()));
        state.Set("concept_art", std::move(concept));
    }
    // Any move progress under 1 counts as moving. The coin counter's reading is cut to a whole
    // number, so it can be compared with money() while it is still running up.
    if (auto* bonuses = WidgetOf<Bonuses>("BonusesLayer", "Bonuses"))
        state.Set("bonuses", ScenarioValue::Record()
                                 .Set("page", Int(bonuses->GetCurrentPage() + 1))
                                 .Set("moving", Bool(Bonuses::GetMoveProgress() < 1.0f))
                                 .Set("counter", Bool(bonuses->IsMoneyPanelLoaded()))
                                 .Set("coins", Int(int(bonuses->GetMoneyPanel().GetShownMoney()))));
    if (auto* preview = WidgetOf<ScreensaverTankWidget>("ScreensaverLayer", "ScreensaverTankWidget"))
        state.Set("preview", ScenarioValue::Record()
                                 .Set("ready", Bool(preview->IsTankReady()))
                                 .Set("zooming", Bool(preview->IsZooming()))
                                 .Set("armed", Bool(preview->IsClosingArmed())));
    return state;
}

// ---- display_fish ----
// The decorative fish of the popups and screens: where their rig stands, whether its model was
// drawn, their mood, and where their eyes look.
ScenarioValue AskDisplayFish(const ScenarioArguments&)
{
    ScenarioValue list = ScenarioValue::List();
    for (const DisplayFish* fish : DisplayFish::Live())
    {
        const math::Vector3 p = fish->GetRigPosition();
        const math::Vector3 eyes = fish->rig.eyes ? fish->rig.eyes->GetEyesDirection() : math::Vector3();
        // Indexed by the face's state number, like the same list in AskFishParts. A state that is
        // added or moved has to be changed in both, and here the bound 11 has to follow; PartState
        // takes its bound from the array.
        static const char* const faces[] = {"normal", "eyes closed", "smile", "big smile", "surprise", "sad",
                                            "anger",  "scare",       "blink", "take food", "chew food"};
        // A rig without a face gives -1, which the range test at the end of the record turns into
        // "".
        const int face = fish->rig.face ? fish->rig.face->GetState() : -1;
        list.Add(ScenarioValue::Record()
                     .Set("owner", Text(fish->owner))
                     .Set("species", Int(fish->speciesIndex))
                     .Set("attentive", Bool(fish->attentive))
                     .Set("drawn", Int(fish->GetDrawCount()))
                     .Set("x", Num(p.x))
                     .Set("y", Num(p.y))
                     .Set("z", Num(p.z))
                     .Set("eye_x", Num(eyes.x))
                     .Set("eye_y", Num(eyes.y))
                     .Set("eye_z", Num(eyes.z))
                     .Set("face", Text(face >= 0 && face < 11 ? faces[face] : "")));
    }
    return list;
}

// ---- the cut scene and the layered animation ----
int ParticlesInWater(const ParticleEffect& effect)
{
    // Counts the particles that are alive and whose age has reached 0; a living one with a
    // negative age is left out. Systems of another type than ParticleSystemVer2 fail the cast and
    // add nothing.
    int count = 0;
    for (const AbstractParticleSystem* system : effect.GetSystems())
        if (const auto* particles = dynamic_cast<const ParticleSystemVer2*>(system))
            for (const Particle& particle : particles->particles)
                count += particle.alive && particle.age >= 0 ? 1 : 0;
    return count;
}

ScenarioValue AskCutScene(const ScenarioArguments&)
{
    Layer* layer = ScenarioGame::OnScreenLayer("MoviePlayer");
    auto* widget = layer ? dynamic_cast<GUI::MoviePlayerWidget*>(layer->getWidget("MoviePlayerWidget")) : nullptr;
    if (!widget)
        return ScenarioValue();
    const char* const states[] = {"stopped", "playing", "paused"};
    // Counts the background sounds that are marked as started. With two of three started it gives
    // 2, so a script can wait for the next track by watching the number.
    int music = 0;
    for (const auto& sound : widget->GetBackgroundSounds())
        music += sound.started ? 1 : 0;
    ScenarioValue scene = ScenarioValue::Record()
                              .Set("state", Text(widget->GetState() >= 0 && widget->GetState() <= 2
                                                     ? states[widget->GetState()]
                                                     : ""))
                              .Set("scene", Int(widget->GetSceneIndex()))
                              .Set("clip_time", Num(widget->GetClipTime()))
                              .Set("photo", Bool(widget->IsPhotoMode()))
                              .Set("music", Int(music));
    ScenarioValue objects = ScenarioValue::List();
    // Without a current player, `script` is false and `objects` an empty list, while the widget's
    // own state, scene index and clip time are still told.
    const MoviePlayer* player = widget->GetCurrentPlayer();
    scene.Set("script", Bool(player && player->IsScriptReady()));
    if (player)
        for (const MoviePlayerObject* object : player->GetObjects())
        {
            // An object's place is told from two sources: `x`, `y` from its interpolator and
            // `script_x`, `script_y`, `script_angle` from what the script put on it. They are not
            // added up here, so a test can see which of them moved.
            const MoviePlayerLuaObject& script = object->GetScriptObject();
            const FPoint place = object->GetInterpolator()->GetPosition();
            std::string kind = "picture";
            int frame = 0, particles = 0;
            bool playing = false;
            // `kind` stays "picture" unless one of the two casts succeeds. `frame` and `playing`
            // keep 0 and false for anything but an animation, and `particles` stays 0 for anything
            // but an effect, so all records have the same fields.
            if (const auto* animation = dynamic_cast<const MoviePlayerAnimation*>(object))
            {
                kind = "animation";
                frame = animation->GetAnimation().currentFrame;
                playing = animation->GetAnimation().playing;
            }
            else if (const auto* effect = dynamic_cast<const MoviePlayerEffect*>(object))
            {
                kind = "effect";
                particles = ParticlesInWater(effect->GetEffect());
            }
            objects.Add(ScenarioValue::Record()
                            .Set("id", Text(object->GetId()))
                            .Set("kind", Text(kind))
                            .Set("visible", Bool(object->IsVisible()))
                            .Set("playing", Bool(playing))
                            .Set("frame", Int(frame))
                            .Set("particles", Int(particles))
                            .Set("x", Num(place.x))
                            .Set("y", Num(place.y))
                            .Set("script_x", Num(script.x))
                            .Set("script_y", Num(script.y))
                            .Set("script_angle", Num(script.angle)));
        }
    return scene.Set("objects", objects);
}

ScenarioValue AskLayeredAnimation(const ScenarioArguments&)
{
    GUI::LayeredAnimation* found = nullptr;
    ScenarioGame::EachWidgetOnScreen(
        [&](GUI::Widget* widget)
        {
            if (!found)
                found = dynamic_cast<GUI::LayeredAnimation*>(widget);
        });
    if (!found)
        return ScenarioValue();
    ScenarioValue objects = ScenarioValue::List();
    // The objects of all layers go into one flat list, in the order of the layers. Each record
    // names its layer, because an object's name alone need not be unique across them.
    for (const AnimLayer* layer : found->GetLayerSet().layers)
        for (const LayerObject* object : layer->objects)
            objects.Add(ScenarioValue::Record()
                            .Set("layer", Text(layer->name))
                            .Set("name", Text(object->name))
                            .Set("x", Num(object->x))
                            .Set("y", Num(object->y))
                            .Set("visible", Bool(object->isVisible)));
    return ScenarioValue::Record()
        .Set("widget", Text(found->getName()))
        .Set("loaded", Bool(found->IsLoaded()))
        .Set("uploaded", Bool(found->IsUploaded()))
        .Set("playing", Bool(found->IsPlaying()))
        .Set("objects", objects);
}

// ---- the run's log ----
ScenarioValue AskLogged(const ScenarioArguments& arguments)
{
    const std::string text = arguments.Text(0);
    const long long after = arguments.Integer(1, 0);
    // The sign is tested before the cast to size_t, in which -1 would become the largest possible
    // line number and the search would start past the end of the log.
    if (after < 0)
        arguments.Refuse("logged: the line to look past is " + std::to_string(after) + ", not a line number");
    if (!arguments.GetError().empty() || !arguments.GetLog())
        return ScenarioValue();
    const std::pair<size_t, size_t> found = arguments.GetLog()->Find(text, static_cast<size_t>(after));
    if (found.second == 0)
        return ScenarioValue();
    return ScenarioValue::Results(
        {Int(static_cast<long long>(found.first)), Int(static_cast<long long>(found.second))});
}

// The states of the parts of a fish, by their names: an index past the names gives "".
template <size_t Count> std::string PartState(const char* const (&names)[Count], int state)
{
    // The array is taken by reference so that Count comes from its type and the bound follows when
    // a name is added. The names must stand in the order of the part's state numbers.
    return state >= 0 && size_t(state) < Count ? names[state] : "";
}

ScenarioValue AskFishParts(const ScenarioArguments& arguments)
{
    const std::string name = arguments.Text(0);
    // A wrong argument is treated like a missing tank, so one test ends both with nil and no fish
    // is compared with the empty name that Text returned.
    Tank* tank = arguments.GetError().empty() ? Tank::GetCurrentTank() : nullptr;
    if (!tank)
        return ScenarioValue();
    for (::Fish* fish : tank->GetFishes())
    {
        if (!fish || fish->GetFishName() != name)
            continue;
        // Parts the fish lacks keep "" here and 0 for their counts; the record has all its fields
        // either way.
        std::string face, fins, tail, eyes;
        long long faceQueued = 0, eyeTurns = 0;
        if (const auto& part = fish->GetFace())
        {
            const char* const faces[] = {"normal", "eyes closed", "smile", "big smile", "surprise", "sad",
                                         "anger",  "scare",       "blink", "take food", "chew food"};
            face = PartState(faces, part->GetState());
            faceQueued = static_cast<long long>(part->GetQueueSize());
        }
        if (const auto& part = fish->GetFins())
        {
            // State 0 has an empty name, so it reads the same as a fish without fins.
            const char* const states[] = {"", "parallel to the body", "normal move", "normal move 2", "wait pose"};
            fins = PartState(states, part->GetState());
        }
        if (const auto& part = fish->GetTail())
        {
            const char* const states[] = {"normal", "normal move", "wait pose"};
            tail = PartState(states, part->GetState());
        }
        if (const auto& part = fish->GetEyes())
        {
            // `eye_turns` stays 0 unless the eyes are in the turning state with something queued,
            // and a negative size is told as 0 too.
            const char* const states[] = {"turning", "looking at the point", "looking at the cursor"};
            eyes = PartState(states, part->GetCurrentState());
            // The turning's queue is asked only while the eyes turn (it tells an assertion else).
            if (part->GetQueueSize() > 0 && part->GetCurrentState() == Eyes::STATE_EYES_TURNING)
                eyeTurns = std::max(0, part->GetTurningDirectionsQueueSize());
        }
        return ScenarioValue::Record()
            .Set("face", Text(face))
            .Set("face_queued", Int(faceQueued))
            .Set("fins", Text(fins))
            .Set("tail", Text(tail))
            .Set("eyes", Text(eyes))
            .Set("eye_turns", Int(eyeTurns));
    }
    return ScenarioValue();
}

ScenarioValue AskLoggedError(const ScenarioArguments& arguments)
{
    const std::string text = arguments.Text(0);
    const long long after = arguments.Integer(1, 0);
    if (after < 0)
        arguments.Refuse("logged_error: the line to look past is " + std::to_string(after) + ", not a line number");
    if (!arguments.GetError().empty() || !arguments.GetLog())
        return ScenarioValue();
    // The same search as in AskLogged, with LEVEL_ERROR given as the level. Lines below it count
    // neither as the first hit nor in the number of matches, so a game message that merely quotes
    // the text does not spoil the test.
    const std::pair<size_t, size_t> found =
        arguments.GetLog()->Find(text, static_cast<size_t>(after), Log::LEVEL_ERROR);
    if (found.second == 0)
        return ScenarioValue();
    return ScenarioValue::Results(
        {Int(static_cast<long long>(found.first)), Int(static_cast<long long>(found.second))});
}

ScenarioValue AskLogLine(const ScenarioArguments& arguments)
{
    const long long number = arguments.Integer(0);
    std::string text;
    // The order of the tests matters: a number below 1 is ruled out before the cast to size_t, and
    // Line is called only when there is a log. Lines count from 1, as logged() tells them, and
    // Line's false for a number past the last becomes nil.
    if (!arguments.GetError().empty() || !arguments.GetLog() || number < 1 ||
        !arguments.GetLog()->Line(static_cast<size_t>(number), text))
        return ScenarioValue();
    return Text(text);
}

// The text of the file `name` in the folder (empty: the folder the program works in, its data), or
// nil without one; the name stays inside the folder: no absolute path, no "..".
ScenarioValue FolderFile(const ScenarioArguments& arguments, const char* query, const std::string& folder)
{
    const std::string name = arguments.Text(0);
    const boost::filesystem::path path(name);
    // The name is judged by its parts, without looking at the disk: "a/b.xml" passes, "a/../../b"
    // is refused for its ".." parts, and "a..b" passes because no whole part is "..". The two root
    // tests are needed besides is_absolute, since on Windows neither "C:b" nor "/b" counts as
    // absolute.
    bool outside = path.is_absolute() || path.has_root_name() || path.has_root_directory();
    for (const boost::filesystem::path& part : path)
        outside = outside || part == "..";
    if (outside)
        arguments.Refuse(std::string(query) + ": \"" + name + "\" is no name inside the folder");
    // Covers a name of the wrong type as well as a refused one; in neither case is a file opened.
    if (!arguments.GetError().empty())
        return ScenarioValue();
    // Binary mode gives the script the bytes as they stand on the disk, line ends included. The
    // whole file is read into memory at once.
    std::ifstream file(folder.empty() ? name : (boost::filesystem::path(folder) / path).string(), std::ios::binary);
    if (!file)
        return ScenarioValue();
    return Text(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

ScenarioValue AskDataFile(const ScenarioArguments& arguments)
{
    return FolderFile(arguments, "data_file", "");
}

ScenarioValue AskUserFile(const ScenarioArguments& arguments)
{
    GameInfo* info = GameInfo::Current();
    // An empty user folder has to be answered here. FolderFile takes an empty folder for the one
    // the program works in, and the query would then read the game's data in place of the player's
    // files.
    if (!info || info->GetUserFolder().empty())
        return ScenarioValue();
    return FolderFile(arguments, "user_file", info->GetUserFolder());
}

ScenarioValue AskDecorationVisits(const ScenarioArguments&)
{
    ScenarioValue list = ScenarioValue::List();
    Tank* tank = Tank::GetCurrentTank();
    if (!tank)
        return list;
    for (BeautyMover* decoration : tank->GetDecorations())
    {
        if (!decoration)
            continue;
        const int id = decoration->GetUniqueId();
        std::string visitor;
        // The first fish in the tank's order that looks at the decoration is told and the search
        // ends there; further visitors do not show. Without one, `visitor` is left out of the
        // record.
        for (::Fish* fish : tank->GetFishes())
            if (fish && fish->IsLookAtDecorationId(id))
            {
                visitor = fish->GetFishName();
                break;
            }
        list.Add(ScenarioValue::Record()
                     .Set("id", Int(id))
                     .Set("name", Text(decoration->GetName()))
                     .Set("waiting", Bool(decoration->WaitingForFish()))
                     .Set("visitor", TextOrNil(visitor)));
    }
    return list;
}

ScenarioValue AskGameSpeed(const ScenarioArguments&)
{
    return Num(Core::TimeFactor::Get());
}

ScenarioValue AskErrorLines(const ScenarioArguments& arguments)
{
    // Without a log this stays empty and the script gets an empty list, where logged_errors()
    // answers nil.
    std::vector<std::string> lines;
    if (arguments.GetLog())
        lines = arguments.GetLog()->ErrorLines();
    return TextList(lines);
}

ScenarioValue AskLoggedErrors(const ScenarioArguments& arguments)
{
    const long long after = arguments.Integer(0, 0);
    if (after < 0)
        arguments.Refuse("logged_errors: the line to look past is " + std::to_string(after) + ", not a line number");
    if (!arguments.GetError().empty() || !arguments.GetLog())
        return ScenarioValue();
    std::string first;
    // `first` is filled by FindErrors and told only when something was found. Without errors the
    // script gets the single number 0 and not nil, so it can compare the count directly;
    // logged_error() answers nil in that case.
    const size_t count = arguments.GetLog()->FindErrors(static_cast<size_t>(after), first);
    if (count == 0)
        return Int(0);
    return ScenarioValue::Results({Int(static_cast<long long>(count)), Text(first)});
}
} // namespace

const std::vector<ScenarioQueryGroup>& ScenarioQueryGroups()
{
    // Built on the first call and kept until the program shuts down, so a reference to one of its
    // queries stays good between calls. The order here is the order of the README's tables. A new
    // query needs its Ask function above and an entry with four parts: the name, the arguments in
    // the notation ArgumentName splits, an answer text that fits a markdown cell, and the
    // function.
    static const std::vector<ScenarioQueryGroup> groups = {
        {"The screens and their widgets:",
         {
             {"layers", "", "the layers on the screen, bottom first", AskLayers},
             {"top_layer", "", "the topmost layer's name, or nil without one", AskTopLayer},
             {"on_screen", "layer", "whether the layer is on the screen", AskOnScreen},
             {"layer_loaded", "layer",
              "whether a layer of that name has been read from the data's layer files, on the screen or not",
              AskLayerLoaded},
             {"widget", "layer, name",
              "its centre `x, y` and whether it shows, or nil: an engine widget, or a game control by its name (a "
              "button or check box of the layer's top popup, a button panel of the tank screen, a control a screen "
              "draws itself, as `press` names them; nil, nil, false while it takes no press)",
              AskWidget},
             {"widget_state", "layer, name, query[, data]",
              "the widget's answer to a state query (`\"true\"`, `\"false\"`...), or nil without the widget",
              AskWidgetState},
             {"popup", "", "the open popup's name and whether it stands at its full size, or nil", AskPopup},
             {"partial_redraw", "",
              "how the frames were drawn while partial redraw is on (nil while off): `frames` (presented), `partial` (redrawn only where they changed), `still` (of them, unchanged), `whole`, `direct` (drawn as they came: another target, a read, a changed texture), `checked` (with BRINEMOOR_REDRAW_CHECK=1: drawn in parts and compared with the whole), `differing`, and the first differing pixel `first_x`, `first_y` and its frame `first_frame`",
              AskPartialRedraw},
             {"load_screen", "",
              "`\"loading\"`, `\"waiting\"`, `\"ready\"` (a click leads on), `\"fading\"`, `\"none\"`",
              AskLoadScreen},
             {"splash", "",
              "the splashes before it: `\"fading in\"`, `\"showing\"` (a click sends the splash away), "
              "`\"fading out\"`, `\"none\"` once they are gone",
              AskSplash},
             {"loading", "",
              "true while the start still loads (splashes and loading): a quit then ends the process at once, "
              "without its shutdown",
              AskLoading},
             {"window", "", "the game window's client area: `width, height` in pixels, or nil before the window exists",
              AskWindow},
             {"custom_cursor", "",
              "whether the game's own textured cursor is chosen, drawn while the pointer is over the window",
              AskCustomCursor},
             {"regime", "",
              "the tank screen's regime (`\"Tank\"`, `\"MainMenu\"`...; `\"\"` without one) and whether its panels "
              "settled",
              AskRegime},
             {"store", "", "the tank's store: `\"open\"`, `\"closed\"`, `\"none\"`", AskStore},
             {"store_buy_popups", "",
              "nil without the tank's store; else `opened` (how many times a buy popup of any tab opened for a "
              "card since the store was made) and `shown` (the shown tab's name while its buy popup is not closed)",
              AskStoreBuyPopups},
             {"notice", "",
              "the text of the band over the game that tells a failed save or an action that did not work (the "
              "screensaver not installed, a page not opened), or nil while none shows",
              AskNotice},
             {"achievement_board", "",
              "the achievement boards over the screens: `\"leaving\"` while the one sent away goes (the next may "
              "stand under it), `\"shown\"` while one stands, `\"none\"`",
              AskAchievementBoard},
             {"tooltip", "", "the hover tooltip's text id (`\"\"` without one) and whether its board shows",
              AskTooltip},
             {"widget_at", "x, y",
              "the layer and name of what `press(layer, name)` presses under the window's point: of the topmost "
              "layer that holds one there, its popup's button or check box, a control its screens draw themselves "
              "(by the first of the names `press` takes), a game button of its widgets (the tank screen's panels, "
              "the toolkit's controls, the extras page), else its deepest shown widget; nil over none; the layers "
              "under one that keeps presses from them (not `inputTransparent`) are not asked, as the screen does "
              "not hand them a press",
              AskWidgetAt},
         }},
        {"The player and the game's records:",
         {
             {"money", "", "the active player's money, or nil without a player", AskMoney},
             {"player", "", "the active player's name, or nil without a player", AskPlayer},
             {"player_int", "name",
              "an integer of the active player's records (`\"Rank\"`...; 0 when unset), or nil without a player",
              AskPlayerInt},
             {"player_string", "name",
              "a string of the active player's records (`\"BonusLevelId\"`: the bonus level chosen; `\"\"` when "
              "unset), or nil without a player",
              AskPlayerString},
             {"player_float", "name",
              "a number of the active player's records (an offer's end time; 0 when unset), or nil without a player",
              AskPlayerFloat},
             {"players", "", "the profiles' names in the game's order: the player chooser's rows, top first",
              AskPlayers},
             {"saved_game", "",
              "what the active player's save on disk holds now, or nil without one: `file` (its name under the "
              "user folder), `size` (bytes), and as the game reads it back `player`, `money`, `rank`, "
              "`experience` (nil when the file cannot be read or does not hold the player)",
              AskSavedGame},
             {"global_int", "name[, fallback]",
              "a global value of the game (the options' `\"OptionsMusic\"`...), or nil before the game's data exists",
              AskGlobalInt},
             {"global_bool", "name[, fallback]",
              "a global switch of the game (`\"OptionsFullScreen\"`...), or nil before the game's data exists",
              AskGlobalBool},
             {"clock", "", "the date the game reads, in seconds since 1970", AskClock},
             {"game_speed", "", "the game clock's speed: 1 normal, more while the developer speeds it up", AskGameSpeed},
         }},
        {"The tank:",
         {
             {"fish", "",
              "the tank's fish: `name`, `type`, `behaviour`, `x`, `y` (where the pointer finds it), `px`, `py`, "
              "`pz` (its place in the tank), `satiety`",
              AskFish},
             {"fish_place", "name", "where the pointer finds the fish: `x, y`, or nil without it", AskFishPlace},
             {"fish_shadows", "",
              "the tank's fish: `name`, `height` over the floor, `x`, `y` where the shadow lies under it, `fx`, "
              "`fy` where the fish is; taken before `screenshot()` in the same frame, they tell what that shot "
              "shows",
              AskFishShadows},
             {"fish_does", "name",
              "nil without that fish; else `action` (the current action's init function, `\"\"` for none), "
              "`trick` (playing, `\"\"` for none), `taps` (on the glass in its fright window), `dialog` (in a "
              "dialog scene), and the front of its mouth queue: `panel` (`\"speech\"`, `\"thought\"`, "
              "`\"effect\"`, `\"pause\"`, `\"\"`), `panel_state` (`\"waiting\"`, `\"appearing\"`, `\"shown\"`, "
              "`\"disappearing\"`, `\"hidden\"`), `content` (a balloon's text id, a thought's decoration, an "
              "effect's name), `hint` (the balloon asks for a click)",
              AskFishDoes},
             {"fish_parts", "name",
              "nil without that fish; else the states of its face (`face`: `\"normal\"`, `\"smile\"`, "
              "`\"surprise\"`..., with `face_queued` after it), `fins`, `tail` and `eyes` (`\"turning\"`, "
              "`\"looking at the point\"`..., with `eye_turns`, the directions its turning runs through)",
              AskFishParts},
             {"coins", "", "the uncollected coins (and shells): `name`, `type`, `x`, `y`", AskCoins},
             {"stars", "", "the uncollected experience stars: `name`, `type`, `x`, `y`", AskStars},
             {"decorations", "", "the tank's decorations: `name`, `type`, `x`, `y`", AskDecorations},
             {"decoration_visits", "",
              "the tank's decorations and the visit a bought one gets: `id`, `name`, `waiting` (for the fish that "
              "greets it), `visitor` (the fish that looks at it, nil for none)",
              AskDecorationVisits},
             {"pollution", "", "the shown tank's pollution (0 clean), or nil without a tank", AskPollution},
             {"tank_info", "",
              "the shown tank's record as the profile holds it (what the save writes, what a start read back), or "
              "nil without a tank: `name` (as the player named it), `background`, `items` (`name`, `type`, `x`, "
              "`y`, `z`, `size`, `mirrored`, `fish_name`, `sex`), the player's `inventory` (the same), `upgrades` "
              "(`\"<background> <upgrade>\"` bought)",
              AskTankInfo},
             {"achievement", "id",
              "the active player's achievement `id`: `progress`, `stage`, `status`; nil without a player or that "
              "achievement",
              AskAchievement},
             {"tank_presses", "",
              "nil without a tank; else `water_clicks` (how many presses the water itself took: clicks on the "
              "glass) and `carried` (the name of the decoration in hand, nil for none)",
              AskTankPresses},
         }},
        {"The hidden-object screen:",
         {
             {"ispy", "",
              "nil without the hidden-object screen; else `level` (its id), `mode`, `items` (to find), `found`, "
              "`over`, `tutorial_step` (the step showing, -1 for none), `statistics` (its screen shows), `total`, "
              "`shells`, `lines` (its result lines), `counted` (up to its total), `closing`, `lost` (the level "
              "settled last was lost)",
              AskISpy},
             {"ispy_items", "",
              "the items the level asks for, in the order this play offers them: `id`, `x`, `y` (their place in "
              "the level), `found`, `asked` (named on the panel now: a click finds it), `text` (what the panel "
              "writes for it: its name, or its group's counted text; nil for a shell, which the panel does not "
              "list outside the shells-and-diamonds variant)",
              AskISpyItems},
             {"ispy_play", "",
              "nil without the hidden-object screen; else `start_popup` (a mode's start popup holds the clock), "
              "`mouse_blocked`, `misses`, `sparkles` (hint effects running), `hint_timer` (seconds before the next "
              "timed hint), `time_left` (seconds on the level's clock), `editor`, `selected` (the editor's object, "
              "-1 none), `designer` (designer mode's level index, -1 none), `speed` (the game clock's factor)",
              AskISpyPlay},
             {"ispy_hover_items", "",
              "the level's things with a hover effect: `id`, `x`, `y` (their place), `active` (its effect runs)",
              AskISpyHoverItems},
             {"ispy_hint", "",
              "nil without the hidden-object screen's level; else `ready` (the hint button refilled: a press sends "
              "the hint), `flying` (the hint on its way to a thing to find)",
              AskISpyHint},
             {"ispy_editor", "",
              "nil without the hidden-object screen; else its level editor: `on` (F2), `level`, `selected` (the "
              "object list's index, -1 none), `selected_id`, the switches `window`, `move_mode`, `centre`, "
              "`window_x`, `window_y` (the property window's origin), `rows` (the selected object's rows, name = "
              "value), `swing_x`, `swing_y` (its swing point from its place, nil without one), `question` with "
              "`yes_x`, `yes_y` (the question box's \"Yes\"), `objects` (`id`, `name`, `x`, `y`: the name and "
              "place the level's save writes, y up)",
              AskISpyEditor},
         }},
        {"The cut scene and the layered animation:",
         {
             {"cut_scene", "",
              "nil while the layer `\"MoviePlayer\"` is not on the screen; else the movie widget's `state` "
              "(`\"stopped\"`, `\"playing\"`, `\"paused\"`), `scene`, `clip_time`, `photo`, `music` (tracks "
              "started), `script` (the scene's script runs) and `objects`: `id`, `kind` (`\"picture\"`, "
              "`\"animation\"`, `\"effect\"`), `visible`, `x`, `y` (movie coordinates, y up), `frame` and "
              "`playing` (animations), `particles` (an effect's in the water), `script_x`, `script_y`, "
              "`script_angle` (what the scene's script put on it)",
              AskCutScene},
             {"layered_animation", "",
              "nil without a layered animation on the screen; else the topmost one's `widget` (name), `loaded`, "
              "`uploaded`, `playing` and `objects`: `layer`, `name`, `x`, `y` (layer coordinates, y up), `visible`",
              AskLayeredAnimation},
         }},
        {"The extra screens:",
         {
             {"extras", "",
              "a table of the extra screens on the screen, each nil when absent: `credits` (`page`: the one "
              "showing, from 1, 0 between pages), `concept_art` (`page` from 1, `moving` while a page slides, "
              "`viewer` `\"pages\"`, `\"opening\"`, `\"open\"` or `\"closing\"`, `sketch` from 0), `bonuses` "
              "(`page` from 1, `moving`, `counter` while its coin counter shows, `coins` it reads now), "
              "`preview` (the screensaver's: `ready`, `zooming` while it zooms in, `armed` once input ends it)",
              AskExtras},
             {"display_fish", "",
              "the decorative fish of the popups and screens that have a model: `owner` (`\"OptionsPopup\"`, "
              "`\"GameMenuPopup\"`, `\"RankUpIcon\"`, `\"ExtrasScreen\"`), `species`, `attentive`, `drawn` (frames "
              "its model was drawn), `x`, `y`, `z` (where it stands in its owner's space), `eye_x`, `eye_y`, `eye_z` "
              "(where its eyes look), `face`",
              AskDisplayFish},
         }},
        {"The run's log:",
         {
             {"logged", "text[, after]",
              "where the log is what is tested (an error told, a save written): the number of the first line of "
              "this run's log past line `after` (0 unless given) that holds the text, and how many do; nil without "
              "one",
              AskLogged},
             {"logged_error", "text[, after]",
              "as `logged()`, over the run's ERROR lines only (and worse): where a scenario makes sure a part of the "
              "game told no error",
              AskLoggedError},
             {"log_line", "number",
              "the text of the run's log line `number` (as `logged()` tells it), or nil past the last: where a "
              "scenario reads the numbers a line tells",
              AskLogLine},
             {"logged_errors", "[after]",
              "how many lines of this run's log past line `after` (0 unless given) were logged as errors, and the "
              "first one's text",
              AskLoggedErrors},
             {"error_lines", "",
              "the texts of this run's ERROR (and worse) lines so far, oldest first",
              AskErrorLines},
         }},
        {"The data and user folders:",
         {
             {"data_file", "name",
              "the text of a file of the game's data folder (where the program works) as it stands now, or nil "
              "without one: what the developer editor's save wrote; the name must stay inside the folder",
              AskDataFile},
             {"user_file", "name",
              "the text of a file of the player's user folder (where the saves go) as it stands now, or nil "
              "without one or before the game's data exists: what the game computed and kept there; the name "
              "must stay inside the folder",
              AskUserFile},
         }},
    };
    return groups;
}
