#pragma once

#include "app/GameStartup.h"
#include "app/MyApplication.h"

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
class DrawRecorder;
struct DrawRecord;
} // namespace Bench

// The frame record of the tests' program, for the benches: with BRINEMOOR_FRAME_RECORD=<file>, each
// SIGUSR1 has the next frame's draws written to that file as the device's draw recorder records
// them (bench/tank_screen_floor.sh has tank_floor replay them on bare GL). The run's other hooks
// are the next ones'.
class FrameRecordHooks final : public GameRunHooks, public FrameDrawObserver
{
  public:
    explicit FrameRecordHooks(GameRunHooks& next);
    ~FrameRecordHooks() override;
    FrameRecordHooks(const FrameRecordHooks&) = delete;
    FrameRecordHooks& operator=(const FrameRecordHooks&) = delete;

    bool BeforeStart(int argc, char** argv, int& exitCode) override;
    void ApplicationMade(MyApplication& application) override;
    void ApplicationEnded(MyApplication& application) override;
    int ExitCode(int gameCode) override;

    void BeforeDraw() override;
    void AfterDraw() override;

  private:
    GameRunHooks& _next;
    std::string _path;
    std::unique_ptr<std::vector<Bench::DrawRecord>> _records;
    std::unique_ptr<Bench::DrawRecorder> _recorder;
};
