/*
 * Builds a dialog window from a loaded layout, paints it and runs its event loop. create makes the
 * window, and OnInitDialog then prepares the background, creates the controls and places them
 * before anything is shown. Each paint redraws m_background, works out the window's outline from
 * it and the controls, and presents it. Transparent controls borrow the same surface, so they must
 * be given the new pointer whenever it is replaced. Control notices are routed to the virtual
 * OnCommand, OnNotify and OnMessage, and endDialog stops runModal by setting a flag.
 */
#include "installer/skin/CSkinDialog.h"

#include "installer/skin/CSkinComboBox.h"
#include "installer/skin/CSkinResourceManager.h"
#include "installer/skin/SkinPaint.h"

#include <cmath>

namespace {

// Whether the pixel lies in the rectangle (0, 0) - (width, height) whose
// corners are rounded by an ellipse of the size given.
bool insideRoundRect(int x, int y, int width, int height, int ellipseWidth, int ellipseHeight)
{
    // The pixel's centre is clamped to the nearest corner ellipse centre. If either coordinate
    // stays unchanged, the pixel lies beside a straight edge or in the middle and is inside. With
    // a 10 by 10 ellipse, pixel (0, 0) gives dx = dy = -0.9 and a sum of 1.62, so it is outside;
    // pixel (1, 2) gives 0.49 + 0.25 = 0.74, so it is inside.
    const double a = ellipseWidth / 2.0;
    const double b = ellipseHeight / 2.0;
    const double px = x + 0.5;
    const double py = y + 0.5;
    const double cx = px < a ? a : px > width - a ? width - a : px;
    const double cy = py < b ? b : py > height - b ? height - b : py;
    if (cx == px || cy == py)
        return true;
    const double dx = (px - cx) / a;
    const double dy = (py - cy) / b;
    return dx * dx + dy * dy <= 1.0;
}

} // namespace

CSkinDialog::CSkinDialog(const std::string& skinFolder, const std::string& layoutFile)
{
    // The folder is set before the layout is loaded because the layout's pictures are looked up
    // there.
    if (!skinFolder.empty()) {
        setSkinFolder(skinFolder);
        CSkinResourceManager::getInstance().setSkinFolder(skinFolder);
    }
    if (!layoutFile.empty())
        loadLayout(layoutFile);
    else
        m_defaultFrame = true;
}

CSkinDialog::~CSkinDialog()
{
    if (m_background != nullptr)
        cairo_surface_destroy(m_background);
    // The controls' windows go before the dialog's own.
    m_controls.clear();
}

bool CSkinDialog::create(const std::string& title)
{
    SkinWindow::Options options;
    options.width = m_width;
    options.height = m_height;
    options.perPixelAlpha = m_windowType == WINDOW_TRANSPARENT;
    options.frameless = !m_defaultFrame;
    options.title = title;
    window = SkinWindow::createTopLevel(this, options);
    if (!window)
        return false;
    window->setOwner(ownerWindow());
    const SkinRect work = window->workArea();
    // Adding the work area's own origin keeps the dialog centred when that area does not start at
    // zero. A 600 by 400 dialog in a 1920 by 1040 area at (0, 0) lands at (660, 320).
    const int left = work.left + (work.width() - m_width) / 2;
    const int top = work.top + (work.height() - m_height) / 2;
    window->setRect(SkinRect{left, top, left + m_width, top + m_height});
    // A maximum of 0 in the layout means no limit of its own, and the work area's size is used
    // instead.
    if (!m_defaultFrame)
        window->setSizeLimits(m_minTrackWidth, m_minTrackHeight, m_maxTrackWidth ? m_maxTrackWidth : work.width(),
                              m_maxTrackHeight ? m_maxTrackHeight : work.height());
    // Controls are made and placed while the window is still hidden, so it first appears complete.
    OnInitDialog();
    window->setVisible(true);
    return true;
}

bool CSkinDialog::OnInitDialog()
{
    m_window = window.get();
    // The background has to exist before layoutControls, which hands its pointer to the
    // transparent controls.
    prepareBackground(m_width, m_height);
    const SkinRect at = window->rect();
    window->setRect(SkinRect{at.left, at.top, at.left + m_width, at.top + m_height});
    createControls(window.get());
    layoutControls(m_width, m_height);
    return true;
}

int CSkinDialog::runModal()
{
    // A window made earlier by create is reused; -1 is returned when none can be made.
    if (!window && !create())
        return -1;
    // m_ended is never cleared, so a dialog that has ended returns its stored result at once if
    // run again.
    while (!m_ended) {
        if (!window->pumpEvents())
            break;
        window->waitForEvents(50);
    }
    return m_result;
}

void CSkinDialog::endDialog(int result)
{
    // This just records the outcome; the window stays, and runModal leaves its loop at the next
    // check.
    m_result = result;
    m_ended = true;
}

void CSkinDialog::layoutControls(int width, int height)
{
    for (const auto& control : m_controls) {
        // The full placed height goes in first; the combo box is then cut down to its field below.
        if (control->window)
            control->window->setRect(computeAnchoredRect(width, height, control->pos()));
        // A combo box shows its selection field at the height it keeps;
        // the rest of its placement is its list's.
        if (auto* combo = dynamic_cast<CSkinComboBox*>(control.get()))
            combo->setSelectionFieldHeight(combo->boxHeight());
    }
    for (const auto& control : m_controls) {
        // The pointer is borrowed: the dialog keeps ownership and destroys the surface itself.
        if (control->trans)
            control->parentBackground = m_background;
    }
    if (window) {
        m_savedRect = window->rect();
        window->invalidate();
    }
}

bool CSkinDialog::prepareBackground(int width, int height)
{
    // At an unchanged size the surface is kept, so pointers held by controls stay valid. It is
    // cleared because a transparent dialog paints no ground, and the last frame would otherwise
    // show through.
    if (m_background != nullptr && cairo_image_surface_get_width(m_background) == width &&
        cairo_image_surface_get_height(m_background) == height) {
        cairo_t* clear = cairo_create(m_background);
        cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
        cairo_paint(clear);
        cairo_destroy(clear);
        return false;
    }
    // From here on the old pointer is dead, and returning true tells the caller to hand out the
    // new one, which is null for an empty size or a failed creation.
    if (m_background != nullptr)
        cairo_surface_destroy(m_background);
    m_background = nullptr;
    if (width > 0 && height > 0) {
        m_background = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(m_background) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_background);
            m_background = nullptr;
        }
    }
    return true;
}

void CSkinDialog::onPaint()
{
    if (!window)
        return;
    const int width = window->clientWidth();
    const int height = window->clientHeight();
    if (prepareBackground(width, height)) {
        for (const auto& control : m_controls) {
            if (control->trans)
                control->parentBackground = m_background;
        }
    }
    if (m_background == nullptr)
        return;
    cairo_t* target = cairo_create(m_background);
    // A transparent dialog skips the fill so that pixels nothing is drawn on keep alpha 0.
    if (m_windowType != WINDOW_TRANSPARENT) {
        const SkinColor color = m_backgroundColor;
        setSkinSource(target, color);
        cairo_paint(target);
    }
    drawCustom(target, width, height);
    drawImages(target);
    drawStrings(target);
    cairo_destroy(target);
    cairo_surface_flush(m_background);

    const std::vector<uint8_t> mask = outline(width, height);
    // m_shaped remembers that an outline was set, so when none is needed any more one further call
    // with an empty mask removes it.
    if (!mask.empty() || m_shaped) {
        window->setShape(mask, width, height);
        m_shaped = !mask.empty();
    }
    window->present(m_background);
}

std::vector<uint8_t> CSkinDialog::outline(int width, int height) const
{
    const bool round = m_roundWidth != 0 && m_roundHeight != 0;
    // Alpha is turned into an outline just when the window could not get per-pixel alpha, as a
    // fully-on or fully-off substitute.
    const bool byAlpha = m_windowType == WINDOW_TRANSPARENT && !window->hasPerPixelAlpha();
    if (!round && !byAlpha && !m_colorKey)
        return {};
    std::vector<uint8_t> mask(size_t(width) * size_t(height), 1);
    cairo_surface_t* shown = withControls(width, height);
    if (shown == nullptr)
        return {};
    const unsigned char* data = cairo_image_surface_get_data(shown);
    const int stride = cairo_image_surface_get_stride(shown);
    for (int y = 0; y < height; ++y) {
        const uint32_t* pixels = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t* to = mask.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[x];
            // Cairo keeps a pixel as alpha, red, green, blue from the top byte down, while
            // SkinColor has blue above green above red. The key test swaps the ends: 0xFFFF8000
            // becomes 0x0080FF. It asks for alpha 255 because colours of translucent pixels are
            // stored premultiplied.
            const uint32_t alpha = p >> 24;
            if (round && !insideRoundRect(x, y, width + 1, height + 1, m_roundWidth, m_roundHeight))
                to[x] = 0;
            else if (byAlpha && alpha == 0)
                to[x] = 0;
            else if (m_colorKey && alpha == 255 &&
                     ((p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF)) == *m_colorKey)
                to[x] = 0;
        }
    }
    cairo_surface_destroy(shown);
    return mask;
}

cairo_surface_t* CSkinDialog::withControls(int width, int height) const
{
    cairo_surface_t* shown = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(shown) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(shown);
        return nullptr;
    }
    cairo_t* target = cairo_create(shown);
    cairo_set_source_surface(target, m_background, 0, 0);
    // SOURCE copies the background with its alpha unchanged; OVER must be back before the controls
    // paint, or their transparent pixels would erase what lies beneath.
    cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
    cairo_paint(target);
    cairo_set_operator(target, CAIRO_OPERATOR_OVER);
    // The controls' windows lie inside the outline too: cut away with the
    // key colour under them, a button would vanish and its clicks fall
    // through to whatever is behind the dialog.
    for (const auto& control : m_controls) {
        auto* painter = dynamic_cast<SkinControlListener*>(control.get());
        if (painter == nullptr || !control->window || !control->window->isVisible())
            continue;
        const SkinRect at = control->window->rect();
        // Clip and translation let each control paint from its own (0, 0) without spilling over
        // its neighbours; the restore undoes both for the next one.
        cairo_save(target);
        cairo_rectangle(target, at.left, at.top, at.width(), at.height());
        cairo_clip(target);
        cairo_translate(target, at.left, at.top);
        painter->onControlPaint(target);
        cairo_restore(target);
    }
    cairo_destroy(target);
    cairo_surface_flush(shown);
    return shown;
}

void CSkinDialog::onSize(int width, int height)
{
    if (window && !window->isMinimized())
        window->invalidate();
    layoutControls(width, height);
}

void CSkinDialog::maximizeToWorkArea()
{
    if (!window)
        return;
    // Only the first call stores the rectangle; a repeated one would otherwise save the maximised
    // size and lose the way back.
    if (!m_restoreRect)
        m_restoreRect = window->rect();
    window->setRect(window->workArea());
}

void CSkinDialog::restore()
{
    if (!window || !m_restoreRect)
        return;
    window->setRect(*m_restoreRect);
    m_restoreRect.reset();
}

bool CSkinDialog::OnCommand(int command)
{
    if (command == COMMAND_QUIT) {
        // The flag is kept apart from m_ended so that code outside can tell a quit from an
        // ordinary end through quitPosted.
        m_quitPosted = true;
        endDialog(0);
        return true;
    }
    if (command == COMMAND_MINIMIZE) {
        if (window)
            window->minimize();
        return true;
    }
    return false;
}

void CSkinDialog::OnNotify(int, int) {}

void CSkinDialog::OnMessage(int, long, long) {}

void CSkinDialog::onControlNotice(const SkinNotice& notice)
{
    // A control that speaks may have changed its look (a box ticked), and
    // with it the window's outline.
    if (window && (m_colorKey || m_windowType == WINDOW_TRANSPARENT))
        window->invalidate();
    switch (notice.kind) {
    case SkinNotice::COMMAND: OnCommand(int(notice.wParam)); break;
    case SkinNotice::NOTIFY: OnNotify(int(notice.wParam), int(notice.lParam)); break;
    case SkinNotice::MESSAGE: OnMessage(notice.message, notice.wParam, notice.lParam); break;
    }
}

bool CSkinDialog::PreTranslateMessage(int key) { return key == KEY_ESCAPE || key == KEY_ENTER; }

bool CSkinDialog::onKeyDown(int key) { return PreTranslateMessage(key); }

int CSkinDialog::hitTest(int screenX, int screenY)
{
    if (!m_resizing || !window)
        return SkinWindow::HIT_CLIENT;
    const SkinRect rect = window->rect();
    const int x = screenX - rect.left;
    const int y = screenY - rect.top;
    const int w = rect.width();
    const int h = rect.height();
    // Edge bands stop 6 pixels short of each end, leaving the corners to the tests further down.
    // In a 100 by 80 window (2, 40) is the left edge, (4, 4) the top left corner, and (4, 40)
    // already the client.
    const bool alongY = y >= 6 && y < h - 6;
    const bool alongX = x >= 6 && x < w - 6;
    if (x < 3 && alongY)
        return SkinWindow::HIT_LEFT;
    if (x >= w - 3 && alongY)
        return SkinWindow::HIT_RIGHT;
    if (y < 3 && alongX)
        return SkinWindow::HIT_TOP;
    if (y >= h - 3 && alongX)
        return SkinWindow::HIT_BOTTOM;
    const bool left = x < 6;
    const bool right = x >= w - 6;
    const bool top = y < 6;
    const bool bottom = y >= h - 6;
    if (left && top)
        return SkinWindow::HIT_TOP_LEFT;
    if (right && top)
        return SkinWindow::HIT_TOP_RIGHT;
    if (left && bottom)
        return SkinWindow::HIT_BOTTOM_LEFT;
    if (right && bottom)
        return SkinWindow::HIT_BOTTOM_RIGHT;
    return SkinWindow::HIT_CLIENT;
}

int CSkinDialog::onHitTest(int screenX, int screenY) { return hitTest(screenX, screenY); }

// Closing gives the result 2, which runModal's caller can tell from the 0 of the quit command.
void CSkinDialog::onClose() { endDialog(2); }

void CSkinDialog::drawCustom(cairo_t*, int, int) {}
