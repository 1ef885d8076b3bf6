/*
 * Queues requested tutorial steps and shows one at a time over the hidden-object screen.
 * AcceptMessage puts a request in the queue; once no item is active, Update counts the request's
 * wait and calls ShowStep, which loads the step's items anew, places them, starts them and adds
 * them to the list that Update and Draw walk. Hiding only starts the fade, and Update drops an
 * item when it reports itself hidden, which frees the way for the next request. The level's clock
 * is paused by showing and resumed by hiding.
 */
#include "ispy/ISpyTutorialWidget.h"

#include "Core/Log.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"

#include <tinyxml.h>

namespace
{
// Looked up on each use and null while the layer is not loaded, in which case ToScreen drops its
// message.
GUI::Widget* ScreenWidget()
{
    Core::GUIManager& manager = Core::GetGUIManager();
    if (!manager.isLayerLoaded("ISpyLayer"))
        return nullptr;
    Layer* layer = manager.getLayer("ISpyLayer");
    return layer ? layer->getWidget("ISpyWidget") : nullptr;
}

void ToScreen(const Message& message)
{
    if (GUI::Widget* widget = ScreenWidget())
        widget->AcceptMessage(message);
}

void ToLayer(const char* name)
{
    Message message(name);
    message.setTargetLayer("ISpyLayer");
    Core::GetScreenImpl().ProcessMessage(message);
}

// Counts the earlier sibling elements of the same name, from 0: the third "Layer" under one parent
// gives 2. Text and comment nodes between them do not count.
int PlaceAmongNamesakes(const TiXmlNode* node)
{
    int place = 0;
    for (const TiXmlNode* sibling = node->PreviousSibling(); sibling; sibling = sibling->PreviousSibling())
        if (sibling->ToElement() && sibling->ValueStr() == node->ValueStr())
            ++place;
    return place;
}

// Without a current game a step counts as seen, so ShowStep shows nothing that could not be
// recorded.
bool Seen(int id)
{
    GameInfo* game = GameInfo::Current();
    return !game || game->IsISpyHelperDisabled(id);
}

void RecordSeen(int id)
{
    if (GameInfo* game = GameInfo::Current())
        game->SetISpyHelperDisabled(id, true);
}
} // namespace

ISpyTutorialWidget::ISpyTutorialWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    if (!element)
        return;
    // The widget's own element goes in first and its ancestors are put in front of it one by one,
    // so the path ends up running from the file down.
    elementPath.emplace_back(element->ValueStr(), PlaceAmongNamesakes(element));
    for (const TiXmlNode* node = element->Parent(); node; node = node->Parent())
    {
        if (node->ToElement())
            elementPath.insert(elementPath.begin(), std::make_pair(node->ValueStr(), PlaceAmongNamesakes(node)));
        else
        {
            // The document: its name is the file the layer was read from.
            elementPath.insert(elementPath.begin(), std::make_pair(node->ValueStr(), 0));
            break;
        }
    }
}

void ISpyTutorialWidget::LoadStep(int id)
{
    // Cleared before the checks, so an early return leaves the step without items. Items still
    // fading out live on through activeItems.
    loadedItems.clear();
    if (elementPath.size() < 2)
        return;
    Xml::TiXmlDocument document;
    if (!document.LoadFromFileSystem(elementPath[0].first.c_str()) || !document.RootElement())
        return;
    const TiXmlElement* element = document.RootElement();
    if (element->ValueStr() != elementPath[1].first)
        return;
    // Entries 0 and 1 are the file and the root, already matched. An entry ("Layer", 2) takes the
    // first "Layer" child and steps on twice.
    for (size_t i = 2; i < elementPath.size() && element; ++i)
    {
        const TiXmlElement* child = element->FirstChildElement(elementPath[i].first.c_str());
        for (int k = 0; k < elementPath[i].second && child; ++k)
            child = child->NextSiblingElement(elementPath[i].first.c_str());
        element = child;
    }
    if (!element)
    {
        WriteError("ISpyTutorialWidget: its element is no longer in " + elementPath[0].first);
        return;
    }
    const std::string prefix = Xml::ElemStringAttrOr(element, "prefixResourceId", "ISpyTutorial");
    for (const TiXmlElement* helper = element->FirstChildElement("Helper"); helper;
         helper = helper->NextSiblingElement("Helper"))
    {
        if (!Xml::ElemHasAttr(helper, "id"))
        {
            WriteError("ISpyTutorialWidget: a \"Helper\" without \"id\" is skipped");
            continue;
        }
        if (Xml::ElemIntAttrOr(helper, "id", -1) != id)
            continue;
        const float delay = Xml::ElemFloatAttrOr(helper, "delay", 0.75f);
        auto add = [&](const char* kind, auto make)
        {
            for (const TiXmlElement* child = helper->FirstChildElement(kind); child;
                 child = child->NextSiblingElement(kind))
            {
                ISpyTutorialItemPtr item = make();
                item->Load(child, prefix, delay);
                loadedItems.emplace(id, item);
            }
        };
        // The multimap keeps items of one id in the order they were added, and ShowStep and Draw
        // follow it: arrows are drawn over popups and effects over both.
        add("Popup", [] { return ISpyTutorialItemPtr(new ISpyTutorialPopup); });
        add("Arrow", [] { return ISpyTutorialItemPtr(new ISpyTutorialArrow); });
        add("Effect", [] { return ISpyTutorialItemPtr(new ISpyTutorialEffect); });
        break;
    }
}

void ISpyTutorialWidget::ShowStep(int id, const std::map<std::string, IPoint>& points)
{
    if (Seen(id))
        return;
    // From here on the step counts as seen, whether or not LoadStep finds items for it.
    RecordSeen(id);
    LoadStep(id);
    currentStep = id;
    WriteMessage("ISpy tutorial: step " + std::to_string(id) + " shown");
    const auto range = loadedItems.equal_range(id);
    for (auto it = range.first; it != range.second; ++it)
    {
        const ISpyTutorialItemPtr& item = it->second;
        // A point is matched to an item by name; an item without one stays where its element put
        // it.
        const auto point = points.find(item->GetName());
        if (point != points.end())
            item->SetPosition(point->second);
    }
    // Needs the final positions from the loop above and must come before anything is shown.
    KeepPopupsClearOfArrows(id);
    for (auto it = range.first; it != range.second; ++it)
    {
        it->second->Show();
        activeItems.push_back(it->second);
    }
    if (id == 1 || id == 12)
        ToScreen(Message("TutItemFocus"));
    if (id == 1 || id == 12 || id == 7 || id == 13 || id == 14 || id == 15)
        ToScreen(Message("GlowTutItem"));
    // HideAll sends the matching "ResumeTimer".
    ToLayer("PauseTimer");
    // For two seconds "Hide" is ignored, so a click just after the step appears does not dismiss
    // it. "HideNow", "Clear" and "Visible" with 0 are not held back.
    hideLock = 2.0f;
}

// The idle hint's popup has a fixed place while its arrow stands beside the item it points at:
// an item under the popup put the arrow over its words. A popup whose words the arrow as drawn
// covers moves, by its lower left corner, to the first of these places where the arrow leaves the
// words whole and the screen holds the frame above the item panel: the same height on the other
// side of the screen, then just above the arrow, then just below it. Where none fits it stays.
// An arrow over the frame's margin only, as the data sets the timer's hint beside its arrow,
// leaves the popup where it is.
void ISpyTutorialWidget::KeepPopupsClearOfArrows(int id)
{
    const auto range = loadedItems.equal_range(id);
    std::vector<const ISpyTutorialArrow*> arrows;
    for (auto it = range.first; it != range.second; ++it)
        if (const auto* arrow = dynamic_cast<const ISpyTutorialArrow*>(it->second.get()))
            arrows.push_back(arrow);
    // With no arrows in the step this is true at once, and the popup is not moved.
    const auto clear = [&arrows](const IRect& words)
    {
        for (const ISpyTutorialArrow* arrow : arrows)
            if (arrow->Covers(words))
                return false;
        return true;
    };
    // The area above the bottom 110 units: y from 110 to 768.
    const IRect screen(0, 110, 1024, 768 - 110);
    const auto onScreen = [&screen](const IRect& place)
    {
        return place.x >= screen.x && place.y >= screen.y && place.x + place.width <= screen.x + screen.width &&
               place.y + place.height <= screen.y + screen.height;
    };
    for (auto it = range.first; it != range.second; ++it)
    {
        auto* popup = dynamic_cast<ISpyTutorialPopup*>(it->second.get());
        if (!popup)
            continue;
        const IRect at = popup->Bounds();
        const IRect words = popup->Words();
        if (clear(words))
            continue;
        // The mirrored place: a frame at x 100 and 300 wide goes to 1024 - 100 - 300 = 624.
        std::vector<IPoint> places = {IPoint(1024 - at.x - at.width, at.y)};
        for (const ISpyTutorialArrow* arrow : arrows)
        {
            const IRect reach = arrow->Reach();
            places.emplace_back(at.x, reach.y + reach.height + 10);
            places.emplace_back(at.x, reach.y - 10 - at.height);
        }
        for (const IPoint& place : places)
        {
            const IRect moved(place, at.width, at.height);
            // The words keep their offset in the frame: 20 right of the old corner means 20 right
            // of the new one.
            const IRect movedWords(place.x + words.x - at.x, place.y + words.y - at.y, words.width, words.height);
            if (clear(movedWords) && onScreen(moved))
            {
                popup->SetPosition(place);
                WriteMessage("ISpy tutorial: step " + std::to_string(id) + "'s popup moved out of its arrow's way to " +
                             std::to_string(place.x) + ", " + std::to_string(place.y));
                break;
            }
        }
    }
}

// The items stay in activeItems until they have faded, while currentStep is reset at once, so "Id"
// already answers -1 when "Active" may still say true.
void ISpyTutorialWidget::HideAll()
{
    for (const ISpyTutorialItemPtr& item : activeItems)
        item->Hide();
    if (currentStep != -1)
        WriteMessage("ISpy tutorial: step " + std::to_string(currentStep) + " hidden");
    currentStep = -1;
    ToLayer("ResumeTimer");
}

void ISpyTutorialWidget::Update(float dt)
{
    for (auto it = activeItems.begin(); it != activeItems.end();)
    {
        // Held while it runs: a hidden item leaves the list.
        ISpyTutorialItemPtr item = *it;
        item->Update(dt);
        if (item->IsHidden())
            it = activeItems.erase(it);
        else
            ++it;
    }
    if (activeItems.empty() && !requests.empty())
    {
        waited += dt;
        // The wait counts only while nothing is on screen. The comparison is strict, so a wait of
        // 0 passes on the first frame with a positive dt.
        if (requests.front().wait < waited)
        {
            // Copied because the erase destroys the queued request before ShowStep uses its
            // points.
            const StepRequest request = requests.front();
            requests.erase(requests.begin());
            ShowStep(request.id, request.points);
            waited = 0.0f;
        }
    }
    if (hideLock > 0.0f)
        hideLock -= dt;
}

void ISpyTutorialWidget::Draw()
{
    for (const ISpyTutorialItemPtr& item : activeItems)
        item->Draw();
}

void ISpyTutorialWidget::AcceptMessage(const Message& message)
{
    if (!message.is("ISpyTutorial"))
        return;
    const std::string& data = message.getData();
    if (data == "Helper")
    {
        StepRequest request;
        request.id = message.getIntegerParam();
        const int id = request.id;
        const bool placed = id == 1 || id == 12 || id == 7 || id == 13 || id == 14 || id == 15;
        if (placed)
        {
            const VariableSet& variables = message.getVariables();
            for (const char* point : {"popup", "arrow"})
            {
                // A request without its points keeps the items where the layer file puts them.
                if (variables.findName(point))
                    request.points[point] = variables.getPoint(point);
                else
                    WriteError("ISpyTutorialWidget: step " + std::to_string(id) + " came without the point " + point);
            }
        }
        // Steps 1, 12 and 4 come at once, 7, 13, 14 and 15 after a second, the others after 0.01
        // seconds.
        request.wait = (id == 1 || id == 12 || id == 4) ? 0.0f : (placed ? 1.0f : 0.01f);
        requests.push_back(request);
    }
    else if (data == "Hide")
    {
        if (!(hideLock > 0.0f))
            HideAll();
    }
    else if (data == "HideNow")
        HideAll();
    else if (data == "Visible")
    {
        if (message.getIntegerParam() == 0)
            HideAll();
    }
    else if (data == "Clear")
    {
        // The other ways of hiding leave the queue alone, so a waiting step would still follow.
        requests.clear();
        HideAll();
    }
    else if (data == "CheckShell")
    {
        if (currentStep == 7 || currentStep == 13)
        {
            ToScreen(Message("ISpyField", std::string("TakeShell")));
            HideAll();
        }
    }
}

Message ISpyTutorialWidget::QueryState(const Message& query)
{
    if (query.is("Active"))
        return Message("Active", std::string(activeItems.empty() ? "false" : "true"));
    if (query.is("Id"))
    {
        Message answer("Id");
        answer.getVariables().setInt("Id", activeItems.empty() ? -1 : currentStep);
        return answer;
    }
    return query;
}
