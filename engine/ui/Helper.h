#pragma once

#include "engine/core/Rect.h"

#include <string>

namespace engine {
class Node;
}

namespace engine::ui::Helper {

// Refreshes the layout component of every ordinary child of the node that
// has one, unless the layout system is switched off.
void doLayout(Node* node);
// The process-wide switch of doLayout; on at start.
void setLayoutSystemActive(bool active);
bool isLayoutSystemActive();

// The cap insets, cut down where they are wider or higher than the size: such
// an axis keeps a one-unit stretch in its middle (none for a size that is not
// positive).
Rect restrictCapInsetRect(const Rect& capInsets, const Size& size);

// At most `length` characters of the text from character `start`; empty for
// text that is not UTF-8 or a start past the end.
std::string getSubStringOfUTF8String(const std::string& text, size_t start, size_t length);

}  // namespace engine::ui::Helper
