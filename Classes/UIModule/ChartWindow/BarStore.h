#pragma once

#include "Classes/DataBase/KLineBar.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class BarStoreClient;
class KLineNode;
class NodeReleaser;

// The bars of one pane at one chart period: the nodes sorted by time, an
// index by time, and for built periods the source bars of the data period
// from which the built bars are made. History bars, the K-line list and
// live pushes enter it by the rules of each; the trading sessions filter
// them unless the pane shows all hours or a daily or longer period; the
// time-sharing period keeps one day on the exchange's clock. Main thread
// only; an old store is freed on the releaser's worker.
class BarStore {
public:
    using NodeList = std::vector<KLineNode*>;

    static constexpr size_t kReservedNodes = 200000;
    // The oldest-asked time of an empty store, and the time with which the
    // newest history files are asked for.
    static constexpr uint32_t kNewestTime = 3140000000u;

    explicit BarStore(BarStoreClient& client);
    BarStore(BarStoreClient& client, NodeReleaser& releaser);
    // Frees the nodes at once.
    ~BarStore();
    BarStore(const BarStore&) = delete;
    BarStore& operator=(const BarStore&) = delete;

    // The full code whose trading sessions filter the bars.
    void setCode(const std::string& code) { m_code = code; }
    const std::string& code() const { return m_code; }

    // Stores the chart period, its data period and minutes; false (nothing
    // changes) for an id outside 0 to 22. The caller clears the store after it.
    bool setPeriod(int chartPeriod);
    int chartPeriod() const { return m_chartPeriod; }
    int dataPeriod() const { return m_dataPeriod; }
    int minutesPerBar() const { return m_minutes; }
    // Served periods: the data period is the chart period, or time-sharing.
    bool isServed() const;

    // The nodes, sorted by time; the pointer changes only with clear.
    NodeList* nodes() { return m_nodes.get(); }
    const NodeList& sortedNodes() const { return *m_nodes; }
    bool empty() const { return m_nodes->empty(); }
    KLineNode* findNode(uint32_t time) const;
    // The newest node's close, or the fallback when the store is empty.
    float lastClose(float fallback) const;

    // The key of the built bar that the source bar belongs to.
    uint32_t barKey(const KLineBar& sourceBar) const;
    // Merges one source bar into the built bar of its key. A new, unstored
    // node when the key has none yet (the caller stores or frees it), else
    // null. The reference close is the reference node's, 0 without one.
    KLineNode* mergeSourceBar(const KLineNode* referenceNode, const KLineBar& sourceBar);
    // History or list bars (requestNumber KLineNode::kNoRequest for a list);
    // lastClose > 0 becomes the newest close. An empty list asks for the
    // newest history files.
    void addBars(const std::vector<KLineBar>& bars, int requestNumber, float lastClose);
    // Every built bar again from the source bars.
    void rebuildBuiltBars(int requestNumber);
    // Sorts, follows the live price, renumbers, sets the rising flags and
    // tells the client; gives the number of nodes.
    int finishBars(int addedCount);
    // The K-line list, once after each clearing; false when it was not applied.
    bool onKLineList(const std::vector<KLineBar>& bars);
    // One live bar.
    void onKLinePush(const KLineBar& bar);
    // A live quote's last price: remembered for the loads, and with a price
    // above 0 the newest close (and its source bar's) follows it. The newest
    // node when it changed, else null.
    KLineNode* applyQuotePrice(float lastPrice);
    // Red and green swapped: every rising flag again.
    void setColourSwapped(bool swap);
    bool isColourSwapped() const { return m_swap; }

    // The time-sharing day: the exchange-clock day that holds the time;
    // false (and no day) for time 0.
    bool setDayWindow(uint32_t time);
    uint32_t dayStart() const { return m_dayStart; }
    uint32_t dayEnd() const { return m_dayEnd; }

    // Empties the store: the client's holders take a new vector, the old
    // nodes go to the releaser, the indexes and the day are emptied, the
    // flags cleared and the oldest-asked time reset.
    void clear();
    // Keeps only the newest count nodes: the older ones leave the indexes,
    // every holder takes the shortened store and they are freed after.
    void keepNewest(size_t count);

    bool isHistoryComplete() const { return m_historyComplete; }
    void setHistoryComplete(bool complete) { m_historyComplete = complete; }
    bool isKLineListReceived() const { return m_klineListReceived; }
    void setKLineListReceived(bool received) { m_klineListReceived = received; }
    bool isAllHours() const { return m_allHours; }
    void setAllHours(bool allHours) { m_allHours = allHours; }
    // Older history is asked for from just before this time.
    uint32_t oldestAskedTime() const { return m_oldestAsked; }

private:
    bool passesSessions(uint32_t time) const;
    // Whether a time-sharing bar lies outside the day window.
    bool outsideDay(uint32_t time) const;
    // Appends a node that is not stored yet and enters it in the index.
    void storeNode(KLineNode* node);
    // Sorted by time (stable) and renumbered.
    void sortNodes();
    // Every rising flag in store order, each against the close before it,
    // the first against the newest close.
    void updateRisingFlags();

    BarStoreClient& m_client;
    NodeReleaser& m_releaser;
    std::string m_code;
    std::unique_ptr<NodeList> m_nodes;
    std::unordered_map<uint32_t, KLineNode*> m_byTime;
    std::map<uint32_t, KLineBar> m_sourceBars;
    int m_chartPeriod = 1;
    int m_dataPeriod = 1;
    int m_minutes = 1;
    uint32_t m_dayStart = 0;
    uint32_t m_dayEnd = 0;
    bool m_historyComplete = false;
    bool m_klineListReceived = false;
    bool m_allHours = false;
    bool m_swap = false;
    float m_lastQuotePrice = 0;
    uint32_t m_oldestAsked = kNewestTime;
};
