// Particles simulated and drawn per frame by the effects library on the GL render device, beside
// the 60 fps budget (16.67 ms a frame). Running copies of one effect of 300-particle systems (8 px
// soft dots, normal and additive, the steady state after three seconds) are updated by 1/60 s and
// drawn through the holders' particle sprite batch in a 1024 x 768 window, for 3k, 12k and 30k
// particles. Prints the frame time with its simulation and drawing parts, the ratio of the budget
// to the frame time and the particles that fit one 60 fps frame. Mesa software rendering under xvfb.
#include "effects/ParticleBatch.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleQuadBuffer.h"
#include "effects/ParticleResources.h"
#include "effects/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

#include <SDL.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
// The fixed simulation step. It does not depend on how long a frame really takes, so a slow
// renderer still simulates the same motion per frame.
constexpr float FRAME = 1.0f / 60.0f;

// Two systems of 300 particles, one normal and one additive, that emit for ever.
const char* const EFFECT = R"(<Effect name="Bench">
  <ParticleSystem name="glow" texture="dot" numOfParticles="300" lifeInitial="2" lifeVariation="0.5"
      isVelocity="true" emitterType="ellipse" ellipseRHor="40" ellipseRVert="30" ellipseThickness="10"
      emitterAngle="90" emitterRange="360">
    <Param name="size"><Key time="0" valueLower="8" valueUpper="8"/><Key time="1" valueLower="8" valueUpper="8"/></Param>
    <Param name="v"><Key time="0" valueLower="20" valueUpper="40"/><Key time="1" valueLower="5" valueUpper="10"/></Param>
    <Param name="red"><Key time="0" valueLower="255" valueUpper="255"/><Key time="1" valueLower="200" valueUpper="200"/></Param>
    <Param name="green"><Key time="0" valueLower="200" valueUpper="220"/><Key time="1" valueLower="80" valueUpper="90"/></Param>
    <Param name="blue"><Key time="0" valueLower="40" valueUpper="40"/><Key time="1" valueLower="40" valueUpper="40"/></Param>
    <Param name="alpha"><Key time="0" valueLower="255" valueUpper="255"/><Key time="1" valueLower="0" valueUpper="0"/></Param>
  </ParticleSystem>
  <ParticleSystem name="sparks" texture="dot" numOfParticles="300" lifeInitial="1.5" lifeVariation="0.5"
      additive="true" isVelocity="true" emitterType="ellipse" ellipseRHor="10" ellipseRVert="10"
      emitterAngle="90" emitterRange="120">
    <Param name="size"><Key time="0" valueLower="8" valueUpper="8"/><Key time="1" valueLower="4" valueUpper="4"/></Param>
    <Param name="v"><Key time="0" valueLower="60" valueUpper="90"/><Key time="1" valueLower="10" valueUpper="20"/></Param>
    <Param name="alpha"><Key time="0" valueLower="255" valueUpper="255"/><Key time="1" valueLower="0" valueUpper="0"/></Param>
  </ParticleSystem>
</Effect>)";

// One 16 x 16 soft dot, uploaded to the GL device, for every particle texture.
class BenchParticleResources final : public ParticleResourcesInterface
{
  public:
    // The constructor uploads the texture, so a resources object may be created only once the GL
    // device is ready.
    BenchParticleResources() : _dot(16, 16, 255)
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // Doubling the coordinates puts the centre between pixels 7 and 8 without
                // fractions: dx and dy run over the odd numbers from -15 to 15, and d2 is the
                // squared distance in half pixels.
                const int dx = 2 * x - 15, dy = 2 * y - 15, d2 = dx * dx + dy * dy;
                // Writes the fourth byte of the pixel, its alpha. Next to the centre d2 is 2 and
                // alpha 253; at x 0, y 7 d2 is 226 and alpha 29; in a corner d2 is 450, and
                // without the test 255 - d2 would wrap round to a visible value.
                _dot.image.pixels[size_t(y * 16 + x) * 4 + 3] = uint8_t(d2 >= 256 ? 0 : 255 - d2);
            }
        _dot.Upload(true);
    }
    // Every name gets the same texture, which stays owned by this object. That is why the upload
    // and release calls for single names do nothing.
    Render::Texture* FindOrCreateTexture(const std::string&, const std::string&) override { return &_dot; }
    void UploadTexture(const std::string&) override {}
    void ReleaseTexture(const std::string&) override {}
    IRect GetBitmapRect(const Render::Texture*) const override { return IRect(0, 0, 16, 16); }
    IRect GetImageRect(const Render::Texture*) const override { return IRect(0, 0, 16, 16); }
    void ScaleRects(const Render::Texture*, FRect&, FRect&) const override {}
    void BindTexture(Render::Texture* texture, int stage, int mode) override { texture->Bind(stage, mode); }
    bool LoadImage(const std::string&, ParticleImage&) override { return false; }
    void LoadScreenTick() override {}
    // Goes through the global device pointer, so it must run before main clears that pointer.
    void Release() { Render::device->ReleaseTexture(&_dot); }

  private:
    Render::Texture _dot;
};

// Counts particles that are alive and whose age has reached zero; a negative age is left out of
// the total. The cast is unchecked and relies on the bench effect holding only ParticleSystemVer2
// systems.
int LiveParticles(const std::vector<std::unique_ptr<ParticleEffect>>& effects)
{
    int live = 0;
    for (const auto& effect : effects)
        for (const AbstractParticleSystem* system : effect->GetSystems())
            for (const Particle& particle : static_cast<const ParticleSystemVer2*>(system)->particles)
                live += particle.alive && particle.age >= 0 ? 1 : 0;
    return live;
}
} // namespace

int main()
{
    // Asks Mesa for software rendering unless the environment already holds a value, and must come
    // before the GL context is made.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::printf("no video: %s\n", SDL_GetError());
        return 1;
    }
    // As the program's window: with alpha and depth, so the engine draws straight into it.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("particles", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    Render::RenderDeviceImpl renderDevice;
    renderDevice.SetDesignSize(WIDTH, HEIGHT);
    if (!window || !renderDevice.InitNative(window, true, WIDTH, HEIGHT))
    {
        std::printf("no GL render device\n");
        return 1;
    }
    // Set before the resources are built and cleared after they are released, since their Release
    // method reaches the device through this pointer.
    Render::device = &renderDevice;
    Platform::Device9* native = renderDevice.GetDevice9();
    {
        // This block makes the resources, the prototype and the effect copies go out of scope
        // while the device still exists.
        BenchParticleResources resources;
        SetParticleResources(&resources);
        TiXmlDocument document;
        document.Parse(EFFECT);
        ParticleEffect prototype("bench");
        // The tests run in this order because a document that failed to parse may have no root
        // element to hand to ReadXml.
        if (!document.RootElement() || !prototype.ReadXml(document.RootElement(), 2) || prototype.systems.empty())
        {
            std::printf("the bench effect does not load\n");
            return 1;
        }
        std::printf("particles simulated and drawn per frame, effects library on the GL device, 1024 x 768 "
                    "(reference: the 60 fps budget, 16.67 ms a frame)\n");
        // A fixed seed repeats the random sequence from run to run, so different runs can be
        // compared.
        Platform::SeedRandom(99);
        // One copy holds two systems of 300 particles, so 5, 20 and 50 copies allow up to 3000,
        // 12000 and 30000 particles.
        for (int effectCount : {5, 20, 50})
        {
            std::vector<std::unique_ptr<ParticleEffect>> effects;
            for (int i = 0; i < effectCount; ++i)
            {
                // The XML is read once, and every further effect is constructed from the
                // prototype.
                effects.emplace_back(new ParticleEffect(&prototype));
                // The 64-pixel margin keeps effect centres inside the window: x from 64 to 959 and
                // y from 64 to 703.
                effects.back()->SetPosition(FPoint(float(64 + Platform::Random() % (WIDTH - 128)),
                                                   float(64 + Platform::Random() % (HEIGHT - 128))));
                effects.back()->Reset();
            }
            // 180 steps of 1/60 s are three simulated seconds, run before the clock starts so that
            // the build-up is not measured.
            for (int i = 0; i < 180; ++i)
                for (auto& effect : effects)
                    effect->Update(FRAME);
            ParticleSpriteBatch batch;
            double simulation = 0, total = 0;
            int frames = 0;
            const auto start = std::chrono::steady_clock::now();
            // Runs for at least 10 frames and at least 1.5 s: the time limit gives fast cases many
            // frames to average, the frame count does the same for slow ones.
            while (frames < 10 || total < 1.5)
            {
                const auto frameStart = std::chrono::steady_clock::now();
                for (auto& effect : effects)
                    effect->Update(FRAME);
                // Only the updates fall into this sum. Everything else in the loop, from the
                // viewport set-up to the read-back, ends up in the drawing figure.
                simulation += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
                renderDevice.ResetViewport();
                renderDevice.BeginFrame();
                renderDevice.SetFullViewport();
                renderDevice.Begin2D();
                // The effects draw between the batch's Begin and End, so all copies share one
                // batch per frame.
                batch.Begin();
                for (auto& effect : effects)
                    effect->Draw(&batch);
                batch.End();
                renderDevice.End2D();
                renderDevice.EndScene();
                renderDevice.Present();
                ++frames;
                // GL may queue commands and return early. Waiting every fifth frame keeps that
                // backlog inside the measured time, without paying for a read-back in each frame.
                if (frames % 5 == 0)
                    native->ReadBackBuffer(); // waits for the drawing to finish
                total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
            // The loop can end on a frame that is no multiple of five, so the last frames are
            // waited for here and the total is taken again.
            native->ReadBackBuffer();
            total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Counted after the clock has stopped. The real number is reported because particles
            // die and are emitted again, so it can be below the maximum.
            const int live = LiveParticles(effects);
            // With 3000 live particles and 5 ms a frame, the budget ratio is 16.67 / 5 = 3.33 and
            // the estimate 10000 particles per frame. That estimate assumes cost grows in
            // proportion to the count.
            const double ms = 1000.0 * total / frames, simulationMs = 1000.0 * simulation / frames;
            std::printf("%6d particles: %7.2f ms/frame (simulation %.2f, drawing %.2f): %.2f x the 60 fps budget; "
                        "about %.0f particles per 60 fps frame\n",
                        live, ms, simulationMs, ms - simulationMs, (1000.0 / 60.0) / ms, live * (1000.0 / 60.0) / ms);
        }
        // The shared quad buffer and the dot texture are given back while the device can still
        // free them.
        Render::ReleaseQuadBatchBuffer();
        resources.Release();
        SetParticleResources(nullptr);
    }
    Render::device = nullptr;
    renderDevice.ReleaseDevice();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
