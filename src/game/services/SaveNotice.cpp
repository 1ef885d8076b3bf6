#include "game/services/SaveNotice.h"

#include "Core/IRect.h"
#include "Core/Log.h"
#include "Core/FrameServices.h"
#include "render/RenderDeviceInterface.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <vector>

namespace
{
const char* const FONT = "Floraless15_white";
constexpr int LINE_HEIGHT = 22;
constexpr int MARGIN = 12;

struct NoticeState
{
    std::string text;
    std::vector<std::string> lines;
    float timeLeft = 0.0f;
};

NoticeState& State()
{
    static NoticeState state;
    return state;
}

// The right edge the band leaves free: the tank screen's round menu button in the top right
// corner stays in sight.
constexpr int FREE_RIGHT = 96;

// The band's rectangle in the screen's coordinates (y up): across the top of the screen, up to the
// corner of the menu button.
IRect Band(const Render::RenderDeviceInterface& device)
{
    const int height = MARGIN * 2 + LINE_HEIGHT * static_cast<int>(State().lines.size());
    return IRect(0, device.GetScreenHeight() - height, device.GetScreenWidth() - FREE_RIGHT, height);
}

// Puts the text on the band for its time, replacing what it showed.
void ShowBand(const std::string& text)
{
    NoticeState& state = State();
    state.text = text;
    state.lines.clear();
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = text.find('\n', start);
        state.lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    state.timeLeft = SaveNotice::SHOWN_SECONDS;
}
} // namespace

namespace SaveNotice
{
void Show(const std::string& text)
{
    ShowBand(text);
    WriteMessage("Save notice shown: " + State().lines.front());
}

void ShowTrouble(const std::string& text)
{
    ShowBand(text);
    WriteMessage("Notice shown: " + State().lines.front());
}

void Update(float dt)
{
    NoticeState& state = State();
    if (state.timeLeft <= 0.0f)
        return;
    state.timeLeft -= dt;
    if (state.timeLeft <= 0.0f)
    {
        WriteMessage("Save notice closed");
        Clear();
    }
}

void Draw()
{
    NoticeState& state = State();
    Render::RenderDeviceInterface* device = Render::device;
    if (state.timeLeft <= 0.0f || !device)
        return;
    const IRect band = Band(*device);
    device->UnbindTextures(false);
    device->SetCurrentColor(Color(20, 10, 10, 215));
    Core::GetResources().DrawRect(band);
    device->SetCurrentColor(Color(255, 255, 255, 255));
    device->UnbindTextures(true);
    if (!Render::HasFont(FONT))
        return;
    Render::BindFont(FONT);
    int y = band.y + band.height - MARGIN;
    for (const std::string& line : state.lines)
    {
        Render::PrintString(band.width / 2, y, line, 1.0f, 2, 0);
        y -= LINE_HEIGHT;
    }
}

bool IsShown()
{
    return State().timeLeft > 0.0f;
}

const std::string& GetText()
{
    return State().text;
}

void Clear()
{
    NoticeState& state = State();
    state.text.clear();
    state.lines.clear();
    state.timeLeft = 0.0f;
}
} // namespace SaveNotice
