#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class SpriteFrame;
}
class ScrollViewItem;
class StockInfo;
struct OrderRecordRow;
struct PositionRecordRow;
struct StockGroup;
struct TradingRecordPair;
struct UserNewsRecord;

// Builds the ready-made rows that several panels show into a list: symbol
// and quote rows, symbol-group rows, text rows, time-zone rows, the trading
// tooltips' record rows and the user centre's news rows. Each builder makes
// a row in the list's container and, unless told otherwise, appends it to
// the list, with its children at the shared tags (RowTags.h). The caller
// lays the list out. Main thread only.
class RowBuilder {
public:
    using RowCallback = MyScrollView::RowCallback;
    using ButtonCallback = MyScrollView::ButtonCallback;
    using LinkCallback = std::function<void(const std::string& address)>;

    explicit RowBuilder(MyScrollView* list) : m_list(list) {}

    // The symbol row (item type 11): icon or favourite button, name, code
    // and ten quote columns; with addToList appended and bound to the
    // symbol. Null without a symbol.
    ScrollViewItem* addStockItem(StockInfo* symbol, const RowCallback& click, const ButtonCallback& button,
                                 const ButtonCallback& secondButton, bool addToList);
    // Sizes a symbol row to the list's item size and places its columns by
    // the unit (item width / 13 points).
    void resizeStockRow(ScrollViewItem* row, int unit);
    // The quote row of the symbol lists (item type 2): button or icon, name,
    // code, exchange flag, price, change and percent bound to the symbol.
    // Without a click callback the row is neither appended nor bound.
    ScrollViewItem* addQuoteItem(StockInfo* symbol, const RowCallback& click, const ButtonCallback& button,
                                 const ButtonCallback& secondButton, bool showFlag);
    // Rows of a symbol group: icon and name (item type 37), and with a count
    // frame (item type 19).
    ScrollViewItem* addExchangeItem(StockGroup* group, const RowCallback& click, uint8_t opacity);
    ScrollViewItem* addExchangeCountItem(StockGroup* group, const RowCallback& click, uint8_t opacity);
    // Text rows.
    ScrollViewItem* addNameItem(const std::string& text, const RowCallback& click, uint8_t opacity,
                                const engine::Color3B& colour);
    ScrollViewItem* addLabelItem(int tag, bool isLanguageKey, const std::string& text, const RowCallback& click);
    ScrollViewItem* addIconItem(int tag, const std::string& text, const std::string& frameName,
                                const RowCallback& click);
    ScrollViewItem* addCloseableItem(const std::string& text, const ButtonCallback& close, float fontSize);
    ScrollViewItem* addCloseableItemWithCallback(const std::string& text, const ButtonCallback& close,
                                                 const RowCallback& click, float fontSize);
    ScrollViewItem* addTextItem(const std::string& text, const RowCallback& click, float fontSize,
                                const engine::Color3B& colour);
    // A row of wrapped texts stacked from its top; the row is as tall as
    // they are.
    ScrollViewItem* addTextLinesItem(const std::vector<std::string>& texts);
    // A time-zone row: flag, country name and the zone's time (item type 3).
    ScrollViewItem* addTimeZoneItem(int index, const std::string& flagFrame, const RowCallback& click);
    // The time of row i's zone in every row that shows one.
    void refreshTimeLabels();
    // A record row of the trading tooltips; null unless one of the pair is
    // set.
    ScrollViewItem* addRecordItem(const TradingRecordPair& pair);
    void fillPositionRecordRow(const PositionRecordRow& record, ScrollViewItem* row);
    void fillOrderRecordRow(const OrderRecordRow& record, ScrollViewItem* row);
    // A row of the user centre's news list (item type 16): kind, time, rich
    // title and content, a bulletin button; fillNewsItem fills it again.
    ScrollViewItem* addNewsItem(const UserNewsRecord& news, const ButtonCallback& bulletin, const LinkCallback& link);
    void fillNewsItem(ScrollViewItem* row, const UserNewsRecord& news);

    // The sprite frame of the name (an exchange's flag or a group's icon),
    // else the default exchange's flag; null without either.
    static engine::SpriteFrame* exchangeFrame(const std::string& frameName);

private:
    // A row of the list's width and row height, centred, appended with the
    // tag and the skin's highlight; null when it cannot be made.
    ScrollViewItem* addSkinnedRow(int tag, const RowCallback& click);
    // A row of the list's width and row height, anchored at its left, in
    // skin colour 7 at opacity 100, not clickable, appended; null when it
    // cannot be made.
    ScrollViewItem* addShadedRow();
    // A transparent row of the list's width and row height, tagged with the
    // next row's index, with the skin's highlight; not yet in the list.
    ScrollViewItem* newClearRow();
    // A row in the container: appended to the list too, or not.
    void place(ScrollViewItem* row, bool append);
    int itemCount() const { return int(m_list->getItems().size()); }

    MyScrollView* m_list;
};
