// A chart fed with the gateway's K-line list and pushes (bar records of
// any content): the first byte picks the chart period, the rest are wire
// bars; every indicator computes over the bars the store keeps.
#include "Classes/DataBase/KLineBar.h"
#include "Classes/UIModule/ChartWindow/BarStore.h"
#include "Classes/UIModule/ChartWindow/BarStoreClient.h"
#include "Classes/UIModule/ChartWindow/Indicator/ASICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/BBICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/BOLLCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/CCICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/DKBYCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/DKXCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/DMACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/DMICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/EXPMACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/KDJCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/MACDCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/MACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/MMVCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/OSMACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/OnBalanceVolumeCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/PBXCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/ROCCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/RSCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/RSICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/SARCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/SICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/SMMACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/TRIXCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/TimeSharingCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/VRCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/WMACalculator.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Acts as the store's client and owns the calculators. Finished bars lead to a full computation, a
// pushed bar to a computation at its index alone, both over the node vector that m_nodes points
// to.
class Indicators : public BarStoreClient {
public:
    Indicators()
    {
        add<ASICalculator>();
        add<BBICalculator>();
        add<BOLLCalculator>();
        add<CCICalculator>();
        add<DKBYCalculator>();
        add<DKXCalculator>();
        add<DMACalculator>();
        add<DMICalculator>();
        // This calculator and MACalculator below take a constructor argument, which add() cannot
        // pass, so they are built by hand.
        m_all.push_back(std::make_unique<EXPMACalculator>(4));
        add<KDJCalculator>();
        add<MACDCalculator>();
        m_all.push_back(std::make_unique<MACalculator>(4));
        add<MMVCalculator>();
        add<OSMACalculator>();
        add<PBXCalculator>();
        add<ROCCalculator>();
        add<RSCalculator>();
        add<RSICalculator>();
        add<SARCalculator>();
        add<SICalculator>();
        add<SMMACalculator>();
        add<TRIXCalculator>();
        add<TimeSharingCalculator>();
        add<VRCalculator>();
        add<WMACalculator>();
        auto obv = std::make_unique<OnBalanceVolumeCalculator>();
        // The plain pointer is taken before ownership moves into m_all. Moving a unique_ptr leaves
        // the object where it is, so m_obv stays valid as long as m_all keeps it.
        m_obv = obv.get();
        m_all.push_back(std::move(obv));
    }

    // No gateway is behind this client; the bars come from the input alone, so requests for
    // history have nothing to do.
    void requestNewestHistory() override {}
    void reapplyPeriod() override {}
    void onBarsFinished(int, bool) override { computeAll(); }
    void onBarPushed(KLineNode* node, bool) override
    {
        // m_nodes is used without a null check, so watch() or onStoreReplaced() must have set it
        // before the first push.
        for (auto& calculator : m_all)
            calculator->computeBar(*m_nodes, node->index);
    }
    // The store can switch to another vector; following it here keeps later computations off the
    // old one.
    void onStoreReplaced(std::vector<KLineNode*>* nodes) override { m_nodes = nodes; }

    // Runs the calculators over the whole vector, then checks the on-balance volume of each bar.
    // Leaving the range aborts the process, which the fuzzer records as a crash.
    void computeAll()
    {
        // The store gets its code and period before watch() is called, so a callback during that
        // time would find no nodes yet.
        if (m_nodes == nullptr)
            return;
        for (auto& calculator : m_all)
            calculator->computeAll(*m_nodes);
        // The on-balance volume never leaves what its total can hold.
        for (int i = 0; i < m_obv->getBarCount(); ++i)
            if (m_obv->getOBV(i) > 92233720368547 || m_obv->getOBV(i) < -92233720368547)
                abort();
    }
    void watch(std::vector<KLineNode*>* nodes) { m_nodes = nodes; }

private:
    template <class Calculator>
    void add()
    {
        m_all.push_back(std::make_unique<Calculator>());
    }

    std::vector<std::unique_ptr<IndicatorCalculator>> m_all;
    OnBalanceVolumeCalculator* m_obv = nullptr;
    // Belongs to the store; this class only points to it.
    std::vector<KLineNode*>* m_nodes = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Declared before the store, which takes it as its client: locals are destroyed in reverse
    // order, so the client outlives the store.
    Indicators indicators;
    BarStore store(indicators);
    store.setCode("XAUUSD.GOODS");
    store.setAllHours(true);
    // The remainder keeps the period between 0 and 22; a first byte of 25, for example, gives 2.
    store.setPeriod(int(data[0] % 23));
    // Hands over the store's own vector, not a copy, so bars added later are seen. The cast only
    // matches the pointer type that onStoreReplaced() uses.
    indicators.watch(const_cast<std::vector<KLineNode*>*>(&store.sortedNodes()));
    std::vector<KLineBar> list;
    std::vector<KLineBar> pushes;
    // Starts behind the period byte and takes whole bars only; a shorter rest at the end is
    // ignored.
    for (size_t at = 1; at + KLineWireBar::kSize <= size; at += KLineWireBar::kSize) {
        const KLineWireBar wire = KLineWireBar::read(data + at);
        // The list takes only bars that pass its check, while the pushes below take them all,
        // including those the list refuses.
        if (KLineBar::isValidInList(wire))
            list.push_back(KLineBar::fromWire(wire));
        pushes.push_back(KLineBar::fromWire(wire));
    }
    // The list goes in first, so the pushes meet a store that may already hold bars. A bar that
    // passed the check arrives twice, once in each way.
    store.onKLineList(list);
    for (const KLineBar& bar : pushes)
        store.onKLinePush(bar);
    return 0;
}
