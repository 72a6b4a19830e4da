/*
 * Shows a list of symbols through a small set of reused rows. After the symbol vector is filled,
 * reloadList lays out one column or initGrid a grid of tiles; both size the content, let
 * UpdateList fill rows for the first symbols and then place each row by its index. Scrolling moves
 * rows from one end of m_items to the other and refills them through updateRow, which also shifts
 * the quote binding from the old symbol to the new. Each row carries its list index as its user
 * value, and m_items stays in ascending index order, which the recycling loops and the drop code
 * rely on. Rows hold plain pointers to their symbols, even in the pool, so a symbol must stay
 * alive while a row still refers to it.
 */
#include "Classes/UIModule/GeneralModule/StockScrollView.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/RowTags.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Show.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Row styles differ in which children they have, so a missing tag is passed over and callers need
// not check first.
void colourChild(Node* parent, int tag, int slot)
{
    if (Node* child = parent->getChildByTag(tag))
        child->setColor(SkinDataBase::getCurColor(slot));
}

const char* tileBackground()
{
    return SkinDataBase::getInstance()->getCurSkin() == 1 ? "quote_small_bg_1.png" : "quote_small_bg_2.png";
}

// The tile's background image over the whole cell: the image is drawn at a
// size of its own, and a tile of the image's size overlapped its neighbours
// and left its texts outside it. The rounded corners keep their size.
void paintTileBackground(ScrollViewItem* tile, const Size& cell)
{
    // The frame goes in before the size is read, since the corners are worked out from the image's
    // size and the last call then stretches the tile to the cell. For an 80 by 60 image the corner
    // is 60 / 4 = 15 and the stretched centre is 50 by 30.
    tile->setSpriteFrame(tileBackground());
    const Size image = tile->getContentSize();
    const float corner = std::min(image.width, image.height) / 4;
    tile->setCenterRect(Rect(corner, corner, image.width - 2 * corner, image.height - 2 * corner));
    tile->setContentSize(cell);
}

// Null for a null node, for a node that is no ScrollViewItem and for a row without data. The
// static cast relies on item data in this list being a StockInfo.
StockInfo* symbolOf(Node* row)
{
    auto* item = dynamic_cast<ScrollViewItem*>(row);
    return item ? static_cast<StockInfo*>(item->getItemData()) : nullptr;
}

}  // namespace

StockScrollView* StockScrollView::create(const Size& viewSize, unsigned rowHeight)
{
    auto* view = new StockScrollView();
    if (!autoreleasedIf(view, view->initWithViewSize(viewSize, rowHeight)))
        return nullptr;
    // The item size starts as a square of the row height. initGrid reads it as the tile's cell, so
    // another cell size has to be set before initGrid runs.
    view->setItemSize(Size(float(rowHeight), float(rowHeight)));
    // The view is its own scroll delegate; that is how scrolling reaches scrollViewDidScroll and
    // recycles rows.
    view->m_delegate = view;
    return view;
}

StockScrollView::~StockScrollView()
{
    // Symbols outlive the list and would otherwise go on writing quotes into labels of rows that
    // are gone. The symbols themselves must still exist at this point, because unbindRow calls
    // into them.
    for (ScrollViewItem* row : m_items)
        unbindRow(row);
    for (ScrollViewItem* row : m_rowPool)
        unbindRow(row);
}

// ---------------------------------------------------------------- layout

Vec2 StockScrollView::rowPosition(ScrollViewItem* row, int index) const
{
    // Positions count down from the top of the content, so the content size must be final before
    // rows are placed. Tiles get the centre of their cell: with 3 columns, index 4 is column 1 of
    // grid row 1, so both factors are 1.5. The tile branch divides by m_columns, which must not be
    // 0.
    const float contentHeight = m_container->getContentSize().height;
    if (m_rowStyle == kQuoteTiles) {
        const Size cell = getItemSize();
        return Vec2((float(index % m_columns) + 0.5f) * (cell.width + m_gapX) + m_marginX,
                    contentHeight - (float(index / m_columns) + 0.5f) * (cell.height + m_gapY));
    }
    // In one column y is the middle of the row's slot: with a step of 50 and content 500 high,
    // index 0 sits at 475 and index 1 at 425. The x value puts the row's left edge at 0 whatever
    // its anchor is.
    const float step = float(m_rowHeight) + float(m_itemGap);
    return Vec2(row->getAnchorPoint().x * row->getContentSize().width,
                contentHeight - step * (float(index) + 0.5f));
}

void StockScrollView::reloadList()
{
    const float step = float(m_rowHeight) + float(m_itemGap);
    const float length = float(m_symbols.size()) * step;
    const Size current = m_container->getContentSize();
    Size content;
    switch (m_direction) {
    case Direction::VERTICAL: content = Size(current.width, length); break;
    case Direction::HORIZONTAL: content = Size(length, current.height); break;
    case Direction::BOTH: content = Size(getItemSize().width, length); break;
    }
    // Rows hang from the top of the content, so content shorter than the view is raised to the
    // view's height; otherwise a short list would not start at the view's top edge.
    if (content.height < m_viewSize.height && !getHorizontalTrack())
        content.height = m_viewSize.height;
    setContentSize(content);
    m_pageCount = m_viewSize.height > 0 ? int(std::ceil(content.height / m_viewSize.height)) : 0;
    // Two rows more than fit, so that one can be moved and refilled outside the view. A view 300
    // high with a step of 50 keeps 8 rows.
    m_rowsToKeep = step > 0 ? int(m_viewSize.height / step + 2) : 0;

    // UpdateList gives each row its index, and only then can rowPosition place it. Reused rows
    // still stand where they were last scrolled to, so every row is placed again.
    UpdateList();
    for (ScrollViewItem* row : m_items)
        row->setPosition(rowPosition(row, row->getUserValue()));
    m_lastOffset = getContentOffset();
    // The lowest container offset shows the top of the list: y grows upward, and the first symbol
    // has the highest position.
    setContentOffset(Vec2(0, minContainerOffset().y), false);
}

void StockScrollView::initGrid(float width, float height, bool animate)
{
    const float s = Quorvan::UIScale;
    setViewSize(Size(width, height));
    // These gaps are the smallest allowed and serve only to count columns and rows; the real gaps
    // are worked out below from the space left over.
    m_gapX = m_gapY = 20 * s;
    m_marginX = 10 * s;
    m_marginTop = 40 * s;
    const Size cell = getItemSize();
    // At scale 1 a width of 420 and a cell of 100 give (420 - 20) / 120 = 3 columns. The gap then
    // becomes 400 / 3 - 100, about 33.3, so that the columns fill the width between the margins.
    m_columns = int((width - 2 * m_marginX) / (cell.width + m_gapX));
    m_gridRows = int((height - m_marginTop) / (cell.height + m_gapY));
    if (m_columns == 0 && width >= cell.width)
        m_columns = 1;
    // Without a column or a grid row there is nothing to lay out, and the gap and page sums below
    // would divide by zero. The delegate has not been touched yet, so returning here leaves it in
    // place.
    if (m_columns == 0 || m_gridRows == 0) {
        m_pageCount = 0;
        return;
    }
    // Two grid rows beyond those that fit, as a reserve for recycling: 3 columns and 5 grid rows
    // keep 21 tiles.
    m_rowsToKeep = m_columns * (m_gridRows + 2);
    m_gapX = (width - 2 * m_marginX) / float(m_columns) - cell.width;
    m_gapY = (height - m_marginTop) / float(m_gridRows) - cell.height;
    // In the grid this counts rows of tiles, rounded up, while reloadList counts view heights: 10
    // symbols in 3 columns make 4.
    m_pageCount = int((m_symbols.size() + size_t(m_columns) - 1) / size_t(m_columns));

    if (m_direction == Direction::VERTICAL) {
        setContentSize(Size(width, std::max(height, (m_gapY + cell.height) * float(m_pageCount))));
    } else {
        setContentSize(Size(float(m_pageCount) * width, height));
        setContentOffset(Vec2::ZERO, false);
    }
    // The delegate is off while the offset jumps and the tiles are refilled, so no scroll callback
    // can recycle tiles that still carry indices and places of the earlier layout. It is set again
    // once all tiles are placed.
    m_delegate = nullptr;
    setContentOffset(Vec2(0, minContainerOffset().y), false);
    // The next scroll's direction is judged from here.
    m_lastOffset = getContentOffset();
    UpdateList();
    placeTiles(animate);
    m_delegate = this;
}

void StockScrollView::placeTiles(bool animate)
{
    const float s = Quorvan::UIScale;
    // A scroll still running would go on moving the content while the tiles are being placed.
    stopScrolling();
    const float contentHeight = m_container->getContentSize().height;
    for (size_t i = 0; i < m_items.size(); ++i) {
        ScrollViewItem* tile = m_items[i];
        const Vec2 target = rowPosition(tile, tile->getUserValue());
        if (!animate) {
            tile->setPosition(target);
            continue;
        }
        // An earlier slide that has not ended would pull the tile towards its old target.
        tile->stopAllActions();
        // Tiles start beyond the left edge, level with the bottom of the first screen, and leave
        // 0.01 s apart.
        tile->setPosition(-200 * s, contentHeight - m_viewSize.height);
        tile->runAction(Sequence::create(DelayTime::create(float(i) * 0.01f), MoveTo::create(0.2f, target), nullptr));
    }
    if (animate && !m_items.empty()) {
        // Input is off during the slide, because scrolling would recycle tiles that are still
        // moving. The wait grows with the tile count: with 20 tiles the last one lands after 0.39
        // s and input returns after 0.5 s.
        setTouchEnabled(false);
        setMouseEnabled(false);
        runAction(Sequence::create(DelayTime::create(float(m_items.size()) * 0.02f + 0.1f),
                                   CallFunc::create([this] { enableInput(); }), nullptr));
    }
}

void StockScrollView::enableInput()
{
    setTouchEnabled(true);
    setMouseEnabled(true);
}

// ---------------------------------------------------------------- rows

void StockScrollView::unbindRow(ScrollViewItem* row)
{
    // The item data is only read here, not cleared, so a pooled row still points at its last
    // symbol until updateRow gives it another.
    StockInfo* symbol = static_cast<StockInfo*>(row->getItemData());
    if (!symbol)
        return;
    // Only this row's binding goes: the symbol may show in another row by now.
    if (symbol->getBoundRow() == row)
        symbol->bindRow(nullptr);
    // The price label is the key of the whole quote binding: it is the one node handed back here,
    // although change, percent and flash were registered with it.
    if (Node* price = row->getChildByTag(RowTag::QuotePrice))
        symbol->removeShowNode(price);
}

// Adds to the pool but does not take the row out of m_items. Callers loop over m_items while
// pooling and erase the entries afterwards, else a row would be in both lists.
void StockScrollView::poolRow(ScrollViewItem* row)
{
    unbindRow(row);
    row->setVisible(false);
    m_rowPool.push_back(row);
}

void StockScrollView::UpdateList()
{
    // A negative row count is raised to 0 before the conversion to an unsigned type, where it
    // would become huge. With 8 rows to keep and 5 symbols, 5 rows are filled.
    const size_t count = std::min(size_t(std::max(m_rowsToKeep, 0)), m_symbols.size());
    // Taken before the loop, because the loop itself appends to m_items.
    const size_t kept = m_items.size();
    const int unit = int(getItemSize().width / (13 * Quorvan::UIScale));
    for (size_t i = 0; i < count; ++i) {
        // Row i is given symbol i whatever it showed before, so the list goes back to its first
        // symbols. Nothing here sets positions; the caller has to place the rows afterwards.
        if (i < kept) {
            ScrollViewItem* row = m_items[i];
            row->setUserValue(int(i));
            if (m_rowStyle == kSymbolRows)
                RowBuilder(this).resizeStockRow(row, unit);
            updateRow(row, m_symbols[i]);
        } else if (!m_rowPool.empty()) {
            // A pooled row is hidden and still holds its last symbol, so it is shown again and
            // goes through updateRow like a row in use.
            ScrollViewItem* row = m_rowPool.back();
            m_rowPool.pop_back();
            row->setUserValue(int(i));
            row->setVisible(true);
            m_items.push_back(row);
            updateRow(row, m_symbols[i]);
            if (m_rowStyle == kSymbolRows && m_editing)
                addEditButtons(row, false);
        } else {
            // A new row is appended to m_items while it is being built, so it is not pushed here.
            buildRow(m_symbols[i], int(i));
        }
    }
    if (count < kept) {
        for (size_t i = count; i < kept; ++i)
            poolRow(m_items[i]);
        m_items.erase(m_items.begin() + ptrdiff_t(count), m_items.end());
        APPLOG(applog::LOG_LEVEL_DEBUG, "cache unuse item:%d", int(kept - count));
    }
    // The rows now stand for other symbols, so a remembered hover item would no longer match what
    // is under the pointer.
    setHoverItem(nullptr);
}

ScrollViewItem* StockScrollView::buildRow(StockInfo* symbol, int index)
{
    ScrollViewItem* row = nullptr;
    switch (m_rowStyle) {
    case kQuoteRows:
        row = RowBuilder(this).addQuoteItem(symbol, m_rowClickCallback, m_buttonCallback, m_buttonSecondCallback,
                                            m_exchangeFlagShown);
        // A row built without a click callback is not listed by the builder:
        // the view keeps it all the same, or it would be lost to the pool.
        if (row && (m_items.empty() || m_items.back() != row)) {
            m_items.push_back(row);
            updateRow(row, symbol);
        }
        break;
    case kSymbolRows:
        row = RowBuilder(this).addStockItem(symbol, m_rowClickCallback, m_buttonCallback, m_buttonSecondCallback, true);
        if (row && m_editing)
            addEditButtons(row, false);
        break;
    case kQuoteTiles: row = addQuoteTile(symbol, index); break;
    // kNoRows ends here with a null row. m_items then stays empty, and scrollViewDidScroll returns
    // early.
    default: break;
    }
    // The row builders are not told the index, so it is set here for every style.
    if (row)
        row->setUserValue(index);
    return row;
}

ScrollViewItem* StockScrollView::addQuoteTile(StockInfo* symbol, int index)
{
    const float s = Quorvan::UIScale;
    ScrollViewItem* tile = ScrollViewItem::createWithImage(tileBackground());
    if (!tile)
        return nullptr;
    const Size cell = getItemSize();
    paintTileBackground(tile, cell);
    // Centred, because rowPosition returns the middle of the cell for tiles.
    tile->setAnchorPoint(Vec2(0.5f, 0.5f));
    tile->setText(symbol->fullKey);
    tile->setClickCallback(m_rowClickCallback);
    tile->setItemData(symbol);
    tile->setHoverHighlight(false);
    tile->setUserValue(index);
    tile->setItemType(kTileItemType);

    Sprite* flash = Sprite::createWithSpriteFrameName("quote_flash.png");
    // The tile works without the flash image; a null flash is then passed on with the price
    // labels.
    if (flash) {
        flash->setAnchorPoint(Vec2(1, 1));
        flash->setPosition(cell.width, cell.height);
        tile->addChild(flash, 1, RowTag::Flash);
    }
    const auto label = [&](const std::string& text, const char* font, float size, const Vec2& anchor,
                           const Vec2& position, int slot, int zOrder, int tag) {
        Label* made = Label::create(text, font, size);
        made->setAnchorPoint(anchor);
        made->setPosition(position.x, position.y);
        made->setColor(SkinDataBase::getCurColor(slot));
        tile->addChild(made, zOrder, tag);
        return made;
    };
    Label* name = label(BinaryReader::CutUtf8String(symbol->shownName(), 9), Quorvan::MainFontFile, 14 * s, Vec2(0, 0.5f),
                        Vec2(10 * s, cell.height - 16 * s), 5, 10, RowTag::QuoteName);
    // A fixed width with free height lets a long name wrap, so the height of the name is known
    // only after this call.
    name->setDimensions(90 * s, 0);
    name->setLineSpacing(-4 * s);
    Label* code =
        label(symbol->code, Quorvan::MainFontFile, 11 * s, Vec2(0, 0.5f), Vec2::ZERO, 10, 10, RowTag::TileCode);
    // As wide as the name above it: wider, its box ran under the percent.
    code->setDimensions(90 * s, 0);
    // The code label hangs 5 units below the name's actual lower edge. At scale 1, with the name
    // centred at 84 and 18 high and the code 12 high, its centre is 84 - 9 - 5 - 6 = 64. updateRow
    // repeats this sum whenever the name changes.
    code->setPosition(10 * s, name->getPositionY() - name->getContentSize().height / 2 - 5 * s -
                                  code->getContentSize().height / 2);
    Label* price =
        label("---", Quorvan::NumberFontFile, 14 * s, Vec2(0, 0.5f), Vec2(10 * s, 12 * s), 10, 5, RowTag::QuotePrice);
    Label* change = label("---", Quorvan::NumberFontFile, 14 * s, Vec2(1, 0.5f), Vec2(cell.width - 10 * s, 12 * s), 10,
                          5, RowTag::QuoteChange);
    Label* percent = label("---", Quorvan::NumberFontFile, 18 * s, Vec2(1, 0.5f), Vec2(cell.width - 10 * s, 48 * s), 5,
                           5, RowTag::QuotePercent);
    // From here the symbol writes its quotes into these labels in place of the dashes. unbindRow
    // or updateRow must take the binding off before the tile changes symbol or goes away.
    symbol->addPriceLabels(price, change, percent, flash, 0, true, true, true);
    m_container->addChild(tile);
    // The tile is listed but has no position yet; placeTiles gives it one after UpdateList.
    m_items.push_back(tile);
    return tile;
}

// The one place where a row changes symbol. It releases the old symbol's binding, makes the new
// one and stores the new symbol last, because the old one is found through the row's item data.
void StockScrollView::updateRow(ScrollViewItem* row, StockInfo* symbol)
{
    if (!row || !symbol)
        return;
    row->clearHover();
    // A slide or pop-in still running belongs to the row's former place and would go on moving or
    // scaling it.
    row->stopAllActions();
    StockInfo* previous = static_cast<StockInfo*>(row->getItemData());
    SpriteFrame* icon = GetStockIconFrame(*symbol);
    if (auto* button = dynamic_cast<PanelButton*>(row->getChildByTag(RowTag::RowButton))) {
        button->setUserData(symbol);
        // Without an icon for the new symbol the button and the image keep the picture they had.
        if (icon) {
            button->setNormalTexture(icon);
            button->setSelectedTexture(icon);
        }
    }
    if (auto* image = dynamic_cast<Sprite*>(row->getChildByTag(RowTag::Icon)); image && icon)
        image->setSpriteFrame(icon);

    Node* price = row->getChildByTag(RowTag::QuotePrice);
    switch (m_rowStyle) {
    case kQuoteRows:
        StockInfo::setLabelText(row->getChildByTag(RowTag::QuoteName), symbol->shownName());
        StockInfo::setLabelText(row->getChildByTag(RowTag::QuoteCode), symbol->code);
        // Removed before the new binding is added, even when the symbol is the same, so that
        // refilling a row does not register its price label twice.
        if (previous && price)
            previous->removeShowNode(price);
        if (price) {
            symbol->addShowNode(price, row->getChildByTag(RowTag::QuotePercent),
                                row->getChildByTag(RowTag::QuoteChange), nullptr, true, 0,
                                row->getChildByTag(RowTag::State));
        }
        if (Node* state = row->getChildByTag(RowTag::State))
            symbol->showStateLabel(state);
        if (auto* flag = dynamic_cast<Sprite*>(row->getChildByName("flag"))) {
            // With flags off the sprite is removed, not hidden, and nothing in this method creates
            // it again when flags are turned on later.
            if (!m_exchangeFlagShown)
                flag->removeFromParent();
            else if (SpriteFrame* frame = RowBuilder::exchangeFrame(symbol->exchange + "_exchange.png"))
                flag->setSpriteFrame(frame);
        }
        row->setItemData(symbol);
        // A recycled row may have come from the pool without its move button. addEditButtons can
        // run on every refill, since it adds the button only once.
        if (m_editing)
            addEditButtons(row, false);
        break;
    case kSymbolRows:
        // A symbol row is bound as a whole, and a symbol remembers one row. During recycling the
        // old symbol may already be bound to another row, so its binding is cleared only if it
        // still names this one.
        if (previous && previous->getBoundRow() == row)
            previous->bindRow(nullptr);
        symbol->bindRow(row);
        symbol->refreshRow();
        break;
    case kQuoteTiles: {
        // The name is written first because its new height decides where the code label goes.
        StockInfo::setLabelText(row->getChildByTag(RowTag::QuoteName), BinaryReader::CutUtf8String(symbol->shownName(), 9));
        Node* name = row->getChildByTag(RowTag::QuoteName);
        if (Node* code = row->getChildByTag(RowTag::TileCode)) {
            StockInfo::setLabelText(code, symbol->code);
            if (name) {
                code->setPositionY(name->getPositionY() - name->getContentSize().height / 2 -
                                   5 * Quorvan::UIScale - code->getContentSize().height / 2);
            }
        }
        if (previous && price)
            previous->removeShowNode(price);
        if (price) {
            symbol->addPriceLabels(price, row->getChildByTag(RowTag::QuoteChange),
                                   row->getChildByTag(RowTag::QuotePercent), row->getChildByTag(RowTag::Flash), 0, true,
                                   true, true);
        }
        break;
    }
    default: break;
    }
    row->setItemData(symbol);
    row->setText(symbol->fullKey);
}

// The rows stay in the pool for the next UpdateList, whereas refreshView gives them up altogether.
void StockScrollView::recycleAllRows()
{
    for (ScrollViewItem* row : m_items)
        poolRow(row);
    m_items.clear();
    m_symbols.clear();
    setHoverItem(nullptr);
}

void StockScrollView::refreshView()
{
    // Unbinding comes before the base class refreshes, while the rows can still be reached through
    // m_items. Pooled rows need none, because poolRow unbound them when they went in.
    for (ScrollViewItem* row : m_items)
        unbindRow(row);
    MyScrollView::refreshView();
    m_items.clear();
    m_symbols.clear();
    m_rowPool.clear();
}

bool StockScrollView::removeStockItem(StockInfo* symbol)
{
    // The base class decides first; if it refuses, the symbol order stays untouched. The erase
    // takes out every entry of the symbol.
    if (!MyScrollView::removeStockItem(symbol))
        return false;
    m_symbols.erase(std::remove(m_symbols.begin(), m_symbols.end(), symbol), m_symbols.end());
    return true;
}

// ---------------------------------------------------------------- scrolling

void StockScrollView::scrollViewDidScroll(extension::ScrollView*)
{
    // Recycling takes one row off an end and then reads the index of the row at the front or back,
    // so it must not run on an empty or single-row list.
    if (m_items.size() < 3)
        return;
    const Vec2 offset = getContentOffset();
    // A growing y offset moves the content up and brings later symbols into view: from -700 to
    // -650 counts as down.
    const bool down = offset.y > m_lastOffset.y;
    if (m_rowStyle == kQuoteTiles)
        recycleGridOnScroll(down);
    else
        recycleOnScroll(down);
    m_lastOffset = offset;
}

// Works in a loop, so a jump over many rows is caught up one index at a time. Each row taken from
// one end gets the index next to the row at the other end, which keeps the indices in m_items
// consecutive.
void StockScrollView::recycleOnScroll(bool down)
{
    const float offsetY = getContentOffset().y;
    const int count = int(m_symbols.size());
    const auto refill = [&](ScrollViewItem* row, int index) {
        row->setUserValue(index);
        row->setPosition(rowPosition(row, index));
        if (index >= 0 && index < count)
            updateRow(row, m_symbols[size_t(index)]);
    };
    if (!down) {
        // A row is needed above as soon as the middle of the first row is at or below the view's
        // top edge. In a view 300 high with a step of 50, a first row of index 5 at 290 brings the
        // last row to index 4 at 340, and the loop ends. Index 0 stops it at the start of the
        // list.
        while (m_items.front()->getUserValue() >= 1 &&
               m_items.front()->getPositionY() + offsetY <= m_viewSize.height) {
            ScrollViewItem* row = m_items.back();
            m_items.pop_back();
            const int index = m_items.front()->getUserValue() - 1;
            m_items.insert(m_items.begin(), row);
            refill(row, index);
        }
    } else {
        // The same at the bottom: while the last row's middle is at or above the lower edge and
        // symbols remain, the first row moves below it.
        while (m_items.back()->getUserValue() < count - 1 && m_items.back()->getPositionY() + offsetY >= 0) {
            ScrollViewItem* row = m_items.front();
            m_items.erase(m_items.begin());
            const int index = m_items.back()->getUserValue() + 1;
            m_items.push_back(row);
            refill(row, index);
        }
    }
}

void StockScrollView::recycleGridOnScroll(bool down)
{
    const float offsetY = getContentOffset().y;
    const int count = int(m_symbols.size());
    const auto refill = [&](ScrollViewItem* tile, int index) {
        tile->setUserValue(index);
        tile->setPosition(rowPosition(tile, index));
        // A tile past the last symbol (a short last grid row) stays hidden.
        tile->setVisible(index >= 0 && index < count);
        if (index >= 0 && index < count)
            updateRow(tile, m_symbols[size_t(index)]);
    };
    if (!down) {
        while (m_items.front()->getUserValue() >= 1 &&
               m_items.front()->getPositionY() + offsetY <= m_viewSize.height) {
            // One pass moves up to a full grid row of tiles, since neighbours in a grid row share
            // one height and come into view together. It stops early at the first symbol.
            for (int moved = 0; moved < m_columns && m_items.front()->getUserValue() >= 1; ++moved) {
                ScrollViewItem* tile = m_items.back();
                m_items.pop_back();
                const int index = m_items.front()->getUserValue() - 1;
                m_items.insert(m_items.begin(), tile);
                refill(tile, index);
            }
        }
    } else {
        while (m_items.back()->getUserValue() < count - 1 && m_items.back()->getPositionY() + offsetY >= 0) {
            // Stops early at the last symbol: with 10 symbols in 3 columns and the last tile at
            // index 8, one tile moves to index 9 and both loops end.
            for (int moved = 0; moved < m_columns && m_items.back()->getUserValue() < count - 1; ++moved) {
                ScrollViewItem* tile = m_items.front();
                m_items.erase(m_items.begin());
                const int index = m_items.back()->getUserValue() + 1;
                m_items.push_back(tile);
                refill(tile, index);
            }
        }
    }
    setHoverItem(nullptr);
}

// ---------------------------------------------------------------- edit mode

void StockScrollView::exitEditMode(bool restoreButtons)
{
    MyScrollView::exitEditMode(restoreButtons);
    // Only the field for the current order is rewritten; the other keeps its values. Both are 16
    // bits wide, so the numbering holds for up to 65536 symbols.
    for (size_t i = 0; i < m_symbols.size(); ++i) {
        if (m_favoriteIndexOrder)
            m_symbols[i]->favoriteIndex = uint16_t(i);
        else
            m_symbols[i]->favoriteRank = uint16_t(i);
    }
}

// The copy gets no callbacks, so it does not react as a row does. dropDraggedItem later reads the
// symbol from the copy's item data.
ScrollViewItem* StockScrollView::makeDraggedCopy(ScrollViewItem* pressed)
{
    return RowBuilder(this).addStockItem(symbolOf(pressed), nullptr, nullptr, nullptr, false);
}

void StockScrollView::addEditButtons(ScrollViewItem* row, bool)
{
    if (!row)
        return;
    const float s = Quorvan::UIScale;
    Vec2 position(30 * s, float(m_rowHeight) / 2);
    if (Node* button = row->getChildByTag(RowTag::RowButton)) {
        // Events are switched off as well as the button being hidden; removeEditButtons turns both
        // back.
        if (auto* events = dynamic_cast<EventBaseNode*>(button))
            events->setEventsEnabled(false);
        button->setVisible(false);
        // The move button takes the place of the hidden row button; a row without one uses the
        // left side at half the row height.
        position = button->getPosition();
    }
    if (Node* state = row->getChildByTag(RowTag::State)) {
        state->setCascadeOpacityEnabled(true);
        state->setOpacity(0);
    }
    // The row may already have its move button, since updateRow calls this on every refill of a
    // quote row in edit mode.
    if (row->getChildByTag(RowTag::MoveButton))
        return;
    Sprite* move = Sprite::createWithSpriteFrameName("btnMove.png");
    if (!move)
        return;
    move->setPosition(position);
    move->setColor(SkinDataBase::getCurColor(5));
    row->addChild(move, 10, RowTag::MoveButton);
    // Only rows in view grow the button from nothing; elsewhere it appears at full size at once.
    if (row->isInView()) {
        move->setScale(0);
        move->runAction(ScaleTo::create(0.3f, 1.0f));
    }
}

void StockScrollView::removeEditButtons(ScrollViewItem* row, bool)
{
    if (!row)
        return;
    if (Node* button = row->getChildByTag(RowTag::RowButton)) {
        if (auto* events = dynamic_cast<EventBaseNode*>(button))
            events->setEventsEnabled(true);
        button->setVisible(true);
    }
    if (Node* state = row->getChildByTag(RowTag::State))
        state->setOpacity(255);
    row->removeChildByTag(RowTag::MoveButton);
}

void StockScrollView::dropDraggedItem(Node* draggedCopy)
{
    if (!draggedCopy || m_symbols.empty())
        return;
    if (m_symbols.size() == 1) {
        draggedCopy->removeFromParent();
        return;
    }
    StockInfo* symbol = symbolOf(draggedCopy);
    if (!symbol)
        return;
    // The symbol is taken out first, while the rows still carry the indices from before. That is
    // why a downward drag needs the correction below.
    m_symbols.erase(std::remove(m_symbols.begin(), m_symbols.end(), symbol), m_symbols.end());
    int index = -1;
    const Vec2& dropped = draggedCopy->getPosition();
    // Rows are in index order, so the first one past the drop point marks the place. Take A B C D
    // with B dropped between C and D: the row found is D with index 3, less 1 for the downward
    // drag, and inserting at 2 into A C D gives A C B D. Dropping D between A and B finds index 1
    // and gives A D B C.
    for (ScrollViewItem* row : m_items) {
        if (m_direction == Direction::HORIZONTAL ? row->getPositionX() > dropped.x
                                                 : row->getPositionY() < dropped.y) {
            index = row->getUserValue();
            auto* copy = dynamic_cast<ScrollViewItem*>(draggedCopy);
            // Dragged downward: the row below takes the place before it.
            if (m_direction != Direction::HORIZONTAL && copy && float(copy->getOriginValue()) > dropped.y)
                --index;
            break;
        }
    }
    // With no row past the drop point the index is still -1, and the symbol goes to the end.
    if (index < 0 || size_t(index) >= m_symbols.size())
        m_symbols.push_back(symbol);
    else
        m_symbols.insert(m_symbols.begin() + index, symbol);
    draggedCopy->removeFromParent();
    // reloadList returns to the top of the list, so the offset is saved and put back to keep the
    // user's place.
    const Vec2 offset = getContentOffset();
    reloadList();
    setContentOffset(offset, false);
}

void StockScrollView::moveRowSymbol(ScrollViewItem* row, bool toFront)
{
    StockInfo* symbol = row ? static_cast<StockInfo*>(row->getItemData()) : nullptr;
    if (!symbol || m_symbols.size() < 2)
        return;
    auto found = std::find(m_symbols.begin(), m_symbols.end(), symbol);
    if (found == m_symbols.end())
        return;
    m_symbols.erase(found);
    if (toFront)
        m_symbols.insert(m_symbols.begin(), symbol);
    else
        m_symbols.push_back(symbol);
    // exitEditMode is what writes the new order into the symbols; this method does not lay out the
    // rows itself.
    exitEditMode(false);
}

void StockScrollView::setItemsButtonEnabled(bool enabled)
{
    for (auto row = m_items.rbegin(); row != m_items.rend(); ++row) {
        if (auto* button = dynamic_cast<EventBaseNode*>((*row)->getChildByTag(RowTag::RowButton)))
            button->setEventsEnabled(enabled);
    }
}

// ---------------------------------------------------------------- looks

int StockScrollView::getVisibleItems(std::vector<ScrollViewItem*>& out)
{
    if (!isVisible())
        return 0;
    // Appends without clearing, so a caller can collect rows from several views. The result counts
    // this view's rows only, including those kept just outside the visible area.
    out.insert(out.end(), m_items.begin(), m_items.end());
    return int(m_items.size());
}

void StockScrollView::playPopIn()
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        ScrollViewItem* row = m_items[i];
        row->stopAllActions();
        row->setScale(0.75f);
        row->setVisible(false);
        // Rows appear one after another, 0.035 s apart, and each swells to 1.2 before settling at
        // 1.0. The tenth row starts at 0.315 s and is done at 0.595 s.
        row->runAction(Sequence::create(DelayTime::create(float(i) * 0.035f), Show::create(),
                                        ScaleTo::create(0.18f, 1.2f), ScaleTo::create(0.1f, 1.0f), nullptr));
    }
}

void StockScrollView::applySkin()
{
    if (m_rowStyle == kQuoteRows) {
        MyScrollView::applySkin();
        return;
    }
    std::vector<ScrollViewItem*> rows(m_items);
    // Pooled rows are recoloured too, because updateRow does not set the skin's colours when they
    // come back into use.
    rows.insert(rows.end(), m_rowPool.begin(), m_rowPool.end());
    if (m_rowStyle == kSymbolRows) {
        for (ScrollViewItem* row : rows) {
            colourChild(row, RowTag::Name, 5);
            colourChild(row, RowTag::Code, 5);
            colourChild(row, RowTag::BottomLine, 7);
            for (int tag = 8; tag <= 12; ++tag)
                colourChild(row, tag, 5);
            row->setColor(SkinDataBase::getCurColor(7));
        }
    } else if (m_rowStyle == kQuoteTiles) {
        for (ScrollViewItem* tile : rows) {
            // The background image depends on the skin, so tiles are repainted and not only
            // recoloured. The colour slots below are the ones addQuoteTile uses, and the two must
            // agree for old and new tiles to look alike.
            paintTileBackground(tile, getItemSize());
            colourChild(tile, RowTag::QuoteName, 5);
            colourChild(tile, RowTag::QuotePrice, 10);
            colourChild(tile, RowTag::QuoteChange, 10);
            colourChild(tile, RowTag::TileCode, 10);
            colourChild(tile, RowTag::QuotePercent, 5);
        }
    }
}
