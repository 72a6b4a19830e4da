#pragma once

namespace os {

// Horizontal dots per inch of the default screen: its width in pixels
// x 25.4 / its width in millimetres, truncated. 0 without a display.
int screenDotsPerInch();

} // namespace os
