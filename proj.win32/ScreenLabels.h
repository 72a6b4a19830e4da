#pragma once

#include <string>

// The walk over every screen (scripts/screens and its check) asks the
// running program which labels it shows. With QUORVAN_SCREEN_LABELS naming a
// file, the program looks ten times a second for "<file>.ask"; when it is there
// it writes every label on view in the main window to the file, one line
// each, and removes the ask; while a change waits for its frame, the
// answer waits for that frame. Without the variable nothing is scheduled.
//
// A line, tab-separated: the label's box in window pixels (left, top,
// width, height, cut to what its clipping ancestors let through), its
// colour as shown (rrggbb), the box of the popup, menu, notification or
// tooltip it stands in (or of the window), that popup's class name ("-" for
// the window itself), the
// decimals of the symbol whose price it shows (-1 when it shows no price),
// the text with tabs, line breaks and backslashes escaped, then 1 for a
// chart's tag or marker (a label on a plate of its own inside a drawing
// view, shown over what the drawing drew before it; its box is then the
// plate's), else 0. A label that
// a later picture or layer, opaque or nearly (220 of 255), covers whole is
// out of view and left out.
namespace ScreenLabels {

constexpr const char* kVariable = "QUORVAN_SCREEN_LABELS";

void installIfAsked();
// The lines for the running scene of the main window, as written.
std::string describeShownLabels();

}  // namespace ScreenLabels
