/*
 * Measures a line of text once and prints it around its own centre. UpdateAlignment turns the
 * style and the measured size into centerShift, verticalShift and the scale pair, and Draw only
 * reads those results, so a changed text or style shows correctly only after another
 * UpdateAlignment. DrawAt does the printing for both of Draw's paths.
 */
#include "game/widgets/TextPrinter.h"

#include "Core/Xml.h"
#include "render/RenderDeviceInterface.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <cmath>

namespace
{
// Horizontal codes: 0 left, 1 right, 2 centred; the style's "width" alignment prints left.
int HorizontalCode(const TextStyle& style)
{
    return style.align <= 2 ? style.align : 0;
}
} // namespace

TextPrinter::TextPrinter()
{
    UpdateAlignment();
}

TextPrinter::TextPrinter(const std::string& textId, const std::string& text_, const FPoint& position_)
    : text(text_), position(position_)
{
    TakeStyle(textId);
    UpdateAlignment();
}

void TextPrinter::TakeStyle(const std::string& textId)
{
    // A missing id gives the registry's shared empty text and its style.
    TText copy(Core::ResourceRegistry::Instance().GetText(textId));
    style = *copy.GetStyle();
}

void TextPrinter::Load(const TiXmlElement* element)
{
    // Scale and angle are reset so that a printer loaded again keeps nothing from before.
    // UpdateAlignment comes last because it measures the new text in the new style.
    scale = 1.0f;
    angle = 0.0f;
    TakeStyle(Xml::ElemStringAttr(element, "textId"));
    text = Xml::ElemStringAttrOr(element, "text", "");
    position = FPoint(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f));
    centerShift = FPoint();
    UpdateAlignment();
}

int TextPrinter::GetWidth() const
{
    return text.empty() ? 0 : Render::GetStringWidth(text, style.font);
}

int TextPrinter::GetFontHeight() const
{
    // A style without a font of its own prints in the current font.
    if (style.font.id == Render::FontId::DEFAULT)
        return Render::GetCurrentFontHeight();
    return Render::GetFontHeight(style.font.GetName());
}

void TextPrinter::UpdateAlignment()
{
    const int h = GetFontHeight();
    const int w = GetWidth();
    // Any other code leaves verticalShift at its earlier value.
    switch (style.valign)
    {
    case 4:
        verticalShift = 0.0f;
        break;
    case 2:
        verticalShift = -h / 2.0f;
        break;
    case 3:
        verticalShift = static_cast<float>(-h);
        break;
    default:
        break;
    }
    const int horizontal = HorizontalCode(style);
    // The distance from the anchor to the text's centre, unscaled: left-aligned text 100 wide
    // gives 50, right-aligned -50, centred 0.
    centerShift.x = horizontal == 0 ? w / 2.0f : (horizontal == 1 ? -w / 2.0f : 0.0f);
    centerShift.y = h / 2.0f;
    xScale = style.GetXScale();
    yScale = style.GetYScale();
}

FPoint TextPrinter::GetEndPosition() const
{
    const int horizontal = HorizontalCode(style);
    // For text 100 wide, the right end lies 100, 0 or 50 past the position for left, right and
    // centred text. The scale is not counted.
    const float k = horizontal == 0 ? 1.0f : (horizontal == 1 ? 0.0f : 0.5f);
    return FPoint(position.x + GetWidth() * k, position.y);
}

void TextPrinter::DrawAt(const FPoint& point)
{
    if (!Render::device)
    {
        return;
    }
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(point.x, point.y, 0.0f));
    Render::BindFont(style.font);
    // The point is the text's centre, so taking centerShift off again leads back to the anchor
    // that the horizontal code expects.
    Render::PrintString(-centerShift.x, -centerShift.y, text, 1.0f, HorizontalCode(style), 4);
    Render::device->PopMatrix();
}

void TextPrinter::Draw()
{
    const float sx = xScale * scale;
    const float sy = yScale * scale;
    if (angle == 0.0f && sx == 1.0f && sy == 1.0f && scale == 1.0f)
    {
        // Rounding down keeps the text on whole pixels: a font height of 15 centred vertically
        // gives -7.5, which becomes -8.
        DrawAt(FPoint(position.x, position.y + std::floor(verticalShift)) + centerShift);
        return;
    }
    if (!Render::device)
    {
        return;
    }
    Render::device->PushMatrix();
    // The centre's distance is scaled as well, so the anchor stays put: with sx = 2 and a shift of
    // 50 the centre moves to 100, and the left edge is back at 100 - 2 * 50 = 0.
    Render::device->Translate(math::Vector3(position.x + sx * centerShift.x,
                                            position.y + sy * centerShift.y + sy * std::floor(verticalShift), 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    Render::device->Scale(sx, sy, scale);
    DrawAt(FPoint(0.0f, 0.0f));
    Render::device->PopMatrix();
}
