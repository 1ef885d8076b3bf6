/*
 * Keeps the application's pointers to the texture source, resource groups, press cursor and frame
 * timer, and passes colour, alpha and screen size calls on to the renderer. Before anything is
 * installed the getters still work: textures, cursor and timer come back null, and resource groups
 * fall back to a recorder that counts uses under its own mutex. The colour calls do nothing while
 * there is no render device, so layers and widgets can run without one.
 */
#include "gui/Services.h"

#include "Core/Color.h"
#include "Core/IPoint.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

namespace GUI
{
namespace
{
// Plain pointers, neither owned nor locked: an installed object must outlive its use or be
// replaced by null first.
TextureSourceInterface* textureSource = nullptr;
ResourceGroupsInterface* resourceGroups = nullptr;
Core::Cursor* pressCursor = nullptr;
Core::Timer* frameTimer = nullptr;
} // namespace

void SetTextureSource(TextureSourceInterface* source)
{
    textureSource = source;
}

LayerTexture* GetLayerTexture(const std::string& name)
{
    return textureSource ? textureSource->GetTexture(name) : nullptr;
}

void NullResourceGroups::AutoUploadGroup(const std::string& group)
{
    boost::mutex::scoped_lock lock(_lock);
    _calls.push_back("upload " + group);
    ++_counts[group];
}

void NullResourceGroups::AutoReleaseGroup(const std::string& group)
{
    boost::mutex::scoped_lock lock(_lock);
    _calls.push_back("release " + group);
    // A release without an upload is still recorded, but the count stays at 0: upload, release,
    // release leaves three calls and a count of 0.
    int& count = _counts[group];
    if (count > 0)
    {
        --count;
    }
}

std::vector<std::string> NullResourceGroups::Calls() const
{
    boost::mutex::scoped_lock lock(_lock);
    // The copy is made while the lock is still held.
    return _calls;
}

int NullResourceGroups::UseCount(const std::string& group) const
{
    boost::mutex::scoped_lock lock(_lock);
    auto it = _counts.find(group);
    return it == _counts.end() ? 0 : it->second;
}

void NullResourceGroups::Clear()
{
    boost::mutex::scoped_lock lock(_lock);
    _calls.clear();
    _counts.clear();
}

NullResourceGroups& GetNullResourceGroups()
{
    static NullResourceGroups groups;
    return groups;
}

void SetResourceGroups(ResourceGroupsInterface* groups)
{
    resourceGroups = groups;
}

ResourceGroupsInterface& GetResourceGroups()
{
    return resourceGroups ? *resourceGroups : GetNullResourceGroups();
}

void SetPressCursor(Core::Cursor* cursor)
{
    pressCursor = cursor;
}

Core::Cursor* GetPressCursor()
{
    return pressCursor;
}

void SetFrameTimer(Core::Timer* timer)
{
    frameTimer = timer;
}

Core::Timer* GetFrameTimer()
{
    return frameTimer;
}

// The engine's one colour stack, shared with everything drawn inside (captions, faces, effects),
// so that a layer's or a widget's tint reaches what its widgets draw with their own colours.
void BeginColor(const Color& color)
{
    if (Render::device)
    {
        Render::BeginColor(color);
    }
}

void EndColor()
{
    if (Render::device)
    {
        Render::EndColor();
    }
}

// The alpha is cut to whole steps (a × 255 truncated), as the screen's fades have always been.
void BeginAlpha(float alpha)
{
    // EndAlpha skips on the same condition, so pairs stay balanced as long as the device doesn't
    // come or go between them.
    if (!Render::device)
    {
        return;
    }
    if (alpha >= 1.0f)
    {
        Render::BeginAlpha(1.0f);
        return;
    }
    const float clamped = alpha < 0.0f ? 0.0f : alpha;
    // 0.5 gives 127 and a negative alpha gives 0.
    Render::BeginColor(Color(255, 255, 255, static_cast<uint8_t>(clamped * 255.0f)));
}

void EndAlpha()
{
    EndColor();
}

size_t ColorStackDepth()
{
    return Render::GetColorStackDepth();
}

int ScreenWidth()
{
    return Render::device ? Render::device->GetScreenWidth() : 1024;
}

int ScreenHeight()
{
    return Render::device ? Render::device->GetScreenHeight() : 768;
}
} // namespace GUI
