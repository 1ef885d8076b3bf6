#include "ispy/ISpyPopups.h"

#include "Core/IGameInfo.h"
#include "Core/Message.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "ispy/ISpyCommon.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

void SendToLayer(const std::string& layerName, const Message& message)
{
    Core::GUIManager& manager = Core::GetGUIManager();
    if (!manager.isLayerLoaded(layerName))
        return;
    if (Layer* layer = manager.getLayer(layerName))
        layer->AcceptMessage(message);
}

namespace
{
bool ScreenOnTop()
{
    return Core::GetScreenImpl().isLayerOnScreen("ISpyLayer");
}
} // namespace

ISpyLoseWidget::ISpyLoseWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
}

bool ISpyLoseWidget::MouseDown(const IPoint& point)
{
    PopupGroupWidget::MouseDown(point);
    return false;
}

void ISpyLoseWidget::AcceptMessage(const Message& message)
{
    PopupGroupWidget::AcceptMessage(message);
    if (message.is("ISpyLoseLayer", "Init") && !IsShown())
        Load(message);
    if (message.is(_popupName + "ExitToTank", "up") && ScreenOnTop())
    {
        SendToLayer("ISpyLoseLayer", Message("Close"));
        Message exit("FromGameToTank");
        exit.getVariables().setString("ExitToTankType", "lose");
        SendToLayer("ISpyLayer", exit);
    }
    if (message.is(_popupName + "Restart", "up") && ScreenOnTop())
    {
        ISpyScene::SendToScreen(Message("Reload"));
        SendToLayer("ISpyLoseLayer", Message("Close"));
    }
}

GameMenuPopupWidget::GameMenuPopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
}

bool GameMenuPopupWidget::MouseDown(const IPoint& point)
{
    PopupGroupWidget::MouseDown(point);
    return false;
}

void GameMenuPopupWidget::AcceptMessage(const Message& message)
{
    PopupGroupWidget::AcceptMessage(message);
    if (message.is("GameMenuPopupLayer", "Init") && !IsShown())
    {
        Load(message);
        SendToLayer("ISpyLayer", Message("PauseTimer"));
    }
    if (message.is("Close"))
        SendToLayer("ISpyLayer", Message("ResumeTimer"));
    if (message.is(_popupName + "Options", "up") && ScreenOnTop())
    {
        Message options("OptionsPopupLayer", std::string("Init"));
        options.getVariables().setString("name", "OptionsPopup");
        options.getVariables().setString("callingLayerName", "ISpyLayer");
        options.getVariables().setString("callingWidgetName", "ISpyWidget");
        CallLuaFunctionMessage("ISpyLayerFunc", options);
    }
}

void GameMenuPopupWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    images.clear();
    back = Core::ResourceRegistry::Instance().GetTexture("GameMenuAquariumBack", true);
    IGameInfo* info = IGameInfo::Instance();
    const std::string fileName = info ? info->getGlobalString("PopupsFilename", "") : "";
    Xml::TiXmlDocument document;
    if (fileName.empty() || !document.LoadFromFileSystem(fileName.c_str()))
        return;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* page = root ? root->FirstChildElement(_popupName.c_str()) : nullptr;
    if (!page)
        return;
    if (const TiXmlElement* aquarium = page->FirstChildElement("Aquarium"))
        aquariumPosition = FPoint(Xml::ElemFloatAttrOr(aquarium, "x", 0.0f), Xml::ElemFloatAttrOr(aquarium, "y", 0.0f));
    for (const TiXmlElement* image = page->FirstChildElement("image"); image;
         image = image->NextSiblingElement("image"))
    {
        Image entry;
        entry.texture =
            Core::ResourceRegistry::Instance().GetTexture(Xml::ElemStringAttrOr(image, "textureId", ""), true);
        entry.x = Xml::ElemFloatAttrOr(image, "x", 0.0f);
        entry.y = Xml::ElemFloatAttrOr(image, "y", 0.0f);
        images.push_back(entry);
    }
    if (const TiXmlElement* clip = page->FirstChildElement("FishClipping"))
    {
        fishClip[0] = Xml::ElemIntAttrOr(clip, "x", 0);
        fishClip[1] = Xml::ElemIntAttrOr(clip, "y", 0);
        fishClip[2] = Xml::ElemIntAttrOr(clip, "width", 0);
        fishClip[3] = Xml::ElemIntAttrOr(clip, "height", 0);
    }
}

void GameMenuPopupWidget::DrawPopups()
{
    PopupGroupWidget::DrawPopups();
    for (const Image& image : images)
        if (image.texture)
        {
            image.texture->Bind(0, 0);
            image.texture->DrawFPoint(FPoint(image.x, image.y));
        }
}

#include "Core/MessageManager.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "resources/TText.h"

#include <cstdlib>

ISpyHelpWidget::ISpyHelpWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
}

bool ISpyHelpWidget::MouseDown(const IPoint&)
{
    return false;
}

void ISpyHelpWidget::MouseDoubleClick(const IPoint& point)
{
    MouseDown(point);
    MouseUp(point);
}

void ISpyHelpWidget::MouseUp(const IPoint&)
{
    if (shown)
        CloseHelp();
}

void ISpyHelpWidget::CloseHelp()
{
    Core::GetMessageManager().putMessage(Message("CloseHelp"));
    shown = false;
}

void ISpyHelpWidget::AcceptMessage(const Message& message)
{
    if (!shown)
    {
        if (message.is("ISpyHelpLayer", "Init"))
            shown = true;
        return;
    }
    if (message.is("KeyPress") && std::atoi(message.getData().c_str()) == -112)
        CloseHelp();
}

void ISpyHelpWidget::Draw()
{
    if (!Render::device)
        return;
    Render::device->UnbindTextures(false);
    Render::DrawRect(IRect(0, 0, 1024, 768), FRect(0.0f, 1.0f, 0.0f, 1.0f));
    Render::device->UnbindTextures(true);
    TText help = Core::ResourceRegistry::Instance().GetText("ISPY_HELP");
    help.Draw(20.0f, static_cast<float>(Render::device->GetScreenHeight() - 20));
}
