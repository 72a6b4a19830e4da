/*
 * Holds the text, caret and scroll state of an edit field and handles its keys, typing, drawing
 * and hit testing. Offsets are bytes into UTF-8 text, and every caret move lands on a character
 * boundary, so edits remove or insert whole characters. Drawing also scrolls: it adjusts m_scrollX
 * and m_firstLine until the caret is in view, and caretAt reads the values left by the last draw.
 * Measuring goes through the shown text, so the caret and clicks line up with masked characters
 * too.
 */
#include "installer/skin/SkinTextEditor.h"

#include "installer/skin/SkinFont.h"
#include "installer/skin/SkinPaint.h"
#include "installer/skin/SkinText.h"
#include "installer/skin/SkinWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool continuation(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

size_t characters(const std::string& text, size_t from, size_t to)
{
    size_t count = 0;
    for (size_t i = from; i < to; ++i)
        if (!continuation(text[i]))
            ++count;
    return count;
}

} // namespace

void SkinTextEditor::setText(const std::string& text)
{
    m_text = text;
    m_caret = m_text.size();
    m_scrollX = 0;
    m_firstLine = 0;
}

void SkinTextEditor::setCaret(size_t caret)
{
    caret = std::min(caret, m_text.size());
    // An offset inside a character moves back to its start: 2 in a single three-byte character
    // becomes 0. The end of the text has no byte to test and is valid as it is.
    while (caret > 0 && caret < m_text.size() && continuation(m_text[caret]))
        --caret;
    m_caret = caret;
}

void SkinTextEditor::setPasswordChar(const std::string& character)
{
    // Only the first character is kept, with all its bytes; an empty string turns masking off.
    size_t end = character.empty() ? 0 : 1;
    while (end < character.size() && continuation(character[end]))
        ++end;
    m_password = character.substr(0, end);
}

size_t SkinTextEditor::previous(size_t offset) const
{
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && continuation(m_text[offset]))
        --offset;
    return offset;
}

size_t SkinTextEditor::next(size_t offset) const
{
    if (offset >= m_text.size())
        return m_text.size();
    ++offset;
    while (offset < m_text.size() && continuation(m_text[offset]))
        ++offset;
    return offset;
}

size_t SkinTextEditor::lineStart(size_t offset) const
{
    if (!m_multiLine)
        return 0;
    // The search begins one byte before the offset, so a caret in front of a feed belongs to the
    // line that feed ends. In "ab\ncd" offset 2 gives 0 and offset 3 gives 3. Offset 0 is handled
    // apart because the subtraction would wrap.
    const size_t feed = offset == 0 ? std::string::npos : m_text.rfind('\n', offset - 1);
    return feed == std::string::npos ? 0 : feed + 1;
}

size_t SkinTextEditor::lineEnd(size_t offset) const
{
    if (!m_multiLine)
        return m_text.size();
    // The result is the feed's own offset, so the next line starts one past it.
    const size_t feed = m_text.find('\n', offset);
    return feed == std::string::npos ? m_text.size() : feed;
}

bool SkinTextEditor::key(int key)
{
    const size_t before = m_caret;
    // The old text is kept for the comparison at the end, since Delete changes the text without
    // moving the caret.
    const std::string text = m_text;
    switch (key) {
    case SkinEvent::KEY_LEFT: m_caret = previous(m_caret); break;
    case SkinEvent::KEY_RIGHT: m_caret = next(m_caret); break;
    case SkinEvent::KEY_HOME: m_caret = lineStart(m_caret); break;
    case SkinEvent::KEY_END: m_caret = lineEnd(m_caret); break;
    case SkinEvent::KEY_UP:
    case SkinEvent::KEY_DOWN: {
        if (!m_multiLine)
            break;
        const size_t start = lineStart(m_caret);
        // The column is counted in characters, not bytes or pixels. In "abcd\nxy" Down from offset
        // 4 wants column 4, but the shorter line stops the caret at its end, offset 7.
        const size_t column = characters(m_text, start, m_caret);
        size_t target;
        if (key == SkinEvent::KEY_UP) {
            // On the first line Up leaves the caret where it is, as Down does on the last.
            if (start == 0)
                break;
            // start - 1 is the feed closing the line above, and lineStart leads from there to that
            // line's beginning.
            target = lineStart(start - 1);
        } else {
            const size_t end = lineEnd(m_caret);
            if (end == m_text.size())
                break;
            target = end + 1;
        }
        const size_t targetEnd = lineEnd(target);
        for (size_t i = 0; i < column && target < targetEnd; ++i)
            target = next(target);
        m_caret = target;
        break;
    }
    case SkinEvent::KEY_BACKSPACE:
        if (!m_readOnly && m_caret > 0) {
            const size_t from = previous(m_caret);
            m_text.erase(from, m_caret - from);
            m_caret = from;
        }
        break;
    case SkinEvent::KEY_DELETE:
        if (!m_readOnly && m_caret < m_text.size())
            m_text.erase(m_caret, next(m_caret) - m_caret);
        break;
    case SkinEvent::KEY_ENTER:
        // Going through type applies the read-only check and the caret move. In a single-line
        // field Enter changes nothing and the answer is false.
        if (m_multiLine)
            return type("\n");
        break;
    default: break;
    }
    return m_caret != before || m_text != text;
}

bool SkinTextEditor::type(const std::string& typed)
{
    if (m_readOnly || typed.empty())
        return false;
    std::string kept;
    // Returns are dropped everywhere and feeds in single-line fields: "a\r\nb" becomes "a\nb" in a
    // multi-line field and "ab" in a single-line one.
    for (char c : typed)
        if (c != '\r' && (c != '\n' || m_multiLine))
            kept.push_back(c);
    m_text.insert(m_caret, kept);
    m_caret += kept.size();
    return !kept.empty();
}

std::string SkinTextEditor::shown(size_t from, size_t to) const
{
    // A multi-line field shows its text unmasked even when a password character is set.
    if (m_password.empty() || m_multiLine)
        return m_text.substr(from, to - from);
    std::string masked;
    // One mask is added per character, not per byte, so the masked length does not depend on the
    // encoding.
    for (size_t i = characters(m_text, from, to); i > 0; --i)
        masked += m_password;
    return masked;
}

std::string SkinTextEditor::shownText() const { return shown(0, m_text.size()); }

void SkinTextEditor::draw(cairo_t* target, const SkinRect& area, const SkinFont& font, SkinColor color,
                          bool caretShown)
{
    // At least 1, because the area height is divided by it below.
    const int lineHeight = std::max(1, measureSkinText("", font).height);
    const size_t caretLineStart = lineStart(m_caret);
    const int caretX = measureSkinText(shown(caretLineStart, m_caret), font).width;
    // Scrolls just far enough to keep the one pixel caret inside: in an area 100 wide a caret at
    // 130 sets the scroll to 31 and shows at 99, the last column.
    if (caretX - m_scrollX > area.width() - 1)
        m_scrollX = caretX - area.width() + 1;
    // A caret left of the view pulls the view back to it.
    if (caretX < m_scrollX)
        m_scrollX = caretX;

    cairo_save(target);
    cairo_rectangle(target, area.left, area.top, area.width(), area.height());
    cairo_clip(target);
    const int left = area.left - m_scrollX;
    int caretTop = area.top + (area.height() - lineHeight) / 2;
    if (!m_multiLine) {
        // The clip set above bounds the text, so the rectangle only gives its start and vertical
        // placing; its great width keeps long text from mattering.
        drawSkinText(target, shownText(), font, color, SkinRect{left, area.top, left + (1 << 20), area.bottom},
                     TEXT_SINGLELINE | TEXT_VCENTER | TEXT_NOCLIP);
    } else {
        // The number of feeds before the caret is the index of its line.
        const size_t caretLine = size_t(std::count(m_text.begin(), m_text.begin() + long(m_caret), '\n'));
        const size_t visible = size_t(std::max(1, area.height() / lineHeight));
        if (caretLine < m_firstLine)
            m_firstLine = caretLine;
        if (caretLine >= m_firstLine + visible)
            m_firstLine = caretLine - visible + 1;
        size_t start = 0;
        // The start may equal the text size, which is the empty line after a final feed; the break
        // at the text's end finishes the loop.
        for (size_t line = 0; start <= m_text.size(); ++line) {
            const size_t end = lineEnd(start);
            if (line >= m_firstLine) {
                const int top = area.top + int(line - m_firstLine) * lineHeight;
                // Lines run downwards, so none after this one can be in the area.
                if (top >= area.bottom)
                    break;
                drawSkinText(target, shown(start, end), font, color,
                             SkinRect{left, top, left + (1 << 20), top + lineHeight}, TEXT_SINGLELINE | TEXT_NOCLIP);
            }
            if (end == m_text.size())
                break;
            start = end + 1;
        }
        caretTop = area.top + int(caretLine - m_firstLine) * lineHeight;
    }
    if (caretShown) {
        fillSkinRect(target, color, SkinRect{left + caretX, caretTop, left + caretX + 1, caretTop + lineHeight});
    }
    cairo_restore(target);
}

size_t SkinTextEditor::offsetAtX(size_t start, const SkinFont& font, int x) const
{
    const size_t end = lineEnd(start);
    size_t best = start;
    // The line's start lies at 0, so its distance is x itself.
    int bestDistance = std::abs(x);
    // The second condition ends the loop at the end of the text, where next no longer advances.
    for (size_t at = next(start); at <= end && at > start; at = next(at)) {
        const int distance = std::abs(measureSkinText(shown(start, at), font).width - x);
        // The nearest boundary wins and a tie keeps the earlier one: with boundaries at 0, 10 and
        // 20, x 14 picks the one at 10.
        if (distance < bestDistance) {
            best = at;
            bestDistance = distance;
        }
        if (at == end)
            break;
    }
    return best;
}

size_t SkinTextEditor::caretAt(const SkinRect& area, const SkinFont& font, int x, int y) const
{
    size_t start = 0;
    if (m_multiLine) {
        const int lineHeight = std::max(1, measureSkinText("", font).height);
        const long wanted = long(m_firstLine) + std::max(0, y - area.top) / lineHeight;
        for (long line = 0; line < wanted; ++line) {
            const size_t end = lineEnd(start);
            // A point below the text ends up on the last line.
            if (end == m_text.size())
                break;
            start = end + 1;
        }
    }
    // Adding the scroll turns the point into a distance from the line's start, undoing the shift
    // that draw applies.
    return offsetAtX(start, font, x - area.left + m_scrollX);
}
