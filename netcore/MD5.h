#pragma once

#include <string>

// MD5 digest (RFC 1321) as 32 lower-case hexadecimal digits.
class MD5 {
public:
    static std::string BuildMd5(const std::string& text);
};
