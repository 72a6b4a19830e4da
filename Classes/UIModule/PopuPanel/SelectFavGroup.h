#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <string>

class MyScrollView;
class PanelButton;
class ScrollViewItem;
class StockInfo;

// The popup in which the user decides, for one symbol, whether it is a
// favourite and which favourites groups hold it, and can make a new group.
// Each list is a row with a ring to tick; nothing is stored before "ok". Made
// for one request, it leaves its parent shortly after it hides. Main thread
// only.
class SelectFavGroup : public PopuPanelBase {
public:
    // The bottom buttons' tags (the close button is a cancel).
    static constexpr int kCancelTag = 1;
    static constexpr int kOkTag = 2;
    // The longest name of a new group, in characters.
    static constexpr int kMaxNameLength = 8;
    static constexpr float kTipSeconds = 5.0f;

    // Autoreleased; null when it cannot be made.
    static SelectFavGroup* create(StockInfo* symbol);

    // Hides, then leaves the parent 0.01 s later.
    void hidePanel() override;
    // The rows again from the favourites store; a ring the user changed
    // keeps its state.
    void rebuildGroupList();

    MyScrollView* getGroupList() const { return m_groupList; }
    StockInfo* getSymbol() const { return m_symbol; }
    PanelButton* getNewGroupButton() const { return m_newGroupButton; }
    const std::string& getAllFavoritesName() const { return m_allFavoritesName; }

    // Reached by the picker's own buttons; public for the tests that drive
    // them.
    void onRingButton(PanelButton* ring);
    void onBottomButton(PanelButton* button);
    void onNewGroup(PanelButton* button);
    void onNewGroupHover(PanelButton* button);

protected:
    SelectFavGroup();

private:
    bool initWithSymbol(StockInfo* symbol);
    bool addBottomButton(int tag, const std::string& captionKey);
    bool addNewGroupButton();
    ScrollViewItem* addGroupRow(const std::string& name, bool ticked);
    // The name check of a new group: refused with a notice when empty or
    // taken.
    static bool isNameAccepted(const std::string& name);

    MyScrollView* m_groupList = nullptr;
    StockInfo* m_symbol = nullptr;
    PanelButton* m_newGroupButton = nullptr;
    std::string m_allFavoritesName;
};
