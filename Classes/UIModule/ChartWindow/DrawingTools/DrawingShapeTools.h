#pragma once

// The shape tools (polygon, ellipse, the two rectangles, the highlighter),
// the range tools and the Fibonacci and Gann tools under their type ids.
namespace DrawingShapeTools {

void install();

}  // namespace DrawingShapeTools
