/*
 * Lets one rectangle of a parent texture be drawn as if it were a texture of its own, including
 * the transparent margin around it. The constructor converts the measurements to the parent's
 * size. Drawing coordinates are first trimmed to the visible part of the frame, then mapped to the
 * parent, which applies its own scaling last. The device texture is borrowed from the parent, so
 * binding goes through it and releasing only forgets the pointer.
 */
#include "resources/PartialTexture.h"

#include "Core/math/Vector3.h"
#include "render/RenderDeviceInterface.h"

namespace Render
{
namespace
{
constexpr int PARTIAL_TEXTURE_BYTES = 224;
} // namespace

// The measurements come in units of an atlas of atlasWidth x atlasHeight and are scaled to the
// parent's nominal size. With atlasWidth 2048 and a parent 1024 wide, k is 0.5: x 100 becomes 50
// and width 33 becomes 16, as the cast drops the fraction.
PartialTexture::PartialTexture(Texture* parent, int x, int y, int width, int height, int innerX, int innerY,
                               int frameWidth, int frameHeight, int atlasWidth, int atlasHeight)
    : _parent(parent), _x(int16_t(x)), _y(int16_t(y)), _width(int16_t(width)), _height(int16_t(height)),
      _innerX(int16_t(innerX)), _innerY(int16_t(innerY)), _frameWidth(int16_t(frameWidth)),
      _frameHeight(int16_t(frameHeight)), _atlasWidth(int16_t(atlasWidth)), _atlasHeight(int16_t(atlasHeight))
{
    _nominalWidth = realWidth = _frameWidth;
    _nominalHeight = realHeight = _frameHeight;
    const int parentWidth = parent ? parent->GetNominalWidth() : 0;
    const int parentHeight = parent ? parent->GetNominalHeight() : 0;
    // An atlas size of 0 means that the measurements are used unscaled.
    if (_atlasWidth != 0)
    {
        const float k = float(parentWidth) / float(_atlasWidth);
        _nominalWidth = int16_t(_nominalWidth * k);
        realWidth = int16_t(realWidth * k);
        _x = int16_t(_x * k);
        _width = int16_t(_width * k);
        _innerX = int16_t(_innerX * k);
        _frameWidth = int16_t(_frameWidth * k);
    }
    // From here on this holds the parent's width, the divisor in MapU. It must follow the scaling,
    // which needs the old value.
    _atlasWidth = int16_t(parentWidth);
    if (_atlasHeight != 0)
    {
        const float k = float(parentHeight) / float(_atlasHeight);
        _nominalHeight = int16_t(_nominalHeight * k);
        realHeight = int16_t(realHeight * k);
        _y = int16_t(_y * k);
        _height = int16_t(_height * k);
        _innerY = int16_t(_innerY * k);
        _frameHeight = int16_t(_frameHeight * k);
    }
    _atlasHeight = int16_t(parentHeight);
    if (parent)
    {
        image = parent->GetImage();
    }
}

PartialTexture::~PartialTexture()
{
    // The device texture is the parent's: forget it so the texture destructor releases nothing.
    deviceTexture = nullptr;
    uploaded = false;
}

// Asks the parent on each call instead of using the stored deviceTexture, which may be out of
// date.
Platform::Texture9* PartialTexture::GetDeviceTexture() const
{
    return _parent ? _parent->GetDeviceTexture() : nullptr;
}

// A fixed amount whatever the size of the part; the parent's pixels are not included.
int PartialTexture::GetMemoryInUse(const std::string&) const
{
    return PARTIAL_TEXTURE_BYTES;
}

bool PartialTexture::HasScale() const
{
    return true;
}

// Tx0 and Tx1 bound the visible part as fractions of the frame: frame width 100, inner x 10 and
// width 60 give 0.1 and 0.7.
float PartialTexture::Tx0() const
{
    return float(_innerX) / float(_frameWidth);
}

float PartialTexture::Tx1() const
{
    return float(_innerX + _width) / float(_frameWidth);
}

// v grows in the opposite direction to _y and _innerY, hence the subtractions: frame height 100,
// inner y 20 and height 50 give Ty0 = 0.3 and Ty1 = 0.8.
float PartialTexture::Ty0() const
{
    return float(_frameHeight - _innerY - _height) / float(_frameHeight);
}

float PartialTexture::Ty1() const
{
    return float(_frameHeight - _innerY) / float(_frameHeight);
}

// Frame fraction to parent fraction. With frame width 100, inner x 10, _x 200 and a parent 1000
// wide, u = 0.1 gives (10 + 200 - 10) / 1000 = 0.2, the part's left edge.
float PartialTexture::MapU(float u) const
{
    return (u * _frameWidth + _x - _innerX) / float(_atlasWidth);
}

float PartialTexture::MapV(float v) const
{
    return (_innerY + _atlasHeight - _y - _frameHeight + v * _frameHeight) / float(_atlasHeight);
}

void PartialTexture::ScalePoint(FPoint& point) const
{
    point = FPoint(MapU(point.x), MapV(point.y));
    if (_parent)
    {
        _parent->ScalePoint(point);
    }
}

void PartialTexture::ScaleRects(FRect& rect, FRect& uv) const
{
    MapUv(rect, uv);
    if (_parent)
    {
        _parent->ScaleRects(rect, uv);
    }
}

// Trims the margin off both rectangles, so that neighbouring atlas pixels are not drawn, and turns
// uv into parent coordinates.
void PartialTexture::MapUv(FRect& rect, FRect& uv) const
{
    const float tx0 = Tx0(), tx1 = Tx1(), ty0 = Ty0(), ty1 = Ty1();
    const float W = _frameWidth, H = _frameHeight;
    // No visible pixel is asked for, so both rectangles collapse to zero size. Ranges that merely
    // touch count as no overlap.
    if (tx1 <= uv.xStart || tx0 >= uv.xEnd || ty1 <= uv.yStart || ty0 >= uv.yEnd)
    {
        rect.xEnd = rect.xStart;
        rect.yEnd = rect.yStart;
        uv.xEnd = uv.xStart;
        uv.yEnd = uv.yStart;
        return;
    }
    // Results go into a copy because the tests and cuts below still need the original uv.
    FRect mapped = uv;
    if (uv.xStart < tx0 || tx1 < uv.xEnd)
    {
        // Screen units per frame pixel. For a rect from 0 to 200, uv from 0 to 1 and a frame width
        // of 100 this is 2; with a visible part from 0.1 to 0.7 the rect shrinks to 20..140.
        const float kx = (rect.xEnd - rect.xStart) / ((uv.xEnd - uv.xStart) * W);
        if (tx0 > uv.xStart)
        {
            rect.xStart += kx * (tx0 - uv.xStart) * W;
            mapped.xStart = float(_x) / _atlasWidth;
        }
        else
        {
            mapped.xStart = MapU(uv.xStart);
        }
        if (uv.xEnd > tx1)
        {
            // W - _innerX - _width is the right margin in pixels, and the quotient is the share of
            // it that uv covers.
            rect.xEnd -= kx * (uv.xEnd - tx1) / (1.0f - tx1) * (W - _innerX - _width);
            mapped.xEnd = float(_x + _width) / _atlasWidth;
        }
        else
        {
            mapped.xEnd = MapU(uv.xEnd);
        }
    }
    else
    {
        mapped.xStart = MapU(uv.xStart);
        mapped.xEnd = MapU(uv.xEnd);
    }
    if (uv.yStart < ty0 || ty1 < uv.yEnd)
    {
        const float ky = (rect.yEnd - rect.yStart) / ((uv.yEnd - uv.yStart) * H);
        if (ty0 > uv.yStart)
        {
            // The margin on the low-v side is what remains of the frame height after _innerY and
            // _height; the high-v side below uses _innerY.
            rect.yStart += ky * (H - _height - _innerY) * (ty0 - uv.yStart) / ty0;
            mapped.yStart = float(_atlasHeight - _height - _y) / _atlasHeight;
        }
        else
        {
            mapped.yStart = MapV(uv.yStart);
        }
        if (uv.yEnd > ty1)
        {
            rect.yEnd -= ky * (uv.yEnd - ty1) / (1.0f - ty1) * _innerY;
            mapped.yEnd = float(_atlasHeight - _y) / _atlasHeight;
        }
        else
        {
            mapped.yEnd = MapV(uv.yEnd);
        }
    }
    else
    {
        mapped.yStart = MapV(uv.yStart);
        mapped.yEnd = MapV(uv.yEnd);
    }
    uv = mapped;
}

// The same trimming for a quad that may be rotated: c1-c2 and c3-c4 run along u, c1-c3 and c2-c4
// along v. Corners move along their own edges, so the shape is kept.
void PartialTexture::ScaleQuad(math::Vector3& c1, math::Vector3& c2, math::Vector3& c3, math::Vector3& c4,
                               FRect& uv) const
{
    const float tx0 = Tx0(), tx1 = Tx1(), ty0 = Ty0(), ty1 = Ty1();
    const float W = _frameWidth, H = _frameHeight;
    if (tx1 <= uv.xStart || tx0 >= uv.xEnd || ty1 <= uv.yStart || ty0 >= uv.yEnd)
    {
        c2 = c3 = c4 = c1;
        uv.xEnd = uv.xStart;
        uv.yEnd = uv.yStart;
        return;
    }
    if (uv.xStart < tx0 || tx1 < uv.xEnd)
    {
        // Screen movement per frame pixel along each edge, so cut is measured in frame pixels.
        const math::Vector3 s12 = (c2 - c1) / ((uv.xEnd - uv.xStart) * W);
        const math::Vector3 s34 = (c4 - c3) / ((uv.xEnd - uv.xStart) * W);
        if (tx0 > uv.xStart)
        {
            const float cut = (tx0 - uv.xStart) / tx0 * _innerX;
            c1 += s12 * cut;
            c3 += s34 * cut;
        }
        if (uv.xEnd > tx1)
        {
            const float cut = (uv.xEnd - tx1) / (1.0f - tx1) * (W - _innerX - _width);
            c2 -= s12 * cut;
            c4 -= s34 * cut;
        }
    }
    if (uv.yStart < ty0 || ty1 < uv.yEnd)
    {
        // Computed from the corners already trimmed along u, so this step has to follow that one.
        const math::Vector3 s13 = (c3 - c1) / ((uv.yEnd - uv.yStart) * H);
        const math::Vector3 s24 = (c4 - c2) / ((uv.yEnd - uv.yStart) * H);
        if (ty0 > uv.yStart)
        {
            const float cut = (H - _height - _innerY) * (ty0 - uv.yStart) / ty0;
            c1 += s13 * cut;
            c2 += s24 * cut;
        }
        if (uv.yEnd > ty1)
        {
            const float cut = (uv.yEnd - ty1) / (1.0f - ty1) * _innerY;
            c3 -= s13 * cut;
            c4 -= s24 * cut;
        }
    }
    // The uv edges change as for a rectangle; a scratch rectangle takes the screen moves.
    FRect scratch(0.0f, 1.0f, 0.0f, 1.0f);
    // Must come after the cuts above, which read uv while it is still in frame coordinates.
    MapUv(scratch, uv);
    if (_parent)
    {
        _parent->ScaleQuad(c1, c2, c3, c4, uv);
    }
}

// Uploading, loading and setting an image do nothing here, since the pixels belong to the parent.
void PartialTexture::Upload(bool) {}

void PartialTexture::Bind(int stage, int mode)
{
    if (!_parent)
    {
        return;
    }
    _parent->Bind(stage, mode);
    // Read after the parent's Bind and before the device is told, so the device sees this part
    // with the parent's present handle.
    deviceTexture = _parent->GetDeviceTexture();
    if (device)
    {
        device->MakeCurrentTexture(this);
    }
}

// Unlike Bind, this does not bind the parent, and it still registers this part when there is no
// parent, with a null handle.
void PartialTexture::BindMode2()
{
    deviceTexture = _parent ? _parent->GetDeviceTexture() : nullptr;
    if (device)
    {
        device->SetCurrentTexture(this);
    }
}

void PartialTexture::Release()
{
    deviceTexture = nullptr;
}

void PartialTexture::Load(const std::string&) {}

void PartialTexture::SetImage(const Image&) {}

void PartialTexture::LoadImage(const std::string&) {}

// Compares device textures, not objects, so another part of the same parent counts as current and
// drawing several parts in a row needs no new Bind. A null handle never matches.
bool PartialTexture::IsParentCurrent() const
{
    if (!device || !_parent)
    {
        return false;
    }
    Texture* current = device->GetCurrentTexture();
    Platform::Texture9* parentTexture = _parent->GetDeviceTexture();
    return current && parentTexture && current->GetDeviceTexture() == parentTexture;
}

void PartialTexture::BindAndDraw(const FRect& rect, const FRect& uv)
{
    if (!IsParentCurrent())
    {
        Bind(0, 0);
    }
    Draw(rect, uv);
}

void PartialTexture::BindAndDrawAt(const FPoint& position, int mode)
{
    if (!IsParentCurrent())
    {
        Bind(0, 0);
    }
    DrawAt(position, mode);
}

// Takes a pixel of the frame; the margin counts as transparent, and so does everything when there
// is no parent.
bool PartialTexture::IsTransparentAt(int x, int y) const
{
    if (x < _innerX || x >= _innerX + _width)
    {
        return true;
    }
    // y runs in the direction of v: frame height 100, inner y 20 and height 50 make rows 30 to 79
    // visible.
    if (y >= _frameHeight - _innerY || y < _frameHeight - _innerY - _height)
    {
        return true;
    }
    if (!_parent)
    {
        return true;
    }
    // The same shift as MapU and MapV, in whole pixels.
    return _parent->IsTransparentAt(x - _innerX + _x, _atlasHeight + _innerY + y - _y - _frameHeight);
}
} // namespace Render
