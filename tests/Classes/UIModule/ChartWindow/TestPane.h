#pragma once

#include "Classes/UIModule/ChartWindow/BarStore.h"
#include "Classes/UIModule/ChartWindow/BarStoreClient.h"
#include "Classes/UIModule/ChartWindow/HistoryFileClient.h"
#include "Classes/UIModule/ChartWindow/HistoryFileLoader.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/ChartWindow/NodeReleaser.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A pane's store and history files wired as the chart pane wires them: the
// newest history through the loader, a period applied again by clearing both
// and asking for the newest files. Every call noted. A holder of the nodes
// reads each old node when the store is replaced, so that a node freed too
// early shows under the address sanitizer.
class TestPane : public BarStoreClient, public HistoryFileClient {
public:
    explicit TestPane(uint16_t paneId = 0) : store(*this, releaser), history(store, *this, paneId) {}

    // A symbol at a chart period, emptied as a period switch does.
    void open(const std::string& code, int period)
    {
        store.setCode(code);
        store.setPeriod(period);
        clearNodes();
    }
    void clearNodes()
    {
        store.clear();
        history.clear();
    }
    void requestNewest() { history.requestHistoryFileOfTime(BarStore::kNewestTime, HistoryFileLoader::kBackward); }

    void requestNewestHistory() override
    {
        ++newestWanted;
        requestNewest();
    }
    void reapplyPeriod() override
    {
        ++reapplied;
        clearNodes();
        requestNewest();
    }
    void onBarsFinished(int addedCount, bool partial) override { finished.emplace_back(addedCount, partial); }
    void onBarPushed(KLineNode* node, bool appended) override { pushed.emplace_back(node, appended); }
    void onStoreReplaced(std::vector<KLineNode*>* nodes) override
    {
        for (const KLineNode* node : *held)
            heldTimes += node->time;
        held = nodes;
    }
    void onHistoryNamesReceived(bool allGot) override { replies.push_back(allGot); }

    // Times of the stored nodes in store order.
    std::vector<uint32_t> times() const
    {
        std::vector<uint32_t> list;
        for (const KLineNode* node : store.sortedNodes())
            list.push_back(node->time);
        return list;
    }

    NodeReleaser releaser;
    BarStore store;
    HistoryFileLoader history;
    std::vector<KLineNode*>* held = store.nodes();
    uint64_t heldTimes = 0;
    int newestWanted = 0;
    int reapplied = 0;
    std::vector<std::pair<int, bool>> finished;
    std::vector<std::pair<KLineNode*, bool>> pushed;
    std::vector<bool> replies;
};
