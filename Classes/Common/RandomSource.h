#pragma once

#include <functional>

// The program's random choices that a test must be able to pin: a uniform
// pick among a number of items. A test hands its own chooser; without one
// a generator seeded once from the system's entropy picks. Main thread
// only.
class RandomSource {
public:
    // Given the number of items (at least 1), the index chosen.
    using Chooser = std::function<int(int count)>;

    // An index in [0, count), 0 for a count below 1.
    static int pick(int count);
    // An empty chooser restores the generator.
    static void setChooser(Chooser chooser);
};
