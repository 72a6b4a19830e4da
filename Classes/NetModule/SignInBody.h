#pragma once

#include <cstdint>
#include <string>

class MsgPacket;

// The bodies of the four sign-in requests and the scrambling that they and
// their replies travel in. A body is written like a gateway message without
// opcode (little-endian integers, texts as a 16-bit length and the bytes);
// it is XORed with the decimal text of a 32-bit seed, which follows it as
// four little-endian bytes.
class SignInBody {
public:
    // "login": uint8 0; account; MD5 of the password; platform; device name;
    // version text; uint8 1 for a visitor, else 0; uint8 1.
    static void writeLogin(MsgPacket& body, const std::string& account, const std::string& password,
                           const std::string& platform, const std::string& device, const std::string& version,
                           bool visitor);
    // "fast-register": uint8 1; platform; device name.
    static void writeFastRegister(MsgPacket& body, const std::string& platform, const std::string& device);
    // "scan-code-login": QR session id; platform; version text; device name;
    // uint8 0.
    static void writeScanCodeLogin(MsgPacket& body, const std::string& sid, const std::string& platform,
                                   const std::string& version, const std::string& device);
    // "register": uint8 0; phone; MD5 of the password; nickname;
    // verification code; platform; device name.
    static void writeRegister(MsgPacket& body, const std::string& phone, const std::string& password,
                              const std::string& nickname, const std::string& code, const std::string& platform,
                              const std::string& device);

    // A seed for one request: the time in seconds plus a random number below
    // 999999.
    static int32_t newSeed();
    // The body's bytes scrambled with the seed, followed by the seed.
    static std::string scramble(const MsgPacket& body, int32_t seed);
    // A reply unscrambled in place: when it is longer than 3 bytes its last
    // four are the seed, removed here; a shorter one is left as it is.
    static void unscramble(std::string& reply);
};
