#pragma once

// Installs the tool types of the marks (16 to 20), the text tools (21 to
// 25), the position tools (26, 27) and the forecast (29): their makers and
// their rebuilds from stored records.
class DrawingMarkTypes {
public:
    static void install();
};
