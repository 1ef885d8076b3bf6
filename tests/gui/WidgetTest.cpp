/*
 * Checks the base widget's rules for XML attributes, hit testing, input routing, positions,
 * dragging and drawing, and the factory that builds widgets from element names. Input and draw
 * calls enter at a parent and travel down the tree, while recording widgets append a line to a
 * shared log, so the tests compare the order of calls as well as their results. Tests that drag or
 * draw use a fixture that installs a recording render device in the global pointer and removes it
 * afterwards.
 */
#include "gui/Services.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "GuiTestHelpers.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace
{
// A 10 x 10 mask whose left half is transparent.
class HalfMask final : public GUI::LayerTexture
{
  public:
    // True means the point is not on an opaque pixel, the reverse of the widget's own HitTest.
    // Points outside the mask count as transparent.
    bool HitTest(int x, int y) const override { return x < 0 || y < 0 || x >= 10 || y >= 10 || x < 5; }
    void DrawIPoint(const IPoint&) override {}
};

// The device is a member, so it outlives every widget that a test body creates on its stack.
class WidgetDeviceTest : public ::testing::Test
{
  protected:
    void SetUp() override { Render::device = &_device; }
    void TearDown() override { Render::device = nullptr; }
    TestSupport::RecordingRenderDevice _device;
};

} // namespace

TEST(WidgetTest, BaseAttributesFromXml)
{
    struct Case
    {
        const char* xml;
        bool visible;
        bool isStatic;
        bool frozen;
        IRect rect;
    };
    // Only "1" and "true" in lower case switch a flag on; "yes" and "True" read as false, even for
    // visible, which is true when absent. A second position element sets x and y again, with a
    // missing one becoming 0, but keeps the size it does not mention: hence 7, 0, 5, 0.
    const Case cases[] = {
        {"<W visible='false'/>", false, false, false, IRect()},
        {"<W visible='yes'/>", false, false, false, IRect()},
        {"<W visible='True'/>", false, false, false, IRect()},
        {"<W visible='1' static='true' freeze='1'/>", true, true, true, IRect()},
        {"<W><position x='3' y='4' width='20' height='10'/></W>", true, false, false, IRect(3, 4, 20, 10)},
        {"<W><position x='1' y='2' width='5'/><position x='7'/></W>", true, false, false, IRect(7, 0, 5, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        TiXmlDocument document;
        document.Parse(c.xml);
        GUI::Widget widget("w", document.RootElement());
        EXPECT_EQ(c.visible, widget.isVisible());
        EXPECT_EQ(c.isStatic, widget.getStatic());
        EXPECT_EQ(c.frozen, widget.IsFrozen());
        EXPECT_EQ(c.rect, widget.getClientRect());
        EXPECT_EQ(IPoint(c.rect.x, c.rect.y), widget.getInitPosition());
    }
}

TEST(WidgetTest, HitRules)
{
    HalfMask mask;
    struct Case
    {
        const char* name;
        int inset;
        bool withMask;
        IPoint point;
        bool hits;
    };
    // The rectangle covers 100 up to but not including 200. An inset of 16 shrinks it to begin at
    // 116, so 110 misses and 120 hits. The mask is asked in coordinates relative to the widget's
    // corner: 102 becomes 2, in the clear half, and 107 becomes 7, in the opaque half. At 150 the
    // point is inside the rectangle but beyond the 10 pixel mask, and misses.
    const Case cases[] = {
        {"inside", 0, false, IPoint(100, 100), true},
        {"left edge is in", 0, false, IPoint(100, 150), true},
        {"right edge is out", 0, false, IPoint(200, 150), false},
        {"inset 16 misses 10 inside the edge", 16, false, IPoint(110, 150), false},
        {"inset 16 hits 20 inside the edge", 16, false, IPoint(120, 150), true},
        {"mask transparent pixel", 0, true, IPoint(102, 102), false},
        {"mask opaque pixel", 0, true, IPoint(107, 102), true},
        {"mask outside its size", 0, true, IPoint(150, 150), false},
        {"mask outside the rectangle", 0, true, IPoint(99, 102), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GuiTest::RecordingWidget widget("w", nullptr, IRect(100, 100, 100, 100));
        widget.SetHitInset(c.inset);
        if (c.withMask)
        {
            widget.SetInputMask(&mask);
        }
        EXPECT_EQ(c.hits, widget.HitTest(c.point));
    }
}

TEST(WidgetTest, PressGoesToTopmostChildThenParent)
{
    std::vector<std::string> log;
    GuiTest::RecordingWidget* parent = new GuiTest::RecordingWidget("parent", &log, IRect(100, 100, 200, 200));
    GuiTest::RecordingWidget* first = new GuiTest::RecordingWidget("first", &log, IRect(0, 0, 50, 50));
    GuiTest::RecordingWidget* second = new GuiTest::RecordingWidget("second", &log, IRect(0, 0, 50, 50));
    // Children added later lie on top, so "second" is offered a press before "first" although both
    // cover the same area.
    parent->AddChild(first);
    parent->AddChild(second);
    std::unique_ptr<GUI::Widget> owner(parent);

    // Children receive points relative to the parent: 110 - 100 = 10. Once a child takes the
    // press, neither its sibling nor the parent hears of it.
    EXPECT_TRUE(parent->MouseDownTree(IPoint(110, 110)));
    EXPECT_EQ((std::vector<std::string>{"second down 10 10 taken"}), log);
    log.clear();
    // A release is not consumed. It reaches every widget, children in the order they were added
    // and then the parent, each getting a move right after its up.
    parent->MouseUpTree(IPoint(110, 110));
    EXPECT_EQ((std::vector<std::string>{"first up", "first move 10 10", "second up", "second move 10 10",
                                        "parent up", "parent move 110 110"}),
              log);

    log.clear();
    // A static widget still sees the press but does not take it, so the search goes on to the
    // sibling beneath.
    second->setStatic(true);
    EXPECT_TRUE(parent->MouseDownTree(IPoint(110, 110)));
    EXPECT_EQ((std::vector<std::string>{"second down 10 10", "first down 10 10 taken"}), log);

    log.clear();
    // Hiding the parent cuts the whole tree off from presses and moves, but updates still run,
    // parent first.
    parent->setVisible(false);
    EXPECT_FALSE(parent->MouseDownTree(IPoint(110, 110)));
    parent->MouseMoveTree(IPoint(110, 110));
    EXPECT_TRUE(log.empty());
    parent->UpdateTree(0.1f);
    EXPECT_EQ((std::vector<std::string>{"parent update", "first update", "second update"}), log);
}

TEST(WidgetTest, ChildLookupAndPositions)
{
    GUI::Widget parent("parent");
    GUI::Widget* child = new GUI::Widget("child");
    GUI::Widget* grandchild = new GUI::Widget("grandchild");
    parent.AddChild(child);
    child->AddChild(grandchild);
    parent.setPosition(IPoint(10, 20));
    child->setPosition(IPoint(1, 2));
    // The lookup covers direct children only, so a grandchild is not found from the top.
    EXPECT_EQ(child, parent.getChild("child"));
    EXPECT_EQ(nullptr, parent.getChild("grandchild"));
    // The offsets of all ancestors add up: 10 + 1 and 20 + 2. A widget without a parent gets zero.
    EXPECT_EQ(IPoint(11, 22), grandchild->getParentPosition());
    EXPECT_EQ(IPoint(), parent.getParentPosition());

    GUI::Widget widget("w");
    widget.setClientRect(IRect(0, 0, 40, 20));
    // Records the current position as the one ResetPosition returns to.
    widget.setInitPosition();
    // Centring subtracts half the size: 100 - 40 / 2 = 80 and 100 - 20 / 2 = 90. It moves the
    // position only; the client rectangle stays at 0, 0.
    widget.SetCenterPosition(IPoint(100, 100));
    EXPECT_EQ(IPoint(80, 90), widget.getPosition());
    EXPECT_EQ(IRect(0, 0, 40, 20), widget.getClientRect());
    EXPECT_EQ(IPoint(100, 100), widget.GetCenterPosition());
    widget.ResetPosition();
    EXPECT_EQ(IRect(0, 0, 40, 20), widget.getClientRect());
    EXPECT_EQ(IPoint(0, 0), widget.getPosition());

    // The base class answers a query with an empty message, not with an echo of the request.
    const Message answer = widget.QueryState(Message("state"));
    EXPECT_EQ("", answer.getPublisher());
    EXPECT_EQ("", answer.getData());
}

TEST_F(WidgetDeviceTest, DragClampsAndReanchors)
{
    GUI::Widget widget("w");
    widget.setClientRect(IRect(900, 300, 100, 40));
    ASSERT_TRUE(widget.MouseDown(IPoint(950, 320)));
    // The pointer has moved 50 from where it was pressed, so the widget goes from 900 to 950.
    widget.MouseMove(IPoint(1000, 320));
    EXPECT_EQ(IPoint(950, 300), widget.getPosition());
    widget.MouseMove(IPoint(1100, 320));
    // Half the widget may leave the 1024 x 768 screen, so x stops at 1024 - 100 / 2 = 974. Unlike
    // centring, a drag moves the client rectangle too.
    EXPECT_EQ(IPoint(1024 - 50, 300), widget.getPosition());
    EXPECT_EQ(IRect(974, 300, 100, 40), widget.getClientRect());
    // Re-anchored at the clamp: moving back moves at once.
    widget.MouseMove(IPoint(1090, 320));
    EXPECT_EQ(IPoint(964, 300), widget.getPosition());
    widget.MouseMove(IPoint(1090, -2000));
    // The same limit at the top: half of the height of 40 gives -20. The pointer's x did not
    // change, so neither does the widget's.
    EXPECT_EQ(IPoint(964, -20), widget.getPosition());
    widget.MouseMove(IPoint(-5000, 5000));
    EXPECT_EQ(IPoint(-50, 768 - 20), widget.getPosition());
    widget.MouseUp(IPoint(-5000, 5000));
    // After the release, moves no longer drag.
    widget.MouseMove(IPoint(0, 0));
    EXPECT_EQ(IPoint(-50, 748), widget.getPosition());
}

TEST_F(WidgetDeviceTest, FrozenWidgetDoesNotMove)
{
    TiXmlDocument document;
    document.Parse("<W freeze='true'><position x='10' y='10' width='20' height='20'/></W>");
    GUI::Widget widget("w", document.RootElement());
    // Freezing blocks the movement, not the press, which is still taken.
    ASSERT_TRUE(widget.MouseDown(IPoint(15, 15)));
    widget.MouseMove(IPoint(100, 100));
    EXPECT_EQ(IPoint(10, 10), widget.getPosition());
}

TEST_F(WidgetDeviceTest, DrawTreeTintsAndTranslatesChildren)
{
    std::vector<std::string> log;
    GuiTest::RecordingWidget parent("parent", &log, IRect(10, 20, 5, 5));
    GuiTest::RecordingWidget* child = new GuiTest::RecordingWidget("child", &log, IRect(0, 0, 5, 5));
    GuiTest::RecordingWidget* hidden = new GuiTest::RecordingWidget("hidden", &log, IRect(0, 0, 5, 5));
    hidden->setVisible(false);
    parent.AddChild(child);
    parent.AddChild(hidden);
    // Drawing multiplies a child's colour by its parent's. The alphas give 128 * 128 / 255, about
    // 64, and the parent's red removes the child's green and blue.
    parent.setColor(Color(255, 0, 0, 128));
    child->setColor(Color(255, 255, 255, 128));
    parent.DrawTree();
    EXPECT_EQ((std::vector<std::string>{"parent draw", "child draw"}), log);
    // The colour stack must be empty again and every matrix push popped, or the tint and offset
    // would leak into whatever is drawn next.
    EXPECT_EQ(0u, GUI::ColorStackDepth());
    const std::vector<std::string> calls = _device.CallNames();
    ASSERT_GE(_device.Count("SetCurrentColor"), 4u);
    EXPECT_EQ(_device.Count("PushMatrix"), _device.Count("PopMatrix"));
    const TestSupport::RecordingRenderDevice::Call* translate = _device.Last("Translate");
    ASSERT_NE(nullptr, translate);
    // The child's tint is the product of both colours.
    const auto& colorCalls = _device.Calls();
    // The parent draws before its child, so the first two colours set are theirs in that order.
    // The last one must be the default, showing that the tint was undone.
    std::vector<std::string> colors;
    for (const auto& call : colorCalls)
    {
        if (call.name == "SetCurrentColor")
        {
            colors.push_back(call.args.at(0));
        }
    }
    EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(Color(255, 0, 0, 128)), colors.at(0));
    EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(Color(255, 0, 0, 64)), colors.at(1));
    EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(Color()), colors.back());
}

TEST(WidgetFactoryTest, RegistrationAndCreation)
{
    EXPECT_TRUE(WidgetFactory::Register("TestPlain", &WidgetFactory::CreatorOf<GUI::Widget>));
    EXPECT_TRUE(WidgetFactory::Register("TestRecording", &WidgetFactory::CreatorOf<GuiTest::RecordingWidget>));
    // A name that is already taken is refused and its first creator stays, which the cast to
    // RecordingWidget below confirms.
    EXPECT_FALSE(WidgetFactory::Register("TestRecording", &WidgetFactory::CreatorOf<GUI::Widget>));

    TiXmlDocument document;
    document.Parse("<Root><TestRecording name='r'><position x='5' y='6'/></TestRecording>"
                   "<TestPlain/><testplain name='lower'/></Root>");
    const TiXmlElement* first = document.RootElement()->FirstChildElement();
    std::unique_ptr<GUI::Widget> recording(WidgetFactory::Create(first));
    ASSERT_NE(nullptr, recording);
    EXPECT_NE(nullptr, dynamic_cast<GuiTest::RecordingWidget*>(recording.get()));
    EXPECT_EQ("r", recording->getName());
    EXPECT_EQ(IPoint(5, 6), recording->getPosition());
    // Create returns a raw pointer that the caller owns. A missing name attribute gives an empty
    // name.
    std::unique_ptr<GUI::Widget> plain(WidgetFactory::Create(first->NextSiblingElement()));
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ("", plain->getName());
    // Element names are matched with case, so "testplain" finds no creator and yields null.
    EXPECT_EQ(nullptr, WidgetFactory::Create(first->NextSiblingElement()->NextSiblingElement()));
}
