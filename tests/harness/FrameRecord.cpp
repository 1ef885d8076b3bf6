/*
 * Passes the run's hooks on to the next ones and, when a path is set, records a frame's draws on
 * request. The signal handler only raises a flag; BeforeDraw takes it and starts a recorder, and
 * AfterDraw ends that recorder and writes the list. Without a path neither the handler nor the
 * draw observer is installed.
 */
#include "harness/FrameRecord.h"

#include "Core/Log.h"
#include "recorder/DrawRecorder.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderDeviceInterface.h"

#include <csignal>
#include <cstdlib>

namespace
{
// A type that a signal handler may write. Several signals before the next frame merge into one
// record.
volatile std::sig_atomic_t g_frameRecordAsked = 0;

void AskFrameRecord(int)
{
    g_frameRecordAsked = 1;
}
} // namespace

FrameRecordHooks::FrameRecordHooks(GameRunHooks& next) : _next(next)
{
    const char* path = std::getenv("BRINEMOOR_FRAME_RECORD");
    if (path && *path)
        _path = path;
}

FrameRecordHooks::~FrameRecordHooks() = default;

bool FrameRecordHooks::BeforeStart(int argc, char** argv, int& exitCode)
{
    return _next.BeforeStart(argc, argv, exitCode);
}

void FrameRecordHooks::ApplicationMade(MyApplication& application)
{
    _next.ApplicationMade(application);
    if (_path.empty())
        return;
    std::signal(SIGUSR1, &AskFrameRecord);
    application.SetDrawObserver(this);
}

void FrameRecordHooks::ApplicationEnded(MyApplication& application)
{
    if (!_path.empty())
        application.SetDrawObserver(nullptr);
    _recorder.reset();
    _next.ApplicationEnded(application);
}

int FrameRecordHooks::ExitCode(int gameCode)
{
    return _next.ExitCode(gameCode);
}

void FrameRecordHooks::BeforeDraw()
{
    if (!g_frameRecordAsked)
        return;
    // Lowered before the device is looked up, so a request that finds no usable device is dropped,
    // not retried each frame.
    g_frameRecordAsked = 0;
    auto* device = dynamic_cast<Render::RenderDeviceImpl*>(Render::device);
    Platform::Device9* device9 = device ? device->GetDevice9() : nullptr;
    if (!device9)
        return;
    _records = std::make_unique<std::vector<Bench::DrawRecord>>();
    _recorder = std::make_unique<Bench::DrawRecorder>(*device9, *_records);
}

void FrameRecordHooks::AfterDraw()
{
    if (!_recorder)
        return;
    // The recorder holds on to neither frame nor list past this point; it goes before the list is
    // written and freed.
    _recorder.reset();
    if (Bench::WriteDrawRecords(*_records, _path))
        WriteMessage("Frame recorded: " + std::to_string(_records->size()) + " draws, clears and flushes in " + _path);
    else
        WriteError("Frame record not written: " + _path);
    _records.reset();
}
