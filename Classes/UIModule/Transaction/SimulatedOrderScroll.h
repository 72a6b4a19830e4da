#pragma once

#include "Classes/UIModule/GeneralModule/OrderScrollView.h"
#include "Classes/UIModule/Transaction/OrderItemMenuControl.h"
#include "Classes/UIModule/Transaction/OrderRowCells.h"

#include <initializer_list>
#include <string>
#include <vector>

struct DemoOrderRecord;
struct OrderRow;
struct QuoteRecord;

// The common base of the trading area's order, position, history and
// storage lists, and itself the demo account's list of open tickets: one
// ticket per row on two lines over four columns, and under the row the user
// picked a menu row with the ticket's actions (send; cancel a pending
// ticket; close or modify a filled one). The menu row is counted as a row of
// its own: rows below it show the entry one place above their index. Rows,
// the menu and the selection keep their record's key and look the record
// up again on use. Main thread only.
class SimulatedOrderScroll : public OrderScrollView, public OrderItemMenuControl {
public:
    using MenuCallback = OrderScrollView::MenuCallback;
    // The caption of a paging button.
    static constexpr int kPagingLabelTag = 10;
    // The key of the row that carries the paging button (or any other button
    // of a row); empty for a button outside a row.
    static std::string rowKeyOf(const engine::Node* button);
    // Date headers: their height and children.
    static constexpr int kHeaderHeight = 30;
    static constexpr const char* kHeaderLabelName = "orderTimeLabelTag";
    static constexpr const char* kHeaderBackgroundName = "orderTimeLabelBgTag";
    static constexpr const char* kLoadMoreName = "loadMore";

    // The key of the menu row.
    static constexpr const char* kMenuKey = "orderItemMenu";
    static constexpr int kItemType = 31;
    // The menu buttons' names: what the owner's menu callback reads.
    static constexpr const char* kSendAction = "Simulated_OrderSend";
    static constexpr const char* kCancelAction = "Simulated_OrderCancel";
    static constexpr const char* kCloseAction = "Simulated_OrderClose";
    static constexpr const char* kModifyAction = "Simulated_OrderModify";
    // The cell tags of a ticket row.
    enum Tag { kNameTag = 1, kHandsTag = 2, kProfitTag = 3, kCodeTag = 4, kSideTag = 5, kTimeTag = 6,
               kDateTag = 7, kPriceTag = 8 };

    // Autoreleased; null when the view cannot be made.
    static SimulatedOrderScroll* create(const engine::Size& viewSize, unsigned rowHeight);

    // Data entries, plus the menu row while one is open.
    int getRecordCount() override;
    Records getRecords() override;
    ScrollViewItem* createRow(int index, Records records) override;
    void fillRow(ScrollViewItem* row, int index, Records records) override;
    // Runs the row click handler of the row under the point.
    void clickItemAt(int x, int y) override;
    void applySkin() override;

    // Fills a ticket row, or the menu row for the selected ticket.
    virtual void updateSimulatedOrder(ScrollViewItem* row, DemoOrderRecord* record,
                                      const MenuCallback& menuCallback);
    // Closes the menu (and reloads) when the entry above it no longer holds
    // the selected record; whether it closed.
    virtual bool closeMenuIfStale();
    // Whether the list shows a row menu at all.
    virtual bool hasRowMenu() const { return true; }
    void refreshOwner() override;

    // Opens the menu under the row, or closes it when it is open there;
    // true when a menu opened.
    bool toggleRowMenu(ScrollViewItem* row);
    // Closes the menu once one has been opened.
    void closeRowMenu();
    // The profit and price of the shown filled tickets of the symbol from the
    // quote; whether a row changed.
    bool refreshPositionProfit(const std::string& code, const QuoteRecord& quote);
    // The ticket the row shows, or the menu's ticket; null when gone.
    DemoOrderRecord* recordOf(const ScrollViewItem* row) const;
    DemoOrderRecord* getSelectedRecord() const;
    // The key of the data entry at the index (menu row not counted); empty
    // outside.
    virtual std::string keyAt(int dataIndex);

    float getUpperLineRatio() const { return m_upperLineRatio; }
    void setUpperLineRatio(float ratio) { m_upperLineRatio = ratio; }
    float getLowerLineRatio() const { return m_lowerLineRatio; }
    void setLowerLineRatio(float ratio) { m_lowerLineRatio = ratio; }
    RowCallback getRowClickHandler() const { return m_rowClickHandler; }
    void setRowClickHandler(RowCallback handler) { m_rowClickHandler = std::move(handler); }
    RowCallback getRowHoverHandler() const { return m_rowHoverHandler; }
    void setRowHoverHandler(RowCallback handler) { m_rowHoverHandler = std::move(handler); }
    const std::string& getOwnerText() const { return m_ownerText; }
    void setOwnerText(const std::string& text) { m_ownerText = text; }
    bool isOwnerFlag() const { return m_ownerFlag; }
    void setOwnerFlag(bool flag) { m_ownerFlag = flag; }

protected:
    SimulatedOrderScroll();

    // Initialises a new list as a view of the size with rows of the height
    // (the row size square until the owner sets it); autoreleased, or
    // deleted and null.
    template <class List> static List* initList(List* list, const engine::Size& viewSize, unsigned rowHeight)
    {
        if (!list->initWithViewSize(viewSize, rowHeight)) {
            delete list;
            return nullptr;
        }
        list->setItemSize(engine::Size(float(rowHeight), float(rowHeight)));
        list->autorelease();
        return list;
    }

    // The number of data entries (the store is read).
    virtual int getDataCount();
    // The rows the records make (menu row included) and the item type of
    // the rows, for createRow.
    virtual int rowCountOf(Records records) const;
    virtual int rowItemType() const { return kItemType; }
    // Drops the named children an earlier use of the row left (the special
    // rows' buttons, animation and header).
    static void removeNamedChildren(ScrollViewItem* row, std::initializer_list<const char*> names);
    // The menu row's index when one is open, else -1.
    int openMenuRow() const;
    // The data index a row index shows (rows below the menu one up).
    int dataIndexOf(int rowIndex) const;
    // A new row of the row size in skin colour 7, added to the list.
    ScrollViewItem* makeRow(int itemType);
    // Gives a data row the owner's callbacks; the third only when asked.
    void bindCallbacks(ScrollViewItem* row, bool withClickHandler) const;
    // The row's text becomes the key; a row that showed another record
    // loses its hover first.
    static void takeKey(ScrollViewItem* row, const std::string& key);
    // The row as a 30-high header of the date (its text at x), its cells
    // hidden.
    void showDateHeader(ScrollViewItem* row, const std::string& date, float textX) const;
    static void reskinDateHeader(ScrollViewItem* row);
    // A "loadMore" button of the tag over the row (less 40 by 18 x scale),
    // made once and then placed and shown again, pressing into the menu
    // callback.
    void placePagingButton(ScrollViewItem* row, int tag, int labelTag) const;
    static void reskinPagingButton(ScrollViewItem* row, int tag, int labelTag);
    // A row's background skin colour 7, highlight skin colour 9 and, with
    // withLine, its separator in the line colour.
    void reskinRow(ScrollViewItem* row, bool withLine) const;
    OrderRowCells::Geometry geometry(int columns, std::vector<float> insets, int leftColumns) const;
    engine::Color3B riseOrFall(bool rise) const { return rise ? getRiseColor() : getFallColor(); }

private:
    const std::vector<OrderRow>& readOrders();
    void fillTicketCells(ScrollViewItem* row, const DemoOrderRecord& record);
    void buildTicketMenu(ScrollViewItem* row, const MenuCallback& menuCallback);

    float m_upperLineRatio = 0.7f;
    float m_lowerLineRatio = 0.3f;
    RowCallback m_rowClickHandler;
    RowCallback m_rowHoverHandler;
    std::string m_ownerText;
    bool m_ownerFlag = false;
    const std::vector<OrderRow>* m_orders = nullptr;
};
