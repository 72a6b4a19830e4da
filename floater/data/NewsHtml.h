#pragma once

#include <string>

// The text of a news item's HTML: line-break tags become line ends and every
// other tag goes. At most 300 search steps are spent, so that no item holds
// the window thread; what they do not reach stays, as does a "<" without a
// ">" after it.
std::string cleanNewsHtml(const std::string& text);
