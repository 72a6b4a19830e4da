#pragma once

#include "engine/core/Size.h"

// How the text tools size their text and its box, as plain arithmetic: the
// text size follows the tool's width, a text wraps at 360 points (between
// any two characters), and the box is the text plus a margin. Sizes are in
// view pixels; s is the UI scale.
namespace DrawingTextLayout {

enum Kind { kText, kNote, kPriceLabel };

// Lines are never wider than this many points.
constexpr float kWrapLimit = 360;

// 14 x s x the tool's line width (1, 2 or 3).
float fontSize(float lineWidth, float scale);
// The width the label's lines are fixed to, 0 for none, given the text's
// measured width: a text wraps at 360 s only when it is wider; a note is
// always fixed to the smaller of the two; a price label never wraps.
float wrapWidth(Kind kind, float measure, float scale);
// The box around a label of the size: 10 s wider and 6 s higher (10 and 6
// unscaled for the price label).
engine::Size boxSize(Kind kind, const engine::Size& label, float scale);

}  // namespace DrawingTextLayout
