#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

class BusinessHistoryLayer;
class LabelTabControl;
class LangLabelButton;
class PanelButton;

// The popup over the trading area that holds the bank account's history,
// titled "viewHistory": a tab strip with "market_id_1" (the spot page) and
// "market_id_0" (the deferred page) and one history page per tab. It always
// opens on the first tab. The shell makes it once, on first use, and then
// only shows and hides it; it keeps no owner, so the pages' own filters
// show their ranges. Main thread only.
class BusinessHistoryPanel : public PopuPanelBase {
public:
    static constexpr int kCloseTag = 1;
    static constexpr int kFirstTabTag = 40;
    static constexpr int kSecondTabTag = 41;
    static constexpr int kZOrder = 100;
    static constexpr int kTabsZOrder = 20;

    // Autoreleased; null when it cannot be made.
    static BusinessHistoryPanel* create();

    bool init() override;
    // The base show, the close button and the tabs take input, the first
    // tab.
    void showPanel() override;
    void hidePanel() override;
    // The panel covers its host from its corner.
    void centerInWindow(int width, int height) override;
    virtual void setPanelSize(float width, float height);
    void applySkin() override;

    // The first tab's page shows and the second's hides, or the other way.
    void selectTab(bool first);
    void setPagesColorInverted(bool inverted);
    // Both pages' lists again while the panel shows.
    void refreshIfVisible();
    void onTab(LangLabelButton* tab);
    void onClose(PanelButton* button);

    BusinessHistoryLayer* getPageMode1() const { return m_pageMode1; }
    BusinessHistoryLayer* getPageMode0() const { return m_pageMode0; }
    LabelTabControl* getTabs() const { return m_tabs; }
    bool isFirstTabSelected() const { return m_selectedTab == 1; }

protected:
    BusinessHistoryPanel() = default;

private:
    BusinessHistoryLayer* m_pageMode1 = nullptr;
    BusinessHistoryLayer* m_pageMode0 = nullptr;
    LabelTabControl* m_tabs = nullptr;
    unsigned char m_selectedTab = 1;
};
