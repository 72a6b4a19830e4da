#pragma once

#include <vector>

class KLineNode;

// What a bar store asks of the pane that owns it: the pane's K-line view,
// indicators and history requests, which the store does not know.
class BarStoreClient {
public:
    virtual ~BarStoreClient() = default;

    // A load held no bar: the newest history files are wanted.
    virtual void requestNewestHistory() = 0;
    // A time-sharing bar came after the day's end: the pane applies the
    // period again (the store is cleared and the new day is asked for).
    virtual void reapplyPeriod() = 0;
    // A load ended with the nodes sorted, renumbered and their rising flags
    // set: the view and the indicators take them. addedCount nodes were
    // added; partial when the store held nodes before.
    virtual void onBarsFinished(int addedCount, bool partial) = 0;
    // A push changed the node, or appended it.
    virtual void onBarPushed(KLineNode* node, bool appended) = 0;
    // The store was cleared and its nodes are about to be freed: every holder
    // of the old nodes (view, indicators, tips, zoom anchor, marks) lets go
    // of them now and takes the new, empty store.
    virtual void onStoreReplaced(std::vector<KLineNode*>* nodes) = 0;
};
