/*
 * Checks the headers of an Ogg Vorbis file field by field and answers with an empty string or the
 * first thing found wrong. checkFile gathers three packets from the pages and hands the first and
 * third to checkHeaders, which checks the identification fields and passes the channel count to
 * checkSetup. That walks the set-up packet with one shared BitReader through codebooks, floors,
 * residues, mappings and modes. Nothing in the packet marks where a field starts, so each reader
 * must take exactly its own bits, even of values it does not check, or all that follows is
 * misread. Later parts are held to the counts read earlier.
 */
#include "engine/audio/VorbisHeaderCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <vector>

namespace engine {
namespace experimental {

namespace {

// The bits of a packet, least significant bit of each byte first. Reading
// past the end gives zeros and marks the reader short.
class BitReader {
public:
    explicit BitReader(const std::string& bytes) : m_bytes(bytes) {}

    // `count` may be 0 to 32; 0 takes no bits and gives 0. From a first byte of 5, read(3) gives 1
    // + 0 + 4 = 5.
    uint32_t read(int count)
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            // The whole value becomes 0, not just the missing bits. The mark is never taken back,
            // so a caller can read several fields and ask isShort once.
            if (m_at >= bitCount()) {
                m_short = true;
                return 0;
            }
            const uint32_t bit = (static_cast<uint8_t>(m_bytes[m_at / 8]) >> (m_at % 8)) & 1u;
            value |= bit << i;
            ++m_at;
        }
        return value;
    }

    bool skip(uint64_t bits)
    {
        // Compared with what is left, because m_at + bits could overflow; m_at never passes the
        // end, so the subtraction cannot wrap. A refused skip leaves the position where it was.
        if (bits > bitCount() - m_at) {
            m_short = true;
            return false;
        }
        m_at += bits;
        return true;
    }

    bool isShort() const { return m_short; }

private:
    uint64_t bitCount() const { return uint64_t(m_bytes.size()) * 8; }

    // A reference, not a copy: the packet must outlive the reader.
    const std::string& m_bytes;
    uint64_t m_at = 0;
    bool m_short = false;
};

// The number of bits needed to write `value`: 0 for 0.
int bitLength(uint32_t value)
{
    // 7 gives 3 and 8 gives 4.
    int bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// The largest r with r to the power `dimensions` not above `entries`.
uint64_t lookupValuesPerDimension(uint32_t entries, uint32_t dimensions)
{
    // Stops as soon as the power passes `entries`, which keeps the product far below 64 bits for
    // the 24-bit counts read here.
    auto fits = [&](uint64_t r) {
        uint64_t power = 1;
        for (uint32_t i = 0; i < dimensions; ++i) {
            power *= r;
            if (power > entries)
                return false;
        }
        return true;
    };
    // The floating-point root can land just beside a whole number, so it is only a first guess.
    // For 125 entries and 3 dimensions a root of 4.99 would give 4; the first loop lifts it to 5,
    // since 5 * 5 * 5 still fits and 6 * 6 * 6 does not.
    uint64_t r = static_cast<uint64_t>(std::floor(std::pow(double(entries), 1.0 / double(dimensions))));
    while (fits(r + 1))
        ++r;
    while (r > 0 && !fits(r))
        --r;
    return r;
}

bool startsWithHeader(const std::string& packet, uint8_t type)
{
    return packet.size() >= 7 && static_cast<uint8_t>(packet[0]) == type && packet.compare(1, 6, "vorbis") == 0;
}

// What is kept of a codebook once it is read: residues ask for hasValues, while floors only need
// to know how many books there are.
struct Codebook {
    uint32_t dimensions = 0;
    bool hasValues = false;
};

// Reads one codebook; empty when sound.
std::string readCodebook(BitReader& bits, Codebook& book)
{
    if (bits.read(24) != 0x564342)
        return "a codebook lacks its sync pattern";
    book.dimensions = bits.read(16);
    const uint32_t entries = bits.read(24);
    if (book.dimensions == 0 || entries == 0)
        return "a codebook has no dimensions or no entries";
    // The code lengths must make a whole code tree: the sum of 2^-length over
    // the used entries is exactly 1, or one entry alone is used. The system's
    // decoder divides by zero on a tree with a gap or with too many codes.
    constexpr uint64_t kWholeTree = uint64_t(1) << 32;
    // Counted in units of 2^-32, so the sum stays exact: length 1 adds 2^31 and length 32 adds 1.
    // Lengths 1, 2 and 2 add 2^31 + 2^30 + 2^30 = 2^32, a whole tree.
    uint64_t used = 0;
    uint32_t usedEntries = 0;
    auto addLength = [&](uint32_t length) {
        used += uint64_t(1) << (32 - length);
        ++usedEntries;
        return used <= kWholeTree;
    };
    if (bits.read(1) == 0) {
        const bool sparse = bits.read(1) != 0;
        for (uint32_t i = 0; i < entries && !bits.isShort(); ++i) {
            // In a sparse book a 0 bit marks an unused entry, which has no length after it.
            if (sparse && bits.read(1) == 0)
                continue;
            if (!addLength(bits.read(5) + 1))
                return "a codebook has more codes than its lengths allow";
        }
    } else {
        // Lengths in rising order are stored as runs: how many entries have this length, then how
        // many have the next. A count of 0 skips a length.
        uint32_t entry = 0;
        uint32_t length = bits.read(5) + 1;
        while (entry < entries && !bits.isShort()) {
            if (length > 32)
                return "a codebook's code length is over 32";
            // The count is as wide as the number of entries left needs. With 10 left it takes 4
            // bits, which can say up to 15, hence the check below.
            const uint32_t count = bits.read(bitLength(entries - entry));
            if (count > entries - entry)
                return "a codebook's lengths run past its entries";
            for (uint32_t i = 0; i < count; ++i) {
                if (!addLength(length))
                    return "a codebook has more codes than its lengths allow";
            }
            entry += count;
            ++length;
        }
    }
    // A book with no used entry is refused here too, as its sum is 0. When the bits ran out the
    // sum means nothing, and checkSetup reports the short header.
    if (!bits.isShort() && used != kWholeTree && usedEntries != 1)
        return "a codebook's code lengths leave a gap in its code tree";
    const uint32_t lookup = bits.read(4);
    if (lookup > 2)
        return "a codebook has an unknown lookup type";
    book.hasValues = lookup != 0;
    if (lookup != 0) {
        bits.skip(64);  // the minimum and delta values
        const uint32_t valueBits = bits.read(4) + 1;
        bits.read(1);
        // Type 1 stores one short list shared by all dimensions, type 2 a value for each dimension
        // of each entry. With 81 entries and 4 dimensions that is 3 values (3^4 = 81) against 324.
        const uint64_t values = lookup == 1 ? lookupValuesPerDimension(entries, book.dimensions)
                                            : uint64_t(entries) * book.dimensions;
        bits.skip(values * valueBits);
    }
    return {};
}

std::string readFloor(BitReader& bits, const std::vector<Codebook>& books)
{
    const uint32_t type = bits.read(16);
    if (type == 0) {
        const uint32_t order = bits.read(8);
        const uint32_t rate = bits.read(16);
        const uint32_t barkMapSize = bits.read(16);
        const uint32_t amplitudeBits = bits.read(6);
        bits.read(8);
        if (order == 0 || rate == 0 || barkMapSize == 0 || amplitudeBits == 0)
            return "a floor of type 0 has a zero order, rate, bark map size or amplitude width";
        const uint32_t bookCount = bits.read(4) + 1;
        for (uint32_t i = 0; i < bookCount; ++i) {
            if (bits.read(8) >= books.size())
                return "a floor names a codebook that does not exist";
        }
        return {};
    }
    if (type != 1)
        return "a floor has an unknown type";
    const uint32_t partitions = bits.read(5);
    std::vector<uint32_t> partitionClasses(partitions);
    uint32_t classCount = 0;
    for (uint32_t& partitionClass : partitionClasses) {
        partitionClass = bits.read(4);
        // Classes are numbered from 0, and all up to the highest one named are stored, even those
        // no partition uses.
        classCount = std::max(classCount, partitionClass + 1);
    }
    std::vector<uint32_t> classDimensions(classCount);
    for (uint32_t i = 0; i < classCount; ++i) {
        classDimensions[i] = bits.read(3) + 1;
        const uint32_t subclasses = bits.read(2);
        // The order of the condition matters: the 8 bits are there only when the class has
        // subclasses.
        if (subclasses != 0 && bits.read(8) >= books.size())
            return "a floor names a codebook that does not exist";
        // The field is a power of two: 2 means 4 book numbers. They are stored one higher, with 0
        // for no book, so with 5 books 5 is accepted and 6 refused.
        for (uint32_t j = 0; j < (1u << subclasses); ++j) {
            const uint32_t book = bits.read(8);
            if (book != 0 && book - 1 >= books.size())
                return "a floor names a codebook that does not exist";
        }
    }
    bits.read(2);
    const uint32_t rangeBits = bits.read(4);
    // The points' x positions: two fixed ends and the partitions' own. The
    // curve between neighbours divides by their distance, so no two may meet.
    std::set<uint32_t> xs{0, 1u << rangeBits};
    // Counts the points while the set drops repeats. With 7 range bits and positions 20, 50 and 20
    // the count is 5, but the set holds only 0, 20, 50 and 128, so the floor is refused.
    size_t pointCount = 2;
    for (uint32_t partitionClass : partitionClasses) {
        for (uint32_t j = 0; j < classDimensions[partitionClass]; ++j) {
            xs.insert(bits.read(int(rangeBits)));
            ++pointCount;
        }
    }
    if (pointCount > 65)
        return "a floor has more than 65 points";
    if (xs.size() != pointCount)
        return "a floor has two points at the same position";
    return {};
}

std::string readResidue(BitReader& bits, const std::vector<Codebook>& books)
{
    if (bits.read(16) > 2)
        return "a residue has an unknown type";
    bits.skip(3 * 24);  // where the residue begins and ends, its partition size
    const uint32_t classifications = bits.read(6) + 1;
    if (bits.read(8) >= books.size())
        return "a residue names a codebook that does not exist";
    // All the cascades are stored ahead of the book numbers, so they must be read in full first.
    std::vector<uint32_t> cascades(classifications);
    for (uint32_t& cascade : cascades) {
        // Three low bits, then a flag and perhaps five high bits. Low bits 5 and high bits 2 give
        // 5 + 16 = 21, which sets bits 0, 2 and 4: three book numbers follow for this
        // classification.
        cascade = bits.read(3);
        if (bits.read(1) != 0)
            cascade |= bits.read(5) << 3;
    }
    for (uint32_t cascade : cascades) {
        for (int j = 0; j < 8; ++j) {
            if ((cascade & (1u << j)) == 0)
                continue;
            const uint32_t book = bits.read(8);
            if (book >= books.size())
                return "a residue names a codebook that does not exist";
            // These books supply the residue's values, so one that holds only codes will not do.
            // The book named before the cascades needs no values.
            if (!books[book].hasValues)
                return "a residue names a codebook without values";
        }
    }
    return {};
}

std::string readMapping(BitReader& bits, uint32_t channels, uint32_t floorCount, uint32_t residueCount)
{
    if (bits.read(16) != 0)
        return "a mapping has an unknown type";
    const uint32_t submaps = bits.read(1) != 0 ? bits.read(4) + 1 : 1;
    if (bits.read(1) != 0) {
        const uint32_t steps = bits.read(8) + 1;
        // 6 channels need 3 bits, which can also say 6 or 7, hence the range check. With 1 channel
        // the width is 0 and both numbers read as 0, so any coupling is refused.
        const int channelBits = bitLength(channels - 1);
        for (uint32_t i = 0; i < steps; ++i) {
            const uint32_t magnitude = bits.read(channelBits);
            const uint32_t angle = bits.read(channelBits);
            if (magnitude == angle || magnitude >= channels || angle >= channels)
                return "a mapping couples channels that do not exist";
        }
    }
    if (bits.read(2) != 0)
        return "a mapping's reserved bits are set";
    // With a single submap no channel numbers are stored.
    if (submaps > 1) {
        for (uint32_t i = 0; i < channels; ++i) {
            if (bits.read(4) >= submaps)
                return "a mapping sends a channel to a submap that does not exist";
        }
    }
    for (uint32_t i = 0; i < submaps; ++i) {
        bits.read(8);
        if (bits.read(8) >= floorCount)
            return "a mapping names a floor that does not exist";
        if (bits.read(8) >= residueCount)
            return "a mapping names a residue that does not exist";
    }
    return {};
}

std::string checkSetup(const std::string& setup, uint32_t channels)
{
    if (!startsWithHeader(setup, 5))
        return "the third packet is not a set-up header";
    BitReader bits(setup);
    bits.skip(7 * 8);
    // Zeros read past the end can set off any of the messages, such as two floor points both at 0,
    // so running out of bits outranks the error found.
    auto shortOr = [&](std::string error) {
        return bits.isShort() ? std::string("the set-up header ends early") : error;
    };

    std::vector<Codebook> books(bits.read(8) + 1);
    for (Codebook& book : books) {
        std::string error = readCodebook(bits, book);
        if (!error.empty() || bits.isShort())
            return shortOr(error);
    }
    const uint32_t transforms = bits.read(6) + 1;
    for (uint32_t i = 0; i < transforms; ++i) {
        if (bits.read(16) != 0)
            return shortOr("a time transform is not zero");
    }
    const uint32_t floorCount = bits.read(6) + 1;
    for (uint32_t i = 0; i < floorCount; ++i) {
        std::string error = readFloor(bits, books);
        if (!error.empty() || bits.isShort())
            return shortOr(error);
    }
    const uint32_t residueCount = bits.read(6) + 1;
    for (uint32_t i = 0; i < residueCount; ++i) {
        std::string error = readResidue(bits, books);
        if (!error.empty() || bits.isShort())
            return shortOr(error);
    }
    // Counted before the modes, which may name only these mappings.
    const uint32_t mappingCount = bits.read(6) + 1;
    for (uint32_t i = 0; i < mappingCount; ++i) {
        std::string error = readMapping(bits, channels, floorCount, residueCount);
        if (!error.empty() || bits.isShort())
            return shortOr(error);
    }
    const uint32_t modeCount = bits.read(6) + 1;
    for (uint32_t i = 0; i < modeCount; ++i) {
        bits.read(1);
        if (bits.read(16) != 0 || bits.read(16) != 0)
            return shortOr("a mode has an unknown window or transform");
        if (bits.read(8) >= mappingCount)
            return shortOr("a mode names a mapping that does not exist");
    }
    // A missing bit reads as 0 and lands here too, where shortOr tells the two cases apart.
    // Anything after this bit is not looked at.
    if (bits.read(1) != 1)
        return shortOr("the set-up header's framing bit is not set");
    return {};
}

// The first three packets of the file's first logical stream, put together
// from its pages; fewer when the file ends or is no Ogg stream.
std::vector<std::string> readHeaderPackets(std::istream& in)
{
    constexpr size_t kLongestPacket = 1u << 24;
    std::vector<std::string> packets;
    std::string packet;
    bool first = true;
    uint32_t serial = 0;
    unsigned char header[27];
    while (packets.size() < 3 && in.read(reinterpret_cast<char*>(header), sizeof header)) {
        if (std::memcmp(header, "OggS", 4) != 0)
            break;
        // The stream's serial number, lowest byte first.
        const uint32_t pageSerial = uint32_t(header[14]) | uint32_t(header[15]) << 8 | uint32_t(header[16]) << 16 |
                                    uint32_t(header[17]) << 24;
        unsigned char lacing[255];
        const size_t segments = header[26];
        if (!in.read(reinterpret_cast<char*>(lacing), std::streamsize(segments)))
            break;
        size_t bodySize = 0;
        for (size_t i = 0; i < segments; ++i)
            bodySize += lacing[i];
        std::string body(bodySize, '\0');
        if (!in.read(&body[0], std::streamsize(bodySize)))
            break;
        // The first page settles which stream is followed. Pages of other streams are read whole
        // before they are passed over, so that the next read starts at a page header.
        if (first) {
            serial = pageSerial;
            first = false;
        } else if (pageSerial != serial) {
            continue;
        }
        size_t at = 0;
        for (size_t i = 0; i < segments && packets.size() < 3; ++i) {
            packet.append(body, at, lacing[i]);
            at += lacing[i];
            // A length below 255 ends a packet: 600 bytes are stored as 255, 255, 90 and 510 bytes
            // as 255, 255, 0. After a final 255 the packet goes on in the stream's next page.
            if (lacing[i] < 255) {
                packets.push_back(std::move(packet));
                packet.clear();
            }
        }
        // Bounds the memory used for a packet that never ends; what was gathered of it is dropped.
        if (packet.size() > kLongestPacket)
            break;
    }
    return packets;
}

}  // namespace

std::string VorbisHeaderCheck::checkFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "the file cannot be read";
    const std::vector<std::string> packets = readHeaderPackets(in);
    if (packets.size() < 3)
        return "the file does not hold the three Vorbis headers";
    // The second packet only has to be there; its content is not checked.
    return checkHeaders(packets[0], packets[2]);
}

std::string VorbisHeaderCheck::checkHeaders(const std::string& identification, const std::string& setup)
{
    // The fields read below fill exactly 30 bytes (7 + 4 + 1 + 4 + 12 + 1 + 1), so this reader
    // cannot run short and isShort is not asked.
    if (!startsWithHeader(identification, 1) || identification.size() < 30)
        return "the first packet is not an identification header";
    BitReader bits(identification);
    bits.skip(7 * 8);
    const uint32_t version = bits.read(32);
    const uint32_t channels = bits.read(8);
    const uint32_t rate = bits.read(32);
    bits.skip(3 * 32);
    const uint32_t shortBlock = bits.read(4);
    const uint32_t longBlock = bits.read(4);
    if (version != 0)
        return "the stream's version is not 0";
    // readMapping relies on this: it takes the width of channels - 1, which would wrap for 0.
    if (channels == 0 || rate == 0)
        return "the stream has no channels or no sample rate";
    // Block sizes are stored as powers of two: 6 stands for 64 samples and 13 for 8192. The short
    // one is in the low half of the byte, so 0xB8 gives 8 and 11, or 256 and 2048.
    if (shortBlock < 6 || longBlock > 13 || shortBlock > longBlock)
        return "the stream's block sizes are out of range";
    if (bits.read(1) != 1)
        return "the identification header's framing bit is not set";
    return checkSetup(setup, channels);
}

}  // namespace experimental
}  // namespace engine
