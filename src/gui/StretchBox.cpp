/*
 * Cuts a texture into columns and rows and lays them out over a rectangle of another size. Load
 * fills the two band lists from XML or from margins; Draw and HitTest then walk the same grid with
 * the same Factor and ScreenSize, so a tested point meets the cell that was drawn there. A change
 * to the layout in one walk must be made in the other too. The panel at the end puts a box into a
 * widget and adds mouse messages.
 */
#include "gui/StretchBox.h"

#include "Core/FRect.h"
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "gui/EngineWidgetKit.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "render/DrawFunctions.h"

#include <cmath>

namespace
{
void ReadStripes(const TiXmlElement* list, std::vector<StretchBox::Stripe>& stripes)
{
    if (!list)
        return;
    for (const TiXmlElement* e = list->FirstChildElement("stripe"); e; e = e->NextSiblingElement("stripe"))
    {
        StretchBox::Stripe stripe;
        stripe.size = Xml::ElemIntAttrOr(e, "size", 0);
        stripe.isStretched = Xml::ElemStringAttr(e, "type") == "stretched";
        stripes.push_back(stripe);
    }
}

float ScreenSize(const StretchBox::Stripe& stripe, float factor)
{
    return stripe.isStretched ? float(stripe.size) * factor : float(stripe.size);
}
} // namespace

void StretchBox::Load(const TiXmlElement* element)
{
    if (!element)
        return;
    _texture = GUI::GetWidgetTexture(Xml::ElemStringAttr(element, "texture"));
    const std::string mode = Xml::ElemStringAttr(element, "mode");
    if (mode == "stretch")
        _isTile = false;
    else if (mode == "tile" || mode == "tiled")
        _isTile = true;
    // The presence of the attribute decides, whatever its value.
    if (Xml::ElemHasAttr(element, "no_center"))
        _isNoCenter = true;
    ReadStripes(element->FirstChildElement("verticalStripes"), _verticalStripes);
    ReadStripes(element->FirstChildElement("horizontalStripes"), _horizontalStripes);
    // Bands made from margins need the bitmap's size, hence the texture. Stripes listed in the XML
    // win over the margins of their axis.
    if (_texture)
    {
        if (_verticalStripes.empty())
            BuildVerticalStripes(Xml::ElemIntAttrOr(element, "top", 0), Xml::ElemIntAttrOr(element, "bottom", 0));
        if (_horizontalStripes.empty())
            BuildHorizontalStripes(Xml::ElemIntAttrOr(element, "left", 0), Xml::ElemIntAttrOr(element, "right", 0));
    }
}

void StretchBox::BuildVerticalStripes(int top, int bottom)
{
    _verticalStripes.clear();
    if (!_texture)
        return;
    // Rows are listed in order of growing y, starting at the bottom. For a bitmap 64 high with top
    // 10 and bottom 8 the list is 8 fixed, 46 stretched, 10 fixed, which adds up to 64.
    if (bottom > 0)
        _verticalStripes.push_back(Stripe{bottom, false});
    _verticalStripes.push_back(Stripe{_texture->GetBitmapRect().height - top - bottom, true});
    if (top > 0)
        _verticalStripes.push_back(Stripe{top, false});
}

void StretchBox::BuildHorizontalStripes(int left, int right)
{
    _horizontalStripes.clear();
    if (!_texture)
        return;
    if (left > 0)
        _horizontalStripes.push_back(Stripe{left, false});
    _horizontalStripes.push_back(Stripe{_texture->GetBitmapRect().width - left - right, true});
    if (right > 0)
        _horizontalStripes.push_back(Stripe{right, false});
}

// Gives the scale that lets the stretched bands fill what the fixed ones leave. Fixed 10,
// stretched 20, fixed 10 over an extent of 100 leave 80, so the factor is 4. Over an extent of 15
// nothing is left: the factor is 0, the stretched band vanishes and the fixed ones still take 20
// pixels, more than the extent.
float StretchBox::Factor(const std::vector<Stripe>& stripes, float extent)
{
    float stretched = 0;
    float room = extent;
    for (const Stripe& stripe : stripes)
    {
        if (stripe.isStretched)
            stretched += float(stripe.size);
        else
            room -= float(stripe.size);
    }
    return stretched > 0 && room > 0 ? room / stretched : 0.0f;
}

bool StretchBox::IsSkipped(size_t column, size_t row) const
{
    // Only cells off the outer border count as centre: of 3 by 3 cells that is one, of 4 by 4 it
    // is four. A grid with fewer than three columns or rows has none.
    return _isNoCenter && column != 0 && column + 1 != _horizontalStripes.size() && row != 0 &&
           row + 1 != _verticalStripes.size();
}

void StretchBox::Draw(const IRect& rect) const
{
    Draw(float(rect.x), float(rect.x + rect.width), float(rect.y), float(rect.y + rect.height));
}

void StretchBox::DrawCell(float x0, float y0, float w, float h, int tx, int ty, int tw, int th) const
{
    const IRect nominal = _texture->GetBitmapRect();
    const float nw = float(nominal.width);
    const float nh = float(nominal.height);
    auto draw = [&](float x, float y, float sw, float sh, int u, int v, float uw, float vh) {
        FRect rect(x, x + sw, y, y + sh);
        FRect uv(float(u) / nw, (float(u) + uw) / nw, float(v) / nh, (float(v) + vh) / nh);
        _texture->ScaleRects(rect, uv);
        Render::DrawRect(rect, uv);
    };
    if (!_isTile)
    {
        draw(x0, y0, w, h, tx, ty, float(tw), float(th));
        return;
    }
    // A band of size 0 has nothing to repeat: it is drawn as one empty cell.
    if (tw <= 0 || th <= 0)
    {
        draw(x0, y0, 0, 0, tx, ty, 0, 0);
        return;
    }
    // Whole tiles come first, then one cut tile for the rest, which also takes fewer texels so the
    // pattern keeps its scale. A width of 50 with tiles of 20 gives 20, 20 and 10; a width of 40
    // gives 20, 20 and an empty one.
    const int n = int(w) / tw;
    const int m = int(h) / th;
    for (int c = 0; c <= n; ++c)
    {
        const float cw = c == n ? w - float(n * tw) : float(tw);
        for (int r = 0; r <= m; ++r)
        {
            const float ch = r == m ? h - float(m * th) : float(th);
            draw(x0 + float(c * tw), y0 + float(r * th), cw, ch, tx, ty, cw, ch);
        }
    }
}

void StretchBox::Draw(float xStart, float xEnd, float yStart, float yEnd) const
{
    if (!_texture || !Render::device)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    // Binding comes first because the opacity test below asks the device for its current texture.
    _texture->Bind(0, 0);
    const Render::Texture* current = device.GetCurrentTexture();
    const bool isOpaque =
        current && !current->GetImage().hasAlpha && device.GetCurrentColor().alpha == 255;
    // Blending is needless when neither the image nor the colour lets anything through. It is
    // switched on again at the end under the same condition.
    if (isOpaque)
        device.SetAlphaBlendEnabled(false);
    device.PushMatrix();
    device.Translate(math::Vector3(xStart, yStart, 0));
    float W = xEnd - xStart;
    float H = yEnd - yStart;
    // A reversed span mirrors the box around its start corner. From xStart 100 to xEnd 40 the
    // width is -60: the matrix flips x, and the layout below goes on with a plain width of 60.
    if (W < 0 || H < 0)
    {
        device.Scale(W < 0 ? -1.0f : 1.0f, H < 0 ? -1.0f : 1.0f, 1.0f);
        W = std::fabs(W);
        H = std::fabs(H);
    }
    const float fx = Factor(_horizontalStripes, W);
    const float fy = Factor(_verticalStripes, H);
    // x and y advance in screen units, tx and ty in texture pixels. With bands 10, 20, 10 and a
    // factor of 4, the third column starts at x 90 but at tx 30.
    float x = 0;
    int tx = 0;
    for (size_t i = 0; i < _horizontalStripes.size(); ++i)
    {
        const Stripe& column = _horizontalStripes[i];
        const float w = ScreenSize(column, fx);
        float y = 0;
        int ty = 0;
        for (size_t j = 0; j < _verticalStripes.size(); ++j)
        {
            const Stripe& row = _verticalStripes[j];
            const float h = ScreenSize(row, fy);
            // A skipped cell still advances the cursors, or the bands behind it would slide into
            // the hole.
            if (!IsSkipped(i, j))
                DrawCell(x, y, w, h, tx, ty, column.size, row.size);
            y += h;
            ty += row.size;
        }
        x += w;
        tx += column.size;
    }
    device.PopMatrix();
    if (isOpaque)
        device.SetAlphaBlendEnabled(true);
}

bool StretchBox::HitTest(float x, float y, float width, float height) const
{
    if (!_texture)
        return true;
    width = std::fabs(width);
    height = std::fabs(height);
    const float fx = Factor(_horizontalStripes, width);
    const float fy = Factor(_verticalStripes, height);
    float x0 = 0;
    int tx = 0;
    for (size_t i = 0; i < _horizontalStripes.size(); ++i)
    {
        const Stripe& column = _horizontalStripes[i];
        const float w = ScreenSize(column, fx);
        float y0 = 0;
        int ty = 0;
        for (size_t j = 0; j < _verticalStripes.size(); ++j)
        {
            const Stripe& row = _verticalStripes[j];
            const float h = ScreenSize(row, fy);
            // Both edges are inclusive, so a point on a shared border belongs to the cell met
            // first, the one with the lower column and row.
            if (x0 <= x && x <= x0 + w && y0 <= y && y <= y0 + h)
            {
                if (IsSkipped(i, j))
                    return true;
                const float lx = x - x0;
                const float ly = y - y0;
                int px;
                int py;
                if (_isTile)
                {
                    // Repeats the band as the tiled drawing does: with tx 10, a band of 20 and lx
                    // 45, the pixel is 10 + 5 = 15. The size check avoids a division by zero.
                    px = tx + (column.size > 0 ? int(lx) % column.size : 0);
                    py = ty + (row.size > 0 ? int(ly) % row.size : 0);
                }
                else
                {
                    // Scales the point back into the band: with tx 10, a band of 20 shown 80 wide
                    // and lx 30, the pixel is 10 + 7.5, cut to 17.
                    px = int(float(tx) + (w > 0 ? float(column.size) * lx / w : 0.0f));
                    py = int(float(ty) + (h > 0 ? float(row.size) * ly / h : 0.0f));
                }
                return _texture->IsTransparentAt(px, py);
            }
            y0 += h;
            ty += row.size;
        }
        x0 += w;
        tx += column.size;
    }
    return true;
}

namespace GUI
{
StretchBoxPanel::StretchBoxPanel(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    mouseActive = element && Xml::ElemHasAttr(element, "mouse_active");
    if (element)
        _box.Load(element->FirstChildElement("box"));
    // A panel given no size in either direction takes that of its texture; one given just a width
    // or a height keeps what it has.
    if (clientRect.width == 0 && clientRect.height == 0 && _box.GetTexture())
    {
        const IRect nominal = _box.GetTexture()->GetBitmapRect();
        setClientRect(IRect(position.x, position.y, nominal.width, nominal.height));
    }
    freeze = true;
}

StretchBoxPanel::~StretchBoxPanel() = default;

bool StretchBoxPanel::HitTest(const IPoint& point)
{
    const IPoint local = point - position;
    // Negated because the box reports a miss as true, while a widget reports a hit as true.
    return !_box.HitTest(float(local.x), float(local.y), float(clientRect.width), float(clientRect.height));
}

bool StretchBoxPanel::MouseDown(const IPoint& point)
{
    const bool isTaken = Widget::MouseDown(point);
    if (isTaken && mouseActive && !getName().empty())
        PutWidgetMessage(Message(getName(), "down"));
    return isTaken;
}

void StretchBoxPanel::MouseUp(const IPoint& point)
{
    // pressed is read before the base handler gets the release. The point is not tested here, so
    // letting go beside the panel also counts as a click.
    if (mouseActive && pressed && !getName().empty())
    {
        Message click(getName(), "click");
        if (!GetLayerName().empty())
            click.setTargetLayer(GetLayerName());
        PutWidgetMessage(click);
    }
    Widget::MouseUp(point);
}

void StretchBoxPanel::Draw()
{
    _box.Draw(clientRect);
}
} // namespace GUI
