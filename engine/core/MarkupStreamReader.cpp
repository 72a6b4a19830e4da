/*
 * Walks the markup by recursive descent with one cursor, m_position, that moves forward towards
 * m_end. read() takes the top-level elements in turn; element() reads a tag with its attributes,
 * reports the start and calls contents(), which loops over texts, CDATA and children and calls
 * element() again for each child. A false from a deeper call is passed straight up, so reading
 * stops there. Texts and attribute values pass through decode() into buffers that are reused, so
 * what the delegator is handed holds for the length of the call.
 */
#include "engine/core/MarkupStreamReader.h"

#include "engine/core/SAXDelegator.h"
#include "engine/core/StringUtils.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Deeper nesting than any markup the program makes is refused rather than
// followed down the stack.
constexpr int kMaxDepth = 256;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// Besides white space these are the characters that begin the next piece of a tag; NUL is among
// them so that a name cannot run past an early end of the text.
bool endsName(char c)
{
    return isSpace(c) || c == '/' || c == '>' || c == '?' || c == '<' || c == '=' || c == '!' || c == '\0';
}

}  // namespace

// Several top-level elements in a row are accepted, and so is empty text; a NUL before the given
// length ends the input. Characters outside an element, other than white space, are a fault.
bool MarkupStreamReader::read(const char* text, size_t length)
{
    m_position = text;
    m_end = text + length;
    for (;;) {
        skipSpace();
        if (m_position == m_end || *m_position == '\0')
            return true;
        if (*m_position != '<')
            return false;
        if (!element())
            return false;
    }
}

void MarkupStreamReader::skipSpace()
{
    while (m_position < m_end && isSpace(*m_position))
        ++m_position;
}

bool MarkupStreamReader::at(const char* literal) const
{
    const size_t length = strlen(literal);
    return size_t(m_end - m_position) >= length && memcmp(m_position, literal, length) == 0;
}

// Searches from the cursor and leaves it just behind the literal. When the literal is not found
// the cursor stays where it was.
bool MarkupStreamReader::skipPast(const char* literal)
{
    const size_t length = strlen(literal);
    for (const char* p = m_position; size_t(m_end - p) >= length; ++p) {
        if (memcmp(p, literal, length) == 0) {
            m_position = p + length;
            return true;
        }
    }
    return false;
}

// At "<": a special node, or an element with its contents.
bool MarkupStreamReader::element()
{
    if (at("<?") || at("<!"))
        return skipSpecial();
    ++m_position;
    const char* nameStart = m_position;
    while (m_position < m_end && !endsName(*m_position))
        ++m_position;
    if (m_position == nameStart)
        return false;
    // A local copy, because the nested calls made by contents() refill the shared buffers and the
    // name is still needed for the end event.
    const std::string name(nameStart, m_position);

    m_attributeTexts.clear();
    for (;;) {
        skipSpace();
        if (m_position == m_end)
            return false;
        // A lone '/' does not leave the loop: it also ends a name, so the attribute name below
        // comes out empty and the tag is refused.
        if (*m_position == '>' || at("/>"))
            break;
        const char* attributeStart = m_position;
        while (m_position < m_end && !endsName(*m_position))
            ++m_position;
        if (m_position == attributeStart)
            return false;
        // Names and values alternate in this list: a="1" b="2" is stored as a, 1, b, 2.
        m_attributeTexts.emplace_back(attributeStart, m_position);
        skipSpace();
        if (m_position == m_end || *m_position != '=')
            return false;
        ++m_position;
        skipSpace();
        std::string value;
        if (!attributeValue(&value))
            return false;
        m_attributeTexts.push_back(std::move(value));
    }
    // The pointers are taken once the list is complete, since a growing vector moves its strings
    // and would leave earlier pointers dangling. The null added at the end marks where the pairs
    // stop.
    m_attributes.clear();
    for (const std::string& attribute : m_attributeTexts)
        m_attributes.push_back(attribute.c_str());
    m_attributes.push_back(nullptr);

    // The loop above ended at ">" or at "/>", so a slash here means two characters to step over.
    const bool empty = *m_position == '/';
    m_position += empty ? 2 : 1;
    m_delegator->startElement(m_context, name.c_str(), m_attributes.data());
    if (empty) {
        m_delegator->endElement(m_context, name.c_str());
        return true;
    }
    if (++m_depth > kMaxDepth)
        return false;
    const bool closed = contents(name);
    --m_depth;
    return closed;
}

// Either quote character may open the value, and the same one must close it. The closing quote is
// looked for before decoding, so &quot; inside a value does not end it.
bool MarkupStreamReader::attributeValue(std::string* value)
{
    if (m_position == m_end || (*m_position != '"' && *m_position != '\''))
        return false;
    const char quote = *m_position++;
    const char* start = m_position;
    while (m_position < m_end && *m_position != quote && *m_position != '\0')
        ++m_position;
    if (m_position == m_end || *m_position != quote)
        return false;
    decode(start, m_position, value);
    ++m_position;
    return true;
}

// The element's texts and children up to its closing tag.
bool MarkupStreamReader::contents(const std::string& name)
{
    for (;;) {
        // Taken before white space is skipped, so a text keeps its leading blanks: in "<a> x
        // <b/></a>" the delegator gets " x " with both spaces.
        const char* textStart = m_position;
        skipSpace();
        if (m_position == m_end || *m_position == '\0')
            return false;
        if (*m_position != '<') {
            while (m_position < m_end && *m_position != '<' && *m_position != '\0')
                ++m_position;
            text(textStart, m_position);
            continue;
        }
        if (at("</")) {
            m_position += 2;
            while (m_position < m_end && !endsName(*m_position))
                ++m_position;
            skipSpace();
            if (m_position == m_end || *m_position != '>')
                return false;
            ++m_position;
            // The end event carries the name from the opening tag, whatever the closing tag said,
            // so starts and ends pair up for the delegator.
            m_delegator->endElement(m_context, name.c_str());
            return true;
        }
        // Must be tested before element(), which would pass the node to skipSpecial() and have it
        // refused.
        if (at("<![CDATA[")) {
            m_position += 9;
            const char* start = m_position;
            if (!skipPast("]]>"))
                return false;
            // The cursor is now behind "]]>", hence the 3 taken off. The characters are passed on
            // undecoded, straight from the input.
            m_delegator->textHandler(m_context, start, size_t(m_position - 3 - start));
            continue;
        }
        if (!element())
            return false;
    }
}

// Declarations, processing instructions, comments, document types and other
// "<!" nodes: skipped whole.
bool MarkupStreamReader::skipSpecial()
{
    if (at("<?"))
        return skipPast("?>");
    if (at("<!--"))
        return skipPast("-->");
    if (at("<![CDATA["))
        return false;  // only inside an element
    if (at("<!DOCTYPE")) {
        // A document type may hold declarations in square brackets, each with its own ">". In
        // "<!DOCTYPE a [<!ELEMENT a ANY>]>" the first ">" is met at bracket count 1 and passed
        // over; the last, at 0, ends the node.
        int brackets = 0;
        for (; m_position < m_end; ++m_position) {
            if (*m_position == '[')
                ++brackets;
            else if (*m_position == ']')
                --brackets;
            else if (*m_position == '>' && brackets <= 0) {
                ++m_position;
                return true;
            }
        }
        return false;
    }
    return skipPast(">");
}

void MarkupStreamReader::text(const char* begin, const char* end)
{
    decode(begin, end, &m_text);
    m_delegator->textHandler(m_context, m_text.data(), m_text.size());
}

// Makes a single pass and never looks again at what it has written, so "&amp;lt;" becomes the text
// "&lt;" and not "<". A reference it does not recognise is copied as it stands, beginning with its
// "&".
void MarkupStreamReader::decode(const char* begin, const char* end, std::string* out) const
{
    static const struct {
        const char* name;
        char character;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    out->clear();
    for (const char* p = begin; p < end;) {
        if (*p != '&') {
            out->push_back(*p++);
            continue;
        }
        bool replaced = false;
        for (const auto& entity : kEntities) {
            const size_t length = strlen(entity.name);
            if (size_t(end - p) >= length && memcmp(p, entity.name, length) == 0) {
                out->push_back(entity.character);
                p += length;
                replaced = true;
                break;
            }
        }
        if (!replaced && end - p > 2 && p[1] == '#') {
            const bool hex = p[2] == 'x' || p[2] == 'X';
            const char* digits = p + (hex ? 3 : 2);
            const char* q = digits;
            unsigned long code = 0;
            // Eight digits at most keep the code within 32 bits, even in hexadecimal. With a ninth
            // digit the ";" test below fails and the reference stays as text.
            while (q < end && q - digits < 8
                   && (hex ? isxdigit(static_cast<unsigned char>(*q)) : isdigit(static_cast<unsigned char>(*q)))) {
                // For "&#x41;" this gives 4 and then 4 * 16 + 1 = 65, the letter A.
                code = code * (hex ? 16 : 10) + unsigned(hex && isalpha(static_cast<unsigned char>(*q))
                                                             ? (tolower(*q) - 'a' + 10)
                                                             : (*q - '0'));
                ++q;
            }
            if (q > digits && q < end && *q == ';' && code > 0 && code <= 0x10FFFF) {
                std::string utf8;
                StringUtils::UTF32ToUTF8(std::u32string(1, char32_t(code)), utf8);
                out->append(utf8);
                p = q + 1;
                replaced = true;
            }
        }
        if (!replaced)
            out->push_back(*p++);
    }
}

}  // namespace engine
