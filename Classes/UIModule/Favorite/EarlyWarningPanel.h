#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <cstdint>
#include <vector>

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine
class EarlyWarScrollView;
class LangLabelTTF;
class MessagePanel;
class PanelButton;
class ScrollViewItem;
class StockInfo;
class WarnInfo;

// The popup that lists the user's price alerts, one row per stored alert
// whose symbol is known. Pressing a row opens its action bar (open the
// chart, modify, delete) and closes any other; two buttons add an alert
// (through the symbol chooser) and delete them all. Deletions are requests:
// rows go when the server's deleted-ids reply arrives. The popup layer
// keeps the one list for the whole run; rows are built on the first show
// and after a reset, and follow the replies in between. Main thread only.
class EarlyWarningPanel : public PopuPanelBase {
public:
    static constexpr int kAddTag = 0;
    static constexpr int kDeleteAllTag = 1;
    static constexpr int kCloseTag = 99;
    static constexpr size_t kMaxAlerts = 100;
    static constexpr float kRowHeight = 50;
    static constexpr float kBarHeight = 45;
    static constexpr float kViewHeight = 400;
    // With fewer rows the list shows its top, else its end.
    static constexpr size_t kRowsShownFromTop = 8;
    static constexpr float kTipSeconds = 5;

    // Autoreleased; null when it cannot be made.
    static EarlyWarningPanel* create(const engine::Color3B& colour, const engine::Size& size);

    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size);
    void showPanel() override;
    void hidePanel() override;
    void applySkin() override;

    // The alert's row refreshed, or added when it has none.
    void updateWarnRow(uint32_t warnId);
    // The alert's row goes (the alert is still stored).
    void removeWarnRow(uint32_t warnId);
    void clearList();
    // Every row goes; the next show builds them again.
    void resetList();
    // By tag: add, delete all, delete, modify, open the chart, close.
    void menuCallback(PanelButton* button);
    // The symbol chooser's answer: the add-alert popup for it.
    void addCallback(StockInfo* stock);
    void confirmDeleteAllCallback(MessagePanel* dialog, int tag);
    void confirmDeleteCallback(MessagePanel* dialog, int tag);
    void onRowClicked(ScrollViewItem* row);

    EarlyWarScrollView* getList() const { return m_list; }
    ScrollViewItem* getSelectedRow() const { return m_selectedRow; }
    bool needsRebuild() const { return m_rebuild; }

protected:
    EarlyWarningPanel() = default;

private:
    bool buildButtons();
    bool buildHeader();
    void fillList();
    void relayoutList();
    void openDialog(const char* messageKey, void (EarlyWarningPanel::*answer)(MessagePanel*, int));
    // The selected row's alert; a tip without a selected row.
    const WarnInfo* selectedAlert();
    void openChart();
    void modifySelected();
    static void tip(const char* key);

    EarlyWarScrollView* m_list = nullptr;
    ScrollViewItem* m_selectedRow = nullptr;
    std::vector<LangLabelTTF*> m_headerLabels;
    engine::Sprite* m_separator = nullptr;
    PanelButton* m_deleteAllButton = nullptr;
    LangLabelTTF* m_deleteAllLabel = nullptr;
    PanelButton* m_addButton = nullptr;
    engine::Scale9Sprite* m_headerBar = nullptr;
    bool m_rebuild = true;
};
