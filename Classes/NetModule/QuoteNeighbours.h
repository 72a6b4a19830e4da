#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct KLineBar;
struct QuoteRecord;
struct ShortQuote;

// What the quote and K-line messages hand to the parts of the program above
// them. Each part registers itself here when it exists (QuoteNeighbours::
// set...); until then its messages are read and dropped.

// The chart windows (ChartWindowManager).
class QuoteCharts {
public:
    virtual ~QuoteCharts() = default;
    // A live bar for every pane that shows the code at the period.
    virtual void onKLinePush(const std::string& code, const KLineBar& bar, uint32_t period) = 0;
    // Bars of a K-line list, in message order; the manager takes them.
    virtual void onKLineList(const std::string& code, std::vector<KLineBar> bars, uint8_t period) = 0;
    // The history files of a pane's query; noFile when the newest files were
    // asked for and there are none.
    virtual void onGetHistoryFileName(const std::string& code, uint16_t paneId, uint64_t time, uint8_t marker,
                                      const std::vector<std::string>& names, bool noFile) = 0;
    // {code, data period} of every pane in use and every superimposed chart.
    virtual void collectKLineSubscriptions(std::vector<std::pair<std::string, uint16_t>>& panes) = 0;
    // Whether a pane in use other than this one shows the code at the period.
    virtual bool isShownElsewhere(int paneId, const std::string& code, uint16_t period) = 0;
};

// The main scene's quote path (WorldScene).
class QuoteScene {
public:
    virtual ~QuoteScene() = default;
    // Stores the quote in the symbol store and hands the block after it
    // (null when there is none) to the trading stores by kind.
    virtual void onUpdateAdvance(const std::string& code, const QuoteRecord& quote, uint32_t type, uint8_t kind,
                                 const uint8_t* extra) = 0;
    virtual void onUpdateShortQuote(const std::string& code, const ShortQuote& quote) = 0;
    // The symbols of the order records, trading panels and quote wall.
    virtual void collectSubscribedSymbols(std::vector<std::string>& codes) = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class QuoteNeighbours {
public:
    static QuoteCharts* charts() { return s_charts; }
    static void setCharts(QuoteCharts* charts) { s_charts = charts; }
    static QuoteScene* scene() { return s_scene; }
    static void setScene(QuoteScene* scene) { s_scene = scene; }

private:
    static inline QuoteCharts* s_charts = nullptr;
    static inline QuoteScene* s_scene = nullptr;
};
