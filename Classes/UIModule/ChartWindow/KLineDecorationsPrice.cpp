#include "Classes/UIModule/ChartWindow/KLineDecorations.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/ChartTopPanel.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"
#include "engine/core/ChangeMark.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/MoveTo.h"
#include "engine/scene/Sequence.h"
#include "engine/scene/Sprite.h"
#include "engine/window/GLView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace engine;

namespace {

constexpr float kPointerMoveSeconds = 0.1f;
constexpr double kPointerFadeSeconds = 0.8;
// The blink changes the pointer's opacity at whole steps of the scheduler's
// clock: the pointers of all panes change in one frame, which draws only
// their pixels again, a step at a time instead of at every frame.
constexpr double kPointerBlinkStep = 0.4;
constexpr float kPreviewHeight = 300;
constexpr uint8_t kPreviewOpacity = 60;

}  // namespace

// ---- the last price

void KLineDecorations::updateLastPrice(float price, bool rising)
{
    m_rising = rising;
    if (price != m_lastPrice && m_pointer != nullptr && !m_blinking)
        startBlink();
    m_lastPrice = price;
    if (m_lastTagLabel != nullptr) {
        char text[64];
        std::snprintf(text, sizeof text, priceFormat("%g").c_str(), double(price));
        m_lastTagLabel->setString(text);
        m_tagPriced = true;
    }
    if (m_pointer != nullptr) {
        m_pointer->setSpriteFrame(rising ? "pointer_red.png" : "pointer_green.png");
        if (m_pointerCore != nullptr)
            m_pointerCore->setSpriteFrame(rising ? "pointer_red2.png" : "pointer_green2.png");
    }
    const Color3B& colour = SkinDataBase::getCurColor(rising ? 1 : 2);
    if (m_lastTag != nullptr)
        m_lastTag->setColor(colour);
    m_lastLineColour = Color4F::fromColor3B(colour, 0.5f);
    placeLastPricePointer(false);
}

uint8_t KLineDecorations::blinkOpacity(double time)
{
    const double step = std::floor(time / kPointerBlinkStep + 1e-6) * kPointerBlinkStep;
    const double phase = std::fmod(step, 2 * kPointerFadeSeconds) / kPointerFadeSeconds;
    const double lit = phase <= 1 ? 1 - phase : phase - 1;
    return uint8_t(std::lround(std::clamp(lit, 0.0, 1.0) * kPointerLit));
}

void KLineDecorations::startBlink()
{
    m_blinking = true;
    Sprite* pointer = m_pointer;
    Scheduler* scheduler = pointer->getScheduler();
    // Nothing to step while the window does not show or the pointer is
    // hidden: the first frame that shows it again takes the blink's step.
    const auto shown = [pointer] {
        for (const Node* node = pointer; node != nullptr; node = node->getParent()) {
            if (!node->isVisible())
                return false;
        }
        return GLView::showsFramesOf(pointer);
    };
    scheduler->scheduleQuietPerFrame(
        [pointer, scheduler, shown](float) {
            const uint8_t opacity = blinkOpacity(scheduler->getTime());
            if (shown() && pointer->getOpacity() != opacity)
                pointer->setOpacity(opacity);
        },
        pointer, 0, !pointer->isRunning(),
        [scheduler, shown] {
            if (!shown())
                return std::numeric_limits<float>::infinity();
            const double now = scheduler->getTime();
            const double next = (std::floor(now / kPointerBlinkStep + 1e-6) + 1) * kPointerBlinkStep;
            return float(std::max(0.0, next - now));
        });
}

void KLineDecorations::stopBlink()
{
    if (!m_blinking)
        return;
    m_blinking = false;
    m_pointer->getScheduler()->unscheduleUpdate(m_pointer);
}

void KLineDecorations::hideLastPrice()
{
    m_pointerTarget = Vec2(-1, -1);
    if (m_pointer != nullptr) {
        // Out of sight it blinks no more, until its price changes again.
        stopBlink();
        m_pointer->setOpacity(kPointerLit);
        m_pointer->stopActionByTag(kPointerMoveTag);
        m_pointer->setPosition(-100, -100);
    }
    hideLastPriceTag();
}

void KLineDecorations::hideLastPriceTag()
{
    m_tagPriced = false;
    if (m_lastTag != nullptr)
        m_lastTag->setPositionY(-100);
    if (m_lastTagLabel != nullptr)
        m_lastTagLabel->setString(" ");
    keepLabelsClear();
}

void KLineDecorations::setPointerVisible(bool visible)
{
    m_pointerVisible = visible;
    if (m_pointer != nullptr)
        m_pointer->setVisible(visible);
    if (m_lastTag != nullptr)
        setShown(m_lastTag, visible);
    keepLabelsClear();
}

// The pointer sits on the newest bar's close; at once with now, else it
// moves there in 0.1 s from update.
void KLineDecorations::placeLastPricePointer(bool now)
{
    const std::vector<KLineNode*>* nodes = m_view.getNodeStore();
    if (m_pointer == nullptr || nodes == nullptr || nodes->empty())
        return;
    const KLineNode* newest = nodes->back();
    Vec2 point = m_view.pointOfBar(float(newest->index), newest->close);
    // In view the bar is laid out: the pointer sits on its drawn close.
    if (point.x >= 0 && point.x <= m_view.getContentSize().width)
        point.y = newest->points[KLineNode::CloseMark].y;
    if (now) {
        m_pointer->stopActionByTag(kPointerMoveTag);
        m_pointer->setPosition(point);
        m_pointerTarget = Vec2(-1, -1);
    } else {
        m_pointerTarget = point;
    }
}

void KLineDecorations::update(float /*dt*/)
{
    if (m_pointer == nullptr)
        return;
    if (m_pointerTarget.x != -1 || m_pointerTarget.y != -1) {
        if (!m_pointer->getPosition().equals(m_pointerTarget)) {
            m_pointer->stopActionByTag(kPointerMoveTag);
            // Minimised, it goes straight to its price: a glide nobody sees
            // would only cost frames.
            if (GLView::showsFramesOf(m_pointer)) {
                Action* move = MoveTo::create(kPointerMoveSeconds, m_pointerTarget);
                move->setTag(kPointerMoveTag);
                m_pointer->runAction(move);
            } else {
                m_pointer->setPosition(m_pointerTarget);
            }
        }
        m_pointerTarget = Vec2(-1, -1);
    }
    // The tag is placed again only when something on the scene changed
    // since it was placed (all it stands by marks a change when it moves),
    // and not while the window is minimised: the first frame shown places
    // it before it is drawn.
    if (m_lastTag != nullptr && m_tagPriced && m_pointer->getPositionX() != -100 &&
        ChangeMark::count() != m_tagPlacedAt && GLView::showsFramesOf(m_lastTag)) {
        const Vec2 place(m_view.getContentSize().width, lastTagY(m_pointer->getPositionY()));
        if (!m_lastTag->getPosition().equals(place)) {
            m_lastTag->setPosition(place);
            keepLabelsClear();
        }
        m_tagPlacedAt = ChangeMark::count();
    }
}

Rect KLineDecorations::headlineBox() const
{
    ChartTopPanel* top = m_pane != nullptr && !m_view.isSuperimposed() ? m_pane->getTopPanel() : nullptr;
    return top != nullptr && top->isVisible() ? top->headlineBox(true) : Rect::ZERO;
}

float KLineDecorations::lastTagY(float pointerY) const
{
    // The symbol's name and price stand over the view's top; a last price
    // up there would hide them, so its tag goes just under them, the price
    // line staying on the price.
    const Rect headline = headlineBox();
    if (headline.size.width <= 0)
        return pointerY;
    const Vec2 low = m_view.convertToNodeSpace(headline.origin);
    const Vec2 high = m_view.convertToNodeSpace(Vec2(headline.getMaxX(), headline.getMaxY()));
    const Size tag = m_lastTag->getBoundingBox().size;
    const float right = m_view.getContentSize().width;
    const bool across = right - tag.width < high.x && right > low.x;
    if (across && pointerY + tag.height / 2 > low.y && pointerY - tag.height / 2 < high.y)
        return low.y - tag.height / 2;
    return pointerY;
}

// ---- the quick order panel's previews

void KLineDecorations::showBuyPreview(const std::string& priceText)
{
    showPreview(priceText, true);
}

void KLineDecorations::showSellPreview(const std::string& priceText)
{
    showPreview(priceText, false);
}

void KLineDecorations::showPreview(const std::string& priceText, bool buy)
{
    if (priceText.empty() || m_tradeTag == nullptr)
        return;
    const float s = Quorvan::UIScale;
    const float width = m_view.getContentSize().width;
    const float y = m_view.priceToY(float(std::strtod(priceText.c_str(), nullptr)));
    // Buying is drawn in the rising colour, selling in the falling one.
    m_tradeColour = SkinDataBase::getCurColor(buy != m_colourSwapped ? 1 : 2);
    m_tradeGradient->setContentSize(Size(width, kPreviewHeight * s));
    m_tradeGradient->setStartColor(m_tradeColour);
    m_tradeGradient->setEndColor(m_tradeColour);
    m_tradeGradient->setPosition(0, buy ? y : y - kPreviewHeight * s);
    m_tradeGradient->setStartOpacity(buy ? 0 : kPreviewOpacity);
    m_tradeGradient->setEndOpacity(buy ? kPreviewOpacity : 0);
    m_tradeGradient->setVisible(true);
    m_tradeTag->setPosition(width, y);
    m_tradeTag->setColor(m_tradeColour);
    setShown(m_tradeTag, true);
    m_tradeTagLabel->setString(priceText);
    Sprite* shown = buy ? m_buyArrow : m_sellArrow;
    Sprite* hidden = buy ? m_sellArrow : m_buyArrow;
    if (hidden != nullptr)
        hidden->setVisible(false);
    if (shown != nullptr) {
        shown->setPosition(buy ? Vec2(width - 150 * s, y + 20 * s) : Vec2(width - 100 * s, y - 20 * s));
        shown->setColor(m_tradeColour);
        shown->setVisible(true);
    }
    keepLabelsClear();
}

void KLineDecorations::hideBuyPreview()
{
    hidePreview(true);
}

void KLineDecorations::hideSellPreview()
{
    hidePreview(false);
}

// The other side's preview, while shown, keeps the shared parts.
void KLineDecorations::hidePreview(bool buy)
{
    Sprite* own = buy ? m_buyArrow : m_sellArrow;
    Sprite* other = buy ? m_sellArrow : m_buyArrow;
    if (other != nullptr && other->isVisible())
        return;
    m_tradeGradient->setVisible(false);
    if (m_tradeTag != nullptr)
        setShown(m_tradeTag, false);
    if (own != nullptr)
        own->setVisible(false);
    keepLabelsClear();
}

// ---- drawing around the bars

void KLineDecorations::drawUnderBars(ShapeGathering& shapes)
{
    if (m_gridShown && !m_view.isSuperimposed())
        drawGrid(shapes);
}

void KLineDecorations::drawPriceLine(ShapeGathering& shapes, float y, float tagWidth, const Color4F& colour)
{
    const float s = Quorvan::UIScale;
    shapes.addLine(Vec2(0, y), Vec2(m_view.getContentSize().width - tagWidth + 10 * s, y), colour);
}

void KLineDecorations::drawOverBars(ShapeGathering& shapes)
{
    const float s = Quorvan::UIScale;
    const Size& size = m_view.getContentSize();
    shapes.setLineWidth(s);
    shapes.setLineSmooth(false);
    shapes.setBlending(true);
    if (m_crosshairEnabled && m_cursorInside) {
        shapes.addLine(Vec2(m_cursorX, 0), Vec2(m_cursorX, size.height), m_crossColour);
        if (m_view.isHovered())
            shapes.addLine(Vec2(0, m_cursorY), Vec2(size.width - m_priceBox->getContentSize().width, m_cursorY),
                           m_crossColour);
    }
    if (m_lastPriceLineShown && m_pointer != nullptr && m_lastTag != nullptr && m_pointerVisible)
        drawPriceLine(shapes, m_pointer->getPositionY(), m_lastTag->getContentSize().width, m_lastLineColour);
    // A box over the tag hides it, not the price it marks.
    if (m_tradeTag != nullptr && (m_tradeTag->isVisible() || m_covered.holds(m_tradeTag)))
        drawPriceLine(shapes, m_tradeTag->getPositionY(), m_tradeTag->getContentSize().width,
                      Color4F::fromColor3B(m_tradeColour, 1.0f));
    if (m_linked >= 0 && size_t(m_linked) < m_marks.size()) {
        const OrderMarkEntry& entry = m_marks[size_t(m_linked)];
        if (entry.openMark != nullptr && entry.closeMark != nullptr) {
            shapes.setLineSmooth(true);
            shapes.addLine(entry.openMark->getPosition(), entry.closeMark->getPosition(),
                           Color4F(0.5f, 0.5f, 0.5f, 0.9f));
            shapes.setLineSmooth(false);
        }
    }
    shapes.setBlending(false);
}

// ---- the overlays' rows of values

void KLineDecorations::addOverlayIndicator(Node* labelRow)
{
    if (labelRow == nullptr || std::find(m_indicatorRows.begin(), m_indicatorRows.end(), labelRow) !=
                                   m_indicatorRows.end())
        return;
    m_view.addChild(labelRow, 2);
    m_indicatorRows.push_back(labelRow);
    placeIndicatorRows();
}

void KLineDecorations::removeOverlayIndicator(Node* labelRow)
{
    auto found = std::find(m_indicatorRows.begin(), m_indicatorRows.end(), labelRow);
    if (found == m_indicatorRows.end())
        return;
    m_indicatorRows.erase(found);
    labelRow->removeFromParent();
    placeIndicatorRows();
}

void KLineDecorations::placeIndicatorRows()
{
    const float s = Quorvan::UIScale;
    float y = m_view.getContentSize().height - 110 * s;
    if (m_pane != nullptr && !m_pane->getSuperimposed().empty())
        y -= 20 * s;
    for (Node* row : m_indicatorRows) {
        row->setPosition(46 * s, y);
        y -= row->getContentSize().height;
    }
}
