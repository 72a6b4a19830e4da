#pragma once

#include <string>

class MainFrame;

// The walk over every screen (scripts/screens) asks the floater, as it asks
// the main program (proj.win32/ScreenLabels.h), which texts it shows: with
// QUORVAN_SCREEN_LABELS naming a file, the floater looks for
// "<file>.floater.ask" at each turn of its loop; when it is there it writes
// every text on view in its windows to "<file>.floater" in the main
// program's format, with boxes on the screen (the window's place added),
// the window's frame as the popup's box, its class as the popup's name and
// no price decimals, and removes the ask. Main thread only.
class FloaterScreenLabels {
public:
    // Inactive without the variable.
    FloaterScreenLabels();

    void answer(MainFrame& frame) const;

    // The lines for the frame's windows as they stand.
    static std::string describe(MainFrame& frame);

private:
    std::string m_file;
};
