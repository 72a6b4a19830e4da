#include "floater/ui/KitPainter.h"

#include "engine/core/Image.h"
#include "floater/ui/ButtonUI.h"
#include "floater/ui/Container.h"
#include "floater/ui/KitAttributes.h"
#include "floater/ui/ListUI.h"
#include "floater/ui/PaintManager.h"
#include "floater/ui/SkinArchive.h"
#include "floater/util/TextConversion.h"

#include <GL/gl.h>

#include <algorithm>

namespace floater::kit {

KitPainter::~KitPainter()
{
    for (const auto& [file, texture] : m_textures)
        if (texture.id)
            glDeleteTextures(1, &texture.id);
}

void KitPainter::paint(const PaintManager& manager, int width, int height)
{
    Control* root = manager.getRoot();
    m_fonts = manager.windowInfo().fonts;
    m_dpiFactor = manager.getDpiFactor();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    if (root)
        paintControl(root, 0, 0, width, height, height);
    glDisable(GL_SCISSOR_TEST);
    glFinish();
}

void KitPainter::paintControl(Control* control, int left, int top, int right, int bottom, int height)
{
    if (!control->isVisible())
        return;
    const KitRect& pos = control->getPos();
    left = std::max(left, pos.left);
    top = std::max(top, pos.top);
    right = std::min(right, pos.right);
    bottom = std::min(bottom, pos.bottom);
    if (left >= right || top >= bottom)
        return;
    glScissor(left, height - bottom, right - left, bottom - top);
    const uint32_t colour = control->getBkColor();
    if (colour >> 24) {
        glDisable(GL_TEXTURE_2D);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4ub(static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 8),
                   static_cast<GLubyte>(colour), static_cast<GLubyte>(colour >> 24));
        glRecti(pos.left, pos.top, pos.right, pos.bottom);
    }
    drawImage(control->getBkImage().file, pos.left, pos.top, pos.right, pos.bottom);
    if (const auto* button = dynamic_cast<const ButtonUI*>(control))
        drawImage(button->getStateImage().file, pos.left, pos.top, pos.right, pos.bottom);
    drawText(control);
    if (auto* container = dynamic_cast<Container*>(control))
        for (int i = 0; i < container->getCount(); ++i) {
            paintControl(container->getItemAt(i), left, top, right, bottom, height);
            glScissor(left, height - bottom, right - left, bottom - top);
        }
    if (const auto* list = dynamic_cast<const ListUI*>(control))
        drawScrollBar(*list);
}

void KitPainter::drawScrollBar(const ListUI& list)
{
    const int range = list.getScrollRange().y;
    if (!list.hasVerticalScrollBar() || range <= 0)
        return;
    const KitRect& pos = list.getPos();
    const int width = scaleKit(kScrollBarWidth, m_dpiFactor);
    const int length = pos.height();
    const int thumb = std::max(scaleKit(kScrollBarWidth * 2, m_dpiFactor), length * length / (length + range));
    const int thumbTop = pos.top + (length - thumb) * list.getScrollPos().y / range;
    const ScrollBarImages& images = list.getScrollBarImages();
    drawImage(images.track, pos.right - width, pos.top, pos.right, pos.bottom);
    drawImage(images.thumbNormal, pos.right - width, thumbTop, pos.right, thumbTop + thumb);
}

void KitPainter::drawImage(const std::string& file, int left, int top, int right, int bottom)
{
    if (file.empty())
        return;
    const Texture picture = texture(file);
    if (!picture.id)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, picture.id);
    glBlendFunc(picture.premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(left, top);
    glTexCoord2f(1, 0);
    glVertex2i(right, top);
    glTexCoord2f(1, 1);
    glVertex2i(right, bottom);
    glTexCoord2f(0, 1);
    glVertex2i(left, bottom);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void KitPainter::drawText(const Control* control)
{
    const std::string text = wideToUtf8(control->getText());
    const KitRect& pos = control->getPos();
    if (text.empty() || pos.width() <= 0 || pos.height() <= 0)
        return;
    // The control's font, else the window's default one, else the first.
    const KitFont* font = nullptr;
    const int index = control->getFont();
    if (index >= 0 && index < static_cast<int>(m_fonts.size()))
        font = &m_fonts[static_cast<size_t>(index)];
    for (const KitFont& candidate : m_fonts)
        if (!font && candidate.isDefault)
            font = &candidate;
    if (!font && !m_fonts.empty())
        font = &m_fonts.front();
    m_text.setFont(font ? font->face : std::string(), font ? font->size : 12);

    const unsigned style = control->getTextStyle();
    const int horizontal = style & kTextCenter ? 3 : style & kTextRight ? 2 : 1;
    const int vertical = style & kTextVCenter ? 3 : style & kTextBottom ? 2 : 1;
    engine::Size box(static_cast<float>(pos.width()), static_cast<float>(pos.height()));
    if (m_text.drawText(text, box, static_cast<engine::Device::TextAlign>(vertical << 4 | horizontal)) <= 0)
        return;
    const int width = m_text.getBitmapWidth();
    const int height = m_text.getBitmapHeight();
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, m_text.getBitmap());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const uint32_t colour = control->getTextColor();
    glColor4ub(static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 8), static_cast<GLubyte>(colour),
               static_cast<GLubyte>(colour >> 24));
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(pos.left, pos.top);
    glTexCoord2f(1, 0);
    glVertex2i(pos.left + width, pos.top);
    glTexCoord2f(1, 1);
    glVertex2i(pos.left + width, pos.top + height);
    glTexCoord2f(0, 1);
    glVertex2i(pos.left, pos.top + height);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &id);
}

KitPainter::Texture KitPainter::texture(const std::string& file)
{
    const auto known = m_textures.find(file);
    if (known != m_textures.end())
        return known->second;
    Texture result;
    std::string bytes;
    auto* image = new engine::Image();
    const bool read = SkinArchive::read(file, &bytes) &&
                      image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<ptrdiff_t>(bytes.size()));
    const engine::PixelFormat format = read ? image->getRenderFormat() : engine::PixelFormat::NONE;
    // An opaque picture decodes without alpha.
    if (format == engine::PixelFormat::RGBA8888 || format == engine::PixelFormat::RGB888) {
        const GLenum layout = format == engine::PixelFormat::RGBA8888 ? GL_RGBA : GL_RGB;
        glGenTextures(1, &result.id);
        glBindTexture(GL_TEXTURE_2D, result.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows of three-byte pixels need not end on four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->getWidth(), image->getHeight(), 0, layout,
                     GL_UNSIGNED_BYTE, image->getData());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        result.premultiplied = image->hasPremultipliedAlpha();
    }
    image->release();
    m_textures[file] = result;
    return result;
}

}  // namespace floater::kit
