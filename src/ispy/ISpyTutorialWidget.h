#pragma once

#include "Core/IPoint.h"
#include "Core/Message.h"
#include "gui/Widget.h"
#include "ispy/ISpyTutorialItems.h"

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The one widget that shows the hidden-object tutorial's steps ("ISpyTutorialWidget" of
// "ISpyLayer"). Requests arrive as messages "ISpyTutorial"/"Helper", wait in a queue and are
// shown one at a time once nothing is on screen; a shown step is recorded in the player's
// profile and is never shown again. The steps are the "Helper" children of the widget's own
// element, read anew from the layer file for every step shown. Main thread.
class ISpyTutorialWidget : public GUI::Widget
{
  public:
    struct StepRequest
    {
        int id = 0;
        std::map<std::string, IPoint> points;
        float wait = 0.0f;
    };

    ISpyTutorialWidget(const std::string& name, const TiXmlElement* element);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& query) override;

    void LoadStep(int id);
    void ShowStep(int id, const std::map<std::string, IPoint>& points);
    void HideAll();
    // Moves a popup of the step out of the way of the step's arrows (see the definition).
    void KeepPopupsClearOfArrows(int id);

    int currentStep = -1;
    std::list<ISpyTutorialItemPtr> activeItems;
    std::multimap<int, ISpyTutorialItemPtr> loadedItems;
    // The layer file's name, then each element from the root down to the widget's own, with its
    // place among the siblings of that name (a layer file holds many "Layer" elements).
    std::vector<std::pair<std::string, int>> elementPath;
    std::vector<StepRequest> requests;
    float waited = 0.0f;
    float hideLock = 0.0f;
};
