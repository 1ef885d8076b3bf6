/*
 * Builds decorations from small XML texts and checks how they are read, how their events run and
 * how they answer clicks, fish and faulty data. The helpers in the fixture assemble the XML,
 * `MakeBeauty` turns it into an object, and the tests then advance time with Update and look at
 * the current event and its timer. A decoration rests in EVENT_NORMAL, leaves it for a named event
 * and returns when that event's duration is over. Log texts are compared word for word, because
 * data errors are reported there while the decoration goes on living.
 */
#include "Core/Xml.h"
#include "TankTestKit.h"

#include <gtest/gtest.h>

namespace
{
using TankTest::TestBeauty;

// The textures have to exist before a decoration is made, since a base texture that is not found
// makes it unusable. Tests that click rely on their sizes and on the transparent left half of
// "Base".
class BeautyTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        AddTexture("Base", 200, 100, true);
        AddTexture("Layer", 40, 40);
        AddTexture("Mask", 50, 50);
    }

    // A decoration with the base "Base" (left half transparent) and the given states, events,
    // border and fish points.
    static std::string Decoration(const std::string& states, const std::string& events,
                                  const std::string& rest = "<border/><fPoints/>")
    {
        // The root's name, Decor_Test, is what the log messages quote as the decoration's name.
        // `rest` lets a test supply its own border and fish points.
        return "<Decor_Test t='beauty'><baseTex texId='Base'/><States>" + states + "</States><Events>" + events +
               "</Events>" + rest + "</Decor_Test>";
    }
    // A single combination, so the random choice among combinations has one possible result and
    // timings are predictable.
    static std::string IdleOnly() { return "<Event eName='EVENT_NORMAL' eComb='idle(2)'/>"; }
    static std::string IdleState() { return "<State t='idle'><item t='static' texId='Layer'/></State>"; }
};

// Semicolons separate combinations, commas separate the states in one, and the number in brackets
// is its duration. Text without an opening bracket is dropped, anything between the closing
// bracket and the semicolon is ignored, a blank stays part of the name, and "a(" yields a duration
// of 0.
TEST_F(BeautyTest, EventCombinationsParseLikeTheFile)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<std::vector<std::string>, float>> expected;
    } cases[] = {
        {"a,b(3);c(1.5)", {{{"a", "b"}, 3.0f}, {{"c"}, 1.5f}}},
        {"a,b", {}},
        {"a(2)xyz;b(1)", {{{"a"}, 2.0f}, {{"b"}, 1.0f}}},
        {"idle,shine(4.5);idle(2)", {{{"idle", "shine"}, 4.5f}, {{"idle"}, 2.0f}}},
        {" a(1)", {{{" a"}, 1.0f}}},
        {"a(", {{{"a"}, 0.0f}}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        Beauty::CombinationList list;
        Beauty::ParseEventCombinations(c.text, list);
        // Must be an assertion, since the loop below indexes both lists with the same number.
        ASSERT_EQ(c.expected.size(), list.size()) << c.text;
        for (size_t i = 0; i < list.size(); ++i)
        {
            EXPECT_EQ(c.expected[i].first, list[i].states) << c.text;
            EXPECT_FLOAT_EQ(c.expected[i].second, list[i].duration) << c.text;
        }
    }
}

// A child of a state that is named after a permanent state, here glow, stands for that state's
// layers at that very place. The x values 0, 1, 2 and 3 serve as markers to show the order, and
// PerState may come after the states that use it.
TEST_F(BeautyTest, StatesShareThePermanentStateLayersInPlace)
{
    auto beauty = MakeBeauty(Decoration("<State t='s'><item t='static' texId='Layer'/><glow/>"
                                        "<item t='static' texId='Layer' x='3'/></State>"
                                        "<State t='other'><glow/></State>"
                                        "<PerState t='glow'><item t='static' texId='Layer' x='1'/>"
                                        "<item t='static' texId='Layer' x='2'/></PerState>",
                                        "<Event eName='EVENT_NORMAL' eComb='s(1)'/>"));
    ASSERT_TRUE(beauty->IsUsable());
    const BeautyLayerList& s = *beauty->GetStateLayers().at("s");
    ASSERT_EQ(4u, s.size());
    EXPECT_EQ(0, s[0]->GetLayerPosition().x);
    EXPECT_EQ(1, s[1]->GetLayerPosition().x);
    EXPECT_EQ(2, s[2]->GetLayerPosition().x);
    EXPECT_EQ(3, s[3]->GetLayerPosition().x);
    const BeautyLayerList& glow = *beauty->GetPermanentStates().at("glow");
    const BeautyLayerList& other = *beauty->GetStateLayers().at("other");
    // Compares addresses: the layers are shared and not copied, so a change to a glow layer shows
    // in each state that uses it.
    EXPECT_EQ(glow[0].get(), s[1].get());
    EXPECT_EQ(glow[0].get(), other[0].get());
}

// Two EVENT_NORMAL elements with an unrelated one between them merge into one list in file order:
// durations 1, then 2 and 3. The built-in mouse event does not become a specific event even with a
// mask, while "Open" does.
TEST_F(BeautyTest, EventsOfOneNameAddUpAndOnlyOwnNamesMakeSpecificEvents)
{
    auto beauty = MakeBeauty(Decoration(IdleState(), "<Event eName='EVENT_NORMAL' eComb='idle(1)'/>"
                                                     "<Event eName='EVENT_MOUSE_DOWN' eComb='idle(1)' maskId='Mask'/>"
                                                     "<Event eName='EVENT_NORMAL' eComb='idle(2);idle(3)'/>"
                                                     "<Event eName='Open' eComb='idle(1)' playerEvent='MouseDown'/>"));
    const Beauty::CombinationList& idle = beauty->GetEventCombinations().at("EVENT_NORMAL");
    ASSERT_EQ(3u, idle.size());
    EXPECT_FLOAT_EQ(1.0f, idle[0].duration);
    EXPECT_FLOAT_EQ(3.0f, idle[2].duration);
    ASSERT_EQ(1u, beauty->GetSpecificEvents().size());
    EXPECT_EQ("Open", beauty->GetSpecificEvents()[0]->eName);
    EXPECT_TRUE(beauty->HasSpecificEvent("Open"));
    EXPECT_FALSE(beauty->HasSpecificEvent("EVENT_MOUSE_DOWN"));
}

// Borders cut the 200 by 100 picture to 200 - 10 - 30 = 160 by 100 - 4 - 0 = 96. The file's x =
// 100 becomes 100 - 10 - 160 / 2 = 10, measured from the middle of that width, and y = 20 becomes
// 20 - 4 = 16, measured above the bottom border.
TEST_F(BeautyTest, FishPointsAreReadAgainstTheBorderedWidthAndWrittenBack)
{
    const std::string xml =
        Decoration(IdleState(), IdleOnly(),
                   "<border bottomY='4' topY='0' rightX='30' leftX='10'/>"
                   "<fPoints><fPoint><pos x='100' y='20' z='5'/><gr x='0.5' y='0' z='-1'/><lookTo x='7' y='8' z='9'/>"
                   "</fPoint><fPoint eName='Nope'><pos x='0' y='0' z='0'/><gr x='0' y='0' z='0'/>"
                   "<lookTo x='0' y='0'/></fPoint></fPoints>");
    TestSupport::LogCapture log;
    auto beauty = MakeBeauty(xml);
    ASSERT_EQ(2, beauty->GetFishPointDescriptionsSize());
    const Beauty::FishPointDescription& point = beauty->GetFishPoint(0);
    EXPECT_FLOAT_EQ(10.0f, point.position.x);
    EXPECT_FLOAT_EQ(16.0f, point.position.y);
    EXPECT_FLOAT_EQ(5.0f, point.position.z);
    EXPECT_FLOAT_EQ(0.5f, point.direction.x);
    EXPECT_FLOAT_EQ(0.0f, point.lookTo.z) << "the z of lookTo is not read";
    // An event name the decoration does not have is logged, yet the point is kept with its name.
    EXPECT_EQ("Nope", beauty->GetFishPoint(1).eventName);
    EXPECT_TRUE(log.Contains("Decorations.xml error: element 'fishPoint' of decoration Decor_Test has attribute "
                             "'eventName' with wrong value Nope (ASSERTION FAILED IN THE FILE"));
    EXPECT_FLOAT_EQ(160.0f, beauty->GetWidth());
    EXPECT_FLOAT_EQ(96.0f, beauty->GetHeight());

    TiXmlDocument document;
    // Saving writes into an existing element, so it gets a fresh copy of the same XML. The
    // expected 100 and 20 show the conversion undone: 10 + 80 + 10 and 16 + 4.
    document.Parse(xml.c_str());
    TiXmlElement* copy = document.RootElement();
    ASSERT_TRUE(beauty->SaveToElement(copy));
    const TiXmlElement* pos = copy->FirstChildElement("fPoints")->FirstChildElement("fPoint")->FirstChildElement("pos");
    EXPECT_STREQ("100", pos->Attribute("x"));
    EXPECT_STREQ("20", pos->Attribute("y"));
    EXPECT_STREQ("5", pos->Attribute("z"));
    const TiXmlElement* gr = pos->NextSiblingElement("gr");
    // Directions are written as floats with six decimals, unlike the positions, which come out as
    // whole numbers.
    EXPECT_STREQ("0.500000", gr->Attribute("x"));
    EXPECT_STREQ("-1.000000", gr->Attribute("z"));
    EXPECT_STREQ(
        "Nope",
        copy->FirstChildElement("fPoints")->FirstChildElement("fPoint")->NextSiblingElement()->Attribute("eName"));
    EXPECT_STREQ("10", copy->FirstChildElement("border")->Attribute("leftX"));
}

TEST_F(BeautyTest, IdleCombinationRestartsAfterEachDuration)
{
    auto beauty = MakeBeauty(Decoration(IdleState(), IdleOnly()));
    // The timer starts far above the combination's duration, so the very first Update counts it as
    // expired and chooses a combination.
    EXPECT_FLOAT_EQ(1000.0f, beauty->GetEventTimer());
    beauty->Update(0.5f);
    EXPECT_FLOAT_EQ(0.0f, beauty->GetEventTimer()) << "the first update picks a fresh combination";
    // Three steps reach 1.5, still under the duration of 2. The fourth reaches 2.0 exactly, which
    // already counts as the end, and the timer goes back to 0.
    for (int i = 0; i < 3; ++i)
        beauty->Update(0.5f);
    EXPECT_FLOAT_EQ(1.5f, beauty->GetEventTimer());
    beauty->Update(0.5f);
    EXPECT_FLOAT_EQ(0.0f, beauty->GetEventTimer());
    EXPECT_EQ("EVENT_NORMAL", beauty->GetCurrentEvent());
}

// The mask extends the clickable area beyond the visible picture: at (10, 10) with 50 by 50 pixels
// it covers (20, 20). Such a click starts the event but plays no sample.
TEST_F(BeautyTest, ClickOnAMaskOutsideThePictureStartsItsEventQuietly)
{
    auto beauty =
        MakeBeauty(Decoration(IdleState(), IdleOnly() + "<Event eName='Open' eComb='idle(5)' playerEvent='MouseDown' "
                                                        "maskId='Mask' x='10' y='10'/>"));
    TestSupport::LogCapture log;
    // (20, 20) lies in the transparent left half of "Base" and on the mask.
    EXPECT_TRUE(beauty->MouseDown(IPoint(20, 20)));
    EXPECT_EQ("Open", beauty->GetCurrentEvent());
    EXPECT_TRUE(samples.empty());
    // A click while the event plays starts nothing; its end is logged once, as its start was.
    beauty->Update(2.0f);
    EXPECT_FALSE(beauty->MouseDown(IPoint(20, 20))) << "off the picture, the click is not taken";
    // The refused click has not restarted the event, so 2 + 3 = 5 seconds bring it to its end in
    // the next step.
    EXPECT_FLOAT_EQ(2.0f, beauty->GetEventTimer());
    beauty->Update(3.0f);
    EXPECT_EQ("EVENT_NORMAL", beauty->GetCurrentEvent());
    EXPECT_EQ(1u, log.Count("plays its event Open"));
    EXPECT_EQ(1u, log.Count("ends its event Open"));
    // The idle event also runs out here, but it repeats endlessly and would flood the log, so its
    // end is not reported.
    beauty->Update(3.0f);
    EXPECT_EQ(0u, log.Count("ends its event EVENT_NORMAL"));
    // Off both the picture and the mask nothing happens.
    auto other = MakeBeauty(Decoration(IdleState(), IdleOnly()));
    EXPECT_FALSE(other->MouseDown(IPoint(5, 5)));
    EXPECT_EQ("EVENT_NORMAL", other->GetCurrentEvent());
}

// (150, 50) lies in the opaque right half. The kind "plant" decides the sample, "ClickOnPlant",
// and it sounds for the second click too, although the reaction already running goes on
// undisturbed and ends at 1 + 2 = 3 seconds.
TEST_F(BeautyTest, ClickOnThePictureReactsOnlyWhileIdle)
{
    auto beauty =
        MakeBeauty(Decoration(IdleState(), IdleOnly() + "<Event eName='EVENT_MOUSE_DOWN' eComb='idle(3)'/>"), "plant");
    EXPECT_TRUE(beauty->MouseDown(IPoint(150, 50)));
    EXPECT_EQ("EVENT_MOUSE_DOWN", beauty->GetCurrentEvent());
    EXPECT_EQ(std::vector<std::string>{"ClickOnPlant"}, samples);
    beauty->Update(1.0f);
    EXPECT_TRUE(beauty->MouseDown(IPoint(150, 50)));
    EXPECT_FLOAT_EQ(1.0f, beauty->GetEventTimer()) << "a running reaction is not cut";
    EXPECT_EQ(2u, samples.size());
    beauty->Update(2.0f);
    EXPECT_EQ("EVENT_NORMAL", beauty->GetCurrentEvent());
}

// The combination index outlives a change of event. "Many" has eight combinations and idle has
// one, so an index left at, say, 5 would point past the end of the idle list when drawing.
TEST_F(BeautyTest, UnknownEventFallsBackToIdleWithAUsableIndex)
{
    auto beauty = MakeBeauty(Decoration(IdleState(), IdleOnly() + "<Event eName='Many' eComb='idle(1);idle(1);idle(1);"
                                                                  "idle(1);idle(1);idle(1);idle(1);idle(1)'/>"));
    beauty->Update(0.1f);
    Platform::SeedRandom(3);
    // The combination is picked at random, so the event is started again until the index is not 0,
    // with at most 20 attempts. The assertion after the loop stops the test if that never
    // happened, as it would prove nothing.
    for (int i = 0; i < 20 && beauty->GetCombinationIndex() == 0; ++i)
        beauty->StartEvent("Many");
    ASSERT_NE(0, beauty->GetCombinationIndex());
    const float timer = beauty->GetEventTimer();
    beauty->StartEvent("NoSuchEvent");
    EXPECT_EQ("EVENT_NORMAL", beauty->GetCurrentEvent());
    // Falling back to idle after an unknown name leaves the timer alone, unlike starting an event
    // that exists.
    EXPECT_FLOAT_EQ(timer, beauty->GetEventTimer());
    // The idle event has one combination; the index from "Many" is brought back in range.
    EXPECT_EQ(0, beauty->GetCombinationIndex());
    // Both calls use the combination at the current index, so they exercise the corrected one.
    beauty->Draw();
    beauty->Update(0.1f);
}

TEST_F(BeautyTest, FishArrivalStartsTheNamedEventOfThatDecorationOnly)
{
    auto beauty = MakeBeauty(Decoration(IdleState(), IdleOnly() + "<Event eName='Eat' eComb='idle(4)'/>"));
    Message arrived("FishArrived");
    // An id that belongs to another decoration: the message reaches everyone, and the event name
    // alone must not be enough to start it.
    arrived.getVariables().setInt("uniqueId", beauty->GetUniqueId() + 1);
    arrived.getVariables().setString("eName", "Eat");
    beauty->AcceptMessage(arrived);
    EXPECT_EQ("EVENT_NORMAL", beauty->GetCurrentEvent());
    arrived.getVariables().setInt("uniqueId", beauty->GetUniqueId());
    beauty->AcceptMessage(arrived);
    EXPECT_EQ("Eat", beauty->GetCurrentEvent());
}

// Damage to one layer costs that layer, and its intact neighbours still load. Damage to the base
// texture, the border, an event's name or the idle combinations makes the whole decoration
// unusable, though its idle layers may have been read by then.
TEST_F(BeautyTest, FileErrorsAreLoggedAndTheBadPartSkipped)
{
    struct Case
    {
        std::string xml;
        std::string logged;
        bool usable;
        // Number of layers the idle state ends up with; 0 also stands for an idle state that was
        // never created.
        size_t idleLayers;
    } cases[] = {
        {"<Decor_Test t='beauty'><baseTex texId='Missing'/></Decor_Test>",
         "Decorations.xml error: base texture 'Missing' of decoration Decor_Test wasn't found", false, 0},
        {"<Decor_Test t='beauty'><States/></Decor_Test>",
         "Decorations.xml error: 'baseTexture' of decoration Decor_Test wasn't found (ASSERTION FAILED IN THE FILE",
         false, 0},
        {Decoration("<State t='idle'><item t='sparkle'/><item t='static' texId='Layer'/></State>", IdleOnly()),
         "Decorations.xml error: some element 'State' of decoration Decor_Test has unknown child 'item' with type "
         "sparkle (ASSERTION FAILED IN THE FILE",
         true, 1},
        {Decoration("<State t='idle'><item t='static' texId='Layer' x='1O'/><item t='static' texId='Gone'/>"
                    "<item t='static' texId='Layer'/></State>",
                    IdleOnly()),
         "Decorations.xml error: attribute 'x' has a bad number '1O'", true, 1},
        {Decoration("<State t='idle'><item t='mesh' texId='Layer' maxShift='4' meshW='x' meshH='2' angle='0'/>"
                    "<item t='static' texId='Layer'/></State>",
                    IdleOnly()),
         "Decorations.xml error: attribute 'meshW' has a bad number 'x'", true, 1},
        {Decoration("<State t='idle'><item t='mesh' texId='Layer' maxShift='4' meshW='2' angle='0'/></State>",
                    IdleOnly()),
         "Decorations.xml error: attribute 'meshHeight' of mesh wasn't found (ASSERTION FAILED IN THE FILE", true, 0},
        {Decoration(IdleState(), "<Event eName='EVENT_NORMAL' eComb='idle'/>"),
         "Decorations.xml error: event 'EVENT_NORMAL' of decoration Decor_Test has no combination", false, 1},
        {Decoration("<State t='idle'><glimmer/></State>", IdleOnly()),
         "Decorations.xml error: some element 'State' of decoration Decor_Test has unknown permanent state glimmer",
         true, 0},
        {Decoration(IdleState(), IdleOnly(), "<border leftX='many'/><fPoints/>"),
         "Decorations.xml error: attribute 'leftX' has a bad number 'many'", false, 1},
        {Decoration(IdleState(), "<Event eComb='idle(1)'/>"),
         "Decorations.xml error: element 'Event' of decoration Decor_Test has no attribute 'eventName'", false, 1},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so a message logged for an earlier one cannot satisfy this
        // check.
        TestSupport::LogCapture log;
        auto beauty = MakeBeauty(c.xml);
        EXPECT_TRUE(log.Contains(c.logged)) << c.xml << "\n" << log.All();
        EXPECT_EQ(c.usable, beauty->IsUsable()) << c.xml;
        // Looked up with find because reading stops early for some cases and the state may not
        // exist, in which case `at` would throw.
        auto idle = beauty->GetStateLayers().find("idle");
        EXPECT_EQ(c.idleLayers, idle == beauty->GetStateLayers().end() ? 0u : idle->second->size()) << c.xml;
        // Unusable decorations are driven as well: updating, drawing and clicking must get by
        // without layers, combinations or a base texture.
        beauty->Update(0.1f);
        beauty->Draw();
        beauty->MouseDown(IPoint(150, 50));
    }
}

// The normal limit is 1.4. A size coefficient of 100 makes the picture far larger than the view,
// so the limit has to drop below that.
TEST_F(BeautyTest, SizeLimitShrinksToFitTheView)
{
    auto plain = MakeBeauty(Decoration(IdleState(), IdleOnly()));
    EXPECT_FLOAT_EQ(1.4f, plain->GetMaxSizeMultiplier());
    info->setGlobalFloat("DecorationSizeCoefficient", 100.0f);
    TestSupport::LogCapture log;
    auto shrunk = MakeBeauty(Decoration(IdleState(), IdleOnly()));
    EXPECT_LT(shrunk->GetMaxSizeMultiplier(), 1.4f);
    // Ties the log entry to the limit in both directions: it must appear if the limit is no more
    // than 1.1, and must not appear if there is still room above 1.1.
    EXPECT_EQ(shrunk->GetMaxSizeMultiplier() <= 1.1f,
              log.Contains("Decorations.xml error: defaultSizeMultiplier of decoration Decor_Test is too big."));
}
} // namespace
