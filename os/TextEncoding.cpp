/*
 * Converts text with iconv in one loop that first feeds the input and then flushes the converter,
 * doubling the buffer whenever it fills. The caller's string is filled only once both stages have
 * succeeded.
 */
#include "os/TextEncoding.h"

#include <algorithm>
#include <cerrno>

#include <iconv.h>

namespace os {

bool convertEncoding(const char* from, const char* to, const char* input, size_t length, std::string& output)
{
    // Cleared first so that each failure leaves it empty; `input` must therefore not point into
    // `output`.
    output.clear();
    iconv_t converter = iconv_open(to, from);
    if (converter == iconv_t(-1))
        return false;
    char* in = const_cast<char*>(input);
    size_t inLeft = input != nullptr ? length : 0;
    std::string converted(std::max<size_t>(inLeft * 2, 16), '\0');
    size_t used = 0;
    bool flushing = false;
    bool convertedWhole = false;
    for (;;) {
        // Taken afresh on each pass, because growing the string can move its storage.
        char* out = &converted[used];
        size_t outLeft = converted.size() - used;
        // After the input, a call without input ends the converter's state.
        const size_t result = flushing ? iconv(converter, nullptr, nullptr, &out, &outLeft)
                                       : iconv(converter, &in, &inLeft, &out, &outLeft);
        used = converted.size() - outLeft;
        if (result == size_t(-1)) {
            // Anything but a full output is invalid or cut-short input.
            if (errno != E2BIG)
                break;
            // iconv has advanced `in` and `inLeft`, so the next pass resumes where this one
            // stopped.
            converted.resize(converted.size() * 2);
        } else if (!flushing) {
            flushing = true;
        } else {
            convertedWhole = true;
            break;
        }
    }
    iconv_close(converter);
    if (!convertedWhole)
        return false;
    converted.resize(used);
    output.swap(converted);
    return true;
}

}  // namespace os
