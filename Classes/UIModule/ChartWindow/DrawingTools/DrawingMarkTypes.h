#pragma once

// Installs the tool types of the marks (16 to 20), the text tools (21 to
// 25) and the position tools (26, 27): their makers and their rebuilds from
// stored records.
class DrawingMarkTypes {
public:
    static void install();
};
