#pragma once

#include "Core/IPoint.h"
#include "Core/VariableSet.h"
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "game/data/GameHelpers.h"
#include "game/tank/BaseTankItem.h"
#include "game/tank/BeautyLayers.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace Render
{
class Texture;
}

// Calls a global script function with one VariableSet under the Lua lock; a script error is
// logged as "LUA: Error in call <name>: <text>" and the caller goes on.
bool CallLuaFunctionObj(const std::string& functionName, const VariableSet& arguments);

// A decoration-specific event of the decorations file: started by a click on its mask or by a
// fish arriving at a fish point.
class SpecificEvent
{
  public:
    explicit SpecificEvent(const Xml::Node* event);
    // Whether the mask is opaque at a point of the base texture.
    bool MaskTest(const IPoint& point) const;

    Render::Texture* mask = nullptr;
    IPoint point;
    std::string playerEvent;
    std::string eName;
};
typedef boost::shared_ptr<SpecificEvent> SpecificEventPtr;

// A decoration or plant in the tank: its layers grouped into states, played as combinations of
// states driven by events (idle, mouse over, click, fish arrival), its clickable base picture with
// border insets and its fish points. Drawn in its own space, whose origin is the base texture
// pixel (leftX, bottomY). The mover places it in the tank and supplies the rest.
class Beauty : public BaseTankItem
{
  public:
    struct Combination
    {
        std::vector<std::string> states;
        float duration = 0.0f;
    };
    typedef std::vector<Combination> CombinationList;

    struct FishPointDescription
    {
        math::Vector3 position;
        math::Vector3 direction;
        float pathValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        math::Vector3 lookTo;
        std::string eventName;

        const math::Vector3& GetPos() const { return position; }
        const math::Vector3& GetDirection() const { return direction; }
        const math::Vector3& GetLookTo() const { return lookTo; }
        const std::string& GetEventName() const { return eventName; }
    };

    Beauty(const Xml::Node* element, const std::string& type, const std::string& name,
           const std::string& backgroundName);
    ~Beauty() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    bool IsMouseOver(const IPoint& point) override;
    void UploadResources() override;
    void ReleaseResources() override;
    bool UpdateIdleReaction(float dt) override;
    bool React() override;
    bool IsDecoration() override { return true; }
    virtual void DrawBaseTexture();
    virtual bool IsInBorderRect(const IPoint& point);

    void StartEvent(const std::string& name);
    void PlayClickReaction();
    bool HasSpecificEvent(const std::string& name) const;
    int GetFishPointDescriptionsSize() const { return static_cast<int>(fishPoints.size()); }
    const FishPointDescription& GetFishPoint(int index) const { return fishPoints[size_t(index)]; }
    float GetWidth() const;
    float GetHeight() const;
    // Writes the permanent states, the border and the fish points into an editable copy of the
    // decoration's element; false (logged) when it has no "border" or "fPoints".
    bool SaveToElement(TiXmlElement* element) const;

    // False when the element does not describe a decoration that can be shown (logged): no base
    // texture, or a required element missing. Such a decoration is not put into a tank.
    bool IsUsable() const { return usable; }

    static void ParseEventCombinations(const std::string& text, CombinationList& out);
    // The direction turned by the editor: by angleShift.x degrees about the vertical, else by
    // angleShift.y degrees about the horizontal axis across it.
    static math::Vector3 RotatedDirection(const math::Vector3& direction, const FPoint& angleShift);
    // The mesh layer the developer list picked, edited by position and angle or by its mesh.
    void SelectLayer(const BaseBeautyPtr& layer, bool moveMode);
    const BaseBeautyPtr& GetSelectedLayer() const { return selectedLayer; }
    // The developer list of the permanent states' mesh layers; the line under the mouse selects
    // its layer (left part: position and angle, right part: mesh), none under it clears it.
    void DrawEditorInfo();

    // What the tests and the editor read.
    const std::string& GetCurrentEvent() const { return currentEvent; }
    int GetCombinationIndex() const { return combinationIndex; }
    float GetEventTimer() const { return eventTimer; }
    const std::map<std::string, CombinationList>& GetEventCombinations() const { return eventCombinations; }
    const std::map<std::string, BeautyLayerListPtr>& GetStateLayers() const { return stateLayers; }
    const std::map<std::string, BeautyLayerListPtr>& GetPermanentStates() const { return permanentStates; }
    const std::vector<SpecificEventPtr>& GetSpecificEvents() const { return specificEvents; }
    float GetMinSizeMultiplier() const { return minSizeMultiplier; }
    float GetDefaultSizeMultiplier() const { return defaultSizeMultiplier; }
    float GetMaxSizeMultiplier() const { return maxSizeMultiplier; }
    void SetWaitingForFish(bool flag) { waitingForFish = flag; }
    bool IsWaitingForFish() const { return waitingForFish; }
    Render::Texture* GetBaseTexture() const { return baseTexture; }
    int GetBottomY() const { return bottomY; }
    int GetTopY() const { return topY; }
    int GetLeftX() const { return leftX; }
    int GetRightX() const { return rightX; }

  protected:
    // The layers of the playing combination, in draw order; empty when the index names none.
    std::vector<BaseBeauty*> CurrentLayers() const;
    const Combination* CurrentCombination() const;
    void RestartCurrentCombination();
    bool BaseTextureHit(const IPoint& point) const;

    int bottomY = 0, topY = 0, rightX = 0, leftX = 0;
    std::vector<FishPointDescription> fishPoints;
    float minSizeMultiplier = 0.7f;
    float defaultSizeMultiplier = 1.1f;
    float maxSizeMultiplier = 1.4f;
    bool waitingForFish = false;
    math::Vector3 anchorOffset;
    Render::Texture* baseTexture = nullptr;
    std::map<std::string, CombinationList> eventCombinations;
    std::vector<SpecificEventPtr> specificEvents;
    std::map<std::string, BeautyLayerListPtr> stateLayers;
    std::map<std::string, BeautyLayerListPtr> permanentStates;
    std::string currentEvent = "EVENT_NORMAL";
    int combinationIndex = 0;
    float eventTimer = 1000.0f;
    bool mouseMoveFlag = false;
    BaseBeautyPtr selectedLayer;
    bool layerMoveMode = false;
    PeriodicEventPtr idleReaction;
    bool usable = true;

  private:
    bool AcceptEditorMessage(const Message& message);
    void EditSelectedLayer();
    void Read(const Xml::Node* element);
    bool ReadStates(const Xml::Node* states);
    bool ReadEvents(const Xml::Node* events);
    bool ReadFishPoints(const Xml::Node* points);
};

typedef boost::shared_ptr<Beauty> BeautyPtr;

// The developer save of one decoration: rewrites its element of the decorations file in place of
// the first element of its name (every other of that name is dropped), through a temporary file.
bool SaveDecorationToFile(const Beauty& beauty, const std::string& fileName);
