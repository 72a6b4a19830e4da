#pragma once

// The line tools' types: the horizontal and vertical line, the ray, the
// arrow, the polygonal line and the parallel channel, each made new or
// rebuilt from its stored record.
namespace DrawingLineTools {

void install();

}  // namespace DrawingLineTools
