/*
 * Loads a bitmap font description, in text or binary form, into a font size, padding, line height,
 * one image name, character definitions and kerning amounts. Loading by name goes through a
 * process-wide cache, while create parses anew each time. Initialisation picks the parser from the
 * first bytes, and both parsers store characters and the image name through the same helpers.
 * Damaged lines are skipped, whereas a damaged block structure ends the binary parse and keeps
 * what was read before it.
 */
#include "engine/scene/BMFontConfiguration.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

// Files parsed so far by name, each retained; made on first use.
std::unordered_map<std::string, BMFontConfiguration*>* s_configurations = nullptr;

// The longest line of the text form.
constexpr size_t kMaxLineLength = 511;
// Coordinates, sizes and line heights beyond this are damage.
constexpr long kMaxPixels = 65535;

// A text shorter than the prefix compares as different, so no length check is needed.
bool startsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// Reads the "key=value" fields of one line in order: each key is looked for
// as a word of its own after the previous one. The first missing key or
// unreadable value makes the reader fail, and it stays failed.
class LineFields {
public:
    // Only a reference is kept, so the line must outlive the reader.
    explicit LineFields(const std::string& line) : m_line(line) {}

    bool valid() const { return m_valid; }
    // The key at a word start from the current place on; leaves the place
    // after the '='.
    bool find(const char* key)
    {
        if (!m_valid)
            return false;
        const std::string pattern = std::string(key) + "=";
        for (size_t at = m_line.find(pattern, m_position); at != std::string::npos;
             at = m_line.find(pattern, at + 1)) {
            // Looking for "id" in "grid=4 id=7" passes over the match inside "grid" and stops at
            // the second one.
            if (at == 0 || m_line[at - 1] == ' ' || m_line[at - 1] == '\t') {
                m_position = at + pattern.size();
                return true;
            }
        }
        m_valid = false;
        return false;
    }
    // A decimal integer within [min, max] after the key.
    long integer(const char* key, long min, long max)
    {
        if (!find(key))
            return 0;
        return nextInteger(min, max);
    }
    // The integer that follows at the current place (after a comma, say).
    long nextInteger(long min, long max)
    {
        if (!m_valid)
            return 0;
        const char* start = m_line.c_str() + m_position;
        char* end = nullptr;
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
        // value.
        errno = 0;
        const long long value = std::strtoll(start, &end, 10);
        // No digits leave end at start. The range test comes before any narrowing by the caller.
        if (end == start || errno == ERANGE || value < min || value > max) {
            m_valid = false;
            return 0;
        }
        // Stops right after the digits: from "12,3" it reads 12 and leaves the place at the comma
        // for expect.
        m_position += size_t(end - start);
        return long(value);
    }
    // A decimal number within [0, max] after the key.
    float number(const char* key, double max)
    {
        if (!find(key))
            return 0;
        const char* start = m_line.c_str() + m_position;
        char* end = nullptr;
        const double value = std::strtod(start, &end);
        // The finiteness test is needed for NaN, which strtod accepts and which passes both
        // comparisons.
        if (end == start || !std::isfinite(value) || value < 0 || value > max) {
            m_valid = false;
            return 0;
        }
        m_position += size_t(end - start);
        return float(value);
    }
    // Skips one character when it is `c`; fails otherwise.
    void expect(char c)
    {
        if (m_valid && m_position < m_line.size() && m_line[m_position] == c)
            ++m_position;
        else
            m_valid = false;
    }

private:
    const std::string& m_line;
    size_t m_position = 0;
    bool m_valid = true;
};

// Low byte first: the bytes 0x34 0x12 give 0x1234.
uint16_t read16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
// Each byte is widened before its shift, since a high byte of 0x80 or more shifted by 24 would not
// fit a signed int.
uint32_t read32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

BMFontConfiguration* BMFontConfiguration::loadFile(const std::string& fntFile)
{
    if (!s_configurations)
        s_configurations = new std::unordered_map<std::string, BMFontConfiguration*>();
    auto it = s_configurations->find(fntFile);
    if (it != s_configurations->end())
        return it->second;
    BMFontConfiguration* configuration = create(fntFile);
    if (configuration) {
        // The cache needs its own reference, as create returns an autoreleased object. A failed
        // load is not stored, so the next call tries the file again.
        configuration->retain();
        (*s_configurations)[fntFile] = configuration;
    }
    return configuration;
}

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile)
{
    auto* configuration = new BMFontConfiguration();
    return autoreleasedIf(configuration, configuration->initWithFNTfile(fntFile));
}

void BMFontConfiguration::removeCache()
{
    if (!s_configurations)
        return;
    // Gives back only the cache's references: a configuration retained elsewhere lives on, and the
    // next loadFile parses the file again.
    for (auto& entry : *s_configurations)
        entry.second->release();
    delete s_configurations;
    s_configurations = nullptr;
}

bool BMFontConfiguration::initWithFNTfile(const std::string& fntFile)
{
    const std::string data = FileUtils::getInstance()->getStringFromFile(fntFile);
    if (data.empty()) {
        log("bitmap font \"%s\": missing or empty", fntFile.c_str());
        return false;
    }
    // Tested before the text form. The result is true even if the binary parse stops early, so a
    // font may be loaded in part.
    if (data.size() > 2 && data.compare(0, 3, "BMF") == 0) {
        parseBinaryFile(data, fntFile);
        return true;
    }
    if (data[0] == '\0') {
        log("bitmap font \"%s\": neither text nor the binary form", fntFile.c_str());
        return false;
    }
    parseTextFile(data, fntFile);
    return true;
}

void BMFontConfiguration::parseTextFile(const std::string& data, const std::string& fntFile)
{
    // A last line without its newline is not read.
    size_t start = 0;
    for (size_t end = data.find('\n'); end != std::string::npos; start = end + 1, end = data.find('\n', start)) {
        const std::string line = data.substr(start, end - start);
        if (line.size() > kMaxLineLength) {
            log("bitmap font \"%s\": a line of %zu bytes is skipped", fntFile.c_str(), line.size());
            continue;
        }
        // The order matters: "chars c" must be tested before "char", or the line with the count
        // would be parsed as a character.
        if (startsWith(line, "info face"))
            parseInfoLine(line);
        else if (startsWith(line, "common lineHeight"))
            parseCommonLine(line);
        else if (startsWith(line, "page id"))
            parseImageFileName(line, fntFile);
        else if (startsWith(line, "chars c"))
            continue;
        else if (startsWith(line, "char"))
            parseCharacterLine(line, fntFile);
        else if (startsWith(line, "kerning first"))
            parseKerningLine(line, fntFile);
    }
}

void BMFontConfiguration::parseInfoLine(const std::string& line)
{
    // Size and padding each get their own reader, because a reader stays failed: a bad size must
    // not lose the padding, nor depend on their order in the line.
    LineFields size(line);
    const long fontSize = size.integer("size", -kMaxPixels, kMaxPixels);
    if (size.valid())
        m_fontSize = int(fontSize);

    LineFields padding(line);
    // Filled apart from m_padding, so that a list broken off halfway changes nothing.
    // "padding=1,2,3,4" gives top 1, right 2, bottom 3, left 4.
    BMFontPadding read;
    read.top = int(padding.integer("padding", -kMaxPixels, kMaxPixels));
    padding.expect(',');
    read.right = int(padding.nextInteger(-kMaxPixels, kMaxPixels));
    padding.expect(',');
    read.bottom = int(padding.nextInteger(-kMaxPixels, kMaxPixels));
    padding.expect(',');
    read.left = int(padding.nextInteger(-kMaxPixels, kMaxPixels));
    if (padding.valid())
        m_padding = read;
}

void BMFontConfiguration::parseCommonLine(const std::string& line)
{
    LineFields fields(line);
    const long height = fields.integer("lineHeight", -kMaxPixels, kMaxPixels);
    if (fields.valid())
        m_commonHeight = int(height);
}

void BMFontConfiguration::parseImageFileName(const std::string& line, const std::string& fntFile)
{
    const size_t open = line.find('"');
    // Without an opening quote this is npos too, so the single test below covers both quotes.
    const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) {
        log("bitmap font \"%s\": a page line without a quoted file name is skipped", fntFile.c_str());
        return;
    }
    // The text between the quotes: file="a.png" gives a.png.
    setImageFileName(line.substr(open + 1, close - open - 1), fntFile);
}

void BMFontConfiguration::setImageFileName(const std::string& name, const std::string& fntFile)
{
    // Only the first page is drawn.
    if (!m_atlasName.empty())
        return;
    // An empty name does not take the place of the first page, so a later page can still supply
    // the image.
    if (name.empty()) {
        log("bitmap font \"%s\": a page without a file name is skipped", fntFile.c_str());
        return;
    }
    // The name is resolved against the font file's own path.
    m_atlasName = FileUtils::getInstance()->fullPathFromRelativeFile(name, fntFile);
}

void BMFontConfiguration::parseCharacterLine(const std::string& line, const std::string& fntFile)
{
    // The keys must appear in the order read here, since each search starts after the previous
    // value. Other keys in between are passed over.
    LineFields fields(line);
    BMFontDef definition;
    definition.charID = unsigned(fields.integer("id", 0, 0xFFFFFFFFL));
    const float x = fields.number("x", kMaxPixels);
    const float y = fields.number("y", kMaxPixels);
    const float width = fields.number("width", kMaxPixels);
    const float height = fields.number("height", kMaxPixels);
    definition.rect.setRect(x, y, width, height);
    // The limits are those of a 16-bit integer, so the cast to short keeps the value.
    definition.xOffset = short(fields.integer("xoffset", INT16_MIN, INT16_MAX));
    definition.yOffset = short(fields.integer("yoffset", INT16_MIN, INT16_MAX));
    definition.xAdvance = short(fields.integer("xadvance", INT16_MIN, INT16_MAX));
    // One test at the end is enough: after the first failure every further read returns 0 and the
    // reader stays invalid.
    if (!fields.valid()) {
        log("bitmap font \"%s\": a character line with missing or impossible values is skipped: %s",
            fntFile.c_str(), line.c_str());
        return;
    }
    addCharacter(definition);
}

void BMFontConfiguration::parseKerningLine(const std::string& line, const std::string& fntFile)
{
    LineFields fields(line);
    const long first = fields.integer("first", 0, 0xFFFFFFFFL);
    const long second = fields.integer("second", 0, 0xFFFFFFFFL);
    const long amount = fields.integer("amount", -kMaxPixels, kMaxPixels);
    if (!fields.valid()) {
        log("bitmap font \"%s\": a kerning line with missing or impossible values is skipped: %s", fntFile.c_str(),
            line.c_str());
        return;
    }
    // A later line for the same pair replaces the earlier amount.
    m_kerningDictionary[kerningKey(unsigned(first), unsigned(second))] = int(amount);
}

void BMFontConfiguration::addCharacter(const BMFontDef& definition)
{
    // The dictionary and the set are filled together so that they hold the same characters. A
    // repeated id overwrites the definition.
    m_fontDefDictionary[definition.charID] = definition;
    m_characterSet.insert(definition.charID);
}

void BMFontConfiguration::parseBinaryFile(const std::string& data, const std::string& fntFile)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const size_t size = data.size();
    // Blocks start after the first four bytes. A file of just the three letters never enters the
    // loop.
    size_t position = 4;
    while (position < size) {
        // A block header is one byte of type and four of size, all of which must be there before
        // they are read.
        if (size - position < 5) {
            log("bitmap font \"%s\": a block header is cut short", fntFile.c_str());
            return;
        }
        const unsigned char type = bytes[position];
        const uint32_t blockSize = read32(bytes + position + 1);
        position += 5;
        // Compared with the bytes left, which cannot wrap below zero after the check above; adding
        // a huge block size to the position could overflow where size_t has 32 bits.
        if (blockSize > size - position) {
            log("bitmap font \"%s\": block %u runs past the end of the file", fntFile.c_str(), unsigned(type));
            return;
        }
        const unsigned char* block = bytes + position;
        switch (type) {
        case 1:
            // Byte 10 is the last one read, hence the minimum of 11. A longer block is accepted
            // and its remaining bytes are ignored.
            if (blockSize >= 11) {
                m_fontSize = read16(block);
                m_padding.top = block[7];
                m_padding.right = block[8];
                m_padding.bottom = block[9];
                m_padding.left = block[10];
            }
            break;
        case 2:
            if (blockSize >= 2)
                m_commonHeight = read16(block);
            break;
        case 3: {
            // The string below is built up to the first zero byte, so one must lie inside the
            // block or the read would run on past it. Of several names only the first is taken.
            const void* terminator = std::memchr(block, 0, blockSize);
            if (!terminator) {
                log("bitmap font \"%s\": a page name without its end is skipped", fntFile.c_str());
                break;
            }
            setImageFileName(std::string(reinterpret_cast<const char*>(block)), fntFile);
            break;
        }
        case 4:
            // The division drops an incomplete record: a block of 45 bytes yields two characters,
            // and its last five bytes are ignored.
            for (uint32_t i = 0; i < blockSize / 20; ++i) {
                const unsigned char* record = block + i * 20;
                BMFontDef definition;
                definition.charID = read32(record);
                definition.rect.setRect(read16(record + 4), read16(record + 6), read16(record + 8),
                                        read16(record + 10));
                // The cast brings back the sign: 0xFFFE read as 65534 becomes -2.
                definition.xOffset = short(read16(record + 12));
                definition.yOffset = short(read16(record + 14));
                definition.xAdvance = short(read16(record + 16));
                addCharacter(definition);
            }
            break;
        case 5:
            for (uint32_t i = 0; i < blockSize / 10; ++i) {
                const unsigned char* record = block + i * 10;
                // The two characters take four bytes each, followed by the signed amount in two.
                m_kerningDictionary[kerningKey(read32(record), read32(record + 4))] = short(read16(record + 8));
            }
            break;
        default:
            break;
        }
        // Moves on by the declared size whatever the case has read, so unknown types and blocks
        // that are too short are stepped over and the next header is found.
        position += blockSize;
    }
}

}  // namespace engine
