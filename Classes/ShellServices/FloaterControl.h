#pragma once

// The floating quote window "QuorvanFloater", a program of its own beside the
// main program, as the main program drives it.

// When the floater runs: with raise, places it above every other window (it
// stays where it is) and answers true; without, asks it to close and answers
// false. When it does not run: starts it from the program's folder and
// answers whether it could be started. The answer thus tells whether the
// floater is (now) open; a caller passing false uses it as a toggle.
bool floaterShow(bool raise);

// Whether the floater runs (its window answers).
bool floaterIsRunning();

// Asks a running floater to close and waits until it has taken the request
// (before an update replaces its program).
void floaterClose();

// Tells a running floater that the chart windows' list ("chart_window.json")
// changed; false when no floater runs or it could not be told.
bool floaterReloadChartWindows();
