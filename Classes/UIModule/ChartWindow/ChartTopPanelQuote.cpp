/*
 * Writes a quote into the strip's fields and lays out the headline and the fields beside it.
 * updateQuote fills the four plain prices, lets the bank or futures record add its own fields,
 * sets the matching captions and then calls layoutQuoteFields. Texts have to be set before any
 * layout, because positions come from measured widths. m_quoteKind carries the kind over to later
 * resizes, which have no quote at hand. The helpers use m_symbol unchecked and rely on the test at
 * the top of updateQuote.
 */
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/FormatVolumeText.h"
#include "Classes/DataBase/H5FutureData.h"
#include "Classes/DataBase/IcbcData.h"
#include "Classes/DataBase/QuoteRecord.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/WindowBox.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// The keys of the quote fields: rows 0-10 for the bank kind, 11-24 for the
// futures kind.
const char* const kFieldKeys[25] = {
    "stockTickHigh", "stockTickLow", "stockTickOpen", "stockTickClose", "limitHigh",   "limitLow",
    "settlePrice",   "averagePrice", "holdingNum",    "tradeNum",       "amount",      "stockTickHigh",
    "stockTickLow",  "stockTickOpen", "stockTickClose", "limitHigh",    "limitLow",    "settlePrice",
    "avgPrice",      "holdingNum",   "amplitude",     "amountOut",      "amountIn",    "amountDelta",
    "totalHoldNum",
};
constexpr int kBankFields = 11;
// The futures rows follow the 11 bank rows, and 11 + 14 pairs reach exactly the end of the table
// of 25.
constexpr int kFuturesFirstRow = 11;
constexpr int kPlainFields = 4;
constexpr double kWirePrice = 0.000001;
constexpr int kTextColour = 5;

}  // namespace

void ChartTopPanel::showPair(int pair, const std::string& text, int colour)
{
    m_valueLabels[pair]->setString(text);
    m_valueLabels[pair]->setColor(SkinDataBase::getCurColor(colour));
}

void ChartTopPanel::showPrice(int pair, float value, float reference)
{
    // Zero counts as no price, so it is neither formatted nor coloured as a fall.
    if (value == 0) {
        showPair(pair, "--", kTextColour);
        return;
    }
    // With a reference of 100, a value of 101.5 takes colour 1, or 2 when the setting swaps them;
    // a value of exactly 100 keeps the text colour.
    const bool swapped = SettingData::getInstance()->inverColor.get();
    const int up = swapped ? 2 : 1;
    const int down = swapped ? 1 : 2;
    showPair(pair, StockInfo::formatWith(m_symbol->getPriceFormat(), value),
             value > reference ? up : value < reference ? down : kTextColour);
}

void ChartTopPanel::showCount(int pair, int64_t count)
{
    showPair(pair, formatLargeCountShown(count), kTextColour);
}

void ChartTopPanel::setPairsVisible(int count)
{
    for (int pair = 0; pair < kPairs; ++pair) {
        m_keyLabels[pair]->setVisible(pair < count);
        m_valueLabels[pair]->setVisible(pair < count);
    }
}

void ChartTopPanel::updateQuote(const QuoteRecord& quote, int kind)
{
    if (m_symbol == nullptr)
        return;
    const float reference = quote.preClose;
    // The order has to match the first four keys of the table. The previous close is compared with
    // itself and so stays in the text colour.
    const float values[kPlainFields] = {quote.high, quote.low, quote.open, reference};
    for (int pair = 0; pair < kPlainFields; ++pair)
        showPrice(pair, values[pair], reference);
    int firstRow = 0;
    int fields = kPlainFields;
    // Reset first, so a kind without a record of its own falls back to the four plain fields.
    m_quoteKind = kPlainKind;
    if (kind == kBankKind) {
        m_quoteKind = kBankKind;
        fields = kBankFields;
        applyBankRecord();
    } else if (kind == kFuturesKind) {
        m_quoteKind = kFuturesKind;
        firstRow = kFuturesFirstRow;
        fields = kPairs;
        applyFuturesRecord();
    }
    // For the futures kind pair 9 takes row 11 + 9 = 20, "amplitude"; for the bank kind it takes
    // row 9, "tradeNum".
    for (int pair = 0; pair < fields; ++pair)
        m_keyLabels[pair]->setLangKey(kFieldKeys[firstRow + pair], true);
    // Provisional: layoutQuoteFields may cut the number down again for a narrow or shared window.
    setPairsVisible(fields);
    layoutQuoteFields();
}

void ChartTopPanel::showWirePrices(double upper, double lower, double settlement, double average)
{
    const std::string format = m_symbol->getPriceFormat();
    const double wires[4] = {upper, lower, settlement, average};
    for (int i = 0; i < 4; ++i)
        showPair(4 + i, StockInfo::formatWith(format, float(wires[i] * kWirePrice)), kTextColour);
}

void ChartTopPanel::applyBankRecord()
{
    const IcbcRecord* record = IcbcData::getInstance()->getRecord(m_symbol->fullKey);
    if (record == nullptr)
        return;
    // The cast drops the fraction, so 2,999,999,999 shows as 2. The amount below is cut the same
    // way, 12345 giving 123.
    showCount(9, int64_t(double(record->tradeNumber) * 0.000000001));
    showWirePrices(double(record->upperLimit), double(record->lowerLimit), double(record->settlement),
                   double(record->average));
    showCount(8, record->openInterest);
    showCount(10, int64_t(double(record->amount) * 0.01));
}

void ChartTopPanel::applyFuturesRecord()
{
    const FutureRecord* record = H5FutureData::getInstance()->getRecord(m_symbol->fullKey);
    if (record == nullptr)
        return;
    char amplitude[32];
    // The record counts in hundredths of a percent: 125 is written as "1.25%".
    std::snprintf(amplitude, sizeof amplitude, "%.2f%%", double(record->amplitude) * 0.01);
    showPair(9, amplitude, kTextColour);
    showWirePrices(double(record->upperLimit), double(record->lowerLimit), double(record->settlement),
                   double(record->average));
    showCount(8, record->openInterest);
    showCount(10, record->outerVolume);
    showCount(11, record->innerVolume);
    showCount(12, record->volumeDifference);
    // Wrapping rather than overflowing on a corrupt feed.
    showCount(13, int64_t(uint64_t(record->outerVolume) + uint64_t(record->innerVolume)));
}

Rect ChartTopPanel::headlineBox(bool withButtons) const
{
    // A button that is hidden or not asked for becomes null, as does the hidden code label below,
    // so that its place is not handed to the box.
    const auto shown = [withButtons](const PanelButton* button) -> const Node* {
        return withButtons && button->isVisible() ? button : nullptr;
    };
    return windowBoxOf({m_nameButton, m_arrow, m_codeLabel->isVisible() ? m_codeLabel : nullptr, m_priceLabel,
                        m_changeLabel, m_percentLabel, shown(m_favoriteButton), shown(m_alertButton),
                        shown(m_tradeButton)});
}

void ChartTopPanel::layoutHeadline()
{
    const float s = Quorvan::UIScale;
    // The name (in Chinese over its code), its arrow, then the price over
    // its change: in a narrow pane (nine panes, or four at a large interface
    // scale) all are drawn smaller together, rather than the price being
    // squeezed out or anything passing the pane's right edge.
    const float gap = 12 * s;
    const float nameX = m_nameButton->getPositionX();
    // Content sizes leave the node's scale out, so each call measures the full size and repeated
    // layouts do not shrink the headline further.
    const float column = std::max(m_nameButton->getContentSize().width,
                                  m_codeLabel->isVisible() ? m_codeLabel->getContentSize().width : 0.0f);
    const float arrowWidth = m_arrow->getContentSize().width;
    m_widestQuote = std::max({m_widestQuote, m_priceLabel->getContentSize().width,
                              m_changeLabel->getContentSize().width + gap + m_percentLabel->getContentSize().width});
    const float whole = column + 5 * s + arrowWidth + 15 * s + m_widestQuote;
    float fit = 1;
    if (m_pane != nullptr && whole > 0) {
        const float room = m_pane->getContentSize().width - getPositionX() - 3 * s - nameX;
        // At scale 1 a column of 100, an arrow of 10 and a quote of 175 make 305 in all; a room of
        // 244 gives 0.8. The limits keep the headline from being enlarged in a wide pane and from
        // a negative scale in a tiny one.
        fit = std::min(1.0f, std::max(0.0f, room / whole));
    }
    Node* const headline[] = {m_nameButton, m_codeLabel, m_arrow, m_priceLabel, m_changeLabel, m_percentLabel};
    for (Node* node : headline)
        node->setScale(fit);
    // The gaps shrink with the texts, or the whole would still pass the edge. In the example the
    // arrow stands 84 and the price 104 after the name's left edge, and the quote ends at 244.
    m_arrow->setPositionX(nameX + (column + 5 * s) * fit);
    const float x1 = m_arrow->getPositionX() + (arrowWidth + 15 * s) * fit;
    m_changeLabel->setPosition(x1, 73 * s);
    m_percentLabel->setPosition(x1 + (m_changeLabel->getContentSize().width + gap) * fit, 73 * s);
    m_priceLabel->setPosition(x1, 95 * s);
    if (m_pane != nullptr && m_pane->getKLineView() != nullptr)
        m_pane->getKLineView()->getDecorations().onHeadlineLaidOut();
}

void ChartTopPanel::layoutQuoteFields()
{
    const float s = Quorvan::UIScale;
    // Has to come first, because the fields start to the right of the percent label.
    layoutHeadline();
    if (m_pane == nullptr || m_pane->getContentSize().width < kQuoteFieldsWidth * s) {
        setPairsVisible(0);
        return;
    }
    // Several chart windows leave room for the four prices only.
    const int layoutId = WorldScene::exists() ? WorldScene::getInstance()->getLayoutId() : 0;
    int shown = kPlainFields;
    // Without a world scene the layout id is 0, which also allows the full set.
    if (m_pane->isMaximized() || layoutId == 0)
        shown = m_quoteKind == kBankKind ? kBankFields : m_quoteKind == kFuturesKind ? kPairs : kPlainFields;
    setPairsVisible(shown);
    // The bounding box includes the scale, unlike the content size, so the fields close up to a
    // headline drawn smaller.
    float x = m_percentLabel->getBoundingBox().getMaxX() + 10 * s;
    for (int upper = 0; upper < shown; upper += 2) {
        float column = 0;
        // The bank kind has 11 fields, so its last column holds pair 10 alone, in the upper row.
        for (int pair = upper; pair < std::min(upper + 2, shown); ++pair) {
            const float y = (pair == upper ? 93 : 73) * s;
            m_keyLabels[pair]->setPosition(x, y);
            const float keyWidth = m_keyLabels[pair]->getContentSize().width;
            m_valueLabels[pair]->setPosition(x + keyWidth + 10 * s, y);
            column = std::max(column, keyWidth + m_valueLabels[pair]->getContentSize().width);
        }
        // Of these 20 points 10 are the gap between key and value: a key of 40 and a value of 50
        // end at x + 100, and the next column starts at x + 110.
        x += column + 20 * s;
    }
}
