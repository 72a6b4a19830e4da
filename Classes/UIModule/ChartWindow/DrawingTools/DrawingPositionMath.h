#pragma once

#include <string>
#include <vector>

class KLineNode;

// What the position tools compute, as plain functions: where a trade
// entered at a price over a span of bars would have ended, and the texts
// of their labels.
namespace DrawingPositionMath {

// Where the trade entered and left: bar indices of the bars given and the
// exit price. Nothing when no bar of the span touches the entry price.
struct Exit {
    bool found = false;
    int entryBar = 0;
    int exitBar = 0;
    float exitPrice = 0;
};

// Over the bars from..to (inclusive, clamped to the bars, either order; a
// span wholly beyond the bars has none):
// the first bar whose low and high enclose the entry enters; from it on,
// the first bar whose high reaches the upper price leaves there, else one
// whose low reaches the lower price leaves there (the upper test first in
// a bar); without either the trade leaves at the last bar's close.
Exit walkExit(const std::vector<KLineNode*>& bars, int from, int to, float entry, float upper, float lower);

// The language texts the labels start with.
struct Captions {
    std::string target;
    std::string stop;
    std::string closed;
    std::string ratio;
};

// The three framed labels (entry, upper, lower) and the three prices
// (upper, entry, lower). With du = upper - entry and dl = entry - lower the
// long tool's entry label shows du and du / dl, its upper label the target
// and its lower the stop; any other tool shows dl and dl / du, the stop
// above and the target below.
struct Texts {
    std::string entry;
    std::string upper;
    std::string lower;
    std::string upperPrice;
    std::string entryPrice;
    std::string lowerPrice;
};

Texts labelTexts(bool longTool, float entry, float upper, float lower, const Captions& captions);

}  // namespace DrawingPositionMath
