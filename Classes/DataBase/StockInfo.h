#pragma once

#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/ShortQuote.h"
#include "engine/core/Color3B.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class SpriteFrame;
class Size;
}
class ShowStockNodeEx;
class StockInfo;

// The older binding kind; nothing adds to it, removeShowLabels clears it.
struct ShowStockNode {
    int tag = 0;
};

// One text of a bound list row, found there by its child tag.
struct RowCell {
    int tag = 0;
    std::string text;
    bool colored = false;
};

// The symbol's icon from the sprite-frame cache: code + ".png" (code + "." +
// exchange + ".png" for "SH" and "SZ"), else "defualt.png"; null when
// neither frame is there.
engine::SpriteFrame* GetStockIconFrame(const StockInfo& symbol);

// The "volume" text of a row: hands of 100 shares for China stocks, then the
// hundred-million or ten-thousand unit above those bounds.
std::string FormatVolume(int64_t volume, bool isChinaStock);

// The record of one symbol: its identity from the symbol list, its last
// quote and short quote, its market state and the display elements bound to
// it. Every quote that reaches the record rewrites the bound labels in the
// symbol's own decimals, colours them by rise or fall and flashes the ones
// whose value moved. Main thread only.
class StockInfo {
public:
    static constexpr uint16_t kUnranked = 65000;
    // Child tags of a symbol row.
    static constexpr int kRowNameTag = 1;
    static constexpr int kRowCodeTag = 2;
    static constexpr int kRowStateTag = 99;
    // The highlight sprites that flash over a binding's parent and a row.
    static constexpr int kBindingFlashTag = 32351;
    static constexpr int kRowFlashTag = 32353;

    StockInfo();
    StockInfo(const std::string& exchange, const std::string& name, const std::string& code,
              const std::string& ntype, int listIndex);
    virtual ~StockInfo();
    StockInfo(const StockInfo&) = delete;
    StockInfo& operator=(const StockInfo&) = delete;

    virtual std::vector<ShowStockNode> getShowLabels() const { return showLabels; }
    virtual std::vector<ShowStockNodeEx*> getShowNodes() const;
    virtual engine::Node* getBoundRow() const { return m_boundRow; }
    virtual bool getFlag() const { return m_flash; }
    virtual void setFlag(bool flash) { m_flash = flash; }

    // The rise and fall colour convention ("inverColor"), process-wide; the
    // symbol store sets it.
    static void setRiseColorMode(uint8_t mode);
    static uint8_t getRiseColorMode();
    // Skin colour 1 for a rise and 2 for a fall (swapped in the inverted
    // mode), zeroColor for 0.
    static engine::Color3B riseFallColor(float value, const engine::Color3B& zeroColor);
    // The value printed with a printf format for one double.
    static std::string formatWith(const std::string& format, float value);
    // Shows the text on a node that shows texts (a label); other nodes and
    // null are left alone.
    static void setLabelText(engine::Node* node, const std::string& text);
    // Flashes the parent's highlight (the child with the tag, made as a plain
    // sprite of the size at z 0 when missing) in the colour: shown, faded to
    // opacity 100 in 0.2 s, faded out in 0.3 s, hidden. A flash in progress
    // goes on untouched.
    static void flashHighlight(engine::Node* parent, int tag, const engine::Size& size,
                               const engine::Color3B& color);

    // "%g" for 0 or more than 8 decimals, else "%.<decimals>f".
    std::string getPriceFormat() const;
    // decimals when 1 to 8, else 0.
    int getDecimals() const;
    std::string formatPrice(float value) const;

    // Takes the quote (a negative volume as 0) and updates every binding and
    // the bound row (which flashes when its flag is set and it is visible);
    // with reshowState the state labels are shown again.
    void applyQuote(const QuoteRecord& quote, bool reshowState);
    // Takes the short quote and updates every binding from it.
    void applyShortQuote(const ShortQuote& quote);

    // Binds price, change and percent labels and one more node: flashing on,
    // filled at once from the short quote. The binding goes when the price
    // label leaves its scene: the label's exit callback gains that, and keeps
    // what it did before (the label's own callback, other bindings). A
    // callback the label is given afterwards replaces it. The caller may set
    // onChange on the result.
    ShowStockNodeEx* addPriceLabels(engine::Node* priceLabel, engine::Node* changeLabel, engine::Node* percentLabel,
                                    engine::Node* extraNode, int userValue, bool keepPercentColor,
                                    bool keepPriceColor, bool keepChangeColor);
    // Binds labels filled at once without a flash, from the short quote when
    // its change is not 0, else from the full quote.
    ShowStockNodeEx* addShowNode(engine::Node* priceLabel, engine::Node* percentLabel, engine::Node* changeLabel,
                                 engine::Node* comboLabel, bool flashEnabled, int userValue, engine::Node* extraNode);
    // Removes every binding whose price label is this one.
    void removeShowNode(engine::Node* priceLabel);
    void removeShowLabels(int tag);

    // Binds a list row (null unbinds): the row shows the symbol's name
    // (rowNameText), code and quote, and its child tag 99 becomes a state
    // label. The previous row loses that state label.
    void bindRow(engine::Node* row);
    // Writes the quote texts into the bound row's cells and colours them;
    // nothing when no row is bound.
    void refreshRow();
    // The quote texts of a row, tags 3 to 12.
    std::vector<RowCell> rowCells() const;
    // Skin colour 1 or 2 by the quote's change, skin colour 3 for none.
    engine::Color3B rowColor() const;
    // The name a user reads in the language in force (ShownName of the
    // list's name).
    std::string shownName() const;
    // The shown name cut for a row: up to 9 characters whole, longer ones
    // as 9 characters and "...".
    std::string rowNameText() const;
    // The symbol as a popup's caption names it: its shown name with the code
    // in brackets; in English the code alone where the language table has
    // no English name for it (the list names symbols in Chinese only), as
    // the chart's name button does.
    std::string captionText() const;

    // Stores the state text and shows it on every state label.
    void setMarketState(const std::string& state);
    // The language key of the state ("" for none) and its colour.
    std::string getMarketStateText(engine::Color3B& color) const;
    // Shows the state on the label: hidden without a state or a key, else
    // visible with the key's text in the state's colour.
    void showStateLabel(engine::Node* label);
    void addStateLabel(engine::Node* label);
    void removeStateLabel(engine::Node* label);
    const std::vector<engine::Node*>& getStateLabels() const { return m_stateLabels; }

    // Re-colours every binding and the row (after the colour mode changed).
    void refreshShowNodes();

    // Hands every binding, state label and the bound row to another record
    // of the same symbol (a new symbol list replaces this one).
    void moveBindingsTo(StockInfo& other);

    std::string exchange;
    std::string name;
    std::string code;
    std::string ntype;
    std::string marketState;
    std::string fullKey;
    std::string tickKey;
    std::string pinyin;
    std::string currency;
    std::string typeKey;
    std::string typeName;
    std::vector<uint16_t> subclasses;
    uint8_t decimals = 0;
    std::vector<StockInfo*> duplicates;
    uint16_t favoriteRank = kUnranked;
    uint16_t favoriteIndex = kUnranked;
    uint16_t historyIndex = kUnranked;
    int32_t listIndex = 0;
    bool isChinaStock = false;
    bool isTrade = false;
    int32_t effect = 0;
    bool defaultSubscribed = false;
    QuoteRecord quote;
    ShortQuote shortQuote;
    std::vector<ShowStockNode> showLabels;

private:
    ShowStockNodeEx* addBinding(std::unique_ptr<ShowStockNodeEx> binding);
    void watchExit(engine::Node* priceLabel);
    void updateBindings(float change, float percent, float price, bool flashAllowed);
    void dropBindingsOf(engine::Node* priceLabel);
    void clearStateLabels();

    std::vector<std::unique_ptr<ShowStockNodeEx>> m_showNodes;
    engine::Node* m_boundRow = nullptr;
    bool m_flash = false;
    std::vector<engine::Node*> m_stateLabels;
    // What the exit callbacks of the bound labels hold of the record.
    std::shared_ptr<StockInfo*> m_anchor;
};
