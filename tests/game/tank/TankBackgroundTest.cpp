/*
 * Checks how a tank background is read from XML, how its upgrades replace, preview and animate
 * sprites, and when its first sprite fills the frame. Each test writes flags into the active
 * player, builds a background from a file in a temporary folder, and then inspects its lists or
 * the draws recorded by the fixture's device. The flags have to be set before the background is
 * built, which takes bought upgrades into account from the start. A second fixture checks the
 * comparison that sorts tank items for drawing, by trying every triple of a small set and then
 * sorting a longer list.
 */
#include "game/tank/TankBackground.h"

#include "Core/Message.h"
#include "TankTestKit.h"
#include "effects/RegistrySpritePicture.h"
#include "game/tank/BeautyMover.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace
{
// A sprite's upgrade attribute names the upgrade that replaces it, so buying Palisade hides Fence
// and buying Rocks hides the three preset rocks. Lamp replaces nothing and is the one upgrade
// marked as front. The frame covering test searches this text for the Sky element exactly as it is
// written here, so the two must change together.
const char* BACKGROUNDS = R"(<TankBackgrounds>
  <BackgroundsList>
    <Background name="Yard" price="0" minRank="0" previewTextureId="YardPreview" iconTextureIdBase="Yard"
                allowedPlacementHeight="300" buyingExperience="0"><fog R="10" G="20" B="30"/></Background>
  </BackgroundsList>
  <Presets>
    <Sprite name="RockPreset" texture="TexRock" upgrade="Rocks"/>
  </Presets>
  <Yard>
    <DefaultBackground>
      <Sprite name="Sky" texture="TexSky"/>
      <Sprite name="Fence" texture="TexFence" upgrade="Palisade"/>
      <Sprite preset="RockPreset" count="3"/>
      <Note/>
    </DefaultBackground>
    <DefaultForeground>
      <Sprite name="Rim" texture="TexRim"/>
      <Sprite name="Ghost" texture="TexGhost" count="0"/>
      <Sprite name="Nothing" texture="TexGhost" count="-2"/>
    </DefaultForeground>
    <UpgradesList>
      <Upgrade name="Palisade"/>
      <Upgrade name="Rocks"/>
      <Upgrade name="Lamp"/>
    </UpgradesList>
    <Upgrades>
      <Palisade price="300" iconTextureId="PalisadeIcon"><Sprite name="NewFence" texture="TexPalisade"/></Palisade>
      <Rocks price="500" iconTextureId="RocksIcon"><Sprite name="NewRocks" texture="TexNewRocks"/></Rocks>
      <Lamp price="200" iconTextureId="LampIcon" front="true"><Sprite name="Lamp" texture="TexLamp"/></Lamp>
    </Upgrades>
  </Yard>
</TankBackgrounds>)";

class TankBackgroundTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        InstallRegistrySpritePictures();
        for (const char* name : {"TexSky", "TexFence", "TexRock", "TexRim", "TexGhost", "TexPalisade", "TexNewRocks",
                                 "TexLamp", "YardPreview", "BackgroundPreviewBackground", "BackgroundBuyTank"})
            AddTexture(name, 16, 16);
        // The setting holds the path of the file, and a background built without a path of its own
        // reads that file.
        info->setGlobalString("TankBackgrounds", _folder.Write("backgrounds.xml", BACKGROUNDS));
        player.reset(new PlayerInfo("Yard"));
        // The flags start with Default alone as bought. The comparison goes through std::string
        // because u is a char pointer, and two pointers would be compared by address.
        for (const char* u : {"Default", "Palisade", "Rocks", "Lamp"})
            player->backgroundsBought["Yard"][u] = std::string(u) == "Default";
        // The active player and the fixture's player are the same object, so a test can change the
        // flags through either.
        info->activePlayer = player;
    }

    // The number of quads drawn with each texture since the record was cleared.
    std::map<std::string, int> Drawn()
    {
        // Reading a name that was not drawn gives 0, since operator[] adds a missing entry with
        // that value. Tests rely on this to check that a sprite is absent.
        std::map<std::string, int> counts;
        for (const auto& draw : device.Draws())
            if (draw.texture)
                ++counts[draw.texture->GetName()];
        return counts;
    }

    std::map<std::string, int> DrawFrame(TankBackground& background)
    {
        // Clearing first limits the counts to this one Draw.
        device.ClearRecord();
        background.Draw();
        return Drawn();
    }

    static Message UpgradeMessage(const std::string& background, const std::string& data, const std::string& upgrade)
    {
        // The message is addressed by the background's name, its data says what happens, and the
        // upgrade travels as a variable. A background ignores messages that carry another name.
        Message message(background, data);
        message.getVariables().setString("UpgradeName", upgrade);
        return message;
    }

    PlayerInfoPtr player;
    TestSupport::TempDir _folder;
};

TEST_F(TankBackgroundTest, ReadsItsLayersAndUpgradesInFileOrder)
{
    // Created before the background, so that lines logged while it is being built are caught.
    TestSupport::LogCapture log;
    TankBackground background("Yard", false);
    // Sky, Fence and three rocks from one preset element; the note is ignored.
    ASSERT_EQ(background.GetBackgroundLayer()->GetSprites().size(), 5u);
    // Sky and Fence take places 0 and 1, the rocks 2 to 4. The element in the list gives only a
    // preset and a count, so this name has come from the preset.
    EXPECT_EQ(background.GetBackgroundLayer()->GetSprites()[4]->upgradeName, "Rocks");
    // A count of 0 makes no sprite, a negative one is refused with a line in the log.
    EXPECT_EQ(background.GetForegroundLayer()->GetSprites().size(), 1u);
    EXPECT_TRUE(log.Contains("sprite count -2 refused"));
    ASSERT_EQ(background.GetUpgrades().size(), 3u);
    EXPECT_EQ(background.GetUpgrades()[0]->GetName(), "Palisade");
    EXPECT_EQ(background.GetUpgrades()[2]->GetName(), "Lamp");
    // Rocks has no front attribute, which counts as false.
    EXPECT_FALSE(background.GetUpgrades()[1]->IsFront());
    EXPECT_TRUE(background.GetUpgrades()[2]->IsFront());
    EXPECT_TRUE(background.GetHiddenSprites().empty());
    EXPECT_EQ(background.GetBackgroundLayer()->GetName(), "Yard");
}

TEST_F(TankBackgroundTest, AMissingFileOrBackgroundGivesEmptyLayersAndALogLine)
{
    TestSupport::LogCapture log;
    TankBackground unknown("Nowhere", false);
    EXPECT_TRUE(unknown.GetBackgroundLayer()->GetSprites().empty());
    EXPECT_TRUE(unknown.GetUpgrades().empty());
    EXPECT_TRUE(log.Contains("no element for the background \"Nowhere\""));
    // Here the second argument is a path, which is read in place of the file named in the
    // settings.
    TankBackground missing("Yard", _folder.File("none.xml"));
    EXPECT_TRUE(missing.GetForegroundLayer()->GetSprites().empty());
    EXPECT_TRUE(log.Contains("Tank backgrounds file not read"));
    // Nothing is compared after these calls: a background with empty layers just has to come
    // through them without failing.
    missing.Update(0.1f);
    missing.Draw();
}

TEST_F(TankBackgroundTest, BoughtUpgradesHideTheSpritesTheyReplaceAndShowAtOnce)
{
    player->backgroundsBought["Yard"]["Rocks"] = true;
    TankBackground background("Yard", false);
    // Building the background is enough to hide the replaced sprites; no message has been sent.
    EXPECT_EQ(background.GetHiddenSprites(), (std::vector<std::string>{"Rocks"}));
    std::map<std::string, int> drawn = DrawFrame(background);
    // All three old rocks are gone, and the single sprite of the upgrade stands in for them.
    EXPECT_EQ(drawn["TexRock"], 0);
    EXPECT_EQ(drawn["TexNewRocks"], 1);
    EXPECT_EQ(drawn["TexSky"], 1);
    EXPECT_EQ(drawn["TexFence"], 1); // no upgrade name bought: always drawn
    EXPECT_EQ(drawn["TexPalisade"], 0);
    EXPECT_EQ(drawn["TexLamp"], 0);
    // The bought upgrade is drawn plainly: no alpha below one, no additive pass.
    for (const auto& draw : device.Draws())
        if (draw.texture && draw.texture->GetName() == "TexNewRocks")
        {
            // The top byte of the colour is its alpha, so 255 means fully opaque.
            EXPECT_EQ(draw.color >> 24, 255u);
            EXPECT_EQ(draw.blendMode, Render::BLEND_ALPHA);
        }
    // The front upgrade is drawn after the foreground.
    player->backgroundsBought["Yard"]["Lamp"] = true;
    // Built anew after the flag has changed, so that Lamp is in place from the first frame.
    TankBackground lit("Yard", false);
    device.ClearRecord();
    lit.Draw();
    std::vector<std::string> order;
    for (const auto& draw : device.Draws())
        if (draw.texture)
            order.push_back(draw.texture->GetName());
    // Background sprites come first, then the ordinary upgrades, the foreground and last the front
    // upgrades. The old rocks are missing because Rocks is still bought.
    EXPECT_EQ(order, (std::vector<std::string>{"TexSky", "TexFence", "TexNewRocks", "TexRim", "TexLamp"}));
}

TEST_F(TankBackgroundTest, PreviewMessagesShowAndHideUpgradesAndOnlyThePalisadeHidesItsOldSprites)
{
    TankBackground background("Yard", false);
    // The steps run one after another on the same background, and hidden is the whole list
    // expected after each. Appear hides old sprites only for Palisade, a message for another
    // background changes nothing, and every purchase adds an entry even if the name is already
    // listed.
    struct Step
    {
        const char* background;
        const char* data;
        const char* upgrade;
        std::vector<std::string> hidden;
    } steps[] = {
        {"Yard", "UpgradeAppear", "Rocks", {}},
        {"Yard", "UpgradeAppear", "Palisade", {"Palisade"}},
        {"Other", "UpgradeBought", "Rocks", {"Palisade"}},
        {"Yard", "UpgradeDisappear", "Palisade", {}},
        {"Yard", "UpgradeBought", "Rocks", {"Rocks"}},
        {"Yard", "UpgradeBought", "Rocks", {"Rocks", "Rocks"}},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(std::string(s.background) + " " + s.data + " " + s.upgrade);
        background.AcceptMessage(UpgradeMessage(s.background, s.data, s.upgrade));
        EXPECT_EQ(background.GetHiddenSprites(), s.hidden);
    }
    // Two equal entries need two removals.
    background.RemoveHidden("Rocks");
    EXPECT_EQ(background.GetHiddenSprites(), (std::vector<std::string>{"Rocks"}));
    background.RemoveHidden("Rocks");
    // By now the list is empty, and removing a name that is not in it must do no harm.
    background.RemoveHidden("Rocks");
    EXPECT_TRUE(background.GetHiddenSprites().empty());

    // A previewed Rocks upgrade is drawn over the old rocks, which stay.
    TankBackground fresh("Yard", false);
    fresh.AcceptMessage(UpgradeMessage("Yard", "UpgradeAppear", "Rocks"));
    // Twelve steps of 0.05 s make 0.6 s, longer than the fade of 0.5 s, so the upgrade is fully
    // visible when it is drawn.
    for (int i = 0; i < 12; ++i)
        fresh.Update(0.05f);
    std::map<std::string, int> drawn = DrawFrame(fresh);
    EXPECT_EQ(drawn["TexRock"], 3);
    // At least one rather than exactly one, because the pulse can draw the sprite a second time to
    // add its glow.
    EXPECT_GE(drawn["TexNewRocks"], 1);
    EXPECT_EQ(drawn["TexPalisade"], 0);
}

TEST_F(TankBackgroundTest, AnUnboughtUpgradeFadesInPulsesAndFadesOutButABoughtOneStays)
{
    TankBackground background("Yard", false);
    // Cleared so that the render target found below can only come from this message.
    device.ClearRecord();
    background.AcceptMessage(UpgradeMessage("Yard", "UpgradeAppear", "Rocks"));
    // Last may find nothing, hence the check for null. The arguments are recorded as text, so the
    // size and the flag are compared as strings.
    const auto* target = device.Last("CreateRenderTarget");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->args[0], "1024");
    EXPECT_EQ(target->args[2], "true");
    BackgroundUpgrades* rocks = background.FindUpgrade("Rocks");
    EXPECT_EQ(rocks->GetAppear(), 0.0f);
    // Update limits its step to 0.05 s: 0.2 s advances the fade by a tenth of its 0.5 s.
    background.Update(0.2f);
    EXPECT_FLOAT_EQ(rocks->GetAppear(), ease(0.1f, 0.5f, 0.5f));
    // Nine steps of 0.05 s and the one before make 0.5 s, exactly the length of the fade.
    for (int i = 0; i < 9; ++i)
        background.Update(0.05f);
    EXPECT_FLOAT_EQ(rocks->GetAppear(), 1.0f);
    // Both start beyond the expected range of 0.75 to 1.25, so the first sample replaces them.
    float lowest = 2.0f, highest = 0.0f;
    bool additive = false;
    // Forty steps cover 2 s of the pulse. The samples may fall just beside its extremes, which the
    // tolerance of 0.02 allows for.
    for (int i = 0; i < 40; ++i)
    {
        background.Update(0.05f);
        lowest = std::min(lowest, rocks->GetGlow());
        highest = std::max(highest, rocks->GetGlow());
        // Cleared on every round so that the record holds this draw alone. The flag stays set once
        // any round has used additive blending, as only the bright part of the pulse needs it.
        device.ClearRecord();
        rocks->Draw();
        for (const auto& draw : device.Draws())
            additive = additive || draw.blendMode == Render::BLEND_ADD;
    }
    EXPECT_NEAR(lowest, 0.75f, 0.02f);
    EXPECT_NEAR(highest, 1.25f, 0.02f);
    EXPECT_TRUE(additive); // the glow above full brightness is added
    background.AcceptMessage(UpgradeMessage("Yard", "UpgradeDisappear", "Rocks"));
    // Ten steps of 0.05 s are the 0.5 s it takes to fade out. After that the upgrade must not be
    // drawn at all, not even with an alpha of zero.
    for (int i = 0; i < 10; ++i)
        background.Update(0.05f);
    EXPECT_EQ(rocks->GetAppear(), 0.0f);
    EXPECT_TRUE(DrawFrame(background).count("TexNewRocks") == 0);

    // FadeOutUnlessBought leaves a bought upgrade alone.
    player->backgroundsBought["Yard"]["Lamp"] = true;
    TankBackground bought("Yard", false);
    bought.AcceptMessage(UpgradeMessage("Yard", "UpgradeDisappear", "Lamp"));
    bought.Update(1.0f);
    EXPECT_EQ(bought.FindUpgrade("Lamp")->GetAppear(), 1.0f);
    // The name was listed when the background was built, and the message must not take it off
    // again.
    EXPECT_EQ(bought.GetHiddenSprites(), (std::vector<std::string>{"Lamp"}));
}

TEST_F(TankBackgroundTest, PreviewAndAppearanceDrawingFollowProgressAndQuality)
{
    info->backgrounds["Yard"].previewTextureId = "YardPreview";
    TankBackground background("Yard", true);
    // The scale is above one shortly before the end and exactly one at full progress, so the
    // background settles at its own size.
    EXPECT_FLOAT_EQ(background.GetAppearanceScale(0.8f), 1.1f);
    EXPECT_FLOAT_EQ(background.GetAppearanceScale(1.0f), 1.0f);
    std::map<std::string, int> drawn;
    device.ClearRecord();
    // The preview fades as progress grows: it is opaque at 0, and at 1 the draw is skipped
    // altogether.
    background.DrawPreview(0.0f);
    ASSERT_EQ(device.Draws().size(), 1u);
    EXPECT_EQ(device.Draws()[0].color >> 24, 255u);
    device.ClearRecord();
    background.DrawPreview(1.0f);
    EXPECT_TRUE(device.Draws().empty());
    // Quality 0: the appearance effects draw nothing at all.
    device.ClearRecord();
    background.DrawAppearing(0.5f);
    background.DrawNewTankAppearing(0.5f);
    // The test looks at all recorded calls, not just the draws, so changes of state are ruled out
    // too.
    EXPECT_TRUE(device.Calls().empty());
    // The shine pulses once after StartShine and then goes off.
    background.StartShine();
    EXPECT_TRUE(background.IsShineOn());
    // Since one update advances by at most 0.05 s, 25 of them are needed to pass 1.25 s. A single
    // long step would leave the shine on.
    for (int i = 0; i < 25; ++i)
        background.Update(0.05f);
    EXPECT_FALSE(background.IsShineOn());
}

// Drawing-order checks: the comparison must be a strict weak ordering over every triple.
bool IsStrictWeakOrdering(const std::vector<BaseTankItemPtr>& items,
                          const std::function<bool(const BaseTankItemPtr&, const BaseTankItemPtr&)>& less)
{
    // Two items are equivalent if neither comes before the other, which is how std::sort sees
    // ties.
    auto equivalent = [&](const BaseTankItemPtr& a, const BaseTankItemPtr& b) { return !less(a, b) && !less(b, a); };
    for (const auto& a : items)
    {
        if (less(a, a))
            return false;
        for (const auto& b : items)
        {
            // With a and b each before the other, the result of a sort would depend on which pair
            // it happened to compare.
            if (less(a, b) && less(b, a))
                return false;
            for (const auto& c : items)
            {
                if (less(a, b) && less(b, c) && !less(a, c))
                    return false;
                // Ties must carry over as well. If a ties with b and b with c while a comes before
                // c, the items fall into no consistent groups, even though the plain ordering test
                // above may pass.
                if (equivalent(a, b) && equivalent(b, c) && !equivalent(a, c))
                    return false;
            }
        }
    }
    return true;
}

// An item that has nothing but a type and a depth, enough to be compared. It is no BeautyMover, so
// it cannot count as badly placed, but with the type "plant" MixedRule still treats it as a
// decoration.
class ZItem : public BaseTankItem
{
  public:
    ZItem(const std::string& type, float z) : BaseTankItem(type, "", ""), _z(z) {}
    void Draw() override {}
    void Update(float) override {}
    void AcceptMessage(const Message&) override {}
    bool MouseDown(const IPoint&) override { return false; }
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    bool IsMouseOver(const IPoint&) override { return false; }
    int GetHoverState(const IPoint&) override { return 0; }
    bool IsFinished() override { return false; }
    math::Vector3 GetPosition() override { return math::Vector3(0, 0, _z); }

  private:
    float _z;
};

class DrawingOrderTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        AddTexture("BoxPicture", 100, 80);
        // The smallest set of decorations that the movers here are built from: one box with a
        // single idle state. The name and type in the description match this element.
        static const char* decorations =
            "<Decorations><Decor_Box t='beauty' price='100' minRank='0'><baseTex texId='BoxPicture'/>"
            "<States><State t='idle'><item t='static' texId='BoxPicture'/></State></States>"
            "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Box>"
            "</Decorations>";
        info->decorationsRoot = const_cast<Xml::Node*>(ParseNode(decorations));
        description.name = "Decor_Box";
        description.type = "beauty";
    }

    // Only height and depth vary. The test uses y = 5 for a badly placed decoration and y = 0 for
    // a good one.
    BaseTankItemPtr Mover(float y, float z)
    {
        const bool withPanel = false;
        return BaseTankItemPtr(new BeautyMover(description, "", math::Vector3(0, y, z), false, "beauty", "Decor_Box",
                                               -1.0f, false, withPanel));
    }

    DecorationDescription description;
};

// The rule as first written: a badly placed decoration before every non-decoration, but
// decorations among themselves by z.
bool MixedRule(const BaseTankItemPtr& a, const BaseTankItemPtr& b)
{
    auto isDecoration = [](const BaseTankItemPtr& i) { return i->GetType() == "beauty" || i->GetType() == "plant"; };
    auto isBad = [](const BaseTankItemPtr& i)
    {
        // The cast gives null for an item that is not a mover, and such an item is never bad.
        auto* mover = dynamic_cast<BeautyMover*>(i.get());
        return mover && mover->IsAllocationBad();
    };
    const bool da = isDecoration(a), db = isDecoration(b);
    if (da && !db && isBad(a))
        return true;
    // The mirror of the case above; without it both items could claim to come first.
    if (db && !da && isBad(b))
        return false;
    // Two decorations get here even when one of them is bad. This is what closes the cycle traced
    // in the test below.
    return a->GetPosition().z < b->GetPosition().z;
}

TEST_F(DrawingOrderTest, DrawingOrderIsAStrictWeakOrderingWithBadPlacementsFirst)
{
    // The bad decoration has the greatest z of all, so only its placement can bring it to the
    // front.
    const BaseTankItemPtr bad = Mover(5.0f, 5.0f);
    const BaseTankItemPtr fish(new ZItem("fish", 3.0f));
    const BaseTankItemPtr good = Mover(0.0f, 4.0f);
    const BaseTankItemPtr plainDecoration(new ZItem("plant", 1.0f));
    const BaseTankItemPtr bubble(new ZItem("bubble", 3.0f));
    const std::vector<BaseTankItemPtr> items = {bad, fish, good, plainDecoration, bubble};
    // The whole test rests on this placement being bad. If it were not, the first rule would sort
    // by z alone and show no cycle.
    ASSERT_TRUE(static_cast<BeautyMover*>(bad.get())->IsAllocationBad());
    // The first rule cycles: bad (z 5) before the fish (z 3), the fish before the good
    // decoration (z 4), the good decoration before the bad one.
    EXPECT_FALSE(IsStrictWeakOrdering(items, MixedRule));
    EXPECT_TRUE(IsStrictWeakOrdering(items, CompareItemsForDrawing));

    // A sort whose comparator checks every pair it is handed never meets a contradiction.
    std::vector<BaseTankItemPtr> sorted;
    // Twenty copies of five items make a list of 100 with many ties, which gives the sort far more
    // pairs to compare than the five items alone.
    for (int i = 0; i < 20; ++i)
        for (const auto& item : items)
            sorted.push_back(item);
    std::sort(sorted.begin(), sorted.end(),
              [](const BaseTankItemPtr& a, const BaseTankItemPtr& b)
              {
                  const bool ab = CompareItemsForDrawing(a, b);
                  // The exception leaves std::sort and fails the test at the first pair that
                  // claims both orders.
                  if (ab && CompareItemsForDrawing(b, a))
                      throw std::logic_error("inconsistent drawing order");
                  return ab;
              });
    EXPECT_EQ(sorted.front(), bad);
    // Then by z: the plain decoration, the fish and the bubble (equal z, any order), the good one.
    EXPECT_EQ(sorted[20], plainDecoration);
    EXPECT_EQ(sorted.back(), good);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), CompareItemsForDrawing));
    // Equal z is no order at all.
    EXPECT_FALSE(CompareItemsForDrawing(fish, bubble));
    EXPECT_FALSE(CompareItemsForDrawing(bubble, fish));
}
} // namespace

namespace
{
// The tank's world matrix for its background: a scale, then a move.
math::Matrix4 ScaleAndMove(float sx, float sy, float x, float y)
{
    math::Matrix4 m;
    m.Scaling(sx, sy, 1.0f);
    // Elements 12 and 13 hold the move, which is applied after the scale: a point at x lands on sx
    // times x, plus the move. With a scale of -1 and a move of 1024, x 0 lands on 1024 and x 1024
    // on 0.
    m.m[12] = x;
    m.m[13] = y;
    return m;
}
} // namespace

TEST_F(TankBackgroundTest, TheFirstDrawCoversTheFrameOnlyByAnOpaqueFirstSpriteOverAllOfIt)
{
    struct Case
    {
        const char* name;
        int skyWidth, skyHeight;
        bool isSkyOpaque;
        bool isSkyHidden;
        math::Matrix4 world;
        int width, height;
        bool isCovering;
    };
    // The covering cases reach every edge: 1024 x 1.25 = 1280 and 768 x 1.25 = 960, while 1100 -
    // 20 = 1080 and 800 - 10 = 790 still pass 1024 and 768. A width of 1023 or a move by one pixel
    // leaves a column bare. The mirrored sprite does span 0 to 1024, but a negative scale is
    // refused all the same.
    const Case cases[] = {
        {"opaque, the frame's size", 1024, 768, true, false, ScaleAndMove(1, 1, 0, 0), 1024, 768, true},
        {"scaled up to a bigger window", 1024, 768, true, false, ScaleAndMove(1.25f, 1.25f, 0, 0), 1280, 960, true},
        {"bigger than the frame, moved over it", 1100, 800, true, false, ScaleAndMove(1, 1, -20, -10), 1024, 768,
         true},
        {"a column short", 1023, 768, true, false, ScaleAndMove(1, 1, 0, 0), 1024, 768, false},
        {"moved a pixel", 1024, 768, true, false, ScaleAndMove(1, 1, 1, 0), 1024, 768, false},
        {"scaled down", 1024, 768, true, false, ScaleAndMove(0.5f, 1, 0, 0), 1024, 768, false},
        {"turned over", 1024, 768, true, false, ScaleAndMove(-1, 1, 1024, 0), 1024, 768, false},
        {"with an alpha channel", 1024, 768, false, false, ScaleAndMove(1, 1, 0, 0), 1024, 768, false},
        {"hidden by a bought upgrade", 1024, 768, true, true, ScaleAndMove(1, 1, 0, 0), 1024, 768, false},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A texture of its own a case: the registry keeps the first under a name.
        const std::string name = "Wall" + std::to_string(index++);
        Render::Texture* wall = AddTexture(name, c.skyWidth, c.skyHeight);
        // Opacity is decided by the image's alpha flag, so it is set before the background is
        // built.
        wall->GetImage().hasAlpha = !c.isSkyOpaque;
        // Each case starts from a fresh copy of the text, so the Sky element is there to be found.
        // If it were not, replace would throw std::out_of_range.
        std::string xml = BACKGROUNDS;
        const std::string sprite = "<Sprite name=\"Sky\" texture=\"TexSky\"/>";
        xml.replace(xml.find(sprite), sprite.size(),
                    "<Sprite name=\"Sky\" texture=\"" + name + "\"" + (c.isSkyHidden ? " upgrade=\"Rocks\"" : "") +
                        "/>");
        // Goes together with the upgrade attribute written above. In the hidden case Rocks is
        // bought and Sky disappears, which leaves the 16 px Fence as the first sprite drawn.
        player->backgroundsBought["Yard"]["Rocks"] = c.isSkyHidden;
        // The same file is overwritten for each case, so this must come before the background is
        // built.
        info->setGlobalString("TankBackgrounds", _folder.Write("backgrounds.xml", xml));
        TankBackground background("Yard", false);
        EXPECT_EQ(c.isCovering, background.IsFirstDrawCoveringFrame(c.world, c.width, c.height));
    }
    player->backgroundsBought["Yard"]["Rocks"] = false;
}
