#pragma once

#include "Classes/UIModule/GeneralModule/LeftPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"
#include "Classes/WorldNeighbours.h"

#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine
class BusinessHistoryPanel;
class LabelTabControl;
class PanelButton;
class SimulatedHistoryPanel;
class TransactionLayer;

// The trading area of the left column (and the mini window's own): it holds
// a page per account kind (0 bank, 1 demo), shows one of them under a title
// strip and a tool row (filter caption, time filter, reset or refresh),
// follows the bank account's sign-in popups and sign-out, reports which page
// the user went to, and passes the scene's resets, colour swaps and window
// moves on to its pages. A kind without a page is never shown. Main thread
// only.
class TransactionMaster : public LeftPanelBase, public BusinessEventControl, public TradingArea {
public:
    enum PageKind { kBankPage = 0, kDemoPage = 1 };
    static constexpr int kResetTag = 11;
    static constexpr int kTimeFilterTag = 22;
    static constexpr int kTitleTag = 32;
    static constexpr int kBackTag = 300;

    // Autoreleased; null when it cannot be made.
    static TransactionMaster* create(const engine::Color3B& colour, float width, float height);
    // The scenes make their trading areas with this panel.
    static void install();

    using LeftPanelBase::init;
    bool init(const engine::Color3B& colour, float width, float height);
    void setPanelSize(float width, float height) override;
    void onButtonClick(PanelButton* button) override;
    void onShow() override;
    void onHide() override;
    int getDefaultWidth() const override;
    void applySkin() override;

    // The page of the current kind shows, every other one hides.
    void showCurrentPage();
    // The bank page once the bank account is signed in (else the bank's own
    // tips); whether it is now current.
    bool showBankPage();
    void showDemoPage();
    void setButtonsEnabled(bool enabled);
    void setFilterShown(bool shown);
    void setFilterText(const std::string& text);
    void setResetMode(bool reset);
    // The history of the page kind opens over the area (made on first use).
    void showHistoryPanel(int kind);
    // The demo history panel when this area holds it.
    SimulatedHistoryPanel* demoHistory() const;
    // The bank history panel once made.
    BusinessHistoryPanel* bankHistory() const { return m_bankHistory; }

    // TradingArea
    LeftPanelBase* getPanel() override { return this; }
    void setColorsInverted(bool inverted) override;
    void collectSymbols(std::vector<std::string>& codes) override;
    void notifyPanels(bool inMainWindow) override;
    // Empties the demo store and the bank's sign-in data; every page starts
    // again.
    void resetPages() override;

    // BusinessEventControl
    void onBusinessLogout(engine::EventCustom* event) override;

    int getCurrentKind() const { return m_currentKind; }
    TransactionLayer* getCurrentPage() const { return m_currentPage; }
    // The page of the kind; null when there is none.
    TransactionLayer* pageOf(int kind) const;
    bool isFilterShown() const { return m_filterShown; }
    bool isResetMode() const { return m_resetMode; }
    bool areButtonsEnabled() const { return m_buttonsEnabled; }
    PanelButton* getResetButton() const { return m_resetButton; }
    PanelButton* getTimeFilterButton() const { return m_timeFilterButton; }
    PanelButton* getBackButton() const { return m_backButton; }
    engine::Label* getFilterCaption() const { return m_filterCaption; }
    LabelTabControl* getTitleStrip() const { return m_titleStrip; }

protected:
    TransactionMaster() = default;
    ~TransactionMaster() override;

    // The page of the kind, made for the origin and size; null for a kind
    // without a page.
    virtual TransactionLayer* createPage(int kind, const engine::Vec2& origin, const engine::Size& size);

private:
    void hideHistoryPanels();
    void hideBankHistory();
    void openBankHistory();
    void createPages();
    void addEventListeners();
    void removeEventListeners();
    void onShowBusinessLogin();
    void onSwitchTransactionByInfo(engine::EventCustom* event);
    // An accepted bank sign-in: the main window's area shows with the bank
    // page, once the bank's customer detail has made the account usable.
    void onSwitchBusiness();
    void onBusinessStatus();
    void switchToBankPage();
    // The title strip's caption becomes the text of the key.
    void nameTitle(const std::string& key);
    PanelButton* addToolButton(const std::string& image, int tag);

    std::vector<TransactionLayer*> m_pages;
    int m_currentKind = kDemoPage;
    engine::Sprite* m_topBar = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Label* m_filterCaption = nullptr;
    PanelButton* m_timeFilterButton = nullptr;
    PanelButton* m_resetButton = nullptr;
    bool m_resetMode = false;
    bool m_filterShown = false;
    PanelButton* m_backButton = nullptr;
    TransactionLayer* m_currentPage = nullptr;
    bool m_buttonsEnabled = false;
    LabelTabControl* m_titleStrip = nullptr;
    BusinessHistoryPanel* m_bankHistory = nullptr;
    // A sign-in was accepted and its customer detail is still on the way.
    bool m_bankSwitchPending = false;
    std::vector<engine::EventListenerCustom*> m_listeners;
};
