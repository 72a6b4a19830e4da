/*
 * Checks the popup that puts one symbol into the favourites and the user's groups. A case fills
 * FavoritesData, opens the picker for the gold symbol, presses rings and buttons through the
 * picker's handlers or by clicks, then compares the rows shown with the stored data. Ring presses
 * stay in the picker until "ok" writes them, so the two sides are checked separately. The
 * favourites and the language are shared by all cases: the base fixture empties the first around
 * each case, and this one puts the second back.
 */
#include "SymbolPickerFixture.h"

#include "Classes/UIModule/GeneralModule/InputPanel.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/PopuPanel/SelectFavGroup.h"
#include "engine/scene/Label.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace engine;

namespace {

class SelectFavGroupTest : public SymbolPickerTest {
protected:
    void SetUp() override
    {
        // The base installs the symbol list, so it has to run before symbol() can find anything.
        SymbolPickerTest::SetUp();
        gold = symbol("XAUUSD.GOODS");
        m_language = LanguageDataBase::getCurLanguage();
    }

    void TearDown() override
    {
        // Put back here because one case switches it and the setting outlives the fixture.
        LanguageDataBase::setCurLanguage(m_language);
        SymbolPickerTest::TearDown();
    }

    // The picker for gold as the popup layer opens it.
    SelectFavGroup* open() { return openGroupPicker(gold); }

    // Each row as "name(count)" and whether its ring is ticked.
    static std::vector<std::pair<std::string, bool>> rows(SelectFavGroup* picker)
    {
        std::vector<std::pair<std::string, bool>> shown;
        for (ScrollViewItem* row : picker->getGroupList()->getItems()) {
            auto* name = static_cast<Label*>(row->getChildByName("name"));
            // The argument is evaluated before the pair is added, so shown.size() is still the
            // index of this row: 0 for the first, 1 for the second. A ring's tag of 1 means
            // ticked.
            shown.emplace_back(name->getString(), ring(picker, shown.size())->getTag() == 1);
        }
        return shown;
    }
    static PanelButton* ring(SelectFavGroup* picker, size_t row)
    {
        // Row 0 is the favourites and the groups follow in their order. A row past the end throws
        // from at().
        return static_cast<PanelButton*>(picker->getGroupList()->getItems().at(row)->getChildByName("select"));
    }
    // Gives null when the child is not a PanelButton.
    static PanelButton* button(Node* popup, int tag) { return dynamic_cast<PanelButton*>(popup->getChildByTag(tag)); }

    // The input popup the picker opened; null when none.
    static InputPanel* inputPanel()
    {
        // Returns the first one found, so a case that opens several in turn must let each leave
        // the layer before the next.
        for (Node* child : PopupLayer::getInstance()->getChildren()) {
            if (auto* input = dynamic_cast<InputPanel*>(child))
                return input;
        }
        return nullptr;
    }

    // Frames until the picker has left the layer.
    bool gone(SelectFavGroup* picker)
    {
        // The extra reference keeps the picker readable after the layer has dropped it; without it
        // getParent() could be called on a freed node.
        picker->retain();
        bool left = false;
        // At most 10 frames of 0.02 s, so a picker still in the layer after 0.2 s counts as not
        // gone.
        for (int frames = 0; frames < 10 && !left; ++frames) {
            frame();
            left = picker->getParent() == nullptr;
        }
        // This may free the picker, so callers must not use their pointer once gone() has returned
        // true.
        picker->release();
        return left;
    }

    static std::string allName()
    {
        std::vector<std::string> names;
        FavoritesData::getTypeNames(names);
        // The favourites' own name comes first in the list of type names, which must not be empty
        // here.
        return names.front();
    }

    // Looked up again in SetUp for each case, since the symbol list is installed anew; the fixture
    // does not own it.
    StockInfo* gold = nullptr;

private:
    // The language in force before the case.
    int m_language = 0;
};

TEST_F(SelectFavGroupTest, ListsTheFavouritesAndEveryGroupWithTheSymbolsPlaceTicked)
{
    // Both symbols are favourites, but gold is only in Metals. The rows should therefore read 2
    // ticked, 1 ticked and 1 unticked: the count is that of the whole list, the tick is about gold
    // alone.
    FavoritesData* favorites = FavoritesData::getInstance();
    favorites->addFavorites(symbol("USOIL.GOODS"), false);
    favorites->addFavorites(gold, false);
    ASSERT_TRUE(favorites->newGroup("Metals"));
    ASSERT_TRUE(favorites->newGroup("Oil"));
    ASSERT_TRUE(favorites->addToGroups({"Metals"}, gold));
    ASSERT_TRUE(favorites->addToGroups({"Oil"}, symbol("USOIL.GOODS")));

    // The sizes below are written for a scale of 1, so it is set before the picker is built.
    Quorvan::UIScale = 1;
    SelectFavGroup* picker = open();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getContentSize(), Size(320, 420));
    EXPECT_EQ(picker->getLocalZOrder(), PopupLayer::kPopupZOrder);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->getAllFavoritesName(), allName());
    EXPECT_EQ(rows(picker), (std::vector<std::pair<std::string, bool>>{
                                {allName() + "(2)", true}, {"Metals(1)", true}, {"Oil(1)", false}}));
    // 420 less 35, 50 and 30 leaves 305 for the list. Starting at 50 it ends at 355, with 65 left
    // above it.
    EXPECT_EQ(picker->getGroupList()->getViewSize(), Size(320, 420 - 35 - 50 - 30));
    EXPECT_EQ(picker->getGroupList()->getPosition(), Vec2(0, 50));
    // A ring changes only what it shows.
    picker->onRingButton(ring(picker, 2));
    picker->onRingButton(ring(picker, 1));
    // The ticks have moved from Metals to Oil, yet both counts are still 1, because nothing has
    // been stored.
    EXPECT_EQ(rows(picker), (std::vector<std::pair<std::string, bool>>{
                                {allName() + "(2)", true}, {"Metals(1)", false}, {"Oil(1)", true}}));
    EXPECT_TRUE(favorites->isInGroup("Metals", gold));
    EXPECT_FALSE(favorites->isInGroup("Oil", gold));
}

TEST_F(SelectFavGroupTest, OkAppliesEveryRingAndTheFavouritesGoEvenWhenGroupsKeepTheSymbol)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    favorites->addFavorites(gold, false);
    ASSERT_TRUE(favorites->newGroup("Metals"));
    ASSERT_TRUE(favorites->newGroup("Oil"));
    ASSERT_TRUE(favorites->addToGroups({"Metals"}, gold));

    // Gold starts as a favourite and in Metals. Ring 0 is turned off, ring 2 on, and ring 1 is
    // left ticked, so "ok" must keep gold in Metals although its row was never pressed.
    SelectFavGroup* picker = open();
    picker->onRingButton(ring(picker, 0));
    picker->onRingButton(ring(picker, 2));
    picker->onBottomButton(button(picker, SelectFavGroup::kOkTag));
    EXPECT_FALSE(favorites->isFavorite(gold));
    EXPECT_TRUE(favorites->isInGroup("Metals", gold));
    EXPECT_TRUE(favorites->isInGroup("Oil", gold));
    // The picker is hidden at once but leaves the layer only in a later frame, hence the two
    // checks.
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(gone(picker));

    // Again the other way: a favourite once more, out of both groups.
    picker = open();
    // The new picker opens with the stored state: favourites off, Metals on, Oil on. Pressing all
    // three rings turns that into on, off, off.
    picker->onRingButton(ring(picker, 0));
    picker->onRingButton(ring(picker, 1));
    picker->onRingButton(ring(picker, 2));
    picker->onBottomButton(button(picker, SelectFavGroup::kOkTag));
    EXPECT_TRUE(favorites->isFavorite(gold));
    EXPECT_FALSE(favorites->isInGroup("Metals", gold));
    EXPECT_FALSE(favorites->isInGroup("Oil", gold));
}

// The favourites' row shows the list type's caption in the language in
// force; "ok" still applies its ring to the favourites by their own name.
TEST_F(SelectFavGroupTest, TheFavouritesRowIsCaptionedInTheLanguageInForce)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    for (int language : {LanguageDataBase::kChinese, LanguageDataBase::kEnglish}) {
        SCOPED_TRACE(language);
        // Set before open(), so that the rows are built with the caption of this language.
        LanguageDataBase::setCurLanguage(language);
        // The passes build on each other: the first finds "(0)" unticked and makes gold a
        // favourite, the second finds "(1)" ticked and takes it out again.
        const bool wasFavourite = favorites->isFavorite(gold);
        SelectFavGroup* picker = open();
        ASSERT_NE(picker, nullptr);
        const std::string caption = LanguageDataBase::getTextByIndex("allStock", language);
        EXPECT_EQ(rows(picker), (std::vector<std::pair<std::string, bool>>{
                                    {caption + (wasFavourite ? "(1)" : "(0)"), wasFavourite}, {"Metals(0)", false}}));
        EXPECT_EQ(picker->getAllFavoritesName(), allName());
        picker->onRingButton(ring(picker, 0));
        picker->onBottomButton(button(picker, SelectFavGroup::kOkTag));
        EXPECT_NE(favorites->isFavorite(gold), wasFavourite);
        EXPECT_TRUE(gone(picker));
    }
}

TEST_F(SelectFavGroupTest, CancelTheCloseButtonAndAPressOutsideChangeNothing)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    // Three ways to close without "ok": the cancel button, a click on the close button, and a
    // click near the window's corner, away from the picker.
    const std::function<void(SelectFavGroup*)> closers[] = {
        [](SelectFavGroup* picker) { picker->onBottomButton(button(picker, SelectFavGroup::kCancelTag)); },
        [this](SelectFavGroup* picker) {
            // click() takes window coordinates, so the button's middle is converted from its own
            // space.
            const Vec2 middle = picker->getCloseButton()->convertToWorldSpace(
                Vec2(picker->getCloseButton()->getContentSize().width / 2,
                     picker->getCloseButton()->getContentSize().height / 2));
            click(middle.x, middle.y);
        },
        [this](SelectFavGroup*) { click(3, 3); },
    };
    for (const auto& close : closers) {
        SelectFavGroup* picker = open();
        // Gold is in neither list, so these presses tick both rows. Had a closer applied them,
        // both checks at the end of the round would fail.
        picker->onRingButton(ring(picker, 0));
        picker->onRingButton(ring(picker, 1));
        close(picker);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_TRUE(gone(picker));
        EXPECT_FALSE(favorites->isFavorite(gold));
        EXPECT_FALSE(favorites->isInGroup("Metals", gold));
    }
}

TEST_F(SelectFavGroupTest, ANewGroupIsListedAtOnceUntickedAndEmptyAndTheRingsStayAsSet)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    SelectFavGroup* picker = open();
    // Ticked before the group is made, to show later that rebuilding the list does not lose a ring
    // not yet applied.
    picker->onRingButton(ring(picker, 0));

    picker->onNewGroup(picker->getNewGroupButton());
    InputPanel* input = inputPanel();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isVisible());
    EXPECT_FALSE(picker->isVisible()) << "the picker waits out of sight";
    // A ninth character cannot be typed.
    type("Crude oil");
    // "Crude oil" has nine characters with the space; the first eight remain.
    EXPECT_EQ(input->getText(), "Crude oi");
    input->getTextField()->setText("Energy");
    // (45, 16) is a point in the button's own space, turned into the window position that click()
    // needs.
    const Vec2 ok = button(input, InputPanel::kOkTag)->convertToWorldSpace(Vec2(45, 16));
    click(ok.x, ok.y);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(favorites->getGroupNames(), (std::vector<std::string>{"Metals", "Energy"}));
    // The favourites read "(0)" and ticked together: the count comes from the stored list, the
    // tick from the ring pressed earlier.
    EXPECT_EQ(rows(picker), (std::vector<std::pair<std::string, bool>>{
                                {allName() + "(0)", true}, {"Metals(0)", false}, {"Energy(0)", false}}));
}

// The picker taken away while its name input shows: the input goes with it
// and its "ok" makes no group.
TEST_F(SelectFavGroupTest, TheNameInputGoesWithThePicker)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    const std::vector<std::string> groups = favorites->getGroupNames();
    SelectFavGroup* picker = open();
    picker->onNewGroup(picker->getNewGroupButton());
    InputPanel* input = inputPanel();
    ASSERT_NE(input, nullptr);
    // Held so that the input can still be examined after the layer has let go of it.
    input->retain();
    input->getTextField()->setText("Energy");
    // The picker may be freed here and is not used again.
    picker->removeFromParent();
    clearFrame();
    EXPECT_FALSE(input->isVisible());
    PanelButton* ok = button(input, InputPanel::kOkTag);
    // The callback is called directly because a hidden input cannot be clicked. It must do nothing
    // now that no picker is waiting for the name.
    ok->clickCallback(ok);
    EXPECT_EQ(favorites->getGroupNames(), groups);
    // Hiding comes first; leaving the layer takes this further time.
    advance(0.1f);
    EXPECT_EQ(input->getParent(), nullptr);
    input->release();
}

TEST_F(SelectFavGroupTest, ARefusedNameMakesNoGroup)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    struct Case {
        std::string name;
        const char* tip;
    };
    // An empty name gets its own notice. The favourites' name is refused like that of an existing
    // group, even though getGroupNames() does not list it.
    const Case cases[] = {{"", "inputErr"}, {"Metals", "GroupExist"}, {allName(), "GroupExist"}};
    for (const Case& c : cases) {
        SelectFavGroup* picker = open();
        picker->onNewGroup(picker->getNewGroupButton());
        InputPanel* input = inputPanel();
        ASSERT_NE(input, nullptr);
        input->getTextField()->setText(c.name);
        const Vec2 ok = button(input, InputPanel::kOkTag)->convertToWorldSpace(Vec2(45, 16));
        click(ok.x, ok.y);
        EXPECT_EQ(favorites->getGroupNames(), std::vector<std::string>{"Metals"}) << c.name;
        const std::vector<std::string> tips = tipKeys();
        EXPECT_NE(std::find(tips.begin(), tips.end(), c.tip), tips.end()) << c.name;
        // Still the favourites and Metals only.
        EXPECT_EQ(picker->getGroupList()->getItems().size(), 2u);
        picker->onBottomButton(button(picker, SelectFavGroup::kCancelTag));
        ASSERT_TRUE(gone(picker));
        // The input must be gone as well, or the next round's inputPanel() would find this old
        // one.
        EXPECT_EQ(inputPanel(), nullptr);
    }
}

TEST_F(SelectFavGroupTest, WithTenGroupsTheLimitShowsAndNoInputOpens)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(favorites->newGroup("G" + std::to_string(i)));
    SelectFavGroup* picker = open();
    // The ten groups and the favourites' row.
    EXPECT_EQ(picker->getGroupList()->getItems().size(), 11u);
    picker->onNewGroup(picker->getNewGroupButton());
    // The limit is checked before the input is made, so the picker is not hidden either.
    EXPECT_EQ(inputPanel(), nullptr);
    EXPECT_TRUE(picker->isVisible());
    const std::vector<std::string> tips = tipKeys();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "limitGroupTip"), tips.end());
}

TEST_F(SelectFavGroupTest, HoveringTheNewGroupButtonShowsItsCaptionInTheSecondaryColour)
{
    SelectFavGroup* picker = open();
    PanelButton* newGroup = picker->getNewGroupButton();
    EXPECT_EQ(newGroup->getContentSize(), Size(80, 25));
    EXPECT_EQ(newGroup->getPosition(), Vec2(20, 420 - 35));
    // The handlers are called directly, so the mouse position plays no part. Caption and icon must
    // change together, and both must return to their resting colour.
    newGroup->onMouseEnter();
    EXPECT_EQ(newGroup->getChildByName("name")->getColor(), skin()[10]);
    EXPECT_EQ(newGroup->getChildByName("icon")->getColor(), skin()[10]);
    newGroup->onMouseLeave();
    EXPECT_EQ(newGroup->getChildByName("name")->getColor(), skin()[5]);
    EXPECT_EQ(newGroup->getChildByName("icon")->getColor(), skin()[5]);
}

}  // namespace
