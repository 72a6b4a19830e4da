#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <cstdint>
#include <string>
#include <vector>

class ScrollViewItem;
class StockInfo;
struct AdvanceQuote;
struct IcbcRecord;

// The order book of a symbol: the sell levels from the deepest down to the
// first, a dividing line, then the buy levels from the first down. Prices
// are coloured against the reference; a price or volume of 0 shows "--".
// Main thread only.
class StockFifthScrollView : public MyScrollView {
public:
    // Kinds of book: five levels of an ordinary symbol, ten of a bank one.
    static constexpr int kFiveLevels = 1;
    static constexpr int kTenLevels = 2;

    // Vertical. Autoreleased, or null.
    static StockFifthScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    // Ten rows for kind 1, twenty for kind 2, none for another kind.
    void buildRows(int kind);
    // The rows' prices and volumes from the block of the kind; the
    // reference is in price units.
    void updateLevels(int kind, const AdvanceQuote& five, const IcbcRecord& ten, float reference);
    void setStock(StockInfo* symbol) { m_symbol = symbol; }
    void setColorInverted(bool inverted) { m_colorInverted = inverted; }
    bool isColorInverted() const { return m_colorInverted; }
    // The rows from the top.
    const std::vector<ScrollViewItem*>& getRows() const { return m_rows; }
    // The language key of a row's caption.
    const std::string& getRowKey(size_t row) const { return m_keys[row]; }
    // Scrolled to the first row, not animated.
    void scrollToTop();

    void setViewSize(const engine::Size& size) override;
    void applySkin() override;

protected:
    StockFifthScrollView() = default;

private:
    void placeRows();

    StockInfo* m_symbol = nullptr;
    bool m_colorInverted = false;
    std::vector<ScrollViewItem*> m_rows;
    std::vector<std::string> m_keys;
    // The price colour slot of each row.
    std::vector<int> m_priceColours;
};
