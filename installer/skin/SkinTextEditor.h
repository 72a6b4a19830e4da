#pragma once

#include "installer/skin/SkinValues.h"

#include <cairo.h>

#include <cstddef>
#include <string>

class SkinFont;

// The editing behind the skinned edit boxes: UTF-8 text with a caret (a
// byte offset on a character boundary), typing, Backspace, Delete, the
// arrows, Home and End, a password character, a read-only mode and, for
// multi-line boxes, line feeds from Enter. The view scrolls to keep the
// caret in sight.
class SkinTextEditor {
public:
    explicit SkinTextEditor(bool multiLine) : m_multiLine(multiLine) {}

    // The caret goes to the end.
    void setText(const std::string& text);
    const std::string& text() const { return m_text; }
    size_t caret() const { return m_caret; }
    // Kept on a character boundary within the text.
    void setCaret(size_t caret);
    // One character (UTF-8) shown for each character of the text; empty
    // for none. Multi-line boxes show their text as it is.
    void setPasswordChar(const std::string& character);
    const std::string& passwordChar() const { return m_password; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }
    bool multiLine() const { return m_multiLine; }

    // A key (SkinEvent's key values); true when the text or caret moved.
    bool key(int key);
    // Typed text at the caret; true when it changed the text.
    bool type(const std::string& typed);
    // What the box shows: the text, or the password character per
    // character.
    std::string shownText() const;

    // Draws the shown text into the area (clipped), with a caret when asked.
    void draw(cairo_t* target, const SkinRect& area, const SkinFont& font, SkinColor color, bool caretShown);
    // The caret offset nearest to a point of the area as last drawn.
    size_t caretAt(const SkinRect& area, const SkinFont& font, int x, int y) const;

private:
    // Byte offsets of the lines' starts (one line unless multi-line).
    size_t lineStart(size_t offset) const;
    size_t lineEnd(size_t offset) const;
    size_t previous(size_t offset) const;
    size_t next(size_t offset) const;
    // The shown form of the text between two offsets.
    std::string shown(size_t from, size_t to) const;
    // The offset on the line from `start` nearest to x pixels in.
    size_t offsetAtX(size_t start, const SkinFont& font, int x) const;

    std::string m_text;
    std::string m_password;
    size_t m_caret = 0;
    bool m_multiLine;
    bool m_readOnly = false;
    int m_scrollX = 0;
    size_t m_firstLine = 0;
};
