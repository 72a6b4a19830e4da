#pragma once

#include "Classes/UIModule/Favorite/FavoriteBasePanel.h"

#include <functional>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class FavoriteManagerScrollView;
class LangLabelTTF;
class PanelButton;
class StockInfo;

// The popup in which the user reorders and prunes the list the watch-list
// panel shows: select rows, select all, delete the selected after a
// confirmation, put a row first, drag a row by its handle. It works on a
// copy; only its close button hands the edited list back, in one callback.
// Any other hide drops the edit. Main thread only.
class FavoriteEditPanel : public FavoriteBasePanel {
public:
    using DoneCallback = std::function<void(std::vector<StockInfo*>& edited)>;
    static constexpr int kSelectAllTag = 1;
    static constexpr int kDeleteTag = 2;

    // Autoreleased; null when it cannot be made.
    static FavoriteEditPanel* create(const engine::Size& size);

    bool initPopup(const engine::Size& size) override;
    // Starts a new edit of a copy of the list.
    virtual void show(const std::vector<StockInfo*>& symbols, const DoneCallback& done);
    void onClose() override;
    void hidePanel() override;
    void setPanelSize(float width, float height) override;
    void applySkin() override;

    void onBottomButtonClicked(PanelButton* button);
    void onConfirmDelete(MessagePanel* dialog, int tag);
    void onSelectionChanged();
    void updateDeleteLabel(int count);

    FavoriteManagerScrollView* getList() const { return m_list; }
    PanelButton* getSelectAllButton() const { return m_selectAllButton; }
    PanelButton* getDeleteButton() const { return m_deleteButton; }
    engine::Label* getDeleteLabel() const { return m_deleteLabel; }

protected:
    FavoriteEditPanel() = default;

private:
    FavoriteManagerScrollView* m_list = nullptr;
    DoneCallback m_done;
    PanelButton* m_deleteButton = nullptr;
    PanelButton* m_selectAllButton = nullptr;
    engine::Label* m_deleteLabel = nullptr;
    std::vector<LangLabelTTF*> m_headers;
    std::vector<engine::Sprite*> m_separators;
};
