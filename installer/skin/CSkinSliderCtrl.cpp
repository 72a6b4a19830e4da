/*
 * Turns pointer presses and drags into a value between m_min and m_max and paints the matching
 * thumb from pictures. A pointer position goes through setValueAt, which maps it to a value, and
 * on to setValue, which clamps it and derives m_offset, the thumb's distance from the start;
 * thumbRect uses m_offset for both painting and hit tests. The scale depends on the window size,
 * the thumb size and the direction, so these have to be in place before a value is set for its
 * offset to fit.
 */
#include "installer/skin/CSkinSliderCtrl.h"

#include "Classes/DebugModule/ILogManager.h"
#include "installer/skin/CImageEx.h"

#include <cstdint>
#include <cstdlib>

CSkinSliderCtrl::~CSkinSliderCtrl()
{
    // Pictures are counted by use in the cache, so each role held here has to be given back.
    for (CImageEx** role : {&m_background, &m_thumb, &m_disabled, &m_strip, &m_trace})
        releaseImage(*role);
}

void CSkinSliderCtrl::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (name == "bkimage") {
        loadImage(m_background, value);
        if (m_background != nullptr) {
            // The control takes the size of its background; a window that already exists keeps its
            // top left corner.
            width = m_background->width();
            height = m_background->height();
            if (window) {
                const SkinRect at = window->rect();
                window->setRect(SkinRect{at.left, at.top, at.left + width, at.top + height});
            }
        }
    } else if (name == "thumimage") {
        loadImage(m_thumb, value);
        takeThumbSize(m_thumb, 1);
    } else if (name == "buttonimage") {
        loadImage(m_strip, value);
        takeThumbSize(m_strip, 3);
    } else if (name == "traceimage") {
        loadImage(m_trace, value);
    } else if (name == "disimage") {
        loadImage(m_disabled, value);
    } else if (name == "range") {
        int range[2] = {};
        readSkinNumbers(value, range, 2);
        setRange(range[0], range[1]);
    } else if (name == "vertical") {
        if (value == "true")
            m_vertical = true;
    } else if (name == "value") {
        setValue(std::atoi(value.c_str()));
    } else if (name == "tic") {
        m_ticks.push_back(std::atoi(value.c_str()));
    } else if (name == "ticfreq") {
        m_tickFrequency = std::atoi(value.c_str());
    }
}

void CSkinSliderCtrl::takeThumbSize(const CImageEx* image, int frames)
{
    if (image == nullptr)
        return;
    // A strip 90 wide with 3 frames gives a thumb 30 wide.
    m_thumbWidth = image->width() / frames;
    m_thumbHeight = image->height();
    m_offset = 0;
    repaint();
}

void CSkinSliderCtrl::setRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    // The position stays inside the range, as a native slider's does: a
    // slider whose range lies above 0 starts at its low end.
    if (m_max > m_min) {
        // Clamped here as well, because setValue returns early while the track has no length.
        m_value = m_value < m_min ? m_min : m_value > m_max ? m_max : m_value;
        // The same value lies elsewhere in a new range, so the offset is worked out again: 50 is
        // halfway in 0 to 100 but a quarter of the way in 0 to 200.
        setValue(m_value);
    }
    repaint();
}

SkinRect CSkinSliderCtrl::trackRect() const
{
    const int w = clientWidth();
    const int h = clientHeight();
    // Half a thumb is cut from each end, leaving the stretch the thumb's centre can cover. A
    // client width of 200 and a thumb 20 wide give a track from 10 to 190, 180 long.
    if (m_vertical)
        return SkinRect{0, m_thumbHeight / 2, w, h - m_thumbHeight / 2};
    return SkinRect{m_thumbWidth / 2, 0, w - m_thumbWidth / 2, h};
}

int CSkinSliderCtrl::trackLength() const
{
    const SkinRect track = trackRect();
    return m_vertical ? track.height() : track.width();
}

SkinRect CSkinSliderCtrl::thumbRect() const
{
    if (m_vertical) {
        const int left = (clientWidth() - m_thumbWidth) / 2;
        return SkinRect{left, m_offset, left + m_thumbWidth, m_offset + m_thumbHeight};
    }
    const int top = (clientHeight() - m_thumbHeight) / 2;
    return SkinRect{m_offset, top, m_offset + m_thumbWidth, top + m_thumbHeight};
}

void CSkinSliderCtrl::setValue(int value)
{
    const int length = trackLength();
    if (m_max <= m_min || length <= 0)
        return;
    m_value = value < m_min ? m_min : value > m_max ? m_max : value;
    // With a range of 0 to 100 and a track of 180, value 25 gives 25 * 180 / 100 = 45. The product
    // is taken in 64 bits because it can outgrow an int.
    const int offset = int(int64_t(m_value - m_min) * length / (m_max - m_min));
    m_offset = offset < 0 ? 0 : offset;
    repaint();
}

void CSkinSliderCtrl::setValueAt(int x, int y)
{
    const int length = trackLength();
    if (m_max <= m_min || length <= 0)
        return;
    const SkinRect track = trackRect();
    const int along = m_vertical ? y - track.top : x - track.left;
    // The reverse of the sum in setValue: on a track from 10 to 190, x = 100 is 90 along and gives
    // 90 * 100 / 180 = 50. A point past either end may give a value outside the range, which
    // setValue clamps.
    setValue(m_min + int(int64_t(along) * (m_max - m_min) / length));
}

bool CSkinSliderCtrl::onThumb(int x, int y) const
{
    const SkinRect thumb = thumbRect();
    return x >= thumb.left && x < thumb.right && y >= thumb.top && y < thumb.bottom;
}

bool CSkinSliderCtrl::onTrack(int x, int y) const
{
    const SkinRect track = trackRect();
    return x >= track.left && x < track.right && y >= track.top && y < track.bottom;
}

void CSkinSliderCtrl::paint(cairo_t* target)
{
    CImageEx* background = window && !window->isEnabled() ? m_disabled : m_background;
    if (background != nullptr)
        background->drawAt(target, 0, 0);
    const SkinRect thumb = thumbRect();
    if (m_trace != nullptr && thumb.left > 0)
        m_trace->drawNinePart(target, 0, 0, thumb.left, m_trace->height());
    if (m_thumb != nullptr)
        m_thumb->drawAt(target, thumb.left, thumb.top);
    if (m_strip != nullptr) {
        // Pressed outranks hovered. In a strip 90 wide the pressed frame is the part from 60 to
        // 90.
        const int frame = m_pressed ? 2 : m_hovered ? 1 : 0;
        const int frameWidth = m_strip->width() / 3;
        m_strip->drawFromRect(target, thumb,
                              SkinRect{frame * frameWidth, 0, (frame + 1) * frameWidth, m_strip->height()});
    }
}

void CSkinSliderCtrl::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::LBUTTON_DOWN:
    case SkinEvent::LBUTTON_DBLCLK:
        // A press on the thumb starts a drag and leaves the value alone; a press elsewhere on the
        // track moves the thumb but starts no drag.
        if (onThumb(event.x, event.y)) {
            m_dragging = true;
            m_pressed = true;
            repaint();
        } else if (onTrack(event.x, event.y)) {
            setValueAt(event.x, event.y);
            APPLOG(applog::LOG_LEVEL_DEBUG, "Down:%d\n", m_value - m_min);
            repaint();
        }
        break;
    case SkinEvent::MOUSE_MOVE:
        // A drag goes on when the pointer strays off the thumb or the track.
        if (m_dragging) {
            setValueAt(event.x, event.y);
            repaint();
        }
        // The order matters: trackHover is reached just while the pointer is on the thumb, so
        // crossing the bare track starts no hover.
        if (onThumb(event.x, event.y) && trackHover())
            repaint();
        break;
    case SkinEvent::MOUSE_LEAVE:
        endHover();
        repaint();
        break;
    case SkinEvent::LBUTTON_UP:
        if (onThumb(event.x, event.y))
            m_pressed = false;
        m_dragging = false;
        repaint();
        break;
    default: break;
    }
}
