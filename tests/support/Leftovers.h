#pragma once

// Process-wide state that one case leaves behind for the next: a test
// program runs every case in one process, in shuffled order, so what a
// fixture forgets to reset (a popup left shown, the loading overlay left
// on, a peer still listening) would change whichever case comes next. Before
// each case every registered check looks for its leftovers; each one found
// that was not there at the last look fails that case, with what was left.
// Fixtures reset what they touch in their TearDown, while the Director that
// the state hangs on still lives; the check itself only reports (what was
// left may hang on a Director that is gone). Every test program has the
// check of listening sockets; the widget kit's come with its fixtures.

#include <string>
#include <vector>

namespace leftovers {

// One thing left: a key that stays the same while it is left, and what it
// is in words.
struct Leftover {
    std::string key;
    std::string what;
};

using Check = std::vector<Leftover> (*)();

// Adds a check before every following case of the program; true, so that a
// header can register one in an inline variable.
bool add(Check check);

}  // namespace leftovers
