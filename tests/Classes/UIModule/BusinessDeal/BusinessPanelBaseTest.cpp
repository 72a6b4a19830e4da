#include "BankPanelFixture.h"

#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/CreateTextLabelAt.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A form of two rows (or none) that notes the key hooks its rows call.
class TwoRowForm : public BusinessPanelBase {
public:
    static TwoRowForm* create(bool withRows)
    {
        auto* form = new TwoRowForm();
        return engine::autoreleasedIf(form, form->initRows(withRows));
    }
    bool initRows(bool withRows)
    {
        if (!initPanel(Color3B::BLACK, Size(300, 200), false))
            return false;
        if (!withRows)
            return true;
        return createIconTitleInput("", "ok", "pleaseInputText", Size(200, 40), 8, Any) != nullptr &&
               createIconTitleInput("search.png", "", "", Size(200, 40), 8, Any, box()) != nullptr;
    }
    Node* box()
    {
        if (m_box == nullptr) {
            m_box = Node::create();
            addChild(m_box);
        }
        return m_box;
    }
    void onRowEvent3(CCCursorTextField* field) override { hooks.push_back("tab " + field->getParent()->getName()); }
    void onRowEvent1(CCCursorTextField* field) override
    {
        hooks.push_back("return " + field->getParent()->getName());
    }

    std::vector<std::string> hooks;

private:
    Node* m_box = nullptr;
};

class BusinessPanelBaseTest : public BankPanelTest {};

class ScaledPanelTest : public BankPanelTest {
protected:
    float uiScale() const override { return 1.5f; }
};

} // namespace

// The rows are named by their order, live where they were put, and follow
// the popup: enabled while it shows, disabled while hidden, cleared and
// laid out together.
TEST_F(BusinessPanelBaseTest, RowsFollowThePopup)
{
    TwoRowForm* form = TwoRowForm::create(true);
    ASSERT_NE(form, nullptr);
    scene->addChild(form);
    const std::vector<IconTitleInput*>& rows = form->getInputs();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->getName(), "0");
    EXPECT_EQ(rows[1]->getName(), "1");
    EXPECT_EQ(rows[0]->getParent(), form);
    EXPECT_EQ(rows[1]->getParent(), form->box());

    form->show();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(rows[0]->getTextField()->isTouchEnabled());
    EXPECT_TRUE(rows[1]->getTextField()->isTouchEnabled());
    rows[0]->setText("abc");
    rows[1]->setText("def");
    form->resetInputs();
    EXPECT_EQ(rows[0]->getText(), "");
    EXPECT_EQ(rows[1]->getText(), "");
    form->layoutInputs(Size(260, 50));
    EXPECT_TRUE(rows[1]->getContentSize().equals(Size(260, 50)));

    // The tab and return keys of a row's field reach the form's hooks.
    rows[1]->getTextField()->openIME();
    rows[1]->getTextField()->insertText("\t", 1);
    rows[1]->getTextField()->insertText("\n", 1);
    EXPECT_EQ(form->hooks, (std::vector<std::string>{"tab 1", "return 1"}));

    form->hide();
    EXPECT_FALSE(rows[0]->getTextField()->isTouchEnabled());
    EXPECT_FALSE(rows[1]->getTextField()->isTouchEnabled());
}

// A form without rows shows, hides and re-skins as a plain popup.
TEST_F(BusinessPanelBaseTest, FormWithoutRows)
{
    TwoRowForm* form = TwoRowForm::create(false);
    ASSERT_NE(form, nullptr);
    scene->addChild(form);
    form->show();
    form->applySkin();
    form->resetInputs();
    form->layoutInputs(Size(10, 10));
    EXPECT_TRUE(form->isVisible());
    form->hide();
    EXPECT_TRUE(form->getInputs().empty());
}

// In the middle of the visible window, in whole points.
TEST_F(BusinessPanelBaseTest, CentreOfTheWindow)
{
    mainView->setFrameSize(941, 601);
    ASSERT_TRUE(director->getVisibleSize().equals(Size(941, 601)));
    TwoRowForm* form = TwoRowForm::create(false);
    ASSERT_NE(form, nullptr);
    form->centerInWindow();
    EXPECT_TRUE(form->getPosition().equals(Vec2(470, 300)));
}

// The transfer forms move down while an electronic account is bound.
TEST_F(ScaledPanelTest, TopOffsetFollowsTheElectronicAccount)
{
    TwoRowForm* form = TwoRowForm::create(false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getTopOffset(), 0);
    manager()->setElectronicAccountId("6212880012345678");
    EXPECT_EQ(form->getTopOffset(), 45);
}

// A plain text label placed in one call; an empty text still gets its tag
// and parent.
TEST_F(BusinessPanelBaseTest, TextLabelAt)
{
    Label* label = createTextLabelAt("1,234.5", 12, Color3B(1, 2, 3), Vec2(40, 30), Vec2(1, 0.5f), 7, scene, 3);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "1,234.5");
    EXPECT_EQ(label->getParent(), scene);
    EXPECT_EQ(label->getLocalZOrder(), 3);
    EXPECT_EQ(label->getTag(), 7);
    EXPECT_TRUE(label->getPosition().equals(Vec2(40, 30)));
    EXPECT_TRUE(label->getAnchorPoint().equals(Vec2(1, 0.5f)));
    EXPECT_EQ(label->getColor(), Color3B(1, 2, 3));
    Label* empty = createTextLabelAt("", 12, Color3B::WHITE, Vec2(), Vec2(), 8, scene, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTag(), 8);
    EXPECT_EQ(empty->getParent(), scene);
}
