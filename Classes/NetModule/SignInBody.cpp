/*
 * Writes the sign-in bodies and masks them with an XOR key that travels along. A caller writes one
 * body, takes a seed from newSeed and gives both to scramble; unscramble reads the seed from the
 * reply itself, so none has to be remembered. The fields carry no names, so the order of the
 * writes is the format.
 */
#include "Classes/NetModule/SignInBody.h"

#include "netcore/MD5.h"
#include "netcore/MsgPacket.h"
#include "netcore/Scramble.h"

#include <ctime>
#include <random>

namespace {

// Serves both directions, since a second XOR with the same key restores the bytes. A negative seed
// keeps its minus sign in the key: -5 gives "-5".
void xorWithSeed(uint8_t* bytes, size_t count, int32_t seed)
{
    const std::string key = std::to_string(seed);
    xorBuffer(bytes, uint32_t(count), key);
}

}  // namespace

void SignInBody::writeLogin(MsgPacket& body, const std::string& account, const std::string& password,
                            const std::string& platform, const std::string& device, const std::string& version,
                            bool visitor)
{
    body.writeUInt8(0);
    body.writeString(account);
    body.writeString(MD5::BuildMd5(password));
    body.writeString(platform);
    body.writeString(device);
    body.writeString(version);
    body.writeUInt8(visitor ? 1 : 0);
    body.writeUInt8(1);
}

void SignInBody::writeFastRegister(MsgPacket& body, const std::string& platform, const std::string& device)
{
    body.writeUInt8(1);
    body.writeString(platform);
    body.writeString(device);
}

// The version comes before the device here, the other way round from writeLogin.
void SignInBody::writeScanCodeLogin(MsgPacket& body, const std::string& sid, const std::string& platform,
                                    const std::string& version, const std::string& device)
{
    body.writeString(sid);
    body.writeString(platform);
    body.writeString(version);
    body.writeString(device);
    body.writeUInt8(0);
}

void SignInBody::writeRegister(MsgPacket& body, const std::string& phone, const std::string& password,
                               const std::string& nickname, const std::string& code, const std::string& platform,
                               const std::string& device)
{
    body.writeUInt8(0);
    body.writeString(phone);
    body.writeString(MD5::BuildMd5(password));
    body.writeString(nickname);
    body.writeString(code);
    body.writeString(platform);
    body.writeString(device);
}

int32_t SignInBody::newSeed()
{
    // Seeded once and kept, so later calls continue the same sequence.
    static std::mt19937 random{std::random_device{}()};
    return int32_t(std::time(nullptr)) + int32_t(random() % 999999);
}

std::string SignInBody::scramble(const MsgPacket& body, int32_t seed)
{
    std::string bytes(reinterpret_cast<const char*>(body.data()), body.length());
    xorWithSeed(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), seed);
    // The seed is added after the XOR so that it stays readable: 0x01020304 ends the text as 04 03
    // 02 01.
    const uint32_t bits = uint32_t(seed);
    for (int i = 0; i < 4; ++i)
        bytes += char((bits >> (8 * i)) & 0xFF);
    return bytes;
}

void SignInBody::unscramble(std::string& reply)
{
    if (reply.size() <= 3)
        return;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(uint8_t(reply[reply.size() - 4 + i])) << (8 * i);
    // The seed is cut off before the XOR, which must cover only the body; a reply of exactly four
    // bytes becomes empty.
    reply.resize(reply.size() - 4);
    xorWithSeed(reinterpret_cast<uint8_t*>(reply.data()), reply.size(), int32_t(bits));
}
