#pragma once

#include <string>

namespace peers {

// The bodies of the bank's web side channels as the bank's service reads and
// writes them, written from the wire format on its own: JSON text padded to
// whole blocks (PKCS#7), under AES-128-ECB with the side-channel key,
// Base64-encoded.
namespace SideChannelBody {

// The local bank service's key: res/database/config.txt gives the program
// the same under "bankChannelKey".
constexpr const char* kKey = "k4t9q2vx7m1c8r5w";

// The plain text; "" when the body is no Base64, not whole blocks or its
// padding is wrong under the key.
std::string open(const std::string& body, const std::string& key = kKey);
std::string seal(const std::string& text, const std::string& key = kKey);

}  // namespace SideChannelBody

}  // namespace peers
