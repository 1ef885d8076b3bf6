/*
 * Checks that shutting the application down closes the layers on the screen while registry
 * textures are still alive. A test widget fetches a texture when it is built and reads its width
 * when told that its layer closes, leaving the result in a global. The test registers the texture,
 * loads and shows a layer with that widget, shuts down and compares the width.
 */
#include "frame/Application.h"

#include "Core/FrameServices.h"
#include "frame/EngineResources.h"

#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace
{
// Empties the application's hooks, so that the test exercises the base class's shutdown without
// any game work.
class QuietApplication final : public Core::Application
{
  public:
    QuietApplication() : Core::Application(nullptr, 1, false, nullptr) {}
    void Update(float) override {}
    void Preload() override {}
    void LoadResources() override {}
    void OnFullScreenChanged(bool) override {}
    void PreDraw() override {}
    void AfterProjection() override {}
};

// Stays at -1 if no widget got the closing message with a texture in hand, which sets that case
// apart from a real width.
int g_widthSeenAtDeinit = -1;

// Keeps a plain pointer to a registry texture, as the game's pictures do, and reads it when its
// layer goes.
class TextureUser final : public GUI::Widget
{
  public:
    // The texture is looked up once, here, so it must be registered before the layer is built.
    TextureUser(const std::string& widgetName, const TiXmlElement* element)
        : GUI::Widget(widgetName, element), _texture(Core::ResourceRegistry::Instance().GetTexture("Kept", true))
    {
    }
    void AcceptMessage(const Message& message) override
    {
        if (message.is("Layer", "LayerDeinit") && _texture)
            g_widthSeenAtDeinit = _texture->GetBitmapRect().width;
    }

  private:
    Render::Texture* _texture;
};

// The layers on the screen go before the textures: their widgets may still use them while they
// are told that their layer closes.
TEST(ShutdownOrderTest, LayersCloseWhileTheirTexturesStillExist)
{
    TestSupport::RecordingRenderDevice device;
    Render::RenderDeviceInterface* previous = Render::device;
    Render::device = &device;
    Core::InstallEngineResources();
    auto texture = boost::make_shared<Render::Texture>(32, 16, uint8_t(255));
    texture->SetName("Kept");
    Core::ResourceRegistry::Instance().RegisterTexture("Kept", texture, "Kept", "test");
    // Drops the test's own reference. Otherwise the texture would outlive the registry's entry and
    // a wrong shutdown order would go unnoticed.
    texture.reset();
    // The name must match the element in the layer file below, which is how the loader finds this
    // class.
    WidgetFactory::Register("TextureUser", &WidgetFactory::CreatorOf<TextureUser>);
    TestSupport::TempDir dir;
    Core::GetGUIManager().LoadLayers(dir.Write(
        "layers.xml", "<Layers><Layer name=\"Kept\"><Controls><TextureUser name=\"user\"/></Controls></Layer></Layers>"));
    Core::GetScreenImpl().pushLayer("Kept");
    // Reset after the layer is loaded and shown, so that only a close during shutdown can set it.
    g_widthSeenAtDeinit = -1;
    {
        QuietApplication application;
        application.Shutdown();
    }
    EXPECT_EQ(g_widthSeenAtDeinit, 32);
    Core::GetGUIManager().ClearLayers();
    Core::ResourceRegistry::Instance().Clear();
    Core::SetResources(nullptr);
    // The recording device is a local, so the global pointer is put back before it goes, and after
    // the layers and textures are released.
    Render::device = previous;
}
} // namespace
