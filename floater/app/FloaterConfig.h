#pragma once

#include <string>

// Loads the configuration from the resource pack "res.ext" in the folder (the
// main program's, which the floater shares): where the quote gateways' list
// is asked for. False when the pack or its configuration cannot be read.
bool loadFloaterConfiguration(const std::string& folder);
