/*
 * Builds one tank decoration from its XML element and plays it as an event-driven animation.
 * Reading fills a table of layer lists by state name and a table of combinations by event name;
 * the current event and combination index select from both, and drawing, updating and restarting
 * act on the layers this yields. Clicks, mouse moves, the idle timer and arriving fish start
 * events, and an event whose time has run out falls back to EVENT_NORMAL, so that event must have
 * a combination. Four border insets cut the base texture down to the visible rectangle, whose
 * lower left corner is the origin for drawing and hit tests. Editor messages change insets, fish
 * points and layers in place, and saving writes them back into the XML.
 */
#include "game/tank/Beauty.h"

#include "Core/FrameServices.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/math/MathUtils.h"
#include "Core/math/Matrix4.h"
#include "game/data/GameInfo.h"
#include "game/widgets/WidgetSupport.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <lua.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace
{
// Accepts a null node and then gives null, so the result of one lookup can be passed straight to
// the next. Without a name, rapidxml returns the first child of whatever node type, text and
// comments included.
const Xml::Node* FirstChild(const Xml::Node* node, const char* name = nullptr)
{
    return node ? node->first_node(name) : nullptr;
}

// Unlike FirstChild this needs a non-null node; the loops call it only on the node they have just
// handled.
const Xml::Node* NextSibling(const Xml::Node* node, const char* name = nullptr)
{
    return node->next_sibling(name);
}

// Reads "x", "y" and, when asked, "z" of a child element; false (logged) when the child is
// missing or a number does not read.
bool ReadPoint(const Xml::Node* parent, const char* child, bool withZ, math::Vector3& out,
               const std::string& decoration)
{
    const Xml::Node* node = FirstChild(parent, child);
    if (!node)
    {
        WriteMessage("Decorations.xml error: element 'fishPoint' of decoration " + decoration + " has no child '" +
                     child + "'");
        return false;
    }
    bool present = false;
    float values[3] = {0.0f, 0.0f, 0.0f};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < (withZ ? 3 : 2); ++i)
        if (!ReadDecorationFloat(node, names[i], values[i], present))
            return false;
    // Written only once all the numbers have been read, so a failed read leaves the caller's
    // vector as it was.
    out = math::Vector3(values[0], values[1], values[2]);
    return true;
}

std::string FloatText(float value)
{
    // The longest finite float printed with %f takes 47 characters (sign, 39 digits, point, 6
    // decimals), so 64 bytes hold it with its terminator.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return buffer;
}

// A decoration's own events (from its file) are logged as they start and end; the engine's idle
// and mouse events, named "EVENT_...", are not.
bool IsOwnEvent(const std::string& name)
{
    // Compares just the first six characters: "EVENT_NORMAL" gives false, "OpenLid" gives true,
    // and a name shorter than the prefix also counts as the decoration's own.
    return name.compare(0, 6, "EVENT_") != 0;
}
} // namespace

// Calls a global Lua function with a variable set as its single argument and passes on the result
// of CallLuaGlobal.
bool CallLuaFunctionObj(const std::string& functionName, const VariableSet& arguments)
{
    // The lambda below holds this local copy by reference, so it may run only while this call is
    // still in progress.
    const VariableSet copy(arguments);
    return CallLuaGlobal(functionName,
                         [&copy](const luabind::object& function)
                         {
                             // luabind can hand a C++ object to Lua only when its class is
                             // registered in that interpreter, so this check has to come before
                             // the call.
                             RequireBoundClass(function.interpreter(), typeid(VariableSet), "VariableSet");
                             luabind::call_function<void>(function, copy);
                         });
}

// Reads what can trigger the event and where its mask lies on the base texture. A mask that can't
// be found is logged and stays null; the event is kept and can still be started by the idle
// reaction or an arriving fish, but not by a click on its mask.
SpecificEvent::SpecificEvent(const Xml::Node* event)
{
    eName = Xml::NodeStringAttrOr(event, "eName", "");
    playerEvent = Xml::NodeStringAttrOr(event, "playerEvent", "");
    point = IPoint(Xml::NodeIntAttrOr(event, "x", 0), Xml::NodeIntAttrOr(event, "y", 0));
    const std::string maskId = Xml::NodeStringAttrOr(event, "maskId", "");
    if (!maskId.empty())
    {
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        mask = registry.HasTexture(maskId) ? registry.GetTexture(maskId, false) : nullptr;
        if (!mask)
            WriteMessage("Decorations.xml error: mask texture '" + maskId + "' of event " + eName + " wasn't found");
    }
}

// Takes a point in base texture pixels and moves it into the mask's own pixels. With the mask
// placed at (30, 40), the point (35, 42) tests mask pixel (5, 2). Without a mask the answer is
// false.
bool SpecificEvent::MaskTest(const IPoint& p) const
{
    return mask && !mask->IsTransparentAt(p.x - point.x, p.y - point.y);
}

// The element must be read before the size limit is worked out, because GetHeight depends on the
// base texture and on the insets.
Beauty::Beauty(const Xml::Node* element, const std::string& type, const std::string& name,
               const std::string& backgroundName)
    : BaseTankItem(type, name, backgroundName)
{
    // The last argument is a random value from 10 up to 60, so decorations created together get
    // different ones.
    idleReaction.reset(new PeriodicEvent(45.0f, 60.0f, 10.0f + RandomUnit() * 50.0f));
    Read(element);
    GameInfo* info = GameInfo::Current();
    const float c = info ? info->getGlobalFloat("DecorationSizeCoefficient", 0.0f) : 0.0f;
    const float h = GetHeight();
    const float eyeY = info ? info->threeD.GetViewDirection().first.y : 0.0f;
    // Stays zero without a GameInfo or a base texture, and then the limit below is skipped and
    // maxSizeMultiplier keeps its initial value.
    const float divisor = c * 1.4f * h;
    if (divisor > 0.0f)
    {
        // Limits the scale so that coefficient * multiplier * height reaches at most 10 units
        // below the eye. With coefficient 0.5, height 400 and eye height 220 the divisor is 280
        // and the ratio 0.75, so the maximum becomes 1.05, and 0.5 * 1.05 * 400 = 210. A ratio of
        // 1 or more leaves the maximum alone.
        const float ratio = (eyeY - 10.0f) / divisor;
        if (ratio < 1.0f)
            maxSizeMultiplier = 1.4f * ratio;
    }
    if (maxSizeMultiplier <= defaultSizeMultiplier)
        DecorationAssert(false, "Decorations.xml error: defaultSizeMultiplier of decoration " + name + " is too big.",
                         212);
}

Beauty::~Beauty() = default;

// Reads the parts in the order they depend on each other: the texture gives the width, the border
// gives the insets, both give the anchor offset, and the fish points need that offset as well as
// the event names. A failure clears usable and stops reading, which leaves a constructed object
// with only some of its parts filled; a null baseTexture is therefore checked for by the methods
// that use it.
void Beauty::Read(const Xml::Node* element)
{
    const std::string& n = _name;
    const Xml::Node* base = FirstChild(element, "baseTex");
    DecorationAssert(base != nullptr, "Decorations.xml error: 'baseTexture' of decoration " + n + " wasn't found", 60);
    if (!base || !Xml::NodeHasAttr(base, "texId"))
    {
        if (base)
            DecorationAssert(false, "Decorations.xml error: 'baseTexture' of decoration " + n + " wasn't found", 62);
        usable = false;
        return;
    }
    const std::string textureId = Xml::NodeStringAttr(base, "texId");
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    baseTexture = registry.HasTexture(textureId) ? registry.GetTexture(textureId, false) : nullptr;
    if (!baseTexture)
    {
        WriteMessage("Decorations.xml error: base texture '" + textureId + "' of decoration " + n + " wasn't found");
        usable = false;
        return;
    }
    const Xml::Node* states = FirstChild(element, "States");
    DecorationAssert(states != nullptr, "Decorations.xml error: element 'States' of decoration " + n + " wasn't found",
                     70);
    if (!states || !ReadStates(states))
    {
        usable = false;
        return;
    }
    const Xml::Node* events = FirstChild(element, "Events");
    DecorationAssert(events != nullptr, "Decorations.xml error: element 'Events' of decoration " + n + " wasn't found",
                     120);
    if (!events || !ReadEvents(events))
    {
        usable = false;
        return;
    }
    // Every event that runs out returns to EVENT_NORMAL, so a decoration without a combination for
    // it would have nothing to go back to. Indexing the map adds an empty entry when the name is
    // absent.
    if (eventCombinations["EVENT_NORMAL"].empty())
    {
        WriteMessage("Decorations.xml error: event 'EVENT_NORMAL' of decoration " + n + " has no combination");
        usable = false;
        return;
    }
    // The border is optional when reading, and without it the insets keep their initial values.
    // Saving, by contrast, fails when the element is missing.
    if (const Xml::Node* border = FirstChild(element, "border"))
    {
        bool present = false;
        if (!ReadDecorationInt(border, "bottomY", bottomY, present) ||
            !ReadDecorationInt(border, "topY", topY, present) ||
            !ReadDecorationInt(border, "rightX", rightX, present) ||
            !ReadDecorationInt(border, "leftX", leftX, present))
        {
            usable = false;
            return;
        }
    }
    const float width = static_cast<float>(baseTexture->GetBitmapRect().width);
    // Moves texture coordinates so that the origin is the middle of the visible rectangle's bottom
    // edge. For a 200 pixel wide texture with leftX 10, rightX 20 and bottomY 15 the offset is
    // (-95, -15), so texture point (95, 15) becomes (0, 0).
    anchorOffset = math::Vector3(-(width - static_cast<float>(leftX + rightX)) / 2.0f - static_cast<float>(leftX),
                                 -static_cast<float>(bottomY), 0.0f);
    const Xml::Node* points = FirstChild(element, "fPoints");
    DecorationAssert(points != nullptr,
                     "Decorations.xml error: element 'fishPoints' of decoration " + n + " wasn't found", 170);
    if (points && !ReadFishPoints(points))
        usable = false;
}

// Fills the permanent states first, because a State refers to them by element name. Faulty entries
// are reported and skipped one by one, and the result is true in every case.
bool Beauty::ReadStates(const Xml::Node* states)
{
    const std::string& n = _name;
    for (const Xml::Node* per = FirstChild(states, "PerState"); per; per = NextSibling(per, "PerState"))
    {
        const bool hasName = Xml::NodeHasAttr(per, "t");
        DecorationAssert(
            hasName, "Decorations.xml error: element 'PermanentState' of decoration " + n + " has no attribute 'type'",
            78);
        if (!hasName)
            continue;
        BeautyLayerListPtr list(new BeautyLayerList);
        const Xml::Node* item = FirstChild(per, "item");
        DecorationAssert(
            item != nullptr,
            "Decorations.xml error: element 'PermanentState' of decoration " + n + " has no child element 'item'", 82);
        for (; item; item = NextSibling(item, "item"))
        {
            BaseBeautyPtr layer =
                BaseBeauty::Create(item, "Decorations.xml error: element 'PermanentState' of decoration " + n +
                                             " has unknown child 'item' with type ");
            if (layer)
                list->push_back(layer);
        }
        // A later PerState with the same name replaces the earlier one.
        permanentStates[Xml::NodeStringAttr(per, "t")] = list;
    }
    const Xml::Node* state = FirstChild(states, "State");
    DecorationAssert(state != nullptr, "Decorations.xml error: element 'State' of decoration " + n + " wasn't found",
                     95);
    for (; state; state = NextSibling(state, "State"))
    {
        const bool hasName = Xml::NodeHasAttr(state, "t");
        DecorationAssert(hasName, "Decorations.xml error: some 'State' of decoration " + n + " has no attribute 'type'",
                         99);
        if (!hasName)
            continue;
        BeautyLayerListPtr list(new BeautyLayerList);
        const Xml::Node* child = state->first_node();
        // rapidxml can also list text and comments as children, so the search goes on to the first
        // real element before the state is reported as empty.
        while (child && child->type() != rapidxml::node_element)
            child = child->next_sibling();
        DecorationAssert(child != nullptr,
                         "Decorations.xml error: element 'State' of decoration " + n +
                             " has no 'items' and no 'PermanentStates'",
                         104);
        for (; child; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            // Built from pointer and length, since rapidxml names need not be zero-terminated when
            // the document is parsed without terminators.
            const std::string childName(child->name(), child->name_size());
            if (childName == "item")
            {
                BaseBeautyPtr layer =
                    BaseBeauty::Create(child, "Decorations.xml error: some element 'State' of decoration " + n +
                                                  " has unknown child 'item' with type ");
                if (layer)
                    list->push_back(layer);
                continue;
            }
            auto found = permanentStates.find(childName);
            DecorationAssert(found != permanentStates.end(),
                             "Decorations.xml error: some element 'State' of decoration " + n +
                                 " has unknown permanent state " + childName,
                             115);
            // Copies the shared pointers, not the layers. Each state that names a permanent state
            // therefore plays the same layer objects, and an edit made through permanentStates
            // shows in all of them at once.
            if (found != permanentStates.end())
                list->insert(list->end(), found->second->begin(), found->second->end());
        }
        stateLayers[Xml::NodeStringAttr(state, "t")] = list;
    }
    return true;
}

// Collects the combinations of each event and, for events other than the three engine ones, a
// SpecificEvent with its trigger and mask. Events lacking a name or combinations are reported and
// skipped.
bool Beauty::ReadEvents(const Xml::Node* events)
{
    const std::string& n = _name;
    const Xml::Node* event = FirstChild(events, "Event");
    DecorationAssert(event != nullptr, "Decorations.xml error: element 'Event' of decoration " + n + " wasn't found",
                     124);
    for (; event; event = NextSibling(event, "Event"))
    {
        const bool hasName = Xml::NodeHasAttr(event, "eName");
        DecorationAssert(hasName,
                         "Decorations.xml error: element 'Event' of decoration " + n + " has no attribute 'eventName'",
                         128);
        const bool hasCombinations = Xml::NodeHasAttr(event, "eComb");
        DecorationAssert(
            hasCombinations,
            "Decorations.xml error: element 'Event' of decoration " + n + " has no attribute 'eventCombinations'", 131);
        if (!hasName || !hasCombinations)
            continue;
        const std::string name = Xml::NodeStringAttr(event, "eName");
        // Parsing appends, so two Event elements with the same name pool their combinations
        // instead of the second replacing the first.
        ParseEventCombinations(Xml::NodeStringAttr(event, "eComb"), eventCombinations[name]);
        if (name != "EVENT_NORMAL" && name != "EVENT_MOUSE_DOWN" && name != "EVENT_MOUSE_MOVE")
            specificEvents.push_back(SpecificEventPtr(new SpecificEvent(event)));
    }
    return true;
}

// Reads the spots a fish can take at the decoration. A point with an unreadable part is dropped
// and the rest are still read, so the result is true in every case. Events must be read
// beforehand, because event names are checked against them.
bool Beauty::ReadFishPoints(const Xml::Node* points)
{
    const std::string& n = _name;
    const Xml::Node* point = FirstChild(points, "fPoint");
    DecorationAssert(point != nullptr,
                     "Decorations.xml error: element 'fishPoint' of decoration " + n + " wasn't found", 176);
    for (; point; point = NextSibling(point, "fPoint"))
    {
        FishPointDescription description;
        const bool hasLookTo = FirstChild(point, "lookTo") != nullptr;
        DecorationAssert(
            hasLookTo, "Decorations.xml error: element 'fishPoint' of decoration " + n + "has no child 'lookTo'", 181);
        // Only x and y of lookTo are read, so its z comes out as 0.
        if (!hasLookTo || !ReadPoint(point, "lookTo", false, description.lookTo, n))
            continue;
        description.eventName = Xml::NodeStringAttrOr(point, "eName", "");
        // A wrong event name is only reported; the point itself is kept with that name.
        DecorationAssert(description.eventName.empty() || HasSpecificEvent(description.eventName),
                         "Decorations.xml error: element 'fishPoint' of decoration " + n +
                             " has attribute 'eventName' with wrong value " + description.eventName,
                         186);
        if (!ReadPoint(point, "pos", true, description.position, n) ||
            !ReadPoint(point, "gr", true, description.direction, n))
            continue;
        // The file holds positions in texture coordinates, while in memory they are relative to
        // the bottom middle of the visible rectangle. lookTo is not shifted, neither here nor when
        // saving.
        description.position += anchorOffset;
        fishPoints.push_back(description);
    }
    return true;
}

// Splits text such as "a,b(2.5);c(1)" into combinations: states a and b for 2.5 seconds, then
// state c for 1 second. A segment counts only once its opening bracket is reached, so one without
// a duration in brackets adds nothing. Spaces aren't trimmed and become part of the state name.
void Beauty::ParseEventCombinations(const std::string& text, CombinationList& out)
{
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string segment = text.substr(start, end - start);
        start = end + 1;
        Combination combination;
        std::string name;
        for (size_t i = 0; i < segment.size(); ++i)
        {
            const char c = segment[i];
            if (c == ',')
            {
                combination.states.push_back(name);
                name.clear();
            }
            else if (c == '(')
            {
                combination.states.push_back(name);
                // Without a closing bracket the duration text runs to the end of the segment.
                size_t close = segment.find(')', i + 1);
                const std::string duration =
                    segment.substr(i + 1, (close == std::string::npos ? segment.size() : close) - i - 1);
                float seconds = 0.0f;
                // Text that isn't a number, or reads as infinity or NaN, counts as 0 seconds,
                // which makes the combination end at the next Update. An infinite duration would
                // never end, and neither would NaN, since comparing with it is false.
                if (std::sscanf(duration.c_str(), "%f", &seconds) != 1 || !std::isfinite(seconds))
                    seconds = 0.0f;
                combination.duration = seconds;
                out.push_back(combination);
                // Whatever follows the bracket within the segment is ignored.
                break;
            }
            else
            {
                name += c;
            }
        }
    }
}

// Gives null for an unknown event or an index out of range, and callers then treat the decoration
// as having no layers and a duration of 0. The pointer refers into eventCombinations, so it holds
// only while that event's list is unchanged.
const Beauty::Combination* Beauty::CurrentCombination() const
{
    auto found = eventCombinations.find(currentEvent);
    if (found == eventCombinations.end() || combinationIndex < 0 ||
        combinationIndex >= static_cast<int>(found->second.size()))
        return nullptr;
    return &found->second[size_t(combinationIndex)];
}

// Lists the layers state by state in the order of the combination, which is also the order they
// are drawn in. States without an entry are skipped silently. The raw pointers stay owned by
// stateLayers and are meant for immediate use.
std::vector<BaseBeauty*> Beauty::CurrentLayers() const
{
    std::vector<BaseBeauty*> layers;
    const Combination* combination = CurrentCombination();
    if (!combination)
        return layers;
    for (const std::string& state : combination->states)
    {
        auto found = stateLayers.find(state);
        if (found == stateLayers.end())
            continue;
        for (const BaseBeautyPtr& layer : *found->second)
            layers.push_back(layer.get());
    }
    return layers;
}

void Beauty::RestartCurrentCombination()
{
    for (BaseBeauty* layer : CurrentLayers())
        layer->Restart();
}

// Makes the named event current with a randomly chosen combination, or goes to EVENT_NORMAL when
// the event is unknown or has no combinations. The fallback leaves the timer running, so asking
// for a missing event while idle doesn't disturb the idle animation. Layers aren't rewound here;
// callers that want that call RestartCurrentCombination afterwards.
void Beauty::StartEvent(const std::string& name)
{
    auto found = eventCombinations.find(name);
    if (found == eventCombinations.end() || found->second.empty())
    {
        currentEvent = "EVENT_NORMAL";
        // The index may come from an event with more combinations than the idle one.
        const size_t idleCount = eventCombinations["EVENT_NORMAL"].size();
        if (combinationIndex < 0 || size_t(combinationIndex) >= idleCount)
            combinationIndex = 0;
        return;
    }
    eventTimer = 0.0f;
    currentEvent = name;
    // Truncation picks each index with equal weight: with three combinations, 0.7 gives 2.1 and so
    // index 2. An index equal to the count would make CurrentCombination null, and the next Update
    // would choose again.
    combinationIndex = static_cast<int>(RandomUnit() * static_cast<float>(found->second.size()));
    if (IsOwnEvent(name))
        WriteMessage("Tank: the decoration " + _name + " plays its event " + name);
}

void Beauty::Draw()
{
    if (currentEvent == "EVENT_NONE")
        return;
    // Only the left and bottom insets move the origin; the right and top ones change just the
    // size. The same condition guards the pop below, so the matrix stack stays balanced.
    const bool shifted = leftX != 0 || bottomY != 0;
    if (shifted)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(-static_cast<float>(leftX), -static_cast<float>(bottomY), 0.0f));
    }
    for (BaseBeauty* layer : CurrentLayers())
        layer->Draw();
    if (shifted)
        Render::device->PopMatrix();
}

// Advances the event clock and then the layers. EVENT_NORMAL runs through the same expiry, so the
// idle animation also changes to a random combination each time its duration is over.
void Beauty::Update(float dt)
{
    if (currentEvent == "EVENT_NONE")
        return;
    const Combination* combination = CurrentCombination();
    // Copied before the event can change below. With no valid combination the duration is 0, so
    // the event ends at once and the decoration goes back to idle.
    const float duration = combination ? combination->duration : 0.0f;
    eventTimer += dt;
    if (eventTimer >= duration)
    {
        if (IsOwnEvent(currentEvent))
            WriteMessage("Tank: the decoration " + _name + " ends its event " + currentEvent);
        // Time beyond the duration is dropped, not carried over. The newly chosen layers are
        // restarted and then still receive the whole dt in the loop below.
        eventTimer = 0.0f;
        currentEvent = "EVENT_NORMAL";
        const int count = static_cast<int>(eventCombinations["EVENT_NORMAL"].size());
        combinationIndex = static_cast<int>(RandomUnit() * static_cast<float>(count));
        RestartCurrentCombination();
    }
    for (BaseBeauty* layer : CurrentLayers())
        layer->Update(dt);
}

// True means the idle timer fired, even when PlayClickReaction did nothing because another event
// was running.
bool Beauty::UpdateIdleReaction(float dt)
{
    if (idleReaction->Update(dt) > 0)
    {
        PlayClickReaction();
        return true;
    }
    return false;
}

bool Beauty::React()
{
    PlayClickReaction();
    return true;
}

// Plays what a click would, but without a mouse position: the first specific event triggered by
// "MouseDown" wins in file order and its mask isn't tested. Without one, the general
// EVENT_MOUSE_DOWN is used. An event already running isn't interrupted.
void Beauty::PlayClickReaction()
{
    if (currentEvent != "EVENT_NORMAL")
        return;
    for (const SpecificEventPtr& event : specificEvents)
    {
        if (event->playerEvent == "MouseDown")
        {
            StartEvent(event->eName);
            RestartCurrentCombination();
            return;
        }
    }
    StartEvent("EVENT_MOUSE_DOWN");
    RestartCurrentCombination();
}

bool Beauty::HasSpecificEvent(const std::string& name) const
{
    for (const SpecificEventPtr& event : specificEvents)
        if (event->eName == name)
            return true;
    return false;
}

// The point is relative to the visible rectangle, so the insets are added to get texture pixels.
// With leftX 10 and bottomY 15, point (0, 0) tests pixel (10, 15).
bool Beauty::BaseTextureHit(const IPoint& point) const
{
    return baseTexture && !baseTexture->IsTransparentAt(point.x + leftX, point.y + bottomY);
}

bool Beauty::IsMouseOver(const IPoint& point)
{
    return BaseTextureHit(point);
}

// Reacts only while idle, so a hover event plays to its end before another move can start it
// again. Unlike the click paths it doesn't restart the layers, which go on from wherever they
// were.
void Beauty::MouseMove(const IPoint& point)
{
    if (currentEvent != "EVENT_NORMAL")
        return;
    mouseMoveFlag = false;
    if (IsMouseOver(point))
    {
        mouseMoveFlag = true;
        StartEvent("EVENT_MOUSE_MOVE");
    }
}

// The sound and the script call depend only on hitting the base texture, so they happen even while
// an event is playing. A new event starts only from EVENT_NORMAL. The result tells whether the
// click was taken.
bool Beauty::MouseDown(const IPoint& point)
{
    const bool hit = BaseTextureHit(point);
    if (hit)
    {
        GameWidgets::PlaySample(_type == "plant" ? "ClickOnPlant" : "ClickOnBeauty");
        // The script isn't told about a click made with the right button down or while the
        // decoration waits for a fish; the sound plays regardless.
        if (!Core::GetInputSystem().IsRightButtonDown() && !waitingForFish)
        {
            VariableSet arguments;
            arguments.setString("type", _type);
            arguments.setInt("uniqueId", GetUniqueId());
            CallLuaFunctionObj("BeautyMouseDown", arguments);
        }
    }
    // Checked after the script call, so the decision uses the event that is current once the
    // script has run.
    if (currentEvent != "EVENT_NORMAL")
        return hit;
    const IPoint texturePoint(point.x + leftX, point.y + bottomY);
    for (const SpecificEventPtr& event : specificEvents)
    {
        // Masks are tested even when the base texture was missed, so a mask can take clicks over
        // transparent parts of the texture. The first match in file order wins over
        // EVENT_MOUSE_DOWN.
        if (event->MaskTest(texturePoint) && event->playerEvent == "MouseDown")
        {
            StartEvent(event->eName);
            RestartCurrentCombination();
            return true;
        }
    }
    if (!hit)
        return false;
    StartEvent("EVENT_MOUSE_DOWN");
    RestartCurrentCombination();
    return true;
}

// A fish arrival starts its event at once, even in the middle of another one. Messages for a
// different decoration, and names that are not specific events, are ignored here so they don't
// reach the fallback in StartEvent.
void Beauty::AcceptMessage(const Message& message)
{
    if (message.is("FishArrived"))
    {
        const VariableSet& values = message.getVariables();
        if (values.getInt("uniqueId") != GetUniqueId())
            return;
        const std::string name = values.getString("eName");
        for (const SpecificEventPtr& event : specificEvents)
        {
            if (event->eName == name)
            {
                StartEvent(event->eName);
                RestartCurrentCombination();
                return;
            }
        }
        return;
    }
    AcceptEditorMessage(message);
}

// Applies one editor command to the decoration in memory; nothing reaches the file until
// SaveDecorationToFile. The result says whether the command was recognised, so it is true even
// when a bad index or a reached limit left everything unchanged.
bool Beauty::AcceptEditorMessage(const Message& message)
{
    const VariableSet& values = message.getVariables();
    const int width = baseTexture ? baseTexture->GetBitmapRect().width : 0;
    const int height = baseTexture ? baseTexture->GetBitmapRect().height : 0;
    // "Decrease" and "Increase" refer to the visible rectangle, so the inset moves the opposite
    // way. The limit leaves at least two pixels visible: with height 100 and bottomY 10, topY can
    // grow to 88.
    auto border = [&message](int& inset, int limit)
    {
        if (message.getData() == "Decrease")
            inset = std::min(inset + 1, limit);
        else if (message.getData() == "Increase")
            inset = std::max(inset - 1, 0);
    };
    // Fish point indexes come from any sender: one that names no fish point is refused.
    auto fishPoint = [this, &values, &message]() -> FishPointDescription*
    {
        const int index = values.getInt("index");
        if (index < 0 || index >= static_cast<int>(fishPoints.size()))
        {
            WriteMessage(message.getPublisher() + ": decoration " + _name + " has no fish point " +
                         std::to_string(index));
            return nullptr;
        }
        return &fishPoints[size_t(index)];
    };
    if (message.is("UpBorder"))
        border(topY, height - bottomY - 2);
    else if (message.is("DownBorder"))
        border(bottomY, height - topY - 2);
    else if (message.is("LeftBorder"))
        border(leftX, width - rightX - 2);
    else if (message.is("RightBorder"))
        border(rightX, width - leftX - 2);
    else if (message.is("AddFishPoint"))
    {
        // The limit of five applies to adding in the editor; reading from the file doesn't enforce
        // it.
        if (fishPoints.size() < 5)
        {
            FishPointDescription point;
            // Positions are relative to the bottom middle of the visible rectangle, so x = 0 and
            // half the height put the new point at its centre, with z set to 20.
            point.position = math::Vector3(0.0f, GetHeight() / 2.0f, 20.0f);
            point.direction = math::Vector3(0.0f, 0.0f, 1.0f);
            point.lookTo = math::Vector3(0.0f, GetHeight() / 2.0f, 0.0f);
            fishPoints.push_back(point);
        }
    }
    else if (message.is("MoveFishPoint"))
    {
        if (FishPointDescription* point = fishPoint())
            point->position += values.getVector3("posShift");
    }
    else if (message.is("MoveLookTo"))
    {
        if (FishPointDescription* point = fishPoint())
            point->lookTo += values.getVector3("posShift");
    }
    else if (message.is("RemoveFishPoint"))
    {
        // Removes the last point and ignores the index in the message, so the indexes of the
        // others stay valid.
        if (!fishPoints.empty())
            fishPoints.pop_back();
    }
    else if (message.is("RotateFishPoint"))
    {
        if (FishPointDescription* point = fishPoint())
            point->direction = RotatedDirection(point->direction, values.getFPoint("angleShift"));
    }
    else if (message.is("KeyPress"))
        EditSelectedLayer();
    else
        return false;
    return true;
}

// Turns a fish direction by an angle in degrees: about the vertical axis when x is more than half
// a degree either way, otherwise up or down about a horizontal axis. Both parts are added into a
// single angle, so a command is expected to set one of them.
math::Vector3 Beauty::RotatedDirection(const math::Vector3& d, const FPoint& angleShift)
{
    const float angle = (angleShift.x + angleShift.y) * 3.1415927f / 180.0f;
    // The axis is perpendicular to the direction and its horizontal projection. Taking the
    // absolute y keeps the axis from flipping when the direction dips below the horizon, so
    // repeated steps keep turning the same way.
    const math::Vector3 v(d.x, std::fabs(d.y), d.z);
    const math::Vector3 h(d.x, 0.0f, d.z);
    math::Vector3 axis;
    math::Cross(axis, v, h);
    // A level direction equals its own projection and gives a zero axis. Raising it by one yields
    // a usable one: (0, 0, 1) becomes (0, 1, 1), whose cross product with (0, 0, 1) lies along x.
    if (axis.Length() < 0.001f)
        math::Cross(axis, v + math::Vector3(0.0f, 1.0f, 0.0f), h);
    if (std::fabs(angleShift.x) > 0.5f)
        axis = math::Vector3(0.0f, 1.0f, 0.0f);
    math::Matrix4 rotation;
    rotation.RotationAxis(axis, angle);
    math::Vector3 turned = d.TransformNormal(rotation);
    // Brings the length back to 1, so rounding doesn't build up over many small turns.
    turned.Normalize();
    return turned;
}

// The mode decides what the keys in EditSelectedLayer change: position and angle when true, mesh
// size and time scale when false.
void Beauty::SelectLayer(const BaseBeautyPtr& layer, bool moveMode)
{
    selectedLayer = layer;
    layerMoveMode = moveMode;
}

// Applies the held key to the layer that DrawEditorInfo last selected. It works only with the
// devMode setting on, in decoration edit mode and for a layer of type "mesh".
void Beauty::EditSelectedLayer()
{
    GameInfo* info = GameInfo::Current();
    if (!info || !info->getGlobalBool("devMode", false) || !info->decorationEditMode || !selectedLayer ||
        selectedLayer->GetTypeName() != "mesh")
        return;
    // Up, Down, Left, Right, Home, End: the first one held counts.
    const int keys[6] = {0x26, 0x28, 0x25, 0x27, 0x24, 0x23};
    int held = -1;
    for (int i = 0; i < 6 && held < 0; ++i)
        if (Core::GetInputSystem().GetKeyState(keys[i]))
            held = i;
    if (held < 0)
        return;
    GameWidgets::Post(Message("SelectedDecorationChanged"));
    if (layerMoveMode)
    {
        const IPoint steps[4] = {IPoint(0, 1), IPoint(0, -1), IPoint(-1, 0), IPoint(1, 0)};
        if (held < 4)
        {
            const IPoint p = selectedLayer->GetLayerPosition();
            selectedLayer->SetLayerPosition(IPoint(p.x + steps[held].x, p.y + steps[held].y));
            return;
        }
        // In move mode the arrows have returned above, so only Home (+1) and End (-1) are left,
        // and they turn the layer.
        Message turn("AngleShift");
        turn.getVariables().setFloat("shift", held == 4 ? 1.0f : -1.0f);
        selectedLayer->AcceptMessage(turn);
        return;
    }
    if (held < 4)
    {
        Message resize("MeshResizing");
        const char* names[4] = {"meshHeight", "meshHeight", "meshWidth", "meshWidth"};
        const int deltas[4] = {1, -1, -1, 1};
        resize.getVariables().setInt(names[held], deltas[held]);
        selectedLayer->AcceptMessage(resize);
        return;
    }
    // The two factors are reciprocal (1 / 1.1 = 0.9090909), so Home followed by End brings the
    // time scale back, apart from rounding.
    Message speed("TimeScaleMultiplier");
    speed.getVariables().setFloat("multiplier", held == 4 ? 1.1f : 0.9090909f);
    selectedLayer->AcceptMessage(speed);
}

// Lists the plant layers of the permanent states and also makes the selection: the entry under the
// mouse becomes the layer that the keys edit. Selection therefore works only while this is being
// drawn, and it ends when the mouse leaves the list.
void Beauty::DrawEditorInfo()
{
    Render::BindFont("Floraless12_green");
    const int fontHeight = Render::GetCurrentFontHeight();
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    const Color green(0, 255, 0, 255), red(255, 0, 0, 255);
    bool hovered = false;
    int y = 600;
    for (const auto& entry : permanentStates)
    {
        Render::BeginColor(green);
        Render::PrintString(1000, y, entry.first + ":           ", 1.0f, 1, 4);
        Render::EndColor();
        y -= 20;
        for (const BaseBeautyPtr& layer : *entry.second)
        {
            const auto* plant = dynamic_cast<const WaterPlantBeauty*>(layer.get());
            if (!plant)
                continue;
            std::ostringstream a, b;
            a << "(" << plant->GetLayerPosition().x << ", " << plant->GetLayerPosition().y << ", " << plant->GetAngle()
              << ")";
            b << "(" << plant->GetMeshW() << ", " << plant->GetMeshH() << ", " << plant->GetTimeScale() << ")";
            const std::string t1 = a.str(), t2 = b.str(), whole = t1 + t2 + layer->GetTypeName();
            const int w = Render::GetStringWidth(whole), w1 = Render::GetStringWidth(t1),
                      w2 = Render::GetStringWidth(t2);
            // The text ends at x = 1000 and is split into two hover areas. With a total width of
            // 300 and a first part of 120, the position part starts at 700 and the size part at
            // 820.
            const IRect r1(1000 - w, y, w1, fontHeight), r2(1000 - w + w1, y, w2, fontHeight);
            if (r1.Contains(mouse) || r2.Contains(mouse))
            {
                hovered = true;
                // Hovering the first part selects move mode, the second size mode. This comes
                // before the colours are chosen, so the part being edited shows in red within the
                // same frame.
                SelectLayer(layer, r1.Contains(mouse));
                Render::BeginColor(layerMoveMode ? red : green);
                Render::PrintString(1000 - w, y, t1, 1.0f, 0, 4);
                Render::EndColor();
                Render::BeginColor(layerMoveMode ? green : red);
                Render::PrintString(1000 - w + w1, y, t2, 1.0f, 0, 4);
                Render::EndColor();
                Render::PrintString(1000, y, layer->GetTypeName(), 1.0f, 1, 4);
                if (!layerMoveMode)
                    Render::PrintString(1000 - w, y, layer->GetDescription(), 1.0f, 1, 4);
            }
            else
            {
                Render::PrintString(1000, y, whole, 1.0f, 1, 4);
            }
            y -= 20;
        }
    }
    if (!hovered)
        selectedLayer.reset();
}

// Reloads the file, replaces the decoration's elements with one updated copy and writes it out.
// Working on a copy of the existing element preserves what SaveToElement doesn't rewrite, such as
// the events. A failure before SaveFile changes only the document in memory.
bool SaveDecorationToFile(const Beauty& beauty, const std::string& fileName)
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(fileName.c_str()))
    {
        WriteMessage("Decorations.xml error: cannot read " + fileName + " to save decoration " + beauty.GetName());
        return false;
    }
    TiXmlElement* root = document.RootElement();
    TiXmlElement* first = root ? root->FirstChildElement(beauty.GetName().c_str()) : nullptr;
    if (!first)
    {
        WriteMessage("Decorations.xml error: decoration " + beauty.GetName() + " is not in " + fileName);
        return false;
    }
    TiXmlElement copy(*first);
    // Finds the insertion place before anything is removed: the first following node that isn't
    // another element of the same name. The loop below can't delete that node, so the pointer
    // stays valid.
    TiXmlNode* after = first->NextSibling();
    while (after && after->ToElement() && beauty.GetName() == after->Value())
        after = after->NextSibling();
    for (TiXmlElement* e = root->FirstChildElement(beauty.GetName().c_str()); e;)
    {
        // RemoveChild deletes the element, so its successor has to be fetched first.
        TiXmlElement* next = e->NextSiblingElement(beauty.GetName().c_str());
        root->RemoveChild(e);
        e = next;
    }
    if (!beauty.SaveToElement(&copy))
        return false;
    if (after)
        root->InsertBeforeChild(after, copy);
    else
        root->InsertEndChild(copy);
    // Written to a temporary file and renamed over the old one.
    if (!document.SaveFile(fileName))
    {
        WriteError("Decorations.xml error: cannot write " + fileName);
        return false;
    }
    return true;
}

// Goes through the states, so a permanent state that no State uses is not reached, and a layer
// shared by two states gets the call twice. ReleaseResources walks the same lists and so matches
// it call for call.
void Beauty::UploadResources()
{
    for (const auto& entry : stateLayers)
        for (const BaseBeautyPtr& layer : *entry.second)
            layer->UploadResources();
}

void Beauty::ReleaseResources()
{
    for (const auto& entry : stateLayers)
        for (const BaseBeautyPtr& layer : *entry.second)
            layer->ReleaseResources();
}

void Beauty::DrawBaseTexture()
{
    if (currentEvent == "EVENT_NONE" || !baseTexture)
        return;
    // Shifts by the same insets as Draw, so the texture lines up with the animated layers.
    baseTexture->DrawIPoint(IPoint(-leftX, -bottomY));
}

// Tests the rectangle only, not transparency. The far edges are excluded: a 200 pixel wide texture
// with insets 10 and 20 accepts x from 0 to 169.
bool Beauty::IsInBorderRect(const IPoint& point)
{
    const int width = static_cast<int>(GetWidth());
    const int height = static_cast<int>(GetHeight());
    return point.x >= 0 && point.y >= 0 && point.x < width && point.y < height;
}

float Beauty::GetWidth() const
{
    const int width = baseTexture ? baseTexture->GetBitmapRect().width : 0;
    return static_cast<float>(width - leftX - rightX);
}

float Beauty::GetHeight() const
{
    const int height = baseTexture ? baseTexture->GetBitmapRect().height : 0;
    return static_cast<float>(height - topY - bottomY);
}

// Rewrites the permanent states, the insets and the fish points in the given element and leaves
// its other content alone. It returns false when the border or fPoints element is missing, by
// which time earlier parts of the element have already been changed, so callers should pass a
// copy.
bool Beauty::SaveToElement(TiXmlElement* element) const
{
    TiXmlElement* states = element->FirstChildElement("States");
    if (states)
    {
        for (TiXmlElement* per = states->FirstChildElement("PerState"); per;)
        {
            TiXmlElement* next = per->NextSiblingElement("PerState");
            states->RemoveChild(per);
            per = next;
        }
        // Taken after the old PerState elements are gone, so the new ones go in front of
        // everything that remains, in the order of the map.
        TiXmlNode* firstRemaining = states->FirstChild();
        for (const auto& entry : permanentStates)
        {
            TiXmlElement per("PerState");
            Xml::ElemSetStringAttr(&per, "t", entry.first);
            for (const BaseBeautyPtr& layer : *entry.second)
            {
                TiXmlElement item("item");
                layer->Save(&item);
                per.InsertEndChild(item);
            }
            if (firstRemaining)
                states->InsertBeforeChild(firstRemaining, per);
            else
                states->InsertEndChild(per);
        }
    }
    TiXmlElement* border = element->FirstChildElement("border");
    DecorationAssert(border != nullptr, "Decorations.xml error: decoration " + _name + " has no child 'border'", 540);
    if (!border)
        return false;
    Xml::ElemSetIntAttr(border, "bottomY", bottomY);
    Xml::ElemSetIntAttr(border, "topY", topY);
    Xml::ElemSetIntAttr(border, "rightX", rightX);
    Xml::ElemSetIntAttr(border, "leftX", leftX);
    TiXmlElement* points = element->FirstChildElement("fPoints");
    DecorationAssert(points != nullptr, "Decorations.xml error: decoration " + _name + " has no child 'fishPoints'",
                     548);
    if (!points)
        return false;
    for (TiXmlElement* old = points->FirstChildElement("fPoint"); old;)
    {
        TiXmlElement* next = old->NextSiblingElement("fPoint");
        points->RemoveChild(old);
        old = next;
    }
    // The reverse of anchorOffset, computed from the current insets because the editor may have
    // changed them since reading. With a texture width of 200 and insets 10 and 20 it adds 95 to
    // x, and a reload with the saved insets subtracts 95 again.
    const math::Vector3 shift(GetWidth() / 2.0f + static_cast<float>(leftX), static_cast<float>(bottomY), 0.0f);
    for (const FishPointDescription& fishPoint : fishPoints)
    {
        TiXmlElement point("fPoint");
        if (!fishPoint.eventName.empty())
            Xml::ElemSetStringAttr(&point, "eName", fishPoint.eventName);
        const math::Vector3 position = fishPoint.position + shift;
        TiXmlElement pos("pos");
        // Positions are stored as whole numbers, so fractions are lost on saving.
        Xml::ElemSetIntAttr(&pos, "x", math::SaturatedInt(position.x));
        Xml::ElemSetIntAttr(&pos, "y", math::SaturatedInt(position.y));
        Xml::ElemSetIntAttr(&pos, "z", math::SaturatedInt(position.z));
        point.InsertEndChild(pos);
        TiXmlElement gr("gr");
        // Direction components lie between -1 and 1 for a unit vector and would be useless as
        // integers, so they are written as text with six decimals.
        Xml::ElemSetStringAttr(&gr, "x", FloatText(fishPoint.direction.x));
        Xml::ElemSetStringAttr(&gr, "y", FloatText(fishPoint.direction.y));
        Xml::ElemSetStringAttr(&gr, "z", FloatText(fishPoint.direction.z));
        point.InsertEndChild(gr);
        TiXmlElement lookTo("lookTo");
        Xml::ElemSetIntAttr(&lookTo, "x", math::SaturatedInt(fishPoint.lookTo.x));
        Xml::ElemSetIntAttr(&lookTo, "y", math::SaturatedInt(fishPoint.lookTo.y));
        Xml::ElemSetIntAttr(&lookTo, "z", math::SaturatedInt(fishPoint.lookTo.z));
        point.InsertEndChild(lookTo);
        points->InsertEndChild(point);
    }
    return true;
}
