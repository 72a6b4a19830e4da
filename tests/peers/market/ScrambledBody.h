#pragma once

#include <cstdint>
#include <string>

namespace peers {

// The sign-in service's scrambling, written from the wire format on its own
// (the peer shares no code with the client it tests): the body is XORed with
// the decimal text of a 32-bit seed, which follows it in four little-endian
// bytes.

// Scrambles the body and appends the seed.
std::string scrambleBody(const std::string& body, int32_t seed);
// Undoes scrambleBody; a body of three bytes or less is returned unchanged.
std::string unscrambleBody(const std::string& body);

}  // namespace peers
