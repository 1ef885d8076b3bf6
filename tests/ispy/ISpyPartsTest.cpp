/*
 * Checks the timer, its dial, the flying items, the item list, the start popup, the complexity
 * scan and the saved sprite element, mostly by setting public fields and stepping Update with
 * fixed times. States are compared as bare numbers, so renumbering them in the classes breaks
 * these tests. Where an object talks to the screen, a probe widget in the layer "ISpyLayer" takes
 * the screen's place, records the messages and answers the request for a shell's slot. The timer
 * arithmetic and the complexity scan run without a fixture, while the tests that need textures,
 * layers or settings build on the shared one.
 */
#include "Core/Message.h"
#include "ISpyTestKit.h"
#include "game/data/RapidXmlDocument.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "ispy/ISpyComplexity.h"
#include "ispy/ISpyStartPopup.h"
#include "ispy/ISpySprite.h"
#include "ispy/ISpyTimer.h"

#include <tinyxml.h>

#include <cmath>

namespace
{
using ISpyTest::Item;

// The timer states met here are 0 running, 3 paused, 4 run out and 5 refilling. Fields are written
// directly to reach a moment without playing up to it.
TEST(ISpyTimerTest, CountsDownPausesRefillsAndWritesTheClock)
{
    ISpyTimer timer(0, FPoint(62.0f, 0.0f));
    timer.Reset(600, 2, false);
    EXPECT_FLOAT_EQ(600.0f, timer.limit);
    EXPECT_EQ("10", timer.minutesText);
    EXPECT_EQ("00", timer.secondsText);
    timer.remaining = 125.9f;
    // A step of zero rewrites the texts without using up time. 125.9 is cut to 125 whole seconds,
    // which gives 2 minutes and 05, while the fraction below still uses the uncut 125.9.
    timer.Update(0.0f);
    EXPECT_EQ("2", timer.minutesText);
    EXPECT_EQ("05", timer.secondsText);
    EXPECT_NEAR(125.9f / 600.0f, timer.GetRemainingFraction(), 1e-6);

    // Paused: the time stands; resumed: it runs.
    timer.state = 3;
    timer.Update(1.0f);
    EXPECT_FLOAT_EQ(125.9f, timer.remaining);
    timer.Resume();
    EXPECT_EQ(0, timer.state);
    timer.Update(1.0f);
    EXPECT_FLOAT_EQ(124.9f, timer.remaining);

    // Run out: the next update marks it.
    timer.remaining = 0.0f;
    timer.Update(0.1f);
    EXPECT_FALSE(timer.HasTimeLeft());
    EXPECT_EQ(4, timer.state);

    // A refill eases from the remaining time to the new time and keeps the limit.
    timer.Reset(100, 0, false);
    timer.remaining = 10.0f;
    timer.SetLimit(120.0f);
    EXPECT_EQ(5, timer.state);
    // Twenty steps of 0.05 add up to one second, and the refill is still in state 5 just short of
    // 120. The twenty-first step ends it and the timer runs again.
    for (int i = 0; i < 20; ++i)
        timer.Update(0.05f);
    EXPECT_EQ(5, timer.state);
    EXPECT_NEAR(119.95f, timer.remaining, 1e-3);
    timer.Update(0.05f);
    EXPECT_EQ(0, timer.state);
    EXPECT_FLOAT_EQ(100.0f, timer.limit);
    // The fraction is taken over the old limit of 100, so about 120 seconds left gives about 1.2.
    // Code that uses the fraction must cope with values above 1.
    EXPECT_GT(timer.GetRemainingFraction(), 1.0f);
}

TEST(ISpyTimerTest, DiverMultipliersAreUsedFromTheLastOn)
{
    ISpyTimer timer(0, FPoint());
    timer.timeMultipliers = {1.5f, 2.0f, 2.0f, 3.0f};
    const float expected[] = {300.0f, 200.0f, 200.0f, 150.0f, 100.0f};
    // Each Reset takes one multiplier from the back of the list: 100 * 3, then 100 * 2 twice, then
    // 100 * 1.5. The fifth reset finds the list empty and keeps the plain 100.
    for (float limit : expected)
    {
        timer.Reset(100, 3, true);
        EXPECT_FLOAT_EQ(limit, timer.limit);
    }
}

// The turn starts at (0.5, 1) and reaches (0, 0.5) after a quarter. The points run along the edge
// of the texture square and not on a circle: an eighth of a turn gives the corner (0, 1), where a
// circle would give about (0.15, 0.85).
TEST(ISpyTimerTest, RimPointsOfTheDial)
{
    float u = 0.0f, v = 0.0f;
    ISpyTimer::RimPoint(0.0f, u, v);
    EXPECT_NEAR(0.5f, u, 1e-5);
    EXPECT_NEAR(1.0f, v, 1e-5);
    ISpyTimer::RimPoint(0.25f, u, v);
    EXPECT_NEAR(0.0f, u, 1e-5);
    EXPECT_NEAR(0.5f, v, 1e-5);
    ISpyTimer::RimPoint(0.125f, u, v);
    EXPECT_NEAR(0.0f, u, 1e-5);
    EXPECT_NEAR(1.0f, v, 1e-5);
}

class DialTest : public ISpyTest::Fixture
{
};

// The dial's fill: the sector from 0.337 to the full turn touches the octants 2 to 7.
TEST_F(DialTest, TheFullDialDrawsTheOctantsTwoToSeven)
{
    Render::Texture* fill = AddTexture("ISpyTimerFill", 80, 80);
    // DrawSector returns how many octants it drew. 0.337 * 8 = 2.696 puts the start in octant 2,
    // and the end at 1.0 closes octant 7 without opening another, which makes 6.
    EXPECT_EQ(6, ISpyTimer::DrawSector(FPoint(0.0f, 0.0f), 0.337f, 1.0f, fill));
    // Equal ends still count the one octant they lie in; only an end before the start draws
    // nothing.
    EXPECT_EQ(1, ISpyTimer::DrawSector(FPoint(0.0f, 0.0f), 0.337f, 0.337f, fill));
    EXPECT_EQ(0, ISpyTimer::DrawSector(FPoint(0.0f, 0.0f), 0.337f, 0.2f, fill));
    EXPECT_EQ(8, ISpyTimer::DrawSector(FPoint(0.0f, 0.0f), 0.0f, 1.0f, fill));
}

class PartsTest : public ISpyTest::Fixture
{
  protected:
    // A probe in the place of the screen: records what the scene sends it.
    class Probe : public GUI::Widget
    {
      public:
        Probe() : GUI::Widget("ISpyWidget") {}
        void AcceptMessage(const Message& message) override
        {
            received.push_back(message);
            // The probe pushes a matrix here and never pops it, so the balancing pop has to come
            // from the sender.
            if (message.is("ISpyField", "StringsOffset"))
                Render::device->PushMatrix();
            // The answer goes out from inside the request, so the item receives its slot before
            // its own send returns. Without a target the request is only recorded.
            if (message.is("GetNextShellPos") && target)
            {
                Message answer("ItemSetNextShellPos");
                answer.getVariables().setFPoint("pos", FPoint(225.0f, 746.0f));
                target->AcceptMessage(answer);
            }
        }
        int Count(const std::string& messageName, const std::string& data) const
        {
            int n = 0;
            for (const Message& message : received)
                n += message.is(messageName, data) ? 1 : 0;
            return n;
        }
        std::vector<Message> received;
        // Not owned; a test sets it before the first update of an item that asks for a slot, and
        // the item has to live as long as such requests can come.
        ISpyItem* target = nullptr;
    };

    void SetUp() override
    {
        // The base fixture goes first because the layer file is written into its directory. The
        // layer must then be loaded before the probe can be added to it.
        ISpyTest::Fixture::SetUp();
        dir.Write("layers.xml", "<Layers><Layer name=\"ISpyLayer\"><Controls/></Layer></Layers>");
        Core::GetGUIManager().LoadLayers("layers.xml");
        probe = new Probe();
        Core::GetGUIManager().getLayer("ISpyLayer")->AddWidget(probe);
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        ISpyTest::Fixture::TearDown();
    }

    // Builds an item whose holder stands at (300, 400) with one picture inside. The picture uses
    // "tex_item", which the tests add beforehand. An empty group name gives an item without a
    // group.
    ISpyItemPtr MakeItem(const std::string& group)
    {
        Sprite2DPtr holder(new Sprite2D("", FPoint(300.0f, 400.0f)));
        holder->AddChild(DisplayObject2DPtr(new Sprite2D("pic", "tex_item", FPoint(0.0f, 0.0f))));
        ISpyItemPtr item(new ISpyItem(holder, nullptr, 1));
        item->group = group;
        item->hasGroup = !group.empty();
        return item;
    }

    Probe* probe = nullptr;
};

TEST_F(PartsTest, AFoundShellFliesToItsSlotAndArrivesOnce)
{
    AddTexture("tex_item", 40, 40);
    ISpyItemPtr shell = MakeItem("shells");
    probe->target = shell.get();
    shell->state = 0;
    float t = 0.0f;
    // The five second bound keeps a shell that never arrives from hanging the test; the state
    // check after the loop then fails instead.
    while (shell->state != 4 && t < 5.0f)
    {
        shell->Update(0.01f);
        t += 0.01f;
    }
    EXPECT_EQ(4, shell->state);
    EXPECT_EQ(1, probe->Count("GetNextShellPos", ""));
    EXPECT_EQ(1, probe->Count("ISpyField", "AddShell"));
    // One second of popping, then at most about 1.33 s of flight.
    EXPECT_LE(t, 1.0f + 1.34f);
    EXPECT_NEAR(225.0f, shell->displayObject->position.x, 2.0f);
    EXPECT_NEAR(746.0f, shell->displayObject->position.y, 2.0f);
    // A long step after arrival must not report the shell again, or it would be counted twice.
    shell->Update(1.0f);
    EXPECT_EQ(1, probe->Count("ISpyField", "AddShell"));
}

TEST_F(PartsTest, AFoundItemPopsRisesAndIsGone)
{
    AddTexture("tex_item", 40, 40);
    ISpyItemPtr item = MakeItem("");
    item->state = 0;
    float peak = 1.0f;
    // State 0 is the pop. The peak starts at the resting scale of 1, so the check proves that the
    // item really grew to 1.25 on the way to state 2.
    for (int i = 0; i < 200 && item->state == 0; ++i)
    {
        item->Update(0.01f);
        peak = std::max(peak, item->displayObject->scaleX);
    }
    EXPECT_EQ(2, item->state);
    EXPECT_NEAR(1.25f, peak, 0.01f);
    int frames = 0;
    // In state 2 the item's y grows from 400 to beyond 2000 before state 4 ends it. Alpha is
    // checked at each step because fading must stop at zero.
    while (item->state == 2 && frames++ < 2000)
    {
        item->Update(0.02f);
        EXPECT_GE(item->displayObject->alpha, 0.0f);
    }
    EXPECT_EQ(4, item->state);
    EXPECT_GT(item->displayObject->GetGlobalPosition().y, 2000.0f);
    EXPECT_EQ(0, probe->Count("ISpyField", "AddShell"));

    // Held in state 1 until "Flow", then it leaves without a second pop.
    ISpyItemPtr held = MakeItem("");
    held->state = 1;
    // Three seconds pass in state 1: progress stops at 1 while the glow time keeps running. The
    // bound of 2.9 leaves room for rounding in the summed steps.
    for (int i = 0; i < 300; ++i)
        held->Update(0.01f);
    EXPECT_EQ(1, held->state);
    EXPECT_FLOAT_EQ(1.0f, held->progress);
    EXPECT_GT(held->glowTime, 2.9f);
    held->AcceptMessage(Message("Flow"));
    held->Update(0.01f);
    EXPECT_EQ(2, held->state);
}

TEST_F(PartsTest, TheItemListPlacesItsEntriesInColumns)
{
    SetParameters(3);
    ISpyLevelRecord record = WriteLevel(
        "reef", {{"i1", "Anchor", "", 100, 500}, {"i2", "Bottle", "", 200, 500}, {"i3", "Key", "", 300, 500}});
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    probe->received.clear();
    scene->DrawItemList();
    std::vector<IPoint> offsets;
    for (const Message& message : probe->received)
        if (message.is("ISpyField", "StringsOffset"))
            offsets.push_back(IPoint(message.getVariables().getInt("tx"), message.getVariables().getInt("ty")));
    // Entries fill a column downwards before the next one starts: two rows 27 apart, then the
    // third entry goes 220 to the right, back on the top row.
    EXPECT_EQ((std::vector<IPoint>{IPoint(305, 13), IPoint(305, 40), IPoint(525, 13)}), offsets);

    // A found entry hands its slot to a waiting thing; without one it keeps its slot.
    ISpyItemPtr first = scene->panel.front();
    // All three things of the level are already listed, so nothing waits to take over the slot of
    // the finished one.
    first->state = 4;
    scene->DrawItemList();
    EXPECT_EQ(3u, scene->panel.size());
}

TEST_F(PartsTest, TheStartPopupMarksTheModeAndRemovesItselfOnce)
{
    info->setLocalString("ISpyModes", "0000");
    dir.Write("s.xml", "<s><StartPopup><background textureId=\"tex_back\" x=\"10\" y=\"20\"/>"
                       "<footer_goldrush textId=\"GoldFooter\"/><add_goldrush textId=\"GoldAdd\"/></StartPopup></s>");
    Xml::RapidXmlDocument settings("s.xml");
    // The constructor itself marks the mode as met, so the order of these popups matters: mode 2
    // sets the first digit and shows the tutorial text, and the second popup for the same mode
    // finds the digit set and falls back to the footer text. Mode 5 sets the third digit.
    ISpyStartPopup gold(settings.Root(), 2, 1);
    EXPECT_TRUE(gold.firstMeeting);
    EXPECT_EQ("1000", info->getLocalString("ISpyModes", ""));
    EXPECT_EQ("ISpyTutorialGoldRush", gold.mainTextId);
    EXPECT_EQ("GoldAdd", gold.addTextId);
    ISpyStartPopup again(settings.Root(), 2, 2);
    EXPECT_FALSE(again.firstMeeting);
    EXPECT_EQ("GoldFooter", again.mainTextId);
    ISpyStartPopup dark(settings.Root(), 5, 3);
    EXPECT_EQ("1010", info->getLocalString("ISpyModes", ""));

    // A click at once: the removal is asked for once, within 0.67 s.
    EXPECT_TRUE(gold.Close());
    // Close returns true only for the call that starts the closing. The request to remove the
    // popup follows later, from Update.
    EXPECT_FALSE(gold.Close());
    float t = 0.0f;
    while (!gold.removalSent && t < 2.0f)
    {
        gold.Update(0.01f);
        t += 0.01f;
    }
    EXPECT_LE(t, 0.68f);
    gold.Update(1.0f);
    EXPECT_EQ(1, probe->Count("RemoveStartPopup", ""));
}

// The complexity of a level: the first object never gets points, each point goes to the topmost
// opaque object, and the values count the named objects.
TEST(ISpyComplexityTest, ScansThePlayingAreaThroughTheMasks)
{
    auto solid = [](int w, int h)
    {
        ISpyAlphaMaskPtr mask(new ISpyAlphaMask());
        mask->width = w;
        mask->height = h;
        mask->opaque.assign(size_t(w) * h, true);
        return mask;
    };
    // The scan gets its masks through this callback, so no image files are needed; an unknown path
    // yields a null mask.
    ISpyComplexity complexity(
        [&](const std::string& path, int) -> ISpyAlphaMaskPtr
        {
            if (path == "back.png")
                return solid(1024, 768);
            if (path == "big.png")
                return solid(100, 100);
            if (path == "small.png")
                return solid(2, 1);
            return ISpyAlphaMaskPtr();
        });
    std::string xml = "<L><Resources><Textures2D><texture2D id=\"back\" path=\"back.png\"/>"
                      "<texture2D id=\"big\" path=\"big.png\"/><texture2D id=\"small\" path=\"small.png\"/>"
                      "</Textures2D></Resources><Items>"
                      "<Sprite id=\"bg\" texture=\"back\"/>"
                      "<Sprite id=\"a\" name=\"A\" texture=\"big\" x=\"10\" y=\"10\"/>"
                      "<Sprite id=\"b\" name=\"B\" texture=\"small\" x=\"50\" y=\"50\"/>"
                      "<Sprite id=\"c\" name=\"C\" texture=\"big\" opaque=\"false\"/>"
                      "<Sprite id=\"d\" name=\"D\" texture=\"big\" x=\"2000\" y=\"0\"/>"
                      "</Items></L>";
    // rapidxml parses in place and its nodes point into this buffer, so it must be writable, end
    // in a zero and outlive the document.
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    ASSERT_TRUE(complexity.Compute(document.first_node()));
    // The records are bg, a, b and d. The object c is named and so counts towards namedCount, but
    // opaque="false" keeps it out of the records.
    ASSERT_EQ(4u, complexity.records.size());
    EXPECT_EQ(4, complexity.namedCount);
    EXPECT_TRUE(complexity.records[0].points.empty());
    // The two opaque pixels of b lie on top of a and are taken from its 10,000. The object d keeps
    // a record without points, since x = 2000 lies outside the playing area.
    EXPECT_EQ(100u * 100u - 2u, complexity.records[1].points.size());
    EXPECT_EQ(2u, complexity.records[2].points.size());
    EXPECT_TRUE(complexity.records[3].points.empty());
    Platform::SeedRandom(3);
    const std::string out = complexity.Write();
    // The value rises by 0.2 from one written object to the next, and c uses up no step between b
    // and d.
    EXPECT_NE(std::string::npos, out.find("name=\"a\" complex=\"0.2\""));
    EXPECT_NE(std::string::npos, out.find("name=\"b\" complex=\"0.4\""));
    EXPECT_NE(std::string::npos, out.find("name=\"d\" complex=\"0.6\""));
    EXPECT_EQ(std::string::npos, out.find("name=\"c\""));
    // 9,998 points: 19 by 500, held to 12; 2 points: both.
    size_t count = 0;
    // Searching on from one past the last match counts each point once: 12 from a and 2 from b.
    for (size_t at = out.find("PointInTex"); at != std::string::npos; at = out.find("PointInTex", at + 1))
        ++count;
    EXPECT_EQ(14u, count);
}
} // namespace

namespace
{
// The element an object is saved with: places as whole numbers, the defaults and the empty values
// left out, everything else as it stands (a picture's tint too).
class ISpySaveElementTest : public ISpyTest::Fixture
{
};

TEST_F(ISpySaveElementTest, TheSavedElementKeepsOnlyWhatDiffersFromTheDefaults)
{
    struct Case
    {
        const char* name;
        const char* value;
        const char* saved; // null: left out
    };
    // Places are cut towards zero, so -3.9 becomes -3 and not -4. Defaults are compared as
    // numbers, which is why "0.0" is left out as an angle.
    const Case cases[] = {
        {"x", "12.7", "12"},       {"y", "-3.9", "-3"},        {"angle", "0.0", nullptr}, {"angle", "15", "15"},
        {"alpha", "255", nullptr}, {"alpha", "", nullptr},     {"alpha", "128", "128"},   {"xZoom", "1", nullptr},
        {"yZoom", "1.5", "1.5"},   {"enabled", "1", nullptr},  {"visible", "1", nullptr}, {"color", "#fff", "#fff"},
        {"texture", "", nullptr},  {"texture", "tex", "tex"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + "=\"" + c.value + "\"");
        // The sprite has no display object, so the saved element can come only from the attributes
        // set here.
        ISpySprite sprite(DisplayObject2DPtr(), nullptr, 0);
        sprite.element.SetAttribute("id", "thing");
        sprite.element.SetAttribute(c.name, c.value);
        const TiXmlElement& saved = sprite.MakeSaveElement();
        const char* value = saved.Attribute(c.name);
        if (c.saved)
        {
            ASSERT_TRUE(value);
            EXPECT_STREQ(c.saved, value);
        }
        else
            EXPECT_FALSE(value) << (value ? value : "");
        EXPECT_STREQ("thing", saved.Attribute("id"));
    }
}
} // namespace
