#pragma once

#include <string>

// Delivers the custom event at once to its listeners in every window.
void postCustomEventToAllViews(const std::string& name);
