#pragma once

#include "Classes/CaptureRecord.h"

#include <string>
#include <vector>

// The release history of an indicator from the calendar's open-data
// service, and the verdicts that the capture tool prints and posts.
namespace CaptureReleases {

// The most releases one reply gives the tool.
constexpr size_t kMaxReleases = 1000;

// Whether releases of the indicator move the symbol the other way ("DXY",
// "USDJPY", "USDCHF" in its code).
bool isReversed(const std::string& code);

// The direction of a release from its texts: 0 without an actual value,
// else 2 when the actual is above the expected value (the consensus, else
// the previous value, else the actual), 1 below, 3 equal, each rounded to 4
// decimals; 2 and 1 swapped for a reversed symbol.
int releaseState(const std::string& actual, const std::string& consensus, const std::string& previous,
                 bool reversed);

// The verdict of a captured bar: with the close above the open the state
// when it is 1 or 2, with the close below the other of the two, else 0.
int verdictValue(double open, double close, int state);

// Reads the service's reply into releases (emptied first); false with the
// toast text in `error` when the body is no JSON, or its "status" is not 200
// or its "message" not "OK".
bool parse(const std::string& body, const std::string& code, std::vector<CaptureRecord>& releases,
           std::string& error);

}  // namespace CaptureReleases
