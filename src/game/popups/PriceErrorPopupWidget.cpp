/*
 * Runs two small notices on top of the popup group: one draws extra pictures read from its page,
 * the other turns its two buttons into messages for the game field. Both let the group handle a
 * message first, then load on their own layer's Init if they were closed before it. The pictures
 * are rebuilt on each load and drawn relative to the topmost popup.
 */
#include "game/popups/PriceErrorPopupWidget.h"

#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/popups/PopupsFile.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "render/Texture.h"

PicturePopupWidget::PicturePopupWidget(const std::string& widgetName, const TiXmlElement* element)
    : PopupGroupWidget(widgetName, element)
{
}

PicturePopupWidget::~PicturePopupWidget() = default;

// The group still acts on the press, but its answer is dropped and the caller gets false each
// time.
bool PicturePopupWidget::MouseDown(const IPoint& point)
{
    PopupGroupWidget::MouseDown(point);
    return false;
}

void PriceErrorPopupWidget::AcceptMessage(const Message& message)
{
    // Taken before the group sees the message, whose handling may change _shown; an Init for a
    // notice that is already open must not load it again.
    const bool wasShown = _shown;
    PopupGroupWidget::AcceptMessage(message);
    if (message.is("PriceErrorPopupLayer", "Init") && !wasShown)
    {
        Load(message);
        _opening = true;
    }
}

void PriceErrorPopupWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    _pictures.clear();
    // The elements found below belong to this object's document, so the values needed later are
    // copied into _pictures before it goes out of scope.
    PopupsFile file;
    const TiXmlElement* page = file.FindPage(_popupName);
    if (!page)
        return;
    for (const TiXmlElement* image = page->FirstChildElement("image"); image;
         image = image->NextSiblingElement("image"))
    {
        PopupPicture picture;
        picture.texture = GameWidgets::GetTexture(Xml::ElemStringAttrOr(image, "textureId", ""));
        picture.x = Xml::ElemFloatAttrOr(image, "x", 0.0f);
        picture.y = Xml::ElemFloatAttrOr(image, "y", 0.0f);
        _pictures.push_back(picture);
    }
}

void PriceErrorPopupWidget::DrawPopups()
{
    PopupGroupWidget::DrawPopups();
    const FPoint at = GetTopPopup() ? GetTopPopup()->GetPosition() : FPoint(0.0f, 0.0f);
    // Page offsets are added to the popup's position: with the popup at (100, 50), a picture at
    // (12, 8) lands at (112, 58).
    for (const PopupPicture& picture : _pictures)
        if (picture.texture)
            picture.texture->DrawIPoint(GameWidgets::RoundPoint(at + FPoint(picture.x, picture.y)));
}

void LoseLifePopupWidget::Load(const Message& init)
{
    PopupGroupWidget::Load(init);
    _pictures.clear();
}

void LoseLifePopupWidget::AcceptMessage(const Message& message)
{
    const bool wasShown = _shown;
    PopupGroupWidget::AcceptMessage(message);
    if (message.is("LoseLifePopupLayer", "Init") && !wasShown)
    {
        Load(message);
        _opening = true;
    }
    // The game field is a screen of its own that a data set may not have: no error for it.
    Core::GUIManager& layers = Core::GetGUIManager();
    Layer* field = layers.isLayerLoaded("RifGameFieldLayer") ? layers.getLayer("RifGameFieldLayer") : nullptr;
    const bool onScreen = field && Core::GetScreenImpl().isLayerOnScreen("RifGameFieldLayer");
    if (message.is(_popupName + "ExitToTank", "up") && onScreen)
    {
        Message back("FromGameToTank");
        back.getVariables().setString("ExitToTankType", "loseLife");
        field->AcceptMessage(back);
    }
    else if (message.is(_popupName + "Restart", "up") && onScreen)
    {
        // The field is told to restart first, then this notice's own layer is told to close.
        field->AcceptMessage(Message("Restart"));
        if (layers.isLayerLoaded("LoseLifePopupLayer"))
            if (Layer* own = layers.getLayer("LoseLifePopupLayer"))
                own->AcceptMessage(Message("Close"));
    }
}
