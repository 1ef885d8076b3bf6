#include "game/data/GameInfo.h"
#include "game/tank/Bubble.h"
#include "platform/Random.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "resources/ResourceRegistry.h"

#include <SDL.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;

// One GL device on a hidden window, from its start to its end.
struct GlDevice
{
    void* window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> device;

    bool Open()
    {
        window = SDL_CreateWindow("bubbles", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return false;
        device.reset(new Render::RenderDeviceImpl);
        device->SetDesignSize(WIDTH, HEIGHT);
        if (!device->InitNative(window, true, WIDTH, HEIGHT))
            return false;
        Render::device = device.get();
        return true;
    }
    ~GlDevice()
    {
        Render::device = nullptr;
        device.reset();
        if (window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    }
};

// The bubbles' shared fans outlive the device that first uploaded them: a second device in the
// same process makes and draws bubbles on device objects of its own.
TEST(BubbleGlTest, BubblesOfASecondDeviceUseItsOwnDeviceObjects)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    Platform::SeedRandom(5);
    GameInfo info;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        {
            GlDevice gl;
            ASSERT_TRUE(gl.Open()) << SDL_GetError();
            auto texture = boost::make_shared<Render::Texture>();
            registry.RegisterTexture("BubbleBig", texture, "BubbleBig", "Bubbles");
            Bubble2D bubble(Bubble::SIZE_BIG, 0, FPoint(80, 60), FPoint(0, 0), 1.0f, 1.0f, 1.0f, 0.0f, 0, 0);
            bubble.Update(0.25f);
            gl.device->BeginFrame();
            gl.device->Begin2D();
            bubble.Draw();
            gl.device->End2D();
            gl.device->EndScene();
            gl.device->Present();
            const Render::VertexBufferIndexed* fan = Bubble::GetSharedMesh(Bubble::SIZE_BIG);
            ASSERT_NE(fan, nullptr);
            EXPECT_EQ(fan->deviceOwner, gl.device.get());
            EXPECT_NE(fan->deviceIndexBuffer, nullptr);
            EXPECT_NE(fan->deviceBuffer, nullptr);
            registry.Clear();
        }
        // The device took its objects with it; the fan's own data stays for the next one.
        const Render::VertexBufferIndexed* fan = Bubble::GetSharedMesh(Bubble::SIZE_BIG);
        EXPECT_EQ(fan->deviceOwner, nullptr);
        EXPECT_EQ(fan->deviceIndexBuffer, nullptr);
        EXPECT_EQ(fan->deviceBuffer, nullptr);
        EXPECT_EQ(fan->indexCount, 96);
    }
    Bubble::ReleaseSharedMeshes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
