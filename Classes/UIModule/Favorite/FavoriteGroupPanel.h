#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}  // namespace engine
class FavoritePanel;
class InputPanel;
class MyScrollView;
class PanelButton;
class ScrollViewItem;

// The drop-down under the watch-list's tabs: one framed row per list type
// and group with its symbol count, the current list marked by a ring; a
// row chooses that list. At the bottom "NewGroup" (at most ten groups) and
// "editGroup" (the group editor). Main thread only.
class FavoriteGroupPanel : public PopuPanelBase {
public:
    static constexpr int kNewGroupTag = 1;
    static constexpr int kEditTag = 2;
    using SelectCallback = std::function<void(const std::string& name)>;

    // Autoreleased; null when it cannot be made.
    static FavoriteGroupPanel* create(FavoritePanel* owner, const engine::Size& size);

    using PopuPanelBase::init;
    bool init(FavoritePanel* owner, const engine::Size& size);
    // Opens with the current list marked; the callback gets a chosen list.
    void show(const std::string& currentName, const SelectCallback& callback);
    void rebuildRows();
    void onRowClicked(ScrollViewItem* row);
    void hideAndNotify();
    void onButtonClicked(PanelButton* button);
    // Empty names and names in use are refused with a notice.
    static bool checkGroupName(const std::string& name);
    void onNewGroupEntered(InputPanel* input);
    void onFavoritesChanged(int kind);
    void setWidth(float width);

    void hidePanel() override;
    void centerInWindow(int, int) override {}
    void applySkin() override;

    MyScrollView* getList() const { return m_list; }
    const std::string& getCurrentName() const { return m_currentName; }
    PanelButton* getNewGroupButton() const { return m_newGroupButton; }
    PanelButton* getEditButton() const { return m_editButton; }

protected:
    FavoriteGroupPanel();
    ~FavoriteGroupPanel() override;

private:
    ScrollViewItem* addRow(const std::string& name);
    void placeRow(ScrollViewItem* row);

    MyScrollView* m_list = nullptr;
    SelectCallback m_callback;
    std::string m_currentName;
    std::vector<engine::Sprite*> m_separators;
    PanelButton* m_newGroupButton = nullptr;
    PanelButton* m_editButton = nullptr;
    FavoritePanel* m_owner = nullptr;
    int m_listenerId = -1;
};
