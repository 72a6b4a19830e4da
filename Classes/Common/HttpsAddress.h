#pragma once

#include <string>

// Whether the address is an HTTPS one ("https://" in any case, followed by
// something): what the program accepts for addresses that outside files
// hand it and for requests that carry credentials.
bool isHttpsAddress(const std::string& address);
