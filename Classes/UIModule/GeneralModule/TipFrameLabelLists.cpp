// The tooltip's list modes: a scroll list of release or record rows in the
// frame, and the expected profits of its position rows kept up to date.
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/DataNewsItem.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/UIModule/GeneralModule/MyScrollView.h"
#include "Classes/UIModule/GeneralModule/RowBuilder.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TradingRecordRow.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/ScaleTo.h"
#include "engine/scene/Sequence.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kListWidth = 320;
constexpr float kFrameMargin = 10;
constexpr int kListZ = 2;
constexpr float kRowHeight = 20;
constexpr float kNewsBarHeight = 30;
constexpr float kRecordBarHeight = 20;
constexpr float kBarWidth = 4;
// Room kept free above (or below) a list of records, and around a list of
// releases.
constexpr float kRecordRoomMargin = 25;
constexpr float kNewsWindowMargin = 80;
constexpr int kOpenActionTag = 3251;

}  // namespace

MyScrollView* TipFrameLabel::beginList(float barHeight)
{
    // The label, the list and the row labels are dropped together with the children that hold
    // them. updateRowProfit writes through the pointers in m_profitRows, so none may outlive its
    // row.
    m_frame->removeAllChildren();
    m_label = nullptr;
    forgetList();
    const float s = Quorvan::UIScale;
    // One row high is only a starting size; finishList sets the real one once the rows are in.
    MyScrollView* list = MyScrollView::create(Size(kListWidth * s, kRowHeight * s), unsigned(kRowHeight * s));
    if (!list)
        return nullptr;
    list->setDirection(extension::ScrollView::Direction::VERTICAL);
    list->createScrollBar("slider.png", Size(kBarWidth * s, barHeight * s));
    m_frame->addChild(list, kListZ);
    m_list = list;
    return list;
}

bool TipFrameLabel::finishList(float visibleLimit)
{
    // Runs last in each list mode: beginList must have set m_list, and the rows, arrow side and
    // position must be in place, because the steps below measure and place from them.
    if (m_list->getItems().empty()) {
        // No row could be made: nothing is left to show.
        m_frame->removeAllChildren();
        forgetList();
        setVisible(false);
        return false;
    }
    const float s = Quorvan::UIScale;
    // Stacking comes before the height is read, as the container's height is what the rows add up
    // to.
    m_list->stackWithGap();
    const float total = m_list->getContainer()->getContentSize().height;
    // The lower of limit and content, never negative. With a limit of 300, rows of 450 show 300
    // and scroll, while rows of 120 show all 120; a limit of -10 gives 0.
    const float visible = std::max(0.0f, std::min(visibleLimit, total));
    m_list->setViewSize(Size(kListWidth * s, visible));
    m_list->setPosition(kFrameMargin / 2 * s, 0);
    // The first row is on top: show the top of the list.
    m_list->setContentOffset(m_list->minContainerOffset(), false);
    m_list->updateScrollBar();
    m_frame->setPreferredSize(Size((kListWidth + kFrameMargin) * s, visible));
    // The frame is placed after its new size is set, and the window check follows while the zoom
    // has not yet shrunk the node.
    placeFrame();
    setVisible(true);
    keepInsideWindow();

    // A zoom still running from an earlier opening would fight the new one over the scale.
    stopActionByTag(kOpenActionTag);
    setScale(0.7f);
    // Grows from 0.7 to 1.12, then settles at 1.0, 0.23 seconds in all.
    Action* open = Sequence::create(ScaleTo::create(0.15f, 1.12f), ScaleTo::create(0.08f, 1.0f), nullptr);
    open->setTag(kOpenActionTag);
    runAction(open);
    return true;
}

void TipFrameLabel::forgetList()
{
    m_list = nullptr;
    m_profitRows.clear();
}

bool TipFrameLabel::showNewsList(const std::vector<DataNewsItem>& releases, const Size& window, int style)
{
    WidgetNewsRows* rows = WidgetNeighbours::newsRows();
    if (!rows || releases.empty())
        return false;
    MyScrollView* list = beginList(kNewsBarHeight);
    if (!list)
        return false;
    // Stacked from the bottom: the last release goes in first.
    for (auto release = releases.rbegin(); release != releases.rend(); ++release)
        list->addItem(rows->createNewsItem(list, *release, style));
    return finishList(window.height - kNewsWindowMargin * Quorvan::UIScale);
}

bool TipFrameLabel::showPositionList(const Vec2& point, const TradingRecordPair* hovered, const Size& window,
                                     const std::vector<TradingRecordPair>& records)
{
    // Holds pointers into the caller's records, which is enough as they are used only during this
    // call.
    std::vector<const TradingRecordPair*> shown;
    for (const TradingRecordPair& record : records)
        shown.push_back(&record);
    // Last in the vector means the bottom row, below the listed records.
    if (hovered)
        shown.push_back(hovered);
    return showRecordRows(point, shown, window);
}

bool TipFrameLabel::showSingleRow(const Vec2& point, const TradingRecordPair& record, const Size& window)
{
    return showRecordRows(point, {&record}, window);
}

bool TipFrameLabel::showRecordRows(const Vec2& point, const std::vector<const TradingRecordPair*>& records,
                                   const Size& window)
{
    if (records.empty())
        return false;
    MyScrollView* list = beginList(kRecordBarHeight);
    if (!list)
        return false;
    // Reversed because the list stacks from the bottom, so the first record ends on top.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        ScrollViewItem* row = RowBuilder(list).addRecordItem(**record);
        // A record without a position still gets its row; it just isn't followed for profit
        // updates.
        if (!row || !(*record)->position)
            continue;
        if (auto* income = dynamic_cast<Label*>(row->getChildByName("pExpectIncomeLab"))) {
            const PositionRecordRow& position = *(*record)->position;
            // The key is built by the same function as in updateRowProfit, so the two strings can
            // be compared directly.
            m_profitRows.push_back({tradingRecordKey(position.symbolKey, position.identifier), income});
        }
    }
    // Above the point when there is more room there, else below it.
    const float above = window.height - point.y;
    const float below = point.y;
    // A tie opens above. In a window 600 high with the point at y 200, there is 400 above and 200
    // below: side 2, and at scale 1 a limit of 375.
    setArrowSide(above >= below ? 2 : 4);
    setPosition(point);
    return finishList(std::max(above, below) - kRecordRoomMargin * Quorvan::UIScale);
}

void TipFrameLabel::updateRowProfit(const PositionProfitRecord& record)
{
    const std::string key = tradingRecordKey(record.code, record.identifier);
    // Goes on after a match: a hovered record that is also among the listed ones has two rows with
    // the same key.
    for (const ProfitRow& row : m_profitRows) {
        if (row.key != key)
            continue;
        row.label->setString(formatExpectedProfit(record.expectedProfit, record.code));
        // Slot 1 for a rise, slot 2 otherwise; the setting that inverts the
        // rise colours swaps them.
        row.label->setColor(StockInfo::riseFallColor(record.rise ? 1.0f : -1.0f, Color3B::WHITE));
    }
}

void TipFrameLabel::onQuoteForRows(const std::string& code, const QuoteRecord& quote)
{
    if (code.find("ICBCM") != std::string::npos)
        return;
    TradingRecordValues* store = TradingRecordValues::get();
    if (!store)
        return;
    for (PositionProfitRecord* record : store->getRecordsOfCode(code)) {
        // Only records of exactly this code and of kind '2' are worked out again.
        if (!record || record->code != code || record->kind != '2')
            continue;
        // Must come before the row update, which reads the profit and the rise flag from the
        // record.
        store->formatProfit(*record, quote);
        updateRowProfit(*record);
    }
}
