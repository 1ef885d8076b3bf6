/*
 * Runs the popups of the hidden-object mode: the lost-level box, the in-level menu with its small
 * aquarium, and the help page. They are driven by messages: an "Init" for the layer opens a popup,
 * and the buttons answer with "up" messages that are turned into messages for other layers. The
 * menu also draws in two stages. Its update renders the fish into an off-screen target, and its
 * draw step later puts that target between the aquarium's grass and the popups. Load therefore has
 * to run first, as it reads the positions, the clip and the target that both stages use.
 */
#include "ispy/ISpyPopups.h"

#include "Core/IGameInfo.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "effects/SpriteTree.h"
#include "game/data/GameInfo.h"
#include "game/fish/Fish.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "ispy/ISpyCommon.h"
#include "render/RenderDeviceInterface.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

// The layer's handler is called directly, not queued, so whatever it does has happened by the time
// this returns. Callers that send two messages in a row rely on that order.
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
    // The base class still gets the press, so its buttons work, but its answer is dropped and the
    // popup reports false in every case.
    PopupGroupWidget::MouseDown(point);
    return false;
}

void ISpyLoseWidget::AcceptMessage(const Message& message)
{
    PopupGroupWidget::AcceptMessage(message);
    // An "Init" that comes while the popup is already shown is ignored, so an open popup is not
    // loaded a second time.
    if (message.is("ISpyLoseLayer", "Init") && !IsShown())
        Load(message);
    if (message.is(_popupName + "ExitToTank", "up") && ScreenOnTop())
    {
        // The popup is told to close before the level layer is told to leave. The "lose" value
        // travels with the exit message, so its receiver can tell this way out from others.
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

GameMenuPopupWidget::~GameMenuPopupWidget()
{
    ReleaseFishTarget();
}

// The target is the popup's own: the device lists it while it lives and only forgets it.
void GameMenuPopupWidget::ReleaseFishTarget()
{
    if (!fishTarget)
        return;
    // A living device has the target in its list, so the deletion goes through it; without a
    // device the object is deleted directly. The pointer is cleared afterwards, which lets Load
    // and the destructor both call this without freeing twice.
    if (Render::device)
        Render::device->DeleteRenderTarget(fishTarget);
    else
        delete fishTarget;
    fishTarget = nullptr;
}

bool GameMenuPopupWidget::MouseDown(const IPoint& point)
{
    PopupGroupWidget::MouseDown(point);
    return false;
}

void GameMenuPopupWidget::AcceptMessage(const Message& message)
{
    PopupGroupWidget::AcceptMessage(message);
    // The level timer is paused here and resumed by "Close" below; the two messages form a pair,
    // and a change to one needs the same change to the other.
    if (message.is("GameMenuPopupLayer", "Init") && !IsShown())
    {
        Load(message);
        WriteMessage("ISpy: the game menu opens");
        SendToLayer("ISpyLayer", Message("PauseTimer"));
    }
    if (message.is("Close"))
        SendToLayer("ISpyLayer", Message("ResumeTimer"));
    if (message.is(_popupName + "Options", "up") && ScreenOnTop())
    {
        // The calling layer and widget are named in the message, so the options popup is told who
        // opened it. The message goes through the Lua function "ISpyLayerFunc" instead of straight
        // to a layer.
        Message options("OptionsPopupLayer", std::string("Init"));
        options.getVariables().setString("name", "OptionsPopup");
        options.getVariables().setString("callingLayerName", "ISpyLayer");
        options.getVariables().setString("callingWidgetName", "ISpyWidget");
        CallLuaFunctionMessage("ISpyLayerFunc", options);
    }
}

namespace
{
// A null parent is allowed and gives the zero vector, as does a missing child, so Load can call
// this without checking the page first.
math::Vector3 ChildVector(const TiXmlElement* parent, const char* child)
{
    const TiXmlElement* element = parent ? parent->FirstChildElement(child) : nullptr;
    return math::Vector3(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f),
                         Xml::ElemFloatAttrOr(element, "z", 0.0f));
}
} // namespace

// Runs at each opening of the menu and rebuilds everything from the popups file. The image list is
// emptied first, as the pictures would otherwise pile up with every opening.
void GameMenuPopupWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    images.clear();
    fishPending = true;
    IGameInfo* info = IGameInfo::Instance();
    const std::string fileName = info ? info->getGlobalString("PopupsFilename", "") : "";
    Xml::TiXmlDocument document;
    const TiXmlElement* page = nullptr;
    if (!fileName.empty() && document.LoadFromFileSystem(fileName.c_str()))
    {
        const TiXmlElement* root = document.RootElement();
        page = root ? root->FirstChildElement(_popupName.c_str()) : nullptr;
    }
    // A missing page is logged but does not stop the loading: each later lookup tests the page
    // again and falls back to zeros or to nothing, so the menu opens without its decorations.
    if (!page)
        WriteError("GameMenuPopupWidget: the popups file has no element " + _popupName);
    const TiXmlElement* aquarium = page ? page->FirstChildElement("Aquarium") : nullptr;
    aquariumPosition = FPoint(Xml::ElemFloatAttrOr(aquarium, "x", 0.0f), Xml::ElemFloatAttrOr(aquarium, "y", 0.0f));
    grass.reset();
    if (const TiXmlElement* grassElement = page ? page->FirstChildElement("AquariumGrass") : nullptr)
    {
        SpriteLoader loader;
        grass = loader.ReadSpriteTree(grassElement);
        // The file gives the grass relative to the aquarium. With the aquarium at (300, 200) and
        // the grass at (10, 40), it is drawn at (310, 240).
        if (grass)
            grass->position = grass->position + aquariumPosition;
    }
    const TiXmlElement* orange = page ? page->FirstChildElement("OrangeFish") : nullptr;
    orangeDirection = ChildVector(orange, "Direction");
    orangePosition = ChildVector(orange, "Position");
    const TiXmlElement* blue = page ? page->FirstChildElement("BlueFish") : nullptr;
    blueDirection = ChildVector(blue, "Direction");
    bluePosition = ChildVector(blue, "Position");
    back = Core::ResourceRegistry::Instance().GetTexture("GameMenuAquariumBack", true);
    for (const TiXmlElement* image = page ? page->FirstChildElement("image") : nullptr; image;
         image = image->NextSiblingElement("image"))
    {
        Image entry;
        entry.texture =
            Core::ResourceRegistry::Instance().GetTexture(Xml::ElemStringAttrOr(image, "textureId", ""), true);
        entry.x = Xml::ElemFloatAttrOr(image, "x", 0.0f);
        entry.y = Xml::ElemFloatAttrOr(image, "y", 0.0f);
        images.push_back(entry);
    }
    // The target of an earlier opening is released before a new one is created, since the pointer
    // is the only hold this popup has on it.
    ReleaseFishTarget();
    fishTarget = Render::device ? Render::device->CreateRenderTarget(1024, 768, true, true, true, 0) : nullptr;
    // The tank's projection draws the fish into the target with the window's rows, so that the
    // mirrored drawing of the target shows them upright.
    if (fishTarget)
        fishTarget->upright = true;
    // Without the element the clip is 0 by 0, and DrawPopups then leaves out the fish altogether.
    const TiXmlElement* clip = page ? page->FirstChildElement("FishClipping") : nullptr;
    fishClip[0] = Xml::ElemIntAttrOr(clip, "x", 0);
    fishClip[1] = Xml::ElemIntAttrOr(clip, "y", 0);
    fishClip[2] = Xml::ElemIntAttrOr(clip, "width", 0);
    fishClip[3] = Xml::ElemIntAttrOr(clip, "height", 0);
    // The file's z axis runs opposite to the one the fish use, so a z of 1 becomes -1. The vectors
    // are read afresh in each Load, so the sign is turned once per reading.
    orangeDirection.z = -orangeDirection.z;
    blueDirection.z = -blueDirection.z;
}

// Called from the first update after Load. Owner and species are set before CreateModel, and the
// places come last, after Restart.
void GameMenuPopupWidget::MakeFish()
{
    fishPending = false;
    orangeFish.owner = blueFish.owner = "GameMenuPopup";
    const IRect clip(fishClip[0], fishClip[1], fishClip[2], fishClip[3]);
    orangeFish.speciesIndex = 2;
    if (orangeFish.CreateModel())
        orangeFish.Restart();
    blueFish.speciesIndex = 11;
    if (blueFish.CreateModel())
        blueFish.Restart();
    orangeFish.Place(clip, orangePosition, orangeDirection);
    blueFish.Place(clip, bluePosition, blueDirection);
}

// As in the options popup's aquarium: the rig's model, the one the attentive mood drives, not the
// fish actor's own idly swimming model.
void GameMenuPopupWidget::DrawFish()
{
    GameInfo* game = GameInfo::Current();
    if (!game)
        return;
    // The farther fish first; the blue one first when both are as far.
    DisplayFish* first = &blueFish;
    // The smaller z counts as farther. With the orange fish at z -5 and the blue one at -2, the
    // two are swapped and the orange one is drawn first, behind the other.
    DisplayFish* second = &orangeFish;
    if (orangeFish.HasModel() && blueFish.HasModel() && orangeFish.GetRigPosition().z < blueFish.GetRigPosition().z)
        std::swap(first, second);
    for (DisplayFish* fish : {first, second})
    {
        if (!fish->HasModel())
            continue;
        game->threeD.BeginProjection();
        fish->Draw();
        game->threeD.EndProjection();
    }
}

void GameMenuPopupWidget::UpdatePopup(float dt)
{
    PopupGroupWidget::UpdatePopup(dt);
    if (!IsShown())
        return;
    if (fishPending)
        MakeFish();
    if (grass)
        grass->Update(dt);
    orangeFish.Update(dt, FPoint());
    blueFish.Update(dt, FPoint());
    if (fishTarget && Render::device)
    {
        // The target is cleared to full transparency, so that outside the fish the back picture
        // and the grass show through when it is drawn over them.
        Render::device->BeginRenderTo(fishTarget, Color(0, 0, 0, 0));
        DrawFish();
        Render::device->EndRenderTo();
    }
}

void GameMenuPopupWidget::DrawPopups()
{
    if (back)
        back->DrawFPoint(aquariumPosition);
    if (grass)
        grass->Draw();
    if (fishTarget && Render::device && fishClip[2] > 0 && fishClip[3] > 0)
    {
        Render::RenderDeviceInterface& device = *Render::device;
        device.PushClipRect(IRect(fishClip[0], fishClip[1], fishClip[2], fishClip[3]), true, true, true, true);
        device.PushMatrix();
        // Together these two calls turn a row y into 768 - y: row 0 lands at 768 and row 768 at 0.
        // The scale has to follow the translation, or the picture would leave the screen.
        device.Translate(math::Vector3(0.0f, 768.0f, 0.0f));
        device.Scale(1.0f, -1.0f, 1.0f);
        fishTarget->Draw(IPoint(0, 0));
        device.PopMatrix();
        device.PopClipRect();
    }
    PopupGroupWidget::DrawPopups();
    // The pictures move with the top popup; with none they are placed from the screen's corner.
    // Rounding keeps them on whole pixels while the popup slides.
    const FPoint origin = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint();
    for (const Image& image : images)
        if (image.texture)
        {
            image.texture->Bind(0, 0);
            image.texture->DrawIPoint(FPoint(origin.x + image.x, origin.y + image.y).Rounded());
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
    // The layer's file may give the widget a colour, which tints the page as any widget's colour
    // tints what it draws.
    if (const TiXmlElement* c = element ? element->FirstChildElement("color") : nullptr)
        color = Color(c);
}

bool ISpyHelpWidget::MouseDown(const IPoint&)
{
    return false;
}

// A double click is played as a press and a release, and the release closes the page. A further
// release finds the page closed and queues nothing.
void ISpyHelpWidget::MouseDoubleClick(const IPoint& point)
{
    WriteMessage("ISpy: the help page takes a double click");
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
    // The return also keeps the message that opens the page from being looked at as a key press.
    if (!shown)
    {
        if (message.is("ISpyHelpLayer", "Init"))
            shown = true;
        return;
    }
    // The key arrives as text, and F1 is -112 here. Text without a number reads as 0 and does not
    // match.
    if (message.is("KeyPress") && std::atoi(message.getData().c_str()) == -112)
        CloseHelp();
}

void ISpyHelpWidget::DrawTree()
{
    GUI::Widget::DrawTree();
    if (!isVisible() || !Render::device)
        return;
    // The text starts 20 pixels from the left and 20 above the lower edge, so at y 748 on a screen
    // 768 high.
    const float textX = 20.0f, textY = static_cast<float>(Render::device->GetScreenHeight() - 20);
    TText help = Core::ResourceRegistry::Instance().GetText("ISPY_HELP");
    help.Draw(textX, textY);
}

void ISpyHelpWidget::Draw()
{
    if (!Render::device)
        return;
    Render::device->UnbindTextures(false);
    Render::DrawRect(IRect(0, 0, 1024, 768), FRect(0.0f, 1.0f, 0.0f, 1.0f));
    Render::device->UnbindTextures(true);
}
