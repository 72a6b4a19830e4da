/*
 * Turns the bars shown in a chart pane, together with their RSI values, into a CSV file and
 * reports a successful save on screen. exportPane gathers the RSI values and the range of visible
 * bars, has fileName and csvText build the name and the whole text in memory, and then writes the
 * file in one go. Every time in the name and in the rows passes through exchangeText. Nothing is
 * kept between exports.
 */
#include "Classes/UIModule/ChartWindow/ChartCsvExport.h"

#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartNotice.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/core/FileUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const engine::Color3B kNoRsiColour(255, 127, 0);
const engine::Color3B kSavedColour(255, 255, 0);
// A pane without a symbol shows its prices with two decimals.
constexpr int kDefaultDecimals = 2;

// "%Y-%m-%d", or with the clock "%Y/%m/%d %H:%M:%S", on the exchange's clock.
std::string exchangeText(uint32_t time, bool withClock)
{
    const LocalTime t = exchangeTimeFields(int64_t(time));
    char text[64];
    if (!withClock)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    else
        std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
    return text;
}

}  // namespace

std::string ChartCsvExport::fileName(const std::string& code, uint32_t firstTime, uint32_t lastTime)
{
    std::string safe = code;
    for (char& c : safe) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and being
        // replaced. "A/B:C" becomes "A_B_C".
        if (static_cast<unsigned char>(c) < 0x20 || std::strchr("/\\:*?\"<>|", c) != nullptr)
            c = '_';
    }
    return safe + "(" + exchangeText(firstTime, false) + "--" + exchangeText(lastTime, false) + ").csv";
}

std::string ChartCsvExport::csvText(const std::vector<KLineNode*>& store, int first, int last,
                                    const std::vector<float>& rsi, int decimals)
{
    std::string text = kHeader;
    char line[256];
    // A negative first is raised to 0, since converted to size_t it would become a huge index.
    for (int index = std::max(first, 0); index < last; ++index) {
        // The shorter of the two lists ends the export: with 100 bars, 80 RSI values and a range
        // from 70 to 90, rows 70 to 79 are written.
        if (size_t(index) >= store.size() || size_t(index) >= rsi.size())
            break;
        const KLineNode* bar = store[size_t(index)];
        if (bar == nullptr)
            continue;
        // Each %.*f takes its number of decimals from the argument before the value. %g gives the
        // RSI six significant digits, so 56.78912 is written as 56.7891.
        std::snprintf(line, sizeof line, "%s,%.*f,%.*f,%.*f,%.*f,%g\n", exchangeText(bar->time, true).c_str(),
                      decimals, double(bar->high), decimals, double(bar->open), decimals, double(bar->low), decimals,
                      double(bar->close), double(rsi[size_t(index)]));
        text += line;
    }
    return text;
}

void ChartCsvExport::exportPane(ChartWindow& pane)
{
    std::vector<float> rsi;
    if (!ChartNeighbours::rsiValues || !ChartNeighbours::rsiValues(pane, rsi)) {
        showChartNotice(kNoRsiText, kNoRsiSeconds, kNoRsiColour);
        return;
    }
    const DrawingKLine* view = pane.getKLineView();
    if (view == nullptr || view->getVisibleNodes().empty() || view->getNodeStore() == nullptr)
        return;
    const KLineNode* first = view->getVisibleNodes().front();
    const KLineNode* last = view->getVisibleNodes().back();
    const std::string name = fileName(pane.getCode(), first->time, last->time);
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + name;
    const StockInfo* symbol = pane.getStockInfo();
    const std::string text = csvText(*view->getNodeStore(), first->index, last->index, rsi,
                                     symbol != nullptr ? symbol->getDecimals() : kDefaultDecimals);
    // Binary mode keeps line ends as a single "\n" on Windows too. An existing file of the same
    // name is overwritten.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        APPLOG(applog::LOG_LEVEL_WARN, "csv export: cannot create %s", path.c_str());
        return;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first in the condition so that the file is closed even after a short write. It
    // also flushes buffered data, so its failure counts as a failed write.
    if (std::fclose(file) != 0 || !written) {
        APPLOG(applog::LOG_LEVEL_WARN, "csv export: cannot write %s", path.c_str());
        return;
    }
    showChartNotice(name + " save success!", kSavedSeconds, kSavedColour);
}
