/*
 * Holds one bar's prices and volume, decides whether it counts as rising, and turns it into candle
 * corner points. Values are set first, because the vertical placement reads open, high, low and
 * close. The horizontal and vertical steps write separate coordinates of the same points, so
 * either can be redone alone.
 */
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/KLineBar.h"

#include <cmath>

// Leaves the direction undecided, since that needs a reference close; updateRising settles it.
KLineNode::KLineNode(const KLineBar& bar) : KLineNode(bar.time)
{
    open = bar.open;
    high = bar.high;
    low = bar.low;
    close = bar.close;
    volume = bar.volume;
}

KLineNode::KLineNode(uint32_t startTime) : time(startTime) {}

KLineNode::KLineNode(uint32_t startTime, float open, float high, float low, float close, uint64_t volume,
                     float referenceClose, bool swap)
    : time(startTime)
{
    setValues(open, high, low, close, volume, referenceClose, swap);
}

// Without all, the bar keeps its index, time and request number; the direction and points stay as
// they were either way.
void KLineNode::reset(bool all)
{
    open = high = low = close = 0;
    volume = 0;
    lastSourceTime = 0;
    lastSourceVolume = 0;
    if (all) {
        index = 0;
        time = 0;
        requestNumber = kNoRequest;
    }
}

void KLineNode::setValues(float newOpen, float newHigh, float newLow, float newClose, uint64_t newVolume,
                          float referenceClose, bool swap)
{
    open = newOpen;
    high = newHigh;
    low = newLow;
    close = newClose;
    volume = newVolume;
    updateRising(referenceClose, swap);
}

// Passing the source's own close as reference makes a flat bar not rising before the swap.
void KLineNode::copyValuesFrom(const KLineNode* other, bool swap)
{
    if (other != nullptr)
        setValues(other->open, other->high, other->low, other->close, other->volume, other->close, swap);
}

float KLineNode::updateRising(float referenceClose, bool swap)
{
    // With all four prices at 10, a reference of 9 gives rising.
    if (open == high && open == low && open == close)
        rising = close > referenceClose;
    else if (open == close)
        rising = false;
    else
        rising = close > open;
    if (swap)
        rising = !rising;
    return close;
}

void KLineNode::setCandleX(int centreX, float halfWidth)
{
    // Centre 10 and half width 2.5 give edges 7 and 12, so the wick stands at 9.5, midway between
    // the drawn edges.
    const float left = std::trunc(float(centreX) - halfWidth);
    const float right = std::trunc(float(centreX) + halfWidth);
    const float middle = (left + right) * 0.5f;
    points[BodyTopLeft].x = points[BodyBottomLeft].x = left;
    points[BodyTopRight].x = points[BodyBottomRight].x = right;
    points[WickTop].x = points[WickBottom].x = points[CloseMark].x = middle;
}

void KLineNode::setCandleY(float scale, float originY, float basePrice)
{
    auto y = [&](float price) { return std::trunc((price - basePrice) * scale + originY); };
    placeCandleY(y(open), y(close), y(high), y(low));
}

void KLineNode::setCandleYMirrored(float scale, float originY, float basePrice)
{
    // Distance from the base price always goes downwards, so above the base the high lands below
    // the low.
    auto y = [&](float price) { return std::trunc(originY - scale * std::fabs(price - basePrice)); };
    placeCandleY(y(open), y(close), y(high), y(low));
}

void KLineNode::placeCandleY(float yOpen, float yClose, float yHigh, float yLow)
{
    const float top = open > close ? yOpen : yClose;
    const float bottom = open > close ? yClose : yOpen;
    points[BodyTopLeft].y = points[BodyTopRight].y = top;
    points[BodyBottomRight].y = points[BodyBottomLeft].y = bottom;
    points[WickTop].y = yHigh;
    points[WickBottom].y = yLow;
    points[CloseMark].y = yClose;
    const float least = Quorvan::UIScale;
    // A body thinner than one scaled unit is widened from top; CloseMark stays on the close.
    if (std::fabs(top - bottom) < least)
        points[BodyBottomRight].y = points[BodyBottomLeft].y = top + least;
    if (std::fabs(yHigh - yLow) < least)
        points[WickTop].y = yLow + least;
}
