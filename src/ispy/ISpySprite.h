#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/Xml.h"
#include "Core/math/SplinePath.h"
#include "effects/DisplayObject2D.h"
#include "effects/Sprite2D.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Message;
class EffectBase;
namespace Render
{
class Texture;
}

class ISpySprite;
class ISpyItem;
typedef boost::shared_ptr<ISpySprite> ISpySpritePtr;
typedef boost::shared_ptr<ISpyItem> ISpyItemPtr;
typedef std::vector<ISpySpritePtr> ISpySpriteList;
typedef std::vector<ISpyItemPtr> ISpyItemList;

// One object of a hidden-object scene, built from a "Sprite" element of the level file: a thin
// wrapper of its 2D display object with the level's identity of the object (id, type, group),
// its names in both text languages and, in developer mode, a copy of its element for the editor.
// Created only through shared pointers. Main thread.
//
// Operation names: HasChildren/GetChildren are the shadows, HasLinked/GetLinked the overlays,
// AcceptMessage the shell-target message.
class ISpySprite
{
  public:
    // The scene's language index: 1 for English (or no language), else 0.
    ISpySprite(const DisplayObject2DPtr& displayObject, const rapidxml::xml_node<char>* xmlNode, int languageIndex);

    virtual bool HasChildren() const { return false; }
    virtual bool HasLinked() const { return false; }
    virtual void StorePosition();
    virtual void Draw(bool foundPass);
    virtual void DrawEditPoint();
    virtual void Update(float dt);
    virtual bool MouseDown(const IPoint& point);
    virtual bool MouseUp(const IPoint& point);
    virtual void MouseMove(const IPoint& point);
    virtual bool GetHoverState(const IPoint& point);
    virtual void AcceptMessage(const Message& message);
    virtual ISpySpriteList* GetChildren() { return nullptr; }
    virtual ISpySpriteList* GetLinked() { return nullptr; }

    std::vector<std::string>& GetNames(int language) { return names[language == 0 ? 0 : 1]; }
    int GetNameCount() const;
    // language < 0: the object's own language. Falls back to the other language, then "".
    std::string GetLocalName(int language) const;
    // Never the first name; "" with fewer than two names.
    std::string GetRandomAltName() const;
    void StoreNames();
    TiXmlElement& MakeSaveElement();
    // The display object's press test; a hit on a waiting item (keepState false) stops its
    // hover effect and highlight.
    bool HitTest(const IPoint& point, bool keepState);
    void SetEditPoint(const IPoint& mouse);
    void AttachToPivot(ISpySprite& parent);
    void SetDistortion(const GridMeshPtr& grid);

    // ---- scene play (implemented with the scene's play code) ----
    FPoint GetPosition() const;
    void MoveBy(float dx, float dy);
    void SetPictureShown(bool shown);
    void SetDisplayVisible(bool shown) { visible = shown; }
    FPoint GetTopLeft() const;
    // ---- end of scene play ----

    TiXmlElement element{"Sprite"};
    std::string name;
    std::string type;
    std::string id;
    bool toRemove = false;
    DisplayObject2DPtr displayObject;
    float width = 0.0f;
    float height = 0.0f;
    int languageIndex = 1;
    bool hasGroup = false;
    std::string group;
    bool mouseEnabled = true;
    bool hasChildren = false;
    bool hasLinked = false;
    bool visible = true;
    Render::Texture* editPointTexture = nullptr;
    FPoint pivotOffset;
    bool hasPivot = false;
    bool pivotAttached = false;
    Sprite2DPtr pivotDummy;
    DisplayObject2DPtr pivotContent;
    bool isFishAnchor = false;
    std::vector<std::string> names[2];

    virtual ~ISpySprite() = default;
};

// An object the player has to find: the found-state machine with its flight (3 in the scene,
// 0 found, 1 found and held, 2 flying to the shell panel, 4 gone), its money, hover effect and
// highlight, and its shadows (children) and overlays (linked objects).
class ISpyItem : public ISpySprite
{
  public:
    ISpyItem(const DisplayObject2DPtr& container, const rapidxml::xml_node<char>* xmlNode, int languageIndex);
    ~ISpyItem() override;

    bool HasChildren() const override { return hasChildren; }
    bool HasLinked() const override { return hasLinked; }
    void StorePosition() override;
    void Draw(bool foundPass) override;
    void Update(float dt) override;
    void MouseMove(const IPoint& point) override;
    bool GetHoverState(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    ISpySpriteList* GetChildren() override { return &children; }
    ISpySpriteList* GetLinked() override { return &linked; }

    void AddChild(const ISpySpritePtr& sprite);
    void AddLinked(const ISpySpritePtr& sprite);
    void ClearLinked();
    void SetHoverEffect(const std::string& effectName, bool hideItem, bool hideLinked);
    void StartHoverEffect();
    void ReadPointsInTex(const rapidxml::xml_node<char>* node);
    std::vector<IPoint> GetPointsInTex() const { return pointsInTexture; }
    void ReleaseAll();

    ISpySpriteList children;
    ISpySpriteList linked;
    EffectHolder effects;
    EffectBase* trailEffect = nullptr;
    EffectBase* sparkleEffect = nullptr;
    int state = 3;
    float progress = 0.0f;
    float riseSpeed = 0.0f;
    float shakeTime = 0.0f;
    float glowTime = 0.0f;
    int money = 10;
    SplinePath<FPoint> flightPath;
    FPoint shellTarget;
    bool rotateChildren = true;
    EffectHolder hoverEffects;
    EffectBase* hoverEffect = nullptr;
    std::string hoverEffectName;
    bool hoverActive = false;
    bool hoverEnabled = false;
    bool hideWhileHover = true;
    bool hideLinkedWhileHover = true;
    bool highlighted = false;
    float highlightTime = 0.0f;
    std::vector<IPoint> pointsInTexture;

  private:
    void FinishEndedHover();
    void DrawBody();
    void DrawGlow(float time);
    void UpdateFlight(float dt);

    bool swingShown = false;
};

class SpriteLoader;
class TiXmlElement;

// Reads a scene object's sprite tree and arranges the nodes its motion needs, named by the "type"
// of its "attributes" child: a swinging pivot ("SwingParent" holding the turning "SwingDummy"),
// a holder of light rays, an additive copy for caustics; the engine's effect reader then puts the
// effects on the right node. One sprite loader serves a whole reading pass. Main thread.
class ISpyEffectLoader
{
  public:
    ISpyEffectLoader();
    // Trees read with the atlas constructors of the scene's atlas.
    DisplayObject2DPtr LoadSprite(TiXmlElement* element, const std::string& scene);
    DisplayObject2DPtr LoadSpriteNoScene(TiXmlElement* element);
    // The arrangement with the given loader; scene null reads plain trees. Null when the element
    // has no picture to read. The element's "attributes" ends as it began, but for the attribute
    // order of a caustics type.
    static DisplayObject2DPtr Arrange(SpriteLoader& loader, TiXmlElement* element, const std::string* scene);

    boost::shared_ptr<SpriteLoader> loader;
};
