#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/PopuPanel/BusinessEventControl.h"
#include "Classes/WorldNeighbours.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
} // namespace engine
class BusinessTypeSelect;
class LangLabelTTF;
class MyNumberInputBox;
class PanelButton;
class ScrollViewItem;
struct IcbcRecord;
struct QuoteRecord;

// The bank account's order entry: a contract's order book (the latest price
// and five levels each side), its two limit prices, a price and a hand
// count, and buying, selling or closing a deferred position. Every order is
// confirmed in the main scene's dialog before it goes to the bank as a limit
// order. At most one panel lives: a process-wide holder keeps it from its
// making until it hides, after which it goes in the next frame. Main thread
// only.
class BusinessTransaction : public PopuPanelBase, public BusinessEventControl, public BankOrderEntry {
public:
    // Button tags.
    static constexpr int kCloseTag = 1;
    static constexpr int kContractTag = 2;
    static constexpr int kOpponentPriceTag = 3;
    static constexpr int kQueuePriceTag = 4;
    static constexpr int kLatestPriceTag = 5;
    static constexpr int kBuyTag = 10;
    static constexpr int kSellTag = 11;
    static constexpr int kCloseLongTag = 12;
    static constexpr int kCloseShortTag = 13;
    static constexpr int kPriceDownTag = 120;
    static constexpr int kPriceUpTag = 121;
    static constexpr int kHandsDownTag = 125;
    static constexpr int kHandsUpTag = 126;
    // Book rows 1 to 10 (ask 5 to ask 1, bid 1 to bid 5) carry 200 + row.
    static constexpr int kBookRowTag = 200;
    static constexpr int kFieldTag = 111;
    // The price types.
    static constexpr int kOpponentPrice = 0;
    static constexpr int kQueuePrice = 1;
    static constexpr int kLatestPrice = 2;
    // The book: row 0 the latest price, 1 to 5 ask 5 down to ask 1, 6 to 10
    // bid 1 to bid 5.
    static constexpr int kBookRows = 11;
    static constexpr int kAskOneRow = 5;
    static constexpr int kBidOneRow = 6;

    // A contract's quote as the book shows it: prices in millionths and
    // volumes by book row, and the bank's two limit prices in millionths.
    struct QuoteSet {
        std::vector<int64_t> prices;
        std::vector<int64_t> volumes;
        int64_t firstLimit = 0;
        int64_t secondLimit = 0;
    };

    // A new panel (580 x 520 x scale) held by the process-wide holder; null
    // while one lives or when it cannot be made.
    static BusinessTransaction* showPanel(bool mainWindowMode);
    // The live panel, or null.
    static BusinessTransaction* getInstance() { return s_instance; }
    // Registers the maker with the main scene.
    static void install();
    // The contract last chosen in any panel is forgotten (a new run).
    static void forgetAppliedContract() { s_appliedContract.clear(); }

    // ---- BankOrderEntry
    PopuPanelBase* getPanel() override { return this; }
    bool isOnMainWindow() const override { return m_mainWindowMode; }
    // The contract, then the book from those of the bank symbols that are
    // its own.
    void setContract(const std::vector<std::string>& symbols, const std::string& code) override;
    void collectSymbols(std::vector<std::string>& codes) override { addSymbolTo(codes); }

    // ---- the popup
    void showPanel() override { show(); }
    void hidePanel() override { hide(); }
    void show();
    void hide();
    void addEventListeners() override;
    void removeEventListeners() override;
    void onBusinessLogout(engine::EventCustom* event) override;
    void applySkin() override;

    void onButton(int tag);
    void selectType(ScrollViewItem* row);
    // The contract; a contract other than the one last applied also resets
    // the price type to the latest price and clears the typed price.
    void applyContract(const std::string& code);
    void setContract(const std::string& code);
    void showContract(const std::string& code);
    void onAdvanceQuote(engine::EventCustom* event);
    // The book from the bank record, when the symbol is the panel's.
    void applyBankQuote(const std::string& symbol, const QuoteRecord& quote, const IcbcRecord* record);
    void showQuote(const QuoteSet& quotes);
    void updateMaxHands();
    void refreshPrices();
    // The buy and the sell price texts.
    std::pair<std::string, std::string> getSidePrices() const;
    void priceUp() { stepPrice(true); }
    void priceDown() { stepPrice(false); }
    void handsUp();
    void handsDown();
    void addSymbolTo(std::vector<std::string>& codes) const;

    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    bool isMainWindowMode() const { return m_mainWindowMode; }
    void setMainWindowMode(bool mode) { m_mainWindowMode = mode; }
    int getChildZOrder() const { return getLocalZOrder() + 10; }
    const std::string& getContract() const { return m_code; }
    const std::string& getSymbol() const { return m_symbol; }
    int getPriceType() const { return m_priceType; }
    bool isSilver() const { return m_silver; }
    double getPriceStep() const { return m_priceStep; }
    MyNumberInputBox* getPriceRow() const { return m_priceRow; }
    MyNumberInputBox* getHandsRow() const { return m_handsRow; }
    engine::Label* getBookPrice(int row) const { return m_bookPrices[size_t(row)]; }
    engine::Label* getBookVolume(int row) const { return m_bookVolumes[size_t(row)]; }
    engine::Label* getBuyPriceLabel() const { return m_buyPrice; }
    engine::Label* getSellPriceLabel() const { return m_sellPrice; }
    engine::Label* getStopLimitLabel() const { return m_stopLimit; }
    engine::Label* getProfitLimitLabel() const { return m_profitLimit; }
    engine::Label* getMaxHandsLabel() const { return m_maxHands; }
    PanelButton* getButton(int tag) const;
    BusinessTypeSelect* getTypeSelect() const { return m_typeSelect; }

protected:
    BusinessTransaction() = default;
    ~BusinessTransaction() override;

    using PopuPanelBase::init;
    bool init(const engine::Size& size, bool flag);

private:
    void addTitleBar(const engine::Size& size);
    void createContractButton(const engine::Vec2& position);
    void createOrderBook();
    MyNumberInputBox* createInputRow(const std::string& titleKey, const engine::Vec2& position, int baseTag,
                                     int maxLength);
    PanelButton* addButton(const std::string& captionKey, int tag, const engine::Size& size,
                           const engine::Vec2& position);
    void setLimitTexts(const std::string& stopText, const std::string& profitText);
    void fillOrderBook(const QuoteSet& quotes);
    void choosePriceType(int type, const std::string& captionKey);
    void takeBookPrice(int row);
    void stepPrice(bool up);
    void openContractList(PanelButton* button);
    // Tags 10 to 13: the order, confirmed first.
    void placeOrder(int tag);
    void restoreAutoClose();
    std::string priceText(int tag) const;
    std::string typedPrice() const;
    void applySideColours();
    engine::Node* popupParent();

    static BusinessTransaction* s_instance;
    static std::string s_appliedContract;

    std::string m_code = "Ag(T+D)";
    std::string m_symbol = "Ag(T+D).ICBCM";
    int32_t m_priceUnit = 1;
    double m_priceStep = 1.0;
    bool m_silver = true;
    int m_priceType = kLatestPrice;
    bool m_shown = false;
    bool m_mainWindowMode = false;
    // The outside-press closing kept while a confirmation is open.
    bool m_keptAutoClose = false;
    bool m_autoCloseKept = false;

    LangLabelTTF* m_latestCaption = nullptr;
    MyNumberInputBox* m_priceRow = nullptr;
    MyNumberInputBox* m_handsRow = nullptr;
    std::array<engine::Label*, kBookRows> m_bookPrices{};
    std::array<engine::Label*, kBookRows> m_bookVolumes{};
    std::vector<PanelButton*> m_bookRows;
    std::vector<PanelButton*> m_buttons;
    engine::Label* m_buyPrice = nullptr;
    engine::Label* m_sellPrice = nullptr;
    engine::Label* m_contractLabel = nullptr;
    engine::Label* m_stopLimit = nullptr;
    engine::Label* m_profitLimit = nullptr;
    engine::Label* m_maxHands = nullptr;
    BusinessTypeSelect* m_typeSelect = nullptr;
    engine::EventListenerCustom* m_quoteListener = nullptr;
    engine::EventListenerCustom* m_contractListener = nullptr;
    engine::EventListenerCustom* m_shownContractListener = nullptr;
    engine::EventListenerCustom* m_balanceListener = nullptr;
};
