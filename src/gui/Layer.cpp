/*
 * Builds layers from XML, keeps them by name, and passes them frames, input and messages.
 * LoadLayers runs a file's include scripts, then has Layer::Load create the widgets and handler,
 * and stores the layer in one of two tables. A layer keeps its widgets in one flat list, nested
 * ones too: drawing, updating and mouse input start at the parentless ones and leave the descent
 * to the widgets' tree calls, while messages go straight to the whole list. Init uploads resource
 * groups before it sends messages, and Deinit releases them after.
 */
#include "gui/Layer.h"

#include "Core/FPoint.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/StringUtils.h"
#include "Core/Timer.h"
#include "Core/Xml.h"
#include "gui/Services.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "render/RenderDeviceInterface.h"

#include <boost/make_shared.hpp>

#include <cstdio>

namespace
{
std::string ElementText(const TiXmlElement* element)
{
    const char* text = element->GetText();
    // GetText gives null for an element without text, and a std::string must not be built from
    // null.
    return text ? text : std::string();
}

// Pauses the frame timer for the scope, so that loading does not count as frame time.
class FrameTimerPause
{
  public:
    // The timer stays null when no pause is wanted or no frame timer exists, and both ends of the
    // scope then do nothing.
    explicit FrameTimerPause(bool isWanted) : _timer(isWanted ? GUI::GetFrameTimer() : nullptr)
    {
        if (_timer)
        {
            _timer->Pause();
        }
    }
    ~FrameTimerPause()
    {
        if (_timer)
        {
            _timer->Resume();
        }
    }
    // A copy would resume the timer a second time from its own destructor.
    FrameTimerPause(const FrameTimerPause&) = delete;
    FrameTimerPause& operator=(const FrameTimerPause&) = delete;

  private:
    Core::Timer* _timer;
};
} // namespace

// The centre is halved in whole numbers, so a width of 1025 gives 512.
Layer::Layer()
    : centerRotation(static_cast<float>(GUI::ScreenWidth() / 2), static_cast<float>(GUI::ScreenHeight() / 2), 0.0f)
{
}

Layer::~Layer()
{
    // Top-level widgets first collected: deleting one deletes its children.
    std::vector<GUI::Widget*> topLevel;
    for (GUI::Widget* widget : widgets)
    {
        // Parents are asked for while all widgets are still alive. Deleting in this same loop
        // could reach a child that had already gone with its parent.
        if (!widget->GetParent())
        {
            topLevel.push_back(widget);
        }
    }
    for (GUI::Widget* widget : topLevel)
    {
        delete widget;
    }
}

void Layer::Load(const TiXmlElement* element)
{
    // The name is read before the children because ReadControls and AddWidget copy the current
    // name into the widgets; changing it later does not update them.
    name = Xml::ElemStringAttr(element, "name");
    if (const char* texture = element->Attribute("background"))
    {
        background = GUI::GetLayerTexture(texture);
    }
    alternative = Xml::ElemBoolAttr(element, "alternative");
    // A missing "angle" leaves the default of 0 untouched.
    Xml::ElemTryFloatAttr(element, "angle", angleZ);
    inputTransparent = Xml::ElemBoolAttrOr(element, "inputTransparent", false);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        if (tag == "position")
        {
            const IPoint point(child);
            position = math::Vector3(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f);
        }
        else if (tag == "Resource")
        {
            // The first "group" and every element after it name a group.
            for (const TiXmlElement* group = child->FirstChildElement("group"); group;
                 group = group->NextSiblingElement())
            {
                groups.push_back(ElementText(group));
            }
        }
        else if (tag == "Controls")
        {
            ReadControls(child, nullptr);
        }
        else if (tag == "Handler")
        {
            // A layer has one handler: a later "Handler" or "Script" element replaces what an
            // earlier one set.
            handler.reset(CreateMessageFunc(ElementText(child)));
            handler->layer = this;
        }
        else if (tag == "Script")
        {
            handler = boost::make_shared<LuaHandlerFunc>(ElementText(child));
            handler->layer = this;
        }
    }
}

// Recurses through nested "Controls" elements, depth first, so a parent stands before its children
// in the flat list. Top-level widgets come in through a null parentWidget.
void Layer::ReadControls(const TiXmlElement* controls, GUI::Widget* parentWidget)
{
    for (const TiXmlElement* element = controls->FirstChildElement(); element; element = element->NextSiblingElement())
    {
        GUI::Widget* widget = WidgetFactory::Create(element);
        if (!widget)
        {
            // An element the factory gives no widget for is skipped together with its nested
            // controls.
            continue;
        }
        if (parentWidget)
        {
            widget->SetParentName(parentWidget->getName());
            parentWidget->AddChild(widget);
        }
        widgets.push_back(widget);
        if (!widget->getName().empty())
        {
            // emplace keeps the first entry: of two widgets with the same name anywhere in the
            // layer, getWidget finds the one read first. The other still lives in the list and is
            // drawn and updated as usual.
            widgetsByName.emplace(widget->getName(), widget);
        }
        widget->SetLayerName(name);
        if (const TiXmlElement* nested = element->FirstChildElement("Controls"))
        {
            ReadControls(nested, widget);
        }
    }
}

// Does the same bookkeeping as ReadControls, without a parent. The layer owns the widget from here
// on, since the destructor deletes parentless widgets.
void Layer::AddWidget(GUI::Widget* widget)
{
    widgets.push_back(widget);
    if (!widget->getName().empty())
    {
        widgetsByName.emplace(widget->getName(), widget);
    }
    widget->SetLayerName(name);
}

void Layer::SetHandler(const MessageFuncPtr& value)
{
    handler = value;
    if (handler)
    {
        handler->layer = this;
    }
}

GUI::Widget* Layer::getWidget(const std::string& widgetName) const
{
    auto it = widgetsByName.find(widgetName);
    return it == widgetsByName.end() ? nullptr : it->second;
}

GUI::Widget* Layer::GetFirstWidget() const
{
    return widgets.empty() ? nullptr : widgets.front();
}

bool Layer::IsWidgetExists(const std::string& widgetName) const
{
    return widgetsByName.count(widgetName) != 0;
}

void Layer::UpdateRotateCenter(const std::string& widgetName)
{
    GUI::Widget* widget = getWidget(widgetName);
    if (!widget)
    {
        return;
    }
    // Sets the pivot to the widget's middle: at position (100, 50) with a 200 by 80 rectangle it
    // becomes (200, 90). An unknown name leaves the old pivot.
    const IRect& rect = widget->getClientRect();
    centerRotation = math::Vector3(widget->getPosition().x + rect.width * 0.5f,
                                   widget->getPosition().y + rect.height * 0.5f, 0.0f);
}

int Layer::AcceptMessage(const Message& message)
{
    if (!handler)
    {
        return 0;
    }
    // The handler takes a non-const message and may change it, so it gets a copy and the caller's
    // message stays as it was.
    Message copy(message);
    return handler->Call(copy);
}

void Layer::BroadcastMessage(const Message& message)
{
    // By index: a widget's answer may not add widgets, but it may read the list.
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        widgets[i]->AcceptMessage(message);
    }
}

void Layer::UploadGroups()
{
    for (const std::string& group : groups)
    {
        GUI::GetResourceGroups().AutoUploadGroup(group);
    }
}

void Layer::ReleaseGroups()
{
    for (const std::string& group : groups)
    {
        GUI::GetResourceGroups().AutoReleaseGroup(group);
    }
}

void Layer::Init(bool pauseFrameTimer)
{
    {
        // The inner block ends the pause before the messages go out, so work done in answer to
        // them counts as frame time again.
        FrameTimerPause pause(pauseFrameTimer);
        UploadGroups();
    }
    BroadcastMessage(Message("Layer", "LayerInit"));
    if (handler)
    {
        Message message("Layer", "Init");
        handler->Call(message);
    }
}

// Mirrors Init in reverse: the handler hears first, then the widgets, and the groups are released
// last, so that neither is told to shut down after its resources were given up.
void Layer::Deinit()
{
    if (handler)
    {
        Message message("Layer", "Deinit");
        handler->Call(message);
    }
    BroadcastMessage(Message("Layer", "LayerDeinit"));
    FrameTimerPause pause(true);
    ReleaseGroups();
}

void Layer::Update(float dt)
{
    if (flags & DISABLE_UPDATE)
    {
        return;
    }
    // Walking by index stays valid if an update appends a widget and the vector reallocates; a
    // range loop would not. A parentless widget added this way is updated in the same pass.
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        if (!widgets[i]->GetParent())
        {
            widgets[i]->UpdateTree(dt);
        }
    }
}

void Layer::Draw(float extraScale, float extraAngle)
{
    if (flags & DISABLE_DRAW)
    {
        return;
    }
    Render::RenderDeviceInterface* device = Render::device;
    if (device)
    {
        device->SetMatrixMode(Render::MATRIX_WORLD);
        device->PushMatrix();
        // The transform nearest the drawing acts first: a point is moved by position, then scaled
        // and turned about centerRotation. With centre x 512, scale 2, no rotation and position x
        // 10, local x 522 goes to 532 and ends at 552. ToLayerSpace must follow any change of this
        // order.
        device->Translate(centerRotation);
        device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angleZ + extraAngle);
        device->ScaleUniform(scale * extraScale);
        device->Translate(-centerRotation);
        device->Translate(position);
    }
    GUI::BeginColor(color);
    if (background)
    {
        background->DrawIPoint(IPoint(0, 0));
    }
    for (GUI::Widget* widget : widgets)
    {
        if (!widget->GetParent())
        {
            widget->DrawTree();
        }
    }
    GUI::EndColor();
    if (device)
    {
        // The mode is set again because a widget may have left another matrix selected, and the
        // pop must match the push on the world matrix.
        device->SetMatrixMode(Render::MATRIX_WORLD);
        device->PopMatrix();
    }
}

bool Layer::IsCoveringScreen() const
{
    // Exact comparison is meant: position, scale and angle must be precisely their neutral values,
    // so even a slight offset during an animation counts as not covering.
    if ((flags & DISABLE_DRAW) || color.alpha != 255 || scale != 1.0f || angleZ != 0.0f || position.x != 0.0f ||
        position.y != 0.0f)
    {
        return false;
    }
    for (const GUI::Widget* widget : widgets)
    {
        if (!widget->GetParent() && widget->isVisible() && widget->getColor().alpha == 255 &&
            widget->IsCoveringScreen())
        {
            return true;
        }
    }
    return false;
}

bool Layer::IsFirstDrawCoveringWindow() const
{
    // A background rules the layer out because Draw paints it ahead of the widgets, so no widget's
    // draw would be the first.
    if ((flags & DISABLE_DRAW) || background || color.alpha != 255 || scale != 1.0f || angleZ != 0.0f ||
        position.x != 0.0f || position.y != 0.0f)
    {
        return false;
    }
    // Hidden widgets draw nothing: the first one shown draws first.
    for (const GUI::Widget* widget : widgets)
    {
        if (!widget->GetParent() && widget->isVisible())
        {
            // The first visible top-level widget decides alone; later ones are not asked even if
            // they would cover the window.
            return widget->getColor().alpha == 255 && widget->IsFirstDrawCoveringWindow();
        }
    }
    return false;
}

void Layer::DrawCovered()
{
    if (flags & DISABLE_DRAW)
    {
        return;
    }
    for (GUI::Widget* widget : widgets)
    {
        if (!widget->GetParent())
        {
            widget->DrawCoveredTree();
        }
    }
}

IPoint Layer::ToLayerSpace(const IPoint& point) const
{
    // Undoes Draw from the outside in: rotation about the centre first, then position. With centre
    // (512, 384), angle 180 and position (20, 0), the point (522, 384) lies 10 right of the
    // centre, turns to 10 left, giving 502, and ends at (482, 384).
    FPoint d(static_cast<float>(point.x) - centerRotation.x, static_cast<float>(point.y) - centerRotation.y);
    d.Rotate(-angleZ / 180.0f * 3.1415927f);
    const FPoint local(d.x + centerRotation.x - position.x, d.y + centerRotation.y - position.y);
    return local.Rounded();
}

bool Layer::MouseDown(const IPoint& point)
{
    if (IsInputOff())
    {
        return false;
    }
    const IPoint local = ToLayerSpace(point);
    // Runs backwards because later widgets are drawn over earlier ones, so the topmost gets the
    // press first. The first taker ends the search, and true tells the caller the press was used.
    for (size_t i = widgets.size(); i-- > 0;)
    {
        if (!widgets[i]->GetParent() && widgets[i]->MouseDownTree(local))
        {
            return true;
        }
    }
    return false;
}

void Layer::MouseUp(const IPoint& point)
{
    if (IsInputOff())
    {
        return;
    }
    const IPoint local = ToLayerSpace(point);
    // Unlike a press, a release goes to all top-level widgets, so one that was pressed earlier
    // hears of it even when the pointer has moved elsewhere.
    for (size_t i = widgets.size(); i-- > 0;)
    {
        if (!widgets[i]->GetParent())
        {
            widgets[i]->MouseUpTree(local);
        }
    }
}

void Layer::MouseMove(const IPoint& point)
{
    if (IsInputOff())
    {
        return;
    }
    const IPoint local = ToLayerSpace(point);
    for (size_t i = widgets.size(); i-- > 0;)
    {
        if (!widgets[i]->GetParent())
        {
            widgets[i]->MouseMoveTree(local);
        }
    }
}

void Layer::MouseDoubleClick(const IPoint& point)
{
    if (IsInputOff())
    {
        return;
    }
    const IPoint local = ToLayerSpace(point);
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        if (!widgets[i]->GetParent())
        {
            widgets[i]->MouseDoubleClickTree(local);
        }
    }
}

void Layer::MouseWheel(int step)
{
    if (IsInputOff())
    {
        return;
    }
    for (size_t i = widgets.size(); i-- > 0;)
    {
        if (!widgets[i]->GetParent())
        {
            widgets[i]->MouseWheelTree(step);
        }
    }
}

void Layer::KeyPress(int key)
{
    if (IsInputOff())
    {
        return;
    }
    // The key code travels as decimal text, 13 as "13". Nested widgets receive it directly from
    // the flat list, and the layer's handler is not called.
    BroadcastMessage(Message("KeyPress", std::to_string(key)));
}

namespace Core
{
void GUIManager::LoadLayers(const std::string& fileName)
{
    WriteMessage("Loading " + fileName);
    Xml::TiXmlDocument document;
    if (!document.LoadFromFileSystem(fileName.c_str()) || !document.RootElement())
    {
        return;
    }
    const TiXmlElement* root = document.RootElement();
    // All includes run before the first layer is built, wherever they stand in the file, so their
    // scripts have run by the time any widget is created.
    for (const TiXmlElement* include = root->FirstChildElement("include"); include;
         include = include->NextSiblingElement("include"))
    {
        const std::string path = ElementText(include);
        if (!path.empty())
        {
            LuaDoFile(path);
        }
    }
    for (const TiXmlElement* element = root->FirstChildElement("Layer"); element;
         element = element->NextSiblingElement("Layer"))
    {
        LayerPtr layer = boost::make_shared<Layer>();
        layer->Load(element);
        if (layer->IsAlternative())
        {
            // Regular and alternative layers have separate tables, so one name may appear once in
            // each. On a duplicate the first layer stays, and the new one is destroyed with its
            // widgets when the pointer leaves scope.
            if (!alternativeLayers.emplace(layer->getName(), layer).second)
            {
                WriteError("Alternative layer " + layer->getName() + " is already loaded!");
            }
        }
        else if (!layers.emplace(layer->getName(), layer).second)
        {
            WriteError("Layer " + layer->getName() + " is already loaded!");
        }
        if (_loadScreenTick)
        {
            _loadScreenTick();
        }
    }
}

Layer* GUIManager::getLayer(const std::string& layerName) const
{
    auto it = layers.find(layerName);
    if (it == layers.end())
    {
        WriteError("Layer " + layerName + " not found!");
        return nullptr;
    }
    return it->second.get();
}

LayerPtr GUIManager::GetLayerPtr(const std::string& layerName) const
{
    auto it = layers.find(layerName);
    return it == layers.end() ? LayerPtr() : it->second;
}

Layer* GUIManager::getLayerAlt(const std::string& layerName, bool useAlternative) const
{
    // A missing alternative falls back to the regular layer of that name, and only a miss there is
    // logged.
    if (useAlternative)
    {
        auto it = alternativeLayers.find(layerName);
        if (it != alternativeLayers.end())
        {
            return it->second.get();
        }
    }
    return getLayer(layerName);
}

bool GUIManager::isLayerLoaded(const std::string& layerName) const
{
    return layers.count(layerName) != 0;
}

void GUIManager::ClearLayers()
{
    // Drops the manager's references only: a layer still held through a LayerPtr lives on, while
    // raw pointers from getLayer may dangle afterwards.
    layers.clear();
    alternativeLayers.clear();
}

GUIManager& GetGUIManager()
{
    static GUIManager manager;
    return manager;
}
} // namespace Core

namespace Xml
{
bool ElemTryBoolAttr(const TiXmlElement* element, const std::string& attribute, bool& out)
{
    const char* value = element ? element->Attribute(attribute.c_str()) : nullptr;
    if (!value)
    {
        return false;
    }
    out = StringToBool(value);
    return true;
}

bool ElemTryFloatAttr(const TiXmlElement* element, const std::string& attribute, float& out)
{
    const char* value = element ? element->Attribute(attribute.c_str()) : nullptr;
    if (!value)
    {
        return false;
    }
    float parsed = 0.0f;
    // Returns true whenever the attribute exists, even if it is no number: "abc" stores 0, and
    // "45x" stores 45 because sscanf stops at the first character that does not fit.
    out = std::sscanf(value, "%f", &parsed) == 1 ? parsed : 0.0f;
    return true;
}
} // namespace Xml
