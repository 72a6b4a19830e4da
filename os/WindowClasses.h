#pragma once

namespace os {

// The class names by which the programs' top-level windows are known to
// each other: the main program's first window, its further windows and the
// floating quote window. The message channel between the programs is named
// after the receiving window's class.
constexpr const char* MAIN_WINDOW_CLASS = "Quorvan";
constexpr const char* SUB_WINDOW_CLASS = "QuorvanSubWindow";
constexpr const char* FLOATER_WINDOW_CLASS = "QuorvanFloater";

// The window message that asks a program's main window to come forward:
// shown again when hidden, restored when minimised, raised and focused. A
// second start of the program sends it to the copy that runs.
constexpr unsigned int BRING_FORWARD_MESSAGE = 0x8001;

} // namespace os
