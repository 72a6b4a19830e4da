#pragma once

#include <string>

// Delivers the custom event at once to its listeners in every window, with
// the caller's data (which must live until the call returns).
void postCustomEventToAllViews(const std::string& name, void* userData = nullptr);
// The same for the main window only.
void postCustomEventToMainView(const std::string& name, void* userData = nullptr);
