/*
 * Shows a single texture and answers the mouse by its pixels. The texture named in the XML, or
 * later by a message, goes through SetTexture, which also sets the input mask and the client
 * rectangle, so picture and hit area change together. MouseDown stores the press state that
 * MouseMove uses for dragging, and MouseMove keeps the hover flag up to date. Without a texture,
 * presses are refused and nothing is drawn.
 */
#include "gui/Panel.h"

#include "Core/Cursor.h"
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Services.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <tinyxml.h>

#include <map>
#include <memory>

namespace GUI
{
namespace
{
// The registry texture as the widget base's input mask.
class PanelMask final : public LayerTexture
{
  public:
    explicit PanelMask(Render::Texture* texture) : _texture(texture) {}
    // True means there is no picture at the point: it is outside the nominal size or transparent.
    // The range tests come first, so the texture is only asked about pixels it has.
    bool HitTest(int x, int y) const override
    {
        return x < 0 || y < 0 || x >= _texture->GetNominalWidth() || y >= _texture->GetNominalHeight() ||
               _texture->IsTransparentAt(x, y);
    }
    void DrawIPoint(const IPoint& point) override { _texture->DrawIPoint(point); }

  private:
    Render::Texture* _texture;
};
} // namespace

Panel::Panel(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    mouseActive = false;
    const TiXmlElement* texture = element ? element->FirstChildElement("texture") : nullptr;
    if (!texture)
        return;
    SetTexture(GetWidgetTexture(Xml::ElemStringAttr(texture, "name")));
    _isFlippedHor = Xml::ElemBoolAttrOr(texture, "flippedHor", false);
    _isMirrored = Xml::ElemBoolAttrOr(texture, "mirror", false);
    if (_texture)
        _mirrorWidth = float(_texture->GetBitmapRect().width);
}

void Panel::SetTexture(Render::Texture* texture)
{
    _texture = texture;
    if (!texture)
    {
        SetInputMask(nullptr);
        return;
    }
    // One mask object per texture for the program's life: widgets keep plain pointers to masks.
    static std::map<Render::Texture*, std::unique_ptr<PanelMask>> masks;
    // The lookup adds an empty entry for a new texture, which the next lines fill; a texture seen
    // before gets its old mask back.
    std::unique_ptr<PanelMask>& mask = masks[texture];
    if (!mask)
        mask.reset(new PanelMask(texture));
    SetInputMask(mask.get());
    const IRect bitmap = texture->GetBitmapRect();
    setClientRect(IRect(position, bitmap.width, bitmap.height));
}

bool Panel::IsOpaqueAt(const IPoint& point) const
{
    return _texture && !IsTransparentAt(_texture, IPoint(point.x - clientRect.x, point.y - clientRect.y));
}

bool Panel::MouseDown(const IPoint& point)
{
    if (!_texture || !IsOpaqueAt(point) || !Widget::HitTest(point) || isStatic)
        return false;
    pressed = true;
    pressPoint = point;
    positionAtPress = position;
    if (Core::Cursor* cursor = GetPressCursor())
        cursor->SetPressed();
    return true;
}

void Panel::MouseMove(const IPoint& point)
{
    // Dragging comes before the texture and hit tests, so a fast drag goes on even when the
    // pointer has run off the opaque pixels.
    if (pressed && !freeze)
        Drag(point);
    if (!_texture)
        return;
    if (!Widget::HitTest(point) || !IsOpaqueAt(point))
    {
        hovered = false;
        return;
    }
    Core::Cursor* cursor = GetPressCursor();
    // With mouseActive false, as the constructor leaves it, the cursor changes only while the
    // panel is pressed.
    if (cursor && ((!isStatic && mouseActive) || (!mouseActive && pressed)))
        cursor->SetActive();
    hovered = true;
}

void Panel::Draw()
{
    if (!_texture)
        return;
    const IRect bitmap = _texture->GetBitmapRect();
    if (_isFlippedHor)
    {
        // The whole picture right to left: the bind-and-draw scales the coordinates to the share
        // of the image the picture covers (nominal / image size) itself.
        _texture->BindAndDraw(FRect(float(position.x), float(position.x + bitmap.width), float(position.y),
                                    float(position.y + bitmap.height)),
                              FRect(1.0f, 0.0f, 0.0f, 1.0f));
    }
    else if (_isMirrored && Render::device)
    {
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        // The three steps mirror the picture within its own place. With position.x 100 and width
        // 40, it is drawn at -100 to -60, the translation moves that to -140 to -100, and the
        // scale turns it into 140 to 100: the same 40 pixels, right to left.
        Render::device->Scale(-1.0f, 1.0f, 1.0f);
        Render::device->Translate(math::Vector3(-_mirrorWidth, 0.0f, 0.0f));
        _texture->DrawIPoint(IPoint(-position.x, position.y));
        Render::device->PopMatrix();
    }
    else
        _texture->DrawIPoint(position);
}

void Panel::AcceptMessage(const Message& message)
{
    const std::string& command = message.getPublisher();
    if (command == "SetTexture")
        SetTexture(GetWidgetTexture(message.getData()));
    else if (command == "SetTextureFlippedHor")
        _isFlippedHor = message.getIntegerParam() != 0;
}
} // namespace GUI
