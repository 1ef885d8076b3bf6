/*
 * Keeps a picture in main memory, its copy on the render device and a bit mask that tells which
 * spots are see-through. Load reads the picture, makes the mask, converts the pixels and settles
 * two pairs of sizes: the nominal one, at which the picture is drawn, and the real one, which
 * includes power-of-two padding. Their ratio scales the texture coordinates of a draw, so callers
 * can give 0..1 for the picture alone. Upload hands the pixels to the device, and Draw and DrawAt
 * expect the texture to be bound already.
 */
#include "render/Texture.h"

#include "Core/DiskAccess.h"
#include "Core/FileReader.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "Core/math/Vector3.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include <cmath>
#include <cstring>

namespace Render
{
namespace
{
// Fixed charge of one texture object in the memory figures.
constexpr int TEXTURE_OBJECT_BYTES = 200;

// Layout of the alpha mask: one bit for a square of cell by cell pixels, with each row of cells
// filled up to whole bytes. The builder, the file reader and the look-up must all use this same
// layout.
struct MaskShape
{
    int width = 0, height = 0, cell = 1, columns = 0, rows = 0, bytesPerRow = 0;
    size_t Size() const { return size_t(rows) * bytesPerRow; }
};

// Rounds up, so a partly filled cell or byte still gets its place. A side of 100 by 50 with cells
// of 4 gives 25 columns, 13 rows, 4 bytes a row and 52 bytes in all. A cell of 0 becomes 1, which
// keeps the divisions defined.
MaskShape ShapeOf(int width, int height, int cell)
{
    MaskShape shape;
    shape.width = std::max(0, width);
    shape.height = std::max(0, height);
    shape.cell = cell > 0 ? cell : 1;
    shape.columns = (shape.width + shape.cell - 1) / shape.cell;
    shape.rows = (shape.height + shape.cell - 1) / shape.cell;
    shape.bytesPerRow = (shape.columns + 7) / 8;
    return shape;
}

// A side times its prescale as the 16-bit sides hold it; out of range (or not a number) is cut.
int16_t ScaledSide(int side, float scale)
{
    const float value = float(side) * scale;
    // The negated comparison also catches not-a-number, which then fails the test below zero and
    // gives 0.
    if (!(value > -32768.0f))
        return value < 0.0f ? INT16_MIN : 0;
    return value < 32767.0f ? int16_t(value) : INT16_MAX;
}

// The mask side of a prescaled picture side: 0 to 65535.
int MaskSide(int side, float scale)
{
    const float value = float(side) * scale;
    if (!(value > 0.0f))
        return 0;
    return value < 65535.0f ? int(value) : 65535;
}

// Cells that cover some of a picture side of that many pixels after the prescale.
int CoveredCells(int pixels, float scale, int cell, int cells)
{
    // Compared before the conversion: a huge, negative or not-a-number product has no int.
    const float covered = std::ceil(float(pixels) * scale / float(cell));
    // Rounded up, since a cell that the picture only partly covers can still hold an opaque pixel:
    // 100 pixels at 0.5 with cells of 8 make 6.25, so 7 cells.
    if (!(covered > 0.0f))
        return 0;
    return covered < float(cells) ? int(covered) : cells;
}
} // namespace

Texture::Texture() = default;

// The mask options are stored before Load, because Load builds the mask from them. An empty path
// loads nothing.
Texture::Texture(const std::string& path, bool maskEnabled, uint8_t alphaLimit, uint8_t cellSize)
{
    _isMaskEnabled = maskEnabled;
    _alphaLimit = alphaLimit;
    _maskCellSize = cellSize;
    _path = path;
    if (!path.empty())
        Load(path);
    _name = path;
}

// The fill goes into all four bytes of each pixel, alpha included, so 255 gives opaque white.
// Nominal and real sizes are equal, hence no scaling, and nothing reaches the device before
// Upload.
Texture::Texture(int width, int height, uint8_t fill)
{
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    image.pixelType = PIXEL_8888;
    image.bytesPerPixel = 4;
    image.hasAlpha = true;
    image.mipCount = 1;
    image.pixels.assign(size_t(width) * height * 4, fill);
    realWidth = _nominalWidth = int16_t(width);
    realHeight = _nominalHeight = int16_t(height);
}

Texture::~Texture()
{
    // Without a device there is nothing left to give back to, so a texture may outlive it.
    if (!device)
        return;
    if (dynamic)
    {
        dynamic = false;
        device->RemoveDynamicTexture(this);
    }
    if (deviceTexture || uploaded)
        device->ReleaseTexture(this);
}

Platform::Texture9* Texture::GetDeviceTexture() const
{
    return deviceTexture;
}

// Counts 0 until the texture is on the device, and 0 for a group other than its own; an empty
// group name matches any texture. An uncompressed picture of 256 by 128 with 4 bytes a pixel
// counts 131072 + 200 = 131272.
int Texture::GetMemoryInUse(const std::string& group) const
{
    if (!deviceTexture || !uploaded)
        return 0;
    if (!group.empty() && group != _group)
        return 0;
    if (_requestedPixelType == PIXEL_COMPRESSED ||
        (_requestedPixelType == PIXEL_DEFAULT && image.pixelType == PIXEL_COMPRESSED))
        return image.compressedSize + TEXTURE_OBJECT_BYTES;
    return int(image.width) * int(image.height) * image.bytesPerPixel + TEXTURE_OBJECT_BYTES;
}

bool Texture::HasScale() const
{
    return _isScaled;
}

void Texture::ScalePoint(FPoint& point) const
{
    if (!_isScaled)
        return;
    point.x *= _ratioX;
    point.y *= _ratioY;
}

// Only the texture coordinates change; the corners are left as they are, since they are already
// given in drawn pixels.
void Texture::ScaleQuad(math::Vector3&, math::Vector3&, math::Vector3&, math::Vector3&, FRect& uv) const
{
    if (!_isScaled)
        return;
    uv.xStart *= _ratioX;
    uv.xEnd *= _ratioX;
    uv.yStart *= _ratioY;
    uv.yEnd *= _ratioY;
}

void Texture::ScaleRects(FRect&, FRect& uv) const
{
    if (!_isScaled)
        return;
    uv.xStart *= _ratioX;
    uv.xEnd *= _ratioX;
    uv.yStart *= _ratioY;
    uv.yEnd *= _ratioY;
}

void Texture::Upload(bool releasePixels)
{
    // The device must get the pixels before they are dropped from main memory.
    device->Upload(this);
    if (releasePixels)
        image.ReleasePixels();
}

void Texture::UpdateRect(int x, int y, int width, int height, const uint8_t* pixels)
{
    device->UpdateTextureRect(this, x, y, width, height, pixels);
}

void Texture::Bind(int stage, int mode)
{
    device->BindTexture(this, stage, mode);
}

void Texture::BindMode2()
{
    device->BindTexture(this, 0, 2);
}

void Texture::Release()
{
    device->ReleaseTexture(this);
    if (_isMaskEnabled)
        ReleaseAlphaMask();
}

void Texture::TakeSizesFromImage(bool padForDevice)
{
    // Taken before the padding, which changes the image's own size. A described side of 0 means
    // none was given. A picture of 100 by 60 padded to 128 by 64 keeps 100 by 60 as nominal size.
    _nominalWidth = int16_t(_describedWidth != 0 ? _describedWidth : image.width);
    _nominalHeight = int16_t(_describedHeight != 0 ? _describedHeight : image.height);
    if (padForDevice && device && device->NeedsPow2Textures())
        image.PadToPow2();
    realWidth = int16_t(image.width);
    realHeight = int16_t(image.height);
    ApplyRatiosAndPrescale();
}

// Expects fresh, unscaled sizes: a second call on the same ones would apply the prescale twice, so
// the callers set them from the image first.
void Texture::ApplyRatiosAndPrescale()
{
    // The ratios come before the prescale because the cut to whole pixels would shift them: 100 /
    // 128 is 0.78125, while 101 and 128 halved give 50 / 64 instead of 101 / 128. A described side
    // of 50 on a picture of 100 gives 0.5, which shows the first half rather than squeezing the
    // whole.
    _ratioX = realWidth != 0 ? float(_nominalWidth) / float(realWidth) : 1.0f;
    _ratioY = realHeight != 0 ? float(_nominalHeight) / float(realHeight) : 1.0f;
    if (_ratioX != 1.0f || _ratioY != 1.0f)
        _isScaled = true;
    if (_prescaleX != 1.0f)
    {
        _nominalWidth = ScaledSide(_nominalWidth, _prescaleX);
        realWidth = ScaledSide(realWidth, _prescaleX);
    }
    if (_prescaleY != 1.0f)
    {
        _nominalHeight = ScaledSide(_nominalHeight, _prescaleY);
        realHeight = ScaledSide(realHeight, _prescaleY);
    }
}

// An empty path means the stored one; with neither, nothing happens. A path given here is stored
// only when none was stored yet.
void Texture::Load(const std::string& path)
{
    std::string name = path.empty() ? _path : path;
    if (name.empty())
        return;
    if (_path.empty())
        _path = name;
    const float prescaleX = _prescaleX, prescaleY = _prescaleY;
    image.Read(name);
    // Unscaled sizes for the mask, whose builders take the prescale separately. TakeSizesFromImage
    // sets them again at the end.
    _nominalWidth = int16_t(_describedWidth != 0 ? _describedWidth : image.width);
    _nominalHeight = int16_t(_describedHeight != 0 ? _describedHeight : image.height);
    if (_isMaskEnabled)
    {
        // A ready mask beside the picture wins over one built from pixels: "a/b.png" looks for
        // "a/b.alphamap". A compressed picture without such a file gets no mask here, as its
        // pixels cannot be read one by one.
        const std::string file = RemoveExtension(name) + ".alphamap";
        if (FileExists(file))
            ReadAlphaMapFile(file, _nominalWidth, _nominalHeight, prescaleX, prescaleY);
        else if (image.compressedFormat == 0)
            BuildAlphaMask(image, _alphaLimit, _nominalWidth, _nominalHeight, prescaleX, prescaleY);
    }
    // The mask is built from the decoded pixels, before the conversion.
    image.ConvertTo(_requestedPixelType, _isDithered);
    TakeSizesFromImage(true);
}

// Changes only the picture in main memory and the sizes. The mask and the device's copy stay as
// they were until they are rebuilt or uploaded by the caller.
void Texture::SetImage(const Image& source)
{
    image.pixels = source.pixels;
    image.width = source.width;
    image.height = source.height;
    image.pixelType = source.pixelType;
    image.bytesPerPixel = source.bytesPerPixel;
    image.hasAlpha = source.hasAlpha;
    TakeSizesFromImage(true);
}

void Texture::LoadImage(const std::string& name)
{
    image.ReadInfo(name);
    _nominalWidth = int16_t(_describedWidth != 0 ? _describedWidth : image.width);
    _nominalHeight = int16_t(_describedHeight != 0 ? _describedHeight : image.height);
    realWidth = int16_t(image.width);
    realHeight = int16_t(image.height);
    // No pixels are padded here; the real size is only rounded up in numbers, so that the ratios
    // match those Load would reach by padding.
    if (device && device->NeedsPow2Textures())
    {
        realWidth = int16_t(math::NextPowerOfTwo(realWidth));
        realHeight = int16_t(math::NextPowerOfTwo(realHeight));
    }
    ApplyRatiosAndPrescale();
}

void Texture::BuildAlphaMask()
{
    BuildAlphaMask(image, _alphaLimit, _nominalWidth, _nominalHeight, _prescaleX, _prescaleY);
}

// Marks a cell opaque as soon as one of its pixels reaches alphaLimit. A picture without readable
// alpha leaves the current mask untouched; if there is none, IsTransparentAt treats the picture as
// solid.
void Texture::BuildAlphaMask(const Image& picture, uint8_t alphaLimit, int width, int height, float prescaleX,
                             float prescaleY)
{
    if (picture.compressedFormat != 0 || !picture.hasAlpha || picture.pixels.empty())
        return;
    int alphaByte;
    // Offset of the alpha byte within a pixel: the last of four, or the second of two.
    if (picture.pixelType == PIXEL_8888)
        alphaByte = 3;
    else if (picture.pixelType == PIXEL_GRAY_ALPHA)
        alphaByte = 1;
    else
        return;
    // A buffer shorter than its sizes promise would be read past its end in the loops below.
    if (picture.pixels.size() < picture.ExpectedSize())
        return;
    const MaskShape shape = ShapeOf(MaskSide(width, prescaleX), MaskSide(height, prescaleY), _maskCellSize);
    // Cells past the picture stay transparent: the mask ends after the last row of cells over the
    // picture (a look-up past its end reads as transparent), so a described size far larger than
    // the picture costs nothing.
    const int columns = CoveredCells(picture.width, prescaleX, shape.cell, shape.columns);
    const int rows = CoveredCells(picture.height, prescaleY, shape.cell, shape.rows);
    // The row length comes from the full width, not from the covered columns, because
    // IsTransparentAt works out the same length from the nominal size.
    auto mask = boost::make_shared<std::vector<uint8_t>>(size_t(rows) * shape.bytesPerRow, 0);
    const bool isUnscaled = prescaleX == 1.0f && prescaleY == 1.0f;
    const uint8_t* pixels = picture.pixels.data();
    const int bpp = picture.bytesPerPixel;
    for (int column = 0; column < columns; ++column)
    {
        const int x0 = column * shape.cell;
        for (int row = 0; row < rows; ++row)
        {
            const int y0 = row * shape.cell;
            bool isOpaque = false;
            for (int x = x0; x < x0 + shape.cell && x < shape.width && !isOpaque; ++x)
            {
                for (int y = y0; y < y0 + shape.cell && y < shape.height; ++y)
                {
                    // Steps from a prescaled pixel back to the source: x = 10 at a prescale of 0.5
                    // reads column 20. A prescale of 0 covers no cells, so this division is not
                    // reached with it.
                    const int sx = isUnscaled ? x : int(float(x) / prescaleX);
                    const int sy = isUnscaled ? y : int(float(y) / prescaleY);
                    // A described size larger than the image has no pixels out there.
                    if (sx >= picture.width || sy >= picture.height)
                        continue;
                    if (pixels[(size_t(sy) * picture.width + sx) * bpp + alphaByte] >= alphaLimit)
                    {
                        // The break leaves the column of pixels, and the flag in the outer
                        // condition ends the rest of the cell.
                        isOpaque = true;
                        break;
                    }
                }
            }
            // Lowest bit first: column 10 is bit 2 of byte 1 in its row.
            if (isOpaque)
                (*mask)[size_t(row) * shape.bytesPerRow + column / 8] |= uint8_t(1u << (column % 8));
        }
    }
    _alphaMask = mask;
}

// The file is the bare mask in the layout of MaskShape, with no header, so its length is the only
// check that it fits the picture and cell size.
void Texture::ReadAlphaMapFile(const std::string& file, int width, int height, float prescaleX, float prescaleY)
{
    const int w = MaskSide(width, prescaleX), h = MaskSide(height, prescaleY);
    const MaskShape shape = ShapeOf(w, h, _maskCellSize);
    // Empty until the file fills it: an empty mask is transparent everywhere, like a zeroed one,
    // and a described size the file cannot back allocates nothing.
    _alphaMask = boost::make_shared<std::vector<uint8_t>>();
    // Through the file layer, so that a mask packed beside its picture is found as well.
    std::vector<uint8_t> data;
    Core::FileReader reader(file, false);
    const bool isRead = reader.IsOpen();
    if (isRead)
    {
        data.resize(size_t(std::max(0, reader.GetSize())));
        // Shrinks the buffer to what was really read; a failed read leaves it empty and so leads
        // to the fallback below.
        data.resize(data.empty() ? 0 : size_t(std::max(0, reader.Read(data.data(), int32_t(data.size())))));
    }
    if (w != width || h != height)
    {
        // A prescaled mask does not fit the file: the picture itself says what is opaque.
        BuildAlphaMask(image, _alphaLimit, width, height, prescaleX, prescaleY);
        return;
    }
    // A file that is too long is reported as well but still used, and its surplus bytes are
    // ignored.
    if (!isRead || data.size() != shape.Size())
        LogWarning("AlphaMap size doesn't corespondent to the size of loading " + file);
    if (data.size() < shape.Size())
    {
        // Too short to copy from: build the mask from the pixels instead.
        BuildAlphaMask(image, _alphaLimit, width, height, prescaleX, prescaleY);
        return;
    }
    _alphaMask->assign(data.begin(), data.begin() + ptrdiff_t(shape.Size()));
}

// Takes a point in nominal pixels, such as one under the mouse. Points outside count as
// transparent, and with no mask the whole rectangle is solid, its far edges included.
bool Texture::IsTransparentAt(int x, int y) const
{
    if (x < 0 || y < 0 || x > _nominalWidth || y > _nominalHeight)
        return true;
    if (!_isMaskEnabled || !_alphaMask)
        return false;
    // The far edges passed the test above but have no cell of their own in the mask.
    if (x == _nominalWidth || y == _nominalHeight)
        return true;
    const MaskShape shape = ShapeOf(_nominalWidth, _nominalHeight, _maskCellSize);
    // In a picture of 100 by 50 with cells of 4, the point (42, 9) lies in column 10 of row 2:
    // byte 2 * 4 + 1 = 9, bit 2.
    const size_t index = size_t(y / shape.cell) * shape.bytesPerRow + size_t(x / shape.cell) / 8;
    // A built mask ends after the last row over the picture, so it can be shorter than the nominal
    // size asks for.
    if (index >= _alphaMask->size())
        return true;
    return ((*_alphaMask)[index] & (1u << ((x / shape.cell) % 8))) == 0;
}

// Pixels already in memory stay as they are; Load hands the type to the conversion. GetMemoryInUse
// follows it at once.
void Texture::SetPixelType(uint8_t type)
{
    _requestedPixelType = type;
}

void Texture::SetConvertFlag(bool dither)
{
    _isDithered = dither;
}

void Texture::SetFilter(bool isBilinear)
{
    bilinear = isBilinear;
}

void Texture::SetClampMode(bool isClamp)
{
    clamp = isClamp;
}

// Needs the device. The destructor takes a texture that is still dynamic off again.
void Texture::SetDynamic(bool isDynamic)
{
    dynamic = isDynamic;
    if (isDynamic)
        device->AddDynamicTexture(this);
    else
        device->RemoveDynamicTexture(this);
}

bool Texture::IsEmpty() const
{
    return !(deviceTexture && uploaded);
}

// The size the picture is drawn at, without padding; GetImageRect gives the one with padding.
IRect Texture::GetBitmapRect() const
{
    return IRect(0, 0, _nominalWidth, _nominalHeight);
}

IRect Texture::GetImageRect() const
{
    return IRect(0, 0, realWidth, realHeight);
}

void Texture::Reupload()
{
    device->UpdateTexture(this);
}

int Texture::Lock(uint8_t*& pixels)
{
    return device->LockTexture(this, pixels);
}

void Texture::Unlock()
{
    device->UnlockTexture(this);
}

void Texture::DrawIPoint(const IPoint& point)
{
    DrawXY(point.x, point.y);
}

void Texture::DrawXY(int x, int y)
{
    // The whole picture at its nominal size; Draw narrows 0..1 to the part the picture fills.
    BindAndDraw(FRect(float(x), float(x + _nominalWidth), float(y), float(y + _nominalHeight)), FRect(0, 1, 0, 1));
}

void Texture::DrawFPoint(const FPoint& point)
{
    BindAndDraw(FRect(point.x, point.x + _nominalWidth, point.y, point.y + _nominalHeight), FRect(0, 1, 0, 1));
}

void Texture::DrawRect(const IRect& rect, float u0, float u1, float v0, float v1)
{
    BindAndDraw(FRect(float(rect.x), float(rect.x + rect.width), float(rect.y), float(rect.y + rect.height)),
                FRect(u0, u1, v0, v1));
}

void Texture::DrawRectFloat(float x, float y, float width, float height, const FRect& uv)
{
    BindAndDraw(FRect(x, x + width, y, y + height), uv);
}

void Texture::BindAndDraw(const FRect& rect, const FRect& uv)
{
    // Must come before Draw, since OpaqueDraw judges the texture that is current on the device,
    // not this object.
    Bind(0, 0);
    Draw(rect, uv);
}

void Texture::BindAndDrawAt(const FPoint& position, int mode)
{
    Bind(0, 0);
    DrawAt(position, mode);
}

namespace
{
// Opaque pictures in full colour draw faster without blending, and without the alpha test, which
// every one of their pixels passes (their alpha is whole) unless a shader makes their colours or
// the picture is compressed (DXT1 keeps a cut-out alpha of its own).
class OpaqueDraw
{
  public:
    explicit OpaqueDraw(bool checkBlendMode)
    {
        Texture* current = device->GetCurrentTexture();
        // Blending must stay on if the picture has alpha or the current colour is see-through
        // itself, so nothing is changed then.
        if (!current || current->GetImage().hasAlpha || AlphaOfARGB(device->GetCurrentColorARGB()) != 255)
            return;
        if (device->GetAlphaTest() != 0 && !device->GetCurrentShader() && current->GetImage().compressedFormat == 0)
        {
            // Kept only when it was not 0, so 0 can stand for nothing to restore.
            _alphaTest = device->GetAlphaTest();
            device->SetAlphaTest(0);
        }
        // Comes after the alpha test, which is switched off in other blend modes too; only the
        // blending depends on the mode here.
        if (checkBlendMode && device->GetBlendMode() != BLEND_ALPHA)
            return;
        device->SetAlphaBlendEnabled(false);
        _isBlendingOff = true;
    }
    ~OpaqueDraw()
    {
        if (_isBlendingOff)
            device->SetAlphaBlendEnabled(true);
        if (_alphaTest != 0)
            device->SetAlphaTest(_alphaTest);
    }
    // A copy would restore the device's state a second time.
    OpaqueDraw(const OpaqueDraw&) = delete;
    OpaqueDraw& operator=(const OpaqueDraw&) = delete;

  private:
    bool _isBlendingOff = false;
    int _alphaTest = 0;
};
} // namespace

void Texture::Draw(const FRect& rect, const FRect& uv)
{
    FRect r = rect, u = uv;
    ScaleRects(r, u);
    // Must live until the end of the function: its destructor puts the state back after the
    // rectangle is drawn.
    const OpaqueDraw opaque(true);
    Render::DrawRect(r, u);
}

// Draws the picture turned, with mode 0 to 3 choosing the turn; any other mode draws nothing. The
// position stays the corner with the smallest x and y in every mode.
void Texture::DrawAt(const FPoint& position, int mode)
{
    if (mode < 0 || mode > 3)
        return;
    const float x = position.x, y = position.y, w = _nominalWidth, h = _nominalHeight;
    FRect R(x, x + w, y, y + h);
    FRect U(0, 1, 0, 1);
    ScaleRects(R, U);
    FRect P;
    switch (mode)
    {
    case 0:
        P = R;
        break;
    case 1:
        // Width and height change places: 100 by 50 at (10, 20) covers x 10..60 and y 20..120.
        P = FRect(x + R.yStart - y, x + R.yEnd - y, y + (x + w - R.xEnd), y + (x + w - R.xStart));
        break;
    case 2:
        // Mirrored in both directions within the same box, so the whole picture covers what it
        // covers in mode 0.
        P = FRect(2 * x + w - R.xEnd, 2 * x + w - R.xStart, 2 * y + h - R.yEnd, 2 * y + h - R.yStart);
        break;
    default:
        // Covers the same box as mode 1; the two differ in the mode handed to DrawRectRotated.
        P = FRect(x + y + h - R.yEnd, x + y + h - R.yStart, y + R.xStart - x, y + R.xEnd - x);
        break;
    }
    const OpaqueDraw opaque(false);
    DrawRectRotated(P, U, mode);
}

// Options come first and LoadImage last, because it works out the sizes from the described size
// and the prescale.
void ReadTextureDescription(Texture* texture, const TiXmlElement* element)
{
    using namespace Xml;
    auto text = [&](const char* name) { return ElemStringAttr(element, name); };
    texture->SetFilter(text("filter") != "NEAREST");
    // An alphaLimit turns the mask on by itself. Otherwise biteMask decides, with a limit of 1, so
    // each pixel that is not wholly transparent counts as solid.
    if (ElemHasAttr(element, "alphaLimit"))
        texture->SetMask(true, uint8_t(ScanInt(text("alphaLimit").c_str())));
    else
        texture->SetMask(ElemHasAttr(element, "biteMask") && StringToBool(text("biteMask").c_str()), 1);
    if (texture->IsMaskEnabled() && ElemHasAttr(element, "alphaMaskCompress"))
    {
        const uint8_t cell = uint8_t(ScanInt(text("alphaMaskCompress").c_str()));
        // A cell of 0 pixels cannot cover anything; it counts as 1.
        texture->SetMaskCellSize(cell ? cell : 1);
    }
    texture->SetMipmaps(ElemHasAttr(element, "mipmaps") ? uint8_t(ScanInt(text("mipmaps").c_str())) : 1);
    if (ElemHasAttr(element, "pixelType"))
    {
        std::string type = text("pixelType");
        // A minus at the end is no part of the type's name: it turns dithering off and is removed
        // before the look-up.
        if (!type.empty() && type.back() == '-')
        {
            type.pop_back();
            texture->SetConvertFlag(false);
        }
        texture->SetPixelType(PixelTypeFromString(type.c_str()));
    }
    // The shared value comes first, so that a single axis can override it: prescale 0.5 with
    // prescale_y 1 gives 0.5 and 1.
    float prescaleX = texture->GetPrescaleX(), prescaleY = texture->GetPrescaleY();
    if (ElemHasAttr(element, "prescale"))
        prescaleX = prescaleY = ScanFloat(text("prescale").c_str());
    if (ElemHasAttr(element, "prescale_x"))
        prescaleX = ScanFloat(text("prescale_x").c_str());
    if (ElemHasAttr(element, "prescale_y"))
        prescaleY = ScanFloat(text("prescale_y").c_str());
    texture->SetPrescale(prescaleX, prescaleY);
    // -1 stands for not given, so a described side that is missing keeps its earlier value while
    // the other one is set.
    int width = ElemHasAttr(element, "width") ? ScanInt(text("width").c_str()) : -1;
    int height = ElemHasAttr(element, "height") ? ScanInt(text("height").c_str()) : -1;
    if (width >= 0 || height >= 0)
        texture->SetDescribedSize(width >= 0 ? width : texture->GetDescribedWidth(),
                                  height >= 0 ? height : texture->GetDescribedHeight());
    if (ElemHasAttr(element, "path"))
        texture->LoadImage(RemoveExtension(text("path")));
}

} // namespace Render
