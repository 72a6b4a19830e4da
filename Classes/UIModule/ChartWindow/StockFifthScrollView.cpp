/*
 * Builds and fills the rows of an order book inside a scrolling list. The rows are made once per
 * kind of book by buildRows, then updateLevels rewrites their texts and colours with each set of
 * levels, and placeRows stacks them from the top of the content. Captions and numbers are joined
 * by index alone, so the key list and the number lists have to be put together in the same order.
 * A colour slot is remembered for each row's price, which lets a skin change repaint the rows
 * without the quote at hand.
 */
#include "Classes/UIModule/ChartWindow/StockFifthScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/AdvanceQuote.h"
#include "Classes/DataBase/IcbcRecord.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/ChartWindow/TickPanelColours.h"
#include "Classes/UIModule/ChartWindow/TickPanelRow.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {

// Book prices arrive as whole millionths, so 12340000 stands for 12.34.
constexpr double kPriceUnit = 0.000001;

// The sell levels from the deepest to the first, then the buy levels from
// the first to the deepest.
std::vector<std::string> rowKeys(int levels)
{
    // For two levels this gives stockTickSell2, stockTickSell1, stockTickBuy1, stockTickBuy2.
    std::vector<std::string> keys;
    char key[32];
    for (int level = levels; level >= 1; --level) {
        std::snprintf(key, sizeof key, "stockTickSell%d", level);
        keys.push_back(key);
    }
    for (int level = 1; level <= levels; ++level) {
        std::snprintf(key, sizeof key, "stockTickBuy%d", level);
        keys.push_back(key);
    }
    return keys;
}

// Prices and volumes of the rows in row order.
void levelsInRowOrder(const uint64_t* sellPrices, const uint64_t* sellVolumes, const uint64_t* buyPrices,
                      const uint64_t* buyVolumes, int levels, std::vector<uint64_t>& prices,
                      std::vector<uint64_t>& volumes)
{
    // Element 0 of each source array is the first level, so the sell side is walked backwards:
    // with five levels sellPrices[4] goes to row 0, sellPrices[0] to row 4 and buyPrices[0] to row
    // 5. This must stay in step with rowKeys. Values are appended, so the two lists have to come
    // in empty.
    for (int level = levels - 1; level >= 0; --level) {
        prices.push_back(sellPrices[level]);
        volumes.push_back(sellVolumes[level]);
    }
    for (int level = 0; level < levels; ++level) {
        prices.push_back(buyPrices[level]);
        volumes.push_back(buyVolumes[level]);
    }
}

}  // namespace

StockFifthScrollView* StockFifthScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* view = new StockFifthScrollView();
    if (!autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight)))
        return nullptr;
    view->setDirection(Direction::VERTICAL);
    return view;
}

// The lists of rows, keys and colours are indexed alike and so are cleared together. A kind that
// is neither of the two, such as the 0 passed when the symbol changes, leaves the book empty.
void StockFifthScrollView::buildRows(int kind)
{
    refreshView();
    m_rows.clear();
    m_keys.clear();
    m_priceColours.clear();
    if (kind != kFiveLevels && kind != kTenLevels)
        return;
    const int levels = kind == kFiveLevels ? AdvanceQuote::kLevels : IcbcRecord::kLevels;
    const float s = Quorvan::UIScale;
    const Size rowSize(m_viewSize.width, float(m_rowHeight) - 1);
    m_keys = rowKeys(levels);
    for (size_t i = 0; i < m_keys.size(); ++i) {
        LangLabelTTF* caption = LangLabelTTF::create(m_keys[i], Quorvan::MainFontFile, TickPanelColour::RowFontSize * s);
        ScrollViewItem* row = createTickPanelRow(rowSize, caption, "--");
        // A row that cannot be made ends the loop, which leaves m_rows shorter than m_keys; the
        // loops over rows are therefore bounded by m_rows.
        if (row == nullptr)
            break;
        // The divider is the foot of the last sell row: with five levels that is i = 4, right
        // above the first buy row.
        const bool divider = i + 1 == size_t(levels);
        Sprite* line = Sprite::create();
        line->setTextureRect(divider ? Rect(0, 0, rowSize.width, 1) : Rect(0, 0, rowSize.width - 2, 1));
        line->setAnchorPoint(Vec2::ZERO);
        line->setPosition(divider ? 0 : 5 * s, 0);
        line->setColor(SkinDataBase::getCurColor(divider ? TickPanelColour::Divider : TickPanelColour::Line));
        line->setTag(RowTag::BottomLine);
        row->addChild(line);
        // The line's colour slot travels with the row, so applySkin can treat the divider and the
        // plain lines alike.
        row->setUserValue(divider ? TickPanelColour::Divider : TickPanelColour::Line);
        getContainer()->addChild(row);
        m_rows.push_back(row);
        m_priceColours.push_back(TickPanelColour::Value);
    }
    placeRows();
}

// The content is at least as high as the view, so a short book still starts at the top: ten rows
// at a step of 28 need 280, a view of 300 makes the height 300, and the rows stand from y = 272
// down to y = 20.
void StockFifthScrollView::placeRows()
{
    const float step = float(m_rowHeight) + float(m_itemGap);
    const float height = std::max(float(m_rows.size()) * step, m_viewSize.height);
    MyScrollView::setContentSize(Size(m_viewSize.width, height));
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setPosition(0, height - float(i + 1) * step);
}

// Row positions are measured from a content height that depends on the view's height, so a resize
// has to place them again.
void StockFifthScrollView::setViewSize(const Size& size)
{
    MyScrollView::setViewSize(size);
    placeRows();
}

void StockFifthScrollView::scrollToTop()
{
    // A view of 300 over a content of 560 gives -260, which lines up the two top edges; equal
    // heights give 0.
    setContentOffset(Vec2(0, m_viewSize.height - getContentSize().height), false);
}

// Only the block that matches the kind is read. The loop stops at the shorter of rows and prices,
// so a call before any row is built, or with another kind, changes nothing.
void StockFifthScrollView::updateLevels(int kind, const AdvanceQuote& five, const IcbcRecord& ten, float reference)
{
    std::vector<uint64_t> prices;
    std::vector<uint64_t> volumes;
    if (kind == kFiveLevels)
        levelsInRowOrder(five.sellPrices, five.sellVolumes, five.buyPrices, five.buyVolumes, AdvanceQuote::kLevels,
                         prices, volumes);
    else if (kind == kTenLevels)
        levelsInRowOrder(ten.sellPrices, ten.sellVolumes, ten.buyPrices, ten.buyVolumes, IcbcRecord::kLevels, prices,
                         volumes);
    // Brought to millionths so that prices compare as integers: 12.5 becomes 12500000. A reference
    // that is not positive becomes 0, since a negative number has no unsigned counterpart.
    const uint64_t wireReference = reference > 0 ? uint64_t(double(reference) * 1000000.0) : 0;
    const std::string format = m_symbol != nullptr ? m_symbol->getPriceFormat() : "%g";
    char text[32];
    for (size_t i = 0; i < m_rows.size() && i < prices.size(); ++i) {
        const uint64_t price = prices[i];
        // An empty level and a price equal to the reference keep the neutral slot. Otherwise a
        // price above the reference takes Up and one below takes Down, and m_colorInverted swaps
        // the two.
        int colour = TickPanelColour::Value;
        if (price != 0 && price != wireReference)
            colour = (price > wireReference) != m_colorInverted ? TickPanelColour::Up : TickPanelColour::Down;
        Label* priceLabel = tickRowValue(m_rows[i]);
        priceLabel->setString(price == 0 ? "--" : StockInfo::formatWith(format, float(double(price) * kPriceUnit)));
        priceLabel->setColor(SkinDataBase::getCurColor(colour));
        m_priceColours[i] = colour;
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(volumes[i]));
        tickRowRightValue(m_rows[i])->setString(volumes[i] == 0 ? "--" : text);
    }
}

void StockFifthScrollView::applySkin()
{
    MyScrollView::applySkin();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        ScrollViewItem* row = m_rows[i];
        row->setColor(SkinDataBase::getCurColor(TickPanelColour::Row));
        row->setOpacity(TickPanelColour::RowOpacity);
        tickRowCaption(row)->setColor(SkinDataBase::getCurColor(TickPanelColour::Caption));
        tickRowValue(row)->setColor(SkinDataBase::getCurColor(m_priceColours[i]));
        tickRowRightValue(row)->setColor(SkinDataBase::getCurColor(TickPanelColour::Value));
        if (Node* line = row->getChildByTag(RowTag::BottomLine))
            line->setColor(SkinDataBase::getCurColor(row->getUserValue()));
    }
}
