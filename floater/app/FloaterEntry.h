#pragma once

// The floating quote window's program: one copy per user (a second start
// says so and ends), its main window, the message channel on which the main
// program reaches it, and the loop until the window closes. Returns 0.
int floaterWinMain();
