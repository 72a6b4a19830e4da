/*
 * These tests build MessagePanel dialogs through their several create functions, show them in the
 * test scene and press their buttons by window position or by node. A press hides the dialog and,
 * if the dialog has an owner, hands the button's tag to the callback, which the fixture's Owner
 * collects. Around that path the tests check the countdown, what happens when the owner's popup
 * goes, which presses reach the buttons below, and the bank events. A dialog must be in the scene
 * and have finished popping up before it is clicked, and show() sees to both.
 */
#include "NoticeFixture.h"

#include "Classes/NetModule/GatewayFixture.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/NetImgButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scale9Sprite.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fstream>

using namespace engine;

namespace {

// What a dialog's owner was told: the tags pressed.
class Owner : public Ref {
public:
    // The callback holds this object's address, so the Owner must outlive every dialog that can
    // still be pressed. As a member of the fixture it lasts for the whole test.
    MessagePanel::Callback answer()
    {
        return [this](MessagePanel*, int tag) { tags.push_back(tag); };
    }
    // Kept in the order of the presses, so comparing the whole list also proves that no press was
    // answered twice.
    std::vector<int> tags;
};

class MessagePanelTest : public NoticeTest {
protected:
    // A 300 x 200 dialog centred at (400, 300): x 250 to 550, y 200 to 400;
    // two buttons at (325, 250) and (475, 250). Shown, once it has popped
    // up to its size.
    MessagePanel* show(MessagePanel* dialog)
    {
        EXPECT_NE(dialog, nullptr);
        dialog->setPosition(400, 300);
        scene->addChild(dialog, 9999);
        dialog->showPanel();
        advance(0.2f);
        return dialog;
    }
    MessagePanel* twoButtons(Ref* owner)
    {
        // The left button comes first in the arguments, then the right. Whatever owner is passed,
        // the answers land in m_owner.
        return show(MessagePanel::create(skin()[7], Size(300, 200), "callDisconnect", "cancel", "ok", owner,
                                         owner ? m_owner.answer() : MessagePanel::Callback()));
    }

    static Label* caption(PanelButton* button)
    {
        return static_cast<Label*>(button->getChildByTag(MessagePanel::kCaptionTag));
    }

    // A button under the dialogs that counts its clicks.
    PanelButton* underneath(const Vec2& place)
    {
        PanelButton* button = PanelButton::createColorFrame(Color3B::RED, Color3B::RED, Size(40, 40));
        // Centred on the place, so that a click there hits the middle of the button.
        button->setAnchorPoint(Vec2(0.5f, 0.5f));
        button->setPosition(place);
        button->clickCallback = [this](PanelButton*) { ++m_underneathClicks; };
        // Order 1 keeps it below the dialogs, which show() adds at 9999.
        scene->addChild(button, 1);
        return button;
    }

    void bankEvent(const char* name, const uint8_t* data)
    {
        // The dispatcher takes a pointer to non-const data, hence the cast. The data is one byte,
        // or null for an event without any.
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, name, const_cast<uint8_t*>(data));
    }

    Owner m_owner;
    // Shared by all the buttons made with underneath(), so it does not tell which one was clicked.
    int m_underneathClicks = 0;
};

TEST_F(MessagePanelTest, ACountdownOfThreeNumbersTheRightCaptionAndFreesItAfterThreeSeconds)
{
    MessagePanel* dialog = MessagePanel::create(skin()[7], Size(300, 200), "callDisconnect", "cancel", "ok",
                                                &m_owner, m_owner.answer());
    ASSERT_NE(dialog, nullptr);
    // Set before the dialog is shown, which is why this test does not use twoButtons(): that one
    // returns a dialog already on screen.
    dialog->setCountdown(3);
    show(dialog);
    Label* right = caption(dialog->getRightButton());
    const std::string ok = text("ok");
    EXPECT_EQ(right->getString(), ok + "(3)");
    EXPECT_EQ(right->getOpacity(), 120);
    // Not yet pressable.
    click(475, 250);
    EXPECT_TRUE(m_owner.tags.empty());
    EXPECT_TRUE(dialog->isVisible());

    // show() has already used 0.2 seconds, so this is 0.5 and the caption still says 3. The next
    // steps reach 1.5, 2.5 and 3.5, each half a second past a change, so small differences in
    // frame time cannot upset the checks.
    advance(0.3f);
    EXPECT_EQ(right->getString(), ok + "(3)");
    advance(1.0f);
    EXPECT_EQ(right->getString(), ok + "(2)");
    advance(1.0f);
    EXPECT_EQ(right->getString(), ok + "(1)");
    click(475, 250);
    EXPECT_TRUE(m_owner.tags.empty());
    advance(1.0f);
    EXPECT_EQ(right->getString(), ok);
    EXPECT_EQ(right->getOpacity(), 255);
    // The number, the dimming and the block on presses end together.
    EXPECT_EQ(dialog->getCountdown(), 0);

    click(475, 250);
    EXPECT_EQ(m_owner.tags, std::vector<int>{MessagePanel::kRightTag});
    EXPECT_FALSE(dialog->isVisible());
    // Hidden, not removed: its creator keeps it for the next use.
    EXPECT_EQ(dialog->getParent(), scene);
}

TEST_F(MessagePanelTest, ALanguageChangeAfterTheCountdownShowsTheCaptionInTheNewLanguage)
{
    MessagePanel* dialog = MessagePanel::create(skin()[7], Size(300, 200), "callDisconnect", "cancel", "ok",
                                                &m_owner, m_owner.answer());
    ASSERT_NE(dialog, nullptr);
    dialog->setCountdown(1);
    show(dialog);
    advance(1.5f);
    const int language = LanguageDataBase::getCurLanguage();
    // Switches between languages 0 and 1, so it relies on the current one being one of the two.
    LanguageDataBase::setCurLanguage(1 - language);
    LangLabelTTF::updateAllLangLabels();
    // The countdown wrote its own strings into the caption. Afterwards the caption must follow its
    // key again, or the update would leave the old language standing.
    EXPECT_EQ(caption(dialog->getRightButton())->getString(), text("ok"));
    // The language is shared by the whole program, so it is put back for the tests that follow.
    LanguageDataBase::setCurLanguage(language);
}

TEST_F(MessagePanelTest, TheButtonsAreTaggedOneAndTwoInTheirLooks)
{
    MessagePanel* dialog = twoButtons(&m_owner);
    PanelButton* left = dialog->getLeftButton();
    PanelButton* right = dialog->getRightButton();
    EXPECT_EQ(left->getTag(), 1);
    EXPECT_EQ(right->getTag(), 2);
    // The buttons stand at a quarter and three quarters of the width of 300. With the dialog's
    // lower left corner at (250, 200), (75, 50) is (325, 250) in the window and (225, 50) is (475,
    // 250).
    EXPECT_EQ(left->getPosition(), Vec2(75, 50));
    EXPECT_EQ(right->getPosition(), Vec2(225, 50));
    EXPECT_EQ(left->getContentSize(), Size(100, 35));
    EXPECT_EQ(left->getLocalZOrder(), 5);
    EXPECT_EQ(caption(left)->getString(), text("cancel"));
    EXPECT_EQ(caption(left)->getColor(), skin()[5]);
    EXPECT_EQ(left->getNormalImage()->getColor(), skin()[14]);
    EXPECT_EQ(caption(right)->getColor(), Color3B::WHITE);
    EXPECT_EQ(right->getNormalImage()->getColor(), skin()[4]);
    Node* message = dialog->getChildByName(MessagePanel::kMessageName);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(static_cast<Label*>(message)->getString(), text("callDisconnect"));
    EXPECT_EQ(message->getAnchorPoint(), Vec2(0.5f, 0.4f));

    click(325, 250);
    EXPECT_EQ(m_owner.tags, std::vector<int>{MessagePanel::kLeftTag});
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MessagePanelTest, ADialogAskedFromInsideAPopupClosesUnansweredWhenThePopupGoes)
{
    // The owner is a row inside the popup: the popup is what the dialog
    // belongs to.
    PopuPanelBase* popup = PopuPanelBase::create(skin()[7], Size(200, 100), false);
    ASSERT_NE(popup, nullptr);
    Node* row = Node::create();
    popup->addChild(row);
    scene->addChild(popup, 10);
    popup->showPanel();
    int answered = 0;
    MessagePanel* dialog = show(MessagePanel::create(skin()[7], Size(300, 200), "callDisconnect", "cancel", "ok", row,
                                                     [&answered](MessagePanel*, int) { ++answered; }));
    // The opener is found by going up from the owner: the row is a child of the popup, so the
    // popup is the answer.
    EXPECT_EQ(dialog->getOpener(), popup);
    // The dialog is removed along with its popup but examined afterwards.
    dialog->retain();

    popup->removeFromParent();
    clearFrame();
    // Forgetting the owner is what keeps a late press from calling back for a row that is gone.
    EXPECT_EQ(dialog->getOwner(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    advance(0.05f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Even pressed, its button reaches no one.
    dialog->getRightButton()->clickCallback(dialog->getRightButton());
    EXPECT_EQ(answered, 0);
    dialog->release();

    // Asked by an owner outside every popup, the dialog is nobody's.
    MessagePanel* free = twoButtons(&m_owner);
    EXPECT_EQ(free->getOpener(), nullptr);
}

TEST_F(MessagePanelTest, ADialogWithoutAnOwnerClosesOnAPressAndCallsNothing)
{
    // A callback is passed although there is no owner, to show that the owner decides whether it
    // is called.
    int called = 0;
    MessagePanel* dialog = show(MessagePanel::createWithText(skin()[7], Size(300, 200), "callDisconnect", "ok",
                                                             nullptr, [&](MessagePanel*, int) { ++called; }));
    // The one button is tag 1 in the confirm look, in the right button's
    // place for the countdown.
    PanelButton* only = dialog->getRightButton();
    EXPECT_EQ(dialog->getLeftButton(), nullptr);
    EXPECT_EQ(only->getTag(), 1);
    EXPECT_EQ(only->getPosition(), Vec2(150, 50));
    clickOn(only);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MessagePanelTest, ItTakesEveryPressAndOnlyItsButtonsCloseIt)
{
    // One button stands well outside the dialog, the other exactly under its right button.
    underneath(Vec2(100, 100));
    underneath(Vec2(475, 250));
    MessagePanel* dialog = twoButtons(&m_owner);
    EXPECT_FALSE(dialog->isAutoClose());
    EXPECT_EQ(dialog->getSwallowMode(), PopuPanelBase::kSwallowAll);

    // Outside it: nothing closes and nothing under it is pressed.
    click(100, 100);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_underneathClicks, 0);
    // Its button over another: only the dialog's answers.
    click(475, 250);
    EXPECT_EQ(m_owner.tags, std::vector<int>{2});
    EXPECT_EQ(m_underneathClicks, 0);
    // Hidden, it takes nothing any more.
    click(100, 100);
    // The same spot gave no click while the dialog was up, so this also proves that the button
    // there worked all along.
    EXPECT_EQ(m_underneathClicks, 1);
}

TEST_F(MessagePanelTest, ShownCentredTheDialogGoesOnceAnswered)
{
    // showCentered() adds the dialog to the running scene and shows it by itself, so show() is not
    // needed.
    MessagePanel* dialog = MessagePanel::showCentered("callDisconnect", Size(380, 220));
    ASSERT_NE(dialog, nullptr);
    dialog->retain();
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(dialog->getPosition(), Vec2(400, 300));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->getBackground()->getColor(), skin()[7]);
    EXPECT_EQ(caption(dialog->getRightButton())->getString(), text("ok"));

    clickOn(dialog->getRightButton());
    EXPECT_FALSE(dialog->isVisible());
    advance(0.1f);
    // Unlike a dialog its creator added, which stays in the scene hidden, this one is removed
    // after the answer.
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

TEST_F(MessagePanelTest, TheBankSigningInOrOutClosesTheDialogsThatAskForIt)
{
    const uint8_t signedIn = 1;
    const uint8_t other = 2;
    struct Case {
        const char* event;
        const uint8_t* data;
        bool closes;
    };
    // A login closes the dialog only when its data byte is 1; no data or another value leaves it
    // open. A logout closes it without any data.
    const Case cases[] = {
        {"onBusinessLoginSuccess", nullptr, false},
        {"onBusinessLoginSuccess", &other, false},
        {"onBusinessLoginSuccess", &signedIn, true},
        {"onBusinessLogout", nullptr, true},
    };
    for (const Case& c : cases) {
        MessagePanel* closing = twoButtons(&m_owner);
        // Never told to close on bank events, so it must come through all of them.
        MessagePanel* staying = twoButtons(&m_owner);
        closing->setCloseOnBankEvent(true);
        // Keeps the dialog alive for the parent check in the cases where the event removes it.
        closing->retain();
        bankEvent(c.event, c.data);
        EXPECT_EQ(closing->isVisible(), !c.closes) << c.event;
        advance(0.05f);
        EXPECT_EQ(closing->getParent() == nullptr, c.closes) << c.event;
        EXPECT_TRUE(staying->isVisible());
        EXPECT_EQ(staying->getParent(), scene);
        closing->release();
    }
    // Hidden dialogs hear the events too.
    MessagePanel* hidden = twoButtons(&m_owner);
    hidden->setCloseOnBankEvent(true);
    // Hiding leaves the dialog in the scene; it is the event that must take it out.
    hidden->hidePanel();
    bankEvent("onBusinessLogout", nullptr);
    advance(0.05f);
    // The dialog was not retained and may be freed by now, so its address is only compared, not
    // followed.
    EXPECT_EQ(std::count(scene->getChildren().begin(), scene->getChildren().end(), hidden), 0);
}

TEST_F(MessagePanelTest, TheOrderConfirmationShowsTheOrderAndItsDetail)
{
    // The order and its detail are ready-made texts, while the two captions come from the language
    // table.
    MessagePanel* dialog = show(MessagePanel::createTradeConfirm(Size(300, 200), "Buy 1 lot of XAUUSD at market",
                                                                 "Margin 1000.00", &m_owner, m_owner.answer()));
    EXPECT_EQ(dialog->getBackground()->getColor(), skin()[7]);
    EXPECT_EQ(caption(dialog->getLeftButton())->getString(), text("noTrade"));
    EXPECT_EQ(caption(dialog->getRightButton())->getString(), text("yesTrade"));
    ASSERT_NE(dialog->getDetailLabel(), nullptr);
    EXPECT_EQ(dialog->getDetailLabel()->getString(), "Margin 1000.00");
    // The middle of the 300 x 200 dialog.
    EXPECT_EQ(dialog->getDetailLabel()->getPosition(), Vec2(150, 100));
    dialog->setDetailText("Margin 1200.00");
    EXPECT_EQ(dialog->getDetailLabel()->getString(), "Margin 1200.00");
    // The other dialogs have no detail to change.
    MessagePanel* plain = twoButtons(&m_owner);
    // Must do nothing, neither fail nor create a label.
    plain->setDetailText("x");
    EXPECT_EQ(plain->getDetailLabel(), nullptr);

    // Both dialogs lie at this spot and report to m_owner. A single 2 in the list shows that just
    // one of them took the press.
    click(475, 250);
    EXPECT_EQ(m_owner.tags, std::vector<int>{2});
}

TEST_F(MessagePanelTest, TheTitledDialogHasItsTitleAtTheTopAndItsButtonsLow)
{
    MessagePanel* dialog = show(MessagePanel::createTitled(skin()[7], Size(300, 200), "rili_show_tip",
                                                           "callDisconnect", "cancel", "ok", &m_owner,
                                                           m_owner.answer()));
    // At height 30 instead of the 50 of the untitled dialog, so the click below goes to y 200 + 30
    // = 230.
    EXPECT_EQ(dialog->getLeftButton()->getPosition(), Vec2(75, 30));
    EXPECT_EQ(dialog->getRightButton()->getPosition(), Vec2(225, 30));
    Label* title = nullptr;
    for (Node* child : dialog->getChildren()) {
        // The title is told from the message and other labels by its text.
        auto* label = dynamic_cast<Label*>(child);
        if (label && label->getString() == text("rili_show_tip"))
            title = label;
    }
    ASSERT_NE(title, nullptr);
    // The title is centred, 30 below the top edge: 200 - 30 = 170.
    EXPECT_EQ(title->getPosition(), Vec2(150, 170));
    EXPECT_EQ(title->getLocalZOrder(), 5);
    ASSERT_NE(dialog->getChildByName(MessagePanel::kMessageName), nullptr);
    click(325, 230);
    EXPECT_EQ(m_owner.tags, std::vector<int>{1});
}

class NoteTest : public MessagePanelTest {
protected:
    std::string pictureFile()
    {
        PngPicture picture;
        picture.width = 40;
        picture.height = 20;
        // Three bytes for each of the 40 x 20 pixels, 2,400 in all, so every pixel is the same
        // grey.
        picture.rows.assign(size_t(40 * 20 * 3), 0x80);
        const Bytes bytes = pngBytes(picture);
        const std::string path = m_folder.path("note.png");
        // Binary mode keeps the bytes unchanged. The stream is a temporary that closes at the end
        // of the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }

    TempFolder m_folder;
};

TEST_F(NoteTest, ANoteWithoutAPictureIsSignedAndItsCloseButtonAnswersOnceOwned)
{
    int answered = 0;
    // This create function takes no owner, so a note starts without one and its callback stays
    // silent until setOwner().
    MessagePanel* note =
        show(MessagePanel::createWithNote(skin()[7], Size(380, 200), "The desk closes early today", "",
                                          "Notice", "", [&](MessagePanel*, int tag) { answered += tag; }));
    // Set inside the loop and checked after it, since a note lacking the signature would otherwise
    // pass without a single check.
    bool signedNote = false;
    for (Node* child : note->getChildren()) {
        auto* label = dynamic_cast<LangLabelTTF*>(child);
        if (label && label->getString() == text("tessalNotes")) {
            signedNote = true;
            EXPECT_EQ(label->getOpacity(), 120);
            EXPECT_EQ(label->getPosition(), Vec2(360, 15));
        }
    }
    EXPECT_TRUE(signedNote);
    PanelButton* close = note->getRightButton();
    EXPECT_EQ(close->getTag(), 1);
    // Centred on nothing inside the note: its position is the top right corner itself.
    EXPECT_EQ(close->getPosition(), Vec2(380, 200));
    EXPECT_EQ(close->getNormalImage()->getColor(), skin()[12]);

    // No owner yet: the press closes it and calls nothing.
    clickOn(close);
    EXPECT_EQ(answered, 0);
    EXPECT_FALSE(note->isVisible());
    // Any live object will do as the owner, so the note is made its own. It is then shown again,
    // since the first press only hid it.
    note->setOwner(note);
    note->showPanel();
    advance(0.2f);
    clickOn(close);
    // The tags are added up, so 1 means a single answer from the button tagged 1.
    EXPECT_EQ(answered, 1);
}

TEST_F(NoteTest, ANotesPictureOpensLargeThroughTheWorldScene)
{
    const std::string picture = pictureFile();
    MessagePanel* note = show(MessagePanel::createWithNote(skin()[7], Size(380, 200), "Gold fixing", picture, "",
                                                           "https://video.example/1", MessagePanel::Callback()));
    NetImgButton* button = nullptr;
    for (Node* child : note->getChildren()) {
        if (auto* found = dynamic_cast<NetImgButton*>(child))
            button = found;
    }
    ASSERT_NE(button, nullptr);
    // Halfway along the width of 380, near the bottom edge.
    EXPECT_EQ(button->getPosition(), Vec2(190, 10));
    EXPECT_EQ(button->getLocalZOrder(), 10);
    clickOn(button);
    // The picture carries the note's link, not its title.
    EXPECT_NE(std::find(neighbours.log.begin(), neighbours.log.end(), "image https://video.example/1 " + picture),
              neighbours.log.end());
}

TEST_F(NoteTest, APictureThatCannotBeMadeIsLoggedAndLeftOut)
{
    // Must exist before the note is made, because the message is logged during its making.
    LogCapture log;
    const std::string missing = m_folder.path("missing.png");
    MessagePanel* note = show(MessagePanel::createWithNote(skin()[7], Size(380, 200), "Gold fixing", missing, "",
                                                           "", MessagePanel::Callback()));
    for (Node* child : note->getChildren())
        EXPECT_EQ(dynamic_cast<NetImgButton*>(child), nullptr);
    // Only the start of the message is compared, up to the space after the path; the note itself
    // is still made and shown.
    EXPECT_NE(log.text().find("NetImg error: " + missing + " "), std::string::npos);
}

}  // namespace
