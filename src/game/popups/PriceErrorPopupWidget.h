#pragma once

#include "game/widgets/PopupGroupWidget.h"

#include <vector>

namespace Render
{
class Texture;
}

// A picture drawn over a small popup's page, its corner relative to the page's position.
struct PopupPicture
{
    Render::Texture* texture = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};

// The base of the small notices: a popup page with a list of pictures, empty until a Load fills
// it. Only the press that the page takes is kept from the widget tree.
class PicturePopupWidget : public PopupGroupWidget
{
  public:
    PicturePopupWidget(const std::string& name, const TiXmlElement* element);
    ~PicturePopupWidget() override;

    bool MouseDown(const IPoint& point) override;

    const std::vector<PopupPicture>& GetPictures() const { return _pictures; }

  protected:
    std::vector<PopupPicture> _pictures;
};

// The notice that a price cannot be paid (layer "PriceErrorPopupLayer"), with the extra pictures
// of its page's "image" children drawn over it in order.
class PriceErrorPopupWidget : public PicturePopupWidget
{
  public:
    using PicturePopupWidget::PicturePopupWidget;

    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    void DrawPopups() override;
};

// The notice of a lost life in the bonus game (layer "LoseLifePopupLayer"): back to the tank or
// play again, both told to the layer "RifGameFieldLayer" when it is on the screen.
class LoseLifePopupWidget : public PicturePopupWidget
{
  public:
    using PicturePopupWidget::PicturePopupWidget;

    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
};
