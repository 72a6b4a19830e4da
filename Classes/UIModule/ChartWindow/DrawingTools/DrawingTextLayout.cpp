/*
 * Pure sizing arithmetic for drawing text, which keeps no state: each result depends on the
 * arguments and the constants alone.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTextLayout.h"

#include <algorithm>

namespace DrawingTextLayout {

namespace {

constexpr float kFontSize = 14;
constexpr float kMarginX = 10;
constexpr float kMarginY = 6;

}  // namespace

float fontSize(float lineWidth, float scale)
{
    return kFontSize * scale * lineWidth;
}

float wrapWidth(Kind kind, float measure, float scale)
{
    const float limit = kWrapLimit * scale;
    switch (kind) {
    // At scale 1 a text measuring 400 gives 360, one measuring 200 gives 0; a note gives 360 and
    // 200.
    case kText: return measure > limit ? limit : 0;
    case kNote: return std::min(measure, limit);
    case kPriceLabel: break;
    }
    return 0;
}

engine::Size boxSize(Kind kind, const engine::Size& label, float scale)
{
    const float s = kind == kPriceLabel ? 1 : scale;
    return engine::Size(label.width + kMarginX * s, label.height + kMarginY * s);
}

}  // namespace DrawingTextLayout
