/*
 * Escapes a text in one pass, so added backslashes are not escaped again. A tab gives "\t", while
 * a typed backslash and t give "\\t", which keeps the two apart.
 */
#include "os/LabelLine.h"

namespace os {

std::string labelLineText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

}  // namespace os
