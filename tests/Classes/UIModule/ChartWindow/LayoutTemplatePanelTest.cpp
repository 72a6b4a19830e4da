// The two popups on the user's layout templates: saving the bound pane under
// a name (refusals, the replace question, the full list) and the list that
// applies, removes and clears them.

#include "ChartFixture.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/SelectLayoutInfoPanel.h"
#include "Classes/UIModule/ChartWindow/StockLayoutInfoPanel.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/PopupNotices.h"
#include "engine/core/PoolManager.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;

// Drives the save popup and the list popup against the settings store and one XAUUSD pane, then
// checks the stored templates, the rows and what is still visible. Templates get in by two ways:
// saveTemplate goes straight to the settings, while saveAs goes through the popup's field and
// button. The settings are a singleton, so the store is emptied both before and after a test.
// Hiding a popup and its leaving the layer are separate steps, so a test steps a frame before it
// opens another.
class LayoutTemplatePanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        PopupNotices::install();
        // Records left in the store would show up in names() and take places in a list that is
        // full at ten.
        settings->clearWindowTemplates();
        layer = PopupLayer::getInstance();
        scene->addChild(layer);
        pane = newPane();
        pane->setStock(symbol("XAUUSD.GOODS"), false);
        pane->setInUse(true);
        // No test here saves a template at period 5, so a stored period can be traced to the call
        // that set it.
        pane->setChartPeriod(5);
    }

    void TearDown() override
    {
        settings->clearWindowTemplates();
        // The settings outlive the fixture, so their notices pointer is cleared before the base
        // class takes the rest down.
        settings->setNotices(nullptr);
        ChartTest::TearDown();
    }

    // Opened as the popup layer opens them: made at 360 wide, in the layer,
    // bound to the pane and shown.
    template <class Panel>
    Panel* open(float height)
    {
        Panel* panel = Panel::create(engine::Color3B(40, 40, 40), Size(360, height));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null is handed back for the caller to assert on.
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr)
            return nullptr;
        layer->addChild(panel, PopupLayer::kPopupZOrder);
        panel->setChartWindow(pane);
        panel->showPanel();
        return panel;
    }
    StockLayoutInfoPanel* openSave() { return open<StockLayoutInfoPanel>(430); }
    SelectLayoutInfoPanel* openList() { return open<SelectLayoutInfoPanel>(455); }

    // The next frame: what removed itself is gone.
    void nextFrame()
    {
        advance(0);
        // Clearing the pool drops autoreleased references, which could otherwise keep a popup
        // alive after it has left the layer.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // A template of the name saved from the pane at the period.
    void saveTemplate(const std::string& name, int period)
    {
        // The pane keeps this period afterwards, so a test that wants another one must set it
        // again after saving.
        pane->setChartPeriod(period);
        ASSERT_TRUE(settings->addWindowTemplate(name, pane, true, false));
    }

    static PanelButton* button(LayoutTemplatePanel* panel, int tag)
    {
        // Only PanelButton children count, so a label or other node that happens to carry the same
        // tag is passed over.
        for (engine::Node* child : panel->getChildren())
            if (auto* found = dynamic_cast<PanelButton*>(child); found != nullptr && found->getTag() == tag)
                return found;
        return nullptr;
    }

    // Types the name and presses OK.
    static void saveAs(StockLayoutInfoPanel* panel, const std::string& name)
    {
        panel->getNameField()->setString(name);
        // The handler is called directly, so hit testing and the button's input listening play no
        // part in these tests.
        panel->onButton(button(panel, StockLayoutInfoPanel::kBottom));
    }

    std::vector<std::string> names() const
    {
        // The order is that of the store, oldest first; the popups' rows run the other way.
        std::vector<std::string> list;
        for (const ChartLayoutTemplate& record : settings->getWindowTemplates())
            list.push_back(record.code);
        return list;
    }

    int periodOf(const std::string& name) const
    {
        // A missing name gives 0, which no test uses as a period, so it cannot pass for a stored
        // one.
        for (const ChartLayoutTemplate& record : settings->getWindowTemplates())
            if (record.code == name)
                return record.timeT;
        return 0;
    }

    static ScrollViewItem* row(LayoutTemplatePanel* panel, const std::string& name)
    {
        for (ScrollViewItem* item : panel->getList()->getItems())
            if (item->getText() == name)
                return item;
        return nullptr;
    }

    static void closeRow(ScrollViewItem* item)
    {
        auto* close = dynamic_cast<PanelButton*>(item->getChildByTag(RowTag::CloseButton));
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(close, nullptr);
        // The row may be gone after this call, so callers look it up again instead of keeping the
        // pointer.
        close->clickCallback(close);
    }

    SettingData* settings = SettingData::getInstance();
    PopupLayer* layer = nullptr;
    ChartWindow* pane = nullptr;
};

TEST_F(LayoutTemplatePanelTest, SavingStoresThePaneUnderTheNameWithItsPeriodAndHides)
{
    saveTemplate("older", 3);
    // Saving "older" left the pane at 3; the 7 found under "gold 7" can therefore only be the
    // pane's period at the press.
    pane->setChartPeriod(7);
    StockLayoutInfoPanel* panel = openSave();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(StockLayoutInfoPanel::isOpen());
    EXPECT_EQ(StockLayoutInfoPanel::getInstance(), panel);
    EXPECT_EQ(panel->getRowNames(), std::vector<std::string>{"older"});
    saveAs(panel, "gold 7");
    EXPECT_EQ(names(), (std::vector<std::string>{"older", "gold 7"}));
    EXPECT_EQ(periodOf("gold 7"), 7);
    EXPECT_FALSE(panel->isVisible());
    // It leaves the layer in the next frame, and another may open.
    nextFrame();
    EXPECT_FALSE(StockLayoutInfoPanel::isOpen());
    StockLayoutInfoPanel* again = openSave();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getRowNames(), (std::vector<std::string>{"gold 7", "older"})) << "newest first";
    EXPECT_EQ(again->getNameField()->getString(), "");
}

// The refusal comes before any question: one notice, nothing stored, no dialog, and the popup
// stays up for another try.
TEST_F(LayoutTemplatePanelTest, AnEmptyNameIsRefusedWithANotice)
{
    StockLayoutInfoPanel* panel = openSave();
    ASSERT_NE(panel, nullptr);
    saveAs(panel, "");
    EXPECT_EQ(notices(), std::vector<std::string>{"nameNilErr"});
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(shownDialogs().empty());
}

// Both answers are given to the same question. The left button leaves "mine" at period 3, the
// right one stores it again at 9. The second template makes the move visible: {mine, other}
// becomes {other, mine}, because the replacement is appended and not written in place.
TEST_F(LayoutTemplatePanelTest, ATakenNameAsksFirstAndOnlyOkReplacesIt)
{
    saveTemplate("mine", 3);
    saveTemplate("other", 4);
    pane->setChartPeriod(9);
    StockLayoutInfoPanel* panel = openSave();
    ASSERT_NE(panel, nullptr);

    saveAs(panel, "mine");
    ASSERT_EQ(shownDialogs().size(), 1u);
    MessagePanel* dialog = shownDialogs()[0];
    auto* message = dynamic_cast<LangLabelTTF*>(dialog->getChildByName(MessagePanel::kMessageName));
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->getLangEntry(), nullptr);
    // The message is checked by its language key, so the test does not depend on the wording of a
    // translation.
    EXPECT_EQ(message->getLangEntry()->getKey(), "overTempSameName");

    EXPECT_EQ(dialog->getLocalZOrder(), StockLayoutInfoPanel::kDialogZOrder);
    EXPECT_EQ(periodOf("mine"), 3) << "nothing saved before the answer";
    press(dialog, MessagePanel::kLeftTag);
    EXPECT_EQ(periodOf("mine"), 3);
    EXPECT_TRUE(panel->isVisible());
    // The answered dialog goes only after time has passed, and the next round counts on finding
    // exactly one.
    advance(0.05f);
    EXPECT_TRUE(shownDialogs().empty()) << "the answered dialog goes";

    saveAs(panel, "mine");
    ASSERT_EQ(shownDialogs().size(), 1u);
    press(shownDialogs()[0], MessagePanel::kRightTag);
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "mine"})) << "replaced at the end";
    EXPECT_EQ(periodOf("mine"), 9);
    EXPECT_FALSE(panel->isVisible());
}

// Replacing would leave the count at ten, yet a full list still refuses it. The question about the
// taken name comes first and the check for room follows the OK, so the user sees both the dialog
// and the notice.
TEST_F(LayoutTemplatePanelTest, AFullListRefusesEvenAConfirmedReplacement)
{
    for (int i = 0; i < 10; ++i)
        saveTemplate("t" + std::to_string(i), 2);
    StockLayoutInfoPanel* panel = openSave();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getList()->getItems().size(), 10u);
    saveAs(panel, "t4");
    ASSERT_EQ(shownDialogs().size(), 1u);
    press(shownDialogs()[0], MessagePanel::kRightTag);
    EXPECT_EQ(notices(), std::vector<std::string>{"MAX_STOCK_NUM_ERR"});
    EXPECT_EQ(settings->getWindowTemplates().size(), 10u);
    EXPECT_EQ(periodOf("t4"), 2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getNameField()->getString(), "") << "the field is emptied";
}

TEST_F(LayoutTemplatePanelTest, TheNameTakesAtMostTenCharacters)
{
    StockLayoutInfoPanel* panel = openSave();
    ASSERT_NE(panel, nullptr);
    CCCursorTextField* field = panel->getNameField();
    for (const char* letter : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"})
        field->insertText(letter, 1);
    EXPECT_EQ(field->getString(), "abcdefghij");
    field->setString("");
    // Eleven characters of three bytes each in UTF-8 arrive in one insertion of 33 bytes. The
    // first ten, 30 bytes, are kept: text over the limit is cut, not refused as a whole.
    field->insertText("黄金模板一二三四五六七", std::string("黄金模板一二三四五六七").size());
    EXPECT_EQ(field->getString(), "黄金模板一二三四五六") << "characters, not bytes";
}

TEST_F(LayoutTemplatePanelTest, ARowsCloseButtonRemovesItsTemplateAndRow)
{
    saveTemplate("a", 1);
    saveTemplate("b", 2);
    saveTemplate("c", 3);
    for (int kind = 0; kind < 2; ++kind) {
        // The cast gives both arms of the conditional one type. The save popup removes "b" and the
        // list popup "c", which leaves "a".
        LayoutTemplatePanel* panel = kind == 0 ? static_cast<LayoutTemplatePanel*>(openSave()) : openList();
        ASSERT_NE(panel, nullptr);
        const std::string name = kind == 0 ? "b" : "c";
        ASSERT_NE(row(panel, name), nullptr);
        closeRow(row(panel, name));
        // The row leaves the list at once, before a frame has passed.
        EXPECT_EQ(row(panel, name), nullptr);
        advance(0);
        EXPECT_TRUE(panel->isVisible());
        panel->hidePanel();
        // Lets the hidden popup go before the next round opens the other kind.
        advance(0);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"a"});
}

TEST_F(LayoutTemplatePanelTest, ARowAppliesItsTemplateAndThePeriodOnlyWithTheBoxTicked)
{
    pane->setChartType(2);
    saveTemplate("candles 3", 3);
    // The template holds type 2 and period 3. The pane is moved to type 0 and period 6, so each
    // value that a row applies can be seen.
    pane->setChartType(0);
    pane->setChartPeriod(6);

    SelectLayoutInfoPanel* panel = openList();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(SelectLayoutInfoPanel::isOpen());
    EXPECT_FALSE(panel->getApplyPeriod());
    ASSERT_NE(row(panel, "candles 3"), nullptr);
    row(panel, "candles 3")->performClick();
    EXPECT_EQ(pane->getChartType(), 2);
    EXPECT_EQ(pane->getChartPeriod(), 6) << "the period stays";
    EXPECT_FALSE(panel->isVisible());
    nextFrame();
    EXPECT_FALSE(SelectLayoutInfoPanel::isOpen());

    panel = openList();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getApplyPeriod()) << "every new list starts unticked";
    panel->onButton(panel->getApplyPeriodBox());
    EXPECT_TRUE(panel->getApplyPeriod());
    // The same row now brings the pane from period 6 to the stored 3, since the box is ticked.
    row(panel, "candles 3")->performClick();
    EXPECT_EQ(pane->getChartPeriod(), 3);
}

TEST_F(LayoutTemplatePanelTest, ClearingEmptiesTheListAndHides)
{
    saveTemplate("a", 1);
    saveTemplate("b", 2);
    SelectLayoutInfoPanel* panel = openList();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getRowNames(), (std::vector<std::string>{"b", "a"}));
    // Lowered first, so that the raised flag below can only come from the clearing.
    settings->setTemplatesChanged(false);
    panel->onButton(button(panel, SelectLayoutInfoPanel::kBottom));
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(settings->isTemplatesChanged());
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(LayoutTemplatePanelTest, ALowWindowTakesThePopups40PointsShorter)
{
    struct Case {
        float window;
        float saveHeight;
        float listHeight;
    };
    // The height is the smaller of the asked one and the window's less 40. At 480 the limit is
    // 440: the save popup keeps its 430 and the list drops from 455 to 440. At 450 both come down
    // to 410.
    for (const Case& test : {Case{1000, 430, 455}, Case{480, 430, 440}, Case{450, 410, 410}}) {
        // The window is sized before the popups are made, because they settle their height in
        // create(); neither is shown here.
        director->setWinSizeForView(mainView, 1200, test.window);
        StockLayoutInfoPanel* save = StockLayoutInfoPanel::create(engine::Color3B(), Size(360, 430));
        SelectLayoutInfoPanel* list = SelectLayoutInfoPanel::create(engine::Color3B(), Size(360, 455));
        ASSERT_NE(save, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(save->getContentSize().height, test.saveHeight) << test.window;
        EXPECT_EQ(list->getContentSize().height, test.listHeight) << test.window;
        // The scrolling part takes what 195 points of fixed rows leave: 260, 245 and 215 in the
        // three cases.
        EXPECT_EQ(list->getList()->getViewSize().height, test.listHeight - 195) << test.window;
    }
}

}  // namespace
