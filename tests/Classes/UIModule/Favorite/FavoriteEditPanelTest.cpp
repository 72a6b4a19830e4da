/*
 * Checks the popup that edits a watch list: selecting, deleting and moving rows, and what closing
 * it writes back. A case seeds the favourites, shows a FavoritePanel, opens its edit popup and
 * calls the popup's handlers directly with buttons looked up by row key. The popup works on its
 * own copy of the order. Closing commits that copy to FavoritesData, whose upload is caught by the
 * fixture's recorder, while hiding the panel drops it. The last test runs the merge behind a list
 * type's edit alone, without any scene.
 */
#include "FavoriteFixture.h"

#include "Classes/UIModule/Favorite/FavoriteEditPanel.h"
#include "Classes/UIModule/Favorite/FavoriteManagerScrollView.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

// Adds the steps shared by the popup's cases: opening it, finding a row's button, collecting its
// open dialogs and reading back the favourites it uploaded.
class FavoriteEditPanelTest : public FavoriteTest {
protected:
    FavoriteEditPanel* openEdit(FavoritePanel* panel)
    {
        // The popup belongs to the panel and is fetched again on each opening, so a case should
        // use the pointer returned here after reopening.
        panel->showEditPanel();
        FavoriteEditPanel* edit = panel->getEditPanel();
        EXPECT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isVisible());
        return edit;
    }

    static std::string deleteLabel(FavoriteEditPanel* edit) { return edit->getDeleteLabel()->getString(); }
    // Built from the language table, so the expected caption holds in whichever language is in
    // force, for example the word for delete followed by "(4)".
    std::string deleteText(int count) const { return text("delete") + "(" + std::to_string(count) + ")"; }

    static PanelButton* childButton(FavoriteEditPanel* edit, const std::string& key, const char* name)
    {
        // Rows of the edit list carry the symbol's full key as their text, which is what rowOf
        // compares. The result is null when the row is absent or its child of that name is not a
        // PanelButton.
        ScrollViewItem* row = rowOf(edit->getList(), key);
        return row != nullptr ? dynamic_cast<PanelButton*>(row->getChildByName(name)) : nullptr;
    }

    // The confirmation dialogs open over the popup.
    static std::vector<MessagePanel*> dialogsOf(FavoriteEditPanel* edit)
    {
        std::vector<MessagePanel*> found;
        // Hidden dialogs are skipped, so the size of the result tells how many questions are open
        // now.
        for (Node* child : edit->getChildren())
            if (auto* dialog = dynamic_cast<MessagePanel*>(child); dialog != nullptr && dialog->isVisible())
                found.push_back(dialog);
        return found;
    }

    // The favourites' entries of the one favourites upload, in its order:
    // key and position.
    std::vector<std::pair<std::string, uint32_t>> favoritesUpload() const
    {
        std::vector<std::pair<std::string, uint32_t>> entries;
        const std::vector<RecordingRequests::Upload> uploads = requests.ofKind(FavoritesData::KindFavorites);
        // Fails the case on zero or on several uploads, yet returns normally, so the caller's
        // comparison still reports what was found.
        EXPECT_EQ(uploads.size(), 1u);
        if (uploads.empty())
            return entries;
        for (const auto& [key, record] : uploads[0].entries) {
            uint32_t position = 0;
            // The position is read from the record itself and not taken from the entry's place, so
            // a comparison covers both the order and the stored numbers.
            EXPECT_TRUE(readPositionRecord(record, position));
            entries.emplace_back(key, position);
        }
        return entries;
    }
};

TEST_F(FavoriteEditPanelTest, TheDeleteCaptionCountsTheSelection)
{
    setFavorites({"XAUUSD.GOODS", "XAGUSD.GOODS", "EURUSD.FXCM", "DXY.NYF", "USDJPY.FXCM"});
    FavoritePanel* panel = makePanel();
    FavoriteEditPanel* edit = openEdit(panel);
    EXPECT_EQ(deleteLabel(edit), deleteText(0));
    // The panel's own rows give way while the popup is open.
    EXPECT_FALSE(panel->getRowList()->isVisible());

    // Nothing selected: no question is asked.
    edit->onBottomButtonClicked(edit->getDeleteButton());
    EXPECT_TRUE(dialogsOf(edit).empty());

    edit->onBottomButtonClicked(edit->getSelectAllButton());
    EXPECT_EQ(deleteLabel(edit), deleteText(5));
    // A click on a selected row takes it out again: five less DXY.NYF leaves four.
    edit->getList()->onSelectClicked(childButton(edit, "DXY.NYF", "select"));
    EXPECT_EQ(deleteLabel(edit), deleteText(4));
    // Select all again clears every row.
    edit->onBottomButtonClicked(edit->getSelectAllButton());
    // Four of five rows were selected before this press, and the button still clears them instead
    // of filling up to five.
    EXPECT_EQ(deleteLabel(edit), deleteText(0));
    EXPECT_EQ(edit->getList()->getSelectedCount(), 0);
}

TEST_F(FavoriteEditPanelTest, TheCaptionsFollowTheLanguage)
{
    setFavorites({"XAUUSD.GOODS"});
    // The panel is made once, before the loop, so its add and edit captions have to change on a
    // living panel.
    FavoritePanel* panel = makePanel();
    struct Case {
        int language;
        const char* add;
        const char* edit;
        const char* deleteLabel;
    };
    // The literals are spelled out here, unlike deleteText, so that a wrong entry in the language
    // table is noticed too.
    const Case cases[] = {{0, "添加自选", "编辑自选", "删除(0)"}, {1, "Add symbols", "Edit list", "Delete(0)"}};
    for (const Case& c : cases) {
        changeLanguage(c.language);
        EXPECT_EQ(labelText(panel->getAddButton(), "name"), c.add) << c.language;
        EXPECT_EQ(labelText(panel->getEditButton(), "name"), c.edit) << c.language;
        FavoriteEditPanel* edit = openEdit(panel);
        EXPECT_EQ(deleteLabel(edit), c.deleteLabel) << c.language;
        // Closed so that the next round opens the popup anew under the other language.
        edit->onClose();
    }
}

TEST_F(FavoriteEditPanelTest, AFreshEditForgetsTheSelectionOfADroppedOne)
{
    setFavorites({"XAUUSD.GOODS", "XAGUSD.GOODS"});
    FavoritePanel* panel = makePanel();
    FavoriteEditPanel* edit = openEdit(panel);
    edit->getList()->onSelectClicked(childButton(edit, "XAUUSD.GOODS", "select"));
    EXPECT_EQ(deleteLabel(edit), deleteText(1));
    // Hiding the panel with the popup open drops the edit together with its one selected row;
    // showing the panel again must not revive either.
    panel->onHide();
    panel->onShow();
    edit = openEdit(panel);
    EXPECT_EQ(deleteLabel(edit), deleteText(0));
    EXPECT_EQ(edit->getList()->getSelectedCount(), 0);
}

TEST_F(FavoriteEditPanelTest, TheEditPopupShowsLongNamesAlmostWhole)
{
    // Set before the popup builds its rows. The fixture's TearDown puts the old name back, as the
    // symbol outlives the case.
    symbol("XAUUSD.GOODS")->name = "ABCDEFGHIJ";
    setFavorites({"XAUUSD.GOODS"});
    FavoriteEditPanel* edit = openEdit(makePanel());
    EXPECT_EQ(labelText(rowOf(edit->getList(), "XAUUSD.GOODS"), "name"), "ABCDEFGHIJ");
}

// An edit of one list type goes into the whole favourites: the edited
// order fills that type's places, the others stay where they were.
TEST_F(FavoriteEditPanelTest, AnEditOfAListTypeIsMergedIntoTheWholeFavourites)
{
    // The favourites field is the whole list expected after closing, not just the rows of the
    // edited type.
    struct Case {
        const char* what;
        bool deleteGold;
        std::vector<std::string> favourites;
    };
    // The edited type holds places 0 and 2 of gold, EURUSD, silver, DXY. Silver first puts silver
    // in place 0 and gold in place 2. With gold deleted, only silver is left for place 0, place 2
    // falls away and DXY moves up to position 2.
    const Case cases[] = {
        {"silver first", false, {"XAGUSD.GOODS", "EURUSD.FXCM", "XAUUSD.GOODS", "DXY.NYF"}},
        {"silver first, gold deleted", true, {"XAGUSD.GOODS", "EURUSD.FXCM", "DXY.NYF"}},
    };
    for (const Case& c : cases) {
        // The cases share one store and one recorder, so uploads and order marks left by the round
        // before are cleared first.
        requests.uploads.clear();
        for (const char* key : kSymbols)
            symbol(key)->favoriteIndex = StockInfo::kUnranked;
        setFavorites({"XAUUSD.GOODS", "EURUSD.FXCM", "XAGUSD.GOODS", "DXY.NYF"});
        FavoritePanel* panel = makePanel();
        // Narrows the panel to its second list type, so the popup lists gold and silver and leaves
        // out EURUSD and DXY.
        panel->selectListByName(typeName(1));
        FavoriteEditPanel* edit = openEdit(panel);
        edit->getList()->onPlaceTopClicked(childButton(edit, "XAGUSD.GOODS", "placetop"));
        EXPECT_EQ(rowKeys(edit->getList()), (std::vector<std::string>{"XAGUSD.GOODS", "XAUUSD.GOODS"})) << c.what;
        if (c.deleteGold) {
            edit->getList()->onSelectClicked(childButton(edit, "XAUUSD.GOODS", "select"));
            // With a row selected the delete button only asks; the row goes when onConfirmDelete
            // gets the right button's tag.
            edit->onBottomButtonClicked(edit->getDeleteButton());
            const std::vector<MessagePanel*> dialogs = dialogsOf(edit);
            ASSERT_EQ(dialogs.size(), 1u) << c.what;
            edit->onConfirmDelete(dialogs[0], MessagePanel::kRightTag);
            EXPECT_EQ(deleteLabel(edit), deleteText(0)) << c.what;
        }
        // Nothing reaches the store before the close button.
        EXPECT_TRUE(requests.uploads.empty()) << c.what;
        // setFavorites leaves the symbol unranked, so a rank here could come only from the popup's
        // move.
        EXPECT_EQ(symbol("XAGUSD.GOODS")->favoriteIndex, StockInfo::kUnranked) << c.what;
        edit->onClose();
        EXPECT_EQ(favoriteKeys(), c.favourites) << c.what;
        std::vector<std::pair<std::string, uint32_t>> expected;
        // Positions must run from 0 without a gap, also after a deletion: silver 0, EURUSD 1, DXY
        // 2.
        for (size_t i = 0; i < c.favourites.size(); ++i)
            expected.emplace_back(c.favourites[i], uint32_t(i));
        EXPECT_EQ(favoritesUpload(), expected) << c.what;
        // favoritesUpload looks at one kind; this count covers all kinds and so rules out a stray
        // upload of groups.
        EXPECT_EQ(requests.uploads.size(), 1u) << c.what;
        // The quote list's order is not this popup's.
        for (const char* key : kSymbols)
            EXPECT_EQ(symbol(key)->favoriteRank, StockInfo::kUnranked) << c.what << " " << key;
        // Takes the panel out of the scene before the next round makes its own.
        panel->removeFromParent();
    }
}

TEST_F(FavoriteEditPanelTest, AGroupEditUploadsTheGroupsAndLeavesTheFavouritesAlone)
{
    setFavorites({"XAUUSD.GOODS", "XAGUSD.GOODS"});
    FavoritesData* favorites = FavoritesData::getInstance();
    ASSERT_TRUE(favorites->newGroup("Metals"));
    favorites->setGroupStocks("Metals", {symbol("XAUUSD.GOODS"), symbol("XAGUSD.GOODS")});
    // Making and filling the group sends requests of its own, which must not count towards the
    // edit's single upload.
    requests.uploads.clear();
    FavoritePanel* panel = makePanel();
    panel->selectListByName("Metals");
    FavoriteEditPanel* edit = openEdit(panel);
    edit->getList()->onPlaceTopClicked(childButton(edit, "XAGUSD.GOODS", "placetop"));
    edit->onClose();
    EXPECT_EQ(keysOf(favorites->getGroupStocks("Metals")),
              (std::vector<std::string>{"XAGUSD.GOODS", "XAUUSD.GOODS"}));
    // The group holds the same two symbols as the favourites, so an edit that leaked into the
    // favourites would show as a swapped order here.
    EXPECT_EQ(favoriteKeys(), (std::vector<std::string>{"XAUUSD.GOODS", "XAGUSD.GOODS"}));
    ASSERT_EQ(requests.uploads.size(), 1u);
    EXPECT_EQ(requests.uploads[0].kind, FavoritesData::KindGroupMembers);
    for (const char* key : {"XAUUSD.GOODS", "XAGUSD.GOODS"}) {
        // Ranks are marks on the shared symbols, not on the group, so a group's new order must
        // leave them unset.
        EXPECT_EQ(symbol(key)->favoriteIndex, StockInfo::kUnranked) << key;
        EXPECT_EQ(symbol(key)->favoriteRank, StockInfo::kUnranked) << key;
    }
}

TEST_F(FavoriteEditPanelTest, AnEditDroppedWhenThePanelHidesChangesNothing)
{
    setFavorites({"XAUUSD.GOODS", "XAGUSD.GOODS"});
    FavoritePanel* panel = makePanel();
    FavoriteEditPanel* edit = openEdit(panel);
    edit->getList()->onPlaceTopClicked(childButton(edit, "XAGUSD.GOODS", "placetop"));
    // Hides the panel without onClose, the step that would have committed silver's move to the
    // top.
    panel->onHide();
    EXPECT_FALSE(edit->isVisible());
    // The same move followed by onClose would have put silver first; here the old order stands and
    // nothing was sent.
    EXPECT_EQ(favoriteKeys(), (std::vector<std::string>{"XAUUSD.GOODS", "XAGUSD.GOODS"}));
    EXPECT_TRUE(requests.uploads.empty());
    EXPECT_EQ(symbol("XAGUSD.GOODS")->favoriteIndex, StockInfo::kUnranked);
    EXPECT_EQ(symbol("XAGUSD.GOODS")->favoriteRank, StockInfo::kUnranked);
}

TEST_F(FavoriteEditPanelTest, DeletingEveryRowWritesAnEmptyList)
{
    setFavorites({"XAUUSD.GOODS", "XAGUSD.GOODS"});
    FavoritePanel* panel = makePanel();
    FavoriteEditPanel* edit = openEdit(panel);
    edit->onBottomButtonClicked(edit->getSelectAllButton());
    edit->onBottomButtonClicked(edit->getDeleteButton());
    ASSERT_EQ(dialogsOf(edit).size(), 1u);
    // Cancel changes nothing; delete takes them all.
    edit->onConfirmDelete(dialogsOf(edit)[0], MessagePanel::kLeftTag);
    EXPECT_EQ(edit->getList()->getSymbols().size(), 2u);
    // The dialog may be null: the tag alone decides, and the right one deletes the selection that
    // survived the cancel.
    edit->onConfirmDelete(nullptr, MessagePanel::kRightTag);
    EXPECT_TRUE(edit->getList()->getSymbols().empty());
    edit->onClose();
    EXPECT_TRUE(favoriteKeys().empty());
    // An empty list is still uploaded, with no entries; sending nothing would leave the service
    // with the old favourites.
    ASSERT_EQ(requests.ofKind(FavoritesData::KindFavorites).size(), 1u);
    EXPECT_TRUE(requests.uploads[0].entries.empty());
    // The change notice is delivered by hand, after which the panel offers its add button in place
    // of rows.
    panel->onFavoritesChanged(FavoritesData::KindFavorites);
    EXPECT_TRUE(panel->getEmptyAddButton()->isVisible());
}

TEST(FavoriteMerge, TheEditedOrderFillsThePlacesOfItsType)
{
    // Symbols stand in by address only.
    StockInfo* s[6] = {};
    // Owns the symbols until the test ends; s holds plain pointers into it.
    std::vector<std::unique_ptr<StockInfo>> owned;
    for (StockInfo*& one : s) {
        owned.push_back(std::make_unique<StockInfo>());
        one = owned.back().get();
    }
    // The numbers are indexes into s: the whole favourites, the members of the edited type, the
    // type's order after the edit, and the expected result.
    struct Case {
        std::vector<int> favourites;
        std::vector<int> type;
        std::vector<int> edited;
        std::vector<int> merged;
    };
    // In the first case the type owns places 0 and 2, so 2 then 0 fill them around 1 and 3. In the
    // second only 2 is left: it takes place 0, and place 2 is dropped, giving 2, 1, 3. An empty
    // edit removes the type's members, and a type without members changes nothing.
    const Case cases[] = {
        {{0, 1, 2, 3}, {0, 2}, {2, 0}, {2, 1, 0, 3}},
        {{0, 1, 2, 3}, {0, 2}, {2}, {2, 1, 3}},
        {{0, 1, 2, 3}, {0, 2}, {}, {1, 3}},
        {{0, 1, 2, 3}, {0, 1, 2, 3}, {3, 2, 1, 0}, {3, 2, 1, 0}},
        {{0, 1}, {}, {}, {0, 1}},
    };
    const auto pick = [&](const std::vector<int>& indexes) {
        std::vector<StockInfo*> picked;
        for (int i : indexes)
            picked.push_back(s[i]);
        return picked;
    };
    // Vectors of pointers are compared, so it is identity and order that count; the symbols'
    // contents play no part.
    for (const Case& c : cases)
        EXPECT_EQ(FavoritePanel::mergeTypeEdit(pick(c.favourites), pick(c.type), pick(c.edited)), pick(c.merged));
}

}  // namespace
