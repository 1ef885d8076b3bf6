// The tank tutorial's steps: the input as "TankTutorial.xml", read by TankTutorial::Load as the
// tank screen reads it, then every step started, updated, clicked, drawn and finished.
#include "Core/Message.h"
#include "Core/Script.h"
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"
#include "game/screen/TankTutorial.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Loads the steps, then takes up to eight of their ids and one extra through start, three frames,
// a click, finish and clear. One tutorial object serves all the ids, so each pass ends with
// ClearStep before the next StartStep.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static GameInfo* info = []
    {
        LuaInit();
        return new GameInfo();
    }();
    (void)info;
    Fuzz::WriteFile("TankTutorial.xml", data, size);
    TankTutorial tutorial;
    tutorial.Load(nullptr, "TankTutorial.xml");
    // The ids are copied out first, so the loop that drives the tutorial holds no iterator into
    // its own steps.
    std::vector<std::string> ids;
    for (const auto& step : tutorial.GetSteps())
        if (ids.size() < 8)
            ids.push_back(step.first);
    // Keeps the loop running once even when the file yields no steps.
    ids.push_back("NotInTheFile");
    for (const std::string& id : ids)
    {
        tutorial.StartStep(Message("StartTutorial", id));
        for (int frame = 0; frame < 3; ++frame)
        {
            tutorial.Update(0.7f);
            tutorial.MouseMove(IPoint(120, 120));
            (void)tutorial.AllowsInput();
            (void)tutorial.AllowsClickAt(IPoint(120, 120));
            tutorial.DrawArrow();
        }
        tutorial.MouseDown(IPoint(120, 120));
        tutorial.OnClick(IPoint(120, 120));
        // The frames add up to 2.1 before the click; this one long update brings the step to 5.1.
        tutorial.Update(3.0f);
        tutorial.FinishStep();
        tutorial.Update(0.5f);
        tutorial.ClearStep();
    }
    Fuzz::ResetDevice();
    return 0;
}
