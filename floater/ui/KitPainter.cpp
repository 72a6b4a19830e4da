/*
 * Draws a tree of controls with fixed-function OpenGL in two stages. First the tree is flattened
 * into a list of steps (fills, pictures, texts), back to front, each with its rectangle and clip;
 * then, unless the list equals the last one drawn and no redraw is forced, the steps go to OpenGL.
 * Pictures are decoded once and kept as textures by file name, while texts are rendered anew at
 * each draw. Painting and destruction need the window's context current, since the textures belong
 * to it.
 */
#include "floater/ui/KitPainter.h"

#include "engine/core/Image.h"
#include "floater/ui/ButtonUI.h"
#include "floater/ui/Container.h"
#include "floater/ui/KitAttributes.h"
#include "floater/ui/ListUI.h"
#include "floater/ui/PaintManager.h"
#include "floater/ui/SkinArchive.h"
#include "floater/ui/SliderUI.h"
#include "floater/ui/TextFit.h"
#include "floater/util/TextConversion.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace floater::kit {

namespace {

// The system's CJK face, which the main program packs as its own.
const char* const kStandInFace = "WenQuanYi Micro Hei";

}  // namespace

KitPainter::~KitPainter()
{
    // A picture that could not be loaded is kept with id 0 and has nothing to delete.
    for (const auto& [file, texture] : m_textures)
        if (texture.id)
            glDeleteTextures(1, &texture.id);
}

bool KitPainter::Step::operator==(const Step& other) const
{
    // This comparison decides whether a redraw is skipped, so a field added to Step that affects
    // the pixels must be compared here too.
    return kind == other.kind && left == other.left && top == other.top && right == other.right &&
           bottom == other.bottom && clipLeft == other.clipLeft && clipTop == other.clipTop &&
           clipRight == other.clipRight && clipBottom == other.clipBottom && colour == other.colour &&
           what == other.what && font == other.font && style == other.style;
}

bool KitPainter::paint(const PaintManager& manager, int width, int height, bool always)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    if (Control* root = manager.getRoot())
        describe(root, {0, 0, width, height}, frame.steps);
    // A window at rest shows what it showed: drawing it again would only
    // cost the processor.
    if (!always && m_drawn && frame == m_last)
        return false;
    m_fonts = manager.windowInfo().fonts;
    draw(frame);
    m_last = std::move(frame);
    m_drawn = true;
    return true;
}

void KitPainter::describe(Control* control, Clip clip, std::vector<Step>& steps) const
{
    if (!control->isVisible())
        return;
    const KitRect& pos = control->getPos();
    // The clip is this call's own copy, so narrowing it leaves the siblings alone. A control from
    // 80 to 150 under a clip of 0 to 100 is visible from 80 to 100.
    clip = {std::max(clip.left, pos.left), std::max(clip.top, pos.top), std::min(clip.right, pos.right),
            std::min(clip.bottom, pos.bottom)};
    // The held controls are clipped to this one, so they are skipped with it.
    if (clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    // The box keeps the control's full rectangle and only the clip shrinks, so a picture half
    // scrolled away is cut off instead of squeezed.
    Step box;
    box.left = pos.left;
    box.top = pos.top;
    box.right = pos.right;
    box.bottom = pos.bottom;
    box.clipLeft = clip.left;
    box.clipTop = clip.top;
    box.clipRight = clip.right;
    box.clipBottom = clip.bottom;
    const uint32_t colour = control->getBkColor();
    // The top byte is the alpha: the default colour 0 paints nothing.
    if (colour >> 24) {
        Step fill = box;
        fill.colour = colour;
        steps.push_back(fill);
    }
    const auto picture = [&](const std::string& file) {
        if (file.empty())
            return;
        Step step = box;
        step.kind = Step::Picture;
        step.what = file;
        steps.push_back(std::move(step));
    };
    picture(control->getBkImage().file);
    if (const auto* button = dynamic_cast<const ButtonUI*>(control))
        picture(button->getStateImage().file);
    if (const auto* slider = dynamic_cast<const SliderUI*>(control))
        describeSlider(*slider, box, steps);
    if (!control->getText().empty() && pos.width() > 0 && pos.height() > 0) {
        Step text = box;
        text.kind = Step::Text;
        text.what = wideToUtf8(control->getText());
        text.colour = control->getTextColor();
        text.font = control->getFont();
        text.style = control->getTextStyle();
        steps.push_back(std::move(text));
    }
    // The items come after the control's own steps and so lie over it; of two that overlap, the
    // later one is on top. They get the narrowed clip.
    if (auto* container = dynamic_cast<Container*>(control))
        for (int i = 0; i < container->getCount(); ++i)
            describe(container->getItemAt(i), clip, steps);
    if (const auto* list = dynamic_cast<const ListUI*>(control))
        describeScrollBar(*list, clip, steps);
}

void KitPainter::describeSlider(const SliderUI& slider, const Step& box, std::vector<Step>& steps) const
{
    // The filled part up to the value, and the thumb centred on it: the
    // user sees the value the slider holds.
    const float factor = slider.getManager() ? slider.getManager()->getDpiFactor() : 1.0f;
    const int thumb = scaleKit(kSliderThumb, factor);
    // At least 1, which keeps the division below from failing when both ends are equal.
    const int range = std::max(1, slider.getMaxValue() - slider.getMinValue());
    // Multiplied before dividing, as integer division would lose the fraction: value 50 of 0 to
    // 200 on a width of 120 fills 30.
    const int filled = (box.right - box.left) * (slider.getValue() - slider.getMinValue()) / range;
    if (!slider.getForeImage().empty() && filled > 0) {
        Step fore = box;
        fore.kind = Step::Picture;
        fore.what = slider.getForeImage().file;
        // The step's rectangle itself narrows, so drawImage stretches the whole picture over the
        // filled part.
        fore.right = box.left + filled;
        steps.push_back(std::move(fore));
    }
    if (!slider.getThumbImage().empty()) {
        Step knob = box;
        knob.kind = Step::Picture;
        knob.what = slider.getThumbImage().file;
        // Centred on the value but held inside the box: with a box from 0 to 120 and a thumb of
        // 10, a fill of 30 puts it at 25, 0 at 0 instead of -5, and 120 at 110 instead of 115.
        knob.left = std::clamp(box.left + filled - thumb / 2, box.left, box.right - thumb);
        knob.right = knob.left + thumb;
        knob.top = (box.top + box.bottom - thumb) / 2;
        knob.bottom = knob.top + thumb;
        steps.push_back(std::move(knob));
    }
}

void KitPainter::describeScrollBar(const ListUI& list, Clip clip, std::vector<Step>& steps) const
{
    const int range = list.getScrollRange().y;
    if (!list.hasVerticalScrollBar() || range <= 0)
        return;
    const KitRect& pos = list.getPos();
    const float factor = list.getManager() ? list.getManager()->getDpiFactor() : 1.0f;
    const int width = scaleKit(kScrollBarWidth, factor);
    const int length = pos.height();
    // The thumb is to the track as the visible height is to the whole: 200 visible with 600 more
    // to scroll gives 200 * 200 / 800 = 50. Twice the bar's width is the least, so that long lists
    // keep a thumb to see.
    const int thumb = std::max(scaleKit(kScrollBarWidth * 2, factor), length * length / (length + range));
    // The thumb travels over the track less its own length: in that example a position of 300 puts
    // it 150 * 300 / 600 = 75 below the top, and 600 puts it at the very end.
    const int thumbTop = pos.top + (length - thumb) * list.getScrollPos().y / range;
    const ScrollBarImages& images = list.getScrollBarImages();
    for (const auto& [file, top, bottom] :
         {std::tuple{images.track, pos.top, pos.bottom}, std::tuple{images.thumbNormal, thumbTop, thumbTop + thumb}}) {
        if (file.empty())
            continue;
        Step step;
        step.kind = Step::Picture;
        step.what = file;
        step.left = pos.right - width;
        step.top = top;
        step.right = pos.right;
        step.bottom = bottom;
        step.clipLeft = clip.left;
        step.clipTop = clip.top;
        step.clipRight = clip.right;
        step.clipBottom = clip.bottom;
        steps.push_back(std::move(step));
    }
}

void KitPainter::draw(const Frame& frame)
{
    glViewport(0, 0, frame.width, frame.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel, with the origin at the top left and y growing downward, as in the
    // controls' positions.
    glOrtho(0, frame.width, frame.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // glClear keeps to the scissor box, so the test is switched off until the whole window is
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    for (const Step& step : frame.steps) {
        // glScissor counts y from the bottom edge: in a window 100 high, a clip from 10 to 30
        // starts at 70 and is 20 high.
        glScissor(step.clipLeft, frame.height - step.clipBottom, step.clipRight - step.clipLeft,
                  step.clipBottom - step.clipTop);
        switch (step.kind) {
        case Step::Fill:
            glDisable(GL_TEXTURE_2D);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4ub(static_cast<GLubyte>(step.colour >> 16), static_cast<GLubyte>(step.colour >> 8),
                       static_cast<GLubyte>(step.colour), static_cast<GLubyte>(step.colour >> 24));
            glRecti(step.left, step.top, step.right, step.bottom);
            break;
        case Step::Picture:
            drawImage(step);
            break;
        case Step::Text:
            drawText(step);
            break;
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

void KitPainter::drawImage(const Step& step)
{
    const Texture picture = texture(step.what);
    if (!picture.id)
        return;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, picture.id);
    // Premultiplied colours already contain their alpha; GL_SRC_ALPHA would multiply them by it
    // twice and darken soft edges.
    glBlendFunc(picture.premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The texture is multiplied by the current colour, so white shows it unchanged where an
    // earlier step's colour would tint it.
    glColor4ub(255, 255, 255, 255);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(step.left, step.top);
    glTexCoord2f(1, 0);
    glVertex2i(step.right, step.top);
    glTexCoord2f(1, 1);
    glVertex2i(step.right, step.bottom);
    glTexCoord2f(0, 1);
    glVertex2i(step.left, step.bottom);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void KitPainter::drawText(const Step& step)
{
    // The control's font, else the window's default one, else the first.
    const KitFont* font = nullptr;
    if (step.font >= 0 && step.font < static_cast<int>(m_fonts.size()))
        font = &m_fonts[static_cast<size_t>(step.font)];
    for (const KitFont& candidate : m_fonts)
        if (!font && candidate.isDefault)
            font = &candidate;
    if (!font && !m_fonts.empty())
        font = &m_fonts.front();
    const int size = font ? font->size : 12;
    // A face the system lacks ("微软雅黑" here) would leave the drawing
    // context at its default height whatever the layout and the DPI factor
    // ask: the CJK face the main program draws with stands in for it, else
    // the system's default face, at the layout's size.
    if (!m_text.setFont(font ? font->face : std::string(), size) && !m_text.setFont(kStandInFace, size))
        m_text.setFont(std::string(), size);

    const int boxWidth = step.right - step.left;
    const int boxHeight = step.bottom - step.top;
    const std::string text = fitText(step.what, boxWidth, boxHeight, step.style,
                                     [this](const std::u32string& candidate, int widthLimit) {
                                         return m_text.sizeWithText(candidate, widthLimit);
                                     });
    // Left or top is 1, right or bottom 2, centre 3; the vertical number goes into the upper four
    // bits below, so centred both ways is 0x33.
    const int horizontal = step.style & kTextCenter ? 3 : step.style & kTextRight ? 2 : 1;
    const int vertical = step.style & kTextVCenter ? 3 : step.style & kTextBottom ? 2 : 1;
    // A single line stays one: wider than its box (a language's longer
    // words), it stands over the box's edges as its alignment puts it,
    // within the clip of its container, instead of breaking into a second
    // line that the box cuts off.
    int left = step.left;
    int lineWidth = boxWidth;
    if (step.style & kTextSingleLine) {
        const std::wstring wide = utf8ToWide(text);
        const int needed = static_cast<int>(
            std::ceil(m_text.sizeWithText(std::u32string(wide.begin(), wide.end()), 0).width));
        if (needed > boxWidth) {
            lineWidth = needed;
            // For a text 30 wider than its box, centring moves the start 15 to the left, right
            // alignment 30, left alignment not at all.
            left -= horizontal == 3 ? (needed - boxWidth) / 2 : horizontal == 2 ? needed - boxWidth : 0;
        }
    }
    engine::Size box(static_cast<float>(lineWidth), static_cast<float>(boxHeight));
    if (m_text.drawText(text, box, static_cast<engine::Device::TextAlign>(vertical << 4 | horizontal)) <= 0)
        return;
    const int width = m_text.getBitmapWidth();
    const int height = m_text.getBitmapHeight();
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows of one-byte pixels need not end on four bytes; the default of 4 is restored after the
    // upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only the coverage is stored, as alpha; the colour comes from glColor4ub below through
    // GL_MODULATE.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, m_text.getBitmap());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(static_cast<GLubyte>(step.colour >> 16), static_cast<GLubyte>(step.colour >> 8),
               static_cast<GLubyte>(step.colour), static_cast<GLubyte>(step.colour >> 24));
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(left, step.top);
    glTexCoord2f(1, 0);
    glVertex2i(left + width, step.top);
    glTexCoord2f(1, 1);
    glVertex2i(left + width, step.top + height);
    glTexCoord2f(0, 1);
    glVertex2i(left, step.top + height);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &id);
}

KitPainter::Texture KitPainter::texture(const std::string& file)
{
    const auto known = m_textures.find(file);
    // Failures are answered from here too, so a missing picture is read only once.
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
        // Without clamping, linear filtering would blend in the opposite edge at the border of a
        // stretched picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows of three-byte pixels need not end on four bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->getWidth(), image->getHeight(), 0, layout,
                     GL_UNSIGNED_BYTE, image->getData());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        result.premultiplied = image->hasPremultipliedAlpha();
    }
    // glTexImage2D has copied the pixels, so the image can go; this line is reached whether or not
    // the decoding worked.
    image->release();
    m_textures[file] = result;
    return result;
}

}  // namespace floater::kit
