/*
 * Checks how groups of symbols are chosen, created, renamed, ordered and deleted from the
 * watch-list panel. The group button toggles a drop-down of list types followed by groups; from
 * there a row click picks the list, one button asks for a new name and another opens the group
 * editor. Names and confirmations pass through popups in the popup layer, where the helpers look
 * them up. The results are read from FavoritesData, from the recorded uploads and from the panel's
 * tabs.
 */
#include "FavoriteFixture.h"

#include "Classes/UIModule/Favorite/FavoriteGroupEditPanel.h"
#include "Classes/UIModule/Favorite/FavoriteGroupPanel.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Adds the ways into the drop-down and the editor, and the lookups for their rows, buttons and
// popups.
class FavoriteGroupPanelTest : public FavoriteTest {
protected:
    FavoriteGroupPanel* openGroups(FavoritePanel* panel)
    {
        // The button toggles, so call this only while the drop-down is closed; a second call in a
        // row would close it and fail the check below.
        panel->toggleGroupPanel(panel->getGroupButton());
        FavoriteGroupPanel* groups = panel->getGroupPanel();
        EXPECT_NE(groups, nullptr);
        EXPECT_TRUE(groups->isVisible());
        return groups;
    }

    FavoriteGroupEditPanel* openEditor(FavoritePanel* panel)
    {
        FavoriteGroupPanel* groups = openGroups(panel);
        // The editor is reached through the drop-down, which has to hide itself on the way.
        groups->onButtonClicked(groups->getEditButton());
        EXPECT_FALSE(groups->isVisible());
        FavoriteGroupEditPanel* editor = panel->getGroupEditPanel();
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    static PanelButton* rowButton(MyScrollView* list, const std::string& group, int tag)
    {
        ScrollViewItem* row = rowOf(list, group);
        // A row's buttons are named after their tag, "btn_" and the number, so the editor's tag
        // constants are enough to find one. Null when the group or the button is absent.
        return row != nullptr ? dynamic_cast<PanelButton*>(row->getChildByName("btn_" + std::to_string(tag)))
                              : nullptr;
    }

    // Group rows are compared by their text, the group's name, and not by a symbol as rowKeys
    // does.
    static std::vector<std::string> rowTexts(MyScrollView* list)
    {
        std::vector<std::string> texts;
        for (ScrollViewItem* row : list->getItems())
            texts.push_back(row->getText());
        return texts;
    }

    // The popup's OK button pressed.
    static void pressOk(InputPanel* input)
    {
        // Calls the button's callback directly, so a case can press OK without going through mouse
        // input.
        for (Node* child : input->getChildren())
            if (auto* button = dynamic_cast<PanelButton*>(child); button && button->getTag() == InputPanel::kOkTag)
                button->clickCallback(button);
    }

    // The last input popup the scene shows; null when none.
    InputPanel* shownInput() const
    {
        InputPanel* found = nullptr;
        // Popups that were closed may still sit in the layer, so hidden ones are passed over.
        for (InputPanel* input : layerChildren<InputPanel>())
            if (input->isVisible())
                found = input;
        return found;
    }
};

TEST_F(FavoriteGroupPanelTest, TheDropDownListsTypesAndGroupsWithCountsAndChoosesOne)
{
    setFavorites({"XAUUSD.GOODS", "EURUSD.FXCM"});
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    favorites->setGroupStocks("Metals", {symbol("XAGUSD.GOODS")});
    FavoritePanel* panel = makePanel();
    FavoriteGroupPanel* groups = openGroups(panel);
    EXPECT_TRUE(panel->getDimLayer()->isVisible());
    const std::vector<ScrollViewItem*>& rows = groups->getList()->getItems();
    // Four list types come first, then the one group at index 4.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(labelText(rows[0], "name"), typeName(0) + "(2)");
    EXPECT_EQ(labelText(rows[4], "name"), "Metals(1)");
    // The icon marks the list in force: the first type on a fresh panel, and no other row is
    // expected to have it, as the group's row shows.
    EXPECT_NE(rows[0]->getChildByName("icon"), nullptr);
    EXPECT_EQ(rows[4]->getChildByName("icon"), nullptr);

    // Choosing a row does three things at once: it closes the drop-down, lifts the dimming and
    // switches the panel's list.
    groups->onRowClicked(rows[4]);
    EXPECT_FALSE(groups->isVisible());
    EXPECT_FALSE(panel->getDimLayer()->isVisible());
    EXPECT_EQ(panel->getCurrentListName(), "Metals");

    // A list that went is marked by the first one.
    groups = openGroups(panel);
    // "Metals" is still the panel's current list when it is removed, so the rebuilt rows find no
    // match for it and fall back to the first type.
    ASSERT_TRUE(favorites->removeGroup("Metals", false, false));
    groups->rebuildRows();
    EXPECT_EQ(groups->getCurrentName(), typeName(0));
    EXPECT_NE(groups->getList()->getItems()[0]->getChildByName("icon"), nullptr);
    // The group button closes it again.
    panel->toggleGroupPanel(panel->getGroupButton());
    EXPECT_FALSE(groups->isVisible());
}

// The list types are captioned in the language in force; a row chosen in
// either language picks the list by its own name.
TEST_F(FavoriteGroupPanelTest, TheListTypesAreCaptionedInTheLanguageInForce)
{
    setFavorites({"XAUUSD.GOODS"});
    FavoritePanel* panel = makePanel();
    for (int language : {LanguageDataBase::kChinese, LanguageDataBase::kEnglish}) {
        SCOPED_TRACE(language);
        changeLanguage(language);
        // Taken from the language table, independently of the row, to compare with what the row
        // shows.
        const std::string caption = LanguageDataBase::getTextByIndex("goods", language);
        FavoriteGroupPanel* groups = openGroups(panel);
        const std::vector<ScrollViewItem*>& rows = groups->getList()->getItems();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(labelText(rows[1], "name"), caption + "(1)");
        // The click also closes the drop-down, which lets openGroups toggle it open again in the
        // next round.
        groups->onRowClicked(rows[1]);
        // The list is kept under its own name, whatever caption the row had; the tab shows the
        // caption.
        EXPECT_EQ(panel->getCurrentListName(), typeName(1));
        ASSERT_NE(panel->getCurrentTab(), nullptr);
        EXPECT_EQ(labelText(panel->getCurrentTab(), "name"), caption);
    }
}

TEST_F(FavoriteGroupPanelTest, AfterASkinChangeEveryRowKeepsItsFrame)
{
    FavoritePanel* panel = makePanel();
    FavoriteGroupPanel* groups = openGroups(panel);
    // Applied on an open drop-down, so the existing rows are recoloured and not merely built with
    // the right colours.
    groups->applySkin();
    for (ScrollViewItem* row : groups->getList()->getItems()) {
        ASSERT_NE(row->getHighlightNode(), nullptr);
        EXPECT_TRUE(row->getHighlightNode()->isVisible()) << row->getText();
        // A frame that stays visible but loses the row's size would pass the check above; this one
        // catches it.
        EXPECT_EQ(row->getHighlightNode()->getContentSize(), row->getContentSize()) << row->getText();
        EXPECT_EQ(row->getChildByName("name")->getColor(), skin()[5]) << row->getText();
    }
}

TEST_F(FavoriteGroupPanelTest, ANewGroupIsNamedOnceTheNameIsFreeAndTheTabsFollow)
{
    FavoritePanel* panel = makePanel();
    FavoriteGroupPanel* groups = openGroups(panel);
    groups->onButtonClicked(groups->getNewGroupButton());
    EXPECT_FALSE(groups->isVisible());
    InputPanel* input = shownInput();
    ASSERT_NE(input, nullptr);
    // A ninth character does not go in.
    type("ABCDEFGHI");
    EXPECT_EQ(input->getText(), "ABCDEFGH");
    // Replaces the eight typed letters; the name that counts is the text at the time OK is
    // pressed.
    input->getTextField()->setText("Metals");
    for (Node* child : input->getChildren())
        if (auto* button = dynamic_cast<PanelButton*>(child); button && button->getTag() == InputPanel::kOkTag)
            clickOn(button);
    EXPECT_FALSE(input->isVisible());
    EXPECT_EQ(FavoritesData::getInstance()->getGroupNames(), std::vector<std::string>{"Metals"});
    // Four list types and the new group, whose tab comes last; the strip follows without the panel
    // being shown again.
    EXPECT_EQ(panel->getTabStrip()->getItems().size(), 5u);
    EXPECT_EQ(panel->getTabStrip()->getItems().back()->getText(), "Metals");
    ASSERT_EQ(requests.ofKind(FavoritesData::KindGroupNames).size(), 1u);
}

TEST_F(FavoriteGroupPanelTest, TenGroupsOpenNoInput)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    // Ten groups are the most allowed: the eleventh request shows a tip and opens no popup.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(favorites->newGroup("G" + std::to_string(i)));
    FavoritePanel* panel = makePanel();
    FavoriteGroupPanel* groups = openGroups(panel);
    groups->onButtonClicked(groups->getNewGroupButton());
    EXPECT_EQ(shownInput(), nullptr);
    EXPECT_EQ(tipKeys().back(), "limitGroupTip");
    // With nine left, the same button on the same drop-down asks for a name again, so the count is
    // taken at each press.
    ASSERT_TRUE(favorites->removeGroup("G3", false, false));
    groups->onButtonClicked(groups->getNewGroupButton());
    EXPECT_NE(shownInput(), nullptr);
}

TEST_F(FavoriteGroupPanelTest, NamesAreCheckedBeforeTheyAreTaken)
{
    ASSERT_TRUE(FavoritesData::getInstance()->newGroup("Metals"));
    // newGroup and rename are the results expected from the two checks for one name; an empty tip
    // means that no tip is looked for.
    struct Case {
        std::string name;
        bool newGroup;
        bool rename;
        const char* tip;
    };
    // The two checks differ on the favourites' own type name: a new group may take it, a rename
    // may not, and the tip comes from the rename. Neither check creates anything, which is why
    // "Energy" passes both in turn.
    const Case cases[] = {
        {"", false, false, "inputErr"},
        {typeName(0), false, false, "GroupExist"},
        {"Metals", false, false, "GroupExist"},
        {StockData::getInstance()->getFavoriteTypeName(), true, false, "GroupExist"},
        {"Energy", true, true, ""},
    };
    for (const Case& c : cases) {
        // Counted before the checks, so that a tip left by the case before cannot pass for this
        // one's.
        const size_t tips = tipKeys().size();
        EXPECT_EQ(FavoriteGroupPanel::checkGroupName(c.name), c.newGroup) << c.name;
        EXPECT_EQ(FavoriteGroupEditPanel::checkRename(c.name), c.rename) << c.name;
        const std::vector<std::string> shown = tipKeys();
        if (*c.tip != '\0') {
            ASSERT_GT(shown.size(), tips) << c.name;
            EXPECT_EQ(shown.back(), c.tip) << c.name;
        }
    }
}

TEST_F(FavoriteGroupPanelTest, TheEditorDeletesRenamesAndPlacesGroupsFirst)
{
    FavoritesData* favorites = FavoritesData::getInstance();
    for (const char* name : {"Metals", "Energy", "Bonds"})
        ASSERT_TRUE(favorites->newGroup(name));
    // Creating the three groups uploaded their names; cleared so that the move below accounts for
    // exactly one upload.
    requests.uploads.clear();
    FavoritePanel* panel = makePanel();
    FavoriteGroupEditPanel* editor = openEditor(panel);
    ASSERT_TRUE(editor->isVisible());
    // The tabs make way for the editor until it is closed.
    EXPECT_FALSE(panel->getTabStrip()->isVisible());
    EXPECT_EQ(rowTexts(editor->getList()), (std::vector<std::string>{"Metals", "Energy", "Bonds"}));

    // Bonds moves from third to first and the other two keep their order. The store changes at
    // once, without waiting for the editor to close.
    editor->onRowButtonClicked(rowButton(editor->getList(), "Bonds", FavoriteGroupEditPanel::kPlaceTopTag));
    EXPECT_EQ(favorites->getGroupNames(), (std::vector<std::string>{"Bonds", "Metals", "Energy"}));
    ASSERT_EQ(requests.ofKind(FavoritesData::KindGroupNames).size(), 1u);
    EXPECT_EQ(rowTexts(editor->getList()), (std::vector<std::string>{"Bonds", "Metals", "Energy"}));

    editor->onRowButtonClicked(rowButton(editor->getList(), "Energy", FavoriteGroupEditPanel::kRenameTag));
    InputPanel* input = shownInput();
    ASSERT_NE(input, nullptr);
    // The popup carries the group's old name as its user text, which stays "Energy" while the
    // field's text changes.
    EXPECT_EQ(input->getUserText(), "Energy");
    input->getTextField()->setText("Energy");
    pressOk(input);
    EXPECT_TRUE(input->isVisible()); // its own name is taken
    // A refused name leaves the popup open, so the same one takes the next try; the renamed group
    // keeps its third place.
    input->getTextField()->setText("Oil");
    pressOk(input);
    EXPECT_EQ(favorites->getGroupNames(), (std::vector<std::string>{"Bonds", "Metals", "Oil"}));

    editor->onRowButtonClicked(rowButton(editor->getList(), "Metals", FavoriteGroupEditPanel::kDeleteTag));
    std::vector<MessagePanel*> dialogs = layerChildren<MessagePanel>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getUserText(), "Metals");
    // The left button cancels and all three groups stay; the right one then deletes the group
    // named by the dialog's user text.
    editor->onConfirmDelete(dialogs[0], MessagePanel::kLeftTag);
    EXPECT_EQ(favorites->getGroupNames().size(), 3u);
    editor->onConfirmDelete(dialogs[0], MessagePanel::kRightTag);
    EXPECT_EQ(favorites->getGroupNames(), (std::vector<std::string>{"Bonds", "Oil"}));
    EXPECT_EQ(rowTexts(editor->getList()), (std::vector<std::string>{"Bonds", "Oil"}));

    // Closing brings the lists back with the new tabs.
    editor->onClose();
    EXPECT_TRUE(panel->getTabStrip()->isVisible());
    // Bonds and Oil are left, so the last tab shows both the rename and the deletion.
    EXPECT_EQ(panel->getTabStrip()->getItems().back()->getText(), "Oil");
}

}  // namespace
