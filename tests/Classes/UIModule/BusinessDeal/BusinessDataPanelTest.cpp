// The account data panel: the client number and the masked document, and
// the sign-out that it asks about once.
#include "BankPanelFixture.h"

#include "Classes/UIModule/BusinessDeal/BusinessDataPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class BusinessDataPanelTest : public BankPanelTest {
protected:
    void TearDown() override
    {
        // The dialog is reached through the panel, so it is closed before the panel is hidden.
        // Both steps are skipped when absent, since a test may end with either already gone.
        if (BusinessDataPanel* panel = BusinessDataPanel::getInstance()) {
            if (MessagePanel* dialog = panel->getConfirmDialog())
                dialog->closeAndRemove();
            panel->hidePanel();
        }
        nextFrame();
        BankPanelTest::TearDown();
    }

    // Whether a label under the node shows the text.
    static bool showsText(engine::Node* node, const std::string& wanted)
    {
        // Matches the whole string, depth first through the children. Visibility is not looked at,
        // so a hidden label counts as well.
        if (auto* label = dynamic_cast<engine::Label*>(node); label != nullptr && label->getString() == wanted)
            return true;
        for (engine::Node* child : node->getChildren())
            if (showsText(child, wanted))
                return true;
        return false;
    }
};

}  // namespace

TEST_F(BusinessDataPanelTest, TheClientNumberHasSixteenDigitsAndTheCardShowsOnlyItsEnds)
{
    // Six digits get ten leading zeros, five digits get eleven.
    EXPECT_EQ(BusinessDataPanel::clientIdText(880001), "0000000000880001");
    EXPECT_EQ(BusinessDataPanel::clientIdText(12345), "0000000000012345");
    // Two characters stay at each end and every one between becomes a star, keeping the length:
    // 12345 hides only its 3. With four characters the two ends already cover everything.
    const std::pair<const char*, const char*> cards[] = {
        {"11010119900101123X", "11**************3X"},
        {"1234", "1234"},
        {"12345", "12*45"},
        // Too short to show any end: all of it is hidden.
        {"123", "***"},
        {"", ""},
    };
    for (const auto& [card, masked] : cards)
        EXPECT_EQ(BusinessDataPanel::maskedCardNumber(card), masked) << card;
}

TEST_F(BusinessDataPanelTest, ExitAsksOnceAndCancelKeepsThePanel)
{
    loadCustomer(true);
    BusinessDataPanel::openPanel();
    BusinessDataPanel* panel = BusinessDataPanel::getInstance();
    ASSERT_NE(panel, nullptr);
    // Opening again while the panel exists must keep the same instance.
    BusinessDataPanel::openPanel();
    EXPECT_EQ(BusinessDataPanel::getInstance(), panel);
    EXPECT_TRUE(showsText(panel, "0000000000880001"));

    // The size check guards front() and shows that the exit button is the panel's only child
    // button.
    ASSERT_EQ(panel->getChildButtons().size(), 1u);
    auto* exit = dynamic_cast<PanelButton*>(panel->getChildButtons().front());
    ASSERT_NE(exit, nullptr);
    panel->onExitButton(exit);
    MessagePanel* question = panel->getConfirmDialog();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(panel->isConfirmOpen());
    // A second press while the question is open must leave the first dialog in place, not stack or
    // replace it.
    panel->onExitButton(exit);
    EXPECT_EQ(panel->getConfirmDialog(), question);

    // The left button is the cancel choice: the question counts as closed at once, and the panel
    // stays up.
    clickOn(question->getLeftButton());
    EXPECT_FALSE(panel->isConfirmOpen());
    EXPECT_TRUE(panel->isVisible());
    // A frame runs between the cancel and the next press, after which the exit can ask again.
    nextFrame();
    panel->onExitButton(exit);
    EXPECT_NE(panel->getConfirmDialog(), nullptr);

    // The bank's sign-out closes it.
    director->getEventDispatcher()->dispatchCustomEvent(nullptr, "onBusinessLogout", nullptr);
    // The event arrives while the second question is still unanswered, so hiding the panel does
    // not depend on the dialog's buttons.
    EXPECT_FALSE(panel->isVisible());
}
