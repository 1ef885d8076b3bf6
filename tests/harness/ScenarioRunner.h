#pragma once

#include "harness/ScenarioPictures.h"
#include "frame/Application.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct lua_State;
union SDL_Event;
class ScenarioLogLines;

// How a scenario is chosen: "-scenario=<file.lua>" on the command line or BRINEMOOR_SCENARIO;
// "-scenario-output=<folder>" or BRINEMOOR_SCENARIO_OUTPUT for its screenshots (default: the
// folder the game started in); "-scenario-frames=<n>" or BRINEMOOR_SCENARIO_FRAMES for the most
// frames it may run (default 20000); "-scenario-kit=<file.lua>" or BRINEMOOR_SCENARIO_KIT for steps
// that scenarios share, run in the scenario's environment before it starts. The command line wins.
struct ScenarioOptions
{
    std::string file;
    std::string outputFolder;
    std::string kit;
    int frameLimit = 20000;
};
ScenarioOptions ReadScenarioOptions(const std::vector<std::string>& words);

// A test's scenario played inside the game: a Lua script in a state of its own (not the game's
// scripts), run as a coroutine resumed once a frame after the frame's updates. It waits for frames
// or for a condition, gives input through the window system's own event queue (so it takes the
// player's path: window, messages, input system), reads the game's state, sets the date's clock,
// takes screenshots of the back buffer and compares them with references. It ends with pass() or
// fail(message); an error or a wait past its limit fails with the scenario's file and line. Once
// it ends the game is asked to quit. Main thread.
class ScenarioRunner final : public Core::FrameObserver
{
  public:
    using EventSink = std::function<void(SDL_Event&)>;

    explicit ScenarioRunner(const ScenarioOptions& options);
    ~ScenarioRunner() override;
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Reads the script; false (the scenario failed) when it cannot be loaded.
    bool Load();

    void AfterUpdate(float dt) override;
    void BeforePresent() override;

    // Where input goes (default: SDL_PushEvent).
    void SetEventSink(EventSink sink) { _sink = std::move(sink); }
    // Asked once when the scenario has ended.
    void SetQuit(std::function<void()> quit) { _quit = std::move(quit); }
    // The back buffer, for screenshots (default: the render device's).
    void SetPictureSource(std::function<bool(ScenarioPicture&)> source) { _pictureSource = std::move(source); }
    // The main loop has returned: a scenario still running fails.
    void GameEnded();

    bool IsFinished() const { return _state == State::Passed || _state == State::Failed; }
    bool HasPassed() const { return _state == State::Passed; }
    // 0 when passed, 1 otherwise.
    int ExitCode() const { return HasPassed() ? 0 : 1; }
    const std::string& GetFailure() const { return _failure; }
    int GetFrames() const { return _frames; }
    double GetGameSeconds() const { return _gameSeconds; }
    const std::string& GetFile() const { return _options.file; }

    // Called by the script's functions.
    enum class Wait
    {
        None,
        Frames,
        Until,
        Input,
        Picture,
    };
    void WaitFrames(int frames, const std::string& what, const std::string& where);
    void WaitUntil(int reference, int limit, const std::string& what, const std::string& where);
    // Events for this frame (offset 0) and the ones after it.
    void Schedule(int frameOffset, const SDL_Event& event);
    void WaitForInput(const std::string& where);
    // From now the main loop's return within the frames given passes the scenario.
    void ExpectGameEnd(int limit, const std::string& where);
    void RequestPicture(const std::string& path, const std::string& where);
    void Pass();
    void Fail(const std::string& message);
    const std::string& GetOutputFolder() const { return _options.outputFolder; }
    std::string GetScenarioFolder() const;
    // The frame's counts while a script function runs.
    int GetFrame() const { return _frames; }
    // The lines the game has logged since the runner was made (the whole run), oldest first.
    const ScenarioLogLines& GetLogLines() const { return *_logLines; }
    const std::string& GetPictureResult() const { return _pictureResult; }

  private:
    enum class State
    {
        NotLoaded,
        Running,
        Passed,
        Failed,
    };
    void Resume(int arguments);
    void Finish();
    void PushDueEvents();
    void TakeFailurePicture();

    ScenarioOptions _options;
    lua_State* _lua = nullptr;
    lua_State* _thread = nullptr;
    State _state = State::NotLoaded;
    std::string _failure;
    int _frames = 0;
    double _gameSeconds = 0.0;
    bool _quitAsked = false;
    bool _failurePicturePending = false;
    bool _endExpected = false;
    int _endLimitFrame = 0;
    int _endLimit = 0;
    std::string _endWhere;

    Wait _wait = Wait::None;
    std::string _waitWhere;
    std::string _waitWhat;
    int _waitFrames = 0;
    int _untilReference = -1;
    int _untilLimit = 0;
    int _untilFrames = 0;
    std::string _picturePath;
    std::string _pictureResult;
    bool _pictureTaken = false;
    bool _redrawCheckAsked = false;

    struct Scheduled
    {
        int frame = 0;
        std::vector<uint8_t> event;
    };
    std::deque<Scheduled> _scheduled;
    int _lastPushFrame = -1;

    boost::shared_ptr<ScenarioLogLines> _logLines;
    EventSink _sink;
    std::function<void()> _quit;
    std::function<bool(ScenarioPicture&)> _pictureSource;
};
