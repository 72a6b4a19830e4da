#pragma once

#include "Classes/UIModule/GeneralModule/TradeFieldPanel.h"

#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class Scale9Sprite;
}  // namespace engine
class PanelButton;
class StockInfo;

// The price of the quick-order box: a market-price order, showing the
// symbol's live ask and bid, or a limit-price order, showing a price field.
// The owner steps and checks the price. Main thread only.
class TradePricePanel : public TradeFieldPanel {
public:
    static constexpr int kMarketTag = 1;
    static constexpr int kLimitTag = 2;
    static constexpr int kMarketMode = 1;
    static constexpr int kLimitMode = 2;
    // Highlighted sides.
    static constexpr int kNoSide = 0;
    static constexpr int kAskSide = 1;
    static constexpr int kBidSide = 2;

    // The two texts are not used. Autoreleased; null when a frame is
    // missing.
    static TradePricePanel* create(const std::string& unused1, const std::string& unused2,
                                   const engine::Size& size);

    // Only stored: the display follows setMarketMode and setLimitMode.
    virtual int getOrderMode() const { return m_orderMode; }
    virtual void setOrderMode(int mode) { m_orderMode = mode; }
    // A text kept for the owner.
    virtual std::string getOwnerText() const { return m_ownerText; }
    virtual void setOwnerText(const std::string& text) { m_ownerText = text; }

    // The price field's touch and both tabs together.
    void setEnabled(bool enabled);
    // The symbol whose quotes the panel shows (not owned); clears any
    // highlight.
    void setStock(StockInfo* symbol);
    void setMarketMode(bool on);
    void setLimitMode(bool on);
    // Colours the ask (1) or bid (2) frame, or neither (0). Each highlight
    // counts (up to two); a reset takes one back and clears the colours
    // only when none is left.
    void highlightSide(int side);
    // The faint cover, made on first use; shown only in limit mode.
    void showCover();
    void applySkin() override;

    PanelButton* getMarketTab() const { return m_marketTab; }
    PanelButton* getLimitTab() const { return m_limitTab; }
    engine::Scale9Sprite* getInputFrame() const { return m_fieldFrame; }
    engine::Scale9Sprite* getAskFrame() const { return m_askFrame; }
    engine::Scale9Sprite* getBidFrame() const { return m_bidFrame; }
    engine::Label* getAskLabel() const { return m_askLabel; }
    engine::Label* getBidLabel() const { return m_bidLabel; }
    int getHighlightedSide() const { return m_side; }
    int getHighlightCount() const { return m_highlightCount; }

protected:
    TradePricePanel() = default;
    ~TradePricePanel() override;
    bool initPanel(const engine::Size& size);

private:
    PanelButton* makeTab(const char* captionKey, int tag);
    engine::Scale9Sprite* makeQuoteFrame(const char* key, float y, engine::Label*& valueLabel);
    void onTabClick(PanelButton* sender);
    void onQuote(engine::EventCustom* event);
    // The symbol's bid and ask as they stand.
    void showQuote();

    int m_orderMode = kMarketMode;
    std::string m_ownerText;
    int m_side = kNoSide;
    PanelButton* m_marketTab = nullptr;
    PanelButton* m_limitTab = nullptr;
    engine::Scale9Sprite* m_bidFrame = nullptr;
    engine::Scale9Sprite* m_askFrame = nullptr;
    engine::Label* m_bidLabel = nullptr;
    engine::Label* m_askLabel = nullptr;
    int m_highlightCount = 0;
    StockInfo* m_symbol = nullptr;
    engine::EventListenerCustom* m_quoteListener = nullptr;
};
