#include "PopupsTestKit.h"
#include "game/popups/ConceptArtWidget.h"

namespace
{
class ConceptArtTest : public PopupsTest::Fixture
{
  protected:
    void Make(int sketches)
    {
        for (int s = 0; s < sketches; ++s)
            AddTexture("ConceptArtSketch" + std::to_string(s), 400, 300);
        for (const char* name : {"ConceptArtButtonSlideClick", "ConceptArtButtonSlideDefault", "Close", "Prev", "Next",
                                 "Off", "Dot", "DotOn", "ConceptArtContents", "ConceptArtNext", "ConceptArtPrev"})
            AddTexture(name, 40, 40);
        widget.reset(new ConceptArtWidget("art", Parse(R"(<ConceptArtWidget name="art">
          <ButtonClose textureDefaultId="Close" textureHoverId="Close" textureClickId="Close" x="950" y="700"/>
          <Gallery x="37" y="100" width="900" height="560"><Page>
            <Item x="60" y="400"/><Item x="350" y="400"/><Item x="640" y="400"/>
            <Item x="60" y="150"/><Item x="350" y="150"/><Item x="640" y="150"/>
          </Page></Gallery>
          <Navigator>
            <ButtonPrev textureDefaultId="Prev" textureHoverId="Prev" textureClickId="Prev" textureInactiveId="Off" x="40" y="50"/>
            <ButtonNext textureDefaultId="Next" textureHoverId="Next" textureClickId="Next" textureInactiveId="Off" x="936" y="50"/>
            <ButtonPage textureDefaultId="Dot" textureHoverId="Dot" textureClickId="DotOn" x="0" y="64"/>
          </Navigator>
          <Viewer>
            <ButtonContents textureDefaultId="Contents" textureHoverId="Contents" textureClickId="Contents" x="452" y="40"/>
            <ButtonNext textureDefaultId="Next" textureHoverId="Next" textureClickId="Next" x="936" y="360"/>
            <ButtonPrev textureDefaultId="Prev" textureHoverId="Prev" textureClickId="Prev" x="40" y="360"/>
          </Viewer>
        </ConceptArtWidget>)")));
    }
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
            widget->Update(0.1f);
    }

    std::unique_ptr<ConceptArtWidget> widget;
};

// The sketch count comes from probing the texture names; every page places its thumbnails with
// the same six layout items, and the page buttons are centred on x 508.
TEST_F(ConceptArtTest, FourteenSketchesGiveThreePagesOfSixSixAndTwo)
{
    Make(14);
    EXPECT_EQ(14, widget->GetSketchCount());
    ASSERT_EQ(3, widget->GetPageCount());
    EXPECT_EQ(6, widget->GetPageSize(0));
    EXPECT_EQ(6, widget->GetPageSize(1));
    EXPECT_EQ(2, widget->GetPageSize(2));
    ASSERT_EQ(3u, widget->GetPageButtons().size());
    EXPECT_EQ(508 - (26 * 3 - 7) / 2, widget->GetPageButtons()[0].position.x);
    EXPECT_EQ(26, widget->GetPageButtons()[1].position.x - widget->GetPageButtons()[0].position.x);
    widget->Draw();
}

// Previous is inactive on the first page and next on the last; a move is refused while one
// runs; with a single page next is inactive and previous stays active.
TEST_F(ConceptArtTest, NavigatorButtonsFollowThePageAndMovesRunOneAtATime)
{
    Make(14);
    EXPECT_EQ(3, widget->GetPrevButton().state);
    EXPECT_EQ(0, widget->GetNextButton().state);
    widget->OnNextPage();
    EXPECT_EQ(1, widget->GetCurrentPage());
    EXPECT_TRUE(widget->IsMoving());
    widget->OnNextPage();
    widget->MouseWheel(1);
    EXPECT_EQ(1, widget->GetCurrentPage());
    Settle();
    EXPECT_FALSE(widget->IsMoving());
    EXPECT_FALSE(widget->GoToPage(1));
    widget->MouseWheel(1);
    Settle();
    EXPECT_EQ(2, widget->GetCurrentPage());
    EXPECT_EQ(3, widget->GetNextButton().state);
    EXPECT_EQ(0, widget->GetPrevButton().state);
}

TEST_F(ConceptArtTest, WithASinglePageNextIsInactiveAndPreviousStaysActive)
{
    Make(4);
    EXPECT_EQ(1, widget->GetPageCount());
    EXPECT_EQ(3, widget->GetNextButton().state);
    EXPECT_EQ(0, widget->GetPrevButton().state);
    widget->OnPrevPage();
    EXPECT_FALSE(widget->IsMoving());
}

// In the open viewer next and previous step through all sketches, wrapping at both ends, and the
// pages behind follow the sketch shown.
TEST_F(ConceptArtTest, ViewerWrapsAtBothEndsAndThePagesFollow)
{
    Make(14);
    widget->OnNextPage();
    Settle();
    widget->OnNextPage();
    Settle();
    widget->OnSketch(13);
    EXPECT_EQ(1, widget->GetScreenState());
    // Not open yet: stepping does nothing.
    widget->OnNextSketch();
    EXPECT_EQ(13, widget->GetViewerSketch());
    Settle();
    ASSERT_EQ(2, widget->GetScreenState());
    widget->OnNextSketch();
    EXPECT_EQ(0, widget->GetViewerSketch());
    EXPECT_EQ(0, widget->GetCurrentPage());
    Settle();
    widget->MouseWheel(-1);
    EXPECT_EQ(13, widget->GetViewerSketch());
    EXPECT_EQ(2, widget->GetCurrentPage());
    Settle();
    widget->Draw();
    widget->OnContents();
    EXPECT_EQ(3, widget->GetScreenState());
    Settle();
    EXPECT_EQ(0, widget->GetScreenState());
}

TEST_F(ConceptArtTest, CloseButtonQueuesTheClosingAndAScreenWithoutSketchesStillHasAPage)
{
    Make(0);
    EXPECT_EQ(1, widget->GetPageCount());
    EXPECT_EQ(0, widget->GetPageSize(0));
    TakeMessages();
    widget->MouseDown(IPoint(960, 710));
    widget->MouseUp(IPoint(960, 710));
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"ConceptArt Close"}));
    widget->Draw();
}

// Opening takes half a second: the backdrop darkens to 192 of 255 while the navigator fades out,
// and the viewer is open once both have ended; the contents button plays it backwards.
TEST_F(ConceptArtTest, TheViewerOpensAndClosesInHalfASecondWithTheNavigatorFadingOppositely)
{
    Make(8);
    widget->OnSketch(2);
    ASSERT_EQ(1, widget->GetScreenState());
    widget->Update(0.25f);
    EXPECT_EQ(1, widget->GetScreenState());
    EXPECT_GT(widget->GetNavigatorAlpha(), 0.0f);
    EXPECT_LT(widget->GetNavigatorAlpha(), 1.0f);
    widget->Update(0.3f);
    widget->Update(0.01f);
    EXPECT_EQ(2, widget->GetScreenState());
    EXPECT_FLOAT_EQ(1.0f, widget->GetViewerDim());
    EXPECT_FLOAT_EQ(0.0f, widget->GetNavigatorAlpha());
    device.ClearRecord();
    widget->Draw();
    // The backdrop over the viewer's rectangle: black at 192.
    bool darkened = false;
    for (const auto& call : device.Calls())
        if (call.name == "SetCurrentColor" && call.args.size() == 1 && call.args[0] == "#000000c0")
            darkened = true;
    EXPECT_TRUE(darkened);
    widget->OnContents();
    EXPECT_EQ(3, widget->GetScreenState());
    widget->Update(0.3f);
    widget->Update(0.3f);
    EXPECT_EQ(0, widget->GetScreenState());
    EXPECT_FLOAT_EQ(0.0f, widget->GetViewerDim());
    EXPECT_FLOAT_EQ(1.0f, widget->GetNavigatorAlpha());
}

// A second step while the slide of the first runs changes nothing in the viewer.
TEST_F(ConceptArtTest, AStepWhileTheViewerSlidesChangesNothing)
{
    Make(8);
    widget->OnSketch(1);
    Settle();
    ASSERT_EQ(2, widget->GetScreenState());
    widget->OnNextSketch();
    EXPECT_EQ(2, widget->GetViewerSketch());
    EXPECT_TRUE(widget->IsViewerSliding());
    widget->OnNextSketch();
    widget->MouseWheel(1);
    EXPECT_EQ(2, widget->GetViewerSketch());
    widget->Update(0.6f);
    EXPECT_FALSE(widget->IsViewerSliding());
    widget->OnPrevSketch();
    EXPECT_EQ(1, widget->GetViewerSketch());
}

// A thumbnail is its sketch drawn through the frame: the frame on the first stage, the sketch on
// the second; hovered it moves 2 pixels left and gets a light additive second pass.
TEST_F(ConceptArtTest, AThumbnailIsTheSketchDrawnThroughItsFrameAndLightensWhenHovered)
{
    Make(1);
    const auto bindsAndBlends = [this]
    {
        std::vector<std::string> seen;
        for (const auto& call : device.Calls())
            if (call.name == "BindTexture" && call.args[1] != "0")
                seen.push_back("stage " + call.args[1] + " mode " + call.args[2]);
            else if (call.name == "SetBlendMode")
                seen.push_back("blend " + call.args[0]);
        return seen;
    };
    device.ClearRecord();
    widget->Draw();
    EXPECT_EQ(bindsAndBlends(), (std::vector<std::string>{"stage 1 mode 512"}));
    // The fixture's first place is (60, 400) in the gallery at (37, 100).
    const IPoint over(37 + 60 + 10, 100 + 400 + 10);
    widget->MouseMove(over);
    device.ClearRecord();
    widget->Draw();
    EXPECT_EQ(bindsAndBlends(), (std::vector<std::string>{"stage 1 mode 512", "blend 2", "stage 1 mode 512",
                                                          "blend 0"}));
}
} // namespace
