/*
 * Checks a small framed text box against a fake input kit. The fixture registers the kit with
 * WidgetNeighbours before a box is created, because the box asks for its field during creation.
 * The fake field stores the settings it receives and logs when editing opens or closes, and the
 * tests play its typing events by hand. The kit's field count decides whether a press elsewhere
 * also closes the editing.
 */
#include "WidgetFixture.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/UIModule/GeneralModule/CursorTextFieldNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// A text field that records what the box asks of it.
class FakeField : public Node, public WidgetTextField {
public:
    explicit FakeField(Log& log) : log(log) {}

    Node* getNode() override { return this; }
    void openIME() override { log.push_back("open"); }
    void closeIME() override { log.push_back("close"); }
    std::string getText() const override { return text; }
    void setText(const std::string& value) override { text = value; }
    void setMaxLength(int length) override { maxLength = length; }
    void setNewlineRefused(bool refused) override { newlineRefused = refused; }
    void setInputMode(int mode) override { inputMode = mode; }
    // Keeps every callback given for a code instead of replacing the last, so a box that
    // registered twice would show up as a double call.
    void setKeyCallback(int code, const Callback& callback) override { callbacks[code].push_back(callback); }

    // The field's event as typing sends it.
    void send(int code)
    {
        // A code without callbacks gets an empty list here and calls nothing. A callback must not
        // register another one for the same code, since growing the list would invalidate this
        // loop.
        for (const Callback& callback : callbacks[code])
            callback(this);
    }

    std::string text;
    // The starting values 12, false and 4 differ from the 3, true and 1 the box has to set, so a
    // setting it leaves out makes the test fail.
    int maxLength = 12;
    bool newlineRefused = false;
    int inputMode = 4;
    std::map<int, std::vector<Callback>> callbacks;

private:
    Log& log;
};

class FakeFields : public WidgetTextFields {
public:
    explicit FakeFields(Log& log) : log(log) {}

    // Notes the latest request and returns an autoreleased field, which lives on once the box has
    // taken it as a child. The pointer kept in last does not own it.
    WidgetTextField* createField(const std::string& placeholder, const std::string& fontName, float fontSize,
                                 const Size& dimensions) override
    {
        made = {placeholder, fontName, fontSize, dimensions};
        last = new FakeField(log);
        last->setContentSize(dimensions);
        last->autorelease();
        ++count;
        return last;
    }
    int getFieldCount() const override { return count; }

    struct Made {
        std::string placeholder;
        std::string fontName;
        float fontSize = 0;
        Size dimensions;
    } made;
    FakeField* last = nullptr;
    int count = 0;

private:
    Log& log;
};

// A node under the box that claims every press on it.
class Beneath : public EventBaseNode {
public:
    static Beneath* create()
    {
        auto* node = new Beneath();
        node->autorelease();
        return node;
    }
    bool onTouchBegan(Touch*, Event*) override
    {
        ++presses;
        return true;
    }
    int presses = 0;
};

class CursorTextFieldNodeTest : public WidgetTest {
protected:
    // A scale other than 1 tells scaled measures from unscaled ones.
    float uiScale() const override { return 1.5f; }

    void SetUp() override
    {
        WidgetTest::SetUp();
        WidgetNeighbours::setTextFields(&fields);
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture and must not outlive it.
        WidgetNeighbours::setTextFields(nullptr);
        WidgetTest::TearDown();
    }

    // A 60 x 30 box with its lower-left corner at (100, 100).
    CursorTextFieldNode* addBox()
    {
        CursorTextFieldNode* box = CursorTextFieldNode::create(Size(60, 30));
        if (box) {
            // With this anchor the box covers x 100 to 160 and y 100 to 130, so a click at (120,
            // 110) hits it and one at (400, 400) misses.
            box->setAnchorPoint(Vec2::ZERO);
            box->setPosition(100, 100);
            scene->addChild(box, 1);
        }
        return box;
    }

    Log log;
    // Declared after the log it refers to, so it is built later and destroyed earlier.
    FakeFields fields{log};
};

TEST_F(CursorTextFieldNodeTest, HoldsAThreeDigitFieldInAFrame)
{
    CursorTextFieldNode* box = addBox();
    ASSERT_NE(box, nullptr);
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_TRUE(box->getNormalImage()->getColor() == skin[6]);
    EXPECT_TRUE(box->getSelectedImage()->getColor() == skin[8]);

    EXPECT_EQ(fields.made.placeholder, "");
    EXPECT_EQ(fields.made.fontName, Quorvan::MainFontFile);
    EXPECT_FLOAT_EQ(fields.made.fontSize, 14 * 1.5f);
    // 45 x 28.5: the 15 taken off the width is not scaled, while the height of 19 is.
    EXPECT_TRUE(fields.made.dimensions.equals(Size(60 - 15, 19 * 1.5f)));
    FakeField* field = fields.last;
    EXPECT_EQ(box->getTextField(), field);
    EXPECT_EQ(field->getParent(), box);
    EXPECT_EQ(field->getLocalZOrder(), 2);
    EXPECT_TRUE(field->getPosition().equals(Vec2(30, 15)));
    EXPECT_TRUE(field->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
    EXPECT_EQ(field->maxLength, 3);
    EXPECT_TRUE(field->newlineRefused);
    EXPECT_EQ(field->inputMode, 1);

    box->setText("42");
    EXPECT_EQ(box->getText(), "42");
}

TEST_F(CursorTextFieldNodeTest, AClickStartsEditingAndHoldsTheHoverLook)
{
    CursorTextFieldNode* box = addBox();
    click(120, 110);
    EXPECT_EQ(log, (Log{"open"}));
    EXPECT_TRUE(box->isHoverLocked());
    moveMouse(500, 500);
    EXPECT_TRUE(box->getSelectedImage()->isVisible());
}

TEST_F(CursorTextFieldNodeTest, EachEditReachesTheOwnersFormatter)
{
    CursorTextFieldNode* box = addBox();
    // An edit before a formatter is set must do no harm. Of the later two events only the edit
    // counts, as code 2 is a different event.
    fields.last->send(WidgetTextField::kEdited);
    int formatted = 0;
    box->setFormatter([&] { ++formatted; });
    fields.last->send(WidgetTextField::kEdited);
    fields.last->send(2);
    EXPECT_EQ(formatted, 1);
}

TEST_F(CursorTextFieldNodeTest, APressElsewhereEndsTheEditingOfTheOnlyField)
{
    CursorTextFieldNode* box = addBox();
    click(120, 110);
    log.clear();
    click(400, 400);
    EXPECT_FALSE(box->isHoverLocked());
    EXPECT_FALSE(box->getSelectedImage()->isVisible());
    EXPECT_EQ(log, (Log{"close"}));
}

TEST_F(CursorTextFieldNodeTest, APressElsewhereLeavesTheEditingToOtherFieldsWhenThereAreSeveral)
{
    CursorTextFieldNode* box = addBox();
    // Raises the count from 1 to 2, as if another field existed, so the box drops its hover look
    // but leaves closing to others.
    ++fields.count;
    click(120, 110);
    log.clear();
    click(400, 400);
    EXPECT_FALSE(box->isHoverLocked());
    EXPECT_EQ(log, Log{});
}

TEST_F(CursorTextFieldNodeTest, WithEventsEnabledAPressOnTheBoxReachesTheNodeBeneath)
{
    Beneath* beneath = Beneath::create();
    beneath->setContentSize(Size(300, 300));
    scene->addChild(beneath, 0);
    beneath->setTouchEnabled(true);
    CursorTextFieldNode* box = addBox();

    click(120, 110);
    EXPECT_EQ(beneath->presses, 0);
    // From here on the box still opens editing but no longer keeps the press from the node below.
    box->setEventsEnabled(true);
    click(120, 110);
    EXPECT_EQ(beneath->presses, 1);
    EXPECT_EQ(log, (Log{"open", "open"}));
}

TEST_F(CursorTextFieldNodeTest, WithoutTheInputKitTheBoxIsEmpty)
{
    // Has to come before the box is created. Text is then dropped and read back as empty, while
    // the hover lock works as usual.
    WidgetNeighbours::setTextFields(nullptr);
    CursorTextFieldNode* box = addBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTextField(), nullptr);
    box->setText("7");
    EXPECT_EQ(box->getText(), "");
    click(120, 110);
    EXPECT_TRUE(box->isHoverLocked());
    click(400, 400);
    EXPECT_FALSE(box->isHoverLocked());
}

}  // namespace
