/*
 * Builds a short quote from two wire prices and derives the change between them.
 */
#include "Classes/DataBase/ShortQuote.h"

#include "Classes/DataBase/WirePrice.h"

#include <cmath>

ShortQuote ShortQuote::make(const std::string& code, uint32_t stamp, int64_t lastRaw, int64_t refRaw)
{
    ShortQuote quote;
    quote.code = code;
    quote.stamp = stamp;
    quote.lastRaw = lastRaw;
    quote.refRaw = refRaw;
    quote.last = wirePriceToFloat(lastRaw);
    quote.ref = wirePriceToFloat(refRaw);
    if (lastRaw != 0 && refRaw != 0) {
        quote.change = quote.last - quote.ref;
        // The absolute reference keeps the sign of the change: -8 against -10 gives +20 percent.
        quote.changePercent = float(double(quote.change) * 100.0 / std::fabs(double(quote.ref)));
    }
    return quote;
}
