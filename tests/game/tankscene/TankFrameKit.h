#pragma once

// A tank of the demo data (data/) drawn on the GL device under the test display: the frame test
// compares one frame with its reference picture, the tank_frame benchmark times frames of it.

#include "Core/Message.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/tankscene/Tank.h"
#include "platform/Random.h"
#include "effects/ParticleResources.h"
#include "effects/RegistrySpritePicture.h"
#include "platform/gl/Device9.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "resources/ImageLoader.h"
#include "resources/ResourceRegistry.h"
#include "SourcePaths.h"
#include "support/RegistryParticlePictures.h"
#include "support/TempDir.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace TankFrame
{
inline std::string DataFolder()
{
    return std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";
}

using TestSupport::RegistryParticlePictures;

// The window (made by the game's own window system: alpha and depth, so the device draws straight
// into it), the device, the game state over data/ with one player, and a tank.
class DemoTank
{
  public:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;

    // False (with the reason) when there is no display or no GL device.
    bool Open(std::string& reason)
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        _windows.reset(new Platform::SdlWindowSystem);
        if (!_windows->IsAvailable())
        {
            reason = std::string("no video: ") + SDL_GetError();
            return false;
        }
        _window = _windows->CreateWindow("tank", 0, 0, WIDTH, HEIGHT, false);
        if (!_window || !(SDL_GetWindowFlags(reinterpret_cast<SDL_Window*>(_window)) & SDL_WINDOW_OPENGL))
        {
            reason = std::string("no window: ") + SDL_GetError();
            return false;
        }
        _windows->ShowWindow(_window, true);
        device.reset(new Render::RenderDeviceImpl);
        device->SetDesignSize(WIDTH, HEIGHT);
        if (!device->InitNative(_window, true, WIDTH, HEIGHT))
        {
            reason = "no GL device";
            return false;
        }
        Render::device = device.get();
        Render::InstallImageReaders();
        // The background's sprites take their pictures from the registry, as the program installs.
        InstallRegistrySpritePictures();
        // The descriptions name their files relative to the data folder, as the program runs.
        char cwd[4096];
        _previousFolder = getcwd(cwd, sizeof cwd) ? cwd : "";
        if (chdir(DataFolder().c_str()) != 0)
        {
            reason = "no data folder";
            return false;
        }
        Platform::SeedRandom(5);
        info.reset(new GameInfo());
        info->SetUserFolder(user.Path() + "/");
        info->SetDataFolder("");
        info->Load();
        // The decorations' depth scale; the demo data leaves it to the program's settings.
        info->setGlobalFloat("DecorationSizeCoefficient", 1.0f);
        info->AddNewPlayer("Demo");
        info->setActivePlayer("Demo");
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        for (const char* file : {"resources/Textures.xml", "resources/Models.xml"})
            registry.LoadDescriptionFile(file);
        for (const char* group : {"Common", "Decorations", "Backgrounds", "Fishes"})
            registry.UploadGroup(group);
        tank.reset(new Tank(true, nullptr));
        return true;
    }

    ~DemoTank()
    {
        tank.reset();
        info.reset();
        Core::ResourceRegistry::Instance().Clear();
        Render::device = nullptr;
        device.reset();
        if (_window)
            _windows->DestroyWindow(_window);
        _windows.reset();
        if (!_previousFolder.empty() && chdir(_previousFolder.c_str()) != 0)
            _previousFolder.clear();
    }

    // The demo tank: every demo decoration along the floor, fish of every species, and coins,
    // stars and shells that have come to rest, and rising bubbles.
    void Fill(int fishCount, bool collectibles)
    {
        TankInfo& record = *info->CurrentPlayerInfo()->GetCurrentTankInfo();
        record.items.clear();
        const std::vector<DecorationDescription>& decorations = info->GetDecorationDescriptions();
        for (size_t i = 0; i < decorations.size(); ++i)
        {
            TankInfo::ItemInfo item;
            item.type = decorations[i].type;
            item.name = decorations[i].name;
            item.position = math::Vector3(120.0f + 90.0f * float(i), 0.0f, -400.0f - 120.0f * float(i % 4));
            item.sizeMultiplier = 1.0f;
            record.AddItem(item);
        }
        for (int i = 0; i < fishCount && info->GetFishDescriptionCount() > 0; ++i)
        {
            TankInfo::ItemInfo item;
            item.type = "fish";
            item.id = i % info->GetFishDescriptionCount();
            item.name = "Fish" + std::to_string(i);
            item.fishName = item.name;
            item.sex = "male";
            item.satiety = 1.0f;
            item.age = 10.0f;
            record.AddItem(item);
        }
        record.timeStamp = 0;
        tank->InitializeTank(true);
        if (!collectibles)
            return;
        tank->AcceptMessage(Message("AddTankCoins", 60));
        Message stars("AddStar", 30);
        stars.getVariables().setInt("count", 3);
        tank->AcceptMessage(stars);
        Message shells("AddShells");
        shells.getVariables().setInt("Shells", 2);
        tank->AcceptMessage(shells);
        for (int i = 0; i < 12; ++i)
        {
            Message bubble("AddBubble");
            VariableSet& v = bubble.getVariables();
            v.setInt("size", i % 4);
            v.setInt("type", 0);
            v.setInt("textureType", 0);
            v.setInt("shiftType", i % 3);
            v.setFloat("sizeMultiplier", 1.0f);
            v.setFloat("shiftAppearanceDuration", 1.0f);
            v.setFloat("disappearanceHeightShift", 0.0f);
            v.setFloat("appearanceAngle", 0.0f);
            v.setFloat("posX", 150.0f + 60.0f * float(i));
            v.setFloat("posY", 40.0f);
            v.setFloat("posZ", -500.0f);
            v.setFloat("vX", 0.0f);
            v.setFloat("vY", 150.0f);
            v.setFloat("vZ", 0.0f);
            tank->AcceptMessage(bubble);
        }
    }

    void Run(float seconds, float dt)
    {
        for (float t = 0.0f; t < seconds; t += dt)
            tank->Update(dt);
    }

    // One frame drawn and presented, as the program's frame does when it sleeps out its budget.
    void Draw()
    {
        DrawScene();
        device->Present();
    }

    // One frame drawn and presented with its swap left for after the next update (ShowPresented),
    // as the program's frame does when it does not sleep.
    void DrawLeavingSwap()
    {
        DrawScene();
        device->PresentLater();
    }

    // One frame drawn and read back before it is presented (rows top first, 0xAARRGGBB).
    std::vector<uint32_t> Frame()
    {
        DrawScene();
        std::vector<uint32_t> pixels = device->GetDevice9()->ReadBackBuffer();
        device->Present();
        return pixels;
    }

    // A frame of black with what the drawing draws in the tank's space (the pass the tank draws
    // its items in), read back before it is presented.
    std::vector<uint32_t> FrameInTankSpace(const std::function<void()>& draw)
    {
        device->ResetViewport();
        device->BeginFrame();
        device->SetFullViewport();
        info->threeD.BeginProjection();
        draw();
        info->threeD.EndProjection();
        device->EndScene();
        std::vector<uint32_t> pixels = device->GetDevice9()->ReadBackBuffer();
        device->Present();
        return pixels;
    }

    std::unique_ptr<Render::RenderDeviceImpl> device;
    std::unique_ptr<GameInfo> info;
    std::unique_ptr<Tank> tank;
    TestSupport::TempDir user;

  private:
    void DrawScene()
    {
        device->ResetViewport();
        device->BeginFrame();
        device->SetFullViewport();
        device->Begin2D();
        tank->Draw();
        device->End2D();
        device->EndScene();
    }

    std::unique_ptr<Platform::SdlWindowSystem> _windows;
    Platform::WindowHandle _window = nullptr;
    std::string _previousFolder;
};
} // namespace TankFrame
