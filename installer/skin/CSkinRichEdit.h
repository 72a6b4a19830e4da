#pragma once

#include "installer/skin/SkinControlWindow.h"
#include "installer/skin/SkinTextEditor.h"

#include <vector>

// A multi-line text box whose parts the program may mark as links: a left
// click released on a link opens its text (http and https addresses only).
// A right press takes the focus and sends the box's id as a command.
class CSkinRichEdit : public SkinControlWindow {
public:
    struct Link {
        size_t from = 0;
        size_t to = 0;
    };

    void setAttribute(const std::string& name, const std::string& value) override;
    void paint(cairo_t* target) override;

    void setText(const std::string& text);
    const std::string& text() const { return m_editor.text(); }
    // Marks the bytes [from, to) of the text as a link.
    void markLink(size_t from, size_t to);
    const std::vector<Link>& links() const { return m_links; }
    SkinRect textArea() const { return SkinRect{2, 2, clientWidth() - 2, clientHeight() - 2}; }

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    void edited();

    SkinTextEditor m_editor{true};
    std::vector<Link> m_links;
};
