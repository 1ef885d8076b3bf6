#include "PopupsTestKit.h"
#include "game/popups/PriceErrorPopupWidget.h"
#include "support/LogCapture.h"

namespace
{
// The lose-life popup serves the game field, a screen of its own that the demo's data does not
// have: without that layer its messages go by without an error line.
class LoseLifePopupTest : public PopupsTest::Fixture
{
};

TEST_F(LoseLifePopupTest, WithoutTheGameFieldItsMessagesLogNoError)
{
    LoseLifePopupWidget widget("loseLife", Parse("<LoseLifePopupWidget name='loseLife'/>"));
    TestSupport::LogCapture log;
    for (const char* data : {"up", "down"})
    {
        widget.AcceptMessage(Message("LoseLifePopupExitToTank", data));
        widget.AcceptMessage(Message("LoseLifePopupRestart", data));
    }
    widget.AcceptMessage(Message("Draw"));
    EXPECT_EQ(0u, log.Count("RifGameFieldLayer"));
    EXPECT_EQ(0u, log.Count("LoseLifePopupLayer"));
}
} // namespace
