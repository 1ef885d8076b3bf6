#pragma once

#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IRect.h"
#include "render/Image.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

namespace math
{
class Vector3;
}

namespace Platform
{
class Texture9;
}

namespace Render
{
// A 2D texture resource: an image file decoded into an image, uploaded to the device, drawn in
// its nominal size, with an optional hit mask of its opaque cells. Owned by the resource
// registry (or its creator); main thread, or the layer uploader while a layer is prepared.
// Row 0 of the image and of the mask and v = 0 are the bottom of the picture.
class Texture
{
  public:
    Texture();
    // Loads the path at once when it is not empty.
    Texture(const std::string& path, bool maskEnabled, uint8_t alphaLimit, uint8_t cellSize);
    // Pixels in memory: width x height 8888, every byte the fill byte.
    Texture(int width, int height, uint8_t fill);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    virtual Platform::Texture9* GetDeviceTexture() const;
    // Bytes charged to a group; an empty group takes every texture.
    virtual int GetMemoryInUse(const std::string& group) const;
    virtual bool HasScale() const;
    // These multiply texture coordinates by nominal / real when the texture is scaled.
    virtual void ScalePoint(FPoint& point) const;
    virtual void ScaleQuad(math::Vector3& c1, math::Vector3& c2, math::Vector3& c3, math::Vector3& c4, FRect& uv) const;
    virtual void ScaleRects(FRect& rect, FRect& uv) const;
    void ScaleRects(FRect* rect, FRect* uv) const { ScaleRects(*rect, *uv); }
    virtual void Upload(bool releasePixels = true);
    virtual void UpdateRect(int x, int y, int width, int height, const uint8_t* pixels);
    virtual void Bind(int stage, int mode);
    virtual void BindMode2();
    virtual void Release();
    // Decodes the image (the stored path when path is empty) and builds or reads the mask.
    virtual void Load(const std::string& path);
    virtual void SetImage(const Image& source);
    // Sizes and alpha flag only, without pixels.
    virtual void LoadImage(const std::string& name);
    virtual void BindAndDraw(const FRect& rect, const FRect& uv);
    virtual void BindAndDrawAt(const FPoint& position, int mode);
    virtual void Draw(const FRect& rect, const FRect& uv);
    // The whole texture at a point, turned by quarter turns clockwise (mode 0-3).
    virtual void DrawAt(const FPoint& position, int mode);
    // Texture pixels of the nominal size, y from the bottom.
    virtual bool IsTransparentAt(int x, int y) const;
    virtual void SetPixelType(uint8_t type);
    virtual void SetConvertFlag(bool dither);

    void SetFilter(bool isBilinear);
    void SetClampMode(bool isClamp);
    void SetDynamic(bool isDynamic);
    bool IsEmpty() const;
    IRect GetBitmapRect() const;
    IRect GetImageRect() const;
    void Reupload();
    int Lock(uint8_t*& pixels);
    void Unlock();
    bool IsOpaqueAt(const IPoint& point) const { return !IsTransparentAt(point.x, point.y); }
    void DrawIPoint(const IPoint& point);
    void DrawXY(int x, int y);
    void DrawFPoint(const FPoint& point);
    // The texture on the screen rectangle (x, x + width, y, y + height) with the uv rectangle.
    void DrawRect(const IRect& rect, float u0, float u1, float v0, float v1);
    void DrawRectFloat(float x, float y, float width, float height, const FRect& uv);

    void BuildAlphaMask(const Image& picture, uint8_t alphaLimit, int width, int height, float prescaleX,
                        float prescaleY);
    void BuildAlphaMask();
    void ReadAlphaMapFile(const std::string& file, int width, int height, float prescaleX, float prescaleY);
    void ReleaseAlphaMask() { _alphaMask.reset(); }

    // Description and state.
    const std::string& GetName() const { return _name; }
    void SetName(const std::string& name) { _name = name; }
    const std::string& GetGroup() const { return _group; }
    void SetGroup(const std::string& group) { _group = group; }
    const std::string& GetPath() const { return _path; }
    void SetPath(const std::string& path) { _path = path; }
    int GetNominalWidth() const { return _nominalWidth; }
    int GetNominalHeight() const { return _nominalHeight; }
    int GetRealWidth() const { return realWidth; }
    int GetRealHeight() const { return realHeight; }
    float GetRatioX() const { return _ratioX; }
    float GetRatioY() const { return _ratioY; }
    void SetDescribedSize(int width, int height)
    {
        _describedWidth = int16_t(width);
        _describedHeight = int16_t(height);
    }
    int GetDescribedWidth() const { return _describedWidth; }
    int GetDescribedHeight() const { return _describedHeight; }
    void SetPrescale(float x, float y) { _prescaleX = x, _prescaleY = y; }
    float GetPrescaleX() const { return _prescaleX; }
    float GetPrescaleY() const { return _prescaleY; }
    void SetMask(bool enabled, uint8_t alphaLimit) { _isMaskEnabled = enabled, _alphaLimit = alphaLimit; }
    bool IsMaskEnabled() const { return _isMaskEnabled; }
    uint8_t GetAlphaLimit() const { return _alphaLimit; }
    void SetMaskCellSize(uint8_t size) { _maskCellSize = size; }
    uint8_t GetMaskCellSize() const { return _maskCellSize; }
    const boost::shared_ptr<std::vector<uint8_t>>& GetAlphaMask() const { return _alphaMask; }
    uint8_t GetRequestedPixelType() const { return _requestedPixelType; }
    bool GetConvertFlag() const { return _isDithered; }
    void SetMipmaps(int count) { mipmaps = count; }
    int GetMipmaps() const { return mipmaps; }

    // What the device reads and sets.
    Image& GetImage() { return image; }
    const Image& GetImage() const { return image; }
    bool IsBilinear() const { return bilinear; }
    bool IsClamp() const { return clamp; }
    bool IsDynamic() const { return dynamic; }
    bool IsBound() const { return bound; }
    bool IsUploaded() const { return uploaded; }
    void SetUploaded(bool isUploaded) { uploaded = isUploaded; }
    void SetDeviceTexture(Platform::Texture9* texture) { deviceTexture = texture; }

    // Device state: the render device reads and writes these directly.
    bool bound = false;
    bool uploaded = false;
    bool bilinear = true;
    bool clamp = true;
    bool modulate = true;
    bool dynamic = false;
    bool filled = false;
    Platform::Texture9* deviceTexture = nullptr;
    uint16_t realWidth = 0;
    uint16_t realHeight = 0;
    int mipmaps = 1;
    Image image;

  protected:
    // Nominal and real sizes, ratios and prescale from the image (Load steps 3, 6, 7, 8).
    void TakeSizesFromImage(bool padForDevice);
    void ApplyRatiosAndPrescale();

    uint8_t _maskCellSize = 1;
    std::string _name;
    std::string _group;
    std::string _path;
    bool _isScaled = false;
    bool _isDithered = true;
    int16_t _nominalWidth = 0;
    int16_t _nominalHeight = 0;
    float _ratioX = 1.0f;
    float _ratioY = 1.0f;
    uint8_t _requestedPixelType = PIXEL_DEFAULT;
    bool _isMaskEnabled = false;
    uint8_t _alphaLimit = 1;
    int16_t _describedWidth = 0;
    int16_t _describedHeight = 0;
    float _prescaleX = 1.0f;
    float _prescaleY = 1.0f;
    boost::shared_ptr<std::vector<uint8_t>> _alphaMask;
};

typedef boost::shared_ptr<Texture> TexturePtr;

// Applies a texture description element: path, filter, mask, mipmaps, pixel type, prescale, size.
void ReadTextureDescription(Texture* texture, const TiXmlElement* element);

} // namespace Render
