#pragma once

#include <string>

// Asks the program whose window has the class (os/WindowClasses.h) to bring
// its window forward: shown, restored, raised and focused. The message goes
// without waiting for the program; the result is always true.
bool bringWindowToFront(const std::string& windowClass);
