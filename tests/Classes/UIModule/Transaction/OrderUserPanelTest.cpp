// The trading user menu: its items, the feedback address and the sign-out
// question.
#include "TransactionFixture.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/Transaction/OrderUserPanel.h"
#include "Classes/UIModule/Transaction/TransactionInfo.h"
#include "Classes/UIModule/Transaction/UserMenuNeighbours.h"
#include "engine/scene/Label.h"
#include "support/ScaleAndLanguage.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

// Each test sets the static UserMenuNeighbours hooks it needs and then builds menus with makeMenu.
// The hooks belong to no menu or world, so what one test sets would still be there for the next.
class OrderUserPanelTest : public TransactionPanelTest {
protected:
    void TearDown() override
    {
        // TheMessagesItemCountsTheUnread expects a caption without a number while no unread hook
        // is set, so a counter left over from another test would break it.
        UserMenuNeighbours::countUnread = nullptr;
        UserMenuNeighbours::userName = nullptr;
        UserMenuNeighbours::userPhone = nullptr;
        // A test may end with the sign-out question unanswered and the flag still set. It is
        // cleared through world, so this comes before the base teardown.
        world->setLogoutDialogOpen(false);
        TransactionPanelTest::TearDown();
    }

    // Returns null when create fails, which callers check before use. The menu is added to the
    // world but not shown: showPanel is left to the test. Earlier menus stay in place, so one test
    // can hold several.
    OrderUserPanel* makeMenu()
    {
        OrderUserPanel* menu = OrderUserPanel::create(SkinDataBase::getCurColor(7));
        if (menu != nullptr) {
            menu->setPosition(500, 400);
            world->addChild(menu, 8880);
        }
        return menu;
    }

    // A missing item, an item of another type and a missing label all give "(none)", because
    // dynamic_cast passes null on. A failed lookup then shows up as a text mismatch, not a crash.
    static std::string caption(OrderUserPanel* menu, int tag)
    {
        auto* item = dynamic_cast<PanelButton*>(menu->getChildByTag(tag));
        auto* label = item != nullptr ? dynamic_cast<engine::Label*>(item->getChildByName("name")) : nullptr;
        return label != nullptr ? label->getString() : "(none)";
    }

    // The open message dialogs of the running scene.
    std::vector<MessagePanel*> dialogs() const
    {
        std::vector<MessagePanel*> found;
        // Only direct children of the scene are searched, so a dialog hung under the menu or the
        // world would not be counted.
        for (engine::Node* node : scene->getChildren())
            if (auto* dialog = dynamic_cast<MessagePanel*>(node))
                found.push_back(dialog);
        return found;
    }
};

} // namespace

// Every value reaches the page as one parameter: spaces go, and the
// characters that would end or split a parameter are encoded.
TEST(OrderUserPanelFeedback, ValuesArePercentEncoded)
{
    struct Case {
        const char* token;
        const char* expected;
    };
    // In the first case the space is dropped, then % becomes %25 and & becomes %26, giving
    // abc%25d%26e. Each expected text ends with the & that opens the next parameter, so extra
    // characters after the value fail too. An empty token still keeps its parameter.
    const Case cases[] = {
        {"ab c%d&e", "token=abc%25d%26e&"},
        {"x#y+z", "token=x%23y%2Bz&"},
        {"a-b_c.d~e", "token=a-b_c.d~e&"},
        {"", "token=&"},
    };
    for (const Case& c : cases) {
        const std::string address = OrderUserPanel::feedbackAddress("https://web.example", "M 1", c.token, "win",
                                                                     "1.0 beta");
        EXPECT_NE(address.find(c.expected), std::string::npos) << address;
        // rfind with position 0 can match only at the very start, so this is a prefix test. It
        // also shows the space leaving the device value: "M 1" arrives as M1.
        EXPECT_EQ(address.rfind("https://web.example/quorvan/feedback/index.html?udid=M1&token=", 0), 0u) << address;
        EXPECT_NE(address.find("&app_id=Rb7TqWm3Lk9PzXsd&platID=win&appVer=1.0beta"), std::string::npos) << address;
    }
}

TEST_F(OrderUserPanelTest, FeedbackAndHelpOpenTheBrowser)
{
    RecordingApplication application;
    UserData::getInstance()->setToken("ab c%d&e");
    OrderUserPanel* menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    // The callback is called directly with the item found by its tag, so the menu need not be
    // shown first.
    menu->menuCallback(dynamic_cast<PanelButton*>(menu->getChildByTag(OrderUserPanel::kFeedbackTag)));
    ASSERT_EQ(application.urls.size(), 1u);
    EXPECT_NE(application.urls[0].find("/quorvan/feedback/index.html?udid="), std::string::npos);
    EXPECT_NE(application.urls[0].find("&token=abc%25d%26e&app_id="), std::string::npos) << application.urls[0];
    OrderUserPanel* second = makeMenu();
    second->menuCallback(dynamic_cast<PanelButton*>(second->getChildByTag(OrderUserPanel::kHelpTag)));
    // The recorder keeps the feedback address, so the help address is the second entry.
    ASSERT_EQ(application.urls.size(), 2u);
    EXPECT_NE(application.urls[1].find("/help/index.html"), std::string::npos);
}

TEST_F(OrderUserPanelTest, ItemsAndHeaderOfAMemberAndOfAVisitor)
{
    UserMenuNeighbours::userName = [] { return std::string("Li Lei"); };
    OrderUserPanel* member = makeMenu();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(caption(member, OrderUserPanel::kSignOutTag), LanguageDataBase::getText("recordSignOut"));
    EXPECT_EQ(dynamic_cast<engine::Label*>(member->getChildByName("userName"))->getString(), "Li Lei");
    ASSERT_NE(member->getSummaryPanel(), nullptr);
    // Tags 6 and 9 are not looked for. The layout test below walks the same list, so a change to
    // the items concerns both.
    for (int tag : {1, 2, 3, 4, 5, 7, 8, 10})
        EXPECT_NE(member->getChildByTag(tag), nullptr) << tag;

    // The name hook still returns "Li Lei" for the second menu, yet the header must read the
    // visitor text: the login type decides before the name does.
    UserData::getInstance()->setLoginType(1);
    OrderUserPanel* visitor = makeMenu();
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(caption(visitor, OrderUserPanel::kSignOutTag), LanguageDataBase::getText("Login"));
    EXPECT_EQ(dynamic_cast<engine::Label*>(visitor->getChildByName("userName"))->getString(),
              LanguageDataBase::getText("visitorName"));
}

// At interface scales 1 and 2, in both languages: every item's caption
// (the messages one with its unread count) ends inside its item, and the
// name stands right of the picture and ends before the phone text.
TEST_F(OrderUserPanelTest, CaptionsAndTheNameKeepInsideTheirRoom)
{
    // The loop changes the global scale and language, and a failing ASSERT leaves the test at
    // once, so putting them back is left to an object that ends with the scope.
    ScaleAndLanguageRestore restore;
    // The long name competes with the phone text for the same row, and a two-digit count widens
    // the messages caption.
    UserMenuNeighbours::userName = [] { return std::string("member 13800138000 of the Shanghai desk"); };
    UserMenuNeighbours::userPhone = [] { return std::string("138****8000"); };
    UserMenuNeighbours::countUnread = [] { return 12; };
    for (const ScaleAndLanguage& c : kScalesAndLanguages) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", language " << c.language);
        // Scale and language are set before the menu is made, so each pass measures a menu built
        // under its own pair.
        Quorvan::UIScale = c.scale;
        LanguageDataBase::setCurLanguage(c.language);
        OrderUserPanel* menu = makeMenu();
        ASSERT_NE(menu, nullptr);
        menu->showPanel();
        for (int tag : {1, 2, 3, 4, 5, 7, 8, 10}) {
            auto* item = dynamic_cast<PanelButton*>(menu->getChildByTag(tag));
            ASSERT_NE(item, nullptr) << tag;
            const engine::Node* text = item->getChildByName("name");
            ASSERT_NE(text, nullptr) << tag;
            // The caption's box is in the coordinates of its item, so its right edge compares
            // directly with the item's width.
            EXPECT_LE(text->getBoundingBox().getMaxX(), item->getContentSize().width) << tag;
        }
        const engine::Node* name = menu->getChildByName("userName");
        const engine::Node* phone = menu->getChildByName("userPhone");
        const engine::Node* picture = menu->getChildByName("clipper");
        ASSERT_TRUE(name != nullptr && phone != nullptr && picture != nullptr);
        const engine::Rect nameBox = name->getBoundingBox();
        // The margin grows with the interface: at scale 2 the name must start at least 40 right of
        // the picture's position.
        EXPECT_GE(nameBox.origin.x, picture->getPositionX() + 20 * c.scale);
        EXPECT_LE(nameBox.getMaxX(), phone->getBoundingBox().origin.x);
        // A name cut down to nothing would pass both edge checks, so it must keep some width.
        EXPECT_GT(nameBox.size.width, 0);
        menu->hidePanel();
        advance(0);
    }
}

TEST_F(OrderUserPanelTest, TheMessagesItemCountsTheUnread)
{
    const std::string plain = LanguageDataBase::getText("transactionNews");
    OrderUserPanel* none = makeMenu();
    none->showPanel();
    // With no counter set the caption stays bare, without a "(0)".
    EXPECT_EQ(caption(none, OrderUserPanel::kNewsTag), plain);
    none->hidePanel();
    UserMenuNeighbours::countUnread = [] { return 3; };
    OrderUserPanel* three = makeMenu();
    three->showPanel();
    EXPECT_EQ(caption(three, OrderUserPanel::kNewsTag), plain + "(3)");
    EXPECT_FALSE(world->isInputEnabled());
    three->hidePanel();
    // Input returns as soon as hidePanel is called, while the menu's removal is checked only after
    // a frame.
    EXPECT_TRUE(world->isInputEnabled());
    advance(0);
    EXPECT_EQ(three->getParent(), nullptr);
}

TEST_F(OrderUserPanelTest, OneSignOutQuestionAtATime)
{
    OrderUserPanel* menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    menu->showPanel();
    menu->menuCallback(dynamic_cast<PanelButton*>(menu->getChildByTag(OrderUserPanel::kSignOutTag)));
    EXPECT_TRUE(world->isLogoutDialogOpen());
    ASSERT_EQ(dialogs().size(), 1u);
    OrderUserPanel* again = makeMenu();
    // This second menu asks while the first question is still open, so the number of dialogs must
    // stay at one.
    again->menuCallback(dynamic_cast<PanelButton*>(again->getChildByTag(OrderUserPanel::kSignOutTag)));
    EXPECT_EQ(dialogs().size(), 1u);
    // Cancelling closes the question and keeps the user.
    world->setGatewayLoggedIn(true);
    // The left button cancels and the right one exits. The gateway was marked as logged in just
    // above, so that cancelling can be seen to leave it so.
    PanelButton* cancel = dialogs()[0]->getLeftButton();
    cancel->clickCallback(cancel);
    EXPECT_FALSE(world->isLogoutDialogOpen());
    EXPECT_TRUE(world->isGatewayLoggedIn());
    advance(0.1f);
    EXPECT_TRUE(dialogs().empty());
}

TEST_F(OrderUserPanelTest, ExitSignsOutAndTheWindowsCloseAsksAgain)
{
    world->setGatewayLoggedIn(true);
    OrderUserPanel* menu = makeMenu();
    ASSERT_NE(menu, nullptr);
    menu->showPanel();
    advance(0.3f);
    auto* item = dynamic_cast<PanelButton*>(menu->getChildByTag(OrderUserPanel::kSignOutTag));
    ASSERT_NE(item, nullptr);
    // This goes through the item's own stored callback, not menuCallback, so it also covers the
    // wiring between the two.
    item->clickCallback(item);
    ASSERT_EQ(dialogs().size(), 1u);
    MessagePanel* question = dialogs()[0];
    // The menu closes under its question: the question stays the world's.
    menu->hidePanel();
    // Frames run after the menu is hidden, and the question must outlast them, since its exit
    // button is pressed next.
    advance(0.1f);
    ASSERT_EQ(dialogs().size(), 1u);
    PanelButton* exit = question->getRightButton();
    exit->clickCallback(exit);
    EXPECT_FALSE(world->isGatewayLoggedIn());
    EXPECT_FALSE(world->isLogoutDialogOpen());
    advance(0.1f);
    EXPECT_TRUE(dialogs().empty());
    // The window's close asks to leave.
    world->confirmExit();
    ASSERT_EQ(dialogs().size(), 1u);
    PanelButton* stay = dialogs()[0]->getLeftButton();
    // The left button answers the question, so the test does not end with it waiting.
    stay->clickCallback(stay);
}
