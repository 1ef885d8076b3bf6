#pragma once

#include "Core/Color.h"
#include "Core/IPoint.h"
#include "Core/math/Vector3.h"
#include "gui/MessageFunc.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Message;
class TiXmlElement;

namespace GUI
{
class LayerTexture;
class Widget;
} // namespace GUI

// One screen or popup: the widgets of a layer file's "Layer" element, its resource groups, its
// handler and its drawing transform. Owned by Core::GUIManager (shared); the screen points to it.
// Main thread; an uploader thread runs Init under the screen lock.
class Layer
{
  public:
    enum Flags
    {
        ENABLE_ALL = 0,
        DISABLE_DRAW = 1,
        DISABLE_UPDATE = 2,
        DISABLE_INPUT = 4
    };

    Layer();
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Reads the attributes and children of a "Layer" element.
    void Load(const TiXmlElement* element);

    GUI::Widget* getWidget(const std::string& widgetName) const;
    GUI::Widget* GetFirstWidget() const;
    bool IsWidgetExists(const std::string& widgetName) const;
    void UpdateRotateCenter(const std::string& widgetName);
    int AcceptMessage(const Message& message);
    void BroadcastMessage(const Message& message);
    void SetAllowDeinit(bool value) { allowDeinit = value; }
    bool IsAllowDeinit() const { return allowDeinit; }
    int GetFlags() const { return flags; }
    void SetFlags(int value) { flags = value; }

    void UploadGroups();
    void ReleaseGroups();
    // Groups uploaded (the frame timer paused around it when asked), then "LayerInit" to every
    // widget and "Init" to the handler.
    void Init(bool pauseFrameTimer = true);
    void Deinit();
    void Update(float dt);
    void Draw(float extraScale = 1.0f, float extraAngle = 0.0f);
    // Drawn as it stands (in place, unscaled, unturned, opaque), one of its top widgets covers
    // the whole screen.
    bool IsCoveringScreen() const;
    // Drawn as it stands (in place, unscaled, unturned, opaque, without a background picture),
    // the first draw of its first widget shown covers the whole window opaquely.
    bool IsFirstDrawCoveringWindow() const;
    // The frame passes the layer by under a covering one: each widget it would have drawn is told.
    void DrawCovered();

    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseDoubleClick(const IPoint& point);
    void MouseWheel(int step);
    void KeyPress(int key);

    // A screen point in the layer's own space: the rotation about centerRotation undone, the
    // position taken off; the scale is not undone.
    IPoint ToLayerSpace(const IPoint& point) const;

    const std::string& getName() const { return name; }
    bool IsInputTransparent() const { return inputTransparent; }
    bool IsAlternative() const { return alternative; }
    const std::vector<std::string>& GetGroups() const { return groups; }
    const std::vector<GUI::Widget*>& GetWidgets() const { return widgets; }
    const MessageFuncPtr& GetHandler() const { return handler; }
    // Installs a handler made by code; it records this layer as its owner.
    void SetHandler(const MessageFuncPtr& value);
    // Takes a top-level widget (tests and game code that build layers by hand).
    void AddWidget(GUI::Widget* widget);

    math::Vector3 position;
    math::Vector3 centerRotation;
    float angleZ = 0.0f;
    float scale = 1.0f;
    Color color;
    bool allowDeinit = true;
    bool inputDisabled = false;
    std::string name;

  private:
    void ReadControls(const TiXmlElement* controls, GUI::Widget* parentWidget);
    bool IsInputOff() const { return (flags & DISABLE_INPUT) != 0 || inputDisabled; }

    GUI::LayerTexture* background = nullptr;
    std::map<std::string, GUI::Widget*> widgetsByName;
    std::vector<GUI::Widget*> widgets;
    std::vector<std::string> groups;
    bool inputTransparent = false;
    int flags = ENABLE_ALL;
    MessageFuncPtr handler;
    bool alternative = false;
};

typedef boost::shared_ptr<Layer> LayerPtr;

namespace Core
{
// Every loaded layer by name (script global "GUI"). Tables change only while files are read
// and at shutdown, on the main thread; lookups take no lock.
class GUIManager
{
  public:
    void LoadLayers(const std::string& fileName);
    // Logs "Layer <name> not found!" and gives null when absent.
    Layer* getLayer(const std::string& layerName) const;
    Layer* getLayerAlt(const std::string& layerName, bool useAlternative) const;
    bool isLayerLoaded(const std::string& layerName) const;
    void ClearLayers();
    LayerPtr GetLayerPtr(const std::string& layerName) const;

    // Called after each "Layer" element read (the application's load-screen tick).
    void SetLoadScreenTick(std::function<void()> tick) { _loadScreenTick = std::move(tick); }

  private:
    std::map<std::string, LayerPtr> layers;
    std::map<std::string, LayerPtr> alternativeLayers;
    std::function<void()> _loadScreenTick;
};

GUIManager& GetGUIManager();
} // namespace Core

namespace Xml
{
bool ElemTryBoolAttr(const TiXmlElement* element, const std::string& attribute, bool& out);
bool ElemTryFloatAttr(const TiXmlElement* element, const std::string& attribute, float& out);
} // namespace Xml
