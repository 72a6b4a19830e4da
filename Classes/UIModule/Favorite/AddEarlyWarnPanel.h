#pragma once

#include "Classes/DataBase/WarnInfo.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class Scale9Sprite;
class Sprite;
}  // namespace engine
class CCCursorTextField;
class MyNumberInputBox;
class PanelButton;
class StockInfo;
struct QuoteRecord;

// The popup that sets a price alert on one symbol or changes a stored one.
// An alert watches one side: the upper threshold (the price rises to it) or
// the lower one (it falls to it); the rings choose the side, the price and
// percentage fields of a side follow each other, and the server evaluates
// the alert. The popup sends the set request and closes on the server's
// success; a refusal keeps it open. A changed alert is sent as a copy: the
// stored one changes only with the server's answer. Made for one use by the
// popup layer; it removes itself a frame after it closes. Main thread only.
class AddEarlyWarnPanel : public PopuPanelBase {
public:
    // The fields and the rings, in this order.
    enum Field { kUpperPrice = 0, kLowerPrice = 1, kUpperPercent = 2, kLowerPercent = 3, kFieldCount = 4 };
    static constexpr int kSymbolTag = 0;
    static constexpr int kConfirmTag = 1;
    static constexpr int kCloseTag = 99;
    // Default distance of a threshold from the price, as a share of it.
    static constexpr double kDefaultDistance = 0.002;
    static constexpr const char* kDefaultPercent = "0.20";
    static constexpr double kPercentStep = 0.01;
    static constexpr int kPriceStepUnits = 10;
    static constexpr int kMaxCharacters = 10;
    static constexpr float kTipSeconds = 5;
    static constexpr float kMessageSeconds = 10;

    // Autoreleased; null when the symbol is not known.
    static AddEarlyWarnPanel* create(const engine::Color3B& colour, const engine::Size& size,
                                     const std::string& stockCode);

    using PopuPanelBase::init;
    virtual bool init(const engine::Color3B& colour, const engine::Size& size, const std::string& stockCode);
    // The close button, the symbol button and the four fields together.
    virtual void setEnabledAll(bool enabled);
    virtual std::string getStockCode() const { return m_stockCode; }
    virtual std::string getCode() const { return m_code; }
    virtual std::string getExchange() const { return m_exchange; }
    virtual std::function<void()> getConfirmCallback() const { return m_confirmCallback; }
    // Run after every accepted press of the confirm button.
    virtual void setConfirmCallback(const std::function<void()>& callback) { m_confirmCallback = callback; }

    void showPanel() override;
    // Closes for good: input ends, the main scene takes input again and the
    // popup leaves its parent after the current frame.
    void hidePanel() override;
    void applySkin() override;

    // The symbol chooser's answer: the popup switches to that symbol.
    void addCallback(StockInfo* stock);
    // Modifying the stored alert (a copy of it); false for a popup without
    // fields.
    bool showModify(const WarnInfo& record);
    // A quote of the main scene; only the popup's symbol counts.
    void onPriceUpdate(const std::string& stockCode, const QuoteRecord& quote);
    // The popup's symbol joins the subscribed ones.
    void getActiveOrder(std::vector<std::string>& codes);
    // By tag: symbol chooser, confirm, close.
    void menuCallback(PanelButton* button);
    // The alert service's reply that the popup layer passes on.
    void onWarnReply(engine::EventCustom* event);
    // Chooses the side of the clicked ring.
    void onRingClicked(PanelButton* ring);
    // A price field typed in: its percentage follows.
    void onPriceEdited(CCCursorTextField* field);
    // A percentage field typed in: its price follows.
    void onPercentEdited(CCCursorTextField* field);
    // The steppers: a price field by ten units of the last decimal, a
    // percentage field by 0.01 (never below 0.01).
    void stepPrice(CCCursorTextField* field, int units);
    void stepPercent(CCCursorTextField* field, bool up);

    CCCursorTextField* getField(Field field) const { return m_fields[field]; }
    PanelButton* getRing(Field ring) const { return m_rings[ring]; }
    PanelButton* getSymbolButton() const { return m_symbolButton; }
    PanelButton* getConfirmButton() const { return m_confirmButton; }
    engine::Label* getPriceLabel() const { return m_priceLabel; }
    engine::Label* getChangeLabel() const { return m_changeLabel; }
    engine::Label* getPercentLabel() const { return m_percentLabel; }
    engine::Label* getSymbolLabel() const { return m_symbolLabel; }
    bool isModifying() const { return m_record.has_value(); }
    bool isNewAlert() const { return m_newAlert; }

protected:
    AddEarlyWarnPanel() = default;
    ~AddEarlyWarnPanel() override;

private:
    bool buildSymbolRow(float y);
    bool buildQuoteRow(float y);
    bool buildInputRow(Field field, const char* key, float y);
    bool addHeading(const char* key, float y);
    bool buildConfirmButton();
    engine::Label* addLabel(const std::string& text, float fontSize, const engine::Vec2& anchor,
                            const engine::Vec2& position, int zOrder);
    // The symbol's identity from the record.
    void takeSymbol(const StockInfo& stock);
    // Default prices and percentages from the last price.
    void fillDefaults(const StockInfo& stock);
    void fillFromRecord(const WarnInfo& record);
    void updateSymbolImages();
    void confirm();
    // The chosen side's checks; false after its tip.
    bool checkSides(bool upper, bool lower);
    void tip(const char* key) const;
    StockInfo* stock() const;
    float lastPrice() const;
    bool isUpper(const CCCursorTextField* field) const;
    // The rings of one side chosen, the other's not.
    void selectSide(bool upper);

    std::string m_stockCode;
    std::string m_code;
    std::string m_exchange;
    std::function<void()> m_confirmCallback;
    engine::Label* m_priceLabel = nullptr;
    engine::Label* m_changeLabel = nullptr;
    engine::Label* m_percentLabel = nullptr;
    CCCursorTextField* m_fields[kFieldCount] = {};
    MyNumberInputBox* m_boxes[kFieldCount] = {};
    engine::EventListenerCustom* m_replyListener = nullptr;
    engine::Label* m_symbolLabel = nullptr;
    PanelButton* m_confirmButton = nullptr;
    std::string m_caption;
    engine::Sprite* m_symbolIcon = nullptr;
    engine::Sprite* m_marketLogo = nullptr;
    PanelButton* m_symbolButton = nullptr;
    std::vector<engine::Label*> m_skinLabels;
    PanelButton* m_rings[kFieldCount] = {};
    // The alert being changed (a copy of the stored one); none when adding.
    std::optional<WarnInfo> m_record;
    engine::Scale9Sprite* m_priceBox = nullptr;
    bool m_newAlert = false;
    bool m_fillPending = false;
    bool m_closing = false;
};
