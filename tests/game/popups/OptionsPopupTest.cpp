/*
 * These tests open the options popup from a small page description, operate it through messages,
 * mouse calls and frame updates, and check what it leaves behind. Its results go two ways: into
 * the global values of the game info, and to an outputs object that stands in for window, cursor
 * and audio. Opening takes the stored values as the starting point, an open popup's updates pass
 * the slider values on, Ok keeps them and Cancel puts the starting values back. The outputs must
 * be installed before the popup is built and outlive it.
 */
#include "PopupsTestKit.h"
#include "game/popups/OptionsPopupWidget.h"
#include "game/widgets/HandEditBox.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

namespace
{
// Buttons and sliders are placed relative to the popup's corner. The 400 x 300 back is centred on
// the 1024 x 768 screen, which puts that corner at (312, 234). The music slider alone uses the
// "Knob" pictures, so its thumb can be told apart from the other draws.
const char* POPUPS = R"(<Popups>
  <OptionsPopup>
    <background textureId="OptionsBack"/>
    <button name="Ok" textureBase="Btn" key="enter" x="100" y="40"/>
    <button name="Cancel" textureBase="Btn" key="escape" x="300" y="40"/>
    <checkButton name="FullScreenCheck" gameInfoVarName="OptionsFullScreen"><Pos x="50" y="200"/></checkButton>
    <soundSlider><progressBar x="60" y="150"><bottom textureId="Track"/></progressBar><slider textureBase="Btn"/></soundSlider>
    <musicSlider><progressBar x="60" y="110"><bottom textureId="Track"/>
      <progress textureId="Track" x="0" y="0" w1="10" w2="180" w3="10"/></progressBar><slider textureBase="Knob"/></musicSlider>
    <OrangeFish><Direction x="1" y="0" z="0.5"/><Position x="400" y="300" z="10"/></OrangeFish>
    <BlueFish><Direction x="-1" y="0" z="0.25"/><Position x="600" y="300" z="20"/></BlueFish>
    <AquariumGrass1 name="front" texture="Grass" x="5" y="6"/>
    <AquariumGrass2 name="back" texture="Grass" x="7" y="8"/>
    <Aquarium x="100" y="200"/>
    <image textureId="Grass" x="1" y="2"/>
    <image textureId="Grass" x="3" y="4"/>
    <FishClipping x="340" y="234" width="200" height="300"/>
  </OptionsPopup>
</Popups>)";

// Records what the popup applies outside the game state.
class RecordingOutputs : public OptionsOutputs
{
  public:
    // Window modes and cursors are appended, so a test sees the order and number of calls. The
    // volumes keep just the last value, on a scale where 100 is full.
    void SetFullScreen(bool fullScreen) override { windowModes.push_back(fullScreen); }
    void SetCustomCursor(bool custom) override { cursors.push_back(custom); }
    float GetSoundVolume() override { return sound; }
    void SetSoundVolume(float volume) override { sound = volume; }
    float GetMusicVolume() override { return music; }
    void SetMusicVolume(float volume) override { music = volume; }

    std::vector<bool> windowModes;
    std::vector<bool> cursors;
    float sound = 100.0f;
    float music = 100.0f;
};

class OptionsPopupTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name :
             {"OptionsBack", "BtnUp", "BtnOver", "BtnDown", "KnobUp", "KnobOver", "KnobDown", "Track", "Grass",
              "OptionsAquariumBack", "CheckBoxOver", "CheckBoxUp", "CheckBoxCheck"})
            AddTexture(name, 200, 20);
        // The loop above has already added this name at 200 x 20. The popup's back needs its own
        // size, because the corner positions used in the tests follow from 400 x 300.
        AddTexture("OptionsBack", 400, 300);
        info->setGlobalString("PopupsFilename", folder.Write("DEzeDuzari.xml", POPUPS));
        // Stored volumes are whole percentages, while the sliders work from 0 to 1. The two differ
        // so that a mix-up of sound and music shows.
        info->setGlobalInt("OptionsSound", 80);
        info->setGlobalInt("OptionsMusic", 60);
        SetOptionsOutputs(&outputs);
        widget.reset(new OptionsPopupWidget("options", Parse("<OptionsPopupWidget name='options'/>")));
    }
    void TearDown() override
    {
        // The popup is destroyed while its outputs are still installed. The global pointer is then
        // cleared because it refers to a member of this fixture, which is about to go away.
        widget.reset();
        SetOptionsOutputs(nullptr);
        Fixture::TearDown();
    }

    // The "name" variable selects the page in the popups file, and the calling layer and widget
    // say who opened it. The long update then runs a frame, so that tests begin with the popup
    // shown and the stored volumes passed on.
    void Open()
    {
        Message init("OptionsPopupLayer", "Init");
        init.getVariables().setString("name", "OptionsPopup");
        init.getVariables().setString("callingLayerName", "TankLayer");
        init.getVariables().setString("callingWidgetName", "TankWidget");
        widget->AcceptMessage(init);
        widget->Update(1.0f);
    }

    RecordingOutputs outputs;
    std::unique_ptr<OptionsPopupWidget> widget;
};

TEST_F(OptionsPopupTest, SlidersShowTheStoredVolumesAndEveryFrameWritesThemToTheGlobalsAndTheAudio)
{
    Open();
    ASSERT_TRUE(widget->IsShown());
    ASSERT_NE(nullptr, widget->GetMusicSlider());
    EXPECT_FLOAT_EQ(0.8f, widget->GetSoundSlider()->GetValue());
    EXPECT_FLOAT_EQ(0.6f, widget->GetMusicSlider()->GetValue());
    EXPECT_FLOAT_EQ(80.0f, outputs.sound);

    // 0.255 is 25.5 percent and is stored as 26, so the value is rounded and not cut off. The
    // audio receives the same rounded number, and the untouched sound stays at 80.
    widget->GetMusicSlider()->SetValue(0.255f);
    widget->Update(0.02f);
    // The default of -1 is no possible volume, so a value missing from the globals fails the check
    // instead of passing by chance.
    EXPECT_EQ(26, info->getGlobalInt("OptionsMusic", -1));
    EXPECT_FLOAT_EQ(26.0f, outputs.music);
    EXPECT_EQ(80, info->getGlobalInt("OptionsSound", -1));

    widget->AcceptMessage(Message("OptionsPopupOk", "up"));
    EXPECT_FALSE(widget->IsShown());
    EXPECT_EQ(26, info->getGlobalInt("OptionsMusic", -1));
    EXPECT_FLOAT_EQ(26.0f, outputs.music);
    widget->Draw();
}

// The thumb sits on its track wherever the popup puts the slider.
TEST_F(OptionsPopupTest, MusicThumbIsDrawnAtItsValueAlongTheTrackOfThePlacedSlider)
{
    Open();
    widget->Update(0.02f);
    // Drops the draws recorded so far, so that the positions below come from a single frame.
    device.ClearRecord();
    widget->Draw();
    Render::Texture* knob = Core::ResourceRegistry::Instance().GetTexture("KnobUp", false);
    // The extremes start inverted. If no knob is drawn they stay there, and the position check
    // fails.
    float left = 1e9f, right = -1e9f;
    for (const auto& draw : device.Draws())
        if (draw.texture == knob)
            for (const Render::Vertex& v : draw.vertices)
            {
                // Vertices are recorded before their world matrix is applied, so each is
                // transformed here to get its place on the screen.
                const math::Vector3 p = math::Vector3(v.x, v.y, v.z).Transform(draw.world);
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
    // The popup's corner (312, 234), the bar at 60, its progress from 10 on over 180 pixels, 0.6 along:
    // there the thumb picture begins.
    EXPECT_NEAR(312.0f + 60.0f + 10.0f + 0.6f * 180.0f, left, 1.0f);
    // The thumb runs from 490 to 690, the full 200 pixels of its picture, so it is drawn unscaled.
    EXPECT_NEAR(200.0f, right - left, 1.0f);
}

TEST_F(OptionsPopupTest, CancelButtonAndAClickOutsideRestoreTheValuesOfTheOpening)
{
    for (const bool byClick : {false, true})
    {
        SCOPED_TRACE(byClick ? "click outside" : "Cancel button");
        // The value must be set before Open, since Cancel goes back to what was there at the
        // opening. The recorded window modes are emptied so that the second pass does not see
        // those of the first.
        info->setGlobalBool("OptionsFullScreen", false);
        outputs.windowModes.clear();
        Open();
        widget->GetSoundSlider()->SetValue(0.1f);
        widget->GetMusicSlider()->SetValue(1.0f);
        // The test plays the checkbox's part here: it changes the global first, and the message
        // then makes the popup apply the value it finds.
        info->setGlobalBool("OptionsFullScreen", true);
        widget->AcceptMessage(Message("SwitchCheckbox", "OptionsFullScreen"));
        widget->Update(0.02f);
        EXPECT_EQ(10, info->getGlobalInt("OptionsSound", -1));
        EXPECT_FLOAT_EQ(100.0f, outputs.music);
        // The point (2, 2) lies outside both the popup's back and the aquarium, so the press
        // counts as a Cancel.
        if (byClick)
            widget->MouseDown(IPoint(2, 2));
        else
            widget->AcceptMessage(Message("OptionsPopupCancel", "up"));
        EXPECT_FALSE(widget->IsShown());
        EXPECT_EQ(80, info->getGlobalInt("OptionsSound", -1));
        EXPECT_EQ(60, info->getGlobalInt("OptionsMusic", -1));
        EXPECT_FLOAT_EQ(80.0f, outputs.sound);
        EXPECT_FLOAT_EQ(60.0f, outputs.music);
        EXPECT_FALSE(info->getGlobalBool("OptionsFullScreen", true));
        // The first entry comes from the checkbox message, the second from the Cancel, which
        // applies the old mode to the window as well as to the global value.
        EXPECT_EQ((std::vector<bool>{true, false}), outputs.windowModes);
        // A closed popup leaves the values alone.
        widget->Update(0.02f);
        EXPECT_EQ(80, info->getGlobalInt("OptionsSound", -1));
    }
}

// A game that never stored its volumes plays them full (the start script's default, the
// sliders' too): a Cancel puts the full volumes back, never silence.
TEST_F(OptionsPopupTest, CancelOfAnOpeningWithoutStoredVolumesPutsBackTheFullVolumes)
{
    // Clearing the store also removes the path of the popups file, without which the page could
    // not be found. It is saved first and put back before the popup opens.
    const std::string popups = info->getGlobalString("PopupsFilename", "");
    info->GetGlobalStore().Clear();
    info->setGlobalString("PopupsFilename", popups);
    Open();
    EXPECT_FLOAT_EQ(1.0f, widget->GetSoundSlider()->GetValue());
    EXPECT_FLOAT_EQ(1.0f, widget->GetMusicSlider()->GetValue());
    widget->GetSoundSlider()->SetValue(0.3f);
    widget->GetMusicSlider()->SetValue(0.0f);
    widget->Update(0.02f);
    EXPECT_FLOAT_EQ(30.0f, outputs.sound);
    widget->AcceptMessage(Message("OptionsPopupCancel", "up"));
    EXPECT_FALSE(widget->IsShown());
    // Reading with a default of -1 shows that Cancel really writes 100 into the globals, where
    // nothing was stored at the opening.
    EXPECT_EQ(100, info->getGlobalInt("OptionsSound", -1));
    EXPECT_EQ(100, info->getGlobalInt("OptionsMusic", -1));
    EXPECT_FLOAT_EQ(100.0f, outputs.sound);
    EXPECT_FLOAT_EQ(100.0f, outputs.music);
}

// The aquarium is part of the popup although the back has no pixels there: a press-drag that
// starts on it leaves the popup open and the volumes as they are.
TEST_F(OptionsPopupTest, APressDragOnTheAquariumKeepsThePopupOpen)
{
    Open();
    // Moves the sound away from the stored 80. After each drag, 50 means the popup kept the edit
    // and 80 would mean it had cancelled.
    widget->GetSoundSlider()->SetValue(0.5f);
    widget->Update(0.02f);
    // The aquarium's picture lies at (100, 200), 200 x 20, left of the popup's back (312, 234).
    for (const IPoint& press : {IPoint(150, 210), IPoint(299, 200)})
    {
        SCOPED_TRACE(press.x);
        // The picture covers x 100 to 299 and y 200 to 219, so the second press is on its last
        // column and first row. That drag ends at (329, 205), on neither the aquarium nor the
        // back: where the press began is what counts.
        widget->MouseDown(press);
        widget->MouseMove(IPoint(press.x + 30, press.y + 5));
        widget->MouseUp(IPoint(press.x + 30, press.y + 5));
        widget->Update(0.02f);
        EXPECT_TRUE(widget->IsShown());
        EXPECT_EQ(50, info->getGlobalInt("OptionsSound", -1));
    }
    // Just beside it the press is outside, and cancels.
    widget->MouseDown(IPoint(300, 210));
    // x = 300 is one pixel past the aquarium's right edge. The sound returns to 80, the value at
    // the opening, not to the edited 50.
    EXPECT_FALSE(widget->IsShown());
    EXPECT_EQ(80, info->getGlobalInt("OptionsSound", -1));
}

TEST_F(OptionsPopupTest, HintsAndRelaxToggleThePlayersValueAndMirrorItToTheGlobalOne)
{
    Open();
    // The defaults in these checks are the opposite of the expected value, so a missing global
    // cannot pass for a correct one.
    EXPECT_TRUE(info->getGlobalBool("OptionsShowHints", false));
    // Hints and relax are flipped by the popup itself when the message arrives. The custom cursor
    // below works differently: its global is changed beforehand, and the message just applies it.
    widget->AcceptMessage(Message("SwitchCheckbox", "OptionsShowHints"));
    EXPECT_FALSE(info->getGlobalBool("OptionsShowHints", true));
    widget->AcceptMessage(Message("SwitchCheckbox", "OptionsRelax"));
    EXPECT_TRUE(info->getGlobalBool("OptionsRelax", false));
    info->setGlobalBool("OptionsCustomCursor", true);
    widget->AcceptMessage(Message("SwitchCheckbox", "OptionsCustomCursor"));
    EXPECT_EQ(std::vector<bool>{true}, outputs.cursors);
    widget->AcceptMessage(Message("OptionsPopupCancel", "up"));
    EXPECT_TRUE(info->getGlobalBool("OptionsShowHints", false));
    EXPECT_FALSE(info->getGlobalBool("OptionsRelax", true));
    EXPECT_FALSE(info->getGlobalBool("OptionsCustomCursor", true));
    EXPECT_EQ((std::vector<bool>{true, false}), outputs.cursors);
}

TEST_F(OptionsPopupTest, PageGivesTheAquariumClippingAndTheImagesAndASecondOpeningStartsAfresh)
{
    Open();
    // The clipping rectangle keeps the page's numbers as they are; the popup's corner is not
    // added.
    EXPECT_EQ(IRect(340, 234, 200, 300), widget->GetFishClipping());
    EXPECT_EQ(2u, widget->GetImages().size());
    // The grass trees of the page stand on the aquarium at (100, 200).
    ASSERT_TRUE(widget->GetFrontGrass());
    ASSERT_TRUE(widget->GetBackGrass());
    EXPECT_FLOAT_EQ(105.0f, widget->GetFrontGrass()->position.x);
    EXPECT_FLOAT_EQ(206.0f, widget->GetFrontGrass()->position.y);
    EXPECT_FLOAT_EQ(107.0f, widget->GetBackGrass()->position.x);
    EXPECT_FLOAT_EQ(208.0f, widget->GetBackGrass()->position.y);
    // The aquarium's picture is drawn at 0.7 with its corner at (220, 80), turned upright: its
    // point (400, 300) shows at (0.7 (220 + 400), 768 - 0.7 (80 + 768 - 300)), and a pointer there
    // is carried back to it for both fish's eyes.
    for (const DisplayFish* fish : {&widget->GetOrangeFish(), &widget->GetBlueFish()})
    {
        // The way back, traced: 434 / 0.7 - 220 = 400 across, and 768 + 80 - (768 - 384.4) / 0.7 =
        // 848 - 548 = 300 down.
        const FPoint back = fish->ToFishSpace(FPoint(434.0f, 384.4f));
        EXPECT_NEAR(400.0f, back.x, 0.01f);
        EXPECT_NEAR(300.0f, back.y, 0.01f);
    }
    widget->AcceptMessage(Message("OptionsPopupOk", "up"));
    Open();
    // Still two images and not four: an opening replaces what the previous one read from the page
    // instead of adding to it.
    EXPECT_EQ(2u, widget->GetImages().size());
    // A second "Init" while open is ignored.
    widget->AcceptMessage(Message("OptionsPopupLayer", "Init"));
    EXPECT_TRUE(widget->IsShown());
    widget->Draw();
    widget->AcceptMessage(Message("OptionsPopupCredits", "up"));
    // Other messages may be waiting in the queue too, so the flag stays true once the wanted line
    // has turned up.
    bool credits = false;
    for (const std::string& line : TakeMessages())
        credits = credits || line == "Credits press";
    EXPECT_TRUE(credits);
}
} // namespace
