#pragma once

#include <boost/thread/mutex.hpp>

#include <map>
#include <string>
#include <vector>

struct Color;
struct IPoint;

namespace Core
{
class Cursor;
class Timer;
} // namespace Core

// What layers and widgets use of the resource registry, the 2D drawing code, the cursor and the
// frame timer, each behind a small seam that the application fills at start-up.
namespace GUI
{
// A texture as layers (background) and widgets (input mask) use it; owned by the registry.
class LayerTexture
{
  public:
    virtual ~LayerTexture() = default;
    // True when the texture pixel is transparent for hit testing: outside the nominal size, or
    // cleared in the alpha mask. A texture without mask is opaque inside.
    virtual bool HitTest(int x, int y) const = 0;
    // Whole texture at its own size, top-left corner at the point.
    virtual void DrawIPoint(const IPoint& point) = 0;
};

// Textures by name with bilinear filtering requested. Null result: no such texture.
class TextureSourceInterface
{
  public:
    virtual ~TextureSourceInterface() = default;
    virtual LayerTexture* GetTexture(const std::string& name) = 0;
};

// Null (the default) gives no textures.
void SetTextureSource(TextureSourceInterface* source);
LayerTexture* GetLayerTexture(const std::string& name);

// Resource groups with use counts: a layer uploads its groups when it joins the screen and
// releases them when it leaves. May be called from an uploader thread: implementations lock.
class ResourceGroupsInterface
{
  public:
    virtual ~ResourceGroupsInterface() = default;
    // Raises the group's use count, loading and uploading it on the first use.
    virtual void AutoUploadGroup(const std::string& group) = 0;
    // Lowers the use count, releasing the group when it drops to 0.
    virtual void AutoReleaseGroup(const std::string& group) = 0;
};

// The default until the registry is installed: records every call and keeps the counts.
class NullResourceGroups final : public ResourceGroupsInterface
{
  public:
    void AutoUploadGroup(const std::string& group) override;
    void AutoReleaseGroup(const std::string& group) override;
    // "upload A", "release A" in call order.
    std::vector<std::string> Calls() const;
    int UseCount(const std::string& group) const;
    void Clear();

  private:
    mutable boost::mutex _lock;
    std::vector<std::string> _calls;
    std::map<std::string, int> _counts;
};

// Null puts the recording default back. Not owned.
void SetResourceGroups(ResourceGroupsInterface* groups);
ResourceGroupsInterface& GetResourceGroups();
NullResourceGroups& GetNullResourceGroups();

// The cursor that widgets switch to its pressed and active looks; null skips those calls.
void SetPressCursor(Core::Cursor* cursor);
Core::Cursor* GetPressCursor();

// The application's frame timer, paused around group uploads on the main thread; may be null.
void SetFrameTimer(Core::Timer* timer);
Core::Timer* GetFrameTimer();

// The engine's colour stack (Render::BeginColor): each entry is the product of the colours pushed
// so far, and the top is the device's current colour. Nothing without a device. Main thread.
void BeginColor(const Color& color);
void EndColor();
// Alpha 0..1; 1 pushes the current top again.
void BeginAlpha(float alpha);
void EndAlpha();
size_t ColorStackDepth();

// The render target's size from the device; 1024 x 768 without a device.
int ScreenWidth();
int ScreenHeight();
} // namespace GUI
