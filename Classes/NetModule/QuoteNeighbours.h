#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct KLineBar;

// What the quote and K-line messages hand to the chart panes, beside what
// the main scene takes (NetNeighbours' GatewayScene). The panes' manager
// registers itself here when it exists (QuoteNeighbours::setCharts); until
// then its messages are read and dropped.

// The chart windows (ChartWindowManager).
class QuoteCharts {
public:
    virtual ~QuoteCharts() = default;
    // A live bar for every pane that shows the code at the period.
    virtual void onKLinePush(const std::string& code, const KLineBar& bar, uint32_t period) = 0;
    // Bars of a K-line list, in message order; the manager takes them.
    virtual void onKLineList(const std::string& code, std::vector<KLineBar> bars, uint8_t period) = 0;
    // The history files of a pane's query for the code at the data period;
    // noFile when the newest files were asked for and there are none.
    virtual void onGetHistoryFileName(const std::string& code, uint8_t period, uint16_t paneId, uint64_t time,
                                      uint8_t marker, const std::vector<std::string>& names, bool noFile) = 0;
    // {code, data period} of every pane in use and every superimposed chart.
    virtual void collectKLineSubscriptions(std::vector<std::pair<std::string, uint16_t>>& panes) = 0;
    // Whether a pane in use other than this one shows the code at the period.
    virtual bool isShownElsewhere(int paneId, const std::string& code, uint16_t period) = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class QuoteNeighbours {
public:
    static QuoteCharts* charts() { return s_charts; }
    static void setCharts(QuoteCharts* charts) { s_charts = charts; }

private:
    static inline QuoteCharts* s_charts = nullptr;
};
