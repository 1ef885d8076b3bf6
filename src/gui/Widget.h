#pragma once

#include "Core/Color.h"
#include "Core/FRect.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/Message.h"
#include "resources/TText.h"

#include <memory>
#include <string>
#include <vector>

class EffectBase;
class EffectHolder;
class TiXmlElement;

namespace GUI
{
class LayerTexture;

// The engine's widget base: a tree node with position (in parent coordinates, y up), size,
// hit rectangle, tint, input mask, effect holder and owned children. Owned by its parent or, at
// top level, by its layer. Main thread (an uploader thread delivers init messages under the
// screen lock).
class Widget
{
  public:
    explicit Widget(const std::string& name);
    Widget(const std::string& name, const TiXmlElement* element);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Point in parent coordinates.
    virtual bool HitTest(const IPoint& point);
    // True when the press was taken.
    virtual bool MouseDown(const IPoint& point);
    virtual void MouseDoubleClick(const IPoint& point);
    virtual void MouseUp(const IPoint& point);
    virtual void MouseMove(const IPoint& point);
    // One wheel step, +1 or -1.
    virtual void MouseWheel(int step);
    // In the parent's coordinate space.
    virtual void Draw();
    // Whether the widget, drawn as it is now, paints every pixel of the screen opaque: the layers
    // under its own then do not show, and the screen leaves them undrawn.
    virtual bool IsCoveringScreen() const;
    // Whether the widget's first draw this frame, drawn as it is now (in place, unscaled,
    // unturned), covers the whole window opaquely in every channel before anything else of it
    // shows: what lies under it is then overwritten whole. The device checks the draw.
    virtual bool IsFirstDrawCoveringWindow() const;
    // Called instead of Draw in a frame its layer lies under a covering one: whatever the widget's
    // drawing keeps up to date for its updates (an order sorted for drawing) is kept here.
    virtual void DrawCovered();
    // DrawCovered down the tree as DrawTree would draw it: the visible widgets only.
    void DrawCoveredTree();
    virtual void Reserved();
    virtual void Update(float dt);
    virtual void AcceptMessage(const Message& message);
    // A query the widget does not know gets an empty message.
    virtual Message QueryState(const Message& query);
    virtual void DrawTree();
    virtual void UpdateTree(float dt);
    virtual bool MouseDownTree(const IPoint& point);
    virtual void MouseDoubleClickTree(const IPoint& point);
    virtual void MouseUpTree(const IPoint& point);
    virtual void MouseMoveTree(const IPoint& point);
    virtual void MouseWheelTree(int step);

    void ReadBaseAttributes(const TiXmlElement* element);
    // Takes ownership.
    void AddChild(Widget* child);
    void SetInputMask(LayerTexture* texture) { inputMask = texture; }
    // The caption becomes a copy of the registry's text of the id (a leading '#' dropped); an id
    // that is not loaded gives the empty text.
    void SetTextById(const std::string& id);
    TText& getText() { return text; }
    const TText& getText() const { return text; }

    EffectBase* AddEffect(const std::string& effectName);
    EffectHolder& GetEffects() { return *effects; }

    const std::string& getName() const { return name; }
    const IPoint& getPosition() const { return position; }
    const IRect& getClientRect() const { return clientRect; }
    const IPoint& getInitPosition() const { return initPosition; }
    void setInitPosition(const IPoint& point) { initPosition = point; }
    void setColor(const Color& c) { color = c; }
    const Color& getColor() const { return color; }
    void setUpdate(bool value) { updateFlag = value; }
    void setVisible(bool value) { visible = value; }
    bool isVisible() const { return visible; }
    void setStatic(bool value) { isStatic = value; }
    bool getStatic() const { return isStatic; }
    void setPosition(const IPoint& point);
    void setClientRect(const IRect& rect);
    void ResetPosition();
    // Stores the current position as the one ResetPosition restores.
    void setInitPosition() { initPosition = position; }
    // Moves the drawing only; clientRect stays.
    void SetCenterPosition(const IPoint& point);
    IPoint GetCenterPosition() const;
    // The origin of the parent space in layer coordinates.
    IPoint getParentPosition() const;
    // Direct children only.
    Widget* getChild(const std::string& childName) const;

    Widget* GetParent() const { return parent; }
    const std::vector<Widget*>& GetChildren() const { return children; }
    bool IsPressed() const { return pressed; }
    bool IsHovered() const { return hovered; }
    bool IsFrozen() const { return freeze; }

    const std::string& GetParentName() const { return parentName; }
    void SetParentName(const std::string& value) { parentName = value; }
    const std::string& GetLayerName() const { return layerName; }
    void SetLayerName(const std::string& value) { layerName = value; }

  protected:
    // Moves the widget with the mouse, keeping at least half of it inside a screen-sized area.
    void Drag(const IPoint& point);

    std::vector<Widget*> children;
    Widget* parent = nullptr;
    bool freeze = false;
    bool isStatic = false;
    bool visible = true;
    bool mouseActive = true;
    bool pressed = false;
    bool hovered = false;
    bool updateFlag = false;
    IPoint pressPoint;
    IPoint positionAtPress;
    TText text; // the caption; a copy of a text with variables is a live text of its own
    Color color;
    LayerTexture* inputMask = nullptr;
    int hitInset = 0;
    std::string name;
    std::string parentName;
    std::string layerName;
    int width = 0;
    int height = 0;
    IPoint position;
    IRect clientRect;
    IPoint initPosition;
    std::unique_ptr<EffectHolder> effects;
};

// Whether an area of the 2D pass (points of the game area, as wide and high as the device's
// screen) spans the whole screen. False on a screen of another shape than the game area: its
// margins are drawn by others.
bool SpansScreen(const FRect& area);
} // namespace GUI

// The live texts of the resource registry, in list order: each takes the changed value
// (TText::SetVariable); without a name and value each is invalidated instead. Main thread.
void NotifyVariableListeners(const std::string& name, const std::string& value);
void NotifyVariableListeners();
// Every live text drops its cached values and is laid out again before its next use.
void InvalidateLiveTexts();
// Makes IGameInfo::SetVariable tell the live texts; the program calls it once at start-up.
void InstallVariableListener();
