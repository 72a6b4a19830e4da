/*
 * Fits one web picture into the box of a button and reports how its loading ended. init either
 * starts the inherited loading or, for an address that is not a web one, settles at once as failed
 * without sending the event, so a caller has to read isLoading and getState after create. The load
 * and failure hooks set m_state and then go through report. Once a still picture is there, touches
 * and the wheel move it vertically, and its anchor at the top edge makes its y the height of that
 * edge.
 */
#include "Classes/UIModule/News/NewsNetImage.h"

#include "Classes/Common/TextChecks.h"
#include "Classes/Common/TextFunctions.h"
#include "Classes/Common/UIScale.h"
#include "Classes/Gif/InstantGif.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

float s() { return Quorvan::UIScale; }

}  // namespace

NewsNetImage* NewsNetImage::create(const std::string& url, const Size& size, int sizeMode)
{
    auto* picture = new NewsNetImage();
    return autoreleasedIf(picture, picture->init(url, size, sizeMode));
}

bool NewsNetImage::init(const std::string& url, const Size& size, int sizeMode)
{
    const std::string address = TrimSpaces(url);
    if (!IsWebAddress(address)) {
        // What a server names is never read from this machine's disk: such
        // an address is a picture that failed.
        if (!Node::init())
            return false;
        // The button still takes its size and mode, so a failed picture can be laid out and
        // pressed like a shown one.
        setSizeMode(sizeMode);
        Node::setContentSize(size);
        m_loading = false;
        m_state = kFailed;
        return true;
    }
    if (!initWithAddress(address, size, sizeMode, false))
        return false;
    // An address still pending means the result comes later through a hook. With none pending the
    // outcome is already in m_state.
    m_loading = !getPendingAddress().empty();
    return true;
}

Node* NewsNetImage::getPicture() const
{
    if (getPictureSprite() != nullptr)
        return getPictureSprite();
    return getGifNode();
}

// m_loading is cleared before the event goes out, so a listener that asks isLoading sees the
// finished state. The picture is sent as user data, which lets a listener tell its own picture
// from others.
void NewsNetImage::report()
{
    m_loading = false;
    if (DirectorServices* director = getDirectorServices())
        director->getEventDispatcher()->dispatchCustomEvent(nullptr, kImageEvent, this);
}

void NewsNetImage::loadImage(Image* image)
{
    // Set before the base call, so that loadSmallFromCache or getSmallTexture, if run inside it,
    // can still change the state to kFailed. Setting it afterwards would wipe that out.
    m_state = kShown;
    NetImgButton::loadImage(image);
    if (getPictureSprite() == nullptr)
        m_state = kFailed;
    report();
}

void NewsNetImage::showGifImage()
{
    m_state = kShown;
    NetImgButton::showGifImage();
    if (getGifNode() == nullptr)
        m_state = kFailed;
    report();
}

void NewsNetImage::loadSmallFromCache() { m_state = kFailed; }

// Null tells the caller that there is no small texture to draw.
Texture2D* NewsNetImage::getSmallTexture()
{
    m_state = kFailed;
    return nullptr;
}

void NewsNetImage::onDownloadFailed()
{
    m_state = kFailed;
    report();
}

void NewsNetImage::setContentSize(const Size& size)
{
    Node* pictures[] = {getPictureSprite(), getGifNode()};
    if (pictures[0] == nullptr && pictures[1] == nullptr) {
        Node::setContentSize(size);
        return;
    }
    const Size box = getContentSize();
    const Size natural = getPictureSize();
    for (Node* picture : pictures) {
        if (picture == nullptr)
            continue;
        // The width is filled and the height follows the proportions: an 800 x 1200 picture in a
        // 400 x 300 box becomes 400 x 600, is taller than the box and so hangs from its top. A
        // natural width of 0 gives height 0 instead of a division by zero.
        const float height = natural.width > 0 ? box.width * natural.height / natural.width : 0;
        picture->setContentSize(Size(box.width, height));
        if (height > box.height) {
            picture->setAnchorPoint(Vec2(0.5f, 1));
            picture->setPosition(box.width / 2, box.height);
            m_tall = true;
        } else {
            picture->setAnchorPoint(Vec2(0.5f, 0.5f));
            picture->setPosition(box.width / 2, box.height / 2);
        }
    }
}

bool NewsNetImage::onTouchBegan(Touch* touch, Event* /*event*/)
{
    if (!isTouchListening() || !isVisible() || !isAncestorsVisible())
        return false;
    // This is also the way of an animated picture, which has no still sprite. Returning false
    // leaves the touch unclaimed, so no move or end follows the click.
    if (getPictureSprite() == nullptr) {
        // Nothing to drag: a press closes at once.
        performClick();
        return false;
    }
    if (!pressWithin(getHitArea(), touch, m_pressPoint))
        return false;
    m_moved = false;
    setPressed(true);
    pressZoomIn();
    // The start height is kept because a drag is placed by the whole travel since the press, not
    // by adding up steps.
    m_pressImageY = getPictureSprite()->getPositionY();
    return true;
}

void NewsNetImage::onTouchMoved(Touch* touch, Event* /*event*/)
{
    if (!isPressed())
        return;
    const Vec2 point = touch->getLocation();
    if (hitTest(int(point.x), int(point.y)))
        pressZoomIn();
    else
        pressZoomOut();
    // Judged by the present distance, not the farthest one: at scale 1, 8 points away is a drag,
    // but coming back to 3 points makes it a click again.
    m_moved = std::fabs(point.y - m_pressPoint.y) > kClickSlop * s();
    // The edges are not held here; onTouchEnded brings the picture back.
    if (m_tall && getPictureSprite() != nullptr)
        getPictureSprite()->setPosition(getContentSize().width / 2, point.y - m_pressPoint.y + m_pressImageY);
}

void NewsNetImage::onTouchEnded(Touch* touch, Event* /*event*/)
{
    if (!isPressed())
        return;
    const Vec2 point = touch->getLocation();
    if (hitTest(int(point.x), int(point.y)) &&
        (!m_moved || std::fabs(point.y - m_pressPoint.y) < kClickSlop * s()))
        performClick();
    Sprite* picture = getPictureSprite();
    if (m_tall && picture != nullptr) {
        // Back inside its edges: the bottom no higher than the bottom, the
        // top no lower than the top.
        const float pictureHeight = picture->getContentSize().height;
        const float boxHeight = getContentSize().height;
        float y = picture->getPositionY();
        // With a picture 600 high in a box of 300, y may lie between 300 and 600: 650 goes back to
        // 600 and 250 to 300.
        if (y >= pictureHeight)
            y = pictureHeight;
        else if (y <= boxHeight)
            y = boxHeight;
        picture->stopActionByTag(kSnapActionTag);
        Action* snap = MoveTo::create(kSnapSeconds, Vec2(getContentSize().width / 2, y));
        snap->setTag(kSnapActionTag);
        picture->runAction(snap);
    }
    pressZoomOut();
    setPressed(false);
}

void NewsNetImage::onMouseScroll(EventMouse* event)
{
    const float x = event->getCursorX();
    const float y = event->getCursorY();
    if (!isMouseListening() || !isVisible() || !hitTest(int(x), int(y)))
        return;
    onMouseMoveAt(x, y);
    onScrollAt(int(event->getScrollX()), int(-event->getScrollY()), int(x), int(y));
    // The event stops here even when the picture is not tall, so nothing further along scrolls
    // under the pointer.
    event->stopPropagation();
}

bool NewsNetImage::onScrollAt(int scrollX, int scrollY, int x, int y)
{
    Sprite* picture = getPictureSprite();
    if (!isVisible() || !hitTest(x, y) || !m_tall || picture == nullptr)
        return false;
    // The axis with the larger movement counts, and the horizontal one on a tie. A negative value
    // raises the picture to show its lower part: at scale 1, -2 lifts it by 60 points, up to its
    // full height.
    const int e = std::abs(scrollX) < std::abs(scrollY) ? scrollY : scrollX;
    const float step = float(std::abs(e)) * kWheelStep * s();
    float top = picture->getPositionY();
    if (e < 0)
        top = std::min(top + step, picture->getContentSize().height);
    else if (e >= 1)
        top = std::max(getContentSize().height, top - step);
    // A snap still running would pull the picture away from the wheel's position.
    picture->stopActionByTag(kSnapActionTag);
    picture->setPosition(getContentSize().width / 2, top);
    return true;
}
