#pragma once

#include "Classes/UIModule/Favorite/FavoriteBasePanel.h"

#include <functional>
#include <string>
#include <vector>

class InputPanel;
class LangLabelTTF;
class MyScrollView;
class PanelButton;
class ScrollViewItem;

// The group editor over the watch-list panel: one row per group with its
// symbol count and three buttons, delete (after "whetherDelGroup"), rename
// and place first. It stays open across its changes; every hide runs the
// close callback. Main thread only.
class FavoriteGroupEditPanel : public FavoriteBasePanel {
public:
    static constexpr int kDeleteTag = 0;
    static constexpr int kRenameTag = 1;
    static constexpr int kPlaceTopTag = 2;

    // Autoreleased; null when it cannot be made.
    static FavoriteGroupEditPanel* create(const engine::Size& size);

    bool initPopup(const engine::Size& size) override;
    void show(const std::function<void()>& closeCallback);
    void rebuildRows();
    void onRowButtonClicked(PanelButton* button);
    void onConfirmDelete(MessagePanel* dialog, int tag);
    // Empty names, the symbol store's favourites name and names in use (the
    // group's own included) are refused with a notice.
    static bool checkRename(const std::string& name);
    void onRenameEntered(InputPanel* input);
    void onFavoritesChanged(int kind);

    void onClose() override;
    void hidePanel() override;
    void setPanelSize(float width, float height) override;
    void applySkin() override;

    MyScrollView* getList() const { return m_list; }

protected:
    FavoriteGroupEditPanel() = default;
    ~FavoriteGroupEditPanel() override;

private:
    ScrollViewItem* addRow(const std::string& name);
    void placeButtons(ScrollViewItem* row);

    MyScrollView* m_list = nullptr;
    std::vector<LangLabelTTF*> m_headers;
    std::function<void()> m_closeCallback;
    int m_listenerId = -1;
};
