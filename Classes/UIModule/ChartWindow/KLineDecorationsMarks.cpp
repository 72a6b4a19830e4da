/*
 * Puts clickable marks on the chart for orders and for data releases, and opens a tip when one is
 * pressed. Orders from the bank or the demo account become OrderMarkEntry records; groupOrderMarks
 * then decides which marks show, and placeOrderMarks positions just those, so the two run in that
 * order. The buttons carry their index into m_marks or m_releaseMarks, which ties them to the
 * order of these lists. Release marks gather the records of one bar behind a single button.
 */
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/DataNewsItem.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/scene/CallFunc.h"
#include "engine/scene/DelayTime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sequence.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

// The bank account's current orders of the contract: the deferred list,
// then the spot list.
std::vector<BankOrderRecord> currentBankOrders(const std::string& code)
{
    std::vector<BankOrderRecord> orders;
    for (const BusinessCommissionManager* list :
         {BusinessCommissionManager::getTypeInstance3(), BusinessCommissionManager::getTypeInstance2()})
        for (const auto& entry : list->orders())
            if (entry.second.contractId == code)
                orders.push_back(entry.second);
    return orders;
}

// How long the two marks of a record stay linked after a press, in seconds.
constexpr float kLinkSeconds = 10;

bool sameDay(int64_t a, int64_t b)
{
    // Days are cut at midnight of UTC+8: 57599 and 57600 are one second apart, yet give day 0 and
    // day 1.
    return (a + 8 * 3600) / 86400 == (b + 8 * 3600) / 86400;
}

}  // namespace

std::string KLineDecorations::markText(const OrderMarkEntry& entry)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s %lld", entry.text.c_str(), static_cast<long long>(entry.number));
    return text;
}

int64_t KLineDecorations::barSeconds() const
{
    // At least one minute, so callers can divide by the result; 5-minute bars give 300.
    return int64_t(std::max(1, m_view.getMinutesPerBar())) * 60;
}

// A mark that grouping or placing has hidden stays without events even when marks are enabled, so
// it cannot be pressed unseen.
void KLineDecorations::setMarksEnabled(bool enabled)
{
    for (OrderMarkEntry& entry : m_marks)
        for (PanelButton* mark : {entry.openMark, entry.closeMark})
            if (mark != nullptr)
                mark->setEventsEnabled(enabled && mark->isVisible());
    for (DataReleaseMark& mark : m_releaseMarks)
        mark.button->setEventsEnabled(enabled && mark.button->isVisible());
}

// The button becomes a child of the view, and the mark lists only hold plain pointers to it. Null
// comes back if the button cannot be created; callers have to check for it.
PanelButton* KLineDecorations::makeMark(const char* image, const Color3B& colour, int z)
{
    PanelButton* mark = PanelButton::create(image, image);
    if (mark == nullptr)
        return nullptr;
    mark->setAnchorPoint(Vec2(0.5f, 0.5f));
    mark->setImageColor(colour);
    mark->setHitArea(&m_view);
    mark->setEventsEnabled(m_view.isShown());
    m_view.addChild(mark, z);
    return mark;
}

// ---- order and position marks

void KLineDecorations::setShowOrderMarks(bool shown)
{
    if (m_view.isSuperimposed())
        return;
    // The flag is set before the reload, because initMarOrderInfo returns at once while it is
    // false.
    m_orderMarksShown = shown;
    removeOrderMarks();
    if (shown)
        initMarOrderInfo();
}

void KLineDecorations::removeOrderMarks()
{
    for (OrderMarkEntry& entry : m_marks)
        for (PanelButton* mark : {entry.openMark, entry.closeMark})
            if (mark != nullptr)
                mark->removeFromParent();
    m_marks.clear();
    // m_linked is an index into m_marks, so it loses its meaning with the list; the pending timer
    // that would reset it is stopped too.
    m_view.stopActionByTag(kMarkLinkTag);
    m_linked = -1;
}

// Collects the entries first and replaces the present marks only if there are some; with no
// records the old marks stay. Grouping and placing are done once at the end, over the complete
// list.
void KLineDecorations::initMarOrderInfo()
{
    if (m_pane == nullptr || !m_orderMarksShown)
        return;
    const std::string& code = m_pane->getSymbolCode();
    std::vector<OrderMarkEntry> entries;
    // Runs parallel to entries: both lists get one element per order, and the loop at the end
    // reads them by the same index.
    std::vector<std::pair<bool, bool>> looks; // buy, closed
    if (m_pane->getExchange() == ChartWindow::kBankExchange) {
        const std::vector<BankOrderRecord> orders = currentBankOrders(code);
        APPLOG(applog::LOG_LEVEL_INFO, "icbc initMarOrderInfo: strCode = %s   orderVt.size = %d", code.c_str(),
               int(orders.size()));
        for (const BankOrderRecord& order : orders) {
            OrderMarkEntry entry;
            entry.bank = true;
            // The id is what addOrderEntry compares to recognise a record, so an order without a
            // key is known by its number.
            entry.id = order.key.empty() ? std::to_string(order.orderNo) : order.key;
            entry.text = order.contractId;
            entry.number = order.orderNo;
            entry.openTime = order.orderTime;
            entry.openPrice = order.priceValue;
            entries.push_back(entry);
            // Bank orders are passed as not closed, so they get an opening mark only.
            looks.emplace_back(order.businessDirection == 1, false);
        }
    } else {
        ChartOrderRecords* records = ChartNeighbours::orderRecords();
        if (records == nullptr)
            return;
        const std::vector<DemoOrderReport> orders = records->demoOrders(code);
        APPLOG(applog::LOG_LEVEL_INFO, " strCode = %s   orderVt.size = %d", code.c_str(), int(orders.size()));
        for (const DemoOrderReport& order : orders) {
            // Reports with a status beyond kClosed get no mark; addDemoOrderMark applies the same
            // test.
            if (order.status > DemoOrderReport::kClosed)
                continue;
            entries.push_back(demoEntry(order));
            looks.emplace_back(order.side == 'B', order.status == DemoOrderReport::kClosed);
        }
    }
    if (entries.empty())
        return;
    removeOrderMarks();
    for (size_t i = 0; i < entries.size(); ++i)
        addOrderEntry(std::move(entries[i]), looks[i].first, looks[i].second);
    groupOrderMarks();
    placeOrderMarks();
}

void KLineDecorations::addDemoOrderMark(const DemoOrderReport& order)
{
    if (m_pane == nullptr || !m_orderMarksShown || order.status > DemoOrderReport::kClosed)
        return;
    addOrderEntry(demoEntry(order), order.side == 'B', order.status == DemoOrderReport::kClosed);
    groupOrderMarks();
    placeOrderMarks();
}

// Report times are in milliseconds and entry times in seconds, so 90500 becomes 90. price2 is the
// opening price if it is above 0, otherwise price is used. An id that does not start with a number
// gives the number 0, while the text id stays intact for comparing.
KLineDecorations::OrderMarkEntry KLineDecorations::demoEntry(const DemoOrderReport& order)
{
    OrderMarkEntry entry;
    entry.id = order.orderId;
    entry.text = order.code;
    entry.number = std::strtoll(order.orderId.c_str(), nullptr, 10);
    entry.openTime = order.orderTime / 1000;
    entry.closeTime = order.closeTime / 1000;
    entry.openPrice = order.price2 > 0 ? order.price2 : order.price;
    entry.closePrice = order.price3;
    return entry;
}

void KLineDecorations::addOrderEntry(OrderMarkEntry entry, bool buy, bool closed)
{
    // A record marked already keeps its marks and takes the new times and
    // prices (a new order filled at another price).
    for (OrderMarkEntry& present : m_marks)
        if (present.bank == entry.bank && present.id == entry.id) {
            present.openTime = entry.openTime;
            present.closeTime = entry.closeTime;
            present.openPrice = entry.openPrice;
            present.closePrice = entry.closePrice;
            return;
        }
    // Both marks of the entry carry the position it is about to take in m_marks, and onOrderMark
    // finds the record by it. Entries must therefore not be reordered or removed singly while
    // their marks exist.
    const int index = int(m_marks.size());
    auto make = [&](const char* image) {
        PanelButton* mark = makeMark(image, SkinDataBase::getCurColor(5), 120);
        if (mark == nullptr)
            return mark;
        mark->setImageOpacity(150);
        mark->setUserInt(index);
        Label* badge = makeLabel("", 11);
        badge->setName("label");
        badge->setAnchorPoint(Vec2(1, 1));
        badge->setColor(SkinDataBase::getCurColor(5));
        badge->setPosition(mark->getContentSize().width, mark->getContentSize().height);
        mark->addChild(badge);
        mark->clickCallback = [this](PanelButton* pressed) { onOrderMark(pressed); };
        return mark;
    };
    entry.openMark = make(buy ? "buyTag.png" : "sellTag.png");
    // Closing is the opposite trade, so a closed buy gets the sell image on its second mark.
    if (closed)
        entry.closeMark = make(buy ? "sellTag.png" : "buyTag.png");
    m_marks.push_back(std::move(entry));
}

// The newest mark shows; an older one only when it lies more than a bar
// before the last one shown. A shown mark counts the marks of its record
// text within a bar of it.
void KLineDecorations::groupOrderMarks()
{
    // The text pointers lead into m_marks, so that list must not change while this method runs.
    struct Placed {
        PanelButton* mark;
        int64_t time;
        const std::string* text;
    };
    std::vector<Placed> all;
    for (const OrderMarkEntry& entry : m_marks) {
        if (entry.openMark != nullptr)
            all.push_back({entry.openMark, entry.openTime, &entry.text});
        if (entry.closeMark != nullptr)
            all.push_back({entry.closeMark, entry.closeTime, &entry.text});
    }
    std::stable_sort(all.begin(), all.end(), [](const Placed& a, const Placed& b) { return a.time > b.time; });
    const int64_t bar = barSeconds();
    int64_t lastShown = 0;
    bool any = false;
    for (const Placed& placed : all) {
        // The distance is taken from the last mark shown, not from the previous one in the list.
        // With 300-second bars and marks at 1000, 900 and 650, the first shows, 900 is hidden at a
        // distance of 100, and 650 shows again at 350.
        const bool shown = !any || lastShown - placed.time > bar;
        placed.mark->setVisible(shown);
        placed.mark->setEventsEnabled(shown && m_view.isShown());
        auto* badge = static_cast<Label*>(placed.mark->getChildByName("label"));
        if (!shown) {
            badge->setString("");
            continue;
        }
        any = true;
        lastShown = placed.time;
        // Counts hidden marks and the mark itself, which is why a number appears only from 2 on.
        // In the example above, 1000 and 900 give the mark at 1000 a "2".
        const auto near = std::count_if(all.begin(), all.end(), [&](const Placed& other) {
            return *other.text == *placed.text && std::llabs(other.time - placed.time) <= bar;
        });
        badge->setString(near >= 2 ? std::to_string(near) : std::string());
    }
}

// Turns time and price into view coordinates with the present spacing and origin: bar position 12
// at spacing 8 and origin 100 gives x = 196. A change of zoom or scroll makes these places stale
// until it runs again.
void KLineDecorations::placeOrderMarks()
{
    const float spacing = m_view.getBarSpacing();
    const float originX = m_view.getPlotOrigin().x;
    auto place = [&](PanelButton* mark, int64_t time, double price) {
        if (mark == nullptr || !mark->isVisible())
            return;
        mark->setPosition(m_view.barPositionOfTime(uint32_t(time)) * spacing + originX,
                          m_view.priceToY(float(price)));
    };
    for (const OrderMarkEntry& entry : m_marks) {
        place(entry.openMark, entry.openTime, entry.openPrice);
        place(entry.closeMark, entry.closeTime, entry.closePrice);
    }
}

void KLineDecorations::onOrderMark(PanelButton* mark)
{
    // The index comes from the button, so it is checked against the list before use.
    const int index = mark->getUserInt();
    if (index < 0 || size_t(index) >= m_marks.size()) {
        APPLOG(applog::LOG_LEVEL_WARN, "order callback error index:%d", index);
        return;
    }
    const OrderMarkEntry& entry = m_marks[size_t(index)];
    const bool isClose = mark == entry.closeMark;
    const int64_t time = isClose ? entry.closeTime : entry.openTime;
    const int64_t bar = barSeconds();
    m_tipPositions.clear();
    m_tipOrders.clear();
    for (const OrderMarkEntry& other : m_marks) {
        // The tip lists records with the same text that opened or closed in the pressed mark's
        // bar.
        if (other.text != entry.text)
            continue;
        for (int64_t at : {other.openTime, other.closeTime}) {
            // Times share a bar if whole division gives the same number: with 300-second bars, 610
            // and 890 both give 2. A time of 0 or less is a side the record does not have.
            if (at <= 0 || at / bar != time / bar)
                continue;
            if (other.bank) {
                OrderRecordRow row;
                row.orderNumber = other.number;
                row.text = other.text;
                row.time = uint32_t(at);
                m_tipOrders.push_back(row);
            } else {
                PositionRecordRow row;
                row.firstText = other.text;
                row.identifier = std::to_string(other.number);
                row.openTimeMs = other.openTime * 1000;
                row.transactionTimeMs = other.closeTime * 1000;
                row.amount = at == other.openTime ? other.openPrice : other.closePrice;
                m_tipPositions.push_back(row);
            }
            // One row per record is enough. The opening time is tried first, so a record opened
            // and closed in the same bar is listed with its opening price.
            break;
        }
    }
    // The pairs point into the two row lists, so they are built only after both are filled; a
    // later push_back could move the rows. As members, the rows outlive this call, until the next
    // press clears them.
    std::vector<TradingRecordPair> records;
    for (const PositionRecordRow& row : m_tipPositions)
        records.push_back({&row, nullptr});
    for (const OrderRecordRow& row : m_tipOrders)
        records.push_back({nullptr, &row});
    if (WorldScene::exists() && !records.empty()) {
        const Vec2 point = mark->getParent()->convertToWorldSpace(mark->getPosition()) +
                           Vec2(0, 15 * Quorvan::UIScale);
        WorldScene::getInstance()->showTip2(point, nullptr, records);
    }
    // Without this, the timer of an earlier press would end the new link too soon.
    m_view.stopActionByTag(kMarkLinkTag);
    m_linked = -1;
    // A link needs two visible ends, so a record whose other mark is grouped away gets none. In
    // the time-sharing period both times also have to fall on the same day.
    const bool bothShown = entry.openMark != nullptr && entry.closeMark != nullptr && entry.openMark->isVisible() &&
                           entry.closeMark->isVisible();
    if (!bothShown || (m_view.getPeriod() == DrawingKLine::kTimeSharingPeriod &&
                       !sameDay(entry.openTime, entry.closeTime)))
        return;
    m_linked = index;
    Action* link = Sequence::createWithTwoActions(DelayTime::create(kLinkSeconds), CallFunc::create([this]() {
                                                      m_linked = -1;
                                                  }));
    // The tag lets the next press or removeOrderMarks stop the timer before it fires.
    link->setTag(kMarkLinkTag);
    m_view.runAction(link);
}

// ---- data-release marks

void KLineDecorations::removeReleaseMarks()
{
    for (DataReleaseMark& mark : m_releaseMarks)
        mark.button->removeFromParent();
    m_releaseMarks.clear();
}

// Can be called again as records arrive: those already held by a mark are skipped, and the rest
// join the mark of their bar or get a new one. Nothing happens for a symbol whose effect is 0.
void KLineDecorations::addDataReleaseMark()
{
    StockInfo* symbol = m_pane != nullptr ? m_pane->getStockInfo() : nullptr;
    if (symbol == nullptr || symbol->effect == 0)
        return;
    const std::vector<DataNewsItem>& records = StockData::getInstance()->getDataNews();
    // A quick way out when each record has its own mark. Once marks hold several records the
    // counts differ, and the search below finds the known ones.
    if (m_releaseMarks.size() == records.size())
        return;
    const int64_t bar = barSeconds();
    const int style = symbol->effect == 2 ? 2 : 1;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        // Has to come before the search by bar; otherwise a repeated call would add a record to
        // its own mark a second time.
        auto known = std::find_if(m_releaseMarks.begin(), m_releaseMarks.end(), [&](const DataReleaseMark& mark) {
            return mark.key == record->id ||
                   std::any_of(mark.releases.begin(), mark.releases.end(),
                               [&](const DataNewsItem& item) { return item.id == record->id; });
        });
        if (known != m_releaseMarks.end())
            continue;
        // With 300-second bars, releases at 620 and 880 both give 2 and share one button, whose
        // tip then lists both.
        auto sameBar = std::find_if(m_releaseMarks.begin(), m_releaseMarks.end(), [&](const DataReleaseMark& mark) {
            return mark.time / bar == record->time / bar;
        });
        if (sameBar != m_releaseMarks.end()) {
            sameBar->releases.push_back(*record);
            continue;
        }
        PanelButton* button = makeMark("drawingToolCtrlPoint.png", SkinDataBase::getCurColor(5), 90);
        // No entry is stored without a button, which is why the other methods use mark.button
        // unchecked.
        if (button == nullptr)
            continue;
        button->setImageOpacity(120);
        // The tag is the index the new entry gets below. The callback looks the entry up by it
        // when pressed, so releases that joined the mark later appear in the tip too.
        button->setTag(int(m_releaseMarks.size()));
        button->clickCallback = [this, style](PanelButton* pressed) {
            const int index = pressed->getTag();
            if (index < 0 || size_t(index) >= m_releaseMarks.size() || !WorldScene::exists())
                return;
            const Vec2 point = pressed->getParent()->convertToWorldSpace(pressed->getPosition()) +
                               Vec2(0, 20 * Quorvan::UIScale);
            WorldScene::getInstance()->showTip1(point, m_releaseMarks[size_t(index)].releases, style);
        };
        m_releaseMarks.push_back({record->time, record->id, button, {*record}});
    }
    placeReleaseMarks();
}

// A mark goes on the visible bar with its exact time, or half a spacing to the right of the
// earlier bar if it falls between two: with bars at 600 and 900, a release at 700 stands half a
// spacing after the first. A release before the first visible bar or after the last finds no
// place; its button is hidden and takes no events.
void KLineDecorations::placeReleaseMarks()
{
    const std::vector<KLineNode*>& visible = m_view.getVisibleNodes();
    const float y = 10 * Quorvan::UIScale;
    const float half = m_view.getBarSpacing() / 2;
    for (DataReleaseMark& mark : m_releaseMarks) {
        bool placed = false;
        for (size_t i = 0; i < visible.size() && !placed; ++i) {
            const int64_t time = visible[i]->time;
            const float x = visible[i]->points[KLineNode::WickTop].x;
            if (mark.time == time) {
                mark.button->setPosition(x, y);
                placed = true;
            } else if (i + 1 < visible.size() && mark.time > time && mark.time < int64_t(visible[i + 1]->time)) {
                mark.button->setPosition(x + half, y);
                placed = true;
            }
        }
        mark.button->setVisible(placed);
        mark.button->setEventsEnabled(placed && m_view.isShown());
    }
}
