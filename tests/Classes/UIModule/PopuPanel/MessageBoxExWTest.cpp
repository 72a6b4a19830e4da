/*
 * These tests make MessageBoxExW put toasts and a confirmation dialog into the running scene, then
 * read them back from the scene's children. Time moves when a test calls advance(), so each check
 * belongs to the seconds added up before it. The box remembers one current toast, the newest, and
 * the closing, resizing and ending tests turn on when it is forgotten. The event tests feed JSON
 * in and look for a toast, an opened address and a queued session event. Positions follow from an
 * 800 x 600 window.
 */
#include "NoticeFixture.h"

#include "Classes/DataBase/ConfigPairs.h"
#include "Classes/NetModule/GatewayFixture.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "support/TestApplication.h"

#include <cmath>

using namespace engine;

namespace {

class ToastTest : public NoticeTest {
protected:
    MessageBoxExW* box() { return MessageBoxExW::getInstance(); }

    // The toasts in the running scene, oldest first.
    std::vector<FrameLabel*> toasts()
    {
        // The pointers are not retained, so a test that runs time past a toast's end must retain
        // it first.
        std::vector<FrameLabel*> found;
        for (Node* child : scene->getChildren()) {
            if (auto* toast = dynamic_cast<FrameLabel*>(child))
                found.push_back(toast);
        }
        return found;
    }
};

TEST_F(ToastTest, AKeyTheTableLacksIsShownAsItStands)
{
    // "ok" is a key of the language table and comes out translated; the second message is no key
    // and is shown word for word.
    box()->showMessage("ok", Color3B(255, 255, 0), 3);
    box()->showMessage("Order 42 was filled", Color3B(255, 255, 0), 3);
    ASSERT_EQ(toasts().size(), 2u);
    EXPECT_EQ(toasts()[0]->getLabel()->getString(), text("ok"));
    EXPECT_EQ(toasts()[1]->getLabel()->getString(), "Order 42 was filled");
    EXPECT_EQ(toasts()[1]->getLabel()->getColor(), Color3B(255, 255, 0));
}

TEST_F(ToastTest, WhiteAndBlackAreShownInTheSkinsTextColour)
{
    // White and black both stand for no choice of colour and give way to skin()[5]. Even a colour
    // as near to black as (1, 2, 3) is kept.
    for (const Color3B& colour : {Color3B::WHITE, Color3B::BLACK})
        box()->showFramedMessage("Saved", colour, 3);
    box()->showFramedMessage("Saved", Color3B(1, 2, 3), 3);
    const std::vector<FrameLabel*> shown = toasts();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->getLabel()->getColor(), skin()[5]);
    EXPECT_EQ(shown[1]->getLabel()->getColor(), skin()[5]);
    EXPECT_EQ(shown[2]->getLabel()->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(shown[0]->getColor(), skin()[17]);
}

TEST_F(ToastTest, AToastGrowsInAtAFifthOfTheHeightStaysAndFadesOut)
{
    FrameLabel* toast = box()->showFramedMessage("Saved", Color3B::WHITE, 2);
    ASSERT_NE(toast, nullptr);
    // Retained because the toast is still asked for its parent after it has left the scene.
    toast->retain();
    EXPECT_EQ(toast->getParent(), scene);
    EXPECT_EQ(toast->getLocalZOrder(), 9999);
    // Half of 800 is 400 and a fifth of 600 is 120.
    EXPECT_EQ(toast->getPosition(), Vec2(400, 120));
    EXPECT_FLOAT_EQ(toast->getScale(), 0.5f);
    EXPECT_EQ(box()->getCurrentToast(), toast);
    // The frame fits the text with 30 and 20 of margin.
    const Size label = toast->getLabel()->getContentSize();
    EXPECT_EQ(toast->getContentSize(), Size(label.width + 30, label.height + 20));
    advance(0.15f);
    EXPECT_FLOAT_EQ(toast->getScale(), 1.0f);
    // 1.95 seconds in, just short of the 2 asked for, so the fade must not have begun.
    advance(1.8f);
    EXPECT_EQ(toast->getOpacity(), 255);
    // At 2.25 seconds the fade is under way. The label's displayed opacity is read because that is
    // the value that takes in its parent's fade.
    advance(0.3f);
    EXPECT_LT(toast->getLabel()->getDisplayedOpacity(), 255);
    advance(0.2f);
    EXPECT_EQ(toast->getParent(), nullptr);
    // The box must drop its pointer when the toast ends by itself, or a later closeMessage() would
    // act on a toast that is gone.
    EXPECT_EQ(box()->getCurrentToast(), nullptr);
    toast->release();
}

TEST_F(ToastTest, ALongTextWrapsBeforeTheWindowsEdges)
{
    std::string words;
    // 300 characters, more than one line holds. The width limit of 740 leaves 30 free at each side
    // of a centred toast.
    for (int i = 0; i < 60; ++i)
        words += "word ";
    FrameLabel* toast = box()->showFramedMessage(words, Color3B::WHITE, 2);
    ASSERT_NE(toast, nullptr);
    EXPECT_LE(toast->getContentSize().width, 800 - 60);
    EXPECT_GT(toast->getLabel()->getContentSize().height, 40);
}

TEST_F(ToastTest, TwoQuickToastsBothShowAndClosingTakesOnlyTheSecond)
{
    FrameLabel* first = box()->showFramedMessage("First", Color3B::WHITE, 1);
    FrameLabel* second = box()->showFramedMessage("Second", Color3B::WHITE, 5);
    ASSERT_TRUE(first && second);
    first->retain();
    second->retain();
    EXPECT_EQ(toasts(), (std::vector<FrameLabel*>{first, second}));
    // Toasts are not stacked: the second lies exactly over the first.
    EXPECT_EQ(first->getPosition(), second->getPosition());
    EXPECT_EQ(box()->getCurrentToast(), second);

    // The box forgets the toast at once, but the toast leaves the scene only as time moves on,
    // hence the short advance before its parent is checked.
    box()->closeMessage();
    EXPECT_EQ(box()->getCurrentToast(), nullptr);
    advance(0.05f);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(first->getParent(), scene);

    // A third, then the first ends: the box forgets the third, which stays.
    FrameLabel* third = box()->showFramedMessage("Third", Color3B::WHITE, 5);
    // The first toast is now 1.55 seconds old, past its 1 second and its fade.
    advance(1.5f);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(box()->getCurrentToast(), nullptr);
    EXPECT_EQ(third->getParent(), scene);
    // With no current toast there is nothing to close, so the third stays for the rest of its own
    // 5 seconds.
    box()->closeMessage();
    EXPECT_EQ(third->getParent(), scene);
    first->release();
    second->release();
}

TEST_F(ToastTest, AResizeMovesTheCurrentToastToAQuarterOfTheHeight)
{
    // This test has shown no toast yet, so the call must cope with having none to move.
    box()->onWindowResized();
    FrameLabel* older = box()->showFramedMessage("Older", Color3B::WHITE, 5);
    FrameLabel* toast = box()->showFramedMessage("Saved", Color3B::WHITE, 5);
    // The view and the director both get the new size before the box is told, since the box places
    // the toast by the new size.
    mainView->setFrameSize(1000, 700);
    director->setWinSizeForView(mainView, 1000, 700);
    box()->onWindowResized();
    // 1000 / 2 = 500 and 700 / 4 = 175. The older toast is no longer the current one and keeps its
    // first place.
    EXPECT_EQ(toast->getPosition(), Vec2(500, 175));
    EXPECT_EQ(older->getPosition(), Vec2(400, 120));
}

TEST_F(ToastTest, ALinkGrowsTheToastAndRunsItsCallback)
{
    int pressed = 0;
    // The same text without a link gives the size to compare with: the link may add its own width
    // and nothing to the height.
    FrameLabel* plain = box()->showFramedMessage(text("screenshotSavedIn"), Color3B::WHITE, 5);
    const Size plainSize = plain->getContentSize();
    FrameLabel* toast = box()->showMessageWithButton(text("screenshotSavedIn"), Color3B::WHITE, "openFolder",
                                                     Color3B(100, 200, 50), [&] { ++pressed; }, 5);
    ASSERT_NE(toast, nullptr);
    auto* link = childOf<LangLabelButton>(toast);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getCaption()->getString(), text("openFolder"));
    EXPECT_EQ(toast->getContentSize(), Size(plainSize.width + link->getContentSize().width, plainSize.height));
    EXPECT_EQ(link->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_EQ(link->getPosition(), Vec2(toast->getContentSize().width - 10, toast->getContentSize().height / 2));
    // Each part of the colour passed in is taken at four fifths: 100, 200, 50 become 80, 160, 40.
    EXPECT_EQ(link->getCaption()->getColor(), Color3B(80, 160, 40));
    EXPECT_EQ(toast->getLabel()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(toast->getLabel()->getPositionX(), 10);

    // Lets the toast finish growing, so that the link is at its final place when clicked.
    advance(0.2f);
    clickOn(link);
    EXPECT_EQ(pressed, 1);
}

TEST_F(ToastTest, TheConfirmationIsADialogThatGoesOnceAnswered)
{
    box()->showConfirm("callDisconnect");
    MessagePanel* dialog = childOf<MessagePanel>(scene);
    ASSERT_NE(dialog, nullptr);
    dialog->retain();
    advance(0.2f);
    EXPECT_EQ(dialog->getContentSize(), Size(300, 220));
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(dialog->getPosition(), Vec2(400, 300));
    clickOn(dialog->getRightButton());
    // The press hides the dialog at once; it is removed a little later, which is why it was
    // retained.
    EXPECT_FALSE(dialog->isVisible());
    advance(0.1f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

class EventMessageTest : public ToastTest {
protected:
    void SetUp() override
    {
        ToastTest::SetUp();
        // The session manager is a singleton whose queue outlives a test, so it is emptied before
        // and after; otherwise the count of queued events would depend on which test ran earlier.
        SessionMgr::getInstance()->clearEvents();
        ASSERT_TRUE(loadConfigPairs({{"liveTVUrl", "https://live.example.com/tv"}}));
    }
    void TearDown() override
    {
        SessionMgr::getInstance()->clearEvents();
        ToastTest::TearDown();
    }
};

TEST_F(EventMessageTest, OnlyALiveTitledEventIsShown)
{
    LogCapture log;
    // Each entry is well-formed JSON that breaks one condition: the title must be a non-empty
    // string, is_live must be the number 1, not the string "1", and the whole must be an object.
    // None of them may be logged as a parse failure.
    const char* ignored[] = {
        R"({"title": "Fed decision", "is_live": 0})",
        R"({"title": "", "is_live": 1})",
        R"({"is_live": 1})",
        R"({"title": "Fed decision"})",
        R"({"title": 7, "is_live": 1})",
        R"({"title": "Fed decision", "is_live": "1"})",
        R"(["Fed decision", 1])",
        R"(null)",
    };
    for (const char* json : ignored) {
        box()->showEventMessage(json, 5);
        EXPECT_TRUE(toasts().empty()) << json;
    }
    EXPECT_EQ(log.text().find("json Parse failed!!!"), std::string::npos);
    box()->showEventMessage(R"({"title": "Fed)", 5);
    // 100,000 nested arrays must come back without a toast and without using up the stack.
    box()->showEventMessage(std::string(100000, '['), 5);
    EXPECT_TRUE(toasts().empty());
    EXPECT_NE(log.text().find("json Parse failed!!!"), std::string::npos);
}

TEST_F(EventMessageTest, ALiveEventsLinkOpensTheLivePageAndEndsTheToast)
{
    RecordingApplication application;
    box()->showEventMessage(R"({"title": "Fed decision", "is_live": 1, "id": 9})", 5);
    ASSERT_EQ(toasts().size(), 1u);
    FrameLabel* toast = toasts()[0];
    toast->retain();
    EXPECT_EQ(box()->getCurrentToast(), toast);
    // An event's toast starts at a quarter of the height, 600 / 4 = 150, not at the fifth used for
    // plain messages.
    EXPECT_EQ(toast->getPosition(), Vec2(400, 150));
    const std::string shown = LanguageDataBase::getText("noteTVLive");
    // Puts the title in place of the two characters "%s": a text "Now: %s!" would give "Now: Fed
    // decision!".
    const std::string expected = shown.substr(0, shown.find("%s")) + "Fed decision" +
                                 shown.substr(shown.find("%s") + 2);
    auto* link = childOf<PanelButton>(toast);
    ASSERT_NE(link, nullptr);
    // The link covers the whole toast, so a press anywhere on it opens the page.
    EXPECT_EQ(link->getContentSize(), toast->getContentSize());
    EXPECT_EQ(link->getNormalImage()->getColor(), skin()[4]);
    Label* words = childOf<Label>(link);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), expected);
    EXPECT_EQ(words->getPosition(), Vec2(22, toast->getContentSize().height / 2));
    EXPECT_EQ(words->getLocalZOrder(), 100);

    advance(0.2f);
    clickOn(link);
    EXPECT_EQ(application.urls, std::vector<std::string>{"https://live.example.com/tv"});
    const auto& events = SessionMgr::getInstance()->queuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 19);
    EXPECT_NE(events[0].json.find("https://live.example.com/tv"), std::string::npos);
    // The press makes the box forget the toast straight away, well before its 5 seconds are over.
    EXPECT_EQ(box()->getCurrentToast(), nullptr);
    advance(0.05f);
    EXPECT_EQ(toast->getParent(), nullptr);
    toast->release();
}

TEST_F(EventMessageTest, ATitleIsNeverReadAsAFormat)
{
    // Read as a format, "%s" and "%d" would take arguments that were never passed and "%n" would
    // write to memory. The title must come out character for character.
    box()->showEventMessage(R"({"title": "%s%n%d", "is_live": 1})", 5);
    ASSERT_EQ(toasts().size(), 1u);
    auto* link = childOf<PanelButton>(toasts()[0]);
    ASSERT_NE(link, nullptr);
    EXPECT_NE(childOf<Label>(link)->getString().find("%s%n%d"), std::string::npos);
}

}  // namespace
