/*
 * Paints a progress bar in three layers: background, filled part and moving highlight. Attributes
 * and setters change the range, position and pictures, and position changes pass through setPos,
 * which keeps the position within the range. fillLength turns the position into pixels for paint
 * and also tells advanceFloat where the highlight has to start over. The highlight moves on timer
 * events, apart from the position.
 */
#include "installer/skin/CSkinProgressCtrl.h"

#include "installer/skin/CImageEx.h"

#include <cstdint>
#include <cstdlib>

CSkinProgressCtrl::~CSkinProgressCtrl()
{
    if (window)
        window->killTimer(FLOAT_TIMER);
    releaseImage(m_background);
    releaseImage(m_stepImage);
    releaseImage(m_floatImage);
}

void CSkinProgressCtrl::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (name == "bkimage") {
        loadImage(m_background, value);
        if (m_background != nullptr) {
            // The picture sets the control's size with 2 pixels added each way: 300 by 20 gives
            // 302 by 22. The window keeps its top left corner.
            width = m_background->width() + 2;
            height = m_background->height() + 2;
            if (window) {
                const SkinRect at = window->rect();
                window->setRect(SkinRect{at.left, at.top, at.left + width, at.top + height});
            }
        }
    } else if (name == "vertical") {
        if (value == "true")
            m_vertical = true;
    } else if (name == "stepimage") {
        loadImage(m_stepImage, value);
    } else if (name == "floatimage") {
        loadImage(m_floatImage, value);
        if (m_floatImage != nullptr && window) {
            m_floatWidth = m_floatImage->width();
            m_floatHeight = m_floatImage->height();
            // The timer starts with the default period, so "floattime" has to follow "floatimage"
            // to replace it.
            window->setTimer(FLOAT_TIMER, FLOAT_PERIOD_MS);
        }
    } else if (name == "range") {
        int range[2] = {};
        readSkinNumbers(value, range, 2);
        // A "value" applied before "range" is clamped to the old range: 500 becomes 100 under the
        // default 0 to 100 and stays there when the range grows.
        setRange(range[0], range[1]);
    } else if (name == "value") {
        setPos(std::atoi(value.c_str()));
    } else if (name == "step") {
        m_step = std::atoi(value.c_str());
    } else if (name == "floattime") {
        if (window)
            window->setTimer(FLOAT_TIMER, std::atoi(value.c_str()));
    }
}

void CSkinProgressCtrl::setRange(int low, int high)
{
    // Bounds beyond 16 bits wrap, so 70000 becomes 4464. The position is then set again to bring
    // it into the new range.
    m_low = int16_t(low);
    m_high = int16_t(high);
    setPos(m_pos);
}

void CSkinProgressCtrl::setPos(int pos)
{
    // The bounds are sorted for clamping only, so a range given in reverse still limits the
    // position.
    const int low = m_low < m_high ? m_low : m_high;
    const int high = m_low < m_high ? m_high : m_low;
    m_pos = pos < low ? low : pos > high ? high : pos;
    repaint();
}

void CSkinProgressCtrl::stepIt()
{
    int next = m_pos + m_step;
    // The excess carries over: in 0 to 100, a step of 10 from 95 gives 5. Landing exactly on 100
    // stays there until the next step.
    if (next > m_high)
        next = m_low + (next - m_high);
    setPos(next);
}

int CSkinProgressCtrl::fillLength() const
{
    if (m_high == m_low)
        return 0;
    const int length = m_vertical ? clientHeight() : clientWidth();
    // The product is taken in 64 bits so that it cannot overflow. At 25 in 0 to 100, a 200 pixel
    // bar fills 50.
    return int(int64_t(length) * m_pos / (m_high - m_low));
}

void CSkinProgressCtrl::paint(cairo_t* target)
{
    const int w = clientWidth();
    const int h = clientHeight();
    if (m_background != nullptr)
        m_background->drawStretched(target, SkinRect{0, 0, w, h});
    if (m_stepImage != nullptr && m_high != m_low) {
        const int fill = fillLength();
        if (!m_vertical) {
            m_stepImage->drawStretched(target, SkinRect{0, 0, fill, h});
        } else {
            const int imageHeight = m_stepImage->height();
            // A vertical bar fills from the bottom and crops the picture instead of squeezing it.
            // For a 100 pixel picture in a 200 pixel bar at 25 of 0 to 100, source rows 75 to 100
            // fill 150 to 200.
            const int part = int(int64_t(imageHeight) * m_pos / (m_high - m_low));
            m_stepImage->drawFromRect(target, SkinRect{0, h - fill, w, h},
                                      SkinRect{0, imageHeight - part, m_stepImage->width(), imageHeight});
        }
    }
    if (m_floatImage != nullptr) {
        if (!m_vertical)
            m_floatImage->drawStretched(target, SkinRect{m_floatOffset, 0, m_floatOffset + m_floatWidth, h});
        else
            m_floatImage->drawStretched(target, SkinRect{0, h - m_floatOffset, w, h - m_floatOffset + m_floatHeight});
    }
}

void CSkinProgressCtrl::advanceFloat()
{
    // Past the filled part the highlight goes back by its own size and so starts out of view. With
    // a fill of 50 and a width of 30, offset 55 is followed by -30.
    if (fillLength() < m_floatOffset)
        m_floatOffset = -(m_vertical ? m_floatHeight : m_floatWidth);
    else
        m_floatOffset += FLOAT_STEP;
    repaint();
}

void CSkinProgressCtrl::handleEvent(const SkinEvent& event)
{
    if (event.type == SkinEvent::TIMER && event.key == FLOAT_TIMER)
        advanceFloat();
}
