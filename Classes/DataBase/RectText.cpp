/*
 * Turns rectangles into comma-separated texts and back for the chart layout records.
 */
#include "Classes/DataBase/RectText.h"

#include "Classes/DataBase/BinaryReader.h"
#include "engine/core/Rect.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

std::string rectToString(const engine::Rect& rect)
{
    char text[160];
    snprintf(text, sizeof(text), "%.3f,%.3f,%.3f,%.3f", rect.origin.x, rect.origin.y, rect.size.width,
             rect.size.height);
    return text;
}

engine::Rect rectFromString(const std::string& text)
{
    std::vector<std::string> pieces;
    BinaryReader::SplitStringNoEmpty(text, ',', pieces);
    // Empty pieces do not count, so "1,,2,3,4" still has four. atof reads a piece that is not a
    // number as 0.
    if (pieces.size() != 4)
        return engine::Rect(190, 30, 30, 255);
    return engine::Rect(float(atof(pieces[0].c_str())), float(atof(pieces[1].c_str())), float(atof(pieces[2].c_str())),
                        float(atof(pieces[3].c_str())));
}
