/*
 * Computes a position tool's outcome and label texts without touching any drawing state. walkExit
 * looks for the bar where the trade enters and then for the one where it leaves; labelTexts
 * formats distances, percentages and the reward-to-risk ratio, swapping the roles of the upper and
 * lower price for a tool that is not long.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPositionMath.h"

#include "Classes/Common/NumberText.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <algorithm>
#include <cstdio>

namespace DrawingPositionMath {

namespace {

// The caption, the distance, its share of the entry price in percent and
// the distance times 100.
std::string distanceText(const std::string& caption, float distance, float entry)
{
    // A distance of 2 on an entry of 50 gives "2.00000(4.000%)200.000" after the caption. snprintf
    // cuts a longer text to fit the buffer.
    char text[256];
    std::snprintf(text, sizeof text, "%s%.5f(%.3f%%)%.3f", caption.c_str(), double(distance),
                  double(distance / entry * 100), double(distance * 100));
    return text;
}

}  // namespace

Exit walkExit(const std::vector<KLineNode*>& bars, int from, int to, float entry, float upper, float lower)
{
    Exit exit;
    if (bars.empty())
        return exit;
    const int last = int(bars.size()) - 1;
    // A span wholly beyond the bars crosses none of them.
    if (std::max(from, to) < 0 || std::min(from, to) > last)
        return exit;
    // A span partly outside is cut to the bars: with ten bars, 15 to 8 becomes 8 to 9.
    const int first = std::clamp(std::min(from, to), 0, last);
    const int end = std::clamp(std::max(from, to), 0, last);
    int bar = first;
    while (bar <= end && !(bars[size_t(bar)]->low <= entry && entry <= bars[size_t(bar)]->high))
        ++bar;
    if (bar > end)
        return exit;
    exit.found = true;
    exit.entryBar = bar;
    // Starts at the entry bar itself, so a trade can enter and leave within one bar.
    for (; bar <= end; ++bar) {
        const KLineNode& node = *bars[size_t(bar)];
        if (node.high >= upper || node.low <= lower) {
            exit.exitBar = bar;
            exit.exitPrice = node.high >= upper ? upper : lower;
            return exit;
        }
    }
    exit.exitBar = end;
    exit.exitPrice = bars[size_t(end)]->close;
    return exit;
}

Texts labelTexts(bool longTool, float entry, float upper, float lower, const Captions& captions)
{
    const float du = upper - entry;
    const float dl = entry - lower;
    Texts texts;
    // With entry 100, upper 110 and lower 95, du is 10 and dl is 5: the long tool shows a ratio of
    // 2, any other 0.5.
    const float reward = longTool ? du : dl;
    const float risk = longTool ? dl : du;
    char line[512];
    std::snprintf(line, sizeof line, "%s%.5f\n%s%.3f", captions.closed.c_str(), double(reward),
                  captions.ratio.c_str(), double(reward / risk));
    texts.entry = line;
    texts.upper = distanceText(longTool ? captions.target : captions.stop, du, entry);
    texts.lower = distanceText(longTool ? captions.stop : captions.target, dl, entry);
    texts.upperPrice = PriceText(upper, 5);
    texts.entryPrice = PriceText(entry, 5);
    texts.lowerPrice = PriceText(lower, 5);
    return texts;
}

}  // namespace DrawingPositionMath
