/*
 * Collects K-line bars from history loads, the K-line list, live pushes and quotes into one
 * time-ordered vector of nodes. A load runs through addBars, which stores served bars directly or
 * gathers source bars for rebuildBuiltBars to merge, and finishBars then sorts, applies the live
 * price and tells the client. A push changes or adds a single node without that pass. The vector
 * and the time index hold the same raw pointers, so a node has to enter and leave both together,
 * and holders must be told before nodes are released.
 */
#include "Classes/UIModule/ChartWindow/BarStore.h"

#include "Classes/DataBase/CTradingPeriod.h"
#include "Classes/UIModule/ChartWindow/BarStoreClient.h"
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/NodeReleaser.h"

#include <algorithm>

namespace {

// The time index of an emptied store.
constexpr size_t kEmptyIndexBuckets = 8;

std::unique_ptr<BarStore::NodeList> newNodeList()
{
    auto nodes = std::make_unique<BarStore::NodeList>();
    nodes->reserve(BarStore::kReservedNodes);
    return nodes;
}

} // namespace

BarStore::BarStore(BarStoreClient& client) : BarStore(client, NodeReleaser::shared()) {}

BarStore::BarStore(BarStoreClient& client, NodeReleaser& releaser)
    : m_client(client), m_releaser(releaser), m_nodes(newNodeList()), m_byTime(kEmptyIndexBuckets)
{
}

BarStore::~BarStore()
{
    // The nodes are freed here and now, not handed to the releaser's worker as clear and
    // keepNewest do.
    NodeReleaser::freeNow(std::move(m_nodes));
}

bool BarStore::setPeriod(int chartPeriod)
{
    // The check comes before any write, so the chart period, data period and minutes always belong
    // together.
    if (!ChartPeriods::isValid(chartPeriod))
        return false;
    m_chartPeriod = chartPeriod;
    m_dataPeriod = ChartPeriods::dataPeriod(chartPeriod);
    m_minutes = ChartPeriods::minutes(chartPeriod);
    return true;
}

bool BarStore::isServed() const
{
    return m_dataPeriod == m_chartPeriod || m_chartPeriod == ChartPeriods::kTimeSharing;
}

KLineNode* BarStore::findNode(uint32_t time) const
{
    auto found = m_byTime.find(time);
    return found == m_byTime.end() ? nullptr : found->second;
}

float BarStore::lastClose(float fallback) const
{
    return m_nodes->empty() ? fallback : m_nodes->back()->close;
}

uint32_t BarStore::barKey(const KLineBar& sourceBar) const
{
    return ChartPeriods::barKey(m_chartPeriod, sourceBar.time);
}

KLineNode* BarStore::mergeSourceBar(const KLineNode* referenceNode, const KLineBar& src)
{
    const float referenceClose = referenceNode != nullptr ? referenceNode->close : 0.0f;
    const uint32_t key = barKey(src);
    KLineNode* node = findNode(key);
    if (node == nullptr) {
        // The node's time is the key of the built bar; the time of the source bar is kept apart in
        // lastSourceTime, so that a repeat can be told from a later bar.
        node = new KLineNode(key, src.open, src.high, src.low, src.close, src.volume, referenceClose, m_swap);
        node->lastSourceTime = src.time;
        node->lastSourceVolume = src.volume;
        return node;
    }
    // A source time of 0 means that nothing has been merged yet, so the first source bar replaces
    // the values instead of adding to them.
    if (node->lastSourceTime == 0) {
        node->setValues(src.open, src.high, src.low, src.close, src.volume, referenceClose, m_swap);
        node->lastSourceTime = src.time;
        node->lastSourceVolume = src.volume;
        return nullptr;
    }
    // Volume adds up across source bars but counts a repeated one once. Source bars at 60 with
    // volume 5 and at 120 with volume 3 give 8; the bar at 120 again with volume 4 gives 8 + 4 - 3
    // = 9. An older source bar changes neither volume nor close, only the high and low below.
    if (src.time > node->lastSourceTime) {
        node->volume += src.volume;
        node->lastSourceTime = src.time;
        node->lastSourceVolume = src.volume;
        node->close = src.close;
    } else if (src.time == node->lastSourceTime) {
        // The same source bar again: only what it gained since last time.
        node->volume = node->volume + src.volume - node->lastSourceVolume;
        node->lastSourceVolume = src.volume;
        node->close = src.close;
    }
    node->high = std::max(node->high, src.high);
    node->low = std::min(node->low, src.low);
    node->updateRising(referenceClose, m_swap);
    return nullptr;
}

void BarStore::addBars(const std::vector<KLineBar>& bars, int requestNumber, float lastClose)
{
    // This path skips finishBars, so the client gets the request for history but no
    // onBarsFinished.
    if (bars.empty()) {
        m_client.requestNewestHistory();
        return;
    }
    const size_t before = m_nodes->size();
    const bool served = isServed();
    for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
        if (!passesSessions(bar->time)) {
            // A bar refused by the sessions still moves the asked time, so a load with nothing but
            // such bars does not leave the next request at the same place.
            m_oldestAsked = bar->time - 1;
            continue;
        }
        if (m_chartPeriod == ChartPeriods::kTimeSharing) {
            // The list is read from its end, so without a day the last bar that passes the
            // sessions sets it, and bars outside that day are skipped.
            if (m_dayStart == 0) {
                setDayWindow(bar->time);
            } else if (outsideDay(bar->time)) {
                // An earlier day ends the history; a later one does not.
                m_historyComplete = bar->time < m_dayStart;
                continue;
            }
        }
        if (!served) {
            // emplace keeps an entry that is already there, so a source bar stored by a live push
            // is not replaced by the history copy.
            m_sourceBars.emplace(bar->time, *bar);
            continue;
        }
        if (KLineNode* node = findNode(bar->time)) {
            // The bar's own close serves as reference here because finishBars sets every rising
            // flag again.
            node->setValues(bar->open, bar->high, bar->low, bar->close, bar->volume, bar->close, m_swap);
            node->requestNumber = requestNumber;
        } else {
            node = new KLineNode(*bar);
            node->requestNumber = requestNumber;
            storeNode(node);
        }
    }
    rebuildBuiltBars(requestNumber);
    // New nodes were appended: the oldest and the newest are found in order.
    sortNodes();
    // The asked time only moves back here: with the oldest node at 1000 it becomes 999, unless it
    // is already 1000 or less.
    if (!m_nodes->empty() && m_nodes->front()->time < m_oldestAsked)
        m_oldestAsked = m_nodes->front()->time - 1;
    // This close gives way to a live quote price, if one is known, in finishBars.
    if (!m_nodes->empty() && lastClose > 0)
        m_nodes->back()->close = lastClose;
    finishBars(int(m_nodes->size() - before));
}

void BarStore::rebuildBuiltBars(int requestNumber)
{
    if (isServed() || m_sourceBars.empty())
        return;
    // All nodes are reset before the merge, since the whole source map is added again and volumes
    // would otherwise count twice. The nodes stay in place, so pointers to them remain valid.
    for (KLineNode* node : *m_nodes)
        node->reset(false);
    const KLineNode* reference = nullptr;
    // The map runs in ascending time, which mergeSourceBar needs to end on the latest close and to
    // add up each volume.
    for (const auto& source : m_sourceBars) {
        KLineNode* made = mergeSourceBar(reference, source.second);
        if (made == nullptr)
            continue;
        if (KLineNode* existing = findNode(made->time)) {
            existing->copyValuesFrom(made, m_swap);
            existing->requestNumber = requestNumber;
            delete made;
            reference = existing;
        } else {
            made->requestNumber = requestNumber;
            storeNode(made);
            reference = made;
        }
    }
}

int BarStore::finishBars(int addedCount)
{
    if (m_nodes->empty())
        return 0;
    sortNodes();
    // Loaded bars may be older than the last quote, so its price is put back on the newest bar,
    // with high and low widened to contain it.
    if (m_lastQuotePrice > 0) {
        KLineNode* newest = m_nodes->back();
        newest->close = m_lastQuotePrice;
        newest->high = std::max(newest->high, m_lastQuotePrice);
        newest->low = std::min(newest->low, m_lastQuotePrice);
    }
    // This has to follow the price change, because the first flag is set against the newest close.
    updateRisingFlags();
    const int count = int(m_nodes->size());
    // 300 nodes added to 200 held ones give 300 < 500, a partial load; 200 added to an empty store
    // give 200 < 200, a full one.
    m_client.onBarsFinished(addedCount, addedCount < count);
    return count;
}

bool BarStore::onKLineList(const std::vector<KLineBar>& bars)
{
    if (m_klineListReceived)
        return false;
    // Set before addBars, so a second list arriving during the client's callbacks is refused. An
    // empty list counts as received too.
    m_klineListReceived = true;
    addBars(bars, KLineNode::kNoRequest, 0);
    return true;
}

void BarStore::onKLinePush(const KLineBar& bar)
{
    // Written as a negated comparison so that a NaN open is refused along with zero and negative
    // ones.
    if (bar.time == 0 || !(bar.open > 0) || !passesSessions(bar.time))
        return;
    if (m_chartPeriod == ChartPeriods::kTimeSharing) {
        if (m_dayStart == 0) {
            setDayWindow(bar.time);
        } else if (bar.time < m_dayStart) {
            m_historyComplete = true;
            return;
        } else if (outsideDay(bar.time)) {
            // A new day: the pane starts over, which clears the store with
            // its day, and the new day's history sets the day again.
            m_client.reapplyPeriod();
            return;
        }
    }
    // Unlike a history load, a push overwrites the stored source bar, so a later rebuild uses its
    // newest values.
    m_sourceBars[bar.time] = bar;
    uint32_t time = bar.time;
    if (!isServed()) {
        KLineNode* made = mergeSourceBar(m_nodes->empty() ? nullptr : m_nodes->front(), bar);
        if (made == nullptr) {
            // Null means that the key already had a node, so the vector is not empty and back() is
            // valid.
            m_client.onBarPushed(m_nodes->back(), false);
            return;
        }
        // A bar of a new key starts without source tracking: the next push
        // into it resets it to that push's values.
        time = made->time;
        delete made;
    }
    // Read before the node is stored; after that, back() could be the new bar itself. In an empty
    // store the bar is measured against its own close.
    const float reference = lastClose(bar.close);
    KLineNode* node = findNode(time);
    const bool appended = node == nullptr;
    if (node != nullptr) {
        node->setValues(bar.open, bar.high, bar.low, bar.close, bar.volume, reference, m_swap);
    } else {
        const bool outOfOrder = !m_nodes->empty() && time < m_nodes->back()->time;
        node = new KLineNode(time, bar.open, bar.high, bar.low, bar.close, bar.volume, reference, m_swap);
        storeNode(node);
        if (outOfOrder)
            sortNodes();
    }
    m_client.onBarPushed(node, appended);
}

KLineNode* BarStore::applyQuotePrice(float lastPrice)
{
    // Remembered even when the store is empty, so that finishBars can apply it once bars arrive; a
    // price of 0 ends that.
    m_lastQuotePrice = lastPrice;
    if (m_nodes->empty() || !(lastPrice > 0))
        return nullptr;
    KLineNode* newest = m_nodes->back();
    newest->close = lastPrice;
    auto source = m_sourceBars.find(newest->time);
    if (source != m_sourceBars.end())
        source->second.close = lastPrice;
    return newest;
}

void BarStore::setColourSwapped(bool swap)
{
    m_swap = swap;
    updateRisingFlags();
}

bool BarStore::setDayWindow(uint32_t time)
{
    m_dayStart = 0;
    m_dayEnd = 0;
    if (time == 0)
        return false;
    m_dayStart = ChartPeriods::dayStart(time);
    m_dayEnd = m_dayStart + ChartPeriods::kDaySeconds;
    return true;
}

void BarStore::clear()
{
    // A new map gives back the buckets of a large store, which clear() on the old one would
    // usually keep.
    m_byTime = std::unordered_map<uint32_t, KLineNode*>(kEmptyIndexBuckets);
    m_sourceBars.clear();
    // A store that is already empty keeps its vector, and the client is not told.
    if (!m_nodes->empty()) {
        std::unique_ptr<NodeList> old = std::move(m_nodes);
        m_nodes = newNodeList();
        // Every holder lets go in this step, before the worker may free.
        m_client.onStoreReplaced(m_nodes.get());
        m_releaser.release(std::move(old));
    }
    m_historyComplete = false;
    m_klineListReceived = false;
    m_dayStart = 0;
    m_dayEnd = 0;
    // Otherwise finishBars would put the old price on the next bars loaded.
    m_lastQuotePrice = 0;
    m_oldestAsked = kNewestTime;
}

void BarStore::keepNewest(size_t count)
{
    if (m_nodes->size() <= count)
        return;
    // With 1000 nodes and a count of 300, the first 700 move to the dropped list, which then owns
    // them. A count of 0 drops them all.
    const auto end = m_nodes->end() - std::ptrdiff_t(count);
    auto dropped = std::make_unique<NodeList>(m_nodes->begin(), end);
    m_nodes->erase(m_nodes->begin(), end);
    for (const KLineNode* node : *dropped)
        m_byTime.erase(node->time);
    // Source bars of dropped built bars would bring them back at a rebuild.
    if (!m_nodes->empty()) {
        // Compared by built key, not by source time, so the first kept bar keeps all of its source
        // bars.
        const uint32_t first = m_nodes->front()->time;
        for (auto source = m_sourceBars.begin(); source != m_sourceBars.end();)
            source = barKey(source->second) < first ? m_sourceBars.erase(source) : std::next(source);
    } else {
        m_sourceBars.clear();
    }
    for (size_t i = 0; i < m_nodes->size(); ++i)
        (*m_nodes)[i]->index = int32_t(i);
    m_client.onStoreReplaced(m_nodes.get());
    m_releaser.release(std::move(dropped));
}

bool BarStore::passesSessions(uint32_t time) const
{
    return m_allHours || ChartPeriods::skipsSessionFilter(m_chartPeriod) ||
           CTradingPeriod::getInstance()->isTradingTime(int64_t(time), m_code);
}

bool BarStore::outsideDay(uint32_t time) const
{
    // The day is half-open: the next midnight's bar belongs to the next day.
    return time < m_dayStart || time >= m_dayEnd;
}

// The store owns the node from here on. The caller must have checked findNode first: a second node
// of the same time would take over the index entry while both stay in the vector. The number given
// is final only if the node belongs at the end; otherwise sortNodes has to follow.
void BarStore::storeNode(KLineNode* node)
{
    node->index = int32_t(m_nodes->size());
    m_byTime[node->time] = node;
    m_nodes->push_back(node);
}

void BarStore::sortNodes()
{
    auto earlier = [](const KLineNode* a, const KLineNode* b) { return a->time < b->time; };
    if (!std::is_sorted(m_nodes->begin(), m_nodes->end(), earlier))
        std::stable_sort(m_nodes->begin(), m_nodes->end(), earlier);
    for (size_t i = 0; i < m_nodes->size(); ++i)
        (*m_nodes)[i]->index = int32_t(i);
}

void BarStore::updateRisingFlags()
{
    if (m_nodes->empty())
        return;
    // updateRising returns the reference for the next node, so the loop depends on the nodes being
    // sorted.
    float reference = m_nodes->back()->close;
    for (KLineNode* node : *m_nodes)
        reference = node->updateRising(reference, m_swap);
}
