#pragma once

#include <cairo.h>

#include <memory>
#include <string>

// A face at a pixel height with its styles. The face name is resolved
// through fontconfig to an installed face that also covers Chinese, so the
// layouts' Windows face names ("宋体", "微软雅黑", "tahoma") all draw.
class SkinFont {
public:
    // The face name is cut to 31 characters. A face that cannot be made
    // falls back to the default face; never null.
    static std::unique_ptr<SkinFont> make(const std::string& face, int size, bool bold, bool underline,
                                          bool italic);
    ~SkinFont();
    SkinFont(const SkinFont&) = delete;
    SkinFont& operator=(const SkinFont&) = delete;

    cairo_font_face_t* face() const { return m_face; }
    // The name asked for, and the installed family it resolved to.
    const std::string& name() const { return m_name; }
    const std::string& family() const { return m_family; }
    int size() const { return m_size; }
    bool bold() const { return m_bold; }
    bool underline() const { return m_underline; }
    bool italic() const { return m_italic; }

private:
    SkinFont() = default;

    cairo_font_face_t* m_face = nullptr;
    std::string m_name;
    std::string m_family;
    int m_size = 12;
    bool m_bold = false;
    bool m_underline = false;
    bool m_italic = false;
};
