// Frame time of the tank scene: one update (1/60 s) and one draw of the whole tank, ended by a
// read-back so that the time includes the drawing (Mesa's llvmpipe under xvfb-run -a draws on
// the CPU). A tank with 30 fish, the background, every demo decoration, bubbles and resting
// coins, stars and shells, beside the empty tank (background only); both against the 60 fps
// budget of 16.7 ms. The full tank's time is also split into its update and its draw, and set
// beside the same tank without fish.
#include "game/tankscene/TankFrameKit.h"

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
const int FRAMES = 120;
const float DT = 1.0f / 60.0f;
const double BUDGET_MS = 1000.0 / 60.0;

struct Timing
{
    double update = 0.0, draw = 0.0;
    double Frame() const { return update + draw; }
};

double Milliseconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The median of the per-frame times of each part.
Timing Measure(TankFrame::DemoTank& demo)
{
    std::vector<double> updates, draws;
    for (int i = 0; i < FRAMES; ++i)
    {
        const auto t0 = std::chrono::steady_clock::now();
        demo.tank->Update(DT);
        const auto t1 = std::chrono::steady_clock::now();
        demo.Frame();
        const auto t2 = std::chrono::steady_clock::now();
        updates.push_back(Milliseconds(t0, t1));
        draws.push_back(Milliseconds(t1, t2));
    }
    auto median = [](std::vector<double>& v)
    {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    Timing timing;
    timing.update = median(updates);
    timing.draw = median(draws);
    return timing;
}
} // namespace

int main()
{
    // One device for all three tanks: the bubbles keep their shared meshes for the device's life.
    TankFrame::DemoTank demo;
    std::string reason;
    if (!demo.Open(reason))
    {
        std::fprintf(stderr, "tank_frame: %s\n", reason.c_str());
        return 1;
    }
    demo.Fill(0, false);
    demo.info->CurrentPlayerInfo()->GetCurrentTankInfo()->items.clear();
    demo.tank->InitializeTank(true);
    demo.Run(0.5f, DT);
    const Timing empty = Measure(demo);

    demo.Fill(30, true);
    demo.Run(3.0f, DT);
    const size_t items = demo.tank->GetItems().size();
    const Timing full = Measure(demo);

    demo.Fill(0, true);
    demo.Run(3.0f, DT);
    const Timing withoutFish = Measure(demo);

    std::printf("tank_frame: empty tank %.2f ms per frame (update %.2f, draw %.2f), ratio to 16.7 ms: %.2f\n",
                empty.Frame(), empty.update, empty.draw, empty.Frame() / BUDGET_MS);
    std::printf("tank_frame: full tank (%zu items, 30 fish) %.2f ms per frame (update %.2f, draw %.2f), ratio to "
                "16.7 ms: %.2f, to the empty tank: %.2f\n",
                items, full.Frame(), full.update, full.draw, full.Frame() / BUDGET_MS,
                empty.Frame() > 0.0 ? full.Frame() / empty.Frame() : 0.0);
    // Where the time goes: the same tank without its fish.
    std::printf("tank_frame: the same tank without fish %.2f ms (update %.2f, draw %.2f): the 30 fish take %.2f ms, "
                "%.2f ms each\n",
                withoutFish.Frame(), withoutFish.update, withoutFish.draw, full.Frame() - withoutFish.Frame(),
                (full.Frame() - withoutFish.Frame()) / 30.0);
    return 0;
}
