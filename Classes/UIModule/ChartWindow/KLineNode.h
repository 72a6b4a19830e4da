#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>

struct KLineBar;

// One bar of a pane as the K-line view, the indicators and the superimposed
// pane use it: its values, whether it is drawn rising, and the seven points
// of its candle. Nodes are allocated one by one and shared by pointer.
class KLineNode {
public:
    // The request number of bars that came from no history file.
    static constexpr int32_t kNoRequest = -2;
    static constexpr int kPointCount = 7;
    enum Point {
        BodyTopLeft,
        BodyTopRight,
        BodyBottomRight,
        BodyBottomLeft,
        WickTop,
        WickBottom,
        CloseMark,
    };

    // Time, open, high, low, close and volume of the bar; the rising flag is
    // left for the load that follows.
    explicit KLineNode(const KLineBar& bar);
    explicit KLineNode(uint32_t time);
    KLineNode(uint32_t time, float open, float high, float low, float close, uint64_t volume, float referenceClose,
              bool swap);

    // Clears the values and the source tracking; with all also the index,
    // the time and the request number.
    void reset(bool all);
    void setValues(float open, float high, float low, float close, uint64_t volume, float referenceClose, bool swap);
    // The other node's values, its own close as the reference; nothing for null.
    void copyValuesFrom(const KLineNode* other, bool swap);
    // A flat bar rises when its close is above the reference, a bar whose
    // open equals its close never, any other when it closes above its open;
    // swap inverts the flag. Returns the close, the next node's reference.
    float updateRising(float referenceClose, bool swap);

    // Left and right edges truncated toward zero.
    void setCandleX(int centreX, float halfWidth);
    // y(p) = trunc((p - basePrice) x scale + originY).
    void setCandleY(float scale, float originY, float basePrice);
    // y(p) = trunc(originY - scale x |p - basePrice|).
    void setCandleYMirrored(float scale, float originY, float basePrice);

    int32_t index = 0;           // position in the sorted store
    int32_t requestNumber = kNoRequest; // sequence number of the history file
    uint32_t time = 0;           // start (UTC seconds); a built bar's key
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    uint64_t volume = 0;
    uint32_t lastSourceTime = 0; // built bars: newest source bar merged in; 0 none yet
    uint64_t lastSourceVolume = 0; // built bars: that source bar's volume as last seen
    bool rising = false;
    engine::Vec2 points[kPointCount];

private:
    // Body from the open and close positions chosen by open > close, wick,
    // close mark, then the least sizes of one interface point.
    void placeCandleY(float yOpen, float yClose, float yHigh, float yLow);
};
