#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ChartWindow;
class KLineNode;

// The export of a chart pane's shown bars with their RSI values as a CSV
// file in the writable folder, for the user's own analysis (Ctrl+S). Times
// are on the exchange's clock and prices keep the symbol's decimals. Main
// thread only.
class ChartCsvExport {
public:
    static constexpr const char* kHeader = "time,high,open,low,close,rsi\n";
    static constexpr const char* kNoRsiText = "Places add rsi first!";
    static constexpr float kNoRsiSeconds = 6;
    static constexpr float kSavedSeconds = 5;

    // Writes the file of the pane and tells the user: without an RSI
    // indicator an orange notice and nothing written; a file that cannot be
    // created leaves no notice.
    static void exportPane(ChartWindow& pane);

    // "<code>(<first date>--<last date>).csv", the code with every character
    // that a path gives a meaning replaced by '_', the dates "%Y-%m-%d" on the
    // exchange's clock.
    static std::string fileName(const std::string& code, uint32_t firstTime, uint32_t lastTime);
    // The header, then one line per bar index from first up to, not
    // including, last that both the store and the RSI values cover: time
    // "%Y/%m/%d %H:%M:%S" on the exchange's clock, high, open, low and close
    // with the decimals, the RSI value.
    static std::string csvText(const std::vector<KLineNode*>& store, int first, int last,
                               const std::vector<float>& rsi, int decimals);
};
