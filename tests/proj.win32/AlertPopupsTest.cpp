// The price-alert popup and the alert list as the program makes them: the
// popup layer's openers, the fields and checks of the popup, the set
// requests as sent, the server's replies reaching the popup and the rows,
// and the list's rows, action bar and deletions.

#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/WarnInfo.h"
#include "Classes/NetModule/Opcodes.h"
#include "Classes/NetModule/WarnMessages.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/Favorite/AddEarlyWarnPanel.h"
#include "Classes/UIModule/Favorite/EarlyWarScrollView.h"
#include "Classes/UIModule/Favorite/EarlyWarningPanel.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/AddStockPanel.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/PopupNotices.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "engine/core/IMEDispatcher.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "netcore/MsgPacket.h"
#include "proj.win32/ProgramPopups.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The second symbol, for cases where two symbols must be told apart. Its prices show three
// decimals where gold shows two, so 20 reads as 20.000.
constexpr const char* kSilver = "XAGUSD.GOODS";
// Signed in by SetUp, stamped on the alerts made here and expected back in each deletion request
// that lastDeletion reads.
constexpr uint32_t kUser = 1000;
// The negated value marks a side of an alert that has no price: alertOf gives it to the lower side
// by default, and lower-only alerts pass it for the upper one.
constexpr int64_t kUnset = WarnInfo::kPriceUnset;

using Field = AddEarlyWarnPanel::Field;

// Turns bytes into two hex digits and a space each, so that a mismatch between two binary messages
// can be read in the test output.
std::string hex(const std::string& bytes)
{
    std::string text;
    // Two digits, the space and the closing zero fill the four characters exactly.
    char part[4];
    // The bytes are taken as unsigned: a negative char would widen to a negative int, and %02x
    // would print eight digits, which the buffer would cut short.
    for (unsigned char byte : bytes) {
        std::snprintf(part, sizeof part, "%02x ", byte);
        text += part;
    }
    return text;
}

// Makes an alert of the test user with prices in millionths, so 2400000000 is 2400.00. With the
// fourth argument left out it is an upper-side alert only.
WarnInfo alertOf(const std::string& code, uint32_t warnId, int64_t more, int64_t less = -kUnset)
{
    WarnInfo alert;
    alert.code = code;
    alert.warnId = warnId;
    alert.userId = kUser;
    alert.more = more;
    alert.less = less;
    // Called once both raw prices are in place, because they were written to the fields directly.
    alert.updatePrices();
    return alert;
}

// Joins the two ends of an alert's life without a network. What the program sends is caught as raw
// bytes in `sent`, and the server's answers are built by reply() and handed to WarnMessages, which
// passes them on to the popup, the store and the list. Most of the objects used are singletons
// that outlive a test, so SetUp puts them in a known state and TearDown unhooks whatever would
// point back here.
class AlertPopupsTest : public ChartTest {
protected:
    // Sets the signed-in user, an empty alert store and known prices before a test opens anything,
    // since the popup takes its first field values from the price.
    void SetUp() override
    {
        ChartTest::SetUp();
        ProgramPopups::install();
        layer = PopupLayer::getInstance();
        scene->addChild(layer);
        UserData::getInstance()->setLoginType(0);
        UserData::getInstance()->setUserId(kUser);
        store()->clearWarnings();
        // Stands in for the connection: each message is copied whole, command bytes included, and
        // reported as sent. The length is passed because the bytes may hold zeros.
        WarnMessages::getInstance()->setSender([this](const MsgPacket& message) {
            sent.emplace_back(reinterpret_cast<const char*>(message.data()), message.length());
            return true;
        });
        WarnMessages::getInstance()->setViews(ChartWindowManager::getInstance());
        PopupNotices::install();
        // Round prices keep the expected numbers easy to check: 0.20% of 2000 is 4, and of 25 it
        // is 0.05.
        setPrice(kGold, 2000.0f);
        setPrice(kSilver, 25.0f);
    }

    // Undoes SetUp before the base class takes its own things down.
    void TearDown() override
    {
        // The sender holds this fixture's address, so it must not stay in the singleton after the
        // fixture is gone.
        WarnMessages::getInstance()->setSender(nullptr);
        WarnMessages::getInstance()->setViews(nullptr);
        NetNeighbours::setNotices(nullptr);
        FavoritesData::getInstance()->setNotices(nullptr);
        SettingData::getInstance()->setNotices(nullptr);
        // A field left open by a failed test would otherwise still be taking the keyboard input of
        // the next one.
        CCCursorTextField::closeAllIME();
        store()->clearWarnings();
        ShellNeighbours::setPopups(nullptr);
        ChartTest::TearDown();
    }

    static FavoritesData* store() { return FavoritesData::getInstance(); }

    // Writes the price into the symbol's shared record and zeroes the change. The code must be one
    // that symbol() finds, as the result is used unchecked. An open popup is not told, so tests
    // call this before opening one; forwardToCurrentPanel is the way to send a live price.
    static void setPrice(const char* code, float price)
    {
        QuoteRecord& quote = symbol(code)->quote;
        quote.last = price;
        quote.change = 0;
        quote.changePercent = 0;
    }

    // Opens the popup through the layer, as the program does. A failure is only recorded here and
    // null is returned, so callers assert on the result before using it.
    AddEarlyWarnPanel* openPopup(const std::string& code = kGold)
    {
        auto* popup = dynamic_cast<AddEarlyWarnPanel*>(layer->showAddEarlyWarnPanel(code));
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    EarlyWarningPanel* list() { return dynamic_cast<EarlyWarningPanel*>(layer->getEarlyWarningPanel()); }

    static std::string textOf(AddEarlyWarnPanel* popup, Field field) { return popup->getField(field)->getText(); }
    // The four fields in the order the expected lists use: upper price, lower price, upper
    // percent, lower percent.
    static std::vector<std::string> texts(AddEarlyWarnPanel* popup)
    {
        return {textOf(popup, Field::kUpperPrice), textOf(popup, Field::kLowerPrice),
                textOf(popup, Field::kUpperPercent), textOf(popup, Field::kLowerPercent)};
    }

    // Typed into the field, one character at a time.
    static void typeInto(AddEarlyWarnPanel* popup, Field field, const std::string& text)
    {
        CCCursorTextField* input = popup->getField(field);
        input->setText("");
        // The characters go to the shared dispatcher and not to the field, so the field has to be
        // open for input before the first one and closed after the last.
        input->openIME();
        for (char c : text)
            engine::IMEDispatcher::sharedDispatcher()->dispatchInsertText(&c, 1);
        input->closeIME();
    }

    // Clicks the plus or minus button of the box around a field.
    static void step(AddEarlyWarnPanel* popup, Field field, bool up)
    {
        // The field sits two levels below its number box. If that nesting changes the cast gives
        // null, and the assertion leaves only this helper, not the test that called it.
        auto* box = dynamic_cast<MyNumberInputBox*>(popup->getField(field)->getParent()->getParent());
        ASSERT_NE(box, nullptr);
        (up ? box->getAddButton() : box->getSubtractButton())->performClick();
    }

    // Clicks the price ring of the side; the percent ring of the same side would choose it just as
    // well.
    static void chooseSide(AddEarlyWarnPanel* popup, bool upper)
    {
        popup->getRing(upper ? Field::kUpperPrice : Field::kLowerPrice)->performClick();
    }

    // A message of the alert service as it reaches the program.
    static void reply(uint16_t subType, const std::function<void(MsgPacket&)>& write)
    {
        // Written as a full message first, so that the command and the body are laid out by the
        // same class that the program uses.
        MsgPacket out;
        out.resetCmd16(CMD_WARN);
        out.writeUInt16(subType);
        write(out);
        MsgPacket in;
        in.setBounded(false);
        // HandleWarn starts reading at the sub type, so the two command bytes in front are left
        // out.
        in.loadBytes(out.data() + 2, out.length() - 2);
        WarnMessages::getInstance()->HandleWarn(in);
    }
    // Answers a set request: the result comes first, then the alert's record. In these tests 1
    // stands for accepted and 3 for refused.
    static void setReply(uint16_t result, const WarnInfo& alert)
    {
        reply(WarnMessages::kSetResult, [&](MsgPacket& m) {
            m.writeUInt16(result);
            alert.writeTo(m);
        });
    }
    // Reports deleted alerts: a 16-bit count, then that many 32-bit ids.
    static void deletedReply(const std::vector<uint32_t>& ids)
    {
        reply(WarnMessages::kDeleted, [&](MsgPacket& m) {
            m.writeUInt16(uint16_t(ids.size()));
            for (uint32_t id : ids)
                m.writeUInt32(id);
        });
    }

    // The key of the newest notice. The placeholder makes a missing notice fail as a plain
    // mismatch, where back() on an empty list would be undefined.
    static std::string lastNotice()
    {
        const std::vector<std::string> keys = notices();
        return keys.empty() ? std::string("<none>") : keys.back();
    }

    // The record of the last set request.
    WarnInfo lastSet()
    {
        WarnInfo alert;
        // An EXPECT with an early return, because a fatal assertion can't be used in a function
        // that returns a value. Callers then get a default alert.
        EXPECT_FALSE(sent.empty());
        if (sent.empty())
            return alert;
        MsgPacket in;
        in.setBounded(false);
        // Skips the two command bytes, as reply() does for incoming messages; the operation code
        // is next.
        in.loadBytes(reinterpret_cast<const uint8_t*>(sent.back().data()) + 2, sent.back().size() - 2);
        uint16_t operation = 0;
        in.readUInt16(operation);
        // Guards against reading some other request, such as a deletion, as if it were an alert
        // record.
        EXPECT_EQ(operation, WarnMessages::kSetAlert);
        alert.readFrom(in);
        return alert;
    }

    // The ids of the last deletion request.
    std::vector<uint32_t> lastDeletion()
    {
        std::vector<uint32_t> ids;
        EXPECT_FALSE(sent.empty());
        if (sent.empty())
            return ids;
        // The body is read in the order it was written: operation, user, count, then the ids.
        MsgPacket in;
        in.setBounded(false);
        in.loadBytes(reinterpret_cast<const uint8_t*>(sent.back().data()) + 2, sent.back().size() - 2);
        uint16_t operation = 0;
        uint32_t user = 0;
        uint16_t count = 0;
        in.readUInt16(operation).readUInt32(user).readUInt16(count);
        EXPECT_EQ(operation, WarnMessages::kDeleteAlerts);
        EXPECT_EQ(user, kUser);
        // The list takes its size from the count in the message, so a wrong count shows up as a
        // list of the wrong length.
        ids.resize(count);
        for (uint32_t& id : ids)
            in.readUInt32(id);
        return ids;
    }

    // Whether the popup is still in the layer after the frames that follow.
    bool stillOpen(AddEarlyWarnPanel* popup)
    {
        // Lets a frame pass first, as a closed popup may leave the layer only then.
        advance(0.02f);
        // Only compares addresses and never looks into the popup, which may already be destroyed.
        for (engine::Node* child : layer->getChildren())
            if (child == popup)
                return true;
        return false;
    }

    static std::vector<ScrollViewItem*> rows(EarlyWarningPanel* panel) { return panel->getList()->getItems(); }
    // Each row's text tells its state: "openMenu" while its action bar is out, "closeMenu"
    // otherwise.
    static std::vector<std::string> rowStates(EarlyWarningPanel* panel)
    {
        std::vector<std::string> states;
        for (ScrollViewItem* row : rows(panel))
            states.push_back(row->getText());
        return states;
    }

    // The open confirmation dialog, answered with the button.
    void answerDialog(int tag)
    {
        // The dialog is looked up among the running scene's own children, not inside the popup
        // layer.
        MessagePanel* dialog = childOf<MessagePanel>(engine::Director::getInstance()->getRunningScene());
        ASSERT_NE(dialog, nullptr);
        (tag == MessagePanel::kRightTag ? dialog->getRightButton() : dialog->getLeftButton())->performClick();
        // Gives the dialog a frame to go, so that a second dialog in the same test is not confused
        // with it.
        advance(0.02f);
    }

    // Finds the first visible child of the type, looking one level deep only. Hidden ones are
    // passed over, so a panel that is kept but not shown does not count.
    template <class T>
    static T* childOf(engine::Node* parent)
    {
        for (engine::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child); found != nullptr && found->isVisible())
                return found;
        return nullptr;
    }

    // A button of the list's own, by its tag.
    static PanelButton* tagged(int tag)
    {
        // The colours and the size play no part; the button exists to carry its tag into
        // menuCallback, which picks the action by it.
        PanelButton* button =
            PanelButton::createColorFrame(engine::Color3B::WHITE, engine::Color3B::WHITE, engine::Size(10, 10));
        button->setTag(tag);
        return button;
    }

    // A bar button of the open row.
    static PanelButton* barButton(ScrollViewItem* row, const char* name)
    {
        // Gives null when the row has no bar or the bar has no button of that name. The bar
        // belongs to the open row, so tests ask a row that is open.
        engine::Node* bar = row->getChildByName("btnBg");
        return bar != nullptr ? dynamic_cast<PanelButton*>(bar->getChildByName(name)) : nullptr;
    }

    // The shared layer, set and added to the scene by SetUp.
    PopupLayer* layer = nullptr;
    // Whole messages, oldest first. It starts empty in each test, since the test framework makes a
    // new fixture object for every one.
    std::vector<std::string> sent;
};

// ---- the popup

TEST_F(AlertPopupsTest, TheFieldsStartAroundThePriceAndFollowEachOther)
{
    // At 2000 the default distance of 0.20% is 4, which gives 2004.00 above and 1996.00 below.
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(texts(popup), (std::vector<std::string>{"2004.00", "1996.00", "0.20", "0.20"}));
    EXPECT_TRUE(popup->getRing(Field::kUpperPrice)->isSelected());
    EXPECT_TRUE(popup->getRing(Field::kUpperPercent)->isSelected());
    EXPECT_FALSE(popup->getRing(Field::kLowerPrice)->isSelected());
    EXPECT_EQ(popup->getTitleLabel()->getString(), LanguageDataBase::getText("addEarlyWarning"));

    // A typed percentage is held at 100, and the price follows the held value: 2000 plus 100% is
    // 4000, and 2000 less 100% is 0.
    typeInto(popup, Field::kUpperPercent, "150");
    EXPECT_EQ(textOf(popup, Field::kUpperPercent), "100");
    EXPECT_EQ(textOf(popup, Field::kUpperPrice), "4000.00");
    typeInto(popup, Field::kLowerPercent, "150");
    EXPECT_EQ(textOf(popup, Field::kLowerPercent), "100");
    EXPECT_EQ(textOf(popup, Field::kLowerPrice), "0.00");
    // The other way round, 10 above 2000 is 0.50%. The same price in the lower field lies on the
    // wrong side and shows as -0.50; typing does not refuse it, the check comes with the confirm
    // button.
    typeInto(popup, Field::kUpperPrice, "2010");
    EXPECT_EQ(textOf(popup, Field::kUpperPercent), "0.50");
    typeInto(popup, Field::kLowerPrice, "2010");
    EXPECT_EQ(textOf(popup, Field::kLowerPercent), "-0.50");
}

// A step that would go under the floor leaves the field as it was, and the field's partner on the
// same side still matches it.
TEST_F(AlertPopupsTest, TheSteppersKeepTheirFloors)
{
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The percentage steps by 0.01, so one step down from 0.01 would reach zero and is not taken.
    // The lower price then reads 2000 less 0.01%, which is 1999.80.
    popup->getField(Field::kLowerPercent)->setText("0.01");
    step(popup, Field::kLowerPercent, false);
    EXPECT_EQ(textOf(popup, Field::kLowerPercent), "0.01");
    EXPECT_EQ(textOf(popup, Field::kLowerPrice), "1999.80");
    step(popup, Field::kLowerPercent, true);
    EXPECT_EQ(textOf(popup, Field::kLowerPercent), "0.02");

    // The price steps by 0.10: 0.25 goes to 0.15, the next step would give 0.05 and is not taken,
    // and a step up returns to 0.25.
    popup->getField(Field::kUpperPrice)->setText("0.25");
    step(popup, Field::kUpperPrice, false);
    EXPECT_EQ(textOf(popup, Field::kUpperPrice), "0.15");
    step(popup, Field::kUpperPrice, false);
    EXPECT_EQ(textOf(popup, Field::kUpperPrice), "0.15");
    step(popup, Field::kUpperPrice, true);
    EXPECT_EQ(textOf(popup, Field::kUpperPrice), "0.25");
    // An empty field takes its side's default, whichever button.
    popup->getField(Field::kLowerPrice)->setText("");
    step(popup, Field::kLowerPrice, true);
    EXPECT_EQ(textOf(popup, Field::kLowerPrice), "1996.00");
    EXPECT_EQ(textOf(popup, Field::kLowerPercent), "0.20");
}

// The clicked ring's side is the chosen one, also when it was chosen
// already, and the filled ring shows it on both of the side's rows.
TEST_F(AlertPopupsTest, ARingChoosesItsSideAndShowsIt)
{
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    engine::SpriteFrame* filled = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ring_sel.png");
    engine::SpriteFrame* empty = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ring_nor.png");
    ASSERT_NE(filled, nullptr);
    ASSERT_NE(empty, nullptr);
    // Some clicks repeat the side chosen just before, since a plain toggle would pass without
    // them.
    const struct {
        Field clicked;
        bool upper;
    } clicks[] = {{Field::kUpperPrice, true},   {Field::kLowerPrice, false}, {Field::kLowerPrice, false},
                  {Field::kUpperPercent, true}, {Field::kUpperPercent, true}, {Field::kLowerPercent, false}};
    for (const auto& click : clicks) {
        popup->getRing(click.clicked)->performClick();
        for (Field ring : {Field::kUpperPrice, Field::kUpperPercent, Field::kLowerPrice, Field::kLowerPercent}) {
            const bool upperRing = ring == Field::kUpperPrice || ring == Field::kUpperPercent;
            const bool chosen = upperRing == click.upper;
            // Names the failing pair in one number: the clicked ring in the tens, the examined
            // ring in the units.
            SCOPED_TRACE(int(click.clicked) * 10 + int(ring));
            EXPECT_EQ(popup->getRing(ring)->isSelected(), chosen);
            auto* image = dynamic_cast<engine::Sprite*>(popup->getRing(ring)->getNormalImage());
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->getSpriteFrame(), chosen ? filled : empty);
        }
    }
}

// With the price at 2000, an upper price must be strictly above it and a lower one strictly below;
// being equal is refused too. Only the chosen side is checked, so the other may be empty or out of
// place, as the last two cases show.
TEST_F(AlertPopupsTest, TheConfirmChecksStopBeforeAnythingIsSent)
{
    struct Case {
        bool upper;
        const char* upperText;
        const char* lowerText;
        const char* tip;  // null: sent
    };
    const Case cases[] = {
        {true, "1999.50", "1996.00", "enterEarlyWarn1"},
        {true, "2000", "1996.00", "enterEarlyWarn1"},
        {true, "", "1996.00", "enterEarlyWarn"},
        {false, "2004.00", "2000", "enterEarlyWarn2"},
        {false, "2004.00", "", "enterEarlyWarn"},
        {true, "2004.00", "", nullptr},
        {false, "1999.50", "1999.99", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.upperText) + " / " + c.lowerText);
        AddEarlyWarnPanel* popup = openPopup();
        ASSERT_NE(popup, nullptr);
        chooseSide(popup, c.upper);
        popup->getField(Field::kUpperPrice)->setText(c.upperText);
        popup->getField(Field::kLowerPrice)->setText(c.lowerText);
        // Counted afresh for each case, because both lists keep growing through the loop.
        const size_t before = sent.size();
        const size_t tips = notices().size();
        popup->getConfirmButton()->performClick();
        if (c.tip != nullptr) {
            EXPECT_EQ(sent.size(), before);
            // Fatal, so that lastNotice is not read when it would still give the tip of an earlier
            // case.
            ASSERT_EQ(notices().size(), tips + 1);
            EXPECT_EQ(lastNotice(), c.tip);
        } else {
            EXPECT_EQ(sent.size(), before + 1);
            EXPECT_EQ(notices().size(), tips);
        }
        // A sent request leaves the popup waiting for its answer, so it is put away by hand and
        // the next case starts with a new one.
        popup->hidePanel();
        advance(0.02f);
    }
}

// Compares the whole message byte for byte, so a change in field order, width or scaling shows
// here.
TEST_F(AlertPopupsTest, ANewUpperAlertGoesOutWithItsTypedPrice)
{
    setPrice(kGold, 2350.0f);
    // The new alert is to get id 10, one above the highest id stored. That id, 9, belongs to
    // silver, so numbering by gold's alerts alone would give 4 and fail.
    store()->addWarning(alertOf(kGold, 3, 2400000000));
    store()->addWarning(alertOf(kSilver, 9, 30000000));
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    popup->getField(Field::kUpperPrice)->setText("2351.37");
    int confirmed = 0;
    popup->setConfirmCallback([&] { ++confirmed; });
    popup->getConfirmButton()->performClick();
    ASSERT_EQ(sent.size(), 1u);
    // The two pieces carry explicit lengths because they contain zero bytes, at which a string
    // made from a bare literal would end.
    EXPECT_EQ(hex(sent[0]), hex(std::string("\x21\x27\x02\x00\x00\xe8\x03\x00\x00\x0a\x00\x00\x00\x0c\x00", 15) +
                                 kGold +
                                 std::string("\x00\x00\x00\x00\x10\x0f\x27\x8c\x00\x00\x00\x00"
                                             "\x01\x00\x3f\x90\x0d\x79\xdc\xff",
                                             20)));
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(popup->isNewAlert());
    // Nothing is stored before the answer.
    EXPECT_EQ(store()->findWarning(10), nullptr);
}

// The popup stays open from the click until the reply: a refusal keeps it for another try and
// stores nothing, an acceptance stores the alert and closes it.
TEST_F(AlertPopupsTest, TheServersAnswerClosesThePopupOrKeepsItWithTheFailure)
{
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    popup->getField(Field::kUpperPrice)->setText("2004.5");
    popup->getConfirmButton()->performClick();
    const WarnInfo asSent = lastSet();
    // 2004.5 in millionths.
    EXPECT_EQ(asSent.more, 2004500000);

    // The refused request is answered with its own record, so the popup can tell that the reply is
    // meant for it.
    setReply(3, asSent);
    EXPECT_EQ(lastNotice(), "earlyWarningOper1");
    EXPECT_TRUE(stillOpen(popup));
    EXPECT_EQ(store()->findWarning(asSent.warnId), nullptr);
    EXPECT_TRUE(rows(list()).empty());

    setReply(1, asSent);
    std::string condition = LanguageDataBase::getText("earlyText11");
    // The language text must contain "%s"; without it find gives npos and replace throws. The
    // price goes in with the symbol's two decimals, so 2004.5 reads 2004.50.
    condition.replace(condition.find("%s"), 2, "2004.50");
    EXPECT_EQ(lastNotice(), symbol(kGold)->shownName() + "(XAUUSD.GOODS) " + condition);
    EXPECT_FALSE(stillOpen(popup));
    ASSERT_NE(store()->findWarning(asSent.warnId), nullptr);
}

TEST_F(AlertPopupsTest, ModifyingWorksOnACopyUntilTheServerAnswers)
{
    // An upper alert at 1990 while the price is 2000, so its old price could no longer pass the
    // confirm check.
    store()->addWarning(alertOf(kGold, 4, 1990000000));
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->showModify(*store()->findWarning(4)));
    EXPECT_EQ(popup->getTitleLabel()->getString(), LanguageDataBase::getText("modifyEarlyWarning"));
    // Below the price the upper side starts again from its default.
    EXPECT_EQ(textOf(popup, Field::kUpperPrice), "2004.00");
    EXPECT_EQ(textOf(popup, Field::kUpperPercent), "0.20");
    // The symbol button takes no touches while modifying: an existing alert keeps its symbol.
    EXPECT_EQ(popup->getSymbolButton()->getTouchState(), EventBaseNode::kStateNotWanted);

    popup->getField(Field::kUpperPrice)->setText("2010");
    popup->getConfirmButton()->performClick();
    const WarnInfo asSent = lastSet();
    // The id stays 4, which makes the reply replace the stored alert and not add a second one.
    EXPECT_EQ(asSent.warnId, 4u);
    EXPECT_EQ(asSent.more, 2010000000);
    EXPECT_FALSE(popup->isNewAlert());
    // The store still holds 1990: only an accepted reply may change it, so a refusal needs nothing
    // undone.
    EXPECT_EQ(store()->findWarning(4)->more, 1990000000);

    setReply(3, asSent);
    // A refused change has a notice of its own, different from the one for a refused new alert.
    EXPECT_EQ(lastNotice(), "earlyWarningOper3");
    EXPECT_EQ(store()->findWarning(4)->more, 1990000000);
    EXPECT_TRUE(stillOpen(popup));
    setReply(1, asSent);
    EXPECT_EQ(store()->findWarning(4)->more, 2010000000);
}

// When neither price differs from the fired alert's there is nothing to ask of the server, so
// confirming sends no request and the popup goes without waiting for a reply.
TEST_F(AlertPopupsTest, AFiredAlertUnchangedOnlyClosesThePopup)
{
    WarnInfo fired = alertOf(kGold, 4, 2004000000, 1996000000);
    fired.state = 1;
    store()->addWarning(fired);
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    popup->showModify(fired);
    popup->getField(Field::kUpperPrice)->setText("2004.00");
    popup->getField(Field::kLowerPrice)->setText("1996.00");
    popup->getConfirmButton()->performClick();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(stillOpen(popup));
}

TEST_F(AlertPopupsTest, TheLivePriceShowsInThePopupWithoutTouchingTheFields)
{
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The quote goes through the layer, which passes it to whichever popup is current. The
    // symbol's stored record is left alone.
    QuoteRecord quote;
    quote.last = 2012.5f;
    quote.change = 12.5f;
    quote.changePercent = 0.625f;
    layer->forwardToCurrentPanel(kGold, quote);
    EXPECT_EQ(popup->getPriceLabel()->getString(), "2012.50");
    EXPECT_EQ(popup->getChangeLabel()->getString(), "+12.50");
    // 0.625 is exact in a float, so this is a true tie between 0.62 and 0.63, and the even digit
    // is shown.
    EXPECT_EQ(popup->getPercentLabel()->getString(), "+0.62%");
    // The defaults belong to the price at opening. Recalculated from 2012.50 the field would
    // change under the user's hands.
    EXPECT_EQ(textOf(popup, Field::kUpperPrice), "2004.00");
    quote.change = 0;
    quote.changePercent = 0;
    // A quote for another symbol must be ignored: had it been taken, its zero change would show as
    // "--", as gold's own does next.
    layer->forwardToCurrentPanel(kSilver, quote);
    EXPECT_EQ(popup->getChangeLabel()->getString(), "+12.50");
    layer->forwardToCurrentPanel(kGold, quote);
    EXPECT_EQ(popup->getChangeLabel()->getString(), "--");
    // A price of five decimals: the change in them, the percentage in two.
    StockInfo* gold = StockData::getInstance()->getStockInfo(kGold);
    ASSERT_NE(gold, nullptr);
    // The symbol record is shared by the whole test program, so its decimals are put back at the
    // end.
    const uint8_t decimals = gold->decimals;
    gold->decimals = 5;
    quote.change = 0.01341f;
    quote.changePercent = 1.23622f;
    layer->forwardToCurrentPanel(kGold, quote);
    EXPECT_EQ(popup->getChangeLabel()->getString(), "+0.01341");
    EXPECT_EQ(popup->getPercentLabel()->getString(), "+1.24%");
    gold->decimals = decimals;

    // The popup adds its own symbol to those wanted for quotes. Asking twice shows that a code
    // already in the list is not added again and that the earlier entries stay.
    std::vector<std::string> codes{kSilver};
    layer->getActiveOrders(codes);
    layer->getActiveOrders(codes);
    EXPECT_EQ(codes, (std::vector<std::string>{kSilver, kGold}));
}

TEST_F(AlertPopupsTest, TheSymbolChooserSwitchesThePopupsSymbol)
{
    AddEarlyWarnPanel* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    popup->getSymbolButton()->performClick();
    AddStockPanel* chooser = layer->getAddStockPanel();
    ASSERT_TRUE(chooser->hasPickCallback());
    // Calls the popup directly with the chosen symbol, in place of a pick in the chooser.
    popup->addCallback(symbol(kSilver));
    EXPECT_EQ(popup->getStockCode(), kSilver);
    // All four fields start again from the new symbol: 0.20% of 25 is 0.05, shown with silver's
    // three decimals.
    EXPECT_EQ(texts(popup), (std::vector<std::string>{"25.050", "24.950", "0.20", "0.20"}));
    popup->getConfirmButton()->performClick();
    EXPECT_EQ(lastSet().code, kSilver);
    // An unknown symbol opens no popup and gives null.
    EXPECT_EQ(layer->showAddEarlyWarnPanel("NOPE.GOODS"), nullptr);
}

// ---- the list

TEST_F(AlertPopupsTest, TheFirstShowOpensTheLastRowAndPressesMoveTheBar)
{
    store()->addWarning(alertOf(kGold, 1, 2100000000));
    store()->addWarning(alertOf(kSilver, 2, -kUnset, 20000000));
    store()->addWarning(alertOf(kGold, 3, 2200000000));
    // A symbol the store does not know gets no row.
    store()->addWarning(alertOf("NOPE.GOODS", 4, 2200000000));
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    const int rowHeight = int(EarlyWarningPanel::kRowHeight);
    const int barHeight = int(EarlyWarningPanel::kBarHeight);
    ASSERT_EQ(rows(panel).size(), 3u);
    EXPECT_EQ(rowStates(panel), (std::vector<std::string>{"closeMenu", "closeMenu", "openMenu"}));
    // The open row is also the selected one, and it is the last that got a row, not the last in
    // the store.
    EXPECT_EQ(panel->getSelectedRow(), rows(panel)[2]);
    EXPECT_EQ(int(rows(panel)[2]->getContentSize().height), rowHeight + barHeight);
    EXPECT_NE(barButton(rows(panel)[2], "deleteBtn"), nullptr);
    // The top of the list shows.
    EarlyWarScrollView* view = panel->getList();
    EXPECT_EQ(view->getContentOffset().y, view->getViewSize().height - view->getContainer()->getContentSize().height);
    auto* trigger = dynamic_cast<engine::Label*>(rows(panel)[1]->getChildByName("triggerLab"));
    ASSERT_NE(trigger, nullptr);
    // The lower side has its own wording, and an alert without an upper price shows only that.
    EXPECT_EQ(trigger->getString(), LanguageDataBase::getText("warnningTime10") + " 20.000");

    // Pressing the open row takes its bar away and shrinks it, but it stays selected.
    rows(panel)[2]->performClick();
    EXPECT_EQ(rowStates(panel), (std::vector<std::string>{"closeMenu", "closeMenu", "closeMenu"}));
    EXPECT_EQ(int(rows(panel)[2]->getContentSize().height), rowHeight);
    EXPECT_EQ(panel->getSelectedRow(), rows(panel)[2]);

    // Opening a row closes the one that was open, so no more than one bar is out at a time.
    rows(panel)[0]->performClick();
    EXPECT_EQ(rowStates(panel), (std::vector<std::string>{"openMenu", "closeMenu", "closeMenu"}));
    rows(panel)[1]->performClick();
    EXPECT_EQ(rowStates(panel), (std::vector<std::string>{"closeMenu", "openMenu", "closeMenu"}));
    EXPECT_EQ(int(rows(panel)[0]->getContentSize().height), rowHeight);
    EXPECT_EQ(int(rows(panel)[1]->getContentSize().height), rowHeight + barHeight);
    // The rows stack from the top with no gap.
    EXPECT_EQ(view->getContainer()->getContentSize().height, float(3 * rowHeight + barHeight));
}

// The limit counts stored alerts: with 100 the add button only gives a notice, and with 99 it
// opens the symbol chooser.
TEST_F(AlertPopupsTest, AddingIsRefusedAtAHundredAlerts)
{
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    for (uint32_t id = 1; id <= 100; ++id)
        store()->addWarning(alertOf(kGold, id, 2100000000));
    panel->showPanel();
    PanelButton* add = tagged(EarlyWarningPanel::kAddTag);
    panel->menuCallback(add);
    EXPECT_EQ(lastNotice(), "overwarning");
    // The pick callback is set when the chooser is opened for an alert, so its absence shows that
    // the refusal came first.
    EXPECT_FALSE(layer->getAddStockPanel()->hasPickCallback());

    store()->removeWarning(store()->findWarning(100));
    panel->menuCallback(add);
    EXPECT_TRUE(layer->getAddStockPanel()->hasPickCallback());
}

// An accepted reply is matched by its alert id: an unknown id adds a row at the end, a known one
// refreshes its row in place.
TEST_F(AlertPopupsTest, SetRepliesAddAndRefreshRows)
{
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    ASSERT_TRUE(rows(panel).empty());
    // The first row opens; a further one comes closed.
    setReply(1, alertOf(kGold, 5, 2100000000));
    EXPECT_EQ(rowStates(panel), std::vector<std::string>{"openMenu"});
    setReply(1, alertOf(kSilver, 6, 30000000));
    EXPECT_EQ(rowStates(panel), (std::vector<std::string>{"openMenu", "closeMenu"}));
    // A refused alert gets no row.
    setReply(3, alertOf(kSilver, 7, 30000000));
    EXPECT_EQ(rows(panel).size(), 2u);
    // A fired alert shows red once its row is refreshed.
    WarnInfo fired = alertOf(kGold, 5, 2200000000);
    fired.state = 1;
    // Id 5 again, so the first row changes from 2100 to 2200 and no third row appears.
    setReply(1, fired);
    auto* trigger = dynamic_cast<engine::Label*>(rows(panel)[0]->getChildByName("triggerLab"));
    EXPECT_EQ(trigger->getString(), LanguageDataBase::getText("warnningTime9") + " 2200.00");
    auto* pointer = dynamic_cast<engine::Sprite*>(rows(panel)[0]->getChildByName("pointer"));
    EXPECT_EQ(pointer->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("pointer_red2.png"));
}

// Confirming a deletion only sends the request; the row and the stored alert stay until the server
// names the id as deleted.
TEST_F(AlertPopupsTest, ARowGoesWithTheServersDeletedIds)
{
    store()->addWarning(alertOf(kGold, 1, 2100000000));
    store()->addWarning(alertOf(kSilver, 2, 30000000));
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    ASSERT_EQ(rows(panel).size(), 2u);
    // The last row is the one the first show opens, so its bar is there without a press.
    PanelButton* remove = barButton(rows(panel)[1], "deleteBtn");
    ASSERT_NE(remove, nullptr);
    remove->performClick();
    answerDialog(MessagePanel::kRightTag);
    EXPECT_EQ(lastDeletion(), std::vector<uint32_t>{2});
    EXPECT_EQ(rows(panel).size(), 2u);

    deletedReply({2});
    ASSERT_EQ(rows(panel).size(), 1u);
    EXPECT_EQ(EarlyWarScrollView::warnIdOf(rows(panel)[0]), 1u);
    EXPECT_EQ(store()->findWarning(2), nullptr);
    // The deleted row was the selected one, so the selection must be dropped; kept, it would point
    // to a row that is gone.
    EXPECT_EQ(panel->getSelectedRow(), nullptr);
    EXPECT_EQ(lastNotice(), "WarningDeleted");

    // Without a selected row the actions ask for one.
    panel->menuCallback(tagged(EarlyWarScrollView::kModifyTag));
    EXPECT_EQ(lastNotice(), "earlySelectOne");
}

// With a single row showing, deleting it must not turn into deleting everything: the store holds a
// second alert that the list does not show.
TEST_F(AlertPopupsTest, TheLastRowDeletesOnlyItsOwnAlert)
{
    store()->addWarning(alertOf(kGold, 1, 2100000000));
    // Known to the store, but without a row.
    store()->addWarning(alertOf("NOPE.GOODS", 2, 2100000000));
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    ASSERT_EQ(rows(panel).size(), 1u);
    barButton(rows(panel)[0], "deleteBtn")->performClick();
    // The left button declines, and no request goes out.
    answerDialog(MessagePanel::kLeftTag);
    EXPECT_TRUE(sent.empty());
    // The same row can ask again after being declined, so the refusal has left its bar in place.
    barButton(rows(panel)[0], "deleteBtn")->performClick();
    answerDialog(MessagePanel::kRightTag);
    EXPECT_EQ(lastDeletion(), std::vector<uint32_t>{1});
    deletedReply({1});
    EXPECT_TRUE(rows(panel).empty());
    EXPECT_NE(store()->findWarning(2), nullptr);
}

// One request carries the ids of both alerts in stored order, and the rows stay until the reply
// names them.
TEST_F(AlertPopupsTest, DeleteAllWaitsForTheReply)
{
    store()->addWarning(alertOf(kGold, 1, 2100000000));
    store()->addWarning(alertOf(kSilver, 2, 30000000));
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    panel->menuCallback(tagged(EarlyWarningPanel::kDeleteAllTag));
    answerDialog(MessagePanel::kRightTag);
    EXPECT_EQ(lastDeletion(), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(rows(panel).size(), 2u);
    deletedReply({1, 2});
    EXPECT_TRUE(rows(panel).empty());
    EXPECT_TRUE(store()->getWarnings().empty());
}

TEST_F(AlertPopupsTest, ModifyFromTheListOpensThePopupOnACopy)
{
    store()->addWarning(alertOf(kGold, 1, 2100000000));
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    // The list's own button leads to the same popup that the add path uses, now holding the row's
    // alert.
    barButton(rows(panel)[0], "modiyBtn")->performClick();
    auto* popup = dynamic_cast<AddEarlyWarnPanel*>(layer->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isModifying());
    // 2100 is still above the price of 2000, so it is kept and not replaced by the default; 100 on
    // 2000 is 5.00%.
    EXPECT_EQ(textOf(popup, Field::kUpperPrice), "2100.00");
    EXPECT_EQ(textOf(popup, Field::kUpperPercent), "5.00");
    popup->getField(Field::kUpperPrice)->setText("2150");
    popup->getConfirmButton()->performClick();
    EXPECT_EQ(lastSet().more, 2150000000);
    // The server's reply repeats the record that was sent, and this one message both refreshes the
    // row and closes the popup.
    setReply(1, lastSet());
    auto* trigger = dynamic_cast<engine::Label*>(rows(panel)[0]->getChildByName("triggerLab"));
    EXPECT_EQ(trigger->getString(), LanguageDataBase::getText("warnningTime9") + " 2150.00");
    EXPECT_FALSE(stillOpen(popup));
}

// Opens the list through the popups object that SetUp installed, the way the chart's menu reaches
// it.
TEST_F(AlertPopupsTest, TheChartMenuOpensTheListAndTheCloseButtonHidesIt)
{
    store()->addWarning(alertOf(kGold, 1, 2100000000));
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    ShellNeighbours::popups()->openForChart(panel, goldPane());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(rows(panel).size(), 1u);
    panel->getCloseButton()->performClick();
    // Visibility is checked after a second of frames, not right after the click.
    advance(1.0f);
    EXPECT_FALSE(panel->isVisible());
    // Hidden, it keeps its rows for the next show.
    EXPECT_EQ(rows(panel).size(), 1u);
}

// Emptying the rows leaves the store alone: the first alert is still in it, so after a second one
// is added the next show builds two rows.
TEST_F(AlertPopupsTest, ASignOutEmptiesTheListAndTheNextShowRebuildsIt)
{
    store()->addWarning(alertOf(kGold, 1, 2100000000));
    EarlyWarningPanel* panel = list();
    ASSERT_NE(panel, nullptr);
    panel->showPanel();
    panel->hidePanel();
    ASSERT_EQ(rows(panel).size(), 1u);
    // Called directly, in place of a real sign-out.
    layer->resetAlertList();
    EXPECT_TRUE(rows(panel).empty());
    store()->addWarning(alertOf(kSilver, 2, 30000000));
    panel->showPanel();
    EXPECT_EQ(rows(panel).size(), 2u);
}

}  // namespace
