#pragma once

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "game/data/GameDataTestKit.h"
#include "game/screen/MoneyPanel.h"
#include "game/screen/PanelsFile.h"
#include "game/screen/ScreenPanelKinds.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/TankWidget.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/WidgetFactory.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <algorithm>
#include <ctime>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace ScreenTest
{
typedef std::vector<std::string> Lines;

// Everything the tank and the recording panels see, one line per event, in order.
inline Lines& Events()
{
    static Lines events;
    return events;
}

inline std::string Describe(const Message& message)
{
    return message.getData().empty() ? message.getPublisher() : message.getPublisher() + " " + message.getData();
}

// The scene as the screen sees it: records what it is handed; its tutorial gates can be set.
class RecordingTank : public ScreenTank
{
  public:
    void AcceptMessage(const Message& message) override
    {
        Events().push_back("tank " + Describe(message));
        messages.push_back(message);
    }
    bool MouseDown(const IPoint& point) override
    {
        Events().push_back("tank down " + std::to_string(point.x) + " " + std::to_string(point.y));
        return false;
    }
    void MouseUp(const IPoint&) override { Events().push_back("tank up"); }
    void MouseMove(const IPoint&) override { Events().push_back("tank move"); }
    void KeyPress(int steps) override { Events().push_back("tank wheel " + std::to_string(steps)); }
    void Draw() override { Events().push_back("tank draw"); }
    bool IsTutorialActive() override { return tutorialActive; }
    bool TutorialAllowsClick(const IPoint&) override { return allowsClick; }
    bool TutorialAllowsMouse(const IPoint&) override { return allowsClick; }
    bool TutorialAllowsInput() override { return allowsInput; }
    std::string GetTutorialStep() override { return step; }

    bool tutorialActive = false;
    bool allowsClick = true;
    bool allowsInput = true;
    std::string step;
    std::vector<Message> messages;
};

// A panel of the kind "recording": logs its messages, presses, draws and updates under its
// "label"; its hit rectangle is "hit" (x, y, width, height) and a press inside it is taken when
// "takes" is set.
class RecordingPanel : public Panel
{
  public:
    explicit RecordingPanel(int drawPriority) : Panel(drawPriority) {}

    void Load(const TiXmlElement* element) override
    {
        Panel::Load(element);
        label = Xml::ElemStringAttr(element, "label");
        _name = Xml::ElemStringAttrOr(element, "panelName", label);
        takes = Xml::ElemBoolAttrOr(element, "takes", false);
        if (const TiXmlElement* hit = element->FirstChildElement("hit"))
            hitRect = IRect(Xml::ElemIntAttr(hit, "x"), Xml::ElemIntAttr(hit, "y"), Xml::ElemIntAttr(hit, "width"),
                            Xml::ElemIntAttr(hit, "height"));
    }
    void AcceptMessage(const Message& message) override
    {
        Panel::AcceptMessage(message);
        if (logMessages)
            Events().push_back(label + " " + Describe(message));
        if (onMessage)
            onMessage(message);
    }
    bool MouseDown(IPoint& point) override
    {
        Events().push_back(label + " down " + std::to_string(point.x) + " " + std::to_string(point.y));
        return takes && hitRect.Contains(point);
    }
    void MouseUp(const IPoint&) override { Events().push_back(label + " up"); }
    bool HitTest(const IPoint& point) override { return hitRect.Contains(point); }
    void Draw(IPoint&, float) override { Events().push_back(label + " draw"); }
    bool IsDisappearanceFinished() override { return disappearanceFinished && Panel::IsDisappearanceFinished(); }

    std::string label;
    bool takes = false;
    bool logMessages = true;
    bool disappearanceFinished = true;
    IRect hitRect = IRect(0, 0, 0, 0);
    std::function<void(const Message&)> onMessage;
};

// The lines of the events that begin with the prefix.
inline Lines Only(const Lines& lines, const std::string& prefix)
{
    Lines out;
    for (const std::string& line : lines)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

inline bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every tooltip the panels ask for, one line a request: "id text delay" or "at text x y dir delay group".
class RecordingTooltips final : public ScreenTooltips
{
  public:
    explicit RecordingTooltips(Lines& asked) : _asked(asked) {}
    void Show(const std::string& id, const std::string& textId, float showDelay) override
    {
        std::ostringstream line;
        line << id << " " << textId << " " << showDelay;
        _asked.push_back(line.str());
    }
    void ShowAt(const std::string& textId, const IPoint& anchor, int direction, float showDelay,
                const std::string& group, const IPoint&, float) override
    {
        std::ostringstream line;
        line << "at " << textId << " " << anchor.x << " " << anchor.y << " " << direction << " " << showDelay << " "
             << group;
        _asked.push_back(line.str());
    }
    void Update(float) override {}
    void Hide() override {}
    void Draw() override { Events().push_back("tooltips draw"); }

    // The screen's tooltips go into the lines until the test ends (the fixture's TearDown
    // removes them).
    static void Install(Lines& asked)
    {
        ScreenTooltips::Set(std::unique_ptr<ScreenTooltips>(new RecordingTooltips(asked)));
    }

  private:
    Lines& _asked;
};

RecordingTank*& CurrentTank();

// A game state with a player "Ada", the recording device, the layer "TankLayer" whose
// "TankWidget" is a real tank screen over a recording tank, built from the panels file given
// to Build.
class ScreenFixture : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        _previousDevice = Render::device;
        Render::device = &device;
        Core::ResourceRegistry::Instance().Clear();
        Core::GetMessageManager().ClearAll();
        Core::GetInputSystem().Clear();
        info->Load();
        ASSERT_TRUE(info->AddNewPlayer("Ada"));
        info->setActivePlayer("Ada");
        RegisterScreenPanelKinds();
        PanelsFile::RegisterKind("recording", [](int priority) { return PanelPtr(new RecordingPanel(priority)); });
        WidgetFactory::Register("TankWidget", &CreateTestTankWidget);
        Events().clear();
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        CurrentTank() = nullptr;
        PanelsFile::UnregisterKind("recording");
        Core::GetInputSystem().Clear();
        Core::GetMessageManager().ClearAll();
        Core::ResourceRegistry::Instance().Clear();
        IGameInfo::Instance()->setGlobalBool("devMode", false);
        ScreenTooltips::Set(nullptr);
        Render::device = _previousDevice;
        GameStateTest::TearDown();
    }

    static GUI::Widget* CreateTestTankWidget(const TiXmlElement* element)
    {
        return new TankWidget(WidgetFactory::ElementName(element),
                              [](TankWidget&)
                              {
                                  std::unique_ptr<RecordingTank> tank(new RecordingTank());
                                  CurrentTank() = tank.get();
                                  return std::unique_ptr<ScreenTank>(std::move(tank));
                              });
    }

    // The panels file (the "panel" elements) becomes the screen's; the screen is built, under the
    // controls given (layer-file elements after the screen's).
    TankWidget& Build(const std::string& panels, const std::string& over = "")
    {
        IGameInfo::Instance()->setGlobalString("PanelsFilename",
                                               dir.Write("Panels.xml", "<Panels>" + panels + "</Panels>"));
        Core::GetGUIManager().LoadLayers(dir.Write(
            "layers.xml", "<Layers><Layer name=\"TankLayer\"><Controls><TankWidget name=\"TankWidget\"/>" + over +
                          "</Controls></Layer></Layers>"));
        Layer* layer = Core::GetGUIManager().getLayer("TankLayer");
        screen = layer ? dynamic_cast<TankWidget*>(layer->getWidget("TankWidget")) : nullptr;
        EXPECT_NE(screen, nullptr);
        tank = CurrentTank();
        Events().clear();
        return *screen;
    }

    RecordingPanel* Recording(const std::string& label) const
    {
        for (const PanelPtr& panel : screen->GetPanels())
            if (auto* recording = dynamic_cast<RecordingPanel*>(panel.get()))
                if (recording->label == label)
                    return recording;
        return nullptr;
    }

    template <class T> T* PanelOf() const
    {
        for (const PanelPtr& panel : screen->GetPanels())
            if (auto* found = dynamic_cast<T*>(panel.get()))
                return found;
        return nullptr;
    }

    // Updates in steps of dt for the given time.
    void Run(float seconds, float dt = 0.01f)
    {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt)
            screen->Update(dt);
    }

    void Mouse(int x, int y) { Core::GetInputSystem().SetMousePos(x, y); }

    Render::Texture* AddTexture(const std::string& name, int width, int height)
    {
        auto texture = boost::make_shared<Render::Texture>(width, height, uint8_t(255));
        texture->SetName(name);
        Core::ResourceRegistry::Instance().RegisterTexture(name, texture, name, "test");
        return texture.get();
    }

    std::vector<Message> TakeQueued()
    {
        std::vector<Message> out;
        Core::MessageManagerImpl& queue = Core::GetMessageManager();
        while (queue.HasMessages())
            out.push_back(queue.PopMessage());
        return out;
    }

    TestSupport::TempDir dir;
    TestSupport::RecordingRenderDevice device;
    TankWidget* screen = nullptr;
    RecordingTank* tank = nullptr;

  private:
    Render::RenderDeviceInterface* _previousDevice = nullptr;
};

// A recording panel element of the panels file.
inline std::string RecordingElement(const std::string& label, const std::string& regimes,
                                    const std::string& extra = std::string(),
                                    const std::string& children = std::string())
{
    return "<panel name=\"recording\" label=\"" + label + "\" " + regimes + " " + extra + ">" + children + "</panel>";
}
// What the money letters' fly-text maker was asked for, one record a text.
struct MadeFlyText
{
    FPoint start;
    int amount;
    FPoint direction;
    std::string icon;
    float delay;
    bool coins;
};

// A fly text that lives the given seconds and draws nothing.
struct CountdownFlyText : ScreenFlyText
{
    explicit CountdownFlyText(float life) : left(life) {}
    void Update(float dt) override { left -= dt; }
    void Draw() override {}
    bool IsFinished() const override { return left <= 0.0f; }
    float left;
};

// Makes the fly texts through a recorder into `made`: each lives a second and a thousandth more for
// each one before it, so that they end apart. The caller takes the maker back with
// MoneyPanel::SetFlyTextMaker(nullptr).
inline void RecordFlyTexts(std::vector<MadeFlyText>& made)
{
    MoneyPanel::SetFlyTextMaker(
        [&made](const FPoint& start, int amount, const FPoint& direction, const std::string& icon, float delay,
                bool coins)
        {
            made.push_back(MadeFlyText{start, amount, direction, icon, delay, coins});
            return ScreenFlyTextPtr(new CountdownFlyText(1.0f + float(made.size()) * 0.001f));
        });
}
} // namespace ScreenTest
