#pragma once

#include "Classes/UIModule/BusinessDeal/BusinessPanelBase.h"
#include "Classes/WorldNeighbours.h"

#include <functional>
#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine
class DropList;
class IconTitleInput;
class LangLabelTTF;
class MyNumberInputBox;
class PanelButton;
class ScrollViewItem;
class StockInfo;
struct DemoOrderRecord;
struct QuoteRecord;

// The demo account's order entry: one symbol's order at market or at a
// limit (modes 0 and 1), or the new stop-loss and take-profit of an open
// ticket (mode 2). It checks the hands with the hand rules and the prices,
// asks for confirmation in the main scene's dialog and sends the demo
// requests; the outcome comes back through the order-record store. At most
// one panel lives: a process-wide owner holds it from its making until it
// hides, after which it goes in the next frame. Main thread only.
class SimulatedTransaction : public BusinessPanelBase, public DemoOrderEntry {
public:
    static constexpr int kCodeListTag = 0;
    static constexpr int kOrderTypeTag = 1;
    static constexpr int kBuyTag = 10;
    static constexpr int kSellTag = 11;
    static constexpr int kCopyStopTag = 30;
    static constexpr int kCopyProfitTag = 31;
    static constexpr int kSubmitTag = 32;
    static constexpr int kCloseTag = 99;
    static constexpr float kSmallestValue = 0.000001f;

    // A new panel held by the process-wide owner; null while one lives or
    // when it cannot be made.
    static SimulatedTransaction* showPanel(const engine::Color3B& colour, const engine::Size& size, int mode,
                                           const std::string& key);
    // The live panel, or null.
    static SimulatedTransaction* getInstance() { return s_instance; }
    // Registers the maker with the main scene.
    static void install();

    // ---- DemoOrderEntry
    PopuPanelBase* getPanel() override { return this; }
    bool isOnMainWindow() const override { return m_onMainWindow; }
    int getMode() const override { return m_mode; }
    void fillTicket(const DemoTicket& ticket, const std::function<void()>& onHide) override;
    // The symbol of a new order (when it differs) and the hands to offer.
    void setSymbol(const std::string& key, const std::string& hands) override;
    // The hands remembered by setSymbol, stops "0", no ticket.
    void resetInputs() override;
    void collectSymbols(std::vector<std::string>& codes) override { collectSymbol(codes); }

    // ---- the popup
    void showPanel() override { show(); }
    void hidePanel() override { hide(); }
    void show() override;
    void hide() override;
    void addEventListeners() override;
    // A press outside leaves the entry open; Esc closes it, once nothing
    // over it took the key.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    void placePanel(const engine::Size& visible) override;
    void applySkin() override;
    void onWindowResized(float width, float height) override;

    void refreshState(bool enabled);
    void onCodePicked(ScrollViewItem* row);
    void onOrderTypePicked(ScrollViewItem* row);
    void pickOffset(int index, int kind);
    void showQuote(const QuoteRecord& quote, const std::string& format);
    std::string getAskText() const;
    std::string getBidText() const;
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    const std::string& getSymbolKey() const { return m_symbolKey; }
    const std::string& getCode() const { return m_code; }
    const std::string& getExchange() const { return m_exchange; }
    const std::string& getTicketId() const { return m_ticketId; }
    void setTicketId(const std::string& id) { m_ticketId = id; }
    const std::string& getAuxText() const { return m_auxText; }
    void setAuxText(const std::string& text) { m_auxText = text; }
    const std::function<void()>& getHideCallback() const { return m_hideCallback; }
    void setHideCallback(const std::function<void()>& callback) { m_hideCallback = callback; }
    void setOnMainWindow(bool onMainWindow) { m_onMainWindow = onMainWindow; }
    void openCodeList(engine::Node* anchor);
    void openOrderTypeList(engine::Node* anchor);
    void onBuy();
    void onSell();
    void copyStopLoss();
    void copyTakeProfit();
    bool submitStopPrices();
    // The symbol of the key; false for one the symbol list does not know,
    // else whether it is an A-share.
    bool setSymbol(const std::string& key);
    int getChildZOrder() const { return getLocalZOrder() + 10; }
    void close() { hide(); }
    void closeAfterSubmit() { hide(); }
    void increaseHands() { stepHands(m_handsInput, handStep()); }
    void decreaseHands() { stepHands(m_handsInput, -handStep()); }
    void stepHands(MyNumberInputBox* box, double step);
    void increasePrice() { stepPrice(m_limitPriceBox, priceTick()); }
    void decreasePrice() { stepPrice(m_limitPriceBox, -priceTick()); }
    void stepPrice(MyNumberInputBox* box, double step);
    void onQuoteEvent(engine::EventCustom* event);
    void applyQuote(const std::string& key, const QuoteRecord& quote);

    // The hands text offered first, the stops "0" and no ticket.
    void resetInputs(const std::string& hands);
    void fillFromRecord(const DemoOrderRecord& record);
    std::string getDefaultHands() const;
    void collectSymbol(std::vector<std::string>& keys) const;
    void onButton(PanelButton* button);
    bool checkStopPrices(char side, const std::string& stopLoss, const std::string& takeProfit,
                         const std::string& key);

    int getHandType() const { return m_handType; }
    bool isAShare() const { return m_aShare; }
    char getSide() const { return m_side; }
    int getStopOffset() const { return m_stopOffset; }
    int getProfitOffset() const { return m_profitOffset; }
    MyNumberInputBox* getHandsInput() const { return m_handsInput; }
    MyNumberInputBox* getLimitPriceBox() const { return m_limitPriceBox; }
    IconTitleInput* getStopLossInput() const { return m_stopLossInput; }
    IconTitleInput* getTakeProfitInput() const { return m_takeProfitInput; }
    IconTitleInput* getStopField() const { return m_stopField; }
    IconTitleInput* getProfitField() const { return m_profitField; }
    engine::Label* getStopSuggestion() const { return m_stopSuggestion; }
    engine::Label* getProfitSuggestion() const { return m_profitSuggestion; }
    PanelButton* getBuyButton() const { return m_buyButton; }
    PanelButton* getSellButton() const { return m_sellButton; }

protected:
    SimulatedTransaction() = default;
    ~SimulatedTransaction() override;

    using BusinessPanelBase::init;
    bool init(const engine::Color3B& colour, const engine::Size& size, int mode, const std::string& key);

private:
    const StockInfo* symbol() const;
    double handStep();
    double priceTick() const;
    void updateSymbolView();
    void takeKnownSymbol();
    void setOrderAreaState(bool visible, bool market);
    void setModifyAreaState(bool on);
    void layoutOrderButtons();
    void updateSuggestions();
    void placeOrder(char side);
    void addSymbolRows(const engine::Size& size);
    void addOrderArea(const engine::Size& size);
    void addModifyArea(const engine::Size& size);
    PanelButton* addButton(const std::string& captionKey, int tag, const engine::Size& size,
                           const engine::Vec2& position, engine::Node* parent);
    MyNumberInputBox* addNumberBox(const std::string& placeholderKey, const engine::Size& size,
                                   const engine::Vec2& position, engine::Node* parent);
    DropList* addOffsetList(int kind, const engine::Vec2& position, engine::Node* parent);
    engine::Node* popupParent();

    static SimulatedTransaction* s_instance;

    bool m_shown = false;
    std::string m_symbolKey;
    std::string m_code;
    std::string m_exchange;
    std::string m_ticketId;
    std::string m_auxText;
    std::function<void()> m_hideCallback;
    bool m_onMainWindow = false;
    DropList* m_stopOffsetList = nullptr;
    DropList* m_profitOffsetList = nullptr;
    bool m_aShare = false;
    engine::Label* m_nameLabel = nullptr;
    MyNumberInputBox* m_handsInput = nullptr;
    IconTitleInput* m_stopLossInput = nullptr;
    IconTitleInput* m_takeProfitInput = nullptr;
    LangLabelTTF* m_orderTypeLabel = nullptr;
    std::string m_displayName;
    std::string m_name;
    engine::Sprite* m_symbolIcon = nullptr;
    engine::Sprite* m_exchangeIcon = nullptr;
    engine::Label* m_bidLabel = nullptr;
    engine::Label* m_askLabel = nullptr;
    LangLabelTTF* m_bidTitle = nullptr;
    LangLabelTTF* m_askTitle = nullptr;
    PanelButton* m_buyButton = nullptr;
    PanelButton* m_sellButton = nullptr;
    MyNumberInputBox* m_limitPriceBox = nullptr;
    engine::Label* m_stopSuggestion = nullptr;
    engine::Label* m_profitSuggestion = nullptr;
    PanelButton* m_stopCopyButton = nullptr;
    PanelButton* m_profitCopyButton = nullptr;
    IconTitleInput* m_stopField = nullptr;
    IconTitleInput* m_profitField = nullptr;
    PanelButton* m_submitButton = nullptr;
    LangLabelTTF* m_tipLabel = nullptr;
    int m_stopOffset = 10;
    int m_profitOffset = 10;
    float m_referencePrice = 0;
    char m_side = 'B';
    int m_mode = kMarketMode;
    int m_handType = 0;
    engine::EventListenerCustom* m_quoteListener = nullptr;

    // The pending hands text of setSymbol, taken by resetInputs.
    std::string m_pendingHands;
    engine::Node* m_orderArea = nullptr;
    engine::Node* m_marketGroup = nullptr;
    engine::Node* m_limitGroup = nullptr;
    engine::Node* m_modifyArea = nullptr;
    engine::Node* m_orderTypeRow = nullptr;
    PanelButton* m_codeButton = nullptr;
    PanelButton* m_orderTypeButton = nullptr;
    PanelButton* m_closeButton = nullptr;
};
