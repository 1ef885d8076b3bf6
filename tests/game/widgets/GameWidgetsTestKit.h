#pragma once

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/MessageManager.h"
#include "gui/WidgetTestKit.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <map>
#include <string>
#include <vector>

namespace GameWidgetsTest
{
// The game-state object the toolkit reads its globals from; published while it lives.
class TestGameInfo : public IGameInfo
{
  public:
    std::string GetLocalString(const std::string& name, const std::string& fallback) override
    {
        auto found = local.find(name);
        return found == local.end() ? fallback : found->second;
    }
    void SetLocalString(const std::string& name, const std::string& value) override { local[name] = value; }

    std::map<std::string, std::string> local;
};

// The engine widget kit (recording device, registry, queue, font "Fixed" of 10-pixel glyphs),
// the text "Title" in that font, the left button up and the pointer at (0, 0).
class Fixture : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetTest::WidgetFixture::SetUp();
        Core::GetInputSystem().OnLeftButtonUp();
        Core::GetInputSystem().SetMousePos(0, 0);
        Core::ResourceRegistry::Instance().AddText("Title", TText("Title", "font=Fixed align=center"));
        Core::ResourceRegistry::Instance().AddText("Left", TText("Left", "font=Fixed align=left"));
    }
    void TearDown() override
    {
        Core::GetInputSystem().OnLeftButtonUp();
        WidgetTest::WidgetFixture::TearDown();
    }

    void LeftButton(bool down)
    {
        if (down)
            Core::GetInputSystem().OnLeftButtonDown();
        else
            Core::GetInputSystem().OnLeftButtonUp();
    }

    // Every queued message, oldest first; the queue is emptied.
    std::vector<Message> TakeQueued()
    {
        std::vector<Message> out;
        Core::MessageManagerImpl& queue = Core::GetMessageManager();
        while (queue.HasMessages())
            out.push_back(queue.PopMessage());
        return out;
    }
};
} // namespace GameWidgetsTest
