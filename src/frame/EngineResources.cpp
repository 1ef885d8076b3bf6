/*
 * Adapts the resource registry, the effect library and the screen to the interfaces that layers,
 * widgets and particle effects work through. InstallEngineResources registers the adapters once,
 * and later calls arrive through those interfaces and are mostly forwarded to the registry.
 * Textures for layers take a longer path: each registry texture gets a cached wrapper, and layers
 * hold plain pointers to it. The service object handles the larger steps, from creating the
 * factory to clearing the layers, and its teardown methods join the uploader threads before they
 * destroy anything.
 */
#include "frame/EngineResources.h"

#include "Core/FRect.h"
#include "Core/FrameServices.h"
#include "effects/EffectLibrary.h"
#include "effects/LayeredAnimationObjects.h"
#include "effects/MoviePlayerWidget.h"
#include "effects/ParticleResources.h"
#include "effects/RegistrySpritePicture.h"
#include "frame/Application.h"
#include "gui/EffectHolder.h"
#include "gui/EngineWidgetKit.h"
#include "gui/EngineWidgetRegistration.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Services.h"
#include "gui/Widget.h"
#include "render/DrawFunctions.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "resources/CursorPictures.h"
#include "resources/ImageLoader.h"
#include "resources/LoadingJobs.h"
#include "resources/ResourceFactory.h"
#include "resources/ResourceRegistry.h"
#include "resources/StreamingAnimation.h"

#include <boost/thread/mutex.hpp>

#include <map>
#include <memory>

namespace Core
{
namespace
{
ResourceRegistry& Registry()
{
    return ResourceRegistry::Instance();
}

// A registry texture as layers and widgets draw and hit-test it.
class RegistryLayerTexture final : public GUI::LayerTexture
{
  public:
    explicit RegistryLayerTexture(Render::Texture* texture) : _texture(texture) {}
    bool HitTest(int x, int y) const override { return _texture->IsTransparentAt(x, y); }
    // Binds its own picture: the texture bound before belongs to whatever drew last.
    void DrawIPoint(const IPoint& point) override { _texture->DrawIPoint(point); }

  private:
    // Not owned; a wrapper is usable only while the registry keeps this texture.
    Render::Texture* _texture;
};

// One wrapper per registry texture; the registry owns the textures and outlives the layers.
class RegistryTextureSource final : public GUI::TextureSourceInterface
{
  public:
    GUI::LayerTexture* GetTexture(const std::string& name) override
    {
        // The registry is asked before _lock is taken, so this lock is never held while registry
        // code runs. A null result returns early and so never becomes a key in the map.
        Render::Texture* texture = Registry().GetTexture(name, true);
        if (!texture)
        {
            return nullptr;
        }
        boost::mutex::scoped_lock lock(_lock);
        // For a texture not seen before, operator[] inserts an empty pointer, which is filled just
        // below. Later requests return the same wrapper, and two names that lead to one texture
        // share it, because the key is the texture and not the name.
        std::unique_ptr<RegistryLayerTexture>& wrapper = _wrappers[texture];
        if (!wrapper)
        {
            wrapper.reset(new RegistryLayerTexture(texture));
        }
        return wrapper.get();
    }
    // Destroys the wrappers, so every pointer GetTexture has handed out dangles afterwards.
    // Whatever holds such pointers must be gone or must ask again.
    void Clear()
    {
        boost::mutex::scoped_lock lock(_lock);
        _wrappers.clear();
    }

  private:
    boost::mutex _lock;
    std::map<Render::Texture*, std::unique_ptr<RegistryLayerTexture>> _wrappers;
};

// Layers use the registry's counted group uploads; the registry locks for the uploader threads.
class RegistryGroups final : public GUI::ResourceGroupsInterface
{
  public:
    void AutoUploadGroup(const std::string& group) override { Registry().AutoUploadGroup(group); }
    void AutoReleaseGroup(const std::string& group) override { Registry().AutoReleaseGroup(group); }
};

// Particle textures are the registry's own particle table.
class RegistryParticleResources final : public ParticleResourcesInterface
{
  public:
    Render::Texture* FindOrCreateTexture(const std::string& path, const std::string& group) override
    {
        return Registry().FindOrCreateTexture(path, group, true);
    }
    void UploadTexture(const std::string& path) override { Registry().UploadTexture(path); }
    void ReleaseTexture(const std::string& path) override { Registry().ReleaseTexture(path); }
    // The helpers from here to BindTexture accept a null texture: the two getters return a default
    // rectangle, ScaleRects leaves both rectangles as they were, and BindTexture leaves the
    // current binding in place.
    IRect GetBitmapRect(const Render::Texture* texture) const override
    {
        return texture ? texture->GetBitmapRect() : IRect();
    }
    IRect GetImageRect(const Render::Texture* texture) const override
    {
        return texture ? texture->GetImageRect() : IRect();
    }
    void ScaleRects(const Render::Texture* texture, FRect& rect, FRect& uv) const override
    {
        if (texture)
        {
            texture->ScaleRects(rect, uv);
        }
    }
    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        if (texture)
        {
            texture->Bind(stage, mode);
        }
    }
    bool LoadImage(const std::string& path, ParticleImage& image) override
    {
        Render::Image decoded;
        decoded.Read(path);
        // A zero width or height is taken as a failed read. Compressed data is refused too, since
        // the result is described by bytes per pixel and carries no compressed format. On false
        // the caller's image is untouched.
        if (decoded.width == 0 || decoded.height == 0 || decoded.compressedFormat != 0)
        {
            return false;
        }
        image.width = decoded.width;
        image.height = decoded.height;
        image.bytesPerPixel = decoded.bytesPerPixel;
        // The pixel buffer is moved rather than copied; decoded is a local that is not used again.
        image.pixels = std::move(decoded.pixels);
        return true;
    }
    void LoadScreenTick() override
    {
        if (Application* application = GetApplicationFrame())
        {
            application->LoadScreenTick();
        }
    }
};

// At file scope because two places need it: InstallEngineResources registers it, and the service's
// ClearLayers empties it.
RegistryTextureSource g_textures;

class EngineResourcesService final : public ResourcesInterface
{
  public:
    // The variant table first: the factory's textures resolve their files through it.
    void CreateFactory() override
    {
        Render::GfxFileInfo::Load();
        // Built on the first call and kept until the program ends, since only its address is
        // passed on. A second call would reload the table and install the same factory again.
        static ResourceFactory factory;
        SetResourceFactory(&factory);
    }
    void RegisterEngineTypes() override
    {
        RegisterEngineWidgets();
        RegisterMovieWidgets();
        if (Application* application = GetApplicationFrame())
        {
            // The timer is a member of the application, so this pointer must not outlive it;
            // ClearLayers resets it to null.
            GUI::SetFrameTimer(&application->GetTimer());
        }
    }
    void SetPressCursor(Cursor* cursor) override { GUI::SetPressCursor(cursor); }
    void DestroyTextures() override
    {
        // The uploaders use the registry, so they have to finish before its resources are
        // destroyed.
        GetScreenImpl().JoinUploaders();
        Registry().DestroyResources();
        Render::StreamingAnimation::ClearTextureCache();
    }
    void SaveParticleGroups() override { Registry().SaveParticleGroups(); }
    void JoinUploaders() override { GetScreenImpl().JoinUploaders(); }
    // Uploader threads still loading a layer's groups are waited for first: they use the layers
    // and the registry.
    void ClearLayers() override
    {
        ScreenImpl& screen = GetScreenImpl();
        screen.JoinUploaders();
        screen.Clear();
        GetEffectObserver().Clear();
        GetGUIManager().ClearLayers();
        // Only after the screen, the effect observer and the GUI manager have been cleared: layers
        // draw and hit-test through these wrappers.
        g_textures.Clear();
        // The timer and the press cursor are borrowed pointers; dropping them here keeps the
        // widgets from reaching objects that may be destroyed next.
        GUI::SetFrameTimer(nullptr);
        GUI::SetPressCursor(nullptr);
    }
    IController* CreateEffectObserver() override { return MakeEffectObserverController(); }
    LayerObject* CreateLayerObject(const char*, const TiXmlElement& element) override
    {
        // The leading :: is needed: inside the class the plain name finds this two-argument
        // method, which hides the free function. The first parameter is ignored.
        return ::CreateLayerObject(element);
    }
    void DrawRect(const IRect& rect) override { Render::DrawRect(rect, 0.0f, 1.0f, 0.0f, 1.0f); }
};
} // namespace

void InstallEngineResources()
{
    // The setters below receive addresses, so the adapters are static and remain valid after this
    // function returns.
    static RegistryGroups groups;
    static RegistryParticleResources particles;
    static EngineResourcesService service;
    // The screen installs itself as the frame's screen and message receiver when first made.
    GetScreenImpl();
    GUI::SetTextureSource(&g_textures);
    GUI::SetResourceGroups(&groups);
    InstallVariableListener();
    SetParticleResources(&particles);
    // Layer sets make their objects through the application, which the game may override.
    SetLayerObjectFactory(
        [](const TiXmlElement& element) -> LayerObject*
        {
            // Looked up at each call rather than captured, so the factory can be installed before
            // an application exists and still works once it is gone, then falling back to the free
            // function.
            Application* application = GetApplicationFrame();
            return application ? application->CreateLayerObject(element) : ::CreateLayerObject(element);
        });
    InstallEffectLibrarySource();
    InstallRegistrySpritePictures();
    // The application's cursor loads its looks as engine textures.
    Render::InstallCursorPictures();
    LuaC::SetEffectsFileLoader([](const std::string& path, const std::string& group)
                               { return EffectLibrary::Instance().LoadFile(path, group); });
    // Published last, so code that reaches the service finds the sources and factories above
    // already installed.
    SetResources(&service);
}
} // namespace Core
