#pragma once

#include <optional>
#include <string>

namespace os {

// The desktop clipboard (the CLIPBOARD selection, as UTF-8 text).

// Puts the text on the clipboard; false when there is no display, the text is
// not valid UTF-16 or another program keeps the clipboard.
bool setClipboardText(const std::u16string& text);
// The clipboard's Unicode text; none when there is none (only 8-bit text, or
// nothing), the owner does not answer in time or there is no display.
std::optional<std::u16string> getClipboardText();
// Answers other programs' requests for the text this program put on the
// clipboard; the main loop calls it with its event polling.
void serveClipboard();

} // namespace os
