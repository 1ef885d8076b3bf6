/*
 * Checks a Price on its own: how it moves between its start and end places, which text it shows,
 * and when its coins begin to turn. Each test builds the Price from a store element through the
 * fixture and then drives it by hand, setting the transition, value and free mode and passing time
 * with Update, so the results depend on no store or bookmark.
 */
#include "StoreTestKit.h"
#include "support/LogCapture.h"

using namespace StoreTest;

namespace
{
class PriceTest : public ScreenTest::ScreenFixture
{
  protected:
    // A price description element of the store file's look.
    Price Make(int value, bool withFreeTexts = true)
    {
        std::string text = PriceElement("price");
        if (!withFreeTexts)
        {
            // Cuts from the first free text up to the coins, so the free texts must stand directly
            // before <coins> in the element. If <freeStartPrice were absent, erase would get npos
            // and throw.
            text.erase(text.find("<freeStartPrice"), text.find("<coins") - text.find("<freeStartPrice"));
        }
        // The document is a member so that the element outlives this call. The next Make frees it,
        // so a test finishes with one Price before making another.
        _document.reset(new Xml::TiXmlDocument());
        _document->Parse(text.c_str());
        return Price(_document->RootElement(), value);
    }

    std::unique_ptr<Xml::TiXmlDocument> _document;
};

TEST_F(PriceTest, IntegerPlacesBetweenStartAndEndFollowTheTransition)
{
    struct Case
    {
        float t;
        IPoint expected;
    };
    const IPoint a(10, 60);
    const IPoint b(300, 401);
    // The offset is truncated, not the sum: at 0.01 it is 2.9 and 3.41 of the spans 290 and 341,
    // giving (12, 63). Outside 0 to 1 the nearer end is returned.
    const Case cases[] = {{-0.2f, a},
                          {0.0f, a},
                          {0.005f, IPoint(11, 61)},
                          {0.01f, IPoint(12, 63)},
                          {0.5f, IPoint(155, 230)},
                          {0.999f, IPoint(299, 400)},
                          {1.0f, b},
                          {1.7f, b}};
    for (const Case& c : cases)
        EXPECT_EQ(Price::Interpolate(a, b, c.t), c.expected) << c.t;
    // Backwards the truncation goes towards the start too.
    EXPECT_EQ(Price::Interpolate(b, a, 0.5f), IPoint(155, 231));
}

TEST_F(PriceTest, TextsTransitionAndFreeModeAsTheOwnerSetsThem)
{
    // Set up before Make, so that what building the price logs is caught.
    TestSupport::LogCapture log;
    Price price = Make(250);
    EXPECT_EQ(price.GetCurrentStartText()->text, " 250");
    EXPECT_EQ(price.GetCurrentEndText()->text, " 250");
    EXPECT_EQ(price.GetStartPosition(), IPoint(10, 60));
    EXPECT_EQ(price.GetEndPosition(), IPoint(10, 60));
    // The coin pictures are not in the registry here: logged, the price stays usable.
    EXPECT_TRUE(log.Contains("no coin animation CoinSmall"));

    // Values beyond the ends are clamped to 1 and 0, while a small step such as 0.005 passes
    // unchanged.
    const float transitions[][2] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.005f, 0.005f}};
    for (const auto& t : transitions)
    {
        price.SetTransition(t[0]);
        EXPECT_FLOAT_EQ(price.GetTransition(), t[1]) << t[0];
    }
    // Zero is printed as a number; only SetFree brings up the free text.
    price.SetValue(0);
    EXPECT_EQ(price.GetCurrentStartText()->text, " 0");

    price.SetFree(true);
    EXPECT_TRUE(price.IsFree());
    EXPECT_NE(price.GetCurrentStartText()->text, " 0");
    price.SetFree(false);
    EXPECT_EQ(price.GetCurrentStartText()->text, " 0");

    // Without the free texts free mode keeps the number.
    Price plain = Make(40, false);
    plain.SetFree(true);
    EXPECT_TRUE(plain.IsFree());
    EXPECT_EQ(plain.GetCurrentStartText()->text, " 40");
}

TEST_F(PriceTest, TheCoinDelayIsArmedOncePerHoverAndHandedOnWithItsPlaces)
{
    Price price = Make(100);
    price.StartCoinAnimation();
    EXPECT_FLOAT_EQ(price.GetStartDelay(), 0.25f);
    // Leaves 0.25 - 0.1 = 0.15, which the second start must not set back to 0.25.
    price.Update(0.1f);
    price.StartCoinAnimation();
    EXPECT_NEAR(price.GetStartDelay(), 0.15f, 1e-5f);
    // Takes the delay to about -0.05, past its end.
    price.Update(0.2f);
    // Run out: at or below 0 it stays there, and a new start does not arm it again.
    EXPECT_LE(price.GetStartDelay(), 0.0f);
    price.StartCoinAnimation();
    EXPECT_LE(price.GetStartDelay(), 0.0f);
    // Stopping puts the delay at exactly 0 and lets the next start arm it again, unlike a delay
    // that has merely run out.
    price.StopCoinAnimation();
    EXPECT_FLOAT_EQ(price.GetStartDelay(), 0.0f);
    price.StartCoinAnimation();
    EXPECT_FLOAT_EQ(price.GetStartDelay(), 0.25f);

    // The places are rounded to whole pixels with halves going away from zero: 10.5 becomes 11 and
    // -2.5 becomes -3. The value 75 replaces the 100 in the texts.
    price.ContinueCoinAnimation(3, 75, FPoint(10.5f, -2.5f), FPoint(200.4f, 99.6f));
    EXPECT_EQ(price.GetStartPosition(), IPoint(11, -3));
    EXPECT_EQ(price.GetEndPosition(), IPoint(200, 100));
    EXPECT_EQ(price.GetCurrentEndText()->text, " 75");
    Message state("PriceState");
    price.SaveAnimationState(state);
    EXPECT_EQ(state.getVariables().getFPoint("startPricePos"), FPoint(11, -3));
    EXPECT_EQ(state.getVariables().getFPoint("endPricePos"), FPoint(200, 100));
    EXPECT_EQ(state.getVariables().getInt("frame"), 0);
}
} // namespace
