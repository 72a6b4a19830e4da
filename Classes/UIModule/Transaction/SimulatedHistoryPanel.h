#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

class PanelButton;
class SimulatedHistoryLayer;

// The popup over the trading area that holds the demo account's history
// page, titled "viewHistory". It is made once, on the first opening, and
// then only shown and hidden; it keeps no owner, so the page's own filter
// shows the range. Main thread only.
class SimulatedHistoryPanel : public PopuPanelBase {
public:
    static constexpr int kCloseTag = 1;
    static constexpr int kZOrder = 100;

    // The entry point of the demo trading page's "viewHistory": the one
    // panel, made and added to the host (at z 100) on first use, covering
    // the host's content size, shown. Null when it cannot be made.
    static SimulatedHistoryPanel* open(engine::Node* host);
    // The panel once made (while its host lives), else null.
    static SimulatedHistoryPanel* getInstance() { return s_instance; }
    // Autoreleased; null when it cannot be made.
    static SimulatedHistoryPanel* create();

    bool init() override;
    // The base show, the close button's input, then the page's showPage.
    void showPanel() override;
    void hidePanel() override;
    // The panel covers its host from its corner.
    void centerInWindow(int width, int height) override;
    virtual void setPanelSize(float width, float height);
    // The page's list again while the panel shows.
    void refreshIfVisible();
    void onClose(PanelButton* button);

    SimulatedHistoryLayer* getPage() const { return m_page; }

protected:
    SimulatedHistoryPanel() = default;
    ~SimulatedHistoryPanel() override;

private:
    static SimulatedHistoryPanel* s_instance;

    SimulatedHistoryLayer* m_page = nullptr;
};
