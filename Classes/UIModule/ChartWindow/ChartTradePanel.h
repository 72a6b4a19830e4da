#pragma once

#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class EventListenerCustom;
}  // namespace engine
class ChartWindow;
class LangLabelTTF;
class PanelButton;
class StockInfo;
class TradeInputPanel;
class TradePricePanel;

// The quick order panel in the right column of a chart pane: a price field
// with its market and limit choice, a hands field with steppers, a buy and a
// sell button. A bank-market ("ICBCM") symbol trades on the user's bank
// account, any other on the demo account. Every order is first shown in the
// order confirmation, which sends it when the user confirms. While the
// pointer is over a button the pane's K-line view shows where the order
// would go. Main thread only.
class ChartTradePanel : public engine::Node {
public:
    static constexpr uint8_t kBankMode = 0;
    static constexpr uint8_t kDemoMode = 1;
    // Demo type tags: whole hands, hundredths, lots of 100.
    static constexpr int kWholeHandsTag = 0;
    static constexpr int kHundredthsTag = 1;
    static constexpr int kLotsTag = 2;
    static constexpr int kButtonChildZ = 3;
    // Seconds the refusals stay in the notification stack.
    static constexpr float kBankNoticeSeconds = 5;
    static constexpr float kDemoNoticeSeconds = 3;

    // Autoreleased; null when a part cannot be made.
    static ChartTradePanel* create(ChartWindow* pane);

    virtual void enterDemoMode();
    virtual void enterBankMode();

    // The symbol (kept by the symbol store) with the mode it trades in;
    // nothing for null.
    void setStock(StockInfo* symbol);
    // Visible with input on, set up again for the symbol.
    void show();
    void hide();
    // Both buttons and both fields on or off together.
    void setEventsEnabled(bool enabled);
    void layout(float width, float height);
    // The buy button in the rise colour and the sell button in the fall
    // colour, or the other way round.
    void setColorsSwapped(bool swapped);
    // The preview line of the hovered button follows the quote.
    void updateHoverPriceLine();
    // The price field's text; when empty, the live ask ('B') or bid ('S')
    // in the symbol's price format.
    std::string getOrderPriceText(char side) const;
    // The fields' tips in the current language.
    void refreshTexts();

    // Each step is up (true) or down.
    void stepBankLots(bool up);
    void stepDemoLots(bool up);
    void stepBankPrice(bool up);
    void stepDemoPrice(bool up);
    // The price field plus the step, printed with the format (the symbol's
    // price format when empty).
    void adjustPrice(double step, const std::string& format);

    // Checks the order and opens its confirmation; side 'B' or 'S' (demo),
    // 1 or 2 (bank), key the language key of the order line.
    void confirmDemoOrder(char side, const std::string& key);
    void confirmBankOrder(int side, const std::string& key);

    void onBuyHover(PanelButton* button);
    void onSellHover(PanelButton* button);
    void onBuyClicked(PanelButton* button);
    void onSellClicked(PanelButton* button);

    uint8_t getAccountMode() const { return m_accountMode; }
    StockInfo* getStock() const { return m_symbol; }
    PanelButton* getBuyButton() const { return m_buyButton; }
    PanelButton* getSellButton() const { return m_sellButton; }
    TradePricePanel* getPriceField() const { return m_priceField; }
    TradeInputPanel* getHandsField() const { return m_handsField; }

protected:
    ChartTradePanel() = default;
    ~ChartTradePanel() override;
    using engine::Node::init;
    bool init(ChartWindow* pane);

private:
    PanelButton* makeButton(const char* iconName, const char* captionKey);
    // The button's children at half its width: icon, tip and caption.
    void placeButtonChildren(PanelButton* button, float iconY, float tipY, float captionY);
    // The captions, tips and icons where the account mode wants them.
    void placeCaptions();
    // The demo type tag of the symbol; 0 without the rules.
    int demoTag() const;
    // Whether the hands text is not acceptable for the tag; always without
    // the rules.
    bool demoHandsInvalid(const std::string& text, int tag) const;
    std::string demoMinHands(int tag) const;
    // The hands count the rules check: fixed point with five decimals for
    // tag 1, whole otherwise.
    static int64_t demoHandsCount(const std::string& text, int tag);
    // The live ask (buy) or bid of the symbol.
    double livePrice(bool buy) const;
    void showPreview(bool buy, bool shown);
    // A click on the buy or sell button: the order of the account's mode.
    void placeOrder(bool buy, PanelButton* button);

    uint8_t m_accountMode = kDemoMode;
    ChartWindow* m_pane = nullptr;
    StockInfo* m_symbol = nullptr;
    PanelButton* m_buyButton = nullptr;
    PanelButton* m_sellButton = nullptr;
    TradePricePanel* m_priceField = nullptr;
    TradeInputPanel* m_handsField = nullptr;
    bool m_enabled = true;
    engine::EventListenerCustom* m_languageListener = nullptr;
};
