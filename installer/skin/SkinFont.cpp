/*
 * Resolves a requested face name and style to an installed font through fontconfig and wraps it as
 * a cairo font face. If no match or no usable face results, a sans-serif toy face takes its place,
 * so the finished object holds a face in either case. Size and underline are only recorded, for
 * the text drawing to apply.
 */
#include "installer/skin/SkinFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

namespace {

// The name cut to 31 characters (not bytes), as face names are kept.
std::string cutName(const std::string& face)
{
    size_t characters = 0;
    for (size_t i = 0; i < face.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The cut falls
        // before the 32nd character's first byte, so 40 three-byte characters leave 93 whole
        // bytes.
        if ((uint8_t(face[i]) & 0xC0) != 0x80 && ++characters > 31)
            return face.substr(0, i);
    }
    return face;
}

} // namespace

std::unique_ptr<SkinFont> SkinFont::make(const std::string& face, int size, bool bold, bool underline, bool italic)
{
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<SkinFont> font(new SkinFont);
    font->m_name = cutName(face);
    font->m_size = size;
    font->m_bold = bold;
    font->m_underline = underline;
    font->m_italic = italic;

    FcPattern* pattern = FcPatternCreate();
    if (pattern != nullptr) {
        if (!font->m_name.empty())
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font->m_name.c_str()));
        // Faces the machine lacks are replaced by one that covers Chinese,
        // the language of the installer's texts.
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Matching uses 12 for a size of 0 or less, while size() still answers the value passed
        // in.
        FcPatternAddDouble(pattern, FC_PIXEL_SIZE, size > 0 ? size : 12);
        // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            FcChar8* family = nullptr;
            // The string belongs to the match, so it is copied before the match is destroyed.
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
                font->m_family = reinterpret_cast<const char*>(family);
            font->m_face = cairo_ft_font_face_create_for_pattern(match);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // On failure cairo returns an error object, not null, so the status decides whether the
    // fallback is needed.
    if (font->m_face != nullptr && cairo_font_face_status(font->m_face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(font->m_face);
        font->m_face = nullptr;
    }
    if (font->m_face == nullptr) {
        font->m_face = cairo_toy_font_face_create("sans-serif", italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                                  bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        font->m_family = "sans-serif";
    }
    return font;
}

SkinFont::~SkinFont()
{
    if (m_face != nullptr)
        cairo_font_face_destroy(m_face);
}
