#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class EventListenerCustom;
class Label;
class Sprite;
}  // namespace engine
class ChartWindow;
class LangFrameLabel;
class LangLabelButton;
class LangLabelTTF;
class PanelButton;
class StockInfo;
struct QuoteRecord;

// The header strip of a chart pane: the symbol's icon with its market-state
// mark, its name as a button that opens the add-symbol popup, its code
// (Chinese interface only), the live price with its change and change
// percentage bound to the symbol, up to fourteen quote fields by the kind of
// the last quote, and the favourite, price-alert and trade buttons, which the
// pane shows only while the mouse is over its chart. Main thread only.
class ChartTopPanel : public engine::Node, public SkinNode {
public:
    static constexpr int kPairs = 14;
    static constexpr int kStateLabelTag = 99;
    // Characters of a Chinese name on the name button, "..." included.
    static constexpr int kNameLength = 12;
    // Points of interface scale 1: the height of the strip, and the width a
    // pane needs before it shows any quote field.
    static constexpr float kHeight = 105;
    static constexpr float kQuoteFieldsWidth = 680;
    // Quote kinds: the bank record, the futures record, any other.
    static constexpr uint8_t kBankKind = 2;
    static constexpr uint8_t kFuturesKind = 3;
    static constexpr uint8_t kPlainKind = 0;
    static constexpr const char* kAlertEvent = "updateEarlyWarning";

    // Autoreleased; null when a part cannot be made.
    static ChartTopPanel* create(ChartWindow* pane);

    // Shows the symbol (kept by the symbol store); nothing for null.
    void setStock(StockInfo* symbol);
    // setStock with the current symbol: the name and code follow the
    // interface language.
    void refreshStock();
    // A quote of the symbol and its kind (1, 2 or 3); nothing without a
    // symbol.
    void updateQuote(const QuoteRecord& quote, int kind);
    // Places the price labels beside the name and the quote fields in
    // columns of two rows, as many as the pane's width and layout allow.
    void layoutQuoteFields();
    // The name, its arrow and the price, change and percent beside them,
    // drawn smaller together where the pane is too narrow for them.
    void layoutHeadline();
    void onResize() { layoutQuoteFields(); }
    // The box of the symbol's name, its arrow and code and the price, change
    // and percent beside them, in window coordinates, with the favourite,
    // alert and trade buttons under them while they show when asked: what
    // the chart's marks under the panel keep clear of.
    engine::Rect headlineBox(bool withButtons = false) const;
    // The favourite, alert and trade buttons together.
    void setButtonsVisible(bool visible);
    void onWindowShown();
    void onWindowHidden() { m_shown = false; }
    // The favourites listener lives while the pane is in use; a pane out of
    // use also lets go of the market-state mark of its symbol.
    void onInUseChanged();
    void refreshFavoriteButton();
    void refreshAlertButton();
    bool hasAlert() const;

    void onNameClicked();
    void onFavoriteClicked();
    void onAlertClicked();
    void onTradeClicked();

    void applySkin() override;

    StockInfo* getStock() const { return m_symbol; }
    uint8_t getQuoteKind() const { return m_quoteKind; }
    bool isShownFlag() const { return m_shown; }
    bool hasFavoritesListener() const { return m_favoritesListener != -1; }
    engine::Sprite* getIcon() const { return m_icon; }
    LangFrameLabel* getStateLabel() const { return m_stateLabel; }
    LangLabelButton* getNameButton() const { return m_nameButton; }
    engine::Sprite* getArrow() const { return m_arrow; }
    engine::Label* getCodeLabel() const { return m_codeLabel; }
    engine::Label* getPriceLabel() const { return m_priceLabel; }
    engine::Label* getChangeLabel() const { return m_changeLabel; }
    engine::Label* getPercentLabel() const { return m_percentLabel; }
    LangLabelTTF* getKeyLabel(int pair) const { return m_keyLabels[pair]; }
    engine::Label* getValueLabel(int pair) const { return m_valueLabels[pair]; }
    PanelButton* getFavoriteButton() const { return m_favoriteButton; }
    PanelButton* getAlertButton() const { return m_alertButton; }
    PanelButton* getTradeButton() const { return m_tradeButton; }

protected:
    ChartTopPanel() = default;
    ~ChartTopPanel() override;
    using engine::Node::init;
    bool init(ChartWindow* pane);

private:
    bool buildSymbolParts();
    bool buildButtons();
    bool buildLabels();
    PanelButton* makeButton(const char* image, float width, float x, const char* tipKey);
    // The record that holds the bindings of the shown symbol: the store's
    // current record of its key (a new symbol list moves them there).
    StockInfo* bindingHolder() const;
    void unbindStateLabel();
    void showPair(int pair, const std::string& text, int colour);
    void showPrice(int pair, float value, float reference);
    void showCount(int pair, int64_t count);
    // Pairs 4 to 7 from wire prices (times 1,000,000).
    void showWirePrices(double upper, double lower, double settlement, double average);
    void setPairsVisible(int count);
    void applyBankRecord();
    void applyFuturesRecord();
    void colourTradeButton(bool open);

    ChartWindow* m_pane = nullptr;
    StockInfo* m_symbol = nullptr;
    engine::Sprite* m_icon = nullptr;
    LangFrameLabel* m_stateLabel = nullptr;
    LangLabelButton* m_nameButton = nullptr;
    engine::Sprite* m_arrow = nullptr;
    engine::Label* m_codeLabel = nullptr;
    PanelButton* m_favoriteButton = nullptr;
    PanelButton* m_alertButton = nullptr;
    PanelButton* m_tradeButton = nullptr;
    engine::Label* m_priceLabel = nullptr;
    engine::Label* m_changeLabel = nullptr;
    engine::Label* m_percentLabel = nullptr;
    LangLabelTTF* m_keyLabels[kPairs] = {};
    engine::Label* m_valueLabels[kPairs] = {};
    int m_favoritesListener = -1;
    engine::EventListenerCustom* m_alertListener = nullptr;
    bool m_shown = false;
    uint8_t m_quoteKind = kPlainKind;
    // The widest price and change of the symbol so far: the headline is
    // fitted to it, so a tick whose digits are narrower does not resize the
    // name and its neighbours with it.
    float m_widestQuote = 0;
};
